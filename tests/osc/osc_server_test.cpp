// The server on real sockets: what a panel on this machine sends reaches the hub, its
// status requests are answered to its port, a subscriber is pushed, and no datagram,
// however broken, stops the server answering. The tests wait for what they check (up to
// a generous limit), never for a time.
#include "host/osc/osc_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "host/osc/osc_status.h"
#include "osc_bytes.h"

namespace marquee {
namespace {

using osc_test::Bytes;
using osc_test::Message;

constexpr auto kPatience = std::chrono::seconds(20);

// A panel: a UDP socket of its own, bound to `address` on any port.
class Panel {
 public:
  explicit Panel(const std::string& address = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    inet_pton(AF_INET, address.c_str(), &in.sin_addr);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in), 0) << std::strerror(errno);
  }
  ~Panel() { close(fd_); }
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  void SendTo(const std::string& address, int port, const Bytes& bytes) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &to.sin_addr);
    ASSERT_EQ(sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
              static_cast<ssize_t>(bytes.size()))
        << std::strerror(errno);
  }
  void Send(int port, const Bytes& bytes) { SendTo("127.0.0.1", port, bytes); }
  int fd() const { return fd_; }

  // The next datagram, or nullopt after kPatience.
  std::optional<Bytes> Receive() {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kPatience).count())) != 1) return std::nullopt;
    Bytes bytes(65536);
    const ssize_t n = recv(fd_, bytes.data(), bytes.size(), 0);
    if (n < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
  }

 private:
  int fd_ = -1;
};

// The status's arguments as read back by liblo: "types|arg|arg..." for comparison.
std::string StatusText(const Bytes& bytes) {
  Bytes copy = bytes;
  int result = 0;
  lo_message m = lo_message_deserialise(copy.data(), copy.size(), &result);
  if (m == nullptr) return "not OSC";
  std::string text = std::string(reinterpret_cast<const char*>(copy.data())) + " " + lo_message_get_types(m);
  const char* types = lo_message_get_types(m);
  lo_arg** argv = lo_message_get_argv(m);
  for (int i = 0; i < lo_message_get_argc(m); ++i) {
    text += "|";
    text += types[i] == LO_STRING ? osc_test::String(argv[i]) : std::to_string(osc_test::Int32(argv[i]));
  }
  lo_message_free(m);
  return text;
}

template <typename Predicate>
bool WaitFor(Predicate done) {
  const auto until = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

struct Fixture {
  std::vector<std::string> lines;
  LogLimiter log{[this](const std::string& line) { lines.push_back(line); },
                 [] { return Nanos{0}; }};
  RemoteHub hub;

  std::unique_ptr<OscServer> Start(OscListen listen = {}) {
    std::string error;
    auto server = OscServer::Start(hub, listen, log, &error);
    EXPECT_TRUE(server) << error;
    return server;
  }
};

TEST(OscServer, CommandsFromLoopbackReachTheHubAndStatusIsAnswered) {
  Fixture f;
  auto server = f.Start();
  ASSERT_TRUE(server);
  ASSERT_GT(server->port(), 0);
  PrompterStatus prompter;
  prompter.Show(false, 80, 400);
  f.hub.Report(prompter, 0);
  f.hub.SetOperatorView({66, true});

  Panel panel;
  panel.Send(server->port(), Message("/marquee/go"));
  panel.Send(server->port(), Message("/marquee/delay", [](lo_message m) { lo_message_add_float(m, 12.2f); }));
  panel.Send(server->port(), Message("/marquee/status"));
  const auto answer = panel.Receive();
  ASSERT_TRUE(answer);
  EXPECT_EQ(StatusText(*answer), StatusText(EncodeOscStatus(f.hub.Status())));
  EXPECT_EQ(StatusText(*answer).rfind("/marquee/status ssiiiiiiiiissisisi|display|", 0), 0u)
      << StatusText(*answer);
  std::vector<RemoteCommand> commands;
  f.hub.TakeCommands(commands);
  const std::vector<RemoteCommand> expected = {{RemoteCommandKind::Go, 0}, {RemoteCommandKind::Delay, 12}};
  EXPECT_EQ(commands, expected);
  EXPECT_EQ(server->counts().accepted, 2u);
}

TEST(OscServer, BrokenDatagramsAreDroppedAndTheServerStillAnswers) {
  Fixture f;
  auto server = f.Start();
  ASSERT_TRUE(server);
  Panel panel;
  std::mt19937 random(2026);
  std::vector<Bytes> broken = {
      {},                                                  // an empty datagram
      osc_test::Raw(std::string("/marquee/go\0,i\0\0", 16)),  // an int promised, none sent
      osc_test::Raw(std::string("/marquee/go\0,Q\0\0", 16)),  // a type no one knows
      Bytes(9000, 'x'),                                    // longer than taken
  };
  for (int i = 0; i < 10; ++i) {
    Bytes bytes(1 + random() % 64);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    bytes[0] = '/';  // past the bundle check and into liblo's reader
    broken.push_back(bytes);
  }
  for (const Bytes& bytes : broken) panel.Send(server->port(), bytes);
  panel.Send(server->port(), Message("/marquee/status"));
  // The rate's burst covers the broken ones and the request; the answer comes after
  // every datagram before it was handled (one sender, in order).
  ASSERT_LE(broken.size() + 1, static_cast<std::size_t>(RateLimit::kBurst));
  const auto answer = panel.Receive();
  ASSERT_TRUE(answer);
  EXPECT_EQ(StatusText(*answer), StatusText(EncodeOscStatus(f.hub.Status())));
  const OscServer::Counts c = server->counts();
  EXPECT_EQ(c.malformed + c.unknown, broken.size());
  EXPECT_EQ(c.accepted, 0u);
  EXPECT_EQ(f.lines.size(), 1u);  // one line for all of them
}

TEST(OscServer, ASubscriberIsPushedAtAChangeAndOnTheBeat) {
  Fixture f;
  auto server = f.Start();
  ASSERT_TRUE(server);
  Panel panel;
  panel.Send(server->port(), Message("/marquee/subscribe"));
  const auto first = panel.Receive();
  ASSERT_TRUE(first);
  EXPECT_NE(StatusText(*first).find("|0|0|0|0|-1|"), std::string::npos) << StatusText(*first);

  PrompterStatus prompter;
  prompter.Show(false, 80, 400);
  f.hub.Report(prompter, 0);
  // Pushes that were under way may come first; the change's push follows.
  const std::string wanted = StatusText(EncodeOscStatus(f.hub.Status()));
  std::optional<Bytes> pushed;
  do {
    pushed = panel.Receive();
  } while (pushed && StatusText(*pushed) != wanted);
  ASSERT_TRUE(pushed);
  // With nothing changing, the beat goes on.
  const auto beat = panel.Receive();
  ASSERT_TRUE(beat);
  EXPECT_EQ(StatusText(*beat), wanted);
}

TEST(OscServer, AFloodAboveTheRateIsCut) {
  Fixture f;
  auto server = f.Start();
  ASSERT_TRUE(server);
  Panel panel;
  constexpr int kSent = 60;
  for (int i = 0; i < kSent; ++i) panel.Send(server->port(), Message("/marquee/faster"));
  ASSERT_TRUE(WaitFor([&] {
    const auto c = server->counts();
    return c.accepted + c.over_rate == kSent;
  })) << "accepted " << server->counts().accepted << " over rate " << server->counts().over_rate;
  const auto c = server->counts();
  EXPECT_GT(c.over_rate, 0u);
  EXPECT_GE(c.accepted, static_cast<std::uint64_t>(RateLimit::kBurst));
  EXPECT_EQ(f.hub.submitted(), c.accepted);  // none lost between the server and the hub
}

// An address of this machine's outside loopback, when it has one.
std::optional<std::string> OutsideAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> found;
  for (ifaddrs* i = list; i != nullptr && !found; i = i->ifa_next) {
    if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET) continue;
    sockaddr_in in{};
    std::memcpy(&in, i->ifa_addr, sizeof in);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
    if (!IsLoopbackAddress(text)) found = text;
  }
  freeifaddrs(list);
  return found;
}

TEST(OscServer, ASenderOutsideLoopbackIsHeardOnlyWhenAllowed) {
  const auto outside = OutsideAddress();
  if (!outside) GTEST_SKIP() << "this machine has no address outside loopback";
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "allowed" : "not allowed");
    Fixture f;
    OscListen listen;
    listen.address = "0.0.0.0";
    if (allowed) listen.allow.push_back(*ParseCidr(*outside));
    auto server = f.Start(listen);
    ASSERT_TRUE(server);
    Panel stranger(*outside);
    stranger.SendTo(*outside, server->port(), Message("/marquee/go"));
    stranger.SendTo(*outside, server->port(), Message("/marquee/status"));
    // Loopback is heard either way; its answer shows the stranger's datagrams were handled.
    Panel local;
    local.Send(server->port(), Message("/marquee/status"));
    ASSERT_TRUE(WaitFor([&] {
      const auto c = server->counts();
      return c.accepted + c.answered + c.foreign_sender == 3;
    }));
    const auto c = server->counts();
    EXPECT_EQ(c.accepted, allowed ? 1u : 0u);
    EXPECT_EQ(c.foreign_sender, allowed ? 0u : 2u);
    EXPECT_EQ(f.hub.HasCommands(), allowed);
    if (allowed) {
      EXPECT_TRUE(stranger.Receive());
    }
  }
}

TEST(OscServer, StartSaysWhyItCannotListen) {
  Fixture f;
  auto taken = f.Start();
  ASSERT_TRUE(taken);
  struct Case {
    std::string address;
    int port;
    const char* says;
  };
  const Case cases[] = {
      {"studio.example", 9000, "not a numeric"},
      {"", 9000, "not a numeric"},
      {"127.0.0.1", 70000, "out of range"},
      {"127.0.0.1", -1, "out of range"},
      {"127.0.0.1", taken->port(), "cannot listen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address + ":" + std::to_string(c.port));
    OscListen listen;
    listen.address = c.address;
    listen.port = c.port;
    std::string error;
    EXPECT_EQ(OscServer::Start(f.hub, listen, f.log, &error), nullptr);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  OscListen six;
  six.address = "::1";
  std::string error;
  auto server = OscServer::Start(f.hub, six, f.log, &error);
  // IPv6 may be off in a container; then the error says so instead.
  EXPECT_TRUE(server || error.find("cannot listen") != std::string::npos) << error;
}

TEST(OscServer, ASubscriberThatNeverReadsStallsNothing) {
  Fixture f;
  auto server = f.Start();
  ASSERT_TRUE(server);
  Panel deaf;
  // The smallest receive buffer there is: full after a push or two, and never read.
  const int tiny = 1;
  ASSERT_EQ(setsockopt(deaf.fd(), SOL_SOCKET, SO_RCVBUF, &tiny, sizeof tiny), 0);
  deaf.Send(server->port(), Message("/marquee/subscribe"));
  // Changes, a push each, until far more were pushed than the buffer holds.
  PrompterStatus prompter;
  int lines = 0;
  ASSERT_TRUE(WaitFor([&] {
    prompter.Show(false, ++lines, 1);
    f.hub.Report(prompter, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return server->counts().pushed >= 30;
  }));
  Panel panel;
  panel.Send(server->port(), Message("/marquee/status"));
  const auto answer = panel.Receive();
  ASSERT_TRUE(answer);
  EXPECT_EQ(StatusText(*answer), StatusText(EncodeOscStatus(f.hub.Status())));
  panel.Send(server->port(), Message("/marquee/go"));
  EXPECT_TRUE(WaitFor([&] { return f.hub.HasCommands(); }));
}

TEST(OscServer, AServerGoneLeavesTheHubsListenerHarmless) {
  Fixture f;
  {
    auto server = f.Start();
    ASSERT_TRUE(server);
    Panel panel;
    panel.Send(server->port(), Message("/marquee/subscribe"));
    ASSERT_TRUE(panel.Receive());
  }
  PrompterStatus prompter;
  prompter.Show(false, 1, 1);
  f.hub.Report(prompter, 0);  // calls the listener of the server that is gone
  f.hub.SetOperatorView({66, true});
  SUCCEED();
}

}  // namespace
}  // namespace marquee
