// The backend of a virtual display (host/present/virtual_display.h): a screen of its own
// size that keeps the picture it shows, composed frames as they come and pictures of
// another size scaled to it by nearest neighbour, as a frame at rest is composed. Its
// refresh is its own; it never waits.
#pragma once

#include "host/present/presenter.h"

namespace marquee {

class VirtualScreen : public Presenter {
 public:
  // A screen of `width` x `height` that shows a new picture every `period`; black until
  // the first upload.
  VirtualScreen(int width, int height, Nanos period);

  void Upload(const Picture& picture, int first_row, int end_row) override;
  void Present() override;
  bool NeedsPresent() const override { return needs_present_; }
  Nanos FramePeriod() const override { return period_; }
  int OutputLines() const override { return shown_.height; }
  // Frames are composed at the screen's own width: it shows them as they are.
  int OutputColumns() const override { return shown_.width; }
  void Repaint() override { needs_present_ = true; }
  void Lost() override { uploaded_w_ = uploaded_h_ = 0; }
  const char* Name() const override { return "virtual"; }

  // The picture the screen holds: what it shows from its next refresh on.
  const Picture& picture() const { return shown_; }
  int presents() const { return presents_; }

 private:
  Picture shown_;
  Nanos period_;
  bool needs_present_ = true;
  int uploaded_w_ = 0;  // the size of the pictures uploaded so far
  int uploaded_h_ = 0;
  int presents_ = 0;
};

}  // namespace marquee
