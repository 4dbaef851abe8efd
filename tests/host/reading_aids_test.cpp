// The reading aids over the display's picture: the status strip's text, and the steps in
// front of a presenter that draw the aids and turn the picture upside down.
#include "host/overlay/reading_aids.h"

#include <gtest/gtest.h>

#include <tuple>

#include <vector>

#include "host/overlay/aids_presenter.h"
#include "host/overlay/flip_presenter.h"
#include "machine/machine.h"

namespace marquee {
namespace {

// A status after `steps` steps of `rows` rows each `step_ms` apart.
PrompterStatus Measured(int steps, int rows, Nanos step_ms, int rows_left) {
  PrompterStatus status;
  status.Show(false, 40, 120);  // 3 words a line
  status.Go(0);
  for (int i = 0; i <= steps; ++i) status.StepDone(i * step_ms * kMillisecond, rows, 30, rows_left);
  return status;
}

TEST(StatusText, SpeedWordsElapsedLeftAndPaused) {
  // 1 row every 10 ms: 100 rows a second, 187.5 lines and 562.5 words a minute; 3000 rows
  // left take 30 s.
  PrompterStatus status = Measured(20, 1, 10, 3000);
  EXPECT_EQ(StatusText(status, 65 * kSecond), "188 lines/min  562 words/min  1:05  left 0:30");
  status.SetPaused(true);
  EXPECT_EQ(StatusText(status, 3725 * kSecond),
            "188 lines/min  562 words/min  1:02:05  left 0:30  paused");
  PrompterStatus fresh;
  fresh.Show(false, 40, 120);
  EXPECT_EQ(StatusText(fresh, 0), "-- lines/min  -- words/min  0:00  left --");
}

TEST(PrompterStatus, TheSpeedIsMeasuredAfreshWhenTheDelayChanges) {
  PrompterStatus status = Measured(10, 2, 20, 100);  // 100 rows a second
  EXPECT_DOUBLE_EQ(status.RowsPerSecond(), 100.0);
  status.StepDone(250 * kMillisecond, 1, 45, 99);  // the first step at the new delay
  status.StepDone(300 * kMillisecond, 1, 45, 98);
  EXPECT_DOUBLE_EQ(status.RowsPerSecond(), 20.0);
  // A pause: the step across it is not measured; the speed holds.
  status.SetPaused(true);
  status.SetPaused(false);
  status.StepDone(9 * kSecond, 1, 45, 97);
  EXPECT_DOUBLE_EQ(status.RowsPerSecond(), 20.0);
  status.Hide();
  EXPECT_FALSE(status.showing());
  EXPECT_EQ(status.RowsPerSecond(), 0.0);
}

// Keeps what it is given, as a window's texture would.
class Recorder : public Presenter {
 public:
  void Upload(const Picture& picture, int first_row, int end_row) override {
    if (shown.width != picture.width || shown.height != picture.height) {
      shown = picture;
    } else {
      for (int y = first_row; y < end_row; ++y) {
        for (int x = 0; x < picture.width; ++x) shown.pixels[y * picture.width + x] = picture.pixels[y * picture.width + x];
      }
    }
    uploads.push_back({first_row, end_row});
    needs = true;
  }
  void Present() override {
    ++presents;
    needs = false;
  }
  bool NeedsPresent() const override { return needs; }
  Nanos FramePeriod() const override { return kSecond / 60; }

  Picture shown;
  std::vector<std::pair<int, int>> uploads;
  int presents = 0;
  bool needs = false;
};

Picture Stripes(int width, int height) {
  Picture p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.pixels[y * width + x] = static_cast<std::uint32_t>(y * 1000 + x);
  }
  return p;
}

TEST(FlipPresenter, HandsOnThePictureUpsideDownRowsIncluded) {
  Recorder window;
  FlipPresenter flip(window);
  Picture picture = Stripes(4, 5);
  flip.Upload(picture, 0, 5);
  for (int y = 0; y < 5; ++y) EXPECT_EQ(window.shown.pixels[y * 4 + 1], static_cast<std::uint32_t>((4 - y) * 1000 + 1));
  picture.pixels[1 * 4 + 2] = 7;  // row 1 changes: row 3 of the flipped picture
  flip.Upload(picture, 1, 2);
  EXPECT_EQ(window.uploads.back(), (std::pair<int, int>{3, 4}));
  EXPECT_EQ(window.shown.pixels[3 * 4 + 2], 7u);
}

class AidsPresenterTest : public ::testing::Test {
 protected:
  Machine machine{MachineConfig{}};
  Recorder window;
  ReadingAids aids{true};
  AidsPresenter presenter{window, machine.prompter, [this] { return machine.clock.Now(); }, aids};
};

TEST_F(AidsPresenterTest, OnlyWhileTheDisplayIsOnScreenAndTheAidsAreOn) {
  const Picture picture = Stripes(320, 200);
  presenter.Upload(picture, 0, 200);
  EXPECT_EQ(window.shown.width, 320) << "not on screen: the picture as it came";
  presenter.Upload(picture, 10, 12);
  EXPECT_EQ(window.uploads.back(), (std::pair<int, int>{10, 12}));

  machine.prompter.Show(false, 10, 30);
  machine.prompter.Go(machine.clock.Now());
  EXPECT_TRUE(presenter.NeedsPresent()) << "the aids appear without a new picture";
  presenter.Present();
  ASSERT_EQ(window.shown.width, 640);
  ASSERT_EQ(window.shown.height, 400);
  // The strip along the bottom, the marker's arrow at the left edge at row 66 of 200,
  // and the picture scaled everywhere else.
  EXPECT_EQ(window.shown.pixels[399 * 640 + 300], 0x202020u);
  EXPECT_EQ(window.shown.pixels[132 * 640 + 0], 0xFFFF55u);
  EXPECT_EQ(window.shown.pixels[100 * 640 + 300], picture.pixels[50 * 320 + 150]);
  EXPECT_FALSE(presenter.NeedsPresent());

  // Time passing changes the strip: a present is asked for.
  machine.clock.Advance(2 * kSecond);
  EXPECT_TRUE(presenter.NeedsPresent());
  presenter.Present();
  EXPECT_FALSE(presenter.NeedsPresent());

  // F9 off: the picture as it came, whole.
  aids.Toggle();
  EXPECT_TRUE(presenter.NeedsPresent());
  presenter.Present();
  EXPECT_EQ(window.shown.width, 320);
  EXPECT_EQ(window.shown.pixels, picture.pixels);
}

TEST_F(AidsPresenterTest, AFrameAtTheWindowsWidthKeepsItsPixelsUnderTheAids) {
  // The window composes frames at its own width while the text moves.
  const Picture picture = Stripes(1280, 960);
  machine.prompter.Show(false, 10, 30);
  aids.MoveMarker(200);  // the marker's band reaches into the strip
  for (int i = 0; i < 3; ++i) {
    presenter.Upload(picture, 0, 960);
    presenter.Present();
    ASSERT_EQ(window.shown.width, 1280);
    EXPECT_EQ(window.shown.pixels[959 * 1280 + 600], 0x202020u) << "the strip";
    EXPECT_EQ(window.shown.pixels[300 * 1280 + 600], picture.pixels[300 * 1280 + 600]);
  }
  // A few changed rows and the time ticking on: drawn again over the kept picture.
  presenter.Upload(picture, 10, 12);
  machine.clock.Advance(2 * kSecond);
  presenter.Present();
  EXPECT_EQ(window.shown.pixels[959 * 1280 + 600], 0x202020u);
  // Without the aids the picture is as it came, to the last pixel: what they covered
  // was put back each time.
  aids.Toggle();
  presenter.Present();
  EXPECT_EQ(window.shown.pixels, picture.pixels);
}

TEST_F(AidsPresenterTest, WithTheAidsOffNothingIsKeptAndTurningThemOnAsksForAWholePicture) {
  aids.Toggle();  // off
  machine.prompter.Show(false, 10, 30);
  Picture picture = Stripes(320, 200);
  presenter.Upload(picture, 0, 200);
  picture.pixels[20 * 320] = 1;
  presenter.Upload(picture, 20, 21);
  EXPECT_EQ(window.uploads.back(), (std::pair<int, int>{20, 21})) << "passed on as it came";
  EXPECT_FALSE(presenter.WantsWholePicture());

  aids.Toggle();  // on: the aids have no picture of their own yet
  EXPECT_TRUE(presenter.WantsWholePicture());
  presenter.Upload(picture, 0, 200);
  EXPECT_FALSE(presenter.WantsWholePicture());
  presenter.Present();
  ASSERT_EQ(window.shown.width, 640);
  EXPECT_EQ(window.shown.pixels[40 * 640], 1u) << "the picture as it is now, scaled";
  EXPECT_EQ(window.shown.pixels[399 * 640 + 300], 0x202020u) << "with the strip";
}

TEST_F(AidsPresenterTest, OnAMirroredDisplayTheStripIsMirrored) {
  const Picture picture = Stripes(320, 200);
  std::vector<std::uint32_t> strips[2];
  for (bool mirrored : {false, true}) {
    machine.prompter.Hide();
    machine.prompter.Show(mirrored, 10, 30);
    presenter.Upload(picture, 0, 200);
    strips[mirrored].assign(window.shown.pixels.end() - 10 * 640, window.shown.pixels.end());
  }
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(strips[1][y * 640 + x], strips[0][y * 640 + 639 - x]) << x << "," << y;
    }
  }
}

TEST(ReadingAids, ThePictureIsScaledByTheSmallestWholeFactorToAtLeast640Across) {
  for (const auto& [width, height, factor] : {std::tuple{320, 200, 2}, std::tuple{640, 400, 1},
                                              std::tuple{1280, 960, 1}, std::tuple{250, 3, 3}}) {
    Picture in{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
    for (std::size_t i = 0; i < in.pixels.size(); ++i) in.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
    Picture out;
    ScaleForAids(in, out);
    ASSERT_EQ(out.width, width * factor);
    ASSERT_EQ(out.height, height * factor);
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        ASSERT_EQ(out.pixels[static_cast<std::size_t>(y * out.width + x)],
                  in.pixels[static_cast<std::size_t>((y / factor) * width + x / factor)])
            << width << ": " << x << "," << y;
      }
    }
  }
}

TEST(ReadingAids, TheMarkerStaysInTheTextArea) {
  ReadingAids aids;
  EXPECT_FALSE(aids.enabled());
  EXPECT_EQ(aids.marker_row(), 66);
  aids.MoveMarker(-500);
  EXPECT_EQ(aids.marker_row(), 2);
  aids.MoveMarker(1000);
  EXPECT_EQ(aids.marker_row(), 197);
}

}  // namespace
}  // namespace marquee
