// The pipe and box culvert windows.
#include "windows/culvert_form.h"

#include "culverts/culvert_layout.h"
#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/settings.h"
#include "windows/dialogs.h"

namespace zvr {

TCulvertForm::TCulvertForm(TStructureKind kind, TSession& session, const TWindowHost& host,
                           QWidget* parent)
    : TStructureWindow(kind, session, host, parent) {
  // Unlike the channel windows, a culvert window does not see its controls' keys first:
  // only an Esc that reaches the window itself counts.
  connect(&TabSet(), &QTabBar::tabBarClicked, this,
          [this] { Guarded("TabSet1Click", "Page", [&] { TabSet1Click(); }); });
}

// The current culvert writes its section at the end only with AutoSave on; the working
// copy otherwise keeps what the last deactivation wrote.
TCulvertForm::~TCulvertForm() {
  if (host_.Program->AutoSave) DeactivateOnDestruction();
  if (DebugTraceOn(0)) WriteDebugLine("  Freed");
}

void TCulvertForm::TabSet1Click() { ShowTitle(); }

void TCulvertForm::ShowEntryError(TEntryField& field, TEntryError error) {
  ShowMessage(this, TBoxKind::Error, QStringLiteral("ZVR"), EntryErrorMessage(field, error));
}

TMDIPipeForm::TMDIPipeForm(TSession& session, const TWindowHost& host, QWidget* parent)
    : TCulvertForm(TStructureKind::Pipe, session, host, parent) {}

void TMDIPipeForm::resizeEvent(QResizeEvent* event) {
  host_.SetBusy(true);
  const TScopeGuard idle([this] { host_.SetBusy(false); });
  TCulvertForm::resizeEvent(event);
}

TMDIBoxForm::TMDIBoxForm(TSession& session, const TWindowHost& host, QWidget* parent)
    : TCulvertForm(TStructureKind::Box, session, host, parent) {}

}  // namespace zvr
