// What the file dialog and the file formats draw on the text screen: the dialog's fixed
// screen, and the messages of the top box (rows 1-8, columns 10-70).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/machine.h"

namespace marquee {

// Code page 437 box characters used by the dialog.
namespace box {
constexpr char kDoubleTopLeft = '\xC9';      // ╔
constexpr char kDoubleHorizontal = '\xCD';   // ═
constexpr char kDoubleTopRight = '\xBB';     // ╗
constexpr char kDoubleVertical = '\xBA';     // ║
constexpr char kDoubleBottomLeft = '\xC8';   // ╚
constexpr char kDoubleBottomRight = '\xBC';  // ╝
constexpr char kDoubleSingleLeft = '\xC7';   // ╟
constexpr char kDoubleSingleRight = '\xB6';  // ╢
constexpr char kHorizontal = '\xC4';         // ─
constexpr char kVertical = '\xB3';           // │
constexpr char kTopLeft = '\xDA';            // ┌
constexpr char kTopRight = '\xBF';           // ┐
constexpr char kBottomLeft = '\xC0';         // └
constexpr char kBottomRight = '\xD9';        // ┘
constexpr char kTeeLeft = '\xC3';            // ├
constexpr char kTeeRight = '\xB4';           // ┤
}  // namespace box

// `first`, `count` times `fill`, then `last` (either may be '\0' for none).
std::string BoxLine(char first, char fill, int count, char last);

// Everything of the dialog that does not change while it is open, on page 0, in mode
// 1 (save) or 2 (load).
void DrawFileDialogScreen(Machine& machine, std::int16_t dialog_mode);

// Rows 4-7 of the top box become empty box rows.
void ClearTopBoxRows(Machine& machine);

// `label` in attribute 15 and `value` right after it in attribute 14, centred on `row`.
void ShowCentred(Machine& machine, std::int16_t row, std::string_view label,
                 std::string_view value);

// Text on page 0, without waiting for retrace.
void Show(Machine& machine, std::string_view text, int row, int col, int attribute);

}  // namespace marquee
