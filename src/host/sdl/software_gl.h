// Whether an OpenGL driver is a software rasteriser, from its GL_RENDERER string: on
// such a driver every frame is rasterised by the processor, and the window's own surface
// is far cheaper than a renderer on top of it.
#pragma once

#include <string_view>

namespace marquee {

bool IsSoftwareGlRenderer(std::string_view gl_renderer);

}  // namespace marquee
