/*
 * Tests the program's MPRIS backend (MprisPlayer) and the alarm music logic (MusicControl) against
 * a real Audacious on a private dbus-daemon session bus. SetUp builds fresh user folders in a
 * temporary directory, writes eight 100-second silent tracks and a 30-second alarm file, then
 * starts the bus and connects to it. Most fixture tests start Audacious headless and, through its
 * own and its MPRIS interfaces, put track 7 of eight at 1:23. They then drive the backend and
 * check the result by asking the player over the bus. Each wait goes through WaitUntil, which
 * keeps the event loop turning, and TearDown kills every player it can find by bus name.
 */
#include "platform/mprisplayer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "app/appsettings.h"
#include "app/musiccontrol.h"
#include "testenvironment.h"
#include "wavbytes.h"

namespace {

// Used both to query the player and, in TearDown, to find the process that owns it.
const QString kMprisName = QStringLiteral("org.mpris.MediaPlayer2.audacious");
const QString kAudaciousName = QStringLiteral("org.atheme.audacious");
const QString kMprisPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kArtist = QStringLiteral("Zorvane Test");
// GetTrackLengthSeconds is expected to return exactly this value, since the WAV header gives the
// length.
constexpr int kTrackSeconds = 100;  // longer than 1:23
constexpr int kAlarmSeconds = 30;
// 1 min 23 s is 83 s, which is 83,000,000 microseconds, the unit of the MPRIS Position property
// and of SetPosition.
constexpr qlonglong kAt123Us = 83'000'000;

// Polls `done` while the event loop runs (the alarm music's steps run there).
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    // Each round checks done first, then the deadline, then processes events for up to 20 ms and
    // sleeps 10 ms. So false comes back only when a check after expiry still fails.
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Silence as 8 kHz mono 8-bit PCM, with artist and title in an INFO list.
bool WriteWav(const QString& path, int seconds, const QString& title) {
    // At 8 kHz mono with 8 bits there is one byte per sample, so the data is rate * seconds bytes:
    // 800,000 for a 100-second track. 0x80 is the zero level of unsigned 8-bit PCM.
    constexpr int rate = 8000;
    // Artist and title are NUL-terminated inside the INFO list. The tests expect the player to
    // show them as "Zorvane Test - Track N".
    const QByteArray info = "INFO" + RiffChunk("IART", kArtist.toUtf8() + '\0') +
                            RiffChunk("INAM", title.toUtf8() + '\0');
    QFile file(path);
    // Gives false if the file cannot be opened or if write reports no bytes written.
    return file.open(QIODevice::WriteOnly) &&
           file.write(MonoPcmWav(rate, 8, QByteArray(rate * seconds, char(0x80)),
                                 RiffChunk("LIST", info))) > 0;
}

QString FileUri(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

// A private session bus in fresh folders, with Audacious on it when asked.
// Everything started here is killed when the test ends, passed or not.
class MprisPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixture test aborts here if Audacious is not installed, even one that never starts it.
        ASSERT_TRUE(m_dir.isValid());
        m_audacious = QStandardPaths::findExecutable(QStringLiteral("audacious"));
        ASSERT_FALSE(m_audacious.isEmpty()) << "audacious is not installed";

        const QString root = m_dir.path();
        // The config folder has to exist before EnableSdlOutput writes the plugin registry into
        // it. The bin folder holds the wrapper script of the launch test.
        for (const char* sub : {"home/.config/audacious", "music", "bin"}) {
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(sub)));
        }
        // These variables go into this process's environment, so every player started later
        // inherits the fresh folders.
        const EnvVariables user = MakeUserFolders(root);
        ASSERT_FALSE(user.empty());
        for (const EnvVariable& variable : user) {
            qputenv(variable.name.constData(), variable.value.toLocal8Bit());
        }
        qputenv("SDL_AUDIODRIVER", "dummy");
        EnableSdlOutput();

        // --print-address writes the bus address as one line on stdout. --nofork keeps the daemon
        // a child of ours, so kill() in TearDown ends it.
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address")});
        m_bus.setStandardErrorFile(QProcess::nullDevice());
        m_bus.start();
        ASSERT_TRUE(m_bus.waitForStarted(5000)) << "dbus-daemon does not start";
        // Waits up to 5 s in all for a full line. If none comes, readLine gives an empty array and
        // the next assertion fails.
        QDeadlineTimer deadline(5000);
        while (!m_bus.canReadLine() && !deadline.hasExpired()) {
            m_bus.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        }
        const QByteArray address = m_bus.readLine().trimmed();
        ASSERT_FALSE(address.isEmpty()) << "dbus-daemon gave no address";
        // Players started later, whether by the test or by the program under test, connect to this
        // private bus instead of the user's.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        // A new name each time means each test gets a fresh connection rather than one left under
        // the same name by an earlier test.
        static int connections = 0;
        m_connectionName = QStringLiteral("zrv-mpris-test-%1").arg(++connections);
        m_conn = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromLatin1(address), m_connectionName));
        ASSERT_TRUE(m_conn->isConnected()) << m_conn->lastError().message().toStdString();

        // Track(i) is music/track<i>.wav, titled "Track <i>", so index 6 in the playlist is Track
        // 7.
        for (int i = 1; i <= 8; ++i) {
            ASSERT_TRUE(WriteWav(Track(i), kTrackSeconds, QStringLiteral("Track %1").arg(i)));
        }
        // The file name has a space and a non-ASCII letter. Path reads it as UTF-8.
        m_alarm = Path("music/wake up \u00fc.wav");
        ASSERT_TRUE(WriteWav(m_alarm, kAlarmSeconds, QStringLiteral("Wake Up")));
    }

    void TearDown() override {
        // The names can only be looked up while the test's connection is still open.
        if (m_conn && m_conn->isConnected()) {
            // A player the program under test started is no child of ours:
            // find it by its names on this private bus.
            for (const QString& name : {kMprisName, kAudaciousName}) {
                // If nobody owns the name, the call fails and the invalid result turns into pid 0,
                // which the check below skips.
                const uint pid =
                    BusCall(QStringLiteral("GetConnectionUnixProcessID"), {name}).toUInt();
                // Guards against signalling init or the test process itself.
                if (pid > 1 && pid != uint(getpid())) {
                    kill(pid_t(pid), SIGCONT);
                    kill(pid_t(pid), SIGKILL);
                }
            }
        }
        // m_player only runs in tests that called StartPlayer.
        if (m_player.state() != QProcess::NotRunning) {
            m_player.kill();
            m_player.waitForFinished(3000);
        }
        // The test's connection is dropped before the bus daemon it uses is killed.
        m_conn.reset();
        QDBusConnection::disconnectFromBus(m_connectionName);
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.kill();
            m_bus.waitForFinished(3000);
        }
        // audacious.log holds the player's merged output, written by StartPlayer or by the wrapper
        // script of the launch test.
        if (HasFailure()) {
            QFile log(Path("audacious.log"));
            if (log.open(QIODevice::ReadOnly)) {
                std::printf("audacious said:\n%s\n", log.readAll().constData());
            }
        }
    }

    QString Path(const char* sub) const { return m_dir.filePath(QString::fromUtf8(sub)); }
    QString Track(int n) const {
        return m_dir.filePath(QStringLiteral("music/track%1.wav").arg(n));
    }

    // Audacious keeps its output choice in its plugin registry; one naming
    // only the SDL output makes it start with that, and SDL_AUDIODRIVER=dummy
    // then plays in real time with no sound device.
    void EnableSdlOutput() {
        QString plugin;
        // Looks through every directory under /usr/lib for the SDL output plugin. If more than one
        // matches, the last one listed is used.
        for (const QString& lib : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs)) {
            const QString candidate =
                QStringLiteral("/usr/lib/%1/audacious/Output/sdlout.so").arg(lib);
            if (QFileInfo::exists(candidate)) {
                plugin = candidate;
            }
        }
        if (plugin.isEmpty()) {
            return;  // StartPlayer turns it on over the bus instead
        }
        QFile registry(Path("home/.config/audacious/plugin-registry"));
        if (registry.open(QIODevice::WriteOnly)) {
            // The stamp is the plugin file's modification time in seconds since the epoch. Output
            // is the plugin's full path.
            registry.write(QStringLiteral("format 11\noutput %1\nstamp %2\nversion 48\nflags 0\n"
                                          "name SDL Output\ndomain audacious-plugins\n"
                                          "priority 9\nabout 1\nconfig 0\nenabled 1\n")
                               .arg(plugin)
                               .arg(QFileInfo(plugin).lastModified().toSecsSinceEpoch())
                               .toUtf8());
        }
    }

    // Starts Audacious headless, as a user would have it running already.
    ::testing::AssertionResult StartPlayer() {
        m_player.setProgram(m_audacious);
        // --headless lets Audacious run with no display.
        m_player.setArguments({QStringLiteral("--headless")});
        m_player.setProcessChannelMode(QProcess::MergedChannels);
        // TearDown prints this log when a test fails.
        m_player.setStandardOutputFile(Path("audacious.log"));
        m_player.start();
        if (!m_player.waitForStarted(5000)) {
            return ::testing::AssertionFailure() << "audacious does not start";
        }
        // Waits up to 10 s for both names, because later calls go to both interfaces.
        if (!WaitUntil([&] { return HasName(kMprisName) && HasName(kAudaciousName); }, 10000)) {
            return ::testing::AssertionFailure() << "audacious does not appear on the bus";
        }
        // If the registry file was not written, or did not take effect, the SDL output is switched
        // on over Audacious's own interface.
        if (!AudaciousCall(QStringLiteral("PluginIsEnabled"), {QStringLiteral("sdlout")})
                 .toBool()) {
            AudaciousCall(QStringLiteral("PluginEnable"), {QStringLiteral("sdlout"), true});
        }
        return ::testing::AssertionSuccess();
    }

    QVariant Call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& args) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
        call.setArguments(args);
        // Blocks for up to 2 s. An error, a timeout or an empty reply gives an invalid QVariant,
        // which callers read as 0, false or an empty string.
        const QDBusMessage reply = m_conn->call(call, QDBus::Block, 2000);
        return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                   ? reply.arguments().first()
                   : QVariant();
    }
    QVariant BusCall(const QString& method, const QVariantList& args) {
        return Call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                    QStringLiteral("org.freedesktop.DBus"), method, args);
    }
    bool HasName(const QString& name) {
        return BusCall(QStringLiteral("NameHasOwner"), {name}).toBool();
    }
    QVariant AudaciousCall(const QString& method, const QVariantList& args = {}) {
        return Call(kAudaciousName, QStringLiteral("/org/atheme/audacious"), kAudaciousName, method,
                    args);
    }
    void MprisCall(const QString& method, const QVariantList& args = {}) {
        Call(kMprisName, kMprisPath, kPlayer, method, args);
    }
    QVariant MprisProperty(const QString& name) {
        const QVariant value =
            Call(kMprisName, kMprisPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                 QStringLiteral("Get"), {kPlayer, name});
        // Properties.Get returns the value wrapped in a D-Bus variant. It is unwrapped here, and a
        // failed call stays invalid.
        return value.value<QDBusVariant>().variant();
    }

    QString Status() { return MprisProperty(QStringLiteral("PlaybackStatus")).toString(); }
    qlonglong PositionUs() { return MprisProperty(QStringLiteral("Position")).toLongLong(); }
    // Audacious's Position and Length count playlist entries from zero, so track 7 is position 6.
    int ListPos() { return AudaciousCall(QStringLiteral("Position")).toInt(); }
    int ListLength() { return AudaciousCall(QStringLiteral("Length")).toInt(); }
    QString CurrentFile() {
        const QVariant meta = MprisProperty(QStringLiteral("Metadata"));
        // Metadata arrives as an a{sv} QDBusArgument and has to be cast to a map. toLocalFile
        // decodes the percent-escapes of xesam:url, so the result compares with plain paths.
        const auto map = qdbus_cast<QVariantMap>(meta.value<QDBusArgument>());
        return QUrl(map.value(QStringLiteral("xesam:url")).toString()).toLocalFile();
    }

    // Eight tracks in the playlist, the seventh playing (or paused) at 1:23.
    ::testing::AssertionResult PlayTrack7At123(bool paused) {
        // The entries may show up with a delay, hence the wait for all eight below.
        for (int i = 1; i <= 8; ++i) {
            AudaciousCall(QStringLiteral("AddUrl"), {FileUri(Track(i))});
        }
        if (!WaitUntil([&] { return ListLength() == 8; })) {
            return ::testing::AssertionFailure() << "the playlist does not fill";
        }
        // Jump takes a zero-based uint: 6 selects track 7.
        AudaciousCall(QStringLiteral("Jump"), {uint(6)});
        MprisCall(QStringLiteral("Play"));
        if (!WaitUntil([&] { return Status() == QStringLiteral("Playing") && ListPos() == 6; })) {
            return ::testing::AssertionFailure() << "track 7 does not play";
        }
        // The first argument is the track id that SetPosition checks against the current track.
        // The id passed here is the CurrentTrack path under the MPRIS object.
        MprisCall(
            QStringLiteral("SetPosition"),
            {QVariant::fromValue(QDBusObjectPath(kMprisPath + QStringLiteral("/CurrentTrack"))),
             QVariant::fromValue(kAt123Us)});
        // Only a lower bound is checked, because the position keeps moving on while the track
        // plays.
        if (!WaitUntil([&] { return PositionUs() >= kAt123Us; })) {
            return ::testing::AssertionFailure() << "track 7 does not go to 1:23";
        }
        if (paused) {
            MprisCall(QStringLiteral("Pause"));
            if (!WaitUntil([&] { return Status() == QStringLiteral("Paused"); })) {
                return ::testing::AssertionFailure() << "track 7 does not pause";
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The backend as the program makes it, for the player named in settings.
    std::unique_ptr<MprisPlayer> MakePlayer(AppSettings& settings) {
        // The lambda holds settings by reference. The backend reads PlayerProgram again on each
        // use, so settings must outlive the player, and changing it retargets the backend, as
        // FindsAnyInstanceOfTheNamedPlayer does.
        return std::make_unique<MprisPlayer>(*m_conn,
                                             [&settings] { return settings.PlayerProgram; });
    }

    QTemporaryDir m_dir;
    QString m_audacious;
    QString m_alarm;
    QProcess m_bus;
    QProcess m_player;
    QString m_connectionName;
    std::unique_ptr<QDBusConnection> m_conn;
};

// The cases require that directories split on '/' or '\' are dropped and that an .exe suffix is
// dropped in any case. An empty result means no valid bus name element could be formed.
TEST(MprisServiceName, ComesFromTheProgramFileName) {
    struct Case {
        const char* program;
        const char* service;
    } cases[] = {
        {"audacious", "org.mpris.MediaPlayer2.audacious"},
        {"/usr/bin/audacious", "org.mpris.MediaPlayer2.audacious"},
        {"/usr/local/bin/mpv", "org.mpris.MediaPlayer2.mpv"},
        {"c:\\Program Files\\Winamp\\winamp.exe", "org.mpris.MediaPlayer2.winamp"},
        {"/opt/x/Player_2-b.EXE", "org.mpris.MediaPlayer2.Player_2-b"},
        {"", ""},
        {"/usr/bin/", ""},
        {"/opt/2player", ""},    // an element may not start with a digit
        {"/opt/my player", ""},  // nor hold a space
        {"/opt/a.b", ""},        // a dot would make two elements
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MprisPlayer::ServiceNameFor(c.program).toStdString(), c.service) << c.program;
    }
}

// Nothing owns a name for zrvplayer yet, so the first check must fail.
TEST_F(MprisPlayerTest, FindsAnyInstanceOfTheNamedPlayer) {
    AppSettings settings;
    settings.PlayerProgram = "/opt/zrvplayer/zrvplayer";
    auto player = MakePlayer(settings);
    EXPECT_FALSE(player->Exists());

    // A player that may run more than once registers <name>.instance<pid>.
    const QString instance = QStringLiteral("org.mpris.MediaPlayer2.zrvplayer.instance4242");
    // The test's own connection takes the instance name, so no real player is needed.
    ASSERT_TRUE(m_conn->registerService(instance));
    EXPECT_TRUE(player->Exists());
    // "zrvplay" is a textual prefix of the registered name but must not match: the whole element
    // has to equal the program's file name.
    settings.PlayerProgram = "/opt/zrvplayer/zrvplay";
    EXPECT_FALSE(player->Exists());
    settings.PlayerProgram = "zrvplayer";
    EXPECT_TRUE(player->Exists());
    ASSERT_TRUE(m_conn->unregisterService(instance));
    EXPECT_FALSE(player->Exists());
}

// Starts from the state PlayTrack7At123 left: eight entries, index 6 playing, past 1:23.
TEST_F(MprisPlayerTest, ReadsAndDrivesAudacious) {
    ASSERT_TRUE(StartPlayer());
    ASSERT_TRUE(PlayTrack7At123(false));
    AppSettings settings;
    settings.PlayerProgram = m_audacious.toStdString();
    auto player = MakePlayer(settings);

    ASSERT_TRUE(player->Exists());
    EXPECT_EQ(player->GetPlayState(), MusicPlayer::Playing);
    EXPECT_EQ(player->GetListLength(), 8);
    EXPECT_EQ(player->GetListPos(), 6);
    // The upper bound leaves a few seconds for the playback between the seek and this check.
    EXPECT_GE(player->GetPositionMs(), 83000);
    EXPECT_LT(player->GetPositionMs(), 90000);
    EXPECT_EQ(player->GetTrackLengthSeconds(), kTrackSeconds);
    EXPECT_EQ(player->GetTitle(), "Zorvane Test - Track 7");

    // 30,000 ms is 30,000,000 µs. The window allows up to 5 s of playback before the wait notices
    // the new position.
    player->JumpToMs(30000);
    EXPECT_TRUE(WaitUntil([&] { return PositionUs() >= 30'000'000 && PositionUs() < 35'000'000; }))
        << PositionUs();

    // Index 2 is the third entry, hence Track(3).
    player->SetListPos(2);
    EXPECT_TRUE(WaitUntil([&] { return ListPos() == 2 && CurrentFile() == Track(3); }));

    // A name with a space and a non-ASCII letter reaches the player intact.
    player->AddFile(m_alarm.toStdString());
    EXPECT_TRUE(WaitUntil([&] { return ListLength() == 9; }));
    // Index 8 is the ninth entry, the alarm file appended just above.
    player->SetListPos(8);
    EXPECT_TRUE(WaitUntil([&] { return CurrentFile() == m_alarm; })) << CurrentFile().toStdString();
    EXPECT_EQ(player->GetTitle(), "Zorvane Test - Wake Up");

    // The pause goes over MPRIS directly, so the backend has to notice a change it did not make.
    MprisCall(QStringLiteral("Pause"));
    EXPECT_TRUE(WaitUntil([&] { return player->GetPlayState() == MusicPlayer::Paused; }));
    player->Stop();
    EXPECT_TRUE(WaitUntil([&] { return Status() == QStringLiteral("Stopped"); }));
    EXPECT_EQ(player->GetPlayState(), MusicPlayer::Stopped);
    player->Play();
    EXPECT_TRUE(WaitUntil([&] { return Status() == QStringLiteral("Playing"); }));

    // The alarm's entry taken out again, as after an alarm: the list as it was.
    player->Stop();
    // Removing index 8 takes out the appended alarm and brings the list back to eight entries.
    player->RemoveEntry(8);
    EXPECT_TRUE(WaitUntil([&] { return ListLength() == 8; })) << ListLength();
    player->SetListPos(6);
    EXPECT_TRUE(WaitUntil([&] { return ListPos() == 6; })) << ListPos();

    // After Close the MPRIS name goes away, and the backend then reports Stopped with an empty
    // title.
    player->Close();
    EXPECT_TRUE(WaitUntil([&] { return !HasName(kMprisName); }));
    EXPECT_FALSE(player->Exists());
    EXPECT_EQ(player->GetPlayState(), MusicPlayer::Stopped);
    EXPECT_EQ(player->GetTitle(), "");
}

// MusicControl saves the list position, play state and position, appends the alarm as entry 8 and
// plays it. StopAlarmMusic then has to undo all of this on a player the user already had running.
TEST_F(MprisPlayerTest, AlarmPutsAPlayingPlayerBackOnTrack7At123) {
    ASSERT_TRUE(StartPlayer());
    ASSERT_TRUE(PlayTrack7At123(false));
    AppSettings settings;
    settings.PlayerProgram = m_audacious.toStdString();
    auto player = MakePlayer(settings);
    MusicControl music(*player, settings);

    music.PlayAlarmMusic(m_alarm.toStdString());
    ASSERT_TRUE(WaitUntil([&] { return !music.IsBusy(); }));
    EXPECT_TRUE(music.MusicStarted());
    EXPECT_TRUE(music.PlayerWasRunning());
    EXPECT_EQ(music.SavedListPos(), 6);
    EXPECT_EQ(music.SavedPlayState(), MusicPlayer::Playing);
    EXPECT_GE(music.SavedPosMs(), 83000);
    EXPECT_TRUE(WaitUntil([&] {
        return CurrentFile() == m_alarm && Status() == QStringLiteral("Playing");
    })) << CurrentFile().toStdString();
    EXPECT_EQ(ListLength(), 9);
    EXPECT_EQ(ListPos(), 8);

    const NowPlaying now = music.QueryNowPlaying();
    EXPECT_EQ(now.title, "Zorvane Test - Wake Up");
    // kAlarmSeconds = 30 is shown as minutes and seconds: "00:30".
    EXPECT_EQ(now.length, "00:30");

    music.StopAlarmMusic();
    EXPECT_FALSE(music.MusicStarted());
    EXPECT_TRUE(WaitUntil([&] { return !music.IsBusy(); }));
    EXPECT_TRUE(WaitUntil([&] {
        // SavedPosMs is in milliseconds and Position is in microseconds, hence the factor of 1000.
        return Status() == QStringLiteral("Playing") && ListPos() == 6 &&
               PositionUs() >= qlonglong(music.SavedPosMs()) * 1000;
    })) << Status().toStdString()
        << " " << ListPos() << " " << PositionUs();
    EXPECT_EQ(CurrentFile(), Track(7));
    // Back at its place: 1:23 and the little that played since.
    EXPECT_LT(PositionUs(), qlonglong(music.SavedPosMs() + 5000) * 1000);
    // And the playlist as the user had it: no entry left of the alarm.
    EXPECT_EQ(ListLength(), 8);
    EXPECT_TRUE(HasName(kMprisName));
}

// Same as the playing case, but the player was paused at 1:23. Afterwards it is left stopped on
// index 6 rather than resumed.
TEST_F(MprisPlayerTest, APausedPlayerIsLeftStoppedOnItsTrack) {
    ASSERT_TRUE(StartPlayer());
    ASSERT_TRUE(PlayTrack7At123(true));
    AppSettings settings;
    settings.PlayerProgram = m_audacious.toStdString();
    auto player = MakePlayer(settings);
    MusicControl music(*player, settings);

    music.PlayAlarmMusic(m_alarm.toStdString());
    ASSERT_TRUE(WaitUntil([&] { return !music.IsBusy(); }));
    // The saved state is Paused even though the alarm itself then plays.
    EXPECT_EQ(music.SavedPlayState(), MusicPlayer::Paused);
    EXPECT_TRUE(WaitUntil(
        [&] { return CurrentFile() == m_alarm && Status() == QStringLiteral("Playing"); }));

    music.StopAlarmMusic();
    // Stopped on index 6: the alarm's entry is gone and the user's track is selected again, but
    // not playing.
    EXPECT_TRUE(WaitUntil([&] { return Status() == QStringLiteral("Stopped") && ListPos() == 6; }))
        << Status().toStdString() << " " << ListPos();
    EXPECT_TRUE(HasName(kMprisName));
}

// Only the last path element decides the arguments: "/opt/audacious/player" gets none, even though
// a directory in its path is named audacious.
TEST(MprisBackgroundStart, PlayersWithAWindowlessOrMinimisedModeAreStartedSo) {
    struct Case {
        const char* program;
        QStringList arguments;
    } cases[] = {
        {"audacious", {"--headless"}},
        {"/usr/bin/audacious", {"--headless"}},
        {"/usr/bin/mpv", {"--idle=yes", "--force-window=no", "--no-terminal"}},
        {"vlc", {"--qt-start-minimized"}},
        {"/opt/audacious/player", {}},
        {"rhythmbox", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MprisPlayer::BackgroundArguments(c.program), c.arguments) << c.program;
    }
}

TEST_F(MprisPlayerTest, APlayerTheAlarmStartedRunsWindowlessAndIsClosedAfterwards) {
    // The player as the user would name it. It writes down how it was
    // started, then runs as asked: only its windowless mode works here, as
    // there is no display.
    const QString wrapper = Path("bin/audacious");
    QFile script(wrapper);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // %3 receives the arguments and then the DESKTOP_STARTUP_ID the player saw. exec replaces the
    // shell, so Audacious keeps the wrapper's process, with its output going to %2.
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >'%3'\n"
                                "echo \"startup id [$DESKTOP_STARTUP_ID]\" >>'%3'\n"
                                "exec '%1' \"$@\" >'%2' 2>&1\n")
                     .arg(m_audacious, Path("audacious.log"), Path("started.txt"))
                     .toUtf8());
    script.close();
    // Read, write and execute for the owner only, so the program under test can run the script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // As if the program itself had been started from a desktop launcher.
    qputenv("DESKTOP_STARTUP_ID", "zorvane-launch-42");

    AppSettings settings;
    settings.PlayerProgram = wrapper.toStdString();
    auto player = MakePlayer(settings);
    MusicControl music(*player, settings);
    // No player is running, so the alarm has to start one itself.
    ASSERT_FALSE(player->Exists());

    music.PlayAlarmMusic(m_alarm.toStdString());
    // Nothing waits inside the call: the player is looked for from the loop.
    EXPECT_TRUE(music.IsBusy());
    EXPECT_FALSE(music.MusicStarted());
    ASSERT_TRUE(WaitUntil([&] { return !music.IsBusy(); }, 10000));
    // Removed again so later tests in this process do not inherit it.
    qunsetenv("DESKTOP_STARTUP_ID");
    QFile started(Path("started.txt"));
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    // The player got only --headless, and its environment had no value for DESKTOP_STARTUP_ID.
    EXPECT_EQ(started.readAll(), QByteArray("--headless\nstartup id []\n"));
    ASSERT_TRUE(music.MusicStarted()) << "the started player did not appear";
    // Because the alarm started the player, StopAlarmMusic has to close it, which the last wait
    // checks.
    EXPECT_FALSE(music.PlayerWasRunning());
    EXPECT_TRUE(WaitUntil([&] {
        return CurrentFile() == m_alarm && Status() == QStringLiteral("Playing");
    })) << CurrentFile().toStdString()
        << " " << Status().toStdString();

    music.StopAlarmMusic();
    EXPECT_TRUE(WaitUntil([&] { return !HasName(kMprisName) && !HasName(kAudaciousName); }));
}

TEST_F(MprisPlayerTest, AHungPlayerIsLeftAloneUntilItAnswersAgain) {
    ASSERT_TRUE(StartPlayer());
    ASSERT_TRUE(PlayTrack7At123(false));
    AppSettings settings;
    settings.PlayerProgram = m_audacious.toStdString();
    auto player = MakePlayer(settings);
    MusicControl music(*player, settings);
    ASSERT_EQ(music.QueryNowPlaying().title, "Zorvane Test - Track 7");

    // The process that owns the MPRIS name, which is the Audacious started above.
    const auto pid =
        pid_t(BusCall(QStringLiteral("GetConnectionUnixProcessID"), {kMprisName}).toUInt());
    ASSERT_GT(pid, 1);
    // A stopped process keeps its bus names but answers nothing, so calls to it run into their
    // timeouts.
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    // The first call runs out; after that the player counts as absent.
    const NowPlaying hung = music.QueryNowPlaying();
    EXPECT_EQ(hung.title + hung.length, "");
    EXPECT_FALSE(player->Exists());
    EXPECT_EQ(player->GetListLength(), 0);

    // Once resumed, the player answers again and the backend has to find it present again.
    ASSERT_EQ(kill(pid, SIGCONT), 0);
    EXPECT_TRUE(WaitUntil([&] { return player->Exists(); }));
    EXPECT_EQ(music.QueryNowPlaying().title, "Zorvane Test - Track 7");
}

}  // namespace

int main(int argc, char** argv) {
    // Pinned as in every test program of the project (tests/testmain.cpp).
    setenv("TZ", "Europe/Berlin", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The application object lives through RUN_ALL_TESTS, so WaitUntil's processEvents and the
    // D-Bus connections have an event loop to run on.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
