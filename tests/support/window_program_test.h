// A fixture for the window host on SDL's dummy video and audio drivers: the host is made
// and attached in SetUp, and AsProgram runs a test's body as the program, on the
// program's own thread, while the test's thread serves the window, as in marquee.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "host/sdl/sdl_host.h"
#include "machine/machine.h"

namespace marquee::testing {

class WindowProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    created = std::chrono::steady_clock::now();  // no later than the host's origin
    host = SdlHost::Create(machine, options, &error);
    ASSERT_NE(host, nullptr) << error;
    machine.AttachHost(&host->program_host());
  }
  void TearDown() override {
    machine.AttachHost(nullptr);
    host.reset();
  }
  // Runs `body` as the program, with the window served meanwhile.
  void AsProgram(const std::function<void()>& body) {
    host->Run([&] {
      body();
      return 0;
    });
  }

  // The window's options; a fixture may change them in its constructor.
  SdlOptions options = [] {
    SdlOptions window;
    window.scale = 1;
    return window;
  }();
  Machine machine{MachineConfig{}};
  std::unique_ptr<SdlHost> host;
  std::chrono::steady_clock::time_point created;
};

}  // namespace marquee::testing
