/*
 * Checks the conversion between letter text with line breaks and its one-line stored form.
 */
#include <gtest/gtest.h>

#include "options/LetterForms.h"

namespace {

TEST(LetterFormsTest, LineBreaksAreStoredAsTildesAndShownAgain) {
    const struct {
        const char* shown;
        const char* stored;
    } cases[] = {
        {"Hi {name},\nthanks\nAnn", "Hi {name},~thanks~Ann"},
        {"a\r\nb\rc\n", "a~b~c~"},
        {"one line", "one line"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LetterForms::StoredForm(c.shown), c.stored) << c.shown;
        // The round trip starts from the stored form, because \r\n, \r and \n all become one tilde
        // and cannot be told apart afterwards.
        EXPECT_EQ(LetterForms::StoredForm(LetterForms::ShownForm(c.stored)), c.stored);
    }
    EXPECT_EQ(LetterForms::ShownForm("a~~b"), "a\n\nb");
}

}  // namespace
