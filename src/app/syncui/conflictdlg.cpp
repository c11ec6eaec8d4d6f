/*
 * Builds the sync conflict dialog: two group boxes side by side, each showing one version's time
 * and read-only text, above three buttons. Either keep button stores the choice in m_choice, emits
 * chosen and accepts the dialog. Later only rejects, so m_choice stays kUndecided. Every visible
 * and accessible text comes from the syncConflict section of the string table and is set by
 * ReloadTexts, which runs once in the constructor and again on each language change.
 */
#include "app/syncui/conflictdlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/interfaceformat.h"
#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

QString Text(const char* key) {
    // Looks the key up in this dialog's own section of the string table.
    return StringTable::Instance().Dialog(QStringLiteral("syncConflict"), QString::fromLatin1(key));
}

}  // namespace

CConflictDlg::CConflictDlg(const ConflictVersion& mine, const ConflictVersion& theirs,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("syncConflict"));
    // The versions are stored before MakeSide runs, because it reads each side's text from them.
    m_mine.version = mine;
    m_theirs.version = theirs;

    m_intro = new QLabel(this);
    m_intro->setObjectName(QStringLiteral("introLabel"));
    m_intro->setWordWrap(true);
    MakeSide(m_mine, "mine");
    MakeSide(m_theirs, "theirs");

    auto* buttons = new QDialogButtonBox(this);
    // The buttons start without text; ReloadTexts names them in the current language.
    m_keepMine = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_keepMine->setObjectName(QStringLiteral("keepMineButton"));
    m_keepTheirs = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    m_keepTheirs->setObjectName(QStringLiteral("keepTheirsButton"));
    m_later = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_later->setObjectName(QStringLiteral("laterButton"));
    // Enter decides later: no version is taken by a stray key.
    for (QPushButton* button : {m_keepMine, m_keepTheirs}) {
        button->setAutoDefault(false);
    }
    m_later->setDefault(true);
    // The keep buttons go through Choose so the choice is recorded, while Later goes straight to
    // reject.
    connect(m_keepMine, &QPushButton::clicked, this, [this] { Choose(Choice::kKeepMine); });
    connect(m_keepTheirs, &QPushButton::clicked, this, [this] { Choose(Choice::kKeepTheirs); });
    connect(m_later, &QPushButton::clicked, this, &QDialog::reject);

    auto* sides = new QHBoxLayout;
    sides->addWidget(m_mine.group);
    sides->addWidget(m_theirs.group);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_intro);
    layout->addLayout(sides, 1);
    layout->addWidget(buttons);

    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CConflictDlg::ReloadTexts);
    ReloadTexts();
}

void CConflictDlg::MakeSide(Side& side, const char* name) {
    const QString prefix = QString::fromLatin1(name);
    side.group = new QGroupBox(this);
    side.group->setObjectName(prefix + QStringLiteral("Group"));
    side.time = new QLabel(side.group);
    side.time->setObjectName(prefix + QStringLiteral("TimeLabel"));
    side.time->setTextInteractionFlags(Qt::TextSelectableByMouse);
    side.text = new QPlainTextEdit(side.group);
    side.text->setObjectName(prefix + QStringLiteral("Text"));
    side.text->setReadOnly(true);
    // The text is set once here, not in ReloadTexts, because it does not change with the language.
    side.text->setPlainText(QString::fromStdString(side.version.text));
    auto* layout = new QVBoxLayout(side.group);
    layout->addWidget(side.time);
    layout->addWidget(side.text, 1);
}

void CConflictDlg::Choose(Choice choice) {
    // m_choice is set before chosen is emitted, so a slot that calls GetChoice already sees the
    // new value.
    m_choice = choice;
    emit chosen(choice);
    accept();
}

void CConflictDlg::ReloadTexts() {
    setWindowTitle(Text("title"));
    m_intro->setText(Text("intro"));
    m_intro->setAccessibleName(m_intro->text());
    const InterfaceFormat format(StringTable::Instance().Language());
    const std::pair<Side*, const char*> sides[] = {{&m_mine, "mine"}, {&m_theirs, "theirs"}};
    for (const auto& [side, key] : sides) {
        const QString title = Text(key);
        side->group->setTitle(title);
        side->group->setAccessibleName(title);
        // The time is formatted for the interface language, so a language change reformats it
        // along with the labels.
        side->time->setText(Text("time").arg(format.DateAndTime(side->version.time)));
        side->time->setAccessibleName(side->time->text());
        // The keys mineText and theirsText give the text boxes their names for screen readers.
        side->text->setAccessibleName(Text(QByteArray(key).append("Text").constData()));
    }
    m_keepMine->setText(Text("keepMine"));
    m_keepTheirs->setText(Text("keepTheirs"));
    m_later->setText(Text("later"));
    for (QPushButton* button : {m_keepMine, m_keepTheirs, m_later}) {
        // The accessible names are the button texts with WithoutMnemonic applied.
        button->setAccessibleName(WithoutMnemonic(button->text()));
    }
}
