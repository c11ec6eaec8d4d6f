/*
 * Exercises PlasmaWallpaperSetter over D-Bus against a private bus started for each test. On that
 * bus, StartStandin puts a program that owns org.kde.plasmashell and logs each evaluateScript call
 * it receives. Apply sends one script per call, and ReceivedScript reads the next logged one so
 * its text can be searched. Tests check the script's contents, the picture copies left in the
 * temporary folder, and the error texts for a refused, unanswered or unroutable call. Some tests
 * leave the program off on purpose.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/plasmawallpapersetter.h"
#include "testbmp.h"
#include "testprocesses.h"

namespace {

// A private bus with, when started, the plasmashell stand-in on it; the
// setter reaches it by the bus's address.
class PlasmaWallpaperSetterTest : public ::testing::Test {
protected:
    // The bus must be up before any test starts a program on it; an empty address means it did not
    // start.
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        m_address = StartPrivateBus(&m_bus, m_dir.path());
        ASSERT_FALSE(m_address.isEmpty()) << "the bus did not start";
        m_bmp = m_dir.filePath("ZorvaneCurWP.bmp").toStdString();
        ASSERT_TRUE(WriteTestBmp(m_bmp, 8, 6, 24, false,
                                 [](int x, int y) { return Quadrants(x, y, 8, 6); }));
    }

    // The program on the bus is stopped before the bus itself.
    void TearDown() override {
        StopProcess(&m_standin);
        StopProcess(&m_bus);
    }

    void StartStandin(const QString& mode = QString()) {
        ASSERT_TRUE(StartStandIn(&m_standin, ZRV_PLASMA_STANDIN, m_address, mode))
            << "the stand-in did not start";
    }

    // The script of the next call the stand-in received.
    std::string ReceivedScript() {
        // The logged line is "script " followed by the script in base64, and mid(7) drops that
        // seven-character prefix. Any other line, or none, is returned inside a "(no script: ...)"
        // text, so each later find fails and prints it.
        QByteArray line;
        if (!ReadProcessLine(m_standin, &line) || !line.startsWith("script ")) {
            return "(no script: " + line.toStdString() + ")";
        }
        return QByteArray::fromBase64(line.mid(7)).toStdString();
    }

    // The copies of the picture handed to the desktop.
    QStringList Copies() const {
        return QDir(m_dir.path()).entryList({"ZorvaneCurWP-*.bmp"}, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_standin;
    QString m_address;
    std::string m_bmp;
};

TEST_F(PlasmaWallpaperSetterTest, ScriptSetsEveryDesktopToTheFreshCopyWithTheStylesFillMode) {
    StartStandin();
    PlasmaWallpaperSetter setter(m_address);
    const struct {
        int style;
        const char* fillMode;
    } cases[] = {{0, "6"}, {1, "3"}, {2, "0"}, {7, "0"}};
    QString previous;
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(setter.Apply(m_bmp, c.style, &error)) << error;
        const std::string script = ReceivedScript();
        const QStringList copies = Copies();
        // Exactly one copy means the previous round's copy was removed.
        ASSERT_EQ(copies.size(), 1) << copies.join(' ').toStdString();
        EXPECT_NE(copies.front(), previous) << "the desktop would keep the old picture";
        previous = copies.front();
        const std::string uri = "file://" + m_dir.filePath(copies.front()).toStdString();
        EXPECT_NE(script.find("desktops()"), std::string::npos) << script;
        EXPECT_NE(script.find("wallpaperPlugin = \"org.kde.image\""), std::string::npos) << script;
        EXPECT_NE(script.find("[\"Wallpaper\", \"org.kde.image\", \"General\"]"), std::string::npos)
            << script;
        EXPECT_NE(script.find("writeConfig(\"Image\", \"" + uri + "\")"), std::string::npos)
            << script;
        EXPECT_NE(script.find("writeConfig(\"FillMode\", " + std::string(c.fillMode) + ")"),
                  std::string::npos)
            << script;
    }
}

// The folder name holds double quotes, a backslash, spaces and a non-ASCII letter, each of which
// could end or break a string literal in the script.
TEST_F(PlasmaWallpaperSetterTest, OddCharactersInThePathStayInsideTheScriptString) {
    StartStandin();
    QDir(m_dir.path()).mkdir("a \"b\" \\ c ü");
    const std::string bmp = m_dir.filePath("a \"b\" \\ c ü/ZorvaneCurWP.bmp").toStdString();
    ASSERT_TRUE(WriteTestBmp(bmp, 2, 2, 24, false, [](int, int) { return 0u; }));
    PlasmaWallpaperSetter setter(m_address);
    std::string error;
    ASSERT_TRUE(setter.Apply(bmp, 2, &error)) << error;
    const std::string script = ReceivedScript();
    // Takes the Image line up to its line break.
    const std::string line = script.substr(script.find("writeConfig(\"Image\""));
    const std::string literal = line.substr(0, line.find('\n'));
    // Only the two quotes of the literal itself, nothing that ends it early.
    EXPECT_EQ(std::count(literal.begin(), literal.end(), '"'), 4) << literal;
    EXPECT_EQ(literal.find('\\'), std::string::npos) << literal;
    // The URI is percent-encoded: a space as %20, the quotes as %22, the backslash as %5C and ü as
    // its UTF-8 bytes %C3 %BC.
    EXPECT_NE(literal.find("a%20%22b%22%20%5C%20c%20%C3%BC/ZorvaneCurWP-"), std::string::npos)
        << literal;
}

TEST_F(PlasmaWallpaperSetterTest, RefusedScriptGivesFalseAndLeavesNoCopy) {
    // With --refuse, the call is answered with an error. Apply must return that error as its name,
    // a colon and its message, and must remove the copy, even though the script did reach the
    // program.
    StartStandin("--refuse");
    PlasmaWallpaperSetter setter(m_address);
    std::string error;
    EXPECT_FALSE(setter.Apply(m_bmp, 0, &error));
    EXPECT_EQ(error, "org.freedesktop.DBus.Error.Failed: Widget scripts are locked");
    // Style 0 gives FillMode 6, showing that the refused script was the real one.
    EXPECT_NE(ReceivedScript().find("FillMode\", 6"), std::string::npos);
    EXPECT_TRUE(Copies().isEmpty()) << Copies().join(' ').toStdString();
}

TEST_F(PlasmaWallpaperSetterTest, UnansweredCallEndsAtItsTimeout) {
    StartStandin("--silent");
    // The second argument sets a short timeout of 300 for the call, against a program that never
    // answers.
    PlasmaWallpaperSetter setter(m_address, 300);
    std::string error;
    EXPECT_FALSE(setter.Apply(m_bmp, 1, &error));
    EXPECT_EQ(error.rfind("org.freedesktop.DBus.Error.NoReply", 0), 0u) << error;
}

TEST_F(PlasmaWallpaperSetterTest, MissingPlasmaOrBusGivesFalse) {
    std::string error;
    // No program owns the name yet, so the bus answers ServiceUnknown, and no copy may remain.
    EXPECT_FALSE(PlasmaWallpaperSetter(m_address).Apply(m_bmp, 2, &error));
    EXPECT_EQ(error.rfind("org.freedesktop.DBus.Error.ServiceUnknown", 0), 0u) << error;
    EXPECT_TRUE(Copies().isEmpty());

    error.clear();
    // A socket path that does not exist gives an address that no connection can be made to.
    const QString nowhere = "unix:path=" + m_dir.filePath("no-bus-here");
    EXPECT_FALSE(PlasmaWallpaperSetter(nowhere).Apply(m_bmp, 2, &error));
    EXPECT_EQ(error.rfind("The session bus is not available", 0), 0u) << error;
}

TEST_F(PlasmaWallpaperSetterTest, MissingPictureGivesFalseWithoutCallingPlasma) {
    StartStandin();
    std::string error;
    // The missing picture must fail before any call is sent. The check is that the next script
    // read belongs to the following good apply (style 1, so FillMode 3) and not to this one.
    EXPECT_FALSE(PlasmaWallpaperSetter(m_address).Apply(m_dir.filePath("none.bmp").toStdString(), 2,
                                                        &error));
    EXPECT_NE(error.find("none.bmp"), std::string::npos) << error;
    // The next script the stand-in sees is that of the next good apply.
    ASSERT_TRUE(PlasmaWallpaperSetter(m_address).Apply(m_bmp, 1, &error)) << error;
    EXPECT_NE(ReceivedScript().find("FillMode\", 3"), std::string::npos);
}

}  // namespace
