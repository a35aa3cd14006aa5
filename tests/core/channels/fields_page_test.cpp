// Channel field sets and the page driver.
#include <string>
#include <vector>

#include "channel_records.h"
#include "channels/channel_fields.h"
#include "channels/channel_page.h"
#include "foundation/input_slots.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

using FieldsPageTest = CoreTest;

bool SameInputs(const TStructure& a, const TStructure& b) {
  for (std::size_t k = 1; k <= kInputSlots; ++k) {
    const TDataField &x = a.Inputs[k], &y = b.Inputs[k];
    if (x.Value != y.Value || x.Lower != y.Lower || x.Upper != y.Upper || x.Kind != y.Kind ||
        x.UnitLabel != y.UnitLabel)
      return false;
  }
  return true;
}

TEST_F(FieldsPageTest, TrapezoidalSetInEnglishAndSI) {
  TStructure english = TrapRecord();
  EXPECT_EQ(english.Inputs[trap::kFlowRate].Value, 200);
  EXPECT_EQ(english.Inputs[trap::kFlowRate].Kind, TUnitKind::Volume);
  EXPECT_EQ(english.Inputs[trap::kFlowRate].UnitLabel, "cfs");
  EXPECT_EQ(english.Inputs[trap::kLeftSlope].UnitLabel, "ft/ft");
  EXPECT_EQ(english.Inputs[trap::kLeftSlope].Kind, TUnitKind::None);
  EXPECT_EQ(english.Inputs[trap::kWaterSurface].Lower, 600.0001);
  EXPECT_EQ(english.Inputs[trap::kIncrements].Upper, 100);

  TStructure metric = TrapRecord(TUnitSystem::Metric);
  EXPECT_DOUBLE_EQ(metric.Inputs[trap::kFlowRate].Value, 5.6633692);
  EXPECT_DOUBLE_EQ(metric.Inputs[trap::kBottomWidth].Value, 1.8288);
  EXPECT_DOUBLE_EQ(metric.Inputs[trap::kFlowLine].Value, 182.88);
  EXPECT_DOUBLE_EQ(metric.Inputs[trap::kWaterSurface].Value, 184.404);
  EXPECT_DOUBLE_EQ(metric.Inputs[trap::kWaterSurface].Lower, 182.8801);
  for (int k : {trap::kBottomSlope, trap::kManningN, trap::kLeftSlope, trap::kRightSlope,
                trap::kSections, trap::kIncrements})
    EXPECT_EQ(metric.Inputs[k].Value, english.Inputs[k].Value) << "slot " << k;
  EXPECT_EQ(metric.Inputs[trap::kFlowRate].UnitLabel, "cfs");  // labels stay English
  EXPECT_TRUE(SameInputs(metric, TrapRecord(TUnitSystem::Metric)));  // installing twice gives the same record
}

TEST_F(FieldsPageTest, CircularSetLeavesSlots13And14) {
  TStructure s = TrapRecord();
  s.Inputs[trap::kDepthIncrement].Value = 0.7;
  InitCircFields(s);
  EXPECT_EQ(s.Inputs[circ::kFlowRate].Value, 100);
  EXPECT_EQ(s.Inputs[circ::kManningN].Value, 0.013);
  EXPECT_EQ(s.Inputs[circ::kWaterSurface].Lower, 200.0001);
  EXPECT_EQ(s.Inputs[circ::kIncrements].Value, 10);
  EXPECT_EQ(s.Inputs[trap::kDepthIncrement].Value, 0.7);
  EXPECT_EQ(s.Inputs[trap::kIncrements].Value, 10);
  EXPECT_EQ(s.Inputs[trap::kIncrements].UnitLabel, "");
  EXPECT_DOUBLE_EQ(CircRecord(TUnitSystem::Metric).Inputs[circ::kWaterSurface].Lower, 60.9601);
}

TEST_F(FieldsPageTest, DefaultsRestoreValuesOnly) {
  TStructure s = TrapRecord();
  s.Inputs[trap::kFlowRate].Value = 7;
  s.Inputs[trap::kFlowRate].Lower = 5;
  s.Inputs[trap::kBottomWidth].Value = 2;
  SetDefaults(s, TStructureKind::Trapezoidal);
  EXPECT_EQ(s.Inputs[trap::kFlowRate].Value, 200);
  EXPECT_EQ(s.Inputs[trap::kFlowRate].Lower, 5);
  EXPECT_EQ(s.Inputs[trap::kBottomWidth].Value, 6);
  TStructure c = CircRecord();
  c.Inputs[circ::kDiameter].Value = 1;
  constexpr std::size_t kUnused = circ::kIncrements + 1;  // the circular set leaves it alone
  c.Inputs[kUnused].Value = 3;
  SetDefaults(c, TStructureKind::Circular);
  EXPECT_EQ(c.Inputs[circ::kDiameter].Value, 6);
  EXPECT_EQ(c.Inputs[kUnused].Value, 3);
}

TEST_F(FieldsPageTest, OutputLabelsByPage) {
  TStructure s;
  SetTrapOutputLabels(s, 0);
  EXPECT_EQ(s.Outputs[2].UnitLabel, "ft/ft");
  EXPECT_EQ(s.Outputs[8].UnitLabel, "ft");
  SetTrapOutputLabels(s, 3);
  EXPECT_EQ(s.Outputs[8].UnitLabel, "ft/ft");
  SetTrapOutputLabels(s, 1);
  EXPECT_EQ(s.Outputs[2].UnitLabel, "fps");
  EXPECT_EQ(s.Outputs[3].UnitLabel, "");
  EXPECT_EQ(s.Outputs[8].UnitLabel, "ft/ft");  // page 1 has no eighth output
  EXPECT_EQ(s.Outputs[9].UnitLabel, "ft");
  SetCircOutputLabels(s, 2);
  EXPECT_EQ(s.Outputs[2].UnitLabel, "cfs");
  const TStructure before = s;
  SetCircOutputLabels(s, 4);
  SetTrapOutputLabels(s, -1);
  for (std::size_t k = 1; k <= kOutputSlots; ++k)
    EXPECT_EQ(s.Outputs[k].UnitLabel, before.Outputs[k].UnitLabel);
}

TEST_F(FieldsPageTest, DriverClearsTheNotesOfItsWindowsSlots) {
  for (const auto kind : {TStructureKind::Trapezoidal, TStructureKind::Circular}) {
    TStructure s = kind == TStructureKind::Trapezoidal ? TrapRecord() : CircRecord();
    for (auto& output : s.Outputs) output.Note = "(***Error***)";
    s.RecomputeNeeded = true;
    UpdateChannelPage(s, kind, kNormalPage);
    EXPECT_FALSE(s.RecomputeNeeded);
    const std::size_t cleared = kind == TStructureKind::Trapezoidal ? 8 : 10;
    for (std::size_t k = 1; k <= kOutputSlots; ++k)
      EXPECT_EQ(s.Outputs[k].Note, k <= cleared ? "" : "(***Error***)") << "slot " << k;
    EXPECT_GT(s.Table[1][1], 5);
    EXPECT_EQ(s.Outputs[2].UnitLabel, "fps");
  }
}

TEST_F(FieldsPageTest, DriverComputesOnlyWhenForcedOrNeeded) {
  TStructure s = TrapRecord();
  s.RecomputeNeeded = false;
  EXPECT_FALSE(UpdateChannelOutputData(s, TStructureKind::Trapezoidal, kNormalPage, false));
  EXPECT_EQ(s.Table[1][1], 0);
  EXPECT_TRUE(UpdateChannelOutputData(s, TStructureKind::Trapezoidal, kNormalPage, true));
  EXPECT_GT(s.Table[1][1], 0);
  s.Inputs[trap::kFlowRate].Value = 100;
  const double before = s.Table[1][1];
  s.RecomputeNeeded = true;
  EXPECT_TRUE(UpdateChannelOutputData(s, TStructureKind::Trapezoidal, kNormalPage, false));
  EXPECT_LT(s.Table[1][1], before);
  EXPECT_FALSE(s.RecomputeNeeded);
}

TEST_F(FieldsPageTest, TableHeadingsCarryTheUnitsOfTheUnitSystem) {
  TStructure s = TrapRecord();
  UpdateChannelPage(s, TStructureKind::Trapezoidal, kRatingPage);
  EXPECT_EQ(s.TableHeaders[1], "Flow Depth (ft)");
  EXPECT_EQ(s.TableHeaders[2], "Flow Rate (cfs)");
  EXPECT_EQ(s.TableHeaders[4], "Froude Number");
  EXPECT_EQ(s.TableHeaders[7], "Flow Area (sq ft)");
  UpdateChannelPage(s, TStructureKind::Trapezoidal, kCriticalPage);
  EXPECT_EQ(s.TableHeaders[1], "Flow Depth (ft)");  // single-result pages leave them

  TStructure c = CircRecord(TUnitSystem::Metric);
  UpdateChannelPage(c, TStructureKind::Circular, kRatingPage);
  EXPECT_EQ(c.TableHeaders[1], "Flow Depth (m)");
  EXPECT_EQ(c.TableHeaders[2], "Flow Rate (cu m/s)");
  EXPECT_EQ(c.TableHeaders[3], "Flow Vel. (m/s)");
  EXPECT_EQ(c.TableHeaders[4], "Froude Number");
  UpdateChannelPage(c, TStructureKind::Circular, kProfilePage);
  const std::vector<std::string> profile{"Station (m)",   "Flow-Line Elev. (m)", "WS Elev. (m)",
                                         "Flow Depth (m)", "Flow Area (sq m)",   "Flow Vel. (m/s)",
                                         "Vel. Head (m)",  "EGL Slope (m/m)"};
  for (std::size_t k = 1; k <= kTableColumns; ++k) EXPECT_EQ(c.TableHeaders[k], profile[k - 1]);
}

TEST_F(FieldsPageTest, RecordsComputedInTurnGiveWhatEachGivesAlone) {
  // No state carries over from one record or unit system to the next.
  TStructure alone = CircRecord();
  UpdateChannelPage(alone, TStructureKind::Circular, kProfilePage);
  TStructure other = TrapRecord(TUnitSystem::Metric);
  UpdateChannelPage(other, TStructureKind::Trapezoidal, kProfilePage);
  TStructure again = CircRecord();
  UpdateChannelPage(again, TStructureKind::Circular, kProfilePage);
  for (std::size_t c = 1; c <= kTableColumns; ++c)
    for (std::size_t r = 1; r <= kTableRows; ++r) ASSERT_EQ(again.Table[c][r], alone.Table[c][r]);
  EXPECT_EQ(again.ComputationNotes, alone.ComputationNotes);
}

}  // namespace
}  // namespace zvr::test
