#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QFont>
#include <QString>

#include "clock/textstatic.h"
#include "model/clock.h"

// The on-screen clock: a text window that shows the time in a user format
// (strftime conversions plus the program's own codes) and stays until hidden
// by command. On each update the format is expanded, formatted at the local
// time of the clock given at construction (which must outlive the window),
// cut to 256 characters and shown; the window is repainted only when that
// text changed. The updates come from the window's owner (OnClockTimer), who
// wakes for the alarm engine anyway, once a second or, while nothing can
// happen and the text shows no seconds, at each whole minute: the window has
// no timer of its own running.
class CClockStatic : public CTextStatic {
    Q_OBJECT

public:
    // Replaces the program's own codes in a format (UTF-8); the main window
    // supplies the document's expansion. Without one the format is used as it
    // is.
    using Expander = std::function<std::string(const std::string& format)>;

    explicit CClockStatic(const Clock& clock, QWidget* parent = nullptr);

    void SetExpander(Expander expander);
    // Takes `format` when a trial formatting of it succeeds (see
    // IsUsableClockFormat), otherwise "%H:%M".
    void SetFormat(const QString& format);
    QString Format() const { return m_strFormat; }
    // Whether the text can change between whole seconds (see
    // ChangesBetweenSeconds), so the owner updates it every half second.
    bool NeedsHalfSeconds() const;
    // Whether the text shown can change only when a whole minute begins (see
    // ChangesOnlyOnWholeMinutes), judged on the format and on its expansion
    // at the last update; the owner need not wake in between.
    bool ChangesOnlyOnWholeMinutes() const { return m_changesOnlyOnMinutes; }

    // The owner's once-a-second wake-up updates the clock; a timer of its own
    // would only wake the program once more.
    bool RunsOwnTimer() const override { return false; }

    // The clock's update: expand, format at the clock's time, show.
    void OnClockTimer();
    // The clock's timer only updates the text; its countdown never runs down.
    void OnTimer() override;
    // The clock is a desktop utility the user places.
    OnScreenWindows::Role DesktopRole() const override { return OnScreenWindows::Role::Clock; }

private:
    // Lays out and draws every digit once in the clock's main and small
    // fonts whenever those fonts or the screen's resolution change: each
    // minute that shows a digit for the first time would otherwise load and
    // render its glyph then, at several times an ordinary minute's cost.
    void WarmUpDigits();

    // What the digits were last warmed up for.
    struct Warmed {
        QFont main;
        QFont small;
        qreal ratio = 0;
        qreal dpi = 0;
        bool operator==(const Warmed&) const = default;
    };

    const Clock& m_clock;
    std::optional<Warmed> m_warmed;
    Expander m_expander;
    QString m_strFormat;
    bool m_changesOnlyOnMinutes = false;
};
