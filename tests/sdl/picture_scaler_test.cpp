#include "host/sdl/picture_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace marquee {
namespace {

constexpr std::uint32_t kUntouched = 0xDEADBEEF;

// Text-like rows: runs of equal rows (as a frame composed at the output's lines has)
// between rows that differ in every pixel.
Picture Stripes(int width, int height) {
  Picture p{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      p.pixels[static_cast<std::size_t>(y * width + x)] =
          static_cast<std::uint32_t>(((y / 3) * 0x010203 + x * 0x000107) & 0xFFFFFF);
    }
  }
  return p;
}

struct Target {
  Target(int width, int height, int row_pitch)
      : pixels(static_cast<std::size_t>(row_pitch * height), kUntouched), w(width), h(height), pitch(row_pitch) {}
  PixelTarget view() { return PixelTarget{pixels.data(), w, h, pitch}; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * pitch + x)]; }
  std::vector<std::uint32_t> pixels;
  int w, h, pitch;
};

// Every pixel of the box that lies in the target and whose source row is in [first, end)
// is the source pixel under its centre; every other pixel is untouched.
void ExpectScaled(const Picture& picture, int first, int end, const Box& box, const Target& t) {
  for (int y = 0; y < t.h; ++y) {
    for (int x = 0; x < t.w; ++x) {
      std::uint32_t want = kUntouched;
      const int bx = x - box.x;
      const int by = y - box.y;
      if (bx >= 0 && bx < box.w && by >= 0 && by < box.h) {
        const int sy = static_cast<int>((by + 0.5) * picture.height / box.h);
        const int sx = static_cast<int>((bx + 0.5) * picture.width / box.w);
        if (sy >= first && sy < end) want = picture.pixels[static_cast<std::size_t>(sy * picture.width + sx)];
      }
      ASSERT_EQ(t.at(x, y), want) << "at " << x << "," << y;
    }
  }
}

TEST(PictureScaler, EveryPixelIsTheSourcePixelUnderItsCentre) {
  struct Case {
    int source_w, source_h;
    Box box;
    int target_w, target_h, pitch;
    int first, end;  // source rows drawn
    RowSpan written;
  };
  const std::vector<Case> cases = {
      {320, 200, {0, 0, 1280, 960}, 1280, 960, 1280, 0, 200, {0, 960}},    // 4 x, 4.8 lines a row
      {320, 960, {0, 0, 1280, 960}, 1280, 960, 1280, 0, 960, {0, 960}},    // composed at the lines
      {320, 200, {0, 0, 960, 720}, 960, 720, 960, 0, 200, {0, 720}},       // 3 x
      {320, 200, {0, 0, 1920, 1440}, 1920, 1440, 1920, 0, 200, {0, 1440}},  // 6 x
      {200, 100, {0, 0, 1000, 750}, 1000, 750, 1000, 0, 100, {0, 750}},    // 5 x
      {320, 200, {0, 0, 640, 480}, 640, 480, 640, 10, 11, {24, 26}},       // one row of 2.4 lines
      {640, 400, {171, 0, 1024, 768}, 1366, 768, 1400, 0, 400, {0, 768}},  // bars, 1.6 x, padded rows
      {1280, 960, {0, 0, 1280, 960}, 1280, 960, 1280, 100, 300, {100, 300}},  // same size
      {320, 200, {0, 30, 40, 30}, 40, 90, 40, 0, 200, {30, 60}},           // smaller than the source
      {320, 200, {240, 0, 1440, 1080}, 1000, 500, 1000, 0, 200, {0, 500}},  // box cut by the target
      {320, 200, {0, 0, 1280, 960}, 1280, 960, 1280, 150, 120, {}},         // no rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source_w << "x" << c.source_h << " into " << c.box.w << "x"
                                    << c.box.h << " rows " << c.first << ".." << c.end);
    const Picture picture = Stripes(c.source_w, c.source_h);
    Target target(c.target_w, c.target_h, c.pitch);
    PictureScaler scaler;
    const RowSpan span = scaler.Draw(picture, c.first, c.end, c.box, target.view());
    EXPECT_EQ(span.first, c.written.first);
    EXPECT_EQ(span.end, c.written.end);
    ExpectScaled(picture, c.first, c.end, c.box, target);
  }
}

TEST(PictureScaler, ARowThatDiffersFromTheOneAboveIsNeverACopyOfIt) {
  // Equal rows in pairs, then rows that differ only in their last pixel: the copy of a
  // repeated row must not be taken for a row that merely looks alike at its start.
  Picture picture{4, 6, std::vector<std::uint32_t>(24, 0x111111)};
  for (int y = 2; y < 6; ++y) picture.pixels[static_cast<std::size_t>(y * 4 + 3)] = 0x222222u + y;
  Target target(8, 12, 8);
  PictureScaler scaler;
  scaler.Draw(picture, 0, 6, Box{0, 0, 8, 12}, target.view());
  ExpectScaled(picture, 0, 6, Box{0, 0, 8, 12}, target);
  // Drawn again after a change of one row, the same scaler takes the new content.
  picture.pixels[5] = 0x333333;
  scaler.Draw(picture, 1, 2, Box{0, 0, 8, 12}, target.view());
  ExpectScaled(picture, 0, 6, Box{0, 0, 8, 12}, target);
}

TEST(PictureScaler, APictureItCannotReadDrawsNothing) {
  Target target(16, 12, 16);
  PictureScaler scaler;
  const Picture short_of_pixels{8, 6, std::vector<std::uint32_t>(47, 1)};
  EXPECT_TRUE(scaler.Draw(short_of_pixels, 0, 6, Box{0, 0, 16, 12}, target.view()).empty());
  EXPECT_TRUE(scaler.Draw(Picture{}, 0, 6, Box{0, 0, 16, 12}, target.view()).empty());
  EXPECT_TRUE(scaler.Draw(Stripes(8, 6), 0, 6, Box{0, 0, 16, 12}, PixelTarget{}).empty());
  for (std::uint32_t p : target.pixels) ASSERT_EQ(p, kUntouched);
}

TEST(ClearOutside, OnlyTheBarsAroundTheBoxTurnBlack) {
  Target target(10, 6, 12);
  ClearOutside(Box{3, 1, 4, 3}, target.view());
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 12; ++x) {
      const bool inside = x >= 3 && x < 7 && y >= 1 && y < 4;
      const std::uint32_t want = x >= 10 ? kUntouched : inside ? kUntouched : 0u;
      ASSERT_EQ(target.at(x, y), want) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace marquee
