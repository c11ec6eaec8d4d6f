#pragma once

#include <string>
#include <vector>

// The installed notifier and sticker skins that go with the document: the
// document has them reloaded from their folders whenever it is made new or
// loaded, and asks them for the default names. The desktop layer implements it.
class SkinCatalog {
public:
    virtual ~SkinCatalog() = default;
    virtual void LoadNotifierSkins() = 0;
    virtual void LoadStickerSkins() = 0;
    virtual void DeleteAll() = 0;
    // The name of the first skin marked as the user's default, or "n/a".
    virtual std::string GetDefaultNotifierName() const = 0;
    virtual std::string GetDefaultStickerName() const = 0;
    // The skins' names in list order, for the editors' pickers.
    virtual std::vector<std::string> NotifierNames() const = 0;
    virtual std::vector<std::string> StickerNames() const = 0;
};
