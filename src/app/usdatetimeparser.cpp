#include "app/usdatetimeparser.h"

#include <string_view>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_pos == m_text.size(); }
    bool Peek(char c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }

    bool Eat(char c) {
        if (!Peek(c)) {
            return false;
        }
        ++m_pos;
        return true;
    }

    int SkipBlanks() {
        int n = 0;
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos])) {
            ++m_pos;
            ++n;
        }
        return n;
    }

    // Up to maxDigits digits; the number of digits read (0 when none).
    int Number(int maxDigits, int& value) {
        int n = 0;
        value = 0;
        while (n < maxDigits && m_pos < m_text.size() && IsDigit(m_text[m_pos])) {
            value = value * 10 + (m_text[m_pos] - '0');
            ++m_pos;
            ++n;
        }
        return n;
    }

    // "AM" or "PM" in any case: 0 none, 1 AM, 2 PM.
    int Meridiem() {
        if (m_text.size() - m_pos < 2 || Upper(m_text[m_pos + 1]) != 'M') {
            return 0;
        }
        const char c = Upper(m_text[m_pos]);
        if (c != 'A' && c != 'P') {
            return 0;
        }
        m_pos += 2;
        return c == 'A' ? 1 : 2;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

struct Clock {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

bool ParseDate(Scanner& in, int& year, int& month, int& day) {
    if (in.Number(2, month) == 0 || !in.Eat('/') || in.Number(2, day) == 0 || !in.Eat('/')) {
        return false;
    }
    const int digits = in.Number(4, year);
    if (digits == 2) {
        year += year < 30 ? 2000 : 1900;
    } else if (digits < 2) {
        return false;
    }
    // Three and four digits are the year itself, so every date the program can
    // hold reads back as written ("%Y" does not pad years before 1000).
    return true;
}

bool ParseTime(Scanner& in, Clock& out) {
    if (in.Number(2, out.hour) == 0 || !in.Eat(':') || in.Number(2, out.minute) == 0) {
        return false;
    }
    if (in.Eat(':') && in.Number(2, out.second) == 0) {
        return false;
    }
    in.SkipBlanks();
    const int meridiem = in.Meridiem();
    if (meridiem != 0) {
        if (out.hour < 1 || out.hour > 12) {
            return false;
        }
        out.hour = out.hour % 12 + (meridiem == 2 ? 12 : 0);
    }
    // Range checks of the fields are left to DateTime.
    return true;
}

}  // namespace

DateTime ParseUsDateTime(const std::string& text) {
    std::string_view view(text);
    while (!view.empty() && IsBlank(view.front())) {
        view.remove_prefix(1);
    }
    while (!view.empty() && IsBlank(view.back())) {
        view.remove_suffix(1);
    }

    Scanner in(view);
    // A time alone falls on day zero of the calendar.
    int year = 1899, month = 12, day = 30;
    Clock clock;
    if (view.find('/') != std::string_view::npos) {
        if (!ParseDate(in, year, month, day)) {
            return DateTime::MakeInvalid();
        }
        if (!in.AtEnd() && (in.SkipBlanks() == 0 || !ParseTime(in, clock))) {
            return DateTime::MakeInvalid();
        }
    } else if (!ParseTime(in, clock)) {
        return DateTime::MakeInvalid();
    }
    if (!in.AtEnd()) {
        return DateTime::MakeInvalid();
    }
    return DateTime(year, month, day, clock.hour, clock.minute, clock.second);
}
