// zorvane-tool run as a user runs it: a real process over real files.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <random>

#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"

namespace {

struct ToolRun {
    int exitCode;
    QByteArray out, err;
};

ToolRun Tool(const QStringList& args, const QString& workDir = {}) {
    QProcess p;
    if (!workDir.isEmpty()) {
        p.setWorkingDirectory(workDir);
    }
    p.start(ZRV_TOOL_PATH, args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

QByteArray Slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Spit(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString Fixture(const char* name) {
    return QString(ZRV_TEST_DATA "/model/") + name;
}

class FixedClock final : public Clock {
public:
    DateTime Now() const override { return DateTime(2024, 5, 15, 10, 0, 0); }
};

class ToolTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // dump, then build of that JSON: the bytes must come back.
    void ExpectRoundTrip(const QString& alr) {
        const ToolRun dump = Tool({"dump", alr});
        ASSERT_EQ(dump.exitCode, 0) << dump.err.constData();
        Spit(Path("round.json"), dump.out);
        const ToolRun build = Tool({"build", Path("round.json"), "-o", Path("round.alr")});
        ASSERT_EQ(build.exitCode, 0) << build.err.constData();
        EXPECT_EQ(Slurp(Path("round.alr")).toHex(' '), Slurp(alr).toHex(' ')) << alr.toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(ToolTest, BuildOfAnEmptyObjectIsTheNewDocument) {
    Spit(Path("empty.json"), "{}");
    const ToolRun r = Tool({"build", Path("empty.json"), "-o", Path("new.alr")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(Slurp(Path("new.alr")), Slurp(Fixture("empty.alr")));
    EXPECT_EQ(Slurp(Path("new.alr")).size(), 51);
}

TEST_F(ToolTest, DumpThenBuildGivesTheSameBytes) {
    for (const char* f : {"empty.alr", "numbering.alr", "utf16.alr", "cp1251.alr"}) {
        ExpectRoundTrip(Fixture(f));
    }
}

TEST_F(ToolTest, RoundTripKeepsEveryValueOfAGeneratedDocument) {
    // Random doubles, statuses, texts in and out of the code page, and values
    // JSON cannot carry as numbers.
    FixedClock clock;
    CAlarmDoc doc(clock);
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> ole(-700000.0, 3000000.0);
    const std::string texts[] = {"",
                                 "plain",
                                 "\u041f\u0440\u0438\u0432\u0435\u0442",
                                 "\u4e2d \U0001F600",
                                 "a\u0081b",
                                 std::string(300, 'x'),
                                 "quote \" backslash \\ tab \t"};
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), -0.0,
                          std::numeric_limits<double>::infinity(), 5e-324, 1e308};
    for (int i = 0; i < 200; ++i) {
        CAlarmLine a = doc.MakeAlarm();
        const double value = i < 5 ? odd[i] : ole(rng);
        a.m_dtTime = DateTime(value, static_cast<DateTime::Status>(i % 3));
        a.m_strText = texts[i % 7];
        a.m_strSound = texts[(i + 1) % 7];
        a.m_nState = i % 3;
        a.m_bDaily = i % 2;
        a.m_nWeekDays = static_cast<int32_t>(rng());
        a.m_nShowSeconds = -i;
        doc.AddAlarm(a);
        CDayInfo d = doc.MakeDay();
        d.m_dtDate = DateTime(ole(rng));
        d.m_strText = texts[(i + 3) % 7];
        d.m_bBlockWallpaper = i % 2;
        d.m_nInterval = i - 100;
        doc.AddDay(d);
    }
    doc.m_QuickStrings = {"\u00e9t\u00e9", ""};
    doc.m_dtCountdown = DateTime::MakeNull();
    const std::string file = Path("generated.alr").toStdString();
    ASSERT_TRUE(DocumentFile::Save(file, *CodePage::Get(1251), doc).ok);
    ExpectRoundTrip(Path("generated.alr"));
}

TEST_F(ToolTest, DumpShowsFieldsUnderTheirNames) {
    const ToolRun r = Tool({"dump", Fixture("numbering.alr")});
    ASSERT_EQ(r.exitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(r.out).object();
    const QJsonObject first = json["reminders"].toArray()[0].toObject();
    EXPECT_EQ(first["m_strText"].toString(), "first");
    EXPECT_EQ(first["m_dtTime"].toObject()["ole"].toDouble(), 45000.5);
    EXPECT_EQ(first["m_dtTime"].toObject()["iso"].toString(), "2023-03-15T12:00:00");
    EXPECT_FALSE(first.contains("m_nShownTicks"));
    EXPECT_EQ(json["dayNotes"].toArray()[0].toObject()["m_bBlockWallpaper"].toBool(), true);
    EXPECT_EQ(json["m_strDateFormat"].toString(), "%m/%d/%Y");
}

TEST_F(ToolTest, MissingKeysTakeTheRecordDefaults) {
    Spit(Path("partial.json"),
         R"({"reminders": [{"m_strText": "tea", "m_dtTime": {"iso": "2024-01-02T03:04:05"}}],
             "dayNotes": [{"m_strText": "note"}], "m_QuickStrings": ["q"]})");
    Spit(Path("settings.conf"), "[TextSettings]\nShowTime=33\n");
    ASSERT_EQ(Tool({"build", Path("partial.json"), "-o", Path("p.alr"), "--settings",
                    Path("settings.conf")})
                  .exitCode,
              0);
    const ToolRun dump = Tool({"dump", Path("p.alr")});
    const QJsonObject json = QJsonDocument::fromJson(dump.out).object();
    const QJsonObject a = json["reminders"].toArray()[0].toObject();
    EXPECT_EQ(a["m_dtTime"].toObject()["iso"].toString(), "2024-01-02T03:04:05");
    EXPECT_EQ(a["m_nShowSeconds"].toInt(), 33);
    EXPECT_EQ(a["m_nState"].toInt(), 1);
    EXPECT_EQ(a["m_nWeekDays"].toInt(), 0x7F);
    EXPECT_EQ(a["m_bShowOSD"].toInt(), 1);
    const QJsonObject d = json["dayNotes"].toArray()[0].toObject();
    EXPECT_EQ(d["m_nInterval"].toInt(), 1);
    EXPECT_TRUE(d["m_dtDate"].toObject().contains("iso"));  // now, when built
    EXPECT_EQ(json["m_QuickStrings"].toArray().size(), 1);
}

TEST_F(ToolTest, BadInputFailsWithOneLineAndWritesNothing) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {"[1, 2]", "must be a JSON object"},
        {"{\"reminders\": 5}", "reminders must be an array"},
        {"{\"reminders\": [{\"m_nState\": \"x\"}]}",
         "reminders[0].m_nState must be a 32-bit integer"},
        {"{\"reminders\": [{}, {\"m_nState\": 1.5}]}", "reminders[1].m_nState"},
        {"{\"reminders\": [{\"m_nState\": 4294967296}]}", "reminders[0].m_nState"},
        {"{\"dayNotes\": [{\"m_dtDate\": {\"iso\": \"yesterday\"}}]}", "dayNotes[0].m_dtDate.iso"},
        {"{\"dayNotes\": [{\"m_bBlockWallpaper\": \"yes\"}]}",
         "m_bBlockWallpaper must be true or false"},
        {"{\"m_QuickStrings\": [1]}", "m_QuickStrings must be an array of strings"},
        {"{\"m_strDateFormat\": 3}", "m_strDateFormat must be a string"},
        {"{\"reminders\": [", "offset"},
    };
    for (const auto& c : cases) {
        Spit(Path("bad.json"), c.json);
        const ToolRun r = Tool({"build", Path("bad.json"), "-o", Path("bad.alr")});
        EXPECT_EQ(r.exitCode, 1) << c.json;
        EXPECT_TRUE(r.err.contains(c.message)) << c.json << " -> " << r.err.constData();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        EXPECT_FALSE(QFile::exists(Path("bad.alr"))) << c.json;
    }
}

TEST_F(ToolTest, CommandLineErrors) {
    EXPECT_EQ(Tool({"--help"}).exitCode, 0);
    EXPECT_TRUE(Tool({"--help"}).out.contains("dump FILE.alr"));
    EXPECT_EQ(Tool({}).exitCode, 2);
    EXPECT_EQ(Tool({"frobnicate"}).exitCode, 2);
    EXPECT_EQ(Tool({"build", "x.json"}).exitCode, 2);
    EXPECT_EQ(Tool({"dump", "a", "b"}).exitCode, 2);
    EXPECT_EQ(Tool({"dump", Fixture("empty.alr"), "--bogus"}).exitCode, 2);

    const ToolRun damaged = Tool({"dump", Fixture("bad_string.alr")});
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.err.contains("bad_string.alr"));
    EXPECT_TRUE(damaged.out.isEmpty());

    const ToolRun noSettings =
        Tool({"dump", Fixture("empty.alr"), "--settings", Path("none.conf")});
    EXPECT_EQ(noSettings.exitCode, 1);
    EXPECT_TRUE(noSettings.err.contains("none.conf"));

    Spit(Path("cp.conf"), "[AppSettings]\nDocumentCodePage=932\n");
    const ToolRun badPage = Tool({"dump", Fixture("empty.alr"), "--settings", Path("cp.conf")});
    EXPECT_EQ(badPage.exitCode, 1);
    EXPECT_TRUE(badPage.err.contains("932"));
}

TEST_F(ToolTest, CodePageComesFromTheSettings) {
    // The same Cyrillic text is one byte a letter in 1251 and UTF-16 in 1252.
    Spit(Path("doc.json"), R"({"reminders": [{"m_strText": "Привет"}]})");
    Spit(Path("1252.conf"), "[AppSettings]\nDocumentCodePage=1252\n");
    ASSERT_EQ(Tool({"build", Path("doc.json"), "-o", Path("a.alr")}).exitCode, 0);
    ASSERT_EQ(
        Tool({"build", Path("doc.json"), "-o", Path("b.alr"), "--settings", Path("1252.conf")})
            .exitCode,
        0);
    EXPECT_TRUE(Slurp(Path("a.alr")).contains(QByteArray("\x06\xcf\xf0\xe8\xe2\xe5\xf2")));
    EXPECT_TRUE(Slurp(Path("b.alr")).contains(QByteArray("\xff\xfe\xff\x06", 4)));
    const ToolRun dump = Tool({"dump", Path("b.alr"), "--settings", Path("1252.conf")});
    EXPECT_TRUE(QString::fromUtf8(dump.out).contains("Привет"));
}

TEST_F(ToolTest, SimulateShowsTheFirstReminderAndHandsTheTextOver) {
    Spit(Path("two.json"), R"({"reminders": [
        {"m_strText": "Stand-up", "m_dtTime": {"iso": "2024-05-15T10:00:00"},
         "m_nShowSeconds": 20, "m_strSound": "/music/gong.ogg", "m_strProgram": "xclock",
         "m_strNotifier": "Blue", "m_nAfterAction": 4},
        {"m_strText": "Call \"Anna\"", "m_dtTime": {"iso": "2024-05-15T10:00:00"},
         "m_nShowSeconds": 45, "m_strSound": "/music/ring.ogg", "m_strProgram": "xterm"}]})");
    ASSERT_EQ(Tool({"build", Path("two.json"), "-o", Path("two.alr")}).exitCode, 0);
    const ToolRun r = Tool({"simulate", Path("two.alr"), "--from", "2024-05-15T09:59:58", "--to",
                            "2024-05-15T10:02:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(QString::fromUtf8(r.out),
              "2024-05-15T10:00:00 ShowAlarmText \"Stand-up\" true\n"
              "2024-05-15T10:00:00 ShowNotification \"Stand-up\" 20 \"Blue\"\n"
              "2024-05-15T10:00:00 PlayAlarmMusic \"/music/gong.ogg\"\n"
              "2024-05-15T10:00:00 RunAlarmProgram \"xclock\"\n"
              "2024-05-15T10:00:21 ShowAlarmText \"Call \\\"Anna\\\"\" true\n"
              "2024-05-15T10:00:46 HideAlarmText\n"
              "2024-05-15T10:00:46 StopTrayAnimation\n"
              "2024-05-15T10:00:46 StopAlarmMusic\n"
              "2024-05-15T10:00:46 HideNotifications\n"
              "2024-05-15T10:00:46 ExecuteAfterAction 4\n");
}

TEST_F(ToolTest, SimulateCarriesOutActionsAndSavesTheOutcome) {
    Spit(Path("one.json"), R"({"reminders": [{"m_strText": "tea", "m_bDaily": 1,
        "m_dtTime": {"iso": "2020-01-01T07:30:00"}}]})");
    ASSERT_EQ(Tool({"build", Path("one.json"), "-o", Path("one.alr")}).exitCode, 0);
    const ToolRun r = Tool({"simulate", Path("one.alr"), "--from", "2024-05-15T07:29:59", "--to",
                            "2024-05-16T07:41:00", "--at", "2024-05-15T07:30:05", "postpone", "600",
                            "--at", "2024-05-16T07:40:09", "turnoff", "--save", Path("after.alr")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QStringList shown = QString::fromUtf8(r.out).split('\n').filter("ShowAlarmText");
    EXPECT_EQ(shown, QStringList({"2024-05-15T07:30:00 ShowAlarmText \"tea\" true",
                                  "2024-05-15T07:40:00 ShowAlarmText \"tea\" true",
                                  "2024-05-16T07:40:00 ShowAlarmText \"tea\" true"}));
    EXPECT_TRUE(r.out.contains("2024-05-16T07:40:09 HideAlarmText"));
    const QJsonObject saved =
        QJsonDocument::fromJson(Tool({"dump", Path("after.alr")}).out).object();
    const QJsonObject tea = saved["reminders"].toArray()[0].toObject();
    EXPECT_EQ(tea["m_dtTime"].toObject()["iso"].toString(), "2020-01-01T07:40:00");
}

TEST_F(ToolTest, SimulateRefusesBadArguments) {
    const QString doc = Fixture("empty.alr");
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"simulate", doc, "--from", "2024-05-15T10:00:00"}, 2, "--from and --to"},
        {{"simulate", doc, "--from", "yesterday", "--to", "2024-05-15T10:00:00"},
         1,
         "--from must be"},
        {{"simulate", doc, "--from", "2024-05-15T10:00:00", "--to", "2024-05-14T10:00:00"},
         1,
         "before"},
        {{"simulate", doc, "--from", "2024-05-15T10:00:00", "--to", "2024-05-15T10:00:01", "--at",
          "2024-05-15T10:00:00", "snooze"},
         2,
         "unknown action snooze"},
        {{"simulate", doc, "--from", "2024-05-15T10:00:00", "--to", "2024-05-15T10:00:01", "--at",
          "2024-05-15T10:00:00", "postpone", "soon"},
         2,
         "postpone needs a number"},
        {{"simulate", Fixture("bad_string.alr"), "--from", "2024-05-15T10:00:00", "--to",
          "2024-05-15T10:00:01"},
         1,
         "bad_string.alr"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
    }
}

TEST_F(ToolTest, ExpandGivesTheCountdownAndFormatsTheTime) {
    // A countdown 1 day 2:03:04 ahead of the moment, and 4.6 seconds more.
    Spit(Path("countdown.json"), R"({"m_dtCountdown": {"iso": "2024-05-16T12:03:04"}})");
    ASSERT_EQ(Tool({"build", Path("countdown.json"), "-o", Path("countdown.alr")}).exitCode, 0);
    const ToolRun r = Tool({"expand", "%e %f %g %k %E %F %G %K at %H:%M", "--at",
                            "2024-05-15T10:00:00", "--doc", Path("countdown.alr")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "1 2 3 4 1 26 1563 93784 at 10:00\n");

    const ToolRun names =
        Tool({"expand", "%\xD0\xB4, %\xD0\xBC %d", "--at", "2024-03-13T08:00:00"});
    EXPECT_EQ(QString::fromUtf8(names.out), "Среда, Март 13\n");
    EXPECT_EQ(Tool({"expand", "%H", "--at", "noon"}).exitCode, 1);
    EXPECT_EQ(Tool({"expand", "%H"}).exitCode, 2);
}

}  // namespace
