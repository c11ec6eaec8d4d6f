#pragma once

#include <string>

// What the speech library says for a time of day, as text for espeak-ng.
// language is the interface language: 0 Russian, 1 English, 2 Ukrainian;
// anything else is English. hour 0..23, minute 0..59.
//
// Numbers stay digits, which espeak-ng reads well in all three languages,
// except the feminine "one" and "two" that Russian minutes and Ukrainian
// hours and minutes need: espeak-ng always reads a lone 1 or 2 as masculine.
std::string TimePhrase(int language, int hour, int minute);

// The espeak-ng voice for the interface language: "ru", "en" or "uk".
const char* VoiceName(int language);
