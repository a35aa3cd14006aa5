// Field sets of the trapezoidal and circular channels.
#include "channels/channel_fields.h"

#include <array>
#include <span>
#include <string_view>

#include "foundation/input_slots.h"
#include "foundation/structure_kind.h"

namespace zvr {

namespace {

// English unit labels of output slots 1 to 10 by page; nullptr: the slot is left alone.
constexpr std::array<std::array<const char*, 10>, 4> kOutputLabels{{
    {"ft", "ft/ft", "fps", "", "ft", "ft", "sq ft", "ft", nullptr, nullptr},
    {"ft", "fps", "", "ft", "ft", "sq ft", "ft", nullptr, nullptr, nullptr},
    {"ft", "cfs", "fps", "", "ft", "ft", "sq ft", "ft", nullptr, nullptr},
    {"ft", "ft", "ft", "ft", "sq ft", "fps", "ft", "ft/ft", "ft", "ft"},
}};

void SetOutputLabels(TStructure& s, int page) {
  if (page < 0 || page > 3) return;
  const auto& labels = kOutputLabels[static_cast<std::size_t>(page)];
  for (std::size_t k = 1; k <= labels.size(); ++k)
    if (labels[k - 1] != nullptr) s.Outputs[k].UnitLabel = labels[k - 1];
}

}  // namespace

void InitTrapFields(TStructure& s) {
  InstallFieldSet(s, TStructureKind::Trapezoidal, s.DecimalPlaces, IsMetric(s));
}
void InitCircFields(TStructure& s) {
  InstallFieldSet(s, TStructureKind::Circular, s.DecimalPlaces, IsMetric(s));
}

void SetTrapOutputLabels(TStructure& s, int page) { SetOutputLabels(s, page); }
void SetCircOutputLabels(TStructure& s, int page) { SetOutputLabels(s, page); }

}  // namespace zvr
