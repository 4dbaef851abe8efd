#include "host/sdl/surface_output.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

void SurfaceOutput::TakeWhole(Picture& picture) {
  const std::size_t size = static_cast<std::size_t>(std::max(picture.width, 0)) *
                           static_cast<std::size_t>(std::max(picture.height, 0));
  if (size == 0 || picture.pixels.size() < size) return;
  needs_present_ = true;
  if (kept_.width != picture.width || kept_.height != picture.height) whole_ = true;
  std::swap(kept_, picture);
  dirty_.assign(static_cast<std::size_t>(kept_.height), 1);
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

Box SurfaceOutput::PictureBox() const {
  int w = 0;
  int h = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
  SDL_GetWindowSizeInPixels(window_, &w, &h);
#else
  SDL_GetWindowSize(window_, &w, &h);
#endif
  return FitPicture(w, h);
}

bool SurfaceOutput::TakesRowsOver(int width, int height) const {
  const Box box = PictureBox();
  return width > 0 && height > 0 && box.w == width && box.h == height;
}

void SurfaceOutput::DropOver(int first, int end) {
  end = std::min(end, static_cast<int>(over_in_.size()));
  const bool picture = kept_.width > 0 && kept_.height > 0 && over_.height > 0;
  for (int y = std::max(first, 0); y < end; ++y) {
    const auto row = static_cast<std::size_t>(y);
    if (!over_in_[row]) continue;
    over_in_[row] = 0;
    over_dirty_[row] = 0;
    // The picture's row that the scaler draws on this row of the box.
    if (picture) dirty_[static_cast<std::size_t>(PictureScaler::SourceOf(y, over_.height, kept_.height))] = 1;
  }
}

void SurfaceOutput::UploadOver(const Picture& over, const RowSet& rows) {
  const std::size_t size = static_cast<std::size_t>(std::max(over.width, 0)) *
                           static_cast<std::size_t>(std::max(over.height, 0));
  if (size == 0 || over.pixels.size() < size) return;
  needs_present_ = true;
  over_given_ = true;
  if (over_.width != over.width || over_.height != over.height) {
    DropOver(0, over_.height);
    over_.width = over.width;
    over_.height = over.height;
    over_.pixels.assign(size, 0u);
    over_in_.assign(static_cast<std::size_t>(over.height), 0);
    over_dirty_.assign(static_cast<std::size_t>(over.height), 0);
  }
  const std::size_t bytes = static_cast<std::size_t>(over.width) * sizeof(std::uint32_t);
  int y = 0;
  const auto take = [&](int end) {
    for (; y < end; ++y) {
      const auto row = static_cast<std::size_t>(y);
      const std::size_t at = row * static_cast<std::size_t>(over.width);
      if (over_in_[row] && std::memcmp(&over_.pixels[at], &over.pixels[at], bytes) == 0) continue;
      std::memcpy(&over_.pixels[at], &over.pixels[at], bytes);
      over_in_[row] = 1;
      over_dirty_[row] = 1;
    }
  };
  for (const RowSpan& span : rows.spans()) {
    const int first = std::clamp(span.first, 0, over.height);
    const int last = std::clamp(span.end, first, over.height);
    DropOver(y, first);
    y = first;
    take(last);
  }
  DropOver(y, over.height);
}

void SurfaceOutput::DrawOver(SDL_Surface* surface, const Box& box, const RowSet& rows,
                             RowSet& written) {
  if (over_.width != box.w || over_.height != box.h || box.x < 0 || box.y < 0 ||
      box.x + box.w > surface->w || box.y + box.h > surface->h) {
    return;
  }
  const bool native = Native(surface);
  const std::size_t bytes = static_cast<std::size_t>(box.w) * sizeof(std::uint32_t);
  const auto copy = [&](int y) {
    const auto row = static_cast<std::size_t>(y);
    over_dirty_[row] = 0;
    const std::uint32_t* from = &over_.pixels[row * static_cast<std::size_t>(over_.width)];
    const int target = box.y + y;
    if (native) {
      auto* line = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(target) * surface->pitch;
      std::memcpy(reinterpret_cast<std::uint32_t*>(line) + box.x, from, bytes);
    } else {
      std::memcpy(staging_.data() + static_cast<std::size_t>(target) * static_cast<std::size_t>(surface->w) + box.x,
                  from, bytes);
      Convert(surface, target, target + 1);
    }
    written.Add(RowSpan{target, target + 1});
  };
  // Rows over that the scaler has just drawn the picture on, then those that changed.
  for (const RowSpan& span : rows.spans()) {
    for (int target = std::max(span.first, box.y); target < std::min(span.end, box.y + box.h); ++target) {
      if (over_in_[static_cast<std::size_t>(target - box.y)]) copy(target - box.y);
    }
  }
  for (int y = 0; y < box.h; ++y) {
    if (over_in_[static_cast<std::size_t>(y)] && over_dirty_[static_cast<std::size_t>(y)]) copy(y);
  }
}

void SurfaceOutput::Present() {
  // Made anew by SDL after a resize (its old pixels are gone then).
  needs_present_ = false;
  // A frame that came without rows over has none.
  if (!over_given_) DropOver(0, over_.height);
  over_given_ = false;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->w <= 0 || surface->h <= 0) return;
  if (surface->w != surface_w_ || surface->h != surface_h_) whole_ = true;
  surface_w_ = surface->w;
  surface_h_ = surface->h;
  const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
  const Box box = FitPicture(surface->w, surface->h);
  RowSet written;
  if (whole_) {
    if (Native(surface)) {
      ClearOutside(box, PixelTarget{static_cast<std::uint32_t*>(surface->pixels), surface->w,
                                    surface->h, surface->pitch / 4});
    } else {
      staging_.assign(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h), 0u);
      Convert(surface, 0, surface->h);
    }
    written.Add(Draw(surface, box, 0, kept_.height));
  } else {
    // Each run of changed rows is drawn as one.
    for (int y = 0; y < kept_.height;) {
      if (!dirty_[static_cast<std::size_t>(y)]) {
        ++y;
        continue;
      }
      const int first = y;
      while (y < kept_.height && dirty_[static_cast<std::size_t>(y)]) ++y;
      written.Add(Draw(surface, box, first, y));
    }
  }
  if (!over_in_.empty()) DrawOver(surface, box, RowSet(written), written);
  if (locked) SDL_UnlockSurface(surface);
  std::fill(dirty_.begin(), dirty_.end(), 0);
  if (whole_) {
    SDL_UpdateWindowSurface(window_);
  } else if (!written.empty()) {
    // Runs close together go to the window system as one rectangle: each is a request of
    // its own, dearer than the few unchanged lines between them.
    rects_.clear();
    for (const RowSpan& span : written.spans()) {
      if (!rects_.empty() && span.first - (rects_.back().y + rects_.back().h) <= kJoinedGap) {
        rects_.back().h = span.end - rects_.back().y;
      } else {
        rects_.push_back(SDL_Rect{box.x, span.first, box.w, span.end - span.first});
      }
    }
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
  }
  whole_ = false;
}

Nanos SurfaceOutput::FramePeriod() const { return RefreshPeriod(window_); }

int SurfaceOutput::OutputLines() const { return PictureBox().h; }

}  // namespace marquee
