// What the web remote sends: the status as one JSON object with every field of
// RemoteStatus by its own name and "type":"status", and the replies to a command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/remote/remote_status.h"

namespace marquee {

// Text that is not UTF-8 (a script name from a foreign file system) is sent with U+FFFD
// in place of the bad bytes, so that the message itself is always valid.
std::string EncodeWebStatus(const RemoteStatus& status);

// {"type":"ack","id":N}
std::string EncodeWebAck(std::int64_t id);
// {"type":"dropped","id":N,"reason":R}: R is "rate" (over the client's rate) or "queue"
// (too many commands wait for the program).
std::string EncodeWebDropped(std::int64_t id, std::string_view reason);

}  // namespace marquee
