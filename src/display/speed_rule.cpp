#include "display/speed_rule.h"

#include <algorithm>

#include "display/scroll_engine.h"
#include "screen/device_services.h"

namespace marquee {

double LinesPerMinute(const Machine& machine, DisplayScreen screen, bool fast_scroll,
                      std::int16_t delay) {
  delay = std::max<std::int16_t>(delay, 0);
  const int rows = RowStep(delay, fast_scroll);
  const int count = std::clamp(StepWaitCount(screen, fast_scroll, rows, delay), -32768, 32767);
  const Nanos step = RetraceDelayTime(machine, static_cast<std::int16_t>(count)) +
                     StepBusBytes(screen, fast_scroll, rows) * Clock::kVideoBusByte;
  const double line = static_cast<double>(step) * kLastGlyphRow / rows;
  return 60.0 * static_cast<double>(kSecond) / line;
}

DisplayScreen ScreenFor(const Session& session) {
  const bool colour16 = session.startup.FastScroll != 1 &&
                        (session.startup.VideoClass == kVideoClassVga ||
                         session.startup.VideoClass == kVideoClassEga);
  return colour16 ? DisplayScreen::Colour16 : DisplayScreen::Colour4;
}

}  // namespace marquee
