// Plays one file with the alarm sound and says on standard output what came
// of it, one line each:
//   "failed NoFile|NoDecoder|NoOutput|Playback" when it could not be played,
//   "playing" once the file has played a while (then it is stopped),
//   "stopped 0" after the stop (1 if it still claimed to play),
//   "timeout" when nothing came within ten seconds.
//
//   zrv_alarm_sound_probe FILE
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

#include "platform/sound/mediaalarmsound.h"

namespace {

const char* Name(AlarmSound::Failure why) {
    switch (why) {
        case AlarmSound::Failure::NoFile:
            return "NoFile";
        case AlarmSound::Failure::NoDecoder:
            return "NoDecoder";
        case AlarmSound::Failure::NoOutput:
            return "NoOutput";
        case AlarmSound::Failure::Playback:
            return "Playback";
    }
    return "?";
}

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zrv_alarm_sound_probe FILE\n");
        return 2;
    }
    MediaAlarmSound sound;
    bool failed = false;
    sound.SetFailureSink([&](const std::string&, AlarmSound::Failure why) {
        failed = true;
        std::printf("failed %s\n", Name(why));
        std::fflush(stdout);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    sound.Play(argv[1]);
    if (failed) {
        return 0;
    }

    // Played a while: the position has moved on.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (failed || sound.PositionMs() < 200) {
            return;
        }
        watch.stop();
        Say("playing");
        sound.Stop();
        Say(sound.IsPlaying() ? "stopped 1" : "stopped 0");
        app.quit();
    });
    watch.start(20);
    QTimer::singleShot(10000, &app, [&] {
        Say("timeout");
        app.quit();
    });
    return app.exec();
}
