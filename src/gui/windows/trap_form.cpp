// The trapezoidal channel window: its table traces and its own entry-error message.
#include "foundation/errors.h"
#include "foundation/log.h"
#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "windows/channel_form.h"
#include "windows/dialogs.h"

namespace zvr {

TMDITrapForm::TMDITrapForm(TSession& session, const TWindowHost& host, QWidget* parent)
    : TChannelForm(TStructureKind::Trapezoidal, session, host, parent) {}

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

void TMDITrapForm::ShowEntryError(TEntryField& field, TEntryError error) {
  ShowMessage(this, TBoxKind::Plain, QStringLiteral("ZVR"), EntryErrorMessage(field, error));
}

}  // namespace zvr
