// Takes a picture of an X11 window as the X server holds it and writes it as a binary
// PPM: what the window tests compare with the headless dumps. One request (XGetImage)
// and its reply; a window that is gone or not shown is an error, said at once.
//
//   x11_capture WINDOW_ID OUT.ppm
//
// Exit status 0 with the picture written; 1 with the reason on standard error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string last_error;

extern "C" int NoteError(Display* display, XErrorEvent* event) {
  char text[256];
  XGetErrorText(display, event->error_code, text, sizeof text);
  last_error = text;
  return 0;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "x11_capture: %s\n", what.c_str());
  return 1;
}

// The 8-bit value of a pixel's channel under `mask` (a visual's red, green or blue mask).
unsigned Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long top = mask >> shift;
  const unsigned long value = (pixel & mask) >> shift;
  return static_cast<unsigned>(value * 255 / top);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: x11_capture WINDOW_ID OUT.ppm");
  char* end = nullptr;
  const unsigned long window = std::strtoul(argv[1], &end, 0);
  if (!end || *end != '\0' || window == 0) return Fail(std::string("bad window id ") + argv[1]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return Fail("cannot open the display");
  XSetErrorHandler(NoteError);

  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || !last_error.empty()) {
    return Fail("window " + std::string(argv[1]) + ": " + (last_error.empty() ? "gone" : last_error));
  }
  if (attributes.map_state != IsViewable) return Fail("window " + std::string(argv[1]) + " is not shown");
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  XSync(display, False);
  if (!image || !last_error.empty()) {
    return Fail("cannot take window " + std::string(argv[1]) + ": " + (last_error.empty() ? "no image" : last_error));
  }
  const Visual* visual = attributes.visual;
  std::string ppm = "P6\n" + std::to_string(image->width) + " " + std::to_string(image->height) + "\n255\n";
  ppm.reserve(ppm.size() + static_cast<std::size_t>(image->width) * image->height * 3);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      ppm.push_back(static_cast<char>(Channel(pixel, visual->red_mask)));
      ppm.push_back(static_cast<char>(Channel(pixel, visual->green_mask)));
      ppm.push_back(static_cast<char>(Channel(pixel, visual->blue_mask)));
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(ppm.data(), static_cast<std::streamsize>(ppm.size()));
  out.close();
  if (!out) return Fail(std::string("cannot write ") + argv[2]);
  return 0;
}
