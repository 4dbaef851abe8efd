#include "app/remote_control.h"

#include <chrono>
#include <iostream>

#include "host/osc/cidr.h"
#include "host/osc/osc_server.h"
#include "host/web/pairing_token.h"
#include "host/web/web_server.h"

namespace marquee {

namespace {

Nanos SteadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string HostPort(const std::string& address, int port) {
  const bool v6 = address.find(':') != std::string::npos;
  return (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

}  // namespace

RemoteControl::RemoteControl(std::function<Nanos()> clock)
    : hub_(std::move(clock)),
      log_([](const std::string& line) { std::cerr << line << "\n" << std::flush; }, SteadyNow) {}

RemoteControl::~RemoteControl() {
  osc_.reset();
  web_.reset();
  // What became of the commands, once the servers are quiet: for the operator's log.
  const RemoteHub::Outcomes o = hub_.outcomes();
  if (o.submitted + o.dropped > 0) {
    std::cerr << "marquee: the remote's commands: " << o.submitted << " handed in, " << o.carried_out
              << " carried out, " << o.not_for_screen << " not for the screen that was up, "
              << o.dropped << " dropped (too many waited)\n";
  }
}

int RemoteControl::web_port() const { return web_ ? web_->port() : 0; }
int RemoteControl::osc_port() const { return osc_ ? osc_->port() : 0; }

std::unique_ptr<RemoteControl> RemoteControl::Start(
    const HostOptions& options, std::function<Nanos()> clock,
    const std::function<void(RemoteHub&)>& before_listening, std::ostream& messages,
    std::string* error) {
  error->clear();
  if (!options.remote && !options.osc) return nullptr;
  std::unique_ptr<RemoteControl> control(new RemoteControl(std::move(clock)));
  if (before_listening) before_listening(control->hub_);
  if (options.osc) {
    OscListen listen;
    listen.address = options.osc->address;
    listen.port = options.osc->port;
    for (const std::string& text : options.osc_allow) {
      const auto cidr = ParseCidr(text);
      if (!cidr) {
        *error = "--osc-allow needs an address or a network (CIDR) such as 192.168.1.0/24, not '" +
                 text + "'";
        return nullptr;
      }
      listen.allow.push_back(*cidr);
    }
    control->osc_ = OscServer::Start(control->hub_, listen, control->log_, error);
    if (!control->osc_) {
      *error = "OSC cannot listen at " + HostPort(listen.address, listen.port) + ": " + *error;
      return nullptr;
    }
    messages << "marquee: OSC remote control at " << HostPort(listen.address, control->osc_->port())
             << (IsLoopbackAddress(listen.address) ? "" : " (from loopback and --osc-allow senders)")
             << "\n";
  }
  if (options.remote) {
    WebListen listen;
    listen.address = options.remote->address;
    listen.port = options.remote->port;
    const bool beyond_loopback = !IsWebLoopbackAddress(listen.address);
    if (!options.remote_token.empty()) {
      if (!LoadOrCreateToken(options.remote_token, listen.token, error)) {
        *error = "--remote-token " + options.remote_token + ": " + *error;
        return nullptr;
      }
    } else if (beyond_loopback) {
      listen.token = NewPairingToken();
      if (listen.token.empty()) {
        *error = "no random bytes for the pairing token: the remote cannot listen beyond loopback";
        return nullptr;
      }
    }
    control->web_ = WebServer::Start(control->hub_, listen, control->log_, error);
    if (!control->web_) {
      *error = "the remote cannot listen at " + HostPort(listen.address, listen.port) + ": " + *error;
      return nullptr;
    }
    const std::string url = control->web_->PairingUrl();
    if (!listen.token.empty()) control->pairing_url_ = url;
    messages << "marquee: remote control at " << url << "\n";
  }
  messages.flush();
  return control;
}

}  // namespace marquee
