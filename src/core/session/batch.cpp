// Inventory sites: a row made into a project section, its session computed on the design
// page, and the run of many rows on a pool of threads with an in-order output window.
#include "session/batch.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "culverts/design_inputs.h"
#include "files/project_file.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/ini.h"
#include "foundation/project_sections.h"
#include "foundation/text.h"
#include "inputs/activation.h"
#include "inputs/input_range.h"
#include "inputs/structure_kinds.h"
#include "session/session.h"

namespace zvr {

namespace {

// The design page's headings the output takes, before their units.
constexpr std::array<std::string_view, kBatchColumns> kResultHeadings = {"Total Flow", "HW Elevation",
                                                             "Headwater", "Control", "Check"};

int ColumnNamed(const std::vector<std::string>& names, std::string_view name) {
  for (std::size_t c = 0; c < names.size(); ++c)
    if (SameText(names[c], name)) return static_cast<int>(c);
  return -1;
}

// The table's column of a heading without its unit: "Headwater" is "Headwater (ft)".
int HeadingColumn(const TPageTable& t, std::string_view name) {
  for (std::size_t c = 0; c < t.columns.size(); ++c) {
    const std::string& heading = t.columns[c].heading;
    if (heading == name || (heading.starts_with(name) && heading.substr(name.size()).starts_with(" (")))
      return static_cast<int>(c);
  }
  throw ZvrError("the design page has no column \"" + std::string(name) + "\"");
}

// Why a site gives no rows, with the column at fault ("" for the row as a whole).
struct TSiteFault {
  std::string Column;
  std::string Why;
};

// "pipe culvert": the kind as the Structures menu names it, in a sentence.
std::string KindText(TStructureKind kind) { return LowerCase(StructureLayout(kind).name); }

// "pipe" or "box", or a section name ("PipeCulvert"), in any case.
TStructureKind KindNamed(const std::string& name) {
  static constexpr std::array<std::pair<std::string_view, TStructureKind>, 4> kShort = {{
      {"trapezoidal", TStructureKind::Trapezoidal},
      {"circular", TStructureKind::Circular},
      {"box", TStructureKind::Box},
      {"pipe", TStructureKind::Pipe},
  }};
  for (const auto& [text, kind] : kShort) {
    if (SameText(name, text) || SameText(name, ProjectSectionName(kind))) {
      if (IsChannel(kind))
        throw TSiteFault{std::string(kStructureColumn),
                         "a " + KindText(kind) + " has no design page; the sites are pipe and "
                                                 "box culverts"};
      return kind;
    }
  }
  throw TSiteFault{std::string(kStructureColumn), "\"" + name + "\" is neither pipe nor box"};
}

bool HoldsInputs(const TIniFile& ini, TStructureKind kind) {
  for (const TProjectKey& key : ProjectKeys(kind))
    if (FindIniValue(ini, ProjectSectionName(kind), key.Key)) return true;
  return false;
}

// The culvert a project holds when the row names none.
TStructureKind ProjectCulvert(const TIniFile& ini) {
  const bool pipe = HoldsInputs(ini, TStructureKind::Pipe);
  const bool box = HoldsInputs(ini, TStructureKind::Box);
  if (pipe != box) return pipe ? TStructureKind::Pipe : TStructureKind::Box;
  throw TSiteFault{std::string(kStructureColumn),
                   pipe ? "the project holds a pipe and a box culvert: name one"
                        : "the project holds no pipe or box culvert"};
}

const TProjectKey* InputKey(TStructureKind kind, std::string_view name) {
  for (const TProjectKey& key : ProjectKeys(kind))
    if (SameText(key.Key, name)) return &key;
  return nullptr;
}

const TDesignInputRecord* DesignKey(std::string_view name) {
  for (const TDesignInputRecord& record : kDesignInputs)
    if (SameText(record.key, name)) return &record;
  return nullptr;
}

// A design value out of its bounds is clamped and said when the site is read, as a
// project's is; one that does not read is a fault of the row here, where a project would
// take the default: an inventory is typed, not saved.
void CheckDesignValue(const TDesignInputRecord& record, const std::string& text) {
  TDesignInputs scratch;
  const TInputOutcome outcome = ParseDesignInput(scratch, record.input, text, 7);
  if (outcome == TInputOutcome::Stored) return;
  std::string why;
  if (!record.choices.empty()) {
    why = "\"" + text + "\" is none of";
    for (std::size_t i = 0; i < record.choices.size(); ++i)
      why += (i == 0 ? " " : ", ") + std::string(record.choices[i]);
  } else if (outcome == TInputOutcome::NotANumber) {
    why = "'" + text + "' is not a valid floating point value";
  } else {
    return;  // out of its bounds
  }
  throw TSiteFault{std::string(record.key), why};
}

// The row's cells written over the section (an empty cell gives nothing).
void WriteRowKeys(TIniFile& ini, TStructureKind kind, const TBatchColumns& columns,
                  const std::vector<std::string>& fields) {
  const std::string_view section = ProjectSectionName(kind);
  for (std::size_t c = 0; c < fields.size(); ++c) {
    const int column = static_cast<int>(c);
    if (fields[c].empty() || column == columns.Site || column == columns.Structure ||
        column == columns.Project)
      continue;
    const std::string& name = columns.Names[c];
    const std::string& text = fields[c];
    std::string_view key;
    if (SameText(name, kUnitsOfMeasurementKey)) {
      if (!SameText(text, "English") && !SameText(text, "Metric"))
        throw TSiteFault{name, "\"" + text + "\" is neither English nor Metric"};
      key = kUnitsOfMeasurementKey;
    } else if (const TProjectKey* input = InputKey(kind, name)) {
      key = input->Key;
    } else if (const TDesignInputRecord* design = DesignKey(name)) {
      CheckDesignValue(*design, text);
      key = design->key;
    } else {
      throw TSiteFault{name, "is no input of a " + KindText(kind)};
    }
    if (text.find_first_of("\r\n") != std::string::npos)
      throw TSiteFault{name, "the value holds a line end"};
    WriteIniString(ini, section, key, text);
  }
}

// A row without a project gives its structure's every input.
void RequireInputs(TStructureKind kind, const TBatchColumns& columns,
                   const std::vector<std::string>& fields) {
  for (const TProjectKey& key : ProjectKeys(kind)) {
    const int column = ColumnNamed(columns.Names, key.Key);
    if (column < 0)
      throw TSiteFault{std::string(key.Key), "is missing: a row without a project gives every "
                                             "input of its structure"};
    if (fields[static_cast<std::size_t>(column)].empty())
      throw TSiteFault{std::string(key.Key), "is empty"};
  }
}

std::string ProjectPath(const std::string& cell, const std::string& folder) {
  const std::filesystem::path path(cell);
  if (path.is_absolute() || folder.empty()) return cell;
  return (std::filesystem::path(folder) / path).string();
}

TIniFile ReadProject(const std::string& path) {
  const std::string column(kProjectColumn);
  if (!IsPlainExistingFile(path) && NonRegularKind(path).empty())
    throw TSiteFault{column, "cannot open project file \"" + path + "\": no such file"};
  TIniFile ini;
  try {
    ini = LoadIniFile(path);
  } catch (const ZvrError& error) {
    throw TSiteFault{column, error.what()};
  }
  if (const std::string refusal = NotAProjectText(path, ini); !refusal.empty())
    throw TSiteFault{column, refusal};
  return ini;
}

std::string LineText(std::int64_t line) { return "line " + std::to_string(line); }

void ComputeSite(TSiteResult& result, const TBatchColumns& columns,
                 const std::vector<std::string>& fields, const TBatchOptions& options) {
  if (fields.size() != columns.Names.size())
    throw TSiteFault{"", "the row has " + std::to_string(fields.size()) + " fields, the header " +
                             std::to_string(columns.Names.size())};
  if (result.Site.empty()) throw TSiteFault{std::string(kSiteColumn), "is empty"};
  const auto cell = [&](int column) {
    return column < 0 ? std::string() : fields[static_cast<std::size_t>(column)];
  };
  const std::string project = cell(columns.Project);
  const std::string structure = cell(columns.Structure);
  TIniFile ini;
  std::string path;
  if (!project.empty()) {
    path = ProjectPath(project, options.Folder);
    ini = ReadProject(path);
  } else if (structure.empty()) {
    throw TSiteFault{std::string(columns.Structure >= 0 ? kStructureColumn : kProjectColumn),
                     "is empty: a row names its structure or its project"};
  }
  const TStructureKind kind = structure.empty() ? ProjectCulvert(ini) : KindNamed(structure);
  WriteRowKeys(ini, kind, columns, fields);
  if (project.empty()) RequireInputs(kind, columns, fields);

  // Activation straight onto the design page: the section read and clamped as on
  // activation, the design inputs taken, and only the design check computed (activation
  // would compute the performance curve first, which the check does not read).
  TSession session;
  StartSession(session, kind, options.Units, options.Decimals);
  const TSectionRead read =
      ReadProjectData(session.Record, kind, ini, path.empty() ? LineText(result.Line) : path,
                      session.Page, [](int) {});
  if (read.Outcome == TSectionOutcome::Failed) throw TSiteFault{read.FailedKey, read.Message};
  if (!read.HadValues)
    throw TSiteFault{std::string(kProjectColumn),
                     "project file \"" + path + "\" has no section [" +
                         std::string(ProjectSectionName(kind)) + "] with the inputs of a " +
                         KindText(kind)};
  std::vector<TChangedValue> changed = read.Changed;
  for (TChangedValue& change : ReadDesignData(session, ini)) changed.push_back(std::move(change));
  for (const TChangedValue& change : changed)
    result.Warnings.push_back(LineText(result.Line) + ", site \"" + result.Site + "\", key \"" +
                              change.Key + "\": " + ChangedValueText(change));
  Compute(session, kDesignPage);

  const TPageTable t = Table(session);
  std::array<int, kResultHeadings.size()> at{};
  for (std::size_t i = 0; i < at.size(); ++i) at[i] = HeadingColumn(t, kResultHeadings[i]);
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    TSiteRow row;
    for (std::size_t i = 0; i < kBatchColumns; ++i) {
      const auto c = static_cast<std::size_t>(at[i]);
      row.Values[i] = t.rows[r][c];
      if (const std::string* text = CellText(t, r, c)) row.Texts[i] = *text;
    }
    result.Rows.push_back(std::move(row));
  }
  for (const std::string& note : t.notes)
    if (note.starts_with("*** Error")) {
      result.Error = LineText(result.Line) + ": " + note;
      return;
    }
  if (result.Rows.empty()) throw TSiteFault{"", "no flow of the series gave a row"};
}

}  // namespace

TBatchColumns ReadBatchHeader(TCsvReader& reader) {
  TBatchColumns columns;
  std::string fault;
  const TCsvRead read = ReadCsvRecord(reader, columns.Names, fault);
  if (read == TCsvRead::End) throw ZvrError("the inventory is empty: it has no header line");
  if (read == TCsvRead::Fault) throw ZvrError("the header cannot be read: " + fault);
  std::set<std::string> seen;  // a header of many columns is checked in n log n
  for (std::size_t c = 0; c < columns.Names.size(); ++c) {
    const std::string& name = columns.Names[c];
    if (TrimChar(name, ' ').empty())
      throw ZvrError("column " + std::to_string(c + 1) + " of the header has no name");
    if (!seen.insert(LowerCase(name)).second)
      throw ZvrError("the header names column \"" + name + "\" twice");
  }
  columns.Site = ColumnNamed(columns.Names, kSiteColumn);
  columns.Structure = ColumnNamed(columns.Names, kStructureColumn);
  columns.Project = ColumnNamed(columns.Names, kProjectColumn);
  if (columns.Site < 0) throw ZvrError("the header has no column \"Site\"");
  if (columns.Structure < 0 && columns.Project < 0)
    throw ZvrError("the header has neither a column \"Structure\" nor a column \"Project\"");
  return columns;
}

TBatchHeadings BatchHeadings(const TBatchOptions& options) {
  TSession session;
  StartSession(session, TStructureKind::Pipe, options.Units, options.Decimals);
  Compute(session, kDesignPage);
  const TPageTable t = Table(session);
  TBatchHeadings headings;
  for (std::size_t i = 0; i < kResultHeadings.size(); ++i) {
    const auto& column = t.columns[static_cast<std::size_t>(HeadingColumn(t, kResultHeadings[i]))];
    headings.Names[i] = column.heading;
    headings.Decimals[i] = column.decimals;
  }
  return headings;
}

TSiteResult RunSite(const TBatchColumns& columns, const std::vector<std::string>& fields,
                    std::int64_t line, const std::string& fault, const TBatchOptions& options) {
  TSiteResult result;
  result.Line = line;
  if (columns.Site >= 0 && static_cast<std::size_t>(columns.Site) < fields.size())
    result.Site = fields[static_cast<std::size_t>(columns.Site)];
  try {
    if (!fault.empty()) throw TSiteFault{"", fault.substr(fault.find(": ") + 2)};
    ComputeSite(result, columns, fields, options);
  } catch (const TSiteFault& f) {
    result.Rows.clear();
    result.Error = LineText(line) + (f.Column.empty() ? "" : ", column \"" + f.Column + "\"") +
                   ": " + f.Why;
  } catch (const std::exception& error) {
    result.Rows.clear();
    result.Error = LineText(line) + ": " + error.what();
  }
  return result;
}

std::string BatchCsvHeader(const TBatchHeadings& headings) {
  std::string line = CsvQuoted(kSiteColumn);
  for (const std::string& name : headings.Names) line += "," + CsvQuoted(name);
  return line + ",\"Error\"\r\n";
}

std::string BatchCsvText(const TSiteResult& result, const TBatchHeadings& headings) {
  const std::string site = CsvQuoted(result.Site);
  std::string text;
  for (const TSiteRow& row : result.Rows) {
    text += site;
    for (std::size_t i = 0; i < kBatchColumns; ++i)
      text += "," + (row.Texts[i].empty() ? FormatFixed(row.Values[i], headings.Decimals[i])
                                          : CsvQuoted(row.Texts[i]));
    text += ",\r\n";
  }
  if (!result.Error.empty())
    text += site + std::string(headings.Names.size() + 1, ',') + CsvQuoted(result.Error) + "\r\n";
  return text;
}

std::string BatchProgressText(std::int64_t sites, double fraction, double seconds) {
  constexpr int kBarWidth = 24;
  const double rate = seconds > 0 ? static_cast<double>(sites) / seconds : 0;
  std::string text;
  if (fraction >= 0) {
    fraction = std::min(fraction, 1.0);
    const int filled = static_cast<int>(fraction * kBarWidth);
    text = FormatFixed(fraction * 100, 0) + "% [" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] ";
  }
  text += FormatNumber(static_cast<double>(sites), 0) + " sites, " + FormatNumber(rate, 0) +
          " sites/s";
  const auto minutes = [](double s) {
    const auto whole = static_cast<long long>(s + 0.5);
    return std::to_string(whole / 60) + ":" + (whole % 60 < 10 ? "0" : "") +
           std::to_string(whole % 60);
  };
  if (fraction >= 1) return text + ", done in " + minutes(seconds);
  if (fraction > 0) text += ", " + minutes(seconds * (1 - fraction) / fraction) + " left";
  return text;
}

namespace {

struct TSiteTask {
  std::int64_t Sequence = 0;
  std::int64_t Line = 0;
  std::vector<std::string> Fields;
  std::string Fault;
};

struct TSiteDone {
  TSiteResult Result;
  std::string Text;
};

TSiteDone Done(const TBatchColumns& columns, const TSiteTask& task, const TBatchOptions& options,
               const TBatchSinks& sinks) {
  TSiteDone done{RunSite(columns, task.Fields, task.Line, task.Fault, options), {}};
  done.Text = sinks.Format(done.Result);
  return done;
}

// The next record as a task; false at the end.
bool NextTask(TCsvReader& reader, TSiteTask& task) {
  for (;;) {
    task.Line = reader.Line;
    const TCsvRead read = ReadCsvRecord(reader, task.Fields, task.Fault);
    if (read == TCsvRead::End) return false;
    // A blank line (a spreadsheet's last) is no site.
    if (read == TCsvRead::Record && task.Fields.size() == 1 && task.Fields[0].empty()) continue;
    return true;
  }
}

}  // namespace

void RunBatch(TCsvReader& reader, const TBatchColumns& columns, const TBatchOptions& options,
              const TBatchSinks& sinks) {
  TSiteTask task;
  if (options.Threads <= 1) {
    while (NextTask(reader, task)) {
      const TSiteDone done = Done(columns, task, options, sinks);
      sinks.Emit(done.Result, done.Text);
    }
    return;
  }
  // Results wait in a ring until those before them are out; the reader stops once the
  // ring is full, so memory is bound by its size, not by the inventory's.
  const std::size_t window = static_cast<std::size_t>(options.Threads) * 16;
  std::vector<std::optional<TSiteDone>> ring(window);
  std::deque<TSiteTask> tasks;
  std::mutex mutex;
  std::condition_variable queued, finished;
  bool closed = false;
  const auto work = [&] {
    for (;;) {
      std::unique_lock lock(mutex);
      queued.wait(lock, [&] { return closed || !tasks.empty(); });
      if (tasks.empty()) return;
      TSiteTask mine = std::move(tasks.front());
      tasks.pop_front();
      lock.unlock();
      TSiteDone done = Done(columns, mine, options, sinks);
      lock.lock();
      ring[static_cast<std::size_t>(mine.Sequence) % window] = std::move(done);
      lock.unlock();
      finished.notify_all();
    }
  };
  std::vector<std::thread> pool;
  const auto stop = [&] {
    {
      const std::lock_guard lock(mutex);
      closed = true;
      tasks.clear();
    }
    queued.notify_all();
    for (std::thread& thread : pool) thread.join();
  };
  std::int64_t read = 0, written = 0;
  // The next result out when it is there (wait: until it is).
  const auto emitNext = [&](bool wait) {
    std::unique_lock lock(mutex);
    std::optional<TSiteDone>& slot = ring[static_cast<std::size_t>(written) % window];
    if (wait) finished.wait(lock, [&] { return slot.has_value(); });
    if (!slot) return false;
    const TSiteDone done = std::move(*slot);
    slot.reset();
    lock.unlock();
    ++written;
    sinks.Emit(done.Result, done.Text);
    return true;
  };
  try {
    for (int t = 0; t < options.Threads; ++t) pool.emplace_back(work);
    while (NextTask(reader, task)) {
      while (read - written >= static_cast<std::int64_t>(window)) emitNext(true);
      task.Sequence = read++;
      {
        const std::lock_guard lock(mutex);
        tasks.push_back(std::move(task));
      }
      queued.notify_one();
      while (written < read && emitNext(false)) {
      }
    }
    while (written < read) emitNext(true);
  } catch (...) {
    stop();
    throw;
  }
  stop();
}

}  // namespace zvr
