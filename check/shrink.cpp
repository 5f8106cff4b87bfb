#include "shrink.h"

#include "texts.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// dots's console is one, and the shrinking of each group goes on in a thread of its own: what
// dots writes, and what a model writes, are worked out one at a time.
std::mutex console_lock;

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

bool all_digits(const std::string& text) {
    if (text.empty() || text.size() > 3) {
        return false;
    }
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

// Shorter forms of a coordinate, shortest first: 0, its whole part, a character less.
std::vector<std::string> shorter_forms(const std::string& entry) {
    std::vector<std::string> forms = {"0"};
    std::size_t cut = entry.find_first_of(".eE,");
    std::string whole = entry.substr(0, cut);
    if (cut != std::string::npos && !whole.empty() && whole != "-" && whole != "+") {
        forms.push_back(whole);
    }
    if (entry.size() > 1) {
        forms.push_back(entry.substr(0, entry.size() - 1));
    }
    return forms;
}

class shrinker_t {
  public:
    shrinker_t(const case_t& from, const result_t& failed, console_kind console,
               const settings_t& settings, const same_way_t& same_way, std::size_t most_runs)
        : console(console), settings(settings), same_way(same_way), most_runs(most_runs) {
        best.dialogue = from;
        best.result = failed;
        std::lock_guard<std::mutex> held(console_lock);
        best_expected = expected_for(from);
    }

    shrunk_t shrink() {
        while (fewer_dots() || shorter_numbers() || fewer_wrong_numbers()) {
        }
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
            std::vector<held_t> held(end - start);
            std::vector<std::thread> holding;
            for (std::size_t k = start; k < end; ++k) {
                holding.emplace_back([&, k] { held[k - start] = hold(candidates[k]); });
            }
            for (std::thread& each : holding) {
                each.join();
            }
            best.runs += end - start;
            for (held_t& each : held) {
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

    struct held_t {
        case_t dialogue;
        expected_t expected;
        result_t result;
        bool same_way = false;
    };

    held_t hold(const entries_t& entries) const {
        held_t held;
        held.dialogue = best.dialogue;
        held.dialogue.entries = entries;
        {
            std::lock_guard<std::mutex> lock(console_lock);
            held.expected = expected_for(held.dialogue);
        }
        held.result = result_of(converse(held.dialogue, held.expected, settings, console),
                                held.dialogue, held.expected, settings);
        std::lock_guard<std::mutex> lock(console_lock);
        held.same_way = same_way(held.dialogue, held.expected, held.result);
        return held;
    }

    // The dialogue without dots `from` to `to` of the count at entry `k`, which has `n`.
    entries_t without_dots(std::size_t k, int n, int from, int to) const {
        entries_t entries = best.dialogue.entries;
        entries[k] = std::to_string(n - (to - from));
        auto first = static_cast<long>(k) + 1 + 2L * from;
        auto last = static_cast<long>(k) + 1 + 2L * to;
        entries.erase(entries.begin() + first, entries.begin() + last);
        return entries;
    }

    // Half the dots of a count, then its dots one at a time from the last.
    bool fewer_dots() {
        std::vector<role_t> roles = roles_of(best.dialogue, best_expected);
        for (std::size_t k = 0; k < roles.size(); ++k) {
            const std::string& count = best.dialogue.entries[k];
            if (roles[k] != role_t::count || !all_digits(count)) {
                continue;
            }
            int n = std::stoi(count);
            std::size_t coordinates = 2 * static_cast<std::size_t>(n);
            if (n == 0 || n > 100 || k + coordinates >= roles.size()) {
                continue;
            }
            bool whole = true;
            for (std::size_t d = 1; d <= coordinates; ++d) {
                whole = whole && roles[k + d] == role_t::coordinate;
            }
            if (!whole) {
                continue;
            }
            // Work 2 asks again for a count below 2, which would take entries meant otherwise.
            bool pairs = best_expected.output.find(texts::pair_before) != std::string::npos;
            int least = pairs ? 2 : 0;
            // The halves alone first, so that a hundred dots come down in a few runs.
            std::vector<entries_t> halves;
            if (n / 2 >= least && n > 1) {
                halves.push_back(without_dots(k, n, n / 2, n));
            }
            if (n - n / 2 >= least && n > 1) {
                halves.push_back(without_dots(k, n, 0, n / 2));
            }
            std::vector<entries_t> singles;
            for (int dot = n - 1; dot >= 0 && n - 1 >= least; --dot) {
                singles.push_back(without_dots(k, n, dot, dot + 1));
            }
            if (first_failing(halves) || first_failing(singles)) {
                return true;
            }
        }
        return false;
    }

    bool shorter_numbers() {
        std::vector<role_t> roles = roles_of(best.dialogue, best_expected);
        std::vector<entries_t> candidates;
        for (std::size_t k = 0; k < roles.size(); ++k) {
            const std::string& entry = best.dialogue.entries[k];
            // An entry of several numbers holds those of the reads after it, left as they are.
            if (roles[k] != role_t::coordinate || entry.find_first_of(" \t") != std::string::npos) {
                continue;
            }
            for (const std::string& form : shorter_forms(entry)) {
                if (form != entry && (form == "0" || form.size() < entry.size())) {
                    entries_t entries = best.dialogue.entries;
                    entries[k] = form;
                    candidates.push_back(entries);
                }
            }
        }
        return first_failing(candidates);
    }

    // A wrong work number, or a count that work 2 refused, followed by another of its kind.
    bool fewer_wrong_numbers() {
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
        return first_failing(candidates);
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
