#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "skin/profileitem.h"

// A store of text values addressed by section and key, backed by an XML file with
// two levels below the root: sections, then entries. Every skin, notifier and
// sticker file is read through it.
//
// Section and key names compare without regard to ASCII letter case; the first
// matching entry wins; an entry with an empty value counts as missing.
class CProfile {
public:
    // Kept for callers that report a parser that cannot be set up at all; pugixml
    // is linked in, so Load itself never produces it.
    static constexpr const char* kParserMissingMessage = "Failed to load DOM. Missing MSXML.DLL?";

    CProfile() = default;
    ~CProfile();
    CProfile(const CProfile&) = delete;
    CProfile& operator=(const CProfile&) = delete;

    // Replaces the contents with those of the file ResolvePath(path). On failure the
    // store is empty, LastError() holds the message for the user and false is returned.
    bool Load(const std::string& path);
    // The parsing half of Load: replaces the contents with the XML in the buffer.
    // Leaves the file name and LastError() alone.
    bool LoadFromBuffer(const void* data, std::size_t size);
    // Writes the store to ResolvePath(path) (to FileName() while m_bKeepPath is set).
    // The file is replaced as a whole or not at all.
    bool Save(const std::string& path);
    // The file text Save writes; nullopt when an entry cannot be written as XML.
    std::optional<std::string> ToXml() const;

    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue);
    std::int32_t GetInt(const std::string& section, const std::string& key,
                        std::int32_t defaultValue);
    double GetDouble(const std::string& section, const std::string& key, double defaultValue);
    // Colours are 0x00BBGGRR (red in the low byte); files hold them as #RRGGBB.
    std::uint32_t GetColor(const std::string& section, const std::string& key,
                           std::uint32_t defaultValue);

    bool SetString(const std::string& section, const std::string& key, const std::string& value);
    bool SetInt(const std::string& section, const std::string& key, std::int32_t value);
    bool SetDouble(const std::string& section, const std::string& key, double value);

    void RemoveKey(const std::string& section, const std::string& key);
    void RemoveSection(const std::string& section);

    // Listings for diagnostics; the caller decides how to show them.
    std::string DumpRange(int first, int last) const;
    std::string DumpSection(const std::string& section) const;

    void AddEntry(const std::string& section, const std::string& key, const std::string& value);
    // The value of the first matching entry, or "" when there is none.
    std::string FindValue(const std::string& section, const std::string& key) const;

    // Turns a caller's file name into the path of the backing file: a missing or
    // nonexistent folder means the program folder, a missing file name means the
    // program's name with ".xml".
    static std::string ResolvePath(const std::string& name);
    // The executable path the program folder and default file name derive from;
    // an empty path restores the default, the running executable.
    static void SetProgramPath(const std::string& exePath);
    static std::string ProgramPath();

    const std::string& LastError() const { return m_strLastError; }
    const std::vector<std::unique_ptr<CProfileItem>>& Items() const { return m_items; }
    const std::string& FileName() const { return m_strFileName; }
    // Section elements seen by the last successful load.
    std::int32_t SectionCount() const { return m_nSections; }

    // While set, Save writes to FileName() and ignores its argument.
    bool m_bKeepPath = false;
    // The destructor writes the file (silently giving up on failure).
    bool m_bSaveOnDestroy = true;
    // A read of a key that has no entry appends one holding the default.
    bool m_bAddMissingOnRead = true;
    // A write to a key that has no entry appends one.
    bool m_bAddMissingOnWrite = true;

private:
    CProfileItem* FindItem(const std::string& section, const std::string& key) const;
    void NoteDefault(const std::string& section, const std::string& key, const std::string& text);

    std::vector<std::unique_ptr<CProfileItem>> m_items;
    std::string m_strFileName;
    std::int32_t m_nSections = 0;
    std::string m_strLastError;
};
