// The alarm sound against the real sound system: a short WAV the test writes,
// played through Qt Multimedia into a private PulseAudio server whose only
// output is a null sink, and the ways it fails: no file, data that is no
// sound, no sound server at all (so no output device), and no decoders.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cmath>
#include <string>

#include "testenvironment.h"
#include "testprocesses.h"
#include "wavbytes.h"

namespace {

// A tone as 16-bit mono PCM at 8 kHz.
bool WriteTone(const QString& path, int milliseconds) {
    constexpr int rate = 8000;
    QByteArray samples;
    const int count = rate * milliseconds / 1000;
    for (int i = 0; i < count; ++i) {
        const double value = 8000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate);
        samples += Le16(quint16(qint16(std::lround(value))));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(MonoPcmWav(rate, 16, samples)) > 0;
}

struct ProbeRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

class MediaAlarmSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApplication();
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("no-plugins"));
        const EnvVariables user = MakeUserFolders(m_dir.path());
        ASSERT_FALSE(user.empty());
        // Nothing of the user's session: no sound server but the test's, and
        // none started on the test's behalf.
        const EnvVariables noServer = NoSoundServer(m_dir.path());
        ASSERT_FALSE(noServer.empty());

        m_env = QProcessEnvironment::systemEnvironment();
        InsertEnv(&m_env, user);
        InsertEnv(&m_env, noServer);
        m_env.remove("DBUS_SESSION_BUS_ADDRESS");
        m_env.insert("QT_QPA_PLATFORM", "offscreen");

        ASSERT_TRUE(WriteTone(Path("tone.wav"), 1500));
        QFile junk(Path("junk.wav"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray("This is a shopping list, not a sound.\n").repeated(50));
    }

    void TearDown() override {
        StopProcess(&m_pulse);
        if (HasFailure()) {
            std::printf("the sound server said:\n%s\n", m_pulse.readAllStandardError().constData());
        }
    }

    QString Path(const char* sub) const { return m_dir.filePath(QString::fromUtf8(sub)); }

    // A PulseAudio server of the test's own whose one output is a null sink:
    // the sound system sees a device and plays in real time into nothing.
    ::testing::AssertionResult StartNullSink() {
        QProcessEnvironment env = m_env;
        env.remove("PULSE_SERVER");
        m_pulse.setProcessEnvironment(env);
        m_pulse.start(
            "pulseaudio",
            {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--system=no",
             "--realtime=no", "--high-priority=no", "--disable-shm=yes", "--log-target=stderr",
             "--log-level=error", "--load=module-null-sink sink_name=zrv_null",
             "--load=module-native-protocol-unix auth-anonymous=1 socket=" +
                 Path("run/pulse.socket")});
        if (!m_pulse.waitForStarted(kTestWaitMs)) {
            return ::testing::AssertionFailure() << "pulseaudio is not installed";
        }
        const QDeadlineTimer deadline(kTestWaitMs);
        while (!QFileInfo::exists(Path("run/pulse.socket"))) {
            if (deadline.hasExpired() || m_pulse.state() == QProcess::NotRunning) {
                return ::testing::AssertionFailure() << "pulseaudio did not start";
            }
            m_pulse.waitForReadyRead(50);
        }
        m_env.insert("PULSE_SERVER", "unix:" + Path("run/pulse.socket"));
        return ::testing::AssertionSuccess();
    }

    ProbeRun Probe(const QString& file, const QProcessEnvironment& env) {
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(ZRV_SOUND_PROBE), {file});
        ProbeRun run;
        if (!probe.waitForFinished(kTestWaitMs + 10000)) {
            StopProcess(&probe);
            run.out = "(did not end)";
            return run;
        }
        run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
        run.out = probe.readAllStandardOutput();
        run.err = probe.readAllStandardError();
        return run;
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
    QProcess m_pulse;
};

TEST_F(MediaAlarmSoundTest, WithoutASoundServerThereIsNoOutputAndItSaysSo) {
    const ProbeRun run = Probe(Path("tone.wav"), m_env);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, "failed NoOutput\n") << run.err.constData();
}

TEST_F(MediaAlarmSoundTest, OnANullSinkItPlaysAndStopsOrSaysWhyNot) {
    ASSERT_TRUE(StartNullSink());
    QProcessEnvironment noDecoders = m_env;
    noDecoders.insert("GST_PLUGIN_SYSTEM_PATH_1_0", Path("no-plugins"));
    noDecoders.insert("GST_PLUGIN_PATH_1_0", Path("no-plugins"));
    noDecoders.insert("GST_REGISTRY_1_0", Path("home/.cache/gst-empty-registry.bin"));
    struct Case {
        const char* what;
        QString file;
        QProcessEnvironment env;
        QByteArray out;
    } cases[] = {
        {"a tone", Path("tone.wav"), m_env, "playing\nstopped 0\n"},
        {"no such file", Path("missing.wav"), m_env, "failed NoFile\n"},
        {"a folder", Path("home"), m_env, "failed NoFile\n"},
        {"no sound in it", Path("junk.wav"), m_env, "failed Playback\n"},
        // Asked to play anyway, one of the sound system's backends crashes.
        {"nothing decodes", Path("tone.wav"), noDecoders, "failed NoDecoder\n"},
    };
    for (const auto& c : cases) {
        const ProbeRun run = Probe(c.file, c.env);
        EXPECT_EQ(run.exitCode, 0) << c.what << ": " << run.err.constData();
        EXPECT_EQ(run.out, c.out) << c.what << ": " << run.err.constData();
    }
}

}  // namespace
