// The front-end's command line. Arguments that begin with "--" belong to the front-end;
// all others, joined by single blanks, form the program's command tail.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/present/orientation_kind.h"
#include "host/present/text_drawing.h"
#include "host/present/window_renderer.h"
#include "machine/dos.h"
#include "machine/types.h"

namespace marquee {

// Where a remote's server listens: an address (IPv4, or IPv6 in brackets) and a port
// (0: any free port, told at start).
struct ListenAddress {
  std::string address = "127.0.0.1";
  int port = 0;
  friend bool operator==(const ListenAddress&, const ListenAddress&) = default;
};

// [ADDR:]PORT; without ADDR loopback (127.0.0.1). Nullopt for anything else.
std::optional<ListenAddress> ParseListenAddress(const std::string& text);

struct HostOptions {
  bool headless = false;
  std::string script;
  std::string dump_dir;
  // The EGA by default: its 15,700 lines a second on the display's screens are the rate
  // the display's delays were made for (the default delay scrolls about 50 script lines
  // a minute there, twice that on the VGA's 31,469).
  AdapterKind adapter = AdapterKind::Ega;
  bool mouse = true;
  std::vector<DriveMapping> drives;
  bool fullscreen = false;
  int scale = 0;
  int monitor = 0;
  // How each output's monitor is mounted (--flip-vertical is the operator's `flip`).
  Orientation operator_orientation = Orientation::Upright;
  // The talent's window: fullscreen on this monitor, counted from 1; 0 = none.
  int talent_monitor = 0;
  Orientation talent_orientation = Orientation::Upright;
  bool talent_marker = false;  // the reading line's arrows on the talent's output
  std::string talent_frame_log;  // window: the talent window's frame log
  bool reading_aids = false;
  // The display's countdown after the go for this run, 0..60 seconds (0: none), in
  // place of SETUP.DAT's; unset: SETUP.DAT's.
  std::optional<int> countdown;
  WindowRenderer renderer = WindowRenderer::Auto;
  std::string convert;
  std::string to_text;
  std::string open;
  bool home_folder = false;
  // Frames show video memory as it is (no movement between the display's steps).
  bool exact_frames = false;
  // How every output (the window's, the talent's, --present's) draws the display's text
  // area: Auto is crisp while the display draws with the shipped font.
  TextDrawing text = TextDrawing::Auto;
  // Headless: frames at a virtual refresh of present_hz, present_lines high (4:3).
  int present_hz = 0;
  int present_lines = 0;
  std::string present_log;     // per frame: time and the text's measured position
  std::string present_frames;  // a directory for every frame as a PPM
  std::string present_talent;  // a directory for the talent output's every frame
  // Window: the same log per presented frame.
  std::string frame_log;
  // The network remote, off unless asked for: the phone page's HTTP and WebSocket
  // server, and OSC over UDP; the senders OSC takes beyond loopback (CIDR, as given); a
  // file that keeps the pairing token from run to run.
  std::optional<ListenAddress> remote;
  std::optional<ListenAddress> osc;
  std::vector<std::string> osc_allow;
  std::string remote_token;
  bool help = false;
  bool version = false;
  std::string command_tail;
};

// Returns nullopt and sets *error for an unknown option or a bad value.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error);

std::string HostUsage();

}  // namespace marquee
