#pragma once

#include <cstdint>

// Tags and markers of the document stream.
namespace archive {
constexpr uint16_t kBigCount = 0xFFFF;       // a 32-bit count follows
constexpr uint16_t kUnicodeMarker = 0xFFFE;  // after a 0xFF length byte: UTF-16 text follows
constexpr uint16_t kNewClassTag = 0xFFFF;    // schema, name length and name follow
constexpr uint16_t kClassTag = 0x8000;       // | class number: an object of a known class
constexpr uint16_t kBigObjectTag = 0x7FFF;   // a 32-bit tag follows
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint16_t kNullTag = 0;
constexpr size_t kMaxClassNameLength = 63;
}  // namespace archive
