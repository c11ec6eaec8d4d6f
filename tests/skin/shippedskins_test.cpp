// The skins that ship with the program: each loads, sets every key a skin
// has, and names a clock face that the clock can use.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <QImage>

#include "desktop/dibimage.h"
#include "skin/analogclocklook.h"
#include "skin/profile.h"

namespace fs = std::filesystem;

namespace {

// Resource root, taken from the ZRV_RES_DIR macro at build time; both tests resolve skin files,
// the default face and skin-relative face names against it.
const fs::path kRes = ZRV_RES_DIR;

// One profile section and the keys for which every shipped skin must give a non-empty value.
struct Section {
    const char* name;
    std::vector<const char*> keys;
};

// Built once on first call and returned by reference. The colour check below picks keys by name,
// so any key added here that contains Color or Background, or starts with cl, must hold a #RRGGBB
// value in every skin.
const std::vector<Section>& SkinKeys() {
    static const std::vector<Section> keys = {
        {"General", {"Name", "Author", "Description", "Version"}},
        {"UI", {"CaptionColor", "DarkBackground1", "LightBackground1"}},
        {"AnalogClock",
         {"HandsColor", "MinuteHandColor", "SecondHandsColor", "IsSecondPresent", "IsDatePresent",
          "DateX", "DateY", "HandType", "Is3DHands", "SecondSize", "MinuteSize", "HourSize",
          "DateColor"}},
        {"Calendar",
         {"clBackground", "clBackground1", "clButtonShadow", "clButtonHighlight", "clFree",
          "clFreeDimmed", "clAnniversary", "clAnniversaryDimmed", "clDimmed", "clText",
          "clHighLightText", "clWeekendBrush", "clSelectedBrush", "clDimmedBrush", "clNotesFrame",
          "clDaysColor"}},
        {"Lists",
         {"DialogBackground", "ListBackground", "HighlightBackground", "TextColor",
          "TextHighlightColor"}},
    };
    return keys;
}

// The top-level skin.xml comes first, then each .xml file directly inside Skins. Subfolders are
// not searched, and the order of the folder's files is whatever the file system gives.
// std::filesystem::directory_iterator throws if the folder is missing, which fails the test.
std::vector<fs::path> ShippedSkins() {
    std::vector<fs::path> skins{kRes / "skin.xml"};
    for (const auto& entry : fs::directory_iterator(kRes / "Skins")) {
        if (entry.path().extension() == ".xml") {
            skins.push_back(entry.path());
        }
    }
    return skins;
}

// QRgb keeps alpha in the top byte, so the mask drops it and only red, green and blue are compared
// with magenta.
bool IsMagenta(QRgb pixel) {
    return (pixel & 0xFFFFFF) == 0xFF00FF;
}

}  // namespace

// Each skin is loaded into a fresh CProfile and checked key by key; SCOPED_TRACE tags every
// failure with the file path.
TEST(ShippedSkins, EverySkinLoadsWithEveryKey) {
    const auto skins = ShippedSkins();
    // The default skin plus at least two from the Skins folder.
    ASSERT_GE(skins.size(), 3u);
    for (const fs::path& path : skins) {
        SCOPED_TRACE(path.string());
        CProfile store;
        store.m_bSaveOnDestroy = false;
        ASSERT_TRUE(store.Load(path.string())) << store.LastError();
        EXPECT_EQ(store.FileName(), path.string());
        for (const Section& section : SkinKeys()) {
            for (const char* key : section.keys) {
                const std::string value = store.FindValue(section.name, key);
                EXPECT_FALSE(value.empty()) << section.name << "/" << key;
                // Colours are written #RRGGBB.
                if (std::string(key).find("Color") != std::string::npos ||
                    std::string(key).rfind("cl", 0) == 0 ||
                    std::string(key).find("Background") != std::string::npos) {
                    // Example: DarkBackground1 matches on Background, and clDaysColor matches on
                    // both cl and Color; either way the value needs exactly seven characters.
                    EXPECT_EQ(value.size(), 7u) << section.name << "/" << key;
                    EXPECT_EQ(value[0], '#') << section.name << "/" << key;
                }
            }
        }
        // The hand lengths as written are the lengths drawn.
        const AnalogClockLook look = ReadAnalogClockLook(store);
        // Each hand size produced by ReadAnalogClockLook must equal the integer stored in the
        // file. The default of 0 would only show for an absent key, which the loop above already
        // fails.
        EXPECT_EQ(look.secondSize, store.GetInt("AnalogClock", "SecondSize", 0));
        EXPECT_EQ(look.minuteSize, store.GetInt("AnalogClock", "MinuteSize", 0));
        EXPECT_EQ(look.hourSize, store.GetInt("AnalogClock", "HourSize", 0));
    }
}

// Every face must be 164 by 164, magenta outside an inscribed circle and not magenta inside it.
// Worked: (20,20) lies about 88 pixels from the centre (82,82), past the radius of 82, so it must
// be magenta, while (82,2) lies 80 away and must not be. Across all skins, hand types 1 and 2 must
// both occur, and at least one skin must show the date.
TEST(ShippedSkins, FacesAreRoundAndHoldTheirDayWindow) {
    std::set<int> handTypes;
    int withDate = 0;
    for (const fs::path& path : ShippedSkins()) {
        SCOPED_TRACE(path.string());
        CProfile store;
        store.m_bSaveOnDestroy = false;
        ASSERT_TRUE(store.Load(path.string())) << store.LastError();
        const AnalogClockLook look = ReadAnalogClockLook(store);
        handTypes.insert(look.handType);
        // Skins that name no face are checked against the default face in the clock folder.
        fs::path face = kRes / "clock" / "face143.bmp";
        if (!look.face.empty()) {
            // Faces are named from the program's home folder, where the
            // Skins folder is copied to.
            face = kRes / look.face;
            // rfind from position 0 only tests the prefix; a name such as Skins/x.bmp gives 0.
            EXPECT_EQ(look.face.rfind("Skins/", 0), 0u) << look.face;
        }
        CDibImage dib;
        ASSERT_TRUE(dib.Load(face.string(), DibData::Bmp)) << face << ": " << dib.LastError();
        const QImage image = dib.ToQImage();
        ASSERT_EQ(image.size(), QSize(164, 164));
        for (const QPoint corner : {QPoint(0, 0), QPoint(163, 0), QPoint(0, 163), QPoint(163, 163),
                                    QPoint(20, 20), QPoint(143, 143)}) {
            EXPECT_TRUE(IsMagenta(image.pixel(corner))) << corner.x() << "," << corner.y();
        }
        for (const QPoint inside :
             {QPoint(82, 82), QPoint(82, 2), QPoint(2, 82), QPoint(161, 82), QPoint(82, 161)}) {
            EXPECT_FALSE(IsMagenta(image.pixel(inside))) << inside.x() << "," << inside.y();
        }
        if (look.datePresent) {
            ++withDate;
            // Room for two digits, all of it on the face.
            for (int y = look.dateY; y < look.dateY + 14; ++y) {
                for (int x = look.dateX; x < look.dateX + 18; ++x) {
                    // valid is asserted first so that a window reaching past the image fails
                    // plainly instead of reading pixels off the image. Example: dateX 120 needs
                    // columns 120 to 137, all below 164.
                    ASSERT_TRUE(image.valid(x, y)) << x << "," << y;
                    EXPECT_FALSE(IsMagenta(image.pixel(x, y))) << x << "," << y;
                }
            }
        }
    }
    // The set gathers every hand type seen; 1 and 2 must both be in it, and other values are
    // allowed as well.
    EXPECT_TRUE(handTypes.count(1) == 1 && handTypes.count(2) == 1);
    EXPECT_GE(withDate, 1);
}
