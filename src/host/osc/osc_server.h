// Remote control by OSC over UDP, for show-control panels: a thread of its own reads the
// datagrams, hands the operator's commands to the hub and answers status requests to
// the sender. It never waits on the program or the window (the hub's calls are short
// locks), and every send is a non-blocking UDP send, so a dead or slow peer stalls
// nothing: a status that does not fit the socket's buffer is dropped.
//
// The address space, the arguments and the drops: osc_decode.h and osc_handler.h; the
// status's arguments: osc_status.h; the senders' limits: osc_peers.h.
//
// Usage (main):
//   OscListen listen;                 // 127.0.0.1, any free port, loopback senders only
//   listen.port = 9000;
//   listen.allow.push_back(*ParseCidr("192.168.1.0/24"));
//   std::string error;
//   auto server = OscServer::Start(hub, listen, log, &error);   // null: see error
//   ...
//   server.reset();                   // stops and joins its thread
//
// The hub must outlive the server; the server must be started before the program and
// the window run (it adds a change listener to the hub), and it may be destroyed at any
// time (the listener then does nothing).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/osc/cidr.h"
#include "host/osc/osc_handler.h"
#include "host/remote/log_limiter.h"
#include "host/remote/remote_hub.h"

namespace marquee {

struct OscListen {
  // A numeric IPv4 or IPv6 address ("0.0.0.0" or "::" for every interface), or
  // "localhost".
  std::string address = "127.0.0.1";
  int port = 0;  // 0: any free port (see OscServer::port())
  // Senders taken besides loopback's.
  std::vector<Cidr> allow;
};

class OscServer {
 public:
  using Counts = OscCounts;

  // The pushes' pace while anyone subscribes, and the least time between two pushes
  // made by changes (a scrolling display changes at every step).
  static constexpr Nanos kPushInterval = 500 * kMillisecond;
  static constexpr Nanos kMinChangeGap = 20 * kMillisecond;

  // Binds the socket and starts the thread; null with `error` set (when given) when the
  // address is not numeric, the port out of range or taken, or no thread could start.
  static std::unique_ptr<OscServer> Start(RemoteHub& hub, const OscListen& listen,
                                          LogLimiter& log, std::string* error);
  ~OscServer();  // stops and joins its thread promptly
  OscServer(const OscServer&) = delete;
  OscServer& operator=(const OscServer&) = delete;

  int port() const { return port_; }  // the bound port
  Counts counts() const { return handler_.counts(); }

  struct Wake;  // the thread's wake-up, shared with the hub's change listener

 private:
  OscServer(RemoteHub& hub, const OscListen& listen, LogLimiter& log, int socket,
            std::shared_ptr<Wake> wake, int port);
  void Run();
  void Send(std::vector<OscOutgoing>& out);

  RemoteHub& hub_;
  OscHandler handler_;
  const int socket_;
  const std::shared_ptr<Wake> wake_;
  const int port_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace marquee
