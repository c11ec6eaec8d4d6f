#pragma once

#include "app/tray/systemtray.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>

// The tray's day number drawn in a short-lived process of its own.
//
// Drawing text brings the whole font machinery into a program (fontconfig,
// FreeType, HarfBuzz, the faces themselves) and it stays resident for good.
// A program that waits in the tray shows no other text, so the day's few
// pictures are drawn by the program started again with kDrawDayIconsOption,
// and only the finished pictures come back.

// `zorvane --draw-tray-day DAY COLOUR` writes the day's pictures to its
// standard output (COLOUR is 0x00BBGGRR, in decimal or 0x-hexadecimal).
inline constexpr char kDrawDayIconsOption[] = "--draw-tray-day";

// The pictures as they go from the drawing process to the program.
QByteArray EncodeDayIcons(const QList<QImage>& pictures);
// The pictures read back: one for each of kTrayDayIconSizes, at its size, the
// first drawn; nullopt for anything else (a broken or foreign output).
std::optional<QList<QImage>> DecodeDayIcons(const QByteArray& bytes);

// The drawing process's work, once its application object is made:
// `arguments` are what follows kDrawDayIconsOption. Writes the pictures to
// standard output and returns 0; returns 1 when drawing failed, 2 when the
// arguments are not a day of the month and a colour (saying so on stderr).
int WriteDayIcons(const QStringList& arguments);

// Runs the drawing process for the tray, one at a time: a later day asked
// for ends the process of an earlier one, whose pictures are let go.
class DayIconProcess : public QObject {
    Q_OBJECT

public:
    // How long a drawing may take before it counts as failed (the first
    // start after fonts were installed builds fontconfig's cache).
    static constexpr int kTimeLimitMs = 20000;
    // No drawing's output is larger: more is not ours.
    static constexpr qint64 kOutputLimit = 1 << 20;

    // Runs `program` with `arguments`, then kDrawDayIconsOption, the day and
    // the colour.
    explicit DayIconProcess(QString program, QStringList arguments = {},
                            int timeLimitMs = kTimeLimitMs);
    ~DayIconProcess() override;

    // Hands the day's pictures to `done` once drawn, or an empty list when
    // the process could not start, failed, gave something else or ran over
    // its time. `done` is not called for a drawing ended by a later one or
    // by the end of this object.
    void Draw(int day, uint32_t colour, CSystemTray::DayPictures done);

    // A drawer for the tray that runs `program` (the program itself).
    static CSystemTray::DayDrawer Drawer(const QString& program);

private:
    void EndProcess();
    void Finish(const QList<QImage>& pictures);

    QString m_program;
    QStringList m_arguments;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_output;
    CSystemTray::DayPictures m_done;
    QTimer m_timeLimit;
};
