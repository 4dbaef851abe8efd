#include "host/web/web_server.h"

#include <pthread.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/remote/rate_limit.h"
#include "host/web/pairing_token.h"
#include "host/web/phone_page.h"
#include "host/web/web_command.h"
#include "host/web/web_status.h"

namespace marquee {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using ErrorCode = beast::error_code;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;
using Message = std::shared_ptr<const std::string>;

namespace {

// A request's header and body at most; a phone page's requests are a few hundred bytes.
constexpr std::uint32_t kHeaderLimit = 8192;
constexpr std::uint64_t kBodyLimit = 4096;
// Replies (acks) waiting for a client that does not read; more are not sent.
constexpr std::size_t kMaxPendingReplies = 64;

Nanos SteadyNow() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::chrono::nanoseconds Duration(Nanos n) { return std::chrono::nanoseconds(n); }

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return out;
}

std::string_view TargetPath(std::string_view target) { return target.substr(0, target.find('?')); }

// The value of the query's one "token" parameter; none when it is missing or given twice
// (two tokens are a client to refuse, not one to guess about).
std::optional<std::string_view> QueryToken(std::string_view target) {
  const auto mark = target.find('?');
  if (mark == std::string_view::npos) return std::nullopt;
  std::string_view query = target.substr(mark + 1);
  std::optional<std::string_view> found;
  while (true) {
    const auto amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    if (part.substr(0, 6) == "token=") {
      if (found) return std::nullopt;
      found = part.substr(6);
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return found;
}

// The host of a Host header without its port: "[::1]:8080" → "::1", "a:80" → "a".
std::string_view HostName(std::string_view host) {
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    return close == std::string_view::npos ? std::string_view{} : host.substr(1, close - 1);
  }
  const auto colon = host.find(':');
  if (colon != std::string_view::npos && host.find(':', colon + 1) != std::string_view::npos) return {};
  return host.substr(0, colon);
}

// A Host header that may stand in the page's security policy as it is.
bool PlainHost(std::string_view host) {
  if (host.empty() || host.size() > 255) return false;
  for (const char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

// An address of this host beyond loopback for a server on every address, so that the
// pairing URL is one a phone can open; the unspecified address itself when there is none.
std::string OutwardAddress(const net::ip::address& listening) {
  std::string found;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return listening.to_string();
  for (const ifaddrs* a = list; a != nullptr && found.empty(); a = a->ifa_next) {
    if (a->ifa_addr == nullptr || (a->ifa_flags & IFF_UP) == 0 || (a->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if (a->ifa_addr->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    found = net::ip::address_v4(ntohl(in->sin_addr.s_addr)).to_string();
  }
  freeifaddrs(list);
  return found.empty() ? listening.to_string() : found;
}

bool IsWebSocketError(const ErrorCode& ec) {
  return ec.category() == websocket::make_error_code(websocket::error::message_too_big).category();
}

bool IsHttpError(const ErrorCode& ec) {
  return ec.category() == http::make_error_code(http::error::bad_target).category();
}

}  // namespace

class WsSession;
class HttpSession;

// Whether the server still takes the hub's change notes: the hub keeps its listeners for
// its whole life, the server may go first.
struct ListenerLink {
  std::mutex mutex;
  WebServer::Impl* impl = nullptr;
  void Notify();
};

struct WebServer::Impl {
  Impl(RemoteHub& hub_in, LogLimiter& log_in, WebListen listen_in)
      : hub(hub_in), log(log_in), listen(std::move(listen_in)) {}

  void Accept();
  void Tick();
  void PushStatus();
  void Stop();
  void RemoveWs(const WsSession* session);
  void Note(const std::string& what) { log.Note("web remote: " + what); }
  void Run();

  // First, so that it goes last: every socket and timer below is destroyed before it.
  net::io_context ioc{1};
  tcp::acceptor acceptor{ioc};
  net::steady_timer accept_timer{ioc};
  net::steady_timer push_timer{ioc};
  RemoteHub& hub;
  LogLimiter& log;
  const WebListen listen;
  std::string url_address;
  int port = 0;
  std::shared_ptr<ListenerLink> link;
  std::atomic<bool> push_posted{false};

  std::atomic<std::uint64_t> accepted{0};
  std::atomic<std::uint64_t> over_rate{0};
  std::atomic<std::uint64_t> queue_full{0};
  std::atomic<std::uint64_t> malformed{0};
  std::atomic<std::uint64_t> refused{0};
  std::atomic<std::uint64_t> timed_out{0};
  std::atomic<int> ws_clients{0};

  // The loop's thread alone.
  bool stopping = false;
  int http_connections = 0;
  std::vector<std::shared_ptr<WsSession>> ws_sessions;
  std::vector<std::weak_ptr<HttpSession>> http_sessions;
  std::thread thread;
};

void ListenerLink::Notify() {
  const std::lock_guard lock(mutex);
  // One push waits in the loop at most, however often the program changes.
  if (impl == nullptr || impl->push_posted.exchange(true)) return;
  WebServer::Impl* server = impl;
  net::post(server->ioc, [server] {
    server->push_posted = false;
    server->PushStatus();
  });
}

// One WebSocket client: reads its commands, sends it the status and its replies. At most
// one send is under way and one status waits behind it (a newer one replaces it), so a
// client that does not read costs a bounded amount, and is closed when a send has not
// finished in the write timeout.
class WsSession : public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(WebServer::Impl& server, tcp::socket socket)
      : server_(server),
        ws_(std::move(socket)),
        write_timer_(server.ioc),
        rate_(server.listen.limits.commands_per_second, server.listen.limits.command_burst) {}

  void Start(Request request) {
    request_ = std::move(request);
    const WebLimits& limits = server_.listen.limits;
    websocket::stream_base::timeout timeout{};
    timeout.handshake_timeout = Duration(limits.request_timeout);
    timeout.idle_timeout = Duration(limits.idle_timeout);
    timeout.keep_alive_pings = true;
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(timeout);
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(http::field::server, "marquee"); }));
    ws_.read_message_max(limits.message_bytes);
    ws_.async_accept(request_, [self = shared_from_this()](ErrorCode ec) { self->OnAccept(ec); });
  }

  void Push(const Message& status) {
    if (!open_) return;
    pending_status_ = status;
    WriteNext();
  }

  void Close() {
    open_ = false;
    beast::get_lowest_layer(ws_).close();
    write_timer_.cancel();
  }

 private:
  void OnAccept(ErrorCode ec) {
    request_ = {};
    if (ec) {
      if (ec == beast::error::timeout) {
        ++server_.timed_out;
      } else if (IsWebSocketError(ec)) {
        // An upgrade without its key or version: Beast has answered 400.
        ++server_.malformed;
        server_.Note("dropped a malformed WebSocket upgrade (" + ec.message() + ")");
      }
      Finish();
      return;
    }
    open_ = true;
    Read();
    Push(std::make_shared<const std::string>(EncodeWebStatus(server_.hub.Status())));
  }

  void Read() {
    ws_.async_read(buffer_, [self = shared_from_this()](ErrorCode ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(ErrorCode ec) {
    if (ec) {
      if (ec == beast::error::timeout) {
        ++server_.timed_out;
      } else if (open_ && IsWebSocketError(ec) && ec != websocket::error::closed) {
        // Too large, not UTF-8 in a text message, a broken frame: the protocol closes
        // the connection (and Beast has told the client why).
        ++server_.malformed;
        server_.Note("closed a WebSocket client that broke the protocol (" + ec.message() + ")");
      }
      Finish();
      return;
    }
    if (!ws_.got_text()) {
      ++server_.malformed;
      server_.Note("dropped a binary WebSocket message");
    } else {
      const auto data = buffer_.cdata();
      Handle(std::string_view(static_cast<const char*>(data.data()), data.size()));
    }
    buffer_.consume(buffer_.size());
    Read();
  }

  void Handle(std::string_view text) {
    const WebCommandDecode decoded = DecodeWebCommand(text);
    if (!decoded.command) {
      ++server_.malformed;
      server_.Note("dropped a WebSocket message that is not a command (" +
                   std::string(WebCommandErrorName(decoded.error)) + ")");
      if (decoded.id) Reply(EncodeWebDropped(*decoded.id, "invalid"));
      return;
    }
    if (!rate_.Allow(SteadyNow())) {
      ++server_.over_rate;
      server_.Note("dropped commands over a client's rate");
      if (decoded.id) Reply(EncodeWebDropped(*decoded.id, "rate"));
      return;
    }
    if (!server_.hub.Submit(*decoded.command)) {
      ++server_.queue_full;
      server_.Note("dropped a command: too many wait for the program");
      if (decoded.id) Reply(EncodeWebDropped(*decoded.id, "queue"));
      return;
    }
    ++server_.accepted;
    if (decoded.id) Reply(EncodeWebAck(*decoded.id));
  }

  void Reply(std::string text) {
    if (replies_.size() >= kMaxPendingReplies) return;
    replies_.push_back(std::make_shared<const std::string>(std::move(text)));
    WriteNext();
  }

  void WriteNext() {
    if (writing_ || !open_) return;
    if (!replies_.empty()) {
      current_ = std::move(replies_.front());
      replies_.pop_front();
    } else if (pending_status_) {
      current_ = std::move(pending_status_);
      pending_status_.reset();
    } else {
      return;
    }
    writing_ = true;
    write_timer_.expires_after(Duration(server_.listen.limits.write_timeout));
    write_timer_.async_wait([weak = weak_from_this()](ErrorCode ec) {
      const auto self = weak.lock();
      if (ec || !self || !self->writing_ || !self->open_) return;
      ++self->server_.timed_out;
      self->server_.Note("closed a WebSocket client that did not read");
      self->Close();
    });
    ws_.text(true);
    ws_.async_write(net::buffer(*current_),
                    [self = shared_from_this()](ErrorCode ec, std::size_t) { self->OnWrite(ec); });
  }

  void OnWrite(ErrorCode ec) {
    writing_ = false;
    current_.reset();
    write_timer_.cancel();
    if (ec) {
      Finish();
      return;
    }
    WriteNext();
  }

  void Finish() {
    if (finished_) return;
    finished_ = true;
    Close();
    server_.RemoveWs(this);
  }

  WebServer::Impl& server_;
  websocket::stream<beast::tcp_stream> ws_;
  net::steady_timer write_timer_;
  RateLimit rate_;
  Request request_;
  beast::flat_buffer buffer_;
  std::deque<Message> replies_;
  Message pending_status_;
  Message current_;
  bool open_ = false;
  bool writing_ = false;
  bool finished_ = false;
};

// One plain HTTP connection: the page, the status, or the upgrade to a WebSocket.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(WebServer::Impl& server, tcp::socket socket)
      : server_(server), stream_(std::move(socket)), buffer_(kHeaderLimit + kBodyLimit) {}

  void Start() { Read(); }

  void Close() { stream_.close(); }

 private:
  void Read() {
    parser_.emplace();
    parser_->header_limit(kHeaderLimit);
    parser_->body_limit(kBodyLimit);
    stream_.expires_after(Duration(server_.listen.limits.request_timeout));
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](ErrorCode ec, std::size_t) { self->OnRead(ec); });
  }

  void OnRead(ErrorCode ec) {
    if (ec) {
      if (ec == beast::error::timeout) {
        ++server_.timed_out;
      } else if (ec != http::error::end_of_stream && IsHttpError(ec)) {
        ++server_.malformed;
        server_.Note("dropped a malformed HTTP request (" + ec.message() + ")");
      }
      Close();
      Done();
      return;
    }
    Handle(parser_->release());
  }

  void Refuse(http::status status, const Request& request, const std::string& why) {
    ++server_.refused;
    server_.Note("refused a request: " + why);
    Response response{status, request.version()};
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.set(http::field::cache_control, "no-store");
    response.body() = std::string(http::obsolete_reason(status)) + "\n";
    response.keep_alive(false);
    Send(std::move(response));
  }

  void Answer(http::status status, const Request& request, std::string_view text) {
    Response response{status, request.version()};
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.set(http::field::cache_control, "no-store");
    response.body() = std::string(text) + "\n";
    response.keep_alive(request.keep_alive());
    Send(std::move(response));
  }

  void Handle(Request request) {
    const std::string target(request.target());
    const std::string host(request[http::field::host]);
    const WebListen& listen = server_.listen;
    if (!listen.token.empty()) {
      const auto token = QueryToken(target);
      if (!token || !TokenMatches(*token, listen.token)) {
        Refuse(http::status::forbidden, request, "wrong or missing token");
        return;
      }
    } else if (!IsWebLoopbackAddress(HostName(host))) {
      // Loopback without a token: a browser may only come here by a loopback name.
      Refuse(http::status::forbidden, request, "a Host beyond loopback");
      return;
    }
    if (request.method() != http::verb::get) {
      Answer(http::status::method_not_allowed, request, "only GET");
      return;
    }
    const std::string_view path = TargetPath(target);
    if (websocket::is_upgrade(request)) {
      if (path != "/ws") {
        Answer(http::status::not_found, request, "not found");
        return;
      }
      const auto origin = request.find(http::field::origin);
      if (origin != request.end() && (host.empty() || Lower(std::string(origin->value())) != "http://" + Lower(host))) {
        Refuse(http::status::forbidden, request, "a foreign Origin");
        return;
      }
      if (server_.ws_clients.load() >= listen.limits.clients) {
        Refuse(http::status::service_unavailable, request, "too many clients");
        return;
      }
      ++server_.ws_clients;
      auto session = std::make_shared<WsSession>(server_, stream_.release_socket());
      server_.ws_sessions.push_back(session);
      session->Start(std::move(request));
      Done();
      return;
    }
    if (path == "/") {
      Response response{http::status::ok, request.version()};
      response.set(http::field::content_type, "text/html; charset=utf-8");
      std::string policy =
          "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src 'self' data:; "
          "base-uri 'none'; form-action 'none'; frame-ancestors 'none'; connect-src 'self'";
      if (PlainHost(host)) policy += " ws://" + host;
      response.set("Content-Security-Policy", policy);
      SetCommonHeaders(response);
      response.body() = std::string(PhonePage());
      response.keep_alive(request.keep_alive());
      Send(std::move(response));
    } else if (path == "/status") {
      Response response{http::status::ok, request.version()};
      response.set(http::field::content_type, "application/json; charset=utf-8");
      SetCommonHeaders(response);
      response.body() = EncodeWebStatus(server_.hub.Status());
      response.keep_alive(request.keep_alive());
      Send(std::move(response));
    } else if (path == "/ws") {
      Answer(http::status::upgrade_required, request, "a WebSocket upgrade only");
    } else {
      Answer(http::status::not_found, request, "not found");
    }
  }

  static void SetCommonHeaders(Response& response) {
    response.set(http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    // The token is in the page's URL: it must not travel on in a Referer.
    response.set("Referrer-Policy", "no-referrer");
    response.set(http::field::server, "marquee");
  }

  void Send(Response response) {
    response.prepare_payload();
    auto message = std::make_shared<Response>(std::move(response));
    stream_.expires_after(Duration(server_.listen.limits.request_timeout));
    http::async_write(stream_, *message, [self = shared_from_this(), message](ErrorCode ec, std::size_t) {
      if (ec) {
        if (ec == beast::error::timeout) ++self->server_.timed_out;
        self->Close();
        self->Done();
        return;
      }
      if (message->need_eof()) {
        ErrorCode ignored;
        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        self->Close();
        self->Done();
        return;
      }
      self->Read();
    });
  }

  void Done() {
    if (done_) return;
    done_ = true;
    --server_.http_connections;
  }

  WebServer::Impl& server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  bool done_ = false;
};

void WebServer::Impl::Accept() {
  acceptor.async_accept([this](ErrorCode ec, tcp::socket socket) {
    if (stopping) return;
    if (ec) {
      // Out of descriptors, say: try again in a moment rather than spin.
      Note("cannot accept a connection (" + ec.message() + ")");
      accept_timer.expires_after(std::chrono::milliseconds(100));
      accept_timer.async_wait([this](ErrorCode wait_ec) {
        if (!wait_ec && !stopping) Accept();
      });
      return;
    }
    if (http_connections >= listen.limits.http_connections) {
      ++refused;
      Note("refused a connection: too many at once");
      ErrorCode ignored;
      socket.close(ignored);
    } else {
      ErrorCode ignored;
      // Small messages go out at once: with Nagle's algorithm a status sent while the one
      // before is unacknowledged waits for the client's delayed acknowledgement (40 ms).
      socket.set_option(tcp::no_delay(true), ignored);
      if (listen.limits.send_buffer_bytes > 0) {
        socket.set_option(net::socket_base::send_buffer_size(listen.limits.send_buffer_bytes), ignored);
      }
      ++http_connections;
      auto session = std::make_shared<HttpSession>(*this, std::move(socket));
      std::erase_if(http_sessions, [](const auto& weak) { return weak.expired(); });
      http_sessions.push_back(session);
      session->Start();
    }
    Accept();
  });
}

void WebServer::Impl::Tick() {
  push_timer.expires_after(Duration(listen.limits.push_interval));
  push_timer.async_wait([this](ErrorCode ec) {
    if (ec || stopping) return;
    PushStatus();
    Tick();
  });
}

void WebServer::Impl::PushStatus() {
  if (stopping || ws_sessions.empty()) return;
  // Made once for every client.
  const auto status = std::make_shared<const std::string>(EncodeWebStatus(hub.Status()));
  for (const auto& session : std::vector(ws_sessions)) session->Push(status);
}

void WebServer::Impl::RemoveWs(const WsSession* session) {
  const auto before = ws_sessions.size();
  std::erase_if(ws_sessions, [session](const auto& held) { return held.get() == session; });
  if (ws_sessions.size() != before) --ws_clients;
}

void WebServer::Impl::Stop() {
  stopping = true;
  ErrorCode ignored;
  acceptor.close(ignored);
  accept_timer.cancel();
  push_timer.cancel();
  for (const auto& session : std::vector(ws_sessions)) session->Close();
  for (const auto& weak : http_sessions) {
    if (const auto session = weak.lock()) session->Close();
  }
  http_sessions.clear();
}

void WebServer::Impl::Run() {
  // A handler that throws (an allocation that fails) ends that handler, not the server.
  while (true) {
    try {
      ioc.run();
      return;
    } catch (const std::exception& e) {
      Note(std::string("an error in the server's loop (") + e.what() + ")");
    }
  }
}

std::unique_ptr<WebServer> WebServer::Start(RemoteHub& hub, const WebListen& listen, LogLimiter& log,
                                            std::string* error) {
  auto fail = [&](const std::string& what) -> std::unique_ptr<WebServer> {
    if (error) *error = what;
    return nullptr;
  };
  const std::string address_text = Lower(listen.address) == "localhost" ? "127.0.0.1" : listen.address;
  ErrorCode ec;
  const auto address = net::ip::make_address(address_text, ec);
  if (ec) return fail("the web remote's address is not an IP address: " + listen.address);
  if (listen.port < 0 || listen.port > 65535) return fail("the web remote's port is out of range");
  if (!address.is_loopback() && listen.token.empty()) {
    return fail("the web remote needs a pairing token to listen beyond loopback");
  }
  if (!listen.token.empty() && !IsPairingToken(listen.token)) return fail("the web remote's token is not a token");

  auto impl = std::make_unique<Impl>(hub, log, listen);
  const tcp::endpoint endpoint(address, static_cast<unsigned short>(listen.port));
  const std::string where = address_text + " port " + std::to_string(listen.port);
  impl->acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl->acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) impl->acceptor.bind(endpoint, ec);
  if (!ec) impl->acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) return fail("the web remote cannot listen on " + where + ": " + ec.message());
  impl->port = impl->acceptor.local_endpoint().port();
  impl->url_address = address.is_unspecified() ? OutwardAddress(address) : address.to_string();

  impl->link = std::make_shared<ListenerLink>();
  impl->link->impl = impl.get();
  hub.AddChangeListener([link = impl->link] { link->Notify(); });

  impl->Accept();
  impl->Tick();
  Impl* raw = impl.get();
  impl->thread = std::thread([raw] {
    // Named, so that its processor time can be told apart (top -H, /proc/PID/task).
    pthread_setname_np(pthread_self(), "marquee-web");
    raw->Run();
  });
  return std::unique_ptr<WebServer>(new WebServer(std::move(impl)));
}

WebServer::WebServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebServer::~WebServer() {
  {
    const std::lock_guard lock(impl_->link->mutex);
    impl_->link->impl = nullptr;
  }
  Impl* raw = impl_.get();
  net::post(impl_->ioc, [raw] { raw->Stop(); });
  impl_->thread.join();
}

int WebServer::port() const { return impl_->port; }

std::string WebServer::PairingUrl() const {
  std::string host = impl_->url_address;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  std::string url = "http://" + host + ":" + std::to_string(impl_->port) + "/";
  if (!impl_->listen.token.empty()) url += "?token=" + impl_->listen.token;
  return url;
}

int WebServer::clients() const { return impl_->ws_clients.load(); }

WebServer::Counts WebServer::counts() const {
  Counts counts;
  counts.accepted = impl_->accepted.load();
  counts.over_rate = impl_->over_rate.load();
  counts.queue_full = impl_->queue_full.load();
  counts.malformed = impl_->malformed.load();
  counts.refused = impl_->refused.load();
  counts.timed_out = impl_->timed_out.load();
  return counts;
}

}  // namespace marquee
