// Checks that the dumps of a mirrored display are those of the regular display turned
// left to right, pixel for pixel:
//
//   mirror_check REGULAR_DIR MIRRORED_DIR EDGE_ROW NAME...
//
// compares REGULAR_DIR/NAME.ppm with MIRRORED_DIR/NAME.ppm for each NAME. Rows from
// EDGE_ROW down may differ (the 4-colour screen's moves carry part of a row there the
// same way in both pictures); give the picture's height to allow no difference at all.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace {

struct Ppm {
  int width = 0;
  int height = 0;
  std::string rgb;
};

bool ReadPpm(const std::string& path, Ppm& out) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  if (!(in >> magic >> out.width >> out.height >> max) || magic != "P6" || max != 255) return false;
  in.get();
  out.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return out.width > 0 && out.height > 0 &&
         out.rgb.size() == static_cast<std::size_t>(out.width) * out.height * 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: mirror_check REGULAR_DIR MIRRORED_DIR EDGE_ROW NAME...\n";
    return 2;
  }
  const std::string regular_dir = argv[1];
  const std::string mirrored_dir = argv[2];
  const int edge_row = std::stoi(argv[3]);
  int failures = 0;
  for (int i = 4; i < argc; ++i) {
    const std::string name = argv[i];
    Ppm regular, mirrored;
    if (!ReadPpm(regular_dir + "/" + name + ".ppm", regular) ||
        !ReadPpm(mirrored_dir + "/" + name + ".ppm", mirrored)) {
      std::cerr << name << ": cannot read both pictures\n";
      ++failures;
      continue;
    }
    if (regular.width != mirrored.width || regular.height != mirrored.height) {
      std::cerr << name << ": the pictures differ in size\n";
      ++failures;
      continue;
    }
    long differing = 0;
    long lit = 0;
    int first_y = -1;
    for (int y = 0; y < regular.height; ++y) {
      for (int x = 0; x < regular.width; ++x) {
        const std::size_t a = 3 * (static_cast<std::size_t>(y) * regular.width + x);
        const std::size_t b = 3 * (static_cast<std::size_t>(y) * regular.width + (regular.width - 1 - x));
        lit += regular.rgb.compare(a, 3, std::string(3, '\0')) != 0;
        if (y < edge_row && regular.rgb.compare(a, 3, mirrored.rgb, b, 3) != 0) {
          if (first_y < 0) first_y = y;
          ++differing;
        }
      }
    }
    if (lit == 0) {
      std::cerr << name << ": the regular picture is empty, nothing was compared\n";
      ++failures;
    } else if (differing != 0) {
      std::cerr << name << ": " << differing << " pixels are not the flip, first in row " << first_y << "\n";
      ++failures;
    } else {
      std::cout << name << ": the mirrored picture is the regular one flipped\n";
    }
  }
  return failures == 0 ? 0 : 1;
}
