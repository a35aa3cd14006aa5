// The pipe and box culvert windows.
#include "windows/culvert_form.h"

#include <QHBoxLayout>
#include <QScrollArea>

#include "culverts/culvert_layout.h"
#include "culverts/design_report.h"
#include "files/dialog_files.h"
#include "foundation/errors.h"
#include "foundation/ini.h"
#include "foundation/log.h"
#include "foundation/settings.h"
#include "windows/dialogs.h"
#include "windows/help_context.h"

namespace zvr {

TCulvertForm::TCulvertForm(TStructureKind kind, TSession& session, const TWindowHost& host,
                           QWidget* parent)
    : TStructureWindow(kind, session, host, parent) {
  // The design inputs in the design page's "Input" box, the design table under them.
  QGridLayout& grid = InputGrid(kDesignPage);
  design_ = std::make_unique<TDesignControls>(grid.parentWidget(), grid, PageColumn(kDesignPage));
  // The inputs keep the height they ask for, the table takes the rest.
  ScrollArea(kDesignPage)->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  PageColumn(kDesignPage).setStretch(0, 0);
  SketchBesideInputs(kDesignPage);
  AddSizingButtons();
  for (const TDesignControls::TControl& control : design_->Controls()) {
    const TDesignInput input = control.record->input;
    if (TEntryField* field = control.field) {
      connect(field, &TEntryField::entered, this, [this, input] {
        if (destroying_) return;
        EnterDesignInput(session_, input);
        host_.ShowDataRange();
      });
      connect(field, &TEntryField::exited, this, [this, &control] {
        Guarded("OvcSFExit", "Field exit", [&] { DesignFieldExit(control); });
      });
      connect(field, &TEntryField::entryError, this,
              [this](TEntryField* f, TEntryError error) { ShowEntryError(*f, error); });
    } else {
      connect(control.choice, &QComboBox::activated, this, [this, &control](int index) {
        Guarded("ChoiceChange", "Field exit", [&] {
          if (destroying_ || !IsCurrent()) return;
          StoreDesignInput(control.record->input,
                           std::string(control.record->choices[static_cast<std::size_t>(index)]));
        });
      });
    }
  }
  TResultTable& table = design_->Table();
  connect(&table.AdjustButton(), &QToolButton::clicked, this,
          [this, &table] { AdjustButtonClick(table); });
  connect(table.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { SketchPane(kDesignPage)->Invalidate(); });
  connect(&table, &TResultTable::entered, this, [this] {
    Guarded("UpdateOutputFields", "Compute", [&] { UpdateOutputFields(); });
  });
  // Unlike the channel windows, a culvert window does not see its controls' keys first:
  // only an Esc that reaches the window itself counts.
  connect(&TabSet(), &QTabBar::tabBarClicked, this, [this](int page) {
    if (page == CurrentPage()) Guarded("TabSet1Click", "Page", [&] { TabSet1Click(page); });
  });
  connect(&TabSet(), &QTabBar::currentChanged, this,
          [this](int page) { Guarded("TabSet1Click", "Page", [&] { TabSet1Click(page); }); });
}

// The current culvert writes its section at the end only with AutoSave on; the working
// copy otherwise keeps what the last deactivation wrote.
TCulvertForm::~TCulvertForm() {
  if (host_.Program->AutoSave) DeactivateOnDestruction();
  for (const TDesignControls::TControl& control : design_->Controls())
    disconnect(control.field != nullptr ? static_cast<QWidget*>(control.field) : control.choice,
               nullptr, this, nullptr);
  if (DebugTraceOn(0)) WriteDebugLine("  Freed");
}

void TCulvertForm::TabSet1Click(int page) {
  if (page == CurrentPage() || page < kPerformancePage || page > kDesignPage) {
    ShowTitle();
    return;
  }
  const auto trace = DebugScope(DebugOn(0), "TabSet1Click", true);
  LeaveInput(session_);
  host_.SetBusy(true);
  const TScopeGuard idle([this] { host_.SetBusy(false); });
  ShowPage(page);
  // The page left behind may have changed what this one shows.
  if (page == kPerformancePage) UpdateInputFields(page);
  Computing(page, [&] { Compute(session_, page); });
  if (page == kPerformancePage) {
    ShowInputRanges(page);
    FitColumns(PerformanceTable());
  } else {
    design_->ShowInputs(session_);
    FitColumns(DesignTable());
  }
}

void TCulvertForm::ComputePage(int page) {
  if (page == kDesignPage)
    Compute(session_, kDesignPage);
  else
    TStructureWindow::ComputePage(page);
}

void TCulvertForm::ShowResults(int page) {
  TStructureWindow::ShowResults(page);
  if (page != kDesignPage || session_.Page != kDesignPage) return;
  design_->Cells().SetTable(zvr::Table(session_));
  FitDesignInputs();  // the notes may have changed
}

std::optional<TSketch> TCulvertForm::PageSketch(int page) const {
  if (page != kDesignPage) return TStructureWindow::PageSketch(page);
  if (!IsCurrent() || CurrentPage() != kDesignPage || s_.RecomputeNeeded) return std::nullopt;
  // The design table lists the computed rows only.
  std::vector<const TDesignRow*> computed;
  for (const TDesignRow& row : session_.DesignRows)
    if (row.Computed) computed.push_back(&row);
  const QModelIndex current = design_->Table().currentIndex();
  const std::size_t row = current.isValid() ? static_cast<std::size_t>(current.row()) : 0;
  const std::optional<TCulvertWater> water =
      row < computed.size() ? DesignRowWater(*computed[row]) : std::nullopt;
  return CulvertSketch(s_, Kind(), water,
                       {session_.Design.RoadCrestElevation, session_.Design.AllowableHeadwater});
}

// The design inputs and notes need little height: their area is as tall as they are at
// its width, and the table takes the rest (a word-wrapped note's own size hint is that of
// a narrower one, which would leave a gap above the table).
void TCulvertForm::FitDesignInputs() {
  auto* area = static_cast<QScrollArea*>(ScrollArea(kDesignPage));
  const QWidget* inputs = area->widget();
  const int width = area->viewport()->width();
  if (inputs == nullptr || width <= 0) return;
  const int height = inputs->hasHeightForWidth() ? inputs->heightForWidth(width)
                                                 : inputs->sizeHint().height();
  area->setMaximumHeight(height + 2 * area->frameWidth());
}

void TCulvertForm::resizeEvent(QResizeEvent* event) {
  TStructureWindow::resizeEvent(event);
  FitDesignInputs();
}

void TCulvertForm::ShowChange(const TSessionChange& change) {
  TStructureWindow::ShowChange(change);
  design_->ShowInputs(session_);
}

// A section saved on the design page opens on it.
void TCulvertForm::ReadProjectData(const std::string& path) {
  int saved = CurrentPage();
  try {
    saved = SectionPage(LoadIniFile(path), Kind(), saved);
  } catch (const std::exception&) {
    // No file or no readable one: the read itself says so.
  }
  if (saved == kPerformancePage || saved == kDesignPage) ShowPage(saved);
  TStructureWindow::ReadProjectData(path);
  design_->ShowInputs(session_);
  if (CurrentPage() == kDesignPage) FitColumns(DesignTable());
}

void TCulvertForm::ChangeUnits() {
  TStructureWindow::ChangeUnits();
  design_->ShowInputs(session_);
}

void TCulvertForm::UpdateDecimalPlaces() {
  TStructureWindow::UpdateDecimalPlaces();
  design_->ShowInputs(session_);
}

// The field has checked its text; the session parses and stores it.
void TCulvertForm::DesignFieldExit(const TDesignControls::TControl& control) {
  if (destroying_ || !IsCurrent()) return;
  LeaveInput(session_);
  TEntryField* field = control.field;
  if (!field->isModified()) return;
  const TScopeGuard unmark([field] { field->setModified(false); });
  StoreDesignInput(control.record->input, field->text().trimmed().toStdString());
}

bool TCulvertForm::StoreDesignInput(TDesignInput input, const std::string& text) {
  TInputOutcome outcome = TInputOutcome::Stored;
  Storing(kDesignPage, [&] { outcome = SetDesignInput(session_, input, text); });
  if (outcome == TInputOutcome::Stored) return true;
  // The field checks what the session checks; should they ever differ, the value stays.
  design_->ShowInputs(session_);
  if (TEntryField* field = design_->Of(input).field)
    ShowEntryError(*field, outcome == TInputOutcome::NotANumber ? TEntryError::NotANumber
                                                                 : TEntryError::OutOfRange);
  return false;
}

void TCulvertForm::AddSizingButtons() {
  QGridLayout& grid = InputGrid(kDesignPage);
  QWidget* parent = grid.parentWidget();
  auto* row = new QHBoxLayout;
  capacityButton_ = new QPushButton(QStringLiteral("Capacity..."), parent);
  capacityButton_->setObjectName(QStringLiteral("CapacityButton"));
  SetHint(capacityButton_, QStringLiteral("Capacity|The total flow at which the headwater reaches "
                                          "the allowable headwater or the road crest"));
  sizeButton_ = new QPushButton(QStringLiteral("Size Culvert..."), parent);
  sizeButton_->setObjectName(QStringLiteral("SizeCulvertButton"));
  SetHint(sizeButton_, QStringLiteral("Size culvert|The smallest standard size that passes the "
                                      "design flow at or below the allowable headwater"));
  for (QPushButton* button : {capacityButton_, sizeButton_}) {
    button->setAutoDefault(false);
    SetHelpContext(button, kSizingHelp);
    row->addWidget(button);
  }
  row->addStretch(1);
  grid.addLayout(row, grid.rowCount(), 0, 1, grid.columnCount());
  connect(capacityButton_, &QPushButton::clicked, this,
          [this] { Guarded("CapacityClick", "Capacity", [this] { OpenCapacity(); }); });
  connect(sizeButton_, &QPushButton::clicked, this,
          [this] { Guarded("SizeCulvertClick", "Size Culvert", [this] { OpenSizing(); }); });
}

TTableExport TCulvertForm::TableExport(std::string_view dialog) const {
  return {host_, ProposedFileName(host_.Program->ProjectFileName, StructureName().toStdString(),
                                  dialog, "csv")};
}

void TCulvertForm::OpenCapacity() {
  if (destroying_ || !IsCurrent() || capacity_ != nullptr) return;
  capacity_ = new TCapacityDialog(session_, TableExport("Capacity"), this);
  capacity_->setAttribute(Qt::WA_DeleteOnClose);
  capacity_->open();
}

void TCulvertForm::OpenSizing() {
  if (destroying_ || !IsCurrent() || sizing_ != nullptr) return;
  sizing_ = new TSizingDialog(
      session_, [this](const TSizeCandidate& size) { UseChosenSize(size); },
      TableExport("Size Culvert"), this);
  sizing_->setAttribute(Qt::WA_DeleteOnClose);
  sizing_->open();
}

void TCulvertForm::UseChosenSize(const TSizeCandidate& size) {
  Storing(kDesignPage, [&] { UseSize(session_, size); });
}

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
