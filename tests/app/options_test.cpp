#include "app/options.h"

#include <gtest/gtest.h>

namespace marquee {
namespace {

TEST(HostOptions, FrontEndOptionsAreTakenOutAndTheRestFormsTheTail) {
  std::string error;
  auto o = ParseHostOptions({"/f", "--adapter", "cga", "script", "--no-mouse", "--drive=a=/tmp/x",
                             "--drive", "D=/srv", "v"},
                            &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->command_tail, "/f script v");
  EXPECT_EQ(o->adapter, AdapterKind::Cga);
  EXPECT_FALSE(o->mouse);
  ASSERT_EQ(o->drives.size(), 2u);
  EXPECT_EQ(o->drives[0].letter, 'A');
  EXPECT_EQ(o->drives[0].host_dir, "/tmp/x");
  EXPECT_EQ(o->drives[1].letter, 'D');

  o = ParseHostOptions({"--open", "news.t22", "--to-text=old.t22", "e"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->open, "news.t22");
  EXPECT_EQ(o->to_text, "old.t22");
  EXPECT_EQ(o->command_tail, "e");

  o = ParseHostOptions({"--headless", "--script", "s", "--dump-dir=out", "--scale", "2", "--fullscreen"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->script, "s");
  EXPECT_EQ(o->dump_dir, "out");
  EXPECT_EQ(o->scale, 2);
  EXPECT_TRUE(o->fullscreen);
  EXPECT_EQ(o->command_tail, "");
  EXPECT_EQ(o->monitor, 0);
  EXPECT_EQ(o->operator_orientation, Orientation::Upright);
  EXPECT_EQ(o->talent_monitor, 0);
  EXPECT_FALSE(o->reading_aids);
  EXPECT_EQ(o->renderer, WindowRenderer::Auto);
  EXPECT_FALSE(o->countdown) << "SETUP.DAT's countdown holds unless told";

  for (const auto& [text, seconds] : {std::pair{"0", 0}, std::pair{"5", 5}, std::pair{"60", 60}}) {
    o = ParseHostOptions({"--countdown", text}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->countdown, seconds);
  }

  const std::pair<const char*, WindowRenderer> renderers[] = {{"auto", WindowRenderer::Auto},
                                                              {"gpu", WindowRenderer::Gpu},
                                                              {"software", WindowRenderer::Software},
                                                              {"surface", WindowRenderer::Surface}};
  for (const auto& [name, renderer] : renderers) {
    o = ParseHostOptions({"--renderer", name}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->renderer, renderer) << name;
  }

  o = ParseHostOptions({"--monitor", "2", "--flip-vertical", "--reading-aids", "J"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->monitor, 2);
  EXPECT_EQ(o->operator_orientation, Orientation::Flipped);
  EXPECT_TRUE(o->reading_aids);
  EXPECT_EQ(o->command_tail, "J");

  // Each output's orientation, and the talent's output: a window, or headless pictures.
  o = ParseHostOptions({"--talent-monitor", "2", "--operator-orientation", "turn", "--talent-orientation=mirror",
                        "--talent-marker", "--talent-frame-log", "t.log"},
                       &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->talent_monitor, 2);
  EXPECT_EQ(o->operator_orientation, Orientation::Turned);
  EXPECT_EQ(o->talent_orientation, Orientation::Mirrored);
  EXPECT_TRUE(o->talent_marker);
  EXPECT_EQ(o->talent_frame_log, "t.log");
  // --flip-vertical is the operator's flip; the later of the two says.
  o = ParseHostOptions({"--operator-orientation", "mirror", "--flip-vertical"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->operator_orientation, Orientation::Flipped);
  o = ParseHostOptions({"--headless", "--script", "s", "--present", "60@480", "--present-talent", "talent",
                        "--talent-orientation", "flip"},
                       &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->present_talent, "talent");
  EXPECT_EQ(o->talent_orientation, Orientation::Flipped);
  EXPECT_EQ(o->talent_monitor, 0);
}

// Without --text the outputs decide by the display's font (crisp with the shipped one);
// either value overrides that, for the window and for --present alike.
TEST(HostOptions, TextSaysHowTheDisplaysTextIsDrawn) {
  const std::pair<std::vector<std::string>, TextDrawing> cases[] = {
      {{}, TextDrawing::Auto},
      {{"--headless", "--script", "s"}, TextDrawing::Auto},
      {{"--text", "crisp"}, TextDrawing::Crisp},
      {{"--text=pixels"}, TextDrawing::Pixels},
      {{"--headless", "--script", "s", "--present", "60@1080", "--text", "pixels"}, TextDrawing::Pixels},
      {{"--text", "pixels", "--text", "crisp"}, TextDrawing::Crisp},
  };
  for (const auto& [args, text] : cases) {
    std::string error;
    const auto o = ParseHostOptions(args, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->text, text) << ::testing::PrintToString(args);
    EXPECT_EQ(o->command_tail, "") << "--text takes its value out of the tail";
  }
}

TEST(HostOptions, TheRemotesListenOnLoopbackUnlessAnAddressIsGiven) {
  const std::pair<std::string, ListenAddress> cases[] = {
      {"8080", {"127.0.0.1", 8080}},
      {"0", {"127.0.0.1", 0}},
      {"0.0.0.0:9000", {"0.0.0.0", 9000}},
      {"192.168.1.20:65535", {"192.168.1.20", 65535}},
      {"[::1]:8000", {"::1", 8000}},
      {"[::]:8000", {"::", 8000}},
  };
  for (const auto& [text, expected] : cases) {
    const auto parsed = ParseListenAddress(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, expected) << text;
  }
  const auto o = ParseHostOptions({"--remote", "8080", "--osc", "0.0.0.0:9000", "--osc-allow",
                                   "10.0.0.0/8", "--osc-allow", "192.168.1.7", "--remote-token", "t"},
                                  nullptr);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->remote, (ListenAddress{"127.0.0.1", 8080}));
  EXPECT_EQ(o->osc, (ListenAddress{"0.0.0.0", 9000}));
  EXPECT_EQ(o->osc_allow, (std::vector<std::string>{"10.0.0.0/8", "192.168.1.7"}));
  EXPECT_EQ(o->remote_token, "t");
  // Off unless asked for.
  const auto plain = ParseHostOptions({}, nullptr);
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->remote);
  EXPECT_FALSE(plain->osc);
}

constexpr const char* kRemoteNeeds =
    "--remote needs [ADDR:]PORT (ADDR an IPv4 address or [IPv6], PORT 0 to 65535)";

TEST(HostOptions, BadOptionsAreRefusedWithAReason) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--adapter", "hercules"}, "unknown adapter 'hercules' (vga, ega, ega-mono, cga, mda)"},
      {{"--adapter"}, "--adapter needs a value"},
      {{"--scale", "0"}, "--scale needs a whole number from 1 to 16"},
      {{"--scale", "2x"}, "--scale needs a whole number from 1 to 16"},
      {{"--monitor", "0"}, "--monitor needs a whole number from 1 (the first monitor) to 64"},
      {{"--monitor", "65"}, "--monitor needs a whole number from 1 (the first monitor) to 64"},
      {{"--monitor", "first"}, "--monitor needs a whole number from 1 (the first monitor) to 64"},
      {{"--drive", "CC=/"}, "--drive needs X=DIR"},
      {{"--drive", "1=/"}, "--drive needs X=DIR"},
      {{"--headless"}, "--headless needs --script FILE"},
      {{"--open"}, "--open needs a value"},
      {{"--to-text", ""}, "--to-text needs a value"},
      {{"--renderer", "opengl"}, "unknown renderer 'opengl' (auto, gpu, software, surface)"},
      {{"--renderer"}, "--renderer needs a value"},
      {{"--text", "smooth"}, "--text needs crisp or pixels"},
      {{"--text", "auto"}, "--text needs crisp or pixels"},
      {{"--text", "Crisp"}, "--text needs crisp or pixels"},
      {{"--text"}, "--text needs a value"},
      {{"--text="}, "--text needs a value"},
      {{"--talent-monitor", "0"}, "--talent-monitor needs a whole number from 1 (the first monitor) to 64"},
      {{"--operator-orientation", "upside-down"}, "--operator-orientation needs none, mirror, flip or turn"},
      {{"--talent-monitor", "2", "--talent-orientation", "MIRROR"},
       "--talent-orientation needs none, mirror, flip or turn"},
      // The talent's look needs a talent output to look that way.
      {{"--talent-orientation", "mirror"},
       "the talent's options need a talent output (--talent-monitor N, or headless --present-talent DIR)"},
      {{"--talent-marker"},
       "the talent's options need a talent output (--talent-monitor N, or headless --present-talent DIR)"},
      {{"--headless", "--script", "s", "--present-talent", "t"}, "--present-talent needs --present HZ@LINES"},
      {{"--headless", "--script", "s", "--present", "60@480", "--present-talent", "t", "--talent-frame-log", "l"},
       "--talent-frame-log needs --talent-monitor N"},
      {{"--countdown", "61"}, "--countdown needs whole seconds from 0 (none) to 60"},
      {{"--countdown", "-1"}, "--countdown needs whole seconds from 0 (none) to 60"},
      {{"--countdown", "3s"}, "--countdown needs whole seconds from 0 (none) to 60"},
      {{"--countdown"}, "--countdown needs a value"},
      {{"--remote", "8080x"}, kRemoteNeeds},
      {{"--remote", "65536"}, kRemoteNeeds},
      {{"--remote", "example.org:80"}, kRemoteNeeds},
      {{"--remote", "10.0.0.256:80"}, kRemoteNeeds},
      {{"--remote", "10.0.0:80"}, kRemoteNeeds},
      {{"--remote", ":80"}, kRemoteNeeds},
      {{"--remote", "[::1]80"}, kRemoteNeeds},
      {{"--osc", "1.2.3.4:"}, "--osc needs [ADDR:]PORT (ADDR an IPv4 address or [IPv6], PORT 0 to 65535)"},
      {{"--osc-allow", "10.0.0.0/8"}, "--osc-allow needs --osc [ADDR:]PORT"},
      {{"--remote-token", "t"}, "--remote-token needs --remote [ADDR:]PORT"},
  };
  for (const auto& [args, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParseHostOptions(args, &error));
    EXPECT_EQ(error, message);
  }
}

}  // namespace
}  // namespace marquee
