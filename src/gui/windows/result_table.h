// Read-only result tables: over the record's result table, whose cells are fetched from
// the record when drawn (no copy), or over a page table's cells (the design check's); a
// locked word-wrapped heading row, the row-number column, decimals per column, numbers too
// wide for their cell cut visibly, the column-fitting button in the corner and counted
// suspension of repainting.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <QToolButton>
#include <array>
#include <functional>

#include "foundation/structure.h"
#include "results/table_text.h"
#include "windows/window_host.h"

namespace zvr {

class TResultModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TResultModel(const TStructure& s, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetDataRows(int rows);  // 0 to kTableRows
  void SetDecimals(int column, int decimals);  // column 1 to 8
  void SetHeading(int column, const QString& text);
  QString Heading(int column) const;
  void Refresh();  // the record's values changed

 private:
  const TStructure& s_;
  int rows_ = 0;
  std::array<int, kTableColumns> decimals_{};
  std::array<QString, kTableColumns> headings_;
};

// The cells of a page table as zvr-cli writes them, texts among the numbers (the design
// check's "Control" and "Check"): a copy taken after each computation.
class TPageTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  void SetTable(TPageTable table);
  const TPageTable& Table() const { return table_; }

 private:
  TPageTable table_;
};

// Export Table: the table as zvr-cli writes its CSV, into a file chosen in the host's file
// dialog (fileName proposed, in the folder of the table files); a failed write reported.
void ExportTable(const TWindowHost& host, const TPageTable& table, const std::string& fileName);

class TResultTable : public QTableView {
  Q_OBJECT
 public:
  // A table over the record's result table.
  TResultTable(const TStructure& s, int tag, QWidget* parent = nullptr);
  // A table over the cells of a page table.
  TResultTable(TPageTableModel* cells, int tag, QWidget* parent = nullptr);

  // The model over the record's result table; only a table made over the record has one.
  TResultModel& Model() { return *record_; }
  QToolButton& AdjustButton() { return button_; }
  int Tag() const { return tag_; }     // which table of its window (the page)
  int AdjustTag = 0;                   // 1: fitted and not changed since
  // The "Adjust table" button: fits the columns to the window, or doubles columns that
  // fit it already, with the busy light and a count on the status line; Esc (the host's
  // Cancel()) stops it. Nothing when AdjustTag is 1. A table whose window is not on the
  // screen yet is fitted once it is. redraw suspends (false) and resumes (true) the
  // table's repainting meanwhile.
  void FitColumns(const TWindowHost& host, const std::function<void(bool resume)>& redraw);
  // What the last column fitting that ran to its end did.
  enum class TColumnFit { Free, Fitted, Doubled };
  TColumnFit ColumnFit = TColumnFit::Free;
  // The width the cells get under a heading row of headerHeight: inside the frame,
  // beside the row numbers and any vertical scroll bar the rows then need.
  int CellsWidth(int headerHeight) const;
  int RedrawCount() const { return redrawCount_; }
  // Counted suspension; false when a resume found the count at 0 already.
  bool SetRedrawMode(bool resume);
  // Header height that shows two lines of headings.
  void PlaceAdjustButton();

 signals:
  void entered();  // the table got the focus

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Fitted columns stay inside the viewport when the rows change (a scroll bar comes).
  void KeepFitted();

  void Build();

  TResultModel* record_ = nullptr;  // owned by the table, as a page table's model is
  QToolButton button_;
  int tag_;
  int redrawCount_ = 0;
};

}  // namespace zvr
