/*
 * Checks the registration that lets the desktop open .alr documents with the program.
 * DesktopExecLine is tested alone, as a table of paths and the Exec value each must give.
 * InstallFileAssociation runs inside a fixture that points HOME and the XDG data and config
 * folders at a temporary home, so the desktop entry and MIME package land there and can be
 * compared byte for byte. Later tests check that unchanged files are left in place, that the MIME
 * database and xdg-mime see the result when those tools exist, and how a failing tool, a blocked
 * folder or a bad path is reported.
 */
#include "platform/instance/fileassociation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <string>

#include "testprocesses.h"

namespace {

// Yields an empty array when the file cannot be opened, so a missing file fails the content
// comparisons instead of stopping the test.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns 0 when stat fails; callers assert a nonzero inode first, so a missing file is never
// taken as one left unchanged.
ino_t Inode(const QString& path) {
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

TEST(DesktopExecLineTest, QuotesThePathAsOneArgument) {
    struct Case {
        std::string path;
        std::string exec;
    };
    // Each path must come back inside one pair of double quotes followed by %f. A percent sign is
    // doubled, so 100% becomes 100%%. A double quote, dollar sign, backquote and backslash gain
    // escaping backslashes: a quote ends up as two backslashes and the quote, and a backslash as
    // four. Semicolons, parentheses, ampersands, spaces and single quotes pass through unchanged.
    const Case cases[] = {
        {"/opt/zorvane/bin/zorvane", R"("/opt/zorvane/bin/zorvane" %f)"},
        {"/home/ann/My Programs/zorvane", R"("/home/ann/My Programs/zorvane" %f)"},
        {"/srv/100%/zorvane", R"("/srv/100%%/zorvane" %f)"},
        {"/srv/a\"b/zorvane", R"("/srv/a\\"b/zorvane" %f)"},
        {"/srv/$HOME/zorvane", R"("/srv/\\$HOME/zorvane" %f)"},
        {"/srv/`x`/zorvane", R"("/srv/\\`x\\`/zorvane" %f)"},
        {"/srv/back\\slash/zorvane", R"("/srv/back\\\\slash/zorvane" %f)"},
        {"/srv/it's;(a)&b/zorvane", R"("/srv/it's;(a)&b/zorvane" %f)"},
    };
    for (const Case& c : cases) {
        std::string exec;
        ASSERT_TRUE(DesktopExecLine(c.path, &exec)) << c.path;
        EXPECT_EQ(exec, c.exec) << c.path;
    }
}

TEST(DesktopExecLineTest, RefusesControlCharacters) {
    // Newline and tab cannot be carried in the one-line Exec value, so the call must report
    // failure rather than produce a line.
    for (const std::string path : {"/srv/a\nb/zorvane", "/srv/a\tb/zorvane"}) {
        std::string exec;
        EXPECT_FALSE(DesktopExecLine(path, &exec));
    }
}

// Every registration goes into a private home and data folder.
class FileAssociationTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_home.isValid());
    }

    QString Data() const { return m_home.path() + QStringLiteral("/data"); }
    QString DesktopFile() const { return Data() + QStringLiteral("/applications/zorvane.desktop"); }
    QString MimeFile() const { return Data() + QStringLiteral("/mime/packages/zorvane.xml"); }

    // Declared before the ScopedEnv members because they read its path while being built; members
    // are destroyed in reverse order, so those members go before the folder does.
    QTemporaryDir m_home;
    // HOME and both XDG folders point into the temporary home, so each registration is written and
    // read there.
    ScopedEnv m_homeEnv{"HOME", m_home.path().toUtf8()};
    ScopedEnv m_dataEnv{"XDG_DATA_HOME", (m_home.path() + QStringLiteral("/data")).toUtf8()};
    ScopedEnv m_configEnv{"XDG_CONFIG_HOME", (m_home.path() + QStringLiteral("/config")).toUtf8()};
};

TEST_F(FileAssociationTest, WritesDesktopEntryAndMimeType) {
    // The space in the folder name checks that the written Exec line is quoted as DesktopExecLine
    // builds it.
    const std::string program =
        (m_home.path() + QStringLiteral("/My Programs/zorvane")).toStdString();
    std::string error;
    ASSERT_TRUE(InstallFileAssociation(program, &error)) << error;
    EXPECT_EQ(error, "");

    EXPECT_EQ(ReadAll(DesktopFile()),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Zorvane\n"
              "Comment=Zorvane document\n"
              "Exec=\"" +
                  QByteArray::fromStdString(program) +
                  "\" %f\n"
                  "Icon=zorvane\n"
                  "Terminal=false\n"
                  "MimeType=application/x-zorvane-document;\n"
                  "Categories=Utility;\n");
    // The package declares the type and binds it to the *.alr glob; the database tools are run
    // over this file.
    EXPECT_EQ(ReadAll(MimeFile()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
              "  <mime-type type=\"application/x-zorvane-document\">\n"
              "    <comment>Zorvane document</comment>\n"
              "    <glob pattern=\"*.alr\"/>\n"
              "  </mime-type>\n"
              "</mime-info>\n");
}

TEST_F(FileAssociationTest, UnchangedFilesAreNotRewritten) {
    std::string error;
    ASSERT_TRUE(InstallFileAssociation("/opt/zorvane/zorvane", &error)) << error;
    // Inode and modification time together show whether a later run replaced or rewrote a file.
    const ino_t desktopInode = Inode(DesktopFile());
    const ino_t mimeInode = Inode(MimeFile());
    const QDateTime desktopTime = QFileInfo(DesktopFile()).lastModified();
    const QDateTime mimeTime = QFileInfo(MimeFile()).lastModified();
    ASSERT_NE(desktopInode, 0u);
    ASSERT_NE(mimeInode, 0u);

    // The same program path again: both files must keep their inode and time, so a call with
    // nothing new writes nothing.
    ASSERT_TRUE(InstallFileAssociation("/opt/zorvane/zorvane", &error)) << error;
    EXPECT_EQ(Inode(DesktopFile()), desktopInode);
    EXPECT_EQ(Inode(MimeFile()), mimeInode);
    EXPECT_EQ(QFileInfo(DesktopFile()).lastModified(), desktopTime);
    EXPECT_EQ(QFileInfo(MimeFile()).lastModified(), mimeTime);

    // The program moved: only the desktop entry changes.
    ASSERT_TRUE(InstallFileAssociation("/usr/local/bin/zorvane", &error)) << error;
    // A new inode shows the desktop entry was replaced by a fresh file rather than edited in
    // place.
    EXPECT_NE(Inode(DesktopFile()), desktopInode);
    EXPECT_TRUE(ReadAll(DesktopFile()).contains("Exec=\"/usr/local/bin/zorvane\" %f\n"));
    EXPECT_EQ(Inode(MimeFile()), mimeInode);
}

TEST_F(FileAssociationTest, MimeDatabaseMapsAlrFilesToTheType) {
    // Needs the shared-mime-info tool; without it only the package file could be checked, which
    // the test above already does.
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        GTEST_SKIP() << "update-mime-database (shared-mime-info) is not installed";
    }
    std::string error;
    ASSERT_TRUE(InstallFileAssociation("/opt/zorvane/zorvane", &error)) << error;
    EXPECT_EQ(error, "");
    // globs2 appears only once update-mime-database has rebuilt the database under the data
    // folder, so this shows the tool was run on it.
    EXPECT_TRUE(ReadAll(Data() + QStringLiteral("/mime/globs2"))
                    .contains("application/x-zorvane-document:*.alr"));

    // Looked up as a file manager does, through the database of this home.
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child keeps the fixture's environment, with XDG_DATA_HOME set explicitly so its lookup
    // reads the database just built.
    env.insert(QStringLiteral("XDG_DATA_HOME"), Data());
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(ZRV_MIMETYPE_PROBE), {QStringLiteral("x.alr")});
    ASSERT_TRUE(probe.waitForFinished(kTestWaitMs));
    EXPECT_EQ(probe.readAllStandardOutput().trimmed(), "application/x-zorvane-document");
    StopProcess(&probe);
}

TEST_F(FileAssociationTest, ProgramBecomesTheDefaultForTheType) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
        GTEST_SKIP() << "xdg-mime (xdg-utils) is not installed";
    }
    std::string error;
    ASSERT_TRUE(InstallFileAssociation("/opt/zorvane/zorvane", &error)) << error;
    // xdg-mime runs with the fixture's environment, so the default it reports comes from the
    // temporary home's configuration.
    const ToolResult query =
        RunTool(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/x-zorvane-document")});
    EXPECT_EQ(query.exitCode, 0);
    EXPECT_EQ(query.output, "zorvane.desktop");
}

TEST_F(FileAssociationTest, FailingToolIsReportedButTheFilesStay) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString tool = bin.path() + QStringLiteral("/update-mime-database");
    QFile script(tool);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The script prints one line and exits with status 3, the two parts the expected message
    // quotes.
    script.write("#!/bin/sh\necho broken\nexit 3\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Only the failing tool can be found; the others are skipped.
    ScopedEnv path("PATH", bin.path().toUtf8());

    std::string error;
    // A failing tool still yields true: its message goes into error, while the written files count
    // as success.
    EXPECT_TRUE(InstallFileAssociation("/opt/zorvane/zorvane", &error));
    EXPECT_EQ(error, "update-mime-database failed (exit code 3): broken");
    EXPECT_TRUE(QFile::exists(DesktopFile()));
    EXPECT_TRUE(QFile::exists(MimeFile()));
}

TEST_F(FileAssociationTest, UnwritableFolderFails) {
    // A plain file where the applications folder should be.
    ASSERT_TRUE(QDir().mkpath(Data()));
    // An empty regular file at the applications path keeps the folder from being made, so writing
    // the desktop entry must fail.
    QFile blocker(Data() + QStringLiteral("/applications"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    std::string error;
    EXPECT_FALSE(InstallFileAssociation("/opt/zorvane/zorvane", &error));
    // The message must name the folder that could not be made.
    EXPECT_NE(error.find("applications"), std::string::npos) << error;
}

TEST_F(FileAssociationTest, UnusablePathFails) {
    std::string error;
    EXPECT_FALSE(InstallFileAssociation("/opt/zor\nvane", &error));
    EXPECT_FALSE(error.empty());
    // An empty path fails as well, and neither call leaves a desktop entry behind.
    EXPECT_FALSE(InstallFileAssociation("", &error));
    EXPECT_FALSE(QFile::exists(DesktopFile()));
}

}  // namespace
