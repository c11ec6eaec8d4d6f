/*
 * Drives DocumentSession against a real document and real files in a temporary folder. Its
 * reporter, asker and file chooser are replaced by lambdas that record messages and questions and
 * return answers the tests set beforehand. The tests cover opening, including a refused file that
 * leaves the open document in place, the recent-file list and its settings round trip, the three
 * answers to the save prompt, Save As naming, and saves that fail or are cancelled.
 */
#include "app/core/documentsession.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "model/alarmdoc.h"
#include "model/codepage.h"
#include "model/documentfile.h"
#include "model/manualclock.h"

namespace {

class DocumentSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Every message the session reports is kept, so tests can check that a failure was
        // reported exactly once.
        m_session.SetReporter([this](const QString& message) { m_reports << message; });
        // Each question is recorded, and the answer is m_answer, which stays Cancel unless a test
        // changes it.
        m_session.SetAsker([this](const QString& question) {
            m_questions << question;
            return m_answer;
        });
        // Both arguments are ignored; an empty m_chosen acts as a cancelled dialog.
        m_session.SetFileChooser([this](bool, const QString&) { return m_chosen; });
    }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // A document file with one reminder called `text`.
    QString WriteDocument(const char* name, const std::string& text) {
        CAlarmDoc doc(m_clock);
        CAlarmLine alarm = doc.MakeAlarm();
        alarm.m_strText = text;
        doc.AddAlarm(alarm);
        const QString path = Path(name);
        // Saved with the same code page number the session is built with, so Open can read it
        // back.
        EXPECT_TRUE(DocumentFile::Save(path.toStdString(), *CodePage::Get(1251), doc).ok);
        return path;
    }

    // The members are built in declaration order: m_doc needs m_clock, and m_session needs m_doc,
    // so this order must be kept.
    QTemporaryDir m_dir;
    ManualClock m_clock;
    CAlarmDoc m_doc{m_clock};
    DocumentSession m_session{m_doc, 1251};
    QStringList m_reports;
    QStringList m_questions;
    DocumentSession::Answer m_answer = DocumentSession::Answer::Cancel;
    QString m_chosen;
};

TEST_F(DocumentSessionTest, OpensADocumentAndNamesIt) {
    const QString path = WriteDocument("week.alr", "Call the bank");
    ASSERT_TRUE(m_session.Open(path));
    ASSERT_EQ(m_doc.GetAlarmCount(), 1u);
    EXPECT_EQ(m_doc.GetAlarm(0)->m_strText, "Call the bank");
    EXPECT_EQ(m_session.Path(), path);
    EXPECT_EQ(m_session.DisplayName(), "week.alr");
    EXPECT_EQ(m_session.RecentFiles(), QStringList{path});
}

TEST_F(DocumentSessionTest, ADamagedFileIsRefusedAndTheOpenDocumentStays) {
    const QString good = WriteDocument("good.alr", "Keep me");
    ASSERT_TRUE(m_session.Open(good));
    QFile bad(Path("bad.alr"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // These thirteen bytes are not a document DocumentFile can read.
    bad.write("\x02\x00\xff\xff garbage", 13);
    bad.close();

    EXPECT_FALSE(m_session.Open(bad.fileName()));
    ASSERT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_reports.front().contains("bad.alr")) << m_reports.front().toStdString();
    ASSERT_EQ(m_doc.GetAlarmCount(), 1u);
    EXPECT_EQ(m_doc.GetAlarm(0)->m_strText, "Keep me");
    EXPECT_EQ(m_session.Path(), good);
}

TEST_F(DocumentSessionTest, RecentFilesKeepTheFourLatestWithoutRepeats) {
    for (const char* name : {"a.alr", "b.alr", "c.alr", "d.alr", "e.alr"}) {
        m_session.AddToRecentFiles(Path(name));
    }
    // Five adds keep e, d, c, b, so "a" drops out; adding c again moves it to the front instead of
    // repeating it, giving c, e, d, b.
    m_session.AddToRecentFiles(Path("c.alr"));
    EXPECT_EQ(m_session.RecentFiles(),
              (QStringList{Path("c.alr"), Path("e.alr"), Path("d.alr"), Path("b.alr")}));

    // The keys are numbered from 1 under one group, in list order.
    QSettings store(Path("settings.conf"), QSettings::IniFormat);
    m_session.SaveRecentFiles(store);
    EXPECT_EQ(store.value("Recent File List/File1").toString(), Path("c.alr"));
    EXPECT_EQ(store.value("Recent File List/File4").toString(), Path("b.alr"));

    // A second session reads the same store and must rebuild the same order.
    DocumentSession other(m_doc, 1251);
    other.LoadRecentFiles(store);
    EXPECT_EQ(other.RecentFiles(), m_session.RecentFiles());
}

TEST_F(DocumentSessionTest, TheSavePromptDecidesWhetherTheDocumentMayGo) {
    struct Case {
        DocumentSession::Answer answer;
        bool proceeds;
        bool saved;
    };
    const Case cases[] = {
        {DocumentSession::Answer::Yes, true, true},
        {DocumentSession::Answer::No, true, false},
        {DocumentSession::Answer::Cancel, false, false},
    };
    for (const Case& c : cases) {
        // Each case rewrites prompt.alr with "before" and reopens it, so a save made in an earlier
        // case cannot leak into the next.
        const QString path = WriteDocument("prompt.alr", "before");
        ASSERT_TRUE(m_session.Open(path));
        CAlarmLine changed = *m_doc.GetAlarm(0);
        changed.m_strText = "after";
        m_doc.SetAlarm(changed, 0);
        m_answer = c.answer;
        m_questions.clear();

        // The answer decides the outcome: Yes saves and proceeds, No proceeds unsaved, and Cancel
        // blocks. The question names the file by its display name.
        EXPECT_EQ(m_session.SaveModified(), c.proceeds);
        ASSERT_EQ(m_questions.size(), 1);
        EXPECT_EQ(m_questions.front(), "Save changes to prompt.alr?");
        CAlarmDoc reread(m_clock);
        ASSERT_TRUE(DocumentFile::Load(path.toStdString(), *CodePage::Get(1251), reread).ok);
        EXPECT_EQ(reread.GetAlarm(0)->m_strText, c.saved ? "after" : "before");
    }
}

TEST_F(DocumentSessionTest, AnUnchangedDocumentIsNotAskedAbout) {
    EXPECT_TRUE(m_session.SaveModified());
    EXPECT_TRUE(m_questions.isEmpty());
}

TEST_F(DocumentSessionTest, SaveAsGivesANameWithoutExtensionTheDocumentsOne) {
    m_doc.AddAlarm(m_doc.MakeAlarm());
    // For an unnamed document, Save goes through the chooser and adds ".alr" to a name without
    // one.
    m_chosen = Path("plans");
    ASSERT_TRUE(m_session.Save());
    EXPECT_EQ(m_session.Path(), Path("plans.alr"));
    EXPECT_TRUE(QFile::exists(Path("plans.alr")));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocumentSessionTest, CancellingTheFileDialogSavesNothing) {
    m_doc.AddAlarm(m_doc.MakeAlarm());
    m_chosen.clear();
    EXPECT_FALSE(m_session.Save());
    EXPECT_TRUE(m_doc.IsModified());
    // The temporary folder starts empty, so any file here would mean something was written.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(DocumentSessionTest, ASaveThatFailsSaysSoAndKeepsTheChanges) {
    m_doc.AddAlarm(m_doc.MakeAlarm());
    // The parent folder does not exist, so the write fails and the session keeps no path.
    m_chosen = Path("missing-folder/plans.alr");
    EXPECT_FALSE(m_session.Save());
    EXPECT_EQ(m_reports.size(), 1);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_TRUE(m_session.Path().isEmpty());
}

}  // namespace
