// The folder picker's rules: which typed paths are taken, how a typed text
// becomes a path, and the creation of missing folders.
#include "desktop/pages/folderpathrules.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// One row of the validity table: the path as UTF-8 text and whether IsValidFolderPath is expected
// to take it.
struct PathCase {
    const char* path;
    bool valid;
};

// Value-parameterised fixture: FollowsTheRules runs once for each PathCase listed in the Table
// instantiation.
class FolderPathValidity : public ::testing::TestWithParam<PathCase> {};

TEST_P(FolderPathValidity, FollowsTheRules) {
    const PathCase& c = GetParam();
    // The path is streamed after the check so that a failure names the row that broke.
    EXPECT_EQ(IsValidFolderPath(QString::fromUtf8(c.path)), c.valid) << c.path;
}

// Besides "*", the table expects no other punctuation to be refused. Backslash, quote, angle
// brackets, "?", "|" and ":" all pass in the last row. Leading or trailing spaces and tabs in a
// name are refused, and so are names that begin or end with a full stop, including "." and "..".
INSTANTIATE_TEST_SUITE_P(
    Table, FolderPathValidity,
    ::testing::Values(PathCase{"/", true}, PathCase{"/home/u/Pictures", true},
                      PathCase{"/home/u/My Pictures", true},
                      PathCase{"/home/u/v1.2", true},  // a full stop inside a name
                      PathCase{"/home/u/Картинки", true},
                      PathCase{"/home/u/Pictures/", false},  // a final "/" other than the root
                      PathCase{"", false}, PathCase{"home/u", false},  // not absolute
                      PathCase{"C:\\Pictures", false}, PathCase{"//home", false},
                      PathCase{"/home//u", false},  // an empty name
                      PathCase{"/home/ u", false}, PathCase{"/home/u ", false},
                      PathCase{"/home/\tu", false}, PathCase{"/home/u\t", false},
                      PathCase{"/home/.u", false}, PathCase{"/home/u.", false},
                      PathCase{"/home/.", false}, PathCase{"/home/..", false},
                      PathCase{"/home/a*b", false},  // the folder list separator
                      PathCase{"/home/a\"b<c>d?e|f:g\\h", true}));

TEST(FolderPathValidity, RefusesOverlongNamesAndPaths) {
    // A name of exactly kMaxFolderNameBytes ASCII letters is still taken and one letter more is
    // refused, so the limit includes its own value.
    const QString longest = QString(kMaxFolderNameBytes, QLatin1Char('a'));
    EXPECT_TRUE(IsValidFolderPath(QLatin1Char('/') + longest));
    EXPECT_FALSE(IsValidFolderPath(QLatin1Char('/') + longest + QLatin1Char('a')));
    // Counted in bytes: 128 two-byte letters are 256 bytes.
    EXPECT_FALSE(IsValidFolderPath(QLatin1Char('/') + QString(128, QChar(0x0416))));

    // Pieces of 11 characters are added while one more still fits. That leaves deep at most
    // kMaxFolderPathBytes long, with fewer than 11 characters to spare, so one further piece must
    // go over the limit.
    QString deep;
    while (deep.size() + 11 <= kMaxFolderPathBytes) {
        deep += QStringLiteral("/abcdefghij");
    }
    EXPECT_TRUE(IsValidFolderPath(deep));
    EXPECT_FALSE(IsValidFolderPath(deep + QStringLiteral("/abcdefghij")));
    // A NUL character inside a name is expected to be refused, even in a path this short.
    EXPECT_FALSE(IsValidFolderPath(QStringLiteral("/a") + QChar(0) + QStringLiteral("b")));
}

// shown is the folder the picker is showing, and home is the user's home folder.
TEST(ResolveTypedFolder, MakesAnAbsolutePath) {
    const QString shown = QStringLiteral("/home/u");
    const QString home = QStringLiteral("/home/me");
    // Empty typed text stands for the shown folder itself.
    EXPECT_EQ(ResolveTypedFolder(QString(), shown, home), shown);
    EXPECT_EQ(ResolveTypedFolder(QStringLiteral("/srv/pics"), shown, home),
              QStringLiteral("/srv/pics"));
    // Relative text is joined to the shown folder with a single "/".
    EXPECT_EQ(ResolveTypedFolder(QStringLiteral("Pictures"), shown, home),
              QStringLiteral("/home/u/Pictures"));
    // A final "/" stays, so the check refuses it as typed.
    EXPECT_EQ(ResolveTypedFolder(QStringLiteral("Pictures/"), shown, home),
              QStringLiteral("/home/u/Pictures/"));
    // With the root shown, no second "/" is put in: "/" and "Pictures" give "/Pictures", not
    // "//Pictures".
    EXPECT_EQ(ResolveTypedFolder(QStringLiteral("Pictures"), QStringLiteral("/"), home),
              QStringLiteral("/Pictures"));
    // "~" alone becomes home, and a leading "~/" is replaced by home followed by "/".
    EXPECT_EQ(ResolveTypedFolder(QStringLiteral("~"), shown, home), home);
    EXPECT_EQ(ResolveTypedFolder(QStringLiteral("~/Pictures"), shown, home),
              QStringLiteral("/home/me/Pictures"));
}

TEST(FillFolderMessage, PutsTheFolderInPlaceOfTheFirstPlaceholder) {
    // The folder goes in as it is, so the "%s" inside the folder's own name is left as literal
    // text and not filled again.
    EXPECT_EQ(FillFolderMessage(QStringLiteral("The folder:\n\n%s\n\nis invalid."),
                                QStringLiteral("/a/%s")),
              QStringLiteral("The folder:\n\n/a/%s\n\nis invalid."));
    // A message with no placeholder comes back unchanged.
    EXPECT_EQ(FillFolderMessage(QStringLiteral("no placeholder"), QStringLiteral("/a")),
              QStringLiteral("no placeholder"));
}

// Every test gets a fresh temporary directory, which is removed when m_dir is destroyed after the
// test.
class FolderCreation : public ::testing::Test {
protected:
    // ASSERT in SetUp ends the test at once if the temporary directory could not be made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Builds a path inside the temporary directory. The relative part may name levels that do not
    // exist yet.
    QString Path(const char* relative) const {
        return m_dir.path() + QLatin1Char('/') + QString::fromUtf8(relative);
    }
    QTemporaryDir m_dir;
};

TEST_F(FolderCreation, ChecksWhatStandsAtThePath) {
    ASSERT_TRUE(QDir().mkdir(Path("there")));
    QFile file(Path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_EQ(CheckFolder(Path("there")), FolderCheck::Exists);
    EXPECT_EQ(CheckFolder(Path("missing")), FolderCheck::Missing);
    EXPECT_EQ(CheckFolder(Path("file")), FolderCheck::NotFolder);
    // "there" exists as a folder, yet with a final "/" the answer is Invalid, so the path rules
    // decide before what stands on disk.
    EXPECT_EQ(CheckFolder(Path("there/")), FolderCheck::Invalid);
    // The root is the one path whose final "/" is allowed, and it exists.
    EXPECT_EQ(CheckFolder(QStringLiteral("/")), FolderCheck::Exists);
}

TEST_F(FolderCreation, MakesEveryMissingLevelInTurn) {
    ASSERT_TRUE(QDir().mkdir(Path("a")));
    // Under the existing "a", the three levels b, c and d are all missing.
    const QString target = Path("a/b/c/d");
    ASSERT_EQ(CheckFolder(target), FolderCheck::Missing);
    EXPECT_TRUE(CreateFolderLevels(target));
    // Every level in between is checked, not only the target.
    EXPECT_TRUE(QFileInfo(Path("a/b")).isDir());
    EXPECT_TRUE(QFileInfo(Path("a/b/c")).isDir());
    EXPECT_TRUE(QFileInfo(target).isDir());
    // Once there, making it again is no failure.
    EXPECT_TRUE(CreateFolderLevels(target));
}

TEST_F(FolderCreation, FailsWhereALevelCannotBeMade) {
    QFile file(Path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A file stands where a level would go.
    EXPECT_FALSE(CreateFolderLevels(Path("file/sub/deeper")));
    // The failed call leaves no partial "sub" level behind.
    EXPECT_FALSE(QFileInfo(Path("file/sub")).exists());
    // An invalid path is never created, not even in part.
    EXPECT_FALSE(CreateFolderLevels(Path("new/ bad")));
    // " bad" begins with a space, so the whole path fails the rules. "new", though valid on its
    // own, is not made either.
    EXPECT_FALSE(QFileInfo(Path("new")).exists());
}

}  // namespace
