#include "host/snapshot/screen_state.h"

#include <utility>

namespace marquee {

ScreenState::Registers ScreenState::RegistersOf(const Machine& machine) {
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

void ScreenState::CopyVisibleMemory(const Machine& machine, std::vector<std::uint8_t>& out) {
  out.clear();
  const VisibleMemory visible = machine.video.Visible();
  for (int i = 0; i < visible.count; ++i) {
    const auto part = visible.parts[static_cast<std::size_t>(i)];
    out.insert(out.end(), part.begin(), part.end());
  }
}

bool ScreenState::MayHaveChanged(const Machine& machine) const {
  return !known_ || machine.activity.count() != activity_ || RegistersOf(machine) != registers_;
}

bool ScreenState::Refresh(const Machine& machine) {
  const Registers registers = RegistersOf(machine);
  const std::uint64_t activity = machine.activity.count();
  if (known_ && activity == activity_ && registers == registers_) return false;
  activity_ = activity;
  CopyVisibleMemory(machine, scratch_);
  const bool changed = !known_ || registers != registers_ || scratch_ != memory_;
  known_ = true;
  registers_ = registers;
  std::swap(scratch_, memory_);
  return changed;
}

}  // namespace marquee
