// What the two channel windows share beyond the structure-window machinery: the page
// switch, the normal-depth page's "Solve for" choice and the window's first look at keys
// and panel clicks.
#include "windows/channel_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "channels/channel_fields.h"
#include "channels/solve_for.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "foundation/scope_guard.h"
#include "foundation/text.h"
#include "foundation/units.h"
#include "inputs/input_range.h"

namespace zvr {

TChannelForm::TChannelForm(TStructureKind kind, TSession& session, const TWindowHost& host,
                           QWidget* parent)
    : TStructureWindow(kind, session, host, parent) {
  for (QWidget* widget : EntryWidgets()) {
    if (qobject_cast<QLabel*>(widget) != nullptr && kind != TStructureKind::Trapezoidal) continue;
    widget->installEventFilter(this);
  }
  connect(&TabSet(), &QTabBar::currentChanged, this,
          [this](int page) { Guarded("TabSet1Click", "Page", [&] { TabSet1Click(page); }); });
  BuildSolveFor();
}

// Under the page's inputs: the choice, then the target depth with its unit.
void TChannelForm::BuildSolveFor() {
  const std::span<const int> solvable = SolvableSlots(Kind());
  QWidget* inputs = Field(kNormalPage, solvable.front())->parentWidget();
  auto* grid = static_cast<QGridLayout*>(inputs->layout());
  const int row = grid->rowCount();
  solveChoice_ = new QComboBox(inputs);
  solveChoice_->setObjectName(QStringLiteral("ComboNormSolveFor"));
  solveChoice_->addItem(QStringLiteral("Normal Depth"), 0);
  for (const int slot : solvable)
    solveChoice_->addItem(QString::fromStdString(FieldCaption(InputSlot(Kind(), slot).caption)), slot);
  SetHint(solveChoice_, QStringLiteral("The unknown: the normal depth, or an input that gives the "
                                       "target depth"));
  auto* choiceCaption = new QLabel(QStringLiteral("Solve for:"), inputs);
  choiceCaption->setBuddy(solveChoice_);
  targetDepth_ = new TEntryField(0, inputs);
  targetDepth_->setObjectName(QStringLiteral("OvcSFNormTDep"));
  targetDepth_->SetCaption(QStringLiteral("Target Depth"));
  targetDepth_->setMaxLength(13);
  SetHint(targetDepth_, QStringLiteral("Normal depth the unknown input must give"));
  auto* depthCaption = new QLabel(QStringLiteral("Target Depth:"), inputs);
  depthCaption->setBuddy(targetDepth_);
  targetUnit_ = new QLabel(inputs);
  grid->addWidget(choiceCaption, row, 0);
  // As wide as a field and its unit: the page's inputs keep their width beside its results.
  solveChoice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  solveChoice_->setMinimumContentsLength(10);
  grid->addWidget(solveChoice_, row, 1, 1, 2);
  grid->addWidget(depthCaption, row + 1, 0);
  grid->addWidget(targetDepth_, row + 1, 1);
  grid->addWidget(targetUnit_, row + 1, 2);
  QWidget::setTabOrder(Field(kNormalPage, solvable.back()), solveChoice_);
  QWidget::setTabOrder(solveChoice_, targetDepth_);

  connect(solveChoice_, &QComboBox::activated, this,
          [this] { Guarded("ComboNormSolveForChange", "Solve For", [this] { SolveFor(); }); });
  connect(targetDepth_, &TEntryField::entered, this, [this](TEntryField* field) {
    session_.RangeText = RangeText(field->Range());
    host_.ShowDataRange();
  });
  connect(targetDepth_, &TEntryField::exited, this, [this](TEntryField* field) {
    if (destroying_ || !IsCurrent()) return;
    LeaveInput(session_);
    if (!field->isModified()) return;
    const TScopeGuard unmark([field] { field->setModified(false); });
    Guarded("OvcSFNormTDepExit", "Solve For", [this] { SolveFor(); });
  });
  connect(targetDepth_, &TEntryField::entryError, this,
          [this](TEntryField* field, TEntryError error) { ShowEntryError(*field, error); });
  ShowSolveFor();
}

void TChannelForm::SolveFor() {
  const int slot = solveChoice_->currentData().toInt();
  double depth = 0;
  // A first choice starts from the depth the page shows, at least the field's lowest.
  if (slot != 0 && !(targetDepth_->ReadValue(depth) && depth > 0)) {
    const bool shown = s_.FilledRows >= 1 && s_.Table[1][1] > 0;
    TryStrToReal(FormatFixed(shown ? s_.Table[1][1] : 1.0, s_.DecimalPlaces), depth);
    depth = std::max(depth, DecimalStep(s_.DecimalPlaces));
  }
  Storing(kNormalPage, [&] { SetSolveFor(session_, slot, depth); });
  ShowSolveFor();
}

void TChannelForm::ShowSolveFor() {
  const TSolveFor& solve = session_.Solve;
  const int dp = s_.DecimalPlaces;
  {
    const QSignalBlocker block(solveChoice_);
    solveChoice_->setCurrentIndex(std::max(0, solveChoice_->findData(solve.Slot)));
  }
  const QString unit = QString::fromStdString(ConvertUnitLabel("ft", IsMetric(s_)));
  targetDepth_->SetDecimals(dp);
  targetDepth_->SetRange(DecimalStep(dp), kFarAbove);
  targetDepth_->SetUnit(unit);
  targetUnit_->setText(unit);
  targetDepth_->setEnabled(solve.Slot != 0);
  if (solve.Slot != 0)
    targetDepth_->SetValue(zvr::TargetDepth(solve, s_.Units));
  else
    targetDepth_->clear();
  for (const int slot : SolvableSlots(Kind())) {
    Field(kNormalPage, slot)->setReadOnly(slot == solve.Slot);
    if (TSelectButton* button = SelectButton(kNormalPage, slot))
      button->setEnabled(slot != solve.Slot);
  }
}

// A switch from another structure starts without an unknown; the return from the report
// viewer or the graph keeps it, and the page read from the working copy is solved again.
void TChannelForm::ActivateForm() {
  const TSolveFor kept = session_.Kind == Kind() ? session_.Solve : TSolveFor{};
  session_.Solve = {};
  TStructureWindow::ActivateForm();
  session_.Solve = kept;
  if (kept.Slot != 0 && CurrentPage() == kNormalPage) UpdateOutputData(kNormalPage, true);
  ShowSolveFor();
}

void TChannelForm::ResetData() {
  TStructureWindow::ResetData();
  ShowSolveFor();
}

void TChannelForm::ChangeUnits() {
  TStructureWindow::ChangeUnits();
  ShowSolveFor();
}

void TChannelForm::UpdateDecimalPlaces() {
  TStructureWindow::UpdateDecimalPlaces();
  ShowSolveFor();
}

void TChannelForm::TabSet1Click(int page) {
  if (page == CurrentPage() || page < 0 || page > 3) return;
  const auto trace = DebugScope(DebugOn(0), "TabSet1Click", true);
  LeaveInput(session_);
  host_.SetBusy(true);
  const TScopeGuard idle([this] { host_.SetBusy(false); });
  SetTableVisible(page, false);
  UpdateInputFields(page);
  // The session brings the ranges up to date, makes the page current and computes it.
  Computing(page, [&] { ChangePage(session_, page); });
  ShowInputRanges(page);
  SetTableVisible(page, true);
  ShowPage(page);
  if (TResultTable* table = Table(page)) FitColumns(*table);
}

bool TChannelForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    session_.CancelRequested = true;
  if (event->type() == QEvent::MouseButtonPress && !destroying_ && qobject_cast<QLabel*>(watched))
    Guarded("UpdateOutputFields", "Compute", [&] { UpdateOutputFields(); });
  return TStructureWindow::eventFilter(watched, event);
}

}  // namespace zvr
