/*
 * Keeps one rendered picture per blink phase and tells which rows differ from the frame taken
 * before. Take first has Refresh compare the screen with its stored copy; a real change voids both
 * pictures, and only the phase asked for is rendered again. MayHaveChanged is the cheap test to
 * make beforehand and alters nothing.
 */
#include "host/screen_frames.h"

#include <algorithm>
#include <cstring>

namespace marquee {

ScreenFrames::Registers ScreenFrames::RegistersOf(const Machine& machine) {
  const Video& video = machine.video;
  Registers r;
  r.mode = video.mode();
  r.cursor_row = video.cursor().row;
  r.cursor_col = video.cursor().col;
  r.cursor_start = video.cursor().start;
  r.cursor_end = video.cursor().end;
  for (int i = 0; i < 16; ++i) r.palette[static_cast<std::size_t>(i)] = video.PaletteEntry(i);
  return r;
}

void ScreenFrames::CopyVisibleMemory(const Machine& machine, std::vector<std::uint8_t>& out) {
  out.clear();
  const VisibleMemory visible = machine.video.Visible();
  for (int i = 0; i < visible.count; ++i) {
    const auto part = visible.parts[static_cast<std::size_t>(i)];
    out.insert(out.end(), part.begin(), part.end());
  }
}

bool ScreenFrames::Refresh(const Machine& machine) {
  const Registers registers = RegistersOf(machine);
  const std::uint64_t activity = machine.activity.count();
  if (known_ && activity == activity_ && registers == registers_) return false;
  // Stored even when the memory proves equal, so a mere wait costs one comparison and not one at
  // every call.
  activity_ = activity;
  CopyVisibleMemory(machine, scratch_);
  const bool changed = !known_ || registers != registers_ || scratch_ != memory_;
  known_ = true;
  registers_ = registers;
  // Swapping keeps both buffers' room for the next copy.
  std::swap(scratch_, memory_);
  return changed;
}

bool ScreenFrames::MayHaveChanged(const Machine& machine, bool blink) const {
  return !taken_ || PhaseOf(machine, blink) != taken_phase_ ||
         machine.activity.count() != activity_ || RegistersOf(machine) != registers_;
}

ScreenFrames::Frame ScreenFrames::Take(const Machine& machine, bool blink) {
  if (Refresh(machine)) {
    rendered_ = {};
    // shown_ still holds the old picture, so the rows must be compared again even in the same
    // phase.
    taken_current_ = false;
  }
  const bool phase = PhaseOf(machine, blink);
  const auto i = static_cast<std::size_t>(phase);
  Picture& picture = pictures_[i];
  if (!rendered_[i]) {
    RenderScreen(machine, RenderOptions{phase, true}, picture);
    rendered_[i] = true;
  }

  Frame frame{&picture, 0, 0};
  if (taken_ && taken_current_ && phase == taken_phase_) return frame;  // nothing new
  // With no earlier frame, or one of another size, rows cannot be compared: the whole picture
  // counts as changed.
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
    // If only rows 5 and 9 differ, the range is [5, 10), equal rows between included. If none
    // differ, first reaches the height and the range is empty.
    int end = picture.height;
    while (end > first && !row_differs(end - 1)) --end;
    if (end > first) {
      const std::size_t from = static_cast<std::size_t>(first) * width;
      const std::size_t to = static_cast<std::size_t>(end) * width;
      // Rows outside the range are equal already, so this makes shown_ match the whole picture.
      std::copy(picture.pixels.begin() + static_cast<std::ptrdiff_t>(from),
                picture.pixels.begin() + static_cast<std::ptrdiff_t>(to),
                shown_.pixels.begin() + static_cast<std::ptrdiff_t>(from));
    }
    frame.first_row = first;
    frame.end_row = end;
  }
  taken_ = true;
  taken_phase_ = phase;
  taken_current_ = true;
  return frame;
}

}  // namespace marquee
