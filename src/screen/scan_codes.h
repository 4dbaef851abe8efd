// Keyboard scan codes (US layout, scan code set 1) of the keys the program's screens
// answer, as the keyboard BIOS reports them.
#pragma once

#include <cstdint>

namespace marquee::scan {

constexpr std::uint8_t kEsc = 1;
constexpr std::uint8_t kMinus = 12;
constexpr std::uint8_t kEquals = 13;
constexpr std::uint8_t kBackspace = 14;
constexpr std::uint8_t kAltI = 23;
constexpr std::uint8_t kP = 25;
constexpr std::uint8_t kAltD = 32;
constexpr std::uint8_t kAltF = 33;
constexpr std::uint8_t kAltJ = 36;
constexpr std::uint8_t kAltC = 46;
constexpr std::uint8_t kB = 48;
constexpr std::uint8_t kPeriod = 52;
constexpr std::uint8_t kSpace = 57;
constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kF2 = 60;
constexpr std::uint8_t kF3 = 61;
constexpr std::uint8_t kF5 = 63;
constexpr std::uint8_t kF10 = 68;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kIns = 82;
constexpr std::uint8_t kDel = 83;
constexpr std::uint8_t kShiftF4 = 87;
constexpr std::uint8_t kCtrlEnd = 117;
constexpr std::uint8_t kCtrlHome = 119;

}  // namespace marquee::scan
