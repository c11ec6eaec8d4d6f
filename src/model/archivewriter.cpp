/*
 * Encodes the stream that ArchiveReader decodes into an in-memory buffer; m_nextNumber counts
 * classes and objects in the same order the reader numbers them.
 */
#include "model/archivewriter.h"

#include "model/archiveformat.h"
#include "model/codepage.h"
#include "model/utf8.h"

ArchiveWriter::ArchiveWriter(const CodePage& codePage) : m_codePage(codePage) {}

void ArchiveWriter::WriteCount(uint32_t n) {
    // Counts from 0xFFFF up take the escape and a 32-bit value, because 0xFFFF itself is the
    // escape.
    if (n < archive::kBigCount) {
        WriteUInt16(static_cast<uint16_t>(n));
    } else {
        WriteUInt16(archive::kBigCount);
        WriteUInt32(n);
    }
}

void ArchiveWriter::WriteStringLength(uint32_t length) {
    if (length < 0xFF) {
        WriteByte(static_cast<uint8_t>(length));
    } else if (length < archive::kUnicodeMarker) {
        WriteByte(0xFF);
        WriteUInt16(static_cast<uint16_t>(length));
    } else {
        WriteByte(0xFF);
        WriteUInt16(0xFFFF);
        WriteUInt32(length);
    }
}

void ArchiveWriter::WriteString(std::string_view utf8) {
    if (m_codePage.FromUtf8(utf8, m_scratch)) {
        WriteStringLength(static_cast<uint32_t>(m_scratch.size()));
        m_buffer.append(m_scratch);
        return;
    }
    const std::u16string units = Utf8ToUtf16(utf8);
    WriteByte(0xFF);
    WriteUInt16(archive::kUnicodeMarker);
    // After FF FE the length is written again, counted in UTF-16 units.
    WriteStringLength(static_cast<uint32_t>(units.size()));
    for (char16_t u : units) {
        WriteUInt16(static_cast<uint16_t>(u));
    }
}

void ArchiveWriter::WriteDateTime(const DateTime& dt) {
    WriteInt32(dt.status());
    const double ole = dt.ole();
    Put(&ole, 8);
}

void ArchiveWriter::WriteNewObjectRef(const char* className, uint16_t schema) {
    auto it = m_classNumbers.find(className);
    if (it == m_classNumbers.end()) {
        WriteUInt16(archive::kNewClassTag);
        WriteUInt16(schema);
        const std::string_view name(className);
        WriteUInt16(static_cast<uint16_t>(name.size()));
        m_buffer.append(name);
        // The new class takes this number and the object the one after; e.g. the first object
        // takes 2, and a later object of that class writes 0x8001.
        m_classNumbers.emplace(className, m_nextNumber++);
    } else if (it->second < archive::kBigObjectTag) {
        WriteUInt16(static_cast<uint16_t>(archive::kClassTag | it->second));
    } else {
        WriteUInt16(archive::kBigObjectTag);
        WriteUInt32(archive::kBigClassTag | it->second);
    }
    ++m_nextNumber;  // the object itself
}
