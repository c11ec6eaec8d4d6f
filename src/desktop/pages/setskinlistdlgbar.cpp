/*
 * Builds the shared skin page: a group box holding the skin list, the preview and the "Set as
 * default" button, all texts taken from the string table and redone on a language change. A
 * derived page supplies the skins through SkinCount, SkinName, SkinIsDefault and ShowSkin;
 * SkinsReplaced copies their loaded default flags into m_flags, which the page then changes on its
 * own. Initialise fills the list from those flags, a selection change moves the preview, and
 * OnSetDefault moves the mark and the flags to the selected name and updates DefaultName. Rows are
 * matched to skins by name, not by position.
 */
#include "desktop/pages/setskinlistdlgbar.h"

#include <algorithm>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/pages/previewstatic.h"
#include "strings/stringtable.h"

namespace {

constexpr int kSetDefaultId = 150;
constexpr int kPreviewTextId = 151;
// Set on a row that shows the mark.
constexpr int kMarkedRole = Qt::UserRole + 1;

QIcon MarkIcon() {
    return QIcon(QStringLiteral(":/pages/defaultmark.png"));
}

// An empty image of the mark's size, so every row's text starts at the same
// place whether it is marked or not.
QIcon NoMarkIcon() {
    QPixmap pixmap(CSetSkinListDlgBar::kIconSize, CSetSkinListDlgBar::kIconSize);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

}  // namespace

CSetSkinListDlgBar::CSetSkinListDlgBar(int groupTitleId, const char* dialogKey, QWidget* parent)
    : QWidget(parent),
      m_groupTitleId(groupTitleId),
      m_dialogKey(QString::fromLatin1(dialogKey)),
      m_markIcon(MarkIcon()),
      m_noMarkIcon(NoMarkIcon()) {
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("group"));

    m_list = new QListWidget(m_group);
    m_list->setObjectName(QStringLiteral("skinList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(kIconSize, kIconSize));
    // The frame width is added on both sides so the inner column is kListWidth wide.
    m_list->setFixedWidth(kListWidth + 2 * m_list->frameWidth());
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CSetSkinListDlgBar::OnSelChange);

    m_preview = new CPreviewStatic(m_group);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_setDefault = new QPushButton(m_group);
    m_setDefault->setObjectName(QStringLiteral("setDefaultButton"));
    m_setDefault->setEnabled(false);
    connect(m_setDefault, &QPushButton::clicked, this, &CSetSkinListDlgBar::OnSetDefault);

    auto* right = new QVBoxLayout;
    right->addWidget(m_preview, 1);
    right->addWidget(m_setDefault, 0, Qt::AlignRight);
    auto* groupLayout = new QHBoxLayout(m_group);
    groupLayout->addWidget(m_list);
    groupLayout->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);

    // ReloadTexts also redoes the marks, so their spoken description follows the new language.
    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSetSkinListDlgBar::ReloadTexts);
    ReloadTexts();
}

void CSetSkinListDlgBar::SkinsReplaced() {
    // Rebuilt from each skin's loaded flag, dropping any default chosen on the page since.
    m_flags.clear();
    for (int i = 0; i < SkinCount(); ++i) {
        m_flags.push_back(SkinIsDefault(i) ? 1 : 0);
    }
}

void CSetSkinListDlgBar::Initialise() {
    ReloadTexts();
    // Rebuilt only when the count no longer matches the skins, so a default chosen on the page
    // survives a second Initialise.
    if (static_cast<int>(m_flags.size()) != SkinCount()) {
        SkinsReplaced();
    }
    {
        // The rows go in without the preview following each one.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (int i = 0; i < SkinCount(); ++i) {
            m_list->addItem(QString::fromStdString(SkinName(i)));
            const bool isDefault = m_flags[static_cast<std::size_t>(i)] == 1;
            SetMark(i, isDefault);
            if (isDefault) {
                // If several skins are flagged the last one's name is kept; if none is, the name
                // given to SetDefaultName stays.
                m_strDefaultName = SkinName(i);
            }
        }
        // At least the usual width, and wide enough for the longest name.
        m_list->setFixedWidth(std::max(kListWidth, m_list->sizeHintForColumn(0)) +
                              2 * m_list->frameWidth());
    }
    // Every skin goes through the preview; the last one stays.
    for (int i = 0; i < SkinCount(); ++i) {
        ShowSkin(i);
    }
    // Clearing the list also cleared the selection, so there is nothing to make default yet.
    m_setDefault->setEnabled(false);
}

void CSetSkinListDlgBar::ReloadTexts() {
    const StringTable& strings = StringTable::Instance();
    const QString title = strings.Get(m_groupTitleId);
    m_group->setTitle(title);
    m_list->setAccessibleName(title);
    m_setDefault->setText(strings.Get(kSetDefaultId));
    m_setDefault->setAccessibleName(strings.Get(kSetDefaultId));
    m_preview->setAccessibleName(Text("preview"));
    m_preview->SetText(strings.Get(kPreviewTextId));
    for (int row = 0; row < m_list->count(); ++row) {
        // Marks are reapplied from the stored role only to refresh their description text.
        SetMark(row, m_list->item(row)->data(kMarkedRole).toBool());
    }
}

void CSetSkinListDlgBar::OnSelChange() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    m_setDefault->setEnabled(!selected.isEmpty());
    if (selected.isEmpty()) {
        return;
    }
    const std::string name = selected.first()->text().toStdString();
    int shown = -1;
    // All skins are searched by the row's text; with repeated names the last match is shown.
    for (int i = 0; i < SkinCount(); ++i) {
        if (SkinName(i) == name) {
            shown = i;
        }
    }
    if (shown >= 0) {
        ShowSkin(shown);
    }
}

void CSetSkinListDlgBar::OnSetDefault() {
    // Keeps the flag writes below within a vector of the right length.
    if (static_cast<int>(m_flags.size()) != SkinCount()) {
        SkinsReplaced();
    }
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (!selected.isEmpty()) {
        QListWidgetItem* chosen = selected.first();
        for (int row = 0; row < m_list->count(); ++row) {
            // Only the chosen row keeps the mark; every other row loses it.
            SetMark(row, m_list->item(row) == chosen);
        }
        const std::string name = chosen->text().toStdString();
        for (int i = 0; i < SkinCount(); ++i) {
            // Every skin with that name is flagged and each other one cleared.
            const bool isDefault = SkinName(i) == name;
            m_flags[static_cast<std::size_t>(i)] = isDefault ? 1 : 0;
            if (isDefault) {
                m_strDefaultName = name;
            }
        }
    }
    // Disabled after each click, and also when nothing was selected; a new selection enables it
    // again.
    m_setDefault->setEnabled(false);
}

QList<int> CSetSkinListDlgBar::MarkedRows() const {
    QList<int> rows;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(kMarkedRole).toBool()) {
            rows << row;
        }
    }
    return rows;
}

QString CSetSkinListDlgBar::Text(const char* key) const {
    return StringTable::Instance().Dialog(m_dialogKey, QString::fromLatin1(key));
}

void CSetSkinListDlgBar::SetMark(int row, bool marked) {
    // The row must exist: item() gives null for a row outside the list.
    QListWidgetItem* item = m_list->item(row);
    item->setData(kMarkedRole, marked);
    item->setIcon(marked ? m_markIcon : m_noMarkIcon);
    // The mark is a picture; screen readers hear it as a description.
    item->setData(Qt::AccessibleDescriptionRole, marked ? Text("defaultMark") : QString());
}
