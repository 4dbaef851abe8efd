#include "host/overlay/aids_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace marquee {

namespace {

constexpr int kGlyphRowsOfLine = 32;

}  // namespace

AidsFigures FiguresOf(const PrompterStatus& status) {
  AidsFigures figures;
  const double rows_per_second = status.RowsPerSecond();
  if (rows_per_second <= 0) return figures;
  figures.measured = true;
  figures.lines_a_minute = rows_per_second * 60.0 / kGlyphRowsOfLine;
  const double words_per_line =
      status.lines() > 0 ? static_cast<double>(status.words()) / status.lines() : 0.0;
  figures.words_a_minute = figures.lines_a_minute * words_per_line;
  figures.left = static_cast<Nanos>(std::llround(status.rows_left() / rows_per_second * kSecond));
  return figures;
}

long long ShownFigure(double value) { return static_cast<long long>(std::nearbyint(value)); }

std::string ClockText(Nanos t) {
  const long long seconds = std::max<long long>(t / kSecond, 0);
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  }
  return text;
}

}  // namespace marquee
