/*
 * Tests how the document keeper writes a document by itself after each change. A document with a
 * file is written to that file, and an untitled one is written to a recovery file. Other cases
 * cover a file that is read-only, removed or changed by another program. The fixture wires the
 * DocumentSession to the test instead of to dialogs: it records reports and questions, and each
 * answer and chosen file comes from fields a test sets first. Writes wait for the keeper's own
 * wake-up unless Flush forces them, and outside changes arrive through the event loop, so some
 * checks wait or process events.
 */
#include "app/core/documentkeeper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/core/documentsession.h"
#include "app/core/programcore.h"
#include "app/program/alarmapp.h"
#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"
#include "testprogramhome.h"

namespace {

// Long enough for a file system notification to arrive, never waited out
// when things go as they should.
constexpr int kNotificationWaitMs = 5000;

// Loads a saved file and returns its reminder texts in order; a file that fails to load gives one
// marker entry, so a failed comparison shows why.
std::vector<std::string> TextsIn(const QString& path) {
    ManualClock clock;
    CAlarmDoc doc(clock);
    std::vector<std::string> texts;
    if (!DocumentFile::Load(path.toStdString(), *CodePage::Get(1251), doc).ok) {
        texts.push_back("<unreadable>");
        return texts;
    }
    for (size_t i = 0; i < doc.GetAlarmCount(); ++i) {
        texts.push_back(doc.GetAlarm(i)->m_strText);
    }
    return texts;
}

// Returns the first visible top-level widget with this object name, or null when there is none or
// it is not a message box.
QMessageBox* OpenBox(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name) && widget->isVisible()) {
            return qobject_cast<QMessageBox*>(widget);
        }
    }
    return nullptr;
}

class DocumentKeeperTest : public ::testing::Test {
public:
    // Every question is recorded and answered with m_answer, and every file choice returns
    // m_chosen, so a test sets these before the call that asks.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_session.SetReporter([this](const QString& message) { m_reports << message; });
        m_session.SetAsker([this](const QString& question) {
            m_questions << question;
            return m_answer;
        });
        m_session.SetFileChooser([this](bool, const QString&) { return m_chosen; });
    }

    // Closes any message box a test left open, so it cannot be found by OpenBox in the next test.
    void TearDown() override {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(widget) != nullptr) {
                widget->close();
            }
        }
    }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // A document file holding reminders called `texts`, as another program
    // (or an earlier run) wrote it.
    QString WriteDocument(const QString& path, const std::vector<std::string>& texts) {
        CAlarmDoc doc(m_clock);
        for (const std::string& text : texts) {
            CAlarmLine alarm = doc.MakeAlarm();
            alarm.m_strText = text;
            doc.AddAlarm(alarm);
        }
        EXPECT_TRUE(DocumentFile::Save(path.toStdString(), *CodePage::Get(1251), doc).ok);
        return path;
    }

    void Add(const std::string& text) {
        CAlarmLine alarm = m_doc.MakeAlarm();
        alarm.m_strText = text;
        m_doc.AddAlarm(alarm);
    }

    QTemporaryDir m_dir;
    ManualClock m_clock;
    CAlarmDoc m_doc{m_clock};
    // Declared after m_doc so the document exists before the session and keeper built over it; the
    // keeper's recovery file lies inside the test folder.
    DocumentSession m_session{m_doc, 1251};
    DocumentKeeper m_keeper{m_doc, m_session, m_dir.filePath("unsaved.alr")};
    QStringList m_reports;
    QStringList m_questions;
    DocumentSession::Answer m_answer = DocumentSession::Answer::Cancel;
    QString m_chosen;
};

TEST_F(DocumentKeeperTest, AChangeToADocumentWithAFileIsWrittenAtOnce) {
    const QString path = WriteDocument(Path("week.alr"), {"Call the bank"});
    ASSERT_TRUE(m_session.Open(path));
    QSignalSpy written(&m_session, &DocumentSession::written);
    Add("Water the plants");
    // A change is not written at once; qWaitFor runs the event loop so the keeper's wake-up can
    // come.
    EXPECT_TRUE(m_keeper.IsWaiting());
    // The keeper's own wake-up writes it, without a question.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_keeper.IsWaiting(); }, kNotificationWaitMs));
    EXPECT_EQ(TextsIn(path), (std::vector<std::string>{"Call the bank", "Water the plants"}));
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(written.count(), 1);
    EXPECT_TRUE(m_questions.isEmpty());
    // A document with a file of its own leaves no recovery file.
    EXPECT_FALSE(QFile::exists(m_keeper.RecoveryFile()));

    // Several changes together make one write; the last is in it.
    Add("Pay the rent");
    Add("Book the tickets");
    // Flush writes what is waiting now instead of waiting for the wake-up.
    m_keeper.Flush();
    EXPECT_EQ(TextsIn(path).back(), "Book the tickets");
    EXPECT_FALSE(m_keeper.IsWaiting());
}

TEST_F(DocumentKeeperTest, AnUntitledDocumentIsKeptInTheRecoveryFileUntilItIsSavedOrDropped) {
    struct Case {
        const char* name;
        // How the unsaved document comes to its end.
        std::function<void(DocumentKeeperTest&)> end;
        bool kept;
    };
    // Only a program that ends without a word keeps the recovery file; saving, declining to save
    // or opening another document each remove it.
    const Case cases[] = {
        {"the program ends without a word", [](DocumentKeeperTest& t) { t.m_keeper.Flush(); },
         true},
        {"saved to a file",
         [](DocumentKeeperTest& t) {
             t.m_chosen = t.Path("saved.alr");
             ASSERT_TRUE(t.m_session.Save());
         },
         false},
        {"the user chose not to save it",
         [](DocumentKeeperTest& t) {
             t.m_answer = DocumentSession::Answer::No;
             ASSERT_TRUE(t.m_session.SaveModified());
             t.m_keeper.Flush();
         },
         false},
        {"another document opened in its place",
         [](DocumentKeeperTest& t) {
             t.m_answer = DocumentSession::Answer::No;
             ASSERT_TRUE(t.m_session.SaveModified());
             ASSERT_TRUE(t.m_session.Open(t.WriteDocument(t.Path("other.alr"), {"Other"})));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_session.New();
        Add("Feed the cat");
        m_keeper.Flush();
        // Each case starts a fresh untitled document, and this assert shows the recovery file
        // holds only this case's reminder, whatever an earlier case left.
        ASSERT_EQ(TextsIn(m_keeper.RecoveryFile()), std::vector<std::string>{"Feed the cat"});
        // Kept, but not saved: the title still says so.
        EXPECT_TRUE(m_doc.IsModified());
        c.end(*this);
        EXPECT_EQ(QFile::exists(m_keeper.RecoveryFile()), c.kept);
    }
}

TEST_F(DocumentKeeperTest, AReadOnlyFileIsReplacedOnlyWhenTheUserSaysSo) {
    const QString path = WriteDocument(Path("locked.alr"), {"Before"});
    ASSERT_TRUE(m_session.Open(path));
    // Made read-only after Open, so the session opened a writable file that only then became
    // read-only.
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    Add("After");
    // The keeper does not replace the file on its own: the file keeps its old content, the
    // document stays modified and a notice box names the file.
    m_keeper.Flush();
    EXPECT_EQ(TextsIn(path), std::vector<std::string>{"Before"});
    EXPECT_TRUE(m_doc.IsModified());
    QMessageBox* notice = OpenBox(DocumentKeeper::kNoticeBoxName);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains("locked.alr")) << notice->text().toStdString();
    notice->close();

    // File > Save asks first; only a yes replaces it, and its mode stays.
    for (const DocumentSession::Answer answer :
         {DocumentSession::Answer::No, DocumentSession::Answer::Yes}) {
        m_answer = answer;
        m_questions.clear();
        // Each Save asks once, and only Yes replaces the file; afterwards the owner still has no
        // write permission.
        EXPECT_EQ(m_session.Save(), answer == DocumentSession::Answer::Yes);
        ASSERT_EQ(m_questions.size(), 1);
        EXPECT_EQ(m_questions.front(), "locked.alr is read-only. Replace it with this document?");
    }
    EXPECT_EQ(TextsIn(path), (std::vector<std::string>{"Before", "After"}));
    EXPECT_FALSE(QFileInfo(path).permissions() & QFile::WriteOwner);
}

TEST_F(DocumentKeeperTest, AFileChangedByAnotherProgramIsFollowedWhenNothingOfOursWaits) {
    const QString path = WriteDocument(Path("shared.alr"), {"Ours"});
    ASSERT_TRUE(m_session.Open(path));
    // Rewritten as if by another program; with nothing of ours pending, the keeper reloads it and
    // the document stays unmodified.
    WriteDocument(path, {"Ours", "Theirs"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_doc.GetAlarmCount() == 2; }, kNotificationWaitMs));
    EXPECT_EQ(m_doc.GetAlarm(1)->m_strText, "Theirs");
    EXPECT_FALSE(m_doc.IsModified());
    // Our own writes are not taken for another program's.
    Add("Mine");
    m_keeper.Flush();
    // Runs the event loop so any notification of our own write is handled before the checks; it
    // must neither reload nor open the conflict box.
    QApplication::processEvents();
    EXPECT_EQ(m_doc.GetAlarmCount(), 3u);
    EXPECT_EQ(OpenBox(DocumentKeeper::kConflictBoxName), nullptr);
}

TEST_F(DocumentKeeperTest, AFileChangedUnderUnsavedChangesIsNeverOverwrittenUnasked) {
    struct Case {
        const char* button;
        std::vector<std::string> file;
        std::vector<std::string> open;
    };
    // keepMine writes ours over theirs, reloadTheirs opens the file's content, and saveMineAs
    // leaves the file as theirs and writes ours to m_chosen, leaving our reminders open.
    const Case cases[] = {
        {"keepMine", {"Ours", "Mine"}, {"Ours", "Mine"}},
        {"reloadTheirs", {"Ours", "Theirs"}, {"Ours", "Theirs"}},
        {"saveMineAs", {"Ours", "Theirs"}, {"Ours", "Mine"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const QString path = WriteDocument(Path("shared.alr"), {"Ours"});
        ASSERT_TRUE(m_session.Open(path));
        Add("Mine");
        // The other program writes before our change is written: the write
        // that follows finds it, whether or not the notification came first.
        WriteDocument(path, {"Ours", "Theirs"});
        // Flush finds the file changed under our pending write, writes nothing and opens the
        // conflict box.
        m_keeper.Flush();
        EXPECT_EQ(TextsIn(path), (std::vector<std::string>{"Ours", "Theirs"}));
        QMessageBox* box = OpenBox(DocumentKeeper::kConflictBoxName);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().contains("shared.alr")) << box->text().toStdString();
        m_chosen = Path("mine.alr");
        // Buttons are found by object name; m_chosen was set first because saveMineAs asks for a
        // file.
        box->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        QApplication::processEvents();
        EXPECT_EQ(TextsIn(path), c.file);
        std::vector<std::string> open;
        for (size_t i = 0; i < m_doc.GetAlarmCount(); ++i) {
            open.push_back(m_doc.GetAlarm(i)->m_strText);
        }
        EXPECT_EQ(open, c.open);
        EXPECT_FALSE(m_doc.IsModified());
    }
    EXPECT_EQ(TextsIn(Path("mine.alr")), (std::vector<std::string>{"Ours", "Mine"}));
}

TEST_F(DocumentKeeperTest, ARemovedFileIsSaidAndItsRemindersStayOpen) {
    const QString path = WriteDocument(Path("gone.alr"), {"Keep me"});
    ASSERT_TRUE(m_session.Open(path));
    // The file is gone while the document is open; the next write does not recreate it but shows a
    // notice, and the reminders stay in memory.
    ASSERT_TRUE(QFile::remove(path));
    Add("And me");
    m_keeper.Flush();
    QMessageBox* notice = OpenBox(DocumentKeeper::kNoticeBoxName);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().contains("gone.alr was removed")) << notice->text().toStdString();
    EXPECT_EQ(m_doc.GetAlarmCount(), 2u);
    EXPECT_FALSE(QFile::exists(path));
    // File > Save writes it again.
    ASSERT_TRUE(m_session.Save());
    EXPECT_EQ(TextsIn(path), (std::vector<std::string>{"Keep me", "And me"}));
}

// The program as a whole: what an untitled document held when the program
// ended without a word comes back at the next start if the user wants it.
class RecoveryAtStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_home.Prepare());
    }

    // Each start builds a new program over the same home, so it finds the recovery file an earlier
    // run left; the asker is set before InitInstance because starting may ask.
    void Start() {
        m_app = std::make_unique<CAlarmApp>(m_home.Options(QString(), &m_clock));
        m_app->Session().SetAsker([this](const QString& question) {
            m_questions << question;
            return m_answer;
        });
        ASSERT_TRUE(m_app->InitInstance());
    }

    QTemporaryDir m_dir;
    TestProgramHome m_home{m_dir.path()};
    ManualClock m_clock{DateTime(2024, 5, 15, 10, 0, 0)};
    std::unique_ptr<CAlarmApp> m_app;
    QStringList m_questions;
    DocumentSession::Answer m_answer = DocumentSession::Answer::Yes;
};

TEST_F(RecoveryAtStartTest, UnsavedRemindersAreOfferedBackUntilTheUserDropsThem) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(m_questions.isEmpty());
    CAlarmLine alarm = m_app->Document().MakeAlarm();
    alarm.m_strText = "Dentist";
    m_app->Document().AddAlarm(alarm);
    // Ended as a logout ends it: no question, nothing saved by the user.
    m_app.reset();

    struct Case {
        DocumentSession::Answer answer;
        size_t reminders;
        bool offeredAgain;
    };
    // Cancel opens nothing and keeps the offer; Yes reopens the reminder untitled and unsaved, so
    // it is offered again; No drops it for good.
    const Case cases[] = {
        {DocumentSession::Answer::Cancel, 0, true},
        {DocumentSession::Answer::Yes, 1, true},
        {DocumentSession::Answer::No, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        m_answer = c.answer;
        m_questions.clear();
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_EQ(m_questions.size(), 1);
        EXPECT_EQ(m_questions.front(),
                  "Zorvane ended with reminders that were never saved to a file. Open them "
                  "again?");
        ASSERT_EQ(m_app->Document().GetAlarmCount(), c.reminders);
        if (c.reminders > 0) {
            EXPECT_EQ(m_app->Document().GetAlarm(0)->m_strText, "Dentist");
            EXPECT_TRUE(m_app->Document().IsModified());
            EXPECT_TRUE(m_app->Session().Path().isEmpty());
        }
        m_app.reset();
        m_questions.clear();
        // The follow-up start answers Cancel, which the first case shows keeps the recovery file,
        // so it only counts whether the offer is made.
        m_answer = DocumentSession::Answer::Cancel;
        ASSERT_NO_FATAL_FAILURE(Start());
        EXPECT_EQ(m_questions.size(), c.offeredAgain ? 1 : 0);
        m_app.reset();
    }
}

}  // namespace
