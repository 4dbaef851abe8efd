// The window and what puts its pictures on the screen (host/sdl/window_output.h): the
// presenter of the window front-end. Which output it takes is --renderer's choice
// (host/present/window_renderer.h); by default a graphics card's renderer, and the window's own
// surface where OpenGL is only a software rasteriser.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host/present/presenter.h"
#include "machine/screen_picture.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/window_output.h"
#include "machine/types.h"

namespace marquee {

class SdlWindow : public Presenter {
 public:
  // Needs SDL's video subsystem. Returns nullptr and sets *error when no window can be
  // opened.
  static std::unique_ptr<SdlWindow> Open(const SdlOptions& options, std::string* error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Takes rows [first_row, end_row) of the picture; all of it at a new size.
  void Upload(const Picture& picture, int first_row, int end_row) override;
  // Shows the picture letterboxed at 4:3.
  void Present() override;
  bool NeedsPresent() const override { return needs_present_; }
  // The refresh period of the display the window is on (60 Hz when it is not known).
  Nanos FramePeriod() const override;
  // The height of the 4:3 picture in the window's pixels.
  int OutputLines() const override;

  // Something uncovered, resized or reset the window: it needs presenting again.
  void MarkNeedsPresent() {
    needs_present_ = true;
    output_->Repaint();
  }
  // The renderer lost its textures: the next frame must be uploaded again.
  void DropTexture() { output_->Lost(); }

  void ToggleFullscreen();
  // What draws the pictures (host/sdl/window_output.h).
  const char* output_name() const { return output_->Name(); }
  SDL_Window* sdl_window() const { return window_; }

 private:
  explicit SdlWindow(SDL_Window* window) : window_(window) {}
  void ShowPointer();

  SDL_Window* window_;
  std::unique_ptr<WindowOutput> output_;  // goes before the window
  bool needs_present_ = true;
  int windowed_w_ = 0;  // the size to go back to from fullscreen
  int windowed_h_ = 0;
};

}  // namespace marquee
