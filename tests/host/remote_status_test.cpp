// The status a remote reads, composed from the display's report and the operator's
// view: a table of prompter states, each with the whole status it must give, and the
// figures the same as the reading aids' strip shows at that moment.
#include "host/remote/remote_status.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/overlay/reading_aids.h"

namespace marquee {
namespace {

constexpr Nanos ms(long long n) { return n * kMillisecond; }

ScriptView::LineBytes Bytes(std::string_view text) {
  ScriptView::LineBytes bytes;
  bytes.fill(' ');
  for (std::size_t i = 0; i < text.size() && i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(text[i]);
  }
  return bytes;
}

// The display showing lines 5 and 6 of a script (glyph rows 1..32 from rows 3 and 35),
// 40 lines and 120 words, its go at 1 s, steps of one row every `step_ms` from 2 s.
void Showing(PrompterStatus& s, Nanos step_ms, int steps, int rows_left) {
  s.program().SetScreen(ProgramScreen::Display);
  s.script_view().Clear(1, 198);
  for (int r = 1; r <= 32; ++r) {
    s.script_view().Paint(2 + r, 5, r, Bytes("Five  "));
    // é in CP437, then blanks and a NUL the text must not keep.
    s.script_view().Paint(34 + r, 6, r, Bytes("caf\x82 \0"));
  }
  s.Show(false, 40, 120);
  s.SetDelay(30);
  s.SetDirection(1);
  s.SetSection(2, 15);
  s.SetPaused(true);
  s.SetPhase(DisplayPhase::Waiting);
  if (steps == 0) return;
  s.Go(ms(1'000));
  for (int i = 0; i < steps; ++i) s.StepDone(ms(2'000) + i * ms(step_ms), 1, 30, rows_left - i);
}

struct Case {
  const char* name;
  std::function<void(PrompterStatus&)> set_up;
  OperatorView view;
  Nanos now;
  RemoteStatus expected;
};

RemoteStatus Expect(std::function<void(RemoteStatus&)> fill) {
  RemoteStatus status;
  fill(status);
  return status;
}

const Case kCases[] = {
    {"the editor, a script with a long name",
     [](PrompterStatus& s) {
       s.program().SetScreen(ProgramScreen::Editor);
       s.program().SetScriptName("\xAE" "ONG\\TALK.T22");  // « as the status line cuts it
     },
     OperatorView{66, true}, ms(5'000), Expect([](RemoteStatus& r) {
       r.screen = "editor";
       r.left_text = "--";
       r.elapsed_text = "0:00";
       r.script = "«ONG\\TALK.T22";
       r.aids = true;
     })},
    {"the help screen says so",
     [](PrompterStatus& s) { s.program().SetScreen(ProgramScreen::Help); }, OperatorView{},
     0, Expect([](RemoteStatus& r) {
       r.screen = "help";
       r.left_text = "--";
       r.elapsed_text = "0:00";
     })},
    {"waiting for the go: nothing measured, the marker on line 6",
     [](PrompterStatus& s) { Showing(s, 0, 0, 0); }, OperatorView{66, false}, ms(500),
     Expect([](RemoteStatus& r) {
       r.screen = "display";
       r.state = "waiting";
       r.showing = true;
       r.paused = true;
       r.direction = 1;
       r.delay = 30;
       r.left_text = "--";
       r.elapsed_text = "0:00";
       r.marker_line = 6;
       r.marker_text = "café";
       r.section = 2;
     })},
    {"scrolling at 4 rows a second: 7.5 lines a minute shows as 8, 22.5 words as 22",
     [](PrompterStatus& s) {
       Showing(s, 250, 9, 3000);
       s.SetPaused(false);
       s.SetPhase(DisplayPhase::Scrolling);
     },
     OperatorView{20, true}, ms(64'000), Expect([](RemoteStatus& r) {
       r.screen = "display";
       r.state = "scrolling";
       r.showing = true;
       r.direction = 1;
       r.delay = 30;
       r.lines_per_minute = 8;
       r.words_per_minute = 22;
       r.elapsed_ms = 63'000;
       r.elapsed_text = "1:03";
       r.left_ms = 748'000;  // 2992 rows at 4 a second
       r.left_text = "12:28";
       r.marker_line = 5;
       r.marker_text = "Five";
       r.section = 2;
       r.aids = true;
     })},
    {"paused in reverse after an hour, the marker on the row between two lines",
     [](PrompterStatus& s) {
       Showing(s, 10, 17, 500);
       s.SetDirection(-1);
       s.SetDelay(12);
       s.SetPaused(true);  // as the display's pause sets both
       s.SetPhase(DisplayPhase::Paused);
     },
     OperatorView{35, false}, ms(3'723'000), Expect([](RemoteStatus& r) {
       r.screen = "display";
       r.state = "paused";
       r.showing = true;
       r.paused = true;
       r.direction = -1;
       r.delay = 12;
       r.lines_per_minute = 188;  // 100 rows a second: 187.5
       r.words_per_minute = 562;  // 562.5
       r.elapsed_ms = 3'722'000;
       r.elapsed_text = "1:02:02";
       r.left_ms = 4'840;
       r.left_text = "0:04";
       r.marker_line = 6;
       r.marker_text = "café";
       r.section = 2;
     })},
    {"at an end, the marker on a row that holds nothing",
     [](PrompterStatus& s) {
       Showing(s, 10, 3, 2);
       s.StepDone(ms(2'030), 1, 30, 0);
       s.SetPaused(true);
       s.SetPhase(DisplayPhase::AtEnd);
     },
     OperatorView{150, false}, ms(4'000), Expect([](RemoteStatus& r) {
       r.screen = "display";
       r.state = "end";
       r.showing = true;
       r.paused = true;
       r.direction = 1;
       r.delay = 30;
       r.lines_per_minute = 188;
       r.words_per_minute = 562;
       r.elapsed_ms = 3'000;
       r.elapsed_text = "0:03";
       r.left_ms = 0;
       r.left_text = "0:00";
       r.section = 2;
     })},
    {"counting down",
     [](PrompterStatus& s) {
       Showing(s, 0, 0, 0);
       s.SetCountdown(3);
       s.SetPhase(DisplayPhase::Countdown);
     },
     OperatorView{}, ms(100), Expect([](RemoteStatus& r) {
       r.screen = "display";
       r.state = "countdown";
       r.showing = true;
       r.paused = true;
       r.countdown = 3;
       r.direction = 1;
       r.delay = 30;
       r.left_text = "--";
       r.elapsed_text = "0:00";
       r.marker_line = 6;
       r.marker_text = "café";
       r.section = 2;
     })},
};

TEST(ComposeStatus, EveryFieldForEachStateOfTheProgram) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PrompterStatus prompter;
    c.set_up(prompter);
    const RemoteStatus status = ComposeStatus(prompter, c.view, c.now);
    const RemoteStatus& e = c.expected;
    EXPECT_EQ(status.screen, e.screen);
    EXPECT_EQ(status.state, e.state);
    EXPECT_EQ(status.showing, e.showing);
    EXPECT_EQ(status.paused, e.paused);
    EXPECT_EQ(status.countdown, e.countdown);
    EXPECT_EQ(status.direction, e.direction);
    EXPECT_EQ(status.delay, e.delay);
    EXPECT_EQ(status.lines_per_minute, e.lines_per_minute);
    EXPECT_EQ(status.words_per_minute, e.words_per_minute);
    EXPECT_EQ(status.elapsed_ms, e.elapsed_ms);
    EXPECT_EQ(status.left_ms, e.left_ms);
    EXPECT_EQ(status.elapsed_text, e.elapsed_text);
    EXPECT_EQ(status.left_text, e.left_text);
    EXPECT_EQ(status.marker_line, e.marker_line);
    EXPECT_EQ(status.marker_text, e.marker_text);
    EXPECT_EQ(status.section, e.section);
    EXPECT_EQ(status.script, e.script);
    EXPECT_EQ(status.aids, e.aids);
    EXPECT_EQ(status, e) << "no field left out of the checks above";

    // The strip at the same moment says the same.
    const std::string speed = status.lines_per_minute < 0
                                  ? "-- lines/min  -- words/min"
                                  : std::to_string(status.lines_per_minute) + " lines/min  " +
                                        std::to_string(status.words_per_minute) + " words/min";
    EXPECT_EQ(StatusText(prompter, c.now), speed + "  " + status.elapsed_text + "  left " +
                                               status.left_text + (status.paused ? "  paused" : ""));
  }
}

}  // namespace
}  // namespace marquee
