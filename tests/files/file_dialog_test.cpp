#include <gtest/gtest.h>

#include <set>

#include "files/dialog_screen.h"
#include "files/file_dialog.h"
#include "files/list_forms.h"
#include "files_fixture.h"

namespace marquee {
namespace {

namespace fs = std::filesystem;
using testing::FilesTest;
namespace keys = testing::keys;

std::string Padded(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

class FileDialogTest : public FilesTest {
 protected:
  // The start directory D:\ holds:
  //   2ND\  alpha\  SCRIPTS\ (old.t22 new.t22 notes.txt .hidden.t22 SUB\ .git\)  readme.txt  talk.t22
  void MakeTree() {
    tree.Dir("2ND");
    tree.Dir("alpha");
    tree.Dir("SCRIPTS/SUB");
    tree.Dir("SCRIPTS/.git");
    tree.File("SCRIPTS/old.t22", "old");
    tree.File("SCRIPTS/new.t22");
    tree.File("SCRIPTS/notes.txt");
    tree.File("SCRIPTS/.hidden.t22");
    tree.File("readme.txt");
    tree.File("talk.t22");
    MapTree();
  }

  struct Snapshot {
    std::string selected;  // row 17 of the window
    std::string field;     // the name field, without its fill
    int cursor_col = 0;    // where the field's "_" is
  };

  // After each key has been handled, what the window and the field show.
  void Press(std::initializer_list<Key> ks) {
    for (Key k : ks) {
      host.Keys({k});
      host.Then([this](Machine&) { shots.push_back(Take()); });
    }
  }
  Snapshot Take() const {
    Snapshot s;
    s.selected = Screen(17, 33, 14);
    std::string row = Screen(7, 12, 69);
    for (int c = 12; c <= 80; ++c) {
      if (Attr(7, c) == 158 && Screen(7, c, 1) == "_") {
        s.cursor_col = c;
        break;
      }
    }
    s.field = s.cursor_col ? row.substr(0, static_cast<std::size_t>(s.cursor_col - 12)) : row;
    return s;
  }
  // The window's fifteen rows.
  std::vector<std::string> Window() const {
    std::vector<std::string> rows;
    for (int r = 10; r <= 24; ++r) rows.push_back(Screen(r, 33, 14));
    return rows;
  }
  Next Open(std::int16_t mode) { return OpenFileDialog(machine, session, mode); }

  std::vector<Snapshot> shots;
};

TEST_F(FileDialogTest, DrawsTheFixedScreenOfEachMode) {
  MakeTree();
  const std::string frame_row = BoxLine('\xBA', ' ', 59, '\xBA');
  for (std::int16_t mode : {kDialogSave, kDialogLoad}) {
    std::vector<std::string> screen;
    int cursor_hidden = 0;
    host.Then([&](Machine& m) {
      for (int r = 1; r <= 25; ++r) screen.push_back(Screen(r, 1, 80));
      cursor_hidden = m.video.cursor().Hidden();
    });
    host.Keys({keys::kEsc});
    EXPECT_EQ(Open(mode), Next::StartEditor);
    ASSERT_EQ(screen.size(), 25u);
    EXPECT_TRUE(cursor_hidden);
    const bool save = mode == kDialogSave;
    EXPECT_EQ(screen[0].substr(9, 61), BoxLine('\xC9', '\xCD', 59, '\xBB'));
    EXPECT_EQ(screen[1].substr(9, 61),
              "\xBA" + std::string(save ? "                     Save Current File                     "
                                        : "                       Load Text File                      ") +
                  "\xBA");
    EXPECT_EQ(screen[2].substr(9, 61), BoxLine('\xC7', '\xC4', 59, '\xB6'));
    EXPECT_EQ(screen[3].substr(10, 59), save ? " Enter A File Name To Save This File Under.  You Can Enter "
                                             : " Enter A File Name To Load.  You Can Enter A Path Name If  ");
    EXPECT_EQ(screen[4].substr(10, 59), save ? " A Path Name If You Want To Save To A Different Directory. "
                                             : " You Need To Load From A Different Directory.              ");
    EXPECT_EQ(screen[5].substr(9, 61), BoxLine('\xC7', '\xC4', 59, '\xB6'));
    EXPECT_EQ(screen[6][9], '\xBA');
    EXPECT_EQ(screen[6][11], 'D');  // the name field starts at column 12
    EXPECT_EQ(screen[6][69], '\xBA');
    EXPECT_EQ(screen[7].substr(9, 61), BoxLine('\xC8', '\xCD', 59, '\xBC'));
    EXPECT_EQ(screen[8], BoxLine('\0', '\xC4', 28, '\xBF') + " " + BoxLine('\xC9', '\xCD', 16, '\xBB') +
                             " " + BoxLine('\xDA', '\xC4', 30, '\0'));
    EXPECT_EQ(screen[9].substr(0, 29), Padded("      Available Keys:", 28) + "\xB3");
    EXPECT_EQ(screen[9].substr(49), Padded("\xB3         Usage Notes:", 31));
    EXPECT_EQ(screen[10].substr(0, 29), BoxLine('\0', '\xC4', 28, '\xB4'));
    EXPECT_EQ(screen[10].substr(49), BoxLine('\xC3', '\xC4', 30, '\0'));
    const char* const key_rows[] = {"       \x18 - Up 1 Line",     "       \x19 - Down 1 Line",
                                    " Page Up - Up 15 Lines",      " Page Dn - Down 15 Lines",
                                    "    Home - Top Of List",      "     End - Bottom Of List",
                                    "   Enter - Select Choice",    "     Esc - Return To Editor"};
    for (int k = 0; k < 8; ++k) {
      EXPECT_EQ(screen[static_cast<std::size_t>(13 + k)].substr(0, 29), Padded(key_rows[k], 28) + "\xB3");
    }
    EXPECT_EQ(screen[11].substr(49), "\xB3 Entries enclosed in brackets ");
    EXPECT_EQ(screen[16].substr(49), "\xB3 Selecting [.] or [..] will   ");
    EXPECT_EQ(screen[23].substr(49), "\xB3 program to use that drive.   ");
    EXPECT_EQ(screen[24], BoxLine('\0', '\xC4', 28, '\xD9') + " " + BoxLine('\xC8', '\xCD', 16, '\xBC') +
                              " " + BoxLine('\xC0', '\xC4', 30, '\0'));
    for (int r = 10; r <= 24; ++r) {
      EXPECT_EQ(screen[r - 1][30], '\xBA');
      EXPECT_EQ(screen[r - 1][47], '\xBA');
    }
  }
  // Attributes: yellow frame, title white on blue, key names cyan, texts white.
  EXPECT_EQ(Attr(1, 10), 14);
  EXPECT_EQ(Attr(2, 11), 31);
  EXPECT_EQ(Attr(4, 11), 15);
  EXPECT_EQ(Attr(14, 8), 11);
  EXPECT_EQ(Attr(14, 9), 15);
  EXPECT_EQ(Attr(16, 2), 11);
  EXPECT_EQ(Attr(10, 7), 14);
  EXPECT_EQ(Attr(10, 60), 14);
  EXPECT_EQ(Attr(12, 52), 15);
  EXPECT_EQ(Attr(9, 31), 15);
}

TEST_F(FileDialogTest, FirstOpeningListsTheStartDirectoryWithTheFirstEntryOnRowSeventeen) {
  MakeTree();
  std::vector<std::string> window;
  Snapshot first;
  host.Then([&](Machine&) {
    window = Window();
    first = Take();
  });
  host.Keys({keys::kEsc});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  const std::string blank(14, ' ');
  EXPECT_EQ(window, (std::vector<std::string>{blank, blank, blank, blank, blank, blank, blank,
                                              "[2ND         ]", "[ALPHA       ]", "[SCRIPTS     ]",
                                              " talk.t22     ", " C:           ", " D:           ",
                                              blank, blank}));
  EXPECT_EQ(Attr(17, 33), 31);
  EXPECT_EQ(Attr(17, 46), 31);
  EXPECT_EQ(Attr(18, 33), 15);
  EXPECT_EQ(Attr(10, 33), 15);
  EXPECT_EQ(first.field, "D:\\2ND");
  EXPECT_EQ(first.cursor_col, 18);
  EXPECT_EQ(Screen(7, 19, 51), std::string(51, ' '));  // the fill to 58 characters
  EXPECT_EQ(Attr(7, 12), 31);
  EXPECT_EQ(Attr(7, 69), 31);
}

TEST_F(FileDialogTest, LoadModeListsEveryNormalFileInLowerCase) {
  MakeTree();
  std::vector<std::string> window;
  host.Keys({keys::kDown, keys::kDown});
  host.Then([&](Machine&) { window = Window(); });
  host.Keys({keys::kEnter});  // into SCRIPTS
  host.Then([&](Machine&) { window = Window(); });
  host.Keys({keys::kEsc});
  EXPECT_EQ(Open(kDialogLoad), Next::StartEditor);
  // In a subdirectory "." and ".." come first; hidden entries are not listed.
  EXPECT_EQ(std::vector<std::string>(window.begin() + 7, window.end()),
            (std::vector<std::string>{"[.           ]", "[..          ]", "[SUB         ]", " new.t22      ",
                                      " notes.txt    ", " old.t22      ", " C:           ",
                                      " D:           "}));
  EXPECT_EQ(session.BrowsePath, "D:\\SCRIPTS");
  EXPECT_EQ(fs::current_path(), tree.root());  // back in the start directory
}

TEST_F(FileDialogTest, MovementKeysStayInsideTheList) {
  MakeTree();  // entries 8..13: 2ND ALPHA SCRIPTS talk.t22 C: D:
  Press({keys::kUp, keys::kDown, keys::kDown, keys::kPgUp, keys::kEnd, keys::kPgDn, keys::kDown,
         keys::kHome, keys::kPgDn, keys::kUp, Key{0, 113}});
  host.Keys({keys::kEsc});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  std::vector<std::string> selected;
  for (const auto& s : shots) selected.push_back(s.selected);
  EXPECT_EQ(selected, (std::vector<std::string>{
                          "[2ND         ]",  // Up on the first entry
                          "[ALPHA       ]", "[SCRIPTS     ]",
                          "[2ND         ]",  // Page Up from entry 10
                          " D:           ",  // End
                          " D:           ", " D:           ",  // Page Down and Down on the last
                          "[2ND         ]",                    // Home
                          " D:           ",                    // Page Down clamps
                          " C:           ",
                          // The key string is upper-cased whole, so Alt+F10 (0, 113 'q')
                          // arrives as Page Down (0, 81 'Q').
                          " D:           "}));
  EXPECT_EQ(shots[4].field, "D:\\");  // a drive entry adds nothing to the directory
  EXPECT_EQ(shots[2].field, "D:\\SCRIPTS");
}

TEST_F(FileDialogTest, RowsBelowTheLastEntryAreBlankWithManyDrives) {
  std::vector<DriveMapping> drives;
  for (char l = 'E'; l <= 'Y'; ++l) drives.push_back({l, tree.root()});
  MapTree({}, drives);
  std::vector<std::string> window;
  host.Keys({keys::kEnd});
  host.Then([&](Machine&) { window = Window(); });
  host.Keys({keys::kEsc});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  EXPECT_EQ(window[7], " Y:           ");  // the selection, on row 17
  for (int k = 8; k < 15; ++k) EXPECT_EQ(window[static_cast<std::size_t>(k)], std::string(14, ' '));
  EXPECT_EQ(window[0], " R:           ");
}

TEST_F(FileDialogTest, EmptyDirectoryShowsTheFirstDriveFirst) {
  tree.Dir("floppy");
  tree.Dir("empty");
  MapTree("empty", {{'B', tree / "floppy"}});
  Snapshot first;
  host.Then([&](Machine&) { first = Take(); });
  host.Keys({keys::kEsc});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  // "." and ".." are subdirectories of D:\EMPTY; in D:\'s own root there would be none.
  EXPECT_EQ(first.selected, "[.           ]");
  session.BrowsePath = "D:\\";
  tree.Dir("root2");
  machine.dos.Configure({{'D', tree / "root2"}, {'B', tree / "floppy"}}, tree / "root2");
  machine.cmos.SetDisketteTypes(machine.dos.DisketteTypesByte());
  session.startup.StartDir = "D:\\";
  host.Then([&](Machine&) { first = Take(); });
  host.Keys({keys::kEsc});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  EXPECT_EQ(first.selected, " B:           ");  // a floppy is listed without being touched
}

TEST_F(FileDialogTest, EnterMovesIntoSubdirectoriesUpWithDotAndDotDotAndOntoDrives) {
  MakeTree();
  host.Keys({keys::kDown, keys::kDown, keys::kEnter});  // [SCRIPTS]
  host.Then([this](Machine&) { shots.push_back(Take()); });
  host.Keys({keys::kEnter});  // [.]
  host.Then([this](Machine&) { shots.push_back(Take()); });
  host.Keys({keys::kDown, keys::kDown, keys::kEnter, keys::kDown, keys::kEnter});  // [SCRIPTS] then [..]
  host.Then([this](Machine&) { shots.push_back(Take()); });
  host.Keys({keys::kDown, keys::kDown, keys::kEnter, keys::kEnd});  // [SCRIPTS], then the D: entry
  host.Then([this](Machine&) { shots.push_back(Take()); });
  host.Keys({keys::kEnter});  // D: -> its root
  host.Then([this](Machine&) { shots.push_back(Take()); });
  host.Keys({keys::kEsc});
  EXPECT_EQ(Open(kDialogLoad), Next::StartEditor);
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(shots[0].field, "D:\\SCRIPTS\\.");
  EXPECT_EQ(shots[1].field, "D:\\2ND");
  EXPECT_EQ(shots[2].field, "D:\\2ND");
  EXPECT_EQ(shots[3].field, "D:\\SCRIPTS\\");
  EXPECT_EQ(shots[4].field, "D:\\2ND");
  EXPECT_EQ(session.BrowsePath, "D:\\");
}

TEST_F(FileDialogTest, TypingEditsTheFieldAndAMovementDiscardsIt) {
  MakeTree();
  host.Keys({keys::kDown, keys::kDown, keys::kEnter});  // into SCRIPTS
  host.Keys({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown});  // old.t22
  Press({keys::Char('x'), keys::kDown, keys::kBackspace});
  host.Keys({keys::kEsc});
  EXPECT_EQ(Open(kDialogLoad), Next::StartEditor);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0].field, "D:\\SCRIPTS\\old.t22X");
  EXPECT_EQ(shots[1].field, "D:\\SCRIPTS\\");  // Down onto C:: the typing is gone
  EXPECT_EQ(shots[2].field, "D:\\SCRIPTS");
  EXPECT_EQ(Screen(7, 22, 2), "_ ");
  EXPECT_EQ(Attr(7, 23), 158);
}

TEST_F(FileDialogTest, TheFieldTakesSixtySixCharactersAndBackspaceStopsWhenEmpty) {
  MakeTree();
  for (int i = 0; i < 6; ++i) host.Keys({keys::kBackspace});  // "D:\2ND" erased
  Press({keys::kBackspace});
  for (int i = 0; i < 59; ++i) host.Keys({keys::Char('a')});
  Press({keys::Char('b')});  // 60 characters
  for (int i = 0; i < 5; ++i) host.Keys({keys::Char('c')});
  Press({keys::Char('d'), keys::Char('e')});  // the 66th, then the 67th
  host.Keys({keys::kEsc});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(shots[0].field, "");
  EXPECT_EQ(shots[0].cursor_col, 12);
  EXPECT_EQ(shots[1].cursor_col, 72);  // a field of 60 characters
  EXPECT_EQ(shots[2].field, std::string(59, 'A') + "BCCCCCD");  // typed letters arrive upper-cased
  EXPECT_EQ(shots[3].field, shots[2].field);  // the 67th is ignored
  EXPECT_EQ(shots[3].cursor_col, 78);
}

TEST_F(FileDialogTest, EnterOnAListedFileLoadsIt) {
  MakeTree();
  tree.File("SCRIPTS/old.t22", std::string("from file") + std::string(13, ' ') + "\r\n");
  host.Keys({keys::kDown, keys::kDown, keys::kEnter});
  host.Keys({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kEnter});
  EXPECT_EQ(Open(kDialogLoad), Next::StartEditor);
  EXPECT_EQ(Lines(11, 11), "from file");
  EXPECT_EQ(session.editor.FileName, "OLD.T22");
  EXPECT_EQ(session.BrowsePath, "D:\\SCRIPTS");
  EXPECT_EQ(fs::current_path(), tree.root());
}

TEST_F(FileDialogTest, EnterWithATypedNameSavesWhereTheNameSays) {
  MakeTree();
  session.buffer[11] = "typed";
  const std::string bytes = std::string("typed") + std::string(17, ' ') + "\r\n";
  host.Keys({keys::kDown, keys::kDown, keys::kEnter});  // into SCRIPTS
  for (int i = 0; i < 12; ++i) host.Keys({keys::kBackspace});
  Type("fresh");
  host.Keys({keys::kEnter});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  EXPECT_EQ(tree.Read("SCRIPTS/FRESH.T22"), bytes);
  EXPECT_EQ(session.editor.FileName, "FRESH.T22");

  // A path relative to the shown directory, and a long name in the case it was typed
  // (the field shows it in upper case). The dialog opens in SCRIPTS again, its field
  // "D:\\SCRIPTS\\." for twelve Backspaces.
  for (int i = 0; i < 12; ++i) host.Keys({keys::kBackspace});
  Type("SUB\\Evening-News.txt");
  host.Keys({keys::kEnter});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  EXPECT_EQ(tree.Read("SCRIPTS/SUB/Evening-News.T22"), bytes);
  EXPECT_EQ(session.editor.FileName, "EVENING-NEWS.T22");
}

TEST_F(FileDialogTest, SaveQuestionYThenASaveEndsTheProgram) {
  MakeTree();
  session.buffer[11] = "last words";
  session.editor.ExitAfterSave = 1;
  host.Keys({keys::kDown, keys::kDown, keys::kDown, keys::kEnter, keys::Char('y')});  // talk.t22
  EXPECT_EQ(Open(kDialogSave), Next::EndProgram);
  EXPECT_EQ(tree.Read("talk.t22"), std::string("last words") + std::string(12, ' ') + "\r\n");
  EXPECT_EQ(session.exit_status, 0);

  // Esc out of such a dialog clears the request.
  session.editor.ExitAfterSave = 1;
  host.Keys({keys::kEsc});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  EXPECT_EQ(session.editor.ExitAfterSave, 0);
}

TEST_F(FileDialogTest, EscChangesNothingAndReturnsToTheStartDirectory) {
  MakeTree();
  session.buffer[11] = "text";
  session.editor.CurrentLine = 11;
  session.editor.FileName = "MINE.T22";
  host.Keys({keys::kDown, keys::kDown, keys::kEnter, keys::kEsc});
  EXPECT_EQ(Open(kDialogLoad), Next::StartEditor);
  EXPECT_EQ(Lines(11, 11), "text");
  EXPECT_EQ(session.editor.FileName, "MINE.T22");
  EXPECT_EQ(machine.dos.CurrentDriveAndDirectory(), "D:\\");
  EXPECT_EQ(fs::current_path(), tree.root());
}

TEST_F(FileDialogTest, BrowsePathIsReusedExceptOnDrivesAAndZOrWhenMalformed) {
  tree.Dir("start");
  tree.Dir("SCRIPTS");
  tree.Dir("floppy");
  MapTree("start", {{'A', tree / "floppy"}, {'Z', tree / "floppy"}});
  struct Case {
    std::string browse;
    std::string first_field;
  };
  for (const Case& c : {Case{"D:\\SCRIPTS", "D:\\SCRIPTS\\."}, Case{"A:\\", "D:\\START\\."},
                        Case{"Z:\\", "D:\\START\\."}, Case{"d:\\SCRIPTS", "D:\\START\\."},
                        Case{"", "D:\\START\\."}, Case{"D\\SCRIPTS", "D:\\START\\."},
                        Case{"D:\\GONE", "D:\\START\\."}}) {
    session.BrowsePath = c.browse;
    Snapshot first;
    host.Then([&](Machine&) { first = Take(); });
    host.Keys({keys::kEsc});
    EXPECT_EQ(Open(kDialogSave), Next::StartEditor) << c.browse;
    EXPECT_EQ(first.field, c.first_field) << c.browse;
  }
}

TEST_F(FileDialogTest, DiskFailuresInsideTheDialogEndInTheReportAndTheStartDirectory) {
  MakeTree();
  // The remembered drive no longer exists.
  session.BrowsePath = "Q:\\TALKS";
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  EXPECT_EQ(Screen(4, 11, 59), "               There has been a disk error.                ");
  EXPECT_EQ(session.BrowsePath, "D:\\");

  // A subdirectory that went away after it was listed.
  host.Keys({keys::kDown, keys::kDown});
  host.Then([this](Machine&) { fs::remove_all(tree / "SCRIPTS"); });
  host.Keys({keys::kEnter});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  EXPECT_EQ(Screen(6, 11, 59), "  Make Sure The Drive Is Ready And The File Name Is Valid. ");
  EXPECT_EQ(session.BrowsePath, "D:\\");
  EXPECT_EQ(fs::current_path(), tree.root());
}

TEST_F(FileDialogTest, ADriveThatCannotBeReadIsReported) {
  tree.Dir("start");
  tree.Dir("card");
  MapTree("start", {{'E', tree / "card"}});
  host.Keys({keys::kEnd});  // E:
  host.Then([this](Machine&) { fs::remove_all(tree / "card"); });
  host.Keys({keys::kEnter});
  EXPECT_EQ(Open(kDialogSave), Next::StartEditor);
  EXPECT_EQ(Screen(4, 11, 59), "               There has been a disk error.                ");
  EXPECT_EQ(machine.dos.CurrentDriveAndDirectory(), "D:\\START");
}

TEST_F(FileDialogTest, ALongNameShowsAShortFormAndOpensWhole) {
  tree.File("a very long talk name.t22", std::string(22, 'L') + "\r\n");
  MapTree();
  Snapshot first;
  host.Then([&](Machine&) { first = Take(); });
  host.Keys({keys::kEnter});
  EXPECT_EQ(Open(kDialogLoad), Next::StartEditor);
  EXPECT_EQ(first.selected, " averyl~1.t22 ");
  EXPECT_EQ(first.field, "D:\\a very long talk name.t22");
  EXPECT_EQ(Lines(11, 11), std::string(22, 'L'));
}

TEST(ListForms, LongNamesShowDistinctShortFormsAndTheRestAsTheyAre) {
  const std::string kLong13 = "abcdefghijklm";
  const std::vector<std::string> names = {
      "            ",                 // a blank row
      "SCRIPTS     ",                 // fits: as it is
      "journal-du-soir.t22",          // long
      "journal-du-matin.t22",         // the same six first characters
      "JOURNA~3.T22",                 // a name that is already taken, whatever its case
      "journal-de-la-nuit.t22",
      "D:          ",                 // a drive
      kLong13,                        // no extension
      "...........tmp",               // nothing but dots before the extension
      "my talk.toolong",              // blanks go, the extension is cut to three
      "a.b.c.d.e.f.g.h",              // dots inside the name part go
  };
  const std::vector<std::string> expected = {
      "            ", "SCRIPTS     ", "journa~1.t22", "journa~2.t22", "JOURNA~3.T22",
      "journa~4.t22", "D:          ", "abcdef~1    ", "_~1.tmp     ", "mytalk~1.too",
      "abcdef~1.h  ",
  };
  EXPECT_EQ(ListForms(names), expected);
  // Past nine the name part shrinks, so the form stays within 12 characters.
  std::vector<std::string> many(12, "the-same-start");
  for (std::size_t i = 0; i < many.size(); ++i) many[i] += std::to_string(i) + ".t22";
  const std::vector<std::string> forms = ListForms(many);
  EXPECT_EQ(forms[8], "the-sa~9.t22");
  EXPECT_EQ(forms[9], "the-s~10.t22");
  for (const std::string& f : forms) EXPECT_EQ(f.size(), 12u) << f;

  // A directory full of long names with one start: every one a form of its own.
  std::vector<std::string> crowd(20000);
  for (std::size_t i = 0; i < crowd.size(); ++i) crowd[i] = "recording-" + std::to_string(i) + ".t22";
  const std::vector<std::string> crowd_forms = ListForms(crowd);
  const std::set<std::string> distinct(crowd_forms.begin(), crowd_forms.end());
  EXPECT_EQ(distinct.size(), crowd.size());
  EXPECT_EQ(crowd_forms.back(), "re~20000.t22");
}

}  // namespace
}  // namespace marquee
