// OSC datagrams as outside input: any bytes through liblo's reader and the decoder, then
// through the whole handling of a datagram (sender, rate, decoding, the hub, answers),
// and as a network on the command line.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "host/osc/cidr.h"
#include "host/osc/osc_decode.h"
#include "host/osc/osc_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace marquee;
  const OscDecoded decoded = DecodeOscPacket(data, size);
  if (const auto* request = std::get_if<OscRequest>(&decoded)) {
    const RemoteCommand& c = request->command;
    if (c.kind == RemoteCommandKind::Delay && request->kind == OscRequestKind::Command) {
      if (c.delay < kRemoteFastestDelay || c.delay > kRemoteSlowestDelay) __builtin_trap();
    } else if (c.delay != 0) {
      __builtin_trap();
    }
  }

  LogLimiter log([](const std::string&) {}, [] { return Nanos{0}; });
  RemoteHub hub;
  OscHandler handler(hub, {*ParseCidr("10.0.0.0/8")}, log);
  OscPeer peer;
  sockaddr_in in{};
  in.sin_family = AF_INET;
  in.sin_port = htons(9000);
  in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::memcpy(&peer.address, &in, sizeof in);
  peer.length = sizeof in;
  std::vector<OscOutgoing> out;
  handler.Datagram(data, size, peer, 0, out);
  handler.Push(0, out);
  for (const OscOutgoing& o : out) {
    if (o.bytes.empty()) __builtin_trap();
  }

  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto network = ParseCidr(text)) {
    if (network->prefix < 0 || network->prefix > (network->v6 ? 128 : 32)) __builtin_trap();
    if (!Contains(*network, reinterpret_cast<const sockaddr*>(&in)) && network->prefix == 0 && !network->v6) {
      __builtin_trap();
    }
  }
  IsLoopbackAddress(text);
  return 0;
}
