// zorvane-tool when, run as a user runs it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

#include "filebytes.h"

namespace {

// The exit code, with stdout and stderr kept as raw bytes so the expected output can be compared
// byte for byte.
struct WhenRun {
    int exitCode;
    QByteArray out, err;
};

// Runs the tool built at ZRV_TOOL_PATH, waiting up to 30 seconds. It reports -1 instead of the
// exit code when the process did not end normally, so a crash can never pass for a code of 0.
WhenRun Tool(const QStringList& args) {
    QProcess p;
    p.start(ZRV_TOOL_PATH, args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Each line printed is the kind (once, daily or timer), the reading, a tab and the rest of the
// text, which is empty when the expression has none. Read at 10:15:42 on the 11th: "через 15
// минут" gives 10:30:42, "tomorrow" gives the 12th, Friday gives the 13th, and 25 minutes gives a
// timer of 1500 seconds.
TEST(WhenCommand, PrintsTheReadingOfEachKind) {
    struct Case {
        const char* expression;
        const char* out;
    };
    // Wednesday 11 March 2026.
    for (const Case& c : {
             Case{"tomorrow 9:00 dentist", "once 2026-03-12T09:00:00\tdentist\n"},
             Case{"через 15 минут чай", "once 2026-03-11T10:30:42\tчай\n"},
             Case{"щодня о 7:00 прокинутися",
                  "daily 07:00:00 Mon,Tue,Wed,Thu,Fri,Sat,Sun\tпрокинутися\n"},
             Case{"every monday and thursday 19:00 gym", "daily 19:00:00 Mon,Thu\tgym\n"},
             Case{"по будням в 7:30", "daily 07:30:00 Mon,Tue,Wed,Thu,Fri\t\n"},
             Case{"every weekend 10:00", "daily 10:00:00 Sat,Sun\t\n"},
             Case{"timer 25 min tea", "timer 1500\ttea\n"},
             Case{"у п'ятницю о 18:00", "once 2026-03-13T18:00:00\t\n"},
         }) {
        // --at pins the moment the expression is read from, so the expected readings do not depend
        // on when the test runs.
        const WhenRun r =
            Tool({"when", QString::fromUtf8(c.expression), "--at", "2026-03-11T10:15:42"});
        EXPECT_EQ(r.exitCode, 0) << c.expression << ": " << r.err.constData();
        EXPECT_EQ(r.out.toStdString(), c.out) << c.expression;
        // A successful reading writes nothing to stderr.
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
    }
}

TEST(WhenCommand, TakesTheWordsOfTheExpressionAsSeparateArguments) {
    // The three unquoted words give the same reading as the single quoted expression does in the
    // first test.
    const WhenRun r = Tool({"when", "tomorrow", "9:00", "dentist", "--at", "2026-03-11T10:15:42"});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out.toStdString(), "once 2026-03-12T09:00:00\tdentist\n");
}

TEST(WhenCommand, CountsNextWeekFromTheInterfaceLanguagesFirstDay) {
    // Sunday 15 March 2026: English weeks have begun today, Russian ones end today.
    QTemporaryDir dir;
    const QString russian = dir.filePath("ru.conf");
    WriteBytes(russian.toStdString(), "[AppSettings]\nLanguage=0\n");
    const QString english = dir.filePath("en.conf");
    WriteBytes(english.toStdString(), "[AppSettings]\nLanguage=1\n");
    // Language=0 gives weeks that end on Sunday, so from Sunday the 15th the next Monday is the
    // 16th. With Language=1 the week began on that Sunday, so its Monday has passed and the next
    // one is the 23rd.
    const WhenRun ru =
        Tool({"when", "next monday 9:00", "--at", "2026-03-15T10:00:00", "--settings", russian});
    EXPECT_EQ(ru.out.toStdString(), "once 2026-03-16T09:00:00\t\n") << ru.err.constData();
    const WhenRun en =
        Tool({"when", "next monday 9:00", "--at", "2026-03-15T10:00:00", "--settings", english});
    EXPECT_EQ(en.out.toStdString(), "once 2026-03-23T09:00:00\t\n") << en.err.constData();
}

TEST(WhenCommand, WithoutAMomentItReadsAsOfNow) {
    // The expected moment is taken before the tool starts. The 300-second tolerance below covers
    // how long the process takes and the loss of fractions of a second.
    const QDateTime expected = QDateTime::currentDateTime().addDays(1);
    const WhenRun r = Tool({"when", "in 1 day"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    ASSERT_TRUE(r.out.startsWith("once ")) << r.out.constData();
    EXPECT_TRUE(r.out.endsWith("\t\n")) << r.out.constData();
    const QDateTime printed =
        QDateTime::fromString(QString::fromLatin1(r.out.mid(5, 19)), Qt::ISODate);
    ASSERT_TRUE(printed.isValid()) << r.out.constData();
    EXPECT_LT(std::abs(printed.secsTo(expected)), 300) << r.out.constData();
}

TEST(WhenCommand, RefusesWhatItCannotRead) {
    struct Case {
        QStringList args;
        int exitCode;
        const char* err;
    };
    // An expression that cannot be read, or a missing expression, exits with 2, while a malformed
    // --at exits with 1. In every case stderr is exactly the one-line message and stdout stays
    // empty.
    for (const Case& c : {
             Case{{"when", "31 february 9:00", "--at", "2026-03-11T10:15:42"},
                  2,
                  "zorvane-tool: no such date: \"31 february\"\n"},
             Case{{"when", "dentist", "--at", "2026-03-11T10:15:42"},
                  2,
                  "zorvane-tool: could not read a time in \"dentist\"\n"},
             Case{{"when", "in 15 blah", "--at", "2026-03-11T10:15:42"},
                  2,
                  "zorvane-tool: could not read \"in 15 blah\"\n"},
             Case{{"when", "tomorrow 9:00", "--at", "yesterday"},
                  1,
                  "zorvane-tool: --at must be YYYY-MM-DDTHH:MM:SS, not \"yesterday\"\n"},
             Case{{"when", "--at", "2026-03-11T10:15:42"},
                  2,
                  "zorvane-tool: when takes an expression; see --help\n"},
         }) {
        const WhenRun r = Tool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.toStdString(), c.err);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
    }
}

TEST(WhenCommand, IsInTheHelp) {
    const WhenRun r = Tool({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // The help must list the when command with its usage line.
    EXPECT_TRUE(r.out.contains("when EXPRESSION [--at ISO]")) << r.out.constData();
}

}  // namespace
