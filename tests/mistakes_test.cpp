// The models of the typical mistakes depart from dots only where their mistake does: with no
// mistake, a model's dialogue is dots's own, case by case, and each mistake changes some case.
#include "expected.h"
#include "fixed_cases.h"
#include "generated_cases.h"
#include "mistakes.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<case_t> every_case() {
    std::vector<case_t> cases = fixed_cases();
    for (const case_t& generated : generated_cases(20261217, 200)) {
        cases.push_back(generated);
    }
    return cases;
}

TEST(mistakes, with_none_the_model_is_dots) {
    for (const case_t& dialogue : every_case()) {
        SCOPED_TRACE(dialogue.name);
        modelled_t model = model_of(dialogue, variant_t{});
        expected_t dots = expected_for(dialogue);
        EXPECT_FALSE(model.open);
        EXPECT_EQ(model.expected.output, dots.output);
        EXPECT_EQ(model.expected.waits, dots.waits);
        EXPECT_EQ(model.expected.to_match, dots.to_match);
    }
}

TEST(mistakes, each_form_changes_a_case) {
    std::vector<case_t> cases = every_case();
    for (const mistake_t& mistake : typical_mistakes()) {
        for (auto form : mistake.forms) {
            SCOPED_TRACE(mistake.name);
            variant_t variant;
            form(variant);
            bool changed = false;
            for (const case_t& dialogue : cases) {
                modelled_t model = model_of(dialogue, variant);
                changed = changed ||
                          (!model.open && model.expected.output != expected_for(dialogue).output);
            }
            EXPECT_TRUE(changed);
        }
    }
}

} // namespace
