// A face file as outside input: any bytes open or fail with a reason, and every glyph of
// a face that opens lies within its cell. Seed it with a real face, e.g.
//   build-fuzz/tests/fuzz/fuzz_face -max_total_time=60 corpus/ with NotoSansMono-Bold.ttf in corpus/
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/text/crisp_face.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The face is read from a file, as the program reads it; one file a fuzzing process.
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("marquee-fuzz-face-" + std::to_string(getpid()) + ".ttf")).string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::string error;
  std::unique_ptr<marquee::CrispFace> face = marquee::CrispFace::Open({path, ""}, &error);
  std::filesystem::remove(path);  // read whole by Open; nothing of it stays behind
  if (!face) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (int code = 33; code <= 254; code += 7) {
    const marquee::CrispGlyph& glyph = face->Glyph(static_cast<std::uint8_t>(code), 1.5, 1.8);
    if (glyph.left < 0 || glyph.top < 0 || glyph.left + glyph.width > 21 || glyph.top + glyph.height > 60 ||
        glyph.coverage.size() != static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.height)) {
      std::abort();
    }
  }
  return 0;
}
