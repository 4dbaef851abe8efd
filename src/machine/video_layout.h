// Where each cell of text mode and each pixel row of a graphics mode lies in video
// memory, and the size of a text cell's picture: the one place these layouts are
// written down.
//
// Text mode shows 25 rows of 80 cells, two bytes a cell (the character, then its
// attribute), row after row from the start of the page; a cell's picture is 8 x 16. The planar modes (0Dh, 10h) keep their rows one after
// another in each of the four planes at A000. The interleaved modes (04h, 06h) keep
// the even rows in a bank at the start of B800 and the odd rows in a second bank
// 0x2000 bytes on, 80 bytes a row; each bank ends in 192 bytes that are never shown.
#pragma once

#include <cstdint>

namespace marquee::video_layout {

constexpr int kTextRows = 25;
constexpr int kTextColumns = 80;
constexpr int kTextCellBytes = 2;
// The bytes of a page the screen shows.
constexpr int kTextShownBytes = kTextRows * kTextColumns * kTextCellBytes;
constexpr int kTextCellWidth = 8;
constexpr int kTextCellHeight = 16;
constexpr int kTextPictureWidth = kTextColumns * kTextCellWidth;    // 640
constexpr int kTextPictureHeight = kTextRows * kTextCellHeight;     // 400

// Offset of cell (row, col), both from 0, from the start of its page.
constexpr std::uint16_t TextCellOffset(int row, int col) {
  return static_cast<std::uint16_t>(kTextCellBytes * (row * kTextColumns + col));
}

constexpr int kPlanarRowBytes320 = 320 / 8;  // mode 0Dh
constexpr int kPlanarRowBytes640 = 640 / 8;  // mode 10h

constexpr int kInterleavedRowBytes = 80;
constexpr int kInterleavedRows = 200;
constexpr std::uint16_t kOddBank = 0x2000;
// The bytes of a bank that rows take; the rest of the bank is never shown.
constexpr int kBankShownBytes = kInterleavedRowBytes * kInterleavedRows / 2;

// Offset of row n of a bank from the start of that bank.
constexpr std::uint16_t BankRowOffset(int n) {
  return static_cast<std::uint16_t>(kInterleavedRowBytes * n);
}

// Offset of pixel row y (0..199) of an interleaved mode in the memory at B800.
constexpr std::uint16_t InterleavedRowOffset(int y) {
  return static_cast<std::uint16_t>(((y & 1) ? kOddBank : 0) + BankRowOffset(y / 2));
}

}  // namespace marquee::video_layout
