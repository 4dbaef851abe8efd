#include "startup/settings.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace marquee {
namespace {

namespace fs = std::filesystem;

Settings Make(int joy, int delay, int mirror, int text, int back, int s1, int s2) {
  Settings s;
  s.JoystickControl = static_cast<std::int16_t>(joy);
  s.DefaultDelay = static_cast<std::int16_t>(delay);
  s.RegularMirror = static_cast<std::int16_t>(mirror);
  s.TextColor = static_cast<std::int16_t>(text);
  s.BackColor = static_cast<std::int16_t>(back);
  s.Spare1 = static_cast<std::int16_t>(s1);
  s.Spare2 = static_cast<std::int16_t>(s2);
  return s;
}

std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s.push_back(static_cast<char>(c));
  return s;
}

TEST(FormatSettings, DefaultsGiveTheTwentyFiveBytes) {
  EXPECT_EQ(FormatSettings(Make(0, 30, 1, 15, 0, 0, 0)),
            Bytes({0x20, 0x30, 0x20, 0x20, 0x33, 0x30, 0x20, 0x20, 0x31, 0x20, 0x20, 0x31, 0x35,
                   0x20, 0x20, 0x30, 0x20, 0x20, 0x30, 0x20, 0x20, 0x30, 0x20, 0x0D, 0x0A}));
}

TEST(FormatSettings, NegativeValueTakesThePlaceOfItsBlank) {
  EXPECT_EQ(FormatSettings(Make(0, 45, 1, 15, 0, 0, -1)),
            Bytes({0x20, 0x30, 0x20, 0x20, 0x34, 0x35, 0x20, 0x20, 0x31, 0x20, 0x20, 0x31, 0x35,
                   0x20, 0x20, 0x30, 0x20, 0x20, 0x30, 0x20, 0x2D, 0x31, 0x20, 0x0D, 0x0A}));
}

TEST(FormatSettings, ExtremesOfTheRange) {
  EXPECT_EQ(FormatSettings(Make(-32768, 32767, 0, 0, 0, 0, 0)),
            "-32768  32767  0  0  0  0  0 \r\n");
}

TEST(ParseSettings, RoundTrip) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> any(-32768, 32767);
  std::vector<Settings> samples = {Make(0, 30, 1, 15, 0, 0, 0), Make(-32768, 32767, -1, 0, 1, -32768, 32767)};
  for (int i = 0; i < 200; ++i) {
    samples.push_back(Make(any(rng), any(rng), any(rng), any(rng), any(rng), any(rng), any(rng)));
  }
  for (const auto& original : samples) {
    Settings read;
    ASSERT_TRUE(ParseSettings(FormatSettings(original), read));
    EXPECT_EQ(read, original);
  }
}

// Hostile bytes: no crash, and either seven values or a clean refusal.
TEST(ParseSettings, RandomBytesAreHarmless) {
  std::mt19937 rng(11);
  const std::string alphabet = " ,\r\n-+0123456789abc\x1a";
  std::uniform_int_distribution<int> length(0, 80);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int i = 0; i < 600; ++i) {
    std::string bytes;
    const int n = length(rng);
    for (int k = 0; k < n; ++k) {
      bytes.push_back(i % 2 ? static_cast<char>(byte(rng)) : alphabet[pick(rng)]);
    }
    Settings s;
    if (ParseSettings(bytes, s)) {
      Settings again;
      ASSERT_TRUE(ParseSettings(FormatSettings(s), again));
      EXPECT_EQ(again, s);
    }
  }
}

// Each test runs in a fresh directory that is also the process's current directory,
// where the program looks for SETUP.DAT.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Enter(); }
  static void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.root())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempDir dir_{"settings"};
};

struct ParseCase {
  const char* name;
  std::string bytes;
  bool ok;
  Settings expected;
};

// Every case starts from spares 5 and 6 and main values that are none of the defaults,
// so a fall-back and what the spares keep both show.
Settings Before() { return Make(9, 9, 9, 9, 9, 5, 6); }

TEST_F(SettingsFile, FieldRulesAndFallBack) {
  const Settings defaults_spares_kept = Make(0, 30, 1, 15, 0, 5, 6);
  const std::vector<ParseCase> cases = {
      {"written by the program", " 0  45  1  15  0  0 -1 \r\n", true, Make(0, 45, 1, 15, 0, 0, -1)},
      {"empty file", "", false, defaults_spares_kept},
      {"three values only", " 4  99  0 \r\n", false, defaults_spares_kept},
      {"a word in field two", " 0 fast 1 15 0 0 0 \r\n", true, Make(0, 0, 1, 15, 0, 0, 0)},
      {"negative spares", "0 30 1 15 0 -7 -32768", true, Make(0, 30, 1, 15, 0, -7, -32768)},
      {"comma separated", "1,45,0,7,1,2,3\r\n", true, Make(1, 45, 0, 7, 1, 2, 3)},
      {"comma after blanks belongs to the value", "1 , 45 ,0 ,7, 1,2 ,3", true,
       Make(1, 45, 0, 7, 1, 2, 3)},
      {"two commas give an empty field", "1,,2,3,4,5,6", true, Make(1, 0, 2, 3, 4, 5, 6)},
      {"an empty line reads as 0", "\r\n45 1 15 0 0 0", true, Make(0, 45, 1, 15, 0, 0, 0)},
      {"line end after blanks belongs to the value", "1 \r\n2 \r\n3 4 5 6 7", true,
       Make(1, 2, 3, 4, 5, 6, 7)},
      {"one value a line", "0\r\n30\r\n1\r\n15\r\n0\r\n0\r\n0\r\n", true, Make(0, 30, 1, 15, 0, 0, 0)},
      {"line feeds without carriage returns", "0\n31\n1\n15\n0\n0\n0\n", true,
       Make(0, 31, 1, 15, 0, 0, 0)},
      {"no line end after the seventh", "1 2 3 4 5 6 7", true, Make(1, 2, 3, 4, 5, 6, 7)},
      {"ends on the seventh's separator", "1 2 3 4 5 6 ", false, Make(0, 30, 1, 15, 0, 6, 6)},
      {"digits then letters", "12abc 7 1 15 0 0 0", true, Make(12, 7, 1, 15, 0, 0, 0)},
      {"trailing lines are ignored", "1 2 3 4 5 6 7\r\ngarbage\r\n", true, Make(1, 2, 3, 4, 5, 6, 7)},
      {"40000 in field two", "0 40000 1 15 0 0 0", false, defaults_spares_kept},
      {"out of range after Spare1 was read", "1 2 3 4 5 11 -40000", false,
       Make(0, 30, 1, 15, 0, 11, 6)},
      {"lowest value", "-32768 0 0 0 0 0 0", true, Make(-32768, 0, 0, 0, 0, 0, 0)},
      {"just below the range", "-32769 0 0 0 0 0 0", false, defaults_spares_kept},
      {"just above the range", "32768 0 0 0 0 0 0", false, defaults_spares_kept},
      {"a thousand digits", std::string(1000, '9') + " 0 0 0 0 0 0", false, defaults_spares_kept},
      {"a thousand zeros", std::string(1000, '0') + "7 0 0 0 0 0 0", true, Make(7, 0, 0, 0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    Settings parsed = Before();
    EXPECT_EQ(ParseSettings(c.bytes, parsed), c.ok) << c.name;
    Put("SETUP.DAT", c.bytes);
    Settings read = Before();
    ReadSettings(read);
    EXPECT_EQ(read, c.expected) << c.name;
  }
}

TEST_F(SettingsFile, OnlyTheFirstFourKilobytesAreRead) {
  // Values after that many blanks are not a settings line any more; a huge file (a
  // gigabyte of NULs) is read no further than that either.
  Put("SETUP.DAT", std::string(4096, ' ') + "1 2 3 4 5 6 7\r\n");
  Settings s = Make(9, 9, 9, 9, 9, 5, 6);
  ReadSettings(s);
  EXPECT_EQ(s, Make(0, 30, 1, 15, 0, 5, 6));
  Put("SETUP.DAT", "1 2 3 4 5 6 7\r\n");
  fs::resize_file("SETUP.DAT", std::uintmax_t{1} << 30);  // sparse: no gigabyte on the disk
  ReadSettings(s);
  EXPECT_EQ(s, Make(1, 2, 3, 4, 5, 6, 7));
  Put("SETUP.DAT", "");
  fs::resize_file("SETUP.DAT", std::uintmax_t{1} << 30);
  ReadSettings(s);
  EXPECT_EQ(s, Make(0, 30, 1, 15, 0, 6, 7));
}

TEST_F(SettingsFile, MissingFileGivesTheDefaults) {
  Settings s = Make(9, 9, 9, 9, 9, 0, 0);
  ReadSettings(s);
  EXPECT_EQ(s, Make(0, 30, 1, 15, 0, 0, 0));
}

TEST_F(SettingsFile, ShortFileFallsBackButKeepsSpares) {
  Put("SETUP.DAT", " 4  99  0 \r\n");
  Settings s = Make(9, 9, 9, 9, 9, 5, 6);
  ReadSettings(s);
  EXPECT_EQ(s, Make(0, 30, 1, 15, 0, 5, 6));
}

TEST_F(SettingsFile, OutOfRangeSpareFallsBackKeepingTheSpareReadBeforeIt) {
  Put("SETUP.DAT", "1 2 3 4 5 11 40000\r\n");
  Settings s;
  ReadSettings(s);
  EXPECT_EQ(s, Make(0, 30, 1, 15, 0, 11, 0));
}

TEST_F(SettingsFile, WriteGivesTheExactBytesAndReadsBack) {
  const Settings saved = Make(0, 45, 1, 15, 0, 0, -1);
  ASSERT_TRUE(WriteSettings(saved));
  EXPECT_EQ(Get("SETUP.DAT"), " 0  45  1  15  0  0 -1 \r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"SETUP.DAT"});
  Settings read;
  ReadSettings(read);
  EXPECT_EQ(read, saved);
}

TEST_F(SettingsFile, NameThatDiffersInCaseIsReadAndReplaced) {
  Put("setup.dat", "1 2 3 4 5 6 7\r\n");
  Settings s;
  ReadSettings(s);
  EXPECT_EQ(s, Make(1, 2, 3, 4, 5, 6, 7));
  ASSERT_TRUE(WriteSettings(Make(0, 30, 1, 15, 0, 0, 0)));
  EXPECT_EQ(Entries(), std::vector<std::string>{"setup.dat"});
  EXPECT_EQ(Get("setup.dat"), FormatSettings(Make(0, 30, 1, 15, 0, 0, 0)));
}

// The temporary file of a save is private: a file or a directory of the user's that
// happens to bear a name like it is left alone, and the save still goes through.
TEST_F(SettingsFile, AUsersFileOrDirectoryNamedLikeATemporaryFileIsLeftAlone) {
  Put("SETUP.DAT", "1 2 3 4 5 6 7\r\n");
  Put("SETUP.DAT.tmp", "my own notes");
  ASSERT_TRUE(WriteSettings(Make(0, 45, 1, 15, 0, 0, 0)));
  EXPECT_EQ(Get("SETUP.DAT"), FormatSettings(Make(0, 45, 1, 15, 0, 0, 0)));
  EXPECT_EQ(Get("SETUP.DAT.tmp"), "my own notes");
  fs::remove("SETUP.DAT.tmp");
  fs::create_directory("SETUP.DAT.tmp");
  ASSERT_TRUE(WriteSettings(Make(0, 50, 1, 15, 0, 0, 0)));
  EXPECT_EQ(Get("SETUP.DAT"), FormatSettings(Make(0, 50, 1, 15, 0, 0, 0)));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"SETUP.DAT", "SETUP.DAT.tmp"}));
}

// As a script save does: the file a link leads to is replaced, and the link stays.
TEST_F(SettingsFile, ALinkIsWrittenThrough) {
  fs::create_directory("shared");
  Put("shared/settings", "1 2 3 4 5 6 7\r\n");
  fs::create_symlink("shared/settings", "SETUP.DAT");
  ASSERT_TRUE(WriteSettings(Make(0, 45, 1, 15, 0, 0, 0)));
  EXPECT_TRUE(fs::is_symlink("SETUP.DAT"));
  EXPECT_EQ(Get("shared/settings"), FormatSettings(Make(0, 45, 1, 15, 0, 0, 0)));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"SETUP.DAT", "shared"}));
  // A link that leads nowhere is not replaced by a file.
  fs::remove("SETUP.DAT");
  fs::create_symlink("shared/gone", "SETUP.DAT");
  EXPECT_FALSE(WriteSettings(Make(0, 45, 1, 15, 0, 0, 0)));
  EXPECT_TRUE(fs::is_symlink("SETUP.DAT"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"SETUP.DAT", "shared"}));
}

TEST_F(SettingsFile, FailedRenameLeavesNoTemporaryFile) {
  fs::create_directory("SETUP.DAT");
  Put("SETUP.DAT/keep", "x");
  EXPECT_FALSE(WriteSettings(Make(0, 45, 1, 15, 0, 0, 0)));
  EXPECT_EQ(Entries(), std::vector<std::string>{"SETUP.DAT"});
  EXPECT_EQ(Get("SETUP.DAT/keep"), "x");
  // A directory where the file should be reads as a failure, so the defaults.
  Settings s = Make(9, 9, 9, 9, 9, 0, 0);
  ReadSettings(s);
  EXPECT_EQ(s, Make(0, 30, 1, 15, 0, 0, 0));
}

TEST_F(SettingsFile, WriteIntoAMissingDirectoryFails) {
  EXPECT_FALSE(WriteSettingsFile(dir_ / "no-such-dir" / "SETUP.DAT", Make(0, 30, 1, 15, 0, 0, 0)));
}

}  // namespace
}  // namespace marquee
