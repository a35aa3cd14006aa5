// The numeric entry field.
#include "windows/entry_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "foundation/text.h"

namespace zvr {

QString EntryErrorText(TEntryError error) {
  return error == TEntryError::OutOfRange ? QStringLiteral("Value is not within required range")
                                          : QStringLiteral("Value is not valid for this field type");
}

QString LimitText(double limit, int decimals) {
  return QString::fromStdString(TrimZeros(FormatFixed(limit, decimals), 0));
}

QString ValueText(double value) {
  // 15 significant digits: what a double holds reliably, so 203.99 does not come out as
  // 203.98999999999998.
  constexpr int kDigits = 15;
  const double magnitude = std::fabs(value);
  const int whole = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
  return QString::fromStdString(TrimZeros(FormatFixed(value, std::clamp(kDigits - whole, 0, kDigits)), 0));
}

TEntryField::TEntryField(int slot, QWidget* parent) : QLineEdit(parent), tag_(slot) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Typing clears the error look; the mark itself is QLineEdit's modified flag.
  connect(this, &QLineEdit::textEdited, this, [this] { SetErrorLook(false); });
}

void TEntryField::SetDecimals(int decimals) { decimals_ = std::max(0, decimals); }

void TEntryField::SetRange(double lower, double upper) {
  lower_ = lower;
  upper_ = upper;
}

void TEntryField::SetValue(double value) {
  setText(QString::fromStdString(FormatFixed(value, decimals_)));
  setModified(false);
  SetErrorLook(false);
  if (hasFocus()) end(false);
}

bool TEntryField::ReadValue(double& value) const {
  return TryStrToReal(text().toStdString(), value);
}

bool TEntryField::IsValid() const {
  double value = 0;
  if (!ReadValue(value)) return false;
  // Limits such as 10^-dp are computed, the text is parsed: allow the last bit or so.
  const double slack = 1e-9;
  return value >= lower_ - slack * std::max(1.0, std::fabs(lower_)) &&
         value <= upper_ + slack * std::max(1.0, std::fabs(upper_));
}

void TEntryField::SetErrorLook(bool on) {
  if (inError_ == on) return;
  inError_ = on;
  QPalette p = palette();
  if (on) {
    p.setColor(QPalette::Base, Qt::red);
    p.setColor(QPalette::Text, Qt::black);
  } else {
    p = QPalette();
  }
  setPalette(p);
}

void TEntryField::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  deselect();
  end(false);
  emit entered(this);
}

void TEntryField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // A message box or a menu over the window takes the focus only for a while.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
    return;
  Leave();
}

bool TEntryField::Commit() { return !isModified() || Leave(); }

bool TEntryField::Leave() {
  if (!isModified() || IsValid()) {
    SetErrorLook(false);
    emit exited(this);
    return true;
  }
  double value = 0;
  const TEntryError error = ReadValue(value) ? TEntryError::OutOfRange : TEntryError::NotANumber;
  SetErrorLook(true);
  // Back into the field once the focus change that is under way has ended.
  QTimer::singleShot(0, this, [this, error] {
    if (!isVisible() || !isEnabled()) return;
    setFocus(Qt::OtherFocusReason);
    emit entryError(this, error);
  });
  return false;
}

void TEntryField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  const QString text = event->text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (printable) {
    if (!std::all_of(text.begin(), text.end(), [this](QChar c) { return accepted_.contains(c); }))
      return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace zvr
