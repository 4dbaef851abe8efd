// The web remote on loopback with a real hub and Beast clients: the page and the status
// served, commands into the hub, the status pushed, and the bad input and bad clients
// it must survive.
#include "host/web/web_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/web/phone_page.h"
#include "web_client.h"

namespace marquee {
namespace {

using testing::HttpGet;
using testing::WsClient;

constexpr const char* kToken = "00112233445566778899aabbccddeeff";

Nanos SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What the server wrote to the log, and the server itself.
class WebServerTest : public ::testing::Test {
 protected:
  void StartServer(WebListen listen = {}) {
    std::string error;
    server_ = WebServer::Start(hub_, listen, log_, &error);
    ASSERT_TRUE(server_) << error;
    port_ = server_->port();
  }
  std::vector<RemoteCommand> Commands() {
    std::vector<RemoteCommand> out;
    hub_.TakeCommands(out);
    return out;
  }
  std::vector<std::string> LogLines() {
    const std::lock_guard lock(log_mutex_);
    return log_lines_;
  }
  // Waits for a condition the server reaches by itself (a client it closes); a test
  // fails when it has not come in kAnswerSeconds.
  template <typename Condition>
  bool Eventually(Condition condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(testing::kAnswerSeconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  std::string Ws(const std::string& query = "") { return "/ws" + query; }

  RemoteHub hub_;
  std::mutex log_mutex_;
  std::vector<std::string> log_lines_;
  LogLimiter log_{[this](const std::string& line) {
                    const std::lock_guard lock(log_mutex_);
                    log_lines_.push_back(line);
                  },
                  SteadyNanos};
  std::unique_ptr<WebServer> server_;
  int port_ = 0;
};

TEST_F(WebServerTest, ServesThePageWithItsHeadersAndTheStatus) {
  StartServer();
  const auto page = HttpGet(port_, "/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.body, PhonePage());
  EXPECT_EQ(page.headers.at("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(page.headers.at("Cache-Control"), "no-store");
  EXPECT_EQ(page.headers.at("X-Content-Type-Options"), "nosniff");
  EXPECT_EQ(page.headers.at("Referrer-Policy"), "no-referrer");
  const std::string policy = page.headers.at("Content-Security-Policy");
  EXPECT_NE(policy.find("default-src 'none'"), std::string::npos) << policy;
  EXPECT_NE(policy.find("connect-src 'self' ws://127.0.0.1:" + std::to_string(port_)), std::string::npos) << policy;

  hub_.SetOperatorView(OperatorView{66, true});
  const auto status = HttpGet(port_, "/status");
  EXPECT_EQ(status.status, 200);
  EXPECT_EQ(status.headers.at("Content-Type"), "application/json; charset=utf-8");
  const auto json = nlohmann::json::parse(status.body);
  EXPECT_EQ(json["type"], "status");
  EXPECT_EQ(json["aids"], true);

  EXPECT_EQ(HttpGet(port_, "/nothing").status, 404);
  EXPECT_EQ(HttpGet(port_, "/ws").status, 426);
}

TEST_F(WebServerTest, CommandsReachTheHubInOrderAndAreAcknowledged) {
  StartServer();
  WsClient client(port_);
  ASSERT_TRUE(client.open());
  client.SendText(R"({"command":"go"})");
  client.SendText(R"({"command":"delay","value":25,"id":3})");
  const auto ack = client.ReadReply(3);
  ASSERT_TRUE(ack);
  EXPECT_EQ((*ack)["type"], "ack");
  const std::vector<RemoteCommand> expected = {{RemoteCommandKind::Go, 0}, {RemoteCommandKind::Delay, 25}};
  EXPECT_EQ(Commands(), expected);
  EXPECT_EQ(server_->counts().accepted, 2u);
  EXPECT_EQ(server_->clients(), 1);
}

TEST_F(WebServerTest, StatusIsPushedAtAChangeWithoutWaitingForTheTimer) {
  WebListen listen;
  listen.limits.push_interval = 3600 * kSecond;  // the timer never comes in this test
  StartServer(listen);
  WsClient client(port_);
  ASSERT_TRUE(client.open());
  const auto first = client.Read();
  ASSERT_TRUE(first);
  EXPECT_EQ((*first)["type"], "status");
  EXPECT_EQ((*first)["aids"], false);
  hub_.SetOperatorView(OperatorView{66, true});
  const auto changed = client.ReadUntil("status", [](const nlohmann::json& s) { return s["aids"] == true; });
  EXPECT_TRUE(changed);
}

TEST_F(WebServerTest, StatusIsPushedByTheTimerWithoutAChange) {
  // Four times a second at least, by default.
  EXPECT_LE(WebLimits{}.push_interval, 250 * kMillisecond);
  WebListen listen;
  listen.limits.push_interval = 20 * kMillisecond;
  StartServer(listen);
  WsClient client(port_);
  ASSERT_TRUE(client.open());
  for (int i = 0; i < 5; ++i) {
    const auto status = client.Read();
    ASSERT_TRUE(status) << i;
    EXPECT_EQ((*status)["type"], "status");
  }
}

TEST_F(WebServerTest, TokenIsNeededForEveryRequest) {
  WebListen listen;
  listen.token = kToken;
  StartServer(listen);
  const std::string good = std::string("?token=") + kToken;
  struct Case {
    std::string target;
    int status;
  };
  const Case cases[] = {
      {"/", 403},
      {"/?token=", 403},
      {"/?token=00112233445566778899aabbccddeefe", 403},
      {"/?token=00112233445566778899AABBCCDDEEFF", 403},
      {"/?token=" + std::string(kToken) + "0", 403},
      {"/" + good + "&token=" + kToken, 403},
      {"/?tok=" + std::string(kToken), 403},
      {"/status", 403},
      {"/status?token=wrong", 403},
      {"/nothing", 403},
      {"/" + good, 200},
      {"/?a=1&token=" + std::string(kToken) + "&b=2", 200},
      {"/status" + good, 200},
      // A server with a token is reached by any name the phone knows it by.
  };
  for (const Case& c : cases) EXPECT_EQ(HttpGet(port_, c.target).status, c.status) << c.target;
  EXPECT_EQ(HttpGet(port_, "/" + good, "studio-box.local:" + std::to_string(port_)).status, 200);

  // The WebSocket: refused before anything can be sent, and nothing reaches the hub.
  for (const std::string query : {"", "?token=", "?token=00112233445566778899aabbccddeefe"}) {
    EXPECT_EQ(testing::UpgradeStatus(port_, "/ws" + query), 403) << query;
    EXPECT_FALSE(WsClient(port_, "/ws" + query).open()) << query;
  }
  WsClient client(port_, "/ws" + good);
  ASSERT_TRUE(client.open());
  client.SendText(R"({"command":"leave","id":1})");
  ASSERT_TRUE(client.ReadReply(1));
  EXPECT_EQ(Commands(), (std::vector<RemoteCommand>{{RemoteCommandKind::Leave, 0}}));
  EXPECT_EQ(server_->counts().refused, 16u);
  // The log never tells the token.
  for (const auto& line : LogLines()) EXPECT_EQ(line.find(kToken), std::string::npos) << line;
}

TEST_F(WebServerTest, WebSocketFromAnotherOriginIsRefused) {
  StartServer();
  const std::string own = "http://127.0.0.1:" + std::to_string(port_);
  struct Case {
    std::optional<std::string> origin;
    bool open;
  };
  const Case cases[] = {
      {std::nullopt, true},  // not a browser: no Origin
      {own, true},
      {"HTTP://127.0.0.1:" + std::to_string(port_), true},
      {"http://evil.example", false},
      {"http://127.0.0.1:" + std::to_string(port_ + 1), false},
      {"https://127.0.0.1:" + std::to_string(port_), false},
      {"null", false},
      {own + ".evil.example", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(testing::UpgradeStatus(port_, "/ws", c.origin), c.open ? 101 : 403) << c.origin.value_or("(none)");
    EXPECT_EQ(WsClient(port_, "/ws", c.origin).open(), c.open) << c.origin.value_or("(none)");
  }
}

TEST_F(WebServerTest, WithoutATokenOnlyLoopbackNamesAreServed) {
  // A foreign page whose name was pointed at 127.0.0.1 sends its own name as Host.
  StartServer();
  const std::string port = ":" + std::to_string(port_);
  const std::pair<std::string, int> cases[] = {
      {"127.0.0.1" + port, 200}, {"localhost" + port, 200},   {"[::1]" + port, 200},
      {"evil.example" + port, 403}, {"evil.example", 403}, {"192.168.1.20" + port, 403},
      {"127.0.0.1.evil.example" + port, 403},
  };
  for (const auto& [host, status] : cases) EXPECT_EQ(HttpGet(port_, "/status", host).status, status) << host;
}

TEST_F(WebServerTest, BadMessagesAreDroppedAndTheClientStays) {
  StartServer();
  WsClient client(port_);
  ASSERT_TRUE(client.open());
  struct Case {
    std::string bytes;
    bool binary;
  };
  const Case cases[] = {
      {"not json", false},
      {"{\"command\":", false},
      {"[1,2]", false},
      {R"({"command":"jump"})", false},
      {R"({"command":"delay","value":"fast"})", false},
      {R"({"command":"delay","value":99})", false},
      {R"({"command":"faster","id":"x"})", false},
      {R"({"command":"go"})", true},
      {"", false},
  };
  std::int64_t id = 100;
  std::uint64_t malformed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    if (c.binary) {
      client.SendBinary(c.bytes);
    } else {
      client.SendText(c.bytes);
    }
    ++malformed;
    // A good command after it still runs: the connection is still in order.
    client.SendText(R"({"command":"pause","id":)" + std::to_string(++id) + "}");
    const auto ack = client.ReadReply(id);
    ASSERT_TRUE(ack);
    EXPECT_EQ((*ack)["type"], "ack");
    EXPECT_EQ(server_->counts().malformed, malformed);
  }
  // Only the good commands reached the hub.
  const auto commands = Commands();
  EXPECT_EQ(commands.size(), std::size(cases));
  for (const auto& command : commands) EXPECT_EQ(command.kind, RemoteCommandKind::Pause);
  // A bad message with an id is told as dropped.
  client.SendText(R"({"command":"jump","id":5})");
  const auto reply = client.ReadReply(5);
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, (nlohmann::json{{"type", "dropped"}, {"id", 5}, {"reason", "invalid"}}));
  // At most one line went to the log for all of them (a minute has not passed).
  EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(WebServerTest, BrokenProtocolClosesTheClientAndNothingRuns) {
  StartServer();
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"oversize", R"({"command":"go","pad":")" + std::string(5000, 'x') + "\"}"},
      {"text that is not UTF-8", "{\"command\":\"go\",\"pad\":\"\xff\xfe\"}"},
      {"a lone continuation byte", "{\"command\":\"go\"}\x80"},
  };
  std::uint64_t malformed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WsClient client(port_);
    ASSERT_TRUE(client.open());
    client.SendText(c.bytes);
    ++malformed;
    while (client.Read()) {
    }
    EXPECT_EQ(client.last_error(), testing::websocket::error::closed) << client.last_error().message();
    EXPECT_TRUE(Eventually([&] { return server_->clients() == 0; }));
    EXPECT_EQ(server_->counts().malformed, malformed);
  }
  EXPECT_TRUE(Commands().empty());
  // The server is in order for the next client.
  WsClient client(port_);
  ASSERT_TRUE(client.open());
  client.SendText(R"({"command":"go","id":1})");
  EXPECT_TRUE(client.ReadReply(1));
}

TEST_F(WebServerTest, MalformedAndUnfinishedHttpRequestsAreClosed) {
  WebListen listen;
  listen.limits.request_timeout = 200 * kMillisecond;
  StartServer(listen);
  struct Case {
    const char* name;
    std::string bytes;
    bool malformed;  // else timed out
  };
  const Case cases[] = {
      {"garbage", std::string("\x01\x02\x03 nonsense\r\n\r\n"), true},
      {"a header beyond the limit", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + std::string(9000, 'a') + "\r\n\r\n",
       true},
      {"a body beyond the limit", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100000\r\n\r\n", true},
      {"an upgrade without its key",
       "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Version: 13\r\n\r\n",
       true},
      {"a request that never ends", "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n", false},
      {"nothing at all", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = server_->counts();
    testing::net::io_context ioc;
    auto socket = testing::Connect(ioc, port_);
    testing::net::write(socket, testing::net::buffer(c.bytes));
    // The server closes the connection: a read ends (with nothing, or a refusal).
    char byte = 0;
    testing::beast::error_code ec;
    while (!ec) socket.read_some(testing::net::buffer(&byte, 1), ec);
    EXPECT_TRUE(ec == testing::net::error::eof || ec == testing::net::error::connection_reset) << ec.message();
    // A timeout closes the socket before its handler counts it.
    EXPECT_TRUE(Eventually([&] {
      const auto after = server_->counts();
      return after.malformed + after.timed_out == before.malformed + before.timed_out + 1;
    }));
    const auto after = server_->counts();
    EXPECT_EQ(after.malformed - before.malformed, c.malformed ? 1u : 0u);
    EXPECT_EQ(after.timed_out - before.timed_out, c.malformed ? 0u : 1u);
  }
  EXPECT_EQ(HttpGet(port_, "/status").status, 200);
}

TEST_F(WebServerTest, SeventeenthClientIsRefusedUntilOneLeaves) {
  StartServer();
  std::vector<std::unique_ptr<WsClient>> clients;
  for (int i = 0; i < 16; ++i) {
    clients.push_back(std::make_unique<WsClient>(port_));
    ASSERT_TRUE(clients.back()->open()) << i;
  }
  EXPECT_EQ(server_->clients(), 16);
  EXPECT_EQ(testing::UpgradeStatus(port_, "/ws"), 503);
  EXPECT_FALSE(WsClient(port_).open());
  EXPECT_EQ(server_->counts().refused, 2u);
  clients.front()->Close();
  clients.erase(clients.begin());
  ASSERT_TRUE(Eventually([&] { return server_->clients() == 15; }));
  WsClient again(port_);
  EXPECT_TRUE(again.open());
}

TEST_F(WebServerTest, HttpConnectionsBeyondTheBoundAreClosedAtOnce) {
  WebListen listen;
  listen.limits.http_connections = 2;
  StartServer(listen);
  testing::net::io_context ioc;
  // Two that say nothing hold their places (until the request timeout).
  auto first = testing::Connect(ioc, port_);
  auto second = testing::Connect(ioc, port_);
  auto third = testing::Connect(ioc, port_);
  char byte = 0;
  testing::beast::error_code ec;
  third.read_some(testing::net::buffer(&byte, 1), ec);
  EXPECT_EQ(ec, testing::net::error::eof) << ec.message();
  EXPECT_EQ(server_->counts().refused, 1u);
  // A place that is given back is taken again.
  first.close();
  second.close();
  ASSERT_TRUE(Eventually([&] { return HttpGet(port_, "/status").status == 200; }));
}

TEST_F(WebServerTest, FloodAboveTheRateIsCutAndCounted) {
  WebListen listen;
  listen.limits.commands_per_second = 1;
  listen.limits.command_burst = 5;
  StartServer(listen);
  WsClient client(port_);
  ASSERT_TRUE(client.open());
  constexpr int kSent = 30;
  for (int id = 1; id <= kSent; ++id) client.SendText(R"({"command":"faster","id":)" + std::to_string(id) + "}");
  int acks = 0;
  int dropped = 0;
  for (int id = 1; id <= kSent; ++id) {
    const auto reply = client.ReadReply(id);
    ASSERT_TRUE(reply) << id;
    if ((*reply)["type"] == "ack") {
      ++acks;
    } else {
      EXPECT_EQ((*reply)["reason"], "rate");
      ++dropped;
    }
  }
  // The burst at least; not all of them (a second's token may have come meanwhile).
  EXPECT_GE(acks, 5);
  EXPECT_GE(dropped, 1);
  const auto counts = server_->counts();
  EXPECT_EQ(counts.accepted, static_cast<std::uint64_t>(acks));
  EXPECT_EQ(counts.over_rate, static_cast<std::uint64_t>(dropped));
  EXPECT_EQ(Commands().size(), static_cast<std::size_t>(acks));
}

TEST_F(WebServerTest, FullHubDropsCommandsAndSaysSo) {
  WebListen listen;
  listen.limits.commands_per_second = 100000;
  listen.limits.command_burst = 1000;
  StartServer(listen);
  WsClient client(port_);
  ASSERT_TRUE(client.open());
  const int sent = static_cast<int>(RemoteHub::kMaxWaiting) + 4;
  for (int id = 1; id <= sent; ++id) client.SendText(R"({"command":"slower","id":)" + std::to_string(id) + "}");
  const auto last = client.ReadReply(sent);
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, (nlohmann::json{{"type", "dropped"}, {"id", sent}, {"reason", "queue"}}));
  EXPECT_EQ(server_->counts().queue_full, 4u);
  EXPECT_EQ(Commands().size(), RemoteHub::kMaxWaiting);
}

TEST_F(WebServerTest, ClientThatNeverReadsIsClosedAndOthersGoOn) {
  WebListen listen;
  listen.limits.push_interval = 2 * kMillisecond;
  listen.limits.write_timeout = 300 * kMillisecond;
  listen.limits.send_buffer_bytes = 4096;
  StartServer(listen);
  // Small buffers on both ends, so that its unread statuses fill them soon.
  WsClient slow(port_, "/ws", std::nullopt, 4096);
  ASSERT_TRUE(slow.open());
  WsClient reader(port_);
  ASSERT_TRUE(reader.open());
  int read = 0;
  while (server_->counts().timed_out == 0) {
    ASSERT_TRUE(reader.Read()) << "the reader's pushes stopped after " << read;
    ++read;
  }
  EXPECT_TRUE(Eventually([&] { return server_->clients() == 1; }));
  reader.SendText(R"({"command":"reverse","id":9})");
  EXPECT_TRUE(reader.ReadReply(9));
  EXPECT_EQ(Commands(), (std::vector<RemoteCommand>{{RemoteCommandKind::Reverse, 0}}));
}

TEST_F(WebServerTest, SilentClientIsClosedAfterTheIdleTimeout) {
  WebListen listen;
  listen.limits.idle_timeout = 300 * kMillisecond;
  listen.limits.push_interval = 3600 * kSecond;
  StartServer(listen);
  // A raw upgrade, then silence: no pong ever comes back.
  testing::net::io_context ioc;
  auto socket = testing::Connect(ioc, port_);
  const std::string upgrade =
      "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
  testing::net::write(socket, testing::net::buffer(upgrade));
  ASSERT_TRUE(Eventually([&] { return server_->clients() == 1; }));
  EXPECT_TRUE(Eventually([&] { return server_->clients() == 0; }));
  EXPECT_EQ(server_->counts().timed_out, 1u);
}

TEST_F(WebServerTest, StoppingClosesEveryConnection) {
  StartServer();
  WsClient client(port_);
  ASSERT_TRUE(client.open());
  WsClient never_reads(port_);
  ASSERT_TRUE(never_reads.open());
  server_.reset();
  while (client.Read()) {
  }
  EXPECT_TRUE(client.last_error() == testing::net::error::eof ||
              client.last_error() == testing::net::error::connection_reset)
      << client.last_error().message();
}

TEST(WebServerStart, RefusesWhatIsNotSafeOrNotThere) {
  RemoteHub hub;
  LogLimiter log([](const std::string&) {}, SteadyNanos);
  struct Case {
    const char* address;
    std::string token;
    int port;
  };
  const Case cases[] = {
      {"0.0.0.0", "", 0},         // beyond loopback without a token
      {"::", "", 0},
      {"192.0.2.1", kToken, 0},   // not an address of this machine
      {"studio", kToken, 0},      // not an address
      {"127.0.0.1", "", 70000},
      {"127.0.0.1", "short", 0},  // not a token
  };
  for (const Case& c : cases) {
    std::string error;
    WebListen listen;
    listen.address = c.address;
    listen.token = c.token;
    listen.port = c.port;
    EXPECT_FALSE(WebServer::Start(hub, listen, log, &error)) << c.address;
    EXPECT_FALSE(error.empty()) << c.address;
    EXPECT_EQ(error.find(kToken), std::string::npos) << error;
  }
}

TEST(WebServerStart, PairingUrlNamesTheServer) {
  RemoteHub hub;
  LogLimiter log([](const std::string&) {}, SteadyNanos);
  std::string error;
  WebListen listen;
  auto plain = WebServer::Start(hub, listen, log, &error);
  ASSERT_TRUE(plain) << error;
  EXPECT_EQ(plain->PairingUrl(), "http://127.0.0.1:" + std::to_string(plain->port()) + "/");
  listen.token = kToken;
  listen.address = "0.0.0.0";
  auto everywhere = WebServer::Start(hub, listen, log, &error);
  ASSERT_TRUE(everywhere) << error;
  const std::string url = everywhere->PairingUrl();
  EXPECT_EQ(url.find("0.0.0.0"), std::string::npos) << url;
  EXPECT_NE(url.find(":" + std::to_string(everywhere->port()) + "/?token=" + kToken), std::string::npos) << url;
  listen.address = "::1";
  auto six = WebServer::Start(hub, listen, log, &error);
  ASSERT_TRUE(six) << error;
  EXPECT_EQ(six->PairingUrl(), "http://[::1]:" + std::to_string(six->port()) + "/?token=" + kToken);
}

}  // namespace
}  // namespace marquee
