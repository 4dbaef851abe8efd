#include "machine/script_view.h"

#include <algorithm>

namespace marquee {

void ScriptView::Clear(int area_first, int area_end) {
  const Look look = look_;
  *this = ScriptView{};
  look_ = look;
  area_first_ = static_cast<std::int16_t>(std::clamp(area_first, 0, kRows));
  area_end_ = static_cast<std::int16_t>(std::clamp(area_end, area_first_ + 0, kRows));
}

int ScriptView::SlotFor(int number, const LineBytes& text) {
  for (int i = 0; i < kSlots; ++i) {
    const Slot& slot = slots_[static_cast<std::size_t>(i)];
    if (slot.number == number && slot.text == text) return i;
  }
  // A slot no row refers to any more takes the new line.
  std::array<bool, kSlots> used{};
  for (const Row& row : rows_) {
    if (row.slot >= 0) used[static_cast<std::size_t>(row.slot)] = true;
  }
  for (int i = 0; i < kSlots; ++i) {
    if (!used[static_cast<std::size_t>(i)]) {
      slots_[static_cast<std::size_t>(i)] = Slot{static_cast<std::int16_t>(number), text};
      return i;
    }
  }
  return -1;
}

void ScriptView::ClearRow(int y) {
  if (y >= 0 && y < kRows) rows_[static_cast<std::size_t>(y)] = Row{};
}

void ScriptView::Paint(int y, int number, int glyph_row, const LineBytes& text) {
  if (y < 0 || y >= kRows) return;
  Row& row = rows_[static_cast<std::size_t>(y)];
  row = Row{};
  if (number <= 0 || number > 32767 || glyph_row < 0 || glyph_row > 32) return;
  const int slot = SlotFor(number, text);
  if (slot < 0) return;
  row = Row{static_cast<std::int8_t>(slot), static_cast<std::int8_t>(glyph_row)};
}

void ScriptView::Move(int first, int end, int rows) {
  first = std::clamp(first, 0, kRows);
  end = std::clamp(end, first, kRows);
  if (rows == 0) return;
  const auto from = [&](int y) {
    const int source = y + rows;
    return source >= 0 && source < kRows ? rows_[static_cast<std::size_t>(source)] : Row{};
  };
  // In the order of the move, so that every source is read before it is written.
  if (rows > 0) {
    for (int y = first; y < end; ++y) rows_[static_cast<std::size_t>(y)] = from(y);
  } else {
    for (int y = end - 1; y >= first; --y) rows_[static_cast<std::size_t>(y)] = from(y);
  }
}

std::optional<ScriptView::LineAt> ScriptView::LineAtRow(int row) const {
  if (row < 0 || row >= kRows) return std::nullopt;
  const Row& r = rows_[static_cast<std::size_t>(row)];
  if (r.slot < 0) return std::nullopt;
  const Slot& slot = slots_[static_cast<std::size_t>(r.slot)];
  return LineAt{slot.number, r.glyph_row, slot.text};
}

std::optional<int> ScriptView::TopRow() const {
  for (int y = area_first_; y < area_end_; ++y) {
    if (rows_[static_cast<std::size_t>(y)].slot >= 0) return y;
  }
  return std::nullopt;
}

std::optional<ScriptView::LineAt> ScriptView::TopLine() const {
  const auto row = TopRow();
  return row ? LineAtRow(*row) : std::nullopt;
}

}  // namespace marquee
