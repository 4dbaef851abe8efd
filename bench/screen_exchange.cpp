// The cost of publishing a snapshot through the screen exchange, and of the window's take
// beside it (host/bridge/screen_exchange.h). A publication runs under the lock the
// window's take waits on, so its cost is also the longest a take can wait for one. The
// snapshots are the size the program publishes: the 16-colour display's 320 x 200
// picture, and a text screen's 640 x 400 in both blink phases. Rendering is not counted
// (the publisher renders before it publishes).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "host/bridge/screen_exchange.h"

namespace {

using namespace marquee;

ScreenSnapshot Snapshot(bool text) {
  ScreenSnapshot snapshot;
  const int width = text ? 640 : 320;
  const int height = text ? 400 : 200;
  const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  snapshot.on = Picture{width, height, std::vector<std::uint32_t>(pixels, 0x00AAAA)};
  if (text) snapshot.off = Picture{width, height, std::vector<std::uint32_t>(pixels, 0x0000AA)};
  snapshot.blinks = text;
  return snapshot;
}

// Publications one after another that the window does not take: each one a publish alone.
void BM_Publish(benchmark::State& state) {
  ScreenExchange exchange;
  ScreenSnapshot snapshot = Snapshot(state.range(0) != 0);
  ScreenSnapshot window = Snapshot(state.range(0) != 0);
  exchange.Publish(snapshot);
  exchange.TakeNewest(window);
  std::uint64_t serial = 10;
  for (auto _ : state) {
    snapshot.serial = ++serial;  // never one already published, whose marks alone might go
    exchange.Publish(snapshot);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Publish)->Arg(0)->Arg(1)->ArgName("text");

// A publication and the window's take of it, as they alternate while the text scrolls.
void BM_PublishAndTake(benchmark::State& state) {
  ScreenExchange exchange;
  ScreenSnapshot snapshot = Snapshot(state.range(0) != 0);
  ScreenSnapshot window = Snapshot(state.range(0) != 0);
  std::uint64_t serial = 10;
  for (auto _ : state) {
    snapshot.serial = ++serial;
    exchange.Publish(snapshot);
    exchange.TakeNewest(window);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PublishAndTake)->Arg(0)->Arg(1)->ArgName("text");

}  // namespace

BENCHMARK_MAIN();
