// The text-screen writer: strings and attribute rectangles stored straight into
// text-mode video memory, on the visible page 0 or the editor's hidden page 1.
// Rows and columns count from 1 on the 80 x 25 grid. Nothing here moves the cursor,
// reports an error, or writes outside the page it was given.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "machine/machine.h"

namespace marquee {

// Writes every character of `text` (CP437) with `attribute` from (row, col) on; past
// column 80 it continues on the next row, and it is cut at the last cell of the page.
// Without no_wait each cell is stored only at the start of a display retrace.
void FastPrint(Machine& machine, std::string_view text, std::int16_t row, std::int16_t col,
               std::int16_t attribute, std::int16_t page, bool no_wait);

// Sets the attribute byte of every cell of the rectangle; characters stay.
void PaintBox(Machine& machine, std::int16_t top, std::int16_t left, std::int16_t bottom,
              std::int16_t right, std::int16_t attribute, std::int16_t page, bool no_wait);

// attribute = background (0..15) x 16 + foreground (0..15); a foreground of 16..31
// blinks.
std::int16_t MakeAttr(std::int16_t foreground, std::int16_t background);

// One fixed text of a screen, as screens keep them in tables.
struct TextRecord {
  std::int16_t row;
  std::int16_t column;
  std::int16_t attribute;
  std::string_view text;
};

// Draws the records in order at full speed; later records overwrite earlier ones.
void DrawTextRecords(Machine& machine, std::span<const TextRecord> records, std::int16_t page);

// The code of the character at 1-based `position` of `text`, or -1 outside it.
std::int16_t CharCodeAt(std::string_view text, std::int16_t position);

}  // namespace marquee
