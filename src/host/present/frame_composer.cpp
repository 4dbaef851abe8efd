#include "host/present/frame_composer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/present/picture_scale.h"
#include "machine/machine.h"

namespace marquee {

double AreaLag(const PanningState& panning, Nanos t, bool step_under_way) {
  if (!panning.Scrolls() || panning.steps == 0 || panning.step_time <= 0 || panning.last_rows == 0) {
    return 0;
  }
  // Into the next step only while its moves are under way, and never past it. Where
  // last_rows holds several steps, the next is the part next_rows is of them.
  double beyond = 0;
  if (step_under_way) {
    beyond = panning.next_rows == 0 || panning.next_rows == panning.last_rows
                 ? 1.0
                 : std::clamp(static_cast<double>(panning.next_rows) / panning.last_rows, 0.0, 1.0);
  }
  const double done = std::clamp(static_cast<double>(t - panning.last_step) /
                                     static_cast<double>(panning.step_time),
                                 0.0, 1.0 + beyond);
  return (1.0 - done) * panning.last_rows;
}

double AreaPosition(const PanningState& panning, Nanos t, bool step_under_way) {
  return static_cast<double>(panning.position) - AreaLag(panning, t, step_under_way);
}

FrameComposer::FrameComposer(PresentationOptions options) : options_(options) {}

const std::uint32_t* FrameComposer::AreaRow(const ScreenSnapshot& snapshot,
                                            const ScreenSnapshot& previous, const Picture& picture,
                                            std::int64_t content) const {
  const PanningState& p = snapshot.panning;
  const std::int64_t row = content - p.position;
  const auto row_of = [](const Picture& pic, std::int64_t y) {
    return &pic.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width)];
  };
  if (row >= p.first_row && row < p.end_row) return row_of(picture, row);
  const PanningState& before = previous.panning;
  if (before.Scrolls() && before.run == p.run && before.steps < p.steps &&
      previous.on.width == picture.width && previous.on.height == picture.height) {
    const std::int64_t old_row = content - before.position;
    if (old_row >= before.first_row && old_row < before.end_row) return row_of(previous.on, old_row);
  }
  // Not known any more: the margin beside the area, which is background.
  const std::int64_t margin = row < p.first_row ? p.first_row - 1 : p.end_row;
  if (margin < 0 || margin >= picture.height) return nullptr;
  return row_of(picture, margin);
}

bool FrameComposer::Smooth(const ScreenSnapshot& snapshot, const Picture& picture) const {
  const PanningState& p = snapshot.panning;
  return !options_.exact && p.Scrolls() && p.steps > 0 && p.end_row <= picture.height;
}

double FrameComposer::PositionAt(const ScreenSnapshot& snapshot, Nanos t) const {
  const Picture& picture = snapshot.At(t);
  if (picture.height <= 0 || !Smooth(snapshot, picture)) return 0.0;
  const double rows_per_line = static_cast<double>(picture.height) / std::max(options_.height, 1);
  // The area is the content scaled once, at a fixed phase, and moved by a whole number
  // of frame rows: every row of text moves the same distance in a frame.
  return std::round(AreaPosition(snapshot.panning, t, snapshot.step_under_way) / rows_per_line);
}

void FrameComposer::Compose(const ScreenSnapshot& snapshot, Nanos t, Picture& frame) {
  Compose(snapshot, before_.For(snapshot), t, frame);
}

void FrameComposer::Compose(const ScreenSnapshot& snapshot, const ScreenSnapshot& before, Nanos t,
                            Picture& frame) {
  Compose(snapshot, before, t, frame, DrawnOver{});
}

void FrameComposer::Compose(const ScreenSnapshot& snapshot, const ScreenSnapshot& before, Nanos t,
                            Picture& frame, const DrawnOver& drawn_over) {
  const int width = std::max(options_.width, 1);
  const int height = std::max(options_.height, 1);
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const Picture& picture = snapshot.At(t);
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
    std::fill(frame.pixels.begin(), frame.pixels.end(), 0u);
    content_rows_.assign(static_cast<std::size_t>(height), kNoContent);
    return;
  }
  if (columns_for_ != picture.width || static_cast<int>(columns_.size()) != width) {
    columns_.resize(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
      columns_[static_cast<std::size_t>(x)] = SourceColumnOf(x, width, picture.width);
    }
    columns_for_ = picture.width;
  }

  const PanningState& p = snapshot.panning;
  const bool smooth = Smooth(snapshot, picture);
  const double rows_per_line = static_cast<double>(picture.height) / height;
  const double offset = PositionAt(snapshot, t);
  shown_position_ = offset;
  // The area as the content rows it shows: while it scrolls the register's, otherwise
  // the rows the display says its lines stand in.
  const ScriptView& view = snapshot.prompter.script_view();
  const int area_first = p.Scrolls() ? p.first_row : view.area_first();
  const int area_end = p.Scrolls() ? p.end_row : view.area_end();
  content_rows_.assign(static_cast<std::size_t>(height), kNoContent);
  content_top_ = smooth ? -offset : -static_cast<double>(p.position) / rows_per_line;

  const std::uint32_t* last_source = nullptr;
  std::uint32_t* last_out = nullptr;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = &frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
    // The source row at the middle of this frame row, as a still picture is scaled.
    const int m = SourceRowOf(y, height, picture.height);
    const std::uint32_t* source = nullptr;
    if (smooth && m >= p.first_row && m < p.end_row) {
      const auto content = static_cast<std::int64_t>(std::floor((y + offset + 0.5) * rows_per_line));
      source = AreaRow(snapshot, before, picture, content);
      content_rows_[static_cast<std::size_t>(y)] = content;
    } else {
      if (m >= area_first && m < area_end) content_rows_[static_cast<std::size_t>(y)] = m + p.position;
      source = &picture.pixels[static_cast<std::size_t>(m) * static_cast<std::size_t>(picture.width)];
    }
    const std::int64_t content = content_rows_[static_cast<std::size_t>(y)];
    if (drawn_over && content != kNoContent && drawn_over(content)) {
      last_source = nullptr;
      continue;
    }
    if (source == nullptr) {
      std::fill(out, out + width, 0u);
    } else if (source == last_source) {
      std::memcpy(out, last_out, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    } else if (width == picture.width) {
      // At the picture's own width (the window widens it) a row is copied as it is.
      std::memcpy(out, source, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    } else {
      for (int x = 0; x < width; ++x) out[x] = source[columns_[static_cast<std::size_t>(x)]];
    }
    last_source = source;
    last_out = out;
  }
}

}  // namespace marquee
