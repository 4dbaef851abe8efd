#include "host/osc/cidr.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>
#include <cstring>
#include <string>

namespace marquee {

namespace {

// The sender's address as a network of one: IPv4 (also when mapped into IPv6) or IPv6.
std::optional<Cidr> SenderAddress(const sockaddr* sender) {
  if (sender == nullptr) return std::nullopt;
  Cidr host;
  if (sender->sa_family == AF_INET) {
    sockaddr_in in{};
    std::memcpy(&in, sender, sizeof in);
    std::memcpy(host.bytes.data(), &in.sin_addr, 4);
    host.prefix = 32;
    return host;
  }
  if (sender->sa_family == AF_INET6) {
    sockaddr_in6 in6{};
    std::memcpy(&in6, sender, sizeof in6);
    const std::uint8_t* a = in6.sin6_addr.s6_addr;
    static constexpr std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(a, kMapped, sizeof kMapped) == 0) {
      std::memcpy(host.bytes.data(), a + 12, 4);
      host.prefix = 32;
      return host;
    }
    host.v6 = true;
    std::memcpy(host.bytes.data(), a, 16);
    host.prefix = 128;
    return host;
  }
  return std::nullopt;
}

void ClearHostBits(Cidr& network) {
  const int bits = network.v6 ? 128 : 32;
  for (int bit = network.prefix; bit < bits; ++bit) {
    network.bytes[bit / 8] &= static_cast<std::uint8_t>(~(0x80u >> (bit % 8)));
  }
}

bool SamePrefix(const Cidr& network, const Cidr& host) {
  if (network.v6 != host.v6) return false;
  const int whole = network.prefix / 8;
  if (std::memcmp(network.bytes.data(), host.bytes.data(), whole) != 0) return false;
  const int rest = network.prefix % 8;
  if (rest == 0) return true;
  const auto mask = static_cast<std::uint8_t>(0xff00u >> rest);
  return (network.bytes[whole] & mask) == (host.bytes[whole] & mask);
}

}  // namespace

std::optional<Cidr> ParseCidr(std::string_view text) {
  const auto slash = text.find('/');
  const std::string_view address = text.substr(0, slash);
  // inet_pton wants a terminated string; an address longer than any numeric form is not one.
  if (address.empty() || address.size() >= INET6_ADDRSTRLEN) return std::nullopt;
  const std::string terminated(address);
  Cidr network;
  if (inet_pton(AF_INET, terminated.c_str(), network.bytes.data()) == 1) {
    network.prefix = 32;
  } else if (inet_pton(AF_INET6, terminated.c_str(), network.bytes.data()) == 1) {
    network.v6 = true;
    network.prefix = 128;
  } else {
    return std::nullopt;
  }
  if (slash != std::string_view::npos) {
    const std::string_view digits = text.substr(slash + 1);
    // Digits alone: from_chars would take neither a sign nor a blank, but check the
    // whole field was used and keep it short.
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    int prefix = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (prefix < 0 || prefix > network.prefix) return std::nullopt;
    network.prefix = prefix;
  }
  ClearHostBits(network);
  return network;
}

bool Contains(const Cidr& network, const sockaddr* sender) {
  const auto host = SenderAddress(sender);
  return host && SamePrefix(network, *host);
}

bool IsLoopbackAddress(std::string_view address) {
  if (address == "localhost") return true;
  const auto host = ParseCidr(address);
  if (!host || host->prefix != (host->v6 ? 128 : 32)) return false;
  if (!host->v6) return host->bytes[0] == 127;
  static constexpr std::array<std::uint8_t, 16> kLoopback6 = {0, 0, 0, 0, 0, 0, 0, 0,
                                                              0, 0, 0, 0, 0, 0, 0, 1};
  if (host->bytes == kLoopback6) return true;
  // ::ffff:127.x.y.z
  static constexpr std::uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  return std::memcmp(host->bytes.data(), kMapped, sizeof kMapped) == 0 && host->bytes[12] == 127;
}

bool IsLoopbackSender(const sockaddr* sender) {
  static const Cidr kLoopback4 = *ParseCidr("127.0.0.0/8");
  static const Cidr kLoopback6 = *ParseCidr("::1");
  return Contains(kLoopback4, sender) || Contains(kLoopback6, sender);
}

bool SenderAllowed(const sockaddr* sender, const std::vector<Cidr>& allow) {
  if (IsLoopbackSender(sender)) return true;
  for (const Cidr& network : allow) {
    if (Contains(network, sender)) return true;
  }
  return false;
}

}  // namespace marquee
