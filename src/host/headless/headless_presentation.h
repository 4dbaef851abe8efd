// --present HZ@LINES for a headless run: a virtual display of that refresh and height
// (4:3) whose frames go to a log of the text's measured position (--present-log) and
// as PPM pictures into a directory (--present-frames). A file among them that cannot
// be written is written no more, and the run goes on (host/present/output_file.h).
//
// The pictures are the operator's window's: with the reading aids over the display
// (--reading-aids, the marker at its first height) and turned as the operator's monitor
// is (--operator-orientation, --flip-vertical) when asked. The log measures the text's
// motion alone: its frames are made without either, by an output of their own where the
// pictures have them. The talent's output (--present-talent DIR) is one more, at the same
// refresh and size, its every frame a PPM picture in DIR as the talent's window shows it
// (host/overlay/rig_overlays.h).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/overlay/reading_aids.h"
#include "host/overlay/rig_overlays.h"
#include "host/present/frame_log.h"
#include "host/present/output_file.h"
#include "host/present/text_drawing.h"
#include "host/present/virtual_display.h"

namespace marquee {

class HeadlessPresentation {
 public:
  struct Options {
    int hz = 60;
    int lines = 1080;
    bool exact = false;           // frames show video memory as it is
    std::string log;              // the frame log's file, when named
    std::string frames;           // the directory for every frame, when named
    bool reading_aids = false;    // the pictures show the reading aids
    Orientation orientation = Orientation::Upright;  // the operator monitor's
    std::string talent_frames;    // the directory for the talent's every frame, when named
    TalentLook talent = {};       // how the talent's output looks
    // How every output (the pictures, the log's, the talent's) draws the display's text
    // area (host/present/text_drawing.h).
    TextDrawing text = TextDrawing::Pixels;
  };
  explicit HeadlessPresentation(const Options& options);
  // False when the log cannot be made or the directory is none: the run should not start.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  VirtualDisplay& display() { return *display_; }
  // The reading aids its pictures show (a remote toggles them).
  ReadingAids& aids() { return aids_; }

  // At the end of the run: closes the log, and gives a line for each file that could
  // not be written whole (the log, the pictures).
  std::vector<std::string> Finish();

 private:
  void Log(const VirtualDisplay::Frame& frame);
  // One output's pictures: a directory, and the first that could not be written.
  struct Pictures {
    std::filesystem::path dir;
    std::string failure;
  };
  // Makes the directory; false (and error_ set) when it is none.
  bool MakeDirectory(const std::string& dir, Pictures& pictures);
  static void Write(const VirtualDisplay::Frame& frame, Pictures& pictures);

  std::string error_;
  ReadingAids aids_;
  std::optional<LogFile> log_file_;
  std::unique_ptr<FrameLog> log_;
  Pictures frames_;
  Pictures talent_frames_;
  std::unique_ptr<VirtualDisplay> display_;
};

}  // namespace marquee
