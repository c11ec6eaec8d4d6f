// zorvane-tool simulate in the time zone it is run in (TZ), as the program
// runs in the user's: across daylight saving time local time skips an hour
// in spring and repeats one in autumn, and every window rings once for each
// time it comes in real time.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct ToolRun {
    int exitCode;
    QString out, err;
};

ToolRun ToolIn(const QString& zone, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TZ", zone);
    p.setProcessEnvironment(env);
    p.start(ZRV_TOOL_PATH, args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

class SimulateZonesTest : public ::testing::Test {
protected:
    // A document built by the tool from its JSON.
    QString Document(const char* name, const QByteArray& json) {
        const QString source = dir.filePath(QString(name) + ".json");
        QFile f(source);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        f.close();
        const QString alr = dir.filePath(QString(name) + ".alr");
        const ToolRun built = ToolIn("UTC", {"build", source, "-o", alr});
        EXPECT_EQ(built.exitCode, 0) << built.err.toStdString();
        return alr;
    }

    QTemporaryDir dir;
};

TEST_F(SimulateZonesTest, EachReminderRingsOnceWhenTheClocksGoBack) {
    // Kyiv goes from 04:00 summer time back to 03:00 on 2024-10-27, New York
    // from 02:00 back to 01:00 on 2024-11-03: a one-time reminder in the hour
    // that comes twice rings once, a daily one once that day and again the
    // next, and one whose window was open at the jump shows its 60 seconds.
    struct Case {
        const char* zone;
        const char* json;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"Europe/Kyiv",
         R"({"reminders": [
            {"m_strText": "once", "m_dtTime": {"iso": "2024-10-27T03:00:20"}, "m_nShowSeconds": 60},
            {"m_strText": "daily", "m_dtTime": {"iso": "2020-01-01T03:30:00"}, "m_bDaily": 1,
             "m_nShowSeconds": 60, "m_strSound": "/music/daily.ogg"},
            {"m_strText": "across", "m_dtTime": {"iso": "2024-10-27T03:59:30"},
             "m_nShowSeconds": 60}]})",
         "2024-10-27T02:00:00", "2024-10-28T04:00:00",
         "2024-10-27T03:00:20 ShowAlarmText \"once\" true\n"
         "2024-10-27T03:01:19 HideAlarmText\n"
         "2024-10-27T03:01:19 StopTrayAnimation\n"
         "2024-10-27T03:30:00 ShowAlarmText \"daily\" true\n"
         "2024-10-27T03:30:00 PlayAlarmMusic \"/music/daily.ogg\"\n"
         "2024-10-27T03:30:59 HideAlarmText\n"
         "2024-10-27T03:30:59 StopTrayAnimation\n"
         "2024-10-27T03:30:59 StopAlarmMusic\n"
         "2024-10-27T03:59:30 ShowAlarmText \"across\" true\n"
         "2024-10-27T03:00:29 HideAlarmText\n"
         "2024-10-27T03:00:29 StopTrayAnimation\n"
         "2024-10-28T03:30:00 ShowAlarmText \"daily\" true\n"
         "2024-10-28T03:30:00 PlayAlarmMusic \"/music/daily.ogg\"\n"
         "2024-10-28T03:30:59 HideAlarmText\n"
         "2024-10-28T03:30:59 StopTrayAnimation\n"
         "2024-10-28T03:30:59 StopAlarmMusic\n"},
        {"America/New_York",
         R"({"reminders": [
            {"m_strText": "once", "m_dtTime": {"iso": "2024-11-03T01:00:20"}, "m_nShowSeconds": 60},
            {"m_strText": "daily", "m_dtTime": {"iso": "2020-01-01T01:30:00"}, "m_bDaily": 1,
             "m_nShowSeconds": 60}]})",
         "2024-11-03T00:00:00", "2024-11-04T02:00:00",
         "2024-11-03T01:00:20 ShowAlarmText \"once\" true\n"
         "2024-11-03T01:01:19 HideAlarmText\n"
         "2024-11-03T01:01:19 StopTrayAnimation\n"
         "2024-11-03T01:30:00 ShowAlarmText \"daily\" true\n"
         "2024-11-03T01:30:59 HideAlarmText\n"
         "2024-11-03T01:30:59 StopTrayAnimation\n"
         "2024-11-04T01:30:00 ShowAlarmText \"daily\" true\n"
         "2024-11-04T01:30:59 HideAlarmText\n"
         "2024-11-04T01:30:59 StopTrayAnimation\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const QString doc = Document("autumn", c.json);
        const ToolRun r = ToolIn(c.zone, {"simulate", doc, "--from", c.from, "--to", c.to});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.expected);
    }
}

TEST_F(SimulateZonesTest, TheSameNightIsLivedAsEachZoneLivesIt) {
    // On 2024-03-31 Kyiv skips 03:00 to 03:59: nothing rings in that hour,
    // and a window open at 02:59:59 ends 60 real seconds after it began.
    const QString doc = Document("spring", R"({"reminders": [
        {"m_strText": "across", "m_dtTime": {"iso": "2024-03-31T02:59:30"}, "m_nShowSeconds": 60},
        {"m_strText": "half past three", "m_dtTime": {"iso": "2024-03-31T03:30:00"},
         "m_nShowSeconds": 60}]})");
    const char* const unchanged =
        "2024-03-31T02:59:30 ShowAlarmText \"across\" true\n"
        "2024-03-31T03:00:29 HideAlarmText\n"
        "2024-03-31T03:00:29 StopTrayAnimation\n"
        "2024-03-31T03:30:00 ShowAlarmText \"half past three\" true\n"
        "2024-03-31T03:30:59 HideAlarmText\n"
        "2024-03-31T03:30:59 StopTrayAnimation\n";
    const struct {
        const char* zone;
        const char* expected;
    } cases[] = {
        {"UTC", unchanged},
        {"America/New_York", unchanged},
        {"Asia/Kolkata", unchanged},
        {"Europe/Kyiv",
         "2024-03-31T02:59:30 ShowAlarmText \"across\" true\n"
         "2024-03-31T04:00:29 HideAlarmText\n"
         "2024-03-31T04:00:29 StopTrayAnimation\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const ToolRun r = ToolIn(c.zone, {"simulate", doc, "--from", "2024-03-31T02:00:00", "--to",
                                          "2024-03-31T05:00:00"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), c.expected);
    }
}

TEST_F(SimulateZonesTest, MomentsAreTheZonesOwn) {
    const QString doc = Document("once", R"({"reminders": [
        {"m_strText": "once", "m_dtTime": {"iso": "2024-10-27T03:00:20"}, "m_nShowSeconds": 60}]})");
    // A time the zone skips is refused, with what is wrong with it.
    const ToolRun skipped = ToolIn("Europe/Kyiv", {"simulate", doc, "--from", "2024-03-31T03:30:00",
                                                   "--to", "2024-03-31T05:00:00"});
    EXPECT_EQ(skipped.exitCode, 1);
    EXPECT_TRUE(
        skipped.err.contains("--from 2024-03-31T03:30:00 does not exist in the local time zone"))
        << skipped.err.toStdString();
    EXPECT_TRUE(skipped.out.isEmpty());
    // An offset names the pass of a repeated hour: from the second one on,
    // the reminder comes for the first time in this run.
    const ToolRun second = ToolIn(
        "Europe/Kyiv",
        {"simulate", doc, "--from", "2024-10-27T03:00:00+02:00", "--to", "2024-10-27T03:05:00"});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.startsWith("2024-10-27T03:00:20 ShowAlarmText \"once\" true\n"))
        << second.out.toStdString();
    // An action in the repeated hour is done in the pass it names: the first,
    // unless an offset names the second, when the first ring runs its time.
    const struct {
        const char* at;
        const char* expected;
    } actions[] = {
        {"2024-10-27T03:00:30",
         "2024-10-27T03:00:20 ShowAlarmText \"once\" true\n"
         "2024-10-27T03:00:30 HideAlarmText\n"
         "2024-10-27T03:00:30 StopTrayAnimation\n"},
        {"2024-10-27T03:00:30+02:00",
         "2024-10-27T03:00:20 ShowAlarmText \"once\" true\n"
         "2024-10-27T03:01:19 HideAlarmText\n"
         "2024-10-27T03:01:19 StopTrayAnimation\n"},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.at);
        const ToolRun acted =
            ToolIn("Europe/Kyiv", {"simulate", doc, "--from", "2024-10-27T02:59:00", "--to",
                                   "2024-10-27T04:00:00", "--at", action.at, "turnoff"});
        ASSERT_EQ(acted.exitCode, 0) << acted.err.toStdString();
        EXPECT_EQ(acted.out.toStdString(), action.expected);
    }
}

}  // namespace
