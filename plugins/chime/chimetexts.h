#pragma once

#include <QLocale>

// The chime's own texts, UTF-8, in the language of the user's locale
// (English, Russian or Ukrainian; English for any other).
struct ChimeTexts {
    const char* title;
    const char* description;
    const char* hours;  // "%1": the hours
    const char* noHours;
    const char* sound;  // "%1": the sound file's name
    const char* bell;
    const char* soundLabel;
    const char* browseName;
    const char* browseDescription;
    const char* chooseTitle;
    const char* fileFilter;
    const char* play;
    const char* playDescription;
    const char* hoursGroup;
    const char* allHours;
    const char* noHour;
    const char* saveError;  // "%1": the reason

    static const ChimeTexts& For(QLocale::Language language);
    static const ChimeTexts& ForUser() { return For(QLocale().language()); }
};
