// The capacity and sizing dialogs of the culvert windows.
#include "windows/sizing_dialogs.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QVBoxLayout>

#include "culverts/culvert_sizing.h"
#include "foundation/errors.h"
#include "foundation/input_slots.h"
#include "foundation/units.h"
#include "windows/dialogs.h"
#include "windows/help_context.h"
#include "windows/qt_text.h"
#include "windows/structure_form.h"

namespace zvr {

namespace {
// The core's sentence of a computation that gave nothing, as a sentence of the dialog.
QString Sentence(const char* start, const std::exception& error) {
  return QStringLiteral("%1: %2.").arg(QString::fromLatin1(start), QString::fromUtf8(error.what()));
}

// Close; Copy and Export, as Copy Table and Export Table do the page's table: its headings
// and rows on the clipboard for a spreadsheet, or it as a CSV file.
QDialogButtonBox* StandardButtons(QDialog& dialog, const TCoreTablePane& pane,
                                  const TTableExport& exporting) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  QPushButton* save = buttons->addButton(QStringLiteral("&Export..."), QDialogButtonBox::ActionRole);
  save->setObjectName(QStringLiteral("ExportButton"));
  save->setAutoDefault(false);
  SetHint(save, QStringLiteral("Export table|Writes the table to a CSV file"));
  QObject::connect(save, &QPushButton::clicked, &dialog, [&pane, &exporting] {
    Guarded("ExportTable", "Export Table",
            [&] { ExportTable(exporting.Host, pane.Cells().Table(), exporting.FileName); });
  });
  QPushButton* copy = buttons->addButton(QStringLiteral("Co&py"), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("CopyButton"));
  copy->setAutoDefault(false);
  SetHint(copy, QStringLiteral("Copy table|Copies the table to the clipboard for a spreadsheet"));
  QObject::connect(copy, &QPushButton::clicked, &dialog, [&pane] {
    QGuiApplication::clipboard()->setText(Q(PageTableTabbed(pane.Cells().Table())));
  });
  buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}
}  // namespace

TCoreTablePane::TCoreTablePane(QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("Message"));
  message_->setWordWrap(true);
  message_->setTextFormat(Qt::PlainText);
  message_->hide();
  cells_ = new TPageTableModel(this);
  table_ = new TResultTable(cells_, kDesignPage, this);
  table_->AdjustButton().hide();  // the columns fit their cells
  table_->setMinimumHeight(table_->fontMetrics().height() * 8);
  notes_ = new QLabel(this);
  notes_->setObjectName(QStringLiteral("Notes"));
  notes_->setWordWrap(true);
  notes_->setTextFormat(Qt::PlainText);
  notes_->hide();
  column->addWidget(message_);
  column->addWidget(table_, 1);
  column->addWidget(notes_);
}

void TCoreTablePane::Show(TPageTable table) {
  QStringList notes;
  for (const std::string& note : table.notes) notes << Q(note);
  cells_->SetTable(std::move(table));
  table_->resizeColumnsToContents();
  notes_->setText(notes.join(QLatin1Char('\n')));
  notes_->setVisible(!notes.isEmpty());
  message_->hide();
}

void TCoreTablePane::ShowMessage(const QString& text) {
  cells_->SetTable({});
  notes_->hide();
  message_->setText(text);
  message_->show();
}

TCapacityDialog::TCapacityDialog(const TSession& session, TTableExport exporting, QWidget* parent)
    : QDialog(parent), export_(std::move(exporting)) {
  setObjectName(QStringLiteral("CapacityDialog"));
  setWindowTitle(QStringLiteral("Culvert Capacity"));
  SetHelpContext(this, kSizingHelp);
  auto* column = new QVBoxLayout(this);
  pane_ = new TCoreTablePane(this);
  column->addWidget(pane_, 1);
  column->addWidget(StandardButtons(*this, *pane_, export_));
  try {
    pane_->Show(CapacityTable(session.Record, SessionCapacity(session)));
  } catch (const ZvrError& error) {
    pane_->ShowMessage(Sentence("The capacity cannot be computed", error));
  }
  resize(sizeHint().width() * 2, sizeHint().height());
}

TSizingDialog::TSizingDialog(TSession& session, std::function<void(const TSizeCandidate&)> use,
                             TTableExport exporting, QWidget* parent)
    : QDialog(parent), session_(session), useSize_(std::move(use)), export_(std::move(exporting)) {
  setObjectName(QStringLiteral("SizingDialog"));
  setWindowTitle(QStringLiteral("Size Culvert"));
  SetHelpContext(this, kSizingHelp);
  const TStructure& s = session.Record;
  const bool box = session.Kind == TStructureKind::Box;
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  column->addLayout(grid);
  const auto add = [&](TEntryField* field, const QString& caption, const QString& unit,
                       const QString& hint) {
    const int row = grid->rowCount();
    auto* label = new QLabel(caption + QLatin1Char(':'), this);
    label->setBuddy(field);
    field->SetCaption(caption);
    field->SetUnit(unit);
    field->SetEmptyAllowed(true);
    SetHint(field, hint);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    if (!unit.isEmpty()) grid->addWidget(new QLabel(unit, this), row, 2);
    connect(field, &TEntryField::entryError, this, [this](TEntryField* f, TEntryError error) {
      zvr::ShowMessage(this, TBoxKind::Error, QStringLiteral("ZVR"), EntryErrorMessage(*f, error));
    });
  };
  // The largest rise within the bounds of the culvert's own rise (a pipe's diameter).
  const TDataField& rise = s.Inputs[static_cast<std::size_t>(box ? box::kRise : pipe::kDiameter)];
  maxRise_ = new TEntryField(0, this);
  maxRise_->setObjectName(QStringLiteral("MaxRise"));
  maxRise_->SetAcceptedChars(kRealChars);
  maxRise_->SetRange(rise.Lower, rise.Upper);
  maxRise_->SetDecimals(SizeDecimals(s.Units, s.DecimalPlaces));  // a standard size shows whole
  add(maxRise_, box ? QStringLiteral("Largest Rise") : QStringLiteral("Largest Diameter"),
      Q(ConvertUnitLabel("ft", IsMetric(s.Units))),
      QStringLiteral("Largest rise|The largest standard size tried (cover); empty: every size"));
  maxBarrels_ = new TEntryField(0, this);
  maxBarrels_->setObjectName(QStringLiteral("MaxBarrels"));
  maxBarrels_->SetAcceptedChars(kDigitChars);
  maxBarrels_->SetRange(1, kMaxBarrels);
  maxBarrels_->SetDecimals(0);
  add(maxBarrels_, QStringLiteral("Largest Number of Barrels"), QString(),
      QStringLiteral("Largest number of barrels|1 to this many barrels are tried; empty: the "
                     "design inputs' %1 only")
          .arg(session.Design.Barrels));

  pane_ = new TCoreTablePane(this);
  column->addWidget(pane_, 1);
  QDialogButtonBox* buttons = StandardButtons(*this, *pane_, export_);
  size_ = buttons->addButton(QStringLiteral("&Size"), QDialogButtonBox::ActionRole);
  size_->setObjectName(QStringLiteral("SizeButton"));
  size_->setDefault(true);
  SetHint(size_, QStringLiteral("Size|Tries the standard sizes in order and chooses the first "
                                "that passes the design flow"));
  use_ = buttons->addButton(QStringLiteral("&Use this size"), QDialogButtonBox::AcceptRole);
  use_->setObjectName(QStringLiteral("UseSizeButton"));
  use_->setAutoDefault(false);
  use_->setEnabled(false);
  SetHint(use_, QStringLiteral("Use this size|Puts the chosen size and barrels into the inputs"));
  column->addWidget(buttons);
  connect(size_, &QPushButton::clicked, this, [this] { Guarded("SizeClick", "Size", [this] { Size(); }); });
  connect(use_, &QPushButton::clicked, this,
          [this] { Guarded("UseSizeClick", "Use this size", [this] { UseChosen(); }); });
  // The size shown was chosen within the limits as they were: a limit typed since waits
  // for Size before a size can be used.
  for (TEntryField* field : {maxRise_, maxBarrels_})
    connect(field, &QLineEdit::textEdited, use_, [this] { use_->setEnabled(false); });
  // A sizing the design report shows opens as it was made.
  if (const TSizingRun* run = ValidSizing(session)) {
    if (run->Limits.MaxRise) maxRise_->SetValue(*run->Limits.MaxRise);
    if (run->Limits.MaxBarrels) maxBarrels_->SetValue(*run->Limits.MaxBarrels);
    pane_->Show(SizingTable(s, session.Kind, run->Sizing));
    use_->setEnabled(run->Sizing.Chosen.has_value());
  }
  resize(sizeHint().width() * 2, sizeHint().height() * 3 / 2);
}

void TSizingDialog::Size() {
  use_->setEnabled(false);
  TSizingLimits limits;
  for (TEntryField* field : {maxRise_, maxBarrels_}) {
    double value = 0;
    if (!field->Commit()) return;
    if (field->IsEmpty() || !field->ReadValue(value)) continue;
    if (field == maxRise_)
      limits.MaxRise = value;
    else
      limits.MaxBarrels = static_cast<int>(value);
  }
  try {
    const TCulvertSizing& sizing = SizeSessionCulvert(session_, limits);
    pane_->Show(SizingTable(session_.Record, session_.Kind, sizing));
    use_->setEnabled(sizing.Chosen.has_value());
  } catch (const ZvrError& error) {
    pane_->ShowMessage(Sentence("The culvert cannot be sized", error));
  }
}

void TSizingDialog::UseChosen() {
  const TSizingRun* run = ValidSizing(session_);
  if (run == nullptr || !run->Sizing.Chosen) return;
  const TSizeCandidate chosen = run->Sizing.Candidates[*run->Sizing.Chosen];
  useSize_(chosen);
  accept();
}

}  // namespace zvr
