/*
 * Builds, once per code page number, tables between a single-byte code page and Unicode using
 * iconv, and caches them for the life of the process. Build probes each of the 256 bytes and
 * requires bytes below 0x80 to stay ASCII. It fills byte-to-code-point, code-point-to-byte and
 * byte-to-UTF-8 tables. ToUtf8 and FromUtf8 then convert by table lookup.
 */
#include "model/codepage.h"

#include <errno.h>
#include <iconv.h>

#include <map>
#include <mutex>

#include "model/utf8.h"

namespace {
constexpr char32_t kFirstControl = 0x80;
constexpr char32_t kLastControl = 0x82;
}  // namespace

const CodePage* CodePage::Get(int number, std::string* error) {
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<CodePage>> cache;
    // The mutex guards the cache. A page whose Build fails is not stored, so the next call tries
    // again.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.find(number);
    if (it != cache.end()) {
        return it->second.get();
    }
    std::unique_ptr<CodePage> page(new CodePage(number));
    if (!page->Build(error)) {
        return nullptr;
    }
    return cache.emplace(number, std::move(page)).first->second.get();
}

bool CodePage::Build(std::string* error) {
    if (m_number == kUtf8) {
        return true;
    }
    const std::string name = "CP" + std::to_string(m_number);
    iconv_t cd = iconv_open("UTF-32LE", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        if (error) {
            *error = "code page " + std::to_string(m_number) + " is not available on this system";
        }
        return false;
    }
    bool ok = true;
    for (int b = 0; b < 256 && ok; ++b) {
        // The converter is reset before each byte so that no shift state carries over between
        // bytes.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char* inPtr = &in;
        char* outPtr = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        char32_t cp;
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            // A lead byte of a multi-byte code page cannot stand alone.
            if (errno == EINVAL) {
                // The loop stops only after this byte's entries are stored, and Build then reports
                // a multi-byte page.
                ok = false;
            }
            cp = static_cast<char32_t>(b);  // undefined byte: kept as the same code point
        } else {
            cp = out[0] | (out[1] << 8) | (out[2] << 16) | (char32_t(out[3]) << 24);
        }
        // The ASCII shortcuts in ToUtf8 and FromUtf8 need bytes below 0x80 to map to themselves.
        if (b < 0x80 && cp != static_cast<char32_t>(b)) {
            ok = false;
        }
        if (b >= 0x80 && b <= 0x82) {
            cp = static_cast<char32_t>(b);
        } else if (cp >= kFirstControl && cp <= kLastControl) {
            cp = static_cast<char32_t>(b);  // those code points belong to the control bytes
        }
        m_toUnicode[b] = cp;
        // emplace keeps the first byte when two bytes give the same code point.
        m_fromUnicode.emplace(cp, static_cast<unsigned char>(b));
    }
    iconv_close(cd);
    for (int b = 0; b < 256; ++b) {
        std::string utf8;
        AppendUtf8(utf8, m_toUnicode[b]);
        // Each entry is a length byte followed by the character's UTF-8 bytes, so ToUtf8 appends
        // them with no encoding step.
        m_toUtf8[b][0] = static_cast<char>(utf8.size());
        utf8.copy(m_toUtf8[b] + 1, utf8.size());
    }
    if (!ok && error) {
        *error = "code page " + std::to_string(m_number) + " is not a single-byte code page";
    }
    return ok;
}

std::string CodePage::ToUtf8(std::string_view bytes) const {
    std::string out;
    ToUtf8(bytes, out);
    return out;
}

void CodePage::ToUtf8(std::string_view bytes, std::string& out) const {
    // Text that IsAscii accepts, or any text on a UTF-8 page, is copied unchanged.
    if (m_number == kUtf8 || IsAscii(bytes)) {
        out.assign(bytes);
        return;
    }
    out.clear();
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.append(m_toUtf8[b] + 1, static_cast<size_t>(m_toUtf8[b][0]));
    }
}

bool CodePage::FromUtf8(std::string_view utf8, std::string& out) const {
    if (m_number == kUtf8 || IsAscii(utf8)) {
        out.assign(utf8);
        return true;
    }
    out.clear();
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = NextUtf8(utf8, pos);
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        auto it = m_fromUnicode.find(cp);
        if (it == m_fromUnicode.end()) {
            // One character the page lacks fails the whole text and leaves out partly filled;
            // WriteString then falls back to UTF-16.
            return false;
        }
        out.push_back(static_cast<char>(it->second));
    }
    return true;
}
