// A window's pictures through one of SDL's renderers: a streaming texture that holds
// the last picture, scaled by the renderer with nearest neighbour to the 4:3 box. Only
// the rows that changed are uploaded. A presenter (host/present/presenter.h) of the
// window the renderer was made for.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host/present/presenter.h"

namespace marquee {

class TextureOutput : public Presenter {
 public:
  // Takes `renderer` (made for the window) over.
  explicit TextureOutput(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureOutput() override;
  TextureOutput(const TextureOutput&) = delete;
  TextureOutput& operator=(const TextureOutput&) = delete;

  void Upload(const Picture& picture, int first_row, int end_row) override;
  void Present() override;
  bool NeedsPresent() const override { return needs_present_; }
  Nanos FramePeriod() const override;
  int OutputLines() const override;
  // Every present draws the whole window.
  void Repaint() override { needs_present_ = true; }
  void Lost() override;
  const char* Name() const override;

 private:
  void DropTexture();

  SDL_Renderer* renderer_;
  bool needs_present_ = true;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0;
  int texture_h_ = 0;
};

// True when `renderer` draws with the processor: SDL's software renderer, or OpenGL on a
// software rasteriser. Must be called right after the renderer is made (its OpenGL
// context is then the current one).
bool DrawsInSoftware(SDL_Renderer* renderer);

}  // namespace marquee
