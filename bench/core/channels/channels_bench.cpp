// Channel pages at their largest tables (101 rating rows, 100 profile sections) and the
// report writers, each through the page driver as the windows and reports run them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "channels/channel_fields.h"
#include "channels/channel_page.h"
#include "channels/channel_reports.h"
#include "foundation/input_slots.h"
#include "foundation/settings.h"
#include "foundation/units.h"

namespace zvr {
namespace {

TStructure LargestRecord(TStructureKind kind) {
  TStructure s;
  if (kind == TStructureKind::Trapezoidal) {
    InitTrapFields(s);
    s.Inputs[trap::kSections].Value = 100;
    s.Inputs[trap::kIncrements].Value = 100;  // 101 rating rows
  } else {
    InitCircFields(s);
    s.Inputs[circ::kSections].Value = 100;
    s.Inputs[circ::kDepthIncrement].Value = 0.05;  // 101 rating rows up to 5.1 ft, below the 6 ft crown
    s.Inputs[circ::kIncrements].Value = 100;
  }
  return s;
}

void Page(benchmark::State& state, TStructureKind kind, int page) {
  TStructure s = LargestRecord(kind);
  for (auto _ : state) {
    UpdateChannelPage(s, kind, page);
    benchmark::DoNotOptimize(s.Table[1][1]);
  }
}

using Writer = void (*)(TStructure&, TStructureKind, const std::string&);

void Report(benchmark::State& state, TStructureKind kind, Writer writer) {
  TStructure s = LargestRecord(kind);
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zvr-bench-channel-report-" +
                                                 std::to_string(state.thread_index()) + ".txt"))
          .string();
  for (auto _ : state) writer(s, kind, path);
  std::filesystem::remove(path);
}

constexpr auto kTrap = TStructureKind::Trapezoidal;
constexpr auto kCirc = TStructureKind::Circular;

BENCHMARK_CAPTURE(Page, Trap_CriticalDepth, kTrap, kCriticalPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Page, Trap_NormalDepth, kTrap, kNormalPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Page, Trap_RatingCurve_101rows, kTrap, kRatingPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Page, Trap_StandardStep_100sections, kTrap, kProfilePage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Page, Circ_CriticalDepth, kCirc, kCriticalPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Page, Circ_NormalDepth, kCirc, kNormalPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Page, Circ_RatingCurve_101rows, kCirc, kRatingPage)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Page, Circ_StandardStep_100sections, kCirc, kProfilePage)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(Report, Trap_UpdateCritReportFile, kTrap, UpdateCritReportFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Report, Trap_UpdateNormReportFile, kTrap, UpdateNormReportFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Report, Trap_UpdateRateReportFile, kTrap, UpdateRateReportFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Report, Trap_UpdateProfReportFile, kTrap, UpdateProfReportFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Report, Circ_UpdateCritReportFile, kCirc, UpdateCritReportFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Report, Circ_UpdateNormReportFile, kCirc, UpdateNormReportFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Report, Circ_UpdateRateReportFile, kCirc, UpdateRateReportFile)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Report, Circ_UpdateProfReportFile, kCirc, UpdateProfReportFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zvr
