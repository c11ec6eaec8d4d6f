/*
 * Checks how EditorChoosers::ConfigureFileDialog sets up a QFileDialog for each kind of file: open
 * mode for one existing file, the name filters EditorFileFilters gives that kind, and, for
 * programs, a QDir filter that follows the filter the user selects. Each test builds its own
 * dialog, so nothing carries over between tests.
 */
#include "alarm/lists/editorchoosers.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Kind = EditorFileFilters::Kind;

TEST(EditorChoosers, ProgramsAreListedByTheirExecutePermission) {
    QFileDialog dialog;
    EditorChoosers::ConfigureFileDialog(dialog, Kind::Program, QString());
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.nameFilters(), EditorFileFilters::NameFilters(Kind::Program));
    // The desktop's own chooser is not ruled out.
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_TRUE(dialog.filter().testFlag(QDir::Executable));
    // AllDirs keeps folders listed so the user can still browse while only executable files show.
    EXPECT_TRUE(dialog.filter().testFlag(QDir::AllDirs));

    // Emitting filterSelected reaches what the configuration connected to it: "All Files (*)" must
    // swap Executable for plain Files, and the first filter must bring Executable back.
    emit dialog.filterSelected(QStringLiteral("All Files (*)"));
    EXPECT_FALSE(dialog.filter().testFlag(QDir::Executable));
    EXPECT_TRUE(dialog.filter().testFlag(QDir::Files));
    emit dialog.filterSelected(QStringLiteral("Executable Files (*)"));
    EXPECT_TRUE(dialog.filter().testFlag(QDir::Executable));
}

TEST(EditorChoosers, OtherFilesAreListedByTheirNames) {
    QFileDialog dialog;
    EditorChoosers::ConfigureFileDialog(dialog, Kind::Music, QString());
    EXPECT_EQ(dialog.nameFilters(), EditorFileFilters::NameFilters(Kind::Music));
    EXPECT_FALSE(dialog.filter().testFlag(QDir::Executable));
}

TEST(EditorChoosers, StartsInTheFolderOfTheCurrentPath) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile picture(folder.filePath(QStringLiteral("sea.png")));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();

    QFileDialog dialog;
    EditorChoosers::ConfigureFileDialog(dialog, Kind::Picture, picture.fileName());
    // Both paths are canonicalized because the temporary folder may be reached through a symlink,
    // so the plain strings could differ.
    EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(dialog.nameFilters(), EditorFileFilters::NameFilters(Kind::Picture));

    // A path whose folder is gone leaves the dialog where it would start anyway.
    QFileDialog other;
    // The starting folder is read before configuring, so the check holds wherever the dialog opens
    // by default.
    const QString before = other.directory().path();
    EditorChoosers::ConfigureFileDialog(other, Kind::Picture, "/no/such/folder/sea.png");
    EXPECT_EQ(other.directory().path(), before);
}

}  // namespace
