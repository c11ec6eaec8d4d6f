#pragma once

#include <QString>

// The checks the folder picker makes on the folder the user typed or chose,
// and the creation of a folder that does not exist yet. No widgets here.

// What the picker does with a path once it is typed.
enum class FolderCheck {
    Invalid,   // refused: the user is asked to type it again
    Exists,    // a folder: taken as it is
    Missing,   // nothing there yet: offered for creation
    NotFolder  // a file or something else that is not a folder stands there
};

// The longest path and folder name the file system takes, in bytes of UTF-8.
constexpr int kMaxFolderPathBytes = 4095;
constexpr int kMaxFolderNameBytes = 255;

// True for a path the picker accepts: absolute (it starts with "/"), every
// folder name after that neither empty nor starting or ending with a space, a
// tab or a full stop, and without "*" (it separates the folders in the
// changer's list) or a NUL character. A path ending in "/" other than the root
// is refused, since the part after the last "/" is empty. Overlong paths and
// names are refused too.
bool IsValidFolderPath(const QString& path);

// The typed text as an absolute path: empty text is the folder being shown, a
// text starting with "/" is taken as it is, "~" and "~/..." start at the home
// folder, anything else is a name below the folder being shown.
QString ResolveTypedFolder(const QString& typed, const QString& shownFolder,
                           const QString& homeFolder);

// Invalid, or what stands at the path now.
FolderCheck CheckFolder(const QString& path);

// Creates the missing folders of a valid path one level after the other.
// False when a level could not be made (or is taken by something that is not
// a folder); the levels made before stay.
bool CreateFolderLevels(const QString& path);

// The message text with the folder in place of its "%s".
QString FillFolderMessage(const QString& format, const QString& folder);
