// The network remote as the options ask for it: the hub where the remotes meet the
// program (host/remote/remote_hub.h), the log of what they sent that was dropped, and the
// servers — the phone page's HTTP and WebSocket (--remote) and OSC (--osc). Nothing of
// it runs unless asked for. Beyond loopback the web side needs the pairing token (made
// now, or kept in --remote-token FILE), told once on standard error as a URL.
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/options.h"
#include "host/remote/log_limiter.h"
#include "host/remote/remote_hub.h"
#include "machine/types.h"

namespace marquee {

class OscServer;
class WebServer;

class RemoteControl {
 public:
  // Starts what `options` ask for (nullptr without --remote and --osc, and then with
  // *error empty); nullptr with the reason in *error when a server cannot start. `clock`
  // reads the machine's timeline from any thread (none for virtual time).
  // `before_listening` gets the hub before any server can hand it a command (to set
  // its wake-up). Where the servers listen is told on `messages` (the pairing URL with
  // its token included).
  static std::unique_ptr<RemoteControl> Start(const HostOptions& options,
                                              std::function<Nanos()> clock,
                                              const std::function<void(RemoteHub&)>& before_listening,
                                              std::ostream& messages, std::string* error);
  ~RemoteControl();  // the servers stop first, then the hub goes
  RemoteControl(const RemoteControl&) = delete;
  RemoteControl& operator=(const RemoteControl&) = delete;

  RemoteHub& hub() { return hub_; }
  // The web remote's pairing URL when it needs a token (beyond loopback), else "".
  const std::string& pairing_url() const { return pairing_url_; }
  int web_port() const;
  int osc_port() const;

 private:
  explicit RemoteControl(std::function<Nanos()> clock);

  RemoteHub hub_;
  LogLimiter log_;
  std::string pairing_url_;
  std::unique_ptr<WebServer> web_;
  std::unique_ptr<OscServer> osc_;
};

}  // namespace marquee
