// The main window: what its parts share, the commit of a value being typed, the main
// menus' enabling and the status line's hints.
#include "shell/main_window.h"
#include "shell/main_window_parts.h"

#include <QStatusTipEvent>

#include "windows/entry_field.h"

namespace zvr {

QAction* THydraulicsForm::Action(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

QAction* THydraulicsForm::StructureAction(TStructureKind kind) const {
  return structureActions_[IndexOf(kind)];
}

bool THydraulicsForm::CommitEntry() {
  auto* field = qobject_cast<TEntryField*>(focusWidget());
  TStructureForm* form = ActiveForm();
  if (field == nullptr || form == nullptr || !form->isAncestorOf(field)) return true;
  return field->Commit();
}

void THydraulicsForm::EnableMainMenus(bool on) {
  fileMenu_->menuAction()->setEnabled(on);
  structuresMenu_->menuAction()->setEnabled(on);
  resetAction_->setEnabled(on);
}

// The range goes into the panel whatever it shows; the panel's timer brings back the
// chosen display at its next tick.
void THydraulicsForm::ShowDataRange() {
  status_->SetResourceText(status_->DataRange());
}

void THydraulicsForm::OptionsToSession() {
  session_->Record.Units = UnitSystem(program_.IsMetric());
  session_->Record.DecimalPlaces = program_.DecimalPlaces;
  session_->AutoCompute = program_.AutoCompute;
}

bool THydraulicsForm::event(QEvent* event) {
  // Hints reach the status line, long part only; the status bar's own message is not used.
  if (event->type() == QEvent::StatusTip) {
    status_->SetStatusLine(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

}  // namespace zvr
