// The senders the OSC server takes: networks as written on the command line, and the
// loopback rule.
#include "host/osc/cidr.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstring>
#include <string>

namespace marquee {
namespace {

sockaddr_storage Sender(const std::string& address) {
  sockaddr_storage storage{};
  sockaddr_in in{};
  sockaddr_in6 in6{};
  if (inet_pton(AF_INET, address.c_str(), &in.sin_addr) == 1) {
    in.sin_family = AF_INET;
    in.sin_port = htons(9000);
    std::memcpy(&storage, &in, sizeof in);
  } else if (inet_pton(AF_INET6, address.c_str(), &in6.sin6_addr) == 1) {
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons(9000);
    std::memcpy(&storage, &in6, sizeof in6);
  } else {
    ADD_FAILURE() << "not an address: " << address;
  }
  return storage;
}

const sockaddr* As(const sockaddr_storage& s) { return reinterpret_cast<const sockaddr*>(&s); }

TEST(Cidr, ParsesNetworksAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    bool ok;
    bool v6;
    int prefix;
  };
  const Case cases[] = {
      {"10.0.0.0/8", true, false, 8},
      {"192.168.1.20", true, false, 32},
      {"192.168.1.20/24", true, false, 24},
      {"0.0.0.0/0", true, false, 0},
      {"1.2.3.4/32", true, false, 32},
      {"fd00::/8", true, true, 8},
      {"::1", true, true, 128},
      {"2001:db8::1/128", true, true, 128},
      {"", false, false, 0},
      {"/8", false, false, 0},
      {"10.0.0.0/", false, false, 0},
      {"10.0.0.0/33", false, false, 0},
      {"10.0.0.0/-1", false, false, 0},
      {"10.0.0.0/+8", false, false, 0},
      {"10.0.0.0/ 8", false, false, 0},
      {"10.0.0.0/8 ", false, false, 0},
      {" 10.0.0.0/8", false, false, 0},
      {"10.0.0.0/0008", false, false, 0},
      {"10.0.0.0/8/8", false, false, 0},
      {"10.0.0", false, false, 0},
      {"10.0.0.256", false, false, 0},
      {"10.0.0.0.1", false, false, 0},
      {"localhost", false, false, 0},
      {"fd00::/129", false, false, 0},
      {"10.0.0.0/8\n", false, false, 0},
      {"111111111111111111111111111111111111111111111111111111111111111111111111", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto network = ParseCidr(c.text);
    ASSERT_EQ(network.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(network->v6, c.v6);
    EXPECT_EQ(network->prefix, c.prefix);
  }
  // Host bits past the prefix are cleared: the same network as written without them.
  EXPECT_EQ(ParseCidr("192.168.1.20/24"), ParseCidr("192.168.1.0/24"));
  EXPECT_EQ(ParseCidr("10.200.3.4/9"), ParseCidr("10.128.0.0/9"));
}

TEST(Cidr, ContainsTheSendersInsideItsPrefixOnly) {
  struct Case {
    const char* network;
    const char* sender;
    bool inside;
  };
  const Case cases[] = {
      {"10.0.0.0/8", "10.255.1.2", true},
      {"10.0.0.0/8", "11.0.0.1", false},
      {"192.168.1.20", "192.168.1.20", true},
      {"192.168.1.20", "192.168.1.21", false},
      {"192.168.1.0/25", "192.168.1.127", true},
      {"192.168.1.0/25", "192.168.1.128", false},
      {"10.128.0.0/9", "10.127.255.255", false},
      {"10.128.0.0/9", "10.128.0.0", true},
      {"0.0.0.0/0", "203.0.113.9", true},
      // An IPv4-mapped IPv6 sender (a dual-stack socket) is judged by its IPv4 address.
      {"10.0.0.0/8", "::ffff:10.1.2.3", true},
      {"10.0.0.0/8", "::ffff:11.1.2.3", false},
      {"fd00::/8", "fd12::1", true},
      {"fd00::/8", "fe80::1", false},
      // The families never meet.
      {"0.0.0.0/0", "2001:db8::1", false},
      {"::/0", "10.0.0.1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " " + c.sender);
    const auto network = ParseCidr(c.network);
    ASSERT_TRUE(network);
    const sockaddr_storage sender = Sender(c.sender);
    EXPECT_EQ(Contains(*network, As(sender)), c.inside);
  }
  EXPECT_FALSE(Contains(*ParseCidr("0.0.0.0/0"), nullptr));
  sockaddr_storage unix_family{};
  unix_family.ss_family = AF_UNIX;
  EXPECT_FALSE(Contains(*ParseCidr("0.0.0.0/0"), As(unix_family)));
}

TEST(Cidr, LoopbackAlwaysAndOthersOnlyWhenAllowed) {
  const std::vector<Cidr> none;
  const std::vector<Cidr> studio = {*ParseCidr("192.168.1.0/24"), *ParseCidr("10.0.0.7")};
  struct Case {
    const char* sender;
    bool with_none;
    bool with_studio;
  };
  const Case cases[] = {
      {"127.0.0.1", true, true},       {"127.1.2.3", true, true},
      {"::1", true, true},             {"::ffff:127.0.0.1", true, true},
      {"192.168.1.50", false, true},   {"192.168.2.50", false, false},
      {"10.0.0.7", false, true},       {"10.0.0.8", false, false},
      {"0.0.0.0", false, false},       {"::", false, false},
      {"::ffff:192.168.1.9", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sender);
    const sockaddr_storage sender = Sender(c.sender);
    EXPECT_EQ(SenderAllowed(As(sender), none), c.with_none);
    EXPECT_EQ(SenderAllowed(As(sender), studio), c.with_studio);
  }
  EXPECT_FALSE(SenderAllowed(nullptr, studio));
}

TEST(Cidr, TellsLoopbackListeningAddresses) {
  struct Case {
    const char* address;
    bool loopback;
  };
  const Case cases[] = {
      {"127.0.0.1", true}, {"127.0.0.2", true},  {"::1", true},     {"localhost", true},
      {"::ffff:127.0.0.1", true},
      {"0.0.0.0", false},  {"::", false},        {"192.168.1.2", false}, {"", false},
      {"127.0.0.0/8", false}, {"LOCALHOST", false}, {"128.0.0.1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(IsLoopbackAddress(c.address), c.loopback);
  }
}

}  // namespace
}  // namespace marquee
