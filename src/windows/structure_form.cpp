// Hints of the windows' controls.
#include "windows/structure_form.h"

namespace zvr {

namespace {
template <typename T>
void ApplyHint(T* target, const QString& hint) {
  const auto bar = hint.indexOf(QLatin1Char('|'));
  target->setToolTip(bar < 0 ? hint : hint.left(bar));
  target->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}
}  // namespace

void SetHint(QWidget* widget, const QString& hint) { ApplyHint(widget, hint); }
void SetHint(QAction* action, const QString& hint) { ApplyHint(action, hint); }

}  // namespace zvr
