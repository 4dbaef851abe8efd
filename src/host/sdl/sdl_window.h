// The window, its renderer and the texture that holds the last rendered screen: the
// presenter of the window front-end.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host/presenter.h"
#include "host/render.h"
#include "host/sdl/sdl_host.h"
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

  // Copies rows [first_row, end_row) of the picture into the texture; all of it when
  // the texture is made anew for a new size.
  void Upload(const Picture& picture, int first_row, int end_row) override;
  // Shows the texture letterboxed at 4:3.
  void Present() override;
  bool NeedsPresent() const override { return needs_present_; }
  // The refresh period of the display the window is on (60 Hz when it is not known).
  Nanos FramePeriod() const override;
  // The height of the 4:3 picture in the window's pixels.
  int OutputLines() const override;

  // Something uncovered, resized or reset the window: it needs presenting again.
  void MarkNeedsPresent() { needs_present_ = true; }
  // The renderer lost its textures: the next frame must be uploaded again.
  void DropTexture();

  void ToggleFullscreen();

 private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  void ShowPointer();

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0;
  int texture_h_ = 0;
  bool needs_present_ = true;
  int windowed_w_ = 0;  // the size to go back to from fullscreen
  int windowed_h_ = 0;
};

}  // namespace marquee
