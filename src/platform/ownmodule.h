#pragma once

#include <cstdint>
#include <mutex>
#include <string>

// One of the program's own loadable modules, opened when first needed and
// then kept open for the rest of the run: what it made may still be in use.
// The bare file name is tried first (the system's search, and the folders an
// executable's RUNPATH names: the program's own module folder), then the
// file in `folder`. A module that cannot be opened is tried again on the
// next use. Safe to use from several threads.
class OwnModule {
public:
    OwnModule(std::string folder, std::string fileName);
    OwnModule(const OwnModule&) = delete;
    OwnModule& operator=(const OwnModule&) = delete;

    // The address of `symbol`, the module opened first when it is not yet.
    // Null when either fails; `error` then says why in the system's words.
    void* Find(const char* symbol, std::string& error);
    bool IsOpen() const;
    // Lets the module go again, when nothing it made is in use (it turned
    // out not to be the one wanted).
    void Close();

    const std::string& FileName() const { return m_fileName; }

    // The module's table of entries, which its one export `symbol` returns:
    // a struct whose `version` and `layout` must be `version` and `layout`.
    // A module of another build is let go (nothing it made is in use) and
    // looked for again next time. Null when either fails; `error` then is
    // `loadFailed` followed by why.
    template <class Entries>
    const Entries* FindEntries(const char* symbol, uint32_t version, uint32_t layout,
                               const char* loadFailed, std::string& error) {
        std::string why;
        using EntryFunction = const Entries* (*)();
        const auto entry = reinterpret_cast<EntryFunction>(Find(symbol, why));
        if (entry == nullptr) {
            error = loadFailed + why;
            return nullptr;
        }
        const Entries* entries = entry();
        if (entries == nullptr || entries->version != version || entries->layout != layout) {
            error = loadFailed + m_fileName + " belongs to another version of the program";
            Close();
            return nullptr;
        }
        return entries;
    }

private:
    bool Open(std::string& error);

    std::string m_folder;
    std::string m_fileName;
    mutable std::mutex m_mutex;
    void* m_handle = nullptr;
};
