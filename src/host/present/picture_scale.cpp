#include "host/present/picture_scale.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace marquee {

RowSet ScaleRows(const Picture& in, RowSpan rows, int width, int height, Picture& out) {
  if (!Usable(in) || width <= 0 || height <= 0) return {};
  if (out.width != width || out.height != height ||
      out.pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    rows = RowSpan{0, in.height};
  }
  rows.first = std::clamp(rows.first, 0, in.height);
  rows.end = std::clamp(rows.end, rows.first, in.height);
  RowSet written;
  // The source column of each column, found once for all the rows.
  std::vector<int> columns;
  if (width != in.width) {
    columns.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = SourceColumnOf(x, width, in.width);
  }
  int last_source = -1;
  const std::uint32_t* last_out = nullptr;
  for (int y = 0; y < height; ++y) {
    const int source = SourceRowOf(y, height, in.height);
    if (source < rows.first || source >= rows.end) continue;
    std::uint32_t* line = &out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    if (source == last_source) {
      std::memcpy(line, last_out, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    } else {
      const std::uint32_t* from =
          &in.pixels[static_cast<std::size_t>(source) * static_cast<std::size_t>(in.width)];
      if (width == in.width) {
        std::memcpy(line, from, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
      } else {
        for (int x = 0; x < width; ++x) line[x] = from[columns[static_cast<std::size_t>(x)]];
      }
    }
    last_source = source;
    last_out = line;
    written.Add(RowSpan{y, y + 1});
  }
  return written;
}

RowSpan WidenRows(const Picture& in, int factor, RowSpan rows, Picture& out) {
  if (!Usable(in) || factor < 1) return {};
  const int width = in.width * factor;
  const int height = in.height * factor;
  if (out.width != width || out.height != height ||
      out.pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    rows = RowSpan{0, in.height};
  }
  rows.first = std::clamp(rows.first, 0, in.height);
  rows.end = std::clamp(rows.end, rows.first, in.height);
  const auto out_width = static_cast<std::size_t>(width);
  for (int y = rows.first; y < rows.end; ++y) {
    const std::uint32_t* source = in.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(in.width);
    std::uint32_t* first = out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(factor) * out_width;
    if (factor == 1) {
      std::copy_n(source, in.width, first);
      continue;
    }
    for (int x = 0; x < in.width; ++x) std::fill_n(first + x * factor, factor, source[x]);
    // The other lines of the row are copies of its first.
    for (int k = 1; k < factor; ++k) std::copy_n(first, out_width, first + k * out_width);
  }
  return RowSpan{rows.first * factor, rows.end * factor};
}

}  // namespace marquee
