/*
 * Gathers what a run found into a submission_t, and carries that record to and from a text of one
 * field a line, its key and value parted by a tab. results_text and results_from must agree on the
 * first line, the keys and the escapes, as one run's file is read by a later one. The report is
 * not part of the text, so a record read back has none.
 */
#include "class_results.h"

#include "mistakes.h"
#include "page_link.h"
#include "report.h"
#include "report_parts.h"
#include "verdict.h"
#include "wording.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A text as one line of the results' file: a line end, a tab and a backslash written out.
std::string one_line(const std::string& text) {
    std::string line;
    for (char c : text) {
        // The backslash is escaped as well, or a text that really holds a backslash and an n would
        // come back as a line end.
        line += c == '\n'   ? std::string("\\n")
                : c == '\t' ? std::string("\\t")
                : c == '\\' ? std::string("\\\\")
                            : std::string(1, c);
    }
    return line;
}

std::string from_one_line(const std::string& line) {
    std::string text;
    for (std::size_t k = 0; k < line.size(); ++k) {
        // Both characters of an escape are taken together, so an escaped backslash followed by n
        // comes back as a backslash and an n. A lone backslash at the end of the line is kept as
        // it is.
        if (line[k] == '\\' && k + 1 < line.size()) {
            ++k;
            text += line[k] == 'n' ? '\n' : line[k] == 't' ? '\t' : line[k];
        } else {
            text += line[k];
        }
    }
    return text;
}

} // namespace

std::string digest_of(const std::string& text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : text) {
        // The product wraps at 64 bits, as the hash needs. The cast keeps bytes above 7F from
        // being sign-extended where char is signed, which would change the digest from one machine
        // to another. Fingerprints in kept results come from here too, so any change to it has
        // them graded afresh.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    char digits[17];
    static_cast<void>(
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash)));
    return digits;
}

void find_results(const run_t& run, const std::vector<outcome_t>& outcomes, double seconds,
                  const std::string& page, submission_t& into) {
    // Only what the run found is replaced; the name, program, fingerprint and report are left as
    // the caller set them.
    into.passed = 0;
    into.failed = 0;
    std::string verdicts;
    for (const outcome_t& outcome : outcomes) {
        bool passed = outcome.result.verdict == verdict_t::pass;
        into.passed += passed ? 1 : 0;
        into.failed += passed ? 0 : 1;
        // Passing cases are listed too, so two submissions share a key only when all their
        // verdicts agree, digest collisions aside.
        verdicts += outcome.dialogue->name + " " + name_of(outcome.console) + " " +
                    name_of(outcome.result.verdict) + "\n";
    }
    into.groups.clear();
    into.smallest.clear();
    into.links.clear();
    for (group_t group : all_groups) {
        auto [passed, total] = cases_passed(outcomes, group);
        // A group without cases still gets an empty entry, because readers find a group's score by
        // its position in all_groups.
        into.groups.push_back(total == 0 ? std::string()
                                         : std::to_string(passed) + " of " + std::to_string(total));
        // The group's smallest failure: the one shrunk, or else the failing case with least to
        // type, as the report shows it first.
        const outcome_t* least = smallest_failure(outcomes, group);
        if (least == nullptr) {
            continue;
        }
        const case_t* smallest = least->dialogue;
        for (const shrunk_failure_t& shrunk : run.shrunk) {
            smallest = shrunk.group == group ? &shrunk.found : smallest;
        }
        into.smallest.push_back(std::string(name_of(group)) + ": " + entries_shown(*smallest));
        // Pushed once for each smallest dialogue, even when empty, so that the two lists stay in
        // step.
        into.links.push_back(page.empty()
                                 ? std::string()
                                 : page_link(page, smallest->entries, smallest->input_ends));
    }
    into.mistakes.clear();
    for (const mistake_t* mistake : run.mistakes) {
        into.mistakes.emplace_back(mistake->name);
    }
    // Counts as a mistake like the others, so a submission with a fixed text gets no key below.
    if (!run.fixed_text.empty()) {
        into.mistakes.emplace_back("a fixed text");
    }
    std::string smallest;
    for (const std::string& each : into.smallest) {
        smallest += each + "\n";
    }
    into.alike_key =
        into.failed > 0 && into.mistakes.empty() ? digest_of(verdicts + smallest) : std::string();
    into.seconds = seconds;
}

std::string results_text(const submission_t& submission) {
    std::string text = "dots-check results\n";
    auto field = [&](const char* key, const std::string& value) {
        text += std::string(key) + "\t" + one_line(value) + "\n";
    };
    field("name", submission.name);
    field("not-graded", submission.not_graded);
    field("program", submission.program);
    field("fingerprint", submission.fingerprint);
    field("passed", std::to_string(submission.passed));
    field("failed", std::to_string(submission.failed));
    for (const std::string& group : submission.groups) {
        field("group", group);
    }
    for (const std::string& mistake : submission.mistakes) {
        field("mistake", mistake);
    }
    field("alike", submission.alike_key);
    // Written in pairs, so that reading them back in order rebuilds two lists that match by index.
    for (std::size_t k = 0; k < submission.smallest.size(); ++k) {
        field("smallest", submission.smallest[k]);
        field("link", k < submission.links.size() ? submission.links[k] : "");
    }
    char seconds[32];
    static_cast<void>(std::snprintf(seconds, sizeof seconds, "%.2f", submission.seconds));
    field("seconds", seconds);
    return text;
}

bool results_from(const std::string& text, submission_t& submission) {
    const std::string first = "dots-check results\n";
    if (text.compare(0, first.size(), first) != 0) {
        return false;
    }
    // Cleared once the first line has matched, so repeated fields do not add to old lists. A false
    // from here on leaves the record partly filled, while one from the first line leaves it
    // untouched.
    submission = {};
    for (std::size_t start = first.size(); start < text.size();) {
        std::size_t end = text.find('\n', start);
        // A last line without its line end is still read.
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // The first tab ends the key; tabs inside a value were escaped on writing. A line without
        // one, even a blank line, makes the whole text invalid.
        std::size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            return false;
        }
        std::string key = line.substr(0, tab);
        std::string value = from_one_line(line.substr(tab + 1));
        if (key == "name") {
            submission.name = value;
        } else if (key == "not-graded") {
            submission.not_graded = value;
        } else if (key == "program") {
            submission.program = value;
        } else if (key == "fingerprint") {
            submission.fingerprint = value;
        } else if (key == "passed") {
            // Text that does not start with a number reads as 0 rather than failing.
            submission.passed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (key == "failed") {
            submission.failed = std::strtoull(value.c_str(), nullptr, 10);
        } else if (key == "group") {
            submission.groups.push_back(value);
        } else if (key == "mistake") {
            submission.mistakes.push_back(value);
        } else if (key == "alike") {
            submission.alike_key = value;
        } else if (key == "smallest") {
            submission.smallest.push_back(value);
        } else if (key == "link") {
            submission.links.push_back(value);
        } else if (key == "seconds") {
            submission.seconds = std::strtod(value.c_str(), nullptr);
        }
    }
    // Unknown keys are passed over and absent fields keep their defaults, so true does not mean
    // that the record is complete; entrants_of compares the name and fingerprint itself.
    return true;
}
