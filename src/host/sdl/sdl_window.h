// A window and what puts its pictures on the screen: one of SDL's renderers with a
// texture (host/sdl/texture_output.h) or the window's own surface
// (host/sdl/surface_output.h), itself a presenter (host/present/presenter.h) that the
// window hands its pictures to. Which it takes is --renderer's choice
// (host/present/window_renderer.h); by default a graphics card's renderer, and the
// window's own surface where OpenGL is only a software rasteriser.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host/present/presenter.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/window_geometry.h"
#include "machine/screen_picture.h"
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
  void TakeWhole(Picture& picture) override;
  // Shows the picture letterboxed at 4:3.
  void Present() override { output_->Present(); }
  bool NeedsPresent() const override { return output_->NeedsPresent(); }
  // The refresh period of the display the window is on (60 Hz when it is not known).
  Nanos FramePeriod() const override { return output_->FramePeriod(); }
  // The height of the 4:3 picture in the window's pixels.
  int OutputLines() const override { return output_->OutputLines(); }
  bool TakesRowsOver(int width, int height) const override {
    return output_->TakesRowsOver(width, height);
  }
  void UploadOver(const Picture& over, const RowSet& rows) override { output_->UploadOver(over, rows); }
  // Something uncovered, resized or reset the window: it needs presenting whole.
  void Repaint() override { output_->Repaint(); }
  // The renderer lost its textures: the next frame must be uploaded again.
  void Lost() override { output_->Lost(); }
  // What draws the pictures: "surface", or the name of SDL's renderer.
  const char* Name() const override { return output_->Name(); }

  // Fullscreen on the display the window is on, or back to the window's old size and
  // place. Where the window manager does not grant fullscreen (or none runs), the window
  // fills the display as a borderless window at its origin instead.
  void ToggleFullscreen();
  // The pointer is hidden while this window is fullscreen (SDL has one pointer for all
  // windows: the operator's window decides).
  void ShowPointer();
  bool fullscreen() const { return fullscreen_ != Fullscreen::Off; }
  SDL_Window* sdl_window() const { return window_; }
  // SDL's number for the window, which its events carry.
  Uint32 id() const { return SDL_GetWindowID(window_); }

 private:
  enum class Fullscreen { Off, Desktop, Borderless };

  explicit SdlWindow(SDL_Window* window) : window_(window) {}
  // SDL's fullscreen has been asked for: keeps it where the window fills its display,
  // and otherwise takes a borderless window of the display's size.
  void SettleFullscreen();
  void LeaveFullscreen();

  SDL_Window* window_;
  std::unique_ptr<Presenter> output_;  // goes before the window
  Fullscreen fullscreen_ = Fullscreen::Off;
  Box windowed_;  // the size and place to go back to from fullscreen
};

}  // namespace marquee
