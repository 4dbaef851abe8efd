// The files the options have a run write: a write that fails (a full device shows only
// when the data is flushed, a directory that is gone refuses the file at its open) is
// kept with its reason, once, the file is written no more, and the run goes on.
#include "host/snapshot/snapshot_keeper.h"
#include "host/present/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/headless/headless_presentation.h"
#include "host/present/output.h"
#include "machine/machine.h"
#include "support/recording_presenter.h"
#include "temp_dir.h"

namespace marquee {
namespace {

using testing::TempDir;

// A device that takes every open and refuses every byte with "no space".
const std::filesystem::path kFullDevice = "/dev/full";

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kFullDevice)) GTEST_SKIP() << "no /dev/full on this system";
  }
  TempDir temp{"output"};
};

TEST_F(OutputFileTest, ALogReachesItsFileLineByLineAndAFailureIsKeptOnceWithItsReason) {
  LogFile log(temp / "frames.log", "the frame log");
  log.Write("# header\n");
  // Each line is in the file as soon as it is written, for a reader following it.
  EXPECT_EQ(temp.Read("frames.log"), "# header\n");
  log.Write("frame 1\n");
  EXPECT_TRUE(log.Close());
  EXPECT_EQ(temp.Read("frames.log"), "# header\nframe 1\n");

  LogFile full(kFullDevice, "the frame log");
  EXPECT_TRUE(full.ok());  // the open succeeds; the first flush fails
  full.Write("# header\n");
  EXPECT_FALSE(full.ok());
  const std::string failure = full.failure();
  EXPECT_EQ(failure, "cannot write the frame log /dev/full: No space left on device");
  full.Write("frame 1\n");
  EXPECT_FALSE(full.Close());
  EXPECT_EQ(full.failure(), failure);

  LogFile nowhere(temp / "gone/frames.log", "the frame log");
  EXPECT_FALSE(nowhere.ok());
  EXPECT_EQ(nowhere.failure(), "cannot write the frame log " + (temp / "gone/frames.log").string() +
                                   ": No such file or directory");
}

TEST_F(OutputFileTest, AWholeFileIsWrittenOrItsFailureTold) {
  std::string reason;
  EXPECT_TRUE(WriteWholeFile(temp / "a.ppm", "P6\n", &reason));
  EXPECT_EQ(temp.Read("a.ppm"), "P6\n");
  // Fewer bytes than the stream's buffer holds: only the close writes them, and fails.
  EXPECT_FALSE(WriteWholeFile(kFullDevice, "P6\n", &reason));
  EXPECT_EQ(reason, "No space left on device");
  EXPECT_FALSE(WriteWholeFile(temp / "gone/a.ppm", "P6\n", &reason));
  EXPECT_EQ(reason, "No such file or directory");
}

TEST_F(OutputFileTest, TheHeadlessFramesGoOnWhenTheLogFailsAndStopWhereAPictureFails) {
  HeadlessPresentation::Options options;
  options.hz = 10;
  options.lines = 100;
  options.log = kFullDevice.string();
  options.frames = (temp / "frames").string();
  HeadlessPresentation presentation(options);
  ASSERT_TRUE(presentation.ok()) << presentation.error();
  Machine machine{MachineConfig{}};
  presentation.display().Until(machine, kSecond);
  EXPECT_EQ(temp.CountEntries("frames"), 10);
  // The directory goes (a volume taken away): the next picture fails, and no later one
  // is written even where it could be again.
  std::filesystem::remove_all(temp / "frames");
  presentation.display().Until(machine, 2 * kSecond);
  temp.Dir("frames");
  presentation.display().Until(machine, 3 * kSecond);
  EXPECT_EQ(temp.CountEntries("frames"), 0);
  const std::vector<std::string> failures = presentation.Finish();
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0], "cannot write the frame log /dev/full: No space left on device");
  EXPECT_EQ(failures[1], "cannot write the frame picture " + (temp / "frames/frame-000010.ppm").string() +
                             ": No such file or directory; the frames after it were not written either");
}

TEST_F(OutputFileTest, TheWindowsFramesGoOnWhenItsLogFails) {
  Machine machine{MachineConfig{}};
  ScreenSnapshot screen;
  testing::RecordingPresenter presenter;
  LogFile log(kFullDevice, "the frame log");
  Output window(presenter, false, &log);
  machine.video.SetMode(mode::kEga16Color);
  for (int frame = 0; frame < 3; ++frame) {
    machine.video.SetPixel(frame, 0, 15);
    TakeSnapshot(machine, screen);
    EXPECT_TRUE(window.PresentFrame(screen, screen, frame * kSecond));
    window.LogFrame(frame * kSecond);
  }
  EXPECT_EQ(presenter.presents, 3);
  EXPECT_FALSE(log.Close());
  EXPECT_EQ(log.failure(), "cannot write the frame log /dev/full: No space left on device");
}

}  // namespace
}  // namespace marquee
