/*
 * Sets the wallpaper by first copying the picture into a snapshot, then writing the placement and
 * the picture's location into the desktop's GSettings schema, with one gsettings run per key. Each
 * value is quoted as GVariant string text before it is passed on. If a required key fails, the new
 * snapshot is discarded; on success the other snapshots are removed.
 */
#include "platform/gsettingswallpapersetter.h"

#include <QString>
#include <QUrl>

#include "platform/wallpapercommand.h"
#include "platform/wallpapersnapshot.h"

// Style 0 centres and 1 tiles; every other value, negative ones included, stretches.
const char* GsettingsWallpaperSetter::PictureOptions(int style) {
    switch (style) {
        case 0:
            return "centered";
        case 1:
            return "wallpaper";
        default:
            return "stretched";
    }
}

bool GsettingsWallpaperSetter::Set(const std::string& schema, const std::string& key,
                                   const std::string& value, std::string* error) const {
    // Each key costs one separate gsettings process, bounded by m_timeoutMs.
    return RunWallpaperCommand("gsettings", {"set", schema, key, value}, m_timeoutMs, nullptr,
                               error);
}

namespace {

// A value as GVariant text. gsettings would take bare text that does not
// parse as a GVariant for a string, but a path that happens to parse (one
// like "'a'" or "[1]") would go in as something else or be refused.
std::string VariantString(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // A quote or backslash gets a backslash so it cannot end the string early: it's becomes
        // 'it\'s'.
        if (c == '\'' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    out += '\'';
    return out;
}

}  // namespace

bool GsettingsWallpaperSetter::Apply(const std::string& bmpPath, int style, std::string* error) {
    WallpaperSnapshot snapshot;
    // Nothing is written to GSettings when the copy cannot be made.
    if (!snapshot.Take(bmpPath, error)) {
        return false;
    }
    const std::string options = VariantString(PictureOptions(style));
    const std::string uri =
        VariantString(QUrl::fromLocalFile(QString::fromStdString(snapshot.Path()))
                          .toString(QUrl::FullyEncoded)
                          .toStdString());
    bool ok = false;
    switch (m_desktop) {
        case Desktop::Gnome: {
            const std::string schema = "org.gnome.desktop.background";
            // && stops at the first failure, so picture-uri is not written when picture-options
            // fails, and error keeps that first failure.
            ok = Set(schema, "picture-options", options, error) &&
                 Set(schema, "picture-uri", uri, error);
            if (ok) {
                // Only GNOME 42 and later have the key; older ones show
                // picture-uri in both styles.
                Set(schema, "picture-uri-dark", uri, nullptr);
            }
            break;
        }
        case Desktop::Cinnamon: {
            const std::string schema = "org.cinnamon.desktop.background";
            ok = Set(schema, "picture-options", options, error) &&
                 Set(schema, "picture-uri", uri, error);
            break;
        }
        case Desktop::Mate: {
            const std::string schema = "org.mate.background";
            ok = Set(schema, "picture-options", options, error) &&
                 Set(schema, "picture-filename", VariantString(snapshot.Path()), error);
            break;
        }
    }
    if (!ok) {
        snapshot.Discard();
        return false;
    }
    // Other snapshots go only once every required key is set; on failure the new copy is discarded
    // instead and the others stay.
    snapshot.RemoveOthers();
    return true;
}
