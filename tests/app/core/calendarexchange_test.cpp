// File > Import... and File > Export... in the running program: an import
// adds to the open document and the views show it, what could not be taken
// is shown once, a bad file changes nothing, and an export writes the
// document the user has open.
#include "app/core/calendarexchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

#include "alarm/lists/listsdlg.h"
#include "app/commandids.h"
#include "app/core/documentsession.h"
#include "app/core/programcore.h"
#include "app/frame/mainframe.h"
#include "app/program/alarmapp.h"
#include "interchange/calendarimport.h"
#include "interchange/importsummary.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "strings/stringtable.h"
#include "testprogramhome.h"
#include "view/alarmview.h"
#include "view/calwnd.h"

namespace {

const DateTime kStart(2024, 5, 15, 10, 0, 0);

// Joins the test data folder, set at build time, with the file name; Fixture("google.ics") gives
// ZRV_TEST_DATA "/interchange/google.ics".
QString Fixture(const char* name) {
    return QString(ZRV_TEST_DATA "/interchange/") + name;
}

class CalendarExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_home.Prepare());
    }
    void TearDown() override {
        m_app.reset();
        // The string table is one shared instance, and one test switches it to Ukrainian, so
        // English is put back for the tests after it.
        StringTable::Instance().SetLanguage(StringTable::kEnglish);
    }

    // The program on a saved document holding one reminder.
    bool Start() {
        CAlarmDoc doc(m_clock);
        CAlarmLine mine = doc.MakeAlarm();
        mine.m_strText = "Mine";
        doc.AddAlarm(mine);
        m_document = m_dir.filePath("week.alr");
        EXPECT_TRUE(DocumentFile::Save(m_document.toStdString(), *CodePage::Get(1251), doc).ok);
        m_app = std::make_unique<CAlarmApp>(m_home.Options(m_document, &m_clock));
        // Any question the session asks is answered No, so no question waits for a user.
        m_app->Session().SetAsker([](const QString&) { return DocumentSession::Answer::No; });
        if (!m_app->InitInstance()) {
            return false;
        }
        // The chooser records each request as "open <folder>" or "save <suggested name>" in
        // m_asked and returns m_chosen; an empty m_chosen acts as a cancelled choice.
        Core().Calendar().SetFileChooser([this](bool save, const QString& suggested) {
            m_asked << QStringLiteral("%1 %2").arg(save ? "save" : "open", suggested);
            return m_chosen;
        });
        return true;
    }

    CMainFrame& Frame() { return *m_app->Frame(); }
    ProgramCore& Core() { return *m_app->Core(); }
    CommandTable& Commands() { return m_app->Core()->Commands(); }
    CAlarmDoc& Doc() { return m_app->Document(); }

    // The message box of that name on screen now, or null; one closed is
    // deleted only later.
    QMessageBox* Box(const char* name) {
        // Boxes are found by object name; a box that was closed still exists until it is deleted
        // later, so only a visible one counts.
        for (QMessageBox* box : Frame().findChildren<QMessageBox*>(name)) {
            if (box->isVisible()) {
                return box;
            }
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    TestProgramHome m_home{m_dir.path()};
    ManualClock m_clock{kStart};
    std::unique_ptr<CAlarmApp> m_app;
    QString m_document;
    QString m_chosen;
    QStringList m_asked;
};

TEST_F(CalendarExchangeTest, ImportAddsToTheDocumentAndTheViewsShowIt) {
    ASSERT_TRUE(Start());
    Frame().ShowLists(true);
    m_chosen = Fixture("evolution.ics");
    Commands().Run(kCmdFileImport);

    // The open dialog is offered the open document's folder.
    EXPECT_EQ(m_asked, QStringList{"open " + m_dir.path()});
    ASSERT_EQ(Doc().GetAlarmCount(), 2u);
    EXPECT_EQ(Doc().AlarmAt(0)->m_strText, "Mine");
    EXPECT_EQ(Doc().AlarmAt(1)->m_strText, "Morning pills");
    // The fixture holds eight day notes and one reminder, so the count goes from one reminder and
    // no notes to two and eight.
    EXPECT_EQ(Doc().GetDayCount(), 8u);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Frame().windowTitle(), "*week.alr - Zorvane");
    // An import adds to the document but keeps it tied to its own file.
    EXPECT_EQ(m_app->Session().Path(), m_document);

    // The lists and the calendar have the new records.
    auto* reminders = Frame().ListsWindow()->findChild<QTreeWidget*>("alarmList");
    auto* notes = Frame().ListsWindow()->findChild<QTreeWidget*>("dayList");
    ASSERT_NE(reminders, nullptr);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(reminders->topLevelItemCount(), 2);
    EXPECT_EQ(notes->topLevelItemCount(), 8);
    bool noted = false;
    // Cells are compared by day number, so the time of day in a cell's date does not matter.
    for (const CCalBtn& cell : Frame().View()->Calendar()->Cells()) {
        // Every other day from 1 May.
        if (cell.m_dtDate.GetDayNumber() == DateTime(2024, 5, 15).GetDayNumber()) {
            noted = cell.m_strNotes.contains("Water the plants");
        }
    }
    EXPECT_TRUE(noted);

    // What could not be taken, once, in the interface language.
    QMessageBox* summary = Box(CalendarExchange::kSummaryBoxName);
    ASSERT_NE(summary, nullptr);
    // The counts come first in the box's text, and the left-out kinds are in its informative text.
    EXPECT_TRUE(summary->text().contains("Reminders added: 1. Day notes added: 8."))
        << summary->text().toStdString();
    EXPECT_TRUE(summary->informativeText().contains(
        "Entries of a kind the program does not keep were left out: VJOURNAL"))
        << summary->informativeText().toStdString();
    summary->close();
}

TEST_F(CalendarExchangeTest, TheSummarySpeaksTheInterfaceLanguage) {
    ASSERT_TRUE(Start());
    // The language is switched before the import, so the summary is built in Ukrainian.
    Commands().Run(kCmdLanguageUkrainian);
    m_chosen = Fixture("thunderbird.ics");
    Commands().Run(kCmdFileImport);
    QMessageBox* summary = Box(CalendarExchange::kSummaryBoxName);
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->text().contains(QString::fromUtf8("Додано нагадувань: 5.")))
        << summary->text().toStdString();
    EXPECT_TRUE(summary->informativeText().contains(
        QString::fromUtf8("Виконані завдання пропущено: \"Renew passport\"")))
        << summary->informativeText().toStdString();
    summary->close();
}

TEST_F(CalendarExchangeTest, NothingToReportShowsNoMessage) {
    ASSERT_TRUE(Start());
    QFile file(m_dir.filePath("plain.ics"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A single all-day event with no alarm and nothing that would be left out.
    file.write(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VEVENT\r\nUID:1\r\n"
        "SUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20240520\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();
    m_chosen = file.fileName();
    Commands().Run(kCmdFileImport);
    // The event becomes one day note; with nothing lost and no error, neither box appears.
    EXPECT_EQ(Doc().GetDayCount(), 1u);
    EXPECT_EQ(Box(CalendarExchange::kSummaryBoxName), nullptr);
    EXPECT_EQ(Box(CalendarExchange::kErrorBoxName), nullptr);
}

TEST_F(CalendarExchangeTest, ABadFileChangesNothingAndSaysWhy) {
    ASSERT_TRUE(Start());
    QFile file(m_dir.filePath("bad.ics"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:2024foo\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    file.close();
    m_chosen = file.fileName();
    Commands().Run(kCmdFileImport);
    EXPECT_EQ(Doc().GetAlarmCount(), 1u);
    EXPECT_EQ(Doc().GetDayCount(), 0u);
    // A failed import leaves the document exactly as it was, including its clean state and its
    // title.
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Frame().windowTitle(), "week.alr - Zorvane");
    QMessageBox* error = Box(CalendarExchange::kErrorBoxName);
    ASSERT_NE(error, nullptr);
    // The error names the file by its name only, not by its full path.
    EXPECT_EQ(error->text(), "The calendar bad.ics could not be imported.");
    EXPECT_TRUE(error->informativeText().contains("Can't parse as DATE-TIME"))
        << error->informativeText().toStdString();
    error->close();

    // A cancelled choice does nothing at all.
    m_chosen.clear();
    Commands().Run(kCmdFileImport);
    Commands().Run(kCmdFileExport);
    EXPECT_EQ(Box(CalendarExchange::kErrorBoxName), nullptr);
    EXPECT_EQ(Doc().GetAlarmCount(), 1u);
}

TEST_F(CalendarExchangeTest, ExportWritesTheOpenDocument) {
    ASSERT_TRUE(Start());
    // The chooser returns "out" with no extension; the export writes out.ics.
    m_chosen = m_dir.filePath("out");  // the extension is added
    Commands().Run(kCmdFileExport);
    // The save dialog suggests the document's own name with .ics in the document's folder.
    EXPECT_EQ(m_asked, QStringList{"save " + m_dir.filePath("week.ics")});
    ASSERT_TRUE(QFileInfo::exists(m_dir.filePath("out.ics")));
    EXPECT_EQ(Box(CalendarExchange::kErrorBoxName), nullptr);
    // Writing a copy does not count as saving the document, so its state stays as it was.
    EXPECT_FALSE(Doc().IsModified());

    CAlarmDoc back(m_clock);
    CalendarImport::Options options;
    options.now = kStart;
    // The written file is read back with the calendar reader itself, on a separate document, to
    // show it holds the one reminder.
    const auto r = CalendarImport::FromFile(m_dir.filePath("out.ics").toStdString(), back, options);
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(back.GetAlarmCount(), 1u);
    EXPECT_EQ(back.AlarmAt(0)->m_strText, "Mine");

    // The folder does not exist, so the write fails and the error names only the file.
    m_chosen = m_dir.filePath("no/such/folder/out.ics");
    Commands().Run(kCmdFileExport);
    QMessageBox* error = Box(CalendarExchange::kErrorBoxName);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), "The calendar could not be written to out.ics.");
    error->close();
}

// The UID lines of an exported file, in order.
QStringList Uids(const QString& path) {
    // Lines are split on '\n' and trimmed of the '\r' before it; each result keeps its "UID:"
    // prefix.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList uids;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("UID:")) {
            uids << QString::fromUtf8(line.trimmed());
        }
    }
    return uids;
}

TEST_F(CalendarExchangeTest, ExportThenImportOfTheSameFileUpdatesInsteadOfAdding) {
    ASSERT_TRUE(Start());
    m_chosen = m_dir.filePath("first.ics");
    Commands().Run(kCmdFileExport);
    // The text changes, another record comes first: the UIDs stay.
    Doc().AlarmAt(0)->m_strText = "Mine, changed";
    CAlarmLine other = Doc().MakeAlarm();
    other.m_strText = "Other";
    Doc().AddAlarm(other);
    m_chosen = m_dir.filePath("second.ics");
    Commands().Run(kCmdFileExport);
    const QStringList first = Uids(m_dir.filePath("first.ics"));
    const QStringList second = Uids(m_dir.filePath("second.ics"));
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 2);
    // The first record keeps the UID it was given by the first export, even after its text changed
    // and another record was added.
    EXPECT_EQ(second[0], first[0]);

    // Reading the first file back puts that record back as it was.
    m_chosen = m_dir.filePath("first.ics");
    // Importing a file this document wrote matches its items by UID, so the record is updated in
    // place: the count stays 2 and its text goes back to "Mine".
    Commands().Run(kCmdFileImport);
    ASSERT_EQ(Doc().GetAlarmCount(), 2u);
    EXPECT_EQ(Doc().AlarmAt(0)->m_strText, "Mine");
    EXPECT_EQ(Doc().AlarmAt(1)->m_strText, "Other");
    // Nothing was left out of that import, so no summary appears.
    EXPECT_EQ(Box(CalendarExchange::kSummaryBoxName), nullptr);

    // Another calendar's item keeps its own UID through this document.
    m_chosen = Fixture("google.ics");
    Commands().Run(kCmdFileImport);
    // Whatever the import of google.ics reports is closed, because only the exported UIDs are
    // checked.
    if (QMessageBox* summary = Box(CalendarExchange::kSummaryBoxName)) {
        summary->close();
    }
    m_chosen = m_dir.filePath("third.ics");
    Commands().Run(kCmdFileExport);
    QFile google(Fixture("google.ics"));
    ASSERT_TRUE(google.open(QIODevice::ReadOnly));
    const QByteArray theirs = google.readAll();
    // The first UID line starts after the '\n' that precedes it; the text runs to the next '\n'
    // and is trimmed of '\r'. For "\nUID:abc\r\n" found at index 10, from is 11 and uid is
    // "UID:abc", the same form Uids returns.
    const int from = theirs.indexOf("\nUID:") + 1;
    const QString uid = QString::fromUtf8(theirs.mid(from, theirs.indexOf('\n', from) - from).trimmed());
    EXPECT_TRUE(Uids(m_dir.filePath("third.ics")).contains(uid)) << uid.toStdString();
}

TEST_F(CalendarExchangeTest, TheFileMenuOffersBothInEveryLanguage) {
    ASSERT_TRUE(Start());
    const struct {
        int command;
        const char* english;
        const char* russian;
        const char* ukrainian;
    } items[] = {{kCmdFileImport, "&Import...", "&Импорт...", "&Імпорт..."},
                 {kCmdFileExport, "E&xport...", "&Экспорт...", "&Експорт..."}};
    for (const auto& item : items) {
        QAction* action = Frame().CommandAction(item.command);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), item.english);
        // Both commands are available as soon as a document is open.
        EXPECT_TRUE(Commands().IsEnabled(item.command));
    }
    Commands().Run(kCmdLanguageRussian);
    for (const auto& item : items) {
        EXPECT_EQ(Frame().CommandAction(item.command)->text(), QString::fromUtf8(item.russian));
    }
    Commands().Run(kCmdLanguageUkrainian);
    for (const auto& item : items) {
        EXPECT_EQ(Frame().CommandAction(item.command)->text(), QString::fromUtf8(item.ukrainian));
    }
}

// Every kind of loss the summary can name has its text in all three
// languages, and the English one is the tool's.
TEST(CalendarExchangeTextsTest, EveryIssueIsTranslated) {
    // Each language's own resource is read, not the current interface language.
    for (int language : {StringTable::kEnglish, StringTable::kRussian, StringTable::kUkrainian}) {
        const QJsonObject texts = StringTable::Resource(language)
                                      .value("dialogs")
                                      .toObject()
                                      .value("calendarFile")
                                      .toObject();
        // Every issue value from 0 up to kIssueCount is turned into an Issue by a cast, and each
        // needs a text under its key.
        for (int i = 0; i < ImportSummary::kIssueCount; ++i) {
            const auto issue = static_cast<ImportSummary::Issue>(i);
            const QString text = texts.value(ImportSummary::Key(issue)).toString();
            EXPECT_FALSE(text.isEmpty()) << language << " " << ImportSummary::Key(issue);
            if (language == StringTable::kEnglish) {
                // The English resource must match the tool's own English text for each issue word
                // for word.
                EXPECT_EQ(text.toStdString(), ImportSummary::EnglishText(issue));
            }
        }
        // The titles, the filter and the summary's other parts must also be present in every
        // language.
        for (const char* key : {"importTitle", "exportTitle", "errorTitle", "filter", "allFiles",
                                "imported", "notTaken", "more", "importFailed", "exportFailed"}) {
            EXPECT_FALSE(texts.value(key).toString().isEmpty()) << language << " " << key;
        }
    }
}

}  // namespace

namespace {

// A calendar of `events` one-time events with alarms, large enough to take
// a while to read.
QString WriteLargeCalendar(const QString& path, int events) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Each event lies at its own second of 1 June: i is split into hours, minutes and seconds, so
    // i = 3725 gives DTSTART 20240601T010205.
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    for (int i = 0; i < events; ++i) {
        text += QStringLiteral(
                    "BEGIN:VEVENT\r\nUID:e%1@test\r\nDTSTAMP:20240501T000000Z\r\n"
                    "DTSTART:20240601T%2%3%4\r\nSUMMARY:Event %1\r\n"
                    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Event %1\r\n"
                    "TRIGGER:PT0S\r\nEND:VALARM\r\nEND:VEVENT\r\n")
                    .arg(i)
                    .arg(i / 3600 % 24, 2, 10, QChar('0'))
                    .arg(i / 60 % 60, 2, 10, QChar('0'))
                    .arg(i % 60, 2, 10, QChar('0'))
                    .toLatin1();
    }
    text += "END:VCALENDAR\r\n";
    // The QFile is closed when it goes out of scope at the end of this function.
    file.write(text);
    return path;
}

// The calendar is read beside the interface: the program's loop, and with
// it the tick, goes on, and a second import waits its turn.
TEST_F(CalendarExchangeTest, ALargeCalendarIsReadWhileTheProgramGoesOn) {
    ASSERT_TRUE(Start());
    const QString path = WriteLargeCalendar(m_dir.filePath("large.ics"), 20000);
    int turns = 0;
    bool secondRefused = false;
    bool importOffered = true;
    QTimer turn;
    // A zero-interval timer fires on every pass of the event loop; turns counts how many passes
    // ran while the import was going on.
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (++turns == 1) {
            // On the first pass, while the first import is still running, a second import is
            // attempted and the state of the menu command is read.
            secondRefused = !Core().Calendar().Import(path);
            importOffered = Commands().IsEnabled(kCmdFileImport);
        }
    });
    turn.start(0);
    // Import returns only after the whole file has been read, so the timer's turns show the loop
    // kept running meanwhile.
    ASSERT_TRUE(Core().Calendar().Import(path));
    turn.stop();
    EXPECT_GT(turns, 0) << "the loop stood still while the calendar was read";
    EXPECT_TRUE(secondRefused);
    EXPECT_FALSE(importOffered);
    EXPECT_TRUE(Commands().IsEnabled(kCmdFileImport));
    // 20000 events from the file plus the document's own reminder.
    EXPECT_EQ(Doc().GetAlarmCount(), 20001u);
    // Once the import ends, its progress window is gone.
    EXPECT_EQ(Core().Calendar().Progress(), nullptr);
}

TEST_F(CalendarExchangeTest, ACancelledImportLeavesTheDocumentAsItWas) {
    ASSERT_TRUE(Start());
    const QString path = WriteLargeCalendar(m_dir.filePath("large.ics"), 20000);
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        // Progress() is null before the import shows its window; the first pass that finds the
        // window cancels it.
        if (QProgressDialog* progress = Core().Calendar().Progress()) {
            // The window's own Cancel button.
            emit progress->canceled();
        }
    });
    press.start(0);
    // A cancelled import returns false.
    EXPECT_FALSE(Core().Calendar().Import(path));
    press.stop();
    // Nothing of the cancelled import is kept: the one original reminder remains, the document
    // stays unmodified, and no box is shown.
    EXPECT_EQ(Doc().GetAlarmCount(), 1u);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Box(CalendarExchange::kErrorBoxName), nullptr);
    EXPECT_EQ(Box(CalendarExchange::kSummaryBoxName), nullptr);
}

}  // namespace
