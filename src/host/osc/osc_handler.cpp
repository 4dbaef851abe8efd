#include "host/osc/osc_handler.h"

#include <arpa/inet.h>

#include <cstring>
#include <string>

#include "host/osc/osc_decode.h"
#include "host/osc/osc_status.h"

namespace marquee {

namespace {

// The sender as "address:port", numeric, for the log: never a byte the sender chose.
std::string PeerText(const OscPeer& peer) {
  char text[INET6_ADDRSTRLEN] = "?";
  int port = 0;
  if (peer.address.ss_family == AF_INET) {
    sockaddr_in in{};
    std::memcpy(&in, &peer.address, sizeof in);
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    port = ntohs(in.sin_port);
  } else if (peer.address.ss_family == AF_INET6) {
    sockaddr_in6 in6{};
    std::memcpy(&in6, &peer.address, sizeof in6);
    inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    port = ntohs(in6.sin6_port);
  }
  return std::string(text) + ":" + std::to_string(port);
}

const sockaddr* AddressOf(const OscPeer& peer) {
  return reinterpret_cast<const sockaddr*>(&peer.address);
}

}  // namespace

void OscHandler::Note(const char* what, const OscPeer& from) {
  log_.Note(std::string("OSC: dropped ") + what + " from " + PeerText(from));
}

void OscHandler::Datagram(const void* data, std::size_t size, const OscPeer& from, Nanos now,
                          std::vector<OscOutgoing>& out) {
  if (!SenderAllowed(AddressOf(from), allow_)) {
    ++foreign_sender_;
    Note("a packet of a sender outside loopback and --osc-allow", from);
    return;
  }
  // Every datagram spends a token, well-formed or not: a flood of garbage is cut as
  // early as a flood of commands.
  if (!rates_.Allow(from, now)) {
    ++over_rate_;
    Note("packets above the rate", from);
    return;
  }
  const OscDecoded decoded = DecodeOscPacket(data, size);
  if (const auto* drop = std::get_if<OscDrop>(&decoded)) {
    switch (*drop) {
      case OscDrop::NotOsc:
        ++malformed_;
        Note("a malformed packet", from);
        return;
      case OscDrop::WrongArguments:
        ++malformed_;
        Note("a message with arguments its address does not take", from);
        return;
      case OscDrop::Bundle:
        ++unknown_;
        Note("a bundle (send messages one by one)", from);
        return;
      case OscDrop::UnknownAddress:
        ++unknown_;
        Note("a message to an unknown address", from);
        return;
      case OscDrop::Released:
        ++released_;
        return;
    }
    return;
  }
  const OscRequest& request = std::get<OscRequest>(decoded);
  switch (request.kind) {
    case OscRequestKind::Command:
      if (hub_.Submit(request.command)) {
        ++accepted_;
      } else {
        Note("a command while too many waited", from);
      }
      return;
    case OscRequestKind::Status:
      ++answered_;
      out.push_back({from, EncodeOscStatus(hub_.Status())});
      return;
    case OscRequestKind::Subscribe:
      ++answered_;
      if (!subscribers_.Subscribe(from, now)) {
        Note("a subscription while every place was taken", from);
      }
      // The subscriber has the status at once, not at the next push.
      out.push_back({from, EncodeOscStatus(hub_.Status())});
      return;
    case OscRequestKind::Unsubscribe:
      ++answered_;
      subscribers_.Unsubscribe(from);
      return;
  }
}

bool OscHandler::HasSubscribers(Nanos now) {
  subscribers_.Expire(now);
  return !subscribers_.peers().empty();
}

void OscHandler::Push(Nanos now, std::vector<OscOutgoing>& out) {
  if (!HasSubscribers(now)) return;
  const std::vector<std::uint8_t> bytes = EncodeOscStatus(hub_.Status());
  for (const OscPeer& peer : subscribers_.peers()) out.push_back({peer, bytes});
  pushed_ += subscribers_.peers().size();
}

OscCounts OscHandler::counts() const {
  OscCounts c;
  c.accepted = accepted_.load();
  c.malformed = malformed_.load();
  c.foreign_sender = foreign_sender_.load();
  c.over_rate = over_rate_.load();
  c.unknown = unknown_.load();
  c.released = released_.load();
  c.answered = answered_.load();
  c.pushed = pushed_.load();
  return c;
}

}  // namespace marquee
