// Which senders the OSC server takes packets from. OSC has no authentication of its own,
// so the sender's address is all there is to judge by: loopback always, any other sender
// only inside a network the operator named (--osc-allow).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct sockaddr;

namespace marquee {

// An IPv4 or IPv6 network: the address with every bit past the prefix cleared.
struct Cidr {
  bool v6 = false;
  std::array<std::uint8_t, 16> bytes{};  // IPv4 in the first four
  int prefix = 0;                        // 0..32 (IPv4), 0..128 (IPv6)
  friend bool operator==(const Cidr&, const Cidr&) = default;
};

// "a.b.c.d/n", "a.b.c.d" (a single host, /32), and the same for IPv6 ("fd00::/8",
// "::1"). Host bits past the prefix are allowed and cleared ("192.168.1.20/24" is
// 192.168.1.0/24). Anything else, including blanks, signs or a prefix out of range,
// is nullopt.
std::optional<Cidr> ParseCidr(std::string_view text);

// True when the sender (AF_INET or AF_INET6; an IPv4-mapped IPv6 address counts as its
// IPv4 address) lies inside `network`; false for any other family or a null pointer.
bool Contains(const Cidr& network, const sockaddr* sender);

// A numeric address on loopback: 127.0.0.0/8, ::1, or "localhost". Decides whether a
// listening address needs the remote's safeguards beyond loopback.
bool IsLoopbackAddress(std::string_view address);

// The sender is on loopback (127.0.0.0/8, ::1, ::ffff:127.0.0.0/104).
bool IsLoopbackSender(const sockaddr* sender);

// The rule for every packet: loopback senders always, others only inside `allow`.
bool SenderAllowed(const sockaddr* sender, const std::vector<Cidr>& allow);

}  // namespace marquee
