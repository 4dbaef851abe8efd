// What the server does with each datagram, on a clock the test moves: who may speak, how
// fast, what goes to the hub and what goes back.
#include "host/osc/osc_handler.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/osc/osc_status.h"
#include "osc_bytes.h"

namespace marquee {
namespace {

using osc_test::Bytes;
using osc_test::Message;

OscPeer Peer(const std::string& address, int port = 9000) {
  OscPeer peer;
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_port = htons(static_cast<std::uint16_t>(port));
  EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &in.sin_addr), 1) << address;
  std::memcpy(&peer.address, &in, sizeof in);
  peer.length = sizeof in;
  return peer;
}

struct Fixture {
  Nanos log_now = 0;
  std::vector<std::string> lines;
  LogLimiter log{[this](const std::string& line) { lines.push_back(line); }, [this] { return log_now; }};
  RemoteHub hub;
  std::vector<OscOutgoing> out;

  explicit Fixture(std::vector<Cidr> allow = {}) : handler(hub, std::move(allow), log) {}
  OscHandler handler;

  void Send(const Bytes& bytes, const OscPeer& from, Nanos now) {
    handler.Datagram(bytes.data(), bytes.size(), from, now, out);
  }
  std::vector<RemoteCommand> Taken() {
    std::vector<RemoteCommand> commands;
    hub.TakeCommands(commands);
    return commands;
  }
};

TEST(OscHandler, CommandsReachTheHubInOrder) {
  Fixture f;
  const OscPeer panel = Peer("127.0.0.1");
  f.Send(Message("/marquee/go"), panel, 0);
  f.Send(Message("/marquee/delay", [](lo_message m) { lo_message_add_float(m, 44.6f); }), panel, 1);
  f.Send(Message("/marquee/reverse", [](lo_message m) { lo_message_add_int32(m, 0); }), panel, 2);
  f.Send(Message("/marquee/next", [](lo_message m) { lo_message_add_int32(m, 1); }), panel, 3);
  const std::vector<RemoteCommand> expected = {{RemoteCommandKind::Go, 0},
                                               {RemoteCommandKind::Delay, 45},
                                               {RemoteCommandKind::Next, 0}};
  EXPECT_EQ(f.Taken(), expected);
  const OscCounts c = f.handler.counts();
  EXPECT_EQ(c.accepted, 3u);
  EXPECT_EQ(c.released, 1u);
  EXPECT_TRUE(f.out.empty());  // commands are not answered
  EXPECT_TRUE(f.lines.empty());  // a release is no fault
}

TEST(OscHandler, SendersOutsideLoopbackNeedAnAllowedNetwork) {
  struct Case {
    const char* sender;
    std::vector<Cidr> allow;
    bool taken;
  };
  const Case cases[] = {
      {"127.0.0.1", {}, true},
      {"127.5.6.7", {}, true},
      {"192.168.1.30", {}, false},
      {"192.168.1.30", {*ParseCidr("192.168.1.0/24")}, true},
      {"192.168.2.30", {*ParseCidr("192.168.1.0/24")}, false},
      {"10.0.0.7", {*ParseCidr("192.168.1.0/24"), *ParseCidr("10.0.0.7")}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sender);
    Fixture f(c.allow);
    f.Send(Message("/marquee/go"), Peer(c.sender), 0);
    f.Send(Message("/marquee/status"), Peer(c.sender), 0);
    EXPECT_EQ(f.Taken().size(), c.taken ? 1u : 0u);
    EXPECT_EQ(f.out.size(), c.taken ? 1u : 0u);  // a foreign sender gets no answer either
    EXPECT_EQ(f.handler.counts().foreign_sender, c.taken ? 0u : 2u);
  }
}

TEST(OscHandler, EachDropIsCountedAndTheLogHearsOfItOnceAMinute) {
  Fixture f;
  const OscPeer panel = Peer("127.0.0.1");
  const Bytes garbage = osc_test::Raw("\x01\x02\x03\x04");
  f.Send(garbage, panel, 0);
  f.Send(Message("/marquee/warp"), panel, 1);
  f.Send(Message("/marquee/go", [](lo_message m) { lo_message_add_string(m, "now"); }), panel, 2);
  f.Send(Message("/marquee/delay", [](lo_message m) { lo_message_add_int32(m, 99); }), panel, 3);
  f.Send(osc_test::Raw(std::string("#bundle\0\0\0\0\0\0\0\0\1", 16)), panel, 4);
  const OscCounts c = f.handler.counts();
  EXPECT_EQ(c.malformed, 3u);
  EXPECT_EQ(c.unknown, 2u);
  EXPECT_EQ(c.accepted, 0u);
  EXPECT_TRUE(f.Taken().empty());
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0], "marquee: OSC: dropped a malformed packet from 127.0.0.1:9000");
  // A minute on, the next drop is told with the count of those held back.
  f.log_now = LogLimiter::kInterval;
  f.Send(garbage, panel, 5);
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_NE(f.lines[1].find("4 more"), std::string::npos) << f.lines[1];
}

TEST(OscHandler, AFloodIsCutAtTheRateOfItsHostWhateverItsPorts) {
  Fixture f;
  // 30 at one instant from one host on two ports: the burst passes, the rest is dropped.
  for (int i = 0; i < 30; ++i) f.Send(Message("/marquee/faster"), Peer("127.0.0.1", 9000 + i % 2), 0);
  EXPECT_EQ(f.handler.counts().accepted, static_cast<std::uint64_t>(RateLimit::kBurst));
  EXPECT_EQ(f.handler.counts().over_rate, 30u - RateLimit::kBurst);
  // Garbage spends tokens too, and another host has its own.
  f.Send(osc_test::Raw("junk"), Peer("127.0.0.1"), 0);
  EXPECT_EQ(f.handler.counts().malformed, 0u);
  f.Send(Message("/marquee/faster"), Peer("127.0.0.2"), 0);
  EXPECT_EQ(f.handler.counts().accepted, RateLimit::kBurst + 1u);
  // Half a second later half a second's worth of tokens is back.
  for (int i = 0; i < 15; ++i) f.Send(Message("/marquee/slower"), Peer("127.0.0.1"), kSecond / 2);
  EXPECT_EQ(f.handler.counts().accepted, RateLimit::kBurst + 1u + RateLimit::kCommandsPerSecond / 2);
  EXPECT_EQ(f.Taken().size(), RateLimit::kBurst + 1u + RateLimit::kCommandsPerSecond / 2);
}

TEST(OscHandler, TheSendersTableStaysBoundedAndForgetsTheOldest) {
  OscSenderRates rates;
  const OscPeer first = Peer("127.0.0.1");
  for (int i = 0; i < RateLimit::kBurst; ++i) ASSERT_TRUE(rates.Allow(first, 0));
  EXPECT_FALSE(rates.Allow(first, 0));
  for (std::size_t i = 0; i < OscSenderRates::kMaxSenders + 10; ++i) {
    const std::string address = "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
    EXPECT_TRUE(rates.Allow(Peer(address), 1));
    EXPECT_LE(rates.size(), OscSenderRates::kMaxSenders);
  }
  // The first host was heard from longest ago and lost its place: it starts afresh.
  EXPECT_TRUE(rates.Allow(first, 1));
}

Bytes Answer(const OscOutgoing& out) { return out.bytes; }

TEST(OscHandler, StatusIsAnsweredToTheSenderWithTheHubsStatus) {
  Fixture f;
  PrompterStatus prompter;
  prompter.Show(false, 120, 600);
  f.hub.Report(prompter, 0);
  f.hub.SetOperatorView({66, true});
  const OscPeer panel = Peer("127.0.0.1", 53000);
  f.Send(Message("/marquee/status"), panel, 0);
  ASSERT_EQ(f.out.size(), 1u);
  EXPECT_TRUE(f.out[0].to.SameEndpoint(panel));
  EXPECT_EQ(Answer(f.out[0]), EncodeOscStatus(f.hub.Status()));
  EXPECT_EQ(f.handler.counts().answered, 1u);
}

TEST(OscHandler, SubscribersArePushedForAMinuteFromTheirLastSubscribe) {
  Fixture f;
  const OscPeer a = Peer("127.0.0.1", 7001);
  const OscPeer b = Peer("127.0.0.1", 7002);
  f.Send(Message("/marquee/subscribe"), a, 0);
  ASSERT_EQ(f.out.size(), 1u);  // the status at once
  f.out.clear();
  f.Send(Message("/marquee/subscribe"), b, 0);
  f.out.clear();
  f.handler.Push(kSecond, f.out);
  EXPECT_EQ(f.out.size(), 2u);
  EXPECT_EQ(f.handler.counts().pushed, 2u);
  f.out.clear();
  // a renews; b unsubscribes; both would have lapsed at 60 s.
  f.Send(Message("/marquee/subscribe"), a, 50 * kSecond);
  f.out.clear();
  f.Send(Message("/marquee/unsubscribe"), b, 50 * kSecond);
  EXPECT_TRUE(f.out.empty());
  f.handler.Push(55 * kSecond, f.out);
  ASSERT_EQ(f.out.size(), 1u);
  EXPECT_TRUE(f.out[0].to.SameEndpoint(a));
  f.out.clear();
  f.handler.Push(109 * kSecond, f.out);
  EXPECT_EQ(f.out.size(), 1u);
  f.out.clear();
  f.handler.Push(110 * kSecond, f.out);
  EXPECT_TRUE(f.out.empty());
  EXPECT_FALSE(f.handler.HasSubscribers(110 * kSecond));
}

TEST(OscHandler, SubscribersAreBounded) {
  Fixture f;
  // One host, many ports, spaced out so that the rate lets every subscribe through.
  for (std::size_t i = 0; i < OscSubscribers::kMaxSubscribers + 3; ++i) {
    f.Send(Message("/marquee/subscribe"), Peer("127.0.0.1", 7000 + static_cast<int>(i)),
           static_cast<Nanos>(i) * kSecond);
  }
  EXPECT_EQ(f.out.size(), OscSubscribers::kMaxSubscribers + 3);  // each had its status once
  f.out.clear();
  f.handler.Push(20 * kSecond, f.out);
  EXPECT_EQ(f.out.size(), OscSubscribers::kMaxSubscribers);
  ASSERT_FALSE(f.lines.empty());
  EXPECT_NE(f.lines[0].find("every place was taken"), std::string::npos) << f.lines[0];
}

}  // namespace
}  // namespace marquee
