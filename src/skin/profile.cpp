/*
 * Implements CProfile. pugixml parses the file into a flat list of CProfileItem entries (section,
 * key, value), and every read, write and removal scans that list in order, matching names without
 * regard to ASCII case. ToXml groups the list by section again for writing, and Save or the
 * destructor replace the file atomically with that text. A getter that falls back to a default may
 * append that default as a new entry, so reading a profile can change what is saved later.
 * ResolvePath and ProgramPath turn a caller's name into a file beside the executable.
 */
#include "skin/profile.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <pugixml.hpp>
#include <string_view>

#include "model/atomicfile.h"

namespace fs = std::filesystem;

namespace {

// Load replaces the "%s" once with the resolved file name; no printf runs on it, so a '%' inside a
// path is copied as it is.
constexpr const char* kLoadFailedFormat =
    "Unable to load file:  %s\n\nPlease verify that the file exists.";

// Only A to Z are folded, so names that differ in the case of non-ASCII letters count as
// different.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

std::string FoldedCopy(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = FoldAscii(c);
    }
    return out;
}

bool IsXmlBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Removes only the four XML whitespace characters from both ends; an all-blank string gives "".
std::string Trim(std::string_view s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsXmlBlank(s[begin])) {
        ++begin;
    }
    while (end > begin && IsXmlBlank(s[end - 1])) {
        --end;
    }
    return std::string(s.substr(begin, end - begin));
}

// The DOM's name for a node inside a section; "" for kinds that make no entry.
std::string NodeKey(const pugi::xml_node& node) {
    switch (node.type()) {
        case pugi::node_element:
            return node.name();
        case pugi::node_pcdata:
            return "#text";
        case pugi::node_cdata:
            return "#cdata-section";
        case pugi::node_comment:
            return "#comment";
        // Processing instructions, declarations and doctypes make no entry, so ToXml does not
        // write them back.
        default:
            return {};
    }
}

// The DOM's text of a node: an element's is all text below it, in document order.
// Walks the tree without recursion so deeply nested input cannot exhaust the stack.
std::string NodeText(const pugi::xml_node& node) {
    // A comment, text or CDATA node gives its own value, trimmed.
    if (node.type() != pugi::node_element) {
        return Trim(node.value());
    }
    std::string text;
    pugi::xml_node cur = node.first_child();
    while (cur) {
        if (cur.type() == pugi::node_pcdata || cur.type() == pugi::node_cdata) {
            text += cur.value();
        }
        // Depth-first walk: go to the first child, else climb until a node has a next sibling, and
        // stop when the climb reaches node. For <a>x<b>y</b>z</a> the result is "xyz".
        if (cur.first_child()) {
            cur = cur.first_child();
            continue;
        }
        while (cur != node && !cur.next_sibling()) {
            cur = cur.parent();
        }
        if (cur == node) {
            break;
        }
        cur = cur.next_sibling();
    }
    return Trim(text);
}

// The names the parser accepts as element names, so that what is written reads back.
bool IsXmlName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    // The first character must be a letter, '_', ':' or a byte of 0x80 or above; later ones may
    // also be digits, '-' or '.'. So "9a" and "a b" are refused.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool start =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
        const bool inner = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!start && (i == 0 || !inner)) {
            return false;
        }
    }
    return true;
}

// Values are plain text in memory; markup characters are written as entities so a
// value such as "a < b & c" does not make the whole file unreadable.
void AppendEscaped(std::string& out, std::string_view text) {
    // Quotes stay as they are because values are written only as element content.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
}

// One entry line without its indent and line end. Comment, text and CDATA entries
// go back out as the node kinds they were read from.
bool AppendEntry(std::string& out, const CProfileItem& item) {
    const std::string& value = item.value;
    if (item.key == "#comment") {
        // A comment must not contain "--" or end in '-', because the text would not parse back;
        // such an entry makes the whole save fail.
        if (value.find("--") != std::string::npos || (!value.empty() && value.back() == '-')) {
            return false;
        }
        out += "<!--";
        out += value;
        out += "-->";
    } else if (item.key == "#text") {
        AppendEscaped(out, value);
    } else if (item.key == "#cdata-section") {
        // "]]>" would end the section early, so this entry also fails the save.
        if (value.find("]]>") != std::string::npos) {
            return false;
        }
        out += "<![CDATA[";
        out += value;
        out += "]]>";
    } else if (IsXmlName(item.key)) {
        out += '<';
        out += item.key;
        out += '>';
        AppendEscaped(out, value);
        out += "</";
        out += item.key;
        out += '>';
    } else {
        return false;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::error_code ec;
    // Directories and missing paths fail here, before any open, so Load reports them with its
    // usual message.
    if (!fs::is_regular_file(path, ec)) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets failbit, so only badbit means the read failed.
    return !in.bad();
}

// Decimal integer as strtol reads it, limited to the 32-bit range.
std::int32_t ParseInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // The magnitude stops growing at 2^31 and so cannot overflow: "3000000000" gives 2147483647
    // and "-3000000000" gives -2147483648. A string with no digits gives 0.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        magnitude = std::min(kLimit, magnitude * 10 + (s[i] - '0'));
    }
    if (negative) {
        return static_cast<std::int32_t>(-magnitude);
    }
    return static_cast<std::int32_t>(std::min(kLimit - 1, magnitude));
}

locale_t CLocale() {
    // Created once and kept for the program's lifetime; if newlocale fails the value is null and
    // ParseDouble uses the current locale.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Files use '.' as decimal point whatever the user's locale says.
double ParseDouble(const std::string& s) {
    const locale_t c = CLocale();
    // uselocale changes only the calling thread's locale, and the previous locale is put back
    // after the parse.
    const locale_t previous = c ? ::uselocale(c) : static_cast<locale_t>(nullptr);
    const double value = std::strtod(s.c_str(), nullptr);
    if (c) {
        ::uselocale(previous);
    }
    return value;
}

// "%lf" in the C locale.
std::string FormatDouble(double value) {
    // Six fixed decimals, so 1.5 becomes "1.500000". Even the largest double, with 309 integer
    // digits, fits in the buffer.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::string(buffer, result.ptr);
}

int HexDigit(std::string_view c) {
    // Takes one whole character from GetColor's split, so a multibyte character is never a digit.
    if (c.size() != 1) {
        return -1;
    }
    const char d = c[0];
    if (d >= '0' && d <= '9') {
        return d - '0';
    }
    if (d >= 'a' && d <= 'f') {
        return d - 'a' + 10;
    }
    if (d >= 'A' && d <= 'F') {
        return d - 'A' + 10;
    }
    return -1;
}

// A function-local static, so the setting exists before any static initialiser that calls
// ProgramPath can use it.
std::string& ProgramPathSetting() {
    static std::string path;
    return path;
}

}  // namespace

CProfile::~CProfile() {
    // Entries appended by reads that fell back to defaults are written out here too.
    if (m_bSaveOnDestroy) {
        if (const auto text = ToXml()) {
            WriteFileAtomically(m_strFileName, *text, nullptr);
        }
    }
}

bool CProfile::Load(const std::string& path) {
    // The name is stored before reading, so after a failed load FileName() still names the file,
    // and a Save with m_bKeepPath set creates it there.
    m_strFileName = ResolvePath(path);
    m_items.clear();
    m_strLastError.clear();
    std::string bytes;
    if (ReadWholeFile(m_strFileName, bytes) && LoadFromBuffer(bytes.data(), bytes.size())) {
        return true;
    }
    std::string message = kLoadFailedFormat;
    message.replace(message.find("%s"), 2, m_strFileName);
    m_strLastError = std::move(message);
    return false;
}

bool CProfile::LoadFromBuffer(const void* data, std::size_t size) {
    // Cleared first, so a parse failure leaves the store empty; m_nSections keeps the count from
    // the last successful load.
    m_items.clear();
    pugi::xml_document doc;
    // Fragment mode keeps text beside the root, so that it can be refused here
    // together with a missing or second root element.
    if (!doc.load_buffer(data, size,
                         pugi::parse_default | pugi::parse_comments | pugi::parse_fragment)) {
        return false;
    }
    // Top-level comments and declarations are accepted. Text, CDATA, no element or a second
    // element make the file invalid.
    int roots = 0;
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_element) {
            ++roots;
        } else if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            return false;
        }
    }
    if (roots != 1) {
        return false;
    }

    std::int32_t sections = 0;
    for (const pugi::xml_node& section : doc.document_element().children()) {
        // Text and comments directly under the root are skipped. An empty section element adds to
        // the count but creates no entries.
        if (section.type() != pugi::node_element) {
            continue;
        }
        ++sections;
        // Each child gives one entry even when its key repeats; lookups find only the first.
        for (const pugi::xml_node& child : section.children()) {
            std::string key = NodeKey(child);
            if (!key.empty()) {
                m_items.push_back(std::make_unique<CProfileItem>(section.name(), std::move(key),
                                                                 NodeText(child)));
            }
        }
    }
    m_nSections = sections;
    return true;
}

bool CProfile::Save(const std::string& path) {
    // While m_bKeepPath is set the argument is ignored, even when FileName() is empty.
    if (!m_bKeepPath) {
        m_strFileName = ResolvePath(path);
    }
    const auto text = ToXml();
    // If any entry cannot be written, the file on disk is left untouched.
    return text && WriteFileAtomically(m_strFileName, *text, nullptr);
}

std::optional<std::string> CProfile::ToXml() const {
    // Sections in order of first appearance, each once with all its entries.
    std::vector<std::vector<const CProfileItem*>> blocks;
    std::map<std::string, std::size_t> blockOf;
    for (const auto& item : m_items) {
        // Entries are grouped by folded name, so "Clock" and "clock" share one block, written with
        // the spelling of the block's first entry.
        const auto [it, added] = blockOf.emplace(FoldedCopy(item->section), blocks.size());
        if (added) {
            blocks.emplace_back();
        }
        blocks[it->second].push_back(item.get());
    }

    // The root is always <xml>, whatever root the file was read with; lines end in CRLF and are
    // indented with tabs.
    std::string out = "<xml>\r\n";
    for (const auto& block : blocks) {
        // A block always holds at least one item, because each block is created for an item.
        const std::string& name = block.front()->section;
        if (!IsXmlName(name)) {
            return std::nullopt;
        }
        out += "\t<" + name + ">\r\n";
        for (const CProfileItem* item : block) {
            out += "\t\t";
            if (!AppendEntry(out, *item)) {
                return std::nullopt;
            }
            out += "\r\n";
        }
        out += "\t</" + name + ">\r\n";
    }
    out += "</xml>\r\n";
    return out;
}

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) {
    // An empty stored value falls back to the default, and no entry is added because one already
    // exists.
    std::string value = FindValue(section, key);
    if (!value.empty()) {
        return value;
    }
    NoteDefault(section, key, defaultValue);
    return defaultValue;
}

std::int32_t CProfile::GetInt(const std::string& section, const std::string& key,
                              std::int32_t defaultValue) {
    const std::string value = FindValue(section, key);
    if (!value.empty()) {
        // A non-numeric value such as "abc" parses as 0 and does not fall back to the default.
        return ParseInt(value);
    }
    NoteDefault(section, key, std::to_string(defaultValue));
    return defaultValue;
}

double CProfile::GetDouble(const std::string& section, const std::string& key,
                           double defaultValue) {
    const std::string value = FindValue(section, key);
    if (!value.empty()) {
        // Likewise, a value strtod cannot read gives 0.0, not the default.
        return ParseDouble(value);
    }
    NoteDefault(section, key, FormatDouble(defaultValue));
    return defaultValue;
}

std::uint32_t CProfile::GetColor(const std::string& section, const std::string& key,
                                 std::uint32_t defaultValue) {
    // The "-" default is too short to be a colour, so a missing key returns defaultValue but
    // stores "-" in the store, not the colour.
    const std::string text = GetString(section, key, "-");
    // Count characters, not bytes, so a non-ASCII letter is one character.
    std::vector<std::string_view> chars;
    const std::string_view all(text);
    for (std::size_t i = 0; i < all.size();) {
        std::size_t next = i + 1;
        // UTF-8 continuation bytes (10xxxxxx) join the byte before them, so "é" counts as one
        // character.
        while (next < all.size() && (static_cast<unsigned char>(all[next]) & 0xC0) == 0x80) {
            ++next;
        }
        chars.push_back(all.substr(i, next - i));
        i = next;
    }
    // Seven characters are needed, one before the six digits. That first character is not checked,
    // so "#FF0000" and "xFF0000" both read as red.
    if (chars.size() < 7) {
        return defaultValue;
    }
    // The last six characters are RRGGBB. A pair that is not two hex digits
    // contributes 0: a damaged component goes dark instead of taking a guessed value.
    const std::size_t at = chars.size() - 6;
    auto component = [&](std::size_t offset) -> std::uint32_t {
        const int high = HexDigit(chars[at + offset]);
        const int low = HexDigit(chars[at + offset + 1]);
        if (high < 0 || low < 0) {
            return 0;
        }
        return static_cast<std::uint32_t>(high * 16 + low);
    };
    // For "#1A2B3C", red 0x1A goes in the low byte, green 0x2B in the next and blue 0x3C in the
    // third, giving 0x3C2B1A.
    return component(0) | component(2) << 8 | component(4) << 16;
}

bool CProfile::SetString(const std::string& section, const std::string& key,
                         const std::string& value) {
    // Only the first matching entry changes; later duplicates keep their old values.
    if (CProfileItem* item = FindItem(section, key)) {
        item->value = value;
    } else if (m_bAddMissingOnWrite) {
        AddEntry(section, key, value);
    }
    // Returns true in every case, also when the key is missing, m_bAddMissingOnWrite is off and
    // nothing is stored.
    return true;
}

bool CProfile::SetInt(const std::string& section, const std::string& key, std::int32_t value) {
    return SetString(section, key, std::to_string(value));
}

bool CProfile::SetDouble(const std::string& section, const std::string& key, double value) {
    // Stored with six decimals, the same format GetDouble records for defaults.
    return SetString(section, key, FormatDouble(value));
}

void CProfile::RemoveKey(const std::string& section, const std::string& key) {
    // Removes only the first match, the one lookups return; a duplicate behind it then becomes the
    // visible entry.
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (EqualsNoCase((*it)->section, section) && EqualsNoCase((*it)->key, key)) {
            m_items.erase(it);
            return;
        }
    }
}

void CProfile::RemoveSection(const std::string& section) {
    // Walks backwards so that erasing index i does not shift the items still to be checked.
    for (std::size_t i = m_items.size(); i-- > 0;) {
        if (EqualsNoCase(m_items[i]->section, section)) {
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

std::string CProfile::DumpRange(int first, int last) const {
    const int count = static_cast<int>(m_items.size());
    if (count == 0) {
        return {};
    }
    // first is clamped into the list, and a negative or too large last means the end. With 5
    // items, DumpRange(-3, 9) lists 000 to 004; if last is below first, nothing is listed.
    first = std::clamp(first, 0, count - 1);
    if (last < 0 || last > count - 1) {
        last = count - 1;
    }
    std::string text;
    for (int i = first; i <= last; ++i) {
        const CProfileItem& item = *m_items[static_cast<std::size_t>(i)];
        char number[16];
        // The index is padded to at least three digits.
        std::snprintf(number, sizeof number, "%03d", i);
        text += number;
        text += "\t" + item.section + " / " + item.key + " = '" + item.value + "'\t\n";
    }
    return text;
}

std::string CProfile::DumpSection(const std::string& section) const {
    std::string text = "Contents of section: " + section + "\n" + std::string(49, '-') + "\t\n";
    for (const auto& item : m_items) {
        if (EqualsNoCase(item->section, section)) {
            text += item->key + " = '" + item->value + "'\t\n";
        }
    }
    return text;
}

void CProfile::AddEntry(const std::string& section, const std::string& key,
                        const std::string& value) {
    // Nothing checks for an existing entry, so a duplicate lands behind it and stays hidden from
    // lookups.
    m_items.push_back(std::make_unique<CProfileItem>(section, key, value));
}

std::string CProfile::FindValue(const std::string& section, const std::string& key) const {
    const CProfileItem* item = FindItem(section, key);
    return item ? item->value : std::string();
}

// A linear scan in insertion order; the first entry that matches both names wins.
CProfileItem* CProfile::FindItem(const std::string& section, const std::string& key) const {
    for (const auto& item : m_items) {
        if (EqualsNoCase(item->section, section) && EqualsNoCase(item->key, key)) {
            return item.get();
        }
    }
    return nullptr;
}

// Records a default that a read fell back to. Only a key without any entry gets one:
// appending behind an entry whose value is empty would add another entry on every
// read of that key, since the empty first entry keeps being found.
void CProfile::NoteDefault(const std::string& section, const std::string& key,
                           const std::string& text) {
    if (m_bAddMissingOnRead && !FindItem(section, key)) {
        AddEntry(section, key, text);
    }
}

std::string CProfile::ResolvePath(const std::string& name) {
    const fs::path exe(ProgramPath());
    std::string programFolder = exe.parent_path().string();
    if (programFolder.empty()) {
        // An executable path with no folder gives "./".
        programFolder = ".";
    }
    if (programFolder.back() != '/') {
        programFolder += '/';
    }
    const std::string exeBase = exe.stem().string();

    // Only '/' separates folders. A missing or nonexistent folder part is replaced by the program
    // folder, so "nosuchdir/a.xml" becomes the program folder plus "a.xml".
    const std::size_t slash = name.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? name : name.substr(slash + 1);

    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec)) {
        dir = programFolder;
    }
    // Both kinds of folder end in "/" here, the root "/" included.
    if (file.empty()) {
        // An empty name, or one ending in '/', gives the executable's stem plus ".xml"; for
        // "/opt/app/prog" that is "prog.xml".
        file = exeBase + ".xml";
    } else if (file.rfind('.') == 0) {
        // Only an extension, such as ".xml": the program's name goes in front.
        file = exeBase + file;
    }
    return dir + file;
}

void CProfile::SetProgramPath(const std::string& exePath) {
    ProgramPathSetting() = exePath;
}

std::string CProfile::ProgramPath() {
    if (!ProgramPathSetting().empty()) {
        return ProgramPathSetting();
    }
    std::error_code ec;
    // On Linux this symlink points to the running executable.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        return exe.string();
    }
    // Without /proc, name the program after itself in the current directory.
    const fs::path cwd = fs::current_path(ec);
    return ((ec ? fs::path(".") : cwd) / "zorvane").string();
}
