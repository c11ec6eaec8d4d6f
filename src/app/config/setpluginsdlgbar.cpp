/*
 * Builds the Plugins page from a PluginList the caller passes in, which the page only reads and
 * never owns. Initialise() fills a two-column tree with one row per record and writes a note
 * naming each file that failed, with its reason. Selecting a row looks up every loaded record of
 * the same name, both to show a description and to run Configure. Texts come from the StringTable
 * by id or by "pluginsPage" key and are redone on each language change; the two row icons are
 * painted once, in the constructor.
 */
#include "app/config/setpluginsdlgbar.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/pluginlist.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

// Ids passed to StringTable::Get().
constexpr int kNameHeaderId = 16;
constexpr int kFileHeaderId = 17;
constexpr int kConfigureId = 1113;
// A row keeps the plug-in's name as it came, byte for byte, for matching.
constexpr int kNameRole = Qt::UserRole;

// Every page-specific text is looked up in the "pluginsPage" section; `key` is read as Latin-1.
QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("pluginsPage"), QString::fromLatin1(key));
}

// Why a file was not loaded, in the interface language.
QString ProblemText(const CPluginRec& record) {
    // Only Unreadable and NotLoadable use this detail, which arg() puts into their text's
    // lowest-numbered placeholder.
    const QString detail = QString::fromStdString(record.m_strProblem);
    switch (record.m_problem) {
        case PluginProblem::None:
            break;
        case PluginProblem::NotRegularFile:
            return Text("notRegularFile");
        case PluginProblem::OtherOwner:
            return Text("otherOwner");
        case PluginProblem::WritableByOthers:
            return Text("writableByOthers");
        case PluginProblem::FolderOtherOwner:
            return Text("folderOtherOwner");
        case PluginProblem::FolderWritableByOthers:
            return Text("folderWritableByOthers");
        case PluginProblem::Unreadable:
            return Text("unreadable").arg(detail);
        case PluginProblem::NotLoadable:
            return Text("notLoadable").arg(detail);
    }
    // Reached for None, and for any value the switch does not list.
    return {};
}

// A plug: a body with two pins and a cable.
void DrawPlug(QPainter& p, const QColor& body) {
    // The coordinates fit the 16-pixel icon; the half-pixel offsets put the 1-pixel strokes on
    // pixel centres, so the antialiased edges stay crisp.
    p.setPen(QPen(body.darker(160), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3.5, 5.5, 7, 6), 1.5, 1.5);
    p.setBrush(body.darker(160));
    p.drawRect(QRectF(10.5, 6.5, 3, 1));
    p.drawRect(QRectF(10.5, 9.5, 3, 1));
    p.setPen(QPen(body.darker(160), 1.5));
    p.drawLine(QPointF(3.5, 8.5), QPointF(0.5, 8.5));
}

// A loaded library: a green plug.
QIcon LoadedIcon() {
    QPixmap pixmap(CSetPluginsDlgBar::kIconSize, CSetPluginsDlgBar::kIconSize);
    // A new QPixmap's contents are undefined, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawPlug(p, QColor(0x3C, 0xA0, 0x50));
    return QIcon(pixmap);
}

// A library that did not load: a grey plug struck through in red.
QIcon NotLoadedIcon() {
    QPixmap pixmap(CSetPluginsDlgBar::kIconSize, CSetPluginsDlgBar::kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawPlug(p, QColor(0x9A, 0x9A, 0x9A));
    p.setPen(QPen(QColor(0xD0, 0x30, 0x30), 2, Qt::SolidLine, Qt::RoundCap));
    // The red stroke goes corner to corner and is drawn after the plug, so it lies on top.
    p.drawLine(QPointF(2, 14), QPointF(14, 2));
    return QIcon(pixmap);
}

}  // namespace

CSetPluginsDlgBar::CSetPluginsDlgBar(QWidget* parent)
    : QWidget(parent), m_loadedIcon(::LoadedIcon()), m_notLoadedIcon(::NotLoadedIcon()) {
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("pluginList"));
    m_list->setColumnCount(2);
    // The rows are flat top-level items, so no expand decoration is shown.
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setIconSize(QSize(kIconSize, kIconSize));
    // Without stretch, the fixed column widths Initialise() sets stay as they are.
    m_list->header()->setStretchLastSection(false);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CSetPluginsDlgBar::OnSelChanged);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setWordWrap(true);
    // A plug-in's description is shown literally, even if it holds markup.
    m_description->setTextFormat(Qt::PlainText);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for four lines, so the layout does not jump as descriptions change.
    m_description->setMinimumHeight(4 * m_description->fontMetrics().lineSpacing());

    m_notLoaded = new QLabel(this);
    m_notLoaded->setObjectName(QStringLiteral("notLoaded"));
    m_notLoaded->setWordWrap(true);
    m_notLoaded->setTextFormat(Qt::PlainText);
    m_notLoaded->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until ShowNotLoaded() finds a file that failed.
    m_notLoaded->hide();

    m_configure = new QPushButton(this);
    m_configure->setObjectName(QStringLiteral("configureButton"));
    connect(m_configure, &QPushButton::clicked, this, &CSetPluginsDlgBar::OnConfigure);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_description, 1);
    bottom->addWidget(m_configure, 0, Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_notLoaded);
    layout->addLayout(bottom);

    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSetPluginsDlgBar::ReloadTexts);
    ReloadTexts();
}

void CSetPluginsDlgBar::Initialise() {
    ReloadTexts();
    {
        // Clearing and refilling would otherwise fire itemSelectionChanged and run OnSelChanged()
        // on a half-built list; the description is reset explicitly afterwards instead.
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        if (m_plugins != nullptr) {
            // Each one goes on top, so the last found shows first.
            for (const CPluginRec& record : m_plugins->Records()) {
                auto* item = new QTreeWidgetItem;
                item->setText(0, QString::fromStdString(record.m_strName));
                item->setText(1, QString::fromStdString(record.m_strFile));
                item->setData(0, kNameRole, QByteArray::fromStdString(record.m_strName));
                // The icon follows whether a module handle is held, not m_problem.
                item->setIcon(0, record.m_hModule != nullptr ? m_loadedIcon : m_notLoadedIcon);
                // Records A, B, C end up as rows C, B, A.
                m_list->insertTopLevelItem(0, item);
            }
        }
    }
    // The widths are set after the fill, once the columns hold their rows.
    m_list->setColumnWidth(0, kNameColumnWidth);
    m_list->setColumnWidth(1, kFileColumnWidth);
    // The refilled list has no selection, so the description goes back to the placeholder.
    ShowNoDescription();
    ShowNotLoaded();
    // Enabled until a selection says otherwise; without one it explains.
    m_configure->setEnabled(true);
}

void CSetPluginsDlgBar::ReloadTexts() {
    const StringTable& strings = StringTable::Instance();
    m_list->setHeaderLabels({strings.Get(kNameHeaderId), strings.Get(kFileHeaderId)});
    m_list->setAccessibleName(Text("list"));
    m_configure->setText(strings.Get(kConfigureId));
    m_configure->setAccessibleName(WithoutMnemonic(m_configure->text()));
    // Both labels are read by what they show; their captions describe them.
    m_description->setAccessibleDescription(Text("description"));
    m_notLoaded->setAccessibleDescription(Text("notLoaded"));
    // The reasons are in the interface language, so the note is rebuilt as well.
    ShowNotLoaded();
    // Only the placeholder is redone; a description a plug-in gave stays as it is.
    if (m_noDescription) {
        ShowNoDescription();
    }
}

void CSetPluginsDlgBar::ShowNoDescription() {
    m_description->setText(Text("noDescription"));
    m_noDescription = true;
}

void CSetPluginsDlgBar::ShowNotLoaded() {
    QStringList lines;
    if (m_plugins != nullptr) {
        for (const CPluginRec& record : m_plugins->Records()) {
            if (record.m_problem != PluginProblem::None) {
                lines << Text("notLoadedLine")
                             .arg(QString::fromStdString(record.m_strFile), ProblemText(record));
            }
        }
    }
    if (lines.isEmpty()) {
        m_notLoaded->clear();
        m_notLoaded->hide();
        return;
    }
    // One heading line, then one line per failed file in record order.
    m_notLoaded->setText(Text("notLoaded") + QStringLiteral(":\n") + lines.join(u'\n'));
    m_notLoaded->show();
}

// Only the first selected row counts, since the list allows one selection. Records without a
// module handle are skipped, so a plug-in of that name that did not load is never visited;
// `record` indexes m_plugins->Records().
void CSetPluginsDlgBar::ForEachMatch(const std::function<void(int record)>& visit) const {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty() || m_plugins == nullptr) {
        return;
    }
    // The whole name is compared, with case: a long name matches itself.
    const QByteArray name = selected.first()->data(0, kNameRole).toByteArray();
    const std::vector<CPluginRec>& records = m_plugins->Records();
    for (int i = 0; i < int(records.size()); ++i) {
        if (records[i].m_hModule != nullptr &&
            QByteArray::fromStdString(records[i].m_strName) == name) {
            visit(i);
        }
    }
}

void CSetPluginsDlgBar::OnSelChanged() {
    ShowNoDescription();
    // With no selection the button is disabled; Initialise() still enables it, and pressing it
    // then shows the notice in OnConfigure().
    if (m_list->selectedItems().isEmpty()) {
        m_configure->setEnabled(false);
        return;
    }
    m_configure->setEnabled(true);
    QString description;
    // If no match gives a text, the placeholder stays and m_noDescription stays true.
    ForEachMatch([&](int record) {
        const std::string text = m_plugins->Description(m_plugins->Records()[record]);
        if (!text.empty()) {
            description = QString::fromStdString(text);  // the last one wins
        }
    });
    if (!description.isEmpty()) {
        m_description->setText(description);
        m_noDescription = false;
    }
}

void CSetPluginsDlgBar::OnConfigure() {
    if (m_list->selectedItems().isEmpty()) {
        // open() shows the box window-modal without blocking, and it deletes itself on close; the
        // object name lets tests find it.
        auto* box = new QMessageBox(QMessageBox::Information, window()->windowTitle(),
                                    Text("notSelected"), QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("pluginNotSelectedBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return;
    }
    // Every plug-in of that name, not only the first.
    ForEachMatch([this](int record) { m_plugins->Configure(m_plugins->Records()[record]); });
}
