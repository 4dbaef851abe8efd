#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "files/script_files.h"
#include "files_fixture.h"

namespace marquee {
namespace {

namespace fs = std::filesystem;
using testing::FilesTest;
namespace keys = testing::keys;

std::string ScriptLine(std::string_view text) {
  std::string line(text);
  line.resize(22, ' ');
  return line + "\r\n";
}

TEST(CleanTypedName, ReducesATypedNameToABareName) {
  struct Case {
    const char* typed;
    const char* clean;
  };
  for (const Case& c : {Case{"NEW", "NEW"}, Case{"C:\\OTHER\\NEW", "NEW"}, Case{"A.B.C", "B.C"},
                        Case{".PROFILE", "PROFILE"}, Case{"A:NEW", "A:NEW"}, Case{"..X", "X"},
                        Case{"ABCDEFGHIJKLMNOP", "EFGHIJKLMNOP"},
                        Case{"D:\\SCRIPTS\\VERYLONGNAME.T22", "LONGNAME.T22"},
                        Case{"A.B.C.D", "C.D"}, Case{"...", ""}, Case{"", ""},
                        Case{"D:\\SCRIPTS\\", ""}, Case{"X\\.Y.Z", "Y.Z"}}) {
    EXPECT_EQ(CleanTypedName(c.typed), c.clean) << c.typed;
  }
}

TEST(ChosenName, SplitsAfterTheLastBackslashColonOrABlankOfAnEightThreeName) {
  struct Case {
    const char* name;
    const char* file;
    const char* target;
  };
  for (const Case& c : {Case{"NEW.T22", "NEW.T22", ""}, Case{"A:NEW.T22", "NEW.T22", "A:"},
                        Case{"D:\\SCRIPTS\\old.T22", "OLD.T22", "D:\\SCRIPTS\\"},
                        Case{"D:\\my talk.t22", "TALK.T22", "D:\\my "}, Case{"", "", ""},
                        Case{"D:\\a very long talk.t22", "A VERY LONG TALK.T22", "D:\\"},
                        Case{"a long name", "A LONG NAME", ""},
                        Case{"A:x y.z.t22", "X Y.Z.T22", "A:"}}) {
    const ChosenName chosen = SplitChosenName(c.name);
    EXPECT_EQ(chosen.FileName, c.file) << c.name;
    EXPECT_EQ(chosen.TargetPath, c.target) << c.name;
  }
  EXPECT_EQ(ScriptFileName("old.t22"), "old.T22");
  EXPECT_EQ(ScriptFileName("NEW"), "NEW.T22");
  EXPECT_EQ(ScriptFileName("B.C"), "B.T22");
  EXPECT_EQ(ScriptFileName("D:\\SCRIPTS\\old.t22"), "D:\\SCRIPTS\\old.T22");
}

class SaveTest : public FilesTest {
 protected:
  void ClearScreen() { machine.video.ClearScreen(); }
  Next Save(std::string_view field, std::int16_t edited) {
    return SaveScript(machine, session, field, edited);
  }
};

TEST_F(SaveTest, WritesTwentyTwoCharactersAndCrLfPerLineUpToTheLastNonBlankOne) {
  MapTree();
  session.buffer[11] = "Hello";
  EXPECT_EQ(Save("NEW", 1), Next::StartEditor);
  EXPECT_EQ(tree.Read("NEW.T22"), ScriptLine("Hello"));
  EXPECT_EQ(session.editor.FileName, "NEW.T22");
  EXPECT_EQ(machine.speaker.beeps(), 0u);
  EXPECT_EQ(Screen(4, 32, 15), "Saving: NEW.T22");  // (80 - 15) / 2 = 32
  EXPECT_EQ(Attr(4, 32), 15);
  EXPECT_EQ(Attr(4, 40), 14);
  EXPECT_EQ(Screen(5, 38, 4), "To: ");
}

TEST_F(SaveTest, BlankLinesInsideTheTextAreWrittenAsSpaces) {
  MapTree();
  session.buffer[11] = "first";
  session.buffer[14] = "fourth";
  EXPECT_EQ(Save("TWO", 1), Next::StartEditor);
  EXPECT_EQ(tree.Read("TWO.T22"),
            ScriptLine("first") + ScriptLine("") + ScriptLine("") + ScriptLine("fourth"));
}

TEST_F(SaveTest, AnEmptyTextBeepsAndLeavesAnEmptyFile) {
  MapTree();
  EXPECT_EQ(Save("EMPTY", 1), Next::StartEditor);
  EXPECT_EQ(machine.speaker.beeps(), 1u);
  ASSERT_TRUE(fs::exists(tree / "EMPTY.T22"));
  EXPECT_EQ(fs::file_size(tree / "EMPTY.T22"), 0u);
}

TEST_F(SaveTest, TypedNamesSaveWhereTheySay) {
  tree.Dir("OTHER");
  tree.Dir("shown/SUB");
  tree.Dir("dotted.dir");
  tree.Dir("floppy");
  MapTree("shown", {{'A', tree / "floppy"}});
  session.buffer[11] = "x";
  struct Case {
    const char* typed;
    const char* host_file;  // nullptr: the disk error box, nothing written
    const char* file_name;
    const char* target;
  };
  const std::vector<Case> cases = {
           // What the field's clean-up always handled: as it was.
           Case{"NEW", "shown/NEW.T22", "NEW.T22", ""},
           Case{"A:NEW", "floppy/NEW.T22", "NEW.T22", "A:"},
           Case{".PROFILE", "shown/PROFILE.T22", "PROFILE.T22", ""},
           Case{"D:\\SHOWN\\PLAIN.TXT", "shown/PLAIN.T22", "PLAIN.T22", ""},
           Case{"SUB\\..\\BACK", "shown/BACK.T22", "BACK.T22", ""},
           // A directory part is where the file goes.
           Case{"D:\\OTHER\\NEW2", "OTHER/NEW2.T22", "NEW2.T22", "D:\\OTHER\\"},
           Case{"SUB\\REL", "shown/SUB/REL.T22", "REL.T22", "SUB\\"},
           Case{"..\\UP.T22", "UP.T22", "UP.T22", "..\\"},
           Case{"\\OTHER\\ROOTED", "OTHER/ROOTED.T22", "ROOTED.T22", "\\OTHER\\"},
           Case{"D:\\DOTTED.DIR\\NODOT", "dotted.dir/NODOT.T22", "NODOT.T22", "D:\\DOTTED.DIR\\"},
           // A long name is kept whole, its last extension replaced.
           Case{"Journal-du-soir.txt", "shown/Journal-du-soir.T22", "JOURNAL-DU-SOIR.T22", ""},
           Case{"a.b.c", "shown/a.b.T22", "A.B.T22", ""},
           Case{"A:LONGER-THAN-8", "floppy/LONGER-THAN-8.T22", "LONGER-THAN-8.T22", "A:"},
           Case{"D:\\OTHER\\Quite long name", "OTHER/Quite long name.T22",
                "QUITE LONG NAME.T22", "D:\\OTHER\\"},
           // A directory that is not there: nothing is written anywhere.
           Case{"D:\\GONE\\LOST", nullptr, nullptr, nullptr},
           Case{"GONE\\LOST2", nullptr, nullptr, nullptr},
           Case{"C:\\NO-SUCH-DIR-HERE\\LOST3", nullptr, nullptr, nullptr},
           // Names no host file may have: refused, never a file somewhere else.
           Case{"a/very/long/name", nullptr, nullptr, nullptr},
           Case{"wild*card-name", nullptr, nullptr, nullptr},
           Case{"D:\\OTHER\\", nullptr, nullptr, nullptr}};
  for (const Case& c : cases) {
    session.startup.StartDir = "D:\\SHOWN\\";
    session.editor.FileName = "BEFORE.T22";
    ASSERT_EQ(machine.dos.ChangeDirectory("D:\\SHOWN"), 0);
    EXPECT_EQ(Save(c.typed, 1), Next::StartEditor) << c.typed;
    if (!c.host_file) {
      EXPECT_EQ(Screen(4, 11, 59), "               There has been a disk error.                ") << c.typed;
      EXPECT_EQ(session.editor.FileName, "BEFORE.T22") << c.typed;
      continue;
    }
    EXPECT_EQ(tree.Read(c.host_file), ScriptLine("x")) << c.typed;
    EXPECT_EQ(session.editor.FileName, c.file_name) << c.typed;
    const std::string to = std::string("To: ") + c.target;
    EXPECT_EQ(Screen(5, static_cast<int>(80 - to.size()) / 2, static_cast<int>(to.size())), to)
        << c.typed;
  }
  // Every file in the tree is one the table expects.
  std::set<std::string> expected;
  std::set<std::string> found;
  for (const Case& c : cases) {
    if (c.host_file) expected.insert(c.host_file);
  }
  for (const auto& entry : fs::recursive_directory_iterator(tree.root())) {
    if (entry.is_regular_file()) found.insert(fs::relative(entry.path(), tree.root()).generic_string());
  }
  EXPECT_EQ(found, expected);
}

TEST_F(SaveTest, TheListedFileIsOverwrittenOnlyAfterY) {
  tree.File("SCRIPTS/old.t22", "old");
  MapTree();
  session.buffer[11] = "new";
  for (Key answer : {keys::Char('n'), keys::kEsc, Key{0, 21}}) {
    std::string question;
    host.Then([&](Machine&) { question = Screen(5, 29, 23); });
    host.Keys({answer});
    EXPECT_EQ(Save("D:\\SCRIPTS\\old.t22", 0), Next::StartEditor);
    EXPECT_EQ(question, "File Exists, Overwrite?");
    EXPECT_EQ(Attr(5, 29), 15);
    EXPECT_EQ(Attr(4, 27), 12);
    EXPECT_EQ(Attr(7, 54), 8);  // the drop shadow
    EXPECT_EQ(tree.Read("SCRIPTS/old.t22"), "old");
    EXPECT_EQ(session.editor.FileName, "");
  }
  host.Keys({keys::Char('y')});
  EXPECT_EQ(Save("D:\\SCRIPTS\\old.t22", 0), Next::StartEditor);
  EXPECT_EQ(tree.Read("SCRIPTS/old.t22"), ScriptLine("new"));
  EXPECT_EQ(tree.CountEntries("SCRIPTS"), 1);
  EXPECT_EQ(session.editor.FileName, "OLD.T22");
}

TEST_F(SaveTest, UnderTheSaveQuestionACompletedSaveEndsTheProgramInTheStartDirectory) {
  tree.Dir("start");
  tree.Dir("elsewhere");
  MapTree("start");
  session.buffer[11] = "bye";
  session.editor.ExitAfterSave = 1;
  ASSERT_EQ(machine.dos.ChangeDirectory("\\ELSEWHERE"), 0);
  EXPECT_EQ(Save("LAST", 1), Next::EndProgram);
  EXPECT_EQ(session.exit_status, 0);
  EXPECT_EQ(tree.Read("elsewhere/LAST.T22"), ScriptLine("bye"));
  EXPECT_EQ(fs::current_path(), tree / "start");
  EXPECT_EQ(Screen(4, 1, 80), std::string(80, ' '));  // the screen is cleared

  // Every other way out clears the request: here an empty text.
  session.buffer[11] = "";
  EXPECT_EQ(Save("EMPTY", 1), Next::StartEditor);
  EXPECT_EQ(session.editor.ExitAfterSave, 0);
}

TEST_F(SaveTest, AFailedSaveLeavesTheOldFileAndReportsTheDiskError) {
  tree.File("keep.T22", "old content");
  MapTree();
  for (int line = 11; line <= 20; ++line) session.buffer[line] = "line " + std::to_string(line);
  struct Case {
    const char* what;
    DosOperation operation;
    std::uint16_t code;
    int after;
  };
  for (const Case& c : {Case{"write error mid-save", DosOperation::Write, dos_error::kWriteFault, 4},
                        Case{"disk full at the end", DosOperation::Commit, dos_error::kDiskFull, 0},
                        Case{"create refused", DosOperation::Create, dos_error::kWriteProtected, 0}}) {
    session.BrowsePath = "D:\\ELSEWHERE";
    machine.dos.FailNext(c.operation, c.code, c.after);
    const Nanos before = machine.clock.Now();
    host.Keys({keys::Char('Y')});
    EXPECT_EQ(Save("KEEP", 1), Next::StartEditor) << c.what;
    EXPECT_EQ(tree.Read("keep.T22"), "old content") << c.what;
    EXPECT_EQ(tree.CountEntries(), 1) << c.what;  // no temporary file left
    EXPECT_EQ(machine.dos.OpenFileCount(), 0);
    EXPECT_EQ(Screen(4, 11, 59), "               There has been a disk error.                ");
    EXPECT_EQ(Attr(4, 30), 12);
    EXPECT_EQ(Screen(6, 11, 59), "  Make Sure The Drive Is Ready And The File Name Is Valid. ");
    EXPECT_EQ(Attr(6, 30), 15);
    EXPECT_GE(machine.clock.Now() - before, machine.clock.LinesToNanos(25 * 3001)) << c.what;
    EXPECT_EQ(session.BrowsePath, "D:\\");
  }
  // A drive that does not exist, and a field erased to nothing (".T22" has no name).
  for (const char* typed : {"Q:NEW", ""}) {
    ClearScreen();
    EXPECT_EQ(Save(typed, 1), Next::StartEditor) << typed;
    EXPECT_EQ(Screen(4, 11, 59), "               There has been a disk error.                ") << typed;
  }
  EXPECT_EQ(tree.CountEntries(), 1);
}

TEST_F(SaveTest, AReadOnlyFileIsNotReplaced) {
  const auto ro = tree.File("ro.t22", "locked");
  fs::permissions(ro, fs::perms::owner_read);
  MapTree();
  session.buffer[11] = "new";
  host.Keys({keys::Char('y')});
  EXPECT_EQ(Save("D:\\ro.t22", 0), Next::StartEditor);
  EXPECT_EQ(tree.Read("ro.t22"), "locked");
  EXPECT_EQ(Screen(4, 11, 59), "               There has been a disk error.                ");
}

class LoadTest : public FilesTest {
 protected:
  Next Load(std::string_view field, std::int16_t edited = 0) {
    return LoadScript(machine, session, field, edited);
  }
};

TEST_F(LoadTest, AScriptFileFillsOneLinePerFileLine) {
  std::string file;
  for (int i = 1; i <= 30; ++i) file += ScriptLine("line " + std::to_string(i));
  tree.File("talk.t22", file);
  MapTree();
  session.buffer[50] = "old text";
  session.editor.CurrentLine = 40;
  EXPECT_EQ(Load("D:\\talk.t22"), Next::StartEditor);
  EXPECT_EQ(session.buffer[11].str(), ScriptLine("line 1").substr(0, 22));
  EXPECT_EQ(session.buffer[40].str(), ScriptLine("line 30").substr(0, 22));
  EXPECT_TRUE(session.buffer.IsBlank(41));
  EXPECT_TRUE(session.buffer.IsBlank(50));
  EXPECT_EQ(session.editor.CurrentLine, 11);
  EXPECT_EQ(session.editor.FileName, "TALK.T22");
  EXPECT_EQ(Screen(7, 48, 3), "31 ");
  EXPECT_EQ(Attr(7, 48), 14);
  EXPECT_EQ(Screen(7, 29, 18), "Converting Line # ");
  EXPECT_EQ(Screen(6, 25, 30), "Working:     Press Esc To Exit");
  EXPECT_EQ(Attr(6, 25), 11);
  EXPECT_EQ(Screen(4, 31, 17), "Loading: TALK.T22");
  EXPECT_EQ(Screen(5, 35, 9), "From: D:\\");
}

TEST_F(LoadTest, LinesAreCutOrFilledToTwentyTwoAndAnyLineEndWorks) {
  tree.File("mixed.T22", std::string(30, 'z') + "\r\nshort\nlone cr\rlast without end");
  MapTree();
  EXPECT_EQ(Load("MIXED.T22", 1), Next::StartEditor);
  EXPECT_EQ(Lines(11, 15), std::string(22, 'z') + "|short|lone cr|last without end|");
}

TEST_F(LoadTest, AScriptLongerThanTheBufferLoadsItsFirstMaxTextLinesLines) {
  std::string file;
  for (int i = 1; i <= kMaxTextLines + 5; ++i) file += ScriptLine(std::to_string(i));
  tree.File("long.t22", file);
  MapTree();
  EXPECT_EQ(Load("LONG.T22", 1), Next::StartEditor);
  EXPECT_EQ(Lines(kLastTextLine, kLastTextLine), std::to_string(kMaxTextLines));
  EXPECT_TRUE(session.buffer.IsBlank(kLastTextLine + 1));  // the frame is StartEditor's
}

TEST_F(LoadTest, ALineLongerThanAnyKeptIsPassedOverAndEscStopsTheLoadThere) {
  // A megabyte without a line end, then a second line.
  tree.File("huge.t22", std::string(1 << 20, 'x') + "\r\nsecond\r\n");
  MapTree();
  host.idle_polls_allowed = 1 << 20;
  EXPECT_EQ(Load("HUGE.T22", 1), Next::StartEditor);
  EXPECT_EQ(Lines(11, 13), std::string(22, 'x') + "|second|");
  // Esc while the long line is passed over ends the load with what was read.
  session.buffer[20] = "old text";
  machine.PressKey(keys::kEsc);
  EXPECT_EQ(Load("HUGE.T22", 1), Next::StartEditor);
  EXPECT_EQ(Lines(11, 12), std::string(22, 'x') + "|");
  EXPECT_TRUE(session.buffer.IsBlank(20));
  EXPECT_EQ(session.editor.FileName, "HUGE.T22");
  EXPECT_EQ(machine.dos.OpenFileCount(), 0);
  EXPECT_TRUE(machine.keyboard.empty());
}

TEST_F(LoadTest, AProgressLineWiderThanTheScreenStartsAtColumnOne) {
  // Centring 86 characters would give column -2: the line starts at column 1 instead.
  const std::string dir(80, 'd');
  tree.File(dir + "/talk.t22", ScriptLine("x"));
  MapTree();
  EXPECT_EQ(Load("D:\\" + dir + "\\talk.t22"), Next::StartEditor);
  EXPECT_EQ(Screen(5, 1, 10), "From: D:\\d");
  EXPECT_EQ(Attr(5, 1), 15);
  EXPECT_EQ(Attr(5, 7), 14);
}

TEST_F(LoadTest, OtherFilesAreConverted) {
  tree.File("notes.txt", "Hello world\r\n\r\nNext");
  MapTree();
  EXPECT_EQ(Load("D:\\notes.txt", 1), Next::StartEditor);
  EXPECT_EQ(Lines(11, 14), "Hello world||Next|");
  EXPECT_EQ(session.editor.FileName, "NOTES.TXT");
  EXPECT_EQ(session.editor.CurrentLine, 11);
}

TEST_F(LoadTest, TextFilesAreDecodedAndScriptFilesTakenByteForByte) {
  tree.File("notes.txt", "caf\xC3\xA9 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D");
  tree.File("notes.t22", "caf\xC3\xA9 \x82");
  MapTree();
  EXPECT_EQ(Load("NOTES.TXT", 1), Next::StartEditor);
  EXPECT_EQ(Lines(11, 11), "caf\x82 \"na\x8Bve\"");
  EXPECT_EQ(Load("NOTES.T22", 1), Next::StartEditor);
  EXPECT_EQ(Lines(11, 11), "caf\xC3\xA9 \x82");
}

TEST_F(LoadTest, AReadErrorWhileTellingTheEncodingIsADiskError) {
  tree.File("notes.txt", "Hello world");
  MapTree();
  machine.dos.FailNext(DosOperation::Read, dos_error::kReadFault, 1);
  EXPECT_EQ(Load("NOTES.TXT", 1), Next::StartEditor);
  EXPECT_EQ(Screen(4, 11, 59), "               There has been a disk error.                ");
  EXPECT_EQ(machine.dos.OpenFileCount(), 0);
}

TEST_F(LoadTest, EscDuringAConversionKeepsTheUnfinishedLine) {
  tree.File("notes.txt", "Hello world, and a great deal more text after it");
  MapTree();
  for (int i = 0; i < 7; ++i) host.Then([](Machine&) {});  // seven bytes pass
  host.Keys({keys::kEsc});
  EXPECT_EQ(Load("NOTES.TXT", 1), Next::StartEditor);
  EXPECT_EQ(Lines(11, 12), "Hello wo|");
}

TEST_F(LoadTest, EscWhileALongTextFileIsLookedThroughStopsTheLoadBeforeAnyLine) {
  // Telling the encoding reads the whole file before the first line is converted; Esc
  // must not wait for that (a huge file, or a device that never ends).
  std::string text;
  while (text.size() < (1u << 20)) text += "many words of text\r\n";
  tree.File("long.txt", text);
  MapTree();
  session.buffer[20] = "old text";
  machine.PressKey(keys::kEsc);
  EXPECT_EQ(Load("LONG.TXT", 1), Next::StartEditor);
  EXPECT_TRUE(session.buffer.IsBlank(11));
  EXPECT_TRUE(session.buffer.IsBlank(20));
  EXPECT_EQ(session.editor.FileName, "LONG.TXT");
  EXPECT_EQ(machine.dos.OpenFileCount(), 0);
  EXPECT_TRUE(machine.keyboard.empty());
}

TEST_F(LoadTest, AFileThatCannotBeOpenedLeavesTheTextAsItWas) {
  MapTree();
  session.buffer[11] = "keep me";
  session.editor.FileName = "KEEP.T22";
  session.editor.CurrentLine = 11;
  EXPECT_EQ(Load("MISSING.TXT", 1), Next::StartEditor);
  EXPECT_EQ(Lines(11, 11), "keep me");
  EXPECT_EQ(session.editor.FileName, "KEEP.T22");
  EXPECT_EQ(Screen(4, 11, 59), "               There has been a disk error.                ");
  EXPECT_EQ(Load("", 1), Next::StartEditor);  // an erased field
  EXPECT_EQ(Lines(11, 11), "keep me");
}

TEST_F(LoadTest, AReadErrorHalfWayKeepsTheTextAndItsName) {
  // More than one 64 KB read of each kind, so the second read is the one that fails.
  std::string script;
  for (int i = 1; i <= 5000; ++i) script += ScriptLine("line " + std::to_string(i));
  tree.File("big.t22", script);
  std::string prose;
  while (prose.size() < 100000) prose += "words and more words ";
  tree.File("big.txt", prose);
  MapTree();
  host.idle_polls_allowed = 1 << 30;  // the conversion looks for Esc at every byte
  for (const char* name : {"BIG.T22", "BIG.TXT"}) {
    session.buffer.Blank(1, kBufferEntries);
    session.buffer[11] = "my own text";
    session.buffer[12] = "second line";
    session.editor.FileName = "MINE.T22";
    session.editor.CurrentLine = 12;
    machine.dos.FailNext(DosOperation::Read, dos_error::kReadFault, 1);
    EXPECT_EQ(Load(name, 1), Next::StartEditor) << name;
    EXPECT_EQ(Screen(4, 11, 59), "               There has been a disk error.                ") << name;
    EXPECT_EQ(Lines(11, 13), "my own text|second line|") << name;
    EXPECT_EQ(session.editor.FileName, "MINE.T22") << name;
    EXPECT_EQ(session.editor.CurrentLine, 12) << name;
    EXPECT_EQ(machine.dos.OpenFileCount(), 0) << name;
  }
}

TEST_F(LoadTest, AFileThatCannotBeReadAtAllKeepsTheText) {
  // Opens as a regular file, fails at the first read.
  MapTree({}, {{'P', "/proc/self"}});
  session.buffer[11] = "my own text";
  session.editor.FileName = "MINE.T22";
  EXPECT_EQ(Load("P:\\mem", 0), Next::StartEditor);
  EXPECT_EQ(Screen(4, 11, 59), "               There has been a disk error.                ");
  EXPECT_EQ(Lines(11, 11), "my own text");
  EXPECT_EQ(session.editor.FileName, "MINE.T22");
}

}  // namespace
}  // namespace marquee
