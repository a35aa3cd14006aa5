// The circular channel window: its fields, the water-surface rule, and the entry
// layer's error box.
#include "foundation/errors.h"
#include "foundation/log.h"
#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "windows/channel_form.h"
#include "inputs/channel_ranges.h"
#include "windows/dialogs.h"

namespace zvr {

TMDICircForm::TMDICircForm(TStructure& s, const TWindowHost& host, QWidget* parent)
    : TChannelForm(TStructureKind::Circular, s, host, parent) {}

TMDICircForm::~TMDICircForm() {
  DeactivateOnDestruction();
  if (DebugTraceOn(0)) WriteDebugLine("  Freed");
}

void TMDICircForm::ExitRule(int page, TEntryField& field) {
  if (page != kProfilePage || (field.Tag() != circ::kFlowLine && field.Tag() != circ::kDiameter)) return;
  CircWaterSurfaceRule(s_, Dp());
  ApplyFieldLimits(circ::kWaterSurface);
  ShowFieldValue(circ::kWaterSurface);
}

void TMDICircForm::ShowEntryError(TEntryField& field, TEntryError error) {
  ShowMessage(this, TBoxKind::Error, QStringLiteral("ZVR"), EntryErrorMessage(field, error));
}

}  // namespace zvr
