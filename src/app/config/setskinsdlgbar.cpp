#include "app/config/setskinsdlgbar.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "clock/roundclockstatic.h"
#include "skin/analogclocklook.h"
#include "skin/profile.h"
#include "strings/stringtable.h"

namespace {

constexpr int kInfoFormatId = 148;
constexpr int kGroupTitleId = 149;
constexpr int kSetDefaultId = 150;
constexpr int kIconSize = 16;
constexpr int kListWidth = 140;
constexpr int kFaceSize = 164;
constexpr int kDescriptionWidth = 240;
constexpr int kDescriptionLines = 6;
// What a row carries: the path OK stores for it, the full path of its file
// (to find the current skin by) and its skin's place in the page's list.
constexpr int kPathRole = Qt::UserRole;
constexpr int kFileRole = Qt::UserRole + 1;
constexpr int kSkinRole = Qt::UserRole + 2;
// What the skin store answers for a skin that names no clock face.
constexpr const char* kNoFace = "n/a";

// The mark of the current skin: a green disc with a white tick.
QIcon MarkIcon() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x8B, 0x57));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF tick[] = {{4.5, 8.5}, {7.0, 11.0}, {11.5, 5.0}};
    p.drawPolyline(tick, 3);
    return QIcon(pixmap);
}

// An empty image of the mark's size, so every row's text starts at the same
// place whether it is marked or not.
QIcon NoMarkIcon() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

// Fills the "%s" of `format` with `args` in order, in one pass, so a "%s"
// inside an argument stays as it is.
QString FormatInfo(const QString& format, const QStringList& args) {
    QString result;
    qsizetype next = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = format.indexOf(QStringLiteral("%s"), from);
        if (at < 0 || next >= args.size()) {
            break;
        }
        result += format.mid(from, at - from);
        result += args.at(next++);
        from = at + 2;
    }
    result += format.mid(from);
    return result;
}

// The clock look of a listed skin; the hand lengths are clamped to the face.
AnalogClockLook PreviewLook(const CSkinContext& skin) {
    AnalogClockLook look;
    look.handsColor = skin.m_clrHands;
    look.minuteHandColor = skin.m_clrMinuteHand;
    look.secondHandColor = skin.m_clrSecondHand;
    look.dateColor = skin.m_clrDate;
    look.handType = skin.m_nHandType;
    look.datePresent = skin.m_bDatePresent != 0;
    look.secondPresent = skin.m_bSecondPresent != 0;
    look.dateX = skin.m_nDateX;
    look.dateY = skin.m_nDateY;
    look.hands3D = skin.m_nIs3DHands != 0;
    look.secondSize = ClampSecondSize(skin.m_nSecondSize);
    look.minuteSize = ClampMinuteSize(skin.m_nMinuteSize);
    look.hourSize = ClampHourSize(skin.m_nHourSize);
    look.face = skin.m_strClockSkin;
    return look;
}

}  // namespace

CSetSkinsDlgBar::CSetSkinsDlgBar(const Clock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_markIcon(MarkIcon()), m_noMarkIcon(NoMarkIcon()) {
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("skinsGroup"));

    m_list = new QListWidget(m_group);
    m_list->setObjectName(QStringLiteral("skinList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setIconSize(QSize(kIconSize, kIconSize));
    m_list->setFixedWidth(kListWidth + 2 * m_list->frameWidth());
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CSetSkinsDlgBar::OnSkinSelChanged);

    m_setDefault = new QPushButton(m_group);
    m_setDefault->setObjectName(QStringLiteral("setDefaultButton"));
    m_setDefault->setEnabled(false);
    connect(m_setDefault, &QPushButton::clicked, this, &CSetSkinsDlgBar::OnSetDefault);

    m_description = new QLabel(m_group);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setTextFormat(Qt::PlainText);
    // Room for the three lines and a wrapped description, so the layout
    // never lets the clock cover them.
    m_description->setMinimumSize(kDescriptionWidth,
                                  kDescriptionLines * m_description->fontMetrics().lineSpacing());

    // Where the preview clock goes once the page is initialised.
    m_preview = new QWidget(m_group);
    m_preview->setObjectName(QStringLiteral("previewArea"));
    m_preview->setFixedSize(kFaceSize, kFaceSize);

    auto* right = new QVBoxLayout;
    right->addWidget(m_preview, 0, Qt::AlignHCenter);
    right->addWidget(m_description, 1);
    right->addWidget(m_setDefault, 0, Qt::AlignRight);

    auto* groupLayout = new QHBoxLayout(m_group);
    groupLayout->addWidget(m_list);
    groupLayout->addLayout(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_group);

    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSetSkinsDlgBar::ReloadTexts);
    ReloadTexts();
}

void CSetSkinsDlgBar::Initialise() {
    ReloadTexts();

    m_skinFolder = QDir::current().absoluteFilePath(QString::fromLatin1(kSkinsFolder));
    QStringList errors = m_skins.LoadFolder(m_skinFolder);
    const int installed = m_skins.Count();
    // The program's own skin, when it is there, so the user can go back to it.
    const QString defaultFile = QString::fromStdString(CProfile::ResolvePath(kDefaultSkin));
    const bool hasDefault = QFileInfo(defaultFile).isFile();
    if (hasDefault) {
        const QString error = m_skins.AppendFile(defaultFile);
        if (!error.isEmpty()) {
            errors.prepend(error);
        }
    }

    // The default skin first, then the installed ones by name.
    std::vector<int> order(static_cast<size_t>(installed));
    for (int i = 0; i < installed; ++i) {
        order[static_cast<size_t>(i)] = i;
    }
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const int byName =
            m_skins.DisplayName(a).compare(m_skins.DisplayName(b), Qt::CaseInsensitive);
        return byName < 0;
    });
    if (hasDefault) {
        order.insert(order.begin(), installed);
    }
    // Skins that share a name are told apart by their files.
    QStringList names;
    for (int skin : order) {
        names << m_skins.DisplayName(skin);
    }

    // The rows are filled without reacting to each selection on the way; the
    // selection is shown once at the end.
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        for (int skin : order) {
            const QString fileName = QString::fromStdString(m_skins.At(skin).m_strFileName);
            const bool isDefault = skin == installed;
            const QString file = isDefault ? defaultFile : QDir(m_skinFolder).filePath(fileName);
            QString text = m_skins.DisplayName(skin);
            if (names.count(text) > 1) {
                text += QStringLiteral(" (%1)").arg(fileName);
            }
            auto* item = new QListWidgetItem(text, m_list);
            item->setData(kPathRole, isDefault ? QString::fromLatin1(kDefaultSkin) : file);
            item->setData(kFileRole, file);
            item->setData(kSkinRole, skin);
            item->setToolTip(file);
        }
        // The current skin is the row whose path is spelt exactly as the skin
        // path, else the first whose path is the same when both are upper-cased.
        int current = -1;
        for (int row = 0; row < m_list->count() && current < 0; ++row) {
            const QListWidgetItem* item = m_list->item(row);
            if (item->data(kPathRole).toString() == m_strSkinPath ||
                item->data(kFileRole).toString() == m_strSkinPath) {
                current = row;
            }
        }
        const QString upper = m_strSkinPath.toUpper();
        for (int row = 0; row < m_list->count() && current < 0; ++row) {
            const QListWidgetItem* item = m_list->item(row);
            if (item->data(kPathRole).toString().toUpper() == upper ||
                item->data(kFileRole).toString().toUpper() == upper) {
                current = row;
            }
        }
        SetMarkedRow(current);
        // At least the usual width, and wide enough for the longest name.
        m_list->setFixedWidth(std::max(kListWidth, m_list->sizeHintForColumn(0)) +
                              2 * m_list->frameWidth());
        if (current >= 0) {
            m_list->setCurrentRow(current, QItemSelectionModel::ClearAndSelect);
        }
    }

    if (m_wndClock == nullptr) {
        m_wndClock = new CRoundClockStatic(m_clock, m_preview);
        m_wndClock->SetSkin(QString(), CRoundClockStatic::kBuiltInFace, kPreviewHandsColor);
        m_wndClock->SetBackColor(kPreviewBackColor);
        m_wndClock->Create(m_preview, QStringLiteral("clock"), QRect(0, 0, kFaceSize, kFaceSize));
    }

    m_setDefault->setEnabled(false);
    OnSkinSelChanged();

    m_pendingErrors = errors;
    if (isVisible()) {
        ShowPendingErrors();
    }
}

int CSetSkinsDlgBar::SelectedRow() const {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

const CSkinContext* CSetSkinsDlgBar::RowSkin(int row) const {
    const QListWidgetItem* item = row >= 0 ? m_list->item(row) : nullptr;
    if (item == nullptr) {
        return nullptr;
    }
    const int skin = item->data(kSkinRole).toInt();
    return skin >= 0 && skin < m_skins.Count() ? &m_skins.At(skin) : nullptr;
}

void CSetSkinsDlgBar::OnSkinSelChanged() {
    const int row = SelectedRow();
    m_setDefault->setEnabled(row >= 0);
    if (row < 0) {
        ShowDescription(nullptr);
        return;
    }
    const CSkinContext* skin = RowSkin(row);
    if (skin == nullptr) {
        return;
    }
    ShowDescription(skin);
    ShowPreview(*skin);
}

void CSetSkinsDlgBar::OnSetDefault() {
    const int row = SelectedRow();
    if (row >= 0) {
        // The folder the skins were read from, spelt as it is on disk, so the
        // path names the very file.
        m_strSkinPath = RowPath(row);
        SetMarkedRow(row);
    }
    m_setDefault->setEnabled(false);
}

QString CSetSkinsDlgBar::ChosenSkinPath() const {
    const int row = SelectedRow();
    return row >= 0 ? RowPath(row) : m_strSkinPath;
}

void CSetSkinsDlgBar::ReloadTexts() {
    const StringTable& strings = StringTable::Instance();
    m_group->setTitle(strings.Get(kGroupTitleId));
    m_list->setAccessibleName(m_group->title());
    m_setDefault->setText(strings.Get(kSetDefaultId));
    m_strInfoFormat = strings.Get(kInfoFormatId);
    ShowDescription(RowSkin(SelectedRow()));
}

QString CSetSkinsDlgBar::RowPath(int row) const {
    return m_list->item(row)->data(kPathRole).toString();
}

void CSetSkinsDlgBar::SetMarkedRow(int row) {
    for (int i = 0; i < m_list->count(); ++i) {
        m_list->item(i)->setIcon(i == row ? m_markIcon : m_noMarkIcon);
    }
}

void CSetSkinsDlgBar::ShowDescription(const CSkinContext* skin) {
    if (skin == nullptr) {
        m_description->setText(StringTable::Instance().Dialog(QStringLiteral("skinsPage"),
                                                              QStringLiteral("noSelection")));
        return;
    }
    m_description->setText(FormatInfo(
        m_strInfoFormat,
        {QString::fromStdString(skin->m_strName), QString::fromStdString(skin->m_strAuthor),
         QString::fromStdString(skin->m_strDescription)}));
}

void CSetSkinsDlgBar::ShowPreview(const CSkinContext& skin) {
    if (m_wndClock == nullptr) {
        return;
    }
    m_wndClock->ApplyLook(PreviewLook(skin));
    if (skin.m_strClockSkin.empty() || skin.m_strClockSkin == kNoFace) {
        // A skin that names no face has the clock's own, as the main window
        // shows it, not the face of the skin looked at before.
        m_wndClock->SetSkin(QString(), CRoundClockStatic::kBuiltInFace, skin.m_clrHands);
    } else {
        // A face that cannot be loaded leaves the clock with the face it has.
        m_wndClock->SetSkin(QString::fromStdString(skin.m_strClockSkin), 0, skin.m_clrHands);
    }
    m_wndClock->Refresh();
}

void CSetSkinsDlgBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ShowPendingErrors();
}

void CSetSkinsDlgBar::ShowPendingErrors() {
    if (m_pendingErrors.isEmpty()) {
        return;
    }
    auto* box = new QMessageBox(
        QMessageBox::Critical,
        StringTable::Instance().Dialog(QStringLiteral("frame"), QStringLiteral("error")),
        m_pendingErrors.join(QStringLiteral("\n\n")), QMessageBox::Ok, this);
    m_pendingErrors.clear();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("ErrorBox"));
    // Not modal to the loop: the tick goes on while it is up.
    box->open();
}
