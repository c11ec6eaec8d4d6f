#pragma once

#include <string>
#include <vector>

// The plug-ins of the program's plugins folder. Start-up loads them after the
// main window is made and the Exit command stops and unloads them. This
// version of the program loads none yet: the list stays empty, so both calls
// are already in their places when loading arrives.
class PluginList {
public:
    void LoadPlugins() {}
    void UnloadPlugins() { m_names.clear(); }
    const std::vector<std::string>& Names() const { return m_names; }

private:
    std::vector<std::string> m_names;
};
