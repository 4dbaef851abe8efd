// A machine and a session for driving the editor's operations and screens directly,
// with the test host typing scripted keys into the machine as the program polls.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/cp437.h"
#include "machine/machine.h"
#include "machine/screen_dump.h"
#include "session.h"
#include "test_host.h"

namespace marquee::testing {

constexpr int kFirst = kFirstTextLine;
constexpr int kLast = kLastTextLine;

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() : machine(MachineConfig{}) {
    host.Attach(machine);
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

  TestHost host;
  Machine machine;
  Session session;

 private:
  std::uint8_t Cell(int row, int col, int which) const {
    auto page = machine.memory.Region(Memory::kColorSegment);
    return page[static_cast<std::size_t>(2 * ((row - 1) * 80 + (col - 1)) + which)];
  }
};

}  // namespace marquee::testing
