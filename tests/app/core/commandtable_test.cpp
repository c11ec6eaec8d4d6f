/*
 * Checks the command table through its public calls. A registered command runs on each call and
 * emits ran with its id, while an unknown id returns false and emits nothing. The enabled,
 * checkable and checked states come from the callbacks an entry was given. An entry may also
 * replace or remove itself from inside its own callback.
 */
#include "app/core/commandtable.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

TEST(CommandTableTest, RunsWhatIsRegisteredAndTellsEachRun) {
    CommandTable table;
    int runs = 0;
    // The entry is given only a run callback; the state test shows such an entry reports enabled
    // but not checkable.
    table.Register(7, {[&runs] { ++runs; }});
    QSignalSpy ran(&table, &CommandTable::ran);
    EXPECT_TRUE(table.Run(7));
    EXPECT_TRUE(table.Run(7));
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(ran.count(), 2);
    EXPECT_EQ(ran.at(0).at(0).toInt(), 7);
    // Nothing is there to run: nothing is told.
    EXPECT_FALSE(table.Run(8));
    EXPECT_EQ(ran.count(), 2);
}

TEST(CommandTableTest, StatesComeFromTheEntryAndUnknownCommandsAreOff) {
    CommandTable table;
    bool on = false;
    table.Register(1, {[] {}});
    // Both extra callbacks read `on`, so enabled and checked follow it, and having them makes the
    // entry checkable.
    table.Register(2, {[] {}, [&on] { return on; }, [&on] { return on; }});
    struct Case {
        int id;
        bool on;
        bool enabled;
        bool checkable;
        bool checked;
    };
    // Id 99 was never registered: even with `on` true, every state it reports is false.
    const Case cases[] = {
        {1, false, true, false, false},  {1, true, true, false, false},
        {2, false, false, true, false},  {2, true, true, true, true},
        {99, true, false, false, false},
    };
    for (const Case& c : cases) {
        on = c.on;
        SCOPED_TRACE(testing::Message() << "command " << c.id << " on " << c.on);
        EXPECT_EQ(table.IsEnabled(c.id), c.enabled);
        EXPECT_EQ(table.IsCheckable(c.id), c.checkable);
        EXPECT_EQ(table.IsChecked(c.id), c.checked);
    }
}

TEST(CommandTableTest, AnEntryReplacedOrRemovedWhileItRunsIsHarmless) {
    CommandTable table;
    int first = 0;
    int second = 0;
    // Captures the table by reference so the callback can re-register id 3 while Run is still
    // inside it; the second Run reaches the new entry, so first and second each end at 1.
    table.Register(3, {[&] {
                       ++first;
                       // A command that rebuilds what registered it.
                       table.Register(3, {[&second] { ++second; }});
                   }});
    EXPECT_TRUE(table.Run(3));
    EXPECT_TRUE(table.Run(3));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    table.Register(4, {[&] { table.Unregister(4); }});
    EXPECT_TRUE(table.Run(4));
    EXPECT_FALSE(table.Has(4));
    EXPECT_FALSE(table.Run(4));
}

}  // namespace
