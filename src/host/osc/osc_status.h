// The status as one OSC message, the answer to /marquee/status and what a subscriber is
// pushed. Address /marquee/status, type tags ",ssiiiiiiiiissisisi", in this order:
//    1 s screen            "title" "editor" "help" "dialog" "configuration" "question"
//                          "display" "other"
//    2 s state             "waiting" "countdown" "scrolling" "paused" "end", "" when the
//                          display does not show
//    3 i showing           1 while the display shows, else 0
//    4 i paused            1 when the reading aids' strip says "paused"
//    5 i countdown         whole seconds still to count down, 0 when none runs
//    6 i direction         1 forward, -1 reverse, 0 when the display does not show
//    7 i delay             0..70, -1 when the display does not show
//    8 i lines a minute    as the strip shows them, -1 until measured
//    9 i words a minute    -1 until measured
//   10 i elapsed           milliseconds since the go (at most 2^31 - 1)
//   11 i left              milliseconds of script left at this speed, -1 until measured
//   12 s elapsed           "0:01:23", as the strip shows it
//   13 s left              "4:56", or "--" until measured
//   14 i marker line       the script line at the reading marker, from 1; 0 when none
//   15 s marker text       that line's text (UTF-8, no trailing blanks)
//   16 i section           the section the display is in, from 1; 0 when none
//   17 s script            the script's name as the status line shows it (UTF-8)
//   18 i aids              1 when the operator's reading aids are on
// Integers rather than OSC's True/False, and 32 bits rather than 64, because generic
// panels read those best. Fields may be added at the end, never moved.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/remote/remote_status.h"

namespace marquee {

inline constexpr std::string_view kOscStatusAddress = "/marquee/status";
inline constexpr std::string_view kOscStatusTypes = "ssiiiiiiiiissisisi";

// The serialised message (empty only when liblo could not make it).
std::vector<std::uint8_t> EncodeOscStatus(const RemoteStatus& status);

}  // namespace marquee
