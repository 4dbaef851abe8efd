#include "files/open_at_start.h"

#include <gtest/gtest.h>

#include <sstream>

#include "files_fixture.h"

namespace marquee {
namespace {

class OpenAtStartTest : public testing::FilesTest {
 protected:
  std::string Open(const std::filesystem::path& file) {
    session.OpenAtStart = file;
    std::ostringstream errors;
    OpenFileAtStart(machine, session, errors);
    EXPECT_TRUE(session.OpenAtStart.empty());
    return errors.str();
  }
};

TEST_F(OpenAtStartTest, HostFilesAreNamedOnTheDriveThatHoldsThemMostClosely) {
  tree.File("talks/news.t22");
  const auto outside = testing::TempDir();
  MapTree("", {{'E', tree.root() / "talks"}});
  EXPECT_EQ(DosPathOfHostFile(machine.dos, tree / "talks/news.t22"), "E:\\news.t22");
  EXPECT_EQ(DosPathOfHostFile(machine.dos, tree / "talks/../talks/./news.t22"), "E:\\news.t22");
  EXPECT_EQ(DosPathOfHostFile(machine.dos, tree / "other.txt"), "D:\\other.txt");
  EXPECT_EQ(DosPathOfHostFile(machine.dos, tree / "caf\xC3\xA9.txt"), "D:\\caf\x82.txt");
  // Drive C: is the host's root: every other host file is on it.
  std::string expected = "C:";
  for (const auto& part : outside.root().relative_path() / "x.txt") expected += "\\" + part.string();
  EXPECT_EQ(DosPathOfHostFile(machine.dos, outside.root() / "x.txt"), expected);
  EXPECT_EQ(DosPathOfHostFile(machine.dos, tree / "\xE2\x82\xAC.txt"), std::nullopt);  // € has no code
}

TEST_F(OpenAtStartTest, LoadsAScriptOrConvertsAnyOtherFileAsALoadDoes) {
  tree.File("news.T22", std::string("caf\xC3\xA9 \x82") + std::string(15, ' ') + "\r\nline two\r\n");
  tree.File("notes.txt", "caf\xC3\xA9 \xE2\x80\x9Cok\xE2\x80\x9D");
  MapTree();
  session.editor.CurrentLine = 40;
  EXPECT_EQ(Open(tree / "news.T22"), "");
  EXPECT_EQ(Lines(11, 12), "caf\xC3\xA9 \x82|line two");  // byte for byte
  EXPECT_EQ(session.editor.FileName, "NEWS.T22");
  EXPECT_EQ(session.editor.CurrentLine, 11);
  EXPECT_EQ(Open(tree / "notes.txt"), "");
  EXPECT_EQ(Lines(11, 12), "caf\x82 \"ok\"|");
  EXPECT_EQ(session.editor.FileName, "NOTES.TXT");
  EXPECT_TRUE(session.editor.Notice.empty());
}

TEST_F(OpenAtStartTest, AFileThatCannotBeReadLeavesTheEmptyEditorAndSaysWhy) {
  tree.File("fails.txt", "Hello world");
  tree.Dir("folder");
  MapTree();
  session.buffer[11] = "something";
  EXPECT_EQ(Open("missing.t22"), "marquee: missing.t22: cannot be opened (no such file)\n");
  EXPECT_EQ(session.editor.Notice, " Cannot open missing.t22");
  EXPECT_TRUE(session.buffer.IsBlank(11));
  EXPECT_EQ(session.editor.FileName, "");

  machine.dos.FailNext(DosOperation::Read, dos_error::kReadFault, 1);
  session.editor.Notice.clear();
  EXPECT_EQ(Open(tree / "fails.txt"),
            "marquee: " + (tree / "fails.txt").string() + ": cannot be opened (disk error 30)\n");
  EXPECT_TRUE(session.buffer.IsBlank(11));
  EXPECT_EQ(machine.dos.OpenFileCount(), 0);
  EXPECT_NE(Open(tree / "folder"), "");
  EXPECT_EQ(machine.dos.OpenFileCount(), 0);
}

TEST_F(OpenAtStartTest, AFileThatIsThereButHasNoDosNameIsNotCalledMissing) {
  const std::string euro = "\xE2\x82\xAC";  // no code page 437 form
  tree.File(euro + ".txt", "Hello world");
  MapTree();
  EXPECT_EQ(Open(tree / (euro + ".txt")),
            "marquee: " + (tree / (euro + ".txt")).string() +
                ": cannot be opened (its name has characters a script name cannot hold: a "
                "backslash, or one outside code page 437)\n");
  EXPECT_TRUE(session.buffer.IsBlank(11));
  EXPECT_EQ(Open(tree / (euro + "2.txt")),
            "marquee: " + (tree / (euro + "2.txt")).string() + ": cannot be opened (no such file)\n");
}

}  // namespace
}  // namespace marquee
