#include "host/osc/osc_server.h"

#include <pthread.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <system_error>

#include "host/osc/osc_decode.h"

namespace marquee {

// The server reads its own socket and hands liblo the bytes (lo_message_deserialise),
// rather than running an lo_server or lo_server_thread: so the sender is judged by its
// socket address before a byte of its datagram is parsed, a datagram's length is known
// before it is read (MSG_TRUNC), nothing a sender sends reaches standard error but
// through the log limiter (liblo's server reports every bad packet on its own), and no
// address pattern a sender writes ("/marquee/*") fans out to several commands. The loop
// polls the socket and a wake, so that a change of the status or the stop ends its wait
// at once.
//
// The wake: an eventfd the hub's listener writes to, closed under the lock when the
// server goes, so that a listener called after that does nothing.
struct OscServer::Wake {
  std::mutex mutex;
  int fd = -1;

  void Notify() {
    const std::lock_guard lock(mutex);
    if (fd < 0) return;
    const std::uint64_t one = 1;
    // Non-blocking: a counter already at its limit is awake enough.
    [[maybe_unused]] const ssize_t n = write(fd, &one, sizeof one);
  }
  void Clear() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(fd, &count, sizeof count);
  }
  void Close() {
    const std::lock_guard lock(mutex);
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

namespace {

Nanos SteadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

std::unique_ptr<OscServer> OscServer::Start(RemoteHub& hub, const OscListen& listen,
                                            LogLimiter& log, std::string* error) {
  if (listen.port < 0 || listen.port > 65535) {
    SetError(error, "OSC port " + std::to_string(listen.port) + " is out of range (0..65535)");
    return nullptr;
  }
  const std::string address = listen.address == "localhost" ? "127.0.0.1" : listen.address;
  sockaddr_storage bind_address{};
  socklen_t bind_length = 0;
  sockaddr_in in{};
  sockaddr_in6 in6{};
  if (inet_pton(AF_INET, address.c_str(), &in.sin_addr) == 1) {
    in.sin_family = AF_INET;
    in.sin_port = htons(static_cast<std::uint16_t>(listen.port));
    std::memcpy(&bind_address, &in, sizeof in);
    bind_length = sizeof in;
  } else if (inet_pton(AF_INET6, address.c_str(), &in6.sin6_addr) == 1) {
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons(static_cast<std::uint16_t>(listen.port));
    std::memcpy(&bind_address, &in6, sizeof in6);
    bind_length = sizeof in6;
  } else {
    SetError(error, "OSC address '" + listen.address + "' is not a numeric IPv4 or IPv6 address");
    return nullptr;
  }

  const int socket_fd = socket(bind_address.ss_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_fd < 0) {
    SetError(error, std::string("OSC socket: ") + std::strerror(errno));
    return nullptr;
  }
  if (bind(socket_fd, reinterpret_cast<const sockaddr*>(&bind_address), bind_length) != 0) {
    SetError(error, "OSC cannot listen on " + listen.address + ":" + std::to_string(listen.port) +
                        ": " + std::strerror(errno));
    close(socket_fd);
    return nullptr;
  }
  sockaddr_storage bound{};
  socklen_t bound_length = sizeof bound;
  int port = listen.port;
  if (getsockname(socket_fd, reinterpret_cast<sockaddr*>(&bound), &bound_length) == 0) {
    if (bound.ss_family == AF_INET) {
      std::memcpy(&in, &bound, sizeof in);
      port = ntohs(in.sin_port);
    } else if (bound.ss_family == AF_INET6) {
      std::memcpy(&in6, &bound, sizeof in6);
      port = ntohs(in6.sin6_port);
    }
  }
  auto wake = std::make_shared<Wake>();
  wake->fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wake->fd < 0) {
    SetError(error, std::string("OSC eventfd: ") + std::strerror(errno));
    close(socket_fd);
    return nullptr;
  }
  std::unique_ptr<OscServer> server(new OscServer(hub, listen, log, socket_fd, wake, port));
  // The listener keeps the wake alive, not the server: after the server is gone it finds
  // the wake closed.
  hub.AddChangeListener([wake] { wake->Notify(); });
  try {
    server->thread_ = std::thread([s = server.get()] {
      // Named, so that its processor time can be told apart (top -H, /proc/PID/task).
      pthread_setname_np(pthread_self(), "marquee-osc");
      s->Run();
    });
  } catch (const std::system_error& e) {
    SetError(error, std::string("OSC thread: ") + e.what());
    return nullptr;  // the destructor closes what is open; no thread to join
  }
  return server;
}

OscServer::OscServer(RemoteHub& hub, const OscListen& listen, LogLimiter& log, int socket,
                     std::shared_ptr<Wake> wake, int port)
    : hub_(hub), handler_(hub, listen.allow, log), socket_(socket), wake_(std::move(wake)), port_(port) {}

OscServer::~OscServer() {
  stop_.store(true);
  wake_->Notify();
  if (thread_.joinable()) thread_.join();
  wake_->Close();
  close(socket_);
}

void OscServer::Send(std::vector<OscOutgoing>& out) {
  for (const OscOutgoing& message : out) {
    if (message.bytes.empty()) continue;
    // Never waits: a peer whose buffer is full, or gone, loses this status and no more.
    [[maybe_unused]] const ssize_t n =
        sendto(socket_, message.bytes.data(), message.bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&message.to.address), message.to.length);
  }
  out.clear();
}

void OscServer::Run() {
  // One byte more than the largest datagram taken, so that a longer one shows as longer.
  std::vector<std::uint8_t> buffer(kMaxOscPacket + 1);
  std::vector<OscOutgoing> out;
  std::uint64_t pushed_serial = hub_.serial();
  Nanos last_push = 0;
  Nanos next_tick = SteadyNow() + kPushInterval;
  // A socket's worth at most in one round, so that the pushes keep their pace under a flood.
  constexpr int kDatagramsPerRound = 64;

  while (!stop_.load()) {
    Nanos now = SteadyNow();
    const bool subscribed = handler_.HasSubscribers(now);
    const bool changed = subscribed && hub_.serial() != pushed_serial;
    int timeout_ms = -1;  // nobody subscribed: nothing to do until a datagram or the stop
    if (subscribed) {
      Nanos until = next_tick;
      if (changed) until = std::min(until, last_push + kMinChangeGap);
      timeout_ms = static_cast<int>(std::clamp<Nanos>((until - now + kMillisecond - 1) / kMillisecond, 0, 1000));
    }
    pollfd fds[2] = {{socket_, POLLIN, 0}, {wake_->fd, POLLIN, 0}};
    if (poll(fds, 2, timeout_ms) < 0 && errno != EINTR) break;
    if (stop_.load()) break;
    if (fds[1].revents & POLLIN) wake_->Clear();

    now = SteadyNow();
    // An error pending on the socket is cleared by the read that reports it.
    if (fds[0].revents & (POLLIN | POLLERR)) {
      for (int i = 0; i < kDatagramsPerRound; ++i) {
        OscPeer from;
        from.length = sizeof from.address;
        // MSG_TRUNC: the datagram's whole length, however much of it fit.
        const ssize_t n = recvfrom(socket_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC,
                                   reinterpret_cast<sockaddr*>(&from.address), &from.length);
        if (n < 0) break;  // EAGAIN: read all there was
        const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(n), buffer.size());
        handler_.Datagram(buffer.data(), size, from, now, out);
      }
      Send(out);
    }

    if (handler_.HasSubscribers(now)) {
      const std::uint64_t serial = hub_.serial();
      const bool due_change = serial != pushed_serial && now >= last_push + kMinChangeGap;
      if (due_change || now >= next_tick) {
        handler_.Push(now, out);
        Send(out);
        pushed_serial = serial;
        last_push = now;
        if (now >= next_tick) next_tick = now + kPushInterval;
      }
    } else {
      pushed_serial = hub_.serial();
      next_tick = now + kPushInterval;
    }
  }
}

}  // namespace marquee
