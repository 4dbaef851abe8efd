// One editing key with a buffer of 9,999 lines: the key through the editor's
// dispatcher (hand-ons included) and then the window refresh the key loop runs, the
// 21 lines and status fields on page 1 copied to page 0. The worst cases open or
// remove a line near the top, which moves every entry below it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "editor/editor_view.h"
#include "editor/key_loop.h"
#include "machine/machine.h"
#include "session.h"

namespace marquee {
namespace {

constexpr int kCursorLine = kFirstTextLine + 1;

struct Editor {
  Editor() : machine(MachineConfig{}) {
    session.startup.MousePresent = 1;
    DrawEditorFrame(machine, session);
  }

  // Every text line holds text. With `room` the last one stays blank, so that a line can
  // still open (and every open moves the whole script below the cursor).
  void FillScript(bool room) {
    char text[32];
    for (int i = kFirstTextLine; i <= kLastTextLine; ++i) {
      std::snprintf(text, sizeof text, "Line %05d of a script", i - 10);
      session.buffer[i] = text;
    }
    if (room) session.buffer[kLastTextLine] = LineText{};
  }

  void Key(std::string_view key) {
    if (DispatchKey(machine, session, key)) DrawEditorWindow(machine, session);
  }
  bool LineIs(int index, std::string_view text) const { return session.buffer[index] == LineText(text); }
  void At(int line, int column) {
    session.editor.CurrentLine = static_cast<std::int16_t>(line);
    session.editor.CurrentColumn = static_cast<std::int16_t>(column);
  }

  Machine machine;
  Session session;
};

const std::string kWrapLine = "AAAA BBBBBBBBBBBBBBBB";  // 21 characters, position 22 blank
const std::string kAltI{'\0', '\x17'};

// Typing at column 22: the last word moves down into a newly opened line.
void BM_InsertWithWrap(benchmark::State& state) {
  auto editor = std::make_unique<Editor>();
  editor->FillScript(/*room=*/true);
  for (auto _ : state) {
    state.PauseTiming();
    editor->session.buffer[kCursorLine] = kWrapLine;
    editor->At(kCursorLine, 22);
    state.ResumeTiming();
    editor->Key("X");
    state.PauseTiming();
    if (!editor->LineIs(kCursorLine + 1, "BBBBBBBBBBBBBBBBX") || !editor->LineIs(kCursorLine + 2, "Line 00003 of a script")) {
      state.SkipWithError("the wrap did not open a line");
      break;
    }
    editor->session.buffer.RemoveLine(kCursorLine + 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertWithWrap);

// The same with no room left: the wrap only moves the cursor.
void BM_InsertWithWrapFullBuffer(benchmark::State& state) {
  auto editor = std::make_unique<Editor>();
  editor->FillScript(/*room=*/false);
  for (auto _ : state) {
    state.PauseTiming();
    editor->session.buffer[kCursorLine] = kWrapLine;
    editor->At(kCursorLine, 22);
    state.ResumeTiming();
    editor->Key("X");
  }
}
BENCHMARK(BM_InsertWithWrapFullBuffer);

// Alt+I: an empty line opens at the cursor (after the type-ahead is discarded).
void BM_AltI(benchmark::State& state) {
  auto editor = std::make_unique<Editor>();
  editor->FillScript(/*room=*/true);
  editor->At(kCursorLine, 5);
  for (auto _ : state) {
    editor->Key(kAltI);
    state.PauseTiming();
    if (!editor->LineIs(kCursorLine, "") || !editor->LineIs(kCursorLine + 1, "Line 00002 of a script")) {
      state.SkipWithError("Alt+I did not open a line");
      break;
    }
    editor->session.buffer.RemoveLine(kCursorLine);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AltI);

// Enter in insert mode: hands on Alt+I, which splits the line into a new one.
void BM_EnterSplit(benchmark::State& state) {
  auto editor = std::make_unique<Editor>();
  editor->FillScript(/*room=*/true);
  const LineText original = editor->session.buffer[kCursorLine];
  for (auto _ : state) {
    state.PauseTiming();
    editor->session.buffer[kCursorLine] = original;
    editor->At(kCursorLine, 6);
    state.ResumeTiming();
    editor->Key("\r");
    state.PauseTiming();
    if (!editor->LineIs(kCursorLine, "Line ") || !editor->LineIs(kCursorLine + 1, "00002 of a script")) {
      state.SkipWithError("Enter did not split the line");
      break;
    }
    editor->session.buffer.RemoveLine(kCursorLine + 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnterSplit);

// Backspace at column 1 under a short line: the whole line moves up, the emptied line is
// removed and the type-ahead discarded.
void BM_BackspaceJoin(benchmark::State& state) {
  auto editor = std::make_unique<Editor>();
  editor->FillScript(/*room=*/true);
  for (auto _ : state) {
    state.PauseTiming();
    editor->session.buffer[kCursorLine] = "Short";
    editor->session.buffer.OpenLine(kCursorLine + 1);
    editor->session.buffer[kCursorLine + 1] = "end";
    editor->At(kCursorLine + 1, 1);
    state.ResumeTiming();
    editor->Key("\b");
    if (!editor->LineIs(kCursorLine, "Shortend") || !editor->LineIs(kCursorLine + 1, "Line 00003 of a script")) {
      state.SkipWithError("Backspace did not join the lines");
      break;
    }
  }
}
BENCHMARK(BM_BackspaceJoin);

// A character typed inside a line, for comparison: almost all of it is the refresh.
void BM_TypeInsideALine(benchmark::State& state) {
  auto editor = std::make_unique<Editor>();
  editor->FillScript(/*room=*/false);
  editor->At(kCursorLine, 3);
  for (auto _ : state) {
    editor->session.buffer[kCursorLine] = "Line";
    editor->At(kCursorLine, 3);
    editor->Key("x");
  }
}
BENCHMARK(BM_TypeInsideALine);

}  // namespace
}  // namespace marquee

BENCHMARK_MAIN();
