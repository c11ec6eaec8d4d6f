/*
 * Pins down the name filter strings for each editor file kind, and which filter index of which
 * kind asks for the execute permission, in English and in Russian.
 */
#include "alarm/lists/editorfilefilters.h"

#include <gtest/gtest.h>

#include "liststesthelpers.h"

namespace {

using Kind = EditorFileFilters::Kind;

TEST(EditorFileFilters, OfferTheFormatsOfEachKind) {
    EXPECT_EQ(EditorFileFilters::NameFilters(Kind::Music),
              QStringList(
                  {"Music Files (*.mp3 *.wav *.ogg *.wma *.flac *.opus *.m4a)", "All Files (*)"}));
    EXPECT_EQ(EditorFileFilters::NameFilters(Kind::Program),
              QStringList({"Executable Files (*)", "All Files (*)"}));
    // Pictures have no "All Files" entry, so their list holds a single filter.
    EXPECT_EQ(EditorFileFilters::NameFilters(Kind::Picture),
              QStringList({"Image Files (*.bmp *.jpg *.jpeg *.tif *.tiff *.png)"}));
}

TEST(EditorFileFilters, OnlyTheProgramsFirstFilterAsksForTheExecutePermission) {
    // Only Program's index 0, its "Executable Files (*)" entry, asks for executables; index 1 is
    // its "All Files (*)".
    EXPECT_TRUE(EditorFileFilters::ExecutablesOnly(Kind::Program, 0));
    EXPECT_FALSE(EditorFileFilters::ExecutablesOnly(Kind::Program, 1));
    EXPECT_FALSE(EditorFileFilters::ExecutablesOnly(Kind::Music, 0));
    EXPECT_FALSE(EditorFileFilters::ExecutablesOnly(Kind::Picture, 0));
}

TEST(EditorFileFilters, DescriptionsFollowTheInterfaceLanguage) {
    const ScopedLanguage russian(StringTable::kRussian);
    EXPECT_EQ(EditorFileFilters::NameFilters(Kind::Picture).first(),
              "Файлы изображений (*.bmp *.jpg *.jpeg *.tif *.tiff *.png)");
    // last() of the music list is the shared "All Files" entry, so that description must be
    // translated too.
    EXPECT_EQ(EditorFileFilters::NameFilters(Kind::Music).last(), "Все файлы (*)");
}

}  // namespace
