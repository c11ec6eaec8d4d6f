// Feeds arbitrary bytes to the profile parser, then reads and writes what it made.
#include <cstddef>
#include <cstdint>

#include "skin/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CProfile profile;
    profile.m_bSaveOnDestroy = false;
    if (!profile.LoadFromBuffer(data, size)) {
        return 0;
    }
    // Read every entry the way skins do, which also appends defaults for reads
    // that fall back, then write the result out and parse it again.
    const size_t count = profile.Items().size();
    for (size_t i = 0; i < count; ++i) {
        const std::string section = profile.Items()[i]->section;
        const std::string key = profile.Items()[i]->key;
        profile.GetString(section, key, "");
        profile.GetInt(section, key, 7);
        profile.GetDouble(section, key, 0.5);
        profile.GetColor(section, key, 0xA0A0A0);
    }
    profile.GetInt("AnalogClock", "DateX", 76);
    profile.GetColor("Calendar", "clFree", 0);
    profile.DumpRange(-1, static_cast<int>(count));
    if (count > 0) {
        profile.DumpSection(profile.Items()[0]->section);
    }
    if (const auto text = profile.ToXml()) {
        CProfile again;
        again.m_bSaveOnDestroy = false;
        // What the store writes must read back.
        if (!again.LoadFromBuffer(text->data(), text->size())) {
            __builtin_trap();
        }
    }
    return 0;
}
