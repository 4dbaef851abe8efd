// Two windows, each with its output, on SDL's dummy video driver (whose window surfaces
// are plain memory the test can read): each shows the frames it is given, and a window's
// events reach only its own output.
#define SDL_MAIN_HANDLED
#include "host/sdl/sdl_outputs.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace marquee {
namespace {

class SdlOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the video subsystem starts, since SDL picks its driver at that point.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Two scales give windows of different heights, 480 and 960 lines, so a mix-up between the
    // entries shows. Window 0 has scale 1 and window 1 has scale 2.
    for (const int scale : {1, 2}) {
      SdlOptions options;
      options.scale = scale;
      options.renderer = WindowRenderer::Surface;
      std::string error;
      auto window = SdlWindow::Open(options, &error);
      // A failed ASSERT here leaves SetUp at once and the test body is skipped, but TearDown still
      // runs.
      ASSERT_NE(window, nullptr) << error;
      outputs.Add(std::move(window), false);
    }
    screen.on = Picture{320, 200, std::vector<std::uint32_t>(320 * 200, 0x5555FF)};
    screen.serial = 1;
  }
  void TearDown() override {
    // The fixture's members outlive TearDown, so the windows are given up here, while the video
    // subsystem they belong to is still running.
    outputs = SdlOutputs{};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  Output& output(std::size_t i) { return outputs[i].output; }
  SdlWindow& window(std::size_t i) { return *outputs[i].window; }
  // The colour at the middle of window `i`.
  std::uint32_t Middle(std::size_t i) {
    SDL_Surface* surface = SDL_GetWindowSurface(window(i).sdl_window());
    // SDL gives the pitch in bytes; divided by 4 it counts 32-bit pixels, the unit of the indexed
    // pointer. The read holds only for a surface of four bytes a pixel.
    return static_cast<std::uint32_t*>(surface->pixels)[(surface->h / 2) * (surface->pitch / 4) + surface->w / 2];
  }
  void PresentBoth(Nanos t) {
    for (std::size_t i = 0; i < outputs.size(); ++i) {
      // A frame is presented only where one is wanted, and afterwards the output wants none until
      // something changes. The tests below use this to start from a settled state.
      if (output(i).FrameWanted(screen, t)) output(i).PresentFrame(screen, screen, t);
    }
  }
  SDL_WindowEvent Event(std::size_t i, Uint8 what) {
    SDL_WindowEvent event{};
    event.type = SDL_WINDOWEVENT;
    event.windowID = window(i).id();
    event.event = what;
    return event;
  }

  SdlOutputs outputs;
  ScreenSnapshot screen;
};

TEST_F(SdlOutputsTest, EachWindowShowsTheFramesOfItsOutput) {
  ASSERT_EQ(outputs.size(), 2u);
  EXPECT_NE(window(0).id(), window(1).id());
  EXPECT_EQ(window(0).OutputLines(), 480);
  EXPECT_EQ(window(1).OutputLines(), 960);
  PresentBoth(0);
  EXPECT_EQ(Middle(0), 0x5555FFu);
  EXPECT_EQ(Middle(1), 0x5555FFu);
  screen.on.pixels.assign(320 * 200, 0xAA0000);
  // The pixels were replaced in place, so the serial goes up with them to mark the content as new.
  ++screen.serial;
  PresentBoth(kSecond);
  EXPECT_EQ(Middle(0), 0xAA0000u);
  EXPECT_EQ(Middle(1), 0xAA0000u);
  for (std::size_t i = 0; i < 2; ++i) EXPECT_FALSE(output(i).FrameWanted(screen, kSecond)) << i;
}

TEST_F(SdlOutputsTest, AWindowsEventsReachOnlyItsOwnOutput) {
  PresentBoth(0);
  struct Case {
    Uint8 event;
    bool shown_again;
  };
  const Case cases[] = {
      {SDL_WINDOWEVENT_EXPOSED, true},      {SDL_WINDOWEVENT_SIZE_CHANGED, true},
      {SDL_WINDOWEVENT_RESTORED, true},     {SDL_WINDOWEVENT_SHOWN, true},
      {SDL_WINDOWEVENT_FOCUS_LOST, false},  {SDL_WINDOWEVENT_CLOSE, false},
      {SDL_WINDOWEVENT_DISPLAY_CHANGED, false},
  };
  // Each round ends with both outputs presented, so a frame wanted in the next round can come only
  // from that round's event. The screen's serial stays the same throughout, which rules out new
  // content as the cause.
  for (const Case& c : cases) {
    for (std::size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE("window " + std::to_string(i) + ", event " + std::to_string(c.event));
      // The owning entry is returned even for events that call for no new frame, such as a lost
      // focus.
      EXPECT_EQ(outputs.HandleWindowEvent(Event(i, c.event)), &outputs[i]);
      EXPECT_EQ(output(i).FrameWanted(screen, kSecond), c.shown_again);
      // With two windows, 1 - i is the index of the other one.
      EXPECT_FALSE(output(1 - i).FrameWanted(screen, kSecond)) << "the other window";
      PresentBoth(kSecond);
    }
  }
  // A window that is none of these.
  SDL_WindowEvent stranger = Event(0, SDL_WINDOWEVENT_EXPOSED);
  // The sum of both ids plus one equals neither of them: ids 1 and 2 would give 4.
  stranger.windowID = window(0).id() + window(1).id() + 1;
  EXPECT_EQ(outputs.HandleWindowEvent(stranger), nullptr);
  EXPECT_EQ(outputs.Find(stranger.windowID), nullptr);
  EXPECT_FALSE(output(0).FrameWanted(screen, kSecond));
  EXPECT_FALSE(output(1).FrameWanted(screen, kSecond));

  // A renderer reset names no window: every output goes to its window again.
  outputs.RenderReset();
  EXPECT_TRUE(output(0).FrameWanted(screen, kSecond));
  EXPECT_TRUE(output(1).FrameWanted(screen, kSecond));
  PresentBoth(kSecond);
  EXPECT_EQ(Middle(0), 0x5555FFu);
  EXPECT_EQ(Middle(1), 0x5555FFu);
}

}  // namespace
}  // namespace marquee
