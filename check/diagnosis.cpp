#include "diagnosis.h"

#include "groups.h"
#include "texts.h"
#include "verdict.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>

namespace {

// Whether the program wrote on a console what the model writes, and ended as a program does. A
// program stopped once it differed from dots, a couple of lines on, must match what the model
// wrote by then.
bool agrees(const result_t& result, const case_t& dialogue, const modelled_t& modelled) {
    const expected_t& model = modelled.expected;
    const record_t& record = result.record;
    // A model that ends before the entries do, its output whole, took as many as the program.
    if (modelled.entries_taken < dialogue.entries.size() &&
        (!record.ended || first_entry_unread(record) != modelled.entries_taken)) {
        return false;
    }
    const std::string& output = record.output;
    bool stopped = !record.ended && result.verdict == verdict_t::differs;
    // A signal after a stop is the checker's own.
    if ((record.ended && record.signal != 0) || record.output_past_limit ||
        (!record.ended && !stopped)) {
        return false;
    }
    // Where the input ends or fails, what comes past the read that meets it is free, for the
    // model as for dots: a model that ends there, as one that raises at a bad line does, must
    // match only what came before, and so must the program.
    bool up_to_the_failure = matched_only_up_to_the_failure(dialogue.group);
    std::size_t to_match = up_to_the_failure ? model.to_match : model.output.size();
    // A program that differed before its last entry was not given the rest: what it wrote past
    // the model's wait for the first it was not given came of no input of the case's, or of an
    // input that ended there.
    std::size_t given = record.sent.size();
    bool cut = given < dialogue.entries.size() && given < model.waits.size() &&
               model.waits[given] < to_match;
    to_match = cut ? model.waits[given] : to_match;
    if ((up_to_the_failure || cut) && output.size() >= to_match) {
        return output.compare(0, to_match, model.output, 0, to_match) == 0;
    }
    if (!stopped) {
        return output == model.output;
    }
    return output.size() <= model.output.size() &&
           model.output.compare(0, output.size(), output) == 0;
}

// dots's output for a case with each `fixed` in it written as `written`, and how much a program
// must match moved with it.
modelled_t with_text_as(const expected_t& dots, const std::string& fixed,
                        const std::string& written) {
    modelled_t model;
    model.expected = dots;
    std::string& output = model.expected.output;
    output.clear();
    std::size_t from = 0;
    for (std::size_t at = dots.output.find(fixed); at != std::string::npos;
         at = dots.output.find(fixed, from)) {
        output += dots.output.substr(from, at - from) + written;
        if (at < dots.to_match) {
            model.expected.to_match = model.expected.to_match + written.size() - fixed.size();
        }
        from = at + fixed.size();
    }
    output += dots.output.substr(from);
    return model;
}

// Whether the model writes otherwise than dots, within what a program must match.
bool departs(const case_t& dialogue, const modelled_t& modelled, const expected_t& dots) {
    const expected_t& model = modelled.expected;
    if (modelled.entries_taken < dots.waits.size() &&
        !matched_only_up_to_the_failure(dialogue.group)) {
        return true;
    }
    if (matched_only_up_to_the_failure(dialogue.group)) {
        return model.output.substr(0, model.to_match) != dots.output.substr(0, dots.to_match);
    }
    return model.output != dots.output;
}

// Each form of each mistake, with each of the others', over each arithmetic that a careful
// program may use where no mistake sets its own: dots's 64-bit significand, and exact, as
// Python's fractions and Java's BigDecimal are. A mistake is no less that mistake in an exact
// program.
std::vector<variant_t> variants_of(const std::vector<const mistake_t*>& mistakes) {
    variant_t exact;
    exact.search.arithmetic = arithmetic_t::exact;
    std::vector<variant_t> variants = {variant_t{}, exact};
    for (const mistake_t* mistake : mistakes) {
        std::vector<variant_t> taken;
        for (const variant_t& variant : variants) {
            for (auto form : mistake->forms) {
                variant_t changed = variant;
                form(changed);
                taken.push_back(changed);
            }
        }
        variants = taken;
    }
    // A mistake that sets the arithmetic, or that measures otherwise, makes the two alike.
    auto alike = [](const variant_t& a, const variant_t& b) {
        return a.search.arithmetic == b.search.arithmetic || a.search.manhattan;
    };
    if (alike(variants.front(), variants.back())) {
        variants.resize(variants.size() / 2);
    }
    return variants;
}

class explainer_t {
  public:
    explainer_t(const std::vector<outcome_t>& outcomes, const std::vector<case_t>& cases,
                const std::vector<expected_t>& expected)
        : cases(cases), expected(expected) {
        // The failures first: a model that does not explain them is told soonest.
        for (const outcome_t& outcome : outcomes) {
            if (outcome.result.verdict != verdict_t::pass) {
                order.push_back(&outcome);
            }
        }
        for (const outcome_t& outcome : outcomes) {
            if (outcome.result.verdict == verdict_t::pass) {
                order.push_back(&outcome);
            }
        }
    }

    // Whether the variant's dialogue is the program's in every case where it has an answer, and
    // departs from dots's in every case there that the program failed, of which there is one.
    bool explains(const variant_t& variant) const {
        return explains([&](std::size_t k) { return model_of(cases[k], variant); });
    }

    // The same for a model of each case by its index.
    bool explains(const std::function<modelled_t(std::size_t)>& model_of_case) const {
        std::map<std::size_t, modelled_t> models;
        bool explained = false;
        for (const outcome_t* outcome : order) {
            auto k = static_cast<std::size_t>(outcome->dialogue - cases.data());
            auto found = models.find(k);
            if (found == models.end()) {
                found = models.emplace(k, model_of_case(k)).first;
            }
            const modelled_t& model = found->second;
            if (model.open) {
                continue;
            }
            bool failed = outcome->result.verdict != verdict_t::pass;
            // A failure where the model writes what dots does has another cause.
            if (!agrees(outcome->result, cases[k], model) ||
                (failed && !departs(cases[k], model, expected[k]))) {
                return false;
            }
            explained = explained || failed;
        }
        return explained;
    }

    // Where the first failure's output departs from dots's within one of dots's fixed texts:
    // each text there, and what the program wrote for it, as far as what follows the text in
    // dots's output comes after it in the program's.
    std::vector<std::pair<std::string, std::string>> fixed_texts_departed() const {
        std::vector<std::pair<std::string, std::string>> found;
        const outcome_t* first = order.front();
        auto k = static_cast<std::size_t>(first->dialogue - cases.data());
        const std::string& dots = expected[k].output;
        const std::string& output = first->result.record.output;
        auto at = static_cast<std::size_t>(
            std::mismatch(dots.begin(), dots.end(), output.begin(), output.end()).first -
            dots.begin());
        for (const char* text : texts::all) {
            std::string fixed = text;
            for (std::size_t p = dots.find(fixed); p != std::string::npos && p <= at;
                 p = dots.find(fixed, p + 1)) {
                if (at > p + fixed.size()) {
                    continue;
                }
                std::size_t next = dots.find(fixed, p + fixed.size());
                std::string after = dots.substr(p + fixed.size(), next == std::string::npos
                                                                      ? std::string::npos
                                                                      : next - p - fixed.size());
                for (std::size_t size = 0; size <= fixed.size() + 40 && p + size <= output.size();
                     ++size) {
                    std::size_t shown = std::min(after.size(), output.size() - p - size);
                    if ((shown > 0 || after.empty()) &&
                        output.compare(p + size, shown, after, 0, shown) == 0) {
                        found.emplace_back(fixed, output.substr(p, size));
                        break;
                    }
                }
            }
        }
        return found;
    }

  private:
    const std::vector<case_t>& cases;
    const std::vector<expected_t>& expected;
    std::vector<const outcome_t*> order;
};

} // namespace

diagnosis_t diagnose(const std::vector<outcome_t>& outcomes, const std::vector<case_t>& cases,
                     const std::vector<expected_t>& expected) {
    bool failed = std::any_of(outcomes.begin(), outcomes.end(), [](const outcome_t& outcome) {
        return outcome.result.verdict != verdict_t::pass;
    });
    if (!failed) {
        return {};
    }
    explainer_t explainer(outcomes, cases, expected);
    const std::vector<mistake_t>& table = typical_mistakes();
    auto explained_by = [&](const std::vector<const mistake_t*>& mistakes) {
        std::vector<variant_t> variants = variants_of(mistakes);
        return std::any_of(variants.begin(), variants.end(),
                           [&](const variant_t& variant) { return explainer.explains(variant); });
    };
    // One mistake, or else two together; where more than one explanation holds, none is given.
    std::vector<std::vector<const mistake_t*>> found;
    for (const mistake_t& mistake : table) {
        if (explained_by({&mistake})) {
            found.push_back({&mistake});
        }
    }
    bool one_explains = !found.empty();
    for (std::size_t a = 0; !one_explains && a < table.size(); ++a) {
        for (std::size_t b = a + 1; b < table.size(); ++b) {
            if (explained_by({&table[a], &table[b]})) {
                found.push_back({&table[a], &table[b]});
            }
        }
    }
    diagnosis_t diagnosis;
    if (found.size() == 1) {
        diagnosis.mistakes = found[0];
        return diagnosis;
    }
    // Else a fixed text that the program writes otherwise, the same in every case.
    std::vector<std::pair<std::string, std::string>> departed;
    for (const auto& [fixed, written] : explainer.fixed_texts_departed()) {
        if (explainer.explains([&, &fixed = fixed, &written = written](std::size_t k) {
                return with_text_as(expected[k], fixed, written);
            })) {
            departed.emplace_back(fixed, written);
        }
    }
    if (departed.size() == 1) {
        diagnosis.fixed_text = departed[0];
    }
    return diagnosis;
}

bool explains_failure(const std::vector<const mistake_t*>& mistakes, const case_t& dialogue,
                      const expected_t& dots, const result_t& result) {
    for (const variant_t& variant : variants_of(mistakes)) {
        modelled_t model = model_of(dialogue, variant);
        if (!model.open && agrees(result, dialogue, model) && departs(dialogue, model, dots)) {
            return true;
        }
    }
    return false;
}
