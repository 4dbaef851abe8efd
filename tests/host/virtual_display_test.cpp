// The virtual display's outputs: every one gets a frame at every refresh, made by the
// output path the window uses, its overlays included; and --present's pictures show the
// reading aids and the flip while its log measures the text alone.
#include "host/present/virtual_display.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/headless/headless_presentation.h"
#include "host/overlay/aids_overlay.h"
#include "host/overlay/countdown_overlay.h"
#include "host/overlay/orientation.h"
#include "host/overlay/reading_aids.h"
#include "machine/machine.h"
#include "machine/screen_dump.h"
#include "temp_dir.h"

namespace marquee {
namespace {

constexpr std::uint32_t kStrip = 0x202020;

struct Seen {
  std::int64_t index;
  Nanos time;
  std::vector<std::uint32_t> pixels;
};

VirtualDisplay::Sink Into(std::vector<Seen>& seen) {
  return [&seen](const VirtualDisplay::Frame& f) {
    seen.push_back({f.index, f.time, f.picture.pixels});
  };
}

// The display's graphics screen with a few pixels set, shown as the prompter display.
void ShowDisplay(Machine& machine) {
  machine.video.SetMode(mode::kEga16Color);
  for (int x = 0; x < 320; x += 3) machine.video.SetPixel(x, 100, 15);
  machine.prompter.Show(false, 10, 30);
}

TEST(VirtualDisplay, EveryOutputGetsEveryRefreshEachWithItsOwnOverlays) {
  Machine machine{MachineConfig{}};
  std::vector<Seen> alone;
  std::vector<Seen> plain;
  std::vector<Seen> with_aids;
  VirtualDisplay single(30, {640, 480, false}, Into(alone));
  VirtualDisplay pair(30, {640, 480, false}, Into(plain));
  const ReadingAids aids(true);
  pair.AddOutput(Into(with_aids)).AddOverlay(std::make_unique<AidsOverlay>(aids));

  single.Until(machine, kSecond);
  pair.Until(machine, kSecond);
  ShowDisplay(machine);
  single.Until(machine, 2 * kSecond);
  pair.Until(machine, 2 * kSecond);

  ASSERT_EQ(alone.size(), 60u);
  ASSERT_EQ(plain.size(), alone.size());
  ASSERT_EQ(with_aids.size(), alone.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(plain[i].index, alone[i].index);
    EXPECT_EQ(with_aids[i].time, alone[i].time);
    // The output without overlays is the display's frame as it would be alone.
    ASSERT_EQ(plain[i].pixels, alone[i].pixels);
    // The aids' strip along the bottom once the display is on screen; else the same.
    const bool showing = alone[i].time >= kSecond;
    EXPECT_EQ(with_aids[i].pixels.back() == kStrip, showing);
    if (!showing) {
      ASSERT_EQ(with_aids[i].pixels, alone[i].pixels);
    }
  }
}

TEST(HeadlessPresentation, ThePicturesShowTheAidsAndTheFlipAndTheLogTheTextAlone) {
  const testing::TempDir temp("present");
  std::string logs[2];
  for (const bool overlays : {false, true}) {
    SCOPED_TRACE(overlays);
    const std::string name = overlays ? "with" : "without";
    HeadlessPresentation::Options options;
    options.hz = 10;
    options.lines = 480;
    options.log = (temp / (name + ".log")).string();
    options.frames = (temp / name).string();
    options.reading_aids = overlays;
    if (overlays) options.orientation = Orientation::Flipped;
    HeadlessPresentation presentation(options);
    ASSERT_TRUE(presentation.ok()) << presentation.error();
    Machine machine{MachineConfig{}};
    ShowDisplay(machine);
    presentation.display().Until(machine, kSecond / 2);
    EXPECT_TRUE(presentation.Finish().empty());
    logs[overlays] = temp.Read(name + ".log");

    // The picture a window of 480 lines would show: the display with the aids over it
    // (the dump-aids picture, 640 x 400), upside down, scaled to 640 x 480.
    Picture screen;
    RenderScreen(machine, RenderOptions{true, true}, screen);
    Picture expected = screen;
    if (overlays) {
      ScaleForAids(screen, expected);
      DrawReadingAids(machine.prompter, 0, ReadingAids::kDefaultMarkerRow, expected);
      Picture flipped = expected;
      for (int y = 0; y < expected.height; ++y) {
        std::copy_n(expected.pixels.begin() + y * expected.width, expected.width,
                    flipped.pixels.begin() + (expected.height - 1 - y) * expected.width);
      }
      expected = flipped;
    }
    Picture scaled{640, 480, std::vector<std::uint32_t>(640 * 480)};
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        scaled.pixels[static_cast<std::size_t>(y * 640 + x)] =
            expected.pixels[static_cast<std::size_t>(((2 * y + 1) * expected.height / 960) * expected.width +
                                                     (2 * x + 1) * expected.width / 1280)];
      }
    }
    EXPECT_EQ(temp.Read(name + "/frame-000000.ppm"), PictureToPpm(scaled));
  }
  EXPECT_EQ(logs[1], logs[0]);
  EXPECT_NE(logs[0].find("frame "), std::string::npos);
}

// The countdown's digits are in --present's pictures (without the aids asked for) and
// not in video memory; once it is over the pictures are the display alone again.
TEST(HeadlessPresentation, ThePicturesShowTheCountdownsDigits) {
  const testing::TempDir temp("present");
  HeadlessPresentation::Options options;
  options.hz = 10;
  options.lines = 480;
  options.frames = (temp / "frames").string();
  HeadlessPresentation presentation(options);
  ASSERT_TRUE(presentation.ok()) << presentation.error();
  Machine machine{MachineConfig{}};
  ShowDisplay(machine);
  Picture screen;
  RenderScreen(machine, RenderOptions{true, true}, screen);
  machine.prompter.SetCountdown(3);
  presentation.display().Until(machine, kSecond / 20);
  machine.prompter.SetCountdown(0);
  presentation.display().Until(machine, kSecond / 5);
  EXPECT_TRUE(presentation.Finish().empty());

  Picture after;
  RenderScreen(machine, RenderOptions{true, true}, after);
  EXPECT_EQ(after.pixels, screen.pixels) << "video memory has no digits";
  // The digits drawn over the display's picture, scaled to the 640 x 480 of the frames.
  const auto scaled = [](const Picture& picture) {
    Picture out{640, 480, std::vector<std::uint32_t>(640 * 480)};
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        out.pixels[static_cast<std::size_t>(y * 640 + x)] =
            picture.pixels[static_cast<std::size_t>(((2 * y + 1) * picture.height / 960) * picture.width +
                                                    (2 * x + 1) * picture.width / 1280)];
      }
    }
    return out;
  };
  Picture counting = screen;
  DrawCountdown(3, false, counting);
  EXPECT_NE(counting.pixels, screen.pixels);
  EXPECT_EQ(temp.Read("frames/frame-000000.ppm"), PictureToPpm(scaled(counting)));
  EXPECT_EQ(temp.Read("frames/frame-000001.ppm"), PictureToPpm(scaled(screen)));
}

}  // namespace
}  // namespace marquee
