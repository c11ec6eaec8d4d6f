#pragma once

#include <string>

// The program's home folder: where its skins, notifier and sticker skins,
// plug-ins and the written wallpaper live, and its current directory while it
// runs.

// The folders of the shipped data that are copied into the home folder.
inline constexpr const char* kHomeFolderParts[] = {"Skins", "Notifiers", "Stickers", "plugins"};
// The single files of the shipped data that are copied too: the default skin.
inline constexpr const char* kHomeFolderFiles[] = {"skin.xml"};

// Creates `home` (with its parents) and copies into it those of the shipped
// folders that exist under `shippedRes`, with everything below them. The
// plug-ins come from `shippedPlugins` when given (an installation keeps them
// with its libraries), else from the "plugins" folder of `shippedRes`. A file
// the user already has is never replaced, so edited or removed-and-replaced
// skins survive a new version. Each file is copied whole or not at all (a
// full disk leaves no part of one), and neither the copies nor the folders
// made for them may be written by the group or others. Copying goes on past
// a failure; false with the first failure in *error (when given), with the
// system's own reason, if anything could not be made or copied.
bool InstallHomeFolder(const std::string& home, const std::string& shippedRes, std::string* error,
                       const std::string& shippedPlugins = {});

// $XDG_DATA_HOME/zorvane, or ~/.local/share/zorvane when that is unset or not
// an absolute path. Empty when the user's home cannot be found either.
std::string DefaultHomeFolder();
