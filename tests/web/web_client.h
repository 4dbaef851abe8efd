// A client of the web remote for the tests, on loopback: plain HTTP requests and
// WebSocket clients on Boost.Beast, blocking, with a receive timeout on the socket so a
// server that fails to answer fails the test instead of hanging it.
#pragma once

#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace marquee::testing {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

// How long a test waits for an answer it expects before it calls the server silent.
inline constexpr int kAnswerSeconds = 20;

inline void SetReceiveTimeout(tcp::socket& socket, int seconds) {
  timeval tv{};
  tv.tv_sec = seconds;
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

inline tcp::socket Connect(net::io_context& ioc, int port, int receive_buffer = 0) {
  tcp::socket socket(ioc);
  socket.open(tcp::v4());
  if (receive_buffer > 0) socket.set_option(net::socket_base::receive_buffer_size(receive_buffer));
  socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
  SetReceiveTimeout(socket, kAnswerSeconds);
  return socket;
}

struct HttpAnswer {
  int status = 0;
  std::string body;
  std::map<std::string, std::string> headers;
};

// One GET; `host` "" sends the Host header of the loopback address and port.
inline HttpAnswer HttpGet(int port, const std::string& target, std::string host = "",
                          const std::map<std::string, std::string>& extra = {}) {
  net::io_context ioc;
  tcp::socket socket = Connect(ioc, port);
  http::request<http::empty_body> request{http::verb::get, target, 11};
  request.set(http::field::host, host.empty() ? "127.0.0.1:" + std::to_string(port) : host);
  for (const auto& [name, value] : extra) request.set(name, value);
  http::write(socket, request);
  beast::flat_buffer buffer;
  http::response<http::string_body> response;
  beast::error_code ec;
  http::read(socket, buffer, response, ec);
  HttpAnswer answer;
  if (ec) return answer;
  answer.status = static_cast<int>(response.result_int());
  answer.body = response.body();
  for (const auto& field : response) answer.headers[std::string(field.name_string())] = std::string(field.value());
  return answer;
}

// The answer to a WebSocket upgrade, by its status (101 when it was taken); Beast's own
// client tells only that an upgrade was declined.
inline int UpgradeStatus(int port, const std::string& target, std::optional<std::string> origin = std::nullopt) {
  std::map<std::string, std::string> headers = {{"Upgrade", "websocket"},
                                                {"Connection", "Upgrade"},
                                                {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                                                {"Sec-WebSocket-Version", "13"}};
  if (origin) headers["Origin"] = *origin;
  return HttpGet(port, target, "", headers).status;
}

class WsClient {
 public:
  // Connects and asks for the upgrade; open() tells whether it was taken.
  WsClient(int port, const std::string& target = "/ws", std::optional<std::string> origin = std::nullopt,
           int receive_buffer = 0)
      : ws_(Connect(ioc_, port, receive_buffer)) {
    ws_.set_option(websocket::stream_base::decorator([origin](websocket::request_type& request) {
      if (origin) request.set(http::field::origin, *origin);
    }));
    beast::error_code ec;
    ws_.handshake("127.0.0.1:" + std::to_string(port), target, ec);
    open_ = !ec;
  }

  bool open() const { return open_; }

  void SendText(const std::string& text) {
    ws_.text(true);
    ws_.write(net::buffer(text));
  }
  void SendBinary(const std::string& bytes) {
    ws_.binary(true);
    ws_.write(net::buffer(bytes));
  }
  // The next message as JSON; nullopt when the connection ended (or went silent).
  std::optional<nlohmann::json> Read() {
    beast::flat_buffer buffer;
    beast::error_code ec;
    ws_.read(buffer, ec);
    if (ec) {
      last_error_ = ec;
      return std::nullopt;
    }
    return nlohmann::json::parse(beast::buffers_to_string(buffer.data()));
  }
  // Reads until a message of `type` that `match` takes; nullopt when the connection ends.
  template <typename Match>
  std::optional<nlohmann::json> ReadUntil(const std::string& type, Match match) {
    while (auto message = Read()) {
      if ((*message)["type"] == type && match(*message)) return message;
    }
    return std::nullopt;
  }
  std::optional<nlohmann::json> ReadReply(std::int64_t id) {
    while (auto message = Read()) {
      if ((*message)["type"] != "status" && (*message)["id"] == id) return message;
    }
    return std::nullopt;
  }
  beast::error_code last_error() const { return last_error_; }
  void Close() {
    beast::error_code ec;
    ws_.close(websocket::close_code::normal, ec);
  }

 private:
  net::io_context ioc_;
  websocket::stream<tcp::socket> ws_;
  bool open_ = false;
  beast::error_code last_error_;
};

}  // namespace marquee::testing
