// The design page's Capacity and Size Culvert dialogs: they run the capacity and the sizing
// through the session and show the core's tables and notes; "Use this size" hands the
// chosen size back to the culvert window.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <string>

#include "session/session.h"
#include "windows/entry_field.h"
#include "windows/result_table.h"
#include "windows/window_host.h"

namespace zvr {

// A core table with its notes, and the sentence of a computation that gave none.
class TCoreTablePane : public QWidget {
  Q_OBJECT
 public:
  explicit TCoreTablePane(QWidget* parent);
  // The table's cells, headings and notes shown; the message hidden.
  void Show(TPageTable table);
  // No table: the message shown instead.
  void ShowMessage(const QString& text);

  const TPageTableModel& Cells() const { return *cells_; }
  TResultTable& Table() const { return *table_; }
  QLabel& Notes() const { return *notes_; }
  QLabel& Message() const { return *message_; }

 private:
  TPageTableModel* cells_;
  TResultTable* table_;
  QLabel* notes_;
  QLabel* message_;
};

// Where a dialog's Export writes its table: the host's file dialog, the file name proposed.
struct TTableExport {
  TWindowHost Host;
  std::string FileName;
};

// The capacity of the session's culvert, computed when the dialog opens.
class TCapacityDialog : public QDialog {
  Q_OBJECT
 public:
  TCapacityDialog(const TSession& session, TTableExport exporting, QWidget* parent);
  TCoreTablePane& Pane() const { return *pane_; }

 private:
  TTableExport export_;
  TCoreTablePane* pane_;
};

// The sizing: optional limits, the Size action, the sizes tried with the chosen one, and
// "Use this size", on only while a size is chosen and no limit was typed since. It opens
// on the session's sizing while that is valid (ValidSizing), its limits in the fields.
class TSizingDialog : public QDialog {
  Q_OBJECT
 public:
  // use: what "Use this size" does with the chosen size; the dialog then closes.
  TSizingDialog(TSession& session, std::function<void(const TSizeCandidate&)> use,
                TTableExport exporting, QWidget* parent);

  TEntryField& MaxRise() const { return *maxRise_; }      // empty: every standard rise
  TEntryField& MaxBarrels() const { return *maxBarrels_; }  // empty: the design inputs' barrels
  QPushButton& SizeButton() const { return *size_; }
  QPushButton& UseButton() const { return *use_; }
  TCoreTablePane& Pane() const { return *pane_; }

  // The Size action: the limits read from the fields (an unacceptable text is reported as
  // on leaving it, and nothing is sized), the session's sizing run and shown.
  void Size();

 private:
  void UseChosen();

  TSession& session_;
  std::function<void(const TSizeCandidate&)> useSize_;
  TTableExport export_;
  TEntryField* maxRise_;
  TEntryField* maxBarrels_;
  QPushButton* size_;
  QPushButton* use_;
  TCoreTablePane* pane_;
};

}  // namespace zvr
