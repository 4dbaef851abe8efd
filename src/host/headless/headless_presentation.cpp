#include "host/headless/headless_presentation.h"

#include <cstdio>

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
  if (!options.frames.empty()) MakeDirectory(options.frames, frames_);
  if (!options.talent_frames.empty()) MakeDirectory(options.talent_frames, talent_frames_);
  // The pictures have the overlays (the countdown's digits always: they show only while
  // one runs); the log, where they are drawn, an output without.
  const bool overlays = !frames_.dir.empty();
  display_ = std::make_unique<VirtualDisplay>(
      options.hz, PresentationOptions{width, height, options.exact, options.text},
      [this, overlays](const VirtualDisplay::Frame& f) {
        if (!overlays) Log(f);
        Write(f, frames_);
      });
  if (overlays) {
    AddOperatorOverlays(display_->output(0), aids_, options.orientation);
    if (log_) display_->AddOutput([this](const VirtualDisplay::Frame& f) { Log(f); });
  }
  if (!talent_frames_.dir.empty()) {
    AddTalentOverlays(
        display_->AddOutput([this](const VirtualDisplay::Frame& f) { Write(f, talent_frames_); }),
        aids_, options.talent);
  }
}

bool HeadlessPresentation::MakeDirectory(const std::string& dir, Pictures& pictures) {
  pictures.dir = dir;
  std::error_code ec;
  std::filesystem::create_directories(pictures.dir, ec);
  if (std::filesystem::is_directory(pictures.dir, ec)) return true;
  error_ = "cannot make the frame directory " + dir;
  return false;
}

void HeadlessPresentation::Log(const VirtualDisplay::Frame& frame) {
  if (log_) log_->Add(frame.picture, frame.time, frame.composed_position);
}

void HeadlessPresentation::Write(const VirtualDisplay::Frame& frame, Pictures& pictures) {
  if (!pictures.dir.empty() && pictures.failure.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06lld.ppm", static_cast<long long>(frame.index));
    const auto path = pictures.dir / name;
    std::string reason;
    if (!WriteWholeFile(path, PictureToPpm(frame.picture), &reason)) {
      pictures.failure = "cannot write the frame picture " + path.string() + ": " + reason +
                        "; the frames after it were not written either";
    }
  }
}

std::vector<std::string> HeadlessPresentation::Finish() {
  std::vector<std::string> failures;
  if (log_file_ && !log_file_->Close()) failures.push_back(log_file_->failure());
  for (const Pictures* pictures : {&frames_, &talent_frames_}) {
    if (!pictures->failure.empty()) failures.push_back(pictures->failure);
  }
  return failures;
}

}  // namespace marquee
