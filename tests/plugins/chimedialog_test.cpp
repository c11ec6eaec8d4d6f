/*
 * Tests the chime settings dialog, with its file chooser, player and keeper replaced by lambdas
 * that record what they receive. No real file dialog, sound or save takes place. Controls are
 * found by object name, with hour boxes named hour00 to hour23. The dialog is held by a QPointer,
 * so a test can see when it deletes itself after a successful OK.
 */
#include "chimedialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

// Builds settings from a sound path and a list of hours, each hour set in the settings' hour set.
ChimeSettings Settings(const char* sound, std::initializer_list<int> hours) {
    ChimeSettings settings;
    settings.sound = sound;
    for (int hour : hours) {
        settings.hours.set(hour);
    }
    return settings;
}

class ChimeDialogTest : public ::testing::Test {
protected:
    void Open(const ChimeSettings& settings) {
        m_dialog = new ChimeDialog(settings);
        // The chooser records the path it started from and returns m_chosen. An empty result acts
        // as a cancel and leaves the sound field unchanged.
        m_dialog->SetFileChooser([this](QWidget*, const QString& current) {
            m_chooserStartedAt = current;
            return m_chosen;
        });
        m_dialog->SetPlayer([this](const std::string& file) { m_played.push_back(file); });
        // Every save attempt is recorded. An empty m_keepError means success, and any other text
        // is reported as the reason for failure.
        m_dialog->SetKeeper([this](const ChimeSettings& kept, std::string* error) {
            m_kept.push_back(kept);
            *error = m_keepError;
            return m_keepError.empty();
        });
        m_dialog->show();
    }
    // If the dialog has already deleted itself, data() is null and the delete does nothing.
    void TearDown() override { delete m_dialog.data(); }

    template <typename T>
    T* Find(const char* name) const {
        return m_dialog->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* Sound() const { return Find<QLineEdit>("soundEdit"); }
    QCheckBox* Hour(int hour) const {
        // The hour is zero-padded to two digits, so hour 9 is looked up as "hour09".
        return Find<QCheckBox>(
            QStringLiteral("hour%1").arg(hour, 2, 10, QLatin1Char('0')).toLatin1());
    }
    void Ok() const { Find<QDialogButtonBox>("buttons")->button(QDialogButtonBox::Ok)->click(); }

    QPointer<ChimeDialog> m_dialog;
    QString m_chosen;
    QString m_chooserStartedAt;
    std::vector<std::string> m_played;
    std::vector<ChimeSettings> m_kept;
    std::string m_keepError;
};

TEST_F(ChimeDialogTest, ShowsTheSettingsAndChangesThem) {
    Open(Settings("/s/ding.oga", {8, 23}));
    EXPECT_TRUE(m_dialog->isModal());
    ASSERT_NE(Sound(), nullptr);
    EXPECT_EQ(Sound()->text(), "/s/ding.oga");
    for (int hour = 0; hour < 24; ++hour) {
        ASSERT_NE(Hour(hour), nullptr) << hour;
        EXPECT_EQ(Hour(hour)->isChecked(), hour == 8 || hour == 23) << hour;
    }
    EXPECT_EQ(Hour(9)->text(), "09:00");

    // The chooser starts from the file shown; a cancelled one changes nothing.
    Find<QPushButton>("browseButton")->click();
    EXPECT_EQ(m_chooserStartedAt, "/s/ding.oga");
    EXPECT_EQ(Sound()->text(), "/s/ding.oga");
    m_chosen = "/s/bell.wav";
    Find<QPushButton>("browseButton")->click();
    EXPECT_EQ(Sound()->text(), "/s/bell.wav");

    Find<QPushButton>("playButton")->click();
    EXPECT_EQ(m_played, std::vector<std::string>{"/s/bell.wav"});

    Find<QPushButton>("allHoursButton")->click();
    // All 24 hour boxes must be checked after the all-hours button is clicked.
    EXPECT_EQ(m_dialog->Settings().hours.count(), 24u);
    Find<QPushButton>("noHoursButton")->click();
    EXPECT_TRUE(m_dialog->Settings().hours.none());
    Hour(0)->setChecked(true);
    EXPECT_EQ(m_dialog->Settings(), Settings("/s/bell.wav", {0}));
}

TEST_F(ChimeDialogTest, OkKeepsTheSettingsOrSaysWhyItCannot) {
    Open(Settings("", {12}));
    m_keepError = "disk full";
    Ok();
    ASSERT_EQ(m_kept.size(), 1u);
    // The error box is found among the dialog's children, so it must be parented to the dialog.
    auto* box = Find<QMessageBox>("chimeSaveErrorBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(box->text().contains("disk full")) << box->text().toStdString();
    EXPECT_TRUE(m_dialog->isVisible());  // nothing lost: the dialog stays
    box->close();

    m_keepError.clear();
    Hour(13)->setChecked(true);
    Ok();
    ASSERT_EQ(m_kept.size(), 2u);
    EXPECT_EQ(m_kept.back(), Settings("", {12, 13}));
    // deleteLater only posts an event. Sending DeferredDelete events now deletes the dialog, which
    // the QPointer then shows as null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_dialog.isNull());  // closed and gone
}

TEST_F(ChimeDialogTest, EveryControlHasANameToBeSpoken) {
    Open(Settings("", {}));
    // Every named line edit and button needs an accessible name, and that name must not carry the
    // '&' mnemonic marker.
    for (QWidget* control : m_dialog->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QAbstractButton*>(control)) {
            if (control->objectName().isEmpty()) {
                continue;  // the button box's own OK and Cancel speak their text
            }
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->objectName().toStdString();
            EXPECT_FALSE(control->accessibleName().contains('&'));
        }
    }
    EXPECT_EQ(Sound()->accessibleName(), "Sound file");
    EXPECT_FALSE(Find<QPushButton>("browseButton")->accessibleDescription().isEmpty());
}

}  // namespace
