#include "screen/text_writer.h"

namespace marquee {

namespace {

constexpr int kCellsPerPage = 80 * 25;

// Byte offset of `page` in the text segment, or -1 for a page that does not exist.
long PageStart(const Machine& machine, std::int16_t page) {
  if (machine.bios.Monochrome()) return 0;
  if (page < 0) return -1;
  const long start = static_cast<long>(page) * machine.bios.page_length;
  if (start + 2L * kCellsPerPage > static_cast<long>(Memory::kTextRegionSize)) return -1;
  return start;
}

void WaitForRetraceStart(Machine& machine) { machine.clock.WaitRetraceStarts(1); }

}  // namespace

void FastPrint(Machine& machine, std::string_view text, std::int16_t row, std::int16_t col,
               std::int16_t attribute, std::int16_t page, bool no_wait) {
  if (text.empty()) return;
  const long start = PageStart(machine, page);
  if (start < 0) return;
  const std::uint16_t segment = machine.video.TextSegment();
  const long columns = machine.bios.columns;
  const long first_cell = (static_cast<long>(row) - 1) * columns + (col - 1);
  const auto attr = static_cast<std::uint8_t>(attribute & 0xFF);
  for (std::size_t k = 0; k < text.size(); ++k) {
    const long cell = first_cell + static_cast<long>(k);
    if (cell < 0) continue;
    if (cell >= kCellsPerPage) break;
    if (!no_wait) WaitForRetraceStart(machine);
    const auto offset = static_cast<std::uint16_t>(start + 2 * cell);
    const auto ch = static_cast<std::uint8_t>(text[k]);
    machine.memory.StoreWord(segment, offset, static_cast<std::uint16_t>(ch | (attr << 8)));
  }
}

void PaintBox(Machine& machine, std::int16_t top, std::int16_t left, std::int16_t bottom,
              std::int16_t right, std::int16_t attribute, std::int16_t page, bool no_wait) {
  if (top > bottom || left > right) return;
  const bool mono = machine.bios.Monochrome();
  if (mono) no_wait = true;
  const long start = PageStart(machine, page);
  if (start < 0) return;
  const std::uint16_t segment = mono ? Memory::kMonoTextSegment : Memory::kColorSegment;
  const auto attr = static_cast<std::uint8_t>(attribute & 0xFF);
  for (long r = top; r <= bottom; ++r) {
    for (long c = left; c <= right; ++c) {
      const long cell = 80 * (r - 1) + (c - 1);
      if (cell < 0 || cell >= kCellsPerPage) continue;
      if (!no_wait) WaitForRetraceStart(machine);
      machine.memory.Store(segment, static_cast<std::uint16_t>(start + 2 * cell + 1), attr);
    }
  }
}

std::int16_t MakeAttr(std::int16_t foreground, std::int16_t background) {
  return static_cast<std::int16_t>(((background & 15) * 16) | ((foreground & 16) * 8) |
                                   (foreground & 15));
}

void DrawTextRecords(Machine& machine, std::span<const TextRecord> records, std::int16_t page) {
  for (const TextRecord& r : records) FastPrint(machine, r.text, r.row, r.column, r.attribute, page, true);
}

std::int16_t CharCodeAt(std::string_view text, std::int16_t position) {
  if (position < 1 || static_cast<std::size_t>(position) > text.size()) return -1;
  return static_cast<std::uint8_t>(text[static_cast<std::size_t>(position) - 1]);
}

}  // namespace marquee
