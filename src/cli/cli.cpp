// zvr-cli: the program's reports and result tables from project files, without a
// display. Each command does what a person does in the program, in the same order.
#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "channels/channel_fields.h"
#include "channels/solve_for.h"
#include "culverts/culvert_sizing.h"
#include "culverts/design_report.h"
#include "files/project_file.h"
#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/ini.h"
#include "foundation/input_slots.h"
#include "foundation/log.h"
#include "foundation/project_sections.h"
#include "foundation/scope_guard.h"
#include "foundation/text.h"
#include "inputs/structure_kinds.h"
#include "results/table_text.h"
#include "session/batch.h"
#include "session/session.h"

namespace zvr {
namespace {

// A failure the user must hear about: one sentence, then exit status 1.
struct TCliError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What work gives; a ZvrError it throws becomes a TCliError of what, then the cause.
template <typename Work>
auto OrCliError(const std::string& what, const Work& work) -> decltype(work()) {
  // The return type follows work, so a block that gives nothing and one that gives a value both
  // pass through here. Only ZvrError is reworded; any other exception goes on unchanged to the
  // handlers in Main.
  try {
    return work();
  } catch (const ZvrError& error) {
    // Callers end what with a colon and a space, so the cause reads on as part of the same
    // sentence.
    throw TCliError(what + error.what());
  }
}

// Exit statuses; a command line that is not understood gives CLI11's own (above 100).
constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;               // nothing written, or the output incomplete
// The batch command gives this status too, when at least one of its sites has an error row.
constexpr int kExitComputedWithErrors = 3;   // written, with an "*** Error" note

constexpr const char* kExitStatusText =
    "Exit status: 0 done; 1 the project could not be read or the output not written (one\n"
    "sentence on standard error); 3 computed with errors: the output is written with its\n"
    "\"*** Error\" notes, which also go to standard error; above 100 the command line was\n"
    "not understood. Values that reading changed to bring them into their ranges are said\n"
    "on standard error, one warning line per key, and do not change the status.";

// Filled by the one subcommand that runs; the batch command has its own struct. Options that a
// subcommand does not offer keep the defaults given here.
struct TCliOptions {
  std::string project;
  // Main sets this from the --structure name once the command line is parsed; the default is only
  // a placeholder until then.
  TStructureKind kind = TStructureKind::Trapezoidal;
  std::string page;  // "" (the section's page), a page name, or "all"
  bool metric = false;
  int decimals = 2;
  std::string output;  // "" standard output
  std::string format = "csv";
  std::string solveFor;  // "" or the key of the input the normal-depth page solves for
  // Read only when solveFor is set. Main makes the two options require each other, so the 0 here
  // does not reach the solver.
  double depth = 0;      // its target depth, in the units of the run
  TSizingLimits limits;  // of the size command
};

// In the order of TStructureKind, and of the channel pages.
const std::vector<std::string> kStructureNames{"trapezoidal", "circular", "box", "pipe"};
// The position of a name is its page number: PageIndex compares it with session.Page, and
// TableJson indexes this list with the page. A new or moved name must keep the two in step.
const std::vector<std::string> kPageNames{"critical", "normal", "rating", "profile"};
// A culvert's design check (kDesignPage).
const std::string kDesignPageName = "design";


// The first match wins, and -1 means the name is not in the list. For example, "rating" in
// kPageNames gives 2.
int IndexIn(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

// Gives -1 for "", "all" and "design", since none of them is in kPageNames; ActivateFromProject
// relies on this to leave the page as it is.
int PageIndex(const std::string& name) {
  return IndexIn(kPageNames, name);
}

// Takes the cause from errno, so it must be called straight after the system call that failed,
// before anything else can change errno.
TCliError CannotRead(const std::string& path) {
  return TCliError("cannot read project file \"" + path + "\": " + std::strerror(errno));
}

// The whole file, read once: every check and the section's values take it from here.
std::string ReadProjectText(const std::string& path) {
  // With O_NONBLOCK the open returns at once even if the path has become a pipe with no writer
  // since it was checked; it makes no difference for a regular file.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw CannotRead(path);
  // Closes the descriptor on the normal return and on the throws below. CannotRead has built its
  // message before the guard runs, so close cannot change the reported errno.
  const TScopeGuard closeFile([fd] { close(fd); });
  std::string text;
  char block[1 << 16];
  // A read may give fewer bytes than asked for, so only the n bytes received are appended, and
  // only a result of 0 ends the file.
  for (ssize_t n = 0; (n = read(fd, block, sizeof block)) != 0;) {
    // A signal that interrupts the read has taken no data, so the same read is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw CannotRead(path);
    text.append(block, static_cast<std::size_t>(n));
  }
  return text;
}

// Activation from the project, then the page switch of the window when --page names
// another channel page.
void ActivateFromProject(TSession& session, const TCliOptions& options) {
  // The checks below run from cheap to costly: existence, kind of file, size, then content. Each
  // one throws, so the session is not started until the text has been accepted as a project.
  const std::string quoted = "\"" + options.project + "\"";
  struct stat info {};
  if (stat(options.project.c_str(), &info) != 0)
    throw TCliError("cannot open project file " + quoted + ": " +
                    (errno == ENOENT ? std::string("no such file") : std::strerror(errno)));
  // A pipe or a device would be read without end.
  if (const std::string kind = NonRegularKind(options.project); !kind.empty())
    throw TCliError("cannot open project file " + quoted + ": it is " + kind);
  // Checked before reading, so that an oversized file is not loaded into memory. A file of exactly
  // the limit is accepted; the shift by 20 turns bytes into units of 1048576 for the message.
  if (static_cast<std::uintmax_t>(info.st_size) > kLargestIniFile)
    throw TCliError("cannot open project file " + quoted + ": it is larger than " +
                    std::to_string(kLargestIniFile >> 20) + " MB");
  const TIniFile project = ParseIni(ReadProjectText(options.project));
  // The refusal is already a whole sentence, so it is thrown without a prefix.
  if (const std::string refusal = NotAProjectText(options.project, project); !refusal.empty())
    throw TCliError(refusal);
  const std::string section(ProjectSectionName(options.kind));
  // The kind, units and decimals must be set before ActivateSession brings in the section's
  // values, because the session is started with them.
  StartSession(session, options.kind, UnitSystem(options.metric), options.decimals);
  const TSectionRead read = ActivateSession(session, project, options.project);
  // Tested before HadValues, so that a section that could not be read is reported with its own
  // cause and not as a missing one.
  if (read.Outcome == TSectionOutcome::Failed)
    throw TCliError(SectionReadError(options.project, options.kind, read));
  if (!read.HadValues)
    throw TCliError("project file \"" + options.project + "\" has no section [" + section +
                    "] with the inputs of this structure");
  // Warnings go to standard error, which keeps standard output free for the report or table alone.
  for (const std::string& line : ChangedValueLines(options.project, options.kind, read))
    std::cerr << "zvr-cli: warning: " << line << "\n";
  const int wanted = PageIndex(options.page);
  // A negative index covers no --page, "all" and "design". The switch is also skipped when the
  // session is already on the wanted page.
  if (wanted >= 0 && wanted != session.Page) ChangePage(session, wanted);
  // The design page is not in kPageNames, so the switch above does not reach it. It is computed
  // here unless activation already left the session on it.
  if (options.page == kDesignPageName && session.Page != kDesignPage) Compute(session, kDesignPage);
}

// What a command writes, and the notes of the pages it computed when one of them holds an
// error: the output is complete, but its figures are not all results.
struct TCliOutput {
  // The complete text in memory; Emit writes it only after the command has finished, so a command
  // that throws writes nothing.
  std::string text;
  std::vector<std::string> errorNotes;
};

// Only the start of a note counts: one that mentions "*** Error" further on is not taken as an
// error.
bool HasErrorNote(const std::vector<std::string>& notes) {
  for (const std::string& note : notes)
    if (note.starts_with("*** Error")) return true;
  return false;
}

// When one note is an error, all the notes of that page are kept, so the error is shown with its
// context. A page without an error adds nothing, which leaves errorNotes empty and the exit status
// at 0.
void AddErrorNotes(const std::vector<std::string>& notes, TCliOutput& output) {
  if (HasErrorNote(notes)) output.errorNotes.insert(output.errorNotes.end(), notes.begin(), notes.end());
}

// The report's lines as its file holds them: each ends in CR LF.
void AddReport(const TSessionReport& report, TCliOutput& output) {
  for (const std::string& line : report.Lines) output.text += line + "\r\n";
  AddErrorNotes(report.Notes, output);
}

// Returns the text and notes without writing them; Main passes them to Emit and chooses the exit
// status.
TCliOutput RunReport(const TCliOptions& options) {
  TSession session;
  ActivateFromProject(session, options);
  TCliOutput output;
  // A report that cannot be made (a culvert value that cannot be shown) ends the
  // command with its cause.
  OrCliError("the report could not be written: ", [&] {
    // For a culvert, "all" falls through to the single report below, since Main accepts the word
    // for every structure and a culvert has one page.
    if (options.page == "all" && IsChannel(options.kind)) {
      // All the channel pages come from the same session, and their reports are joined into one
      // text in page order, both ends included.
      for (int page = kCriticalPage; page <= kProfilePage; ++page)
        AddReport(Report(session, page), output);
    } else {
      // The page is the one saved in the project, or the one ActivateFromProject switched to for
      // --page.
      AddReport(Report(session, session.Page), output);
    }
  });
  return output;
}

// Numbers as the program shows them: rounded to the column's decimals.
nlohmann::json Rounded(double value, int decimals) {
  // JSON has no way to write NaN or infinity, so such a value becomes null.
  if (!std::isfinite(value)) return nullptr;
  double shown = 0;
  // The value is formatted and read back, so that JSON holds the figure shown elsewhere: 3.14159
  // with 2 decimals is formatted as "3.14" and stored as 3.14.
  TryStrToReal(FormatFixed(value, decimals), shown);
  return shown;
}

// The head of a JSON output: which project, structure, units and decimals it is of.
nlohmann::json JsonHead(const TCliOptions& options) {
  // This JSON type keeps its keys sorted, so the output lists them alphabetically and not in the
  // order of these assignments.
  nlohmann::json j;
  j["project"] = options.project;
  // This is the name of the project section, not the word given to --structure.
  j["structure"] = std::string(ProjectSectionName(options.kind));
  j["units"] = options.metric ? "metric" : "english";
  j["decimals"] = options.decimals;
  return j;
}

// A file name need not be UTF-8; such bytes are shown as U+FFFD rather than failing.
std::string JsonText(const nlohmann::json& j) {
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// solved: null, or {key: the value solved for, or null when there is none}.
std::string TableJson(const TPageTable& t, const TCliOptions& options, int page,
                      const nlohmann::json& solved) {
  nlohmann::json j = JsonHead(options);
  // Only a channel's page number is used as an index into kPageNames. A culvert is named by
  // comparing with kDesignPage, so its page numbers need not fit that list.
  j["page"] = IsChannel(options.kind)  ? kPageNames[static_cast<std::size_t>(page)]
              : page == kDesignPage ? kDesignPageName
                                    : std::string("performance");
  j["headings"] = nlohmann::json::array();
  for (const auto& c : t.columns) j["headings"].push_back(c.heading);
  j["rows"] = nlohmann::json::array();
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    const auto& row = t.rows[r];
    nlohmann::json cells = nlohmann::json::array();
    // A cell that has a text shows it in place of its number; the others are rounded to the
    // decimals of their own column. Cells are therefore a mix of strings, numbers and nulls, in
    // the order of the headings.
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (const std::string* text = CellText(t, r, c))
        cells.push_back(*text);
      else
        cells.push_back(Rounded(row[c], t.columns[c].decimals));
    }
    j["rows"].push_back(cells);
  }
  // An output without a value is still listed, with null, so its caption and note are not lost.
  j["outputs"] = nlohmann::json::array();
  for (const auto& o : t.outputs)
    j["outputs"].push_back(
        {{"slot", o.slot},
         {"caption", o.caption},
         {"value", o.value ? Rounded(*o.value, o.decimals) : nlohmann::json(nullptr)},
         {"note", o.note}});
  j["notes"] = t.notes;
  // The key is present only when --solve-for was given. A solve without a result passes an object
  // holding null, which is not itself null, so it is still written.
  if (!solved.is_null()) j["solved"] = solved;
  return JsonText(j);
}

// Refuses "all" before the project is opened, since the result holds one table.
TCliOutput RunTable(const TCliOptions& options) {
  if (options.page == "all") throw TCliError("--page all applies to the report command only");
  TSession session;
  ActivateFromProject(session, options);
  // Stays null without --solve-for, which tells TableJson to leave out its "solved" key.
  nlohmann::json solved;
  std::string solvedLine;
  // Solving needs an activated session. Main has already checked that the key is a solvable input
  // of this structure and has set the page to "normal".
  if (!options.solveFor.empty()) {
    const std::optional<double> value =
        SetSolveFor(session, SolvableSlot(options.kind, options.solveFor), options.depth);
    // Written at full precision, unlike the table's figures, which go through Rounded.
    solved[options.solveFor] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
    // The shortest text that reads back as the same double, as the JSON has it.
    char number[64] = "none";
    // to_chars writes no terminator, so one is put where it stopped; the size less 1 keeps room
    // for it. A value of 2.5 gives "2.5", and without a value the text stays "none".
    if (value) *std::to_chars(number, number + sizeof number - 1, *value).ptr = '\0';
    // In CSV the solved value goes on a line of its own ahead of the table; without --solve-for
    // this string is empty and adds nothing.
    solvedLine = "# solved " + options.solveFor + "=" + number + "\r\n";
  }
  // Taken after the solve, so the table is of the session as SetSolveFor left it.
  const TPageTable table = Table(session);
  TCliOutput output;
  output.text = options.format == "json" ? TableJson(table, options, session.Page, solved)
                                         : solvedLine + PageTableCsv(table);
  AddErrorNotes(table.notes, output);
  return output;
}

// The culvert's design-page session of the project, for the capacity and size commands.
void ActivateCulvert(TSession& session, const TCliOptions& options, const std::string& command) {
  // Checked before the project is opened, so a channel gets this sentence even when the file does
  // not exist.
  if (IsChannel(options.kind))
    throw TCliError(command + " applies to pipe and box culverts only");
  ActivateFromProject(session, options);
}

// The session must outlive s, which refers to its record and is used until the output is built.
TCliOutput RunCapacity(const TCliOptions& options) {
  TSession session;
  ActivateCulvert(session, options, "capacity");
  const TStructure& s = session.Record;
  const TCulvertCapacity capacity =
      OrCliError("the capacity cannot be computed: ", [&] { return SessionCapacity(session); });
  TCliOutput output;
  const TDesignRow& row = capacity.Check.Row;
  if (options.format == "json") {
    nlohmann::json j = JsonHead(options);
    // A null here means that no flow was found; the "reason" key below then says why.
    j["capacity"] = capacity.Flow ? Rounded(*capacity.Flow, s.DecimalPlaces) : nullptr;
    j["limit"] = std::string(CapacityLimitText(capacity.Limit));
    j["limit_elevation"] = Rounded(capacity.LimitElevation, s.DecimalPlaces);
    // The headwater and control describe the check at the capacity flow, so they are written only
    // when there is such a flow. Readers of the JSON must test "capacity" before using them.
    if (capacity.Flow) {
      j["headwater_elevation"] = Rounded(row.HeadwaterElevation, s.DecimalPlaces);
      j["control"] = std::string(DesignControlText(row.Control));
    } else {
      j["reason"] = capacity.Unreached;
    }
    j["notes"] = capacity.Check.Notes;
    output.text = JsonText(j);
  } else {
    output.text = PageTableCsv(CapacityTable(s, capacity));
  }
  AddErrorNotes(capacity.Check.Notes, output);
  return output;
}

// The limits come from --max-rise and --max-barrels. The candidates tried are listed in the output
// together with the one chosen.
TCliOutput RunSize(const TCliOptions& options) {
  TSession session;
  ActivateCulvert(session, options, "size");
  const TStructure& s = session.Record;
  const TCulvertSizing sizing = OrCliError(
      "the culvert cannot be sized: ", [&] { return SizeSessionCulvert(session, options.limits); });
  TCliOutput output;
  if (options.format == "json") {
    // ActivateCulvert has refused channels, so a kind other than box is treated as a pipe below.
    const bool box = session.Kind == TStructureKind::Box;
    // Sizes have decimals of their own, which depend on the units as well as on --decimals;
    // elevations and flows keep the session's decimals.
    const int sizeDecimals = SizeDecimals(s.Units, s.DecimalPlaces);
    const std::string barrels(DesignInputRecord(TDesignInput::Barrels).key);
    // The inputs a candidate sets, under their project-file keys.
    const auto size = [&](const TSizeCandidate& c) {
      // A box gets its span, rise and barrels. A pipe gets its diameter and barrels, and its
      // diameter is the value held in c.Rise.
      nlohmann::json j;
      if (box) j[std::string(InputSlot(session.Kind, box::kSpan).key)] = Rounded(c.Span, sizeDecimals);
      j[std::string(InputSlot(session.Kind, box ? box::kRise : pipe::kDiameter).key)] =
          Rounded(c.Rise, sizeDecimals);
      j[barrels] = c.Barrels;
      return j;
    };
    nlohmann::json j = JsonHead(options);
    j["design_flow"] = Rounded(sizing.Design.Flow, s.DecimalPlaces);
    j["allowable_headwater"] = Rounded(sizing.AllowableHeadwater, s.DecimalPlaces);
    // Chosen is an index into Candidates, and is empty when none was chosen, which gives null.
    j["chosen"] = sizing.Chosen ? size(sizing.Candidates[*sizing.Chosen]) : nullptr;
    j["candidates"] = nlohmann::json::array();
    for (const TSizeCandidate& c : sizing.Candidates) {
      // Starts from the same keys and rounding as "chosen", so a reader can find the chosen size
      // again in the list.
      nlohmann::json candidate = size(c);
      // A candidate whose row was not computed has no headwater or control to show: both become
      // null, while "passes" is still written.
      candidate["headwater_elevation"] =
          c.Row.Computed ? Rounded(c.Row.HeadwaterElevation, s.DecimalPlaces) : nullptr;
      candidate["control"] =
          c.Row.Computed ? nlohmann::json(std::string(DesignControlText(c.Row.Control))) : nullptr;
      candidate["passes"] = c.Passes;
      j["candidates"].push_back(candidate);
    }
    j["notes"] = sizing.Notes;
    output.text = JsonText(j);
  } else {
    output.text = PageTableCsv(SizingTable(s, session.Kind, sizing));
  }
  AddErrorNotes(sizing.Notes, output);
  return output;
}

// The project would be replaced by its own report or table. The same file may have many
// names (links, "./", another mount), so the file itself is compared.
void RefuseOutputOntoProject(const std::string& projectPath, const std::string& outputPath) {
  struct stat project {}, output {};
  // Nothing to refuse when the output is standard output or does not exist yet. A project that
  // cannot be examined is passed over here and reported when it is opened.
  if (outputPath.empty() || stat(projectPath.c_str(), &project) != 0 ||
      stat(outputPath.c_str(), &output) != 0)
    return;
  // Inode numbers repeat between file systems, so the device must match as well.
  if (project.st_dev == output.st_dev && project.st_ino == output.st_ino)
    throw TCliError("the output file \"" + outputPath + "\" is the project file itself");
}

// To standard output, or to the file only once the text is complete.
void Emit(const std::string& text, const std::string& output) {
  // The flush comes before the test, because a full disk or closed pipe may show only when the
  // buffered text is really written.
  if (output.empty()) {
    std::cout << text << std::flush;
    if (!std::cout) throw TCliError("cannot write to standard output");
    return;
  }
  OrCliError("cannot write output file: ", [&] { WriteFileAtomically(output, text); });
}

// The parser keeps references to these variables and fills them during parse, so they must live
// until then. Structure and units arrive as words, which Main converts afterwards.
void AddCommonOptions(CLI::App& command, TCliOptions& options, std::string& structure,
                      std::string& units) {
  command.add_option("PROJECT", options.project, "project file (.ZVR)")->required();
  command.add_option("--structure,-s", structure, "structure whose section is read")
      ->required()
      ->check(CLI::IsMember(kStructureNames));
  command
      .add_option("--units", units, "unit system of the results (default english); the section's "
                                    "own units are converted on reading")
      ->check(CLI::IsMember({"english", "metric"}));
  command.add_option("--decimals", options.decimals, "decimal places, 2 or 3 (default 2)")
      ->check(CLI::IsMember({2, 3}));
  command.add_option("-o,--output", options.output,
                     "write to FILE instead of standard output (replaced only when complete)");
}

// zvr-cli batch: every site of an inventory on the design page, one output row per site
// and flow, streamed in input order.
struct TBatchCliOptions {
  std::string inventory;  // "-" standard input
  std::string output;     // "" standard output
  std::string format = "csv";
  std::string units = "english";
  int decimals = 2;
  // The option accepts 1 to 1024, so 0 can only mean that --jobs was not given.
  int threads = 0;  // 0: one per core
};

void AddBatchCommand(CLI::App& command, TBatchCliOptions& options) {
  command.add_option("SITES", options.inventory, "inventory of sites (CSV; - standard input)")
      ->required();
  command.add_option("--format", options.format, "csv (default) or jsonl, one JSON object a line")
      ->check(CLI::IsMember({"csv", "jsonl"}));
  command.add_option("--units", options.units, "unit system of the results (default english)")
      ->check(CLI::IsMember({"english", "metric"}));
  command.add_option("--decimals", options.decimals, "decimal places, 2 or 3 (default 2)")
      ->check(CLI::IsMember({2, 3}));
  command.add_option("-j,--jobs", options.threads, "sites computed at once (default: the cores)")
      ->check(CLI::Range(1, 1024));
  command.add_option("-o,--output", options.output,
                     "write to FILE instead of standard output (replaced only when complete)");
  command.footer(
      "Exit status: 0 every site computed; 3 some sites failed: each has an error row, the\n"
      "others ran on; 1 the inventory could not be read or the output not written.");
}

// Gives one line for each row, then one for the site's error if it has one. A site with neither
// gives an empty text.
std::string BatchJsonText(const TSiteResult& result, const TBatchHeadings& headings) {
  std::string text;
  // The ordered type keeps keys as they were added, so "Site" comes first and the columns follow
  // in heading order.
  const auto add = [&](const nlohmann::ordered_json& j) {
    // An indent of -1 puts the whole object on one line, as the format of one object a line
    // requires.
    text += j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  };
  for (const TSiteRow& row : result.Rows) {
    nlohmann::ordered_json j;
    j["Site"] = result.Site;
    for (std::size_t i = 0; i < kBatchColumns; ++i) {
      // A text in the row takes precedence over the number; a number that is not finite becomes
      // null. The rounded value is passed on as a plain double because the two JSON types are
      // distinct.
      const nlohmann::json shown = Rounded(row.Values[i], headings.Decimals[i]);
      j[headings.Names[i]] = !row.Texts[i].empty() ? nlohmann::ordered_json(row.Texts[i])
                             : shown.is_null()     ? nlohmann::ordered_json()
                                                   : nlohmann::ordered_json(shown.get<double>());
    }
    add(j);
  }
  if (!result.Error.empty()) add({{"Site", result.Site}, {"Error", result.Error}});
  return text;
}

// The output: standard output, or a new file beside FILE renamed over it at the end.
// The batch's rows, gathered into blocks: to standard output, or into the output file by
// the rules of every file zvr-cli writes, put in place whole when the run ends.
struct TBatchOutput {
  std::string target;
  // Empty when writing to standard output; Flush and Finish choose the destination by this.
  std::optional<TFileReplacement> file;
  std::string pending;
  static constexpr std::size_t kBlock = 1 << 16;
  // Must come before the first Write, since a block flushed without a file goes to standard
  // output.
  void Open(const std::string& path) {
    if (path.empty()) return;
    target = path;
    OrCliError(Place(), [&] { file.emplace(path); });
  }
  // Texts are not split, so a block may be larger than kBlock: 65000 bytes pending and 1000 more
  // make 66000, which passes 65536 and is written in one piece.
  void Write(const std::string& text) {
    pending += text;
    if (pending.size() >= kBlock) Flush();
  }
  // Must be called once at the end: it writes the last, partly filled block, and only then commits
  // the file, so that the file is complete when it is put in place.
  void Finish() {
    Flush();
    // fwrite may only have filled a buffer, so for standard output a late write error appears at
    // fflush.
    if (file) {
      OrCliError(Place(), [&] { file->Commit(); });
    } else if (std::fflush(stdout) != 0) {
      throw TCliError("cannot write to standard output");
    }
  }

 private:
  std::string Place() const { return "cannot write output file \"" + target + "\": "; }
  // With nothing pending, fwrite writes 0 bytes of 0, which counts as success.
  void Flush() {
    if (file) {
      OrCliError(Place(), [&] { file->Write(pending); });
    } else if (std::fwrite(pending.data(), 1, pending.size(), stdout) != pending.size()) {
      throw TCliError("cannot write to standard output");
    }
    pending.clear();
  }
};

int RunBatchCommand(const TBatchCliOptions& options) {
  const bool fromInput = options.inventory == "-";
  // Naming standard input by a path lets it go through the same stat and stream as a file.
  const std::string path = fromInput ? "/dev/stdin" : options.inventory;
  struct stat info {};
  // A folder may open as a stream and fail only on reading, so it is refused here. info starts
  // zeroed, so after a failed stat it does not look like a folder and errno supplies the cause.
  if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
    throw TCliError("cannot read inventory \"" + options.inventory + "\": " +
                    (S_ISDIR(info.st_mode) ? std::string("it is a folder") : std::strerror(errno)));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TCliError("cannot read inventory \"" + options.inventory + "\": " + std::strerror(errno));
  if (!fromInput) RefuseOutputOntoProject(options.inventory, options.output);

  TBatchOptions run;
  run.Units = UnitSystem(options.units == "metric");
  run.Decimals = options.decimals;
  // hardware_concurrency may give 0 when the number of cores is unknown, so at least one thread is
  // asked for.
  run.Threads = options.threads > 0 ? options.threads
                                    : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // For "a/b/sites.csv" this is "a/b"; a bare file name gives an empty string. Standard input has
  // no folder, so the default is kept.
  if (!fromInput) run.Folder = std::filesystem::path(options.inventory).parent_path().string();
  TCsvReader reader{in};
  // Reads the heading from the same reader that RunBatch goes on with, so this must come first and
  // only once.
  const TBatchColumns columns = OrCliError("inventory \"" + options.inventory + "\": ",
                                           [&] { return ReadBatchHeader(reader); });
  const TBatchHeadings headings = BatchHeadings(run);
  const bool json = options.format == "jsonl";
  // Opened only after the heading has been understood, so an unusable inventory leaves the output
  // file alone.
  TBatchOutput output;
  output.Open(options.output);
  // JSON lines carry the column names in every object and need no heading.
  if (!json) output.Write(BatchCsvHeader(headings));

  // The bar only for a person watching: a terminal on standard error.
  const bool progress = isatty(STDERR_FILENO) == 1;
  // A pipe has no known size, so -1 stands for an unknown total; the same -1 is passed on as the
  // share done, also for an empty file.
  const double size = S_ISREG(info.st_mode) ? static_cast<double>(info.st_size) : -1;
  const auto start = std::chrono::steady_clock::now();
  auto shown = start;
  std::int64_t sites = 0, failed = 0;
  // Redraws at most once every 100 ms, except for the last call, which is drawn in any case so
  // that the final counts stay on the screen.
  const auto show = [&](bool last) {
    const auto now = std::chrono::steady_clock::now();
    if (!last && now - shown < std::chrono::milliseconds(100)) return;
    shown = now;
    const double seconds = std::chrono::duration<double>(now - start).count();
    // The carriage return goes back to the start of the line, and the escape sequence clears what
    // is left of a longer earlier text. Only the last call ends the line.
    std::cerr << "\r" << BatchProgressText(sites, size > 0 ? static_cast<double>(reader.Consumed) / size : -1, seconds)
              << "\x1b[K" << (last ? "\n" : "") << std::flush;
  };
  TBatchSinks sinks;
  // Only reads what it captures; writing and counting are left to Emit.
  sinks.Format = [&](const TSiteResult& result) {
    return json ? BatchJsonText(result, headings) : BatchCsvText(result, headings);
  };
  // Changes the output, the counters and the progress line without a lock, so its calls must come
  // one at a time.
  sinks.Emit = [&](const TSiteResult& result, const std::string& text) {
    output.Write(text);
    ++sites;
    if (!result.Error.empty()) ++failed;
    // Clears the progress line first, so that a warning does not run into it.
    if (progress && !result.Warnings.empty()) std::cerr << "\r\x1b[K";
    for (const std::string& line : result.Warnings) std::cerr << "zvr-cli: warning: " << line << "\n";
    if (progress) show(false);
  };
  RunBatch(reader, columns, run, sinks);
  // Before the status is chosen, so a failure to complete the output throws and gives 1, whatever
  // the sites gave.
  output.Finish();
  if (progress) show(true);
  if (failed == 0) return kExitDone;
  std::cerr << "zvr-cli: " << failed << " of " << sites << " sites failed; their error rows say why\n";
  return kExitComputedWithErrors;
}

int Main(int argc, char** argv) {
  CLI::App app{
      "zvr-cli: reports and result tables of the hydraulics calculator, from project files.\n"
      "The structure's section is read as the program reads it on activation, its page is\n"
      "computed, and the report or table is written exactly as the program makes it."};
  // Exactly one subcommand must be given, which is why the subcommands can share one options
  // object.
  app.require_subcommand(1);
  app.footer(kExitStatusText);
  app.set_version_flag("--version", "zvr-cli " + std::string(kProgramVersion));
  TCliOptions options;
  std::string structure, units = "english";

  CLI::App* report = app.add_subcommand(
      "report", "write the 80-column report of a page (channels) or the culvert report");
  AddCommonOptions(*report, options, structure, units);
  // The report takes "all" in addition to the pages that the table accepts.
  std::vector<std::string> pagesOrAll = kPageNames;
  pagesOrAll.push_back("all");
  pagesOrAll.push_back(kDesignPageName);
  report
      ->add_option("--page", options.page,
                   "channel page: critical, normal, rating, profile or all; design: the design "
                   "check of a pipe or box culvert (default: the page saved in the project)")
      ->check(CLI::IsMember(pagesOrAll));

  CLI::App* table = app.add_subcommand(
      "table", "write the result table of the computed page, with headings, outputs and notes");
  AddCommonOptions(*table, options, structure, units);
  std::vector<std::string> tablePages = kPageNames;
  tablePages.push_back(kDesignPageName);
  table
      ->add_option("--page", options.page,
                   "channel page: critical, normal, rating or profile; design: the design "
                   "check of a pipe or box culvert (default: the page saved in the project)")
      ->check(CLI::IsMember(tablePages));
  table->add_option("--format", options.format, "csv (default) or json")
      ->check(CLI::IsMember({"csv", "json"}));
  // The keys of both channel kinds, each once. The parser cannot tie this list to --structure, so
  // Main checks the key against the actual kind after parsing.
  std::vector<std::string> solvable;
  for (TStructureKind kind : {TStructureKind::Trapezoidal, TStructureKind::Circular})
    for (int slot : SolvableSlots(kind))
      if (const std::string key(InputSlot(kind, slot).key);
          std::find(solvable.begin(), solvable.end(), key) == solvable.end())
        solvable.push_back(key);
  CLI::Option* solveFor =
      table
          ->add_option("--solve-for", options.solveFor,
                       "channels: the input the normal-depth page solves for, by its project key")
          ->check(CLI::IsMember(solvable));
  CLI::Option* depth =
      table
          ->add_option("--depth", options.depth,
                       "the normal depth to solve for, in the units of the results")
          ->check(CLI::PositiveNumber);
  // Each option requires the other, so giving only one of them is an error of the command line.
  solveFor->needs(depth);
  depth->needs(solveFor);

  CLI::App* capacity = app.add_subcommand(
      "capacity", "write the total flow at which a culvert's headwater reaches its allowable "
                  "headwater or its road crest, whichever comes first");
  AddCommonOptions(*capacity, options, structure, units);
  capacity->add_option("--format", options.format, "csv (default) or json")
      ->check(CLI::IsMember({"csv", "json"}));

  CLI::App* size = app.add_subcommand(
      "size", "write the smallest standard size of a culvert that passes its design flow with "
              "a headwater at or below the allowable one, and the sizes tried");
  AddCommonOptions(*size, options, structure, units);
  size->add_option("--max-rise", options.limits.MaxRise,
                   "largest diameter or box rise to try, ft or m as --units (default: all)")
      ->check(CLI::PositiveNumber);
  size->add_option("--max-barrels", options.limits.MaxBarrels,
                   "try 1 to N barrels (default: the project's number of barrels only)")
      ->check(CLI::Range(1, kMaxBarrels));
  size->add_option("--format", options.format, "csv (default) or json")
      ->check(CLI::IsMember({"csv", "json"}));

  TBatchCliOptions batchOptions;
  CLI::App* batch = app.add_subcommand(
      "batch", "compute the design page of every site of an inventory (CSV): one row per site "
               "and flow");
  AddBatchCommand(*batch, batchOptions);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Requests for help and the version also arrive as a ParseError; exit prints what is needed
    // and returns 0 for them, and the parser's own status for a real error.
    return app.exit(error);
  }
  // Handled before the lines below, because batch has no --structure and the name would be empty,
  // with index -1.
  if (batch->parsed()) {
    try {
      SetErrorPresenter({});  // the sites' faults are in their error rows
      return RunBatchCommand(batchOptions);
    } catch (const std::exception& error) {
      std::cerr << "zvr-cli: " << error.what() << "\n";
      return kExitFailed;
    }
  }
  // The option is required and checked against the same list, so the index is valid here: "box"
  // gives 2, the third kind.
  options.kind = static_cast<TStructureKind>(IndexIn(kStructureNames, structure));
  options.metric = units == "metric";
  // The checks that depend on both the structure and another option are made here, since the
  // parser tests each option's words by themselves. They throw, so they end with status 1 and not
  // with a parser status.
  try {
    if (IsChannel(options.kind) && options.page == kDesignPageName)
      throw TCliError("--page design applies to pipe and box culverts only; a channel has no "
                      "design page");
    if (!IsChannel(options.kind) && !options.page.empty() && options.page != "all" &&
        options.page != kDesignPageName)
      throw TCliError("--page " + options.page + " applies to channels only; a culvert has one page");
    if (!options.solveFor.empty()) {
      if (!IsChannel(options.kind))
        throw TCliError("--solve-for applies to channels only; a culvert has no normal-depth page");
      // A slot of 0 means that this kind of channel does not solve for the key, although the other
      // kind may.
      if (SolvableSlot(options.kind, options.solveFor) == 0)
        throw TCliError("--solve-for " + options.solveFor + " is not an input the " + structure +
                        " normal-depth page solves for");
      if (!options.page.empty() && options.page != "normal")
        throw TCliError("--solve-for solves on the normal page; --page " + options.page +
                        " is another page");
      // Makes ActivateFromProject switch to the normal page even when the project was saved on
      // another one.
      options.page = "normal";
    }
    SetErrorPresenter({});  // every failure reaches Main with its cause
    // Done before any computing, so a command that would replace its own project ends at once.
    RefuseOutputOntoProject(options.project, options.output);
    // Batch has already returned and one subcommand is certain, so the last case can only be the
    // table command.
    const TCliOutput output = report->parsed()     ? RunReport(options)
                              : capacity->parsed() ? RunCapacity(options)
                              : size->parsed()     ? RunSize(options)
                                                   : RunTable(options);
    // Written before the notes are looked at: output with error notes is still delivered, and a
    // failed write gives status 1 instead of 3.
    Emit(output.text, options.output);
    if (output.errorNotes.empty()) return kExitDone;
    std::cerr << "zvr-cli: computed with errors:\n";
    for (const std::string& note : output.errorNotes) std::cerr << note << "\n";
    return kExitComputedWithErrors;
  } catch (const std::exception& error) {
    std::cerr << "zvr-cli: " << error.what() << "\n";
    return kExitFailed;
  }
}

}  // namespace
}  // namespace zvr

int main(int argc, char** argv) { return zvr::Main(argc, argv); }
