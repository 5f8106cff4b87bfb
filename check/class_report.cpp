/*
 * Turns the results of a class into a CSV table and one HTML page, both built as strings and
 * handed back to the caller. Each starts from alike_values, which gives one value per submission
 * at the same index, so the table and the page show the same numbers and the helpers can read
 * alike[k] beside submissions[k]. Rows and numbers follow the order in which the submissions come,
 * so the caller's sorting decides both. The page joins the counts, two bar charts, the sets that
 * fail alike and a row for each submission.
 */
#include "class_report.h"

#include "groups.h"
#include "report_parts.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <utility>

namespace {

// A folder's name as a part of a relative link: every byte but letters, digits and -._~
// written %XX, so that a space or a "#" in it reaches the folder.
std::string link_part(const std::string& name) {
    std::string part;
    // Each byte is taken as unsigned: C3 held in a signed char would be widened to FFFFFFC3 and
    // cut down to %FF by the small buffer, where unsigned it gives %C3.
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~';
        // Room for the percent sign, two digits and the ending zero: a space becomes %20.
        char code[4];
        static_cast<void>(std::snprintf(code, sizeof code, "%%%02X", c));
        part += plain ? std::string(1, static_cast<char>(c)) : std::string(code);
    }
    return part;
}

// Two decimals, as results_text writes them, so that a time read back from a results file prints
// the same as one just measured.
std::string seconds_of(double seconds) {
    char text[32];
    static_cast<void>(std::snprintf(text, sizeof text, "%.2f", seconds));
    return text;
}

// Bars of a count each, with their labels, as inline SVG: `values` of `most`, each with its
// text beside it.
std::string bars(const std::string& title,
                 const std::vector<std::pair<std::string, std::size_t>>& values, std::size_t most,
                 const std::string& unit) {
    // Narrow enough for a phone to show at about its own size, where the text stays readable.
    constexpr int row = 28;
    constexpr int label_width = 150;
    constexpr int bar_width = 150;
    // The 50 is room for the number beside a full bar, which ends at 300 and has its text start at
    // 306.
    int width_of_all = label_width + bar_width + 50;
    // At least one row is kept, so that an empty list has room for its "none": 28 + 8 = 36 high,
    // where three values make 92.
    int height = row * static_cast<int>(std::max<std::size_t>(values.size(), 1)) + 8;
    // The viewBox repeats the size, so that the drawing scales as a whole when the page's style
    // shrinks it to a narrow screen.
    std::string svg = "<svg role=\"img\" aria-label=\"" + markup_text(title) + "\" width=\"" +
                      std::to_string(width_of_all) + "\" height=\"" + std::to_string(height) +
                      "\" viewBox=\"0 0 " + std::to_string(width_of_all) + " " +
                      std::to_string(height) + "\">\n";
    int y = 4;
    for (const auto& [label, value] : values) {
        // Multiplied before it is divided, as whole numbers: 3 of 8 gives 450 / 8 = 56, where
        // dividing first would give 0. The bar keeps within its 150 as long as no value is above
        // `most`.
        long long width =
            most == 0 ? 0
                      : static_cast<long long>(value) * bar_width / static_cast<long long>(most);
        svg += "<text x=\"" + std::to_string(label_width - 8) + "\" y=\"" + std::to_string(y + 18) +
               "\" text-anchor=\"end\">" + markup_text(label) + "</text>";
        svg += "<rect x=\"" + std::to_string(label_width) + "\" y=\"" + std::to_string(y + 4) +
               "\" width=\"" + std::to_string(width) + "\" height=\"18\" fill=\"#0b5cad\"/>";
        svg += "<text x=\"" + std::to_string(label_width + width + 6) + "\" y=\"" +
               std::to_string(y + 18) + "\">" + std::to_string(value) + unit + "</text>\n";
        y += row;
    }
    if (values.empty()) {
        svg += "<text x=\"0\" y=\"22\">none</text>\n";
    }
    return svg + "</svg>\n";
}

// How many graded submissions each mistake names, the most first, then by name.
std::vector<std::pair<std::string, std::size_t>>
mistakes_named(const std::vector<submission_t>& submissions) {
    std::map<std::string, std::size_t> counted;
    for (const submission_t& each : submissions) {
        for (const std::string& mistake : each.mistakes) {
            ++counted[mistake];
        }
    }
    std::vector<std::pair<std::string, std::size_t>> named(counted.begin(), counted.end());
    // The map hands the names over in order, and a stable sort keeps that order among equal
    // counts: a 1, b 3, c 1 becomes b, a, c. A plain sort could swap a and c.
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return named;
}

// Each group's share of the graded submissions that pass every case of it held, in percent.
std::vector<std::pair<std::string, std::size_t>>
group_pass_rates(const std::vector<submission_t>& submissions) {
    std::vector<std::pair<std::string, std::size_t>> rates;
    for (std::size_t g = 0; g < std::size(all_groups); ++g) {
        std::size_t held = 0;
        std::size_t passed = 0;
        for (const submission_t& each : submissions) {
            // A submission counts towards a group's share only if it was graded and held that
            // group. The index is checked too, since a results file read back may list fewer
            // groups than all_groups has.
            if (!each.not_graded.empty() || g >= each.groups.size() || each.groups[g].empty()) {
                continue;
            }
            ++held;
            const std::string& score = each.groups[g];
            // The score is in the form find_results writes, "P of T", and the 4 is the length of "
            // of ". Comparing the two sides as text is enough, as both come from std::to_string:
            // "7 of 7" passes, "12 of 15" does not.
            std::size_t of = score.find(" of ");
            passed += score.substr(0, of) == score.substr(of + 4) ? 1 : 0;
        }
        // A group that no submission held gets no bar, which also keeps the division below from
        // dividing by zero.
        if (held > 0) {
            // Rounded down, so that 100 appears only when all passed: 199 of 200 shows as 99.
            rates.emplace_back(name_of(all_groups[g]), passed * 100 / held);
        }
    }
    return rates;
}

// Cells do not wrap, so a wide table scrolls inside its own box, while long dialogues in `code`
// may break anywhere; neither pushes the page wider than a phone's screen.
const char* page_style =
    "body{font-family:system-ui,sans-serif;max-width:60rem;margin:0 auto;padding:1rem;"
    "color:#1f2328;background:#fff;line-height:1.5}"
    "table{border-collapse:collapse;width:100%;display:block;overflow-x:auto}"
    "th,td{border:1px solid #d0d7de;padding:.25rem .5rem;text-align:left;white-space:nowrap}"
    "svg{max-width:100%;height:auto;font-size:14px}"
    "code{white-space:pre-wrap;overflow-wrap:anywhere}"
    "a{color:#0b5cad}";

// The submissions that fail alike, each set together, with their smallest dialogues.
std::string failing_alike(const std::vector<submission_t>& submissions,
                          const std::vector<std::string>& alike) {
    std::string page;
    std::map<std::string, std::vector<std::size_t>> together;
    for (std::size_t k = 0; k < submissions.size(); ++k) {
        if (!alike[k].empty()) {
            together[alike[k]].push_back(k);
        }
    }
    page += "<h2>Failing alike</h2>\n";
    if (together.empty()) {
        page += "<p>No two submissions fail the same way where no mistake names them.</p>\n";
    }
    // Counted by number rather than by walking the map, whose text keys would put "10" before "2".
    // The values run from 1 without a gap, so each lookup finds a set with members and front() is
    // valid.
    for (std::size_t value = 1; value <= together.size(); ++value) {
        const std::vector<std::size_t>& members = together[std::to_string(value)];
        // One member's dialogues stand for the whole set, because the shared key was made from the
        // smallest dialogues as well as the verdicts (find_results).
        const submission_t& first = submissions[members.front()];
        page += "<section>\n<h3>alike " + std::to_string(value) + ": " +
                std::to_string(members.size()) + " submissions fail this way</h3>\n<p>";
        for (std::size_t k : members) {
            page += (k == members.front() ? "" : ", ") + markup_text(submissions[k].name);
        }
        page += "</p>\n<ul>\n";
        for (std::size_t s = 0; s < first.smallest.size(); ++s) {
            // Links pair with dialogues by index; where one is missing or empty, the dialogue is
            // shown without a link.
            std::string link = s < first.links.size() ? first.links[s] : "";
            page += "<li><code>" + markup_text(first.smallest[s]) + "</code>" +
                    (link.empty() ? "" : " <a href=\"" + markup_text(link) + "\">in the page</a>") +
                    "</li>\n";
        }
        page += "</ul>\n</section>\n";
    }
    return page;
}

// A row a submission, its name linking its report.
std::string each_submission(const std::vector<submission_t>& submissions,
                            const std::vector<std::string>& alike) {
    std::string page;
    page += "<h2>Each submission</h2>\n<table>\n<thead><tr><th>Submission</th><th>Passed</th>"
            "<th>Failed</th><th>Mistakes</th><th>Alike</th><th>Seconds</th></tr></thead>\n"
            "<tbody>\n";
    for (std::size_t k = 0; k < submissions.size(); ++k) {
        const submission_t& each = submissions[k];
        // Relative to the class's folder, where class.html is written, and it must match the place
        // where grade() puts the report. A folder "my work" gives my%20work/dots-check/report.txt.
        std::string report = link_part(each.name) + "/dots-check/report.txt";
        page += "<tr><td><a href=\"" + markup_text(report) + "\">" + markup_text(each.name) +
                "</a></td>";
        if (each.not_graded.empty()) {
            page += "<td>" + std::to_string(each.passed) + "</td><td>" +
                    std::to_string(each.failed) + "</td><td>" + markup_text(spaced(each.mistakes)) +
                    "</td><td>" + alike[k] + "</td><td>" + seconds_of(each.seconds) + "</td>";
        } else {
            // Spans the five columns after the name, so it has to change along with the header
            // above.
            page += "<td colspan=\"5\">not graded: " + markup_text(each.not_graded) + "</td>";
        }
        page += "</tr>\n";
    }
    return page + "</tbody>\n</table>\n";
}

} // namespace

std::vector<std::string> alike_values(const std::vector<submission_t>& submissions) {
    // Counted in a pass of its own, since whether a key is shared is not known until the last
    // submission has been seen.
    std::map<std::string, std::size_t> sharing;
    for (const submission_t& each : submissions) {
        if (!each.alike_key.empty()) {
            ++sharing[each.alike_key];
        }
    }
    std::map<std::string, std::string> value_of;
    std::vector<std::string> values;
    for (const submission_t& each : submissions) {
        std::string value;
        if (!each.alike_key.empty() && sharing[each.alike_key] > 1) {
            // The number is worked out before the insertion, and emplace leaves a key that is
            // already there as it was. Keys A, B, C, B, A give 1, 2, none, 2, 1.
            auto found = value_of.emplace(each.alike_key, std::to_string(value_of.size() + 1));
            value = found.first->second;
        }
        values.push_back(value);
    }
    return values;
}

std::string class_table(const std::vector<submission_t>& submissions) {
    std::string table = "submission,passed,failed";
    for (group_t group : all_groups) {
        table += std::string(",") + name_of(group);
    }
    table += ",mistakes,alike,seconds,not graded\n";
    std::vector<std::string> alike = alike_values(submissions);
    for (std::size_t k = 0; k < submissions.size(); ++k) {
        const submission_t& each = submissions[k];
        // A submission that was not graded gets empty cells, so that its zeros are not read as
        // results.
        bool graded = each.not_graded.empty();
        table += csv_field(each.name) + "," + (graded ? std::to_string(each.passed) : "") + "," +
                 (graded ? std::to_string(each.failed) : "");
        // Goes over all_groups rather than the submission's own list, so that each row has as many
        // cells as the header.
        for (std::size_t g = 0; g < std::size(all_groups); ++g) {
            table += "," + (graded && g < each.groups.size() ? each.groups[g] : std::string());
        }
        table += "," + csv_field(spaced(each.mistakes)) + "," + alike[k] + "," +
                 (graded ? seconds_of(each.seconds) : "") + "," + csv_field(each.not_graded) + "\n";
    }
    return table;
}

std::string class_page(const std::vector<submission_t>& submissions, const std::string& title) {
    std::size_t graded = 0;
    std::size_t passed = 0;
    for (const submission_t& each : submissions) {
        graded += each.not_graded.empty() ? 1 : 0;
        // The check for being graded matters here: a submission that was not graded may have 0
        // failed and would otherwise count as having passed.
        passed += each.not_graded.empty() && each.failed == 0 ? 1 : 0;
    }
    std::string page = "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>" +
                       markup_text(title) + "</title>\n<style>" + page_style +
                       "</style>\n</head>\n<body>\n<main>\n<h1>" + markup_text(title) +
                       "</h1>\n<p>" + std::to_string(submissions.size()) +
                       " submissions: " + std::to_string(graded) + " graded, " +
                       std::to_string(passed) + " passed every case.</p>\n";
    // A full bar in the first chart stands for all the graded submissions, and in the second for
    // 100 percent.
    page += "<h2>The mistakes named</h2>\n" +
            bars("How many submissions each mistake names", mistakes_named(submissions),
                 std::max<std::size_t>(graded, 1), "") +
            "<h2>The groups passed</h2>\n" +
            bars("Each group's share of submissions that pass it", group_pass_rates(submissions),
                 100, "%");
    std::vector<std::string> alike = alike_values(submissions);
    page += failing_alike(submissions, alike) + each_submission(submissions, alike);
    return page + "</main>\n</body>\n</html>\n";
}
