#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <set>

#include "temp_dir.h"
#include "machine/dos.h"
#include "machine/dos_names.h"

namespace marquee {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

class RecordingHandler : public CriticalErrorHandler {
 public:
  void OnCriticalError(std::uint8_t code) override { codes.push_back(code); }
  std::vector<int> codes;
};

class DosTest : public ::testing::Test {
 protected:
  DosTest() : dos(activity) {}

  // D: is the tree, the current drive, at `cwd` inside it.
  void MapTree(std::string_view cwd = {}) {
    dos.Configure({{'D', tree.root()}}, tree.root() / cwd);
  }

  // Every entry a search finds: name -> attribute.
  std::map<std::string, int> Find(std::string_view pattern, std::uint16_t attribute) {
    std::map<std::string, int> found;
    for (auto err = dos.FindFirst(pattern, attribute); err == 0; err = dos.FindNext()) {
      found[dos.TransferArea()->name] = dos.TransferArea()->attribute;
    }
    return found;
  }

  std::string ReadAll(std::string_view path) {
    std::uint16_t h = 0;
    EXPECT_EQ(dos.Open(path, h), 0);
    std::string out;
    char buf[7];
    for (;;) {
      std::size_t n = 0;
      EXPECT_EQ(dos.Read(h, buf, n), 0);
      if (n == 0) break;
      out.append(buf, n);
    }
    EXPECT_EQ(dos.Close(h), 0);
    return out;
  }

  std::uint16_t Save(std::string_view path, std::string_view bytes) {
    std::uint16_t h = 0;
    if (const auto err = dos.Create(path, h)) return err;
    if (const auto err = dos.Write(h, bytes)) {
      dos.Close(h);
      return err;
    }
    return dos.Commit(h);
  }

  TempDir tree;
  Activity activity;
  Dos dos;
};

TEST_F(DosTest, StartsOnTheDriveWhoseDirectoryIsTheLongestPrefixOfTheWorkingDirectory) {
  tree.Dir("Talks/Spring");
  dos.Configure({{'D', tree.root()}, {'e', tree / "Talks"}}, tree / "Talks/Spring");
  EXPECT_EQ(dos.CurrentDrive(), 4);
  EXPECT_EQ(dos.CurrentDriveAndDirectory(), "E:\\SPRING");
  std::string dir;
  EXPECT_EQ(dos.GetCurrentDirectory(4, dir), 0);  // D: starts at its root
  EXPECT_EQ(dir, "");
  EXPECT_TRUE(dos.DriveMapped(2));  // C: is the host's root unless given
  EXPECT_EQ(dos.HostPath("C:\\"), fs::path("/"));
  EXPECT_EQ(dos.Configure({}, "/"), std::error_code{});
  EXPECT_EQ(dos.CurrentDriveAndDirectory(), "C:\\");
}

// A working directory that cannot be used is reported, never replaced by C:\.
TEST_F(DosTest, AWorkingDirectoryThatCannotBeUsedIsAnError) {
  tree.Dir("gone");
  fs::remove(tree / "gone");
  std::string too_deep = tree.root().string();
  while (too_deep.size() <= 5000) too_deep += "/" + std::string(200, 'd');
  for (const fs::path& cwd : {fs::path{}, tree / "gone", fs::path(too_deep)}) {
    EXPECT_TRUE(dos.Configure({{'D', tree.root()}}, cwd)) << cwd;
  }
}

TEST_F(DosTest, DisketteByteReportsMappedAAndBAsOnePointFourFourMegabyteDrives) {
  struct Case {
    std::vector<char> letters;
    int byte;
  };
  for (const Case& c : {Case{{}, 0x00}, Case{{'A'}, 0x40}, Case{{'B'}, 0x04}, Case{{'A', 'B'}, 0x44},
                        Case{{'D'}, 0x00}}) {
    std::vector<DriveMapping> drives;
    for (char l : c.letters) drives.push_back({l, tree.root()});
    dos.Configure(drives, "/");
    EXPECT_EQ(dos.DisketteTypesByte(), c.byte);
  }
}

TEST_F(DosTest, ChangeDirectoryResolvesIgnoringCaseAndTheWorkingDirectoryFollows) {
  tree.Dir("Scripts/Old");
  tree.Dir("abc");
  tree.Dir("ABC");
  tree.File("Scripts/notes", "x");
  MapTree();
  EXPECT_EQ(dos.ChangeDirectory("scripts\\OLD"), 0);
  EXPECT_EQ(dos.CurrentDriveAndDirectory(), "D:\\SCRIPTS\\OLD");
  EXPECT_EQ(fs::current_path(), tree / "Scripts/Old");
  // Two names that differ only in case have a DOS name each (see DistinctDosNames);
  // either letter case of the plain one means the same directory.
  EXPECT_EQ(dos.ChangeDirectory("..\\..\\ABC"), 0);
  EXPECT_EQ(fs::current_path(), tree / "ABC");
  EXPECT_EQ(dos.ChangeDirectory("\\abc"), 0);
  EXPECT_EQ(fs::current_path(), tree / "ABC");
  EXPECT_EQ(dos.ChangeDirectory("\\abc~2"), 0);
  EXPECT_EQ(fs::current_path(), tree / "abc");
  EXPECT_EQ(dos.CurrentDriveAndDirectory(), "D:\\ABC~2");
  EXPECT_EQ(dos.ChangeDirectory("D:/Scripts/"), 0);  // "/" separates too; a final one is harmless
  EXPECT_EQ(fs::current_path(), tree / "Scripts");

  struct Case {
    const char* path;
    std::uint16_t error;
  };
  for (const Case& c : {Case{"", 3}, Case{"\\NOPE", 3}, Case{"\\SCRIPTS\\NOTES", 3}, Case{"\\..", 3},
                        Case{"Q:\\", 15}, Case{"\\SCRIPTS\\..\\..", 3}}) {
    EXPECT_EQ(dos.ChangeDirectory(c.path), c.error) << c.path;
    EXPECT_EQ(dos.CurrentDriveAndDirectory(), "D:\\SCRIPTS") << c.path;
  }
}

TEST_F(DosTest, ChangeDirectoryOnAnotherDriveLeavesTheCurrentDriveAndWorkingDirectory) {
  tree.Dir("d/sub");
  tree.Dir("e/deep");
  dos.Configure({{'D', tree / "d"}, {'E', tree / "e"}}, tree / "d");
  EXPECT_EQ(dos.ChangeDirectory("E:DEEP"), 0);
  EXPECT_EQ(dos.CurrentDriveAndDirectory(), "D:\\");
  EXPECT_EQ(fs::current_path(), tree / "d");
  EXPECT_EQ(dos.SelectDrive(4), 0);
  EXPECT_EQ(dos.CurrentDriveAndDirectory(), "E:\\DEEP");
  EXPECT_EQ(fs::current_path(), tree / "e/deep");
  EXPECT_EQ(dos.SelectDrive(16), dos_error::kInvalidDrive);
  EXPECT_EQ(dos.CurrentDrive(), 4);
}

TEST_F(DosTest, DriveWhoseDirectoryIsMissingIsNotReadyAndTellsTheCriticalErrorHandler) {
  dos.Configure({{'D', tree.root()}, {'R', tree / "unplugged"}}, tree.root());
  RecordingHandler handler;
  dos.SetCriticalErrorVector(&handler);
  std::string dir;
  EXPECT_EQ(dos.GetCurrentDirectory(18, dir), dos_error::kNotReady);
  EXPECT_EQ(dos.FindFirst("R:\\*.*", 0x10), dos_error::kNotReady);
  EXPECT_EQ(dos.GetCurrentDirectory(17, dir), dos_error::kInvalidDrive);  // Q: not mapped
  EXPECT_EQ(handler.codes, (std::vector<int>{2, 2}));
}

TEST_F(DosTest, FindReportsDosAttributesAndDotEntriesOutsideTheRoot) {
  tree.Dir("sub/Inner");
  tree.Dir("sub/.git");
  tree.File("sub/plain.txt", "abc");
  tree.File("sub/.profile", "x");
  const auto locked = tree.File("sub/locked.t22", "y");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read);
  ASSERT_EQ(::mkfifo((tree / "sub/pipe").c_str(), 0600), 0);
  fs::create_symlink(tree / "sub/missing", tree / "sub/dangling");
  fs::create_symlink(tree / "sub/Inner", tree / "sub/linkdir");
  MapTree("sub");

  const std::map<std::string, int> everything = {
      {".", 0x10},          {"..", 0x10},      {"INNER", 0x10},      {".GIT", 0x12},
      {"PLAIN.TXT", 0x00},  {".PROFILE", 0x02}, {"LOCKED.T22", 0x01}, {"PIPE", 0x04},
      {"DANGLING", 0x04},   {"LINKDIR", 0x10}};
  EXPECT_EQ(Find("*.*", 0x16), everything);
  EXPECT_EQ(Find("*.*", 0), (std::map<std::string, int>{{"PLAIN.TXT", 0}, {"LOCKED.T22", 1}}));
  EXPECT_EQ(Find("*.*", 0x10), (std::map<std::string, int>{{".", 0x10}, {"..", 0x10}, {"INNER", 0x10},
                                                          {"LINKDIR", 0x10}, {"PLAIN.TXT", 0},
                                                          {"LOCKED.T22", 1}}));
  EXPECT_EQ(Find("*.t22", 0x16), (std::map<std::string, int>{{"LOCKED.T22", 1}}));
  EXPECT_EQ(dos.FindFirst("PLAIN.TXT", 0), 0);
  EXPECT_EQ(dos.TransferArea()->size, 3u);
  // The root has no "." and "..".
  EXPECT_EQ(Find("D:\\*.*", 0x10), (std::map<std::string, int>{{"SUB", 0x10}}));
  EXPECT_EQ(dos.FindFirst("*.XYZ", 0x16), dos_error::kNoMoreFiles);
  EXPECT_EQ(dos.FindFirst("NOPE\\*.*", 0), dos_error::kPathNotFound);
  EXPECT_EQ(dos.FindFirst("", 0), dos_error::kFileNotFound);
}

// A search answers from the type the directory listing gives wherever it can; links,
// files and entries of an unknown type are looked at once. Each kind keeps its
// attributes and its size.
TEST_F(DosTest, FindGivesEveryKindOfEntryItsAttributesAndSize) {
  tree.Dir("sub/Folder");
  tree.File("sub/script.t22", "12345");
  tree.File("sub/.hidden.t22", "ab");
  const auto unreadable = tree.File("sub/unreadable.txt", "xyz");
  fs::permissions(unreadable, fs::perms::none);
  const auto locked = tree.File("sub/locked.txt", "z");
  fs::permissions(locked, fs::perms::owner_read);
  tree.File("sub/a name far too long for dos.text", "1234567");
  fs::create_symlink("script.t22", tree / "sub/tofile.t22");
  fs::create_symlink("locked.txt", tree / "sub/tolocked.txt");
  fs::create_symlink("Folder", tree / "sub/todir");
  fs::create_symlink("nowhere", tree / "sub/broken");
  fs::create_symlink("script.t22", tree / "sub/.hiddenlink");
  MapTree("sub");

  struct Case {
    const char* name;
    int attribute;
    std::uint64_t size;
  };
  const Case cases[] = {
      {"FOLDER", 0x10, 0},
      {"SCRIPT.T22", 0x00, 5},
      {".HIDDEN.T22", 0x02, 2},
      {"UNREADABLE.TXT", 0x01, 3},
      {"LOCKED.TXT", 0x01, 1},
      {"A NAME FAR TOO LONG FOR DOS.TEXT", 0x00, 7},
      {"TOFILE.T22", 0x00, 5},  // a link is what it points to
      {"TOLOCKED.TXT", 0x01, 1},
      {"TODIR", 0x10, 0},
      {"BROKEN", 0x04, 0},
      {".HIDDENLINK", 0x02, 5},
  };
  std::map<std::string, std::pair<int, std::uint64_t>> found;
  for (auto err = dos.FindFirst("*.*", 0x16); err == 0; err = dos.FindNext()) {
    found[dos.TransferArea()->name] = {dos.TransferArea()->attribute, dos.TransferArea()->size};
  }
  EXPECT_EQ(found.size(), std::size(cases) + 2);  // and "." and ".."
  for (const Case& c : cases) {
    const auto it = found.find(c.name);
    ASSERT_NE(it, found.end()) << c.name;
    EXPECT_EQ(it->second.first, c.attribute) << c.name;
    EXPECT_EQ(it->second.second, c.size) << c.name;
  }
}

TEST_F(DosTest, FindDataAreasAreSeparateSearches) {
  tree.File("a.t22");
  tree.File("b.t22");
  tree.File("c.txt");
  MapTree();
  FindData first, second;
  dos.SetTransferArea(&first);
  ASSERT_EQ(dos.FindFirst("*.T22", 0), 0);
  dos.SetTransferArea(&second);
  ASSERT_EQ(dos.FindFirst("*.TXT", 0), 0);
  EXPECT_EQ(second.name, "C.TXT");
  EXPECT_EQ(dos.FindNext(), dos_error::kNoMoreFiles);
  dos.SetTransferArea(&first);
  const std::string one = first.name;
  ASSERT_EQ(dos.FindNext(), 0);
  EXPECT_EQ((std::set<std::string>{one, first.name}), (std::set<std::string>{"A.T22", "B.T22"}));
  EXPECT_EQ(dos.FindNext(), dos_error::kNoMoreFiles);
  dos.SetTransferArea(nullptr);  // back to the default area
  EXPECT_NE(dos.TransferArea(), &first);
}

TEST(DosNames, WildcardsMatchTheDosWay) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.*", "NOTES", true},          {"*.*", ".", true},           {"*.*", "..", true},
      {"*.*", "A.B.C", true},          {"*.T22", "OLD.T22", true},   {"*.T22", "old.t22", true},
      {"*.T22", "OLD.T222", false},    {"*.T22", "OLD.T22.BAK", false}, {"*.T22", "A.B.T22", true},
      {"*.T22", ".", false},           {"*.T22", "T22", false},      {"*", "NOTES", true},
      {"*", "NOTES.TXT", false},       {"A?.T22", "A.T22", true},    {"A?.T22", "AB.T22", true},
      {"A?.T22", "ABC.T22", false},    {"OLD.T22", "old.T22", true}, {"OLD.T22", "OLDER.T22", false},
      {"*.T22", "MY LONG TALK.T22", true}, {"A*B.TXT", "AXYZ.TXT", true},  // "*" ends the part
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_names::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
  }
}

TEST(DosNames, NamesCp437CannotShowShowQuestionMarks) {
  EXPECT_EQ(dos_names::ShownName("plain name.txt"), "plain name.txt");
  EXPECT_EQ(dos_names::ShownName("talk\xF0\x9F\x8E\xA4.txt"), "talk?.txt");  // an emoji
  EXPECT_EQ(dos_names::ShownName("bad\xFF\xC3.txt"), "bad??.txt");          // not UTF-8
  EXPECT_EQ(dos_names::ShownName("\xE0\x80\x80"), "???");                     // overlong
  EXPECT_EQ(dos_names::ShownName("a\\b:c\x01"), "a?b?c?");
  // A list slot is filled with blanks, so blanks at the end could not be told apart.
  EXPECT_EQ(dos_names::ShownName("trail  "), "trail??");
  EXPECT_EQ(dos_names::ShownName(" lead and mid .t22"), " lead and mid .t22");
  EXPECT_FALSE(dos_names::NewHostName("A*.T22"));
  EXPECT_FALSE(dos_names::NewHostName(".."));
  EXPECT_FALSE(dos_names::NewHostName(".T22"));
  EXPECT_FALSE(dos_names::NewHostName(""));
  EXPECT_EQ(dos_names::NewHostName("NEW.T22"), "NEW.T22");
}

TEST(DosNames, EveryEntryOfADirectoryHasADosNameOfItsOwn) {
  struct Case {
    std::vector<std::string> hosts;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{"talk.t22", "notes"}, {"TALK.T22", "NOTES"}},
      // By byte order the first keeps the form, whatever order the directory gives.
      {{"a\xFF.t22", "a\xFE.t22"}, {"A?~2.T22", "A?.T22"}},
      {{"a\xFE.t22", "a\xFF.t22"}, {"A?.T22", "A?~2.T22"}},
      {{"talk.t22", "TALK.T22", "Talk.T22"}, {"TALK~3.T22", "TALK.T22", "TALK~2.T22"}},
      {{"readme", "README"}, {"README~2", "README"}},
      {{".profile", ".PROFILE"}, {".PROFILE~2", ".PROFILE"}},
      // A tail never takes a name that another entry has.
      {{"x.t22", "X.T22", "x~2.t22"}, {"X~3.T22", "X.T22", "X~2.T22"}},
      {{"trail ", "trail?"}, {"TRAIL?", "TRAIL?~2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_names::DistinctDosNames(c.hosts), c.names) << c.hosts[0];
  }
}

TEST_F(DosTest, TwoHostNamesWithOneDosFormAreTwoEntriesThatEachOpenTheirOwnFile) {
  tree.File("a\xFE.t22", "first");
  tree.File("a\xFF.t22", "second");
  tree.File("trail ", "blank at the end");
  tree.Dir("tdir ");
  tree.File("tdir /in.t22", "inside");
  MapTree();
  EXPECT_EQ(Find("*.*", dos_attr::kDirectory),
            (std::map<std::string, int>{{"A?.T22", 0}, {"A?~2.T22", 0}, {"TRAIL?", 0}, {"TDIR?", 0x10}}));
  EXPECT_EQ(ReadAll("A?.T22"), "first");
  EXPECT_EQ(ReadAll("a?~2.t22"), "second");
  EXPECT_EQ(ReadAll("trail?"), "blank at the end");
  EXPECT_EQ(ReadAll("D:\\TDIR?\\IN.T22"), "inside");
  ASSERT_EQ(Save("A?~2.T22", "new"), 0);
  EXPECT_EQ(tree.Read("a\xFF.t22"), "new");
  EXPECT_EQ(tree.Read("a\xFE.t22"), "first");
  EXPECT_EQ(dos.ChangeDirectory("tdir?"), 0);
  EXPECT_EQ(dos.CurrentDriveAndDirectory(), "D:\\TDIR?");
  EXPECT_EQ(fs::current_path(), tree / "tdir ");
}

TEST_F(DosTest, NamesWithQuestionMarksAndLongNamesStillOpen) {
  tree.File("talk\xF0\x9F\x8E\xA4 for the spring meeting.txt", "hello");
  MapTree();
  ASSERT_EQ(dos.FindFirst("*.TXT", 0), 0);
  const std::string shown = dos.TransferArea()->name;
  EXPECT_EQ(shown, "TALK? FOR THE SPRING MEETING.TXT");  // kept whole
  EXPECT_EQ(ReadAll("d:\\talk? for the spring meeting.txt"), "hello");
}

TEST_F(DosTest, CreatingANameThatExistsInAnotherCaseWritesThatEntry) {
  const auto old = tree.File("Scripts/old.t22", "old bytes");
  fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  MapTree();
  ASSERT_EQ(Save("SCRIPTS\\OLD.T22", "new bytes"), 0);
  EXPECT_EQ(tree.Read("Scripts/old.t22"), "new bytes");
  EXPECT_EQ(tree.CountEntries("Scripts"), 1);
  EXPECT_EQ(fs::status(old).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A name that does not exist yet is created as given.
  ASSERT_EQ(Save("D:\\SCRIPTS\\NEW.T22", "x"), 0);
  EXPECT_EQ(tree.Read("Scripts/NEW.T22"), "x");
  // A link is written through, and stays a link.
  fs::create_symlink("old.t22", tree / "Scripts/alias.t22");
  ASSERT_EQ(Save("SCRIPTS\\ALIAS.T22", "through"), 0);
  EXPECT_TRUE(fs::is_symlink(tree / "Scripts/alias.t22"));
  EXPECT_EQ(tree.Read("Scripts/old.t22"), "through");
}

TEST_F(DosTest, CreatedFileReplacesTheOldOneOnlyAtCommit) {
  tree.File("keep.t22", "old");
  MapTree();
  std::uint16_t h = 0;
  ASSERT_EQ(dos.Create("KEEP.T22", h), 0);
  ASSERT_EQ(dos.Write(h, "half of the new"), 0);
  EXPECT_EQ(tree.Read("keep.t22"), "old");
  EXPECT_EQ(tree.CountEntries(), 2);  // the old file and the hidden temporary one
  EXPECT_EQ(dos.Close(h), 0);         // closed without Commit: thrown away
  EXPECT_EQ(tree.Read("keep.t22"), "old");
  EXPECT_EQ(tree.CountEntries(), 1);

  // A write that fails makes Commit refuse; nothing replaces the old file.
  dos.FailNext(DosOperation::Write, dos_error::kWriteFault, 1);
  ASSERT_EQ(dos.Create("KEEP.T22", h), 0);
  EXPECT_EQ(dos.Write(h, "first"), 0);
  EXPECT_EQ(dos.Write(h, "second"), dos_error::kWriteFault);
  EXPECT_EQ(dos.Commit(h), dos_error::kWriteFault);
  EXPECT_EQ(tree.Read("keep.t22"), "old");
  EXPECT_EQ(tree.CountEntries(), 1);
  EXPECT_EQ(dos.OpenFileCount(), 0);

  // So does a failing Commit itself.
  dos.FailNext(DosOperation::Commit, dos_error::kGeneralFailure);
  EXPECT_EQ(Save("KEEP.T22", "new"), dos_error::kGeneralFailure);
  EXPECT_EQ(tree.Read("keep.t22"), "old");
  EXPECT_EQ(tree.CountEntries(), 1);
}

TEST_F(DosTest, FilesAndDirectoriesThatCannotBeUsedGiveDosErrors) {
  tree.Dir("folder");
  const auto ro = tree.File("ro.t22", "r");
  fs::permissions(ro, fs::perms::owner_read);
  ASSERT_EQ(::mkfifo((tree / "pipe").c_str(), 0600), 0);
  tree.File(".secret", "s");
  MapTree();
  std::uint16_t h = 0;
  struct Case {
    const char* what;
    std::uint16_t got;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {"open missing file", dos.Open("NOPE.T22", h), dos_error::kFileNotFound},
      {"open in missing dir", dos.Open("NODIR\\A.T22", h), dos_error::kPathNotFound},
      {"open on unmapped drive", dos.Open("Q:\\A.T22", h), dos_error::kInvalidDrive},
      {"open a directory", dos.Open("FOLDER", h), dos_error::kAccessDenied},
      {"open a pipe", dos.Open("PIPE", h), dos_error::kAccessDenied},
      {"open empty name", dos.Open("", h), dos_error::kFileNotFound},
      {"create over read-only", dos.Create("RO.T22", h), dos_error::kAccessDenied},
      {"create over a directory", dos.Create("FOLDER", h), dos_error::kAccessDenied},
      {"create without a name part", dos.Create(".T22", h), dos_error::kPathNotFound},
      {"create over a hidden file", dos.Create(".SECRET", h), dos_error::kAccessDenied},
      {"create with wildcards", dos.Create("A*.T22", h), dos_error::kPathNotFound},
      {"create in missing dir", dos.Create("NODIR\\A.T22", h), dos_error::kPathNotFound},
      {"read bad handle", [&] { std::size_t n; char b[1]; return dos.Read(99, b, n); }(),
       dos_error::kInvalidHandle},
      {"close bad handle", dos.Close(3), dos_error::kInvalidHandle},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_EQ(dos.OpenFileCount(), 0);
  EXPECT_EQ(tree.Read("ro.t22"), "r");
  EXPECT_EQ(tree.Read(".secret"), "s");
  EXPECT_EQ(tree.CountEntries(), 4);
}

TEST(DosErrors, HostErrorsBecomeDosCodes) {
  using std::errc;
  struct Case {
    errc host;
    bool in_directory;
    std::uint16_t dos;
  };
  for (const Case& c : {Case{errc::no_such_file_or_directory, false, 2},
                        Case{errc::no_such_file_or_directory, true, 3},
                        Case{errc::not_a_directory, false, 3}, Case{errc::permission_denied, false, 5},
                        Case{errc::is_a_directory, false, 5}, Case{errc::too_many_files_open, false, 4},
                        Case{errc::read_only_file_system, false, 19},
                        Case{errc::no_such_device_or_address, false, 21},
                        Case{errc::no_space_on_device, false, 39}, Case{errc::io_error, false, 31},
                        Case{errc::bad_message, false, 31}}) {
    EXPECT_EQ(DosErrorFromHost(std::make_error_code(c.host), c.in_directory), c.dos)
        << std::make_error_code(c.host).message();
  }
  EXPECT_EQ(DosErrorFromHost({}, false), 0);
}

TEST_F(DosTest, InjectedFailuresComeAfterTheGivenCallsAndReachTheHandler) {
  tree.File("a.txt", "abc");
  MapTree();
  RecordingHandler handler;
  dos.SetCriticalErrorVector(&handler);
  dos.FailNext(DosOperation::FindNext, dos_error::kNotReady, 1);
  dos.FailNext(DosOperation::Open, dos_error::kFileNotFound);
  std::uint16_t h = 0;
  EXPECT_EQ(dos.Open("A.TXT", h), dos_error::kFileNotFound);
  EXPECT_EQ(dos.Open("A.TXT", h), 0);
  EXPECT_EQ(dos.Close(h), 0);
  tree.File("b.txt");
  tree.File("c.txt");
  EXPECT_EQ(dos.FindFirst("*.TXT", 0), 0);  // FindFirst is not a FindNext
  EXPECT_EQ(dos.FindNext(), 0);
  EXPECT_EQ(dos.FindNext(), dos_error::kNotReady);
  EXPECT_EQ(handler.codes, (std::vector<int>{2}));  // only the critical one
}

TEST_F(DosTest, AtMostFifteenFilesAreOpenAtOnce) {
  tree.File("a.txt", "abc");
  MapTree();
  std::vector<std::uint16_t> handles;
  std::uint16_t h = 0;
  for (int i = 0; i < Dos::kMaxOpenFiles; ++i) {
    ASSERT_EQ(dos.Open("A.TXT", h), 0);
    handles.push_back(h);
  }
  EXPECT_EQ(handles.front(), 5);
  EXPECT_EQ(dos.Open("A.TXT", h), dos_error::kTooManyOpenFiles);
  EXPECT_EQ(dos.Create("B.TXT", h), dos_error::kTooManyOpenFiles);
  EXPECT_EQ(tree.CountEntries(), 1);  // no temporary file left behind
  for (auto handle : handles) EXPECT_EQ(dos.Close(handle), 0);
}

TEST_F(DosTest, NormalFileExistsOnlyForNormalFiles) {
  tree.File("Old.T22", "x");
  tree.File(".hidden.t22", "x");
  tree.Dir("dir.t22");
  MapTree();
  EXPECT_TRUE(dos.NormalFileExists("old.t22"));
  EXPECT_TRUE(dos.NormalFileExists("D:\\OLD.T22"));
  EXPECT_FALSE(dos.NormalFileExists(".HIDDEN.T22"));
  EXPECT_FALSE(dos.NormalFileExists("DIR.T22"));
  EXPECT_FALSE(dos.NormalFileExists("NEW.T22"));
  EXPECT_FALSE(dos.NormalFileExists("Q:\\OLD.T22"));
}

TEST_F(DosTest, HostPathFindsEntriesIgnoringCaseAndNeverLeavesTheDrive) {
  tree.File("Fonts/22col.fnt");
  MapTree();
  EXPECT_EQ(dos.HostPath("D:\\FONTS\\22COL.FNT"), tree / "Fonts/22col.fnt");
  EXPECT_EQ(dos.HostPath("FONTS\\NEW.DAT"), tree / "Fonts/NEW.DAT");
  EXPECT_EQ(dos.HostPath("D:\\FONTS\\..\\.."), fs::path());
  EXPECT_EQ(dos.HostPath("D:\\NOPE\\X"), fs::path());
  EXPECT_EQ(dos.HostPath("D:\\FONTS\\."), tree / "Fonts");
}

}  // namespace
}  // namespace marquee
