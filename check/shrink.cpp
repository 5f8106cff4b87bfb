#include "shrink.h"

#include "conversation.h"
#include "texts.h"
#include "verdict.h"
#include "wording.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

enum class role_t { work, count, coordinate, other };

bool ends_with(const std::string& text, std::size_t end, const char* tail) {
    std::string ending = tail;
    return end >= ending.size() && text.compare(end - ending.size(), ending.size(), ending) == 0;
}

// What each entry answers, told by what dots wrote before it waited for it.
std::vector<role_t> roles_of(const case_t& dialogue, const expected_t& expected) {
    std::vector<role_t> roles(dialogue.entries.size(), role_t::other);
    for (std::size_t k = 0; k < expected.waits.size() && k < roles.size(); ++k) {
        std::size_t at = expected.waits[k];
        if (ends_with(expected.output, at, texts::ask_work)) {
            roles[k] = role_t::work;
        } else if (ends_with(expected.output, at, texts::ask_count)) {
            roles[k] = role_t::count;
        } else if (ends_with(expected.output, at, texts::ask_end)) {
            roles[k] = role_t::coordinate;
        }
    }
    return roles;
}

// A count as dots reads it: digits alone, and a few of them; or -1.
int count_in(const std::string& text) {
    if (text.empty() || text.size() > 3) {
        return -1;
    }
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return -1;
        }
    }
    return std::stoi(text);
}

// Whether a text reads as a number would: a sign at most, then a digit or a point.
bool is_number(const std::string& text) {
    std::size_t first = text.find_first_not_of("+-");
    return first <= 1 && first < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[first])) != 0 || text[first] == '.');
}

// A number's whole part, where it has a fraction or an exponent and digits before them; else
// none.
std::string whole_part(const std::string& number) {
    std::size_t point = number.find_first_of(".eE,");
    std::string whole = number.substr(0, point);
    bool digits = whole.find_first_of("0123456789") != std::string::npos;
    return point != std::string::npos && digits ? whole : "";
}

// A whole number of two digits or more without its last; else none.
std::string a_digit_less(const std::string& number) {
    std::size_t first = number.find_first_not_of("+-");
    bool whole = first <= 1 && number.find_first_not_of("0123456789", first) == std::string::npos;
    return whole && number.size() >= first + 2 ? number.substr(0, number.size() - 1) : "";
}

// Shorter forms of a coordinate past 0, shortest first: its whole part, half its decimals, a
// character less; so that a long number comes down in a few steps, not a digit a run.
std::vector<std::string> shorter_forms(const std::string& number) {
    std::vector<std::string> forms;
    std::size_t point = number.find_first_of(".eE,");
    if (!whole_part(number).empty()) {
        forms.push_back(whole_part(number));
    }
    if (point != std::string::npos) {
        std::size_t end = number.find_first_not_of("0123456789", point + 1);
        end = end == std::string::npos ? number.size() : end;
        std::size_t decimals = end - point - 1;
        if (number[point] == '.' && decimals > 2) {
            forms.push_back(number.substr(0, point + 1 + decimals / 2) + number.substr(end));
        }
    }
    if (number.size() > 1) {
        forms.push_back(number.substr(0, number.size() - 1));
    }
    return forms;
}

// A number within an entry: the entry, where in it the number stands, and the least it may come
// down to: 0, but a count past 100 stays one.
struct number_at_t {
    std::size_t entry;
    std::size_t start;
    std::size_t size;
    const char* least;
};

class shrinker_t {
  public:
    shrinker_t(const case_t& from, const result_t& failed, console_kind console,
               const settings_t& settings, const same_way_t& same_way, std::size_t most_runs)
        : console(console), settings(settings), same_way(same_way), most_runs(most_runs) {
        best.dialogue = from;
        best.result = failed;
        best_expected = expected_for(from);
    }

    // Each step to its end, once: begun again after each find of another, a step would hold its
    // own failing candidates anew, and what one step leaves seldom lets an earlier one go on.
    shrunk_t shrink() {
        fewer_dots();
        shorter_numbers();
        fewer_wrong_numbers();
        return best;
    }

  private:
    using entries_t = std::vector<std::string>;

    // Of the candidates, the first in order that fails the same way becomes the best so far. They
    // are held eight at a time, a fixed number, so that how many are held, and which is found,
    // is the same on any machine.
    bool first_failing(const std::vector<entries_t>& candidates) {
        constexpr std::size_t at_once = 8;
        for (std::size_t start = 0; start < candidates.size() && best.runs < most_runs;
             start += at_once) {
            std::size_t end =
                std::min({candidates.size(), start + at_once, start + most_runs - best.runs});
            std::vector<tried_t> tried(end - start);
            std::vector<std::thread> trying;
            for (std::size_t k = start; k < end; ++k) {
                trying.emplace_back([&, k] { tried[k - start] = try_entries(candidates[k]); });
            }
            for (std::thread& each : trying) {
                each.join();
            }
            best.runs += end - start;
            for (tried_t& each : tried) {
                if (each.same_way) {
                    best.dialogue = each.dialogue;
                    best.result = each.result;
                    best_expected = each.expected;
                    return true;
                }
            }
        }
        return false;
    }

    // Items taken away `piece` at a time, each piece from the first a candidate that `without`
    // makes, once `size_of()` has told how many items there are at the start of the round; the
    // pieces halved while none of them fails the same way, and tried again at the same size
    // after one does.
    template <typename size_of_t, typename without_t>
    void fewer_by_halves(std::size_t piece, const size_of_t& size_of, const without_t& without) {
        while (piece >= 1 && best.runs < most_runs) {
            std::vector<entries_t> candidates;
            std::size_t size = size_of();
            for (std::size_t from = 0; from < size; from += piece) {
                without(from, std::min(size, from + piece), candidates);
            }
            if (!first_failing(candidates)) {
                piece /= 2;
            }
        }
    }

    struct tried_t {
        case_t dialogue;
        expected_t expected;
        result_t result;
        bool same_way = false;
    };

    // A candidate's dialogue held with the program, and whether it fails the same way.
    tried_t try_entries(const entries_t& entries) const {
        tried_t tried;
        tried.dialogue = best.dialogue;
        tried.dialogue.entries = entries;
        tried.expected = expected_for(tried.dialogue);
        record_t record = converse(tried.dialogue, tried.expected, settings, console);
        tried.result = result_of(record, judge(record, tried.dialogue, tried.expected, settings),
                                 tried.dialogue, tried.expected, settings);
        tried.same_way = same_way(tried.dialogue, tried.expected, tried.result);
        return tried;
    }

    // How many dots the count at entry `k` asks for, where each of their coordinates is an entry
    // of its own after it; else 0.
    std::size_t dots_after(std::size_t k) const {
        std::vector<role_t> roles = roles_of(best.dialogue, best_expected);
        int n =
            k < roles.size() && roles[k] == role_t::count ? count_in(best.dialogue.entries[k]) : -1;
        // Of a count past 100, dots reads only the first hundred, and the entries after them
        // answer other reads, as their roles tell.
        if (n <= 0 || k + 2 * static_cast<std::size_t>(n) >= roles.size()) {
            return 0;
        }
        for (std::size_t d = 1; d <= 2 * static_cast<std::size_t>(n); ++d) {
            if (roles[k + d] != role_t::coordinate) {
                return 0;
            }
        }
        return static_cast<std::size_t>(n);
    }

    // Fewer dots of each count: half of them, then quarters, and so on down to one at a time.
    void fewer_dots() {
        for (std::size_t k = 0; k < best.dialogue.entries.size(); ++k) {
            std::size_t n = dots_after(k);
            if (n == 0) {
                continue;
            }
            // Work 2 asks again for a count below 2, which would take entries meant otherwise.
            bool pairs = best_expected.output.find(texts::pair_before) != std::string::npos;
            std::size_t least = pairs ? 2 : 0;
            // How many there are, as each round of halves finds them.
            std::size_t now = n;
            auto without = [&](std::size_t from, std::size_t to, std::vector<entries_t>& into) {
                if (now < least + (to - from)) {
                    return;
                }
                entries_t entries = best.dialogue.entries;
                entries[k] = std::to_string(now - (to - from));
                auto first = static_cast<long>(k + 1 + 2 * from);
                auto last = static_cast<long>(k + 1 + 2 * to);
                entries.erase(entries.begin() + first, entries.begin() + last);
                into.push_back(entries);
            };
            fewer_by_halves(
                least == 0 ? n : std::max<std::size_t>(1, n / 2),
                [&] {
                    now = dots_after(k);
                    return now;
                },
                without);
        }
    }

    // The numbers that a shorter form may stand for: each coordinate, within an entry of several
    // numbers too; a count past 101; a wrong work number.
    std::vector<number_at_t> numbers() const {
        std::vector<role_t> roles = roles_of(best.dialogue, best_expected);
        std::vector<number_at_t> found;
        for (std::size_t k = 0; k < roles.size(); ++k) {
            const std::string& entry = best.dialogue.entries[k];
            if (roles[k] == role_t::coordinate) {
                for (std::size_t start = entry.find_first_not_of(" \t"); start != std::string::npos;
                     start = entry.find_first_not_of(" \t", start)) {
                    std::size_t end = std::min(entry.find_first_of(" \t", start), entry.size());
                    if (is_number(entry.substr(start, end - start))) {
                        found.push_back({k, start, end - start, "0"});
                    }
                    start = end;
                }
            } else if ((roles[k] == role_t::count && count_in(entry) > 101) ||
                       (roles[k] == role_t::work && is_number(entry) && entry != "1" &&
                        entry != "2")) {
                found.push_back({k, 0, entry.size(), roles[k] == role_t::count ? "101" : "0"});
            }
        }
        return found;
    }

    entries_t with_form(const number_at_t& number, const std::string& form) const {
        entries_t entries = best.dialogue.entries;
        entries[number.entry].replace(number.start, number.size, form);
        return entries;
    }

    // The numbers at their least, many at once and then fewer; then each in a shorter form.
    void shorter_numbers() {
        numbers_at_least();
        every_number_shorter();
        each_number_shorter();
    }

    std::vector<number_at_t> not_least() const {
        std::vector<number_at_t> left;
        for (const number_at_t& number : numbers()) {
            if (best.dialogue.entries[number.entry].substr(number.start, number.size) !=
                number.least) {
                left.push_back(number);
            }
        }
        return left;
    }

    void numbers_at_least() {
        // Those left, as each round of halves finds them.
        std::vector<number_at_t> left = not_least();
        auto at_least = [&](std::size_t from, std::size_t to, std::vector<entries_t>& into) {
            entries_t entries = best.dialogue.entries;
            // From the last, so that each number's place in its entry still holds.
            for (std::size_t k = to; k > from; --k) {
                const number_at_t& number = left[k - 1];
                entries[number.entry].replace(number.start, number.size, number.least);
            }
            into.push_back(entries);
        };
        fewer_by_halves(
            left.size(),
            [&] {
                left = not_least();
                return left.size();
            },
            at_least);
    }

    // Every number at once in a shorter form of one kind, so that the dots that matter come
    // nearer together as they stood, as one number at a time could not take them.
    void every_number_shorter() {
        auto each_shorter = [&](const std::function<std::string(const std::string&)>& form_of) {
            entries_t entries = best.dialogue.entries;
            std::vector<number_at_t> left = not_least();
            for (auto number = left.rbegin(); number != left.rend(); ++number) {
                std::string form = form_of(
                    best.dialogue.entries[number->entry].substr(number->start, number->size));
                if (std::string(number->least) == "0" && !form.empty()) {
                    entries[number->entry].replace(number->start, number->size, form);
                }
            }
            return entries;
        };
        while (best.runs < most_runs) {
            std::vector<entries_t> candidates;
            for (const auto& form_of : {whole_part, a_digit_less}) {
                entries_t entries = each_shorter(form_of);
                if (entries != best.dialogue.entries) {
                    candidates.push_back(entries);
                }
            }
            if (!first_failing(candidates)) {
                break;
            }
        }
    }

    void each_number_shorter() {
        while (best.runs < most_runs) {
            std::vector<entries_t> candidates;
            for (const number_at_t& number : not_least()) {
                std::string now =
                    best.dialogue.entries[number.entry].substr(number.start, number.size);
                if (std::string(number.least) == "0") {
                    for (const std::string& form : shorter_forms(now)) {
                        candidates.push_back(with_form(number, form));
                    }
                }
            }
            if (!first_failing(candidates)) {
                break;
            }
        }
    }

    // A wrong work number, or a count that work 2 refused, followed by another of its kind.
    void fewer_wrong_numbers() {
        while (best.runs < most_runs) {
            std::vector<role_t> roles = roles_of(best.dialogue, best_expected);
            std::vector<entries_t> candidates;
            for (std::size_t k = 0; k + 1 < roles.size(); ++k) {
                if ((roles[k] == role_t::work || roles[k] == role_t::count) &&
                    roles[k + 1] == roles[k]) {
                    entries_t entries = best.dialogue.entries;
                    entries.erase(entries.begin() + static_cast<long>(k));
                    candidates.push_back(entries);
                }
            }
            if (!first_failing(candidates)) {
                break;
            }
        }
    }

    console_kind console;
    const settings_t& settings;
    const same_way_t& same_way;
    std::size_t most_runs;
    shrunk_t best;
    expected_t best_expected;
};

} // namespace

shrunk_t shrink(const case_t& from, const result_t& failed, console_kind console,
                const settings_t& settings, const same_way_t& same_way, std::size_t most_runs) {
    return shrinker_t(from, failed, console, settings, same_way, most_runs).shrink();
}

bool fails_alike(const case_t& dialogue, const result_t& result, console_kind console,
                 const settings_t& settings) {
    expected_t expected = expected_for(dialogue);
    record_t record = converse(dialogue, expected, settings, console);
    result_t there = result_of(record, judge(record, dialogue, expected, settings), dialogue,
                               expected, settings);
    return there.verdict == result.verdict && there.summary == result.summary &&
           there.details == result.details;
}
