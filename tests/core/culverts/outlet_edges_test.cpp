// Outlet control at its edges, through the table a user sees: a project is read as the
// windows and zvr-cli read it, the page computed and its table rounded as shown. Each
// case against a hand computation or an independent fine-step profile.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "culverts/culvert_layout.h"
#include "culvert_fixture.h"
#include "foundation/text.h"
#include "inputs/activation.h"
#include "foundation/project_sections.h"
#include "results/table_text.h"

namespace zvr::test {
namespace {

// Table columns, 0-based as TPageTable holds them.
enum : std::size_t { kQ, kTW, kHWi, kHWo, kYn, kDc, kDepthOut, kVelocity };

class OutletEdgesTest : public CulvertTest {
 protected:
  // The table of a project whose section holds values (input slot -> value, the field
  // set's defaults elsewhere), read and computed at the given decimals, each cell as text.
  std::vector<std::vector<std::string>> Table(TStructureKind kind, const std::map<int, double>& values,
                                              int decimals = 2) {
    TStructure defaults;
    InitStructureFields(defaults, kind);
    std::string text = "[" + std::string(ProjectSectionName(kind)) + "]\r\n";
    for (const TProjectKey& key : ProjectKeys(kind)) {
      const auto it = values.find(key.Slot);
      const double value = it != values.end() ? it->second : defaults.Inputs[key.Slot].Value;
      text += std::string(key.Key) + "=" + ProjectValueText(value) + "\r\n";
    }
    text += "Computation.Method=0\r\nOptions.UnitsOfMeasurement=English\r\n";
    const std::string path = Path("culvert.ZVR");
    Write(path, text);
    TStructure s;
    s.DecimalPlaces = decimals;
    int page = 0;
    EXPECT_EQ(ActivateStructure(s, kind, path, page).Outcome, TSectionOutcome::Read);
    const TPageTable table = CollectPageTable(s, kind, page);
    notes = table.notes;
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : table.rows) {
      cells.emplace_back();
      for (std::size_t c = 0; c < row.size(); ++c)
        cells.back().push_back(FormatFixed(row[c], table.columns[c].decimals));
    }
    return cells;
  }
  std::vector<std::string> notes;
};

TEST_F(OutletEdgesTest, SubmergedOutletOfTheSteepDefaultsIsLeftToInletControl) {
  // Default pipe (3 ft, n 0.024, 200 ft at S 0.05). With TW >= D the full-flow grade line
  // rises from TW at the friction slope Sf = n²V²/(k²R^(4/3)) and meets the crown, rising
  // from D at S, x = (TW - D)/(S - Sf) from the outlet (hand computation):
  //   31 cfs, TW 3: Sf 0.00736, x = 0;   41 cfs, TW 4: Sf 0.01288, x = 26.9 ft;
  //   51 cfs, TW 5: Sf 0.01993, x = 66.5 ft;   61 cfs, TW 6: Sf 0.02851, x = 139.6 ft;
  //   71 cfs, TW 7: Sf 0.03863, x = 351.7 ft, beyond the inlet: full, 7.08 ft as before.
  // Upstream of x the profile from the crown runs down to critical depth in the barrel:
  // the flow enters supercritical, outlet control does not govern (0). The whole barrel
  // taken as full gave -5.08, -2.64, 0.20 and 3.44 ft. The outlet flows full whichever
  // control governs: depth D and V = Q / 7.0686 sq ft (the rows showed yn and 10.67 to
  // 12.56 fps).
  const auto pipe = Table(TStructureKind::Pipe, {});
  const char* velocities[] = {"4.39", "5.80", "7.22", "8.63"};
  for (int i = 3; i <= 6; ++i) {
    EXPECT_EQ(pipe[i][kHWo], "0.00") << "row " << i + 1;
    EXPECT_EQ(pipe[i][kDepthOut], "3.00") << "row " << i + 1;
    EXPECT_EQ(pipe[i][kVelocity], velocities[i - 3]) << "row " << i + 1;
  }
  EXPECT_EQ(pipe[7][kHWo], "7.08");
  // Default box (7 × 7 ft, n 0.012, S 0.05): Sf 0.00007 to 0.00013 at 71 to 101 cfs, the
  // grade line meets the crown 0, 20, 40 and 60 ft from the outlet. It showed -2.94,
  // -1.92, -0.90 and 0.13 ft, with depths 0.58 to 0.73 ft at 17 to 20 fps under a
  // tailwater of 7 to 10 ft; the full box gives V = Q / 49 sq ft.
  const auto box = Table(TStructureKind::Box, {});
  const char* boxVelocities[] = {"1.45", "1.65", "1.86", "2.06"};
  for (int i = 7; i <= 10; ++i) {
    EXPECT_EQ(box[i][kHWo], "0.00") << "row " << i + 1;
    EXPECT_EQ(box[i][kDepthOut], "7.00") << "row " << i + 1;
    EXPECT_EQ(box[i][kVelocity], boxVelocities[i - 7]) << "row " << i + 1;
  }
  // The one note: the small flows lie below the range of the inlet-control equations.
  const std::vector<std::string> belowInletForms = {
      "*** Warning: Flow rate below the range of the inlet control equations",
      "    HW Inlet Ctrl taken as critical depth + critical velocity head"};
  EXPECT_EQ(notes, belowInletForms);
}

TEST_F(OutletEdgesTest, SubmergedOutletOfAMildBarrelFillsOnlyItsLowerPart) {
  // The default pipe at S 0.01 (upstream invert 2 ft), 31 cfs, TW 3.2 ft: the grade line
  // meets the crown x = 0.2 / (0.01 - 0.00736) = 75.8 ft from the outlet. The barrel is
  // mild (yn 2.14 > dc 1.81): a fine direct step (10^5 steps, python) from D there over
  // the remaining 124.2 ft gives 2.5025 ft at the inlet and HW = 2.5025 + 1.5·V²/2g =
  // 3.067 ft. The whole barrel taken as full gave TW + H - fall = 3.2 + 1.921 - 2 = 3.12 ft.
  const auto t = Table(TStructureKind::Pipe, {{pipe::kUpstreamInvert, 2},
                                              {pipe::kStartFlow, 31},
                                              {pipe::kIncrements, 0},
                                              {pipe::kStartTailwater, 3.2}},
                       3);
  EXPECT_EQ(t[0][kHWo], "3.067");
  EXPECT_EQ(t[0][kDepthOut], "3.000");
}

TEST_F(OutletEdgesTest, BarrelWithoutNormalDepthFlowsFullAtEveryNumberOfDecimals) {
  // 3 ft concrete pipe (chart 1, n 0.012, ke 0.5), 1000 ft falling 1 ft, 30 cfs, TW
  // 2.996 ft. The pipe cannot carry 30 cfs at uniform depth (yn = D), so the tailwater
  // within 0.01 ft of it is no uniform flow: the barrel fills from the outlet. Hand
  // computation: V = 30 / 7.0686 = 4.2441 fps, Hv = 0.27992 ft, Sf = 0.0017240,
  // HW = D + 1.5·Hv + Sf·L - fall = 3 + 0.41987 + 1.7240 - 1 = 4.1439 ft with the crown
  // at the outlet. The surface rises from 2.996 ft to the crown in x = 5.67 ft (one direct
  // step, hand), and the full part is shorter by x: 4.1439 - (Sf - S)·x = 4.1398 ft.
  // At 2 decimals the uniform-flow case gave 3.42 ft.
  const std::map<int, double> inputs = {{pipe::kChart, 1},        {pipe::kManningN, 0.012},
                                        {pipe::kLength, 1000},    {pipe::kUpstreamInvert, 1},
                                        {pipe::kStartFlow, 30},   {pipe::kIncrements, 0},
                                        {pipe::kStartTailwater, 2.996}};
  EXPECT_EQ(Table(TStructureKind::Pipe, inputs, 2)[0][kHWo], "4.14");
  EXPECT_EQ(Table(TStructureKind::Pipe, inputs, 3)[0][kHWo], "4.140");
}

TEST_F(OutletEdgesTest, UniformFlowToleranceIsTheSameAtBothDecimals) {
  // Default pipe at S 0.004 (upstream invert 0.8 ft), 10 cfs: yn 1.3885 ft. A tailwater of
  // 1.38 ft lies 0.0085 ft below it: no uniform flow at either number of decimals (normal
  // depth is found to 0.001 ft). The profile from TW reaches yn in its first step: HW =
  // yn + 1.5·V²/2g with A(yn) = 3.19995 sq ft, V = 3.12505 fps: 1.6161 ft (hand). At 2
  // decimals it was taken as uniform flow at TW: 1.61 ft against 1.616 at 3 decimals.
  const std::map<int, double> inputs = {{pipe::kUpstreamInvert, 0.8},
                                        {pipe::kStartFlow, 10},
                                        {pipe::kIncrements, 0},
                                        {pipe::kStartTailwater, 1.38}};
  EXPECT_EQ(Table(TStructureKind::Pipe, inputs, 2)[0][kHWo], "1.62");
  EXPECT_EQ(Table(TStructureKind::Pipe, inputs, 3)[0][kHWo], "1.616");
}

TEST_F(OutletEdgesTest, CriticalDepthAtTheRiseFillsTheOutlet) {
  // Level 8 × 6 ft box (n 0.012, ke 0.4, 40 ft), TW 0, 660 to 710 cfs. From 670 cfs
  // q² = (670/8)² = 7014 > g·D³ = 6950: critical depth reaches the rise and the outlet
  // flows full with its grade line at the crown, not at the tailwater. Hand computation
  // at 670 cfs: V = 13.9583 fps, Hv = 3.02772 ft, Sf = 0.0061932, H = 1.4·Hv + Sf·40 =
  // 4.4865 ft, HW = D + H - fall. The upstream invert, 0 in the file, is raised to 0.01 ft
  // at 2 decimals (a barrel of slope 0.00025) and left at 3: HW 10.4765 and 10.4865 ft.
  // At 3 decimals the tailwater stood for the grade line: 4.487 ft after 10.353 at 660 cfs.
  const std::map<int, double> inputs = {{box::kSpan, 8},          {box::kRise, 6},
                                        {box::kEntranceLoss, 0.4}, {box::kLength, 40},
                                        {box::kUpstreamInvert, 0}, {box::kStartFlow, 660},
                                        {box::kIncrements, 5},     {box::kStartTailwater, 0},
                                        {box::kTailwaterIncrement, 0}};
  const auto two = Table(TStructureKind::Box, inputs, 2);
  EXPECT_EQ(two[1][kHWo], "10.48");
  const auto three = Table(TStructureKind::Box, inputs, 3);
  EXPECT_EQ(three[1][kHWo], "10.487");
  for (std::size_t i = 1; i < three.size(); ++i)
    EXPECT_GT(std::stod(three[i][kHWo]), std::stod(three[i - 1][kHWo])) << "row " << i + 1;
}

TEST_F(OutletEdgesTest, LongBarrelsAreTracedToTheInlet) {
  // A 16 × 12 ft box (n 0.015, ke 0.5) falling 2 ft, 700 cfs, TW 0: the profile rises from
  // dc 3.904 ft towards yn (10.26 ft at 8000 ft, 11.19 ft at 10000 ft) in steps of 0.05 ft.
  // At 8000 ft it reaches the inlet within 100 steps (unchanged); at 10000 ft it needed
  // more and the starting depth was taken at the inlet: 6.83 ft. An independent fine
  // direct step (python, 2·10^5 steps) gives 9.2294 and 9.7187 ft.
  std::map<int, double> inputs = {{box::kSpan, 16},          {box::kRise, 12},
                                  {box::kManningN, 0.015},   {box::kUpstreamInvert, 2},
                                  {box::kStartFlow, 700},    {box::kIncrements, 0}};
  inputs[box::kLength] = 8000;
  EXPECT_EQ(Table(TStructureKind::Box, inputs)[0][kHWo], "9.23");
  inputs[box::kLength] = 10000;
  EXPECT_EQ(Table(TStructureKind::Box, inputs)[0][kHWo], "9.72");
  EXPECT_TRUE(notes.empty());
  // A 10 ft wide, 20 ft high box (n 0.024), 2000 ft at S 0.0005, 600 cfs: 11.6544 ft by the
  // fine step, 8.43 ft when the profile gave up.
  const auto tall = Table(TStructureKind::Box, {{box::kSpan, 10},        {box::kRise, 20},
                                                {box::kManningN, 0.024}, {box::kLength, 2000},
                                                {box::kUpstreamInvert, 1}, {box::kStartFlow, 600},
                                                {box::kIncrements, 0}});
  EXPECT_EQ(tall[0][kHWo], "11.65");
}

TEST_F(OutletEdgesTest, ProfileStoppedAtItsStepLimitIsSaid) {
  // A level box 400 ft high and 1,000,000 ft long: the profile from critical depth would
  // climb almost 400 ft towards the crown, far beyond the 100 ft of its 2000 steps. The
  // depth reached is dc + 2000 · 0.05 = 4.8187 + 100 ft; V = 600 / (10 · 104.8187) =
  // 0.5724 fps, HW = 104.8187 + 1.5·V²/2g = 104.8263 ft (hand).
  const auto t = Table(TStructureKind::Box, {{box::kSpan, 10},        {box::kRise, 400},
                                             {box::kManningN, 0.05},  {box::kLength, 1000000},
                                             {box::kUpstreamInvert, 0}, {box::kStartFlow, 600},
                                             {box::kIncrements, 1}});
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0][kHWo], "104.83");
  const std::vector<std::string> expected = {
      "*** Warning: row 1: the water surface in the barrel was not traced to the inlet in "
      "2000 steps; the depth reached is taken at the inlet",
      "*** Warning: row 2: the water surface in the barrel was not traced to the inlet in "
      "2000 steps; the depth reached is taken at the inlet"};
  EXPECT_EQ(notes, expected);
}

TEST_F(OutletEdgesTest, ProfileReachingTheCrownCountsItsLastStep) {
  // A 13.53 × 7.08 ft box (n 0.0247, ke 0.84), 867.9 ft falling 5.11 ft, 1020 cfs: normal
  // depth is capped at the rise, so the profile from the tailwater (or dc 5.61 ft) rises to
  // the crown and the barrel flows full upstream of it. Near the crown the surface rises
  // slowly, and the step that reaches it spans some 100 ft. An independent fine direct step
  // (python, 2·10^5 steps to the crown) puts the crown 593.2 to 591.3 ft from the outlet
  // and gives 11.500, 11.501, 11.502, 11.505 and 11.509 ft at TW 5.60 to 5.80 ft. Leaving the
  // last step out whenever it happened to end at or above the crown gave 11.96 ft at TW 5.75
  // between 11.52 ft on either side: the headwater fell 0.44 ft as the tailwater rose.
  const auto t = Table(TStructureKind::Box, {{box::kSpan, 13.53},       {box::kRise, 7.08},
                                             {box::kManningN, 0.0247},  {box::kEntranceLoss, 0.84},
                                             {box::kLength, 867.9},     {box::kUpstreamInvert, 5.11},
                                             {box::kStartFlow, 1020},   {box::kFlowIncrement, 0}, {box::kIncrements, 4},
                                             {box::kStartTailwater, 5.6}, {box::kTailwaterIncrement, 0.05}});
  ASSERT_EQ(t.size(), 5u);
  const char* fine[] = {"11.50", "11.50", "11.50", "11.50", "11.51"};
  double previous = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const double hwo = std::stod(t[i][kHWo]);
    EXPECT_NEAR(hwo, std::stod(fine[i]), 0.03) << "TW " << t[i][kTW];
    EXPECT_GE(hwo, previous) << "TW " << t[i][kTW];
    previous = hwo;
  }
  EXPECT_TRUE(notes.empty());
}

}  // namespace
}  // namespace zvr::test
