// Culvert field sets: what the records do not hold, the unused slots and the output labels.
#include "culverts/culvert_fields.h"

#include <string_view>

#include "foundation/input_slots.h"
#include "foundation/structure_kind.h"

namespace zvr {

namespace {

void InitCulvertFields(TStructure& s, TStructureKind kind) {
  for (std::size_t k = InputSlots(kind).size() + 1; k <= kInputSlots; ++k)
    s.Inputs[k] = TDataField{};
  // Output slots: the units of the eight table columns.
  constexpr std::string_view outputs[] = {"cfs", "ft", "ft", "ft", "ft", "ft", "ft", "fps"};
  for (std::size_t k = 1; k <= kOutputSlots; ++k)
    s.Outputs[k].UnitLabel = k <= std::size(outputs) ? outputs[k - 1] : "";
  InstallFieldSet(s, kind, s.DecimalPlaces, IsMetric(s));
}

}  // namespace

void InitPipeFields(TStructure& s) { InitCulvertFields(s, TStructureKind::Pipe); }
void InitBoxFields(TStructure& s) { InitCulvertFields(s, TStructureKind::Box); }

}  // namespace zvr
