/*
 * Exercises GsettingsWallpaperSetter against a real gsettings on its keyfile backend, with the
 * settings file kept under a temporary config folder. Each test applies a picture for one desktop,
 * then reads the keys back with the gsettings tool and checks the picture copies left in the
 * pictures folder. The MATE and Cinnamon schemas come from kOtherSchemas and must be installed
 * with InstallOtherSchemas before an apply for those desktops. GNOME's schema is not installed by
 * the fixture, yet its keys are read all the same.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "platform/gsettingswallpapersetter.h"
#include "testbmp.h"
#include "testprocesses.h"

namespace {

// MATE's and Cinnamon's schemas are not installed here; these carry the keys
// the setter writes, with the types and placement names those desktops use.
const char kOtherSchemas[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<schemalist>
  <enum id="zrv.test.BackgroundStyle">
    <value nick="none" value="0"/>
    <value nick="wallpaper" value="1"/>
    <value nick="centered" value="2"/>
    <value nick="scaled" value="3"/>
    <value nick="stretched" value="4"/>
    <value nick="zoom" value="5"/>
    <value nick="spanned" value="6"/>
  </enum>
  <schema id="org.mate.background" path="/org/mate/desktop/background/">
    <key name="picture-filename" type="s"><default>''</default></key>
    <key name="picture-options" enum="zrv.test.BackgroundStyle"><default>'zoom'</default></key>
  </schema>
  <schema id="org.cinnamon.desktop.background" path="/org/cinnamon/desktop/background/">
    <key name="picture-uri" type="s"><default>''</default></key>
    <key name="picture-options" enum="zrv.test.BackgroundStyle"><default>'zoom'</default></key>
  </schema>
</schemalist>
)";

// gsettings on its keyfile backend, which keeps everything in a file below
// XDG_CONFIG_HOME, here a temporary folder.
class GsettingsWallpaperSetterTest : public ::testing::Test {
protected:
    // The three folders are made before the environment points at them. The 8 x 6 top-down 32-bit
    // picture is the source every test hands to the setter, and the copies that Copies looks for
    // sit beside it.
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("config"));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("schemas"));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("pictures"));
        // Both variables are held in members, so they live as long as the fixture, including the
        // gsettings runs made by Get.
        m_backend = std::make_unique<ScopedEnv>("GSETTINGS_BACKEND", "keyfile");
        m_config =
            std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        m_bmp = m_dir.filePath("pictures/ZorvaneCurWP.bmp").toStdString();
        ASSERT_TRUE(WriteTestBmp(m_bmp, 8, 6, 32, true,
                                 [](int x, int y) { return Quadrants(x, y, 8, 6); }));
    }

    // Writes and compiles the schema file, and only then points GSETTINGS_SCHEMA_DIR at the
    // folder. A failed compile stops the test through ASSERT_EQ before any apply.
    void InstallOtherSchemas() {
        QFile file(m_dir.filePath("schemas/zrv-test.gschema.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kOtherSchemas);
        file.close();
        ASSERT_EQ(RunTool("glib-compile-schemas", {m_dir.filePath("schemas")}).exitCode, 0);
        m_schemas =
            std::make_unique<ScopedEnv>("GSETTINGS_SCHEMA_DIR", m_dir.filePath("schemas").toUtf8());
    }

    // Returns the value gsettings prints, in GVariant text form such as 'zoom', or "(failed)" when
    // the tool exits non-zero. A missing schema or key therefore shows up as a visible mismatch
    // rather than an empty string.
    static std::string Get(const char* schema, const char* key) {
        const ToolResult result = RunTool("gsettings", {"get", schema, key});
        return result.exitCode == 0 ? result.output : "(failed)";
    }

    // Matches only the dashed copy names, never the source picture itself, and sorts them by name
    // so the list is stable.
    QStringList Copies() const {
        return QDir(m_dir.filePath("pictures"))
            .entryList({"ZorvaneCurWP-*.bmp"}, QDir::Files, QDir::Name);
    }

    // The copy handed to the desktop: there is exactly one.
    std::string CopyPath() const {
        // An EXPECT rather than an ASSERT keeps the caller going; with no copy, the empty path
        // makes the comparisons that follow fail instead.
        const QStringList copies = Copies();
        EXPECT_EQ(copies.size(), 1) << copies.join(' ').toStdString();
        return copies.isEmpty() ? std::string()
                                : m_dir.filePath("pictures/" + copies.front()).toStdString();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ScopedEnv> m_backend, m_config, m_schemas;
    std::string m_bmp;
};

TEST_F(GsettingsWallpaperSetterTest, GnomeGetsBothUrisOfAFreshCopyAndThePlacement) {
    GsettingsWallpaperSetter setter(GsettingsWallpaperSetter::Desktop::Gnome);
    const struct {
        int style;
        const char* options;
    } cases[] = {{0, "'centered'"}, {1, "'wallpaper'"}, {2, "'stretched'"}, {-1, "'stretched'"}};
    std::string previous;
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(setter.Apply(m_bmp, c.style, &error)) << error;
        // CopyPath also checks that the previous round's copy was removed, since exactly one may
        // be left.
        const std::string copy = CopyPath();
        EXPECT_NE(copy, previous) << "GNOME would keep showing the old picture";
        previous = copy;
        const std::string uri = "'file://" + copy + "'";
        EXPECT_EQ(Get("org.gnome.desktop.background", "picture-uri"), uri);
        EXPECT_EQ(Get("org.gnome.desktop.background", "picture-uri-dark"), uri);
        EXPECT_EQ(Get("org.gnome.desktop.background", "picture-options"), c.options);
    }
    // The copy holds the picture as it was when applied.
    QFile original(QString::fromStdString(m_bmp)), copy(QString::fromStdString(previous));
    // After the loop, previous names the last copy; its bytes must equal the source's.
    ASSERT_TRUE(original.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), copy.readAll());
}

// A folder named with quotes, a space and brackets makes the path look like GVariant text, and the
// setter must still store it as a plain string. Only the start and end of the value are checked,
// because the copy's suffix is not known.
TEST_F(GsettingsWallpaperSetterTest, PathThatLooksLikeAValueStaysAString) {
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("pictures/'it's' [1]"));
    const std::string bmp = m_dir.filePath("pictures/'it's' [1]/ZorvaneCurWP.bmp").toStdString();
    ASSERT_TRUE(QFile::copy(QString::fromStdString(m_bmp), QString::fromStdString(bmp)));
    InstallOtherSchemas();
    std::string error;
    ASSERT_TRUE(
        GsettingsWallpaperSetter(GsettingsWallpaperSetter::Desktop::Mate).Apply(bmp, 0, &error))
        << error;
    const std::string value = Get("org.mate.background", "picture-filename");
    // gsettings prints a string holding single quotes in double ones.
    const std::string start =
        "\"" + m_dir.filePath("pictures/'it's' [1]/ZorvaneCurWP-").toStdString();
    // rfind from position 0 is a prefix test: it gives 0 only when value starts with start.
    EXPECT_EQ(value.rfind(start, 0), 0u) << value;
    EXPECT_EQ(value.substr(value.size() - 5), ".bmp\"") << value;
}

TEST_F(GsettingsWallpaperSetterTest, MateGetsAPathAndCinnamonAUri) {
    InstallOtherSchemas();
    std::string error;
    ASSERT_TRUE(
        GsettingsWallpaperSetter(GsettingsWallpaperSetter::Desktop::Mate).Apply(m_bmp, 1, &error))
        << error;
    EXPECT_EQ(Get("org.mate.background", "picture-filename"), "'" + CopyPath() + "'");
    EXPECT_EQ(Get("org.mate.background", "picture-options"), "'wallpaper'");

    ASSERT_TRUE(GsettingsWallpaperSetter(GsettingsWallpaperSetter::Desktop::Cinnamon)
                    .Apply(m_bmp, 0, &error))
        << error;
    // CopyPath here names the Cinnamon copy, so the MATE copy must be gone by now for the count of
    // one to hold.
    EXPECT_EQ(Get("org.cinnamon.desktop.background", "picture-uri"), "'file://" + CopyPath() + "'");
    EXPECT_EQ(Get("org.cinnamon.desktop.background", "picture-options"), "'centered'");
    // GNOME's keys are not touched for the others.
    EXPECT_EQ(Get("org.gnome.desktop.background", "picture-options"), "'zoom'");
}

// Without InstallOtherSchemas the MATE schema is absent, so the gsettings write fails. The error
// must carry gsettings' reason together with the schema name, and no copy may remain.
TEST_F(GsettingsWallpaperSetterTest, MissingSchemaGivesFalseWithGsettingsReasonAndNoCopy) {
    std::string error;
    EXPECT_FALSE(
        GsettingsWallpaperSetter(GsettingsWallpaperSetter::Desktop::Mate).Apply(m_bmp, 2, &error));
    EXPECT_NE(error.find("gsettings failed"), std::string::npos) << error;
    EXPECT_NE(error.find("org.mate.background"), std::string::npos) << error;
    EXPECT_TRUE(Copies().isEmpty()) << Copies().join(' ').toStdString();
}

// The picture does not exist. The error must name it, and picture-options must keep its default
// 'zoom', showing that nothing was written.
TEST_F(GsettingsWallpaperSetterTest, MissingPictureGivesFalseAndKeepsTheSettings) {
    std::string error;
    EXPECT_FALSE(GsettingsWallpaperSetter(GsettingsWallpaperSetter::Desktop::Gnome)
                     .Apply(m_dir.filePath("pictures/none.bmp").toStdString(), 0, &error));
    EXPECT_NE(error.find("none.bmp"), std::string::npos) << error;
    EXPECT_EQ(Get("org.gnome.desktop.background", "picture-options"), "'zoom'");
}

TEST_F(GsettingsWallpaperSetterTest, MissingGsettingsGivesFalse) {
    // A PATH holding only the temporary folder, which has no gsettings in it, leaves the tool
    // impossible to start.
    ScopedEnv path("PATH", m_dir.path().toUtf8());
    std::string error;
    EXPECT_FALSE(
        GsettingsWallpaperSetter(GsettingsWallpaperSetter::Desktop::Gnome).Apply(m_bmp, 0, &error));
    EXPECT_EQ(error.rfind("Cannot run gsettings", 0), 0u) << error;
}

}  // namespace
