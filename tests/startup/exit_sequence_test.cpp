#include "startup/exit_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "machine/screen_dump.h"
#include "temp_dir.h"

namespace marquee {
namespace {

namespace fs = std::filesystem;

class ExitSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(base_ / "c" / "work");
    fs::create_directories(base_ / "c" / "scripts");
    fs::create_directories(base_ / "a" / "sub");
  }
  testing::TempDir dir_{"exit"};
  const fs::path base_ = dir_.root();
};

TEST(DirectoryToRestore, DropsTheFinalBackslashExceptAtARoot) {
  EXPECT_EQ(DirectoryToRestore("C:\\"), "C:\\");
  EXPECT_EQ(DirectoryToRestore("C:\\WORK\\"), "C:\\WORK");
  EXPECT_EQ(DirectoryToRestore("D:\\TALKS\\2024\\"), "D:\\TALKS\\2024");
}

TEST_F(ExitSequenceTest, ARootStartIsCurrentAgainAfterBrowsing) {
  Machine m(MachineConfig{});
  m.dos.Configure({{'C', base_ / "c"}}, base_ / "c");
  Session session;
  session.startup.StartDir = "C:\\";
  ASSERT_EQ(m.dos.ChangeDirectory("C:\\SCRIPTS"), 0);
  ASSERT_EQ(m.dos.CurrentDriveAndDirectory(), "C:\\SCRIPTS");

  EXPECT_EQ(ExitSequence(m, session), Next::EndProgram);
  EXPECT_EQ(session.exit_status, 0);
  EXPECT_EQ(m.dos.CurrentDriveAndDirectory(), "C:\\");
}

TEST_F(ExitSequenceTest, AnotherDriveKeepsTheDirectoryTheDialogLeftThere) {
  Machine m(MachineConfig{});
  m.dos.Configure({{'C', base_ / "c"}, {'A', base_ / "a"}}, base_ / "c" / "work");
  Session session;
  session.startup.StartDir = "C:\\WORK\\";
  ASSERT_EQ(m.dos.SelectDrive(0), 0);
  ASSERT_EQ(m.dos.ChangeDirectory("SUB"), 0);
  ASSERT_EQ(m.dos.CurrentDriveAndDirectory(), "A:\\SUB");

  ExitSequence(m, session);
  EXPECT_EQ(m.dos.CurrentDriveAndDirectory(), "C:\\WORK");
  std::string a_dir;
  m.dos.GetCurrentDirectory(1, a_dir);
  EXPECT_EQ(a_dir, "SUB");
  EXPECT_TRUE(fs::equivalent(fs::current_path(), base_ / "c" / "work"));
}

TEST_F(ExitSequenceTest, AVanishedStartDirectoryStillEndsTheProgram) {
  Machine m(MachineConfig{});
  m.dos.Configure({{'C', base_ / "c"}}, base_ / "c");
  Session session;
  session.startup.StartDir = "C:\\GONE\\";
  EXPECT_EQ(ExitSequence(m, session), Next::EndProgram);
  EXPECT_EQ(session.exit_status, 0);
}

TEST_F(ExitSequenceTest, LeavesAClearedWhiteOnBlackTextScreen) {
  Machine m(MachineConfig{});
  m.dos.Configure({{'C', base_ / "c"}}, base_ / "c");
  m.video.SetMode(mode::kEgaHigh);
  Session session;
  session.startup.StartDir = "C:\\";
  ExitSequence(m, session);
  ASSERT_EQ(m.video.mode(), mode::kColorText);
  std::string blank_screen;
  for (int row = 0; row < 25; ++row) blank_screen += std::string(80, ' ') + "\n";
  EXPECT_EQ(TextDump(m), blank_screen);
  const std::string attrs = AttributeDump(m);
  EXPECT_EQ(attrs.substr(0, 5), "0F 0F");
  EXPECT_EQ(attrs.find("07"), std::string::npos);
}

}  // namespace
}  // namespace marquee
