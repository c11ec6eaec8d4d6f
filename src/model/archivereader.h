#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/datetime.h"

class CodePage;

// Reads the byte stream of a document. Every read checks the bytes that are
// left; the first failure is kept (with where it happened) and every later
// read fails too, so callers may check once at the end of a record.
class ArchiveReader {
public:
    ArchiveReader(std::string_view data, const CodePage& codePage);

    bool ReadUInt16(uint16_t& v) { return Get(&v, 2); }
    bool ReadUInt32(uint32_t& v) { return Get(&v, 4); }
    bool ReadInt32(int32_t& v) { return Get(&v, 4); }
    bool ReadByte(uint8_t& v) { return Get(&v, 1); }
    bool ReadCount(uint32_t& n);
    bool ReadString(std::string& utf8);
    bool ReadDateTime(DateTime& dt);

    enum class RefKind { NewObject, Null, Existing };
    struct ObjectRef {
        RefKind kind = RefKind::Null;
        uint16_t schema = 0;   // NewObject: the stored schema of its class
        uint32_t number = 0;   // NewObject: the number it takes; Existing: the one it names
        int64_t payload = -1;  // Existing: what the caller attached to that object
    };
    // A reference to an element of a list whose elements must be of `className`.
    bool ReadObjectRef(const char* className, ObjectRef& ref);
    // Lets the caller find an object again when a later reference names it.
    void SetObjectPayload(uint32_t number, int64_t payload);

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }
    size_t offset() const { return m_pos; }
    size_t remaining() const { return m_data.size() - m_pos; }
    bool Fail(const std::string& message);

private:
    struct ClassEntry {
        std::string name;
        uint16_t schema = 0;
    };
    // One per number: a class (kClass) or an object of a class.
    struct MapEntry {
        static constexpr uint32_t kClass = 0xFFFFFFFFu;
        uint32_t classIndex = kClass;  // an object: index into m_classes
        int64_t payload = -1;          // a class: its index into m_classes
    };

    bool Get(void* p, size_t n) {
        if (m_error.empty() && remaining() >= n) {
            std::memcpy(p, m_data.data() + m_pos, n);
            m_pos += n;
            return true;
        }
        return GetFailed(n);
    }
    bool GetFailed(size_t n);
    bool ReadStringLength(uint32_t& length, bool allowUnicodeMarker, bool& unicode);
    bool NewObjectOf(uint32_t classIndex, const char* className, ObjectRef& ref);
    bool IsClass(uint32_t number) const {
        // Number 0 is the null reference, never a class.
        return number > 0 && number < m_map.size() && m_map[number].classIndex == MapEntry::kClass;
    }

    std::string_view m_data;
    size_t m_pos = 0;
    const CodePage& m_codePage;
    std::string m_error;
    // Index 0 stands for the null reference; classes and objects share the numbers.
    std::vector<MapEntry> m_map;
    std::vector<ClassEntry> m_classes;
};
