// Sweep over the field bounds: random and extreme inputs for every page of both
// channel kinds. Each computation must end, leave only finite numbers in the record,
// and mark every failure with an "*** Error: " note. A hang meets the test's time-out;
// speed belongs to bench/: a clock limit here fails on a loaded machine or a sanitizer.
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "channel_records.h"
#include "channels/channel_page.h"
#include "foundation/input_slots.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

using SweepTest = CoreTest;

constexpr int kRandomRuns = 300;  // per page and channel kind

class InputDraw {
 public:
  explicit InputDraw(std::uint64_t seed) : rng_(seed) {}
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng_); }
  // Spread evenly over the decades between lo and hi (both > 0).
  double Decades(double lo, double hi) { return std::exp(Uniform(std::log(lo), std::log(hi))); }
  bool Coin() { return Uniform(0, 1) < 0.5; }
 private:
  std::mt19937_64 rng_;
};

struct Outcome {
  int runs = 0;
  std::map<std::string, int> errors;  // first error note, up to its first number -> count
};

// Runs the page and checks the record; returns a description of a fault, or "".
std::string RunAndCheck(TStructure& s, TStructureKind kind, int page, Outcome& outcome) {
  UpdateChannelPage(s, kind, page);
  ++outcome.runs;
  for (std::size_t c = 1; c <= kTableColumns; ++c)
    for (std::size_t r = 1; r <= kTableRows; ++r)
      if (!std::isfinite(s.Table[c][r]))
        return "table column " + std::to_string(c) + " row " + std::to_string(r) + " not finite";
  for (std::size_t k = 9; k <= 10; ++k)
    if (!std::isfinite(s.Outputs[k].Value)) return "output slot " + std::to_string(k) + " not finite";
  std::string firstError;
  for (const auto& note : s.ComputationNotes)
    if (note.starts_with("*** Error: ") && firstError.empty()) firstError = note;
  for (std::size_t k = 1; k <= kOutputSlots; ++k)
    if (s.Outputs[k].Note == "(***Error***)" && firstError.empty())
      return "slot " + std::to_string(k) + " marked without an error note";
  if (!firstError.empty())
    ++outcome.errors[firstError.substr(0, firstError.find_first_of("(0123456789"))];
  return "";
}

std::string Describe(const TStructure& s, int slots) {
  std::string text;
  char buffer[40];
  for (int k = 1; k <= slots; ++k) {
    std::snprintf(buffer, sizeof buffer, "%s%.17g", k > 1 ? ", " : "", s.Inputs[static_cast<std::size_t>(k)].Value);
    text += buffer;
  }
  return text;
}

// Profile and rating inputs of the channel kind: first slot of station, spacing,
// sections, flow line, water surface, start depth, increment, increments.
struct TailSlots {
  std::size_t station, spacing, sections, flowLine, waterSurface, startDepth, increment, increments;
};
constexpr TailSlots kTrapTail{7, 8, 9, 10, 11, 12, 13, 14};
constexpr TailSlots kCircTail{5, 6, 7, 8, 9, 10, 11, 12};

void DrawTail(TStructure& s, const TailSlots& t, InputDraw& draw) {
  s.Inputs[t.station].Value = draw.Uniform(-1000000, 1000000);
  s.Inputs[t.spacing].Value = draw.Decades(0.0001, 1000000);
  s.Inputs[t.sections].Value = draw.Uniform(1, 100);
  const double flowLine = draw.Uniform(-1000000, 1000000);
  s.Inputs[t.flowLine].Value = flowLine;
  s.Inputs[t.waterSurface].Value = std::min(flowLine + draw.Decades(0.0001, 1000), 1000000.0);
  s.Inputs[t.startDepth].Value = draw.Decades(0.0001, 1000000);
  s.Inputs[t.increment].Value = draw.Decades(0.0001, 1000000);
  s.Inputs[t.increments].Value = draw.Uniform(0, 100);
}

TEST_F(SweepTest, EveryPageEndsWithFiniteResultsOrAnErrorNote) {
  const double lowHigh[2][2] = {{0.0001, 100000}, {0.0001, 1}};  // flow; slope and n
  for (const bool metric : {false, true}) {
    for (const auto kind : {TStructureKind::Trapezoidal, TStructureKind::Circular}) {
      const bool trap = kind == TStructureKind::Trapezoidal;
      for (int page = kCriticalPage; page <= kProfilePage; ++page) {
        SCOPED_TRACE((trap ? "trapezoidal page " : "circular page ") + std::to_string(page) +
                     (metric ? " S.I." : " English"));
        Outcome outcome;
        InputDraw draw(static_cast<std::uint64_t>(1000 * page + (trap ? 0 : 100) + (metric ? 7 : 0)));
        // Extremes: every corner of flow, slope, n and width or diameter, with the
        // side slopes at their ends, then random inputs within the bounds.
        for (int corner = 0; corner < 16 * (trap ? 3 : 1) + kRandomRuns; ++corner) {
          TStructure s = trap ? TrapRecord(UnitSystem(metric)) : CircRecord(UnitSystem(metric));
          if (corner < 16 * (trap ? 3 : 1)) {
            s.Inputs[zvr::trap::kFlowRate].Value = lowHigh[0][corner & 1];
            s.Inputs[zvr::trap::kBottomSlope].Value = lowHigh[1][(corner >> 1) & 1];
            s.Inputs[zvr::trap::kManningN].Value = lowHigh[1][(corner >> 2) & 1];
            const double size = (corner >> 3) & 1 ? 1000000 : 0.0001;
            if (trap) {
              s.Inputs[zvr::trap::kBottomWidth].Value = size;
              const int sides = corner / 16;  // 0: both vertical, 1: both 100, 2: mixed
              s.Inputs[zvr::trap::kLeftSlope].Value = sides == 0 ? 0 : 100;
              s.Inputs[zvr::trap::kRightSlope].Value = sides == 1 ? 100 : 0;
            } else {
              s.Inputs[zvr::circ::kDiameter].Value = size;
            }
            if (draw.Coin()) DrawTail(s, trap ? kTrapTail : kCircTail, draw);
          } else {
            s.Inputs[zvr::trap::kFlowRate].Value = draw.Decades(0.0001, 100000);
            s.Inputs[zvr::trap::kBottomSlope].Value = draw.Decades(0.0001, 1);
            s.Inputs[zvr::trap::kManningN].Value = draw.Decades(0.0001, 1);
            if (trap) {
              s.Inputs[zvr::trap::kLeftSlope].Value = draw.Coin() ? 0 : draw.Decades(0.001, 100);
              s.Inputs[zvr::trap::kRightSlope].Value = draw.Coin() ? 0 : draw.Decades(0.001, 100);
              s.Inputs[zvr::trap::kBottomWidth].Value = draw.Decades(0.0001, 1000000);
            } else {
              s.Inputs[zvr::circ::kDiameter].Value = draw.Decades(0.0001, 1000000);
            }
            DrawTail(s, trap ? kTrapTail : kCircTail, draw);
          }
          const std::string fault = RunAndCheck(s, kind, page, outcome);
          ASSERT_EQ(fault, "") << "inputs " << Describe(s, 14);
        }
        std::printf("%s page %d %s: %d runs", trap ? "trapezoidal" : "circular", page,
                    metric ? "S.I." : "English", outcome.runs);
        for (const auto& [note, count] : outcome.errors) std::printf("; %d x %s", count, note.c_str());
        std::printf("\n");
      }
    }
  }
}

}  // namespace
}  // namespace zvr::test
