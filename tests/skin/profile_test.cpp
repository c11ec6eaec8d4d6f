/*
 * Tests CProfile, a store of section, key and value entries read from and written to an XML file.
 * Each test gets its own program folder, so name resolution falls back there and saves never reach
 * the fixture sources. Loading flattens the XML into entries in file order; lookups ignore case,
 * take the first match, treat empty values as missing and may append the default on a miss. Saving
 * writes the entries grouped by section in a fixed CRLF and tab form, refuses entries that XML
 * cannot hold, and leaves the old file whole when it fails.
 */
#include "skin/profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "filebytes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kData = fs::path(ZRV_TEST_DATA) / "skin";

// The exact LastError text after a failed load: two blanks after the colon, then the resolved path
// rather than the name given.
std::string LoadMessage(const std::string& path) {
    return "Unable to load file:  " + path + "\n\nPlease verify that the file exists.";
}

// Every test runs with its own program folder in a fresh temporary directory.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // A '/' in a suite or test name would otherwise make a nested folder.
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        // The process id and test name keep runs and tests apart; remove_all clears anything left
        // under the same name.
        m_root =
            fs::temp_directory_path() / ("zrv_profile_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(m_root);
        m_prog = m_root / "prog";
        fs::create_directories(m_prog);
        // ResolvePath takes its fallback folder and its default base name, zorvane, from this
        // program path.
        CProfile::SetProgramPath((m_prog / "zorvane").string());
    }
    void TearDown() override {
        // An empty program path means the running executable again, as
        // DefaultProgramPathIsTheRunningExecutable checks.
        CProfile::SetProgramPath("");
        std::error_code ec;
        // SaveIntoUnwritableFolderFails leaves locked without write permission, which would stop
        // remove_all from deleting it; the error code keeps both calls from throwing when there is
        // nothing to do.
        fs::permissions(m_root / "locked", fs::perms::owner_all, ec);
        fs::remove_all(m_root, ec);
    }

    // A copy of a fixture in the program folder, so saves never touch the sources.
    std::string Fixture(const std::string& name) {
        fs::copy_file(kData / name, m_prog / name, fs::copy_options::overwrite_existing);
        return (m_prog / name).string();
    }

    fs::path m_root;
    fs::path m_prog;
};

// A store that only reads, as the program's skin readers use it.
struct Reader : CProfile {
    // Cleared so the destructor never writes the loaded file back; a plain CProfile does, as
    // DestructorSavesOnlyWhenAsked shows.
    Reader() { m_bSaveOnDestroy = false; }
};

using Entry = std::vector<std::string>;

std::vector<Entry> Entries(const CProfile& profile) {
    std::vector<Entry> out;
    // Flattens items to section, key and value in store order, so the expected lists also check
    // order and duplicates.
    for (const auto& item : profile.Items()) {
        out.push_back({item->section, item->key, item->value});
    }
    return out;
}

TEST_F(ProfileTest, LoadReadsSectionsEntriesAndNodeKinds) {
    Reader profile;
    ASSERT_TRUE(profile.Load(Fixture("lookup.xml")));
    EXPECT_EQ(profile.SectionCount(), 4);
    EXPECT_TRUE(profile.LastError().empty());
    // Entries keep the file's order and spelling: both Twice and TWICE stay, comments and loose
    // text become #comment and #text keys, and the later calendar block stays apart from CALENDAR.
    const std::vector<Entry> expected = {
        {"CALENDAR", "CLFREE", "#FF8000"}, {"CALENDAR", "Twice", "first"},
        {"CALENDAR", "TWICE", "second"},   {"CALENDAR", "Empty", ""},
        {"CALENDAR", "Blank", ""},         {"Nodes", "#comment", "a note"},
        {"Nodes", "#text", "loose text"},  {"Nodes", "Key", "value"},
        {"Nodes", "Nested", "ab<c>"},      {"Nodes", "Escaped", "Tom & Jerry <3"},
        {"Nodes", "Unicode", "Будильник"}, {"calendar", "Late", "from the second block"},
    };
    EXPECT_EQ(Entries(profile), expected);
}

TEST_F(ProfileTest, LookupIgnoresCaseTakesFirstMatchAndTreatsEmptyAsMissing) {
    Reader profile;
    // Turned off so misses leave the store at its twelve entries, which the last check confirms.
    profile.m_bAddMissingOnRead = false;
    ASSERT_TRUE(profile.Load(Fixture("lookup.xml")));
    EXPECT_EQ(profile.GetString("Calendar", "clFree", "x"), "#FF8000");
    // #FF8000 is held with red in the low byte, giving 0x0080FF.
    EXPECT_EQ(profile.GetColor("Calendar", "clFree", 0), 0x0080FFu);
    EXPECT_EQ(profile.GetString("calendar", "twice", "x"), "first");
    EXPECT_EQ(profile.GetString("CALENDAR", "Late", "x"), "from the second block");
    EXPECT_EQ(profile.GetString("Calendar", "Empty", "fallback"), "fallback");
    EXPECT_EQ(profile.GetString("Calendar", "Blank", "fallback"), "fallback");
    EXPECT_EQ(profile.GetInt("Calendar", "Empty", 5), 5);
    EXPECT_EQ(profile.GetString("Nodes", "#comment", "x"), "a note");
    EXPECT_EQ(profile.GetString("Nodes", "#TEXT", "x"), "loose text");
    EXPECT_EQ(profile.FindValue("Nodes", "Missing"), "");
    EXPECT_EQ(profile.Items().size(), 12u);
}

struct ColorCase {
    const char* value;
    std::uint32_t expected;
};

TEST_F(ProfileTest, GetColorReadsTheLastSixCharactersAsRrGgBb) {
    const std::uint32_t kDefault = 0x123456;
    // Only the last six characters count, as three hex pairs held red-low: xx#123456 gives
    // 0x563412. Fewer than seven characters give the default, counted as characters, so é0FF00 is
    // too short while é#00FF00 is not. A pair holding any non-hex character reads as 0, as #G0FF80
    // and #12 456 show.
    const ColorCase cases[] = {
        {"#0000FF", 0xFF0000},  {"#FF8000", 0x0080FF},   {"#a0a0a0", 0xA0A0A0},
        {"0x102030", 0x302010}, {"xx#123456", 0x563412}, {"FF0000", kDefault},
        {"#FFF", kDefault},     {"-", kDefault},         {"#G0FF80", 0x80FF00},
        {"#12 456", 0x560012},  {"é0FF00", kDefault},    {"#0000Fé", 0x000000},
        {"é#00FF00", 0x00FF00},
    };
    for (const auto& c : cases) {
        Reader profile;
        profile.AddEntry("S", "K", c.value);
        EXPECT_EQ(profile.GetColor("S", "K", kDefault), c.expected) << c.value;
    }
}

TEST_F(ProfileTest, GetIntReadsLikeStrtolWithin32Bits) {
    // Base 10 like strtol: leading blanks and one sign are taken, reading stops at the first
    // non-digit (0x10 gives 0, abc gives 0, not the default), and values beyond 32 bits clamp to
    // the int32 limits.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"-42", -42},
        {"+8", 8},
        {" \t 7", 7},
        {"0x10", 0},
        {"- 3", 0},
        {"2147483647", 2147483647},
        {"99999999999", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& [value, expected] : cases) {
        Reader profile;
        profile.AddEntry("S", "K", value);
        EXPECT_EQ(profile.GetInt("S", "K", 99), expected) << value;
        // A value that is present is read without appending anything.
        EXPECT_EQ(profile.Items().size(), 1u) << value;
    }
}

TEST_F(ProfileTest, GetDoubleReadsDecimalNumbers) {
    // 2.5e3x shows that exponents are read and trailing text ignored.
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5}, {"2.5e3x", 2500.0}, {"abc", 0.0}, {"-0.25", -0.25}, {"7", 7.0},
    };
    for (const auto& [value, expected] : cases) {
        Reader profile;
        profile.AddEntry("S", "K", value);
        EXPECT_DOUBLE_EQ(profile.GetDouble("S", "K", 99.0), expected) << value;
    }
}

TEST_F(ProfileTest, ReadOfMissingKeyAppendsTheFormattedDefaultOnce) {
    Reader profile;
    EXPECT_EQ(profile.GetInt("AnalogClock", "DateX", 76), 76);
    // The first read appended DateX=76, so this one finds it despite the case and leaves the
    // default 5 unused.
    EXPECT_EQ(profile.GetInt("analogclock", "datex", 5), 76);
    EXPECT_EQ(profile.GetDouble("AnalogClock", "Ratio", 0.5), 0.5);
    EXPECT_EQ(profile.GetString("Calendar", "Title", "Today"), "Today");
    // A colour default is appended as '-', which reads back as no colour, so the second read
    // returns its own default again and finds that entry instead of appending another.
    EXPECT_EQ(profile.GetColor("Calendar", "clFree", 0xA0A0A0), 0xA0A0A0u);
    EXPECT_EQ(profile.GetColor("Calendar", "clFree", 0xA0A0A0), 0xA0A0A0u);
    EXPECT_EQ(profile.GetInt("AnalogClock", "Neg", -3), -3);
    // Ints are written plainly, doubles with six decimals (0.5 as 0.500000), strings as given.
    const std::vector<Entry> expected = {
        {"AnalogClock", "DateX", "76"}, {"AnalogClock", "Ratio", "0.500000"},
        {"Calendar", "Title", "Today"}, {"Calendar", "clFree", "-"},
        {"AnalogClock", "Neg", "-3"},
    };
    EXPECT_EQ(Entries(profile), expected);
}

TEST_F(ProfileTest, ReadOfEmptyValueDoesNotGrowTheStore) {
    Reader profile;
    // An empty value counts as missing for reading, yet the existing entry stops any append, so
    // the store stays at one entry.
    profile.AddEntry("S", "K", "");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(profile.GetInt("S", "K", 4), 4);
        EXPECT_EQ(profile.GetString("S", "K", "d"), "d");
    }
    EXPECT_EQ(profile.Items().size(), 1u);
}

TEST_F(ProfileTest, ReadWithoutAppendLeavesTheStoreAlone) {
    Reader profile;
    profile.m_bAddMissingOnRead = false;
    EXPECT_EQ(profile.GetInt("S", "K", 4), 4);
    EXPECT_EQ(profile.GetColor("S", "C", 1), 1u);
    EXPECT_TRUE(profile.Items().empty());
}

TEST_F(ProfileTest, SettersReplaceTheFirstMatchOrAppend) {
    Reader profile;
    profile.AddEntry("S", "K", "first");
    profile.AddEntry("S", "K", "second");
    // Only the first match is replaced, found ignoring case; the second K stays as it was.
    EXPECT_TRUE(profile.SetString("s", "k", "changed"));
    EXPECT_TRUE(profile.SetInt("S", "N", -12));
    EXPECT_TRUE(profile.SetDouble("S", "D", 1.25));
    // A setter stores an empty value as given; only reads treat empty as missing.
    EXPECT_TRUE(profile.SetString("S", "Emptied", ""));
    const std::vector<Entry> expected = {
        {"S", "K", "changed"},  {"S", "K", "second"}, {"S", "N", "-12"},
        {"S", "D", "1.250000"}, {"S", "Emptied", ""},
    };
    EXPECT_EQ(Entries(profile), expected);

    // With appending off, a setter for a missing key still returns true but adds nothing, while an
    // existing key is still replaced.
    profile.m_bAddMissingOnWrite = false;
    EXPECT_TRUE(profile.SetString("S", "New", "v"));
    EXPECT_TRUE(profile.SetInt("S", "N", 3));
    EXPECT_EQ(profile.Items().size(), 5u);
    EXPECT_EQ(profile.FindValue("S", "N"), "3");
}

TEST_F(ProfileTest, RemoveKeyTakesTheFirstMatchAndRemoveSectionTakesAll) {
    Reader profile;
    profile.AddEntry("A", "K", "1");
    profile.AddEntry("B", "K", "2");
    profile.AddEntry("a", "k", "3");
    profile.AddEntry("A", "L", "4");
    profile.AddEntry("C", "K", "5");
    // Only the first match, A/K with 1, is removed, ignoring case, so the a/k entry with 3 is
    // found next.
    profile.RemoveKey("a", "K");
    EXPECT_EQ(profile.FindValue("A", "K"), "3");
    // A missing section leaves the store unchanged.
    profile.RemoveKey("Z", "K");
    EXPECT_EQ(profile.Items().size(), 4u);
    // RemoveSection ignores case too, taking both the A and the a entries.
    profile.RemoveSection("a");
    const std::vector<Entry> expected = {{"B", "K", "2"}, {"C", "K", "5"}};
    EXPECT_EQ(Entries(profile), expected);
}

TEST_F(ProfileTest, DumpRangeClampsItsBounds) {
    Reader empty;
    EXPECT_EQ(empty.DumpRange(0, 0), "");
    EXPECT_EQ(empty.DumpRange(-1, -1), "");

    Reader profile;
    profile.AddEntry("A", "K", "1");
    profile.AddEntry("B", "L", "two");
    profile.AddEntry("C", "M", "");
    // Each line is a three-digit index, a tab, section / key = 'value', then a tab and a newline.
    const std::string all =
        "000\tA / K = '1'\t\n"
        "001\tB / L = 'two'\t\n"
        "002\tC / M = ''\t\n";
    // A negative or too large end reaches the last entry, a start past the end is pulled back to
    // the last entry (7..2 gives 2), and a start after the end gives nothing.
    const std::pair<std::pair<int, int>, std::string> cases[] = {
        {{0, 2}, all},
        {{-5, -1}, all},
        {{0, 99}, all},
        {{1, 1}, "001\tB / L = 'two'\t\n"},
        {{7, 2}, "002\tC / M = ''\t\n"},
        {{2, 1}, ""},
    };
    for (const auto& [range, text] : cases) {
        EXPECT_EQ(profile.DumpRange(range.first, range.second), text)
            << range.first << ".." << range.second;
    }
}

TEST_F(ProfileTest, DumpSectionListsOneSection) {
    Reader profile;
    profile.AddEntry("Clock", "Width", "120");
    profile.AddEntry("Other", "Width", "1");
    profile.AddEntry("CLOCK", "Title", "it's");
    // The header repeats the name as asked; entries from Clock and CLOCK are both listed, in store
    // order.
    EXPECT_EQ(profile.DumpSection("clock"),
              "Contents of section: clock\n"
              "-------------------------------------------------\t\n"
              "Width = '120'\t\n"
              "Title = 'it's'\t\n");
}

TEST_F(ProfileTest, SaveWritesTheExactFormGroupedBySection) {
    Reader profile;
    ASSERT_TRUE(profile.Load(Fixture("interleaved.xml")));
    EXPECT_EQ(profile.SectionCount(), 4);
    const std::string target = (m_prog / "out.xml").string();
    ASSERT_TRUE(profile.Save(target));
    EXPECT_EQ(profile.FileName(), target);
    EXPECT_EQ(ReadBytes(target), ReadBytes(kData / "interleaved.written.xml"));

    // What was written reads back as the same entries.
    Reader again;
    // Lookups return first matches only, so the entry counts are compared as well.
    ASSERT_TRUE(again.Load(target));
    EXPECT_EQ(Entries(again).size(), Entries(profile).size());
    for (const auto& item : profile.Items()) {
        EXPECT_EQ(again.FindValue(item->section, item->key), item->value) << item->key;
    }
}

TEST_F(ProfileTest, EntryAppendedOnReadIsSavedInsideItsSectionBlock) {
    const std::string path = (m_prog / "clock.xml").string();
    WriteBytes(path,
               "<xml><AnalogClock><Width>120</Width></AnalogClock>"
               "<Calendar><clFree>#A0A0A0</clFree></Calendar></xml>");
    Reader profile;
    ASSERT_TRUE(profile.Load(path));
    // DateX is missing and gets appended; clFree is present, so that read adds nothing.
    EXPECT_EQ(profile.GetInt("AnalogClock", "DateX", 76), 76);
    EXPECT_EQ(profile.GetColor("Calendar", "clFree", 0), 0xA0A0A0u);
    ASSERT_TRUE(profile.Save(path));
    // The appended DateX lands inside the existing AnalogClock block after Width, not in a new
    // block at the end; lines end in CRLF and nest by tabs.
    EXPECT_EQ(ReadBytes(path),
              "<xml>\r\n"
              "\t<AnalogClock>\r\n"
              "\t\t<Width>120</Width>\r\n"
              "\t\t<DateX>76</DateX>\r\n"
              "\t</AnalogClock>\r\n"
              "\t<Calendar>\r\n"
              "\t\t<clFree>#A0A0A0</clFree>\r\n"
              "\t</Calendar>\r\n"
              "</xml>\r\n");
}

TEST_F(ProfileTest, EmptyStoreWritesTheBareRoot) {
    Reader profile;
    // ToXml returns the document text as an optional; an empty store gives just the root.
    EXPECT_EQ(profile.ToXml(), std::optional<std::string>("<xml>\r\n</xml>\r\n"));
}

TEST_F(ProfileTest, SaveRefusesEntriesThatCannotBeWrittenAsXml) {
    const std::pair<Entry, const char*> cases[] = {
        {{"S", "two words", "v"}, "key with a blank"},
        {{"S", "1st", "v"}, "key starting with a digit"},
        {{"S", "", "v"}, "empty key"},
        {{"S", "#other", "v"}, "unknown node name"},
        {{"", "K", "v"}, "empty section"},
        {{"S<", "K", "v"}, "section with markup"},
        {{"S", "#comment", "a -- b"}, "comment with a double hyphen"},
        {{"S", "#comment", "ends-"}, "comment ending in a hyphen"},
        {{"S", "#cdata-section", "x]]>y"}, "CDATA with its terminator"},
    };
    // Each case first rewrites the old file, so a failed save is checked against known bytes.
    const std::string path = (m_prog / "keep.xml").string();
    const std::string old = "<xml><S><K>old</K></S></xml>";
    for (const auto& [entry, what] : cases) {
        WriteBytes(path, old);
        Reader profile;
        profile.AddEntry("S", "K", "fine");
        // One bad entry spoils the whole store: ToXml gives nothing although S/K alone would be
        // fine.
        profile.AddEntry(entry[0], entry[1], entry[2]);
        EXPECT_FALSE(profile.ToXml().has_value()) << what;
        EXPECT_FALSE(profile.Save(path)) << what;
        EXPECT_EQ(ReadBytes(path), old) << what;
    }
}

TEST_F(ProfileTest, ResolvePathFallsBackToTheProgramFolder) {
    const std::string prog = m_prog.string() + "/";
    const fs::path other = m_root / "other";
    fs::create_directories(other);
    // No name gives the program's base name with .xml; a bare name goes to the program folder; an
    // existing folder is kept and a missing one is swapped for the program folder; a trailing
    // slash or a name that is only an extension takes the base name zorvane.
    const std::pair<std::string, std::string> cases[] = {
        {"", prog + "zorvane.xml"},
        {"skin.xml", prog + "skin.xml"},
        {(other / "skin.xml").string(), (other / "skin.xml").string()},
        {(m_root / "missing" / "skin.xml").string(), prog + "skin.xml"},
        {(other / "").string(), (other / "zorvane.xml").string()},
        {(m_root / "missing" / "").string(), prog + "zorvane.xml"},
        {".xml", prog + "zorvane.xml"},
        {".ini", prog + "zorvane.ini"},
        {(other / ".cfg").string(), (other / "zorvane.cfg").string()},
        {"/skin.xml", "/skin.xml"},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(CProfile::ResolvePath(name), expected) << name;
    }

    // The program's own extension is dropped before .xml is added.
    CProfile::SetProgramPath((m_prog / "zorvane.bin").string());
    EXPECT_EQ(CProfile::ResolvePath(""), prog + "zorvane.xml");
    // A program in the root folder resolves names into / itself.
    CProfile::SetProgramPath("/zorvane");
    EXPECT_EQ(CProfile::ResolvePath("a.xml"), "/a.xml");
}

TEST_F(ProfileTest, DefaultProgramPathIsTheRunningExecutable) {
    CProfile::SetProgramPath("");
    // /proc/self/exe is the kernel's link to the running executable.
    EXPECT_EQ(CProfile::ProgramPath(), fs::read_symlink("/proc/self/exe").string());
}

TEST_F(ProfileTest, LoadWithoutNameReadsTheProgramsOwnXml) {
    WriteBytes(m_prog / "zorvane.xml", "<xml><Main><Name>own</Name></Main></xml>");
    Reader profile;
    ASSERT_TRUE(profile.Load(""));
    EXPECT_EQ(profile.FileName(), (m_prog / "zorvane.xml").string());
    EXPECT_EQ(profile.FindValue("Main", "Name"), "own");
}

TEST_F(ProfileTest, LoadFromMissingFolderReadsTheSameNameInTheProgramFolder) {
    WriteBytes(m_prog / "skin.xml", "<xml><Main><Name>fallback</Name></Main></xml>");
    Reader profile;
    // The folder does not exist, so Load falls back to the same file name in the program folder,
    // and FileName reports where it actually read.
    ASSERT_TRUE(profile.Load((m_root / "nowhere" / "skin.xml").string()));
    EXPECT_EQ(profile.FileName(), (m_prog / "skin.xml").string());
    EXPECT_EQ(profile.FindValue("Main", "Name"), "fallback");
}

TEST_F(ProfileTest, FailedLoadEmptiesTheStoreAndReportsTheResolvedPath) {
    fs::create_directories(m_prog / "folder.xml");
    // A null content writes no file: absent.xml stays missing and folder.xml is a folder; the rest
    // are files that are not one well-formed document.
    const std::pair<const char*, const char*> cases[] = {
        {"absent.xml", nullptr},
        {"folder.xml", nullptr},
        {"empty.xml", ""},
        {"unclosed.xml", "<xml><S><K>v</K></S>"},
        {"mismatch.xml", "<xml><S><K>v</S></K></xml>"},
        {"tworoots.xml", "<xml/><xml/>"},
        {"trailing.xml", "<xml/>text"},
        {"leading.xml", "text<xml/>"},
        {"blank.xml", " \n "},
        {"commentonly.xml", "<!-- nothing -->"},
        {"badname.xml", "<xml><1S/></xml>"},
    };
    const std::string good = (m_prog / "good.xml").string();
    WriteBytes(good, "<xml><S><K>v</K></S><T/></xml>");
    for (const auto& [name, content] : cases) {
        const std::string path = (m_prog / name).string();
        if (content) {
            WriteBytes(path, content);
        }
        Reader profile;
        // Each case starts from a loaded good store, so emptying on failure can be seen.
        ASSERT_TRUE(profile.Load(good));
        ASSERT_EQ(profile.Items().size(), 1u);
        EXPECT_FALSE(profile.Load(name)) << name;
        EXPECT_TRUE(profile.Items().empty()) << name;
        EXPECT_EQ(profile.FileName(), path) << name;
        EXPECT_EQ(profile.LastError(), LoadMessage(path)) << name;
        EXPECT_TRUE(profile.Load(good)) << name;
        EXPECT_TRUE(profile.LastError().empty()) << name;
        // good.xml has S and the empty T, so an empty section counts while adding no item.
        EXPECT_EQ(profile.SectionCount(), 2) << name;
    }
    // A failed load creates no file.
    EXPECT_FALSE(fs::exists(m_prog / "absent.xml"));
}

TEST_F(ProfileTest, LoadReadsDeclaredAndMarkedEncodings) {
    // "Zeit é" as ISO-8859-1 with its declaration, and as UTF-16 with a byte order mark.
    const std::string latin1 =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><xml><S><K>Zeit \xE9</K></S></xml>";
    // A byte order mark, then each byte followed by a zero byte, gives little-endian UTF-16 for
    // these characters, all below 256.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("<xml><S><K>Zeit \xE9</K></S></xml>")) {
        utf16 += c;
        utf16 += '\0';
    }
    for (const auto& bytes : {latin1, utf16}) {
        WriteBytes(m_prog / "enc.xml", bytes);
        Reader profile;
        ASSERT_TRUE(profile.Load("enc.xml"));
        // Both encodings come out as the same UTF-8 value.
        EXPECT_EQ(profile.FindValue("S", "K"), "Zeit \xC3\xA9");
    }
}

TEST_F(ProfileTest, EveryPrefixOfAGoodFileLoadsCleanly) {
    const std::string whole = ReadBytes(kData / "lookup.xml");
    // 7 is the length of </Skin>, so rootEnd is the shortest prefix that holds the closed root.
    const std::size_t rootEnd = whole.rfind("</Skin>") + 7;
    const std::string path = (m_prog / "prefix.xml").string();
    for (std::size_t length = 0; length <= whole.size(); ++length) {
        WriteBytes(path, whole.substr(0, length));
        Reader profile;
        const bool loaded = profile.Load(path);
        // Each shorter prefix must fail with an empty store and the load message; each one from
        // the root's end on loads all twelve entries.
        EXPECT_EQ(loaded, length >= rootEnd) << length;
        if (!loaded) {
            EXPECT_TRUE(profile.Items().empty()) << length;
            EXPECT_EQ(profile.LastError(), LoadMessage(path)) << length;
        } else {
            EXPECT_EQ(profile.Items().size(), 12u) << length;
        }
    }
}

TEST_F(ProfileTest, DestructorSavesOnlyWhenAsked) {
    const std::string path = Fixture("lookup.xml");
    const std::string original = ReadBytes(path);
    {
        Reader profile;
        ASSERT_TRUE(profile.Load(path));
        // Reader clears m_bSaveOnDestroy, so this change never reaches the file.
        profile.SetString("Calendar", "clFree", "#000000");
    }
    EXPECT_EQ(ReadBytes(path), original);
    {
        CProfile profile;
        ASSERT_TRUE(profile.Load(path));
        // A plain CProfile saves to its loaded file when destroyed.
        profile.SetString("Calendar", "clFree", "#000000");
    }
    Reader after;
    ASSERT_TRUE(after.Load(path));
    EXPECT_EQ(after.FindValue("calendar", "clfree"), "#000000");
    // The escaped value survives being written and read back.
    EXPECT_EQ(after.FindValue("Nodes", "Escaped"), "Tom & Jerry <3");

    // A store that never had a file writes nothing anywhere.
    { CProfile fresh; }
    // Only the copied lookup.xml is in the folder: the fresh store made no file.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_prog), fs::directory_iterator()), 1);
}

TEST_F(ProfileTest, KeepPathSavesToTheLoadedFile) {
    const std::string path = Fixture("interleaved.xml");
    Reader profile;
    ASSERT_TRUE(profile.Load(path));
    profile.m_bKeepPath = true;
    // With m_bKeepPath set, the name given to Save is ignored and the loaded file is written
    // instead.
    ASSERT_TRUE(profile.Save("elsewhere.xml"));
    EXPECT_EQ(profile.FileName(), path);
    EXPECT_FALSE(fs::exists(m_prog / "elsewhere.xml"));
    EXPECT_EQ(ReadBytes(path), ReadBytes(kData / "interleaved.written.xml"));
}

TEST_F(ProfileTest, SaveKeepsModeAndWritesThroughSymlinks) {
    const fs::path real = m_root / "real.xml";
    WriteBytes(real, "<xml/>");
    // An unusual mode and a link let the test see that Save writes into the link's target and
    // keeps both its permission bits and the link itself.
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(real, m_prog / "link.xml");
    Reader profile;
    profile.AddEntry("S", "K", "v");
    ASSERT_TRUE(profile.Save("link.xml"));
    EXPECT_TRUE(fs::is_symlink(m_prog / "link.xml"));
    EXPECT_EQ(ReadBytes(real), "<xml>\r\n\t<S>\r\n\t\t<K>v</K>\r\n\t</S>\r\n</xml>\r\n");
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Leaves only the expected names in a folder: a failed save cleans up after itself.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorted so the result does not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ProfileTest, SaveFailingHalfwayLeavesTheOldFileIntact) {
    const std::string path = (m_prog / "skin.xml").string();
    const std::string old = "<xml><S><K>old</K></S></xml>";
    WriteBytes(path, old);
    Reader profile;
    profile.AddEntry("S", "K", std::string(4096, 'x'));

    // A file size limit makes the write fail after its first bytes, even for root.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = profile.Save(path);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadBytes(path), old);
    // Nothing else is left in the folder after the failed save.
    EXPECT_EQ(Names(m_prog), std::vector<std::string>{"skin.xml"});
}

TEST_F(ProfileTest, SaveOntoAFolderFails) {
    fs::create_directories(m_prog / "taken.xml");
    Reader profile;
    profile.AddEntry("S", "K", "v");
    EXPECT_FALSE(profile.Save("taken.xml"));
    // The folder is still there and nothing was added beside it.
    EXPECT_TRUE(fs::is_directory(m_prog / "taken.xml"));
    EXPECT_EQ(Names(m_prog), std::vector<std::string>{"taken.xml"});
}

TEST_F(ProfileTest, SaveIntoUnwritableFolderFails) {
    // Root ignores a folder's missing write permission, so the failure cannot be shown.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders";
    }
    const fs::path locked = m_root / "locked";
    fs::create_directories(locked);
    const std::string path = (locked / "skin.xml").string();
    WriteBytes(path, "<xml/>");
    // Read and search only, so no new file can be made in the folder.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    Reader profile;
    profile.AddEntry("S", "K", "v");
    EXPECT_FALSE(profile.Save(path));
    EXPECT_EQ(ReadBytes(path), "<xml/>");
}

}  // namespace
