// Gives characters keys of their own in the X server's keyboard mapping, so that a typing
// tool (xdotool) finds them there. A character it does not find is typed by binding a
// spare key to it for the moment of the press and unbinding it right after; a client that
// looks the press up only once the binding is undone (a program that is busy, a slow
// sanitizer build) gets no character from it, and the test would take the lost key for
// the program's fault.
//
//   x11_keysyms TEXT      (UTF-8; characters the mapping already has are left alone)
#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The code points of UTF-8 text; false when it is not well formed.
bool CodePoints(const std::string& text, std::vector<unsigned long>& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x06 ? 2
                       : (lead >> 4) == 0x0e ? 3
                       : (lead >> 3) == 0x1e ? 4
                                             : 0;
    if (length == 0 || i + length > text.size()) return false;
    unsigned long point = length == 1 ? lead : lead & (0x7f >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      point = (point << 6) | (next & 0x3f);
    }
    out.push_back(point);
    i += length;
  }
  return true;
}

// X's keysym of a character: Latin-1 as it is, the rest in the Unicode range.
KeySym KeysymOf(unsigned long point) { return point < 0x100 ? point : 0x01000000 | point; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<unsigned long> points;
  if (argc != 2 || !CodePoints(argv[1], points)) {
    std::fprintf(stderr, "usage: x11_keysyms UTF8_TEXT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x11_keysyms: cannot open the display\n");
    return 1;
  }
  int first = 0, last = 0, per_key = 0;
  XDisplayKeycodes(display, &first, &last);
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &per_key);
  const auto keysym_at = [&](int code, int level) { return map[(code - first) * per_key + level]; };
  int status = 0;
  std::vector<bool> taken(static_cast<std::size_t>(last - first + 1), false);
  for (const unsigned long point : points) {
    const KeySym wanted = KeysymOf(point);
    bool present = false;
    int spare = 0;
    for (int code = first; code <= last && !present; ++code) {
      bool empty = !taken[code - first];
      for (int level = 0; level < per_key; ++level) {
        if (keysym_at(code, level) == wanted) present = true;
        if (keysym_at(code, level) != NoSymbol) empty = false;
      }
      if (empty && spare == 0) spare = code;
    }
    if (present) continue;
    if (spare == 0) {
      std::fprintf(stderr, "x11_keysyms: no spare key for U+%04lX\n", point);
      status = 1;
      continue;
    }
    KeySym both[2] = {wanted, wanted};
    XChangeKeyboardMapping(display, spare, 2, both, 1);
    taken[spare - first] = true;
  }
  XFree(map);
  XSync(display, False);
  XCloseDisplay(display);
  return status;
}
