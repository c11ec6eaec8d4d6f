#include "app/config/settingsdlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/config/setskinsdlgbar.h"
#include "strings/stringtable.h"

namespace {

// The skins page's tab carries the title of its group.
constexpr int kSkinsTitleId = 149;

QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("configuration"),
                                          QString::fromLatin1(key));
}

}  // namespace

CSettingsDlg::CSettingsDlg(const Clock& clock, const QString& skinPath, QWidget* parent)
    : QDialog(parent), m_skinPath(skinPath) {
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));

    m_skinsPage = new CSetSkinsDlgBar(clock, m_pages);
    m_skinsPage->setObjectName(QStringLiteral("skinsPage"));
    m_skinsPage->SetSkinPath(skinPath);
    m_pages->addTab(m_skinsPage, QString());

    auto* buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    m_cancel = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSettingsDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);

    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSettingsDlg::ReloadTexts);
    ReloadTexts();
    m_skinsPage->Initialise();
}

void CSettingsDlg::accept() {
    m_skinPath = m_skinsPage->SkinPath();
    QDialog::accept();
}

void CSettingsDlg::ReloadTexts() {
    setWindowTitle(Text("title"));
    m_ok->setText(Text("ok"));
    m_cancel->setText(Text("cancel"));
    m_pages->setTabText(m_pages->indexOf(m_skinsPage), StringTable::Instance().Get(kSkinsTitleId));
}
