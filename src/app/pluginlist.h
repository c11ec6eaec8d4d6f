#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/plugintrust.h"

// One library found in the plugins folder, loaded or not.
struct CPluginRec {
    std::string m_strName;      // what its GetPluginName gave; empty when it has none
    std::string m_strFile;      // the file name without its folder
    void* m_hModule = nullptr;  // the dlopen handle; null when loading failed
    // Why it was not loaded, and the details in English as the error output
    // gave them (the system's reason, the owner, the mode).
    PluginProblem m_problem = PluginProblem::None;
    std::string m_strProblem;
};

// The plug-ins of the program's plugins folder, in the order they were found.
// Start-up loads and starts them after the main window is made; the Exit
// command stops and unloads them.
//
// Only libraries that pass the rule of PluginTrust are loaded; each file
// skipped says why on stderr, once, and keeps the reason in its record.
// A library is opened through the folder checked (held open while the
// library is loaded), never by its name again, so a folder swapped under a
// path in between is never read.
//
// Ending the program any other way leaves the libraries to the process's end:
// a plug-in may run threads of its own that only its stop call ends, so the
// destructor releases nothing.
class PluginList {
public:
    // Where plug-ins are looked for, relative to the current directory (the
    // home folder), and what their file names look like: zrv*.so.
    static constexpr const char* kFolder = "plugins";
    static constexpr std::string_view kPrefix = "zrv";
    static constexpr std::string_view kSuffix = ".so";
    // The first argument of every StartPlugin call.
    static constexpr std::int32_t kStartValue = 1;

    PluginList() = default;
    PluginList(const PluginList&) = delete;
    PluginList& operator=(const PluginList&) = delete;

    // Whether `fileName` is a plug-in's: zrv*.so, with case.
    static bool IsPluginFileName(std::string_view fileName);

    // Empties the list, then loads every zrv*.so of `folder` in the order the
    // folder lists them and appends a record for each, loaded or not. A loaded
    // one is asked for its name and started with `window`. A file that does
    // not load, or is skipped by the rule, says why on stderr, once. A link
    // is followed only to a file and a folder that pass the rule. A missing
    // folder finds nothing.
    void LoadPlugins(const std::string& folder, std::uintptr_t window);
    // For each record from the head: its StopPlugin, then the library is
    // released. Empties the list.
    void StopPlugins();

    const std::vector<CPluginRec>& Records() const { return m_records; }
    void Append(CPluginRec record);

    // The text of the plug-in's GetPluginDescription (UTF-8); empty when the
    // library is not loaded, lacks the export or gives no text.
    std::string Description(const CPluginRec& record) const;
    // Calls the plug-in's ConfigurePlugin, if the library is loaded and has it.
    void Configure(const CPluginRec& record) const;

private:
    struct Folder;

    // The record of `file` in `folder`: loaded, named and started when it
    // passes the rule and loads.
    CPluginRec Load(const Folder& folder, const std::string& file, std::uintptr_t window);
    // Loads `name` of the folder open as `folderFd`; false, with the reason in
    // `record`, when the loader refuses it.
    static bool Open(int folderFd, const std::string& name, const std::string& shownPath,
                     CPluginRec& record);
    static void Skip(CPluginRec& record, const std::string& path, PluginProblem problem,
                     std::string detail);

    std::vector<CPluginRec> m_records;
    // The folders the loaded libraries were opened through: their names lead
    // there for as long as they are loaded.
    std::vector<int> m_folderFds;
};
