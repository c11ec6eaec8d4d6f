// The notifier and sticker pages: the list with the default mark, the
// preview of the selection, "Set as default" and the default name, on lists
// made here and on the skins the program ships.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "desktop/desktopskins.h"
#include "desktop/pages/previewstatic.h"
#include "desktop/pages/setnotifiersdlgbar.h"
#include "desktop/pages/setstickersdlgbar.h"
#include "strings/stringtable.h"

namespace {

// Every skin made by the typed tests loads this same fixture bitmap.
const std::string kBitmap = ZRV_TEST_DATA "/desktop/pages/preview.bmp";

// Pairs a page type with the skin context type it lists, so that one typed suite covers both
// pages.
template <typename Page, typename Context>
struct Twin {
    using PageType = Page;
    using ContextType = Context;
};
using NotifierTwin = Twin<CSetNotifiersDlgBar, CTBNotifierContext>;
using StickerTwin = Twin<CSetStickersDlgBar, CWPStickerContext>;

// Typed fixture: Page and Context are taken from the Twin under test.
template <typename T>
class SkinListPage : public ::testing::Test {
protected:
    using Page = typename T::PageType;
    using Context = typename T::ContextType;

    // StringTable is one shared instance, and TextsFollowTheInterfaceLanguage switches its
    // language, so English is set back after every test.
    void TearDown() override { StringTable::Instance().SetLanguage(StringTable::kEnglish); }

    // One skin per name, with the given default flags.
    void MakeSkins(const std::vector<std::string>& names, const std::vector<int>& flags) {
        // flags must have at least as many entries as names, since flags[i] is read for each name.
        // Clearing first lets one test build a second list.
        m_skins.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            auto skin = std::make_unique<Context>(kBitmap);
            skin->m_strName = names[i];
            skin->m_bDefault = flags[i];
            // Told apart in the preview by their profile paths.
            skin->m_strProfilePath = "skin" + std::to_string(i);
            m_skins.push_back(std::move(skin));
        }
    }

    // The skin list and the settings name are handed over before Initialise, and the tests read
    // the page only after Initialise has run.
    std::unique_ptr<Page> Open(const std::string& settingsName = "n/a") {
        auto page = std::make_unique<Page>();
        page->SetSkinList(m_skins);
        page->SetDefaultName(settingsName);
        page->Initialise();
        return page;
    }

    static QListWidget* List(Page& page) {
        // The "template" keyword is needed because Page is a dependent type and findChild is a
        // member template.
        return page.template findChild<QListWidget*>(QStringLiteral("skinList"));
    }
    static QPushButton* Button(Page& page) {
        return page.template findChild<QPushButton*>(QStringLiteral("setDefaultButton"));
    }
    // Gives "(none)" when the preview has no context, so every check can compare strings.
    static std::string Shown(Page& page) {
        const CBaseStaticContext* shown = page.Preview()->Context();
        return shown != nullptr ? shown->m_strProfilePath : std::string("(none)");
    }
    static void Select(Page& page, int row) {
        // ClearAndSelect makes the row both current and the only selection.
        List(page)->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    // Reads m_bDefault from the test's own skins, to prove the page leaves them as they were.
    std::vector<int> DocumentFlags() const {
        std::vector<int> flags;
        for (const auto& skin : m_skins) {
            flags.push_back(skin->m_bDefault);
        }
        return flags;
    }

    std::vector<std::unique_ptr<Context>> m_skins;
};

using Twins = ::testing::Types<NotifierTwin, StickerTwin>;
// Each TYPED_TEST below runs once for the notifier page and once for the sticker page.
TYPED_TEST_SUITE(SkinListPage, Twins);

TYPED_TEST(SkinListPage, WithoutSkinsShowsAnEmptyPage) {
    // With no skins, the settings name stays as the default name and Commit still succeeds.
    auto page = this->Open("Old Choice");
    EXPECT_EQ(this->List(*page)->count(), 0);
    EXPECT_EQ(page->Preview()->Context(), nullptr);
    EXPECT_FALSE(page->Preview()->HasBitmap());
    EXPECT_FALSE(this->Button(*page)->isEnabled());
    EXPECT_EQ(page->DefaultName(), "Old Choice");
    EXPECT_TRUE(page->Commit());
}

TYPED_TEST(SkinListPage, ListsTheSkinsWithTheMarkAndShowsTheLast) {
    // Only Beta carries the default flag, and it also matches the settings name.
    this->MakeSkins({"Alpha", "Beta", "Gamma"}, {0, 1, 0});
    auto page = this->Open("Beta");
    QListWidget* list = this->List(*page);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Gamma"));
    // Row 1 alone is marked, shown both as an icon and as the accessible description.
    EXPECT_EQ(page->MarkedRows(), QList<int>{1});
    EXPECT_FALSE(list->item(1)->icon().isNull());
    EXPECT_EQ(list->item(1)->data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("Default"));
    EXPECT_TRUE(list->item(0)->data(Qt::AccessibleDescriptionRole).toString().isEmpty());
    EXPECT_EQ(page->DefaultName(), "Beta");
    // With nothing selected, the preview shows the last skin of the list, "skin2", and the button
    // stays disabled.
    EXPECT_EQ(this->Shown(*page), "skin2");
    EXPECT_TRUE(page->Preview()->HasBitmap());
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(this->Button(*page)->isEnabled());
}

TYPED_TEST(SkinListPage, TakesTheLastMarkedNameAndKeepsTheSettingsNameWithoutOne) {
    // Two skins share the default name: both are marked.
    this->MakeSkins({"Same", "Other", "Same"}, {1, 0, 1});
    // Both rows named "Same" are marked, and "Same" stays the default name.
    auto page = this->Open("Same");
    EXPECT_EQ(page->MarkedRows(), (QList<int>{0, 2}));
    EXPECT_EQ(page->DefaultName(), "Same");

    // The settings name no listed skin carries stays until the user chooses.
    this->MakeSkins({"Alpha", "Beta"}, {0, 0});
    // No listed skin carries this settings name, so no row is marked and the name is kept.
    auto unmarked = this->Open("Removed Skin");
    EXPECT_TRUE(unmarked->MarkedRows().isEmpty());
    EXPECT_EQ(unmarked->DefaultName(), "Removed Skin");
}

TYPED_TEST(SkinListPage, SelectionEnablesTheButtonAndShowsTheLastSkinOfThatName) {
    // A selected row previews the last skin with that row's name: row 0, "Same", shows skin2
    // rather than skin0.
    this->MakeSkins({"Same", "Other", "Same", "Last"}, {0, 0, 0, 0});
    auto page = this->Open();
    this->Select(*page, 1);
    EXPECT_TRUE(this->Button(*page)->isEnabled());
    EXPECT_EQ(this->Shown(*page), "skin1");
    // The first "Same" row shows the last skin called "Same".
    this->Select(*page, 0);
    EXPECT_EQ(this->Shown(*page), "skin2");
    // Clearing the selection disables the button but leaves the last preview in place.
    this->List(*page)->clearSelection();
    EXPECT_FALSE(this->Button(*page)->isEnabled());
    EXPECT_EQ(this->Shown(*page), "skin2");
}

TYPED_TEST(SkinListPage, SetAsDefaultMovesTheMarkWithoutTouchingTheDocument) {
    // Rows 1 and 3 share the name "Beta".
    this->MakeSkins({"Alpha", "Beta", "Gamma", "Beta"}, {1, 0, 0, 0});
    const std::vector<int> before = this->DocumentFlags();
    auto page = this->Open("Alpha");
    this->Select(*page, 1);
    // Clicking with row 1 selected makes "Beta" the default name on the page.
    this->Button(*page)->click();

    EXPECT_EQ(page->DefaultName(), "Beta");
    // The mark goes on the chosen row only; both skins called "Beta" count.
    EXPECT_EQ(page->MarkedRows(), QList<int>{1});
    // DefaultFlags gives 1 for every skin carrying the default name, so both Beta skins count
    // while only the chosen row shows the mark.
    EXPECT_EQ(page->DefaultFlags(), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_FALSE(this->Button(*page)->isEnabled());
    // Cancel must find the document's skins as they were.
    EXPECT_EQ(this->DocumentFlags(), before);
    // Commit succeeds and still leaves the document's flags unchanged.
    EXPECT_TRUE(page->Commit());
    EXPECT_EQ(this->DocumentFlags(), before);
}

TYPED_TEST(SkinListPage, TextsFollowTheInterfaceLanguage) {
    this->MakeSkins({"Alpha"}, {1});
    auto page = this->Open();
    // The group title's string id depends on the page type, and both texts are read from the table
    // rather than written out here.
    const bool notifiers = std::is_same_v<typename TestFixture::Page, CSetNotifiersDlgBar>;
    const int groupId = notifiers ? 18 : 19;
    auto* group = page->template findChild<QGroupBox*>(QStringLiteral("group"));
    StringTable& strings = StringTable::Instance();
    EXPECT_EQ(group->title(), strings.Get(groupId));
    EXPECT_EQ(this->Button(*page)->text(), QStringLiteral("Set as default"));
    EXPECT_EQ(page->Preview()->Text(), strings.Get(151));
    EXPECT_TRUE(page->Preview()->Text().startsWith(QStringLiteral("This is a test message.")));

    // After the switch, every text is expected to follow without reopening the page, including the
    // mark's accessible description.
    ASSERT_TRUE(strings.SetLanguage(StringTable::kUkrainian));
    EXPECT_EQ(group->title(), strings.Get(groupId));
    EXPECT_EQ(this->Button(*page)->text(), strings.Get(150));
    EXPECT_NE(this->Button(*page)->text(), QStringLiteral("Set as default"));
    EXPECT_EQ(page->Preview()->Text(), strings.Get(151));
    EXPECT_EQ(this->List(*page)->item(0)->data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("За замовчуванням"));
}

TYPED_TEST(SkinListPage, EveryControlHasAnAccessibleName) {
    auto page = this->Open();
    // The three controls are cast to QWidget* so that they fit in one initializer list.
    for (QWidget* control :
         {static_cast<QWidget*>(this->List(*page)), static_cast<QWidget*>(this->Button(*page)),
          static_cast<QWidget*>(page->Preview())}) {
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
}

// The skins the program ships, read as the document reads them.
TEST(ShippedSkins, PreviewOnThePages) {
    // Loads the skins from the program's resource folder, found relative to the test data folder.
    DesktopSkins skins(ZRV_TEST_DATA "/../../res");
    // "Sky Note" is the settings name for notifiers and "n/a" the one for stickers.
    skins.SetDefaultNames("Sky Note", "n/a");
    skins.LoadNotifierSkins();
    skins.LoadStickerSkins();
    ASSERT_EQ(skins.NotifierSkins().size(), 2u);
    ASSERT_EQ(skins.StickerSkins().size(), 2u);

    CSetNotifiersDlgBar notifiers;
    notifiers.SetSkinList(skins.NotifierSkins());
    notifiers.SetDefaultName("Sky Note");
    notifiers.Initialise();
    EXPECT_EQ(notifiers.DefaultName(), "Sky Note");
    // Exactly one notifier row is marked, and its text is "Sky Note".
    ASSERT_EQ(notifiers.MarkedRows().size(), 1);
    auto* list = notifiers.findChild<QListWidget*>(QStringLiteral("skinList"));
    EXPECT_EQ(list->item(notifiers.MarkedRows().first())->text(), QStringLiteral("Sky Note"));
    EXPECT_TRUE(notifiers.Preview()->HasBitmap());

    CSetStickersDlgBar stickers;
    stickers.SetSkinList(skins.StickerSkins());
    stickers.SetDefaultName("n/a");
    stickers.Initialise();
    // "n/a" matches no sticker, so no row is marked and the name is kept.
    EXPECT_TRUE(stickers.MarkedRows().isEmpty());
    EXPECT_EQ(stickers.DefaultName(), "n/a");
    ASSERT_TRUE(stickers.Preview()->HasBitmap());

    // The shipped stickers draw their text inside the bitmap: the preview
    // differs from the bare bitmap there.
    const QImage bare = stickers.Preview()->Bitmap();
    // QImage equality compares the pixels, so the two differ only if text was drawn into the
    // decorated copy.
    EXPECT_NE(stickers.Preview()->DecoratedBitmap(), bare);

    // Choosing a sticker changes the page, never the loaded skins.
    const int row = 1;
    auto* stickerList = stickers.findChild<QListWidget*>(QStringLiteral("skinList"));
    stickerList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    // OnSetDefault is called directly, once row 1 is current and selected.
    stickers.OnSetDefault();
    EXPECT_EQ(stickers.DefaultName(), stickerList->item(row)->text().toStdString());
    // Each loaded sticker keeps m_bDefault at 0 after the page's choice.
    for (const auto& skin : skins.StickerSkins()) {
        EXPECT_EQ(skin->m_bDefault, 0);
    }
}

}  // namespace
