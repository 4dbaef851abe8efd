#include "machine/screen_picture.h"

#include <gtest/gtest.h>

#include "machine/machine.h"

namespace marquee {
namespace {

// The renderer decodes each graphics layout itself; it must agree with the adapter's
// own reading of every pixel.
TEST(RenderScreen, GraphicsPicturesAgreeWithThePixelsOfEveryMode) {
  Machine m{MachineConfig{}};
  for (std::uint8_t mode : {mode::kEga16Color, mode::kEgaHigh, mode::kCga4Color, mode::kCga2Color}) {
    ASSERT_TRUE(m.video.SetMode(mode));
    for (int y = 0; y < m.video.Height(); y += 3) {
      for (int x = y % 7; x < m.video.Width(); x += 5) m.video.SetPixel(x, y, (x + y) % m.video.ColourCount());
    }
    Picture picture;
    RenderScreen(m, RenderOptions{}, picture);
    ASSERT_EQ(picture.width, m.video.Width());
    ASSERT_EQ(picture.height, m.video.Height());
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        ASSERT_EQ(picture.pixels[static_cast<std::size_t>(y * picture.width + x)],
                  StandardColourRgb(m.video.PaletteEntry(m.video.Pixel(x, y))))
            << "mode " << int{mode} << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace marquee
