#include "interchange/calendarlines.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "interchange/importprogress.h"

namespace {

// Progress is told, and a cancel seen, after each this many bytes.
constexpr size_t kStepBytes = size_t{1} << 20;

// Whether the line is the property `name` (BEGIN or END) as libical tells
// it: the name is what comes before the first ';' or ':', in any case.
bool IsProperty(std::string_view line, std::string_view name) {
    if (line.size() <= name.size() || (line[name.size()] != ':' && line[name.size()] != ';')) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != name[i]) {
            return false;
        }
    }
    return true;
}

// Counts the joined lines and how deep their components nest.
class LineLimits {
public:
    // The joined line that began on the file's line `fileLine`; false, with
    // the reason, when it breaks a limit.
    bool Check(std::string_view line, size_t fileLine, std::string& error) {
        if (IsProperty(line, "BEGIN")) {
            if (++m_depth > CalendarLines::kMaxNesting) {
                error = "damaged iCalendar data: components nested more than " +
                        std::to_string(CalendarLines::kMaxNesting) + " deep (the BEGIN on line " +
                        std::to_string(fileLine) + ")";
                return false;
            }
        } else if (IsProperty(line, "END") && m_depth > 0) {
            --m_depth;
        }
        if (++m_lines > CalendarLines::kMaxLines) {
            error = "too large for a calendar (over " + std::to_string(CalendarLines::kMaxLines) +
                    " lines)";
            return false;
        }
        return true;
    }

private:
    int m_depth = 0;
    size_t m_lines = 0;
};

// Where a line cut at `end` may end: not inside a character's bytes, and
// not after a lone backslash, which would escape the line's end.
size_t WholeEnd(const char* line, size_t end) {
    size_t back = 0;
    while (back < 3 && back < end &&
           (static_cast<unsigned char>(line[end - 1 - back]) & 0xC0) == 0x80) {
        ++back;
    }
    if (back < end && (static_cast<unsigned char>(line[end - 1 - back]) & 0xC0) == 0xC0) {
        const unsigned char lead = static_cast<unsigned char>(line[end - 1 - back]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (back + 1 < length) {
            end -= back + 1;  // the character does not end here
        }
    }
    size_t backslashes = 0;
    while (backslashes < end && line[end - 1 - backslashes] == '\\') {
        ++backslashes;
    }
    return backslashes % 2 == 1 ? end - 1 : end;
}

}  // namespace

bool CalendarLines::Unfold(std::string& text, ImportProgress& progress, std::string& error) {
    if (text.size() > kMaxSize) {
        error = "too large for a calendar (over " + std::to_string(kMaxSize >> 20) + " MiB)";
        return false;
    }
    // Joining only ever shortens the text, so it is written over itself.
    char* const data = text.data();
    const size_t size = text.size();
    LineLimits limits;
    size_t in = 0;
    size_t out = 0;
    size_t lineStart = 0;  // where the joined line being written begins
    size_t fileLine = 1;   // the file's line it began on
    size_t fileLines = 1;  // the file's lines begun so far
    size_t nextStep = kStepBytes;
    bool cut = false;  // the joined line being written is cut: the rest is skipped
    while (in < size) {
        if (in >= nextStep) {
            nextStep = in + kStepBytes;
            if (!progress.Advance(in, size)) {
                error = "cancelled";
                return false;
            }
        }
        const void* feed = std::memchr(data + in, '\n', size - in);
        const size_t end =
            feed != nullptr ? static_cast<size_t>(static_cast<const char*>(feed) - data) : size;
        if (!cut) {
            size_t take = end - in;
            if (out - lineStart + take > kMaxLineLength) {
                take = kMaxLineLength - (out - lineStart);
                cut = true;
            }
            std::memmove(data + out, data + in, take);
            out += take;
            if (cut) {
                out = lineStart + WholeEnd(data + lineStart, out - lineStart);
            }
        }
        if (feed == nullptr) {
            break;
        }
        ++fileLines;
        if (end + 1 < size && (data[end + 1] == ' ' || data[end + 1] == '\t')) {
            // A folded line: the break, the carriage return before it and
            // one blank go.
            if (!cut && out > lineStart && data[out - 1] == '\r') {
                --out;
            }
            in = end + 2;
            continue;
        }
        cut = false;
        data[out++] = '\n';
        in = end + 1;
        if (!limits.Check(std::string_view(data + lineStart, out - lineStart), fileLine, error)) {
            return false;
        }
        lineStart = out;
        fileLine = fileLines;
    }
    // A last line without a line feed is read too.
    if (out > lineStart &&
        !limits.Check(std::string_view(data + lineStart, out - lineStart), fileLine, error)) {
        return false;
    }
    text.resize(out);
    return true;
}
