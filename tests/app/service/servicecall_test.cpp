/*
 * Checks how ServiceCall turns a command-line action name or an add expression into a bus method
 * name and argument list. It also checks that ActionNames lists exactly the accepted names, in the
 * table's order.
 */
#include "app/service/servicecall.h"

#include <gtest/gtest.h>

namespace {

struct ActionCase {
    const char* name;
    const char* method;
    QVariantList arguments;
};

// The paste actions carry their number as one unsigned argument; the others carry none.
TEST(ServiceCallTest, EachActionCallsItsMethod) {
    const ActionCase cases[] = {
        {"toggle-clock", "ToggleClock", {}},
        {"toggle-window", "ToggleWindow", {}},
        {"turn-off", "TurnOff", {}},
        {"change-wallpaper", "ChangeWallpaper", {}},
        {"paste-1", "PasteQuick", {QVariant::fromValue(1u)}},
        {"paste-2", "PasteQuick", {QVariant::fromValue(2u)}},
        {"paste-3", "PasteQuick", {QVariant::fromValue(3u)}},
        {"stopwatch", "OpenStopwatch", {}},
        {"sync", "SyncNow", {}},
    };
    QStringList names;
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        names << c.name;
        const std::optional<ServiceCall> call = ServiceCall::ForAction(c.name);
        ASSERT_TRUE(call.has_value());
        EXPECT_EQ(call->method, c.method);
        ASSERT_EQ(call->arguments.size(), c.arguments.size());
        for (qsizetype i = 0; i < c.arguments.size(); ++i) {
            // "u" on the bus: an unsigned 32-bit number.
            EXPECT_EQ(call->arguments[i].metaType(), QMetaType::fromType<uint>());
            EXPECT_EQ(call->arguments[i], c.arguments[i]);
        }
    }
    EXPECT_EQ(ServiceCall::ActionNames(), names);
}

// Names must match exactly, so case changes, a trailing space, paste numbers outside 1 to 3 and
// bare method names all give no call.
TEST(ServiceCallTest, NamesThatAreNoActionGiveNoCall) {
    for (const char* name :
         {"", "Toggle-Clock", "paste-0", "paste-4", "paste", "toggle-clock ", "ToggleClock"}) {
        EXPECT_FALSE(ServiceCall::ForAction(name).has_value()) << name;
    }
}

// ForAdd returns a call directly, not an optional, and its second argument, the extra text, is an
// empty string.
TEST(ServiceCallTest, AddSendsTheWholeLineAsTheExpression) {
    const ServiceCall call = ServiceCall::ForAdd("tomorrow 9:00 dentist");
    EXPECT_EQ(call.method, "AddReminder");
    EXPECT_EQ(call.arguments, (QVariantList{QString("tomorrow 9:00 dentist"), QString()}));
}

}  // namespace
