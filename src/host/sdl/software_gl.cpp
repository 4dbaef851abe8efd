#include "host/sdl/software_gl.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace marquee {

bool IsSoftwareGlRenderer(std::string_view gl_renderer) {
  std::string name(gl_renderer);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's rasterisers (llvmpipe, softpipe, swrast, OpenSWR; also under zink), and the
  // generic software implementations of other systems ("... Software Renderer",
  // "GDI Generic").
  constexpr std::array<std::string_view, 6> kSoftware = {"llvmpipe", "softpipe", "swrast",
                                                         "software", "gdi generic", "swr ("};
  return name == "swr" || std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view word) {
           return name.find(word) != std::string::npos;
         });
}

}  // namespace marquee
