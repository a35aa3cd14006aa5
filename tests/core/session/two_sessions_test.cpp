// Two sessions on two threads at once, of other kinds, units and decimals: each gives
// what it gives alone, so no computation shares state with another.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "channels/channel_fields.h"
#include "foundation/ini.h"
#include "session/session.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

struct TRun {
  TStructureKind kind;
  TUnitSystem units;
  int decimals;
  int page;
  const char* project;  // the project file's text
};

// The examples' sections: a metric pipe and an English trapezoidal channel.
constexpr const char* kPipeProject =
    "[PipeCulvert]\n"
    "Input.Diameter=1.2000000\nInput.ChartNumber=1.0000000\nInput.ScaleNumber=1.0000000\n"
    "Input.ManningN=0.0120000\nInput.EntranceLossCoefficient=0.5000000\n"
    "Input.Length=36.0000000\nInput.DownStreamElevation=29.4000000\n"
    "Input.UpStreamElevation=29.7600000\nInput.StartingFlowRate=0.5000000\n"
    "Input.IncrementalFlowRate=0.3000000\nInput.FlowRateNumberOfIncrements=10.0000000\n"
    "Input.StartingTailWater=0.3000000\nInput.IncrementalTailWater=0.0800000\n"
    "Computation.Method=0\nOptions.UnitsOfMeasurement=Metric\n";
constexpr const char* kTrapProject =
    "[Trapezoidal]\n"
    "Input.ManningN=0.0350000\nInput.LeftSideSlope=4.0000000\nInput.RightSideSlope=3.0000000\n"
    "Input.BottomWidth=4.0000000\nInput.FlowRate=150.0000000\nInput.BottomSlope=0.0025000\n"
    "Input.FlowLineElevation=512.5000000\nInput.WaterSurfaceElevation=515.2000000\n"
    "Input.StartingStation=0.0000000\nInput.NumberOfXSection=20.0000000\n"
    "Input.ChannelLength=50.0000000\nInput.StartingFlowDepth=0.2500000\n"
    "Input.NumberOfIncrements=16.0000000\nInput.IncrementalHead=0.2500000\n"
    "Computation.Method=3\nOptions.UnitsOfMeasurement=English\n";

class TwoSessionsTest : public CoreTest {
 protected:
  // Activation, the page's report and table, then the same after the options dialog
  // switched both the units and the decimals: every line a session gives.
  static std::vector<std::string> Lines(const TRun& run) {
    TSession session;
    StartSession(session, run.kind, run.units, run.decimals);
    ActivateSession(session, ParseIni(run.project), "project.ZVR");
    std::vector<std::string> lines = Report(session, run.page).Lines;
    const std::string csv = PageTableCsv(Table(session));
    lines.push_back(csv);
    SetUnitsAndDecimals(session,
                        IsMetric(run.units) ? TUnitSystem::English : TUnitSystem::Metric,
                        run.decimals == 2 ? 3 : 2);
    for (const std::string& line : Report(session, run.page).Lines) lines.push_back(line);
    lines.push_back(PageTableCsv(Table(session)));
    return lines;
  }
};

TEST_F(TwoSessionsTest, EachGivesOnAThreadOfItsOwnWhatItGivesAlone) {
  const TRun pipe{TStructureKind::Pipe, TUnitSystem::Metric, 3, 0, kPipeProject};
  const TRun trap{TStructureKind::Trapezoidal, TUnitSystem::English, 2, kProfilePage, kTrapProject};
  const std::vector<std::string> pipeAlone = Lines(pipe);
  const std::vector<std::string> trapAlone = Lines(trap);
  ASSERT_NE(pipeAlone, trapAlone);

  // Enough rounds that the two threads' computations overlap many times.
  constexpr int kRounds = 40;
  std::vector<int> pipeDiffers, trapDiffers;
  std::thread pipeThread([&] {
    for (int i = 0; i < kRounds; ++i)
      if (Lines(pipe) != pipeAlone) pipeDiffers.push_back(i);
  });
  std::thread trapThread([&] {
    for (int i = 0; i < kRounds; ++i)
      if (Lines(trap) != trapAlone) trapDiffers.push_back(i);
  });
  pipeThread.join();
  trapThread.join();
  EXPECT_TRUE(pipeDiffers.empty()) << pipeDiffers.size() << " pipe rounds differ";
  EXPECT_TRUE(trapDiffers.empty()) << trapDiffers.size() << " trapezoidal rounds differ";
}

}  // namespace
}  // namespace zvr::test
