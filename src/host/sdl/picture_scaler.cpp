#include "host/sdl/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace marquee {

namespace {

// Each of `width` pixels `Factor` times over. An even factor writes two pixels a store
// (a constant factor lets the compiler unroll it): this is most of a frame's stores.
template <int Factor>
void WidenBy(const std::uint32_t* source, int width, std::uint32_t* out) {
  for (int x = 0; x < width; ++x) {
    if constexpr (Factor % 2 == 0) {
      const std::uint64_t two = source[x] | (std::uint64_t{source[x]} << 32);
      for (int k = 0; k < Factor; k += 2) std::memcpy(out + x * Factor + k, &two, sizeof two);
    } else {
      for (int k = 0; k < Factor; ++k) out[x * Factor + k] = source[x];
    }
  }
}

void Widen(const std::uint32_t* source, int width, int factor, std::uint32_t* out) {
  switch (factor) {
    case 2: WidenBy<2>(source, width, out); return;
    case 3: WidenBy<3>(source, width, out); return;
    case 4: WidenBy<4>(source, width, out); return;
    case 6: WidenBy<6>(source, width, out); return;
    case 8: WidenBy<8>(source, width, out); return;
    default:
      for (int x = 0; x < width; ++x) std::fill_n(out + x * factor, factor, source[x]);
  }
}

}  // namespace

void PictureScaler::Map(int source_w, int source_h, const Box& box) {
  if (source_w == mapped_w_ && source_h == mapped_h_ && box == mapped_box_) return;
  columns_.resize(static_cast<std::size_t>(box.w));
  for (int x = 0; x < box.w; ++x) columns_[static_cast<std::size_t>(x)] = SourceOf(x, box.w, source_w);
  rows_.resize(static_cast<std::size_t>(box.h));
  for (int y = 0; y < box.h; ++y) rows_[static_cast<std::size_t>(y)] = SourceOf(y, box.h, source_h);
  mapped_w_ = source_w;
  mapped_h_ = source_h;
  mapped_box_ = box;
}

RowSpan PictureScaler::Draw(const Picture& picture, int first_row, int end_row, const Box& box,
                            const PixelTarget& target) {
  if (picture.width <= 0 || picture.height <= 0 || box.w <= 0 || box.h <= 0 ||
      target.pixels == nullptr || target.pitch < target.width ||
      picture.pixels.size() <
          static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    return {};
  }
  first_row = std::clamp(first_row, 0, picture.height);
  end_row = std::clamp(end_row, first_row, picture.height);
  if (first_row == end_row) return {};
  Map(picture.width, picture.height, box);
  // The box's columns and rows that lie inside the target.
  const int x0 = std::max(0, -box.x);
  const int x1 = std::min(box.w, target.width - box.x);
  if (x1 <= x0) return {};
  const auto first_out = static_cast<int>(
      std::lower_bound(rows_.begin(), rows_.end(), first_row) - rows_.begin());
  const auto end_out = static_cast<int>(
      std::lower_bound(rows_.begin(), rows_.end(), end_row) - rows_.begin());
  const int y0 = std::max({first_out, -box.y, 0});
  const int y1 = std::min(end_out, target.height - box.y);
  if (y1 <= y0) return {};
  const bool whole_width = x0 == 0 && x1 == box.w;
  const bool same_width = whole_width && picture.width == box.w;
  // A box a whole number of times as wide (1280 for 320) repeats every pixel that often.
  const int factor = whole_width && box.w % picture.width == 0 ? box.w / picture.width : 0;
  const std::size_t bytes = static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t);
  const std::size_t row_bytes = static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t);
  const std::uint32_t* previous = nullptr;
  int previous_source = -1;
  for (int y = y0; y < y1; ++y) {
    const int m = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(box.y + y) * target.pitch + box.x + x0;
    const std::uint32_t* source =
        &picture.pixels[static_cast<std::size_t>(m) * static_cast<std::size_t>(picture.width)];
    // A frame composed at the output's lines repeats each row of text over several
    // lines: those are copies too. (At the box's own width a row is a copy anyway.)
    if (same_width) {
      std::memcpy(out, source, bytes);
    } else if (m == previous_source ||
               (previous != nullptr && m == previous_source + 1 &&
                std::memcmp(source - picture.width, source, row_bytes) == 0)) {
      std::memcpy(out, previous, bytes);
    } else if (factor > 0) {
      Widen(source, picture.width, factor, out);
    } else {
      const int* column = &columns_[static_cast<std::size_t>(x0)];
      for (int x = 0; x < x1 - x0; ++x) out[x] = source[column[x]];
    }
    previous = out;
    previous_source = m;
  }
  return {box.y + y0, box.y + y1};
}

void ClearOutside(const Box& box, const PixelTarget& target) {
  if (target.pixels == nullptr) return;
  for (int y = 0; y < target.height; ++y) {
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch;
    if (y < box.y || y >= box.y + box.h || box.w <= 0) {
      std::fill(row, row + target.width, 0u);
      continue;
    }
    std::fill(row, row + std::clamp(box.x, 0, target.width), 0u);
    std::fill(row + std::clamp(box.x + box.w, 0, target.width), row + target.width, 0u);
  }
}

}  // namespace marquee
