// The picture turned upside down, as a step in front of a presenter, for a monitor
// mounted upside down in a rig. It changes only what the window shows: video memory,
// dumps and screenshots keep the picture the right way up.
#pragma once

#include "host/present/presenter.h"

namespace marquee {

class FlipPresenter : public Presenter {
 public:
  explicit FlipPresenter(Presenter& next) : next_(next) {}

  void Upload(const Picture& picture, int first_row, int end_row) override;
  void Present() override { next_.Present(); }
  bool NeedsPresent() const override { return next_.NeedsPresent(); }
  Nanos FramePeriod() const override { return next_.FramePeriod(); }
  int OutputLines() const override { return next_.OutputLines(); }
  int OutputColumns() const override { return next_.OutputColumns(); }
  bool WantsWholePicture() const override { return next_.WantsWholePicture(); }

 private:
  Presenter& next_;
  Picture flipped_;
};

// Rows [first_row, end_row) of `picture` into `flipped` upside down (all of it when the
// sizes differ); returns the rows of `flipped` that changed as [first, end).
std::pair<int, int> FlipRows(const Picture& picture, int first_row, int end_row, Picture& flipped);

}  // namespace marquee
