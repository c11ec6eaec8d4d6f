#pragma once

#include <string>

#include "model/datetime.h"

// A sticker painted into the wallpaper: which sticker skin, the text it shows
// and the moment it goes away.
struct ActiveSticker {
    std::string skin;
    std::string text;
    DateTime expiry;

    bool operator==(const ActiveSticker& o) const {
        return skin == o.skin && text == o.text && expiry.SameAs(o.expiry);
    }
};
