/*
 * Builds the run's results as one JUnit XML string and returns it; nothing is written out here.
 * junit_report goes through the outcomes once for the totals in the root element, then once for
 * each group, so that a case lands in its group's suite wherever it stands in the vector. A
 * suite's testcases are gathered before its opening tag is made, since that tag carries their
 * counts and time. Free text, such as a program's name or output, passes through xml_text on its
 * way into the markup, while the names of groups, consoles and verdicts go in as they are.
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

namespace {

// A name or a line, such as a program's, that may hold any byte, on one line.
std::string xml_escaped(const std::string& text) {
    // xml_text comes last, so that it works on the text as printable leaves it.
    return xml_text(printable(text));
}

// A time as JUnit's readers take it: seconds with three decimals.
std::string time_attribute(double value) {
    // Should a number be too long for the buffer, snprintf cuts it rather than writing past the
    // end. 1.2346 becomes "1.235".
    char text[32];
    static_cast<void>(std::snprintf(text, sizeof text, "%.3f", value));
    return text;
}

// One case on one console: a failure's first line is its message, the rest its text.
std::string junit_testcase(const run_t& run, const outcome_t& outcome) {
    std::string testcase =
        "    <testcase name=\"" +
        xml_escaped(outcome.dialogue->name + " (" + name_of(outcome.console) + ")") +
        "\" classname=\"" + name_of(outcome.dialogue->group) + "\" time=\"" +
        time_attribute(outcome.result.record.seconds) + "\"";
    // A passed case is an element without content, and lines_of is not asked about it. Every other
    // verdict, not_held among them, becomes a failure.
    if (outcome.result.verdict == verdict_t::pass) {
        return testcase + "/>\n";
    }
    // lines[0] is read below without a check, so lines_of has to give at least one line for a case
    // that did not pass.
    std::vector<std::string> lines = lines_of(run, outcome);
    std::string text;
    for (std::size_t line = 1; line < lines.size(); ++line) {
        text += lines[line] + "\n";
    }
    // The message is an attribute and is kept to one line by xml_escaped. The text goes through
    // xml_text alone, as it is made of several lines.
    return testcase + ">\n      <failure message=\"" + xml_escaped(lines[0]) + "\" type=\"" +
           name_of(outcome.result.verdict) + "\">" + xml_text(text) +
           "</failure>\n    </testcase>\n";
}

// The run's settings are repeated in each suite; only `points` differs from group to group, and an
// empty one leaves its property out.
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
    // Each mistake is a property of its own, so the same property name may come several times in a
    // suite.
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
        // A group with no outcomes, as when the run was narrowed to others, gets no suite at all
        // rather than an empty one.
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
