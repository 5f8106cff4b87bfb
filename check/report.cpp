#include "report.h"

#include "mistakes.h"
#include "verdict.h"
#include "wording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// A text that may hold any byte, such as a program's name, with the bytes outside printable
// ASCII written as \xhh, so that every report format takes it.
std::string printable(const std::string& text) {
    std::string shown = visible(text);
    return shown.substr(1, shown.size() - 2);
}

// A word as a shell takes it back: as it is where it holds nothing the shell reads, else between
// single quotes, each of its own as '\''. A byte outside printable ASCII, which a line of the
// report cannot hold, stays \xhh.

std::string shell_command_of(const std::vector<std::string>& program) {
    std::string command;
    for (const std::string& word : program) {
        command += (command.empty() ? "" : " ") + shell_word(word);
    }
    return command;
}

std::string test_name(const outcome_t& outcome) {
    return outcome.dialogue->name + " (" + name_of(outcome.dialogue->group) + ", " +
           name_of(outcome.console) + ")";
}

std::string tally(const std::vector<outcome_t>& outcomes) {
    std::size_t passed = 0;
    for (const outcome_t& outcome : outcomes) {
        passed += outcome.result.verdict == verdict_t::pass ? 1 : 0;
    }
    return std::to_string(passed) + " passed, " + std::to_string(outcomes.size() - passed) +
           " failed";
}

// A text as XML holds it, line ends and all: its own special characters escaped, and each byte
// that XML cannot hold, or that may not be UTF-8, written \xhh.
std::string xml_text(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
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
            if ((byte < 0x20 && c != '\n' && c != '\t') || byte >= 0x7f) {
                char hex[8];
                static_cast<void>(std::snprintf(hex, sizeof hex, "\\x%02x", byte));
                escaped += hex;
            } else {
                escaped += c;
            }
        }
    }
    return escaped;
}

// A name or a line, such as a program's, that may hold any byte, on one line.
std::string xml_escaped(const std::string& text) {
    return xml_text(printable(text));
}

// A JSON string; every byte is printable ASCII by then, but for the line ends.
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

// Each likely mistake as the reports name it: "NAME: HINT".
std::vector<std::string> named(const run_t& run) {
    std::vector<std::string> lines;
    for (const mistake_t* mistake : run.mistakes) {
        lines.push_back(std::string(mistake->name) + ": " + mistake->hint);
    }
    return lines;
}

// Why the program fails, where that is known: a line for each likely mistake, or for the fixed
// text it writes otherwise.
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

// A time as JUnit's readers take it: seconds with three decimals.
std::string time_attribute(double value) {
    char text[32];
    static_cast<void>(std::snprintf(text, sizeof text, "%.3f", value));
    return text;
}

} // namespace

std::string shell_word(const std::string& word) {
    const std::string plain =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./-=:,+@%";
    if (!word.empty() && word.find_first_not_of(plain) == std::string::npos) {
        return word;
    }
    std::string quoted = "'";
    for (char c : word) {
        auto byte = static_cast<unsigned char>(c);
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
    std::string replay = outcome.dialogue->name == given_name
                             ? replay_of_entries(*outcome.dialogue, run.options)
                             : run.replay + " " + outcome.dialogue->name;
    lines.push_back("replay: " + replay + " " + shell_command_of(run.program));
    if (!outcome.link.empty()) {
        lines.push_back("in the page: " + outcome.link);
    }
    return lines;
}

std::size_t typed(const case_t& dialogue) {
    std::size_t size = 0;
    for (const std::string& entry : dialogue.entries) {
        size += entry.size() + 1;
    }
    return size;
}

std::string replay_of_entries(const case_t& dialogue, const std::string& options) {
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

namespace {

// A failure as the report for people shows it: a case on one console, or on both where both
// failed alike.
struct failure_t {
    const case_t* dialogue;
    std::string consoles;
    std::vector<std::string> lines;
};

std::vector<failure_t> failures_of(const run_t& run, const std::vector<outcome_t>& outcomes) {
    std::vector<failure_t> failures;
    for (const outcome_t& outcome : outcomes) {
        if (outcome.result.verdict == verdict_t::pass) {
            continue;
        }
        std::vector<std::string> lines = lines_of(run, outcome);
        if (!failures.empty() && failures.back().dialogue == outcome.dialogue &&
            failures.back().lines == lines) {
            failures.back().consoles = "on both consoles";
            continue;
        }
        failures.push_back({outcome.dialogue, name_of(outcome.console), lines});
    }
    return failures;
}

// A group's cases that passed on every console, and how many the run held.
std::pair<std::size_t, std::size_t> cases_passed(const std::vector<outcome_t>& outcomes,
                                                 group_t group) {
    std::size_t total = 0;
    std::size_t passed = 0;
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

// Each group that the run held, its cases that passed on every console of the total.
std::string table_of_groups(const std::vector<outcome_t>& outcomes) {
    std::string table;
    for (group_t group : all_groups) {
        auto [passed, total] = cases_passed(outcomes, group);
        if (total > 0) {
            char row[64];
            static_cast<void>(std::snprintf(row, sizeof row, "%-14s %zu of %zu\n", name_of(group),
                                            passed, total));
            table += row;
        }
    }
    return table;
}

// A field of a CSV row: in double quotes, each of its own doubled, where it holds a comma, a
// quote or a line end.
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

// A group's points where they are given, else none; and whether its tests are kept hidden.
long long points_of(const run_t& run, group_t group) {
    for (const auto& [named, points] : run.points) {
        if (named == group) {
            return points;
        }
    }
    return 0;
}

bool hidden(const run_t& run, group_t group) {
    return std::find(run.hidden.begin(), run.hidden.end(), group) != run.hidden.end();
}

// A score of points, to two decimals.
std::string score_text(double score) {
    char text[32];
    static_cast<void>(std::snprintf(text, sizeof text, "%.2f", score));
    return text;
}

// A group's score: its points times the share of its cases that passed on every console.
double group_score(const run_t& run, const std::vector<outcome_t>& outcomes, group_t group) {
    auto [passed, total] = cases_passed(outcomes, group);
    double share = total == 0 ? 0 : static_cast<double>(passed) / static_cast<double>(total);
    return std::round(static_cast<double>(points_of(run, group)) * share * 100) / 100;
}

// "S of N", a group's score of its points, where points are given and the run held the group.
std::string points_text(const run_t& run, const std::vector<outcome_t>& outcomes, group_t group) {
    if (run.points.empty() || cases_passed(outcomes, group).second == 0) {
        return "";
    }
    return score_text(group_score(run, outcomes, group)) + " of " +
           std::to_string(points_of(run, group));
}

// A group's smallest failure shrunk, where a smaller dialogue failed the same way; or none.
const shrunk_failure_t* shrunk_of(const run_t& run, group_t group) {
    for (const shrunk_failure_t& shrunk : run.shrunk) {
        if (shrunk.group == group) {
            return &shrunk;
        }
    }
    return nullptr;
}

// A failure's lines under its name, group and consoles: the summary, then the rest indented.
std::string in_full(const std::string& name, group_t group, const std::string& consoles,
                    const std::vector<std::string>& lines) {
    std::string text =
        "FAIL " + name + " (" + name_of(group) + ", " + consoles + "): " + lines[0] + "\n";
    for (std::size_t k = 1; k < lines.size(); ++k) {
        text += "    " + lines[k] + "\n";
    }
    return text;
}

std::string shrunk_in_full(const shrunk_failure_t& shrunk) {
    return in_full("shrunk from " + shrunk.from, shrunk.group, shrunk.consoles, shrunk.lines) +
           "    shrunk from " + shrunk.from + ": " + std::to_string(shrunk.from_entries) +
           " entries of " + std::to_string(shrunk.from_size) + " characters to " +
           std::to_string(shrunk.found.entries.size()) + " of " +
           std::to_string(typed(shrunk.found)) + ", in " + std::to_string(shrunk.runs) +
           (shrunk.runs == 1 ? " run\n" : " runs\n");
}

// What a failure shown in full tells, as a kind: its summary, and the lines of the output that
// it differs in, or of the prompt awaited; not its replay, its entries or the lines after.
// Failures of a kind are shown in full once, the others of it a line.
std::vector<std::string> kind_of(const std::vector<std::string>& lines) {
    std::vector<std::string> kind = {lines[0]};
    for (std::size_t k = 1; k < lines.size(); ++k) {
        bool first_of_a_side = lines[k - 1] == "expected (dots):" || lines[k - 1] == "actual:";
        if (first_of_a_side || lines[k].rfind("awaited: ", 0) == 0) {
            kind.push_back(lines[k]);
        }
    }
    return kind;
}

// A group's failure with the least to type, or none.
const failure_t* smallest_failure(const std::vector<failure_t>& failures, group_t group) {
    const failure_t* smallest = nullptr;
    for (const failure_t& failure : failures) {
        if (failure.dialogue->group == group &&
            (smallest == nullptr || typed(*failure.dialogue) < typed(*smallest->dialogue))) {
            smallest = &failure;
        }
    }
    return smallest;
}

std::string failure_in_full(const failure_t& failure) {
    return in_full(failure.dialogue->name, failure.dialogue->group, failure.consoles,
                   failure.lines);
}

} // namespace

std::string human_report(const run_t& run, const std::vector<outcome_t>& outcomes) {
    // Of a group's failures past the first, so many are listed a line each, where no mistake is
    // named that explains them all; the rest are counted in the table.
    const std::size_t listed = run.mistakes.empty() ? 2 : 0;
    std::string report = heading(run) + "\n";
    std::vector<failure_t> failures = failures_of(run, outcomes);
    std::size_t not_shown = 0;
    // The kinds of failure shown in full so far, each with its group.
    std::vector<std::pair<group_t, std::vector<std::string>>> shown_in_full;
    for (group_t group : all_groups) {
        std::vector<const failure_t*> of_group;
        for (const failure_t& failure : failures) {
            if (failure.dialogue->group == group) {
                of_group.push_back(&failure);
            }
        }
        if (of_group.empty()) {
            continue;
        }
        if (run.all) {
            for (const failure_t* failure : of_group) {
                report += failure_in_full(*failure);
            }
            continue;
        }
        // The group has failures: its smallest is one of them.
        const failure_t* first = smallest_failure(failures, group);
        const shrunk_failure_t* shrunk = shrunk_of(run, group);
        if (first == nullptr && shrunk == nullptr) {
            continue;
        }
        // The shrunk failure is shown first, and the failure it was shrunk from counted with
        // the others.
        const std::vector<std::string>& lines = shrunk != nullptr ? shrunk->lines : first->lines;
        std::string name =
            shrunk != nullptr ? "shrunk from " + shrunk->from : first->dialogue->name;
        const std::string& consoles = shrunk != nullptr ? shrunk->consoles : first->consoles;
        auto same = std::find_if(shown_in_full.begin(), shown_in_full.end(),
                                 [&](const auto& shown) { return shown.second == kind_of(lines); });
        bool new_kind = same == shown_in_full.end();
        if (!new_kind) {
            report += in_full(name, group, consoles,
                              {lines[0] + ", as shown for " + name_of(same->first) + " above"});
        } else if (shrunk != nullptr) {
            report += shrunk_in_full(*shrunk);
        } else {
            report += failure_in_full(*first);
        }
        if (new_kind) {
            shown_in_full.emplace_back(group, kind_of(lines));
        }
        if (shrunk != nullptr) {
            first = nullptr;
        }
        // A group whose failure is of a kind shown above lists none of its others: they are
        // most often of that kind too, and the table counts them.
        std::size_t shown = 0;
        std::size_t listing = new_kind ? listed : 0;
        for (const failure_t* failure : of_group) {
            if (failure != first && shown < listing) {
                report += "also FAIL " + failure->dialogue->name + " (" + failure->consoles +
                          "): " + failure->lines[0] + "\n";
                ++shown;
            }
        }
        not_shown += of_group.size() - shown - (first == nullptr ? 0 : 1);
    }
    if (not_shown > 0) {
        report += "and " + std::to_string(not_shown) +
                  (not_shown == 1 ? " more failure: --all shows it in full\n"
                                  : " more failures: --all shows every one in full\n");
    }
    for (const std::string& note : run.notes) {
        report += "note: " + note + "\n";
    }
    return report + table_of_groups(outcomes) + diagnosis_lines(run) + tally(outcomes) + "\n";
}

std::string tap_report(const run_t& run, const std::vector<outcome_t>& outcomes) {
    std::string report =
        "TAP version 13\n# " + heading(run) + "\n1.." + std::to_string(outcomes.size()) + "\n";
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        const outcome_t& outcome = outcomes[k];
        bool passed = outcome.result.verdict == verdict_t::pass;
        report += std::string(passed ? "ok " : "not ok ") + std::to_string(k + 1) + " - " +
                  test_name(outcome) + "\n";
        if (passed) {
            continue;
        }
        std::vector<std::string> lines = lines_of(run, outcome);
        report += "  ---\n  verdict: " + std::string(name_of(outcome.result.verdict)) +
                  "\n  message: " + json_string(lines[0]) + "\n";
        for (const std::string& mistake : named(run)) {
            report += "  likely_mistake: " + json_string(mistake) + "\n";
        }
        if (!run.fixed_text.empty()) {
            report += "  fixed_text_differs: " + json_string(run.fixed_text) + "\n";
        }
        report += "  details: |\n";
        for (std::size_t line = 1; line < lines.size(); ++line) {
            report += "    " + lines[line] + "\n";
        }
        report += "  ...\n";
    }
    for (const std::string& note : run.notes) {
        report += "# note: " + note + "\n";
    }
    if (!run.points.empty()) {
        double score = 0;
        long long most = 0;
        for (group_t group : all_groups) {
            std::string points = points_text(run, outcomes, group);
            if (!points.empty()) {
                report += "# points: " + std::string(name_of(group)) + " " + points + "\n";
                score += group_score(run, outcomes, group);
                most += points_of(run, group);
            }
        }
        report += "# points: " + score_text(score) + " of " + std::to_string(most) + "\n";
    }
    return report + "# " + tally(outcomes) + "\n";
}

namespace {

// One case on one console: a failure's first line is its message, the rest its text.
std::string junit_testcase(const run_t& run, const outcome_t& outcome) {
    std::string testcase =
        "    <testcase name=\"" +
        xml_escaped(outcome.dialogue->name + " (" + name_of(outcome.console) + ")") +
        "\" classname=\"" + name_of(outcome.dialogue->group) + "\" time=\"" +
        time_attribute(outcome.result.record.seconds) + "\"";
    if (outcome.result.verdict == verdict_t::pass) {
        return testcase + "/>\n";
    }
    std::vector<std::string> lines = lines_of(run, outcome);
    std::string text;
    for (std::size_t line = 1; line < lines.size(); ++line) {
        text += lines[line] + "\n";
    }
    return testcase + ">\n      <failure message=\"" + xml_escaped(lines[0]) + "\" type=\"" +
           name_of(outcome.result.verdict) + "\">" + xml_text(text) +
           "</failure>\n    </testcase>\n";
}

std::string junit_properties(const run_t& run, const std::string& points) {
    std::string consoles;
    for (console_kind console : run.consoles) {
        consoles += (consoles.empty() ? "" : " ") + std::string(name_of(console));
    }
    std::vector<std::pair<std::string, std::string>> shown = {
        {"dots-check", run.version},
        {"program", command_of(run.program)},
        {"seed", std::to_string(run.seed)},
        {"consoles", consoles},
        {"box", run.unboxed.empty() ? "bubblewrap" : "none: " + run.unboxed}};
    for (const std::string& mistake : named(run)) {
        shown.emplace_back("likely mistake", mistake);
    }
    if (!run.fixed_text.empty()) {
        shown.emplace_back("fixed text differs", run.fixed_text);
    }
    if (!points.empty()) {
        shown.emplace_back("points", points);
    }
    std::string properties = "    <properties>\n";
    for (const auto& [name, value] : shown) {
        properties +=
            "      <property name=\"" + name + "\" value=\"" + xml_escaped(value) + "\"/>\n";
    }
    return properties + "    </properties>\n";
}

} // namespace

std::string junit_report(const run_t& run, const std::vector<outcome_t>& outcomes) {
    std::string report = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    std::size_t failures = 0;
    double all_time = 0;
    for (const outcome_t& outcome : outcomes) {
        failures += outcome.result.verdict == verdict_t::pass ? 0 : 1;
        all_time += outcome.result.record.seconds;
    }
    report += "<testsuites name=\"dots-check\" tests=\"" + std::to_string(outcomes.size()) +
              "\" failures=\"" + std::to_string(failures) + "\" time=\"" +
              time_attribute(all_time) + "\">\n";
    for (group_t group : all_groups) {
        std::string cases;
        std::size_t count = 0;
        std::size_t failed = 0;
        double time = 0;
        for (const outcome_t& outcome : outcomes) {
            if (outcome.dialogue->group == group) {
                ++count;
                failed += outcome.result.verdict == verdict_t::pass ? 0 : 1;
                time += outcome.result.record.seconds;
                cases += junit_testcase(run, outcome);
            }
        }
        if (count > 0) {
            report += "  <testsuite name=\"" + std::string(name_of(group)) + "\" tests=\"" +
                      std::to_string(count) + "\" failures=\"" + std::to_string(failed) +
                      "\" time=\"" + time_attribute(time) + "\">\n" +
                      junit_properties(run, points_text(run, outcomes, group)) + cases +
                      "  </testsuite>\n";
        }
    }
    return report + "</testsuites>\n";
}

namespace {

std::string gradescope_test(const run_t& run, const std::string& name, group_t group,
                            const std::string& score, const std::string& max_score, bool passed,
                            const std::string& output) {
    return "    {\"name\": " + json_string(name) + ", \"score\": " + score +
           ", \"max_score\": " + max_score +
           ", \"status\": " + (passed ? "\"passed\"" : "\"failed\"") +
           (hidden(run, group) ? ", \"visibility\": " + json_string(run.visibility) : "") +
           ", \"output\": " + json_string(output) + "}";
}

// With points, a test a group: its score, its cases passed, its failure with the least to type
// in full and why the program fails.
std::string gradescope_group_tests(const run_t& run, const std::vector<outcome_t>& outcomes,
                                   double& score) {
    std::vector<failure_t> failures = failures_of(run, outcomes);
    std::string tests;
    for (group_t group : all_groups) {
        auto [passed, total] = cases_passed(outcomes, group);
        if (total == 0) {
            continue;
        }
        std::string output = std::to_string(passed) + " of " + std::to_string(total) +
                             " cases passed on every console\n";
        const failure_t* first = smallest_failure(failures, group);
        const shrunk_failure_t* shrunk = shrunk_of(run, group);
        if (shrunk != nullptr) {
            output += shrunk_in_full(*shrunk) + diagnosis_lines(run);
        } else if (first != nullptr) {
            output += failure_in_full(*first) + diagnosis_lines(run);
        }
        double scored = group_score(run, outcomes, group);
        score += scored;
        tests += std::string(tests.empty() ? "" : ",\n") +
                 gradescope_test(run, name_of(group), group, score_text(scored),
                                 std::to_string(points_of(run, group)), passed == total, output);
    }
    return tests;
}

// Without points, a test for each case, over every console it was held on: passed only where
// all passed.
std::string gradescope_case_tests(const run_t& run, const std::vector<outcome_t>& outcomes,
                                  double& score) {
    std::string tests;
    for (std::size_t k = 0; k < outcomes.size();) {
        const case_t* dialogue = outcomes[k].dialogue;
        bool passed = true;
        std::string output;
        for (; k < outcomes.size() && outcomes[k].dialogue == dialogue; ++k) {
            const outcome_t& outcome = outcomes[k];
            passed = passed && outcome.result.verdict == verdict_t::pass;
            output += std::string(name_of(outcome.console)) + ": " +
                      name_of(outcome.result.verdict) + "\n";
            if (outcome.result.verdict != verdict_t::pass) {
                for (const std::string& line : lines_of(run, outcome)) {
                    output += "    " + line + "\n";
                }
            }
        }
        score += passed ? 1 : 0;
        tests += std::string(tests.empty() ? "" : ",\n") +
                 gradescope_test(run, dialogue->name + " (" + name_of(dialogue->group) + ")",
                                 dialogue->group, passed ? "1" : "0", "1", passed, output);
    }
    return tests;
}

} // namespace

std::string gradescope_report(const run_t& run, const std::vector<outcome_t>& outcomes) {
    double score = 0;
    std::string tests = run.points.empty() ? gradescope_case_tests(run, outcomes, score)
                                           : gradescope_group_tests(run, outcomes, score);
    std::string notes_text;
    for (const std::string& note : run.notes) {
        notes_text += "note: " + note + "\n";
    }
    notes_text += diagnosis_lines(run);
    return "{\n  \"score\": " +
           (run.points.empty() ? std::to_string(static_cast<long>(score)) : score_text(score)) +
           ",\n  \"output\": " +
           json_string(heading(run) + "\n" + notes_text + tally(outcomes) + "\n") +
           ",\n  \"tests\": [\n" + tests + "\n  ]\n}\n";
}

std::string summary_header() {
    std::string header = "program,seed,passed,failed";
    for (group_t group : all_groups) {
        header += std::string(",") + name_of(group);
    }
    return header + ",mistakes,seconds\n";
}

std::string summary_row(const run_t& run, const std::vector<outcome_t>& outcomes, double seconds) {
    std::size_t passed = 0;
    for (const outcome_t& outcome : outcomes) {
        passed += outcome.result.verdict == verdict_t::pass ? 1 : 0;
    }
    std::string row = csv_field(command_of(run.program)) + "," + std::to_string(run.seed) + "," +
                      std::to_string(passed) + "," + std::to_string(outcomes.size() - passed);
    for (group_t group : all_groups) {
        auto [group_passed, total] = cases_passed(outcomes, group);
        row += "," + (total == 0 ? std::string()
                                 : std::to_string(group_passed) + " of " + std::to_string(total));
    }
    std::string mistakes;
    for (const mistake_t* mistake : run.mistakes) {
        mistakes += (mistakes.empty() ? "" : " ") + std::string(mistake->name);
    }
    if (!run.fixed_text.empty()) {
        mistakes += (mistakes.empty() ? "" : " ") + std::string("a fixed text");
    }
    char taken[32];
    static_cast<void>(std::snprintf(taken, sizeof taken, "%.2f", seconds));
    return row + "," + csv_field(mistakes) + "," + taken + "\n";
}
