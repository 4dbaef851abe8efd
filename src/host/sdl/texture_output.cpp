#include "host/sdl/texture_output.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/sdl/refresh_period.h"
#include "host/sdl/software_gl.h"
#include "host/sdl/window_geometry.h"

namespace marquee {

TextureOutput::~TextureOutput() {
  DropTexture();
  SDL_DestroyRenderer(renderer_);
}

void TextureOutput::DropTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  texture_w_ = texture_h_ = 0;
}

void TextureOutput::Lost() {
  DropTexture();
  needs_present_ = true;
}

Nanos TextureOutput::FramePeriod() const { return RefreshPeriod(SDL_RenderGetWindow(renderer_)); }

void TextureOutput::Upload(const Picture& picture, int first_row, int end_row) {
  if (picture.width <= 0 || picture.height <= 0) return;
  needs_present_ = true;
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
}

void TextureOutput::Present() {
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

int TextureOutput::OutputLines() const {
  int out_w = 0;
  int out_h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &out_w, &out_h) != 0) return 0;
  return FitPicture(out_w, out_h).h;
}

const char* TextureOutput::Name() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "renderer";
  return info.name;
}

bool DrawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || !info.name) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;  // Direct3D, Metal, ...
  // glGetString(GL_RENDERER) of the context the renderer made current.
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  const unsigned char* name = get_string(kGlRenderer);
  return name && IsSoftwareGlRenderer(reinterpret_cast<const char*>(name));
}

}  // namespace marquee
