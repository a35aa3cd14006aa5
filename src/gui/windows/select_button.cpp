// The Select buttons of the structure windows.
#include "windows/select_button.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>

#include "foundation/errors.h"
#include "windows/coefficient_form.h"
#include "windows/help_context.h"
#include "windows/structure_form.h"

namespace zvr {

namespace {

// The click's error report: action and place.
std::pair<const char*, const char*> ClickReport(TSelectKind request) {
  switch (request) {
    case TSelectKind::ChartScale: return {"FHWA Chart/Scale", "ButtonHWChartClick"};
    case TSelectKind::EntranceLoss: return {"Entrance Loss", "ButtonHWELossClick"};
    case TSelectKind::ManningN:
    case TSelectKind::None: break;
  }
  return {"ManningN", "ButtonManNClick"};
}

}  // namespace

TSelectButton::TSelectButton(const TSelectLayout& def, TStructureKind caller, TSession& session,
                             TEntryField& field, TEntryField* scale, TSelectWindow window,
                             QWidget* parent)
    : QPushButton(QStringLiteral("Select"), parent),
      def_(def),
      caller_(caller),
      session_(session),
      field_(&field),
      scale_(scale),
      window_(std::move(window)) {
  setObjectName(QString::fromLatin1(def.name));
  SetHint(this, QString::fromLatin1(def.hint));
  SetHelpContext(this, def.helpContext);
  setAutoDefault(false);
  Bind(field);
  if (scale != nullptr) Bind(*scale);
  connect(this, &QPushButton::clicked, this, &TSelectButton::Select);
}

void TSelectButton::Bind(TEntryField& field) {
  field.installEventFilter(this);
  connect(&field, &TEntryField::entered, this, [this] { Highlight(true); });
  connect(&field, &QLineEdit::textEdited, this, [this, &field] {
    if (field.isModified()) Highlight(false);
  });
  connect(&field, &TEntryField::exited, this, [this] { Highlight(false); });
}

void TSelectButton::Highlight(bool on) {
  highlighted_ = on;
  setDefault(on);
  QPalette p = palette();
  p.setColor(QPalette::ButtonText, on ? QColor(Qt::darkGreen) : QPalette().color(QPalette::ButtonText));
  setPalette(p);
}

bool TSelectButton::eventFilter(QObject* watched, QEvent* event) {
  // A default button answers Enter only inside a dialog, and the field moves on at Enter:
  // the field clicks its highlighted button itself.
  if (event->type() == QEvent::KeyPress && highlighted_ && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Select();
      return true;
    }
  }
  return QPushButton::eventFilter(watched, event);
}

void TSelectButton::Select() {
  if (field_ == nullptr) return;
  const bool fromButton = hasFocus();
  exited_ = false;
  TEntryField& target = scale_ != nullptr ? *scale_ : *field_;
  try {
    TCoefficientForm form(def_.kind, caller_, window_.WorkingCopy, window());
    if (form.Execute() == QDialog::Accepted) {
      switch (def_.kind) {
        case TSelectKind::ManningN:
          // A table text that is no number was reported; the field keeps its value.
          if (const auto n = form.SelectedManningN()) Store(*field_, *n);
          break;
        case TSelectKind::ChartScale:
          Store(*field_, form.SelectedChart(def_.chartBase));
          if (scale_ != nullptr) Store(*scale_, form.SelectedScale(1));
          break;
        case TSelectKind::None: break;
        case TSelectKind::EntranceLoss:
          if (const auto loss = form.SelectedEntranceLoss()) Store(*field_, *loss);
          break;
      }
    }
  } catch (const std::exception& e) {
    const auto [action, place] = ClickReport(def_.kind);
    ReportError(e, TMsgType::Warning, place, action, true);
  }
  target.setFocus(Qt::OtherFocusReason);
  // The focus left the button for the field; where the window was not active again yet
  // the button saw no focus change.
  if (fromButton && !exited_) ButtonExit();
}

void TSelectButton::Store(TEntryField& field, double value) {
  session_.Record.Inputs[static_cast<std::size_t>(field.Tag())].Value = value;
  field.SetValue(value);
  if (window_.Stored) window_.Stored(field);
  field.setModified(true);
  Highlight(false);
}

bool TSelectButton::FieldsModified() const {
  return (field_ != nullptr && field_->isModified()) ||
         (scale_ != nullptr && scale_->isModified());
}

void TSelectButton::focusOutEvent(QFocusEvent* event) {
  QPushButton::focusOutEvent(event);
  // The dialog, a message box or a menu takes the focus only for a while.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
    return;
  exited_ = true;
  ButtonExit();
}

void TSelectButton::ButtonExit() {
  if (!FieldsModified()) return;
  LeaveInput(session_);
  if (session_.AutoCompute) {
    // The click stored the value in the record: the field's text is not read again.
    if (window_.Recompute) window_.Recompute();
    for (TEntryField* field : {field_.data(), scale_.data()})
      if (field != nullptr) field->setModified(false);
  } else {
    session_.Record.RecomputeNeeded = true;
  }
}

}  // namespace zvr
