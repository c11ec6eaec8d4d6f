#include "app/frame/framestatusbar.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QStatusBar>

namespace {

QStatusBar* BarOf(const QMainWindow& window) {
    return window.findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// Until it is needed there is no bar, only its message; made, it starts
// hidden with the last message, and follows the messages after.
TEST(FrameStatusBarTest, MadeHiddenWithTheLastMessage) {
    QMainWindow window;
    FrameStatusBar bar(window);
    bar.SetText(QStringLiteral("Ready"));
    bar.SetText(QStringLiteral("week.alr"));
    EXPECT_EQ(BarOf(window), nullptr);
    EXPECT_FALSE(bar.IsVisible());

    bar.Make();
    QStatusBar* made = BarOf(window);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), "StatusBar");
    EXPECT_EQ(made->currentMessage(), "week.alr");
    EXPECT_TRUE(made->isHidden());
    bar.Make();
    EXPECT_EQ(window.findChildren<QStatusBar*>().size(), 1);

    window.show();
    EXPECT_FALSE(bar.IsVisible());
    bar.SetText(QStringLiteral("Ready"));
    EXPECT_EQ(made->currentMessage(), "Ready");
}

// Asked for while the window is hidden, the bar is made and shows with the
// window; hidden again, it stays hidden.
TEST(FrameStatusBarTest, ShownBeforeTheWindowShowsWithIt) {
    QMainWindow window;
    FrameStatusBar bar(window);
    bar.SetText(QStringLiteral("Ready"));
    bar.SetVisible(true);
    ASSERT_NE(BarOf(window), nullptr);
    EXPECT_FALSE(bar.IsVisible());
    window.show();
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_EQ(BarOf(window)->currentMessage(), "Ready");
    bar.SetVisible(false);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_TRUE(BarOf(window)->isHidden());
}

}  // namespace
