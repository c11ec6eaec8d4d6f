// Accessible names from labels: the mnemonic mark left out.
#include "strings/mnemonic.h"

#include <gtest/gtest.h>

namespace {

// A single & is dropped, a doubled && becomes one &, and a trailing & vanishes. Worked: &&&X turns
// the pair into &, then the third & marks X, leaving &X.
TEST(WithoutMnemonic, LeavesOutTheMarkAndKeepsADoubledAmpersandAsOne) {
    struct Case {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"", ""},
        {"Font", "Font"},
        {"&Shadow", "Shadow"},
        {"Start &minimized.", "Start minimized."},
        {"Save&", "Save"},
        {"Salt && &Pepper", "Salt & Pepper"},
        {"&&&X", "&X"},
        {"&&", "&"},
        {"&", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithoutMnemonic(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
            << c.text;
    }
    // Non-ASCII letters after the mark pass through unchanged.
    EXPECT_EQ(WithoutMnemonic(QStringLiteral("&Цвет фона")), QStringLiteral("Цвет фона"));
}

}  // namespace
