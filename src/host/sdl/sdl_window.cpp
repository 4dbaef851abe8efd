#include "host/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>

#include "host/sdl/window_geometry.h"

namespace marquee {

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
  // No vsync: presenting must never hold the program up for a frame. The host paces
  // its frames to the display's rate itself.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    if (error) *error = std::string("cannot draw into the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kScaleUnitWidth / 2, kScaleUnitHeight / 2);
  std::unique_ptr<SdlWindow> result(new SdlWindow(window, renderer));
  result->windowed_w_ = size.w;
  result->windowed_h_ = size.h;
  result->ShowPointer();
  return result;
}

SdlWindow::~SdlWindow() {
  DropTexture();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::DropTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  texture_w_ = texture_h_ = 0;
}

void SdlWindow::Upload(const Picture& picture, int first_row, int end_row) {
  if (picture.width <= 0 || picture.height <= 0) return;
  if (!texture_ || texture_w_ != picture.width || texture_h_ != picture.height) {
    first_row = 0;
    end_row = picture.height;
    DropTexture();
    // RGB888 is 0x00RRGGBB in a 32-bit word, the picture's own format.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 picture.width, picture.height);
    if (!texture_) return;
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    texture_w_ = picture.width;
    texture_h_ = picture.height;
  }
  first_row = std::max(first_row, 0);
  end_row = std::min(end_row, picture.height);
  if (end_row <= first_row) return;
  const SDL_Rect rows{0, first_row, picture.width, end_row - first_row};
  SDL_UpdateTexture(texture_, &rows,
                    picture.pixels.data() + static_cast<std::size_t>(first_row) *
                                                static_cast<std::size_t>(picture.width),
                    picture.width * static_cast<int>(sizeof(std::uint32_t)));
  needs_present_ = true;
}

void SdlWindow::Present() {
  int out_w = 0;
  int out_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) out_w = out_h = 0;
  const Box box = FitPicture(out_w, out_h);
  // The bars need clearing only when there are any (a software renderer pays for every
  // pixel it touches).
  if (!texture_ || box.w != out_w || box.h != out_h) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  if (texture_ && box.w > 0 && box.h > 0) {
    const SDL_Rect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
  needs_present_ = false;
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
  needs_present_ = true;
}

void SdlWindow::ShowPointer() {
  // Fullscreen is for prompting: the pointer would sit on the text.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_ShowCursor(full ? SDL_DISABLE : SDL_ENABLE);
}

int SdlWindow::OutputLines() const {
  int out_w = 0;
  int out_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) return 0;
  return FitPicture(out_w, out_h).h;
}

Nanos SdlWindow::FramePeriod() const {
  SDL_DisplayMode mode{};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  int rate = 60;
  if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    rate = std::clamp(mode.refresh_rate, 24, 500);
  }
  return kSecond / rate;
}

}  // namespace marquee
