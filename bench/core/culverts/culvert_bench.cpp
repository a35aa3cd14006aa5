// Benchmarks of the culvert performance curves (100 rows) and the culvert report.
#include <benchmark/benchmark.h>

#include <string>

#include "culverts/culvert_fields.h"
#include "culverts/culvert_report.h"
#include "culverts/performance_curve.h"
#include "foundation/input_slots.h"
#include "foundation/files.h"
#include "foundation/settings.h"
#include "foundation/units.h"

namespace {

using namespace zvr;

// The default culvert with 99 increments: 100 rows, flows 1 to 991 cfs in steps of 10
// and tailwaters 0 to 9.9 ft: inlet and outlet control, backwater and full flow.
TStructure HundredRows(TStructureKind kind) {
  TStructure s;
  if (kind == TStructureKind::Pipe) {
    InitPipeFields(s);
    s.Inputs[pipe::kIncrements].Value = 99;
    s.Inputs[pipe::kTailwaterIncrement].Value = 0.1;
  } else {
    InitBoxFields(s);
    s.Inputs[box::kIncrements].Value = 99;
    s.Inputs[box::kTailwaterIncrement].Value = 0.1;
  }
  return s;
}

void BM_Pipe_HeadWater(benchmark::State& state) {
  TStructure s = HundredRows(TStructureKind::Pipe);
  for (auto _ : state) {
    Pipe_HeadWater(s);
    benchmark::DoNotOptimize(s.Table[8][100]);
  }
}
BENCHMARK(BM_Pipe_HeadWater)->Unit(benchmark::kMicrosecond);

void BM_Box_HeadWater(benchmark::State& state) {
  TStructure s = HundredRows(TStructureKind::Box);
  for (auto _ : state) {
    Box_HeadWater(s);
    benchmark::DoNotOptimize(s.Table[8][100]);
  }
}
BENCHMARK(BM_Box_HeadWater)->Unit(benchmark::kMicrosecond);

// The report writer with the curve up to date: lines and file.
void BM_UpdateHWReportFile(benchmark::State& state) {
  TStructure s = HundredRows(TStructureKind::Pipe);
  Pipe_HeadWater(s);
  s.RecomputeNeeded = false;
  const std::string path = NewTempFileName(0);
  for (auto _ : state) UpdateHWReportFile(s, TStructureKind::Pipe, path);
  RemoveTempFolder();
}
BENCHMARK(BM_UpdateHWReportFile)->Unit(benchmark::kMicrosecond);

}  // namespace
