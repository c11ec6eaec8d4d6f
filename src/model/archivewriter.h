#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/datetime.h"

class CodePage;

// Builds the byte stream of a document in memory: little-endian numbers,
// length-prefixed strings and numbered class and object references.
class ArchiveWriter {
public:
    explicit ArchiveWriter(const CodePage& codePage);

    void WriteUInt16(uint16_t v) { Put(&v, 2); }
    void WriteUInt32(uint32_t v) { Put(&v, 4); }
    void WriteInt32(int32_t v) { Put(&v, 4); }
    void WriteByte(uint8_t v) { m_buffer.push_back(static_cast<char>(v)); }
    void WriteCount(uint32_t n);
    // In the code page; in UTF-16 when a character has no byte there.
    void WriteString(std::string_view utf8);
    void WriteDateTime(const DateTime& dt);
    // The reference that precedes a new object's body: the class itself the
    // first time it appears, its number afterwards.
    void WriteNewObjectRef(const char* className, uint16_t schema);

    const std::string& bytes() const { return m_buffer; }
    std::string TakeBytes() { return std::move(m_buffer); }

private:
    void Put(const void* p, size_t n) { m_buffer.append(static_cast<const char*>(p), n); }
    void WriteStringLength(uint32_t length);

    const CodePage& m_codePage;
    std::string m_buffer;
    std::string m_scratch;
    std::unordered_map<std::string, uint32_t> m_classNumbers;
    uint32_t m_nextNumber = 1;
};
