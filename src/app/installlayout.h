#pragma once

#include <string>
#include <vector>

// Where the folders of an installation lie, each relative to the folder that
// holds the executable. The build writes the values of its install prefix
// into the program; these are those of a /usr or /usr/local installation.
struct InstallDirs {
    std::string data = "../share/zorvane";     // shipped skins, notifiers, stickers
    std::string libraries = "../lib/zorvane";  // the speech library, plugins/ below it
    std::string dataRoot = "../share";         // applications/, mime/, icons/
};

// Where the running program finds what it ships: beside it in a build folder
// (bin/res, bin/res/plugins, and bin for the speech library), or under the
// prefix it was installed to.
class InstallLayout {
public:
    // The layout for an executable in `programFolder`. A build folder's bin/res
    // wins; otherwise an installed data folder makes it an installation.
    static InstallLayout Find(const std::string& programFolder, const InstallDirs& dirs);

    bool Installed() const { return m_installed; }
    // The folder holding the shipped Skins, Notifiers, Stickers and skin.xml.
    const std::string& ShippedData() const { return m_data; }
    // The folder holding the shipped plug-ins.
    const std::string& ShippedPlugins() const { return m_plugins; }
    // The folder searched for the speech library after the system's search.
    const std::string& PrivateLibraries() const { return m_libraries; }

    // Whether the desktop already knows the program and its documents from the
    // installation: it is installed under one of `systemDataDirs` (the
    // XDG_DATA_DIRS) and its desktop entry and document type are there. Then
    // the program need not register itself for the user.
    bool SystemRegistersDocuments(const std::vector<std::string>& systemDataDirs) const;

private:
    bool m_installed = false;
    std::string m_data;
    std::string m_plugins;
    std::string m_libraries;
    std::string m_dataRoot;
};

// $XDG_DATA_DIRS split at its colons, or /usr/local/share and /usr/share when
// it is unset or empty.
std::vector<std::string> SystemDataDirs();
