/*
 * Splits a command text into words in one pass from left to right. Characters collect in `word`,
 * which is pushed when a blank follows or the text ends. Quoted and unquoted pieces that touch
 * join into one word, so say 'a b'"c" gives say and "a bc".
 */
#include "platform/commandsplitter.h"

namespace {
bool IsBlank(char c) {
    // A carriage return counts too: command texts may come from documents
    // written with CR LF line ends.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool EscapableInDoubleQuotes(char c) {
    return c == '"' || c == '\\' || c == '$' || c == '`';
}
}  // namespace

std::optional<std::vector<std::string>> SplitCommandLine(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // A word can be empty ('' or ""), so being inside one is tracked apart
    // from the word's length.
    bool inWord = false;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (IsBlank(c)) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
            ++i;
        } else if (c == '\'') {
            // Single quotes allow no escapes: the word takes everything up to the next quote, and
            // '' alone yields an empty word.
            const size_t close = text.find('\'', i + 1);
            if (close == std::string::npos) {
                return std::nullopt;
            }
            word.append(text, i + 1, close - i - 1);
            inWord = true;
            i = close + 1;
        } else if (c == '"') {
            inWord = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char d = text[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // A backslash before any other character stays in the word together with that
                // character: "a\b" gives a\b.
                if (d == '\\' && i + 1 < n && EscapableInDoubleQuotes(text[i + 1])) {
                    word.push_back(text[i + 1]);
                    i += 2;
                } else if (d == '\\' && i + 1 < n && text[i + 1] == '\n') {
                    i += 2;  // line continuation
                } else {
                    word.push_back(d);
                    ++i;
                }
            }
            // Also reached when the text ends inside quotes right after a backslash, which was
            // kept as a literal.
            if (!closed) {
                return std::nullopt;
            }
        } else if (c == '\\') {
            // A backslash as the last character has nothing to take.
            if (i + 1 >= n) {
                return std::nullopt;
            }
            if (text[i + 1] != '\n') {  // backslash-newline continues the line
                word.push_back(text[i + 1]);
                inWord = true;
            }
            i += 2;
        } else {
            word.push_back(c);
            inWord = true;
            ++i;
        }
    }
    // A text of blanks only, or an empty text, gives an empty list, not nullopt.
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}
