/*
 * Builds the wallpaper settings page and moves values between its controls and a
 * CWallpaperContext. Initialise fills the controls from the context, and Commit writes back the
 * enable and shuffle boxes, the interval and the folder list; the placement, background style,
 * pattern file and colour are instead written into the context as soon as the user changes them.
 * OnEnable turns most controls on or off with the enable box, while UpdateDependentControls and
 * UpdateRemoveButton keep the sample pictures, the pattern controls and the remove button in step.
 * Folder, file and yes/no dialogs go through replaceable function objects, each with a default
 * installed by the constructor.
 */
#include "desktop/pages/setwallpaperdlgbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "desktop/pages/colorbutton.h"
#include "desktop/pages/folderpathrules.h"
#include "desktop/pages/pathdialog.h"
#include "desktop/pages/wallpaperpagerules.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

// String table numbers; kIntervalItemsId names a list of strings, the others single strings.
constexpr int kIntervalItemsId = 15;
constexpr int kPageTitleId = 14;
constexpr int kExcludeFolderId = 137;
constexpr int kAddFolderId = 138;
constexpr int kEnableId = 5113;
constexpr int kFoldersId = 5114;
constexpr int kShuffleId = 5115;
constexpr int kIntervalId = 5116;
constexpr int kPositionId = 5117;
constexpr int kStretchId = 5118;
constexpr int kCenterId = 5119;
constexpr int kHotkeyNoteId = 5120;
constexpr int kBackgroundId = 5121;
constexpr int kGradientId = 5122;
constexpr int kPatternId = 5123;

constexpr int kFolderListWidth = 280;
// How many interval choices the combo's popup shows before it scrolls.
constexpr int kVisibleIntervals = 14;

// A page string looked up by its number rather than by a dialog key.
QString Numbered(int id) {
    return StringTable::Instance().Get(id);
}

// A check box, radio button or button takes its text, and the same without
// the mnemonic as its accessible name.
template <typename Control>
void SetControlText(Control* control, const QString& text) {
    control->setText(text);
    control->setAccessibleName(WithoutMnemonic(text));
}

QLabel* SamplePicture(const char* resource, const char* objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    // The picture comes from a Qt resource path; both samples share one grid cell and
    // UpdateDependentControls shows one at a time.
    label->setPixmap(QPixmap(QString::fromLatin1(resource)));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

CSetWallPaperDlgBar::CSetWallPaperDlgBar(QWidget* parent) : QWidget(parent) {
    m_enable = new QCheckBox(this);
    m_enable->setObjectName(QStringLiteral("enableCheck"));
    connect(m_enable, &QCheckBox::toggled, this, &CSetWallPaperDlgBar::OnEnable);

    m_foldersLabel = new QLabel(this);
    m_foldersLabel->setObjectName(QStringLiteral("foldersLabel"));
    m_folders = new QListWidget(this);
    m_folders->setObjectName(QStringLiteral("folderList"));
    m_folders->setSelectionMode(QAbstractItemView::SingleSelection);
    m_folders->setMinimumWidth(kFolderListWidth + 2 * m_folders->frameWidth());
    m_foldersLabel->setBuddy(m_folders);
    // The remove button follows the selection, so it stays off while no folder is selected.
    connect(m_folders, &QListWidget::itemSelectionChanged, this,
            &CSetWallPaperDlgBar::UpdateRemoveButton);

    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("addFolderButton"));
    connect(m_add, &QPushButton::clicked, this, &CSetWallPaperDlgBar::OnAddFolder);
    m_remove = new QPushButton(this);
    m_remove->setObjectName(QStringLiteral("removeFolderButton"));
    connect(m_remove, &QPushButton::clicked, this, &CSetWallPaperDlgBar::OnRemoveFolder);

    m_shuffle = new QCheckBox(this);
    m_shuffle->setObjectName(QStringLiteral("shuffleCheck"));
    m_intervalLabel = new QLabel(this);
    m_intervalLabel->setObjectName(QStringLiteral("intervalLabel"));
    m_interval = new QComboBox(this);
    m_interval->setObjectName(QStringLiteral("intervalCombo"));
    m_interval->setMaxVisibleItems(kVisibleIntervals);
    m_intervalLabel->setBuddy(m_interval);

    m_position = new QGroupBox(this);
    m_position->setObjectName(QStringLiteral("positionGroup"));
    m_stretch = new QRadioButton(m_position);
    m_stretch->setObjectName(QStringLiteral("stretchRadio"));
    m_center = new QRadioButton(m_position);
    m_center->setObjectName(QStringLiteral("centerRadio"));
    // Clicks only: filling the page must not rewrite a stored placement the
    // page does not offer (tile).
    connect(m_stretch, &QRadioButton::clicked, this, &CSetWallPaperDlgBar::OnStyle);
    connect(m_center, &QRadioButton::clicked, this, &CSetWallPaperDlgBar::OnStyle);
    m_centerSample = SamplePicture(":/pages/centersample.png", "centerSample", m_position);
    m_stretchSample = SamplePicture(":/pages/stretchsample.png", "stretchSample", m_position);

    m_background = new QGroupBox(this);
    m_background->setObjectName(QStringLiteral("backgroundGroup"));
    m_gradient = new QRadioButton(m_background);
    m_gradient->setObjectName(QStringLiteral("gradientRadio"));
    m_pattern = new QRadioButton(m_background);
    m_pattern->setObjectName(QStringLiteral("patternRadio"));
    // Also clicks only, so showing a stored background style does not write it back into the
    // context.
    connect(m_gradient, &QRadioButton::clicked, this, &CSetWallPaperDlgBar::OnBackgroundStyle);
    connect(m_pattern, &QRadioButton::clicked, this, &CSetWallPaperDlgBar::OnBackgroundStyle);
    // The button's visible text is fixed; ReloadTexts gives it only an accessible name and
    // description.
    m_choosePattern = new QPushButton(QStringLiteral("..."), m_background);
    m_choosePattern->setObjectName(QStringLiteral("patternButton"));
    connect(m_choosePattern, &QPushButton::clicked, this, &CSetWallPaperDlgBar::OnChoosePattern);
    m_patternPath = new QLabel(m_background);
    m_patternPath->setObjectName(QStringLiteral("patternPath"));
    m_patternPath->setTextFormat(Qt::PlainText);
    m_patternPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path is cut at the edge instead of widening the page.
    m_patternPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_color = new CColorButton(m_background);
    m_color->setObjectName(QStringLiteral("colorButton"));
    // The chosen colour goes straight into the context rather than waiting for Commit.
    connect(m_color, &CColorButton::colorChosen, this,
            [this](std::uint32_t colorref) { m_pContext->m_clrBackground = colorref; });

    m_hotkeyNote = new QLabel(this);
    m_hotkeyNote->setObjectName(QStringLiteral("hotkeyNote"));
    m_hotkeyNote->setWordWrap(true);

    // Layout.
    auto* folderButtons = new QVBoxLayout;
    folderButtons->addWidget(m_add);
    folderButtons->addWidget(m_remove);
    folderButtons->addStretch(1);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folders, 1);
    folderRow->addLayout(folderButtons);

    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(m_shuffle);
    intervalRow->addStretch(1);
    intervalRow->addWidget(m_intervalLabel);
    intervalRow->addWidget(m_interval);

    auto* positionLayout = new QGridLayout(m_position);
    positionLayout->addWidget(m_stretch, 0, 0);
    positionLayout->addWidget(m_center, 1, 0);
    // Both samples occupy this cell spanning the two radio rows.
    positionLayout->addWidget(m_centerSample, 0, 1, 2, 1);
    positionLayout->addWidget(m_stretchSample, 0, 1, 2, 1);
    positionLayout->setColumnStretch(1, 1);

    auto* patternRow = new QHBoxLayout;
    patternRow->addWidget(m_pattern);
    patternRow->addWidget(m_choosePattern);
    auto* backgroundLayout = new QVBoxLayout(m_background);
    backgroundLayout->addWidget(m_gradient);
    backgroundLayout->addLayout(patternRow);
    backgroundLayout->addWidget(m_patternPath);
    backgroundLayout->addWidget(m_color, 0, Qt::AlignLeft);

    auto* groups = new QHBoxLayout;
    groups->addWidget(m_position, 1);
    groups->addWidget(m_background, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_enable);
    layout->addWidget(m_foldersLabel);
    layout->addLayout(folderRow, 1);
    layout->addLayout(intervalRow);
    layout->addLayout(groups);
    layout->addWidget(m_hotkeyNote);

    // Null installs the default dialogs; a caller may replace them later through the same setters.
    SetFolderChooser(nullptr);
    SetFileChooser(nullptr);
    SetAsker(nullptr);
    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSetWallPaperDlgBar::ReloadTexts);
    ReloadTexts();
}

void CSetWallPaperDlgBar::SetContext(CWallpaperContext* copy) {
    // A null copy falls back to the page's own context, so after this call the handlers that write
    // through m_pContext always have a target.
    m_pContext = copy != nullptr ? copy : &m_ownContext;
}

void CSetWallPaperDlgBar::SetFolderChooser(FolderChooser chooser) {
    if (chooser) {
        m_chooseFolder = std::move(chooser);
        return;
    }
    m_chooseFolder = [this](const QString& caption) {
        CPathDialog dialog(caption, caption, QString(), this);
        // Any DoModal result other than 1 gives an empty path, which OnAddFolder takes as a
        // cancel.
        return dialog.DoModal() == 1 ? dialog.GetPath() : QString();
    };
}

void CSetWallPaperDlgBar::SetFileChooser(FileChooser chooser) {
    if (chooser) {
        m_chooseFile = std::move(chooser);
        return;
    }
    m_chooseFile = [this](const QString& current) {
        // The filter is the translated label followed by the bitmap patterns in both letter cases.
        const QString filter = StringTable::Instance().Dialog(QStringLiteral("fileFilters"),
                                                              QStringLiteral("imageFiles")) +
                               QStringLiteral(" (*.bmp *.BMP)");
        // The dialog opens in the current pattern's folder; with no pattern the start path is
        // empty.
        const QString start = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
        return QFileDialog::getOpenFileName(this, Text("patternCaption"), start, filter);
    };
}

void CSetWallPaperDlgBar::SetAsker(Asker asker) {
    if (asker) {
        m_ask = std::move(asker);
        return;
    }
    m_ask = [this](const QString& question) {
        // The title is the page's title string with surrounding blanks removed.
        QMessageBox box(QMessageBox::Question, Numbered(kPageTitleId).trimmed(), question,
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName(QStringLiteral("ExcludeFolderBox"));
        // Yes is the default button, so Enter confirms the removal.
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    };
}

QString CSetWallPaperDlgBar::Text(const char* key) const {
    return StringTable::Instance().Dialog(QStringLiteral("wallpaperPage"),
                                          QString::fromLatin1(key));
}

void CSetWallPaperDlgBar::Initialise() {
    ReloadTexts();
    const CWallpaperContext& ctx = *m_pContext;

    m_folders->clear();
    m_folders->addItems(FoldersFromPath(ctx.m_strPath));
    // The stored interval maps to a combo index through IntervalChoiceFor; Commit maps back with
    // IntervalChoiceSpan.
    m_interval->setCurrentIndex(IntervalChoiceFor(ctx.m_dtsInterval));

    m_center->setChecked(ctx.m_nStyle == CWallpaperContext::kStyleCentre);
    // Any style other than centre, tile included, shows as stretch; setChecked emits no clicked,
    // so the stored style changes only if the user clicks.
    m_stretch->setChecked(ctx.m_nStyle != CWallpaperContext::kStyleCentre);
    m_pattern->setChecked(ctx.m_nBackgroundStyle == CWallpaperContext::kBackgroundPattern);
    // Likewise any background style other than pattern shows as gradient.
    m_gradient->setChecked(ctx.m_nBackgroundStyle != CWallpaperContext::kBackgroundPattern);
    const QString pattern = QString::fromStdString(ctx.m_strPatternFile);
    m_patternPath->setText(pattern);
    m_patternPath->setToolTip(pattern);
    m_color->SetColor(ctx.m_clrBackground);

    m_shuffle->setChecked(ctx.m_bShuffle);
    {
        // OnEnable runs once below whether or not the box changes.
        const QSignalBlocker blocker(m_enable);
        m_enable->setChecked(ctx.m_bEnabled);
    }
    // Called directly so the enabled states are right even when the box already held this value.
    OnEnable();
}

void CSetWallPaperDlgBar::ReloadTexts() {
    SetControlText(m_enable, Numbered(kEnableId));
    m_foldersLabel->setText(Numbered(kFoldersId));
    m_folders->setAccessibleName(WithoutMnemonic(Numbered(kFoldersId)));
    m_add->setText(QStringLiteral("&+"));
    m_add->setAccessibleName(Text("addFolder"));
    m_remove->setText(QStringLiteral("&-"));
    m_remove->setAccessibleName(Text("removeFolder"));
    SetControlText(m_shuffle, Numbered(kShuffleId));
    m_intervalLabel->setText(Numbered(kIntervalId));
    m_interval->setAccessibleName(WithoutMnemonic(Numbered(kIntervalId)));
    {
        // The index is kept across the reload so a language change keeps the chosen interval;
        // signals are blocked while the items are replaced.
        const int current = m_interval->currentIndex();
        const QSignalBlocker blocker(m_interval);
        m_interval->clear();
        m_interval->addItems(StringTable::Instance().GetList(kIntervalItemsId));
        // An index of -1 or one past the new list is not restored.
        if (current >= 0 && current < m_interval->count()) {
            m_interval->setCurrentIndex(current);
        }
    }
    m_position->setTitle(Numbered(kPositionId));
    m_position->setAccessibleName(Numbered(kPositionId));
    SetControlText(m_stretch, Numbered(kStretchId));
    SetControlText(m_center, Numbered(kCenterId));
    m_centerSample->setAccessibleName(Text("centerSample"));
    m_stretchSample->setAccessibleName(Text("stretchSample"));
    m_background->setTitle(Numbered(kBackgroundId));
    m_background->setAccessibleName(Numbered(kBackgroundId));
    SetControlText(m_gradient, Numbered(kGradientId));
    SetControlText(m_pattern, Numbered(kPatternId));
    m_choosePattern->setAccessibleName(Text("patternFile"));
    m_choosePattern->setAccessibleDescription(Text("patternDescription"));
    // Read by the path it shows; the caption describes it.
    m_patternPath->setAccessibleDescription(Text("patternFile"));
    m_color->setText(Text("color"));
    m_color->setAccessibleName(Text("color"));
    m_color->setAccessibleDescription(Text("colorDescription"));
    m_hotkeyNote->setText(Numbered(kHotkeyNoteId));
    m_hotkeyNote->setAccessibleName(Numbered(kHotkeyNoteId));
}

bool CSetWallPaperDlgBar::Commit() {
    CWallpaperContext& ctx = *m_pContext;
    // Each call rewrites these four fields from the controls and always succeeds.
    ctx.m_bEnabled = m_enable->isChecked();
    ctx.m_bShuffle = m_shuffle->isChecked();
    ctx.m_dtsInterval = IntervalChoiceSpan(m_interval->currentIndex());
    QStringList folders;
    for (int row = 0; row < m_folders->count(); ++row) {
        folders << m_folders->item(row)->text();
    }
    // The rows are joined back into one path value by PathFromFolders, the counterpart of
    // FoldersFromPath in Initialise.
    ctx.m_strPath = PathFromFolders(folders);
    return true;
}

void CSetWallPaperDlgBar::OnEnable() {
    const bool on = m_enable->isChecked();
    // The remove button and the pattern controls are not listed: they also depend on the selection
    // and the background radios and are set by the two calls below.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_folders, m_add, m_shuffle, m_interval, m_color, m_foldersLabel, m_intervalLabel,
             m_position, m_stretch, m_center, m_hotkeyNote, m_background, m_gradient, m_pattern}) {
        control->setEnabled(on);
    }
    UpdateRemoveButton();
    UpdateDependentControls();
}

void CSetWallPaperDlgBar::OnStyle() {
    // Only centre or stretch can be written here, so a stored tile becomes one of them once the
    // user clicks.
    m_pContext->m_nStyle =
        m_center->isChecked() ? CWallpaperContext::kStyleCentre : CWallpaperContext::kStyleStretch;
    UpdateDependentControls();
}

void CSetWallPaperDlgBar::OnBackgroundStyle() {
    m_pContext->m_nBackgroundStyle = m_gradient->isChecked()
                                         ? CWallpaperContext::kBackgroundGradient
                                         : CWallpaperContext::kBackgroundPattern;
    UpdateDependentControls();
}

void CSetWallPaperDlgBar::UpdateDependentControls() {
    const bool centred = m_center->isChecked();
    m_centerSample->setVisible(centred);
    m_stretchSample->setVisible(!centred);
    const bool pattern = m_pattern->isChecked();
    m_patternPath->setEnabled(pattern);
    m_choosePattern->setEnabled(pattern);
}

void CSetWallPaperDlgBar::UpdateRemoveButton() {
    // Needs both the page enabled and a folder selected.
    m_remove->setEnabled(m_enable->isChecked() && !m_folders->selectedItems().isEmpty());
}

void CSetWallPaperDlgBar::OnChoosePattern() {
    // The dialog starts from the stored pattern file; an empty result, as on cancel, leaves the
    // file and the label unchanged.
    const QString chosen = m_chooseFile(QString::fromStdString(m_pContext->m_strPatternFile));
    if (!chosen.isEmpty()) {
        m_patternPath->setText(chosen);
        m_patternPath->setToolTip(chosen);
        m_pContext->m_strPatternFile = chosen.toStdString();
    }
    // The background style is written again from the radios whether or not a file was chosen.
    OnBackgroundStyle();
}

void CSetWallPaperDlgBar::OnAddFolder() {
    const QString folder = m_chooseFolder(Numbered(kAddFolderId));
    if (folder.isEmpty()) {
        return;
    }
    // Compared and added in FolderEntry's form, so the duplicate test sees the same text the list
    // holds.
    const QString entry = FolderEntry(folder);
    // A folder listed twice would only show its pictures twice as often.
    const QList<QListWidgetItem*> listed = m_folders->findItems(entry, Qt::MatchExactly);
    if (!listed.isEmpty()) {
        // An existing entry is selected instead of being added again.
        m_folders->setCurrentItem(listed.first());
        return;
    }
    m_folders->addItem(entry);
    // A new row goes at the end and is scrolled into view but not selected.
    m_folders->scrollToBottom();
}

void CSetWallPaperDlgBar::OnRemoveFolder() {
    const QList<QListWidgetItem*> selected = m_folders->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    QListWidgetItem* item = selected.first();
    // The question is the numbered message with the row's text filled in by FillFolderMessage; No
    // leaves the list as it is.
    if (!m_ask(FillFolderMessage(Numbered(kExcludeFolderId), item->text()))) {
        return;
    }
    // takeItem only detaches the row from the list, so it is deleted here.
    delete m_folders->takeItem(m_folders->row(item));
    // The selection may have moved or gone, so the button is set again.
    UpdateRemoveButton();
}
