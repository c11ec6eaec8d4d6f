#pragma once

#include <string>
#include <vector>

// One library found in the plugins folder, loaded or not.
struct CPluginRec {
    std::string m_strName;      // what its GetPluginName gave; empty when it has none
    std::string m_strFile;      // the file name without its folder
    void* m_hModule = nullptr;  // the dlopen handle; null when loading failed
};

// The plug-ins of the program's plugins folder, in the order they were found.
// Start-up loads them after the main window is made and the Exit command
// unloads them. Loading comes later; until then the list stays empty unless
// records are appended.
//
// Ending the program any other way leaves the libraries to the process's end:
// a plug-in may run threads of its own that only its stop call ends, so the
// destructor releases nothing.
class PluginList {
public:
    PluginList() = default;
    PluginList(const PluginList&) = delete;
    PluginList& operator=(const PluginList&) = delete;

    void LoadPlugins() {}
    // Releases every loaded library, from the head of the list, and empties it.
    void UnloadPlugins();

    const std::vector<CPluginRec>& Records() const { return m_records; }
    void Append(CPluginRec record);

    // The text of the plug-in's GetPluginDescription (UTF-8); empty when the
    // library is not loaded, lacks the export or gives no text.
    std::string Description(const CPluginRec& record) const;
    // Calls the plug-in's ConfigurePlugin, if the library is loaded and has it.
    void Configure(const CPluginRec& record) const;

private:
    std::vector<CPluginRec> m_records;
};
