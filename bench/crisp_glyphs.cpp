// The crisp text's glyphs: the scalable face opened where the program opens it, and every
// glyph the display can draw (codes 32..255) rendered at the cell sizes of the outputs
// people use (1080 lines: 4.5 x 5.4 output pixels a source pixel; 2160 lines: 9 x 10.8).
//
//   bench_crisp_glyphs [ROUNDS]
//
// For each size: the time a glyph takes the first time (rendered) and again (from the
// cache), the coverage the glyphs of the size hold, and what the face's cache holds
// after them (CrispFace::cache_bytes). Each size is rendered on a face opened anew, so
// that nothing is cached before its first pass; the times are the best of ROUNDS
// (default 5). Last, one face through both sizes, as an output that changes size uses
// it, against the most its cache may hold.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "host/text/crisp_face.h"

namespace {

using namespace marquee;
using Clock = std::chrono::steady_clock;

struct Size {
  const char* name;
  double across;
  double down;
};

constexpr Size kSizes[] = {
    {"1080 lines", 4.5, 5.4},
    {"2160 lines", 9.0, 10.8},
};
constexpr int kFirstCode = 32;
constexpr int kCodes = 256 - kFirstCode;  // 224 glyphs

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Pass {
  double first_us = 0;  // a glyph, rendered
  double again_us = 0;  // a glyph, from the cache
  std::size_t coverage = 0;
  int inked = 0;
  std::size_t cache_after = 0;
};

Pass Render(CrispFace& face, const Size& size) {
  Pass pass;
  const auto a = Clock::now();
  for (int code = kFirstCode; code < 256; ++code) {
    const CrispGlyph& glyph = face.Glyph(static_cast<std::uint8_t>(code), size.across, size.down);
    pass.coverage += glyph.coverage.size();
    pass.inked += glyph.coverage.empty() ? 0 : 1;
  }
  const auto b = Clock::now();
  // Again, many times over, so that the cache's look-up is timed above the clock's grain.
  constexpr int kAgain = 200;
  std::size_t sink = 0;
  for (int i = 0; i < kAgain; ++i) {
    for (int code = kFirstCode; code < 256; ++code) {
      sink += face.Glyph(static_cast<std::uint8_t>(code), size.across, size.down).coverage.size();
    }
  }
  const auto c = Clock::now();
  if (sink != pass.coverage * kAgain) std::fprintf(stderr, "bench_crisp_glyphs: a size's glyphs changed\n");
  pass.first_us = Seconds(b - a) * 1e6 / kCodes;
  pass.again_us = Seconds(c - b) * 1e6 / (static_cast<double>(kCodes) * kAgain);
  pass.cache_after = face.cache_bytes();
  return pass;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
  const CrispFacePaths paths = DefaultCrispFacePaths();
  std::printf("face %s, fallback %s; %d glyphs a size (codes %d..255), best of %d rounds\n\n", paths.face.c_str(),
              paths.fallback.empty() ? "none" : paths.fallback.c_str(), kCodes, kFirstCode, rounds);
  auto open = [&](double* ms) {
    std::string error;
    const auto a = Clock::now();
    std::unique_ptr<CrispFace> face = CrispFace::Open(paths, &error);
    if (ms) *ms = Seconds(Clock::now() - a) * 1e3;
    if (!face) {
      std::fprintf(stderr, "bench_crisp_glyphs: the face did not open: %s\n", error.c_str());
      std::exit(1);
    }
    return face;
  };
  double open_ms = 0;
  Pass best[std::size(kSizes)];
  std::size_t both_sizes = 0;
  for (int round = 0; round < rounds; ++round) {
    // Each size on a face of its own, so that its first pass finds nothing cached.
    for (std::size_t i = 0; i < std::size(kSizes); ++i) {
      double ms = 0;
      const std::unique_ptr<CrispFace> face = open(&ms);
      if (round == 0 || ms < open_ms) open_ms = ms;
      const Pass pass = Render(*face, kSizes[i]);
      if (round == 0 || pass.first_us < best[i].first_us) best[i].first_us = pass.first_us;
      if (round == 0 || pass.again_us < best[i].again_us) best[i].again_us = pass.again_us;
      best[i].coverage = pass.coverage;
      best[i].inked = pass.inked;
      best[i].cache_after = pass.cache_after;
    }
  }
  {
    // One face through both sizes, as an output that changes size uses it.
    const std::unique_ptr<CrispFace> face = open(nullptr);
    for (const Size& size : kSizes) Render(*face, size);
    both_sizes = face->cache_bytes();
  }
  std::printf("opening the face: %.2f ms\n\n", open_ms);
  std::printf("| size | across x down | glyphs with ink | a glyph rendered | a glyph from the cache "
              "| coverage of the size | the face's cache after it |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (std::size_t i = 0; i < std::size(kSizes); ++i) {
    std::printf("| %s | %.1f x %.1f | %d | %.1f us | %.3f us | %.1f KB | %.1f KB |\n", kSizes[i].name,
                kSizes[i].across, kSizes[i].down, best[i].inked, best[i].first_us, best[i].again_us,
                static_cast<double>(best[i].coverage) / 1024.0, static_cast<double>(best[i].cache_after) / 1024.0);
  }
  std::printf("\none face through both sizes: its cache holds %.1f KB (the most it may hold: %.0f KB)\n",
              static_cast<double>(both_sizes) / 1024.0, static_cast<double>(CrispFace::kCacheBytesMost) / 1024.0);
  return 0;
}
