// The window's surface as an output, on SDL's dummy video driver (whose window surface is
// plain memory the test can read).
#define SDL_MAIN_HANDLED
#include "host/sdl/surface_output.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace marquee {
namespace {

constexpr std::uint32_t kMark = 0x00ABCDEF;

class SurfaceOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Wider than 4:3: the picture stands in a 640 x 480 box between bars of 80.
    window = SDL_CreateWindow("test", 0, 0, 800, 480, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    ASSERT_TRUE(SurfaceOutput::Available(window));
    picture.width = 320;
    picture.height = 200;
    picture.pixels.resize(320 * 200);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
      picture.pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
    }
  }
  void TearDown() override {
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::uint32_t& At(int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    return static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
  }
  // The window shows the picture scaled into its 4:3 box and black bars around it.
  void ExpectShown(const Picture& p) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_EQ(s->format->format, SDL_PIXELFORMAT_RGB888);
    const int box_w = s->h * 4 / 3;
    const int box_x = (s->w - box_w) / 2;
    for (int y = 0; y < s->h; ++y) {
      for (int x = 0; x < s->w; ++x) {
        std::uint32_t want = 0;
        if (x >= box_x && x < box_x + box_w) {
          const int sx = (2 * (x - box_x) + 1) * p.width / (2 * box_w);
          const int sy = (2 * y + 1) * p.height / (2 * s->h);
          want = p.pixels[static_cast<std::size_t>(sy * p.width + sx)];
        }
        ASSERT_EQ(At(x, y), want) << x << "," << y;
      }
    }
  }

  SDL_Window* window = nullptr;
  Picture picture;
};

TEST_F(SurfaceOutputTest, ShowsThePictureLetterboxedAndDrawsOnlyRowsThatChanged) {
  SurfaceOutput output(window);
  EXPECT_EQ(output.OutputLines(), 480);
  output.Upload(picture, 0, 0);  // a first picture is taken whole
  output.Present();
  ExpectShown(picture);

  // Marks on lines whose rows do not change tell what is drawn again: row 100 (lines
  // 240 and 241) changes; the whole picture is handed on, as a composed frame is.
  At(400, 10) = kMark;
  At(400, 239) = kMark;
  for (int x = 0; x < 320; ++x) picture.pixels[100 * 320 + x] ^= 0xFFFFFF;
  output.Upload(picture, 0, 200);
  output.Present();
  EXPECT_EQ(At(400, 10), kMark);
  EXPECT_EQ(At(400, 239), kMark);
  for (int y = 240; y < 242; ++y) {
    EXPECT_EQ(At(400, y), picture.pixels[100 * 320 + 160]) << y;
  }

  // Uncovered: all of it again.
  output.Repaint();
  output.Present();
  ExpectShown(picture);
}

TEST_F(SurfaceOutputTest, AResizedWindowIsDrawnWholeAtItsNewShape) {
  SurfaceOutput output(window);
  output.Upload(picture, 0, 200);
  output.Present();
  SDL_SetWindowSize(window, 640, 600);  // now bars above and below
  SDL_PumpEvents();
  EXPECT_EQ(output.OutputLines(), 480);
  output.Present();
  SDL_Surface* s = SDL_GetWindowSurface(window);
  ASSERT_EQ(s->w, 640);
  ASSERT_EQ(s->h, 600);
  for (int x = 0; x < 640; x += 7) {
    EXPECT_EQ(At(x, 59), 0u);
    EXPECT_EQ(At(x, 540), 0u);
    EXPECT_EQ(At(x, 60), picture.pixels[static_cast<std::size_t>((2 * x + 1) * 320 / 1280)]);
  }
  // A picture of another size (text mode's 640 x 400) is taken whole.
  Picture text{640, 400, std::vector<std::uint32_t>(640 * 400, 0x00AA00)};
  output.Upload(text, 7, 8);
  output.Present();
  EXPECT_EQ(At(320, 60), 0x00AA00u);
  EXPECT_EQ(At(320, 539), 0x00AA00u);
}

}  // namespace
}  // namespace marquee

namespace marquee {
namespace {

// A frame made whole at the box's own size (crisp text) is taken over rather than copied,
// shown exactly, shown whole again when uncovered, and the caller gets a buffer back to
// make its next frame in; a frame after it shows that frame, not a mix.
TEST_F(SurfaceOutputTest, AWholeFrameTakenOverIsShownAsItWasAndStaysShown) {
  SurfaceOutput output(window);
  Picture frame{640, 480, std::vector<std::uint32_t>(640 * 480)};
  for (std::size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = static_cast<std::uint32_t>(i * 40503u) & 0xFFFFFF;
  const Picture first = frame;
  output.TakeWhole(frame);
  EXPECT_TRUE(output.NeedsPresent());
  output.Present();
  ExpectShown(first);

  // The next frame is made in what came back (of any size), whole.
  frame.width = 640;
  frame.height = 480;
  frame.pixels.assign(640 * 480, 0x123456);
  frame.pixels[5 * 640 + 7] = 0x00FF00;
  const Picture second = frame;
  output.TakeWhole(frame);
  output.Present();
  ExpectShown(second);
  output.Repaint();
  output.Present();
  ExpectShown(second);
}

}  // namespace
}  // namespace marquee
