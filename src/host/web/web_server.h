// The web remote: HTTP and WebSocket for the phone page, on one io_context on a thread of
// its own. Built on Boost.Beast: maintained, part of the distribution's Boost, HTTP and
// WebSocket in one library with their parsers and limits, so no protocol is parsed here.
//
//   GET /        the phone page
//   GET /status  the status as JSON (the object the WebSocket pushes)
//   GET /ws      the WebSocket: commands in, status out (docs/remote-protocol.md)
//
// Every request carries ?token=T when the server has a token; a wrong or missing one gets
// 403 and nothing runs. A WebSocket upgrade that names an Origin must come from the page's
// own origin. Without a token (loopback only) the Host a request names must be this
// machine's loopback too, so that a foreign web page whose name was made to point at
// 127.0.0.1 cannot reach it from a browser.
//
// Nothing here waits on the program or the window: commands go into the RemoteHub, the
// status comes out of it, and a change is posted to the server's loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/remote/log_limiter.h"
#include "host/remote/remote_hub.h"
#include "machine/types.h"

namespace marquee {

// The bounds every client is held to; the defaults are the program's, tests tighten them.
struct WebLimits {
  int clients = 16;                  // WebSocket clients at once; the next upgrade gets 503
  int http_connections = 32;         // plain HTTP connections at once; more are closed at once
  std::size_t message_bytes = 4096;  // a WebSocket message at most (larger: the client is closed)
  int commands_per_second = 20;      // per client; more are dropped and counted
  int command_burst = 20;
  Nanos request_timeout = 10 * kSecond;    // an HTTP request or WebSocket handshake to complete
  Nanos idle_timeout = 30 * kSecond;       // a WebSocket that answers no ping for this long
  Nanos write_timeout = 10 * kSecond;      // a send to a client that does not read
  Nanos push_interval = 250 * kMillisecond;  // the status to every client at least this often
  int send_buffer_bytes = 0;         // the sockets' send buffer; 0: the system's
};

struct WebListen {
  std::string address = "127.0.0.1";  // an IPv4 or IPv6 literal, or "localhost"
  int port = 0;                       // 0: any free port (see WebServer::port())
  std::string token;                  // required of every client when not empty
  WebLimits limits;
};

class WebServer {
 public:
  // Listens and starts the server's thread; nullptr with the reason in `error` when the
  // address cannot be had, or is beyond loopback without a token. Adds a change listener
  // to `hub`, so it must be called before the program reports to the hub. `hub` and
  // `log` outlive the server.
  static std::unique_ptr<WebServer> Start(RemoteHub& hub, const WebListen& listen, LogLimiter& log,
                                          std::string* error);
  // Stops and joins the thread, closing every connection; a client that does not read
  // holds nothing up.
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  int port() const;
  // http://ADDR:PORT/?token=T (no query without a token). ADDR is the listening address;
  // for 0.0.0.0 or :: an address of this host beyond loopback, where it has one.
  std::string PairingUrl() const;
  int clients() const;  // WebSocket clients connected now

  struct Counts {
    std::uint64_t accepted = 0;    // commands handed to the hub
    std::uint64_t over_rate = 0;   // commands over a client's rate, dropped
    std::uint64_t queue_full = 0;  // commands the hub had no room for, dropped
    std::uint64_t malformed = 0;   // bad HTTP, bad frames, messages that are not a command
    std::uint64_t refused = 0;     // requests refused: token, origin, host, too many clients
    std::uint64_t timed_out = 0;   // connections closed for a request, a read or a send not done in time
  };
  Counts counts() const;

  struct Impl;

 private:
  explicit WebServer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace marquee
