// The "Select" button beside a field whose value comes from the coefficient dialog.
// While its field has the focus and is unchanged the button is highlighted (the default
// button, caption green) and Enter in the field clicks it; the first change turns it
// back. A click opens the dialog, stores the choice in the record and the field(s), and
// puts the focus back on the field; the button losing the focus recomputes.
#pragma once

#include <QPointer>
#include <QPushButton>
#include <functional>
#include <string>

#include "coefficients/coefficient_choice.h"
#include "foundation/structure.h"
#include "foundation/structure_layout.h"
#include "session/session.h"
#include "windows/entry_field.h"

namespace zvr {

// What a Select button asks of its window.
struct TSelectWindow {
  // A value was stored in the record and shown in the field: the window's exit rule for
  // that field (the scale's bound follows a new chart).
  std::function<void(TEntryField& field)> Stored;
  // UpdateOutputData of the current page, forced.
  std::function<void()> Recompute;
  // The working copy, where the coefficient dialog finds and keeps its choice.
  std::string WorkingCopy;
};

class TSelectButton : public QPushButton {
  Q_OBJECT
 public:
  // def: the button's description (name, request, hint, help context, chart base).
  // field: the field of def's slot; scale: the field of its second slot (the chart
  // button's scale), else nullptr.
  TSelectButton(const TSelectLayout& def, TStructureKind caller, TSession& session,
                TEntryField& field, TEntryField* scale, TSelectWindow window, QWidget* parent);

  TSelectKind Request() const { return def_.kind; }
  int Page() const { return def_.page; }
  int Slot() const { return def_.slot; }
  int SecondSlot() const { return def_.secondSlot; }
  // HighlightSelectButton: the default button with a green caption, or back to normal.
  void Highlight(bool on);
  bool Highlighted() const { return highlighted_; }
  // ButtonManNClick and its twins: the dialog, the choice stored, the focus back.
  void Select();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Bind(TEntryField& field);
  void Store(TEntryField& field, double value);
  bool FieldsModified() const;
  void ButtonExit();  // ButtonManNExit and its twins

  const TSelectLayout& def_;
  TStructureKind caller_;
  TSession& session_;
  // The fields are the window's; whichever of them goes first, the button outlives it safely.
  QPointer<TEntryField> field_;
  QPointer<TEntryField> scale_;
  TSelectWindow window_;
  bool highlighted_ = false;
  bool exited_ = false;  // the button lost the focus since the click began
};

}  // namespace zvr
