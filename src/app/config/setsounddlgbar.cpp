/*
 * Builds the Sound page: three check boxes, a drop-down of spoken-time steps, and a player field
 * with "..." and "Try" buttons over a status line. The page's values live in members; Initialise
 * pushes them into the controls and Commit reads them back, while ReloadTexts reruns on every
 * language change. Choosing a file and probing the player go through the function objects
 * m_chooseProgram and m_makeProbe, whose defaults the constructor sets and the setters can
 * replace. OnTry makes its probe once, and the probe's finished signal returns to ShowProbeResult,
 * which re-enables "Try".
 */
#include "app/config/setsounddlgbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <iterator>

#include "strings/mnemonic.h"
#include "strings/stringtable.h"

namespace {

// Looks `key` up in the string table's "soundPage" dialog section.
QString Text(const char* key) {
    return StringTable::Instance().Dialog(QStringLiteral("soundPage"), QString::fromLatin1(key));
}

// The folder the file chooser opens in: the current player's, if it can be
// found.
QString StartFolder(const QString& current) {
    // Text with a slash is taken as a path; a bare name is searched on PATH by findExecutable,
    // which gives an empty string when nothing is found.
    const QString program =
        current.contains(u'/') ? current : QStandardPaths::findExecutable(current);
    // An empty result or a folder that does not exist falls back to /usr/bin.
    if (!program.isEmpty() && QFileInfo(program).dir().exists()) {
        return QFileInfo(program).absolutePath();
    }
    return QStringLiteral("/usr/bin");
}

}  // namespace

CSetSoundDlgBar::CSetSoundDlgBar(QWidget* parent) : QWidget(parent) {
    m_music = new QCheckBox(this);
    m_music->setObjectName(QStringLiteral("musicBox"));
    m_restoreState = new QCheckBox(this);
    m_restoreState->setObjectName(QStringLiteral("restoreStateBox"));
    m_sayTime = new QCheckBox(this);
    m_sayTime->setObjectName(QStringLiteral("sayTimeBox"));
    m_sayTimeRange = new QComboBox(this);
    m_sayTimeRange->setObjectName(QStringLiteral("sayTimeRangeCombo"));
    m_sayTimeRange->setMaxVisibleItems(kVisibleSteps);
    m_sayTimeRange->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    m_playerLabel = new QLabel(this);
    m_playerLabel->setObjectName(QStringLiteral("playerLabel"));
    m_player = new QLineEdit(this);
    m_player->setObjectName(QStringLiteral("playerEdit"));
    // The buddy lets the label's mnemonic move focus into the field.
    m_playerLabel->setBuddy(m_player);
    m_browse = new QPushButton(this);
    m_browse->setObjectName(QStringLiteral("browsePlayerButton"));
    m_try = new QPushButton(this);
    m_try->setObjectName(QStringLiteral("tryPlayerButton"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("playerStatus"));
    m_status->setWordWrap(true);
    // Plain text keeps a program name or path inserted by ShowProbeResult from being read as
    // markup.
    m_status->setTextFormat(Qt::PlainText);
    connect(m_browse, &QPushButton::clicked, this, &CSetSoundDlgBar::OnBrowse);
    connect(m_try, &QPushButton::clicked, this, &CSetSoundDlgBar::OnTry);

    // The default chooser opens a file dialog in the current player's folder; a cancelled dialog
    // returns an empty string, which OnBrowse ignores.
    m_chooseProgram = [this](QWidget* owner, const QString& current) {
        return QFileDialog::getOpenFileName(owner, Text("chooseTitle"), StartFolder(current));
    };
    // The default probe talks over the session bus and is owned by the page, so it is deleted with
    // it.
    m_makeProbe = [](QObject* owner) {
        return new PlayerProbe(QDBusConnection::sessionBus(), owner);
    };

    auto* sayTimeRow = new QHBoxLayout;
    sayTimeRow->addWidget(m_sayTime);
    sayTimeRow->addWidget(m_sayTimeRange);
    sayTimeRow->addStretch(1);

    auto* playerRow = new QHBoxLayout;
    playerRow->addWidget(m_playerLabel);
    playerRow->addWidget(m_player, 1);
    playerRow->addWidget(m_browse);
    playerRow->addWidget(m_try);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_music);
    layout->addWidget(m_restoreState);
    layout->addLayout(sayTimeRow);
    layout->addSpacing(8);
    layout->addLayout(playerRow);
    layout->addWidget(m_status);
    layout->addStretch(1);

    connect(&StringTable::Instance(), &StringTable::languageChanged, this,
            &CSetSoundDlgBar::ReloadTexts);
    // The list is still empty here, so only the captions are set; the step texts follow in
    // Initialise.
    ReloadTexts();
}

// The steps are in descending order (60, 30, 15), so this picks the largest step not above
// `minutes`: 45 gives index 1 (30), 100 gives 0 (60), and 10 gives -1.
int CSetSoundDlgBar::StepIndexFor(int minutes) {
    for (int index = 0; index < int(std::size(kStepMinutes)); ++index) {
        if (kStepMinutes[index] <= minutes) {
            return index;
        }
    }
    return -1;
}

void CSetSoundDlgBar::Initialise() {
    // One empty item per step text, then ReloadTexts fills them in the interface language.
    m_sayTimeRange->clear();
    for (std::size_t step = 0; step < std::size(kStepTextIds); ++step) {
        m_sayTimeRange->addItem(QString());
    }
    ReloadTexts();
    // An index of -1 leaves nothing selected, which Commit reads as "keep the stored step".
    m_sayTimeRange->setCurrentIndex(StepIndexFor(m_nSayTimeRange));

    m_music->setChecked(m_bIsMusic);
    m_restoreState->setChecked(m_bStopMusicOnCancelAlarm);
    m_sayTime->setChecked(m_bIsSayTime);
    m_player->setText(QString::fromStdString(m_strPlayerProgram));
    m_status->clear();
}

// Always returns true: this page never keeps the dialog open.
bool CSetSoundDlgBar::Commit() {
    m_bIsMusic = m_music->isChecked();
    m_bStopMusicOnCancelAlarm = m_restoreState->isChecked();
    m_bIsSayTime = m_sayTime->isChecked();
    const int step = m_sayTimeRange->currentIndex();
    if (step >= 0 && step < int(std::size(kStepMinutes))) {
        m_nSayTimeRange = kStepMinutes[step];
    }
    m_strPlayerProgram = m_player->text().toStdString();
    return true;
}

void CSetSoundDlgBar::ReloadTexts() {
    m_music->setText(Text("music"));
    m_restoreState->setText(Text("restoreState"));
    m_sayTime->setText(Text("sayTime"));
    m_playerLabel->setText(Text("player"));
    m_browse->setText(Text("browse"));
    m_try->setText(Text("try"));

    // The combo box and the field have no caption of their own, so below they borrow the say-time
    // box's and the label's.
    for (QCheckBox* box : {m_music, m_restoreState, m_sayTime}) {
        box->setAccessibleName(WithoutMnemonic(box->text()));
    }
    m_sayTimeRange->setAccessibleName(WithoutMnemonic(m_sayTime->text()));
    m_player->setAccessibleName(WithoutMnemonic(m_playerLabel->text()));
    m_browse->setAccessibleName(Text("browseName"));
    m_browse->setAccessibleDescription(Text("browseDescription"));
    m_try->setAccessibleName(WithoutMnemonic(m_try->text()));
    m_try->setAccessibleDescription(Text("tryDescription"));
    // Read by the outcome it shows; the caption describes it.
    m_status->setAccessibleDescription(Text("statusName"));

    // The steps follow the interface language; the selection stays.
    for (int index = 0; index < m_sayTimeRange->count() && index < int(std::size(kStepTextIds));
         ++index) {
        // Bounded by both the item count and the text ids, so before Initialise adds items nothing
        // is set; setItemText keeps the current index.
        m_sayTimeRange->setItemText(index, StringTable::Instance().Get(kStepTextIds[index]));
    }
}

void CSetSoundDlgBar::OnBrowse() {
    // With no chooser set, the button does nothing.
    if (!m_chooseProgram) {
        return;
    }
    const QString chosen = m_chooseProgram(this, m_player->text());
    if (!chosen.isEmpty()) {
        m_player->setText(chosen);
    }
}

void CSetSoundDlgBar::OnTry() {
    // The probe is made on the first Try and reused; connecting only then keeps each result from
    // arriving twice. An empty factory, or one that returns null, makes Try do nothing and leaves
    // the button enabled.
    if (m_probe == nullptr) {
        if (!m_makeProbe) {
            return;
        }
        m_probe = m_makeProbe(this);
        if (m_probe == nullptr) {
            return;
        }
        connect(m_probe, &PlayerProbe::finished, this, &CSetSoundDlgBar::ShowProbeResult);
    }
    // The button stays disabled until ShowProbeResult re-enables it.
    m_try->setEnabled(false);
    m_status->setText(Text("checking"));
    m_probe->Start(m_player->text());
}

// `started` chooses the wording for a player the probe itself launched; an empty program name gets
// its own message instead of "notFound".
void CSetSoundDlgBar::ShowProbeResult(const PlayerProbe::Result& result) {
    m_try->setEnabled(true);
    QString text;
    switch (result.outcome) {
        case PlayerProbe::Outcome::Answers:
            text = Text(result.started ? "answersStarted" : "answers");
            break;
        case PlayerProbe::Outcome::NotFound:
            text =
                result.program.isEmpty() ? Text("noProgram") : Text("notFound").arg(result.program);
            break;
        case PlayerProbe::Outcome::NotStarted:
            text = Text("notStarted").arg(result.path);
            break;
        case PlayerProbe::Outcome::BadName:
            text = Text("badName").arg(result.program);
            break;
        case PlayerProbe::Outcome::NoAnswer:
            text = Text(result.started ? "noAnswerStarted" : "noAnswer");
            break;
        case PlayerProbe::Outcome::NoBus:
            text = Text("noBus");
            break;
    }
    // An outcome outside the switch leaves `text` empty and clears the status line.
    m_status->setText(text);
}
