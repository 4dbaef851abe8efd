// One OSC datagram, as it came off the network, into what it asks for: a command of the
// operator's, the status, or a subscription to it, or the reason it is dropped. Pure
// (no socket, no clock), so that every byte a sender can choose goes through here and
// through nothing else, and a fuzz target can reach all of it.
//
// The address space, under /marquee/:
//   /marquee/<command>   one address per command name (host/remote/remote_command.h):
//                        first current go pause faster slower fastest slowest reverse
//                        next previous leave aids
//   /marquee/delay N     N an int32 (or int64, float, double: rounded) in 0..70
//   /marquee/status      the status, answered to the sender (osc_status.h)
//   /marquee/subscribe   the status pushed to the sender at every change and twice a
//                        second, for a minute from the last subscribe
//   /marquee/unsubscribe no more pushes
// Every address but /marquee/delay takes no argument, or one number or boolean, as
// control surfaces send a button's press as 1 and its release as 0: a nonzero number
// or True is the press and acts; zero or False is the release and does nothing (it is
// not an error). Other arguments (strings, blobs, two numbers ...) drop the message.
// Bundles are dropped: no generic panel needs them to send a command, and a bundle's
// time tag would ask for a schedule this server does not keep.
#pragma once

#include <cstddef>
#include <variant>

#include "host/remote/remote_command.h"

namespace marquee {

enum class OscRequestKind { Command, Status, Subscribe, Unsubscribe };

struct OscRequest {
  OscRequestKind kind = OscRequestKind::Command;
  RemoteCommand command;  // for Command
  friend bool operator==(const OscRequest&, const OscRequest&) = default;
};

enum class OscDrop {
  NotOsc,          // not a well-formed OSC message (liblo would not read it)
  Bundle,          // a well-formed bundle, not taken
  UnknownAddress,  // an address outside the address space above
  WrongArguments,  // the address's arguments are not what it takes (or the delay is out of range)
  Released,        // a button's release (0 or False): nothing to do
};

using OscDecoded = std::variant<OscRequest, OscDrop>;

// The largest datagram read; a longer one is dropped as NotOsc before it is read.
inline constexpr std::size_t kMaxOscPacket = 4096;

// Decodes `size` bytes at `data` (any bytes, any size).
OscDecoded DecodeOscPacket(const void* data, std::size_t size);

}  // namespace marquee
