#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

#include "model/datetime.h"

class CPostPoneDlg;
class Clock;
class QWidget;

// Turning off a showing alarm: opens the "Turn off alarm" dialog, one at a
// time, and on OK hands what was chosen to the alarm's stop operation.
// The dialog is opened without blocking (QDialog::open) and its result is
// taken from its finished signal, so callers and tests keep their own loop.
class TurnOffController {
public:
    using StopAlarms = std::function<void(bool executeExitAction, int32_t postponeSeconds)>;

    using TextSource = std::function<QString(const QString& key)>;

    TurnOffController(const Clock& clock, StopAlarms stopAlarms, QWidget* dialogParent = nullptr);

    // Where the dialogs opened from now on take their texts (see CPostPoneDlg).
    void SetTextSource(TextSource texts) { m_texts = std::move(texts); }
    ~TurnOffController();
    TurnOffController(const TurnOffController&) = delete;
    TurnOffController& operator=(const TurnOffController&) = delete;

    void OnTurnOff();

    // The open dialog, or null when none is open.
    CPostPoneDlg* Dialog() const { return m_dialog.data(); }

private:
    void OnFinished(int result);

    const Clock& m_clock;
    StopAlarms m_stopAlarms;
    QWidget* m_dialogParent;
    TextSource m_texts;
    QPointer<CPostPoneDlg> m_dialog;
    DateTime m_openedAt;
};
