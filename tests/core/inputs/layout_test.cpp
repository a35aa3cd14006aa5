// The structure kinds' descriptions: consistent with the field sets and project keys, and
// the culvert facts that are easy to get wrong.
#include <gtest/gtest.h>

#include <set>

#include "channels/channel_layout.h"
#include "culverts/culvert_layout.h"
#include "foundation/project_sections.h"
#include "inputs/activation.h"
#include "inputs/structure_kinds.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

constexpr TStructureKind kAllKinds[] = {TStructureKind::Trapezoidal, TStructureKind::Circular,
                                        TStructureKind::Box, TStructureKind::Pipe};

class LayoutTest : public CoreTest {};

// Every slot the project file stores is edited by some field, every field edits a slot
// of the kind, and a page never shows the same slot twice.
TEST_F(LayoutTest, FieldsCoverTheKindsSlotsOnce) {
  for (TStructureKind kind : kAllKinds) {
    const TStructureLayout& layout = StructureLayout(kind);
    SCOPED_TRACE(std::string(layout.name));
    EXPECT_EQ(layout.kind, kind);
    EXPECT_EQ(static_cast<std::size_t>(layout.SlotCount()), ProjectKeys(kind).size());
    std::set<int> slots;
    std::set<std::pair<int, int>> pageSlots;
    for (const TFieldLayout& f : layout.fields) {
      EXPECT_GE(f.slot, 1);
      EXPECT_LE(f.slot, layout.SlotCount());
      EXPECT_LT(f.page, static_cast<int>(layout.pages.size()));
      EXPECT_TRUE(pageSlots.insert({f.page, f.slot}).second) << f.name;
      EXPECT_GT(f.maxLength, 0) << f.name;
      slots.insert(f.slot);
    }
    EXPECT_EQ(slots.size(), static_cast<std::size_t>(layout.SlotCount()));
    for (const TTableLayout& t : layout.tables) {
      const TFieldLayout* count = layout.FieldOf(t.page, t.countSlot);
      ASSERT_NE(count, nullptr) << t.name;
      EXPECT_TRUE(count->spinner) << t.name;
      EXPECT_EQ(count->decimals, TDecimals::Zero);
      EXPECT_TRUE(count->hint.empty()) << "count fields show no hint";
    }
    for (const TSelectLayout& b : layout.selects) {
      const TFieldLayout* field = layout.FieldOf(b.page, b.slot);
      ASSERT_NE(field, nullptr) << b.name;
      EXPECT_EQ(field->select, b.kind) << b.name;
    }
  }
}

// Help contexts, accepted characters and hints of the culvert fields, by named slot.
TEST_F(LayoutTest, CulvertFieldFacts) {
  struct Row {
    TStructureKind kind;
    int slot;
    int help;
    TAccepts accepts;
    std::string_view hint;
  };
  const Row rows[] = {
      {TStructureKind::Pipe, pipe::kDiameter, 204, TAccepts::Reals, "Culvert diameter"},
      {TStructureKind::Pipe, pipe::kScale, 203, TAccepts::Digits,
       "FHWA scale number on the current chart (type of culvert entrance)"},
      {TStructureKind::Pipe, pipe::kIncrements, 213, TAccepts::Reals, ""},
      {TStructureKind::Pipe, pipe::kStartTailwater, 214, TAccepts::Reals,
       "Starting tailwater depth at the starting flow rate"},
      {TStructureKind::Box, box::kSpan, 201, TAccepts::Reals, "Culvert span (width of opening)"},
      {TStructureKind::Box, box::kRise, 202, TAccepts::Reals, "Culvert rise (height of opening)"},
      {TStructureKind::Box, box::kChart, 203, TAccepts::Digits, "FHWA chart number"},
      {TStructureKind::Box, box::kScale, 203, TAccepts::Digits,
       "FHWA scale number on the current chart"},
      {TStructureKind::Box, box::kManningN, 104, TAccepts::Reals,
       "Manning's roughness coefficient (n-value)"},
      {TStructureKind::Box, box::kEntranceLoss, 208, TAccepts::Reals,
       "Entrance loss coefficient of culvert opening"},
      {TStructureKind::Box, box::kLength, 210, TAccepts::Reals, "Culvert length"},
      {TStructureKind::Box, box::kUpstreamInvert, 211, TAccepts::Reals,
       "Invert elevation at upstream side of culvert"},
      {TStructureKind::Box, box::kFlowIncrement, 213, TAccepts::Reals, "Incremental flow rate"},
      {TStructureKind::Box, box::kStartTailwater, 214, TAccepts::Reals, "Starting tailwater depth"},
  };
  for (const Row& row : rows) {
    const TFieldLayout* f = CulvertLayout(row.kind).FieldOf(kCulvertPage, row.slot);
    ASSERT_NE(f, nullptr) << row.slot;
    EXPECT_EQ(f->helpContext, row.help) << f->name;
    EXPECT_EQ(f->accepts, row.accepts) << f->name;
    EXPECT_EQ(f->hint, row.hint) << f->name;
  }
  for (TStructureKind kind : {TStructureKind::Pipe, TStructureKind::Box}) {
    const TStructureLayout& layout = CulvertLayout(kind);
    ASSERT_EQ(layout.tables.size(), 1u);
    EXPECT_EQ(layout.tables[0].helpContext, 215);
    // The chart button fills chart and scale from the family's first chart.
    const TSelectLayout& chart = layout.selects[0];
    EXPECT_EQ(chart.kind, TSelectKind::ChartScale);
    EXPECT_EQ(chart.chartBase, kind == TStructureKind::Pipe ? 1 : 8);
    EXPECT_EQ(chart.secondSlot, kind == TStructureKind::Pipe ? pipe::kScale : box::kScale);
  }
}

// The rows of a table follow the count's whole part, within the record's result table.
TEST_F(LayoutTest, TableRowsFromTheCount) {
  TStructure s;
  const TTableLayout& rating = *ChannelLayout(TStructureKind::Trapezoidal).TableOf(2);
  const TTableLayout& profile = *ChannelLayout(TStructureKind::Trapezoidal).TableOf(3);
  const TTableLayout& curve = *CulvertLayout(TStructureKind::Pipe).TableOf(kCulvertPage);
  const struct {
    const TTableLayout* table;
    double count;
    int rows;
  } cases[] = {{&rating, 0, 1},   {&rating, 10.9, 11}, {&rating, 100, 101}, {&rating, 500, kTableRows},
               {&profile, 0, 0},  {&profile, 20, 20},  {&curve, 0, 1},      {&curve, 99, 100},
               {&curve, -3, 0}};
  for (const auto& c : cases) {
    s.Inputs[static_cast<std::size_t>(c.table->countSlot)].Value = c.count;
    EXPECT_EQ(TableRows(*c.table, s), c.rows) << c.table->name << " count " << c.count;
  }
}

}  // namespace
}  // namespace zvr::test
