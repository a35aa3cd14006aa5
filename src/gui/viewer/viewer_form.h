// The report and log viewer: a child window of the main window that shows one read-only
// text file in a fixed-pitch font, switches among the reports of one structure, copies,
// saves, prints on the main window's printer and exports PDF.
#pragma once

#include <QAction>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStringList>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/dialog_files.h"
#include "viewer/page_setup.h"
#include "viewer/text_printer.h"
#include "windows/help_context.h"
#include "windows/window_host.h"

namespace zvr {

class TViewerForm : public QWidget {
  Q_OBJECT
 public:
  // caption: the toolbar caption; reportNames: one "&View" item per name (a channel's
  // pages), none for a culvert report or the log. reportFileCount temporary files are
  // made (none for the log). Throws ZvrError when a file cannot be made.
  TViewerForm(const TWindowHost& host, const QString& caption, const QStringList& reportNames,
              int reportFileCount);
  // Deletes every report file (logging a failure in debug mode).
  ~TViewerForm() override;

  const std::vector<std::string>& ReportFiles() const { return reportFiles_; }
  const QStringList& ReportNames() const { return reportNames_; }
  // Shows report index (its "&View" item checked), or the first for none. Choosing the
  // report already shown does nothing.
  void SelectReport(std::optional<int> index);
  // Shows a file that is not one of ReportFiles (the log snapshot).
  void ShowFile(const std::string& path);
  const std::string& ShownFile() const { return shown_; }
  // What the file dialogs name a copy after: the structure reported and the page of
  // each report file; the log viewer has neither and is named after its caption.
  void SetDocumentNames(const QString& structureName, const QStringList& pageNames);
  // The file name "&Save As..." (extension "TXT") or "Export PDF..." ("pdf") proposes
  // for the text shown.
  std::string ProposedName(std::string_view extension) const;
  // Lines of the text shown.
  int LineCount() const { return static_cast<int>(lines_.size()); }
  const std::vector<std::string>& Lines() const { return lines_; }

  // Commands.
  void SaveAs();
  void Print();
  void ExportPdf();
  void ChooseFont();
  void Copy() { text_->copy(); }
  void SelectAll() { text_->selectAll(); }

  bool Printing() const { return printing_; }
  QFont TextFont() const { return text_->font(); }
  QColor TextColor() const { return color_; }
  void SetTextFont(const QFont& font, const QColor& color);
  // The caret as line:column, both from 1, in the main window's resource panel.
  void ShowCaret();

  QList<QMenu*> Menus() const { return {fileMenu_, editMenu_, viewMenu_, optionsMenu_}; }
  QMenu& FileMenu() { return *fileMenu_; }
  QMenu& EditMenu() { return *editMenu_; }
  QMenu& ViewMenu() { return *viewMenu_; }
  QAction* Action(const QString& objectName) const;
  QPlainTextEdit& Text() { return *text_; }
  QLabel& Caption() { return *caption_; }

  // Dialogs a test may answer instead of a person.
  // The print dialog: true to print; selection set when the range "selection" was chosen.
  std::function<bool(QPrinter& printer, bool selectionOffered, bool& selection)> AskPrint;
  // A file name for "&Save As..." or "Export PDF...", or nothing for Cancel; the dialog
  // opens on path, the folder and the proposed name.
  std::function<std::optional<std::string>(const QString& title, const QString& path,
                                           const QString& filter, const QString& suffix)>
      AskFileName;
  // The font dialog with its colour choice; false for Cancel.
  std::function<bool(QFont& font, QColor& color)> AskFont;
  // Whether a printer is installed.
  std::function<bool()> PrinterInstalled;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus(const QStringList& reportNames);
  void LoadFile(const std::string& path);
  void UpdateEditItems();
  // The job of the viewer's font, colour and the page-setup margins.
  TTextPrintJob PrintJob() const;
  // When the lines are wider than the page at the job's font, offers the size at which
  // they fit: Yes takes it, No prints as it is, and Cancel (false) prints nothing. A font
  // already at the smallest size printing scales to is offered no other: Yes prints it.
  bool FitToPage(const QPrinter& printer, const std::vector<std::string>& lines,
                 TTextPrintJob& job);
  // Prints lines on printer, with the busy light, the status line and the clean-up.
  void PrintLines(QPrinter& printer, const std::vector<std::string>& lines, TTextPrintJob job,
                  const QString& deviceName);
  // The save dialog for kind, with the proposed name in the kind's last folder.
  std::optional<std::string> AskSaveName(TFileKind kind, const QString& title,
                                         const QString& filter, const QString& suffix);

  TWindowHost host_;
  QStringList reportNames_;
  QString structureName_;
  QStringList pageNames_;  // by report file
  std::vector<std::string> reportFiles_;
  std::string shown_;
  std::vector<std::string> lines_;
  QColor color_ = Qt::black;
  bool printing_ = false;
  bool closeAfterPrint_ = false;

  QToolBar* toolBar_;
  QLabel* caption_;
  QPlainTextEdit* text_;
  QMenu* fileMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* optionsMenu_ = nullptr;
  QAction* printAction_ = nullptr;
  QAction* exportAction_ = nullptr;
  QAction* copyAction_ = nullptr;
  QAction* selectAllAction_ = nullptr;
  QList<QAction*> reportActions_;
};

// The viewer of a structure's reports, with caption " Report ": created and shown
// through the host, or nullptr after the failure was reported ("CreateReport",
// "Viewer", with a message box).
TViewerForm* OpenReportViewer(const TWindowHost& host, const QString& caption,
                              const QStringList& reportNames);
// The viewer of the log snapshot, caption " Message Log ", no report files; the caller
// shows the snapshot with ShowFile. nullptr after a reported failure ("CreateViewer").
TViewerForm* OpenLogViewer(const TWindowHost& host, const QString& caption);

}  // namespace zvr
