// The processor cost of the prompter display's block moves (7,880 bytes of graphics
// memory, the 4-colour screen's bank moves through the scratch area). Virtual time: the
// video bus time is only counted, not slept.
#include <benchmark/benchmark.h>

#include "machine/machine.h"
#include "screen/device_services.h"

namespace {

using namespace marquee;

void BM_BlockMoveGraphicsUpward(benchmark::State& state) {
  Machine machine(MachineConfig{});
  machine.video.SetMode(mode::kEga16Color);
  const std::uint16_t count = 7880;
  for (auto _ : state) {
    BlockMove(machine, 0xA000, 0x0050, 0xA000, 0x0028, count, MoveDirection::Upward);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_BlockMoveGraphicsUpward);

void BM_BlockMoveGraphicsDownward(benchmark::State& state) {
  Machine machine(MachineConfig{});
  machine.video.SetMode(mode::kEga16Color);
  const std::uint16_t count = 7880;
  for (auto _ : state) {
    BlockMove(machine, 0xA000, 7878, 0xA000, 7918, count, MoveDirection::Downward);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_BlockMoveGraphicsDownward);

void BM_BlockMoveCgaBankThroughScratch(benchmark::State& state) {
  Machine machine(MachineConfig{AdapterKind::Cga, true});
  machine.video.SetMode(mode::kCga4Color);
  const auto scratch = machine.memory.Allocate(9001 * 2);
  const std::uint16_t count = 7872;
  for (auto _ : state) {
    BlockMove(machine, 0xB800, 0x00A0, scratch, 0, count, MoveDirection::Upward);
    BlockMove(machine, 0xB800, 0x2050, 0xB800, 0x0050, count, MoveDirection::Upward);
    BlockMove(machine, scratch, 0, 0xB800, 0x2050, count, MoveDirection::Upward);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * count * 3);
}
BENCHMARK(BM_BlockMoveCgaBankThroughScratch);

}  // namespace

BENCHMARK_MAIN();
