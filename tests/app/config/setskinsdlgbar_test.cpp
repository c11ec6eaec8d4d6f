/*
 * Exercises the skins settings page over a Skins folder that the SkinsFolderTest fixture fills
 * with sample skin files, with a manual clock behind the page's preview. MakePage builds a page,
 * sets the current skin path, then initialises it. Initialising reads the folder, fills the list,
 * marks and selects the row that matches the path, and sets up the preview clock. The static
 * helpers find the list, button and description by object name and turn rows into text; a row
 * counts as marked when its 16x16 icon has any pixel that is not fully transparent. Tests then
 * select rows, click Set as default, and compare the chosen path, the stored path, the description
 * and the preview's look.
 */
#include "app/config/setskinsdlgbar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "clock/roundclockstatic.h"
#include "model/manualclock.h"
#include "skinsfolder.h"

namespace {

// The expected description for Blue.xml; the two spaces after Description: are part of the
// expected text.
const char* const kBlueText = "Name: Blue\nAuthor: Ann\nDescription:  Blue hands on a round face.";
// The text for a skin whose file supplies no fields: each field shows n/a, unlike the page's plain
// N/A when no row is selected.
const char* const kDefaultText = "Name: n/a\nAuthor: n/a\nDescription:  n/a";

class SkinsPageTest : public SkinsFolderTest {
protected:
    // A page over the current Skins folder with `skinPath` as the current skin.
    std::unique_ptr<CSetSkinsDlgBar> MakePage(const QString& skinPath) {
        // Every page a test makes drives its preview from the one fixture clock, which outlives
        // the pages because they are locals inside each test.
        auto page = std::make_unique<CSetSkinsDlgBar>(m_clock);
        // The path is set before Initialise because Initialise uses it to choose the marked and
        // selected row.
        page->SetSkinPath(skinPath);
        page->Initialise();
        return page;
    }

    static QListWidget* List(const CSetSkinsDlgBar& page) {
        return page.findChild<QListWidget*>(QStringLiteral("skinList"));
    }
    static QPushButton* SetDefaultButton(const CSetSkinsDlgBar& page) {
        return page.findChild<QPushButton*>(QStringLiteral("setDefaultButton"));
    }
    static QString Description(const CSetSkinsDlgBar& page) {
        return page.findChild<QLabel*>(QStringLiteral("description"))->text();
    }

    static QStringList Rows(const CSetSkinsDlgBar& page) {
        QStringList rows;
        for (int i = 0; i < List(page)->count(); ++i) {
            rows << List(page)->item(i)->text();
        }
        return rows;
    }

    // Whether the row's image has any visible pixel (unmarked rows keep an
    // empty image of the same size).
    static bool ShowsMark(const QListWidgetItem* item) {
        const QImage image = item->icon().pixmap(16, 16).toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    static QStringList MarkedRows(const CSetSkinsDlgBar& page) {
        QStringList marked;
        for (int i = 0; i < List(page)->count(); ++i) {
            if (ShowsMark(List(page)->item(i))) {
                marked << List(page)->item(i)->text();
            }
        }
        return marked;
    }

    static QStringList SelectedRows(const CSetSkinsDlgBar& page) {
        QStringList selected;
        for (const QListWidgetItem* item : List(page)->selectedItems()) {
            selected << item->text();
        }
        return selected;
    }

    // Exactly one row must match the full text; ClearAndSelect replaces any earlier selection, so
    // the page sees one selected row.
    static void Select(const CSetSkinsDlgBar& page, const QString& row) {
        const QList<QListWidgetItem*> found = List(page)->findItems(row, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << row.toStdString();
        List(page)->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
    }

    ManualClock m_clock;
};

// Each skin shows its own name; a skin whose file gives none shows the file's
// name, and skins of the same name are told apart by their files.
TEST_F(SkinsPageTest, ListsTheXmlFilesOfTheSkinsFolderByTheirNames) {
    // twin.XML is listed, so the .xml extension is matched regardless of case.
    AddSkin("Twin.xml", "twin.XML");
    AddSkin("Empty.xml");
    AddSkin("Blue.xml");
    // Not skins: another extension, a folder, a link to nothing.
    AddSkin("Blue.xml", "Blue.xml.bak");
    AddSkin("Blue.xml", "notes.txt");
    ASSERT_TRUE(QDir().mkdir("Skins/Folder.xml"));
    // Dead.xml is a link whose target does not exist; like the folder named Folder.xml, it must
    // not become a row.
    ASSERT_TRUE(QFile::link("Skins/Missing.bmp", "Skins/Dead.xml"));

    const auto page = MakePage(QString());
    // Two skins named Blue get their file names in parentheses to tell them apart, and Empty.xml,
    // which gives no name, is shown by its file name.
    EXPECT_EQ(Rows(*page), QStringList({"Blue (Blue.xml)", "Blue (twin.XML)", "Empty.xml"}));
    ASSERT_EQ(page->Skins().Count(), 3);
    // The skin store keeps its own order: index 2 is a Blue skin even though the first two rows
    // are the Blues.
    EXPECT_EQ(page->Skins().At(2).m_strName, "Blue");
    EXPECT_EQ(page->SkinFolder(), QDir::current().absoluteFilePath("Skins"));
}

TEST_F(SkinsPageTest, WithoutASkinsFolderTheListIsEmpty) {
    // Without the folder there are no rows, so even a path to Blue.xml marks nothing, the
    // description is N/A and the button stays disabled.
    ASSERT_TRUE(QDir().rmdir("Skins"));
    const auto page = MakePage(SkinPath("Blue.xml"));
    EXPECT_EQ(List(*page)->count(), 0);
    EXPECT_EQ(Description(*page), "N/A");
    EXPECT_FALSE(SetDefaultButton(*page)->isEnabled());
}

// Path matching ignores case in both folder and file name but needs the full path. The relative
// Skins/Empty.xml, the bare skin.xml and a same-named file in another folder all mark nothing.
// When a row is marked it is also selected, and the button is enabled.
TEST_F(SkinsPageTest, MarksAndSelectsTheCurrentSkin) {
    AddSkin("Blue.xml");
    AddSkin("Empty.xml");
    const QString home = QDir::currentPath();
    struct Case {
        const char* name;
        QString skinPath;
        const char* marked;  // nullptr: no row
    } const cases[] = {
        {"exact path", SkinPath("Empty.xml"), "Empty.xml"},
        {"upper-cased path", SkinPath("Empty.xml").toUpper(), "Empty.xml"},
        {"lower-case folder", home + "/skins/empty.xml", "Empty.xml"},
        {"default name", "skin.xml", nullptr},
        {"relative path", "Skins/Empty.xml", nullptr},
        {"other folder", home + "/Other/Empty.xml", nullptr},
        {"empty", QString(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = MakePage(c.skinPath);
        const QStringList expected = c.marked ? QStringList{c.marked} : QStringList{};
        EXPECT_EQ(MarkedRows(*page), expected);
        EXPECT_EQ(SelectedRows(*page), expected);
        EXPECT_EQ(SetDefaultButton(*page)->isEnabled(), c.marked != nullptr);
        // Empty.xml supplies no fields, so a marked selection of it shows n/a in every field.
        EXPECT_EQ(Description(*page), c.marked ? kDefaultText : "N/A");
        // Showing the page never changes the path.
        EXPECT_EQ(page->SkinPath(), c.skinPath);
    }
}

// On a file system that tells case apart, Blue.xml and BLUE.xml are two files and two rows; an
// exact spelling in the path wins over a case-insensitive match.
TEST_F(SkinsPageTest, NamesThatDifferOnlyInCaseAreTwoSkins) {
    AddSkin("Blue.xml");
    AddSkin("Twin.xml", "BLUE.xml");
    const auto page = MakePage(SkinPath("blue.xml"));
    // The path matches neither spelling exactly: the first in the list is marked.
    EXPECT_EQ(MarkedRows(*page), QStringList({"Blue (BLUE.xml)"}));

    const auto exact = MakePage(SkinPath("Blue.xml"));
    EXPECT_EQ(MarkedRows(*exact), QStringList({"Blue (Blue.xml)"}));
    EXPECT_EQ(Description(*exact), kBlueText);
    // Selecting the other row shows BLUE.xml's own description, which differs in author and text,
    // so the description follows the file and not the shared name.
    Select(*exact, "Blue (BLUE.xml)");
    EXPECT_EQ(Description(*exact), "Name: Blue\nAuthor: Bob\nDescription:  The other Blue.");
}

TEST_F(SkinsPageTest, SkinsWithTheSameNameAreListedSeparately) {
    AddSkin("Blue.xml");
    AddSkin("Twin.xml");
    const auto page = MakePage(QString());
    EXPECT_EQ(Rows(*page), QStringList({"Blue (Blue.xml)", "Blue (Twin.xml)"}));
    Select(*page, "Blue (Twin.xml)");
    EXPECT_EQ(Description(*page), "Name: Blue\nAuthor: Bob\nDescription:  The other Blue.");
    // ChosenSkinPath follows the selection and gives the full path of the file behind the row.
    EXPECT_EQ(page->ChosenSkinPath(), SkinPath("Twin.xml"));
    Select(*page, "Blue (Blue.xml)");
    EXPECT_EQ(Description(*page), kBlueText);
}

// Rows are sorted by shown name without regard to case: a-first.xml, Blue, cedar. A plain
// code-point sort would put Blue before a-first.xml.
TEST_F(SkinsPageTest, SkinsAreListedByNameWhateverTheirFilesAreCalled) {
    AddSkin("Empty.xml", "a-first.xml");
    AddSkin("Blue.xml", "z-last.xml");
    // A minimal skin file that supplies only a name.
    const QString named = QStringLiteral("<xml><General><Name>cedar</Name></General></xml>");
    QFile cedar("Skins/b.xml");
    ASSERT_TRUE(cedar.open(QIODevice::WriteOnly));
    cedar.write(named.toUtf8());
    cedar.close();
    const auto page = MakePage(QString());
    EXPECT_EQ(Rows(*page), QStringList({"a-first.xml", "Blue", "cedar"}));
}

TEST_F(SkinsPageTest, TextsFollowTheInterfaceLanguage) {
    AddSkin("Blue.xml");
    const auto page = MakePage(SkinPath("Blue.xml"));
    auto* group = page->findChild<QGroupBox*>("skinsGroup");
    EXPECT_EQ(group->title(), "Skins");
    EXPECT_EQ(SetDefaultButton(*page)->text(), "Set as default");
    EXPECT_EQ(Description(*page), kBlueText);

    for (int language : {StringTable::kRussian, StringTable::kUkrainian}) {
        SCOPED_TRACE(language);
        StringTable::Instance().SetLanguage(language);
        // Expected texts come from the language's resource rather than fixed strings, so the test
        // follows the translation files.
        const QJsonObject strings = StringTable::Resource(language).value("strings").toObject();
        EXPECT_EQ(group->title(), strings.value("149").toString());
        EXPECT_EQ(SetDefaultButton(*page)->text(), strings.value("150").toString());
        // The translated format, filled in order.
        QString format = strings.value("148").toString();
        for (const char* value : {"Blue", "Ann", "Blue hands on a round face."}) {
            // Each %s in turn is replaced by the name, the author and the description, in that
            // order.
            format.replace(format.indexOf(QStringLiteral("%s")), 2, QString::fromLatin1(value));
        }
        EXPECT_EQ(Description(*page), format);
    }
}

TEST_F(SkinsPageTest, SetAsDefaultStoresThePathOfTheSkinFile) {
    AddSkin("Blue.xml");
    AddSkin("Empty.xml");
    const auto page = MakePage(SkinPath("Blue.xml"));
    QPushButton* button = SetDefaultButton(*page);

    List(*page)->clearSelection();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(Description(*page), "N/A");
    page->OnSetDefault();  // nothing selected: nothing changes
    EXPECT_EQ(page->SkinPath(), SkinPath("Blue.xml"));
    // After clearSelection the mark stays on Blue: the mark follows the stored path, not the
    // selection.
    EXPECT_EQ(MarkedRows(*page), QStringList({"Blue"}));

    Select(*page, "Empty.xml");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    // The stored path is absolute, built from the Skins folder under the current folder.
    EXPECT_EQ(page->SkinPath(), QDir::currentPath() + "/Skins/Empty.xml");
    EXPECT_TRUE(QFileInfo(page->SkinPath()).isFile());
    EXPECT_EQ(MarkedRows(*page), QStringList({"Empty.xml"}));
    // After storing, the button is disabled even though Empty.xml is marked, whereas on a freshly
    // made page a marked, selected row leaves it enabled.
    EXPECT_FALSE(button->isEnabled());

    // The stored path marks the same skin the next time the page opens.
    const auto again = MakePage(page->SkinPath());
    EXPECT_EQ(MarkedRows(*again), QStringList({"Empty.xml"}));
}

// Broken.xml must still appear, under its file name, with name and clock skin set to n/a and
// colours and sizes equal to a default CSkinContext.
TEST_F(SkinsPageTest, ABrokenSkinIsListedWithDefaultsAndReported) {
    AddSkin("Blue.xml");
    AddSkin("Broken.xml");
    // The bytes are read before any page exists, so the end of the test can prove that the page
    // wrote nothing.
    const QByteArray brokenBytes = [] {
        QFile file("Skins/Broken.xml");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const qint64 blueSize = QFileInfo("Skins/Blue.xml").size();
    {
        const auto page = MakePage(QString());
        EXPECT_EQ(Rows(*page), QStringList({"Blue", "Broken.xml"}));
        const CSkinContext* broken = page->Skins().FindByFileName("Broken.xml");
        ASSERT_NE(broken, nullptr);
        const CSkinContext defaults;
        EXPECT_EQ(broken->m_strName, "n/a");
        EXPECT_EQ(broken->m_strClockSkin, "n/a");
        EXPECT_EQ(broken->m_clrHands, defaults.m_clrHands);
        EXPECT_EQ(broken->m_nHourSize, defaults.m_nHourSize);
        Select(*page, "Broken.xml");
        EXPECT_EQ(Description(*page), kDefaultText);

        // The message waits until the page is on screen, and comes once.
        EXPECT_EQ(page->findChild<QMessageBox*>("ErrorBox"), nullptr);
        page->show();
        page->hide();
        page->show();
        // Showing, hiding and showing again must not add a second box.
        ASSERT_EQ(page->findChildren<QMessageBox*>("ErrorBox").size(), 1);
        const auto* box = page->findChild<QMessageBox*>("ErrorBox");
        EXPECT_TRUE(box->text().startsWith("Unable to load file:"));
        EXPECT_TRUE(box->text().contains(SkinPath("Broken.xml")));
        // Only the broken file is reported, not the good one next to it.
        EXPECT_FALSE(box->text().contains("Blue.xml"));
    }
    // The page only reads skins: neither file was written back.
    QFile broken("Skins/Broken.xml");
    ASSERT_TRUE(broken.open(QIODevice::ReadOnly));
    EXPECT_EQ(broken.readAll(), brokenBytes);
    EXPECT_EQ(QFileInfo("Skins/Blue.xml").size(), blueSize);
}

TEST_F(SkinsPageTest, GoodSkinsRaiseNoError) {
    AddSkin("Blue.xml");
    const auto page = MakePage(QString());
    page->show();
    EXPECT_EQ(page->findChild<QMessageBox*>("ErrorBox"), nullptr);
}

TEST_F(SkinsPageTest, ThePreviewTakesTheSelectedSkinsLook) {
    AddSkin("Blue.xml");
    AddSkin("Twin.xml");
    AddSkin("Empty.xml");
    // Blue's face; Lost names one that is not there, the others name none.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(ZRV_TEST_DATA "/clock/roundface.bmp"), "Skins/Face.bmp"));
    QFile lost("Skins/Lost.xml");
    ASSERT_TRUE(lost.open(QIODevice::WriteOnly));
    lost.write(
        "<xml><General><Name>Lost</Name></General>"
        "<AnalogClock><Skin>Skins/Missing.bmp</Skin></AnalogClock></xml>");
    lost.close();
    // A reference clock records the built-in face and the face loaded from Face.bmp, so the
    // preview can be compared image for image.
    CRoundClockStatic reference(m_clock);
    const QImage builtIn = reference.Face();
    ASSERT_TRUE(reference.SetSkin("Skins/Face.bmp", 0, 0));
    const QImage roundFace = reference.Face();
    ASSERT_NE(builtIn, roundFace);

    const auto page = MakePage(QString());
    CRoundClockStatic* clock = page->PreviewClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock, page->findChild<CRoundClockStatic*>("clock"));
    EXPECT_TRUE(clock->IsCreated());
    EXPECT_EQ(clock->Face(), builtIn);
    // Before any selection the preview holds these values; the background stays 0x818080 for every
    // skin below.
    EXPECT_EQ(clock->Look().m_clrHands, 0xA0A0A0u);
    EXPECT_EQ(clock->Look().m_clrBack, 0x818080u);

    struct Case {
        const char* row;
        std::uint32_t hands, minute, second, date;
        int handType;
        bool hands3D, datePresent, secondPresent;
        QPoint datePos;
        int secondSize, minuteSize, hourSize;
        // face is a reference to one of the two images taken from the reference clock.
        const QImage& face;
    } const cases[] = {
        // Sizes 100, 100 and 5 are clamped to 80, 70 and 10; the minute hand
        // takes the hands colour.
        {"Blue (Blue.xml)",
         0xF02010,
         0xF02010,
         0x2010F0,
         0x00FF00,
         2,
         false,
         true,
         false,
         {90, 70},
         80,
         70,
         10,
         roundFace},
        // A face that cannot be loaded leaves the clock with the face it has.
        {"Lost",
         0xA0A0A0,
         0xA0A0A0,
         0xA0A0A0,
         0x000000,
         1,
         true,
         false,
         true,
         {76, 100},
         57,
         57,
         37,
         roundFace},
        // Hour 100 becomes 60, sizes 5 become 10; no face named: the clock's own.
        {"Blue (Twin.xml)",
         0xA0A0A0,
         0xA0A0A0,
         0xA0A0A0,
         0x000000,
         1,
         true,
         false,
         true,
         {76, 100},
         10,
         10,
         60,
         builtIn},
        {"Empty.xml",
         0xA0A0A0,
         0xA0A0A0,
         0xA0A0A0,
         0x000000,
         1,
         true,
         false,
         true,
         {76, 100},
         57,
         57,
         37,
         builtIn},
    };
    // The cases run in order on one page, and the order matters. Lost comes right after Blue, so
    // its failed face load leaves Blue's round face in place. Twin and Empty name no face and
    // bring back the built-in one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Select(*page, c.row);
        const CAnalogClockPainter& look = clock->Look();
        EXPECT_EQ(look.m_clrHands, c.hands);
        EXPECT_EQ(look.m_clrMinuteHand, c.minute);
        EXPECT_EQ(look.m_clrSecondHand, c.second);
        EXPECT_EQ(look.m_clrDate, c.date);
        EXPECT_EQ(look.m_nHandType, c.handType);
        EXPECT_EQ(look.m_b3DHands, c.hands3D);
        EXPECT_EQ(look.m_bDatePresent, c.datePresent);
        EXPECT_EQ(look.m_bSecondPresent, c.secondPresent);
        EXPECT_EQ(look.m_ptDate, c.datePos);
        EXPECT_EQ(look.m_nSecondSize, c.secondSize);
        EXPECT_EQ(look.m_nMinuteSize, c.minuteSize);
        EXPECT_EQ(look.m_nHourSize, c.hourSize);
        EXPECT_EQ(clock->Face(), c.face);
        EXPECT_EQ(look.m_clrBack, 0x818080u);
    }
}

// Initialising again rereads the folder and picks up Empty.xml, keeps the mark from the stored
// path, and reuses the same preview clock rather than adding a second one.
TEST_F(SkinsPageTest, InitialisingAgainRereadsTheFolderWithTheSamePreview) {
    AddSkin("Blue.xml");
    const auto page = MakePage(SkinPath("Blue.xml"));
    CRoundClockStatic* clock = page->PreviewClock();
    AddSkin("Empty.xml");
    page->Initialise();
    EXPECT_EQ(Rows(*page), QStringList({"Blue", "Empty.xml"}));
    EXPECT_EQ(page->Skins().Count(), 2);
    EXPECT_EQ(MarkedRows(*page), QStringList({"Blue"}));
    EXPECT_EQ(page->PreviewClock(), clock);
    EXPECT_EQ(page->findChildren<CRoundClockStatic*>().size(), 1);
}

// The program's own skin (the program folder's skin.xml) comes first, under
// its name, so the user can always go back to it; "skin.xml", the setting's
// default, is its path.
TEST_F(SkinsPageTest, TheProgramsDefaultSkinIsListedFirstUnderItsName) {
    AddSkin("Blue.xml");
    AddSkin("Empty.xml");
    AddSkin("Blue.xml", "Azure.xml");
    // The program's skin.xml is expected in the current folder, as programFile and the removal
    // below show.
    SetDefaultSkin(QStringLiteral(ZRV_RES_DIR "/skin.xml"));
    const QString slate =
        "Name: Slate\nAuthor: Zorvane\nDescription:  A slate clock face with diamond hands on "
        "cool grey panels.";
    const QString programFile = QDir::current().absoluteFilePath("skin.xml");
    struct Case {
        const char* name;
        QString skinPath;
        const char* marked;
    } const cases[] = {
        {"the setting's default", "skin.xml", "Slate"},
        {"its full path", programFile, "Slate"},
        {"its full path upper-cased", programFile.toUpper(), "Slate"},
        {"another skin", SkinPath("Empty.xml"), "Empty.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto page = MakePage(c.skinPath);
        EXPECT_EQ(Rows(*page),
                  QStringList({"Slate", "Blue (Azure.xml)", "Blue (Blue.xml)", "Empty.xml"}));
        EXPECT_EQ(MarkedRows(*page), QStringList({c.marked}));
        EXPECT_EQ(SelectedRows(*page), QStringList({c.marked}));
    }

    // Chosen, it is named as the setting names it, with its own description
    // and the clock's own face.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(ZRV_TEST_DATA "/clock/roundface.bmp"), "Skins/Face.bmp"));
    const auto page = MakePage(SkinPath("Blue.xml"));
    const QImage blueFace = page->PreviewClock()->Face();
    ASSERT_EQ(SelectedRows(*page), QStringList({"Blue (Blue.xml)"}));
    Select(*page, "Slate");
    EXPECT_EQ(Description(*page), slate);
    EXPECT_NE(page->PreviewClock()->Face(), blueFace);
    // The chosen path is the setting's bare value skin.xml, not an absolute path, and Set as
    // default stores that same value.
    EXPECT_EQ(page->ChosenSkinPath(), "skin.xml");
    SetDefaultButton(*page)->click();
    EXPECT_EQ(page->SkinPath(), "skin.xml");
    EXPECT_EQ(MarkedRows(*page), QStringList({"Slate"}));

    // Without the file there is no such row.
    ASSERT_TRUE(QFile::remove("skin.xml"));
    // With the file gone, Initialise drops the Slate row.
    page->Initialise();
    EXPECT_EQ(Rows(*page), QStringList({"Blue (Azure.xml)", "Blue (Blue.xml)", "Empty.xml"}));
}

// OK takes the skin selected in the list, whether or not it was made the
// default; with nothing selected the skin stays as it was.
TEST_F(SkinsPageTest, TheChosenSkinIsTheSelectedOne) {
    AddSkin("Blue.xml");
    AddSkin("Empty.xml");
    const auto page = MakePage(SkinPath("Blue.xml"));
    EXPECT_EQ(page->ChosenSkinPath(), SkinPath("Blue.xml"));
    Select(*page, "Empty.xml");
    EXPECT_EQ(page->ChosenSkinPath(), SkinPath("Empty.xml"));
    EXPECT_EQ(page->SkinPath(), SkinPath("Blue.xml")) << "the mark has not moved";
    List(*page)->clearSelection();
    EXPECT_EQ(page->ChosenSkinPath(), SkinPath("Blue.xml"));

    // A skin path the list does not hold stays when nothing is selected.
    const auto elsewhere = MakePage("/srv/skins/Other.xml");
    EXPECT_EQ(elsewhere->ChosenSkinPath(), "/srv/skins/Other.xml");
}

}  // namespace
