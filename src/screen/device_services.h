// Input, timing and video-memory services: a poll of keyboard and mouse that never
// waits, the mouse buttons' held state, delays counted in scan lines, block moves of
// memory in either direction, and string reversal.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace marquee {

// One poll. With a key waiting: removes it into ascii and scan and leaves the press
// counters unread (left and right keep what they held: the presses are in and out,
// which is why this one service keeps its reference arguments). Without one: ascii =
// scan = 0, and the press counters are read (and so reset) when mouse_enabled, else 0.
void KeyOrMouse(Machine& machine, bool mouse_enabled, std::int16_t& ascii, std::int16_t& scan,
                std::int16_t& left_presses, std::int16_t& right_presses);

// Held state of the buttons. Without a mouse both are up and the driver is not asked.
struct HeldButtons {
  bool left = false;
  bool right = false;
};
HeldButtons MouseButtons(Machine& machine, bool mouse_present);

// Waits 25 x (count + 1) scan lines of the current mode; a count of 0 or less returns
// at once.
void RetraceDelay(Machine& machine, std::int16_t count);
// The machine time RetraceDelay(count) waits at the current line rate.
Nanos RetraceDelayTime(const Machine& machine, std::int16_t count);

// Copies `count` bytes. Upward: offsets name the first byte of each block. Downward:
// they name the highest word; count / 2 words go downward. Moves that touch video
// memory take the video bus's time.
enum class MoveDirection { Upward, Downward };
void BlockMove(Machine& machine, std::uint16_t src_segment, std::uint16_t src_offset,
               std::uint16_t dst_segment, std::uint16_t dst_offset, std::uint16_t count,
               MoveDirection direction);

void ReverseString(std::string& s);

// A key read without waiting, as the program's screens read it: empty when none is
// waiting, one character for a character key, character 0 and the scan code for a key
// without a character.
std::string ReadKeyText(Machine& machine);

// Reads and throws away up to fifteen pending keystrokes, without waiting.
void DiscardTypeAhead(Machine& machine);

}  // namespace marquee
