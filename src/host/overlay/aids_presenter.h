// The reading aids as a step in front of a presenter: while the aids are on it keeps
// the host's latest picture, and while the prompter display is on screen it hands on
// that picture scaled, with the aids drawn over it (host/overlay/reading_aids.h). Otherwise it
// hands the picture on as it came (and, with the aids off, keeps none). A change of the aids alone (the time ticking on in a
// pause, the marker moved, F9) asks for a present, which then hands on the new picture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/present/picture_shape.h"
#include "host/present/presenter.h"
#include "host/overlay/reading_aids.h"
#include "machine/prompter_status.h"

namespace marquee {

class AidsPresenter : public Presenter {
 public:
  // `status` is what the prompter display says of itself as the picture shows it, and
  // `now` the time on the machine's timeline.
  AidsPresenter(Presenter& next, const PrompterStatus& status, std::function<Nanos()> now,
                const ReadingAids& aids)
      : next_(next), status_(status), now_(std::move(now)), aids_(aids) {}

  void Upload(const Picture& picture, int first_row, int end_row) override;
  void Present() override;
  bool NeedsPresent() const override;
  Nanos FramePeriod() const override { return next_.FramePeriod(); }
  int OutputLines() const override { return next_.OutputLines(); }
  // The aids are drawn at the output's own shape, so frames come at its full width.
  int OutputColumns() const override {
    return aids_.enabled() ? picture_shape::WidthFor(next_.OutputLines()) : next_.OutputColumns();
  }
  // While the aids are off the picture only passes through and none is kept: once they
  // are on, the next picture must come whole.
  bool WantsWholePicture() const override {
    return aids_.enabled() ? !have_base_ : next_.WantsWholePicture();
  }

 private:
  bool Active() const { return aids_.enabled() && status_.showing(); }
  // What the aids show now; empty while they are not shown.
  std::string Shown() const;
  // Hands on the whole picture as it should look now.
  void HandOnWhole();
  // Draws the aids over base_ itself, hands it on, and puts back what they covered.
  void DrawOverKept();

  Presenter& next_;
  const PrompterStatus& status_;
  std::function<Nanos()> now_;
  const ReadingAids& aids_;
  Picture base_;      // the host's latest picture, whole (while have_base_)
  bool have_base_ = false;
  Picture composed_;  // scaled, with the aids
  std::vector<std::uint32_t> under_;  // what the aids covered in base_
  std::string shown_;  // what `next_` has of the aids
};

}  // namespace marquee
