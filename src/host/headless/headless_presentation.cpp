#include "host/headless/headless_presentation.h"

#include <cstdio>

#include "host/overlay/aids_overlay.h"
#include "host/overlay/countdown_overlay.h"
#include "host/overlay/orientation.h"
#include "host/present/picture_shape.h"
#include "machine/screen_dump.h"

namespace marquee {

HeadlessPresentation::HeadlessPresentation(const Options& options) : aids_(options.reading_aids) {
  const int height = options.lines;
  const int width = picture_shape::WidthFor(height);
  if (!options.log.empty()) {
    log_file_.emplace(options.log, "the frame log");
    if (!log_file_->ok()) {
      error_ = log_file_->failure();
    } else {
      log_ = std::make_unique<FrameLog>(*log_file_, width, height);
    }
  }
  if (!options.frames.empty()) {
    frames_dir_ = options.frames;
    std::error_code ec;
    std::filesystem::create_directories(frames_dir_, ec);
    if (!std::filesystem::is_directory(frames_dir_, ec)) {
      error_ = "cannot make the frame directory " + options.frames;
    }
  }
  // The pictures have the overlays (the countdown's digits always: they show only while
  // one runs); the log, where they are drawn, an output without.
  const bool overlays = !frames_dir_.empty();
  display_ = std::make_unique<VirtualDisplay>(
      options.hz, PresentationOptions{width, height, options.exact},
      [this, overlays](const VirtualDisplay::Frame& f) {
        if (!overlays) Log(f);
        Write(f);
      });
  if (!overlays) return;
  Output& pictures = display_->output(0);
  if (options.reading_aids) pictures.AddOverlay(std::make_unique<AidsOverlay>(aids_));
  pictures.AddOverlay(std::make_unique<CountdownOverlay>());
  if (options.flip_vertical) {
    pictures.AddOverlay(std::make_unique<OrientationOverlay>(Orientation::UpsideDown));
  }
  if (log_) display_->AddOutput([this](const VirtualDisplay::Frame& f) { Log(f); });
}

void HeadlessPresentation::Log(const VirtualDisplay::Frame& frame) {
  if (log_) log_->Add(frame.picture, frame.time, frame.composed_position);
}

void HeadlessPresentation::Write(const VirtualDisplay::Frame& frame) {
  if (!frames_dir_.empty() && frames_failure_.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.ppm", static_cast<long long>(frame.index));
    const auto path = frames_dir_ / name;
    std::string reason;
    if (!WriteWholeFile(path, PictureToPpm(frame.picture), &reason)) {
      frames_failure_ = "cannot write the frame picture " + path.string() + ": " + reason +
                        "; the frames after it were not written either";
    }
  }
}

std::vector<std::string> HeadlessPresentation::Finish() {
  std::vector<std::string> failures;
  if (log_file_ && !log_file_->Close()) failures.push_back(log_file_->failure());
  if (!frames_failure_.empty()) failures.push_back(frames_failure_);
  return failures;
}

}  // namespace marquee
