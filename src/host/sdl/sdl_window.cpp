#include "host/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "host/sdl/surface_output.h"
#include "host/sdl/texture_output.h"
#include "host/sdl/window_geometry.h"
#include "host/sdl/x11_placement.h"

namespace marquee {

namespace {

// An accelerated renderer presents at the display's refresh (vsync) where the platform
// can: presents run on the window's thread, so they never hold the program up, and the
// window loop sees whether they wait (host/present/frame_pacer.h) and paces the frames itself
// where they do not.
constexpr Uint32 kAccelerated = SDL_RENDERER_PRESENTVSYNC;

std::unique_ptr<Presenter> RendererOutput(SDL_Window* window, Uint32 flags) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer) return nullptr;
  return std::make_unique<TextureOutput>(renderer);
}

std::unique_ptr<Presenter> SurfaceOf(SDL_Window* window) {
  if (!SurfaceOutput::Available(window)) return nullptr;
  return std::make_unique<SurfaceOutput>(window);
}

// The output --renderer asks for; when it cannot be had, the next best that can.
std::unique_ptr<Presenter> OpenOutput(SDL_Window* window, WindowRenderer choice,
                                         std::string* error) {
  std::unique_ptr<Presenter> output;
  switch (choice) {
    case WindowRenderer::Auto: {
      SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, kAccelerated);
      if (renderer && !DrawsInSoftware(renderer)) return std::make_unique<TextureOutput>(renderer);
      // Without a graphics card the renderer's every frame is the processor's work; the
      // window's surface needs far less of it.
      if (renderer) SDL_DestroyRenderer(renderer);
      output = SurfaceOf(window);
      break;
    }
    case WindowRenderer::Gpu: output = RendererOutput(window, kAccelerated); break;
    case WindowRenderer::Software: output = RendererOutput(window, SDL_RENDERER_SOFTWARE); break;
    case WindowRenderer::Surface: output = SurfaceOf(window); break;
  }
  if (!output && choice != WindowRenderer::Auto) {
    std::fprintf(stderr, "marquee: the renderer asked for cannot draw here (%s); the window takes another\n",
                 SDL_GetError());
  }
  if (!output) output = SurfaceOf(window);
  if (!output) output = RendererOutput(window, kAccelerated);
  if (!output) output = RendererOutput(window, SDL_RENDERER_SOFTWARE);
  if (!output && error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
  return output;
}

// How long a window manager may take to grant fullscreen before the window fills the
// display by itself. Where none runs, nothing is waited for.
constexpr Uint64 kWindowManagerGraceMs = 500;
constexpr Uint32 kPlacementLookMs = 10;

// The bounds of the display the window is on.
std::optional<Box> DisplayBox(SDL_Window* window) {
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect bounds{};
  if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
    return std::nullopt;
  }
  return Box{bounds.x, bounds.y, bounds.w, bounds.h};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlOptions& options, std::string* error) {
  // --monitor counts from 1; a display that is not there (unplugged since) is answered
  // with the first one rather than no window at all.
  int display = options.monitor > 0 ? options.monitor - 1 : 0;
  if (display >= SDL_GetNumVideoDisplays()) {
    std::fprintf(stderr, "marquee: there is no monitor %d; the window opens on the first\n",
                 options.monitor);
    display = 0;
  }
  SDL_Rect usable{0, 0, 1280, 1024};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable = SDL_Rect{0, 0, 1280, 1024};
  }
  const Box size = WindowSize(options.scale, usable.w, usable.h);
  // The window's surface (and SDL's software renderer, which draws into it) is the
  // window system's own image, not a texture of an OpenGL renderer made behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Fullscreen goes to the display the window is on.
  SDL_Window* window = SDL_CreateWindow("marquee", SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                        SDL_WINDOWPOS_CENTERED_DISPLAY(display), size.w, size.h,
                                        flags);
  if (!window) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Presenter> output = OpenOutput(window, options.renderer, error);
  if (!output) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kScaleUnitWidth / 2, kScaleUnitHeight / 2);
  std::unique_ptr<SdlWindow> result(new SdlWindow(window));
  result->output_ = std::move(output);
  // The place to go back to from fullscreen: where the window was asked to open (SDL
  // centres it on the display's bounds).
  SDL_Rect bounds = usable;
  if (SDL_GetDisplayBounds(display, &bounds) != 0) bounds = usable;
  result->windowed_ = Box{bounds.x + (bounds.w - size.w) / 2, bounds.y + (bounds.h - size.h) / 2,
                          size.w, size.h};
  if (options.fullscreen) {
    result->SettleFullscreen();
  } else {
    SDL_GetWindowPosition(window, &result->windowed_.x, &result->windowed_.y);
  }
  result->ShowPointer();
  return result;
}

SdlWindow::~SdlWindow() {
  output_.reset();
  SDL_DestroyWindow(window_);
}

void SdlWindow::Upload(const Picture& picture, int first_row, int end_row) {
  if (picture.width <= 0 || picture.height <= 0) return;
  output_->Upload(picture, first_row, end_row);
}

void SdlWindow::TakeWhole(Picture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return;
  output_->TakeWhole(picture);
}

void SdlWindow::ToggleFullscreen() {
  if (fullscreen()) {
    LeaveFullscreen();
  } else {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SettleFullscreen();
  }
  ShowPointer();
  output_->Repaint();
}

void SdlWindow::SettleFullscreen() {
  fullscreen_ = Fullscreen::Desktop;
  const std::optional<Box> display = DisplayBox(window_);
  const std::optional<bool> manager = X11WindowManagerRuns(window_);
  // Only the X server can say what SDL's request came to; elsewhere SDL's word holds.
  if (!display || !manager) return;
  const Uint64 give_up = SDL_GetTicks64() + (*manager ? kWindowManagerGraceMs : 0);
  for (;;) {
    const std::optional<Box> shown = X11WindowBox(window_);
    if (!shown || *shown == *display) return;
    if (SDL_GetTicks64() >= give_up) break;
    SDL_Delay(kPlacementLookMs);
  }
  // Not granted: a window without borders that covers the display does the same.
  SDL_SetWindowFullscreen(window_, 0);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, display->x, display->y);
  SDL_SetWindowSize(window_, display->w, display->h);
  SDL_RaiseWindow(window_);
  fullscreen_ = Fullscreen::Borderless;
}

void SdlWindow::LeaveFullscreen() {
  if (fullscreen_ == Fullscreen::Borderless) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
  }
  fullscreen_ = Fullscreen::Off;
  // Without a window manager nothing would give the window its size and place back.
  if (windowed_.w > 0 && windowed_.h > 0) {
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
}

void SdlWindow::ShowPointer() {
  // Fullscreen is for prompting: the pointer would sit on the text.
  SDL_ShowCursor(fullscreen() ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace marquee
