/*
 * Checks ImportSummary, which gathers import issues by kind and turns them into one line per kind.
 * The lines follow the order of the kinds, not the order of the Add calls: UnsupportedRepeat is
 * added first, yet the VJOURNAL line comes first. Items are joined by commas, with an optional
 * detail in parentheses. Texts lets a caller replace each kind's heading and the phrase for the
 * rest.
 */
#include "interchange/importsummary.h"

#include <gtest/gtest.h>

namespace {

using Issue = ImportSummary::Issue;

TEST(ImportSummaryTest, OneLinePerKindInTheOrderOfKinds) {
    ImportSummary s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.ToText(), "");
    s.Add(Issue::UnsupportedRepeat, "\"Book club\"", "FREQ=MONTHLY;BYDAY=2TU");
    s.Add(Issue::SkippedComponent, "VJOURNAL");
    s.Add(Issue::UnsupportedRepeat, "\"Chess\"");
    EXPECT_EQ(s.Count(Issue::UnsupportedRepeat), 2u);
    EXPECT_FALSE(s.Has(Issue::Details));
    EXPECT_EQ(s.ToText(),
              "Entries of a kind the program does not keep were left out: VJOURNAL\n"
              "Repeat rules the program cannot follow; only one occurrence was taken: "
              "\"Book club\" (FREQ=MONTHLY;BYDAY=2TU), \"Chess\"");
}

// With 13 items, e1 to e10 are named and "%1" in texts.more becomes the remaining 3.
TEST(ImportSummaryTest, LongListsNameTheFirstItemsAndCountTheRest) {
    ImportSummary s;
    for (int i = 1; i <= 13; ++i) {
        s.Add(Issue::Details, "e" + std::to_string(i));
    }
    ImportSummary::Texts texts;
    texts.issue = [](Issue issue) { return std::string("[") + ImportSummary::Key(issue) + "]"; };
    texts.more = "und %1 weitere";
    EXPECT_EQ(s.ToText(texts), "[details]: e1, e2, e3, e4, e5, e6, e7, e8, e9, e10 und 3 weitere");
}

TEST(ImportSummaryTest, EveryKindHasAKeyAndAText) {
    for (int i = 0; i < ImportSummary::kIssueCount; ++i) {
        const auto issue = static_cast<Issue>(i);
        EXPECT_NE(std::string(ImportSummary::Key(issue)), "");
        EXPECT_NE(ImportSummary::EnglishText(issue), "");
    }
}

}  // namespace
