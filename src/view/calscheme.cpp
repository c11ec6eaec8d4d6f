/*
 * Builds the calendar's colour set, either from the system colours alone for use before any skin,
 * or from a skin's Calendar section. Initial leaves the day-off, anniversary and dimmed colours at
 * the struct's own initializers, while FromSkin gives every key an explicit fallback. The button
 * highlight is read apart, since CalScheme has no field for it.
 */
#include "view/calscheme.h"

#include "skin/profile.h"

namespace {
const char* const kSection = "Calendar";
}  // namespace

CalScheme CalScheme::Initial(const SystemColors& system) {
    CalScheme s;
    s.clBackground = system.buttonFace;
    s.clBackground1 = system.buttonFace;
    s.clText = system.windowText;
    s.clHighLightText = system.highlightText;
    s.clWeekendBrush = system.buttonFace;
    s.clSelectedBrush = system.highlight;
    s.clDimmedBrush = system.buttonFace;
    // These three have no value of their own before a skin; the skin
    // defaults keep frames and the header visible instead of black-on-black.
    s.clButtonShadow = system.buttonShadow;
    s.clNotesFrame = system.highlight;
    s.clDaysColor = system.windowText;
    return s;
}

CalScheme CalScheme::FromSkin(CProfile& store, const SystemColors& system) {
    auto color = [&store](const char* key, std::uint32_t fallback) {
        // Every key is read from the Calendar section; the fallback is used when the skin lacks
        // the key.
        return store.GetColor(kSection, key, fallback);
    };
    CalScheme s;
    // These fallbacks are the skin defaults, not those of Initial. For example, a skin without
    // clSelectedBrush fills the selected day with the button face rather than the highlight
    // colour.
    s.clBackground = color("clBackground", system.buttonFace);
    s.clBackground1 = color("clBackground1", system.buttonFace);
    s.clButtonShadow = color("clButtonShadow", system.buttonShadow);
    s.clFree = color("clFree", 0x785ADC);
    s.clFreeDimmed = color("clFreeDimmed", 0x785A96);
    s.clAnniversary = color("clAnniversary", 0x008000);
    s.clAnniversaryDimmed = color("clAnniversaryDimmed", 0x508050);
    s.clDimmed = color("clDimmed", 0x808080);
    s.clText = color("clText", system.windowText);
    s.clHighLightText = color("clHighLightText", system.windowText);
    s.clWeekendBrush = color("clWeekendBrush", system.buttonFace);
    s.clSelectedBrush = color("clSelectedBrush", system.buttonFace);
    s.clDimmedBrush = color("clDimmedBrush", system.buttonFace);
    s.clNotesFrame = color("clNotesFrame", system.highlight);
    s.clDaysColor = color("clDaysColor", system.windowText);
    return s;
}

std::uint32_t CalScheme::ButtonHighlightFromSkin(CProfile& store, const SystemColors& system) {
    // Falls back to the system button highlight when the skin does not set it.
    return store.GetColor(kSection, "clButtonHighlight", system.buttonHighlight);
}
