#include "files/rescue_file.h"

#include <gtest/gtest.h>

#include "files/dos_file.h"
#include "files/script_files.h"
#include "files_fixture.h"
#include "host/run/end_signals.h"

namespace marquee {
namespace {

using testing::FilesTest;

std::string ScriptLine(std::string_view text) {
  std::string line(text);
  line.resize(22, ' ');
  return line + "\r\n";
}

class RescueTest : public FilesTest {};

TEST(RescueFileName, FollowsTheNameASaveWouldWrite) {
  struct Case {
    const char* file_name;
    int n;
    const char* rescue;
  };
  for (const Case& c : {Case{"", 1, "UNTITLED.T22.save"}, Case{"TALK.T22", 1, "TALK.T22.save"},
                        Case{"NOTES.TXT", 1, "NOTES.T22.save"}, Case{"TALK.T22", 3, "TALK.T22.3.save"},
                        Case{"?T?.T22", 1, "_T_.T22.save"}, Case{"CAF\x82.T22", 1, "CAF\xC3\xA9.T22.save"}}) {
    EXPECT_EQ(RescueFileName(c.file_name, c.n), c.rescue) << c.file_name;
  }
}

TEST_F(RescueTest, WritesTheBytesOfASaveBesideWhereTheSaveWouldGoAndNeverOverAFile) {
  tree.Dir("talks");
  tree.File("talks/TALK.T22.save", "an older rescue");
  MapTree();
  session.buffer[11] = "first";
  session.buffer[13] = "third";
  session.editor.FileName = "TALK.T22";
  session.BrowsePath = "D:\\TALKS";
  const RescueOutcome outcome = WriteRescueFile(machine.dos, session);
  ASSERT_EQ(outcome.kind, RescueOutcome::Kind::Written) << outcome.error;
  EXPECT_EQ(outcome.path, tree / "talks/TALK.T22.2.save");
  EXPECT_EQ(tree.Read("talks/TALK.T22.2.save"), ScriptLine("first") + ScriptLine("") + ScriptLine("third"));
  EXPECT_EQ(tree.Read("talks/TALK.T22.2.save"), ScriptFileBytes(session.buffer));
  EXPECT_EQ(tree.Read("talks/TALK.T22.save"), "an older rescue");
}

TEST_F(RescueTest, FallsBackOnTheStartDirectoryAndWritesNothingForAnEmptyText) {
  MapTree();
  session.BrowsePath = "D:\\GONE";  // removed since the dialog showed it
  EXPECT_EQ(WriteRescueFile(machine.dos, session).kind, RescueOutcome::Kind::NothingToSave);
  EXPECT_EQ(tree.CountEntries(), 0);
  session.buffer[11] = "text";
  const RescueOutcome outcome = WriteRescueFile(machine.dos, session);
  ASSERT_EQ(outcome.kind, RescueOutcome::Kind::Written) << outcome.error;
  EXPECT_EQ(outcome.path, tree / "UNTITLED.T22.save");
}

TEST_F(RescueTest, AnUnwritableDirectoryIsReportedNotHidden) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  tree.Dir("locked");
  MapTree("locked");
  std::filesystem::permissions(tree / "locked", std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec);
  session.buffer[11] = "text";
  const RescueOutcome outcome = WriteRescueFile(machine.dos, session);
  EXPECT_EQ(outcome.kind, RescueOutcome::Kind::Failed);
  EXPECT_NE(outcome.error.find("UNTITLED.T22.save"), std::string::npos) << outcome.error;
}

// Neither the save directory nor the start directory can take the rescue: it goes to
// the state directory, made (private to the user) with whatever of its path is missing.
TEST_F(RescueTest, GoesToTheStateDirectoryWhenNeitherOtherCanTakeIt) {
  tree.Dir("start");
  MapTree("start");
  session.BrowsePath = "D:\\GONE";
  session.editor.FileName = "TALK.T22";
  session.buffer[11] = "text";
  session.RescueStateDir = tree / "home/.local/state/marquee";
  std::filesystem::remove(tree / "start");  // removed while the program ran
  const RescueOutcome outcome = WriteRescueFile(machine.dos, session);
  ASSERT_EQ(outcome.kind, RescueOutcome::Kind::Written) << outcome.error;
  EXPECT_EQ(outcome.path, tree / "home/.local/state/marquee/TALK.T22.save");
  EXPECT_EQ(tree.Read("home/.local/state/marquee/TALK.T22.save"), ScriptLine("text"));
  for (const char* made : {"home", "home/.local", "home/.local/state", "home/.local/state/marquee"}) {
    EXPECT_EQ(std::filesystem::status(tree / made).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all)
        << made;
  }
  // The state directory takes later rescues beside the first.
  EXPECT_EQ(WriteRescueFile(machine.dos, session).path, tree / "home/.local/state/marquee/TALK.T22.2.save");
}

TEST_F(RescueTest, AStateDirectoryThatCannotBeMadeIsReportedWithTheRest) {
  tree.Dir("start");
  tree.File("a-file");
  MapTree("start");
  session.buffer[11] = "text";
  session.RescueStateDir = tree / "a-file/marquee";
  std::filesystem::remove(tree / "start");
  const RescueOutcome outcome = WriteRescueFile(machine.dos, session);
  EXPECT_EQ(outcome.kind, RescueOutcome::Kind::Failed);
  EXPECT_NE(outcome.error.find("neither the save directory nor the start directory"), std::string::npos)
      << outcome.error;
  EXPECT_NE(outcome.error.find("a-file/marquee"), std::string::npos) << outcome.error;
}

// A text as its last load or save left it is in its file already: no rescue for it,
// however long it is; the first change makes one.
TEST_F(RescueTest, NothingIsWrittenForATextAsItsLastLoadOrSaveLeftIt) {
  MapTree();
  for (int i = kFirstTextLine; i <= kLastTextLine; ++i) session.buffer[i] = "a full buffer line";
  session.saved_text.Remember(session.buffer);
  EXPECT_EQ(WriteRescueFile(machine.dos, session).kind, RescueOutcome::Kind::NothingToSave);
  session.buffer[500] = "typed, then taken back";
  session.buffer[500] = "a full buffer line";
  EXPECT_EQ(WriteRescueFile(machine.dos, session).kind, RescueOutcome::Kind::NothingToSave);
  EXPECT_EQ(tree.CountEntries(), 0);
  session.buffer[kLastTextLine] = "changed";
  EXPECT_EQ(WriteRescueFile(machine.dos, session).kind, RescueOutcome::Kind::Written);
}

TEST(RescueStateDirectory, FollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg_state_home;
    const char* home;
    const char* dir;
  };
  for (const Case& c : {Case{"/x/state", "/home/ana", "/x/state/marquee"},
                        Case{"", "/home/ana", "/home/ana/.local/state/marquee"},
                        Case{"relative/state", "/home/ana", "/home/ana/.local/state/marquee"},
                        Case{nullptr, "/home/ana", "/home/ana/.local/state/marquee"},
                        Case{nullptr, "relative", ""}, Case{nullptr, nullptr, ""}}) {
    EXPECT_EQ(RescueStateDirectory(c.xdg_state_home, c.home), std::filesystem::path(c.dir))
        << (c.xdg_state_home ? c.xdg_state_home : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

// A run ended by a signal unwinds from the poll or wait where the front-end saw it;
// whatever a save had begun is gone by the time the rescue file is written.
TEST_F(RescueTest, EndingDuringAFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  tree.File("keep.T22", "old content");
  MapTree();
  session.buffer[11] = "new text";
  session.buffer[12] = "more";
  machine.dos.FailNext(DosOperation::Write, dos_error::kWriteFault, 1);
  // The disk error report waits a few seconds: the end arrives there.
  struct EndInWait : testing::TestHost {
    void WaitUntil(Nanos) override { throw EndRequested(SIGTERM); }
  } ending;
  ending.Keys({testing::keys::Char('Y')});  // overwrite
  ending.Attach(machine);
  EXPECT_THROW(SaveScript(machine, session, "KEEP", 1), EndRequested);
  host.Attach(machine);
  EXPECT_EQ(tree.Read("keep.T22"), "old content");
  EXPECT_EQ(tree.CountEntries(), 1);  // no temporary file beside it
  EXPECT_EQ(machine.dos.OpenFileCount(), 0);
}

TEST_F(RescueTest, UnwindingFromAnUnfinishedSaveLeavesNoTemporaryFile) {
  tree.File("keep.T22", "old content");
  MapTree();
  try {
    DosFile file(machine.dos);
    ASSERT_EQ(file.Create("KEEP.T22"), 0);
    ASSERT_EQ(file.Write("half of the new"), 0);
    throw EndRequested(SIGHUP);
  } catch (const EndRequested&) {
  }
  EXPECT_EQ(tree.Read("keep.T22"), "old content");
  EXPECT_EQ(tree.CountEntries(), 1);
}

}  // namespace
}  // namespace marquee
