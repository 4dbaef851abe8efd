#include "host/sdl/window_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/sdl/sdl_beeper.h"

namespace marquee {
namespace {

TEST(FitPicture, LargestCentredFourByThreeBox) {
  struct Case {
    int w, h;
    Box box;
  };
  const std::vector<Case> cases = {
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {240, 0, 1440, 1080}},   // bars left and right
      {800, 1000, {0, 200, 800, 600}},      // bars above and below
      {641, 480, {0, 0, 640, 480}},         // an odd pixel stays on the right
      {1366, 768, {171, 0, 1024, 768}},
      {3, 2, {0, 0, 2, 2}},
      {0, 480, {}},
      {640, -1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitPicture(c.w, c.h), c.box) << c.w << "x" << c.h;
}

TEST(WindowSize, ScaleUnitsOrTheLargestThatFits) {
  EXPECT_EQ(WindowSize(1, 1920, 1080), (Box{0, 0, 640, 480}));
  EXPECT_EQ(WindowSize(3, 1920, 1080), (Box{0, 0, 1920, 1440}));  // asked for: not cut
  EXPECT_EQ(WindowSize(0, 1920, 1080), (Box{0, 0, 1280, 960}));
  EXPECT_EQ(WindowSize(0, 1280, 1024), (Box{0, 0, 640, 480}));
  EXPECT_EQ(WindowSize(0, 3840, 2160), (Box{0, 0, 2560, 1920}));
  EXPECT_EQ(WindowSize(0, 600, 400), (Box{0, 0, 506, 380}));  // smaller than one unit
  EXPECT_EQ(WindowSize(-2, 1920, 1080), WindowSize(0, 1920, 1080));
  EXPECT_EQ(WindowSize(1000, 1920, 1080), (Box{0, 0, 640 * kMaxScale, 480 * kMaxScale}));
  EXPECT_GT(WindowSize(0, 0, 0).w, 0);
}

TEST(BeepSamples, AQuarterSecondAt800HzThatStartsAndEndsQuietly) {
  const int rate = 48000;
  const auto samples = BeepSamples(rate);
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(rate / 4));
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  // Two sign changes a period: 800 Hz for 0.25 s.
  EXPECT_NEAR(crossings, 2 * 800 / 4, 2);
  EXPECT_LT(std::abs(samples.front()), 100);
  EXPECT_LT(std::abs(samples.back()), 100);
  EXPECT_EQ(samples[samples.size() / 2] == 6000 || samples[samples.size() / 2] == -6000, true);
  EXPECT_TRUE(BeepSamples(0).empty());
}

}  // namespace
}  // namespace marquee
