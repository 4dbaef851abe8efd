// Checks the talent's frames of a headless run against the operator's frames of the
// same run, refresh by refresh:
//
//   talent_check OPERATOR_DIR TALENT_DIR none|mirror|flip|turn [marker]
//
// Each talent frame is either the standby picture (black all over) or the operator's
// frame of the same refresh turned as the orientation says (with `marker`, except the
// band of the reading line's arrows, which must show them at both edges). Prints the
// run of kinds, such as "standby 25, display 60, standby 5", and fails on any other
// frame, on a frame of one directory the other lacks, and on a standby frame whose
// operator frame is black too (the operator's screen is never blank in the run).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

namespace {

struct Ppm {
  int width = 0;
  int height = 0;
  std::string rgb;
  const char* At(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

bool ReadPpm(const std::filesystem::path& path, Ppm& out) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  if (!(in >> magic >> out.width >> out.height >> max) || magic != "P6" || max != 255) return false;
  in.get();
  out.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return out.width > 0 && out.height > 0 &&
         out.rgb.size() == static_cast<std::size_t>(out.width) * out.height * 3;
}

bool Black(const Ppm& p) {
  return std::all_of(p.rgb.begin(), p.rgb.end(), [](char c) { return c == 0; });
}

bool Yellow(const char* rgb) {
  return static_cast<unsigned char>(rgb[0]) == 0xFF && static_cast<unsigned char>(rgb[1]) == 0xFF &&
         static_cast<unsigned char>(rgb[2]) == 0x55;
}

std::set<std::string> Frames(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: talent_check OPERATOR_DIR TALENT_DIR none|mirror|flip|turn [marker]\n";
    return 2;
  }
  const std::filesystem::path operator_dir = argv[1];
  const std::filesystem::path talent_dir = argv[2];
  const std::string orientation = argv[3];
  const bool marker = argc > 4 && std::string(argv[4]) == "marker";
  const bool mirrors = orientation == "mirror" || orientation == "turn";
  const bool flips = orientation == "flip" || orientation == "turn";
  if (!mirrors && !flips && orientation != "none") {
    std::cerr << "unknown orientation " << orientation << "\n";
    return 2;
  }
  const auto names = Frames(operator_dir);
  if (names.empty() || names != Frames(talent_dir)) {
    std::cerr << "the two directories do not hold the same frames\n";
    return 1;
  }
  std::string runs;
  std::string kind;
  int count = 0;
  int failures = 0;
  for (const std::string& name : names) {
    Ppm op, talent;
    if (!ReadPpm(operator_dir / name, op) || !ReadPpm(talent_dir / name, talent) ||
        op.width != talent.width || op.height != talent.height) {
      std::cerr << name << ": cannot read both pictures at one size\n";
      return 1;
    }
    std::string this_kind = "display";
    if (Black(talent)) {
      this_kind = "standby";
      if (Black(op)) {
        std::cerr << name << ": the operator's frame is black as well\n";
        ++failures;
      }
    } else {
      // The arrows' band: rows around the reading line's third of the height.
      const int marker_y = 66 * talent.height / 200;
      const int band = talent.height / 25;
      if (marker && !(Yellow(talent.At(0, marker_y)) && Yellow(talent.At(talent.width - 1, marker_y)))) {
        std::cerr << name << ": no arrows at the reading line\n";
        ++failures;
      }
      for (int y = 0; y < talent.height; ++y) {
        if (marker && std::abs(y - marker_y) <= band) continue;
        const int from_y = flips ? talent.height - 1 - y : y;
        bool same = true;
        for (int x = 0; x < talent.width && same; ++x) {
          const int from_x = mirrors ? talent.width - 1 - x : x;
          same = std::equal(talent.At(x, y), talent.At(x, y) + 3, op.At(from_x, from_y));
        }
        if (!same) {
          std::cerr << name << ": row " << y << " is not the operator's turned (" << orientation << ")\n";
          ++failures;
          break;
        }
      }
    }
    if (this_kind != kind) {
      if (count) runs += (runs.empty() ? "" : ", ") + kind + " " + std::to_string(count);
      kind = this_kind;
      count = 0;
    }
    ++count;
  }
  runs += (runs.empty() ? "" : ", ") + kind + " " + std::to_string(count);
  std::cout << runs << "\n";
  return failures == 0 ? 0 : 1;
}
