/*
 * Sets the Xfce wallpaper by running xfconf-query on the xfce4-desktop channel. Apply lists the
 * channel and picks every backdrop last-image property, or the first monitor's when the listing
 * has none. It then takes a fresh snapshot of the picture. For each property it sets the sibling
 * image-style first and then the image path. Older snapshots are removed only after every property
 * has been set.
 */
#include "platform/xfconfwallpapersetter.h"

#include <sstream>

#include "platform/wallpapercommand.h"
#include "platform/wallpapersnapshot.h"

namespace {

const char kChannel[] = "xfce4-desktop";
const char kImageKey[] = "last-image";
const char kStyleKey[] = "image-style";
// This is used when the listing holds no last-image property at all.
const char kFirstBackdrop[] = "/backdrop/screen0/monitor0/workspace0/last-image";

}  // namespace

// Maps the changer's styles to Xfce's numbers: 0 becomes 1, 1 becomes 2, and anything else becomes
// 3.
int XfconfWallpaperSetter::ImageStyle(int style) {
    switch (style) {
        case 0:
            return 1;  // centred
        case 1:
            return 2;  // tiled
        default:
            return 3;  // stretched
    }
}

std::vector<std::string> XfconfWallpaperSetter::ImageProperties(const std::string& listing) {
    const std::string tail = std::string("/") + kImageKey;
    std::vector<std::string> properties;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        // Trailing carriage returns and spaces are trimmed so that the suffix test below still
        // matches.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.pop_back();
        }
        // "/backdrop/screen0/monitor0/workspace0/last-image" matches here, while
        // "/backdrop/screen0/monitor0/image-path" does not.
        if (line.rfind("/backdrop/", 0) == 0 && line.size() > tail.size() &&
            line.compare(line.size() - tail.size(), tail.size(), tail) == 0) {
            properties.push_back(line);
        }
    }
    return properties;
}

bool XfconfWallpaperSetter::Query(const std::vector<std::string>& args, std::string* output,
                                  std::string* error) const {
    // The channel options always come before the caller's arguments.
    std::vector<std::string> all{"-c", kChannel};
    all.insert(all.end(), args.begin(), args.end());
    return RunWallpaperCommand("xfconf-query", all, m_timeoutMs, output, error);
}

bool XfconfWallpaperSetter::Apply(const std::string& bmpPath, int style, std::string* error) {
    std::string listing;
    if (!Query({"-l"}, &listing, error)) {
        return false;
    }
    std::vector<std::string> properties = ImageProperties(listing);
    if (properties.empty()) {
        properties.push_back(kFirstBackdrop);
    }
    WallpaperSnapshot snapshot;
    if (!snapshot.Take(bmpPath, error)) {
        return false;
    }
    const std::string styleValue = std::to_string(ImageStyle(style));
    for (const std::string& property : properties) {
        // The trailing "last-image" is swapped for "image-style", so ".../workspace0/last-image"
        // becomes ".../workspace0/image-style".
        const std::string styleProperty =
            property.substr(0, property.size() - std::string(kImageKey).size()) + kStyleKey;
        // -n creates a property that is missing and sets one that exists.
        if (!Query({"-p", styleProperty, "-n", "-t", "int", "-s", styleValue}, nullptr, error) ||
            !Query({"-p", property, "-n", "-t", "string", "-s", snapshot.Path()}, nullptr, error)) {
            // The copy is deleted only when the first property fails, since nothing points at it
            // yet. After a later failure, earlier properties already name the copy, so it is kept
            // along with the older copies.
            if (&property == &properties.front()) {
                snapshot.Discard();
            }
            return false;
        }
    }
    // This runs only after every property names the new copy.
    snapshot.RemoveOthers();
    return true;
}
