// The structure windows' shared machinery: building the pages from the kind's
// description, activation, the compute driver's display side, field entry and exit.
#include "windows/structure_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <forward_list>

#include "channels/channel_page.h"
#include "culverts/culvert_page.h"
#include "foundation/errors.h"
#include "foundation/log.h"
#include "foundation/project_sections.h"
#include "foundation/settings.h"
#include "foundation/text.h"
#include "foundation/units.h"
#include "inputs/activation.h"
#include "inputs/structure_kinds.h"
#include "windows/dialogs.h"
#include "windows/sketch_drawing.h"

namespace zvr {

namespace {
// An output panel is at least as wide as this many digits.
constexpr int kPanelDigits = 18;

// A page's scrolling area asks for the whole height of its contents, so that it scrolls
// only when the window is too small for them (a plain scroll area asks for 24 lines).
// Too narrow for the inputs and the results side by side, it stacks the results under
// the inputs: scrolling down is easy, results off to the right are not found.
class TPageScroll : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    if (widget() == nullptr) return QScrollArea::sizeHint();
    const QSize contents = widget()->sizeHint();
    return {contents.width() + verticalScrollBar()->sizeHint().width(), contents.height()};
  }
  // The size hint with inputs and results side by side, whatever the width is now. A
  // hidden page's layouts keep the hints of its last showing, so they are renewed first.
  QSize SideBySideHint() {
    if (boxes_ == nullptr) return sizeHint();
    const QBoxLayout::Direction now = boxes_->direction();
    const auto renew = [this](QBoxLayout::Direction direction) {
      boxes_->setDirection(direction);
      boxes_->invalidate();
      widget()->layout()->invalidate();
    };
    inputs_->updateGeometry();
    if (results_ != nullptr) results_->updateGeometry();
    renew(QBoxLayout::LeftToRight);
    const QSize hint = sizeHint();
    renew(now);
    return hint;
  }
  // boxes holds inputs, results and a stretch or the sketch, in this order.
  void SetBoxes(QBoxLayout* boxes, QWidget* inputs, QWidget* results, QWidget* sketch) {
    boxes_ = boxes;
    inputs_ = inputs;
    results_ = results;
    sketch_ = sketch;
  }
  // For a page whose window puts a table below it: the sketch moves from under the notes
  // to beside the inputs, where the stretch was, and the notes keep their own height.
  void PutSketchBeside() {
    auto* stack = static_cast<QBoxLayout*>(widget()->layout());
    stack->removeWidget(sketch_);
    stack->addStretch(1);
    delete boxes_->takeAt(boxes_->count() - 1);
    boxes_->addWidget(sketch_, 1);
    tableBelow_ = true;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    Arrange();
    QScrollArea::resizeEvent(event);
  }

 private:
  void Arrange() {
    if (boxes_ == nullptr || results_ == nullptr || widget() == nullptr) return;
    const QMargins margins = widget()->layout()->contentsMargins();
    const int sideBySide = margins.left() + inputs_->sizeHint().width() + boxes_->spacing() +
                           results_->sizeHint().width() + margins.right();
    // The room left when the vertical scroll bar shows, so that it cannot flip the choice.
    const int room = width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
    const auto direction = sideBySide <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (boxes_->direction() == direction) return;
    boxes_->setDirection(direction);
    boxes_->setStretch(2, direction == QBoxLayout::LeftToRight ? 1 : 0);
    // Under the stacked boxes the sketch has no row height to take: it gets its own.
    constexpr int kStackedSketchLines = 10;
    if (sketch_ != nullptr && tableBelow_)
      sketch_->setMinimumHeight(direction == QBoxLayout::TopToBottom
                                    ? kStackedSketchLines * fontMetrics().height()
                                    : 0);
  }

  QBoxLayout* boxes_ = nullptr;
  QWidget* inputs_ = nullptr;
  QWidget* results_ = nullptr;
  QWidget* sketch_ = nullptr;
  bool tableBelow_ = false;  // the sketch stands in boxes_, not under the notes
};
}  // namespace

TStructureWindow::TStructureWindow(TStructureKind kind, TSession& session, const TWindowHost& host,
                                   QWidget* parent)
    : TStructureForm(parent),
      session_(session),
      s_(session.Record),
      host_(host),
      layout_(StructureLayout(kind)) {
  const auto trace = DebugScope(DebugOn(0), "FormCreate", true);
  setObjectName(QString::fromLatin1(layout_.objectName));
  setWindowTitle(StructureName());
  auto* layout = new QVBoxLayout(this);
  pages_ = new QStackedWidget(this);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName("TabSet1");
  tabs_->setShape(QTabBar::RoundedSouth);
  tabs_->setFocusPolicy(Qt::StrongFocus);
  tabs_->setExpanding(false);
  layout->addWidget(pages_, 1);
  layout->addWidget(tabs_);  // always at the bottom, whatever the page holds
  setMinimumSize(440, 320);
  tables_.assign(layout_.pages.size(), nullptr);
  for (int page = 0; page < static_cast<int>(layout_.pages.size()); ++page) {
    BuildPage(page);
    tabs_->addTab(PageCaption(page));
  }
  if (!layout_.tabHint.empty()) SetHint(tabs_, QString::fromLatin1(layout_.tabHint));
  for (auto& entry : fields_) entry.field->setMaxLength(entry.def->maxLength);
  AskSketchExport = [this](const QString& path) {
    return AskImageExportDialog(this, QStringLiteral("Export Sketch"), path,
                                SketchPane(page_)->PictureSize());
  };
  setEnabled(false);
}

TStructureWindow::~TStructureWindow() {
  destroying_ = true;
  for (const QPointer<QShortcut>& key : pageKeys_) delete key.data();
  // A focused field reports its exit while the window goes; nothing may answer it now.
  for (auto& entry : fields_) disconnect(entry.field, nullptr, this, nullptr);
  disconnect(tabs_, nullptr, this, nullptr);
}

QString TStructureWindow::StructureName() const { return QString::fromLatin1(layout_.name); }

QString TStructureWindow::PageCaption(int page) const {
  return QString::fromLatin1(layout_.pages[static_cast<std::size_t>(page)].caption);
}


// A page: the inputs, the results, the notes and the sketch in an area that scrolls when
// the window is small, and below it the page's table, which takes the remaining height.
void TStructureWindow::BuildPage(int page) {
  auto* sheet = new QWidget(pages_);
  sheet->setObjectName(QStringLiteral("Page%1").arg(page));
  auto* column = new QVBoxLayout(sheet);
  column->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new TPageScroll(sheet);
  scroll->setObjectName(QStringLiteral("Scroll%1").arg(page));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* top = new QWidget(scroll);
  const TTableLayout* tableDef = layout_.TableOf(page);
  auto* stack = new QVBoxLayout(top);
  auto* boxes = new QBoxLayout(QBoxLayout::LeftToRight);
  stack->addLayout(boxes);
  auto* inputs = new QGroupBox(QStringLiteral("Input"), top);
  auto* inGrid = new QGridLayout(inputs);
  int row = 0;
  for (const auto& def : layout_.fields) {
    if (def.page != page) continue;
    auto* caption = new QLabel(QString::fromLatin1(def.caption), inputs);
    auto* field = new TEntryField(def.slot, inputs);
    field->setObjectName(QString::fromLatin1(def.name));
    field->SetCaption(QString::fromStdString(FieldCaption(def.caption)));
    field->SetAcceptedChars(def.accepts == TAccepts::Digits ? kDigitChars : kRealChars);
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
    caption->setBuddy(field);
    if (!def.hint.empty()) SetHint(field, QString::fromLatin1(def.hint));
    inGrid->addWidget(caption, row, 0);
    inGrid->addWidget(field, row, 1);
    QLabel* unit = nullptr;
    if (def.unitLabel) {
      unit = new QLabel(inputs);
      unit->setMinimumWidth(unit->fontMetrics().horizontalAdvance(QStringLiteral("cu m/s  ")));
      inGrid->addWidget(unit, row, 2);
    }
    if (def.spinner) {
      auto* spin = new QWidget(inputs);
      auto* box = new QHBoxLayout(spin);
      box->setContentsMargins(0, 0, 0, 0);
      box->setSpacing(0);
      for (int step : {1, -1}) {
        auto* b = new QToolButton(spin);
        b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        if (!def.spinnerHint.empty()) SetHint(b, QString::fromLatin1(def.spinnerHint));
        connect(b, &QToolButton::clicked, this, [this, field, step] { StepCount(field, step); });
        box->addWidget(b);
      }
      inGrid->addWidget(spin, row, 2, Qt::AlignLeft);
    }
    connect(field, &TEntryField::entered, this, &TStructureWindow::FieldEnter);
    connect(field, &TEntryField::exited, this,
            [this](TEntryField* f) { Guarded("OvcSFExit", "Field exit", [&] { FieldExit(f); }); });
    connect(field, &TEntryField::entryError, this,
            [this](TEntryField* f, TEntryError error) { ShowEntryError(*f, error); });
    fields_.push_back({&def, field, unit});
    AddSelectButtons(page, *field, *inGrid);
    ++row;
  }
  inGrid->setColumnStretch(3, 1);
  boxes->addWidget(inputs, 0, Qt::AlignLeft | Qt::AlignTop);

  QGroupBox* results = nullptr;
  QGridLayout* outGrid = nullptr;
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  int outRow = 0;
  for (const auto& p : layout_.panels) {
    if (p.page != page) continue;
    if (results == nullptr) {
      results = new QGroupBox(QStringLiteral("Results"), top);
      outGrid = new QGridLayout(results);
    }
    auto* caption = new QLabel(QString::fromLatin1(p.caption), results);
    auto* panel = new QLabel(results);
    panel->setObjectName(QString::fromLatin1(p.name));
    panel->setFont(fixed);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(kPanelDigits, QLatin1Char('0'))));
    auto* label = new QLabel(results);
    label->setObjectName(QString::fromLatin1(p.label));
    outGrid->addWidget(caption, outRow, 0);
    outGrid->addWidget(panel, outRow, 1);
    outGrid->addWidget(label, outRow, 2);
    panels_.push_back({&p, panel, label});
    ++outRow;
  }
  if (results != nullptr) {
    outGrid->setColumnStretch(3, 1);
    boxes->addWidget(results, 0, Qt::AlignLeft | Qt::AlignTop);
  }
  auto* sketch = new TSketchPane(top);
  sketch->setObjectName(QStringLiteral("Sketch%1").arg(page));
  sketch->Source = [this, page] { return PageSketch(page); };
  connect(sketch, &TSketchPane::copyRequested, this,
          [this] { Guarded("CopySketch", "Copy Sketch", [this] { CopySketch(); }); });
  connect(sketch, &TSketchPane::exportRequested, this,
          [this] { Guarded("ExportSketch", "Export Sketch", [this] { ExportSketch(); }); });
  // With a table below, the sketch stands beside the inputs and results, in the width
  // they leave (under them when they are stacked); without one, under them and their
  // notes, in the height they leave. It is built under them and moved (PutSketchBeside).
  boxes->addStretch(1);
  scroll->SetBoxes(boxes, inputs, results, sketch);
  auto* notes = new QLabel(top);
  notes->setObjectName(QStringLiteral("Notes%1").arg(page));
  notes->setTextFormat(Qt::RichText);
  notes->setWordWrap(true);
  notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
  notes->setFrameShape(QFrame::StyledPanel);
  notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  notes->hide();
  stack->addWidget(notes);
  stack->addWidget(sketch, 1);
  scroll->setWidget(top);
  if (tableDef != nullptr) scroll->PutSketchBeside();
  notes_.push_back(notes);
  scrolls_.push_back(scroll);
  sketches_.push_back(sketch);
  grids_.push_back(inGrid);
  columns_.push_back(column);
  if (tableDef != nullptr) scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  column->addWidget(scroll, tableDef != nullptr ? 0 : 1);
  if (tableDef != nullptr) BuildTable(page, *tableDef, sheet, column);
  pages_->addWidget(sheet);
}

void TStructureWindow::BuildTable(int page, const TTableLayout& def, QWidget* sheet,
                                  QVBoxLayout* column) {
  auto* table = new TResultTable(s_, page, sheet);
  // A few rows stay visible however small the window.
  table->setMinimumHeight(table->fontMetrics().height() * 12);
  int c = 1;
  for (std::string_view heading : def.headings)
    table->Model().SetHeading(c++, QString::fromStdString(std::string(heading)));
  table->setObjectName(QString::fromLatin1(def.name));
  table->AdjustButton().setObjectName(QString::fromLatin1(def.adjustName));
  SetHint(&table->AdjustButton(), "Adjust table|Click to adjust table columns width");
  connect(&table->AdjustButton(), &QToolButton::clicked, this,
          [this, table] { AdjustButtonClick(*table); });
  connect(table, &TResultTable::entered, this, [this] {
    Guarded("UpdateOutputFields", "Compute", [&] { UpdateOutputFields(); });
  });
  // The selected row drives the sketch.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, page] { SketchPane(page)->Invalidate(); });
  column->addWidget(table, 1);
  tables_[static_cast<std::size_t>(page)] = table;
}

QSize TStructureWindow::ContentSize() {
  constexpr int kShownRows = 10;  // the rows a page's table shows without scrolling
  QSize pages(0, 0);
  for (int page = 0; page < pages_->count(); ++page) {
    QSize size = static_cast<TPageScroll*>(ScrollArea(page))->SideBySideHint();
    // The page's table, also one its window put there itself.
    if (const auto* table = pages_->widget(page)->findChild<const TResultTable*>()) {
      // The heading row as fitted columns wrap it: up to three lines.
      const int heading = table->horizontalHeader()->sizeHint().height() * 3;
      size.rheight() += pages_->widget(page)->layout()->spacing() + heading +
                        kShownRows * table->verticalHeader()->defaultSectionSize() +
                        2 * table->frameWidth() + table->horizontalScrollBar()->sizeHint().height();
    }
    pages = pages.expandedTo(size);
  }
  const QMargins margins = layout()->contentsMargins();
  return {std::max(pages.width(), tabs_->sizeHint().width()) + margins.left() + margins.right(),
          pages.height() + layout()->spacing() + tabs_->sizeHint().height() + margins.top() +
              margins.bottom()};
}

// Column fitting on request: menus, count field and button off meanwhile.
void TStructureWindow::AdjustButtonClick(TResultTable& table) {
  const TTableLayout* def = layout_.TableOf(table.Tag());
  TEntryField* count = def != nullptr ? Field(table.Tag(), def->countSlot) : nullptr;
  host_.EnableMainMenus(false);
  if (count != nullptr) count->setEnabled(false);
  table.AdjustButton().setEnabled(false);
  table.AdjustTag = 0;
  {
    const TScopeGuard restore([&] {
      host_.EnableMainMenus(true);
      if (count != nullptr) count->setEnabled(true);
      table.AdjustButton().setEnabled(true);
    });
    Guarded("TBLBtnAdjClick", "Adjust table", [&] { FitColumns(table); });
    table.setFocus(Qt::OtherFocusReason);
  }
}

std::vector<QWidget*> TStructureWindow::EntryWidgets() const {
  std::vector<QWidget*> widgets;
  for (const auto& entry : fields_) widgets.push_back(entry.field);
  for (const auto& p : panels_) widgets.push_back(p.panel);
  for (TResultTable* table : tables_)
    if (table != nullptr) widgets.push_back(table);
  return widgets;
}

TEntryField* TStructureWindow::Field(int page, int slot) const {
  for (const auto& entry : fields_)
    if (entry.def->page == page && entry.def->slot == slot) return entry.field;
  return nullptr;
}

QLabel* TStructureWindow::UnitLabel(int page, int slot) const {
  for (const auto& entry : fields_)
    if (entry.def->page == page && entry.def->slot == slot) return entry.unit;
  return nullptr;
}

QLabel* TStructureWindow::Panel(const QString& name) const {
  for (const auto& p : panels_)
    if (p.panel->objectName() == name) return p.panel;
  return nullptr;
}

QLabel* TStructureWindow::PanelLabel(const QString& name) const {
  for (const auto& p : panels_)
    if (p.panel->objectName() == name) return p.label;
  return nullptr;
}

TResultTable* TStructureWindow::Table(int page) const {
  if (page < 0 || page >= static_cast<int>(tables_.size())) return nullptr;
  return tables_[static_cast<std::size_t>(page)];
}

void TStructureWindow::ShowTitle() {
  host_.SetTitlePanel(QStringLiteral(" %1 - %2 ").arg(StructureName(), PageCaption(page_)));
}

void TStructureWindow::ShowPage(int page) {
  page_ = page;
  if (current_) session_.Page = page;
  const QSignalBlocker block(tabs_);
  tabs_->setCurrentIndex(page_);
  pages_->setCurrentIndex(page_);
  ShowTitle();
}

TScopeGuard TStructureWindow::Busy() {
  host_.SetBusy(true);
  return TScopeGuard([this] { host_.SetBusy(false); });
}

TScopeGuard TStructureWindow::Suspended(TResultTable* table) {
  if (table == nullptr) return {};
  SetTableRedrawMode(*table, false);
  return TScopeGuard([this, table] { SetTableRedrawMode(*table, true); });
}

void TStructureWindow::ActivateForm() {
  const auto trace =
      DebugScope(DebugOn(0), "ActivateForm(" + std::string(layout_.shortName) + ")", true);
  for (TResultTable* table : tables_)
    while (table != nullptr && table->RedrawCount() > 0) table->SetRedrawMode(true);
  session_.Kind = Kind();
  session_.Page = page_;
  session_.OnChange = [this](const TSessionChange& change) { ShowChange(change); };
  InitStructureFields(s_, Kind());
  current_ = true;
  EnablePageKeys(true);
  ReadProjectData(host_.Program->WorkingProjectFile);
  ShowTitle();
  show();
}

// Ctrl+PgDn and Ctrl+PgUp step through the pages, as tab widgets do elsewhere, wherever
// the focus is in the main window: after a switch or an Open it may be on no control of
// any window. A key of a child in the multiple-document area would only work with the
// focus inside it, so the keys belong to the main window; only the current structure
// window's are enabled, so none is taken twice.
void TStructureWindow::EnablePageKeys(bool on) {
  if (pageKeys_.empty() && on) {
    for (const auto& [key, step] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                    std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}}) {
      auto* shortcut = new QShortcut(key, window());
      shortcut->setContext(Qt::WindowShortcut);
      connect(shortcut, &QShortcut::activated, this, [this, step = step] {
        const int count = tabs_->count();
        tabs_->setCurrentIndex((tabs_->currentIndex() + step + count) % count);
      });
      pageKeys_.emplace_back(shortcut);
    }
  }
  for (const QPointer<QShortcut>& key : pageKeys_)
    if (key != nullptr) key->setEnabled(on);
}

void TStructureWindow::DeactivateForm() {
  const auto trace = DebugScope(DetailTrace() && DebugOn(0), "DeactivateForm", false);
  current_ = false;
  EnablePageKeys(false);
  {
    const TScopeGuard disable([this] {
      LeaveInput(session_);
      setEnabled(false);
    });
    WriteProjectData(host_.Program->WorkingProjectFile);
  }
  if (Kind() == TStructureKind::Circular && DebugTraceOn(0)) WriteDebugLine("  InActive");
}

void TStructureWindow::DeactivateOnDestruction() {
  try {
    if (IsCurrent()) DeactivateForm();
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "FormDestroy", std::string(layout_.name), false);
  }
}

void TStructureWindow::ReadProjectData(const std::string& path) {
  // The circular window alone says nothing while it reads.
  const bool reading = Kind() != TStructureKind::Circular && DebugOn(0);
  if (reading) host_.SetStatusLine(QStringLiteral("Reading project data..."));
  int page = page_;
  {
    const TScopeGuard clear([&] {
      if (reading) host_.SetStatusLine(QString());
    });
    // A culvert's design inputs first: the read computes the current page, which may be
    // the design page.
    std::vector<TChangedValue> design;
    if (!IsChannel(Kind())) design = ReadDesignData(session_, path);
    TSectionRead read = zvr::ReadProjectData(s_, Kind(), path, page, [this](int computed) {
      Computing(computed, [&] { ComputePage(computed); });
    });
    read.Changed.insert(read.Changed.end(), design.begin(), design.end());  // after its own
    ShowChangedValues(path, read);
    if (read.Outcome != TSectionOutcome::Read) {
      // No file, or a value that did not convert (reported): the record holds the field
      // set's defaults and whatever was read before the failure. Show and compute those,
      // so that the window never shows values the record does not hold.
      s_.RecomputeNeeded = true;
      Computing(page, [&] {
        zvr::UpdateDecimalPlaces(s_, Kind(), page, [this](int p) { ComputePage(p); });
      });
    }
  }
  if (page != page_) ShowPage(page);
  SetTableVisible(page_, false);
  {
    const TScopeGuard showTable([this] { SetTableVisible(page_, true); });
    UpdateUnitsLabels();
    ApplyDecimalPlaces();
    UpdateInputFields(page_);
    ApplyInputLimits(page_);
    ShowResults(page_);
  }
  if (TResultTable* table = Table(page_)) FitColumns(*table);
}

void TStructureWindow::ShowChangedValues(const std::string& path, const TSectionRead& read) {
  if (read.Changed.empty()) return;
  // The working copy stands for the project the user opened.
  const TProgramSettings& settings = *host_.Program;
  const std::string file = path == settings.WorkingProjectFile && HasNoWildcard(settings.ProjectFileName)
                               ? settings.ProjectFileName
                               : path;
  std::string text = "Values outside their ranges were changed on reading:";
  for (const std::string& line : ChangedValueLines(file, Kind(), read)) text += "\n" + line;
  ShowMessage(this, TBoxKind::Warning, QStringLiteral("ZVR"), QString::fromStdString(text));
}

void TStructureWindow::WriteProjectData(const std::string& path) {
  if (!HasNoWildcard(path)) return;
  const auto busy = Busy();
  host_.SetStatusLine(QStringLiteral("Writing data to project file..."));
  const TScopeGuard clear([this] { host_.SetStatusLine(QString()); });
  if (IsChannel(Kind()))
    zvr::WriteProjectData(s_, Kind(), page_, path);
  else
    WriteSessionData(session_, path);  // with the design keys
}

void TStructureWindow::UpdateOutputData(int page, bool force) {
  if (!force && !s_.RecomputeNeeded) return;
  // Through the session: a channel's normal-depth page may solve for an input.
  Computing(page, [&] { Compute(session_, page); });
}

void TStructureWindow::ComputePage(int page) { ComputeStructurePage(s_, Kind(), page); }

void TStructureWindow::Computing(int page, const std::function<void()>& operation) {
  const auto trace = DebugScope(DetailTrace() && DebugOn(0),
                                "UpdateOutputData:" + PageCaption(page).toStdString(), false);
  const auto busy = Busy();
  host_.SetStatusLine(QStringLiteral("Computation in progress..."));
  const TScopeGuard done([this] {
    host_.SetStatusLine(QString());
    s_.RecomputeNeeded = false;
    UpdateStaleLook();
  });
  const auto resume = Suspended(Table(page));
  operation();
  ShowResults(page);
}

void TStructureWindow::ShowResults(int page) {
  FillPanels(page);
  UpdateOutputLabels(page);
  ShowNotes(page);
  if (TResultTable* table = Table(page)) table->Model().Refresh();
  if (TSketchPane* sketch = SketchPane(page)) sketch->Invalidate();
}

// Errors in bold red, warnings marked, other notes plain; no notes, no area.
void TStructureWindow::ShowNotes(int page) {
  QLabel* notes = Notes(page);
  if (notes == nullptr) return;
  QStringList lines;
  for (const std::string& note : s_.ComputationNotes) {
    const QString text = QString::fromStdString(note).toHtmlEscaped();
    switch (NoteKind(note)) {
      case TNoteKind::Error:
        lines << QStringLiteral("<b style=\"color:#c00000\">%1</b>").arg(text);
        break;
      case TNoteKind::Warning:
        lines << QStringLiteral("<span style=\"color:#9a5b00\">&#9888; %1</span>").arg(text);
        break;
      case TNoteKind::Other: lines << text; break;
    }
  }
  notes->setText(lines.join(QStringLiteral("<br>")));
  notes->setVisible(!lines.isEmpty());
}

QLabel* TStructureWindow::Notes(int page) const {
  if (page < 0 || page >= static_cast<int>(notes_.size())) return nullptr;
  return notes_[static_cast<std::size_t>(page)];
}

QWidget* TStructureWindow::ScrollArea(int page) const {
  if (page < 0 || page >= static_cast<int>(scrolls_.size())) return nullptr;
  return scrolls_[static_cast<std::size_t>(page)];
}

void TStructureWindow::SketchBesideInputs(int page) {
  static_cast<TPageScroll*>(ScrollArea(page))->PutSketchBeside();
}

TSketchPane* TStructureWindow::SketchPane(int page) const {
  if (page < 0 || page >= static_cast<int>(sketches_.size())) return nullptr;
  return sketches_[static_cast<std::size_t>(page)];
}

int TStructureWindow::SelectedRow(int page) const {
  const TResultTable* table = Table(page);
  const QModelIndex current = table != nullptr ? table->currentIndex() : QModelIndex();
  return current.isValid() ? current.row() + 1 : 1;
}

std::optional<TSketch> TStructureWindow::PageSketch(int page) const {
  // The record holds the results of the current window's current page only; while they
  // wait for a computation, the sketch stays as they are.
  if (!current_ || page != page_ || s_.RecomputeNeeded) return std::nullopt;
  return SketchFor(s_, Kind(), page, SelectedRow(page), SketchOtherDepth(s_, Kind(), page));
}

void TStructureWindow::CopySketch() {
  if (TSketchPane* sketch = SketchPane(page_))
    QGuiApplication::clipboard()->setMimeData(sketch->ClipboardData().release());
}

void TStructureWindow::ExportSketch() {
  TSketchPane* sketch = SketchPane(page_);
  if (sketch == nullptr || !AskSketchExport) return;
  const std::string page =
      std::string(layout_.pages[static_cast<std::size_t>(page_)].caption) + " Sketch";
  if (const auto request = AskImageFile(host_, layout_.name, page, AskSketchExport))
    ExportSketchTo(*request);
}

bool TStructureWindow::ExportSketchTo(const TImageExport& request) {
  TSketchPane* sketch = SketchPane(page_);
  if (sketch == nullptr) return false;
  try {
    const QSize size = BoundedImageSize(request.Size);
    const TSketch& drawing = sketch->Sketch();
    WriteImage(request.Path, size, StructureName() + QStringLiteral(" - ") + PageCaption(page_),
               [&](QPaintDevice& device) {
                 QPainter painter(&device);
                 painter.setFont(sketch->font());
                 DrawSketch(painter, QRectF(QPointF(0, 0), QSizeF(size)), drawing);
                 if (!painter.end())
                   throw ZvrError("Unable to write " + request.Path.toStdString());
               });
    return true;
  } catch (const std::exception& e) {
    ReportError(e, TMsgType::Error, "ExportSketch", "Export Sketch", true);
    return false;
  }
}

void TStructureWindow::UpdateStaleLook() {
  const bool stale = current_ && s_.RecomputeNeeded;
  if (stale == stale_) return;
  stale_ = stale;
  const QPalette normal = palette();
  QPalette grey = normal;
  grey.setColor(QPalette::WindowText, normal.color(QPalette::Disabled, QPalette::WindowText));
  grey.setColor(QPalette::Text, normal.color(QPalette::Disabled, QPalette::Text));
  for (const auto& p : panels_) p.panel->setPalette(stale ? grey : normal);
  // Every result table of the window, a page's own ones too.
  for (TResultTable* table : findChildren<TResultTable*>()) table->setPalette(stale ? grey : normal);
  if (stale)
    host_.SetStatusLine(
        QStringLiteral("Results are out of date: Compute brings them up to date"));
}

void TStructureWindow::FillPanels(int page) {
  const int dp = s_.DecimalPlaces;
  for (const auto& p : panels_) {
    if (p.def->page != page) continue;
    const double value = p.def->column > 0
                             ? s_.Table[static_cast<std::size_t>(p.def->column)][1]
                             : s_.Outputs[static_cast<std::size_t>(p.def->outputSlot)].Value;
    if (!PanelHasResult(*p.def, s_)) {
      p.panel->clear();
      continue;
    }
    const std::string number = FormatNumber(value, DecimalsFor(p.def->decimals, dp));
    const QString text = QString::fromStdString(
        PadLeft(number, ' ', 15) + std::string(static_cast<std::size_t>(p.def->trailingBlanks), ' '));
    p.panel->setText(text);
    // A right-aligned label narrower than its text loses the number's first digits,
    // which reads as another number: the panel widens and the page scrolls instead.
    const QFontMetrics metrics(p.panel->font());
    p.panel->setMinimumWidth(
        std::max(metrics.horizontalAdvance(QString(kPanelDigits, QLatin1Char('0'))),
                 metrics.horizontalAdvance(text) + 2 * p.panel->frameWidth()));
  }
}

void TStructureWindow::UpdateOutputLabels(int page) {
  const auto trace = DebugScope(DetailTrace() && DebugOn(0),
                                "UpdateOutputLabels:" + PageCaption(page).toStdString(), false);
  if (IsChannel(Kind()))
    UpdateChannelOutputLabels(s_, Kind(), page);
  else
    UpdateCulvertTableHeaders(s_);
  for (const auto& p : panels_) {
    if (p.def->page != page) continue;
    const TOutputField& out = s_.Outputs[static_cast<std::size_t>(p.def->outputSlot)];
    p.label->setText(QString::fromStdString(ConvertUnitLabel(out.UnitLabel, IsMetric(s_)) + "  " +
                                            out.Note));
  }
  if (TResultTable* table = Table(page)) {
    const auto resume = Suspended(table);
    for (int c = 1; c <= kTableColumns; ++c)
      table->Model().SetHeading(
          c, QString::fromStdString(s_.TableHeaders[static_cast<std::size_t>(c)]));
  }
}

void TStructureWindow::UpdateInputLabels(int page) {
  const auto trace = DebugScope(DetailTrace() && DebugOn(0),
                                "UpdateInputLabels:" + PageCaption(page).toStdString(), false);
  for (const auto& entry : fields_) {
    if (entry.def->page != page) continue;
    const QString unit = QString::fromStdString(ConvertUnitLabel(
        s_.Inputs[static_cast<std::size_t>(entry.def->slot)].UnitLabel, IsMetric(s_)));
    entry.field->SetUnit(unit);  // for its messages
    if (entry.unit != nullptr) entry.unit->setText(unit);
  }
}

void TStructureWindow::UpdateUnitsLabels() {
  const auto trace = DebugScope(DetailTrace() && DebugOn(0), "UpdateUnitsLabels", false);
  // The channels end with the profile page's labels, as the reports expect.
  const std::vector<int> order =
      layout_.pages.size() == 4 ? std::vector<int>{1, 0, 2, 3} : std::vector<int>{0};
  for (int page : order) UpdateInputLabels(page);
  for (int page : order) UpdateOutputLabels(page);
}

void TStructureWindow::UpdateInputFields(int page) {
  const auto trace = DebugScope(DetailTrace() && DebugOn(0),
                                "UpdateInputFields:" + PageCaption(page).toStdString(), false);
  for (const auto& entry : fields_)
    if (entry.def->page == page)
      entry.field->SetValue(s_.Inputs[static_cast<std::size_t>(entry.def->slot)].Value);
  SetTableRows(page);
}

void TStructureWindow::SetTableRows(int page) {
  TResultTable* table = Table(page);
  if (table == nullptr) return;
  const int rows = TableRows(*layout_.TableOf(page), s_);
  const auto resume = Suspended(table);
  table->Model().SetDataRows(rows);
}

void TStructureWindow::ShowInputRanges(int page) {
  ApplyInputLimits(page);
  // Values raised into their bounds show at once.
  for (const auto& entry : fields_)
    if (entry.def->page == page)
      entry.field->SetValue(s_.Inputs[static_cast<std::size_t>(entry.def->slot)].Value);
}

void TStructureWindow::ApplyInputLimits(int page) {
  for (const auto& entry : fields_) {
    if (entry.def->page != page) continue;
    const TDataField& in = s_.Inputs[static_cast<std::size_t>(entry.def->slot)];
    entry.field->SetRange(in.Lower, in.Upper);
  }
}

void TStructureWindow::ApplyDecimalPlaces() {
  const int dp = s_.DecimalPlaces;
  for (auto& entry : fields_) entry.field->SetDecimals(DecimalsFor(entry.def->decimals, dp));
  for (const TTableLayout& def : layout_.tables)
    for (int c = 1; c <= kTableColumns; ++c)
      Table(def.page)->Model().SetDecimals(
          c, DecimalsFor(def.decimals[static_cast<std::size_t>(c - 1)], dp));
  for (TSketchPane* sketch : sketches_) sketch->Invalidate();  // its labels' decimals
}

void TStructureWindow::UpdateDecimalPlaces() {
  ApplyDecimalPlaces();
  const bool compute = s_.RecomputeNeeded;
  {
    const auto busy = Busy();
    zvr::UpdateDecimalPlaces(s_, Kind(), page_, [this](int page) { ComputePage(page); });
  }
  UpdateInputFields(page_);
  ApplyInputLimits(page_);
  if (compute) ShowResults(page_);
}

void TStructureWindow::ChangeUnits() {
  const auto busy = Busy();
  std::forward_list<TScopeGuard> resume;  // the last suspended resumes first
  for (TResultTable* table : tables_)
    if (table != nullptr) {
      SetTableRedrawMode(*table, false);
      resume.emplace_front([this, table] { SetTableRedrawMode(*table, true); });
    }
  ChangeStructureUnits(s_, Kind());
  if (!IsChannel(Kind()))
    ConvertDesignData(session_, IsMetric(s_) ? TUnitSystem::English : TUnitSystem::Metric);
  UpdateInputFields(page_);
  ApplyInputLimits(page_);
  UpdateUnitsLabels();
  UpdateOutputData(page_, false);
}

void TStructureWindow::ResetData() {
  // The reset ends by computing the page.
  Computing(page_, [&] { zvr::ResetSession(session_); });
  ApplyDecimalPlaces();
  UpdateInputFields(page_);
  ApplyInputLimits(page_);
}

void TStructureWindow::SetTableVisible(int page, bool visible) {
  const auto trace = DebugScope(IsChannel(Kind()) && DebugOn(0), "SetTableVisible", false);
  if (TResultTable* table = Table(page)) table->setVisible(visible);
}

void TStructureWindow::FitColumns(TResultTable& table) {
  table.FitColumns(host_, [this, &table](bool resume) { SetTableRedrawMode(table, resume); });
}

void TStructureWindow::SetTableRedrawMode(TResultTable& table, bool resume) {
  const auto own = std::find(tables_.begin(), tables_.end(), &table);
  if (own == tables_.end()) return;
  const bool inStep = table.SetRedrawMode(resume);
  if (DetailTrace()) {
    const std::string name = table.Tag() == 2 ? "SetRateTBLRedrawMode" : "SetProfTBLRedrawMode";
    const auto trace = DebugScope(DebugOn(0), name + "(" + std::to_string(table.RedrawCount()) + ")",
                                  false);
  }
  if (!inStep && DebugTraceOn(0))
    WriteDebugLine("  Warning: Table.AllowRedraw method may be out of sync!!!");
}

void TStructureWindow::ShowFieldValue(int slot) {
  for (const auto& entry : fields_)
    if (entry.def->slot == slot && entry.def->page == page_)
      entry.field->SetValue(s_.Inputs[static_cast<std::size_t>(slot)].Value);
}

void TStructureWindow::ApplyFieldLimits(int slot) {
  const TDataField& in = s_.Inputs[static_cast<std::size_t>(slot)];
  for (const auto& entry : fields_)
    if (entry.def->slot == slot && entry.def->page == page_)
      entry.field->SetRange(in.Lower, in.Upper);
}

void TStructureWindow::AddSelectButtons(int page, TEntryField& last, QGridLayout& grid) {
  for (const TSelectLayout& def : layout_.selects) {
    // The button follows its last field: the chart button stands beside chart and scale.
    if (def.page != page || (def.secondSlot != 0 ? def.secondSlot : def.slot) != last.Tag())
      continue;
    TEntryField* field = Field(page, def.slot);
    TEntryField* second = def.secondSlot != 0 ? &last : nullptr;
    if (field == nullptr) continue;
    const TSelectWindow window{
        [this](TEntryField& f) {
          if (const int follower = ApplyInputRule(session_, f.Tag())) {
            ApplyFieldLimits(follower);
            ShowFieldValue(follower);
          }
        },
        [this, place = std::string(def.name) + "Exit"] {
          if (destroying_) return;
          Guarded(place.c_str(), "Compute", [&] { UpdateOutputData(page_, true); });
        },
        host_.Program->WorkingProjectFile};
    auto* button = new TSelectButton(def, Kind(), session_, *field, second, window,
                                     field->parentWidget());
    auto rowOf = [&grid](QWidget* widget) {
      int row = 0, column = 0, rows = 0, columns = 0;
      grid.getItemPosition(grid.indexOf(widget), &row, &column, &rows, &columns);
      return row;
    };
    const int top = rowOf(field);
    grid.addWidget(button, top, 2, rowOf(&last) - top + 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    selects_.push_back(button);
  }
}

TSelectButton* TStructureWindow::SelectButton(int page, int slot) const {
  for (TSelectButton* button : selects_)
    if (button->Page() == page && (button->Slot() == slot || button->SecondSlot() == slot))
      return button;
  return nullptr;
}

void TStructureWindow::FieldEnter(TEntryField* field) {
  if (destroying_) return;
  EnterInput(session_, field->Tag());
  host_.ShowDataRange();
}

// The field has read its text once; the session stores the number it gave.
void TStructureWindow::FieldExit(TEntryField* field) {
  if (destroying_ || !current_) return;
  LeaveInput(session_);
  if (!field->isModified()) return;
  const TScopeGuard unmark([field] { field->setModified(false); });
  Storing(page_, [&] { StoreInput(session_, field->Tag(), field->ExitValue()); });
}

void TStructureWindow::Storing(int page, const std::function<void()>& store) {
  if (session_.AutoCompute) {
    Computing(page, store);
  } else {
    const auto busy = Busy();
    store();
  }
}

void TStructureWindow::ShowChange(const TSessionChange& change) {
  for (const int slot : change.Slots) {
    if (slot != change.Slots.front()) ApplyFieldLimits(slot);
    ShowFieldValue(slot);
  }
  const TTableLayout* table = layout_.TableOf(page_);
  if (table != nullptr && !change.Slots.empty() && change.Slots.front() == table->countSlot)
    SetTableRows(page_);
  if (!change.Computed) UpdateStaleLook();
}

void TStructureWindow::StepCount(TEntryField* field, int step) {
  if (!field->isEnabled()) return;
  if (!field->hasFocus()) field->setFocus(Qt::OtherFocusReason);
  double value = 0;
  if (!field->ReadValue(value)) value = s_.Inputs[static_cast<std::size_t>(field->Tag())].Value;
  value = std::clamp(std::trunc(value) + step, field->LowerLimit(), field->UpperLimit());
  field->setText(QString::fromStdString(FormatFixed(value, 0)));
  field->setModified(true);
}

void TStructureWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    session_.CancelRequested = true;
    return;
  }
  TStructureForm::keyPressEvent(event);
}

// The window lives as long as the main window, which destroys it at exit; a close request
// of the window system (Ctrl+F4 in the multiple-document area) is refused.
void TStructureWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

// The window's frame in the multiple-document area tells when the window becomes the
// active child; the window itself sees no activation event there.
void TStructureWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ParentChange) {
    disconnect(activation_);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
      activation_ = connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (destroying_) return;
        const auto trace = DebugScope(
            DebugOn(0), std::string(layout_.shortName) + " form is activated!!!", false);
      });
  }
  TStructureForm::changeEvent(event);
}

}  // namespace zvr
