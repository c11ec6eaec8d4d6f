#pragma once

#include <string>
#include <vector>

// The UIDs a document's records keep from one export or sync to the next,
// by record index; an empty entry (or one past the end) has none yet. They
// live beside the document, not in it: the document file has no room.
struct ItemUids {
    std::vector<std::string> reminders;
    std::vector<std::string> notes;

    static const std::string& At(const std::vector<std::string>& list, size_t index) {
        static const std::string kNone;
        return index < list.size() ? list[index] : kNone;
    }
};
