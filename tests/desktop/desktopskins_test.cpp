/*
 * Checks how DesktopSkins finds the XML skin files in the notifier and sticker folders under a
 * base folder, reads each one into a CTBNotifierContext or CWPStickerContext, keeps a message for
 * each file it cannot parse, and marks the skins whose General/Name matches the default names.
 * Every test works in its own TempFolder, filled either with copies of the fixture folders or with
 * small files built by SkinXml and written by WriteBytes, so a load can be repeated after the
 * files change. The lists, the default marks and the reported default names change only when a
 * Load call runs. The document tests show the same reload happening through CAlarmDoc when it is
 * made new or read from bytes.
 */
#include "desktop/desktopskins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"

#include "filebytes.h"

namespace fs = std::filesystem;

namespace {

// Fixture skin folders, one subfolder per test case such as "keys" and "defaults".
const std::string kSkinData = std::string(ZRV_TEST_DATA) + "/desktop/skins";

// A skin file with the given General/Name and any further sections.
std::string SkinXml(const std::string& name, const std::string& more = {}) {
    // The name goes into the XML as it is, and the extra sections follow General inside the root
    // element.
    return "<xml>\n<General><Name>" + name + "</Name></General>\n" + more + "</xml>\n";
}

// A fresh folder per test, removed with everything in it when the object goes out of scope.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::path(::testing::TempDir()) / "zrv-skins-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the buffer itself, so the writable string data is passed
        // rather than a copy.
        const char* made = mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        // If mkdtemp fails, the test is already marked failed and the unreplaced pattern is kept
        // as the path.
        m_path = made ? made : pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload is used so that a failed removal cannot throw out of the
        // destructor.
        fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Skins are loaded from copies of the fixtures, so that a loader that wrote
// skin files could not spoil them for later runs.
void CopySkinFolders(const fs::path& from, const fs::path& to) {
    // Only the two skin folders are copied, each with everything below it.
    for (const char* kind : {DesktopSkins::kNotifierFolder, DesktopSkins::kStickerFolder}) {
        fs::copy(from / kind, to / kind, fs::copy_options::recursive);
    }
}

class DesktopSkinsTest : public ::testing::Test {
protected:
    fs::path Notifiers() const { return temp.path() / "Notifiers"; }
    fs::path Stickers() const { return temp.path() / "Stickers"; }

    // temp is declared before skins, so the folder exists before skins is built from its path.
    TempFolder temp;
    DesktopSkins skins{temp.path().string()};
};

// Finds a skin by the file name of its XML file, because the list follows the file system's order
// rather than the order the files were written. Gives the first match, or nullptr if none matches.
const CTBNotifierContext* NotifierFrom(const DesktopSkins& skins, const std::string& file) {
    for (const auto& ctx : skins.NotifierSkins()) {
        if (fs::path(ctx->m_strProfilePath).filename() == file) {
            return ctx.get();
        }
    }
    return nullptr;
}

const CWPStickerContext* StickerFrom(const DesktopSkins& skins, const std::string& file) {
    for (const auto& ctx : skins.StickerSkins()) {
        if (fs::path(ctx->m_strProfilePath).filename() == file) {
            return ctx.get();
        }
    }
    return nullptr;
}

template <typename Context>
struct FieldCase {
    const char* key;
    std::function<std::int64_t(const Context&)> field;
    std::int64_t expected;
};

TEST(DesktopSkinsKeys, EveryNotifierKeyReachesItsField) {
    TempFolder temp;
    CopySkinFolders(fs::path(kSkinData) / "keys", temp.path());
    DesktopSkins skins(temp.path().string());
    skins.LoadNotifierSkins();
    // ASSERT rather than EXPECT, so the test stops before indexing an empty list.
    ASSERT_EQ(skins.NotifierSkins().size(), 1u);
    const CTBNotifierContext& n = *skins.NotifierSkins()[0];
    using C = CTBNotifierContext;
    // Font style flags as these rows use them: bold is 1, italic 2 and underline 4.
    const FieldCase<C> cases[] = {
        {"NormalTextColor", [](const C& c) { return c.m_clrText; }, 0x302010},
        {"SelectedTextColor", [](const C& c) { return c.m_clrSelectedText; }, 0xC0B0A0},
        {"FontSize", [](const C& c) { return c.m_nFontSize; }, 95},
        // Bold 1 and Underline 5 (any non-zero value) on, Italic 0 off.
        {"Bold/Italic/Underline", [](const C& c) { return c.m_nFontStyle; }, 1 | 4},
        {"style while selected", [](const C& c) { return c.m_nSelectedFontStyle; }, 1 | 4},
        {"Text/Left", [](const C& c) { return c.m_rcText.left; }, 11},
        {"Text/Top", [](const C& c) { return c.m_rcText.top; }, 12},
        {"Text/Right", [](const C& c) { return c.m_rcText.right; }, 213},
        {"Text/Bottom", [](const C& c) { return c.m_rcText.bottom; }, 84},
        {"TransparentColor", [](const C& c) { return c.m_clrTransparent; }, 0x00FF00},
        {"Transparency", [](const C& c) { return c.m_nTransparency; }, 80},
        {"SelectedTransparency", [](const C& c) { return c.m_nSelectedTransparency; }, 95},
        {"CloseBox/Left", [](const C& c) { return c.m_rcCloseBox.left; }, 200},
        {"CloseBox/Top", [](const C& c) { return c.m_rcCloseBox.top; }, 3},
        {"CloseBox/Right", [](const C& c) { return c.m_rcCloseBox.right; }, 216},
        {"CloseBox/Bottom", [](const C& c) { return c.m_rcCloseBox.bottom; }, 19},
        {"not default", [](const C& c) { return c.m_bDefault; }, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.field(n), c.expected) << c.key;
    }
    // Both paths are the skin folder joined with a file name: the XML file that was read, and the
    // bitmap that the skin names.
    const std::string folder = (temp.path() / "Notifiers").string();
    EXPECT_EQ(n.m_strFontName, "Liberation Serif");
    EXPECT_EQ(n.m_strName, "All Keys");
    EXPECT_EQ(n.m_strProfilePath, folder + "/AllKeys.xml");
    EXPECT_EQ(n.m_strSkinPath, folder + "/all-keys.bmp");
    // With the fixture's CloseBox rectangle of 200,3 to 216,19, the notifier has a close box,
    // unlike the defaults below.
    EXPECT_TRUE(n.HasCloseBox());
    EXPECT_TRUE(skins.Messages().empty());
}

TEST(DesktopSkinsKeys, EveryStickerKeyReachesItsField) {
    TempFolder temp;
    CopySkinFolders(fs::path(kSkinData) / "keys", temp.path());
    DesktopSkins skins(temp.path().string());
    skins.LoadStickerSkins();
    ASSERT_EQ(skins.StickerSkins().size(), 1u);
    const CWPStickerContext& s = *skins.StickerSkins()[0];
    using C = CWPStickerContext;
    // The alignment is two bit sets OR-ed together: Left 4, Right 8, any other XAlign 16, and Top
    // 1, Bottom 2, any other YAlign 32. So 4 | 2 means left and bottom.
    const FieldCase<C> cases[] = {
        {"NormalTextColor", [](const C& c) { return c.m_clrText; }, 0x0C0B0A},
        {"FontSize", [](const C& c) { return c.m_nFontSize; }, 140},
        // Italic -1 counts as on.
        {"Bold/Italic/Underline", [](const C& c) { return c.m_nFontStyle; }, 2 | 4},
        {"Text/Left", [](const C& c) { return c.m_rcText.left; }, 5},
        {"Text/Top", [](const C& c) { return c.m_rcText.top; }, 6},
        {"Text/Right", [](const C& c) { return c.m_rcText.right; }, 150},
        {"Text/Bottom", [](const C& c) { return c.m_rcText.bottom; }, 99},
        {"TransparentColor", [](const C& c) { return c.m_clrTransparent; }, 0x563412},
        {"Transparency", [](const C& c) { return c.m_nTransparency; }, 50},
        {"XShift", [](const C& c) { return c.m_nXShift; }, -7},
        {"YShift", [](const C& c) { return c.m_nYShift; }, 33},
        {"XAlign/YAlign", [](const C& c) { return c.m_nAlign; }, 4 | 2},
        {"not default", [](const C& c) { return c.m_bDefault; }, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.field(s), c.expected) << c.key;
    }
    const std::string folder = (temp.path() / "Stickers").string();
    EXPECT_EQ(s.m_strFontName, "Liberation Mono");
    EXPECT_EQ(s.m_strName, "All Sticker Keys");
    EXPECT_EQ(s.m_strSkinPath, folder + "/sticker.bmp");
    // The sticker's text is not taken from its skin file and stays empty after loading.
    EXPECT_EQ(s.m_strText, "");
}

TEST(DesktopSkinsKeys, AFileWithoutKeysOrNotXmlGivesDefaultsAndOnlyTheBadOneAMessage) {
    TempFolder temp;
    CopySkinFolders(fs::path(kSkinData) / "defaults", temp.path());
    DesktopSkins skins(temp.path().string());
    const fs::path folder = temp.path();
    // The bytes are read before loading, to prove afterwards that loading wrote nothing back.
    const std::string before[] = {ReadBytes(folder / "Notifiers/NoKeys.xml"),
                                  ReadBytes(folder / "Notifiers/Broken.xml")};
    // Guards that the copy really happened, so the later byte comparison means something.
    ASSERT_FALSE(before[0].empty());
    skins.LoadNotifierSkins();
    // A file that fails to parse still gives a skin, with the same defaults as a file without
    // keys.
    ASSERT_EQ(skins.NotifierSkins().size(), 2u);
    for (const char* file : {"NoKeys.xml", "Broken.xml"}) {
        SCOPED_TRACE(file);
        const CTBNotifierContext* n = NotifierFrom(skins, file);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->m_clrText, 0u);
        EXPECT_EQ(n->m_clrSelectedText, 0x400000u);
        EXPECT_EQ(n->m_strFontName, "Arial");
        EXPECT_EQ(n->m_nFontSize, 12);
        EXPECT_EQ(n->m_nFontStyle, 0u);
        EXPECT_EQ(n->m_nSelectedFontStyle, 0u);
        EXPECT_EQ(n->m_rcText, (CBaseStaticContext::Rect{20, 20, 200, 120}));
        EXPECT_EQ(n->m_clrTransparent, 0xFF00FFu);
        EXPECT_EQ(n->m_nTransparency, 200u);
        EXPECT_EQ(n->m_nSelectedTransparency, 255u);
        EXPECT_FALSE(n->HasCloseBox());
        EXPECT_EQ(n->m_strName, "");
        // No bitmap named: no bitmap path, rather than the folder's own path.
        EXPECT_EQ(n->m_strSkinPath, "");
    }
    const std::vector<std::string> messages = skins.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The message text has two spaces after the colon, matched exactly.
    EXPECT_NE(messages[0].find("Unable to load file:  "), std::string::npos);
    EXPECT_NE(messages[0].find(folder.string() + "/Notifiers/Broken.xml"), std::string::npos);
    // Skin files are only ever read, even the one that failed.
    EXPECT_EQ(ReadBytes(folder / "Notifiers/NoKeys.xml"), before[0]);
    EXPECT_EQ(ReadBytes(folder / "Notifiers/Broken.xml"), before[1]);

    skins.LoadStickerSkins();
    ASSERT_EQ(skins.StickerSkins().size(), 2u);
    for (const char* file : {"NoKeys.xml", "Broken.xml"}) {
        SCOPED_TRACE(file);
        const CWPStickerContext* s = StickerFrom(skins, file);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_clrText, 0u);
        EXPECT_EQ(s->m_strFontName, "Arial");
        EXPECT_EQ(s->m_nFontSize, 12);
        EXPECT_EQ(s->m_rcText, (CBaseStaticContext::Rect{20, 20, 200, 120}));
        EXPECT_EQ(s->m_clrTransparent, 0xFF00FFu);
        EXPECT_EQ(s->m_nTransparency, 200u);
        EXPECT_EQ(s->m_nXShift, 100);
        EXPECT_EQ(s->m_nYShift, 100);
        // With no Align keys the sticker sits right and top, that is 8 | 1.
        EXPECT_EQ(s->m_nAlign, CWPStickerContext::kAlignRight | CWPStickerContext::kAlignTop);
        EXPECT_EQ(s->m_strName, "");
    }
    // One message from each kind's latest load.
    EXPECT_EQ(skins.Messages().size(), 2u);
    // Loading notifiers again replaces their message rather than adding a third.
    skins.LoadNotifierSkins();
    EXPECT_EQ(skins.Messages().size(), 2u);
}

TEST_F(DesktopSkinsTest, AlignmentWordsAreCaseSensitive) {
    struct Case {
        const char* xAlign;  // nullptr: key absent
        const char* yAlign;
        std::uint32_t expected;
    };
    // Only the exact words Left, Right, Top and Bottom count. For example, "left" gives the
    // other-X bit 16, and the missing YAlign takes the default Top 1, so 16 | 1. "RIGHT" and
    // "bottom" give 16 | 32.
    const Case cases[] = {
        {"Left", "Top", 4 | 1},    {"Right", "Bottom", 8 | 2},    {"left", nullptr, 16 | 1},
        {nullptr, nullptr, 8 | 1}, {"Center", "Middle", 16 | 32}, {"RIGHT", "bottom", 16 | 32},
        {"", "", 8 | 1},  // empty counts as missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xAlign ? c.xAlign : "(none)") + "/" +
                     (c.yAlign ? c.yAlign : "(none)"));
        std::string align = "<Align>";
        if (c.xAlign) {
            align += std::string("<XAlign>") + c.xAlign + "</XAlign>";
        }
        if (c.yAlign) {
            align += std::string("<YAlign>") + c.yAlign + "</YAlign>";
        }
        align += "</Align>\n";
        // The same file is rewritten for every case, so each load must find exactly one skin. That
        // also shows a load replaces the earlier list.
        WriteBytes(Stickers() / "Aligned.xml", SkinXml("Aligned", align));
        skins.LoadStickerSkins();
        ASSERT_EQ(skins.StickerSkins().size(), 1u);
        EXPECT_EQ(skins.StickerSkins()[0]->m_nAlign, c.expected);
    }
}

TEST_F(DesktopSkinsTest, TakesTheFirstTenFilesInTheFileSystemsOrder) {
    // Eleven files, one more than the loader takes.
    for (int i = 0; i < 11; ++i) {
        WriteBytes(Notifiers() / ("n" + std::to_string(i) + ".xml"),
                   SkinXml("Skin " + std::to_string(i)));
    }
    std::vector<std::string> listed;
    // The expected order is whatever directory_iterator gives, which the loader is expected to
    // follow rather than sort.
    for (const auto& entry : fs::directory_iterator(Notifiers())) {
        listed.push_back(entry.path().string());
    }
    ASSERT_EQ(listed.size(), 11u);

    skins.LoadNotifierSkins();
    ASSERT_EQ(skins.NotifierSkins().size(), 10u);
    std::set<std::string> names;
    for (size_t i = 0; i < 10; ++i) {
        const auto& ctx = skins.NotifierSkins()[i];
        // The profile path is compared with the absolute, normalised form of the listed path.
        EXPECT_EQ(fs::path(ctx->m_strProfilePath), fs::absolute(listed[i]).lexically_normal());
        names.insert(ctx->m_strName);
    }
    // Ten different names show that no file was taken twice.
    EXPECT_EQ(names.size(), 10u);
    // Loading again rebuilds the list rather than adding to it.
    skins.LoadNotifierSkins();
    EXPECT_EQ(skins.NotifierSkins().size(), 10u);
}

TEST_F(DesktopSkinsTest, OnlyXmlFilesDirectlyInTheFolderCount) {
    WriteBytes(Stickers() / "lower.xml", SkinXml("lower"));
    WriteBytes(Stickers() / "UPPER.XML", SkinXml("upper"));
    WriteBytes(Stickers() / "Mixed.Xml", SkinXml("mixed"));
    WriteBytes(Stickers() / "notes.txt", SkinXml("text"));
    WriteBytes(Stickers() / "old.xml.bak", SkinXml("backup"));
    WriteBytes(Stickers() / "xml", SkinXml("no extension"));
    WriteBytes(Stickers() / ".xml", SkinXml("no name"));
    WriteBytes(Stickers() / "Nested/inner.xml", SkinXml("nested"));
    fs::create_directories(Stickers() / "folder.xml");
    // The expected names are lower twice, mixed and upper. The extension check ignores case, a
    // symlink to an XML file counts as a second skin, and a folder named folder.xml is skipped.
    // Nested files, other extensions and a bare "xml" are also skipped. ".xml" has no extension in
    // std::filesystem terms, because the name starts with the dot.
    fs::create_symlink("lower.xml", Stickers() / "link.xml");

    skins.LoadStickerSkins();
    std::multiset<std::string> names;
    for (const auto& ctx : skins.StickerSkins()) {
        names.insert(ctx->m_strName);
    }
    EXPECT_EQ(names, (std::multiset<std::string>{"lower", "lower", "mixed", "upper"}));
    EXPECT_TRUE(skins.Messages().empty());
}

TEST_F(DesktopSkinsTest, AMissingFolderGivesEmptyListsAndNoMessage) {
    WriteBytes(Notifiers() / "a.xml", SkinXml("A"));
    WriteBytes(Stickers() / "b.xml", SkinXml("B"));
    skins.LoadNotifierSkins();
    skins.LoadStickerSkins();
    ASSERT_EQ(skins.NotifierSkins().size(), 1u);
    ASSERT_EQ(skins.StickerSkins().size(), 1u);

    // Removing a folder after a successful load shows that a reload clears the earlier lists
    // rather than keeping them.
    fs::remove_all(Notifiers());
    fs::remove_all(Stickers());
    skins.LoadNotifierSkins();
    skins.LoadStickerSkins();
    EXPECT_TRUE(skins.NotifierSkins().empty());
    EXPECT_TRUE(skins.StickerSkins().empty());
    EXPECT_TRUE(skins.Messages().empty());
    // With no skin loaded, the reported default name falls back to "n/a".
    EXPECT_EQ(skins.GetDefaultNotifierName(), "n/a");
}

TEST_F(DesktopSkinsTest, TheDefaultNameMarksEveryExactMatch) {
    struct Case {
        const char* what;
        std::string defaultName;
        std::vector<std::string> names;  // one skin file each, in this order
        std::vector<int> marked;         // m_bDefault by General/Name
        std::string reported;
    };
    // Matching is exact and case-sensitive. Every skin with the name is marked, not just the
    // first. The reported name is the default name when at least one skin matches and "n/a"
    // otherwise. An empty default name matches a skin with an empty name and is reported as "".
    const Case cases[] = {
        {"matches none", "Sky", {"Amber", "Mint"}, {0, 0}, "n/a"},
        {"one match", "Mint", {"Amber", "Mint"}, {0, 1}, "Mint"},
        {"two share it", "Sky", {"Sky", "Amber", "Sky"}, {1, 0, 1}, "Sky"},
        {"case differs", "sky", {"Sky"}, {0}, "n/a"},
        {"skin without a name", "", {""}, {1}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both folders are emptied per case, so files from the earlier case cannot join this load.
        fs::remove_all(Notifiers());
        fs::remove_all(Stickers());
        for (size_t i = 0; i < c.names.size(); ++i) {
            const std::string file = "s" + std::to_string(i) + ".xml";
            WriteBytes(Notifiers() / file, SkinXml(c.names[i]));
            WriteBytes(Stickers() / file, SkinXml(c.names[i]));
        }
        // The names are set before loading, because the marks are made while loading.
        skins.SetDefaultNames(c.defaultName, c.defaultName);
        skins.LoadNotifierSkins();
        skins.LoadStickerSkins();
        ASSERT_EQ(skins.NotifierSkins().size(), c.names.size());
        ASSERT_EQ(skins.StickerSkins().size(), c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            const std::string file = "s" + std::to_string(i) + ".xml";
            EXPECT_EQ(NotifierFrom(skins, file)->m_bDefault, c.marked[i]) << file;
            EXPECT_EQ(StickerFrom(skins, file)->m_bDefault, c.marked[i]) << file;
        }
        EXPECT_EQ(skins.GetDefaultNotifierName(), c.reported);
        EXPECT_EQ(skins.GetDefaultStickerName(), c.reported);
    }
}

TEST_F(DesktopSkinsTest, TheDefaultNamesAreReadAtLoadingTimeAndKeptApart) {
    WriteBytes(Notifiers() / "a.xml", SkinXml("Sky"));
    WriteBytes(Stickers() / "a.xml", SkinXml("Sky"));
    // Without a source, the settings' own default "n/a" matches no skin here.
    skins.LoadNotifierSkins();
    EXPECT_EQ(skins.GetDefaultNotifierName(), "n/a");

    std::string notifierSetting = "Sky";
    std::string stickerSetting = "Other";
    // The lambdas capture the locals by reference, so each later load reads their current values.
    // The notifier and sticker sources are asked separately.
    skins.SetDefaultNameSources([&] { return notifierSetting; }, [&] { return stickerSetting; });
    skins.LoadNotifierSkins();
    skins.LoadStickerSkins();
    EXPECT_EQ(skins.GetDefaultNotifierName(), "Sky");
    // "Other" matches no sticker, so the sticker default is "n/a" while the notifier default is
    // "Sky".
    EXPECT_EQ(skins.GetDefaultStickerName(), "n/a");

    notifierSetting = "Other";
    stickerSetting = "Sky";
    EXPECT_EQ(skins.GetDefaultNotifierName(), "Sky");  // until the next load
    skins.LoadNotifierSkins();
    skins.LoadStickerSkins();
    EXPECT_EQ(skins.GetDefaultNotifierName(), "n/a");
    EXPECT_EQ(skins.GetDefaultStickerName(), "Sky");
}

TEST_F(DesktopSkinsTest, FindStickerSkinsGivesEverySkinOfExactlyThatName) {
    WriteBytes(Stickers() / "a.xml", SkinXml("Note", "<Align><XShift>1</XShift></Align>"));
    WriteBytes(Stickers() / "b.xml", SkinXml("note"));
    WriteBytes(Stickers() / "c.xml", SkinXml("Note", "<Align><XShift>3</XShift></Align>"));
    skins.LoadStickerSkins();
    // Two skins share the name "Note", and "note" differs only in case. The XShift values tell the
    // two matches apart, and they are compared as a set because the list order follows the file
    // system.
    const auto found = skins.FindStickerSkins("Note");
    ASSERT_EQ(found.size(), 2u);
    std::set<std::int32_t> shifts{found[0]->m_nXShift, found[1]->m_nXShift};
    EXPECT_EQ(shifts, (std::set<std::int32_t>{1, 3}));
    EXPECT_TRUE(skins.FindStickerSkins("Missing").empty());

    // The pickers list every skin, repeats included, in list order.
    std::vector<std::string> names = skins.StickerNames();
    // Sorted only because the list order is the file system's.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Note", "Note", "note"}));
    EXPECT_TRUE(skins.NotifierNames().empty());

    // DeleteAll empties the list, so later lookups and name lists are empty too.
    skins.DeleteAll();
    EXPECT_TRUE(skins.StickerSkins().empty());
    EXPECT_TRUE(skins.FindStickerSkins("Note").empty());
    EXPECT_TRUE(skins.StickerNames().empty());
}

TEST_F(DesktopSkinsTest, AnEmptyBaseFolderMeansTheCurrentDirectory) {
    WriteBytes(Notifiers() / "a.xml", SkinXml("Here"));
    const fs::path before = fs::current_path();
    // The process's current directory is changed and restored before any ASSERT, so a failing
    // check cannot leave later tests in the temp folder.
    fs::current_path(temp.path());
    // Built with no base folder, so it loads from the current directory.
    DesktopSkins here;
    here.LoadNotifierSkins();
    fs::current_path(before);
    ASSERT_EQ(here.NotifierSkins().size(), 1u);
    EXPECT_EQ(here.NotifierSkins()[0]->m_strName, "Here");
    // The profile path matches the canonical form of the folder, so the loader resolves the
    // current directory to its canonical path.
    EXPECT_EQ(fs::path(here.NotifierSkins()[0]->m_strProfilePath),
              fs::canonical(temp.path()) / "Notifiers/a.xml");
}

TEST_F(DesktopSkinsTest, TheDocumentReloadsItsSkinsWhenMadeNewAndWhenLoaded) {
    const CodePage* cp = CodePage::Get(CodePage::kDefault);
    ASSERT_NE(cp, nullptr);
    ManualClock clock;
    CAlarmDoc doc(clock);
    doc.SetSkinCatalog(&skins);
    skins.SetDefaultNames("Sky", "Lemon");
    // The default names are set, but nothing is loaded yet, so the document still reports "n/a".
    EXPECT_EQ(doc.GetDefaultNotifierName(), "n/a");

    WriteBytes(Notifiers() / "sky.xml", SkinXml("Sky"));
    WriteBytes(Stickers() / "lemon.xml", SkinXml("Lemon"));
    // Making a new document loads both skin lists, so the two files written just before are found.
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(skins.NotifierSkins().size(), 1u);
    EXPECT_EQ(skins.StickerSkins().size(), 1u);
    EXPECT_EQ(doc.GetDefaultNotifierName(), "Sky");
    EXPECT_EQ(doc.GetDefaultStickerName(), "Lemon");

    CAlarmLine alarm = doc.MakeAlarm();
    alarm.m_strText = "kept";
    doc.AddAlarm(alarm);
    const std::string bytes = DocumentFile::ToBytes(doc, *cp);
    // The folders change between saving and loading: one notifier is added and the only sticker is
    // removed.
    WriteBytes(Notifiers() / "amber.xml", SkinXml("Amber"));
    fs::remove(Stickers() / "lemon.xml");
    ASSERT_TRUE(DocumentFile::FromBytes(bytes, *cp, doc, "doc.alr").ok);
    // The alarm count shows the document's contents came back. The skin counts show that loading
    // the bytes also reloaded the skins from the changed folders.
    EXPECT_EQ(doc.GetAlarmCount(), 1u);
    EXPECT_EQ(skins.NotifierSkins().size(), 2u);
    EXPECT_TRUE(skins.StickerSkins().empty());
    EXPECT_EQ(doc.GetDefaultStickerName(), "n/a");
}

// Width and height of a BMP file as its header gives them.
bool BmpSize(const std::string& path, std::int32_t& w, std::int32_t& h) {
    // Width and height are the little-endian 32-bit values at offsets 18 and 22 of the file. Those
    // lie in the info header that follows the 14-byte file header, so at least 26 bytes are
    // needed.
    const std::string bytes = ReadBytes(path);
    if (bytes.size() < 26 || bytes.compare(0, 2, "BM") != 0) {
        return false;
    }
    auto le32 = [&](size_t at) {
        // The top byte is widened to uint32 before the 24-bit shift, so a byte of 0x80 or more
        // does not shift into the sign bit of an int.
        return static_cast<std::int32_t>(
            static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
            static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
            static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24);
    };
    w = le32(18);
    h = le32(22);
    return true;
}

// Checks that a rectangle is non-empty and lies within a bitmap of w by h. The height is taken as
// an absolute value because a BMP height can be negative.
void ExpectInside(const CBaseStaticContext::Rect& r, std::int32_t w, std::int32_t h) {
    EXPECT_LE(0, r.left);
    EXPECT_LT(r.left, r.right);
    EXPECT_LE(r.right, w);
    EXPECT_LE(0, r.top);
    EXPECT_LT(r.top, r.bottom);
    EXPECT_LE(r.bottom, std::abs(h));
}

// Checks the skins that ship with the program: each one parses, names a readable BMP, has a unique
// name among notifiers and stickers together, and has rectangles inside its bitmap.
TEST(DesktopSkinsShipped, TheShippedSkinsLoadWithTheirBitmaps) {
    TempFolder temp;
    CopySkinFolders(fs::path(ZRV_TEST_DATA) / "../../res", temp.path());
    DesktopSkins skins(temp.path().string());
    skins.LoadNotifierSkins();
    skins.LoadStickerSkins();
    EXPECT_TRUE(skins.Messages().empty());
    EXPECT_GE(skins.NotifierSkins().size(), 2u);
    EXPECT_GE(skins.StickerSkins().size(), 2u);
    std::set<std::string> names;
    for (const auto& n : skins.NotifierSkins()) {
        SCOPED_TRACE(n->m_strProfilePath);
        std::int32_t w = 0, h = 0;
        ASSERT_TRUE(BmpSize(n->m_strSkinPath, w, h));
        EXPECT_FALSE(n->m_strName.empty());
        EXPECT_TRUE(names.insert(n->m_strName).second);
        EXPECT_EQ(n->m_clrTransparent, 0xFF00FFu);
        EXPECT_TRUE(n->HasCloseBox());
        ExpectInside(n->m_rcText, w, h);
        ExpectInside(n->m_rcCloseBox, w, h);
    }
    for (const auto& s : skins.StickerSkins()) {
        SCOPED_TRACE(s->m_strProfilePath);
        std::int32_t w = 0, h = 0;
        ASSERT_TRUE(BmpSize(s->m_strSkinPath, w, h));
        EXPECT_FALSE(s->m_strName.empty());
        EXPECT_TRUE(names.insert(s->m_strName).second);
        EXPECT_EQ(s->m_clrTransparent, 0xFF00FFu);
        // The shipped stickers keep their transparency at 100 or less, below the file default of
        // 200.
        EXPECT_LE(s->m_nTransparency, 100u);
        ExpectInside(s->m_rcText, w, h);
    }
}

}  // namespace
