// The editor's key loop: mouse buttons first, then one key without waiting, handed to
// the handler its code names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/machine.h"
#include "next.h"
#include "session.h"

namespace marquee {

// Scan codes the editor knows.
namespace scan {
constexpr std::uint8_t kAltF = 33;
constexpr std::uint8_t kF1 = 59;
constexpr std::uint8_t kAltJ = 36;
constexpr std::uint8_t kF2 = 60;
constexpr std::uint8_t kF3 = 61;
constexpr std::uint8_t kF5 = 63;
constexpr std::uint8_t kF10 = 68;
constexpr std::uint8_t kAltC = 46;
constexpr std::uint8_t kAltD = 32;
constexpr std::uint8_t kAltI = 23;
constexpr std::uint8_t kCtrlHome = 119;
constexpr std::uint8_t kCtrlEnd = 117;
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDel = 83;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPgUp = 73;
constexpr std::uint8_t kPgDn = 81;
constexpr std::uint8_t kIns = 82;
}  // namespace scan

// Polls until a handler leaves the editor's key loop; returns the step it continues
// with.
Next EditorKeyLoop(Machine& machine, Session& session);

// One key in the form ReadKeyText gives it. Empty: back to the loop without redrawing.
std::optional<Next> DispatchKey(Machine& machine, Session& session, std::string_view key);

// An extended key by its scan code. `from_enter` marks the Alt+I that Enter hands on;
// `depth` counts hand-ons, which stop after a few.
std::optional<Next> DispatchExtendedKey(Machine& machine, Session& session, std::uint8_t scan_code,
                                        bool from_enter = false, int depth = 0);

}  // namespace marquee
