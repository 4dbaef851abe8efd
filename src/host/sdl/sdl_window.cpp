#include "host/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>

#include "host/sdl/surface_output.h"
#include "host/sdl/texture_output.h"
#include "host/sdl/window_geometry.h"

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
  result->windowed_w_ = size.w;
  result->windowed_h_ = size.h;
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

void SdlWindow::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  if (full) {
    SDL_SetWindowFullscreen(window_, 0);
    // Without a window manager nothing would give the window its size back.
    if (windowed_w_ > 0 && windowed_h_ > 0) SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
  } else {
    SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  ShowPointer();
  output_->Repaint();
}

void SdlWindow::ShowPointer() {
  // Fullscreen is for prompting: the pointer would sit on the text.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
}

}  // namespace marquee
