#include "host/present/virtual_screen.h"

#include <algorithm>

#include "host/present/picture_scale.h"

namespace marquee {

VirtualScreen::VirtualScreen(int width, int height, Nanos period) : period_(period) {
  shown_.width = std::max(width, 1);
  shown_.height = std::max(height, 1);
  shown_.pixels.assign(static_cast<std::size_t>(shown_.width) * static_cast<std::size_t>(shown_.height), 0u);
}

void VirtualScreen::Upload(const Picture& picture, int first_row, int end_row) {
  if (!Usable(picture)) return;
  if (picture.width != uploaded_w_ || picture.height != uploaded_h_) {
    first_row = 0;
    end_row = picture.height;
    uploaded_w_ = picture.width;
    uploaded_h_ = picture.height;
  }
  // The upload's rows are shown at once: a virtual screen has nothing to wait for.
  ScaleRows(picture, RowSpan{first_row, end_row}, shown_.width, shown_.height, shown_);
  needs_present_ = true;
}

void VirtualScreen::Present() {
  needs_present_ = false;
  ++presents_;
}

}  // namespace marquee
