#include "host/headless/headless_presentation.h"

#include <cstdio>

#include "host/screen_dump.h"

namespace marquee {

HeadlessPresentation::HeadlessPresentation(const HostOptions& options) {
  const int height = options.present_lines;
  const int width = height * 4 / 3;
  if (!options.present_log.empty()) {
    log_file_.open(options.present_log, std::ios::trunc);
    if (!log_file_) {
      error_ = "cannot write the frame log " + options.present_log;
    } else {
      log_ = std::make_unique<FrameLog>(log_file_, width, height);
    }
  }
  if (!options.present_frames.empty()) {
    frames_dir_ = options.present_frames;
    std::error_code ec;
    std::filesystem::create_directories(frames_dir_, ec);
    if (!std::filesystem::is_directory(frames_dir_, ec)) {
      error_ = "cannot make the frame directory " + options.present_frames;
    }
  }
  PresentationOptions presentation;
  presentation.width = width;
  presentation.height = height;
  presentation.exact = options.exact_frames;
  display_ = std::make_unique<VirtualDisplay>(options.present_hz, presentation,
                                              [this](const VirtualDisplay::Frame& f) { Take(f); });
}

void HeadlessPresentation::Take(const VirtualDisplay::Frame& frame) {
  if (log_) log_->Add(frame.picture, frame.time, frame.composed_position);
  if (!frames_dir_.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.ppm", static_cast<long long>(frame.index));
    std::ofstream out(frames_dir_ / name, std::ios::binary | std::ios::trunc);
    const std::string ppm = PictureToPpm(frame.picture);
    out.write(ppm.data(), static_cast<std::streamsize>(ppm.size()));
  }
}

}  // namespace marquee
