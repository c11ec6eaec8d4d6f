#pragma once

#include <string>

#include "platform/speech.h"

// Speaks through the speech library: loads it, calls its Speak export with no
// arguments and unloads it again on every call, so a library installed or
// removed while the program runs is picked up. A missing library or export is
// silently ignored.
//
// The library is found by the system's library search first, then in the
// program's own folder. It reads the interface language from the environment
// variable ZORVANE_LANGUAGE, which Speak() sets before the call.
class SpeechLibrary final : public Speech {
public:
    static constexpr const char* kFileName = "libRussi.so";

    // language: the interface language, 0 Russian, 1 English, 2 Ukrainian.
    // ownFolder: the folder searched after the system search; empty means
    // the folder of the running program.
    explicit SpeechLibrary(int language, std::string ownFolder = {},
                           std::string fileName = kFileName);

    void SetLanguage(int language) { m_language = language; }

    // True when the library and its Speak export were found and called.
    bool Speak() override;

private:
    void* Load() const;

    int m_language;
    std::string m_ownFolder;
    std::string m_fileName;
};
