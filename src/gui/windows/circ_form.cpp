// The circular channel window and the entry layer's error box.
#include "foundation/errors.h"
#include "foundation/log.h"
#include "channels/channel_fields.h"
#include "channels/channel_layout.h"
#include "windows/channel_form.h"
#include "windows/dialogs.h"

namespace zvr {

TMDICircForm::TMDICircForm(TSession& session, const TWindowHost& host, QWidget* parent)
    : TChannelForm(TStructureKind::Circular, session, host, parent) {}

TMDICircForm::~TMDICircForm() {
  DeactivateOnDestruction();
  if (DebugTraceOn(0)) WriteDebugLine("  Freed");
}

void TMDICircForm::ShowEntryError(TEntryField& field, TEntryError error) {
  ShowMessage(this, TBoxKind::Error, QStringLiteral("ZVR"), EntryErrorMessage(field, error));
}

}  // namespace zvr
