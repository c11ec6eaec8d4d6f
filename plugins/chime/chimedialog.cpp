/*
 * A modal dialog that edits ChimeSettings: a sound path with browse and play buttons, and one
 * check box for each hour of the day. The constructor fills the widgets from the given settings,
 * Settings() reads them back, and accept() hands that result to the m_keep callback. The dialog
 * closes only when that callback succeeds or is unset. Playing and choosing a file also go through
 * callables, m_play and m_chooseFile, and the constructor installs a file-dialog chooser as the
 * default for the second.
 */
#include "chimedialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "chimetexts.h"

namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The label's text as a screen reader says it: without the mnemonic mark.
QString Spoken(const char* utf8) {
    return Text(utf8).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
}

}  // namespace

ChimeDialog::ChimeDialog(const ChimeSettings& settings, QWidget* parent) : QDialog(parent) {
    const ChimeTexts& texts = ChimeTexts::ForUser();
    setObjectName(QStringLiteral("chimeDialog"));
    setWindowTitle(Text(texts.title));
    setWindowModality(Qt::ApplicationModal);
    // The dialog deletes itself once closed, so callers must not keep its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* soundLabel = new QLabel(Text(texts.soundLabel), this);
    // decodeName turns the stored path bytes into text, and encodeName in the play handler and in
    // Settings() turns the text back, so paths round-trip.
    m_sound = new QLineEdit(QFile::decodeName(settings.sound.c_str()), this);
    m_sound->setObjectName(QStringLiteral("soundEdit"));
    m_sound->setAccessibleName(Spoken(texts.soundLabel));
    soundLabel->setBuddy(m_sound);

    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("browseButton"));
    browse->setAccessibleName(Text(texts.browseName));
    browse->setAccessibleDescription(Text(texts.browseDescription));
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });

    auto* play = new QPushButton(Text(texts.play), this);
    play->setObjectName(QStringLiteral("playButton"));
    play->setAccessibleName(Spoken(texts.play));
    play->setAccessibleDescription(Text(texts.playDescription));
    connect(play, &QPushButton::clicked, this, [this] {
        if (m_play) {
            // Plays the text as typed, untrimmed, unlike Settings(), which trims it. With no
            // m_play set, the button does nothing.
            m_play(QFile::encodeName(m_sound->text()).toStdString());
        }
    });

    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(soundLabel);
    soundRow->addWidget(m_sound, 1);
    soundRow->addWidget(browse);
    soundRow->addWidget(play);

    auto* hoursBox = new QGroupBox(Text(texts.hoursGroup), this);
    hoursBox->setAccessibleName(Text(texts.hoursGroup));
    auto* grid = new QGridLayout;
    for (int hour = 0; hour < 24; ++hour) {
        const QString name = QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
        auto* box = new QCheckBox(name, hoursBox);
        box->setObjectName(QStringLiteral("hour%1").arg(hour, 2, 10, QLatin1Char('0')));
        box->setAccessibleName(name);
        box->setChecked(settings.hours.test(hour));
        // Four rows of six: hour 13 lands in row 2, column 1.
        grid->addWidget(box, hour / 6, hour % 6);
        // m_hours keeps each box by its hour index for Settings() and SetAllHours().
        m_hours[hour] = box;
    }
    auto* all = new QPushButton(Text(texts.allHours), hoursBox);
    all->setObjectName(QStringLiteral("allHoursButton"));
    all->setAccessibleName(Spoken(texts.allHours));
    connect(all, &QPushButton::clicked, this, [this] { SetAllHours(true); });
    auto* none = new QPushButton(Text(texts.noHour), hoursBox);
    none->setObjectName(QStringLiteral("noHoursButton"));
    none->setAccessibleName(Spoken(texts.noHour));
    connect(none, &QPushButton::clicked, this, [this] { SetAllHours(false); });
    auto* hourButtons = new QHBoxLayout;
    hourButtons->addStretch(1);
    hourButtons->addWidget(all);
    hourButtons->addWidget(none);
    auto* hoursLayout = new QVBoxLayout(hoursBox);
    hoursLayout->addLayout(grid);
    hoursLayout->addLayout(hourButtons);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(soundRow);
    layout->addWidget(hoursBox);
    layout->addWidget(buttons);

    // The default chooser opens in the folder of the current path and returns an empty string when
    // the user cancels.
    m_chooseFile = [](QWidget* owner, const QString& current) {
        const ChimeTexts& texts = ChimeTexts::ForUser();
        return QFileDialog::getOpenFileName(owner, Text(texts.chooseTitle),
                                            QFileInfo(current).absolutePath(),
                                            Text(texts.fileFilter));
    };
}

ChimeSettings ChimeDialog::Settings() const {
    ChimeSettings settings;
    settings.sound = QFile::encodeName(m_sound->text().trimmed()).toStdString();
    for (int hour = 0; hour < 24; ++hour) {
        settings.hours.set(hour, m_hours[hour]->isChecked());
    }
    return settings;
}

void ChimeDialog::accept() {
    std::string error;
    // With no m_keep the dialog simply closes. Otherwise a false result keeps it open and shows
    // the error text in a warning.
    if (m_keep && !m_keep(Settings(), &error)) {
        const ChimeTexts& texts = ChimeTexts::ForUser();
        auto* box = new QMessageBox(QMessageBox::Warning, Text(texts.title),
                                    Text(texts.saveError).arg(QString::fromStdString(error)),
                                    QMessageBox::Ok, this);
        box->setObjectName(QStringLiteral("chimeSaveErrorBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open() shows the box window-modal without blocking, and WA_DeleteOnClose frees it once
        // it is dismissed.
        box->open();
        return;
    }
    QDialog::accept();
}

void ChimeDialog::OnBrowse() {
    const QString chosen = m_chooseFile ? m_chooseFile(this, m_sound->text()) : QString();
    // An empty result, as on cancel, leaves the current path untouched.
    if (!chosen.isEmpty()) {
        m_sound->setText(chosen);
    }
}

void ChimeDialog::SetAllHours(bool on) {
    // Checks or clears all 24 boxes. It is called from the two buttons under the hour grid.
    for (QCheckBox* box : m_hours) {
        box->setChecked(on);
    }
}
