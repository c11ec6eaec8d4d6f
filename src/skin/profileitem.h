#pragma once

#include <string>
#include <utility>

// One entry of a profile: the section it belongs to, its key and its text value.
class CProfileItem {
public:
    CProfileItem() = default;
    CProfileItem(std::string sectionName, std::string keyName, std::string text)
        : section(std::move(sectionName)), key(std::move(keyName)), value(std::move(text)) {}

    std::string section;
    std::string key;
    std::string value;
};
