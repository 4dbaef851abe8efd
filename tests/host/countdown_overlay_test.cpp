// The countdown's digits over an output's frames: only while the display counts down,
// inside the rows they say, handed on again when the number changes, gone without a
// trace afterwards, mirrored with the display, and turned with the picture.
#include "host/overlay/countdown_overlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/overlay/orientation.h"
#include "host/present/output.h"
#include "support/recording_presenter.h"

namespace marquee {
namespace {

Picture Stripes(int width, int height) {
  Picture p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) p.pixels[y * width + x] = static_cast<std::uint32_t>((y * 7 + x) % 97);
  }
  return p;
}

// The pixels of the digits' colour in `picture`.
int Lit(const Picture& picture) {
  return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), 0xFFFFFFu));
}

class CountdownOverlayTest : public ::testing::Test {
 protected:
  explicit CountdownOverlayTest(bool flip = false) {
    output.AddOverlay(std::make_unique<CountdownOverlay>());
    if (flip) output.AddOverlay(std::make_unique<OrientationOverlay>(Orientation::Flipped));
    screen.on = Stripes(1280, 960);
    screen.serial = 1;
    screen.prompter.Show(false, 10, 30);
  }
  bool Present(Nanos t) { return output.PresentFrame(screen, screen, t); }

  testing::RecordingPresenter window;
  Output output{window, false};
  ScreenSnapshot screen;
};

TEST_F(CountdownOverlayTest, DigitsOnlyWhileCountingDownAndOnlyTheirRowsGoOut) {
  Present(0);
  EXPECT_EQ(window.shown.pixels, screen.on.pixels) << "no countdown: the picture as it came";

  screen.prompter.SetCountdown(3);
  EXPECT_TRUE(output.FrameWanted(screen, 0)) << "the digits appear without a new picture";
  Present(0);
  const CountdownRows rows = RowsOfCountdown(1280, 960);
  EXPECT_GT(rows.end - rows.first, 960 / 2) << "big: over the text area's middle lines";
  EXPECT_GT(Lit(window.shown), 0);
  for (int y = 0; y < 960; ++y) {
    if (y >= rows.first && y < rows.end) continue;
    ASSERT_TRUE(std::equal(window.shown.pixels.begin() + y * 1280, window.shown.pixels.begin() + (y + 1) * 1280,
                           screen.on.pixels.begin() + y * 1280))
        << "row " << y << " is outside the digits' rows";
  }
  EXPECT_FALSE(output.FrameWanted(screen, kSecond / 2)) << "the same number needs no frame";

  // The next second: its rows alone go out, with another digit.
  const Picture three = window.shown;
  screen.prompter.SetCountdown(2);
  ASSERT_TRUE(output.FrameWanted(screen, kSecond));
  const std::size_t from = window.uploads.size();
  Present(kSecond);
  EXPECT_EQ(window.UploadedSince(from), RowSet(RowSpan{rows.first, rows.end}));
  EXPECT_NE(window.shown.pixels, three.pixels);

  // Over: the picture as it came, and the frame the output keeps has no digits in it.
  screen.prompter.SetCountdown(0);
  ASSERT_TRUE(output.FrameWanted(screen, 2 * kSecond));
  Present(2 * kSecond);
  EXPECT_EQ(window.shown.pixels, screen.on.pixels);
}

TEST_F(CountdownOverlayTest, NotWhileTheDisplayIsAway) {
  screen.prompter.SetCountdown(3);
  screen.prompter.Hide();
  Present(0);
  EXPECT_EQ(window.shown.pixels, screen.on.pixels);
}

TEST(DrawCountdown, MirroredIsTheDigitsTurnedLeftToRight) {
  for (const int seconds : {7, 42}) {
    Picture plain{640, 400, std::vector<std::uint32_t>(640 * 400, 0x123456)};
    Picture mirrored = plain;
    DrawCountdown(seconds, false, plain);
    DrawCountdown(seconds, true, mirrored);
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(mirrored.pixels[y * 640 + x], plain.pixels[y * 640 + 639 - x]) << seconds << " at " << x << "," << y;
      }
    }
    EXPECT_GT(Lit(plain), 0);
  }
}

// Each output draws the digits on its own frames, at its own size: a small frame gets
// them whole, inside the picture.
TEST(DrawCountdown, FitsAnyFrame) {
  for (const auto& [width, height] : {std::pair{320, 200}, std::pair{1440, 1080}, std::pair{16, 12}}) {
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0)};
    DrawCountdown(60, false, picture);
    const CountdownRows rows = RowsOfCountdown(width, height);
    EXPECT_GE(rows.first, 0);
    EXPECT_LE(rows.end, height);
    for (int y = 0; y < height; ++y) {
      if (y >= rows.first && y < rows.end) continue;
      for (int x = 0; x < width; ++x) ASSERT_EQ(picture.pixels[y * width + x], 0u) << width << ": " << x << "," << y;
    }
  }
}

class CountdownAndFlipTest : public CountdownOverlayTest {
 protected:
  CountdownAndFlipTest() : CountdownOverlayTest(true) {}
};

TEST_F(CountdownAndFlipTest, TheDigitsAreTurnedWithThePicture) {
  screen.prompter.SetCountdown(5);
  Present(0);
  Picture upright = screen.on;
  DrawCountdown(5, false, upright);
  for (int y = 0; y < 960; ++y) {
    ASSERT_TRUE(std::equal(window.shown.pixels.begin() + y * 1280, window.shown.pixels.begin() + (y + 1) * 1280,
                           upright.pixels.begin() + (959 - y) * 1280))
        << "row " << y;
  }
}

}  // namespace
}  // namespace marquee
