/*
 * Checks how RecentFileMenu::EntryText builds a recent-file menu entry from a number, a path and a
 * home folder: an accelerator prefix, the home folder shown as a tilde, ampersands doubled so they
 * are not taken as accelerators, and long paths cut from the front behind an ellipsis folder while
 * the file name stays whole.
 */
#include "app/frame/recentfilemenu.h"

#include <gtest/gtest.h>

namespace {

TEST(RecentFileMenu, EntriesAreNumberedShortAndKeepTheFilesName) {
    struct Case {
        int number;
        const char* path;
        const char* text;
    } const cases[] = {
        {1, "/home/anna/reminders.alr", "&1 ~/reminders.alr"},
        {2, "/home/anna/Documents/work.alr", "&2 ~/Documents/work.alr"},
        {3, "/home/annabel/other.alr", "&3 /home/annabel/other.alr"},
        {4, "/srv/shared/office.alr", "&4 /srv/shared/office.alr"},
        {1, "/home/anna/Salt & Pepper.alr", "&1 ~/Salt && Pepper.alr"},
        {2, "/home/anna/a/very/long/chain/of/folders/that/goes/on/and/on/week.alr",
         "&2 ~/.../of/folders/that/goes/on/and/on/week.alr"},
        {3, "/media/usb/backups/2024/zorvane/everything/we/keep/week.alr",
         "&3 /.../2024/zorvane/everything/we/keep/week.alr"},
        {4, "/home/anna/x/a-file-name-that-is-longer-than-a-menu-should-show.alr",
         "&4 ~/.../a-file-name-that-is-longer-than-a-menu-should-show.alr"},
        {1, "/home/anna/Документы/Напоминания.alr", "&1 ~/Документы/Напоминания.alr"},
    };
    // Every case uses the same home folder. A path that only shares its leading text with the home
    // folder, as in the third case, keeps its full form, so the tilde replaces whole folders only.
    for (const Case& c : cases) {
        EXPECT_EQ(RecentFileMenu::EntryText(c.number, QString::fromUtf8(c.path), "/home/anna")
                      .toStdString(),
                  c.text)
            << c.path;
    }
    // No home folder to shorten.
    EXPECT_EQ(RecentFileMenu::EntryText(1, "/home/anna/a.alr", "").toStdString(),
              "&1 /home/anna/a.alr");
}

}  // namespace
