// Datagrams into requests: every address and argument the server takes, and what a
// sender may get wrong or send on purpose.
#include "host/osc/osc_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "host/osc/osc_status.h"
#include "osc_bytes.h"

namespace marquee {
namespace {

using osc_test::Bytes;
using osc_test::Message;
using osc_test::Raw;

OscDecoded Command(RemoteCommandKind kind, int delay = 0) {
  OscRequest request;
  request.command = {kind, delay};
  return request;
}

OscDecoded Request(OscRequestKind kind) {
  OscRequest request;
  request.kind = kind;
  return request;
}

std::string Describe(const OscDecoded& decoded) {
  if (const auto* drop = std::get_if<OscDrop>(&decoded)) return "drop " + std::to_string(static_cast<int>(*drop));
  const auto& r = std::get<OscRequest>(decoded);
  return "request " + std::to_string(static_cast<int>(r.kind)) + " command " +
         std::string(RemoteCommandName(r.command.kind)) + " " + std::to_string(r.command.delay);
}

TEST(OscDecode, EveryCommandHasItsAddress) {
  for (const RemoteCommandKind kind : kAllRemoteCommands) {
    if (kind == RemoteCommandKind::Delay) continue;
    const std::string path = "/marquee/" + std::string(RemoteCommandName(kind));
    SCOPED_TRACE(path);
    const Bytes bytes = Message(path);
    EXPECT_EQ(Describe(DecodeOscPacket(bytes.data(), bytes.size())), Describe(Command(kind)));
  }
}

TEST(OscDecode, ArgumentsAsPanelsSendThem) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Bytes bytes;
    OscDecoded expected;
  };
  const Case cases[] = {
      // A button's press as 1, 1.0 or True acts; its release as 0, 0.0 or False does nothing.
      {"go i 1", Message("/marquee/go", [](lo_message m) { lo_message_add_int32(m, 1); }),
       Command(RemoteCommandKind::Go)},
      {"pause f 1", Message("/marquee/pause", [](lo_message m) { lo_message_add_float(m, 1.0f); }),
       Command(RemoteCommandKind::Pause)},
      {"next T", Message("/marquee/next", [](lo_message m) { lo_message_add_true(m); }),
       Command(RemoteCommandKind::Next)},
      {"faster h 5", Message("/marquee/faster", [](lo_message m) { lo_message_add_int64(m, 5); }),
       Command(RemoteCommandKind::Faster)},
      {"go i 0", Message("/marquee/go", [](lo_message m) { lo_message_add_int32(m, 0); }), OscDrop::Released},
      {"go f 0", Message("/marquee/go", [](lo_message m) { lo_message_add_float(m, 0.0f); }), OscDrop::Released},
      {"go d 0", Message("/marquee/go", [](lo_message m) { lo_message_add_double(m, 0.0); }), OscDrop::Released},
      {"go F", Message("/marquee/go", [](lo_message m) { lo_message_add_false(m); }), OscDrop::Released},
      {"status", Message("/marquee/status"), Request(OscRequestKind::Status)},
      {"subscribe i 1", Message("/marquee/subscribe", [](lo_message m) { lo_message_add_int32(m, 1); }),
       Request(OscRequestKind::Subscribe)},
      {"unsubscribe", Message("/marquee/unsubscribe"), Request(OscRequestKind::Unsubscribe)},
      // The delay: an int32 as asked, floats and the rest rounded, its range inclusive.
      {"delay i 45", Message("/marquee/delay", [](lo_message m) { lo_message_add_int32(m, 45); }),
       Command(RemoteCommandKind::Delay, 45)},
      {"delay i 0", Message("/marquee/delay", [](lo_message m) { lo_message_add_int32(m, 0); }),
       Command(RemoteCommandKind::Delay, 0)},
      {"delay i 70", Message("/marquee/delay", [](lo_message m) { lo_message_add_int32(m, 70); }),
       Command(RemoteCommandKind::Delay, 70)},
      {"delay f 44.6", Message("/marquee/delay", [](lo_message m) { lo_message_add_float(m, 44.6f); }),
       Command(RemoteCommandKind::Delay, 45)},
      {"delay f 70.4", Message("/marquee/delay", [](lo_message m) { lo_message_add_float(m, 70.4f); }),
       Command(RemoteCommandKind::Delay, 70)},
      {"delay f -0.4", Message("/marquee/delay", [](lo_message m) { lo_message_add_float(m, -0.4f); }),
       Command(RemoteCommandKind::Delay, 0)},
      {"delay d 30", Message("/marquee/delay", [](lo_message m) { lo_message_add_double(m, 30.0); }),
       Command(RemoteCommandKind::Delay, 30)},
      {"delay h 12", Message("/marquee/delay", [](lo_message m) { lo_message_add_int64(m, 12); }),
       Command(RemoteCommandKind::Delay, 12)},
      {"delay i 71", Message("/marquee/delay", [](lo_message m) { lo_message_add_int32(m, 71); }),
       OscDrop::WrongArguments},
      {"delay i -1", Message("/marquee/delay", [](lo_message m) { lo_message_add_int32(m, -1); }),
       OscDrop::WrongArguments},
      {"delay f 70.6", Message("/marquee/delay", [](lo_message m) { lo_message_add_float(m, 70.6f); }),
       OscDrop::WrongArguments},
      {"delay i min", Message("/marquee/delay", [](lo_message m) { lo_message_add_int32(m, INT32_MIN); }),
       OscDrop::WrongArguments},
      {"delay h huge", Message("/marquee/delay", [](lo_message m) { lo_message_add_int64(m, INT64_MAX); }),
       OscDrop::WrongArguments},
      {"delay f nan", Message("/marquee/delay", [nan](lo_message m) { lo_message_add_float(m, nan); }),
       OscDrop::WrongArguments},
      {"delay f inf", Message("/marquee/delay", [inf](lo_message m) { lo_message_add_float(m, inf); }),
       OscDrop::WrongArguments},
      {"delay none", Message("/marquee/delay"), OscDrop::WrongArguments},
      {"delay s 45", Message("/marquee/delay", [](lo_message m) { lo_message_add_string(m, "45"); }),
       OscDrop::WrongArguments},
      {"delay T", Message("/marquee/delay", [](lo_message m) { lo_message_add_true(m); }),
       OscDrop::WrongArguments},
      {"delay i i", Message("/marquee/delay", [](lo_message m) { lo_message_add_int32(m, 4); lo_message_add_int32(m, 5); }),
       OscDrop::WrongArguments},
      // What a button never sends.
      {"go s", Message("/marquee/go", [](lo_message m) { lo_message_add_string(m, "1"); }), OscDrop::WrongArguments},
      {"go i i", Message("/marquee/go", [](lo_message m) { lo_message_add_int32(m, 1); lo_message_add_int32(m, 1); }),
       OscDrop::WrongArguments},
      {"go f nan", Message("/marquee/go", [nan](lo_message m) { lo_message_add_float(m, nan); }),
       OscDrop::WrongArguments},
      {"go N", Message("/marquee/go", [](lo_message m) { lo_message_add_nil(m); }), OscDrop::WrongArguments},
      {"go I", Message("/marquee/go", [](lo_message m) { lo_message_add_infinitum(m); }), OscDrop::WrongArguments},
      {"go c", Message("/marquee/go", [](lo_message m) { lo_message_add_char(m, 'x'); }), OscDrop::WrongArguments},
      {"go b", Message("/marquee/go", [](lo_message m) {
         lo_blob blob = lo_blob_new(4, "abcd");
         lo_message_add_blob(m, blob);
         lo_blob_free(blob);
       }), OscDrop::WrongArguments},
      {"status s", Message("/marquee/status", [](lo_message m) { lo_message_add_string(m, "all"); }),
       OscDrop::WrongArguments},
      // Addresses are exact: no case folding, no patterns, nothing outside /marquee/.
      {"Go", Message("/marquee/Go"), OscDrop::UnknownAddress},
      {"gox", Message("/marquee/gox"), OscDrop::UnknownAddress},
      {"go/", Message("/marquee/go/"), OscDrop::UnknownAddress},
      {"go/more", Message("/marquee/go/more"), OscDrop::UnknownAddress},
      {"pattern", Message("/marquee/*"), OscDrop::UnknownAddress},
      {"prefix alone", Message("/marquee/"), OscDrop::UnknownAddress},
      {"no slash", Message("/marquee"), OscDrop::UnknownAddress},
      {"other tree", Message("/other/go"), OscDrop::UnknownAddress},
      {"root", Message("/"), OscDrop::UnknownAddress},
      {"double slash", Message("//marquee/go"), OscDrop::UnknownAddress},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Describe(DecodeOscPacket(c.bytes.data(), c.bytes.size())), Describe(c.expected));
  }
}

TEST(OscDecode, BytesThatAreNoMessageAreDropped) {
  Bytes oversize = Message("/marquee/go");
  oversize.resize(kMaxOscPacket + 4, 0);
  Bytes bundle;
  {
    lo_timetag now = {0, 1};
    lo_bundle b = lo_bundle_new(now);
    lo_message m = lo_message_new();
    lo_bundle_add_message(b, "/marquee/go", m);
    std::size_t size = lo_bundle_length(b);
    bundle.resize(size);
    lo_bundle_serialise(b, bundle.data(), &size);
    lo_bundle_free_recursive(b);
  }
  Bytes truncated_arg = Message("/marquee/delay", [](lo_message m) { lo_message_add_int32(m, 45); });
  truncated_arg.resize(truncated_arg.size() - 4);
  Bytes unpadded = Message("/marquee/go");
  unpadded.pop_back();
  const Bytes go = Message("/marquee/go");
  struct Case {
    const char* what;
    Bytes bytes;
    OscDrop expected;
  };
  const Case cases[] = {
      {"empty", {}, OscDrop::NotOsc},
      {"three bytes", Raw("/ma"), OscDrop::NotOsc},
      {"address without terminator", Raw("/marquee/go!"), OscDrop::NotOsc},
      {"no type tags", Raw(std::string("/marquee/go\0", 12)), OscDrop::NotOsc},
      {"unpadded", unpadded, OscDrop::NotOsc},
      {"type tags without their comma", Raw(std::string("/marquee/go\0i\0\0\0\0\0\0\1", 20)), OscDrop::NotOsc},
      {"an int promised, none there", truncated_arg, OscDrop::NotOsc},
      {"unknown type tag", Raw(std::string("/marquee/go\0,Z\0\0\0\0\0\1", 20)), OscDrop::NotOsc},
      {"string without terminator", Raw(std::string("/marquee/go\0,s\0\0abcd", 20)), OscDrop::NotOsc},
      {"blob longer than the packet", Raw(std::string("/marquee/go\0,b\0\0\x7f\xff\xff\xf0", 20)), OscDrop::NotOsc},
      {"longer than taken", oversize, OscDrop::NotOsc},
      {"random", Raw("\x91\x03\xff\x00\x12\x7e\x80\x01"), OscDrop::NotOsc},
      {"bundle", bundle, OscDrop::Bundle},
      {"bundle header alone", Raw(std::string("#bundle\0", 8)), OscDrop::Bundle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Describe(DecodeOscPacket(c.bytes.data(), c.bytes.size())), Describe(c.expected));
  }
  // A size past the end of the bytes given is refused before anything is read.
  EXPECT_EQ(Describe(DecodeOscPacket(go.data(), kMaxOscPacket + 1)), Describe(OscDrop::NotOsc));
  EXPECT_EQ(Describe(DecodeOscPacket(nullptr, 8)), Describe(OscDrop::NotOsc));
}

TEST(OscStatus, TheStatusReadsBackWithItsTypesInOrder) {
  RemoteStatus status;
  status.screen = "display";
  status.state = "scrolling";
  status.showing = true;
  status.paused = false;
  status.countdown = 3;
  status.direction = -1;
  status.delay = 31;
  status.lines_per_minute = 49;
  status.words_per_minute = 160;
  status.elapsed_ms = std::int64_t{5} << 32;  // beyond 32 bits: the most there is
  status.left_ms = 296000;
  status.elapsed_text = "0:01:23";
  status.left_text = "4:56";
  status.marker_line = 12;
  status.marker_text = "Gr\xc3\xbc\xc3\x9f dich";
  status.section = 2;
  status.script = std::string("TALK\0.T22", 9);  // an OSC string ends at its first NUL
  status.aids = true;

  Bytes bytes = EncodeOscStatus(status);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), kOscStatusAddress);
  int result = 0;
  lo_message m = lo_message_deserialise(bytes.data(), bytes.size(), &result);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::string(lo_message_get_types(m)), kOscStatusTypes);
  lo_arg** a = lo_message_get_argv(m);
  EXPECT_EQ(osc_test::String(a[0]), "display");
  EXPECT_EQ(osc_test::String(a[1]), "scrolling");
  EXPECT_EQ(osc_test::Int32(a[2]), 1);
  EXPECT_EQ(osc_test::Int32(a[3]), 0);
  EXPECT_EQ(osc_test::Int32(a[4]), 3);
  EXPECT_EQ(osc_test::Int32(a[5]), -1);
  EXPECT_EQ(osc_test::Int32(a[6]), 31);
  EXPECT_EQ(osc_test::Int32(a[7]), 49);
  EXPECT_EQ(osc_test::Int32(a[8]), 160);
  EXPECT_EQ(osc_test::Int32(a[9]), INT32_MAX);
  EXPECT_EQ(osc_test::Int32(a[10]), 296000);
  EXPECT_EQ(osc_test::String(a[11]), "0:01:23");
  EXPECT_EQ(osc_test::String(a[12]), "4:56");
  EXPECT_EQ(osc_test::Int32(a[13]), 12);
  EXPECT_EQ(osc_test::String(a[14]), "Gr\xc3\xbc\xc3\x9f dich");
  EXPECT_EQ(osc_test::Int32(a[15]), 2);
  EXPECT_EQ(osc_test::String(a[16]), "TALK");
  EXPECT_EQ(osc_test::Int32(a[17]), 1);
  lo_message_free(m);

  // The answer is itself no command: a server that hears its own status drops it.
  EXPECT_EQ(Describe(DecodeOscPacket(bytes.data(), bytes.size())), Describe(OscDrop::WrongArguments));
}

}  // namespace
}  // namespace marquee
