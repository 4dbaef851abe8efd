// --present HZ@LINES for a headless run: a virtual display of that refresh and height
// (4:3) whose frames go to a log of the text's measured position (--present-log) and
// as PPM pictures into a directory (--present-frames).
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "host/frame_log.h"
#include "host/options.h"
#include "host/virtual_display.h"

namespace marquee {

class HeadlessPresentation {
 public:
  explicit HeadlessPresentation(const HostOptions& options);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  VirtualDisplay& display() { return *display_; }

 private:
  void Take(const VirtualDisplay::Frame& frame);

  std::string error_;
  std::ofstream log_file_;
  std::unique_ptr<FrameLog> log_;
  std::filesystem::path frames_dir_;
  std::unique_ptr<VirtualDisplay> display_;
};

}  // namespace marquee
