// What the OSC server does with a datagram, apart from the socket: whether its sender may
// speak at all, whether it still has a token, what it asks for, and what goes back. The
// server's thread alone calls it (the counts may be read from any thread); time is
// passed in, so the rules are tested on a clock the test moves.
//
// A datagram goes through, in this order, and stops at the first that fails:
//   1. the sender: loopback, or inside an allowed network   (else foreign_sender)
//   2. a token of its host's rate limit                      (else over_rate)
//   3. the decoding (osc_decode.h)                           (else malformed, unknown or
//                                                             released)
// then a command goes to the hub (accepted) and a status or subscription request is
// answered (answered). Every drop but a button's release is noted on the log limiter.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "host/osc/cidr.h"
#include "host/osc/osc_peers.h"
#include "host/remote/log_limiter.h"
#include "host/remote/remote_hub.h"
#include "machine/types.h"

namespace marquee {

struct OscOutgoing {
  OscPeer to;
  std::vector<std::uint8_t> bytes;
};

struct OscCounts {
  std::uint64_t accepted = 0;        // commands handed to the hub
  std::uint64_t malformed = 0;       // not OSC, too long, or the wrong arguments
  std::uint64_t foreign_sender = 0;  // from outside loopback and the allowed networks
  std::uint64_t over_rate = 0;       // above the sender's rate
  std::uint64_t unknown = 0;         // an address outside the address space, or a bundle
  std::uint64_t released = 0;        // a button's release, taken and ignored
  std::uint64_t answered = 0;        // status, subscribe and unsubscribe requests taken
  std::uint64_t pushed = 0;          // statuses pushed to subscribers
};

class OscHandler {
 public:
  OscHandler(RemoteHub& hub, std::vector<Cidr> allow, LogLimiter& log)
      : hub_(hub), allow_(std::move(allow)), log_(log) {}

  // A datagram of `size` bytes from `from` at `now` (a steady clock); what must be sent
  // in answer is appended to `out`. `size` may exceed kMaxOscPacket (the bytes beyond
  // it are not at `data` and are never read).
  void Datagram(const void* data, std::size_t size, const OscPeer& from, Nanos now,
                std::vector<OscOutgoing>& out);

  // The status to every subscriber whose subscription holds at `now`.
  void Push(Nanos now, std::vector<OscOutgoing>& out);
  bool HasSubscribers(Nanos now);

  OscCounts counts() const;

 private:
  void Note(const char* what, const OscPeer& from);

  RemoteHub& hub_;
  const std::vector<Cidr> allow_;
  LogLimiter& log_;
  OscSenderRates rates_;
  OscSubscribers subscribers_;
  std::atomic<std::uint64_t> accepted_{0}, malformed_{0}, foreign_sender_{0}, over_rate_{0},
      unknown_{0}, released_{0}, answered_{0}, pushed_{0};
};

}  // namespace marquee
