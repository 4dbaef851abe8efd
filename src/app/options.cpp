#include "app/options.h"

#include <cctype>
#include <algorithm>
#include <charconv>

namespace marquee {

namespace {

// HZ@LINES, such as 60@1080.
bool ParsePresent(const std::string& v, HostOptions& options) {
  const auto at = v.find('@');
  if (at == std::string::npos) return false;
  int hz = 0;
  int lines = 0;
  const char* begin = v.data();
  const char* end = v.data() + v.size();
  auto [p, ec] = std::from_chars(begin, begin + at, hz);
  if (ec != std::errc{} || p != begin + at) return false;
  auto [q, ec2] = std::from_chars(begin + at + 1, end, lines);
  if (ec2 != std::errc{} || q != end) return false;
  if (hz < 1 || hz > 1000 || lines < 100 || lines > 4320) return false;
  options.present_hz = hz;
  options.present_lines = lines;
  return true;
}

// Auto is no value of --text: it is what holds without one.
std::optional<TextDrawing> ParseTextDrawing(const std::string& v) {
  if (v == "crisp") return TextDrawing::Crisp;
  if (v == "pixels") return TextDrawing::Pixels;
  return std::nullopt;
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(const std::string& text) {
  ListenAddress listen;
  std::string port = text;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find("]:");
    if (close == std::string::npos || close < 2) return std::nullopt;
    listen.address = text.substr(1, close - 1);
    port = text.substr(close + 2);
    for (const char c : listen.address) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return std::nullopt;
    }
  } else if (const auto colon = text.rfind(':'); colon != std::string::npos) {
    listen.address = text.substr(0, colon);
    port = text.substr(colon + 1);
    // Four numbers 0..255 with dots between.
    int parts = 0;
    std::size_t at = 0;
    while (at <= listen.address.size()) {
      const auto dot = std::min(listen.address.find('.', at), listen.address.size());
      int n = -1;
      const char* b = listen.address.data() + at;
      const char* e = listen.address.data() + dot;
      auto [p, ec] = std::from_chars(b, e, n);
      if (ec != std::errc{} || p != e || e - b > 3 || n < 0 || n > 255) return std::nullopt;
      ++parts;
      at = dot + 1;
    }
    if (parts != 4) return std::nullopt;
  }
  int n = -1;
  auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
  if (port.empty() || ec != std::errc{} || p != port.data() + port.size() || n < 0 || n > 65535) {
    return std::nullopt;
  }
  listen.port = n;
  return listen;
}

std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error) {
  HostOptions options;
  auto fail = [&](const std::string& what) -> std::optional<HostOptions> {
    if (error) *error = what;
    return std::nullopt;
  };
  std::vector<std::string> tail;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      tail.push_back(arg);
      continue;
    }
    std::string name = arg;
    std::optional<std::string> inline_value;
    if (auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      inline_value = arg.substr(eq + 1);
    }
    auto value = [&]() -> std::optional<std::string> {
      if (inline_value) return inline_value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (name == "--headless") {
      options.headless = true;
    } else if (name == "--no-mouse") {
      options.mouse = false;
    } else if (name == "--fullscreen") {
      options.fullscreen = true;
    } else if (name == "--home-folder") {
      options.home_folder = true;
    } else if (name == "--flip-vertical") {
      options.operator_orientation = Orientation::Flipped;
    } else if (name == "--talent-marker") {
      options.talent_marker = true;
    } else if (name == "--reading-aids") {
      options.reading_aids = true;
    } else if (name == "--exact-frames") {
      options.exact_frames = true;
    } else if (name == "--help") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--script" || name == "--dump-dir" || name == "--adapter" ||
               name == "--drive" || name == "--scale" || name == "--convert" ||
               name == "--to-text" || name == "--open" || name == "--monitor" ||
               name == "--present" || name == "--present-log" || name == "--present-frames" ||
               name == "--frame-log" || name == "--renderer" || name == "--talent-monitor" ||
               name == "--operator-orientation" || name == "--talent-orientation" ||
               name == "--present-talent" || name == "--talent-frame-log" ||
               name == "--countdown" || name == "--remote" || name == "--osc" ||
               name == "--osc-allow" || name == "--remote-token" || name == "--text") {
      auto v = value();
      if (!v || v->empty()) return fail(name + " needs a value");
      if (name == "--script") {
        options.script = *v;
      } else if (name == "--dump-dir") {
        options.dump_dir = *v;
      } else if (name == "--convert") {
        options.convert = *v;
      } else if (name == "--to-text") {
        options.to_text = *v;
      } else if (name == "--open") {
        options.open = *v;
      } else if (name == "--present-log") {
        options.present_log = *v;
      } else if (name == "--present-frames") {
        options.present_frames = *v;
      } else if (name == "--frame-log") {
        options.frame_log = *v;
      } else if (name == "--remote" || name == "--osc") {
        auto listen = ParseListenAddress(*v);
        if (!listen) return fail(name + " needs [ADDR:]PORT (ADDR an IPv4 address or [IPv6], PORT 0 to 65535)");
        (name == "--remote" ? options.remote : options.osc) = *listen;
      } else if (name == "--osc-allow") {
        options.osc_allow.push_back(*v);
      } else if (name == "--remote-token") {
        options.remote_token = *v;
      } else if (name == "--present-talent") {
        options.present_talent = *v;
      } else if (name == "--talent-frame-log") {
        options.talent_frame_log = *v;
      } else if (name == "--operator-orientation" || name == "--talent-orientation") {
        auto orientation = ParseOrientation(*v);
        if (!orientation) return fail(name + " needs none, mirror, flip or turn");
        (name == "--talent-orientation" ? options.talent_orientation
                                        : options.operator_orientation) = *orientation;
      } else if (name == "--present") {
        if (!ParsePresent(*v, options)) {
          return fail("--present needs HZ@LINES (refresh 1 to 1000 a second, 100 to 4320 lines)");
        }
      } else if (name == "--text") {
        auto text = ParseTextDrawing(*v);
        if (!text) return fail("--text needs crisp or pixels");
        options.text = *text;
      } else if (name == "--renderer") {
        auto renderer = ParseWindowRenderer(*v);
        if (!renderer) return fail("unknown renderer '" + *v + "' (auto, gpu, software, surface)");
        options.renderer = *renderer;
      } else if (name == "--adapter") {
        auto kind = ParseAdapterKind(*v);
        if (!kind) return fail("unknown adapter '" + *v + "' (vga, ega, ega-mono, cga, mda)");
        options.adapter = *kind;
      } else if (name == "--scale") {
        int n = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        if (ec != std::errc{} || p != v->data() + v->size() || n < 1 || n > 16) {
          return fail("--scale needs a whole number from 1 to 16");
        }
        options.scale = n;
      } else if (name == "--countdown") {
        int n = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        if (ec != std::errc{} || p != v->data() + v->size() || n < 0 || n > 60) {
          return fail("--countdown needs whole seconds from 0 (none) to 60");
        }
        options.countdown = n;
      } else if (name == "--monitor" || name == "--talent-monitor") {
        int n = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        if (ec != std::errc{} || p != v->data() + v->size() || n < 1 || n > 64) {
          return fail(name + " needs a whole number from 1 (the first monitor) to 64");
        }
        (name == "--monitor" ? options.monitor : options.talent_monitor) = n;
      } else {
        if (v->size() < 3 || (*v)[1] != '=' || !std::isalpha(static_cast<unsigned char>((*v)[0]))) {
          return fail("--drive needs X=DIR");
        }
        options.drives.push_back(
            {static_cast<char>(std::toupper(static_cast<unsigned char>((*v)[0]))), v->substr(2)});
      }
    } else {
      return fail("unknown option '" + arg + "'");
    }
  }
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (i) options.command_tail += ' ';
    options.command_tail += tail[i];
  }
  if (options.headless && options.script.empty()) return fail("--headless needs --script FILE");
  if ((!options.present_log.empty() || !options.present_frames.empty()) && options.present_hz == 0) {
    return fail("--present-log and --present-frames need --present HZ@LINES");
  }
  if (options.present_hz != 0 && !options.headless) return fail("--present needs --headless");
  if (!options.present_talent.empty() && options.present_hz == 0) {
    return fail("--present-talent needs --present HZ@LINES");
  }
  const bool talent = options.talent_monitor != 0 || !options.present_talent.empty();
  if (!talent && (options.talent_marker || options.talent_orientation != Orientation::Upright ||
                  !options.talent_frame_log.empty())) {
    return fail("the talent's options need a talent output (--talent-monitor N, or headless "
                "--present-talent DIR)");
  }
  if (!options.osc_allow.empty() && !options.osc) return fail("--osc-allow needs --osc [ADDR:]PORT");
  if (!options.remote_token.empty() && !options.remote) {
    return fail("--remote-token needs --remote [ADDR:]PORT");
  }
  if (!options.talent_frame_log.empty() && options.talent_monitor == 0) {
    return fail("--talent-frame-log needs --talent-monitor N");
  }
  return options;
}

std::string HostUsage() {
  return "Usage: marquee [options] [letters]\n"
         "A teleprompter: an editor for scripts of 22-character lines and a prompter display.\n"
         "\n"
         "Letters (anywhere in the command tail): F fast CGA scrolling, E EGA, V VGA, C CGA,\n"
         "R regular text direction, J joystick control.\n"
         "\n"
         "Game controller, joystick or foot pedal (with joystick control, Y in Alt+C or J):\n"
         "the speed axis (a controller's left stick across or its triggers, another\n"
         "joystick's first axis) sets the display's speed evenly in lines a minute, from\n"
         "End's (delay 70) at one end to four times the default delay's at the other;\n"
         "button 1 (A or Start) pauses, button 2 (B) turns the direction, button 3\n"
         "(X or Back) leaves the display, button 4 (Y) jumps to the next section. In the\n"
         "display Page Down and Page Up are faster and slower, b and . pause, as a\n"
         "presentation remote sends them.\n"
         "\n"
         "Sections: a script's first line and every line with text after a blank line\n"
         "start a section (leave an empty line between paragraphs). In the display\n"
         "Ctrl+Page Down or ] jumps to the next section, Ctrl+Page Up or [ to the previous.\n"
         "\n"
         "Options:\n"
         "  --headless            no window; virtual time; input from --script\n"
         "  --script FILE         the input script (headless)\n"
         "  --dump-dir DIR        where the script's dump command writes (default: .)\n"
         "  --adapter KIND        ega (default), vga, ega-mono, cga, mda\n"
         "  --no-mouse            no mouse driver\n"
         "  --drive X=DIR         map drive letter X to host directory DIR (repeatable)\n"
         "  --fullscreen          start in fullscreen (F11 toggles it; F12 saves a screenshot)\n"
         "  --scale N             window size N x 640 x 480 (default: the largest that fits)\n"
         "  --open FILE           start the editor with FILE loaded, as F5 loads it\n"
         "  --monitor N           open the window (and fullscreen) on monitor N, 1 to 64\n"
         "  --operator-orientation KIND  how the window's picture is turned: none (default),\n"
         "                        mirror (left to right), flip (top to bottom), turn (half\n"
         "                        turn, for a monitor mounted upside down)\n"
         "  --flip-vertical       --operator-orientation flip (glass that reflects top to\n"
         "                        bottom)\n"
         "  --talent-monitor N    a second window, for the talent, fullscreen on monitor N:\n"
         "                        the prompter display alone, black while any other screen\n"
         "                        is up (F7 opens it again once closed)\n"
         "  --talent-orientation KIND  how the talent's picture is turned (as above)\n"
         "  --talent-marker       the reading line's arrows on the talent's picture too\n"
         "  --talent-frame-log FILE  window: log each frame of the talent's window\n"
         "  --countdown SECONDS   count down that long after the go, 0 (none) to 60, for this\n"
         "                        run in place of SETUP.DAT's (Alt+C S keeps it there)\n"
         "  --reading-aids        start with the reading aids on (F9 toggles them): a reading\n"
         "                        line (Shift+F9, Ctrl+F9 or the mouse wheel move it) and a\n"
         "                        status strip with speed, elapsed time and time left\n"
         "  --convert FILE        write FILE converted to script lines on standard output\n"
         "  --to-text FILE.T22    write the script FILE.T22 as UTF-8 text on standard output\n"
         "  --home-folder         start in ~/marquee, made in $HOME when missing (the menu's way)\n"
         "  --renderer KIND       how the window draws: auto (default: the graphics card,\n"
         "                        or the window's surface where OpenGL is a software\n"
         "                        rasteriser), gpu, software (SDL's), surface\n"
         "  --exact-frames        frames show video memory as it is (no movement between steps)\n"
         "  --text KIND           how the display's text area is drawn in the window, the\n"
         "                        talent's and --present's frames: crisp (the font's face at\n"
         "                        the screen's resolution; the default, but pixels with a\n"
         "                        22col.fnt of your own) or pixels (the machine's picture)\n"
         "  --frame-log FILE      window: log each presented frame and the text's position\n"
         "  --present HZ@LINES    headless: present frames at a virtual refresh, e.g. 60@1080\n"
         "  --present-log FILE    headless: log each presented frame and the text's position\n"
         "  --present-frames DIR  headless: write each presented frame as a PPM picture\n"
         "  --present-talent DIR  headless: write each frame of the talent's output as a PPM\n"
         "  --remote [ADDR:]PORT  remote control from a phone or a browser: the phone page and\n"
         "                        its WebSocket at http://ADDR:PORT/ (loopback without ADDR;\n"
         "                        on any other address only with the pairing token's URL,\n"
         "                        told at start)\n"
         "  --remote-token FILE   keep the pairing token in FILE (made when missing)\n"
         "  --osc [ADDR:]PORT     remote control by OSC over UDP (loopback without ADDR)\n"
         "  --osc-allow CIDR      take OSC from these senders too (repeatable; loopback always)\n"
         "  --help, --version     this text, the version\n";
}

}  // namespace marquee
