// How the window puts its pictures on the screen (--renderer).
#pragma once

#include <optional>
#include <string_view>

namespace marquee {

enum class WindowRenderer {
  // The graphics card's renderer where there is one; where the only OpenGL is a software
  // rasteriser (a virtual display, a machine without a graphics driver), the window's
  // own surface, which costs a fraction of the processor time there.
  Auto,
  // SDL's accelerated renderer (OpenGL or its platform's), whatever drives it.
  Gpu,
  // SDL's software renderer.
  Software,
  // The window's surface, into which the program scales the picture itself.
  Surface,
};

inline std::optional<WindowRenderer> ParseWindowRenderer(std::string_view name) {
  if (name == "auto") return WindowRenderer::Auto;
  if (name == "gpu") return WindowRenderer::Gpu;
  if (name == "software") return WindowRenderer::Software;
  if (name == "surface") return WindowRenderer::Surface;
  return std::nullopt;
}

}  // namespace marquee
