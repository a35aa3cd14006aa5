// The culvert windows: one page, "Culvert Performance Curve", with the culvert's inputs
// and the performance table. Built from the culvert's description on the shared
// structure-window machinery; TMDIPipeForm and TMDIBoxForm differ in their fields and in
// the pipe's busy light while the window is resized.
#pragma once

#include "windows/structure_window.h"

namespace zvr {

class TCulvertForm : public TStructureWindow {
  Q_OBJECT
 public:
  ~TCulvertForm() override;

  // A click on the page's tab: the title again; nothing is recomputed.
  void TabSet1Click();
  TResultTable& PerformanceTable() { return *Table(0); }

 protected:
  TCulvertForm(TStructureKind kind, TSession& session, const TWindowHost& host, QWidget* parent);

  // The chart and downstream-invert rules; the count's rows are the machinery's.
  void ShowEntryError(TEntryField& field, TEntryError error) override;
};

class TMDIPipeForm : public TCulvertForm {
  Q_OBJECT
 public:
  TMDIPipeForm(TSession& session, const TWindowHost& host, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class TMDIBoxForm : public TCulvertForm {
  Q_OBJECT
 public:
  TMDIBoxForm(TSession& session, const TWindowHost& host, QWidget* parent = nullptr);
};

}  // namespace zvr
