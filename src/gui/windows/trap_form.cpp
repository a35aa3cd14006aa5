// The trapezoidal channel window: its fields, the side-slope and flow-line rules, and
// its own entry-error message.
#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/text.h"
#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "windows/channel_form.h"
#include "inputs/channel_ranges.h"
#include "windows/dialogs.h"

namespace zvr {

TMDITrapForm::TMDITrapForm(TStructure& s, const TWindowHost& host, QWidget* parent)
    : TChannelForm(TStructureKind::Trapezoidal, s, host, parent) {}

TMDITrapForm::~TMDITrapForm() {
  DeactivateOnDestruction();
  { const auto trace = DebugScope(DebugOn(0), "FormDestroy", false); }
  if (DebugTraceOn(0)) {
    if (RatingTable().RedrawCount() != 0)
      WriteDebugLine("  Warning: Rating table redraw count, " +
                     std::to_string(RatingTable().RedrawCount()) + ", should be zero.");
    if (ProfileTable().RedrawCount() != 0)
      WriteDebugLine("  Wraning: Profile table redraw count, " +
                     std::to_string(ProfileTable().RedrawCount()) + ", should be zero.");
  }
}

void TMDITrapForm::ExitRule(int page, TEntryField& field) {
  const int dp = Dp();
  if (field.Tag() == trap::kLeftSlope || field.Tag() == trap::kRightSlope) {
    TEntryField* left = Field(page, trap::kLeftSlope);
    TEntryField* right = Field(page, trap::kRightSlope);
    if (left == nullptr || right == nullptr || !left->IsValid() || !right->IsValid()) return;
    TrapSideSlopeRule(s_, dp);
    ApplyFieldLimits(trap::kBottomWidth);
    ShowFieldValue(trap::kBottomWidth);
  } else if (field.Tag() == trap::kFlowLine && page == kProfilePage) {
    TrapFlowLineRule(s_, dp);
    ApplyFieldLimits(trap::kWaterSurface);
    ShowFieldValue(trap::kWaterSurface);
  }
}

void TMDITrapForm::ShowEntryError(TEntryField& field, TEntryError error) {
  ShowMessage(this, TBoxKind::Plain, QStringLiteral("ZVR"), EntryErrorMessage(field, error));
}

}  // namespace zvr
