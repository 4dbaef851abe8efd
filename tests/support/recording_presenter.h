// A presenter backend for the tests: it keeps what it was given as the picture it shows,
// and records every upload's rows, every present, repaint and loss. With `waits` set, a
// present waits for the next refresh of a virtual monitor of its period, as a present
// with vsync does.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "host/present/presenter.h"
#include "host/present/row_set.h"

namespace marquee::testing {

class RecordingPresenter : public Presenter {
 public:
  explicit RecordingPresenter(Nanos period = kSecond / 60, bool waits = false)
      : period_(period), waits_(waits) {}

  void Upload(const Picture& picture, int first_row, int end_row) override {
    if (shown.width != picture.width || shown.height != picture.height) {
      shown = picture;
      first_row = 0;
      end_row = picture.height;
    } else {
      const auto width = static_cast<std::ptrdiff_t>(picture.width);
      std::copy(picture.pixels.begin() + first_row * width, picture.pixels.begin() + end_row * width,
                shown.pixels.begin() + first_row * width);
    }
    uploads.emplace_back(first_row, end_row);
    needs_present = true;
  }
  // The uploads since the last present, as one set of rows.
  RowSet UploadedSince(std::size_t from) const {
    RowSet rows;
    for (std::size_t i = from; i < uploads.size(); ++i) rows.Add(RowSpan{uploads[i].first, uploads[i].second});
    return rows;
  }
  void Present() override {
    if (waits_) {
      const auto now = std::chrono::steady_clock::now().time_since_epoch();
      const auto period = std::chrono::nanoseconds(period_);
      std::this_thread::sleep_for(period - now % period);
    }
    ++presents;
    needs_present = false;
  }
  bool NeedsPresent() const override { return needs_present; }
  Nanos FramePeriod() const override { return period_; }
  int OutputLines() const override { return lines; }
  int OutputColumns() const override { return columns; }
  void Repaint() override {
    ++repaints;
    needs_present = true;
  }
  void Lost() override {
    ++losses;
    shown = Picture{};
  }
  const char* Name() const override { return "recording"; }

  Picture shown;
  std::vector<std::pair<int, int>> uploads;
  int presents = 0;
  int repaints = 0;
  int losses = 0;
  bool needs_present = false;
  int lines = 0;
  int columns = 0;

 private:
  Nanos period_;
  bool waits_;
};

}  // namespace marquee::testing
