/*
 * Checks by a table of renderer names that IsSoftwareGlRenderer tells drawing on the processor
 * from drawing by a graphics card.
 */
#include "host/sdl/software_gl.h"

#include <gtest/gtest.h>

namespace marquee {
namespace {

TEST(IsSoftwareGlRenderer, KnowsTheSoftwareRasterisersFromGraphicsCards) {
  // A mention of LLVM does not decide it: the Radeon name carries one and is still a card. The
  // zink name counts as software because it wraps llvmpipe.
  const std::pair<const char*, bool> cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"SWR (LLVM 6.0.0, 256 bits)", true},
      {"zink (llvmpipe (LLVM 15.0.6, 256 bits))", true},
      {"Apple Software Renderer", true},
      {"GDI Generic", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Mesa)", false},
      {"Mali-G52 (Panfrost)", false},
      {"", false},
  };
  for (const auto& [name, software] : cases) EXPECT_EQ(IsSoftwareGlRenderer(name), software) << name;
}

}  // namespace
}  // namespace marquee
