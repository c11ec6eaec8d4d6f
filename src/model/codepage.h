#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

// A Windows code page for document strings on disk: single-byte code pages,
// and 65001 (UTF-8) stored as it is. Bytes 0x80-0x82 are the program's control
// characters (symbol, raised, normal) in every code page and stand for the code
// points U+0080-U+0082 in memory.
class CodePage {
public:
    static constexpr int kUtf8 = 65001;
    static constexpr int kDefault = 1251;

    // The code page, built once and kept; nullptr with a message when this
    // system has no converter for it or it is not a single-byte one.
    static const CodePage* Get(int number, std::string* error = nullptr);

    int number() const { return m_number; }
    // Every byte has a meaning, so this never fails.
    std::string ToUtf8(std::string_view bytes) const;
    void ToUtf8(std::string_view bytes, std::string& out) const;
    // False when some character has no byte in this code page.
    bool FromUtf8(std::string_view utf8, std::string& out) const;

private:
    explicit CodePage(int number) : m_number(number) {}
    bool Build(std::string* error);

    int m_number;
    char32_t m_toUnicode[256] = {};
    // The UTF-8 form of each byte: length, then up to four bytes.
    char m_toUtf8[256][5] = {};
    std::unordered_map<char32_t, unsigned char> m_fromUnicode;
};
