#include "alarm/effectskin.h"

#include "model/skincatalog.h"

std::string EffectSkin::DefaultName(const SkinCatalog* skins, Kind kind) {
    if (skins == nullptr) {
        return {};
    }
    const bool notifier = kind == Kind::Notifier;
    // The catalog answers kDefault itself when no skin is marked as default.
    std::string chosen =
        notifier ? skins->GetDefaultNotifierName() : skins->GetDefaultStickerName();
    if (!IsDefault(chosen)) {
        return chosen;
    }
    // A skin without a name of its own cannot be named by a reminder.
    for (const std::string& name : notifier ? skins->NotifierNames() : skins->StickerNames()) {
        if (!name.empty()) {
            return name;
        }
    }
    return {};
}

std::string EffectSkin::Resolve(const std::string& stored, const SkinCatalog* skins, Kind kind) {
    if (!IsDefault(stored) || skins == nullptr) {
        return stored;
    }
    return DefaultName(skins, kind);
}
