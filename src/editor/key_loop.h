// The editor's key loop: mouse buttons first, then one key without waiting, handed to
// the handler its code names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/machine.h"
#include "next.h"
#include "session.h"
#include "screen/scan_codes.h"

namespace marquee {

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
