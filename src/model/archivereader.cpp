/*
 * Decodes the stream that ArchiveWriter builds: little-endian numbers, counts and strings with
 * escaped lengths, and object references that share one numbering of classes and objects. Every
 * read goes through Get, and after the first failure every read returns false. ReadObjectRef gives
 * each new class and object a number in stream order. The caller then attaches a payload with
 * SetObjectPayload, so that a later reference to that number can be resolved.
 */
#include "model/archivereader.h"

#include <cstring>

#include "model/archiveformat.h"
#include "model/codepage.h"
#include "model/utf8.h"

ArchiveReader::ArchiveReader(std::string_view data, const CodePage& codePage)
    : m_data(data), m_codePage(codePage), m_map(1) {}

bool ArchiveReader::Fail(const std::string& message) {
    if (m_error.empty()) {
        // Only the first message is kept, with the position where reading stood; returning false
        // lets callers write return Fail(...).
        m_error = message + " at byte " + std::to_string(m_pos);
    }
    return false;
}

bool ArchiveReader::GetFailed(size_t n) {
    // Once a failure is recorded, later short reads add no message, so the error points at the
    // first problem.
    if (ok() && remaining() < n) {
        Fail("the file ends too early");
    }
    return false;
}

bool ArchiveReader::ReadCount(uint32_t& n) {
    uint16_t w = 0;
    if (!ReadUInt16(w)) {
        return false;
    }
    // 0xFFFF escapes to a 32-bit count, e.g. FF FF 70 11 01 00 yields 70000.
    if (w != archive::kBigCount) {
        n = w;
        return true;
    }
    return ReadUInt32(n);
}

bool ArchiveReader::ReadStringLength(uint32_t& length, bool allowUnicodeMarker, bool& unicode) {
    uint8_t b = 0;
    if (!ReadByte(b)) {
        return false;
    }
    if (b < 0xFF) {
        length = b;
        return true;
    }
    uint16_t w = 0;
    if (!ReadUInt16(w)) {
        return false;
    }
    // FF FE announces UTF-16 text, and its length follows again in the same encoding; the nested
    // call refuses a second marker. E.g. FF FE 03 gives three units, six bytes.
    if (w == archive::kUnicodeMarker) {
        if (!allowUnicodeMarker) {
            return Fail("unreadable string length");
        }
        unicode = true;
        return ReadStringLength(length, false, unicode);
    }
    // Here 0xFFFF escapes to a 32-bit length.
    if (w < 0xFFFF) {
        length = w;
        return true;
    }
    return ReadUInt32(length);
}

bool ArchiveReader::ReadString(std::string& utf8) {
    uint32_t length = 0;
    bool unicode = false;
    if (!ReadStringLength(length, true, unicode)) {
        return false;
    }
    // Computed in 64 bits so that twice a 32-bit length cannot wrap before the check.
    const uint64_t bytes = unicode ? uint64_t{length} * 2 : length;
    if (remaining() < bytes) {
        return Fail("unreadable string: " + std::to_string(bytes) + " bytes announced, " +
                    std::to_string(remaining()) + " left");
    }
    const char* p = m_data.data() + m_pos;
    if (unicode) {
        std::u16string units(length, u'\0');
        std::memcpy(units.data(), p, bytes);
        utf8 = Utf16ToUtf8(units);
    } else {
        m_codePage.ToUtf8(std::string_view(p, length), utf8);
    }
    m_pos += bytes;
    return true;
}

bool ArchiveReader::ReadDateTime(DateTime& dt) {
    int32_t status = 0;
    double ole = 0;
    // A 32-bit status, then the 8-byte date value, in the order WriteDateTime puts them.
    if (!ReadInt32(status) || !Get(&ole, 8)) {
        return false;
    }
    dt = DateTime(ole, static_cast<DateTime::Status>(status));
    return true;
}

bool ArchiveReader::NewObjectOf(uint32_t classIndex, const char* className, ObjectRef& ref) {
    const ClassEntry& cls = m_classes[classIndex];
    if (cls.name != className) {
        return Fail("an object of class \"" + cls.name + "\" where " + className + " was expected");
    }
    ref.kind = RefKind::NewObject;
    ref.schema = cls.schema;
    // The object takes the next number; its payload stays -1 until SetObjectPayload.
    ref.number = static_cast<uint32_t>(m_map.size());
    m_map.push_back(MapEntry{classIndex, -1});
    return true;
}

bool ArchiveReader::ReadObjectRef(const char* className, ObjectRef& ref) {
    ref = ObjectRef{};
    uint16_t tag = 0;
    if (!ReadUInt16(tag)) {
        return false;
    }
    if (tag == archive::kNewClassTag) {
        uint16_t schema = 0, nameLength = 0;
        if (!ReadUInt16(schema) || !ReadUInt16(nameLength)) {
            return false;
        }
        if (nameLength > archive::kMaxClassNameLength) {
            return Fail("class name of " + std::to_string(nameLength) + " bytes is too long");
        }
        if (remaining() < nameLength) {
            return Fail("the file ends inside a class name");
        }
        ClassEntry cls;
        cls.name.assign(m_data.data() + m_pos, nameLength);
        cls.schema = schema;
        m_pos += nameLength;
        if (cls.name != className) {
            // Keep the name printable in the message.
            std::string shown;
            for (unsigned char c : cls.name) {
                shown += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
            }
            return Fail("unknown class \"" + shown + "\" where " + className + " was expected");
        }
        // The class takes a number first and the object the next, as WriteNewObjectRef counts
        // them.
        const auto classIndex = static_cast<uint32_t>(m_classes.size());
        m_classes.push_back(std::move(cls));
        m_map.push_back(MapEntry{MapEntry::kClass, classIndex});
        return NewObjectOf(classIndex, className, ref);
    }
    uint32_t objTag = tag;
    if (tag == archive::kBigObjectTag) {
        if (!ReadUInt32(objTag)) {
            return false;
        }
    } else if (tag & archive::kClassTag) {
        // A 16-bit class tag is widened to the 32-bit form, so 0x8001 becomes 0x80000001, class
        // number 1.
        objTag = archive::kBigClassTag | (tag & ~archive::kClassTag);
    }
    if (objTag & archive::kBigClassTag) {
        const uint32_t classNumber = objTag & ~archive::kBigClassTag;
        if (!IsClass(classNumber)) {
            return Fail("reference to unknown class number " + std::to_string(classNumber));
        }
        return NewObjectOf(static_cast<uint32_t>(m_map[classNumber].payload), className, ref);
    }
    if (objTag == archive::kNullTag) {
        ref.kind = RefKind::Null;
        return true;
    }
    // The number must already be taken, and by an object rather than a class.
    if (objTag >= m_map.size() || IsClass(objTag)) {
        return Fail("reference to unknown object number " + std::to_string(objTag));
    }
    const MapEntry& obj = m_map[objTag];
    // The object must be of the expected class and must already carry a payload.
    if (m_classes[obj.classIndex].name != className || obj.payload < 0) {
        return Fail("reference to object " + std::to_string(objTag) + " of another list");
    }
    ref.kind = RefKind::Existing;
    ref.number = objTag;
    ref.payload = obj.payload;
    return true;
}

void ArchiveReader::SetObjectPayload(uint32_t number, int64_t payload) {
    if (number < m_map.size() && !IsClass(number)) {
        m_map[number].payload = payload;
    }
}
