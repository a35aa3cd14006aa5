#include "foundation/structure.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace zvr::test {
namespace {

class StructureTest : public CoreTest {};

TEST_F(StructureTest, ConversionScalesByKindAndClampsIntoBounds) {
  // Slots of a made-up record, one per case.
  constexpr std::size_t kFlow = 1, kRatio = 2, kAbove = 3, kBelow = 4, kAtBound = 5;
  TStructure s;
  s.Inputs[kFlow] = {200, 0.01, 1000000, TUnitKind::Volume, "cfs"};
  s.Inputs[kRatio] = {0.013, 0.001, 1, TUnitKind::None, ""};
  s.Inputs[kAbove] = {1000, 0.1, 100, TUnitKind::Length, "ft"};  // converts to 304.8: above
  s.Inputs[kBelow] = {0.2, 0.1, 1000, TUnitKind::Length, "ft"};  // converts to 0.061: below
  s.Inputs[kAtBound] = {100, 0.1, 100, TUnitKind::None, ""};
  ConvertStructureUnits(s, true);
  EXPECT_DOUBLE_EQ(s.Inputs[kFlow].Value, 5.6633692);
  EXPECT_EQ(s.Inputs[kRatio].Value, 0.013);
  EXPECT_EQ(s.Inputs[kAbove].Value, 100);
  EXPECT_EQ(s.Inputs[kBelow].Value, 0.1);
  EXPECT_EQ(s.Inputs[kAtBound].Value, 100);
  ConvertStructureUnits(s, false);
  EXPECT_NEAR(s.Inputs[kFlow].Value, 200, 1e-9);
  for (int i = 0; i < 5; ++i) ConvertStructureUnits(s, i % 2 == 0);
  EXPECT_EQ(s.Inputs[kRatio].Value, 0.013);
}

TEST_F(StructureTest, ClearingTheTableKeepsRowZeroAndNotesBeyondTheCount) {
  TStructure s;
  for (int c = 1; c <= kTableColumns; ++c)
    for (int r = 0; r <= kTableRows; ++r) s.Table[c][r] = 7;
  ClearResultTable(s);
  for (int c = 1; c <= kTableColumns; ++c) {
    EXPECT_EQ(s.Table[c][0], 7);
    EXPECT_EQ(s.Table[c][1], 0);
    EXPECT_EQ(s.Table[c][kTableRows], 0);
  }
  for (auto& o : s.Outputs) o.Note = "(Approximated)";
  ClearOutputNotes(s, 8);
  EXPECT_EQ(s.Outputs[8].Note, "");
  EXPECT_EQ(s.Outputs[9].Note, "(Approximated)");
}

TEST_F(StructureTest, NotesAreEchoedToTheLog) {
  const std::string log = StartLog();
  TStructure s;
  AddErrorNote(s, "Normal depth did not converge");
  AddWarningNote(s, "Depth above crown");
  AddNote(s, "    continuation");
  ASSERT_EQ(s.ComputationNotes.size(), 3u);
  EXPECT_EQ(s.ComputationNotes[0], "*** Error: Normal depth did not converge");
  EXPECT_EQ(s.ComputationNotes[1], "*** Warning: Depth above crown");
  CloseLogFile();
  const auto lines = ReadLines(log);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "  Error: Normal depth did not converge");
  EXPECT_EQ(lines[lines.size() - 2], "  Warning: Depth above crown");
  EXPECT_EQ(lines.back(), "    continuation");
}

}  // namespace
}  // namespace zvr::test
