#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "files/critical_error_trap.h"
#include "files/dir_services.h"
#include "files/string_services.h"
#include "files_fixture.h"

namespace marquee {
namespace {

using testing::FilesTest;

class DirServicesTest : public FilesTest {
 protected:
  std::pair<int, int> Count(std::string_view pattern, std::int16_t attribute) {
    const EntryCount found = CountEntries(machine, pattern, attribute);
    return {found.count, found.error};
  }
};

TEST_F(DirServicesTest, FloppyTypesComeFromTheCmosByte) {
  struct Case {
    std::uint8_t byte;
    int a;
    int b;
  };
  for (const Case& c : {Case{0x40, 4, 0}, Case{0x43, 4, 3}, Case{0x48, 4, 0}, Case{0x00, 0, 0},
                        Case{0xFF, 15, 7}}) {
    machine.cmos.SetDisketteTypes(c.byte);
    const FloppyTypes types = ReadFloppyTypes(machine);
    EXPECT_EQ(types.drive_a, c.a) << int{c.byte};
    EXPECT_EQ(types.drive_b, c.b) << int{c.byte};
  }
}

TEST_F(DirServicesTest, CountEntriesCountsPlainSubdirectoriesAndNormalFiles) {
  tree.Dir("sub/plain");
  tree.Dir("sub/.hidden");
  tree.File("sub/a.t22");
  tree.File("sub/b.txt");
  tree.File("sub/.secret.t22");
  tree.File("rootfile.txt");
  MapTree("sub");
  // "." and ".." and the one plain subdirectory; a hidden one is not plain.
  EXPECT_EQ(Count("*.*", kPlainSubdirectories), std::make_pair(3, 0));
  EXPECT_EQ(Count("*.*", kNormalFiles), std::make_pair(2, 0));
  EXPECT_EQ(Count("*.T22", kNormalFiles), std::make_pair(1, 0));
  EXPECT_EQ(Count("*.XYZ", kNormalFiles), std::make_pair(0, 0));  // no more files is no error
  EXPECT_EQ(Count("D:\\*.*", kPlainSubdirectories), std::make_pair(1, 0));  // root: no dots
  EXPECT_EQ(Count("NOPE\\*.*", kNormalFiles), std::make_pair(0, 3));
  EXPECT_EQ(Count("Q:*.*", kNormalFiles), std::make_pair(0, 15));
}

TEST_F(DirServicesTest, RootWithoutSubdirectoriesCountsNone) {
  tree.File("x.t22");
  MapTree();
  EXPECT_EQ(Count("*.*", kPlainSubdirectories), std::make_pair(0, 0));
}

TEST_F(DirServicesTest, EmptyPatternGivesErrorTwoAndKeepsTheCallersTransferArea) {
  MapTree();
  FindData callers;
  machine.dos.SetTransferArea(&callers);
  EXPECT_EQ(Count("", kNormalFiles), std::make_pair(0, 2));
  std::string slot = "untouched";
  std::int16_t error = 0;
  error = ReadEntryNames(machine, "", kNormalFiles, std::span<std::string>(&slot, 1));
  EXPECT_EQ(error, 2);
  EXPECT_EQ(slot, "untouched");
  // Without room for any slot the errors are still those of the search.
  error = 0;
  error = ReadEntryNames(machine, "", kNormalFiles, std::span<std::string>());
  EXPECT_EQ(error, 2);
  error = ReadEntryNames(machine, "NOPE\\*.*", kNormalFiles, std::span<std::string>());
  EXPECT_EQ(error, 3);
  EXPECT_EQ(machine.dos.TransferArea(), &callers);
  tree.File("a.txt");
  EXPECT_EQ(Count("*.*", kNormalFiles), std::make_pair(1, 0));
  EXPECT_EQ(machine.dos.TransferArea(), &callers);
  EXPECT_EQ(machine.dos.CriticalErrorVector(), nullptr);
}

TEST_F(DirServicesTest, NameSlotsAreFilledToTwelveAndLongNamesKeptWhole) {
  tree.File("ABCDEFGH.T22");
  tree.File("abc");
  tree.File("a much longer name.txt");
  MapTree();
  std::vector<std::string> slots(3);
  std::int16_t error = -1;
  error = ReadEntryNames(machine, "*.*", kNormalFiles, slots);
  EXPECT_EQ(error, 0);
  std::sort(slots.begin(), slots.end());
  EXPECT_EQ(slots, (std::vector<std::string>{"A MUCH LONGER NAME.TXT", "ABC         ", "ABCDEFGH.T22"}));

  // Never more slots than room for, however many entries there are.
  std::vector<std::string> two(2);
  error = ReadEntryNames(machine, "*.*", kNormalFiles, two);
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(two[0].empty());
  EXPECT_FALSE(two[1].empty());
}

TEST_F(DirServicesTest, CriticalErrorDuringASearchGivesCountZeroAndKeepsFilledSlots) {
  tree.File("a.txt");
  tree.File("b.txt");
  tree.File("c.txt");
  MapTree();
  machine.dos.FailNext(DosOperation::FindNext, dos_error::kReadFault);
  EXPECT_EQ(Count("*.*", kNormalFiles), std::make_pair(0, 30));
  machine.dos.FailNext(DosOperation::FindNext, dos_error::kGeneralFailure, 1);
  std::vector<std::string> slots(3);
  std::int16_t error = 0;
  error = ReadEntryNames(machine, "*.*", kNormalFiles, slots);
  EXPECT_EQ(error, 31);
  EXPECT_FALSE(slots[0].empty());
  EXPECT_FALSE(slots[1].empty());
  EXPECT_TRUE(slots[2].empty());
  EXPECT_EQ(machine.dos.CriticalErrorVector(), nullptr);
}

TEST_F(DirServicesTest, TrapTurnsAnyCriticalErrorIntoNineteenPlusItsCodeAndRestoresTheVector) {
  MapTree();
  struct Outer : CriticalErrorHandler {
    void OnCriticalError(std::uint8_t) override { ++calls; }
    int calls = 0;
  } outer;
  machine.dos.SetCriticalErrorVector(&outer);
  {
    CriticalErrorTrap trap(machine.dos);
    EXPECT_EQ(machine.dos.CriticalErrorVector(), &trap);
    EXPECT_EQ(trap.Check(3), 3);  // no critical error: DOS's answer stands
    trap.OnCriticalError(2);      // drive not ready
    EXPECT_EQ(trap.Check(0), 21);
    EXPECT_EQ(trap.Check(5), 21);
  }
  EXPECT_EQ(machine.dos.CriticalErrorVector(), &outer);
  EXPECT_EQ(outer.calls, 0);
  std::int16_t error = 0;
  machine.dos.FailNext(DosOperation::ChangeDirectory, dos_error::kWriteProtected);
  error = ChangeDirectory(machine, "\\");
  EXPECT_EQ(error, 19);
  EXPECT_EQ(outer.calls, 0);  // the trap took it
  EXPECT_EQ(machine.dos.CriticalErrorVector(), &outer);
}

// The file dialog lists a directory in one search; what it gets must be what a count
// and a reading of each kind give, slot for slot and in the same order.
TEST_F(DirServicesTest, ListDirectoryGivesWhatTheSearchesOfEachKindGive) {
  tree.Dir("sub/Plain");
  tree.Dir("sub/.hidden-dir");
  tree.File("sub/b.t22", "b");
  tree.File("sub/a.t22", "a");
  tree.File("sub/notes.txt");
  tree.File("sub/.secret.t22");
  tree.File("sub/journal-du-soir.t22");
  tree.File("sub/no-extension");
  const auto unreadable = tree.File("sub/unreadable.t22");
  std::filesystem::permissions(unreadable, std::filesystem::perms::none);
  std::filesystem::create_symlink("a.t22", tree / "sub/link.t22");
  std::filesystem::create_symlink("Plain", tree / "sub/linkdir");
  std::filesystem::create_symlink("gone.t22", tree / "sub/broken.t22");
  MapTree("sub");

  auto read = [&](std::string_view pattern, std::int16_t attribute) {
    std::vector<std::string> slots(
        static_cast<std::size_t>(CountEntries(machine, pattern, attribute).count));
    EXPECT_EQ(ReadEntryNames(machine, pattern, attribute, slots), 0) << pattern;
    return slots;
  };
  for (const char* pattern : {"*.T22", "*.*", "*."}) {
    const DirectoryListing listing = ListDirectory(machine, pattern);
    EXPECT_EQ(listing.error, 0) << pattern;
    EXPECT_EQ(listing.subdirectories, read("*.*", kPlainSubdirectories)) << pattern;
    EXPECT_EQ(listing.files, read(pattern, kNormalFiles)) << pattern;
  }
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  const DirectoryListing scripts = ListDirectory(machine, "*.T22");
  EXPECT_EQ(sorted(scripts.subdirectories),
            (std::vector<std::string>{".           ", "..          ", "LINKDIR     ",
                                      "PLAIN       "}));
  // Hidden, broken and other-kind entries are left out; a long name is kept whole.
  EXPECT_EQ(sorted(scripts.files),
            (std::vector<std::string>{"A.T22       ", "B.T22       ", "JOURNAL-DU-SOIR.T22",
                                      "LINK.T22    ", "UNREADABLE.T22"}));
}

TEST_F(DirServicesTest, ListDirectoryOfAGoneDirectoryIsEmptyWithItsError) {
  tree.Dir("sub/inner");
  tree.File("sub/a.t22");
  MapTree("sub");
  std::filesystem::remove_all(tree / "sub");
  const DirectoryListing gone = ListDirectory(machine, "*.*");
  EXPECT_EQ(gone.error, 3);
  EXPECT_TRUE(gone.subdirectories.empty());
  EXPECT_TRUE(gone.files.empty());

  // A fault in the middle of the search leaves nothing half listed.
  tree.Dir("other");
  tree.File("other/a.t22");
  tree.File("other/b.t22");
  ASSERT_EQ(ChangeDirectory(machine, "D:\\OTHER"), 0);
  machine.dos.FailNext(DosOperation::FindNext, dos_error::kReadFault, 1);
  const DirectoryListing faulty = ListDirectory(machine, "*.*");
  EXPECT_EQ(faulty.error, 30);
  EXPECT_TRUE(faulty.subdirectories.empty());
  EXPECT_TRUE(faulty.files.empty());
  EXPECT_EQ(machine.dos.CriticalErrorVector(), nullptr);
}

TEST_F(DirServicesTest, CheckDriveTellsWhichDrivesAnswer) {
  tree.Dir("d");
  tree.Dir("e");
  MapTree("d", {{'E', tree / "e"}, {'R', tree / "not-inserted"}});
  struct Case {
    const char* drive;
    int result;
  };
  for (const Case& c : {Case{"E:", 0}, Case{"e", 0}, Case{"E", 0}, Case{"", 0}, Case{"C:", 0},
                        Case{"Q:", 3}, Case{"R:", 2}}) {
    std::int16_t result = -1;
    result = CheckDrive(machine, c.drive);
    EXPECT_EQ(result, c.result) << c.drive;
  }
  std::int16_t result = -1;
  machine.dos.FailNext(DosOperation::GetCurrentDirectory, dos_error::kGeneralFailure);
  result = CheckDrive(machine, "E:");
  EXPECT_EQ(result, 1);
  machine.dos.FailNext(DosOperation::GetCurrentDirectory, dos_error::kAccessDenied);
  result = CheckDrive(machine, "E:");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(machine.dos.CriticalErrorVector(), nullptr);
}

TEST_F(DirServicesTest, ChangeDirectoryWithAnEmptyPathGivesTwoAndChangesNothing) {
  tree.Dir("sub");
  MapTree("sub");
  std::int16_t error = 0;
  error = ChangeDirectory(machine, "");
  EXPECT_EQ(error, 2);
  EXPECT_EQ(machine.dos.CurrentDriveAndDirectory(), "D:\\SUB");
  error = ChangeDirectory(machine, std::string_view("\\\0SUB", 5));  // DOS stops at the NUL
  EXPECT_EQ(error, 0);
  EXPECT_EQ(machine.dos.CurrentDriveAndDirectory(), "D:\\");
}

TEST(Rinstr, FindsTheLastOccurrence) {
  struct Case {
    const char* text;
    const char* pattern;
    int position;
  };
  for (const Case& c : {Case{"abcabc", "bc", 5}, Case{"abc", "x", 0}, Case{"ab", "abc", 0},
                        Case{"a b c", " ", 4}, Case{"aaaa", "aa", 3}, Case{"", "a", 0},
                        Case{"Hello world here", " ", 12}}) {
    EXPECT_EQ(RINSTR(c.text, c.pattern), c.position) << c.text << " / " << c.pattern;
  }
}

std::vector<std::string> Sorted(std::vector<std::string> v, bool flag) {
  SORTST(v, flag);
  return v;
}

TEST(Sortst, SortsByCodeOrIgnoringCase) {
  EXPECT_EQ(Sorted({"b", "B", "a"}, 1), (std::vector<std::string>{"B", "a", "b"}));
  const auto folded = Sorted({"b", "B", "a"}, 0);
  EXPECT_EQ(folded[0], "a");
  EXPECT_EQ((std::set<std::string>{folded[1], folded[2]}), (std::set<std::string>{"b", "B"}));
  EXPECT_EQ(Sorted({"abc", "ab", "a", ""}, 1), (std::vector<std::string>{"", "a", "ab", "abc"}));
  // Codes above 127 sort after letters (character codes, not signed bytes).
  EXPECT_EQ(Sorted({"\x82t", "zz", ".."}, 1), (std::vector<std::string>{"..", "zz", "\x82t"}));
  EXPECT_EQ(Sorted({"..          ", "2ND         ", ".           ", "ALPHA       "}, 1),
            (std::vector<std::string>{".           ", "..          ", "2ND         ", "ALPHA       "}));
  EXPECT_EQ(Sorted({"same", "same", "same"}, 1), (std::vector<std::string>(3, "same")));
  EXPECT_EQ(Sorted({"x"}, 1), (std::vector<std::string>{"x"}));
  EXPECT_EQ(Sorted({}, 0), (std::vector<std::string>{}));
}

TEST(Sortst, AgreesWithTheLibrarySortOnLargeAndAwkwardInputs) {
  std::mt19937 rng(22);
  const std::size_t n = 32767;
  std::vector<std::vector<std::string>> inputs;
  std::vector<std::string> random_names(n), ascending(n), equal(n, "X"), few(n);
  for (std::size_t i = 0; i < n; ++i) {
    random_names[i] = std::to_string(rng() % 100000) + (rng() % 2 ? "a" : "B");
    ascending[i] = std::string(6 - std::to_string(i).size(), '0') + std::to_string(i);
    few[i] = std::string(1, static_cast<char>('a' + rng() % 3));
  }
  std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
  // Ascending with the middle element largest: an input that makes naive pivots degrade.
  std::vector<std::string> organ = ascending;
  std::swap(organ[n / 2], organ.back());
  for (const auto& input : {random_names, ascending, descending, equal, few, organ}) {
    for (bool flag : {true, false}) {
      auto mine = input;
      SORTST(mine, flag);
      auto expected = input;
      if (flag) {
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(mine, expected);
      } else {
        auto upper = [](std::string s) {
          for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          return s;
        };
        EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end(),
                                   [&](const std::string& a, const std::string& b) { return upper(a) < upper(b); }));
        std::sort(expected.begin(), expected.end());
        auto check = mine;
        std::sort(check.begin(), check.end());
        EXPECT_EQ(check, expected);  // the same elements
      }
    }
  }
}

}  // namespace
}  // namespace marquee
