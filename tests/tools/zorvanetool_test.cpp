// zorvane-tool run as a user runs it: a real process over real files.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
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

// Starts the tool in workDir when one is given, so that paths the tool resolves against its
// current directory (such as the Stickers folder below) land in the test's directory. Like the
// other helper, it reports -1 for a process that did not end normally and waits at most 30
// seconds.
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
    // A file that cannot be opened reads as an empty array, so a missing output shows up as a
    // failed comparison rather than an error here.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Spit(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // ASSERT inside a void helper only returns from the helper. The calling test keeps running,
    // but it is still marked failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString Fixture(const char* name) {
    // Fixtures are read straight from the test data tree and are never written to.
    return QString(ZRV_TEST_DATA "/model/") + name;
}

// CAlarmDoc takes this clock, so anything the document reads from Now() is the same on every run.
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
        // Comparing as space-separated hex makes a failure print the two byte streams in a
        // readable form.
        EXPECT_EQ(Slurp(Path("round.alr")).toHex(' '), Slurp(alr).toHex(' ')) << alr.toStdString();
    }

    QTemporaryDir dir;
};

TEST_F(ToolTest, BuildOfAnEmptyObjectIsTheNewDocument) {
    Spit(Path("empty.json"), "{}");
    const ToolRun r = Tool({"build", Path("empty.json"), "-o", Path("new.alr")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(Slurp(Path("new.alr")), Slurp(Fixture("empty.alr")));
    // Building from an empty object must give byte for byte the empty fixture, which is 51 bytes
    // long.
    EXPECT_EQ(Slurp(Path("new.alr")).size(), 51);
}

TEST_F(ToolTest, DumpThenBuildGivesTheSameBytes) {
    for (const char* f : {"empty.alr", "numbering.alr", "utf16.alr", "cp1251.alr"}) {
        ExpectRoundTrip(Fixture(f));
    }
}

// The generated document holds 200 reminders and 200 day notes that mix every status, all seven
// texts and out-of-range values. Dump must carry all of them so that build can restore the same
// bytes.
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
    // The first five reminders take NaN, negative zero, infinity, the smallest subnormal and 1e308
    // in turn. The rest take random OLE dates drawn from the fixed seed 42, so every run builds
    // the same document.
    for (int i = 0; i < 200; ++i) {
        CAlarmLine a = doc.MakeAlarm();
        const double value = i < 5 ? odd[i] : ole(rng);
        a.m_dtTime = DateTime(value, static_cast<DateTime::Status>(i % 3));
        a.m_strText = texts[i % 7];
        a.m_strSound = texts[(i + 1) % 7];
        a.m_nState = i % 3;
        a.m_bDaily = i % 2;
        // A full random 64-bit value is narrowed to 32 bits, so the week-day mask can have any bit
        // set, including the sign bit.
        a.m_nWeekDays = static_cast<int32_t>(rng());
        // Show times of 0, -1, … -199 check that negative counts survive the round trip.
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
    // The document is saved in code page 1251, so some texts fit the page and others, such as the
    // CJK text and the emoji, do not.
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
    // Dump leaves m_nShownTicks out. Each date appears both as its raw ole value and as iso text,
    // and 45000.5 reads as noon on 2023-03-15.
    EXPECT_FALSE(first.contains("m_nShownTicks"));
    EXPECT_EQ(json["dayNotes"].toArray()[0].toObject()["m_bBlockWallpaper"].toBool(), true);
    EXPECT_EQ(json["m_strDateFormat"].toString(), "%m/%d/%Y");
}

TEST_F(ToolTest, MissingKeysTakeTheRecordDefaults) {
    Spit(Path("partial.json"),
         R"({"reminders": [{"m_strText": "tea", "m_dtTime": {"iso": "2024-01-02T03:04:05"}}],
             "dayNotes": [{"m_strText": "note"}], "m_QuickStrings": ["q"]})");
    // ShowTime in the settings file becomes the show time of a reminder that gives none, which is
    // why m_nShowSeconds reads 33 below.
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
    // A reminder that gives no week days gets a mask with the seven low bits set.
    EXPECT_EQ(a["m_nWeekDays"].toInt(), 0x7F);
    EXPECT_EQ(a["m_bShowOSD"].toInt(), 1);
    const QJsonObject d = json["dayNotes"].toArray()[0].toObject();
    EXPECT_EQ(d["m_nInterval"].toInt(), 1);
    // The date of a day note that gives none is taken when build runs, so only the key's presence
    // is checked, not its value.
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
    // Each bad input must exit with 1, put exactly one line on stderr naming the offending path,
    // and leave no output file. The same bad.alr path can be checked on every pass because it is
    // never created.
    for (const auto& c : cases) {
        Spit(Path("bad.json"), c.json);
        const ToolRun r = Tool({"build", Path("bad.json"), "-o", Path("bad.alr")});
        EXPECT_EQ(r.exitCode, 1) << c.json;
        EXPECT_TRUE(r.err.contains(c.message)) << c.json << " -> " << r.err.constData();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        EXPECT_FALSE(QFile::exists(Path("bad.alr"))) << c.json;
    }
}

TEST_F(ToolTest, UsageErrorsSayWhatIsWrongInOneLineAndPointToTheHelp) {
    struct Case {
        QStringList args;
        const char* line;  // the whole of stderr
    } const cases[] = {
        {{}, "zorvane-tool: no command given; see --help\n"},
        {{"frobnicate"}, "zorvane-tool: unknown command frobnicate; see --help\n"},
        {{"build", "x.json"},
         "zorvane-tool: build takes one JSON file and -o FILE.alr; see --help\n"},
        {{"dump", "a", "b"}, "zorvane-tool: dump takes one document; see --help\n"},
        {{"dump", "a.alr", "--bogus"}, "zorvane-tool: unknown option --bogus; see --help\n"},
        {{"dump", "a.alr", "--settings"}, "zorvane-tool: --settings needs a value; see --help\n"},
        {{"simulate", "a.alr", "--from", "2024-05-15T10:00:00"},
         "zorvane-tool: simulate takes one document, --from and --to; see --help\n"},
        {{"simulate", "a.alr", "--at", "2024-05-15T10:00:00", "snooze"},
         "zorvane-tool: unknown action snooze; see --help\n"},
        {{"wallpaper", "--picture", "a.png"},
         "zorvane-tool: wallpaper takes --picture, --screen WxH and --out; see --help\n"},
    };
    // A usage error exits with 2. The message checked is the whole of stderr, not just a part of
    // it, and stdout stays empty.
    for (const Case& c : cases) {
        const ToolRun r = Tool(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.toStdString(), c.line);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
    }
}

TEST_F(ToolTest, HelpIsAskedForAloneOrAfterACommand) {
    for (const QStringList& args :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"dump", "--help"},
          QStringList{"build", "x.json", "-h"}}) {
        const ToolRun r = Tool(args);
        SCOPED_TRACE(args.join(' ').toStdString());
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(r.out.contains("dump FILE.alr"));
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    }
    // The value of an option is not a request for help.
    const ToolRun built = Tool({"build", Path("none.json"), "-o", "--help"});
    EXPECT_EQ(built.exitCode, 1);
    EXPECT_TRUE(built.out.isEmpty());
}

TEST_F(ToolTest, CommandLineErrors) {
    // A damaged document, a settings file that does not exist and an unsupported DocumentCodePage
    // each exit with 1, and the message names the file or the value at fault.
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
    // a.alr is built with no settings, b.alr with code page 1252, so the two files must store the
    // same text differently.
    ASSERT_EQ(Tool({"build", Path("doc.json"), "-o", Path("a.alr")}).exitCode, 0);
    ASSERT_EQ(
        Tool({"build", Path("doc.json"), "-o", Path("b.alr"), "--settings", Path("1252.conf")})
            .exitCode,
        0);
    EXPECT_TRUE(Slurp(Path("a.alr")).contains(QByteArray("\x06\xcf\xf0\xe8\xe2\xe5\xf2")));
    EXPECT_TRUE(Slurp(Path("b.alr")).contains(QByteArray("\xff\xfe\xff\x06", 4)));
    // b.alr is read back with the same settings it was built with, and the Cyrillic text comes out
    // unchanged.
    const ToolRun dump = Tool({"dump", Path("b.alr"), "--settings", Path("1252.conf")});
    EXPECT_TRUE(QString::fromUtf8(dump.out).contains("Привет"));
}

TEST_F(ToolTest, SimulateShowsBothTextsAndHandsTheTextOver) {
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
    // Both reminders ring at 10:00:00. Only the first starts the notification, music and program,
    // and the second joins the text with an escaped newline and escaped quotes. At 10:00:21 the
    // second's text is shown alone. When it ends at 10:00:46, everything is stopped and the first
    // reminder's after-action 4 runs once.
    EXPECT_EQ(QString::fromUtf8(r.out),
              "2024-05-15T10:00:00 ShowAlarmText \"Stand-up\" true\n"
              "2024-05-15T10:00:00 ShowNotification \"Stand-up\" 20 \"Blue\"\n"
              "2024-05-15T10:00:00 PlayAlarmMusic \"/music/gong.ogg\"\n"
              "2024-05-15T10:00:00 RunAlarmProgram \"xclock\"\n"
              "2024-05-15T10:00:00 ShowAlarmText \"Stand-up\\nCall \\\"Anna\\\"\" true\n"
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
    // Postponing 600 seconds at 07:30:05 brings the reminder back at 07:40:00, counted from the
    // 07:30:00 ring and not from the moment of the action. The daily time itself moves, so the
    // next day rings at 07:40:00 too.
    EXPECT_EQ(shown, QStringList({"2024-05-15T07:30:00 ShowAlarmText \"tea\" true",
                                  "2024-05-15T07:40:00 ShowAlarmText \"tea\" true",
                                  "2024-05-16T07:40:00 ShowAlarmText \"tea\" true"}));
    EXPECT_TRUE(r.out.contains("2024-05-16T07:40:09 HideAlarmText"));
    const QJsonObject saved =
        QJsonDocument::fromJson(Tool({"dump", Path("after.alr")}).out).object();
    const QJsonObject tea = saved["reminders"].toArray()[0].toObject();
    // --save writes the document as it stands after the run. The daily reminder keeps its original
    // date and holds the moved time of day.
    EXPECT_EQ(tea["m_dtTime"].toObject()["iso"].toString(), "2020-01-01T07:40:00");
}

TEST_F(ToolTest, SimulateKeepsAWindowThatRunsPastMidnight) {
    // "late" shows its 60 seconds into the new day; "early" joins its text
    // and then keeps the text up, without starting effects of its own.
    Spit(Path("midnight.json"), R"({"reminders": [
        {"m_strText": "late", "m_dtTime": {"iso": "2024-05-15T23:59:30"},
         "m_nShowSeconds": 60, "m_strSound": "/music/late.ogg"},
        {"m_strText": "early", "m_dtTime": {"iso": "2024-05-16T00:00:10"},
         "m_nShowSeconds": 60, "m_strSound": "/music/early.ogg"}]})");
    // The settings ask for 600 seconds, but both reminders give 60 of their own, and the output
    // shows the reminders' values winning.
    Spit(Path("long.conf"), "[TextSettings]\nShowTime=600\n");
    ASSERT_EQ(Tool({"build", Path("midnight.json"), "-o", Path("midnight.alr")}).exitCode, 0);
    const ToolRun r = Tool({"simulate", Path("midnight.alr"), "--from", "2024-05-15T23:59:00",
                            "--to", "2024-05-16T00:02:00", "--settings", Path("long.conf")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // "late" ends 60 seconds after 23:59:30 only through the handover. Its window passes midnight
    // without being cut at the date change, and one set of stops at 00:01:11 closes both.
    EXPECT_EQ(QString::fromUtf8(r.out),
              "2024-05-15T23:59:30 ShowAlarmText \"late\" true\n"
              "2024-05-15T23:59:30 PlayAlarmMusic \"/music/late.ogg\"\n"
              "2024-05-16T00:00:10 ShowAlarmText \"late\\nearly\" true\n"
              "2024-05-16T00:00:31 ShowAlarmText \"early\" true\n"
              "2024-05-16T00:01:11 HideAlarmText\n"
              "2024-05-16T00:01:11 StopTrayAnimation\n"
              "2024-05-16T00:01:11 StopAlarmMusic\n");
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
    // The countdown is 1 day 2:03:04 after the moment. %e %f %g %k print its parts: 1, 2, 3, 4. %E
    // %F %G %K print the whole span in days, hours, minutes and seconds: 1, 26, 26·60+3 = 1563 and
    // 1563·60+4 = 93784.
    const ToolRun r = Tool({"expand", "%e %f %g %k %E %F %G %K at %H:%M", "--at",
                            "2024-05-15T10:00:00", "--doc", Path("countdown.alr")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "1 2 3 4 1 26 1563 93784 at 10:00\n");

    const ToolRun names =
        Tool({"expand", "%\xD0\xB4, %\xD0\xBC %d", "--at", "2024-03-13T08:00:00"});
    EXPECT_EQ(QString::fromUtf8(names.out), "Среда, Март 13\n");
    // An unreadable --at exits with 1, while expand with no --at at all exits with 2.
    EXPECT_EQ(Tool({"expand", "%H", "--at", "noon"}).exitCode, 1);
    EXPECT_EQ(Tool({"expand", "%H"}).exitCode, 2);
}

// Pictures made by ImageMagick, decoded and composed by the tool.
QString Magick(const QStringList& args) {
    // Returns an empty string when ImageMagick succeeded, or its stderr otherwise, so that an
    // ASSERT_EQ against "" shows the reason for a failure.
    QProcess p;
    p.start("convert-im6.q16", args);
    p.waitForFinished(60000);
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

// The pixel at (x, y) of a bottom-up 24-bit BMP, as 0xRRGGBB.
uint32_t BmpPixel(const QByteArray& bmp, int x, int y) {
    // Reads a little-endian 32-bit field of the BMP header.
    const auto u32 = [&](int at) {
        return uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8 |
               uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 3])) << 24;
    };
    // In the BMP headers, offset 10 holds where the pixels start, and 18 and 22 hold the width and
    // height.
    const int offset = int(u32(10)), width = int(u32(18)), height = int(u32(22));
    // Each row is padded to a multiple of 4 bytes. For a width of 1024, (24576 + 31) / 32 · 4 =
    // 3072 bytes.
    const int row = ((width * 24 + 31) / 32) * 4;
    // Rows are stored bottom up, so y counts from the last row stored, and each pixel is three
    // bytes stored blue, green, red.
    const int at = offset + (height - 1 - y) * row + x * 3;
    return uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 1])) << 8 |
           uint8_t(bmp[at]);
}

TEST_F(ToolTest, ImageDecodesPicturesMadeByImageMagick) {
    for (const char* name : {"pic.png", "pic.jpg", "pic.gif", "pic.tif", "pic.bmp", "pic.ico"}) {
        // Each picture is a 64×48 image filled with #ff8000, written in the format its extension
        // names.
        ASSERT_EQ(Magick({"-size", "64x48", "xc:#ff8000", Path(name)}), "") << name;
        const ToolRun r = Tool({"image", Path(name), "--out", Path("out.bmp")});
        ASSERT_EQ(r.exitCode, 0) << name << r.err.constData();
        const QByteArray bmp = Slurp(Path("out.bmp"));
        ASSERT_GT(bmp.size(), 54) << name;
        EXPECT_EQ(bmp.left(2), "BM");
        // Offset 28 holds the bits per pixel. A tolerance of 2 per channel allows for lossy
        // formats such as JPEG.
        if (bmp[28] == 24) {  // the palette pictures keep their palette
            const uint32_t px = BmpPixel(bmp, 10, 10);
            EXPECT_NEAR(int(px >> 16), 0xff, 2) << name;
            EXPECT_NEAR(int(px >> 8 & 0xff), 0x80, 2) << name;
            EXPECT_NEAR(int(px & 0xff), 0x00, 2) << name;
        }
    }
    // A picture with an unknown extension, and a PNG with a valid signature followed by garbage,
    // must each exit with 1. For the broken PNG the single error line must name the file, and
    // x.bmp must never be written.
    const ToolRun unknown = Tool({"image", Path("pic.xyz"), "--out", Path("x.bmp")});
    EXPECT_EQ(unknown.exitCode, 1);
    Spit(Path("broken.png"), "\x89PNG\r\n\x1a\n garbage");
    const ToolRun broken = Tool({"image", Path("broken.png"), "--out", Path("x.bmp")});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.err.contains("broken.png")) << broken.err.constData();
    EXPECT_EQ(broken.err.count('\n'), 1);
    EXPECT_FALSE(QFile::exists(Path("x.bmp")));
}

TEST_F(ToolTest, WallpaperCentresASmallPictureOnTheGradient) {
    ASSERT_EQ(Magick({"-size", "800x600", "xc:#00ff00", Path("small.png")}), "");
    Spit(Path("dark.conf"), "[WallpaperSettings]\nStyle=0\nBackgroundColor=1052688\n");
    const ToolRun r = Tool({"wallpaper", "--picture", Path("small.png"), "--screen", "1024x768",
                            "--out", Path("wp.bmp"), "--settings", Path("dark.conf")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    const QByteArray bmp = Slurp(Path("wp.bmp"));
    // An 800×600 picture on a 1024×768 screen starts at ((1024−800)/2, (768−600)/2) = (112, 84)
    // and ends at (112+799, 84+599) = (911, 683).
    EXPECT_EQ(BmpPixel(bmp, 112, 84), 0x00ff00u);  // the picture's corner
    EXPECT_EQ(BmpPixel(bmp, 911, 683), 0x00ff00u);
    EXPECT_EQ(BmpPixel(bmp, 111, 84), 0x202020u);  // the light frame
    EXPECT_EQ(BmpPixel(bmp, 0, 384), 0x575757u);   // the first gradient step
}

TEST_F(ToolTest, WallpaperPaintsStickersFromTheStickersFolder) {
    QDir(dir.path()).mkdir("Stickers");
    // The sticker files are copied into a Stickers folder inside the test directory. The tool runs
    // with that directory as its working directory, so it can find them there.
    for (const char* f : {"LemonSticker.xml", "LemonSticker.bmp"}) {
        ASSERT_TRUE(QFile::copy(QString(ZRV_SOURCE_DIR "/res/Stickers/") + f,
                                dir.filePath(QString("Stickers/") + f)));
    }
    ASSERT_EQ(Magick({"-size", "1600x900", "xc:#000080", Path("wide.jpg")}), "");
    const QStringList base = {"wallpaper", "--picture", Path("wide.jpg"), "--screen",
                              "1280x1024", "--out",     Path("wp.bmp")};
    ASSERT_EQ(Tool(base, dir.path()).exitCode, 0);
    const QByteArray plain = Slurp(Path("wp.bmp"));
    // A sticker changes pixels but not the size of the file. The plain run is kept for comparing
    // against.
    const ToolRun r = Tool(base + QStringList{"--sticker", "Lemon Sticker=Buy milk"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const QByteArray stuck = Slurp(Path("wp.bmp"));
    EXPECT_EQ(plain.size(), stuck.size());
    EXPECT_NE(plain, stuck);
    // The picture fills the width, with bars of 150 above and below.
    EXPECT_NEAR(int(BmpPixel(plain, 640, 512) & 0xff), 0x80, 3);

    // An unknown sticker name, a screen size that is not WxH, and a picture that does not exist
    // each exit with 1. None of the failing runs writes x.bmp.
    const ToolRun missing = Tool(base + QStringList{"--sticker", "Nope=text"}, dir.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("Nope"));
    EXPECT_EQ(Tool({"wallpaper", "--picture", Path("wide.jpg"), "--screen", "big", "--out",
                    Path("x.bmp")})
                  .exitCode,
              1);
    EXPECT_EQ(Tool({"wallpaper", "--picture", Path("none.jpg"), "--screen", "640x480", "--out",
                    Path("x.bmp")})
                  .exitCode,
              1);
    EXPECT_FALSE(QFile::exists(Path("x.bmp")));
}

}  // namespace
