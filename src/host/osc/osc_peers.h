// What the OSC server keeps of its senders, bounded whatever they send: a rate limit per
// sending address (a sender cannot escape it by changing its port), and the subscribers
// the status is pushed to. Used on the server's thread alone; time is passed in.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/remote/rate_limit.h"
#include "machine/types.h"

namespace marquee {

// A sender's address and port as received, comparable.
struct OscPeer {
  sockaddr_storage address{};
  socklen_t length = 0;
  // The same host (family and address, any port).
  bool SameHost(const OscPeer& other) const;
  // The same host and port.
  bool SameEndpoint(const OscPeer& other) const;
};

class OscSenderRates {
 public:
  static constexpr std::size_t kMaxSenders = 64;

  // A message from `peer` at `now`: true when its host still has a token. A host not
  // seen yet takes the place of the one heard from longest ago when the table is full.
  bool Allow(const OscPeer& peer, Nanos now);
  std::size_t size() const { return senders_.size(); }

 private:
  struct Sender {
    OscPeer peer;
    RateLimit limit;
    Nanos last_seen = 0;
  };
  std::vector<Sender> senders_;
};

class OscSubscribers {
 public:
  static constexpr std::size_t kMaxSubscribers = 8;
  // A subscription lasts this long from its last /marquee/subscribe.
  static constexpr Nanos kLifetime = 60 * kSecond;

  // Subscribes `peer` (or renews it) until now + kLifetime; false when the table is full
  // of others that have not expired.
  bool Subscribe(const OscPeer& peer, Nanos now);
  void Unsubscribe(const OscPeer& peer);
  // Forgets the subscriptions that have expired at `now`.
  void Expire(Nanos now);
  const std::vector<OscPeer>& peers() const { return peers_; }

 private:
  std::vector<OscPeer> peers_;
  std::vector<Nanos> until_;  // beside peers_
};

}  // namespace marquee
