// A machine and a session for driving the editor's operations and screens directly,
// and a host that types scripted keys into the machine as the program polls.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/screen_dump.h"
#include "machine/cp437.h"
#include "machine/machine.h"
#include "session.h"

namespace marquee::testing {

constexpr int kFirst = kFirstTextLine;
constexpr int kLast = kLastTextLine;

// Feeds one scripted key whenever the program polls an empty keyboard, and fails the
// test (by throwing out of the screen) when the screen keeps reading after the script
// has run out.
class KeyFeedHost : public HostPort {
 public:
  void OnPoll(Machine& machine, bool) override {
    if (!machine.keyboard.empty()) return;
    if (!keys_.empty()) {
      machine.PressKey(keys_.front());
      keys_.pop_front();
      return;
    }
    if (++polls_after_end_ > kPollsAfterEnd) throw std::runtime_error("the screen read past the scripted keys");
  }
  void WaitUntil(Nanos) override {}
  void PlayBeep() override {}

  void Char(char c) { keys_.push_back(Key{static_cast<std::uint8_t>(c), 0}); }
  void Text(std::string_view text) {
    for (char c : text) Char(c);
  }
  void Extended(std::uint8_t scan) { keys_.push_back(Key{0, scan}); }
  void Esc() { keys_.push_back(Key{27, 1}); }
  void Enter() { keys_.push_back(Key{13, 28}); }
  void Backspace() { keys_.push_back(Key{8, 14}); }
  bool Done() const { return keys_.empty(); }

 private:
  static constexpr int kPollsAfterEnd = 1000;
  std::deque<Key> keys_;
  int polls_after_end_ = 0;
};

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : machine(MachineConfig{}) {
    machine.AttachHost(&host);
    machine.video.SetMode(mode::kColorText);
    session.buffer.WriteFrameLines();
    session.editor.CurrentLine = kFirst;
    session.editor.CurrentColumn = 1;
    session.startup.VideoClass = kVideoClassVga;
  }

  void Put(int index, std::string_view text) { session.buffer[index] = text; }
  std::string Line(int index) const { return session.buffer[index].str(); }
  static std::string Padded(std::string_view text) { return LineText(text).str(); }
  void At(int line, int column) {
    session.editor.CurrentLine = static_cast<std::int16_t>(line);
    session.editor.CurrentColumn = static_cast<std::int16_t>(column);
  }
  int L() const { return session.editor.CurrentLine; }
  int C() const { return session.editor.CurrentColumn; }
  // Makes the last text line non-blank, so the buffer counts as full.
  void FillBuffer() { Put(kLast, "LAST LINE"); }

  // Cells of the visible page as UTF-8 text: `length` cells from (row, col).
  std::string Cells(int row, int col, int length) const {
    std::string cp437;
    for (int k = 0; k < length; ++k) {
      const std::uint8_t ch = CharAt(row, col + k);
      cp437.push_back(ch == 0 ? ' ' : static_cast<char>(ch));
    }
    return cp437::ToUtf8(cp437);
  }
  std::string ScreenRow(int row) const { return Cells(row, 1, 80); }
  // Characters and attributes of page 0 cells.
  std::uint8_t CharAt(int row, int col) const { return Cell(row, col, 0); }
  std::uint8_t AttrAt(int row, int col) const { return Cell(row, col, 1); }

  KeyFeedHost host;
  Machine machine;
  Session session;

 private:
  std::uint8_t Cell(int row, int col, int which) const {
    auto page = machine.memory.Region(Memory::kColorSegment);
    return page[static_cast<std::size_t>(2 * ((row - 1) * 80 + (col - 1)) + which)];
  }
};

}  // namespace marquee::testing
