#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// A string that many records hold with the same value, or empty: a sound
// file, a skin's name, a program to run. Every holder of one text shares a
// single immutable copy of it, freed with the last holder; the holder itself
// is a 32-bit number, and the empty string holds nothing. It reads like a
// const std::string and takes any string.
//
// Holders may be made, copied and dropped on any thread (records are read
// from files and calendars on worker threads); reading takes no lock. Equal
// texts always share one copy, so comparing two holders compares numbers.
class SharedString {
public:
    SharedString() = default;
    // Not explicit: a field of this type takes strings as a std::string field does.
    SharedString(std::string_view text);
    SharedString(const std::string& text) : SharedString(std::string_view(text)) {}
    SharedString(const char* text) : SharedString(std::string_view(text)) {}
    SharedString(const SharedString& other) noexcept;
    SharedString(SharedString&& other) noexcept : m_id(other.m_id) { other.m_id = 0; }
    SharedString& operator=(const SharedString& other) noexcept;
    SharedString& operator=(SharedString&& other) noexcept;
    ~SharedString() { Release(); }

    const std::string& str() const;
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    size_t size() const { return str().size(); }
    bool empty() const { return m_id == 0; }
    void clear() { Release(); }

    friend bool operator==(const SharedString& a, const SharedString& b) {
        return a.m_id == b.m_id;
    }
    friend bool operator==(const SharedString& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedString& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedString& a, const char* b) { return a.str() == b; }

    // How many distinct texts are held now, program-wide.
    static size_t DistinctCount();

    // The table of texts behind the numbers. A module the program loads
    // carries its own copy of this code, and records cross between the two:
    // the module must use the program's table (see CalendarModuleEntries).
    class Table;
    static Table* CurrentTable();
    // From then on this copy of the code uses `table` instead of its own.
    static void UseTable(Table* table);

private:
    struct Entry;
    void Release() noexcept;

    uint32_t m_id = 0;  // 0 for the empty string
};

std::ostream& operator<<(std::ostream& out, const SharedString& s);
