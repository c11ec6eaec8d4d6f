/*
 * Moves the tray's day pictures from a drawing process back to the program. On the drawing side,
 * WriteDayIcons parses a day and a colour, draws one picture for each entry of kTrayDayIconSizes
 * and writes them to standard output as a counted QDataStream record. On the program's side,
 * DayIconProcess starts that process, gathers its output and decodes it. Every end of a drawing
 * goes through Finish: a normal exit, a failed start, too much output or the time running out.
 * Finish takes the callback out before EndProcess, so each Draw's callback fires at most once.
 */
#include "app/tray/dayiconprocess.h"

#include "app/tray/trayicondrawing.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// Marks the output as the day's pictures, of this form.
constexpr quint32 kMagic = 0x5A445931;  // "ZDY1"

}  // namespace

QByteArray EncodeDayIcons(const QList<QImage>& pictures) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Both ends pin the stream version, so the image format written is the one the reader expects.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << quint32(pictures.size());
    for (const QImage& picture : pictures)
        out << picture;
    return bytes;
}

std::optional<QList<QImage>> DecodeDayIcons(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint32 count = 0;
    in >> magic >> count;
    // A count other than the number of sizes rejects the output before any image is read.
    if (in.status() != QDataStream::Ok || magic != kMagic || count != std::size(kTrayDayIconSizes))
        return std::nullopt;
    QList<QImage> pictures;
    for (const int size : kTrayDayIconSizes) {
        QImage picture;
        in >> picture;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        // A null picture passes at any size, so a larger size that failed does not reject the
        // rest; a drawn one of the wrong size does.
        if (!picture.isNull() && picture.size() != QSize(size, size))
            return std::nullopt;
        pictures.append(picture);
    }
    // Leftover bytes mean the output was something else. The first picture, the tray's own size,
    // must have been drawn.
    if (!in.atEnd() || pictures.front().isNull())
        return std::nullopt;
    return pictures;
}

int WriteDayIcons(const QStringList& arguments) {
    bool dayRead = false;
    bool colourRead = false;
    // Both values are read only when exactly two arguments came; otherwise the read flags stay
    // false and the usage message follows. Base 0 accepts decimal or 0x-prefixed hexadecimal.
    const int day = arguments.size() == 2 ? arguments[0].toInt(&dayRead) : 0;
    const uint colour = arguments.size() == 2 ? arguments[1].toUInt(&colourRead, 0) : 0;
    if (!dayRead || !colourRead || day < 1 || day > 31 || colour > 0xFFFFFF) {
        std::fprintf(stderr, "zorvane: %s takes a day of the month (1 to 31) and a colour\n",
                     kDrawDayIconsOption);
        return 2;
    }
    QList<QImage> pictures;
    for (const int size : kTrayDayIconSizes)
        pictures.append(DrawDayIcon(day, colour, size));
    // Only a failed first picture fails the run; larger ones may be null, as DecodeDayIcons
    // allows.
    if (pictures.front().isNull())
        return 1;
    QFile out;
    // Failing to open, write or flush standard output gives exit code 1, so the parent decodes
    // nothing.
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(EncodeDayIcons(pictures)) < 0 ||
        !out.flush())
        return 1;
    return 0;
}

DayIconProcess::DayIconProcess(QString program, QStringList arguments, int timeLimitMs)
    : m_program(std::move(program)), m_arguments(std::move(arguments)) {
    m_timeLimit.setSingleShot(true);
    m_timeLimit.setInterval(timeLimitMs);
    // Running over the time ends the drawing with an empty list.
    connect(&m_timeLimit, &QTimer::timeout, this, [this] { Finish({}); });
}

DayIconProcess::~DayIconProcess() {
    EndProcess();
}

void DayIconProcess::Draw(int day, uint32_t colour, CSystemTray::DayPictures done) {
    // An earlier drawing is ended and its callback dropped uncalled, since m_done is overwritten
    // next.
    EndProcess();
    m_done = std::move(done);
    m_output.clear();
    m_process = std::make_unique<QProcess>();
    // Its warnings are the program's; its pictures come on standard output.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The lambdas keep a raw pointer to the process. EndProcess disconnects them from this object
    // before it releases the process.
    QProcess* process = m_process.get();
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] {
        m_output += process->readAllStandardOutput();
        // Output over kOutputLimit counts as a failure, and the process is killed before the
        // buffer grows further.
        if (m_output.size() > kOutputLimit)
            Finish({});
    });
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A crash or a kill ends in finished() too, which decides.
        if (error == QProcess::FailedToStart)
            Finish({});
    });
    connect(process, &QProcess::finished, this,
            [this, process](int code, QProcess::ExitStatus status) {
                // Output still unread at exit is taken before decoding. A nonzero code or a crash
                // gives nullopt, which value_or turns into the empty list.
                m_output += process->readAllStandardOutput();
                const std::optional<QList<QImage>> pictures =
                    code == 0 && status == QProcess::NormalExit ? DecodeDayIcons(m_output)
                                                                : std::nullopt;
                Finish(pictures.value_or(QList<QImage>{}));
            });
    // The timer covers the whole run, including a start that never completes.
    m_timeLimit.start();
    process->start(m_program,
                   m_arguments + QStringList{QString::fromLatin1(kDrawDayIconsOption),
                                             QString::number(day), QString::number(colour)});
}

// The timer is stopped even when no process is running, so a stale timeout cannot call Finish.
void DayIconProcess::EndProcess() {
    m_timeLimit.stop();
    if (!m_process)
        return;
    // Nobody waits for a process let go: killed, it ends at once, and its
    // object goes once it has.
    m_process->disconnect(this);
    // Ownership passes to Qt's deferred deletion. A stopped process is deleted on the next
    // event-loop turn; a running one is deleted when its finished signal comes.
    QProcess* process = m_process.release();
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Connected before kill, so the finished signal that the kill causes deletes the object.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

void DayIconProcess::Finish(const QList<QImage>& pictures) {
    // Taking the callback out first makes a second Finish, such as a timeout after finished(), do
    // nothing. It also lets the callback start a new Draw after EndProcess has already run.
    CSystemTray::DayPictures done = std::exchange(m_done, nullptr);
    EndProcess();
    if (done)
        done(pictures);
}

CSystemTray::DayDrawer DayIconProcess::Drawer(const QString& program) {
    // The shared pointer keeps one DayIconProcess alive as long as any copy of the drawer.
    // Successive days share it, so each Draw ends the previous one.
    auto process = std::make_shared<DayIconProcess>(program);
    return [process](int day, uint32_t colour, CSystemTray::DayPictures done) {
        process->Draw(day, colour, std::move(done));
    };
}
