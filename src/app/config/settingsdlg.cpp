/*
 * The configuration dialog: a list of eleven pages on the left, a banner and the stacked pages on
 * the right, OK and Cancel below. The constructor hands each page its values from the
 * CSettingsCopy and initialises it; the current list row picks the stacked page and the banner
 * text. accept runs the pages' commits in order, stops at the first refusal and shows that page;
 * only when all pass does ReadPages write the pages' values into the copy. The wallpaper page
 * edits m_wallpaperCopy, which reaches the copy only in ReadPages, and ReadPages is called only
 * from accept.
 */
#include "app/config/settingsdlg.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/config/qstringdialog.h"
#include "app/config/setaccountdlgbar.h"
#include "app/config/setcommondlgbar.h"
#include "app/config/setpluginsdlgbar.h"
#include "app/config/setskinsdlgbar.h"
#include "app/config/setsounddlgbar.h"
#include "clock/pages/setosddlgbar.h"
#include "clock/pages/settimeformatdlgbar.h"
#include "desktop/desktopskins.h"
#include "desktop/pages/setnotifiersdlgbar.h"
#include "desktop/pages/setstickersdlgbar.h"
#include "desktop/pages/setwallpaperdlgbar.h"
#include "strings/stringtable.h"

namespace {

// The list entries' string ids, in page order; 0 for a page named by its own
// dialog texts.
constexpr int kEntryIds[CSettingsDlg::kPageCount] = {4, 5, 9, 6, 7, 8, 14, 18, 19, 22, 0};
// The banner's text colour on its own light strip, so it reads the same in
// every desktop theme.
const QColor kBannerText(0x1F, 0x2D, 0x37);
// The banner strip's gradient runs from the top colour to the bottom one.
const QColor kBannerTop(0xF4, 0xF7, 0xFA);
const QColor kBannerBottom(0xD8, 0xE2, 0xEC);
// Object names given to the pages, in the same order as m_pages and kEntryIds.
const char* const kPageNames[CSettingsDlg::kPageCount] = {
    "generalPage",    "osdPage",     "clockFormatPage", "soundPage",
    "quickPastePage", "pluginsPage", "wallpaperPage",   "notifiersPage",
    "stickersPage",   "skinsPage",   "accountPage"};

// Looks `key` up in the string table's "configuration" dialog section.
QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("configuration"),
                                          QString::fromLatin1(key));
}

}  // namespace

CSettingsDlg::CSettingsDlg(Sources sources, CSettingsCopy& copy, QWidget* parent)
    : QDialog(parent), m_copy(copy), m_wallpaperCopy(copy.Wallpaper) {
    setObjectName(QStringLiteral("Configuration"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pageList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("banner"));
    QFont bannerFont = m_banner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.25);
    m_banner->setFont(bannerFont);
    m_banner->setContentsMargins(8, 4, 8, 4);
    m_banner->setAutoFillBackground(true);
    QPalette bannerPalette = m_banner->palette();
    // In object mode 0 to 1 spans the label itself, so the gradient fills its height from top to
    // bottom whatever its size.
    QLinearGradient strip(0, 0, 0, 1);
    strip.setCoordinateMode(QGradient::ObjectMode);
    strip.setColorAt(0, kBannerTop);
    strip.setColorAt(1, kBannerBottom);
    // The Window brush is painted because auto-fill is on.
    bannerPalette.setBrush(QPalette::Window, strip);
    bannerPalette.setColor(QPalette::WindowText, kBannerText);
    m_banner->setPalette(bannerPalette);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("pageStack"));

    m_general = new CSetCommonDlgBar(m_stack);
    m_osd = new CSetOSDDlgBar(m_stack);
    m_clockFormat = new CSetTimeFormatDlgBar(m_stack);
    m_sound = new CSetSoundDlgBar(m_stack);
    m_quickPaste = new CQStringDialog(m_stack);
    m_plugins = new CSetPluginsDlgBar(m_stack);
    m_wallpaper = new CSetWallPaperDlgBar(m_stack);
    m_notifiers = new CSetNotifiersDlgBar(m_stack);
    m_stickers = new CSetStickersDlgBar(m_stack);
    m_skins = new CSetSkinsDlgBar(sources.clock, m_stack);
    m_account = new CSetAccountDlgBar(m_stack);
    // This order must match kPageNames, kEntryIds and the page indices used by accept and
    // SelectPage.
    m_pages = {m_general,   m_osd,       m_clockFormat, m_sound, m_quickPaste, m_plugins,
               m_wallpaper, m_notifiers, m_stickers,    m_skins, m_account};
    for (int page = 0; page < kPageCount; ++page) {
        m_pages[page]->setObjectName(QString::fromLatin1(kPageNames[page]));
        m_stack->addWidget(m_pages[page]);
    }

    auto* buttons = new QDialogButtonBox(this);
    // The button texts stay empty until ReloadTexts.
    m_ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSettingsDlg::reject);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* right = new QVBoxLayout;
    right->addWidget(m_banner);
    right->addWidget(m_stack, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_list);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(line);
    layout->addWidget(buttons);

    // The pages take the copy's values, then fill their controls.
    m_notifiers->SetSkinList(sources.skins.NotifierSkins());
    m_stickers->SetSkinList(sources.skins.StickerSkins());
    m_plugins->SetPlugins(&sources.plugins);
    FillPages();

    // The entries are added empty; ReloadTexts gives them their texts.
    for (int page = 0; page < kPageCount; ++page) {
        m_list->addItem(QString());
    }
    connect(m_list, &QListWidget::currentRowChanged, this, &CSettingsDlg::OnSelChange);
    // Assistive tools select an entry without making it current.
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this] {
        // Makes the first selected entry current so the stack and the banner follow it.
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        if (!selected.isEmpty()) {
            m_list->setCurrentItem(selected.first());
        }
    });
    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSettingsDlg::ReloadTexts);
    ReloadTexts();
    // Making the row current runs OnSelChange, which shows the General page.
    SelectPage(kGeneral);
}

void CSettingsDlg::FillPages() {
    // The page asks "start minimized", the inverse of MainFrameVisible.
    m_general->SetStartMinimized(!m_copy.MainFrameVisible);
    m_general->SetLoadLastDocument(m_copy.LoadLastDocument);
    m_general->SetShowTime(m_copy.ShowTime);
    m_general->SetLaunchAtLogin(m_copy.LaunchAtLogin);
    m_general->SetDesktopNotification(m_copy.DesktopNotification);
    m_osd->SetLooks(m_copy.TextLook, m_copy.ClockLook);
    m_clockFormat->SetFormat(m_copy.ClockFormat);
    m_clockFormat->SetCountdown(m_copy.Countdown);
    m_sound->SetPlayerProgram(m_copy.PlayerProgram);
    m_sound->SetStopMusicOnCancelAlarm(m_copy.StopMusicOnCancelAlarm);
    m_sound->SetIsMusic(m_copy.IsMusic);
    m_sound->SetIsSayTime(m_copy.IsSayTime);
    m_sound->SetSayTimeRange(m_copy.SayTimeRange);
    m_quickPaste->SetStrings(m_copy.QuickStrings);
    m_quickPaste->SetDateFormat(m_copy.DateFormat);
    // The page gets a pointer and edits m_wallpaperCopy in place, so ReadPages takes it over
    // whole.
    m_wallpaper->SetContext(&m_wallpaperCopy);
    m_notifiers->SetDefaultName(m_copy.DefaultNotifier);
    m_stickers->SetDefaultName(m_copy.DefaultSticker);
    m_skins->SetSkinPath(QString::fromStdString(m_copy.SkinPath));
    m_account->SetAccount(m_copy.Account);

    // All setters run before any Initialise; the Initialise calls follow their own order, not the
    // page order.
    m_sound->Initialise();
    m_plugins->Initialise();
    m_clockFormat->Initialise();
    m_osd->Initialise();
    m_general->Initialise();
    m_quickPaste->Initialise();
    m_wallpaper->Initialise();
    m_notifiers->Initialise();
    m_stickers->Initialise();
    m_skins->Initialise();
    m_account->Initialise();
}

void CSettingsDlg::SelectPage(int page) {
    // An index outside the pages is ignored; ClearAndSelect leaves exactly that entry selected.
    if (page >= 0 && page < kPageCount) {
        m_list->setCurrentRow(page, QItemSelectionModel::ClearAndSelect);
    }
}

int CSettingsDlg::CurrentPage() const {
    // The stack follows the list through OnSelChange.
    return m_stack->currentIndex();
}

QWidget* CSettingsDlg::PageWidget(int page) const {
    return page >= 0 && page < kPageCount ? m_pages[page] : nullptr;
}

void CSettingsDlg::OnSelChange() {
    const int row = m_list->currentRow();
    // A row of -1 (no current entry) changes nothing.
    if (row < 0 || row >= kPageCount) {
        return;
    }
    m_stack->setCurrentIndex(row);
    // The banner repeats the entry's text and gives it to assistive tools as its name.
    m_banner->setText(m_list->item(row)->text());
    m_banner->setAccessibleName(m_banner->text());
}

// The array has one entry fewer than there are pages because the skins page is left out.
void CSettingsDlg::accept() {
    // The pages' commits in list order; the skins page has nothing to refuse.
    const std::array<std::pair<int, std::function<bool()>>, kPageCount - 1> commits = {{
        {kGeneral, [this] { return m_general->Commit(); }},
        {kOsd, [this] { return m_osd->Commit(); }},
        {kClockFormat, [this] { return m_clockFormat->Commit(); }},
        {kSound, [this] { return m_sound->Commit(); }},
        {kQuickPaste, [this] { return m_quickPaste->Commit(); }},
        {kPlugins, [this] { return m_plugins->Commit(); }},
        {kWallpaper, [this] { return m_wallpaper->Commit(); }},
        {kNotifiers, [this] { return m_notifiers->Commit(); }},
        {kStickers, [this] { return m_stickers->Commit(); }},
        {kAccount, [this] { return m_account->Commit(); }},
    }};
    for (const auto& [page, commit] : commits) {
        // A refusing page is shown and the dialog stays open with the copy unchanged; the pages
        // committed before it have already run their Commit.
        if (!commit()) {
            SelectPage(page);
            return;
        }
    }
    // Reached only when every commit returned true.
    ReadPages();
    QDialog::accept();
}

void CSettingsDlg::ReadPages() {
    m_copy.MainFrameVisible = !m_general->StartMinimized();
    m_copy.LoadLastDocument = m_general->LoadLastDocument();
    m_copy.ShowTime = m_general->ShowTime(m_copy.ShowTime);
    m_copy.LaunchAtLogin = m_general->LaunchAtLogin();
    m_copy.DesktopNotification = m_general->DesktopNotification();
    m_copy.TextLook = m_osd->TextLook();
    m_copy.ClockLook = m_osd->ClockLook();
    m_copy.ClockFormat = m_clockFormat->Format();
    m_copy.Countdown = m_clockFormat->Countdown();
    m_copy.PlayerProgram = m_sound->PlayerProgram();
    m_copy.StopMusicOnCancelAlarm = m_sound->StopMusicOnCancelAlarm();
    m_copy.IsMusic = m_sound->IsMusic();
    m_copy.IsSayTime = m_sound->IsSayTime();
    m_copy.SayTimeRange = m_sound->SayTimeRange();
    m_copy.QuickStrings = m_quickPaste->Strings();
    m_copy.DateFormat = m_quickPaste->DateFormat();
    m_copy.Wallpaper = m_wallpaperCopy;
    m_copy.DefaultNotifier = m_notifiers->DefaultName();
    m_copy.DefaultSticker = m_stickers->DefaultName();
    // The skin selected in the list is the one OK applies, made the default or not.
    m_copy.SkinPath = m_skins->ChosenSkinPath().toStdString();
    m_copy.Account = m_account->Account();
    m_copy.NewPassword = m_account->NewPassword();
}

void CSettingsDlg::ReloadTexts() {
    setWindowTitle(Text("title"));
    m_ok->setText(Text("ok"));
    m_cancel->setText(Text("cancel"));
    m_list->setAccessibleName(Text("pages"));
    for (int page = 0; page < kPageCount; ++page) {
        // The account entry's id is 0, so it takes the account page's own title; entries from the
        // string table are trimmed of surrounding whitespace.
        const QString entry = kEntryIds[page] != 0
                                  ? StringTable::Instance().Get(kEntryIds[page]).trimmed()
                                  : StringTable::Instance().Dialog(QStringLiteral("accountPage"),
                                                                   QStringLiteral("title"));
        m_list->item(page)->setText(entry);
        // Each page is named for assistive tools by its list entry.
        m_stack->widget(page)->setAccessibleName(entry);
    }
    // Wide enough for the longest entry of this language.
    m_list->setFixedWidth(m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() + 12);
    // Refreshes the banner with the entry text of the new language.
    OnSelChange();
}
