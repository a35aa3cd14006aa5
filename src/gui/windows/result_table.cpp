// Result tables.
#include "windows/result_table.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/log.h"
#include "foundation/scope_guard.h"
#include "foundation/settings.h"
#include "foundation/text.h"

namespace zvr {

TResultModel::TResultModel(const TStructure& s, QObject* parent)
    : QAbstractTableModel(parent), s_(s) {}

int TResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int TResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kTableColumns;
}

QVariant TResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const auto column = static_cast<std::size_t>(index.column() + 1);
  const auto row = static_cast<std::size_t>(index.row() + 1);
  if (index.row() >= s_.FilledRows) return QString();  // not reached by the computation
  return QString::fromStdString(
      FormatNumber(s_.Table[column][row], decimals_[column - 1]));
}

QVariant TResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= kTableColumns) return {};
  return headings_[static_cast<std::size_t>(section)];
}

void TResultModel::SetDataRows(int rows) {
  rows = std::clamp(rows, 0, kTableRows);
  if (rows == rows_) return;
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

void TResultModel::SetDecimals(int column, int decimals) {
  decimals_[static_cast<std::size_t>(column - 1)] = decimals;
}

void TResultModel::SetHeading(int column, const QString& text) {
  auto& heading = headings_[static_cast<std::size_t>(column - 1)];
  if (heading == text) return;
  heading = text;
  emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

QString TResultModel::Heading(int column) const {
  return headings_[static_cast<std::size_t>(column - 1)];
}

void TResultModel::Refresh() {
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, kTableColumns - 1));
}

namespace {

// Space between a cell's edge and its text, pixels.
int CellMargin(const QWidget* widget) {
  return widget != nullptr ? widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2 : 3;
}

// The number itself, or its start with an ellipsis where the cell is too narrow.
QString FittedCellText(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  const QString elided = metrics.elidedText(text, Qt::ElideRight, std::max(width, 0));
  // Qt leaves nothing where not even one character and the ellipsis fit: the ellipsis
  // alone, partly shown, still says that a number is hidden there.
  return elided.isEmpty() ? QStringLiteral("\u2026") : elided;
}

// Cells are right-aligned numbers on one line: drawn as plain text, which costs a
// fraction of the general item painting.
class TNumberDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const int margin = CellMargin(option.widget);
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter,
                      FittedCellText(index.data(Qt::DisplayRole).toString(), option.fontMetrics,
                                     textRect.width()));
    // The focused table marks its current cell, so that the keyboard's place shows.
    if (option.state & QStyle::State_HasFocus) {
      painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    }
    painter->restore();
  }
  // Wide enough for the text between the margins paint leaves, so that a column fitted to
  // its contents shows every cell whole.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int text = option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
    size.setWidth(std::max(size.width(), text + 2 * CellMargin(option.widget)));
    return size;
  }
  // A cut number shows whole in its tooltip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = option.rect.width() - 2 * CellMargin(option.widget);
    if (FittedCellText(text, option.fontMetrics, width) != text)
      QToolTip::showText(event->globalPos(), text, view);
    else
      QToolTip::hideText();
    return true;
  }
};

}  // namespace

int TPageTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.rows.size());
}

int TPageTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.columns.size());
}

QVariant TPageTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  const auto r = static_cast<std::size_t>(index.row());
  const auto c = static_cast<std::size_t>(index.column());
  if (const std::string* text = CellText(table_, r, c)) return QString::fromStdString(*text);
  return QString::fromStdString(FormatNumber(table_.rows[r][c], table_.columns[c].decimals));
}

QVariant TPageTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  return QString::fromStdString(table_.columns[static_cast<std::size_t>(section)].heading);
}

void TPageTableModel::SetTable(TPageTable table) {
  beginResetModel();
  table_ = std::move(table);
  endResetModel();
}

TResultTable::TResultTable(const TStructure& s, int tag, QWidget* parent)
    : QTableView(parent), record_(new TResultModel(s, this)), button_(this), tag_(tag) {
  setModel(record_);
  Build();
}

TResultTable::TResultTable(TPageTableModel* cells, int tag, QWidget* parent)
    : QTableView(parent), button_(this), tag_(tag) {
  cells->setParent(this);
  setModel(cells);
  Build();
}

void TResultTable::Build() {
  setItemDelegate(new TNumberDelegate(this));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::StrongFocus);
  setTabKeyNavigation(false);
  setWordWrap(false);
  QHeaderView* top = horizontalHeader();
  top->setSectionResizeMode(QHeaderView::Fixed);
  top->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
  top->setHighlightSections(false);
  // Wider than any fitted width, so that the first fitting fits the columns to the window.
  top->setDefaultSectionSize(400);
  top->setFixedHeight(fontMetrics().height() * 2 + 8);
  QHeaderView* side = verticalHeader();
  side->setSectionResizeMode(QHeaderView::Fixed);
  side->setDefaultSectionSize(fontMetrics().height() + 6);
  side->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
  side->setHighlightSections(false);
  side->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")));
  setCornerButtonEnabled(false);
  button_.setText(QStringLiteral("\u2194"));
  button_.setAutoRaise(true);
  button_.setFocusPolicy(Qt::NoFocus);
  connect(model(), &QAbstractItemModel::modelReset, this, &TResultTable::PlaceAdjustButton);
  connect(model(), &QAbstractItemModel::modelReset, this, &TResultTable::KeepFitted);
}

int TResultTable::CellsWidth(int headerHeight) const {
  const int frame = 2 * frameWidth();
  const QHeaderView* side = verticalHeader();
  const int rowNumbers =
      side->isHidden() ? 0 : std::max(side->minimumWidth(), side->sizeHint().width());
  const int rowsHeight = model()->rowCount() * side->defaultSectionSize();
  const bool scrollBar = verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                         (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
                          rowsHeight > height() - frame - headerHeight);
  const int bar = scrollBar ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                   verticalScrollBar())
                            : 0;
  return std::max(0, width() - frame - rowNumbers - bar);
}

void TResultTable::FitColumns(const TWindowHost& host,
                              const std::function<void(bool resume)>& redraw) {
  if (AdjustTag == 1 || model()->columnCount() == 0) return;
  if (!window()->isVisible()) {
    // Before the main window is first shown (start-up on a table page) the table has no
    // width of its own yet; fit it as soon as the window is on the screen.
    QTimer::singleShot(0, this, [this, host, redraw] {
      if (window()->isVisible() && isVisible()) FitColumns(host, redraw);
    });
    return;
  }
  const auto debug = DebugScope(LogSettings().DebugEnabled, "AdjustTable", true);
  bool& cancel = host.Cancel();  // Esc stops the fitting
  cancel = false;
  host.SetBusy(true);
  setCursor(Qt::WaitCursor);
  button_.hide();
  redraw(false);
  const bool wasVisible = isVisible();
  hide();
  const TScopeGuard restore([&] {
    AdjustTag = 1;
    PlaceAdjustButton();
    button_.show();
    unsetCursor();
    host.SetStatusLine(QString());
    host.SetBusy(false);
    setVisible(wasVisible);
    redraw(true);
  });

  const int columns = model()->columnCount() + 1;  // with the row-number column
  // Fitted columns have the taller heading row; the width is that of the cells under it,
  // inside any vertical scroll bar the rows need.
  const double h = horizontalHeader()->height();
  const bool tall = ColumnFit == TColumnFit::Fitted;
  int w = CellsWidth(tall ? static_cast<int>(h) : static_cast<int>(std::nearbyint(h * 1.5))) /
          (columns - 1);
  // Columns that fit the window as it is now are doubled; any others (the first fitting,
  // doubled ones, or ones fitted before the window changed size) are fitted.
  bool shrink = tall;
  for (int c = 0; c < columns - 1; ++c)
    if (columnWidth(c) != w) shrink = false;
  if (shrink) w *= 2;
  for (int c = 1; c < columns; ++c) {
    host.SetStatusLine(
        QStringLiteral("Resizing columns width... %1 of %2").arg(c).arg(columns - 1));
    setColumnWidth(c - 1, w);
    QApplication::processEvents();
    if (cancel) return;
  }
  host.SetStatusLine(QStringLiteral("Resizing rows height... "));
  if (shrink)
    horizontalHeader()->setFixedHeight(static_cast<int>(std::nearbyint(h / 1.5)));
  else if (!tall)
    horizontalHeader()->setFixedHeight(static_cast<int>(std::nearbyint(h * 1.5)));
  ColumnFit = shrink ? TColumnFit::Doubled : TColumnFit::Fitted;
}

void TResultTable::KeepFitted() {
  if (ColumnFit != TColumnFit::Fitted) return;
  const int columns = model()->columnCount();
  if (columns == 0) return;
  const int w = CellsWidth(horizontalHeader()->height()) / columns;
  for (int c = 0; c < columns; ++c) setColumnWidth(c, w);
}

bool TResultTable::SetRedrawMode(bool resume) {
  if (!resume) {
    if (redrawCount_ == 0) setUpdatesEnabled(false);
    ++redrawCount_;
    return true;
  }
  --redrawCount_;
  if (redrawCount_ > 0) return true;
  const bool inStep = redrawCount_ == 0;
  redrawCount_ = 0;
  setUpdatesEnabled(true);
  if (isVisible()) viewport()->update();
  return inStep;
}

void TResultTable::PlaceAdjustButton() {
  const int f = frameWidth();
  button_.setGeometry(f, f, verticalHeader()->width(), horizontalHeader()->height());
  button_.raise();
}

void TResultTable::focusInEvent(QFocusEvent* event) {
  QTableView::focusInEvent(event);
  emit entered();
}

void TResultTable::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  PlaceAdjustButton();
}

void ExportTable(const TWindowHost& host, const TPageTable& table, const std::string& fileName) {
  TFileDialogRequest request;
  request.Save = true;
  request.Title = "Export Table";
  request.Folder = host.DialogFolder(TFileKind::Table);
  request.FileName = fileName;
  request.DefaultExt = "csv";
  request.Filter = "CSV files (*.csv)|*.csv";
  const auto path = host.AskFileName(request);
  if (!path) return;
  host.FolderChosen(TFileKind::Table, *path);
  try {
    WriteFileAtomically(*path, PageTableCsv(table));
  } catch (const ZvrError& error) {
    ReportError(error, TMsgType::Error, "ExportTable", "Export Table", true);
  }
}

}  // namespace zvr
