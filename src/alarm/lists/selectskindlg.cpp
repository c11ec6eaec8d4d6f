/*
 * Builds the skin picker: a single-selection list with kNone in row 0, followed by the given
 * names. A double-click is routed to accept, which records the chosen row and text only when a
 * line is selected.
 */
#include "alarm/lists/selectskindlg.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "alarm/lists/okcancelbuttons.h"
#include "strings/stringtable.h"

namespace {

QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("selectSkin"), QString::fromLatin1(key));
}

}  // namespace

CSelectSkinDlg::CSelectSkinDlg(const QStringList& names, QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text("title"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("skinList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAccessibleName(Text("title"));
    // kNone goes first so that its row is 0, which IsNoneSelected tests.
    m_list->addItem(QString::fromLatin1(kNone));
    m_list->addItems(names);
    // A double-click on a line chooses it, as OK would.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSelectSkinDlg::accept);

    QDialogButtonBox* buttons = MakeOkCancelButtons(this, Text("ok"), Text("cancel"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

void CSelectSkinDlg::accept() {
    const QList<QListWidgetItem*> chosen = m_list->selectedItems();
    // With no selection the dialog stays open and nothing is recorded.
    if (chosen.isEmpty()) {
        return;
    }
    // The row is kept beside the text, so a skin whose name equals kNone is still told apart from
    // the no-skin line.
    m_selectedRow = m_list->row(chosen.first());
    m_selected = chosen.first()->text();
    QDialog::accept();
}
