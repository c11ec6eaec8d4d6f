// The wallpaper page's values: which interval choice a stored interval
// shows, the length each choice stands for, and the folder list.
#include "desktop/pages/wallpaperpagerules.h"

#include <gtest/gtest.h>

namespace {

struct IntervalCase {
    DateTimeSpan stored;
    int choice;
};

class IntervalChoice : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(IntervalChoice, RoundsUpToTheNextChoice) {
    EXPECT_EQ(IntervalChoiceFor(GetParam().stored), GetParam().choice)
        << GetParam().stored.days() * 1440 << " minutes";
}

DateTimeSpan Minutes(std::int64_t m) {
    return DateTimeSpan::FromMinutes(m);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IntervalChoice,
    ::testing::Values(IntervalCase{Minutes(0), 0}, IntervalCase{Minutes(1), 0},
                      IntervalCase{Minutes(2), 1}, IntervalCase{Minutes(5), 1},
                      IntervalCase{Minutes(6), 2}, IntervalCase{Minutes(15), 2},
                      IntervalCase{Minutes(30), 3}, IntervalCase{Minutes(31), 4},
                      IntervalCase{Minutes(60), 4}, IntervalCase{Minutes(90), 5},  // "8 hours"
                      IntervalCase{Minutes(480), 5}, IntervalCase{Minutes(481), 6},
                      IntervalCase{Minutes(1440), 6}, IntervalCase{Minutes(2880), 7},
                      IntervalCase{Minutes(4320), 8}, IntervalCase{Minutes(10080), 9},
                      IntervalCase{Minutes(10081), 10}, IntervalCase{Minutes(20160), 10},
                      IntervalCase{Minutes(100000), 10},
                      // Counted in whole minutes, as the setting stores it.
                      IntervalCase{DateTimeSpan(0, 0, 60, 59), 4},
                      IntervalCase{DateTimeSpan(0, 0, 61, 0), 5},
                      // Not a valid span: the default, one day.
                      IntervalCase{DateTimeSpan(0.5, DateTimeSpan::Invalid), 6}));

TEST(IntervalChoice, EachChoiceStandsForItsLength) {
    const std::int64_t expected[kIntervalChoiceCount] = {1,    5,    15,   30,    60,   480,
                                                         1440, 2880, 4320, 10080, 20160};
    for (int i = 0; i < kIntervalChoiceCount; ++i) {
        EXPECT_EQ(IntervalChoiceMinutes(i), expected[i]) << i;
        EXPECT_EQ(IntervalChoiceSpan(i).GetTotalMinutes(), expected[i]) << i;
        // A stored choice shows that same choice again.
        EXPECT_EQ(IntervalChoiceFor(IntervalChoiceSpan(i)), i) << i;
    }
    EXPECT_EQ(IntervalChoiceMinutes(-1), 20160);
    EXPECT_EQ(IntervalChoiceMinutes(kIntervalChoiceCount), 20160);
}

TEST(FolderList, SplitsAndJoinsAtTheSeparator) {
    EXPECT_EQ(FoldersFromPath("/home/u/Pictures/*/srv/walls/*"),
              (QStringList{QStringLiteral("/home/u/Pictures/"), QStringLiteral("/srv/walls/")}));
    // Empty pieces are no folders; the last folder may lack its separator.
    EXPECT_EQ(FoldersFromPath("**/a/**/b/"),
              (QStringList{QStringLiteral("/a/"), QStringLiteral("/b/")}));
    EXPECT_TRUE(FoldersFromPath("").isEmpty());
    // The stored default names its folder with backslashes; the changer reads
    // them as "/", and so does the list.
    EXPECT_EQ(FoldersFromPath("\\Wallpapers\\"), QStringList{QStringLiteral("/Wallpapers/")});
    EXPECT_EQ(FoldersFromPath("/home/u/Картинки/*"),
              QStringList{QStringLiteral("/home/u/Картинки/")});

    EXPECT_EQ(PathFromFolders({QStringLiteral("/a/"), QStringLiteral("/b c/")}), "/a/*/b c/*");
    EXPECT_EQ(PathFromFolders({}), "");
    EXPECT_EQ(PathFromFolders({QStringLiteral("/home/u/Картинки/")}), "/home/u/Картинки/*");
}

TEST(FolderList, EntriesEndInOneSlash) {
    EXPECT_EQ(FolderEntry(QStringLiteral("/home/u/Pictures")), QStringLiteral("/home/u/Pictures/"));
    EXPECT_EQ(FolderEntry(QStringLiteral("/")), QStringLiteral("/"));
}

}  // namespace
