/*
 * Exercises PlasmaApplyWallpaperSetter with the command-line tool named by
 * ZRV_PLASMA_TOOL_STANDIN. That tool appends each run's arguments as one line to the file in
 * ZRV_TOOL_LOG, and fails when environment variables tell it to. Tests read that log with Runs and
 * find the picture copies beside the source with Copies.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "platform/plasmaapplywallpapersetter.h"
#include "testbmp.h"
#include "testprocesses.h"

namespace {

class PlasmaApplyWallpaperSetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        m_bmp = m_dir.filePath(QStringLiteral("ZorvaneCurWP.bmp")).toStdString();
        ASSERT_TRUE(WriteTestBmp(m_bmp, 4, 4, 24, false, [](int, int) { return 0x102030u; }));
        m_log = m_dir.filePath(QStringLiteral("tool.log"));
    }

    // Gives one entry per run, in run order. An absent log, as when no run wrote anything, gives
    // an empty list.
    QStringList Runs() const {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QStringList Copies() const {
        return QDir(m_dir.path()).entryList({QStringLiteral("ZorvaneCurWP-*.bmp")}, QDir::Files);
    }

    QTemporaryDir m_dir;
    std::string m_bmp;
    QString m_log;
};

// Styles 0, 1 and 2 map to the fill modes pad, tile and stretch. Each apply runs the tool once
// with --fill-mode and the single copy left, so three applies give three log lines.
TEST_F(PlasmaApplyWallpaperSetterTest, SetsAFreshCopyWithTheFillModeOfTheStyle) {
    const ScopedEnv log("ZRV_TOOL_LOG", m_log.toUtf8());
    PlasmaApplyWallpaperSetter setter(ZRV_PLASMA_TOOL_STANDIN);
    const struct {
        int style;
        const char* mode;
    } cases[] = {{0, "pad"}, {1, "tile"}, {2, "stretch"}};
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(setter.Apply(m_bmp, c.style, &error)) << error;
        ASSERT_EQ(Copies().size(), 1);
        EXPECT_EQ(Runs().last(),
                  QStringLiteral("--fill-mode %1 %2")
                      .arg(QString::fromLatin1(c.mode), m_dir.filePath(Copies().front())));
    }
    EXPECT_EQ(Runs().size(), 3);
}

TEST_F(PlasmaApplyWallpaperSetterTest, ToolsWithoutFillModesGetThePictureAlone) {
    const ScopedEnv log("ZRV_TOOL_LOG", m_log.toUtf8());
    // With this variable set, the tool rejects --fill-mode with exit code 1. The setter must then
    // run it again with only the picture, giving two log lines for one apply.
    const ScopedEnv old("ZRV_TOOL_NO_FILL_MODE", "1");
    PlasmaApplyWallpaperSetter setter(ZRV_PLASMA_TOOL_STANDIN);
    std::string error;
    ASSERT_TRUE(setter.Apply(m_bmp, 1, &error)) << error;
    const QStringList runs = Runs();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs[0].startsWith(QStringLiteral("--fill-mode tile ")));
    EXPECT_EQ(runs[1], m_dir.filePath(Copies().front()));
}

TEST_F(PlasmaApplyWallpaperSetterTest, AFailingToolIsReportedAndItsCopyRemoved) {
    // The tool exits with 3 and prints its reason on stderr. The error must carry that text, and
    // the copy made for the run must be deleted. A path where no program exists must give an error
    // containing "Cannot run".
    const ScopedEnv fail("ZRV_TOOL_FAIL", "1");
    PlasmaApplyWallpaperSetter setter(ZRV_PLASMA_TOOL_STANDIN);
    std::string error;
    EXPECT_FALSE(setter.Apply(m_bmp, 2, &error));
    EXPECT_NE(error.find("plasmashell is not running"), std::string::npos) << error;
    EXPECT_TRUE(Copies().isEmpty());

    PlasmaApplyWallpaperSetter missing(m_dir.filePath(QStringLiteral("none")).toStdString());
    EXPECT_FALSE(missing.Apply(m_bmp, 2, &error));
    EXPECT_NE(error.find("Cannot run"), std::string::npos) << error;
}

}  // namespace
