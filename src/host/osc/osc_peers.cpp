#include "host/osc/osc_peers.h"

#include <algorithm>
#include <cstring>

namespace marquee {

namespace {

// The host's address bytes and port, from either family.
struct Endpoint {
  int family = AF_UNSPEC;
  std::uint8_t bytes[16] = {};
  std::uint16_t port = 0;
};

Endpoint EndpointOf(const OscPeer& peer) {
  Endpoint e;
  if (peer.address.ss_family == AF_INET && peer.length >= sizeof(sockaddr_in)) {
    sockaddr_in in{};
    std::memcpy(&in, &peer.address, sizeof in);
    e.family = AF_INET;
    std::memcpy(e.bytes, &in.sin_addr, 4);
    e.port = in.sin_port;
  } else if (peer.address.ss_family == AF_INET6 && peer.length >= sizeof(sockaddr_in6)) {
    sockaddr_in6 in6{};
    std::memcpy(&in6, &peer.address, sizeof in6);
    e.family = AF_INET6;
    std::memcpy(e.bytes, &in6.sin6_addr, 16);
    e.port = in6.sin6_port;
  }
  return e;
}

}  // namespace

bool OscPeer::SameHost(const OscPeer& other) const {
  const Endpoint a = EndpointOf(*this);
  const Endpoint b = EndpointOf(other);
  return a.family == b.family && std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

bool OscPeer::SameEndpoint(const OscPeer& other) const {
  return SameHost(other) && EndpointOf(*this).port == EndpointOf(other).port;
}

bool OscSenderRates::Allow(const OscPeer& peer, Nanos now) {
  auto it = std::find_if(senders_.begin(), senders_.end(),
                         [&](const Sender& s) { return s.peer.SameHost(peer); });
  if (it == senders_.end()) {
    if (senders_.size() >= kMaxSenders) {
      it = std::min_element(senders_.begin(), senders_.end(),
                            [](const Sender& a, const Sender& b) { return a.last_seen < b.last_seen; });
      *it = Sender{peer, RateLimit(), now};
    } else {
      senders_.push_back(Sender{peer, RateLimit(), now});
      it = senders_.end() - 1;
    }
  }
  it->last_seen = now;
  return it->limit.Allow(now);
}

bool OscSubscribers::Subscribe(const OscPeer& peer, Nanos now) {
  Expire(now);
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    if (peers_[i].SameEndpoint(peer)) {
      until_[i] = now + kLifetime;
      return true;
    }
  }
  if (peers_.size() >= kMaxSubscribers) return false;
  peers_.push_back(peer);
  until_.push_back(now + kLifetime);
  return true;
}

void OscSubscribers::Unsubscribe(const OscPeer& peer) {
  for (std::size_t i = 0; i < peers_.size(); ++i) {
    if (peers_[i].SameEndpoint(peer)) {
      peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(i));
      until_.erase(until_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void OscSubscribers::Expire(Nanos now) {
  for (std::size_t i = peers_.size(); i-- > 0;) {
    if (until_[i] <= now) {
      peers_.erase(peers_.begin() + static_cast<std::ptrdiff_t>(i));
      until_.erase(until_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace marquee
