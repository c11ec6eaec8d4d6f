/*
 * Drives the plug-in settings page through its widgets, over a plug-in list that the fixture fills
 * with test libraries and broken files, and checks the list rows, the description label, the
 * Configure button and the not-loaded note. Open hands the list to the page, initialises and shows
 * it, then finds the three main widgets by object name. Tests must add plug-ins before calling
 * Open, since the rows are built when the page is initialised. The fixture's DescriptionCalls and
 * ConfigureCalls count calls into each record by load order, which shows which plug-in a row
 * reached. Language changes go through the shared string table, and widgets already shown are
 * expected to follow them.
 */
#include "app/config/setpluginsdlgbar.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <iterator>
#include <set>
#include <string>

#include "pagetest.h"
#include "screenreadertext.h"
#include "strings/stringtable.h"
#include "testplugins.h"

namespace {

class SetPluginsDlgBarTest : public PageTest<CSetPluginsDlgBar, TestPluginsTest> {
protected:
    // The page as the dialog opens it, over the plug-ins added so far.
    void Open() {
        // SetPlugins must come before Initialise, because Initialise builds the rows from the list
        // set here; calling Open again rebuilds them over the same list, as the not-loaded test
        // does after loading a folder.
        m_page.SetPlugins(&m_plugins);
        m_page.Initialise();
        m_page.show();
        m_list = Find<QTreeWidget>("pluginList");
        m_configure = Find<QPushButton>("configureButton");
        m_description = Find<QLabel>("description");
        // A failed ASSERT here ends only Open, not the calling test; the failure is still
        // recorded, but the caller runs on with whatever pointers were found.
        ASSERT_TRUE(m_list && m_configure && m_description);
    }

    void Select(int row) { m_list->setCurrentItem(m_list->topLevelItem(row)); }
    QString Name(int row) const { return m_list->topLevelItem(row)->text(0); }
    QString File(int row) const { return m_list->topLevelItem(row)->text(1); }
    // Compared by QIcon cache key, so a row matches the page's loaded or not-loaded icon only when
    // it holds that icon's data, not merely one that looks the same.
    qint64 IconKey(int row) const { return m_list->topLevelItem(row)->icon(0).cacheKey(); }
    // Found by object name under the page; nullptr means Configure raised no box.
    QMessageBox* NotSelectedBox() const {
        return m_page.findChild<QMessageBox*>("pluginNotSelectedBox");
    }

    QTreeWidget* m_list = nullptr;
    QPushButton* m_configure = nullptr;
    QLabel* m_description = nullptr;
};

TEST_F(SetPluginsDlgBarTest, WithoutPluginsTheListIsEmptyAndReady) {
    Open();
    EXPECT_EQ(m_list->topLevelItemCount(), 0);
    EXPECT_EQ(m_list->headerItem()->text(0), "Name");
    EXPECT_EQ(m_list->headerItem()->text(1), "File");
    // Column widths must equal the class's public constants, so a maintainer changing one changes
    // both page and test.
    EXPECT_EQ(m_list->columnWidth(0), CSetPluginsDlgBar::kNameColumnWidth);
    EXPECT_EQ(m_list->columnWidth(1), CSetPluginsDlgBar::kFileColumnWidth);
    EXPECT_EQ(m_configure->text(), "Configure");
    // With an empty list and no selection, Configure is still enabled; the not-selected message
    // handles that case rather than a disabled button.
    EXPECT_TRUE(m_configure->isEnabled());
    EXPECT_EQ(m_description->text(), "N/A");

    // No list at all shows the same.
    CSetPluginsDlgBar page;
    // A null list must be accepted and give an empty list rather than a crash.
    page.SetPlugins(nullptr);
    page.Initialise();
    EXPECT_EQ(page.findChild<QTreeWidget*>("pluginList")->topLevelItemCount(), 0);
}

// Rows come in reverse of the order added: first, second, third appear as third, second, first. A
// broken file keeps its row with an empty name and the not-loaded icon. A plug-in added without a
// name reports the test library's default, Test Plugin.
TEST_F(SetPluginsDlgBarTest, ShowsTheLastFoundFirstWithItsState) {
    AddPlugin("zrvfirst.so");
    AddBrokenFile("zrvsecond.so");
    AddPlugin("zrvthird.so", "Third");
    Open();
    ASSERT_EQ(m_list->topLevelItemCount(), 3);
    EXPECT_EQ(File(0), "zrvthird.so");
    EXPECT_EQ(File(1), "zrvsecond.so");
    EXPECT_EQ(File(2), "zrvfirst.so");
    EXPECT_EQ(Name(0), "Third");
    EXPECT_EQ(Name(1), "");
    EXPECT_EQ(Name(2), "Test Plugin");
    EXPECT_EQ(IconKey(0), m_page.LoadedIcon().cacheKey());
    EXPECT_EQ(IconKey(1), m_page.NotLoadedIcon().cacheKey());
    EXPECT_EQ(IconKey(2), m_page.LoadedIcon().cacheKey());
    EXPECT_NE(m_page.LoadedIcon().cacheKey(), m_page.NotLoadedIcon().cacheKey());
    // Asking for 64x64 returns 16x16, so the loaded icon has nothing larger than 16x16.
    EXPECT_EQ(m_page.LoadedIcon().actualSize(QSize(64, 64)), QSize(16, 16));
    EXPECT_TRUE(m_list->selectedItems().isEmpty());
    EXPECT_EQ(DescriptionCalls(0), 0);  // nothing is asked before a row is chosen

    // Initialising again fills the list afresh.
    m_page.Initialise();
    // Three rows, not six: Initialise clears the list before refilling it.
    EXPECT_EQ(m_list->topLevelItemCount(), 3);
}

// Configure is enabled with no current row, so the click reaches the handler, which shows the box
// named pluginNotSelectedBox and calls no plug-in.
TEST_F(SetPluginsDlgBarTest, ConfigureWithoutASelectionExplainsAndCallsNothing) {
    AddPlugin("zrva.so");
    Open();
    ASSERT_TRUE(m_configure->isEnabled());
    m_configure->click();
    QMessageBox* box = NotSelectedBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Plugin is not selected");
    EXPECT_TRUE(box->isVisible());
    box->close();
    EXPECT_EQ(ConfigureCalls(0), 0);
}

TEST_F(SetPluginsDlgBarTest, TheSelectionDrivesDescriptionAndButton) {
    AddPlugin("zrva.so");
    AddPlugin("zrvother.so", "Other");
    Open();
    // Because rows are reversed, row 1 is the first plug-in added.
    Select(1);  // zrva.so
    EXPECT_TRUE(m_configure->isEnabled());
    EXPECT_EQ(m_description->text(), "Описание: zrva.so");
    EXPECT_EQ(DescriptionCalls(0), 1);
    EXPECT_EQ(DescriptionCalls(1), 0);

    m_list->clearSelection();
    // Clearing the selection disables Configure, unlike the freshly opened page, where it is
    // enabled with nothing selected.
    EXPECT_FALSE(m_configure->isEnabled());
    EXPECT_EQ(m_description->text(), "N/A");

    Select(0);  // "Other" has the same library code but its own copy
    EXPECT_EQ(m_description->text(), "Описание: zrvother.so");
    m_configure->click();
    EXPECT_EQ(ConfigureCalls(1), 1);
    EXPECT_EQ(ConfigureCalls(0), 0);
    // No box: with a row selected, the click goes straight to the plug-in.
    EXPECT_EQ(NotSelectedBox(), nullptr);
}

// A screen reader hears the description the page shows, under its caption,
// in the interface language.
TEST_F(SetPluginsDlgBarTest, AScreenReaderReadsTheSelectedPluginsDescription) {
    AddPlugin("zrva.so");
    Open();
    EXPECT_EQ(ScreenReaderText(m_description), "N/A");
    Select(0);
    EXPECT_EQ(ScreenReaderText(m_description), "Описание: zrva.so");
    // The Description role carries the label's caption, which is translated, while the plug-in's
    // own text stays as the plug-in wrote it when the language changes.
    EXPECT_EQ(ScreenReaderText(m_description, QAccessible::Description), "Description");
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    EXPECT_EQ(ScreenReaderText(m_description), "Описание: zrva.so");
    EXPECT_EQ(ScreenReaderText(m_description, QAccessible::Description), "Опис");
}

// A row stands for a name, not a file. Selecting either Twin row configures both Twin records, and
// the description comes from the later one. The empty-name case selects zrvbroken.so's row, whose
// name is also empty; it reaches the nameless loaded plug-in, and the broken record gets nothing.
TEST_F(SetPluginsDlgBarTest, ARowStandsForEveryPluginOfItsName) {
    struct Case {
        const char* name;
        const char* selectedFile;
        const char* description;  // the later plug-in's of that name
        int configured[4];        // calls per record, in load order
    } const cases[] = {
        // Two reporting the same name: both configured, the later describes.
        {"Twin", "zrvtwin1.so", "Описание: zrvtwin2.so", {1, 1, 0, 0}},
        // No name: matches every loaded plug-in without a name, never the
        // file that did not load.
        {"", "zrvbroken.so", "Описание: zrvnameless.so", {0, 0, 1, 0}},
    };
    AddPlugin("zrvtwin1.so", "Twin");
    AddPlugin("zrvtwin2.so", "Twin");
    AddPlugin("zrvnameless.so", "");
    AddBrokenFile("zrvbroken.so");
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selectedFile);
        // Rows are found by their file column because the display order is reversed; if a file
        // appeared twice, the last match would be used.
        int row = -1;
        for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
            if (File(i) == c.selectedFile) {
                row = i;
            }
        }
        ASSERT_GE(row, 0);
        // Counts are taken before each case because both cases share one page, so the first case's
        // calls would otherwise show up in the second.
        const int before[] = {ConfigureCalls(0), ConfigureCalls(1), ConfigureCalls(2)};
        Select(row);
        EXPECT_EQ(m_description->text(), QString::fromUtf8(c.description));
        m_configure->click();
        for (int record = 0; record < 3; ++record) {
            EXPECT_EQ(ConfigureCalls(record) - before[record], c.configured[record]) << record;
        }
    }
}

// With only a broken record, selecting its row enables Configure. No loaded plug-in has its empty
// name, so the description stays N/A, and the click neither calls anything nor shows the
// not-selected box.
TEST_F(SetPluginsDlgBarTest, ABrokenFileAloneShowsNoDescription) {
    AddBrokenFile("zrvbroken.so");
    Open();
    Select(0);
    EXPECT_TRUE(m_configure->isEnabled());
    EXPECT_EQ(m_description->text(), "N/A");
    m_configure->click();  // nothing loaded, nothing called
    EXPECT_EQ(NotSelectedBox(), nullptr);
}

// A 600-character name and a 499-character one share their first 499 characters. The long row must
// still reach only its own record, so the match must compare the whole name, not a prefix.
TEST_F(SetPluginsDlgBarTest, ALongNameStillMatchesItself) {
    const std::string name(600, 'x');
    AddPlugin("zrvlong.so", name.c_str());
    AddPlugin("zrvshort.so", std::string(499, 'x').c_str());
    Open();
    // Row 1 is zrvlong.so, the first added, because the order is reversed.
    Select(1);  // the long one
    EXPECT_EQ(m_description->text(), "Описание: zrvlong.so");
    m_configure->click();
    EXPECT_EQ(ConfigureCalls(0), 1);
    EXPECT_EQ(ConfigureCalls(1), 0);
}

TEST_F(SetPluginsDlgBarTest, FollowsTheInterfaceLanguageWithAccessibleNames) {
    Open();
    EXPECT_EQ(m_list->accessibleName(), "Plugins");
    EXPECT_EQ(m_configure->accessibleName(), "Configure");
    EXPECT_EQ(m_description->accessibleDescription(), "Description");

    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    EXPECT_EQ(m_list->headerItem()->text(0), "Назва");
    EXPECT_EQ(m_list->headerItem()->text(1), "Файл");
    EXPECT_EQ(m_configure->text(), "Налаштувати");
    EXPECT_EQ(m_list->accessibleName(), "Модулі");
    m_configure->click();
    ASSERT_NE(NotSelectedBox(), nullptr);
    EXPECT_EQ(NotSelectedBox()->text(), "Модуль не вибрано");
    NotSelectedBox()->close();
}

// The folder is writable only by its owner. zrvgood.so and zrvopen.so are copies of the built test
// library with owner-only write, then zrvopen.so also gets write for others. zrvtext.so holds
// plain bytes. Expected: two reason lines under the heading, one for each rejected file, and
// zrvgood.so loads and is not listed.
TEST_F(SetPluginsDlgBarTest, NamesEachFileNotLoadedWithItsReason) {
    Open();
    auto* note = Find<QLabel>("notLoaded");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isHidden());  // nothing was left out

    // A real plugins folder: one file other users may change, one that is
    // no library, one that loads.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("plugins"));
    const QString folder = m_dir.filePath("plugins");
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
    const QFile::Permissions library =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    for (const char* file : {"zrvgood.so", "zrvopen.so"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZRV_TEST_PLUGIN), folder + "/" + file));
        ASSERT_TRUE(QFile::setPermissions(folder + "/" + file, library));
    }
    ASSERT_TRUE(QFile::setPermissions(folder + "/zrvopen.so", library | QFile::WriteOther));
    QFile text(folder + "/zrvtext.so");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Long enough for the loader to read its header and say what is wrong.
    text.write(QByteArray(512, 'x'));
    text.close();
    // Anything the loader prints to stderr while rejecting files is captured and dropped.
    testing::internal::CaptureStderr();
    m_plugins.LoadPlugins(folder.toStdString(), 0);
    testing::internal::GetCapturedStderr();
    // Reopening rebuilds the rows and the note; the note pointer found before is used again, so
    // the page must update that same label rather than make a new one.
    Open();

    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->accessibleDescription(), "Plug-ins not loaded");
    EXPECT_EQ(ScreenReaderText(note), note->text());
    QStringList lines = note->text().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << note->text().toStdString();
    EXPECT_EQ(lines[0], "Plug-ins not loaded:");
    lines.removeFirst();
    // The reason lines are sorted so the checks do not depend on the order the folder was read.
    lines.sort();
    EXPECT_EQ(lines[0], "zrvopen.so: other users may change it");
    EXPECT_TRUE(lines[1].startsWith("zrvtext.so: it is not a library that can be loaded ("))
        << lines[1].toStdString();
    // For a file that is not a library, the loader's own message is kept in parentheses, ending
    // here with the system's invalid ELF header wording.
    EXPECT_TRUE(lines[1].endsWith("invalid ELF header)")) << lines[1].toStdString();

    StringTable::Instance().SetLanguage(StringTable::kRussian);
    EXPECT_EQ(note->accessibleDescription(), "Незагруженные модули");
    EXPECT_TRUE(note->text().contains("zrvopen.so: файл могут изменить другие пользователи"))
        << note->text().toStdString();
    StringTable::Instance().SetLanguage(StringTable::kUkrainian);
    EXPECT_EQ(note->accessibleDescription(), "Незавантажені модулі");
    EXPECT_TRUE(note->text().contains("zrvopen.so: файл можуть змінити інші користувачі"))
        << note->text().toStdString();
}

// Adds one not-loaded record for each problem kind. Each file name is built from the problem's
// integer value, so every name differs, and every record has the same detail text. The note is
// then checked in three languages.
TEST_F(SetPluginsDlgBarTest, EveryReasonIsSaidInEveryLanguage) {
    const PluginProblem problems[] = {
        PluginProblem::NotRegularFile,
        PluginProblem::OtherOwner,
        PluginProblem::WritableByOthers,
        PluginProblem::FolderOtherOwner,
        PluginProblem::FolderWritableByOthers,
        PluginProblem::Unreadable,
        PluginProblem::NotLoadable,
    };
    for (const PluginProblem problem : problems) {
        CPluginRec record;
        record.m_strFile = "zrv" + std::to_string(int(problem)) + ".so";
        record.m_problem = problem;
        record.m_strProblem = "DETAIL";
        m_plugins.Append(record);
    }
    Open();
    auto* note = Find<QLabel>("notLoaded");
    ASSERT_NE(note, nullptr);
    std::set<QString> seen;
    for (const int language :
         {StringTable::kEnglish, StringTable::kRussian, StringTable::kUkrainian}) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        const QStringList lines = note->text().split(u'\n');
        ASSERT_EQ(lines.size(), int(std::size(problems)) + 1) << note->text().toStdString();
        for (int i = 1; i < lines.size(); ++i) {
            const QString reason = lines[i].section(QStringLiteral(": "), 1);
            // Each reason must be longer than 8 characters, and because seen is shared across
            // languages, no reason text may repeat for any problem in any language.
            EXPECT_GT(reason.size(), 8) << lines[i].toStdString();
            EXPECT_TRUE(seen.insert(reason).second) << lines[i].toStdString();
            // The system's own words are kept where they are the reason.
            const bool detailed = i >= 6;
            EXPECT_EQ(reason.contains("DETAIL"), detailed) << lines[i].toStdString();
        }
    }
}

}  // namespace
