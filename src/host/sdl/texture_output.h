// The window's pictures through one of SDL's renderers: a streaming texture that holds
// the last picture, scaled by the renderer with nearest neighbour to the 4:3 box. Only
// the rows that changed are uploaded.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host/sdl/window_output.h"

namespace marquee {

class TextureOutput : public WindowOutput {
 public:
  // Takes `renderer` (made for the window) over.
  explicit TextureOutput(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureOutput() override;
  TextureOutput(const TextureOutput&) = delete;
  TextureOutput& operator=(const TextureOutput&) = delete;

  void Upload(const Picture& picture, int first_row, int end_row) override;
  void Present() override;
  void Repaint() override {}  // every present draws the whole window
  void Lost() override;
  int OutputLines() const override;
  const char* Name() const override;

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int texture_w_ = 0;
  int texture_h_ = 0;
};

// True when `renderer` draws with the processor: SDL's software renderer, or OpenGL on a
// software rasteriser. Must be called right after the renderer is made (its OpenGL
// context is then the current one).
bool DrawsInSoftware(SDL_Renderer* renderer);

}  // namespace marquee
