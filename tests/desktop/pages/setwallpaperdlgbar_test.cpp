// The wallpaper page: filled from the settings copy, its rules while open,
// and what Commit writes back. Folder, file, colour and question dialogs are
// answered by the tests.
#include "desktop/pages/setwallpaperdlgbar.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "desktop/pages/colorbutton.h"
#include "namedcontrol.h"
#include "screenreadertext.h"
#include "strings/stringtable.h"

namespace {

// m_ctx is the settings copy the page works on. Each dialog the page would open is replaced by a
// lambda that records what it was given and returns the answer the test has set.
class WallpaperPage : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders sit in one string, each ending in "/" and followed by "*" as the separator.
        // Here they are "/srv/walls/" and "/home/u/Old/".
        m_ctx.m_strPath = "/srv/walls/*/home/u/Old/*";
        // 90 minutes matches none of the combo's entries.
        m_ctx.m_dtsInterval = DateTimeSpan::FromMinutes(90);
        m_ctx.m_bEnabled = true;
        m_ctx.m_bShuffle = true;
        m_ctx.m_nStyle = CWallpaperContext::kStyleCentre;
        m_ctx.m_nBackgroundStyle = CWallpaperContext::kBackgroundGradient;
        m_ctx.m_strPatternFile = "/usr/share/tile.bmp";
        m_ctx.m_clrBackground = 0x102030;
    }
    void TearDown() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }

    // The hooks are installed before Initialise. They read the m_ member answers only when called,
    // so a test may change an answer after Open.
    void Open() {
        m_page = std::make_unique<CSetWallPaperDlgBar>();
        m_page->SetContext(&m_ctx);
        // An empty folder answer counts as a cancelled chooser.
        m_page->SetFolderChooser([this](const QString& caption) {
            m_captions << caption;
            return m_folderAnswer;
        });
        m_page->SetAsker([this](const QString& question) {
            m_questions << question;
            return m_yes;
        });
        m_page->SetFileChooser([this](const QString& current) {
            m_currentFiles << current;
            return m_fileAnswer;
        });
        // An empty optional stands for a cancelled colour dialog.
        m_page->ColorButton()->SetColorChooser(
            [this](const QColor&, QWidget*) -> std::optional<QColor> { return m_colorAnswer; });
        m_page->Initialise();
    }

    template <typename T>
    T* Find(const char* name) const {
        // The control is looked up on the page by its object name.
        return Control<T>(m_page.get(), name);
    }
    QListWidget* Folders() const { return Find<QListWidget>("folderList"); }
    // The folder rows' texts, in list order.
    QStringList FolderTexts() const {
        QStringList texts;
        for (int row = 0; row < Folders()->count(); ++row) {
            texts << Folders()->item(row)->text();
        }
        return texts;
    }

    CWallpaperContext m_ctx;
    std::unique_ptr<CSetWallPaperDlgBar> m_page;
    QString m_folderAnswer;
    QString m_fileAnswer;
    std::optional<QColor> m_colorAnswer;
    bool m_yes = true;
    QStringList m_captions;
    QStringList m_questions;
    QStringList m_currentFiles;
};

TEST_F(WallpaperPage, ShowsTheSettings) {
    Open();
    EXPECT_TRUE(Find<QCheckBox>("enableCheck")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("shuffleCheck")->isChecked());
    EXPECT_EQ(FolderTexts(),
              (QStringList{QStringLiteral("/srv/walls/"), QStringLiteral("/home/u/Old/")}));
    // 90 minutes shows "8 hours".
    auto* interval = Find<QComboBox>("intervalCombo");
    EXPECT_EQ(interval->count(), 11);
    EXPECT_EQ(interval->currentText(), QStringLiteral("8 hours"));
    EXPECT_EQ(interval->itemText(0), QStringLiteral("1 min"));
    EXPECT_EQ(interval->itemText(10), QStringLiteral("14 days"));
    // At least 14 visible items means all 11 entries fit in the opened list without scrolling.
    EXPECT_GE(interval->maxVisibleItems(), 14);
    EXPECT_TRUE(Find<QRadioButton>("centerRadio")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("stretchRadio")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("gradientRadio")->isChecked());
    EXPECT_EQ(Find<QLabel>("patternPath")->text(), QStringLiteral("/usr/share/tile.bmp"));
    // The colour shows as the same number that was stored in the context.
    EXPECT_EQ(m_page->ColorButton()->Color(), 0x102030u);
    EXPECT_EQ(Find<QLabel>("hotkeyNote")->text(),
              QStringLiteral("You can change wallpaper immediately by pressing Ctrl+Shift+W."));
    // The "&" in a text marks the keyboard mnemonic for that control.
    EXPECT_EQ(Find<QCheckBox>("enableCheck")->text(), QStringLiteral("&Enable Wallpaper Changer"));
    EXPECT_EQ(Find<QGroupBox>("positionGroup")->title(), QStringLiteral("Position"));
    EXPECT_EQ(Find<QPushButton>("addFolderButton")->text(), QStringLiteral("&+"));
    EXPECT_EQ(Find<QPushButton>("removeFolderButton")->text(), QStringLiteral("&-"));
    EXPECT_EQ(Find<QPushButton>("patternButton")->text(), QStringLiteral("..."));
}

TEST_F(WallpaperPage, ShowsTheStoredDefaultFolderAsTheChangerReadsIt) {
    // Backslashes in the stored folder are shown as "/": "\Wallpapers\" becomes "/Wallpapers/".
    m_ctx.m_strPath = "\\Wallpapers\\";
    m_ctx.m_nStyle = CWallpaperContext::kStyleStretch;
    m_ctx.m_nBackgroundStyle = CWallpaperContext::kBackgroundPattern;
    Open();
    EXPECT_EQ(FolderTexts(), QStringList{QStringLiteral("/Wallpapers/")});
    EXPECT_TRUE(Find<QRadioButton>("stretchRadio")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("patternRadio")->isChecked());
}

TEST_F(WallpaperPage, SamplesAndPatternControlsFollowTheRadios) {
    Open();
    // isVisibleTo is used instead of isVisible because the page itself is never shown.
    QWidget* page = m_page.get();
    auto* center = Find<QLabel>("centerSample");
    auto* stretch = Find<QLabel>("stretchSample");
    EXPECT_TRUE(center->isVisibleTo(page));
    EXPECT_FALSE(stretch->isVisibleTo(page));
    EXPECT_FALSE(center->pixmap().isNull());
    EXPECT_FALSE(Find<QPushButton>("patternButton")->isEnabled());
    EXPECT_FALSE(Find<QLabel>("patternPath")->isEnabled());

    // A radio click writes the style into m_ctx straight away, unlike the enable box, which waits
    // for Commit.
    Find<QRadioButton>("stretchRadio")->click();
    EXPECT_EQ(m_ctx.m_nStyle, CWallpaperContext::kStyleStretch);
    EXPECT_FALSE(center->isVisibleTo(page));
    EXPECT_TRUE(stretch->isVisibleTo(page));
    EXPECT_FALSE(stretch->pixmap().isNull());
    Find<QRadioButton>("centerRadio")->click();
    EXPECT_EQ(m_ctx.m_nStyle, CWallpaperContext::kStyleCentre);

    Find<QRadioButton>("patternRadio")->click();
    EXPECT_EQ(m_ctx.m_nBackgroundStyle, CWallpaperContext::kBackgroundPattern);
    EXPECT_TRUE(Find<QPushButton>("patternButton")->isEnabled());
    EXPECT_TRUE(Find<QLabel>("patternPath")->isEnabled());
    Find<QRadioButton>("gradientRadio")->click();
    EXPECT_EQ(m_ctx.m_nBackgroundStyle, CWallpaperContext::kBackgroundGradient);
    EXPECT_FALSE(Find<QPushButton>("patternButton")->isEnabled());
}

TEST_F(WallpaperPage, KeepsAStoredTiledPlacementUntilTheUserChooses) {
    // Tile has no radio of its own, so Stretch is shown checked.
    m_ctx.m_nStyle = CWallpaperContext::kStyleTile;
    Open();
    EXPECT_TRUE(Find<QRadioButton>("stretchRadio")->isChecked());
    // Without a choice by the user, Commit keeps Tile in the context.
    ASSERT_TRUE(m_page->Commit());
    EXPECT_EQ(m_ctx.m_nStyle, CWallpaperContext::kStyleTile);
}

TEST_F(WallpaperPage, TheEnableBoxSwitchesTheOtherControls) {
    m_ctx.m_bEnabled = false;
    m_ctx.m_nBackgroundStyle = CWallpaperContext::kBackgroundPattern;
    Open();
    // The controls that follow the enable box.
    const char* switched[] = {
        "folderList",  "addFolderButton", "removeFolderButton", "shuffleCheck",  "intervalCombo",
        "colorButton", "foldersLabel",    "intervalLabel",      "positionGroup", "stretchRadio",
        "centerRadio", "hotkeyNote",      "backgroundGroup",    "gradientRadio", "patternRadio"};
    for (const char* name : switched) {
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    }
    auto* enable = Find<QCheckBox>("enableCheck");
    EXPECT_TRUE(enable->isEnabled());
    // After enabling, the pattern button is on as well, because the stored background is the
    // pattern.
    enable->click();
    for (const char* name : switched) {
        // "&-" waits for a selected folder as well.
        EXPECT_EQ(Find<QWidget>(name)->isEnabled(), std::string(name) != "removeFolderButton")
            << name;
    }
    EXPECT_TRUE(Find<QPushButton>("patternButton")->isEnabled());
    // Not written until the dialog's OK.
    EXPECT_FALSE(m_ctx.m_bEnabled);
    ASSERT_TRUE(m_page->Commit());
    EXPECT_TRUE(m_ctx.m_bEnabled);
}

TEST_F(WallpaperPage, AddingAFolderAppendsItWithASlash) {
    Open();
    // The answer lacks a final "/", and the page adds one.
    m_folderAnswer = QStringLiteral("/home/u/Pictures");
    Find<QPushButton>("addFolderButton")->click();
    EXPECT_EQ(m_captions, QStringList{QStringLiteral("Add Wallpaper Folder")});
    EXPECT_EQ(FolderTexts().last(), QStringLiteral("/home/u/Pictures/"));
    // Written only by Commit.
    EXPECT_EQ(m_ctx.m_strPath, "/srv/walls/*/home/u/Old/*");
    ASSERT_TRUE(m_page->Commit());
    // Commit appends the new folder with its "*".
    EXPECT_EQ(m_ctx.m_strPath, "/srv/walls/*/home/u/Old/*/home/u/Pictures/*");

    // Cancelled: nothing added. The root keeps its one "/". A folder already
    // listed is selected rather than listed twice.
    m_folderAnswer.clear();
    // An empty answer is a cancel, so nothing is added.
    Find<QPushButton>("addFolderButton")->click();
    m_folderAnswer = QStringLiteral("/");
    // The root is listed as "/", not as "//".
    Find<QPushButton>("addFolderButton")->click();
    m_folderAnswer = QStringLiteral("/srv/walls");
    // Once its "/" is added, "/srv/walls" equals the existing row 0, which is made current instead
    // of being added again.
    Find<QPushButton>("addFolderButton")->click();
    EXPECT_EQ(FolderTexts(),
              (QStringList{QStringLiteral("/srv/walls/"), QStringLiteral("/home/u/Old/"),
                           QStringLiteral("/home/u/Pictures/"), QStringLiteral("/")}));
    EXPECT_EQ(Folders()->currentRow(), 0);
}

TEST_F(WallpaperPage, RemovingAFolderAsksFirst) {
    Open();
    auto* remove = Find<QPushButton>("removeFolderButton");
    EXPECT_FALSE(remove->isEnabled());
    // The remove button waits for a selected row.
    Folders()->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(remove->isEnabled());

    m_yes = false;
    // With m_yes false the question is still asked, but the row stays.
    remove->click();
    // The question names the folder as listed, with its final "/", and ends in a space.
    EXPECT_EQ(m_questions, QStringList{QStringLiteral("Exclude \"/home/u/Old/\" folder? ")});
    EXPECT_EQ(Folders()->count(), 2);

    m_yes = true;
    remove->click();
    EXPECT_EQ(FolderTexts(), QStringList{QStringLiteral("/srv/walls/")});
    ASSERT_TRUE(m_page->Commit());
    // The remaining folder is written with its "*".
    EXPECT_EQ(m_ctx.m_strPath, "/srv/walls/*");
    Folders()->clearSelection();
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(WallpaperPage, ThePatternChooserStoresThePath) {
    m_ctx.m_nBackgroundStyle = CWallpaperContext::kBackgroundPattern;
    Open();
    auto* button = Find<QPushButton>("patternButton");
    m_fileAnswer = QStringLiteral("/home/u/tiles/brick.bmp");
    // The file chooser is given the current pattern path.
    button->click();
    EXPECT_EQ(m_currentFiles, QStringList{QStringLiteral("/usr/share/tile.bmp")});
    EXPECT_EQ(Find<QLabel>("patternPath")->text(), m_fileAnswer);
    // Unlike the folders, the chosen file is written into the context at once.
    EXPECT_EQ(m_ctx.m_strPatternFile, "/home/u/tiles/brick.bmp");
    EXPECT_EQ(m_ctx.m_nBackgroundStyle, CWallpaperContext::kBackgroundPattern);

    // Cancelled: the path stays.
    m_fileAnswer.clear();
    // An empty answer is a cancel.
    button->click();
    EXPECT_EQ(m_ctx.m_strPatternFile, "/home/u/tiles/brick.bmp");
    EXPECT_EQ(Find<QLabel>("patternPath")->text(), QStringLiteral("/home/u/tiles/brick.bmp"));
}

TEST_F(WallpaperPage, TheColourButtonStoresTheBackgroundColour) {
    Open();
    auto* button = Find<CColorButton>("colorButton");
    // QColor(0x11, 0x22, 0x33) is stored as 0x332211, with red in the lowest byte and blue in the
    // highest.
    m_colorAnswer = QColor(0x11, 0x22, 0x33);
    button->click();
    EXPECT_EQ(m_ctx.m_clrBackground, 0x332211u);
    EXPECT_EQ(button->Color(), 0x332211u);
    // A cancelled colour dialog keeps the previous colour.
    m_colorAnswer.reset();
    button->click();
    EXPECT_EQ(m_ctx.m_clrBackground, 0x332211u);
}

TEST_F(WallpaperPage, CommitReadsTheControls) {
    Open();
    // Shuffle first: once the changer is off, its box is disabled.
    Find<QCheckBox>("shuffleCheck")->click();
    // Index 0 is 1 minute.
    Find<QComboBox>("intervalCombo")->setCurrentIndex(0);
    Find<QCheckBox>("enableCheck")->click();
    ASSERT_TRUE(m_page->Commit());
    EXPECT_FALSE(m_ctx.m_bEnabled);
    EXPECT_FALSE(m_ctx.m_bShuffle);
    EXPECT_EQ(m_ctx.m_dtsInterval.GetTotalMinutes(), 1);
    // Index 10 is 14 days, which is 14 × 1440 = 20160 minutes.
    Find<QComboBox>("intervalCombo")->setCurrentIndex(10);
    ASSERT_TRUE(m_page->Commit());
    EXPECT_EQ(m_ctx.m_dtsInterval.GetTotalMinutes(), 14 * 1440);

    // An empty list is an empty folders string.
    Folders()->clear();
    // With no folders left, Commit writes an empty string, with no "*" at all.
    ASSERT_TRUE(m_page->Commit());
    EXPECT_EQ(m_ctx.m_strPath, "");
}

TEST_F(WallpaperPage, TextsFollowTheInterfaceLanguage) {
    Open();
    auto* interval = Find<QComboBox>("intervalCombo");
    // Row 3 is chosen first to show that the switch keeps the selection.
    interval->setCurrentIndex(3);
    // After the switch to Russian, the texts are expected to be re-read from the table without
    // reopening the page.
    ASSERT_TRUE(StringTable::Instance().SetLanguage(StringTable::kRussian));
    EXPECT_EQ(Find<QCheckBox>("enableCheck")->text(), StringTable::Instance().Get(5113));
    EXPECT_EQ(interval->itemText(0), QStringLiteral("1 мин"));
    EXPECT_EQ(interval->currentIndex(), 3);
    EXPECT_EQ(Find<QWidget>("colorButton")->accessibleName(), QStringLiteral("Цвет"));
}

TEST_F(WallpaperPage, EveryControlHasAnAccessibleName) {
    Open();
    const char* controls[] = {
        "enableCheck",   "folderList",   "addFolderButton", "removeFolderButton", "shuffleCheck",
        "intervalCombo", "stretchRadio", "centerRadio",     "centerSample",       "stretchSample",
        "gradientRadio", "patternRadio", "patternButton",   "patternPath",        "colorButton"};
    for (const char* name : controls) {
        // What a screen reader says: a control's name, a label's text.
        const QString accessible = ScreenReaderText(Find<QWidget>(name));
        EXPECT_FALSE(accessible.isEmpty()) << name;
        EXPECT_FALSE(accessible.contains(QLatin1Char('&'))) << name;
    }
    // The pattern's path is read as it shows, described by its caption.
    EXPECT_EQ(ScreenReaderText(Find<QWidget>("patternPath")),
              QStringLiteral("/usr/share/tile.bmp"));
    // With the Description role, the path label reads as its caption.
    EXPECT_EQ(ScreenReaderText(Find<QWidget>("patternPath"), QAccessible::Description),
              QStringLiteral("Pattern file"));
    EXPECT_EQ(Find<QWidget>("folderList")->accessibleName(), QStringLiteral("Wallpapers Folders:"));
    EXPECT_EQ(Find<QWidget>("intervalCombo")->accessibleName(), QStringLiteral("Time Interval:"));
    EXPECT_EQ(Find<QWidget>("stretchRadio")->accessibleName(), QStringLiteral("Stretch"));
    EXPECT_FALSE(Find<QWidget>("patternButton")->accessibleDescription().isEmpty());
    EXPECT_FALSE(Find<QWidget>("colorButton")->accessibleDescription().isEmpty());
}

// Without SetContext the page works on its own record, whose interval is 1440 minutes, one day.
TEST(WallpaperPageWithoutContext, WorksOnItsOwnRecord) {
    CSetWallPaperDlgBar page;
    page.Initialise();
    EXPECT_TRUE(page.Commit());
    ASSERT_NE(page.Context(), nullptr);
    EXPECT_EQ(page.Context()->m_dtsInterval.GetTotalMinutes(), 1440);
}

}  // namespace
