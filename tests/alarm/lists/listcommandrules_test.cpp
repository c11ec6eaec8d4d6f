/*
 * Uses tables of cases to check the ListCommandRules functions: which list command is enabled on
 * which tab for a given number of selected rows, when Active shows checked, and what a double
 * click runs. Each case prints its inputs if it fails.
 */
#include "alarm/lists/listcommandrules.h"

#include <gtest/gtest.h>

namespace {

using R = ListCommandRules;

// Add needs no selection, Delete needs at least one row, Modify exactly one, and Active exactly
// one on the reminders tab only.
TEST(ListCommandRules, WhatEachCommandNeedsSelected) {
    struct Case {
        int command;
        int tab;
        int selected;
        bool enabled;
    } const cases[] = {
        {R::kAdd, R::kReminders, 0, true},     {R::kAdd, R::kDates, 3, true},
        {R::kDelete, R::kReminders, 0, false}, {R::kDelete, R::kReminders, 1, true},
        {R::kDelete, R::kDates, 4, true},      {R::kModify, R::kReminders, 0, false},
        {R::kModify, R::kDates, 1, true},      {R::kModify, R::kReminders, 2, false},
        {R::kActive, R::kReminders, 1, true},  {R::kActive, R::kReminders, 0, false},
        {R::kActive, R::kReminders, 2, false}, {R::kActive, R::kDates, 1, false},
        {32790, R::kReminders, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::IsEnabled(c.command, c.tab, c.selected), c.enabled)
            << c.command << " tab " << c.tab << " selected " << c.selected;
    }
}

TEST(ListCommandRules, ActiveIsCheckedForAnArmedOrFiredReminder) {
    struct Case {
        int tab;
        int selected;
        int32_t state;
        bool checked;
    } const cases[] = {
        {R::kReminders, 1, 0, false}, {R::kReminders, 1, 1, true}, {R::kReminders, 1, 2, true},
        {R::kReminders, 2, 1, false}, {R::kDates, 1, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(R::IsChecked(R::kActive, c.tab, c.selected, c.state), c.checked)
            << "tab " << c.tab << " selected " << c.selected << " state " << c.state;
    }
    // A command other than Active stays unchecked even for inputs that check Active.
    EXPECT_FALSE(R::IsChecked(R::kModify, R::kReminders, 1, 1));
}

TEST(ListCommandRules, DoubleClickModifiesOneAndAddsOtherwise) {
    // Zero or two selected rows give Add; only a single row gives Modify.
    EXPECT_EQ(R::DoubleClickCommand(0), R::kAdd);
    EXPECT_EQ(R::DoubleClickCommand(1), R::kModify);
    EXPECT_EQ(R::DoubleClickCommand(2), R::kAdd);
}

}  // namespace
