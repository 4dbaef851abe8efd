// The PC the program runs on: its devices, and the BIOS and driver entry points through
// which the program polls keyboard and mouse. Every poll gives the front-end its turn
// (to feed input, present the screen, or carry out the next script command), and a run
// of idle polls lets the host core rest.
#pragma once

#include <cstdint>
#include <optional>

#include "machine/activity.h"
#include "machine/bios_data.h"
#include "machine/clock.h"
#include "machine/cmos.h"
#include "machine/dos.h"
#include "machine/game_port.h"
#include "machine/keyboard.h"
#include "machine/memory.h"
#include "machine/mouse.h"
#include "machine/prompter_status.h"
#include "machine/speaker.h"
#include "machine/types.h"
#include "machine/video.h"

namespace marquee {

class Machine;

// What a front-end does for the machine. OnPoll runs at every keyboard or mouse poll;
// with `yield` set (the 16th and later poll of an idle run) the front-end should let a
// millisecond pass: wait that long for input (real time) or advance the clock by it
// (virtual time).
class HostPort : public TimeSource, public BeepSink {
 public:
  virtual void OnPoll(bool yield) = 0;
};

// The program's default machine is chosen by the front-end (app/options.h); a machine
// built without saying is a VGA.
struct MachineConfig {
  AdapterKind adapter = AdapterKind::Vga;
  bool mouse = true;
};

class Machine {
 public:
  static constexpr int kIdlePollsBeforeYield = 15;

  explicit Machine(const MachineConfig& config);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  void AttachHost(HostPort* host);

  // Keyboard BIOS (interrupt 16h). KeyWaiting is function 1 (look without removing);
  // ReadKey is function 0 (remove, polling until a key is there).
  std::optional<Key> KeyWaiting();
  Key ReadKey();

  // Mouse driver (interrupt 33h).
  std::uint16_t MouseVectorSegment() const { return mouse.present() ? 0xC800 : 0; }
  std::uint16_t MouseReset();  // button count, 0 without a mouse
  std::uint16_t MouseButtonStatus();
  std::uint16_t MousePressCount(MouseButton button);

  // Front-end side: a key arrives (a full buffer drops it with a beep); a button moves.
  void PressKey(Key key);
  void SetMouseButton(MouseButton button, bool down) { mouse.SetButton(button, down); }

  Activity activity;
  Memory memory;
  BiosData bios;
  Clock clock;
  Video video;
  Keyboard keyboard;
  Mouse mouse;
  GamePort game_port;
  PrompterStatus prompter;
  Speaker speaker;
  Cmos cmos;
  Dos dos;

 private:
  // Gives the host its turn; `found_input` tells afterwards whether the poll saw input.
  void BeginPoll();
  void EndPoll(bool found_input);

  HostPort* host_ = nullptr;
  std::uint64_t activity_at_last_poll_ = 0;
  int idle_run_ = 0;
  std::uint16_t last_button_status_ = 0;
};

// A host attached to a machine for as long as this lives: the machine never keeps a host
// that has gone (declare it after the host).
class AttachedHost {
 public:
  AttachedHost(Machine& machine, HostPort& host) : machine_(machine) { machine.AttachHost(&host); }
  ~AttachedHost() { machine_.AttachHost(nullptr); }
  AttachedHost(const AttachedHost&) = delete;
  AttachedHost& operator=(const AttachedHost&) = delete;

 private:
  Machine& machine_;
};

}  // namespace marquee
