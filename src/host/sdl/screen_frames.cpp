#include "host/sdl/screen_frames.h"

#include <algorithm>
#include <cstring>

namespace marquee {

ScreenFrames::Stamp ScreenFrames::StampOf(const Machine& machine) {
  const Video& video = machine.video;
  Stamp s;
  s.activity = machine.activity.count();
  s.mode = video.mode();
  s.cursor_row = video.cursor().row;
  s.cursor_col = video.cursor().col;
  s.cursor_start = video.cursor().start;
  s.cursor_end = video.cursor().end;
  for (int i = 0; i < 16; ++i) s.palette[static_cast<std::size_t>(i)] = video.PaletteEntry(i);
  return s;
}

bool ScreenFrames::MayHaveChanged(const Machine& machine, bool blink) const {
  return !taken_ || PhaseOf(machine, blink) != taken_phase_ || StampOf(machine) != taken_stamp_;
}

ScreenFrames::Frame ScreenFrames::Take(const Machine& machine, bool blink) {
  const bool phase = PhaseOf(machine, blink);
  const Stamp stamp = StampOf(machine);
  const auto i = static_cast<std::size_t>(phase);
  Picture& picture = pictures_[i];
  if (!rendered_[i] || stamps_[i] != stamp) {
    RenderScreen(machine, RenderOptions{phase, true}, picture);
    rendered_[i] = true;
    stamps_[i] = stamp;
  }

  Frame frame{&picture, 0, 0};
  if (!taken_ || shown_.width != picture.width || shown_.height != picture.height) {
    shown_ = picture;
    frame.end_row = picture.height;
  } else {
    const auto width = static_cast<std::size_t>(picture.width);
    auto row_differs = [&](int y) {
      const std::size_t at = static_cast<std::size_t>(y) * width;
      return std::memcmp(&picture.pixels[at], &shown_.pixels[at], width * sizeof(std::uint32_t)) != 0;
    };
    int first = 0;
    while (first < picture.height && !row_differs(first)) ++first;
    int end = picture.height;
    while (end > first && !row_differs(end - 1)) --end;
    if (end > first) {
      const std::size_t from = static_cast<std::size_t>(first) * width;
      const std::size_t to = static_cast<std::size_t>(end) * width;
      std::copy(picture.pixels.begin() + static_cast<std::ptrdiff_t>(from),
                picture.pixels.begin() + static_cast<std::ptrdiff_t>(to),
                shown_.pixels.begin() + static_cast<std::ptrdiff_t>(from));
    }
    frame.first_row = first;
    frame.end_row = end;
  }
  taken_ = true;
  taken_stamp_ = stamp;
  taken_phase_ = phase;
  return frame;
}

}  // namespace marquee
