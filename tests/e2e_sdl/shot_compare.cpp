// Compares a screenshot of the window with a headless dump of the same screen.
//
//   shot_compare SHOT.ppm DUMP [--adapter KIND] [--flip]
//
// With --flip the window must show the dump upside down (a window started with
// --flip-vertical).
//
// DUMP names the dump without its extension: DUMP.ppm (a graphics screen at the mode's
// resolution) or DUMP.txt with DUMP.attr and DUMP.cursor (a text screen, drawn here with
// the program's own renderer, once in each blink phase). The window must show the
// picture as the largest centred 4:3 box, every pixel the source pixel under its
// centre (nearest neighbour), and black outside the box. Exit status 0 on a match.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "machine/screen_picture.h"
#include "machine/cp437.h"
#include "machine/machine.h"

namespace {

using namespace marquee;

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// A binary P6 file with 8-bit or 16-bit samples (16-bit ones are cut to their high
// byte); comments are skipped.
bool ReadPpm(const std::string& path, Picture& picture, std::string* error) {
  std::string bytes;
  if (!ReadFile(path, bytes)) {
    *error = "cannot read " + path;
    return false;
  }
  std::size_t at = 0;
  auto token = [&]() {
    for (;;) {
      while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
      if (at < bytes.size() && bytes[at] == '#') {
        while (at < bytes.size() && bytes[at] != '\n') ++at;
        continue;
      }
      break;
    }
    const std::size_t start = at;
    while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at]))) ++at;
    return bytes.substr(start, at - start);
  };
  const std::string magic = token();
  const int w = std::atoi(token().c_str());
  const int h = std::atoi(token().c_str());
  const std::string max = token();
  ++at;  // the single blank after the header
  const std::size_t sample = max == "65535" ? 2 : 1;
  if (magic != "P6" || (max != "255" && max != "65535") || w <= 0 || h <= 0 || w > 16384 ||
      h > 16384 ||
      bytes.size() < at + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3 * sample) {
    *error = path + " is not a binary PPM";
    return false;
  }
  picture.width = w;
  picture.height = h;
  picture.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at + 3 * sample * i);
    picture.pixels[i] = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[sample]} << 8) | p[2 * sample];
  }
  return true;
}

// Rebuilds a text screen from its dump and renders it in both blink phases.
bool TextPictures(const std::string& base, AdapterKind adapter, std::vector<Picture>& out,
                  std::string* error) {
  std::string text, attrs, cursor;
  if (!ReadFile(base + ".txt", text) || !ReadFile(base + ".attr", attrs) ||
      !ReadFile(base + ".cursor", cursor)) {
    *error = "cannot read " + base + ".ppm, nor " + base + ".txt, .attr and .cursor";
    return false;
  }
  Machine machine(MachineConfig{adapter, true});
  machine.video.SetMode(mode::kColorText);
  auto region = machine.memory.Region(machine.video.TextSegment());
  std::istringstream text_lines(text), attr_lines(attrs);
  std::string line, attr_line;
  for (int row = 0; row < 25; ++row) {
    if (!std::getline(text_lines, line) || !std::getline(attr_lines, attr_line)) {
      *error = base + ": fewer than 25 lines";
      return false;
    }
    const std::string cells = cp437::FromUtf8(line);
    std::istringstream attr_values(attr_line);
    for (int col = 0; col < 80; ++col) {
      unsigned attr = 0;
      if (cells.size() != 80 || !(attr_values >> std::hex >> attr) || attr > 255) {
        *error = base + ": line " + std::to_string(row + 1) + " is not 80 cells";
        return false;
      }
      const auto at = static_cast<std::size_t>(2 * (row * 80 + col));
      region[at] = static_cast<std::uint8_t>(cells[static_cast<std::size_t>(col)]);
      region[at + 1] = static_cast<std::uint8_t>(attr);
    }
  }
  int row = 0, col = 0, start = 0, end = 0;
  if (std::sscanf(cursor.c_str(), "%d %d %d %d", &row, &col, &start, &end) == 4) {
    machine.video.SetCursorPosition(row - 1, col - 1);
    machine.video.SetCursorShape(static_cast<std::uint8_t>(start), static_cast<std::uint8_t>(end));
  } else {
    machine.video.SetCursorShape(0x20, 0);  // hidden
  }
  for (bool blink : {true, false}) {
    Picture picture;
    RenderScreen(machine, RenderOptions{blink, true}, picture);
    out.push_back(std::move(picture));
  }
  return true;
}

struct Result {
  long inside_mismatches = 0;
  long outside_not_black = 0;
  int first_x = -1;
  int first_y = -1;
  std::string where;
};

// Source pixel index under an output pixel's centre; a hair of slack either way
// covers renderers that round a sample falling right on a pixel edge differently.
void Candidates(int out, int box_start, int box_size, int src_size, int& a, int& b) {
  const double u = (out - box_start + 0.5) * src_size / box_size;
  const double slack = 1.0 / 64;
  a = std::clamp(static_cast<int>(u - slack), 0, src_size - 1);
  b = std::clamp(static_cast<int>(u + slack), 0, src_size - 1);
}

Result Compare(const Picture& shot, const Picture& source) {
  Result r;
  int bw = shot.width, bh = shot.height;
  if (static_cast<long long>(shot.width) * 3 > static_cast<long long>(shot.height) * 4) {
    bw = static_cast<int>(static_cast<long long>(shot.height) * 4 / 3);
  } else {
    bh = static_cast<int>(static_cast<long long>(shot.width) * 3 / 4);
  }
  const int bx = (shot.width - bw) / 2;
  const int by = (shot.height - bh) / 2;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const std::uint32_t got = shot.pixels[static_cast<std::size_t>(y * shot.width + x)];
      if (x < bx || x >= bx + bw || y < by || y >= by + bh) {
        if (got != 0) ++r.outside_not_black;
        continue;
      }
      int x0, x1, y0, y1;
      Candidates(x, bx, bw, source.width, x0, x1);
      Candidates(y, by, bh, source.height, y0, y1);
      bool ok = false;
      for (int sy : {y0, y1}) {
        for (int sx : {x0, x1}) {
          ok = ok || source.pixels[static_cast<std::size_t>(sy * source.width + sx)] == got;
        }
      }
      if (!ok && r.inside_mismatches++ == 0) {
        r.first_x = x;
        r.first_y = y;
        char buf[160];
        std::snprintf(buf, sizeof buf, "window (%d,%d) is #%06x, source (%d,%d) is #%06x", x, y,
                      got, x0, y0, source.pixels[static_cast<std::size_t>(y0 * source.width + x0)]);
        r.where = buf;
      }
    }
  }
  char buf[200];
  std::snprintf(buf, sizeof buf, "box %dx%d at (%d,%d) in %dx%d; ", bw, bh, bx, by, shot.width,
                shot.height);
  r.where = buf + r.where;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  AdapterKind adapter = AdapterKind::Vga;
  bool flip = false;
  bool usage = argc < 3;
  for (int i = 3; i < argc && !usage; ++i) {
    const std::string option = argv[i];
    if (option == "--flip") {
      flip = true;
    } else if (option == "--adapter" && i + 1 < argc) {
      auto kind = ParseAdapterKind(argv[++i]);
      if (!kind) {
        std::fprintf(stderr, "shot_compare: unknown adapter %s\n", argv[i]);
        return 2;
      }
      adapter = *kind;
    } else {
      usage = true;
    }
  }
  if (usage) {
    std::fprintf(stderr, "usage: shot_compare SHOT.ppm DUMP [--adapter KIND] [--flip]\n");
    return 2;
  }
  std::string error;
  Picture shot;
  if (!ReadPpm(argv[1], shot, &error)) {
    std::fprintf(stderr, "shot_compare: %s\n", error.c_str());
    return 2;
  }
  const std::string base = argv[2];
  std::vector<Picture> sources(1);
  if (!ReadPpm(base + ".ppm", sources[0], &error)) {
    sources.clear();
    if (!TextPictures(base, adapter, sources, &error)) {
      std::fprintf(stderr, "shot_compare: %s\n", error.c_str());
      return 2;
    }
  }
  if (flip) {
    for (Picture& source : sources) {
      const auto width = static_cast<std::ptrdiff_t>(source.width);
      for (int y = 0; y < source.height / 2; ++y) {
        std::swap_ranges(source.pixels.begin() + y * width, source.pixels.begin() + (y + 1) * width,
                         source.pixels.begin() + (source.height - 1 - y) * width);
      }
    }
  }
  Result best;
  bool first = true;
  for (const Picture& source : sources) {
    const Result r = Compare(shot, source);
    if (r.inside_mismatches == 0 && r.outside_not_black == 0) return 0;
    if (first || r.inside_mismatches < best.inside_mismatches) best = r;
    first = false;
  }
  std::fprintf(stderr, "shot_compare: %s differs from %s: %ld pixels in the box, %ld outside it not black; %s\n",
               argv[1], base.c_str(), best.inside_mismatches, best.outside_not_black, best.where.c_str());
  return 1;
}
