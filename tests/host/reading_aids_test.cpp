// The reading aids over the display's picture: the status strip's text, and the overlays
// of an output that draw the aids and turn the picture upside down.
#include "host/overlay/reading_aids.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "host/overlay/aids_overlay.h"
#include "host/overlay/orientation.h"
#include "host/present/output.h"
#include "machine/machine.h"
#include "support/recording_presenter.h"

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

Picture Stripes(int width, int height) {
  Picture p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.pixels[y * width + x] = static_cast<std::uint32_t>(y * 1000 + x);
  }
  return p;
}

// `picture` upside down.
Picture Flipped(const Picture& picture) {
  Picture flipped = picture;
  for (int y = 0; y < picture.height; ++y) {
    std::copy_n(picture.pixels.begin() + y * picture.width, picture.width,
                flipped.pixels.begin() + (picture.height - 1 - y) * picture.width);
  }
  return flipped;
}

TEST(Orient, UpsideDownTurnsTheRowsGivenAndTellsWhereTheyWent) {
  const Picture picture = Stripes(4, 5);
  Picture turned;
  // A picture of another size is turned whole.
  EXPECT_EQ(Orient(picture, RowSet(RowSpan{1, 2}), Orientation::Flipped, turned), RowSet(RowSpan{0, 5}));
  EXPECT_EQ(turned.pixels, Flipped(picture).pixels);
  Picture changed = picture;
  for (int x = 0; x < 4; ++x) {
    changed.pixels[1 * 4 + x] = 7;
    changed.pixels[4 * 4 + x] = 8;
  }
  RowSet rows(RowSpan{1, 2});
  rows.Add(RowSpan{4, 5});
  RowSet expected(RowSpan{0, 1});
  expected.Add(RowSpan{3, 4});
  EXPECT_EQ(Orient(changed, rows, Orientation::Flipped, turned), expected);
  EXPECT_EQ(turned.pixels, Flipped(changed).pixels);
  // Upright is the picture as it is, by the same rows.
  Picture upright = picture;
  EXPECT_EQ(Orient(changed, rows, Orientation::Upright, upright), rows);
  EXPECT_EQ(upright.pixels, changed.pixels);
}

// An output with the reading aids over its frames, and a flip when asked for, on a
// recording backend; its snapshots are made by hand.
class AidsOverlayTest : public ::testing::Test {
 protected:
  explicit AidsOverlayTest(bool flip = false) {
    output.AddOverlay(std::make_unique<AidsOverlay>(aids));
    if (flip) output.AddOverlay(std::make_unique<OrientationOverlay>(Orientation::Flipped));
  }
  void Show(const Picture& picture) {
    screen.on = picture;
    ++screen.serial;
  }
  bool Wanted(Nanos t) { return output.FrameWanted(screen, t); }
  bool Present(Nanos t) { return output.PresentFrame(screen, screen, t); }

  ReadingAids aids{true};
  testing::RecordingPresenter window;
  Output output{window, false};
  ScreenSnapshot screen;
};

TEST_F(AidsOverlayTest, OnlyWhileTheDisplayIsOnScreenAndTheAidsAreOn) {
  Picture picture = Stripes(320, 200);
  Show(picture);
  Present(0);
  EXPECT_EQ(window.shown.width, 320) << "not on screen: the picture as it came";
  picture.pixels[10 * 320] = picture.pixels[11 * 320] = 1;
  Show(picture);
  Present(0);
  EXPECT_EQ(window.uploads.back(), std::make_pair(10, 12));

  screen.prompter.Show(false, 10, 30);
  screen.prompter.Go(0);
  EXPECT_TRUE(Wanted(0)) << "the aids appear without a new picture";
  EXPECT_TRUE(Present(0));
  ASSERT_EQ(window.shown.width, 640);
  ASSERT_EQ(window.shown.height, 400);
  // The strip along the bottom, the marker's arrow at the left edge at row 66 of 200,
  // and the picture scaled everywhere else.
  EXPECT_EQ(window.shown.pixels[399 * 640 + 300], 0x202020u);
  EXPECT_EQ(window.shown.pixels[132 * 640 + 0], 0xFFFF55u);
  EXPECT_EQ(window.shown.pixels[100 * 640 + 300], picture.pixels[50 * 320 + 150]);
  EXPECT_FALSE(Wanted(0));

  // Time passing changes the strip: a frame is wanted, and only the aids' rows go out.
  EXPECT_FALSE(Wanted(kSecond / 2));
  EXPECT_TRUE(Wanted(2 * kSecond));
  const std::size_t from = window.uploads.size();
  EXPECT_TRUE(Present(2 * kSecond));
  const AidsRows rows = RowsOfAids(640, 400, ReadingAids::kDefaultMarkerRow);
  RowSet aids_rows(RowSpan{rows.marker_first, rows.marker_end});
  aids_rows.Add(RowSpan{rows.strip_first, rows.strip_end});
  EXPECT_EQ(window.UploadedSince(from), aids_rows);
  EXPECT_FALSE(Wanted(2 * kSecond));

  // F9 off: the picture as it came, whole.
  aids.Toggle();
  EXPECT_TRUE(Wanted(2 * kSecond));
  Present(2 * kSecond);
  EXPECT_EQ(window.shown.width, 320);
  EXPECT_EQ(window.shown.pixels, picture.pixels);
}

TEST_F(AidsOverlayTest, TheMarkerMovedTakesItsBandAwayAndDrawsItAnew) {
  const Picture picture = Stripes(1280, 960);  // a frame at the window's width already
  screen.prompter.Show(false, 10, 30);
  Show(picture);
  Present(0);
  const AidsRows was = RowsOfAids(1280, 960, aids.marker_row());
  EXPECT_EQ(window.shown.pixels[959 * 1280 + 600], 0x202020u) << "the strip";
  aids.MoveMarker(-40);
  const AidsRows now = RowsOfAids(1280, 960, aids.marker_row());
  ASSERT_LE(now.marker_end, was.marker_first);
  EXPECT_TRUE(Wanted(0));
  const std::size_t from = window.uploads.size();
  Present(0);
  RowSet expected(RowSpan{now.marker_first, now.marker_end});
  expected.Add(RowSpan{was.marker_first, was.marker_end});
  expected.Add(RowSpan{now.strip_first, now.strip_end});
  EXPECT_EQ(window.UploadedSince(from), expected);
  // The old band is the picture again, from the output's own frame: what the aids covered
  // was put back each time.
  for (int y = was.marker_first; y < was.marker_end; ++y) {
    ASSERT_EQ(window.shown.pixels[y * 1280], picture.pixels[y * 1280]) << y;
  }
  EXPECT_EQ(window.shown.pixels[((now.marker_first + now.marker_end) / 2) * 1280], 0xFFFF55u);
}

TEST_F(AidsOverlayTest, AFrameAtTheWindowsWidthKeepsItsPixelsUnderTheAids) {
  // The window composes frames at its own width while the text moves.
  Picture picture = Stripes(1280, 960);
  screen.prompter.Show(false, 10, 30);
  aids.MoveMarker(200);  // the marker's band reaches into the strip
  for (int i = 0; i < 3; ++i) {
    picture.pixels[300 * 1280 + 600] = static_cast<std::uint32_t>(i);
    Show(picture);
    Present(i * kSecond);
    ASSERT_EQ(window.shown.width, 1280);
    EXPECT_EQ(window.shown.pixels[959 * 1280 + 600], 0x202020u) << "the strip";
    EXPECT_EQ(window.shown.pixels[300 * 1280 + 600], picture.pixels[300 * 1280 + 600]);
  }
  // A few changed rows and the time ticking on: drawn again over the kept picture.
  picture.pixels[10 * 1280] = picture.pixels[11 * 1280] = 5;
  Show(picture);
  Present(5 * kSecond);
  EXPECT_EQ(window.shown.pixels[959 * 1280 + 600], 0x202020u);
  EXPECT_EQ(window.shown.pixels[10 * 1280], 5u);
  // Without the aids the picture is as it came, to the last pixel.
  aids.Toggle();
  Present(5 * kSecond);
  EXPECT_EQ(window.shown.pixels, picture.pixels);
}

TEST_F(AidsOverlayTest, WithTheAidsOffThePictureGoesByRowsAndTurningThemOnSendsItWhole) {
  aids.Toggle();  // off
  screen.prompter.Show(false, 10, 30);
  Picture picture = Stripes(320, 200);
  Show(picture);
  Present(0);
  picture.pixels[20 * 320] = 1;
  Show(picture);
  Present(0);
  EXPECT_EQ(window.uploads.back(), std::make_pair(20, 21)) << "passed on as it came";

  aids.Toggle();  // on
  EXPECT_TRUE(Wanted(0));
  Present(0);
  EXPECT_EQ(window.uploads.back(), std::make_pair(0, 400));
  ASSERT_EQ(window.shown.width, 640);
  EXPECT_EQ(window.shown.pixels[40 * 640], 1u) << "the picture as it is now, scaled";
  EXPECT_EQ(window.shown.pixels[399 * 640 + 300], 0x202020u) << "with the strip";
}

TEST_F(AidsOverlayTest, OnAMirroredDisplayTheStripIsMirrored) {
  Show(Stripes(320, 200));
  std::vector<std::uint32_t> strips[2];
  for (bool mirrored : {false, true}) {
    screen.prompter.Hide();
    screen.prompter.Show(mirrored, 10, 30);
    Present(0);
    strips[mirrored].assign(window.shown.pixels.end() - 10 * 640, window.shown.pixels.end());
  }
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(strips[1][y * 640 + x], strips[0][y * 640 + 639 - x]) << x << "," << y;
    }
  }
}

// The aids and the flip over one output: the aids are drawn over the picture and the two
// turned together (the headless dump-aids picture upside down), and a changed row goes
// out where the flip puts it.
class AidsAndFlipTest : public AidsOverlayTest {
 protected:
  AidsAndFlipTest() : AidsOverlayTest(true) {}
};

TEST_F(AidsAndFlipTest, TheAidsAreTurnedWithThePicture) {
  Picture picture = Stripes(320, 200);
  screen.prompter.Show(false, 10, 30);
  Show(picture);
  Present(0);
  Picture expected;
  ScaleForAids(picture, expected);
  DrawReadingAids(screen.prompter, 0, aids.marker_row(), expected);
  EXPECT_EQ(window.shown.pixels, Flipped(expected).pixels);

  picture.pixels[150 * 320 + 7] = 3;
  Show(picture);
  Present(0);
  EXPECT_EQ(window.uploads.back(), std::make_pair(400 - 302, 400 - 300));
  EXPECT_EQ(window.shown.pixels[(399 - 300) * 640 + 14], 3u);

  // The flip alone, with the aids off.
  aids.Toggle();
  Present(0);
  EXPECT_EQ(window.shown.pixels, Flipped(picture).pixels);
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
