// zorvane-tool ics export and ics import, run as a user runs them.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// exitCode is -1 when the tool did not end normally, so a crash can never pass for exit code 0.
struct ToolRun {
    int exitCode;
    QByteArray out, err;
};

// Runs the tool built at ZRV_TOOL_PATH and blocks until it finishes or 60000 ms pass. It then
// collects the exit code and both output streams, which lets each test check stdout and stderr
// separately.
ToolRun Tool(const QStringList& args) {
    QProcess p;
    p.start(ZRV_TOOL_PATH, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Builds the path of a checked-in calendar from the compile-time ZRV_TEST_DATA folder; for
// example, Fixture("google.ics") gives ZRV_TEST_DATA/interchange/google.ics.
QString Fixture(const char* name) {
    return QString(ZRV_TEST_DATA "/interchange/") + name;
}

// Each test gets a fresh QTemporaryDir, which is removed with the fixture, so files written by one
// test never show up in another.
class IcsToolTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // ASSERT_TRUE in a void helper returns only from the helper: a failed open records a failure,
    // but the test itself goes on.
    void Write(const QString& name, const QByteArray& bytes) {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir dir;
};

// The document covers once, daily and timer reminders, dates with status 1 and 2, day notes with
// several m_nRepeat values, non-ASCII text and settings outside the lists. Each of them must
// survive the round trip through ics.
TEST_F(IcsToolTest, ExportThenImportGivesTheSameDump) {
    Write("doc.json", R"({
      "reminders": [
        {"m_dtTime": {"status": 0, "iso": "2024-05-17T09:30:15"},
         "m_strText": "\u0417\u0443\u0431\u043d\u043e\u0439 \u0080\u00a9\u0082",
         "m_strSound": "/m/ring.mp3", "m_strProgram": "/usr/bin/true -x", "m_nAfterAction": 4,
         "m_strNotifier": "Blue", "m_strWallpaper": "/p/sea.jpg", "m_strSticker": "Note",
         "m_nShowSeconds": 90, "m_bShowOSD": 0, "m_nState": 2},
        {"m_dtTime": {"status": 0, "iso": "2020-01-01T07:45:00"}, "m_bDaily": 1,
         "m_nWeekDays": 62, "m_strText": "Daily"},
        {"m_dtTime": {"status": 0, "iso": "2024-05-15T11:45:42"}, "m_bTimer": 1,
         "m_nTimerMinutes": 90, "m_strText": "Timer"},
        {"m_dtTime": {"status": 1, "ole": 0}, "m_strText": "invalid\nnext line"},
        {"m_dtTime": {"status": 2, "ole": "0x7ff8000000000000"}, "m_strText": ""}
      ],
      "dayNotes": [
        {"m_strText": "Birthday", "m_dtDate": {"status": 0, "iso": "2000-02-29T00:00:00"},
         "m_nRepeat": 0, "m_nType": 1, "m_bBlockWallpaper": true, "m_strWallpaper": "/w.png",
         "m_strSticker": "S"},
        {"m_strText": "Every 3 days", "m_dtDate": {"status": 0, "iso": "2024-05-01T00:00:00"},
         "m_nRepeat": 3, "m_nInterval": 3, "m_nType": 5},
        {"m_strText": "Weekly", "m_dtDate": {"status": 0, "iso": "2024-05-14T00:00:00"},
         "m_nRepeat": 2, "m_nWeekDay": 6},
        {"m_strText": "Null", "m_dtDate": {"status": 2, "ole": 0}, "m_nRepeat": 4}
      ],
      "m_strDateFormat": "%d.%m.%Y",
      "m_QuickStrings": ["", "\u0434\u0432\u0430", "three"],
      "m_dtCountdown": {"status": 0, "iso": "2024-12-31T23:59:59"}
    })");
    // The .alr input is made by the tool's own build command, so every step here goes through the
    // command line.
    ASSERT_EQ(Tool({"build", Path("doc.json"), "-o", Path("doc.alr")}).exitCode, 0);
    const ToolRun exported = Tool({"ics", "export", Path("doc.alr"), "-o", Path("doc.ics")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.constData();
    const ToolRun imported = Tool({"ics", "import", Path("doc.ics"), "-o", Path("back.alr")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.constData();
    // The program and the closing action are named, nothing else.
    EXPECT_TRUE(imported.err.contains("/usr/bin/true -x")) << imported.err.constData();
    // Summary lines name what was left out, so no "left out" on stderr means nothing of this
    // document was dropped on import.
    EXPECT_FALSE(imported.err.contains("left out")) << imported.err.constData();

    const ToolRun original = Tool({"dump", Path("doc.alr")});
    const ToolRun back = Tool({"dump", Path("back.alr")});
    ASSERT_EQ(original.exitCode, 0);
    ASSERT_EQ(back.exitCode, 0);
    // The dumps are compared as text, so any field that is lost or changed on the way through ics
    // shows up as a differing line.
    EXPECT_EQ(back.out.toStdString(), original.out.toStdString());
}

// --at gives the import a fixed current moment, so the result does not depend on the wall clock.
TEST_F(IcsToolTest, AnotherProgramsCalendarImportsWithItsSummaryOnStderr) {
    const ToolRun r = Tool({"ics", "import", Fixture("google.ics"), "-o", Path("google.alr"),
                            "--at", "2024-05-15T10:00:00"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // The summary of an import goes only to stderr; stdout stays empty even when there is
    // something to report.
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains("Cancelled events were left out: \"Haircut\"")) << r.err.constData();
    const ToolRun dump = Tool({"dump", Path("google.alr")});
    ASSERT_EQ(dump.exitCode, 0);
    EXPECT_TRUE(dump.out.contains("Dentist in New York"));
    EXPECT_TRUE(dump.out.contains("Mum's birthday"));
}

// Each case must fail with its exit code, print exactly one stderr line containing its message,
// and leave no output file. The shown cases use 1 for bad input, files or --at values and 2 for
// bad usage.
TEST_F(IcsToolTest, ErrorsAreOneLineAndWriteNothing) {
    Write("damaged.ics",
          "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART:2024foo\r\nEND:VEVENT\r\n"
          "END:VCALENDAR\r\n");
    // libical itself complains on stderr about the stray END.
    Write("noisy.ics",
          "BEGIN:VCALENDAR\r\nEND:VTODO\r\nBEGIN:VEVENT\r\nDTSTART:2024foo\r\nEND:VEVENT\r\n"
          "END:VCALENDAR\r\n");
    Write("text.ics", "just some text\n");
    Write("doc.json", "{}");
    // doc.alr exists so that the export failures below come from the output path or the arguments,
    // not from a missing input.
    ASSERT_EQ(Tool({"build", Path("doc.json"), "-o", Path("doc.alr")}).exitCode, 0);
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
        QString output;
    };
    const Case cases[] = {
        {{"ics", "import", Path("damaged.ics"), "-o", Path("out.alr")},
         1,
         "DATE-TIME",
         Path("out.alr")},
        {{"ics", "import", Path("noisy.ics"), "-o", Path("out.alr")},
         1,
         "outside any VCALENDAR",
         Path("out.alr")},
        {{"ics", "import", Path("text.ics"), "-o", Path("out.alr")},
         1,
         "no BEGIN:VCALENDAR",
         Path("out.alr")},
        {{"ics", "import", Path("missing.ics"), "-o", Path("out.alr")},
         1,
         "missing.ics",
         Path("out.alr")},
        {{"ics", "export", Path("missing.alr"), "-o", Path("out.ics")},
         1,
         "missing.alr",
         Path("out.ics")},
        {{"ics", "export", Path("doc.alr"), "-o", Path("no/such/folder/out.ics")},
         1,
         "no/such/folder",
         Path("no/such/folder/out.ics")},
        {{"ics", "export", Path("doc.alr")}, 2, "see --help", Path("doc.ics")},
        {{"ics", "convert", Path("doc.alr"), "-o", Path("out.ics")},
         2,
         "see --help",
         Path("out.ics")},
        {{"ics", "import", Path("text.ics"), "-o", Path("out.alr"), "--at", "soon"},
         1,
         "--at",
         Path("out.alr")},
    };
    for (const Case& c : cases) {
        // All cases share one loop, so the trace puts the command line into every failure message.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolRun r = Tool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.constData();
        // Exactly one newline means libical's own complaint about noisy.ics must not reach stderr
        // next to the tool's message.
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
        // In the case without -o, the file checked is doc.ics in the temporary folder.
        EXPECT_FALSE(QFileInfo::exists(c.output));
    }
}

// --help exits with 0 and prints its usage to stdout, naming both the export and the import form.
TEST_F(IcsToolTest, HelpDescribesBothDirections) {
    const ToolRun r = Tool({"--help"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("ics export FILE.alr -o FILE.ics"));
    EXPECT_TRUE(r.out.contains("ics import FILE.ics -o FILE.alr"));
}

}  // namespace
