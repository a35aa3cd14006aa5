// The machinery every structure window shares, built from its kind's description: the
// pages with their fields, unit labels, output panels and result tables; activation and
// deactivation; the compute frame (busy light, status line, repaint suspension); field
// entry and exit; the spinners; the range update; the debug trace; Esc. A window adds
// its own exit rules, entry-error message, page switch and any controls of a page that
// its kind's description does not list.
#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QToolButton>
#include <functional>
#include <vector>

#include "foundation/project_sections.h"
#include "foundation/scope_guard.h"
#include "foundation/structure.h"
#include "foundation/structure_layout.h"
#include "session/session.h"
#include "windows/entry_field.h"
#include "windows/image_export.h"
#include "windows/result_table.h"
#include "windows/select_button.h"
#include "windows/sketch_pane.h"
#include "windows/structure_form.h"

namespace zvr {

class TStructureWindow : public TStructureForm {
  Q_OBJECT
 public:
  ~TStructureWindow() override;

  TStructureKind Kind() const override { return layout_.kind; }
  QString StructureName() const override;
  void ActivateForm() override;
  void DeactivateForm() override;
  void ReadProjectData(const std::string& path) override;
  void WriteProjectData(const std::string& path) override;
  void UpdateOutputData(bool force) override { UpdateOutputData(page_, force); }
  void ResetData() override;
  void ChangeUnits() override;
  void UpdateDecimalPlaces() override;
  // Counted suspension (resume false) and resumption (resume true) of a table's
  // repainting; a table of another window is left alone.
  void SetTableRedrawMode(TResultTable& table, bool resume);
  // The table's columns fitted (its "Adjust table" button), repainting suspended here.
  void FitColumns(TResultTable& table);

  const TStructureLayout& Layout() const { return layout_; }
  int CurrentPage() const override { return page_; }
  bool IsCurrent() const { return current_; }
  QString PageCaption(int page) const;
  // Computes page when forced or when RecomputeNeeded is set, then shows its results.
  void UpdateOutputData(int page, bool force);
  void UpdateInputFields(int page);
  void UpdateInputLabels(int page);
  void UpdateOutputLabels(int page);
  void UpdateUnitsLabels();
  void ShowInputRanges(int page);  // the bounds and values of the page's fields
  void SetTableVisible(int page, bool visible);

  // The field of a page that edits slot, or nullptr.
  TEntryField* Field(int page, int slot) const;
  // The result table of a page, or nullptr.
  TResultTable* Table(int page) const;
  QTabBar& TabSet() { return *tabs_; }
  // Output panel and its unit-and-note label by panel name ("PanelCritCDep").
  QLabel* Panel(const QString& name) const;
  QLabel* PanelLabel(const QString& name) const;
  QLabel* UnitLabel(int page, int slot) const;
  // The Select button beside the field of page that edits slot, or nullptr.
  TSelectButton* SelectButton(int page, int slot) const;
  // The computation notes under the results of a page; hidden when there are none.
  QLabel* Notes(int page) const;
  // The area that scrolls the page's inputs, panels and notes.
  QWidget* ScrollArea(int page) const;
  // The page's live sketch: beside the inputs and results on a page with a table, under
  // them (and their notes) on the others.
  TSketchPane* SketchPane(int page) const;
  // The selected 1-based row of the page's table; 1 with none selected or no table.
  int SelectedRow(int page) const;
  // The current page's sketch: on the clipboard as a picture and an SVG drawing, or
  // written to a PNG or SVG file chosen in AskSketchExport (the export dialogs, which
  // tests answer instead of a person); ExportSketchTo writes it, false after a
  // reported failure.
  void CopySketch();
  void ExportSketch();
  bool ExportSketchTo(const TImageExport& request);
  std::function<std::optional<TImageExport>(const QString& path)> AskSketchExport;

  // What the window needs to show every page whole: all inputs and results beside each
  // other, and the heading and ten rows of a table.
  QSize ContentSize();

  // While RecomputeNeeded is set, the current page's panels and table are grey and the
  // status line says the results are out of date; otherwise they look as usual.
  void UpdateStaleLook();

 protected:
  // What UpdateOutputData shows around a computation of page (trace line, busy light,
  // status line, the table's repainting suspended), then the results. operation computes
  // the page itself or, as a core routine such as the reset, as its last step.
  void Computing(int page, const std::function<void()>& operation);
  // An input stored by store: computed and shown as Computing does with AutoCompute on,
  // only stored (the busy light on meanwhile) with it off.
  void Storing(int page, const std::function<void()>& store);
  // The computation of page itself (ComputeStructurePage; a culvert's design page goes
  // through the session).
  virtual void ComputePage(int page);
  // Panels, labels, notes and table of page from the record.
  virtual void ShowResults(int page);
  // The sketch of page from the record; none unless page is current with up-to-date
  // results.
  virtual std::optional<TSketch> PageSketch(int page) const;
  // What a stored input changed, on the screen: the fields of its slots, the table's
  // rows, the stale look.
  virtual void ShowChange(const TSessionChange& change);
  // The grid of the page's "Input" box, and the page's column (the scrolling inputs, then
  // the table): where a window puts controls its kind's description does not list.
  QGridLayout& InputGrid(int page) const { return *grids_[static_cast<std::size_t>(page)]; }
  // A page whose table the window adds below it (as BuildPage does the layout's tables)
  // gets its sketch beside the inputs instead of under the notes.
  void SketchBesideInputs(int page);
  QVBoxLayout& PageColumn(int page) const { return *columns_[static_cast<std::size_t>(page)]; }
  // The table's "Adjust table" button: menus (and the page's count field) off meanwhile.
  void AdjustButtonClick(TResultTable& table);

  TStructureWindow(TStructureKind kind, TSession& session, const TWindowHost& host, QWidget* parent);

  virtual void ShowEntryError(TEntryField& field, TEntryError error) = 0;

  void ShowFieldValue(int slot);    // the page's fields of the slot show the record's value
  void ApplyFieldLimits(int slot);  // the page's fields of the slot take the slot's bounds
  void ShowPage(int page);          // page, tab and title follow page without computing
  void ShowTitle();
  // The window's detailed trace lines (the trapezoidal window writes them).
  bool DetailTrace() const { return layout_.kind == TStructureKind::Trapezoidal; }
  // The current window's section written first when it is destroyed (see the windows).
  void DeactivateOnDestruction();
  void UpdateOutputFields() { UpdateOutputData(page_, false); }
  // The widgets that take part in entry (fields, panels, tables), for a window that
  // watches their events.
  std::vector<QWidget*> EntryWidgets() const;
  QStackedWidget& Pages() { return *pages_; }

  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  TSession& session_;  // the main window's, shared by the four structure windows
  TStructure& s_;      // its record
  TWindowHost host_;
  bool destroying_ = false;

 private:
  struct TFieldEntry {
    const TFieldLayout* def;
    TEntryField* field;
    QLabel* unit;  // nullptr when the field has no unit label
  };
  struct TPanel {
    const TPanelLayout* def;
    QLabel* panel;
    QLabel* label;
  };

  void BuildPage(int page);
  void BuildTable(int page, const TTableLayout& def, QWidget* sheet, QVBoxLayout* column);
  // The page's Select buttons whose last field is the one just built, beside their fields.
  void AddSelectButtons(int page, TEntryField& last, QGridLayout& grid);
  void FieldEnter(TEntryField* field);
  void FieldExit(TEntryField* field);
  void StepCount(TEntryField* field, int step);
  void FillPanels(int page);
  void ShowNotes(int page);
  // One message listing the values that reading the file at path changed, if any.
  void ShowChangedValues(const std::string& path, const TSectionRead& read);
  [[nodiscard]] TScopeGuard Busy();
  [[nodiscard]] TScopeGuard Suspended(TResultTable* table);  // nullptr: nothing
  void ApplyDecimalPlaces();        // dp to every field and table column
  void ApplyInputLimits(int page);  // the page's fields take their slots' bounds
  void SetTableRows(int page);
  void EnablePageKeys(bool on);  // Ctrl+PgDn, Ctrl+PgUp while the window is current

  const TStructureLayout& layout_;
  int page_ = 0;
  bool current_ = false;
  QStackedWidget* pages_;
  QTabBar* tabs_;
  std::vector<TResultTable*> tables_;  // by page
  std::vector<QLabel*> notes_;         // by page
  std::vector<QWidget*> scrolls_;      // by page
  std::vector<TSketchPane*> sketches_; // by page
  std::vector<QGridLayout*> grids_;    // by page
  std::vector<QVBoxLayout*> columns_;  // by page
  bool stale_ = false;                 // the panels and table look out of date
  std::vector<TFieldEntry> fields_;
  std::vector<TPanel> panels_;
  std::vector<TSelectButton*> selects_;
  QMetaObject::Connection activation_;  // the frame's activation, for the trace
  std::vector<QPointer<QShortcut>> pageKeys_;  // held by the main window
};

}  // namespace zvr
