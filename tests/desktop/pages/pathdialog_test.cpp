// The folder picker: which folders OK takes, the creation of missing ones,
// and the messages when it refuses. The question is answered by the tests;
// the warning boxes open without blocking and are closed here.
#include "desktop/pages/pathdialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The fixture uses "Add Wallpaper Folder" as both caption and title and opens on the temporary
// directory. The asker hook stands in for the yes/no question box.
class PathDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_dialog =
            std::make_unique<CPathDialog>(QStringLiteral("Add Wallpaper Folder"),
                                          QStringLiteral("Add Wallpaper Folder"), m_dir.path());
        // Each question is recorded. The answer is whatever m_yes holds at the time of the call,
        // so a test can change it between TryAccept calls.
        m_dialog->SetAsker([this](const QString& question) {
            m_questions << question;
            return m_yes;
        });
    }

    QString Path(const char* relative) const {
        return m_dir.path() + QLatin1Char('/') + QString::fromUtf8(relative);
    }
    // The text of the warning box called `name`, closed afterwards; empty
    // when there is none.
    QString TakeBox(const char* name) {
        // The warning boxes are found as children by object name. Because they do not block, each
        // is still open when TryAccept returns.
        auto* box = m_dialog->findChild<QMessageBox*>(QString::fromLatin1(name));
        if (box == nullptr) {
            return QString();
        }
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        const QString text = box->text();
        // The box is closed and pending events are handled before the test goes on, so the next
        // TryAccept starts with no box left from this one.
        box->close();
        QApplication::processEvents();
        return text;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CPathDialog> m_dialog;
    QStringList m_questions;
    bool m_yes = true;
};

TEST_F(PathDialog, TakesAnExistingFolder) {
    ASSERT_TRUE(QDir().mkdir(Path("Pictures")));
    // TryAccept returns whether the folder was taken. An existing folder is taken without any
    // question.
    EXPECT_TRUE(m_dialog->TryAccept(Path("Pictures")));
    EXPECT_EQ(m_dialog->GetPath(), Path("Pictures"));
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(m_questions.isEmpty());
}

TEST_F(PathDialog, RefusesAFinalSlashAndOffersTheFolderWithoutIt) {
    const QString typed = Path("New/");
    // The folder is refused as typed, with its final "/". No creation question is asked and
    // GetPath stays empty.
    EXPECT_FALSE(m_dialog->TryAccept(typed));
    EXPECT_EQ(TakeBox("InvalidFolderBox"),
              QStringLiteral("The folder:\n\n%1\n\nis invalid. Please reenter.").arg(typed));
    EXPECT_TRUE(m_dialog->GetPath().isEmpty());
    EXPECT_TRUE(m_questions.isEmpty());

    // When the creation question is answered no, TryAccept returns false and nothing is made on
    // disk.
    m_yes = false;
    EXPECT_FALSE(m_dialog->TryAccept(Path("New")));
    EXPECT_EQ(m_questions, QStringList{QStringLiteral("The folder:\n\n%1\n\ndoes not exist. Do you "
                                                      "want the folder to be created?")
                                           .arg(Path("New"))});
    EXPECT_FALSE(QFileInfo::exists(Path("New")));
    EXPECT_NE(m_dialog->result(), QDialog::Accepted);
}

TEST_F(PathDialog, CreatesEveryMissingLevelWhenAsked) {
    // A single question covers all three missing levels a, b and c, and m_yes, true by default,
    // says yes to it.
    EXPECT_TRUE(m_dialog->TryAccept(Path("a/b/c")));
    EXPECT_EQ(m_questions.size(), 1);
    EXPECT_TRUE(QFileInfo(Path("a/b/c")).isDir());
    EXPECT_EQ(m_dialog->GetPath(), Path("a/b/c"));
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
}

TEST_F(PathDialog, TellsWhenAFolderCannotBeCreated) {
    QFile file(Path("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // The question is answered yes, but creation fails because "file" is a regular file. The box
    // names the whole path as typed.
    EXPECT_FALSE(m_dialog->TryAccept(Path("file/sub")));
    EXPECT_EQ(m_questions.size(), 1);
    EXPECT_EQ(TakeBox("CannotCreateBox"),
              QStringLiteral("The folder:\n\n%1\n\ncan not be created. Please double check.")
                  .arg(Path("file/sub")));

    // A file where the folder itself would go: no question, it cannot be made.
    m_questions.clear();
    // When the path itself is a file, the asker is never called, and the same cannot-create box
    // appears.
    EXPECT_FALSE(m_dialog->TryAccept(Path("file")));
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_FALSE(TakeBox("CannotCreateBox").isEmpty());
    EXPECT_TRUE(m_dialog->GetPath().isEmpty());
}

TEST_F(PathDialog, TheTypedTextNamesTheFolder) {
    // The line edit is looked up by its object name, like the boxes.
    auto* edit = m_dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->accessibleName().isEmpty());
    edit->setText(QStringLiteral("Pictures"));
    // ChosenFolder resolves the typed text against the shown directory in absolute form. Empty
    // text gives that directory itself.
    EXPECT_EQ(m_dialog->ChosenFolder(), QDir(m_dir.path()).absolutePath() + "/Pictures");
    edit->setText(QStringLiteral("/srv/walls"));
    EXPECT_EQ(m_dialog->ChosenFolder(), QStringLiteral("/srv/walls"));
    edit->clear();
    EXPECT_EQ(m_dialog->ChosenFolder(), QDir(m_dir.path()).absolutePath());
}

TEST_F(PathDialog, ShowsItsCaptionAndTitle) {
    EXPECT_EQ(m_dialog->windowTitle(), QStringLiteral("Add Wallpaper Folder"));
    auto* title = m_dialog->findChild<QLabel*>(QStringLiteral("pathTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), QStringLiteral("Add Wallpaper Folder"));
    EXPECT_FALSE(title->isHidden());
    // The dialog opens on the folder given to its constructor and is set to pick folders rather
    // than files.
    EXPECT_EQ(m_dialog->directory().absolutePath(), QDir(m_dir.path()).absolutePath());
    EXPECT_EQ(m_dialog->fileMode(), QFileDialog::Directory);
}

TEST_F(PathDialog, DoModalGivesOneOnlyForAnAcceptedFolder) {
    ASSERT_TRUE(QDir().mkdir(Path("Pictures")));
    // A zero-delay single shot runs only once DoModal's event loop is going, so the folder is
    // accepted from inside that loop.
    QTimer::singleShot(0, m_dialog.get(), [this] { m_dialog->TryAccept(Path("Pictures")); });
    EXPECT_EQ(m_dialog->DoModal(), 1);
    EXPECT_EQ(m_dialog->GetPath(), Path("Pictures"));

    // An empty start folder makes the dialog open on the current working directory.
    CPathDialog other(QStringLiteral("c"), QString(), QString());
    EXPECT_EQ(other.directory().absolutePath(), QDir::current().absolutePath());
    QTimer::singleShot(0, &other, [&other] { other.reject(); });
    // A rejected dialog gives -1 and leaves the path empty.
    EXPECT_EQ(other.DoModal(), -1);
    EXPECT_TRUE(other.GetPath().isEmpty());
}

}  // namespace
