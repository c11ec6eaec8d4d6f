#pragma once

#include <string>

class SkinCatalog;

// The notifier or sticker skin a reminder or a day note names. The stored
// name is a skin's own name, empty for no effect, or kDefault: the box was
// ticked and no skin chosen, which stands for the user's default skin at the
// moment the effect is shown, so choosing another default later counts too.
class EffectSkin {
public:
    // The name the editors have always written for a ticked box while the
    // user had chosen no default (the skin lists' own "no default"); such a
    // reminder meant to show something, so it takes the default as well.
    static constexpr const char* kDefault = "n/a";

    enum class Kind { Notifier, Sticker };

    static bool IsDefault(const std::string& stored) { return stored == kDefault; }

    // The default skin of a kind: the one chosen on its settings page, or
    // when none is chosen the first one installed; "" when none is installed.
    static std::string DefaultName(const SkinCatalog* skins, Kind kind);

    // The skin to show for a stored name: the name itself, or for kDefault
    // the default skin ("" when there is none). Without a catalog there is
    // nothing to look the default up in, and the name stays as stored.
    static std::string Resolve(const std::string& stored, const SkinCatalog* skins, Kind kind);
};
