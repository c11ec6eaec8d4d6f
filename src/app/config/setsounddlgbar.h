#pragma once

#include <functional>
#include <string>

#include <QString>
#include <QWidget>

#include "platform/playerprobe.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The Sound page of the configuration dialog: alarm music through the media
// player and the spoken time signal. Its labels are the page's own English
// texts in every language; only the three steps of the spoken time follow
// the interface language. The dialog gives the values with the setters, then
// Initialise() fills the controls; Commit() reads them back for the getters.
//
// "Try" checks the player in the field, without blocking the interface: the
// program is looked up, started when it is not on the session bus yet, and
// given a few seconds to appear there; the outcome shows in the status line.
//
// Tests find the controls as "musicBox", "restoreStateBox",
// "sayTimeBox", "sayTimeRangeCombo", "playerLabel", "playerEdit",
// "browsePlayerButton", "tryPlayerButton" and "playerStatus".
class CSetSoundDlgBar : public QWidget {
    Q_OBJECT

public:
    // Asks for the player's program file; `current` is the field's text.
    // Returns the chosen file, or empty when the user cancelled.
    using ProgramChooser = std::function<QString(QWidget* parent, const QString& current)>;
    // Makes the probe "Try" uses, owned by `parent`.
    using ProbeFactory = std::function<PlayerProbe*(QObject* parent)>;

    // The steps of the spoken time, in the order of the drop-down list, and
    // the string ids of their texts.
    static constexpr int kStepMinutes[] = {60, 30, 15};
    static constexpr int kStepTextIds[] = {330, 331, 332};
    // The drop-down list opens this many rows high.
    static constexpr int kVisibleSteps = 14;

    explicit CSetSoundDlgBar(QWidget* parent = nullptr);

    void SetIsMusic(bool on) { m_bIsMusic = on; }
    void SetStopMusicOnCancelAlarm(bool on) { m_bStopMusicOnCancelAlarm = on; }
    void SetIsSayTime(bool on) { m_bIsSayTime = on; }
    void SetSayTimeRange(int minutes) { m_nSayTimeRange = minutes; }
    void SetPlayerProgram(const std::string& path) { m_strPlayerProgram = path; }

    bool IsMusic() const { return m_bIsMusic; }
    bool StopMusicOnCancelAlarm() const { return m_bStopMusicOnCancelAlarm; }
    bool IsSayTime() const { return m_bIsSayTime; }
    int SayTimeRange() const { return m_nSayTimeRange; }
    const std::string& PlayerProgram() const { return m_strPlayerProgram; }

    void SetProgramChooser(ProgramChooser chooser) { m_chooseProgram = std::move(chooser); }
    void SetProbeFactory(ProbeFactory factory) { m_makeProbe = std::move(factory); }

    // Fills the step list in the interface language and puts the values into
    // the controls.
    void Initialise();
    // Reads the controls back into the values. With no step selected (the
    // stored step was under 15 minutes) the stored step is kept.
    bool Commit();
    void ReloadTexts();

    // The entry selected for `minutes`: the first step, in list order, of at
    // most that many minutes; -1 when there is none.
    static int StepIndexFor(int minutes);

    // "..." and "Try", as the buttons do them.
    void OnBrowse();
    void OnTry();

private:
    void ShowProbeResult(const PlayerProbe::Result& result);

    QCheckBox* m_music = nullptr;
    QCheckBox* m_restoreState = nullptr;
    QCheckBox* m_sayTime = nullptr;
    QComboBox* m_sayTimeRange = nullptr;
    QLabel* m_playerLabel = nullptr;
    QLineEdit* m_player = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_try = nullptr;
    QLabel* m_status = nullptr;

    ProgramChooser m_chooseProgram;
    ProbeFactory m_makeProbe;
    PlayerProbe* m_probe = nullptr;

    bool m_bIsMusic = true;
    bool m_bStopMusicOnCancelAlarm = true;
    bool m_bIsSayTime = true;
    int m_nSayTimeRange = 60;
    std::string m_strPlayerProgram;
};
