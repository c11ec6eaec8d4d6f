// TIFF pictures through the module loaded with the first one: found by its
// name or in a folder, it decodes a real TIFF into the caller's bitmap as
// ImageMagick reads it, and passes its own failures on; a module that is
// missing, not ours or of another build gives a clear reason and leaves the
// bitmap alone; the program's pictures go through it; and the program
// itself starts without libtiff and what it brings.
#include "desktop/loadedtiffdecoder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/dibimage.h"
#include "desktop/tiffmodule.h"
#include "filebytes.h"

namespace {

namespace fs = std::filesystem;

// A 12x8 LZW-compressed RGB picture: the fuzzing seed without the byte that
// picks its format there.
std::vector<uint8_t> Fixture() {
    const std::string seed = ReadBytes(ZRV_TEST_DATA "/corpus/libformats/tiff-lzw");
    return seed.empty() ? std::vector<uint8_t>()
                        : std::vector<uint8_t>(seed.begin() + 1, seed.end());
}

// The output of a command, or nothing when it fails.
std::string Output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

// ImageMagick's reading of `file` as red, green, blue bytes, top row first.
// (The plain "convert" on these machines is another program.)
std::string MagickPixels(const fs::path& file) {
    return Output("timeout 20 convert-im6.q16 '" + file.string() + "' -depth 8 rgb:- 2>/dev/null");
}

// The bitmap's pixels in the same order.
std::string Pixels(const DibData& dib) {
    std::string rgb;
    for (int32_t y = dib.height - 1; y >= 0; --y) {
        const uint8_t* row = dib.bits.data() + static_cast<size_t>(y) * dib.RowBytes();
        for (int32_t x = 0; x < dib.width; ++x) {
            const uint8_t* p = row + x * (dib.bitCount / 8);
            rgb.push_back(static_cast<char>(p[2]));
            rgb.push_back(static_cast<char>(p[1]));
            rgb.push_back(static_cast<char>(p[0]));
        }
    }
    return rgb;
}

class LoadedTiffDecoderTest : public ::testing::Test {
protected:
    LoadedTiffDecoderTest() {
        std::string pattern = (fs::temp_directory_path() / "zrv-tiff-module-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            m_dir = pattern;
        }
    }
    ~LoadedTiffDecoderTest() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    fs::path m_dir;
    const std::vector<uint8_t> m_tiff = Fixture();
};

TEST_F(LoadedTiffDecoderTest, LoadsOnFirstUseAndDecodesAsImageMagickReads) {
    ASSERT_FALSE(m_dir.empty());
    ASSERT_FALSE(m_tiff.empty());
    const fs::path picture = m_dir / "picture.tif";
    WriteBytes(picture, std::string(m_tiff.begin(), m_tiff.end()));
    const std::string expected = MagickPixels(picture);
    ASSERT_EQ(expected.size(), 12u * 8u * 3u);
    // A copy under a name of its own, so that only the folder can find it.
    const fs::path folder = m_dir / "modules";
    fs::create_directories(folder);
    fs::copy_file(fs::path(ZRV_TIFF_MODULE_DIR) / kTiffModuleFile, folder / "libzrvtiff-copy.so");
    struct Case {
        const char* what;
        std::string folder;
        std::string fileName;
    };
    const Case cases[] = {
        // The test's RUNPATH names the build's module folder, as the program's does.
        {"by its name, through the library search", "", LoadedTiffDecoder::kDefaultFile},
        {"from the folder", folder.string(), "libzrvtiff-copy.so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedTiffDecoder decoder(c.folder, c.fileName);
        EXPECT_FALSE(decoder.IsLoaded());
        DibData dib;
        std::string error;
        ASSERT_TRUE(decoder.Decode(m_tiff.data(), m_tiff.size(), dib, error)) << error;
        EXPECT_TRUE(decoder.IsLoaded());
        EXPECT_EQ(dib.width, 12);
        EXPECT_EQ(dib.height, 8);
        ASSERT_EQ(dib.bitCount, 24);
        ASSERT_EQ(dib.bits.size(), dib.RowBytes() * 8);
        EXPECT_EQ(Pixels(dib), expected);

        // The decoder's own failure comes back as it is, the bitmap kept.
        const DibData before = dib;
        error.clear();
        EXPECT_FALSE(decoder.Decode(m_tiff.data(), 8, dib, error));
        EXPECT_EQ(error, "Error encountered while opening TIFF file");
        EXPECT_EQ(dib.bits, before.bits);
        EXPECT_EQ(dib.width, before.width);
    }
}

// The program's pictures take the same way: a .tif file loads and shows.
TEST_F(LoadedTiffDecoderTest, ThePicturesOfTheProgramUseIt) {
    ASSERT_FALSE(m_dir.empty());
    ASSERT_FALSE(m_tiff.empty());
    const fs::path picture = m_dir / "picture.tif";
    WriteBytes(picture, std::string(m_tiff.begin(), m_tiff.end()));
    CDibImage image;
    ASSERT_EQ(image.LoadByExtension(picture.string()), 1);
    ASSERT_FALSE(image.IsEmpty()) << image.LastError();
    EXPECT_EQ(image.Data().width, 12);
    EXPECT_EQ(image.Data().height, 8);
    EXPECT_EQ(Pixels(image.Data()), MagickPixels(picture));
}

TEST_F(LoadedTiffDecoderTest, WithoutItsModuleThePictureIsNotDecoded) {
    ASSERT_FALSE(m_dir.empty());
    ASSERT_FALSE(m_tiff.empty());
    const fs::path empty = m_dir / "empty";
    fs::create_directories(empty);
    const fs::path other(ZRV_OTHER_TIFF_MODULE);
    struct Case {
        const char* what;
        std::string folder;
        std::string fileName;
        const char* reason;  // part of the error after kLoadFailed
    };
    const Case cases[] = {
        {"in a folder without it", empty.string(), "libzrvtiff-missing.so",
         "libzrvtiff-missing.so: cannot open shared object file"},
        {"by a name found nowhere", "", "libzrvtiff-missing.so",
         "libzrvtiff-missing.so: cannot open shared object file"},
        {"a library that is not the module", "", "libm.so.6", "undefined symbol: ZrvTiffModule"},
        {"a module of another build", other.parent_path().string(), other.filename().string(),
         "belongs to another version of the program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedTiffDecoder decoder(c.folder, c.fileName);
        DibData dib;
        ASSERT_TRUE(dib.Allocate(3, 2, 24));
        dib.bits[0] = 0x5A;
        const DibData before = dib;
        std::string error;
        EXPECT_FALSE(decoder.Decode(m_tiff.data(), m_tiff.size(), dib, error));
        EXPECT_EQ(error.rfind(LoadedTiffDecoder::kLoadFailed, 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(dib.width, before.width);
        EXPECT_EQ(dib.height, before.height);
        EXPECT_EQ(dib.bits, before.bits);
        EXPECT_FALSE(decoder.IsLoaded());
    }
}

// The program reaches libtiff only through the module: an idle program maps
// none of the libraries it brings.
TEST(TiffModuleProgramTest, TheProgramStartsWithoutLibtiff) {
    const std::string libraries = Output("ldd '" ZRV_PROGRAM_PATH "'");
    ASSERT_NE(libraries.find("libQt6Core.so"), std::string::npos) << libraries;
    for (const char* library : {"libtiff", "libLerc", "libjbig", "libwebp", "libdeflate"}) {
        EXPECT_EQ(libraries.find(library), std::string::npos) << library << "\n" << libraries;
    }
}

}  // namespace
