#pragma once

#include <string>
#include <string_view>

class CAlarmDoc;
class CodePage;

// Reading and writing *.alr files. Loading never empties the open document
// on a bad file, and saving never leaves a half-written one.
class DocumentFile {
public:
    struct Result {
        bool ok = true;
        std::string message;  // for the user: names the file and what went wrong
    };

    static std::string ToBytes(const CAlarmDoc& doc, const CodePage& codePage);
    // Parses into a fresh document and swaps it into `doc` only on success.
    static Result FromBytes(std::string_view bytes, const CodePage& codePage, CAlarmDoc& doc,
                            const std::string& name);

    static Result Load(const std::string& path, const CodePage& codePage, CAlarmDoc& doc);
    // Clears the modified flag on success.
    static Result Save(const std::string& path, const CodePage& codePage, CAlarmDoc& doc);

    // Writes a temporary file beside `path` and renames it over `path`.
    static Result WriteAtomically(const std::string& path, std::string_view bytes);
};
