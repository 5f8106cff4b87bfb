/*
 * Turns a run's records into the texts and scores that the report writers share. Outcomes come as
 * a flat list, one for a case on a console: lines_of makes a failed one into lines, failures_of
 * joins those that are alike, and in_full sets them under a FAIL line. Tally counts outcomes,
 * while cases_passed, and the scores built on it, count a case once whatever its consoles. Other
 * functions escape text for the shell, markup, JSON and CSV. No state is kept between calls, but
 * the pointers returned lead into the caller's vectors and last only as long as those do.
 */
#include "report.h"
#include "report_parts.h"

#include "mistakes.h"
#include "verdict.h"
#include "wording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

// What visible gives has one character more at each end, dropped here, so this holds only while
// visible puts both there, for an empty text too.
std::string printable(const std::string& text) {
    std::string shown = visible(text);
    return shown.substr(1, shown.size() - 2);
}

// Meant to be pasted into a shell, unlike command_of, which quotes nothing and is for reading
// only.
std::string shell_command_of(const std::vector<std::string>& program) {
    std::string command;
    for (const std::string& word : program) {
        command += (command.empty() ? "" : " ") + shell_word(word);
    }
    return command;
}

// Counts outcomes, not cases: two cases held on both consoles make four. Whatever is not a pass
// counts as failed, a case not held among them.
std::string tally(const std::vector<outcome_t>& outcomes) {
    std::size_t passed = 0;
    for (const outcome_t& outcome : outcomes) {
        passed += outcome.result.verdict == verdict_t::pass ? 1 : 0;
    }
    return std::to_string(passed) + " passed, " + std::to_string(outcomes.size() - passed) +
           " failed";
}

// One pass over the input, so the & of an entity just written is not escaped again: "<&" gives
// "&lt;&amp;".
std::string markup_text(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string xml_text(const std::string& text) {
    // The \xhh of a byte holds none of the special characters, so they are escaped after.
    std::string held;
    for (char c : text) {
        // A plain char may be signed, and a byte from 0x80 up would then be negative and taken for
        // a control character, its hex digits wrong.
        auto byte = static_cast<unsigned char>(c);
        // A carriage return is written \x0d, since an XML parser would otherwise turn it into a
        // line feed; line feeds and tabs pass as they are.
        if ((byte < 0x20 && c != '\n' && c != '\t') || byte >= 0x7f) {
            char hex[8];
            static_cast<void>(std::snprintf(hex, sizeof hex, "\\x%02x", byte));
            held += hex;
        } else {
            held += c;
        }
    }
    return markup_text(held);
}

std::string spaced(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : " ") + word;
    }
    return text;
}

// Escapes only quotes, backslashes and line feeds, so other control bytes must have been made
// printable before. A byte already written as \x1b gets its backslash doubled, and a JSON reader
// gives back those same four characters.
std::string json_string(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += std::string("\\") + c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::vector<std::string> named(const run_t& run) {
    std::vector<std::string> lines;
    for (const mistake_t* mistake : run.mistakes) {
        lines.push_back(std::string(mistake->name) + ": " + mistake->hint);
    }
    return lines;
}

// Each line ends with its own line feed, and the result is empty where no cause is known, so a
// caller can append it as it is.
std::string diagnosis_lines(const run_t& run) {
    std::string lines;
    for (const std::string& mistake : named(run)) {
        lines += "likely mistake: " + mistake + "\n";
    }
    if (!run.fixed_text.empty()) {
        lines += "a fixed text differs: " + run.fixed_text + "\n";
    }
    return lines;
}

std::string shell_word(const std::string& word) {
    const std::string plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./-=:,+@%";
    // An empty word is quoted too, as '', or the shell would lose the argument altogether.
    if (!word.empty() && word.find_first_not_of(plain) == std::string::npos) {
        return word;
    }
    std::string quoted = "'";
    for (char c : word) {
        auto byte = static_cast<unsigned char>(c);
        // Nothing can be escaped within single quotes, so a quote in the word closes them, stands
        // escaped by a backslash, and opens them again: it's becomes 'it'\''s'.
        quoted += c == '\''                     ? std::string("'\\''")
                  : byte >= 0x20 && byte < 0x7f ? std::string(1, c)
                                                : printable(std::string(1, c));
    }
    return quoted + "'";
}

std::vector<std::string> lines_of(const run_t& run, const outcome_t& outcome) {
    std::vector<std::string> lines = {outcome.result.summary};
    // The details are printable already: each text from the program is made visible in them.
    lines.insert(lines.end(), outcome.result.details.begin(), outcome.result.details.end());
    // A case of given entries has no name that --case could find, so its command spells the
    // entries out; the others are replayed by name. The program goes last in both.
    std::string replay = outcome.dialogue->name == given_name
                             ? replay_of_entries(*outcome.dialogue, run.options)
                             : run.replay + " " + outcome.dialogue->name;
    lines.push_back("replay: " + replay + " " + shell_command_of(run.program));
    if (!outcome.link.empty()) {
        lines.push_back("in the page: " + outcome.link);
    }
    return lines;
}

std::size_t characters_to_type(const case_t& dialogue) {
    std::size_t size = 0;
    for (const std::string& entry : dialogue.entries) {
        // The one more is for the line end typed after each entry: "3" and "1 2" come to 2 + 4 =
        // 6.
        size += entry.size() + 1;
    }
    return size;
}

std::string replay_of_entries(const case_t& dialogue, const std::string& options) {
    // The options are joined straight on, so they must begin with a space of their own where there
    // are any.
    std::string replay = "dots-check" + options + " --group " + name_of(dialogue.group);
    for (const std::string& entry : dialogue.entries) {
        replay += " --entry " + shell_word(entry);
    }
    return replay + (dialogue.input_ends ? " --input-ends" : "");
}

std::string command_of(const std::vector<std::string>& program) {
    std::string command;
    for (const std::string& word : program) {
        command += (command.empty() ? "" : " ") + printable(word);
    }
    return command;
}

const char* name_of(console_kind console) {
    return console == console_kind::pipes ? "pipes" : "terminal";
}

std::string heading(const run_t& run) {
    std::string consoles;
    for (console_kind console : run.consoles) {
        consoles += consoles.empty() ? "" : " and ";
        consoles += console == console_kind::pipes ? "over pipes" : "on a terminal";
    }
    return "dots-check " + run.version + ": " + command_of(run.program) + " against dots, seed " +
           std::to_string(run.seed) + ", " + consoles +
           (run.unboxed.empty() ? "" : ", without a box (" + run.unboxed + ")");
}

std::vector<failure_t> failures_of(const run_t& run, const std::vector<outcome_t>& outcomes) {
    std::vector<failure_t> failures;
    for (const outcome_t& outcome : outcomes) {
        if (outcome.result.verdict == verdict_t::pass) {
            continue;
        }
        std::vector<std::string> lines = lines_of(run, outcome);
        // Only the last failure is compared, so a case's outcomes must stand next to each other in
        // the list. The lines must match whole, the link included; where they differ, the case is
        // listed once for each console.
        if (!failures.empty() && failures.back().dialogue == outcome.dialogue &&
            failures.back().lines == lines) {
            failures.back().consoles = "on both consoles";
            continue;
        }
        failures.push_back({outcome.dialogue, name_of(outcome.console), lines});
    }
    return failures;
}

std::pair<std::size_t, std::size_t> cases_passed(const std::vector<outcome_t>& outcomes,
                                                 group_t group) {
    std::size_t total = 0;
    std::size_t passed = 0;
    // The loop has no step of its own: the inner one moves k past all the outcomes of a case, and
    // by at least one, since the first always matches. It too needs a case's outcomes side by
    // side. A case that passes over pipes and fails on a terminal adds 0 to passed and 1 to total.
    for (std::size_t k = 0; k < outcomes.size();) {
        const case_t* dialogue = outcomes[k].dialogue;
        bool all_passed = true;
        for (; k < outcomes.size() && outcomes[k].dialogue == dialogue; ++k) {
            all_passed = all_passed && outcomes[k].result.verdict == verdict_t::pass;
        }
        if (dialogue->group == group) {
            ++total;
            passed += all_passed ? 1 : 0;
        }
    }
    return {passed, total};
}

long long points_of(const run_t& run, group_t group) {
    for (const auto& [named, points] : run.points) {
        if (named == group) {
            return points;
        }
    }
    return 0;
}

std::string score_text(double score) {
    char text[32];
    static_cast<void>(std::snprintf(text, sizeof text, "%.2f", score));
    return text;
}

double group_score(const run_t& run, const std::vector<outcome_t>& outcomes, group_t group) {
    auto [passed, total] = cases_passed(outcomes, group);
    // A group with no cases held scores 0, rather than dividing 0 by 0.
    double share = total == 0 ? 0 : static_cast<double>(passed) / static_cast<double>(total);
    // Rounded to hundredths: 10 points with 1 case of 3 passed is 333.33, rounded to 333, so 3.33.
    return std::round(static_cast<double>(points_of(run, group)) * share * 100) / 100;
}

std::string points_text(const run_t& run, const std::vector<outcome_t>& outcomes, group_t group) {
    // Empty also where points are given but the run held none of the group's cases. A group held
    // but given no points shows as "0.00 of 0".
    if (run.points.empty() || cases_passed(outcomes, group).second == 0) {
        return "";
    }
    return score_text(group_score(run, outcomes, group)) + " of " +
           std::to_string(points_of(run, group));
}

const shrunk_failure_t* shrunk_of(const run_t& run, group_t group) {
    for (const shrunk_failure_t& shrunk : run.shrunk) {
        if (shrunk.group == group) {
            return &shrunk;
        }
    }
    return nullptr;
}

std::string in_full(const std::string& name, group_t group, const std::string& consoles,
                    const std::vector<std::string>& lines) {
    // There must be at least one line, as the first is read unchecked; lines_of always puts the
    // summary there.
    std::string text =
        "FAIL " + name + " (" + name_of(group) + ", " + consoles + "): " + lines[0] + "\n";
    for (std::size_t k = 1; k < lines.size(); ++k) {
        text += "    " + lines[k] + "\n";
    }
    return text;
}

// The last line compares sizes, such as "5 entries of 20 characters to 2 of 6, in 9 runs"; both
// are meant to count as characters_to_type does, a line end for each entry.
std::string shrunk_in_full(const shrunk_failure_t& shrunk) {
    return in_full("shrunk from " + shrunk.from, shrunk.group, shrunk.consoles, shrunk.lines) +
           "    shrunk from " + shrunk.from + ": " + std::to_string(shrunk.from_entries) +
           " entries of " + std::to_string(shrunk.from_size) + " characters to " +
           std::to_string(shrunk.found.entries.size()) + " of " +
           std::to_string(characters_to_type(shrunk.found)) + ", in " +
           std::to_string(shrunk.runs) + (shrunk.runs == 1 ? " run\n" : " runs\n");
}

const failure_t* smallest_failure(const std::vector<failure_t>& failures, group_t group) {
    const failure_t* smallest = nullptr;
    for (const failure_t& failure : failures) {
        // The comparison is strict, so of failures equally long the first held is kept. The
        // pointer is into `failures`, which must outlive its use.
        if (failure.dialogue->group == group &&
            (smallest == nullptr ||
             characters_to_type(*failure.dialogue) < characters_to_type(*smallest->dialogue))) {
            smallest = &failure;
        }
    }
    return smallest;
}

std::string failure_in_full(const failure_t& failure) {
    return in_full(failure.dialogue->name, failure.dialogue->group, failure.consoles,
                   failure.lines);
}

// A field of a CSV row: in double quotes, each of its own doubled, where it holds a comma, a
// quote or a line end.
std::string csv_field(const std::string& text) {
    // Only a field that needs quotes gets them: a,b becomes "a,b", and a lone quote becomes four,
    // two for itself and two around it.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

// The same choice made on the raw outcomes, where passes are still present and must be passed
// over; a tie again goes to the earlier one.
const outcome_t* smallest_failure(const std::vector<outcome_t>& outcomes, group_t group) {
    const outcome_t* least = nullptr;
    for (const outcome_t& outcome : outcomes) {
        if (outcome.dialogue->group == group && outcome.result.verdict != verdict_t::pass &&
            (least == nullptr ||
             characters_to_type(*outcome.dialogue) < characters_to_type(*least->dialogue))) {
            least = &outcome;
        }
    }
    return least;
}
