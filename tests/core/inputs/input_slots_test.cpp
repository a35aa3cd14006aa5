// The input slots' records: invariants over every slot of every kind, the project keys
// they read and write, and the ranges the help pages state.
#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "channels/channel_layout.h"
#include "channels/channel_page.h"
#include "culverts/culvert_layout.h"
#include "foundation/input_slots.h"
#include "foundation/project_sections.h"
#include "inputs/activation.h"
#include "support/fixture.h"

namespace zvr::test {
namespace {

constexpr TStructureKind kAllKinds[] = {TStructureKind::Trapezoidal, TStructureKind::Circular,
                                        TStructureKind::Box, TStructureKind::Pipe};

class InputSlotsTest : public CoreTest {};

std::string Name(TStructureKind kind, const TInputSlot& input) {
  return std::string(ProjectSectionName(kind)) + " " + std::string(input.key);
}

// The records number their slots 1 to N, and every rule reads a slot of its own kind.
TEST_F(InputSlotsTest, SlotsAreNumberedInOrderAndRulesReadTheirKind) {
  for (TStructureKind kind : kAllKinds) {
    const auto slots = InputSlots(kind);
    for (std::size_t k = 0; k < slots.size(); ++k) {
      const TInputSlot& input = slots[k];
      EXPECT_EQ(input.slot, static_cast<int>(k + 1)) << Name(kind, input);
      for (const TBound& b : {input.lower, input.upper, input.rangeLower, input.rangeUpper})
        for (int read : {b.input, b.input2}) {
          EXPECT_GE(read, 0) << Name(kind, input);
          EXPECT_LE(read, static_cast<int>(slots.size())) << Name(kind, input);
          EXPECT_NE(read, input.slot) << Name(kind, input);
        }
    }
  }
}

// Every default lies within the field set's bounds and within the bounds the range update
// derives from the defaults, in either unit system and at 2 and 3 decimals.
TEST_F(InputSlotsTest, DefaultsLieWithinTheirBounds) {
  for (TStructureKind kind : kAllKinds)
    for (const bool metric : {false, true})
      for (const int dp : {2, 3}) {
        TStructure s;
        InstallFieldSet(s, kind, dp, metric);
        for (int pass = 0; pass < 2; ++pass) {
          for (const TInputSlot& input : InputSlots(kind)) {
            const TDataField& field = s.Inputs[static_cast<std::size_t>(input.slot)];
            SCOPED_TRACE(Name(kind, input) + (metric ? " S.I." : " English") +
                         " dp " + std::to_string(dp) + (pass == 0 ? " field set" : " range"));
            const double english =
                metric ? field.Value / UnitFactor(input.unit, true) : field.Value;
            EXPECT_NEAR(english, input.value, 1e-9 * std::max(1.0, std::fabs(input.value)))
                << "the default comes from the record, converted, and no bound moved it";
            EXPECT_LE(field.Lower, field.Value);
            EXPECT_LE(field.Value, field.Upper);
          }
          DeriveRangeBounds(s, kind, dp, metric);
        }
      }
}

// The English unit label is the one of the slot's unit kind.
TEST_F(InputSlotsTest, UnitLabelsMatchTheirUnitKinds) {
  for (TStructureKind kind : kAllKinds)
    for (const TInputSlot& input : InputSlots(kind)) {
      switch (input.unit) {
        case TUnitKind::Length: EXPECT_EQ(input.unitLabel, "ft") << Name(kind, input); break;
        case TUnitKind::Volume: EXPECT_EQ(input.unitLabel, "cfs") << Name(kind, input); break;
        default:  // a pure number, or a slope: a ratio that no factor converts
          EXPECT_TRUE(input.unitLabel.empty() || input.unitLabel == "ft/ft") << Name(kind, input);
      }
    }
}

// No two slots of a kind share a key, the file's key order names every slot once, and a
// key is written and read back by its own slot.
TEST_F(InputSlotsTest, EveryKeyIsWrittenAndReadByItsOwnSlot) {
  const std::string path = Path("keys.zvr");
  for (TStructureKind kind : kAllKinds) {
    std::set<std::string_view> keys;
    for (const TInputSlot& input : InputSlots(kind))
      EXPECT_TRUE(keys.insert(input.key).second) << Name(kind, input);
    const auto order = ProjectKeyOrder(kind);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), InputSlots(kind).size());
    EXPECT_EQ(order.size(), InputSlots(kind).size());

    TStructure written;
    for (const TInputSlot& input : InputSlots(kind))
      written.Inputs[static_cast<std::size_t>(input.slot)].Value = 0.5 + input.slot;
    std::filesystem::remove(path);
    WriteProjectData(written, kind, 0, path);
    const std::string text = ReadAll(path);
    TStructure read;
    ASSERT_EQ(ReadProjectSection(read, kind, path, 0).Outcome, TSectionOutcome::Read);
    for (const TInputSlot& input : InputSlots(kind)) {
      const double value = 0.5 + input.slot;
      const std::string line = "\n" + std::string(input.key) + "=" + ProjectValueText(value);
      const std::size_t at = text.find(line);
      ASSERT_NE(at, std::string::npos) << Name(kind, input);
      EXPECT_TRUE(std::isspace(static_cast<unsigned char>(text[at + line.size()])))
          << Name(kind, input);
      EXPECT_EQ(read.Inputs[static_cast<std::size_t>(input.slot)].Value, value)
          << Name(kind, input);
    }
  }
}

// Each kind's fields as the windows showed them before their texts moved into the
// records (the literal rows of the channel and culvert layouts then), page by page: the
// caption, hint, characters, spinner hint and Select button.
TEST_F(InputSlotsTest, WindowsShowTheFieldTextsTheyShowedBefore) {
  using S = TSelectKind;
  const struct Row {
    TStructureKind kind;
    int page;
    int slot;
    std::string_view caption, hint;
    int maxLength;
    std::string_view spinnerHint;
    TSelectKind select;
  } rows[] = {
      {TStructureKind::Trapezoidal, kCriticalPage, trap::kFlowRate, "Flow Rate:", "Flow rate", 13, "", S::None},
      {TStructureKind::Trapezoidal, kCriticalPage, trap::kBottomSlope, "Bottom Slope:", "Channel bottom slope", 13, "", S::None},
      {TStructureKind::Trapezoidal, kCriticalPage, trap::kManningN, "Manning's N-Value:", "Manning's  roughness coefficient (n-value)", 7, "", S::ManningN},
      {TStructureKind::Trapezoidal, kCriticalPage, trap::kLeftSlope, "Left Side Slope:", "Channel side slope - left side (horizontal/vertical)", 9, "", S::None},
      {TStructureKind::Trapezoidal, kCriticalPage, trap::kRightSlope, "Right Side Slope:", "Channel side slope - right side (horizontal/vertical)", 9, "", S::None},
      {TStructureKind::Trapezoidal, kCriticalPage, trap::kBottomWidth, "Bottom Width:", "Channel bottom width", 13, "", S::None},
      {TStructureKind::Trapezoidal, kNormalPage, trap::kFlowRate, "Flow Rate:", "Flow rate", 13, "", S::None},
      {TStructureKind::Trapezoidal, kNormalPage, trap::kBottomSlope, "Bottom Slope:", "Channel bottom slope", 7, "", S::None},
      {TStructureKind::Trapezoidal, kNormalPage, trap::kManningN, "Manning's N-Value:", "Manning's roughness coefficient (n-value)", 7, "", S::ManningN},
      {TStructureKind::Trapezoidal, kNormalPage, trap::kLeftSlope, "Left Side Slope:", "Channel side slope - left side (horizonal/vertical)", 9, "", S::None},
      {TStructureKind::Trapezoidal, kNormalPage, trap::kRightSlope, "Right Side Slope:", "Channel side slope - right side (horizonal/vertical)", 9, "", S::None},
      {TStructureKind::Trapezoidal, kNormalPage, trap::kBottomWidth, "Bottom Width:", "Channel bottom width", 13, "", S::None},
      {TStructureKind::Trapezoidal, kRatingPage, trap::kBottomSlope, "Bottom Slope:", "Channel bottom slope", 7, "", S::None},
      {TStructureKind::Trapezoidal, kRatingPage, trap::kManningN, "Manning's N-Value:", "Manning's roughness coefficient (n-value)", 7, "", S::ManningN},
      {TStructureKind::Trapezoidal, kRatingPage, trap::kLeftSlope, "Left Side Slope:", "Channel side slope - left side (horizontal/vertical)", 9, "", S::None},
      {TStructureKind::Trapezoidal, kRatingPage, trap::kRightSlope, "Right Side Slope:", "Channel side slope - right side (horizontal/vertical)", 9, "", S::None},
      {TStructureKind::Trapezoidal, kRatingPage, trap::kBottomWidth, "Bottom Width:", "Channel bottom width", 13, "", S::None},
      {TStructureKind::Trapezoidal, kRatingPage, trap::kStartDepth, "Starting Flow Depth:", "Starting flow depth", 14, "", S::None},
      {TStructureKind::Trapezoidal, kRatingPage, trap::kDepthIncrement, "Incremental Head:", "Incremental flow depth", 14, "", S::None},
      {TStructureKind::Trapezoidal, kRatingPage, trap::kIncrements, "Number of Increments:", "", 3, "", S::None},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kFlowRate, "Flow Rate:", "Flow rate", 13, "", S::None},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kBottomSlope, "Bottom Slope:", "Channel bottom slope", 7, "", S::None},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kManningN, "Manning's N-Value:", "Manning's roughness coefficient (n-value)", 7, "", S::ManningN},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kLeftSlope, "Left Side Slope:", "Channel side slope - left side (horizonal/vertical)", 9, "", S::None},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kRightSlope, "Right Side Slope:", "Channel side slope - right side (horizontal/vertical)", 9, "", S::None},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kBottomWidth, "Bottom Width:", "Channel bottom width", 13, "", S::None},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kStartStation, "Starting Station:", "Starting station at the first cross-section", 14, "", S::None},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kChannelLength, "Channel Length:", "Channel length between stations", 14, "", S::None},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kSections, "Number of  Sections:", "", 3, "", S::None},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kFlowLine, "Starting Flow-Line Elev.:", "Channel flow-line elevation at the starting station", 14, "", S::None},
      {TStructureKind::Trapezoidal, kProfilePage, trap::kWaterSurface, "Starting Water Surf. Elev.:", "Water surface elevation at starting station", 14, "", S::None},
      {TStructureKind::Circular, kCriticalPage, circ::kFlowRate, "Flow Rate:", "Flow rate", 13, "", S::None},
      {TStructureKind::Circular, kCriticalPage, circ::kBottomSlope, "Bottom Slope:", "Channel bottom slope", 13, "", S::None},
      {TStructureKind::Circular, kCriticalPage, circ::kManningN, "Manning's N-Value:", "Manning's roughness coefficient (n-value)", 7, "", S::ManningN},
      {TStructureKind::Circular, kCriticalPage, circ::kDiameter, "Diameter:", "Channel  diameter", 13, "", S::None},
      {TStructureKind::Circular, kNormalPage, circ::kFlowRate, "Flow Rate:", "Flow rate", 13, "", S::None},
      {TStructureKind::Circular, kNormalPage, circ::kBottomSlope, "Bottom Slope:", "Channel bottom slope", 7, "", S::None},
      {TStructureKind::Circular, kNormalPage, circ::kManningN, "Manning's N-Value:", "Manning's roughness coefficient (n-value)", 7, "", S::ManningN},
      {TStructureKind::Circular, kNormalPage, circ::kDiameter, "Diameter:", "Channel diameter", 13, "", S::None},
      {TStructureKind::Circular, kRatingPage, circ::kBottomSlope, "Bottom Slope:", "Channel bottom slope", 7, "", S::None},
      {TStructureKind::Circular, kRatingPage, circ::kManningN, "Manning's N-Value:", "Manning's roughness coefficient (n-value)", 7, "", S::ManningN},
      {TStructureKind::Circular, kRatingPage, circ::kDiameter, "Diameter:", "Channel diameter", 13, "", S::None},
      {TStructureKind::Circular, kRatingPage, circ::kStartDepth, "Starting Flow Depth:", "Starting flow depth", 14, "", S::None},
      {TStructureKind::Circular, kRatingPage, circ::kDepthIncrement, "Incremental Head:", "Incremental flow depth ", 14, "", S::None},
      {TStructureKind::Circular, kRatingPage, circ::kIncrements, "Number of Increments:", "", 3, "Click to change the number of increments", S::None},
      {TStructureKind::Circular, kProfilePage, circ::kFlowRate, "Flow Rate:", "Flow rate", 13, "", S::None},
      {TStructureKind::Circular, kProfilePage, circ::kBottomSlope, "Bottom Slope:", "Channel bottom slope", 7, "", S::None},
      {TStructureKind::Circular, kProfilePage, circ::kManningN, "Manning's N-Value:", "Manning's roughness coefficient (n-value)", 7, "", S::ManningN},
      {TStructureKind::Circular, kProfilePage, circ::kDiameter, "Diameter:", "Channel diameter", 13, "", S::None},
      {TStructureKind::Circular, kProfilePage, circ::kStartStation, "Starting Station:", "Starting channel station at the first cross-section", 14, "", S::None},
      {TStructureKind::Circular, kProfilePage, circ::kChannelLength, "Channel Length:", "Channel length between cross-sections (stations)", 14, "", S::None},
      {TStructureKind::Circular, kProfilePage, circ::kSections, "Number of  Sections:", "", 3, "Click to change then number of cross-sections (stations)", S::None},
      {TStructureKind::Circular, kProfilePage, circ::kFlowLine, "Starting Flow-Line Elev.:", "Channel flow-line elevation at the starting station", 14, "", S::None},
      {TStructureKind::Circular, kProfilePage, circ::kWaterSurface, "Starting Water Surf. Elev.:", "Water surface elevation at the starting station", 14, "", S::None},
      {TStructureKind::Pipe, kCulvertPage, pipe::kDiameter, "Culvert Diameter:", "Culvert diameter", 13, "", S::None},
      {TStructureKind::Pipe, kCulvertPage, pipe::kChart, "Chart Number:", "FHWA chart number", 2, "", S::ChartScale},
      {TStructureKind::Pipe, kCulvertPage, pipe::kScale, "Scale Number:", "FHWA scale number on the current chart (type of culvert entrance)", 2, "", S::ChartScale},
      {TStructureKind::Pipe, kCulvertPage, pipe::kManningN, "Manning's N Value:", "Manning's roughness coefficient (n-value)", 7, "", S::ManningN},
      {TStructureKind::Pipe, kCulvertPage, pipe::kEntranceLoss, "Entrance Loss Coef:", "Entrance loss coefficient of culvert opening", 6, "", S::EntranceLoss},
      {TStructureKind::Pipe, kCulvertPage, pipe::kLength, "Culvert Length:", "Culvert length", 13, "", S::None},
      {TStructureKind::Pipe, kCulvertPage, pipe::kDownstreamInvert, "Downstream Elev:", "Invert elevation at downstream side of culvert", 13, "", S::None},
      {TStructureKind::Pipe, kCulvertPage, pipe::kUpstreamInvert, "Upstream Elev:", "Invert elevation at upstream side of culvert", 13, "", S::None},
      {TStructureKind::Pipe, kCulvertPage, pipe::kStartFlow, "Starting Flow Rate:", "Starting flow rate", 14, "", S::None},
      {TStructureKind::Pipe, kCulvertPage, pipe::kFlowIncrement, "Incremental Flow Rate:", "Incremental flow rate", 14, "", S::None},
      {TStructureKind::Pipe, kCulvertPage, pipe::kIncrements, "Number of Increments:", "", 3, "", S::None},
      {TStructureKind::Pipe, kCulvertPage, pipe::kStartTailwater, "Starting Tailwater:", "Starting tailwater depth at the starting flow rate", 14, "", S::None},
      {TStructureKind::Pipe, kCulvertPage, pipe::kTailwaterIncrement, "Incremental Tailwater:", "Incremental tailwater depth", 14, "", S::None},
      {TStructureKind::Box, kCulvertPage, box::kSpan, "Culvert Span:", "Culvert span (width of opening)", 13, "", S::None},
      {TStructureKind::Box, kCulvertPage, box::kRise, "Culvert Rise:", "Culvert rise (height of opening)", 13, "", S::None},
      {TStructureKind::Box, kCulvertPage, box::kChart, "Chart Number:", "FHWA chart number", 2, "", S::ChartScale},
      {TStructureKind::Box, kCulvertPage, box::kScale, "Scale Number:", "FHWA scale number on the current chart", 2, "", S::ChartScale},
      {TStructureKind::Box, kCulvertPage, box::kManningN, "Manning's N Value:", "Manning's roughness coefficient (n-value)", 7, "", S::ManningN},
      {TStructureKind::Box, kCulvertPage, box::kEntranceLoss, "Entrance Loss Coef:", "Entrance loss coefficient of culvert opening", 6, "", S::EntranceLoss},
      {TStructureKind::Box, kCulvertPage, box::kLength, "Culvert Length:", "Culvert length", 13, "", S::None},
      {TStructureKind::Box, kCulvertPage, box::kDownstreamInvert, "Downstream Elev:", "Invert elevation at downstream side of culvert", 13, "", S::None},
      {TStructureKind::Box, kCulvertPage, box::kUpstreamInvert, "Upstream Elev:", "Invert elevation at upstream side of culvert", 13, "", S::None},
      {TStructureKind::Box, kCulvertPage, box::kStartFlow, "Starting Flow Rate:", "Starting flow rate", 14, "", S::None},
      {TStructureKind::Box, kCulvertPage, box::kFlowIncrement, "Incremental Flow Rate:", "Incremental flow rate", 14, "", S::None},
      {TStructureKind::Box, kCulvertPage, box::kIncrements, "Number of Increments:", "", 3, "", S::None},
      {TStructureKind::Box, kCulvertPage, box::kStartTailwater, "Starting Tailwater:", "Starting tailwater depth", 14, "", S::None},
      {TStructureKind::Box, kCulvertPage, box::kTailwaterIncrement, "Incremental Tailwater:", "Incremental tailwater depth", 14, "", S::None},
  };
  for (TStructureKind kind : kAllKinds) {
    const TStructureLayout& layout = kind == TStructureKind::Pipe || kind == TStructureKind::Box
                                         ? CulvertLayout(kind)
                                         : ChannelLayout(kind);
    std::size_t expected = 0;
    for (const Row& row : rows) {
      if (row.kind != kind) continue;
      ++expected;
      const std::string where = std::string(ProjectSectionName(kind)) + " page " +
                                std::to_string(row.page) + " slot " + std::to_string(row.slot);
      const TFieldLayout* field = layout.FieldOf(row.page, row.slot);
      ASSERT_NE(field, nullptr) << where;
      EXPECT_EQ(field->caption, row.caption) << where;
      EXPECT_EQ(field->hint, row.hint) << where;
      EXPECT_EQ(field->maxLength, row.maxLength) << where;
      EXPECT_EQ(field->spinnerHint, row.spinnerHint) << where;
      EXPECT_EQ(field->select, row.select) << where;
    }
    EXPECT_EQ(layout.fields.size(), expected) << ProjectSectionName(kind) << ": no other fields";
  }
}

// At two decimals the range update leaves a whole number below its lower bound (10^-dp
// means nothing to it) and raises a real one: the chart's scale and the counts of both
// culverts stay, their diameter, span and rise rise to 0.01.
TEST_F(InputSlotsTest, RangeUpdateLeavesTheCulvertsWholeNumbers) {
  const struct {
    TStructureKind kind;
    int slot;
    double value, updated;
  } cases[] = {
      {TStructureKind::Box, box::kScale, 0, 0},
      {TStructureKind::Pipe, pipe::kScale, 0, 0},
      {TStructureKind::Box, box::kIncrements, -1, -1},
      {TStructureKind::Pipe, pipe::kIncrements, -1, -1},
      {TStructureKind::Box, box::kSpan, 0.001, 0.01},
      {TStructureKind::Box, box::kRise, 0.001, 0.01},
      {TStructureKind::Pipe, pipe::kDiameter, 0.001, 0.01},
  };
  for (const auto& c : cases) {
    TStructure s;
    s.DecimalPlaces = 2;
    InitStructureFields(s, c.kind);
    s.Inputs[c.slot].Value = c.value;
    UpdateInputRanges(s, c.kind);
    EXPECT_DOUBLE_EQ(s.Inputs[c.slot].Value, c.updated)
        << Name(c.kind, InputSlot(c.kind, c.slot));
  }
}

// A slot named through its pipe (or trapezoidal) slot is the same quantity in the other
// kind of its family: the same project key.
TEST_F(InputSlotsTest, FamilySlotsNameTheSameQuantity) {
  for (const TInputSlot& input : InputSlots(TStructureKind::Pipe)) {
    if (input.slot == pipe::kDiameter) continue;  // the box has span and rise
    EXPECT_EQ(InputSlot(TStructureKind::Box, CulvertSlot(TStructureKind::Box, input.slot)).key,
              input.key);
  }
  for (const TInputSlot& input : InputSlots(TStructureKind::Trapezoidal)) {
    if (input.slot >= trap::kLeftSlope && input.slot <= trap::kBottomWidth) continue;
    const int circular = ChannelSlot(TStructureKind::Circular, input.slot);
    EXPECT_EQ(InputSlot(TStructureKind::Circular, circular).key, input.key);
  }
}

// The numbers a help page's range text gives: every number from its first "Range" on,
// English, without thousands separators.
std::set<double> HelpRangeNumbers(const std::string& page) {
  std::set<double> numbers;
  const std::size_t from = page.find("Range");
  if (from == std::string::npos) return numbers;
  std::string text = page.substr(from, page.find("<h2>", from) - from);
  text = std::regex_replace(text, std::regex("<[^>]*>"), " ");
  text = std::regex_replace(text, std::regex("\xE2\x88\x92"), "-");  // the minus sign
  const std::regex number("-?[0-9][0-9,]*(\\.[0-9]+)?");
  for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
    std::string digits = it->str();
    std::erase(digits, ',');
    numbers.insert(std::stod(digits));
  }
  return numbers;
}

// What a page must state of a bound at dp decimals: its value, or for a bound that
// follows another input the margin it keeps (and 0 where the side slopes allow it).
std::vector<double> StatedBound(const TBound& bound, TStructureKind kind, int dp) {
  switch (bound.rule) {
    case TBoundRule::AboveInput:
    case TBoundRule::BelowCrown: return {DecimalStep(dp)};
    case TBoundRule::SideSlopes: return {DecimalStep(dp), 0};
    default: return {*BoundValue(bound, TStructure{}, kind, dp, false)};
  }
}

bool Holds(const std::set<double>& numbers, double value) {
  for (double n : numbers)
    if (std::fabs(n - value) <= 1e-12 * std::max(1.0, std::fabs(value))) return true;
  return false;
}

// Every help page that types a range states the range and default of each slot it
// describes (the slots whose help context it carries), at 2 and 3 decimals.
TEST_F(InputSlotsTest, HelpPagesStateTheRecordsRanges) {
  std::map<int, std::string> pages;  // by help context
  for (const auto& entry : std::filesystem::directory_iterator(ZVR_HELP_DIR)) {
    if (entry.path().extension() != ".html") continue;
    const std::string text = ReadAll(entry.path().string());
    std::smatch context;
    if (std::regex_search(text, context, std::regex("name=\"help-context\" content=\"([0-9]+)\"")))
      pages[std::stoi(context[1])] = text;
  }
  // The chart and scale numbers come from the chart table the Select button offers.
  const std::set<int> noRange = {203};
  int checked = 0;
  for (TStructureKind kind : kAllKinds)
    for (const TInputSlot& input : InputSlots(kind)) {
      if (noRange.contains(input.help)) continue;
      ASSERT_TRUE(pages.contains(input.help)) << Name(kind, input);
      const std::set<double> numbers = HelpRangeNumbers(pages[input.help]);
      ASSERT_FALSE(numbers.empty()) << Name(kind, input) << ": the page states no range";
      const TBound& lower =
          input.rangeLower.rule != TBoundRule::Kept ? input.rangeLower : input.lower;
      const TBound& upper = input.rangeUpper.rule != TBoundRule::Kept &&
                                    input.rangeUpper.rule != TBoundRule::ChartScale
                                ? input.rangeUpper
                                : input.upper;
      for (const int dp : {2, 3})
        for (const TBound* bound : {&lower, &upper})
          for (const double stated : StatedBound(*bound, kind, dp))
            EXPECT_TRUE(Holds(numbers, stated))
                << Name(kind, input) << ": the page does not state " << stated << " (dp " << dp
                << ")";
      EXPECT_TRUE(Holds(numbers, input.value)) << Name(kind, input) << ": default";
      ++checked;
    }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace zvr::test
