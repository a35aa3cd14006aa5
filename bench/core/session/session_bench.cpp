// Sessions one after the other in one process: each activated from the text of a pipe
// culvert project and computed, as zvr-cli does; reported as pipe curves per second.
#include <benchmark/benchmark.h>

#include "foundation/ini.h"
#include "session/session.h"

namespace {

using namespace zvr;

// The road-crossing example's pipe (S.I.), with 10 flow increments: 11 rows.
constexpr const char* kPipeProject =
    "[PipeCulvert]\r\n"
    "Input.Diameter=1.2000000\r\nInput.ChartNumber=1.0000000\r\nInput.ScaleNumber=1.0000000\r\n"
    "Input.ManningN=0.0120000\r\nInput.EntranceLossCoefficient=0.5000000\r\n"
    "Input.Length=36.0000000\r\nInput.DownStreamElevation=29.4000000\r\n"
    "Input.UpStreamElevation=29.7600000\r\nInput.StartingFlowRate=0.5000000\r\n"
    "Input.IncrementalFlowRate=0.3000000\r\nInput.FlowRateNumberOfIncrements=10.0000000\r\n"
    "Input.StartingTailWater=0.3000000\r\nInput.IncrementalTailWater=0.0800000\r\n"
    "Computation.Method=0\r\nOptions.UnitsOfMeasurement=Metric\r\n";

constexpr int kSessions = 10000;

void BM_SessionsActivatedAndComputed(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < kSessions; ++i) {
      TSession session;
      StartSession(session, TStructureKind::Pipe, TUnitSystem::Metric, 2);
      ActivateSession(session, ParseIni(kPipeProject), "bench.ZVR");
      benchmark::DoNotOptimize(session.Record.Table[3][11]);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSessions);
  state.counters["pipe_curves_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSessions,
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SessionsActivatedAndComputed)->Unit(benchmark::kMillisecond);

}  // namespace
