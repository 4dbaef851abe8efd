#include "host/sdl/surface_output.h"

#include <algorithm>
#include <cstring>

#include "host/sdl/refresh_period.h"
#include "host/sdl/window_geometry.h"

namespace marquee {

namespace {

// The picture's own format, written straight into the surface. A surface with alpha
// (ARGB) is converted instead, so that no pixel is left transparent.
bool Native(const SDL_Surface* surface) {
  return surface->format->format == SDL_PIXELFORMAT_RGB888 && surface->pitch % 4 == 0;
}

// Unchanged lines between two runs of changed ones that are handed on with them.
constexpr int kJoinedGap = 16;

}  // namespace

void SurfaceOutput::Upload(const Picture& picture, int first_row, int end_row) {
  const std::size_t size = static_cast<std::size_t>(std::max(picture.width, 0)) *
                           static_cast<std::size_t>(std::max(picture.height, 0));
  if (size == 0 || picture.pixels.size() < size) return;
  needs_present_ = true;
  if (kept_.width != picture.width || kept_.height != picture.height) {
    kept_ = picture;
    dirty_.assign(static_cast<std::size_t>(picture.height), 1);
    whole_ = true;
    return;
  }
  first_row = std::clamp(first_row, 0, picture.height);
  end_row = std::clamp(end_row, first_row, picture.height);
  // Rows handed on unchanged (a composed frame comes whole) are not drawn again.
  const std::size_t bytes = static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t);
  for (int y = first_row; y < end_row; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
    if (std::memcmp(&kept_.pixels[at], &picture.pixels[at], bytes) == 0) continue;
    std::memcpy(&kept_.pixels[at], &picture.pixels[at], bytes);
    dirty_[static_cast<std::size_t>(y)] = 1;
  }
}

RowSpan SurfaceOutput::Draw(SDL_Surface* surface, const Box& box, int first, int end) {
  PixelTarget target{nullptr, surface->w, surface->h, 0};
  if (Native(surface)) {
    target.pixels = static_cast<std::uint32_t*>(surface->pixels);
    target.pitch = surface->pitch / 4;
    return scaler_.Draw(kept_, first, end, box, target);
  }
  staging_.resize(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
  target.pixels = staging_.data();
  target.pitch = surface->w;
  const RowSpan span = scaler_.Draw(kept_, first, end, box, target);
  if (!span.empty()) Convert(surface, span.first, span.end);
  return span;
}

void SurfaceOutput::Convert(SDL_Surface* surface, int first, int end) {
  const auto offset = static_cast<std::size_t>(first) * static_cast<std::size_t>(surface->w);
  SDL_ConvertPixels(surface->w, end - first, SDL_PIXELFORMAT_RGB888, staging_.data() + offset,
                    surface->w * 4, surface->format->format,
                    static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(first) * surface->pitch,
                    surface->pitch);
}

void SurfaceOutput::Present() {
  // Made anew by SDL after a resize (its old pixels are gone then).
  needs_present_ = false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->w <= 0 || surface->h <= 0) return;
  if (surface->w != surface_w_ || surface->h != surface_h_) whole_ = true;
  surface_w_ = surface->w;
  surface_h_ = surface->h;
  const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  const Box box = FitPicture(surface->w, surface->h);
  rects_.clear();
  if (whole_) {
    if (Native(surface)) {
      ClearOutside(box, PixelTarget{static_cast<std::uint32_t*>(surface->pixels), surface->w,
                                    surface->h, surface->pitch / 4});
    } else {
      staging_.assign(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h), 0u);
      Convert(surface, 0, surface->h);
    }
    Draw(surface, box, 0, kept_.height);
  } else {
    // Each run of changed rows is drawn and handed on as one rectangle.
    for (int y = 0; y < kept_.height;) {
      if (!dirty_[static_cast<std::size_t>(y)]) {
        ++y;
        continue;
      }
      const int first = y;
      while (y < kept_.height && dirty_[static_cast<std::size_t>(y)]) ++y;
      const RowSpan span = Draw(surface, box, first, y);
      if (span.empty()) continue;
      // Runs close together go to the window system as one rectangle: each is a request
      // of its own, dearer than the few unchanged lines between them.
      if (!rects_.empty() && span.first - (rects_.back().y + rects_.back().h) <= kJoinedGap) {
        rects_.back().h = span.end - rects_.back().y;
      } else {
        rects_.push_back(SDL_Rect{box.x, span.first, box.w, span.end - span.first});
      }
    }
  }
  if (locked) SDL_UnlockSurface(surface);
  std::fill(dirty_.begin(), dirty_.end(), 0);
  if (whole_) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects_.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }
  whole_ = false;
}

Nanos SurfaceOutput::FramePeriod() const { return RefreshPeriod(window_); }

int SurfaceOutput::OutputLines() const {
  int w = 0;
  int h = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
  SDL_GetWindowSizeInPixels(window_, &w, &h);
#else
  SDL_GetWindowSize(window_, &w, &h);
#endif
  return FitPicture(w, h).h;
}

}  // namespace marquee
