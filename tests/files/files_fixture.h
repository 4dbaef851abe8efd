// A machine with a test front-end, a session, and a temporary tree mapped as drive D:,
// the current drive and the start directory.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "machine/machine.h"
#include "test_host.h"
#include "session.h"

namespace marquee::testing {

namespace keys {
constexpr Key kDown{0, 80};
constexpr Key kUp{0, 72};
constexpr Key kHome{0, 71};
constexpr Key kEnd{0, 79};
constexpr Key kPgDn{0, 81};
constexpr Key kPgUp{0, 73};
constexpr Key kEnter{13, 28};
constexpr Key kEsc{27, 1};
constexpr Key kBackspace{8, 14};
constexpr Key Char(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }
}  // namespace keys

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() : machine(MachineConfig{}) {
    host.Attach(machine);
    session.startup.StartDir = "D:\\";
  }

  // Maps the drives (D: the tree, more if given) with the current directory `cwd`
  // inside the tree, and sets the CMOS byte as main does.
  void MapTree(std::string_view cwd = {}, std::vector<DriveMapping> more = {}) {
    more.push_back({'D', tree.root()});
    machine.dos.Configure(more, tree.root() / cwd);
    machine.cmos.SetDisketteTypes(machine.dos.DisketteTypesByte());
    session.startup.StartDir = machine.dos.CurrentDriveAndDirectory();
    if (session.startup.StartDir.back() != '\\') session.startup.StartDir += '\\';
  }

  // Page 0 as CP437 bytes.
  std::string Screen(int row, int col, int length) const {
    std::string s;
    for (int k = 0; k < length; ++k) {
      const int cell = (row - 1) * 80 + (col - 1) + k;
      s.push_back(static_cast<char>(machine.memory.Load(Memory::kColorSegment, static_cast<std::uint16_t>(2 * cell))));
    }
    return s;
  }
  int Attr(int row, int col) const {
    const int cell = (row - 1) * 80 + (col - 1);
    return machine.memory.Load(Memory::kColorSegment, static_cast<std::uint16_t>(2 * cell + 1));
  }

  void Type(std::string_view text) {
    for (char c : text) host.Keys({keys::Char(c)});
  }

  // Lines first..last of the buffer joined by "|", trailing blanks of each removed.
  std::string Lines(int first, int last) const {
    std::string out;
    for (int i = first; i <= last; ++i) {
      std::string line = session.buffer[i].str();
      line.erase(line.find_last_not_of(' ') + 1);
      if (i > first) out += '|';
      out += line;
    }
    return out;
  }

  TempDir tree;  // outlives the machine, which may still hold files in it
  TestHost host;
  Machine machine;
  Session session;
};

}  // namespace marquee::testing
