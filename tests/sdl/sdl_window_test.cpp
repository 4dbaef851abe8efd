// Which output the window draws with, on SDL's dummy video driver: it has only SDL's
// software renderer, the case of a machine without a graphics card.
#define SDL_MAIN_HANDLED
#include "host/sdl/sdl_window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace marquee {
namespace {

TEST(SdlWindow, TakesTheOutputAskedForAndTheSurfaceWhereOnlySoftwareDraws) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const std::pair<WindowRenderer, std::string> cases[] = {
      {WindowRenderer::Auto, "surface"},
      {WindowRenderer::Surface, "surface"},
      {WindowRenderer::Software, "software"},
      // Asked for by name, the accelerated renderer is taken whatever draws it; here
      // SDL has only its software one.
      {WindowRenderer::Gpu, "software"},
  };
  Picture picture{320, 200, std::vector<std::uint32_t>(320 * 200, 0x5555FF)};
  for (const auto& [renderer, name] : cases) {
    SdlOptions options;
    options.scale = 1;
    options.renderer = renderer;
    std::string error;
    auto window = SdlWindow::Open(options, &error);
    ASSERT_NE(window, nullptr) << error;
    EXPECT_EQ(std::string(window->Name()), name);
    EXPECT_EQ(window->OutputLines(), 480) << name;
    window->Upload(picture, 0, 200);
    EXPECT_TRUE(window->NeedsPresent());
    window->Present();
    EXPECT_FALSE(window->NeedsPresent());
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace marquee
