// zvr-cli batch as a user runs it: the sites' rows against the design table of each site,
// one thread and several, CSV and JSON lines, hostile rows and files, and a million rows
// in flat memory.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "foundation/csv.h"
#include "support/fixture.h"
#include "support/inventory.h"

namespace zvr::test {
namespace {

using TRecords = std::vector<std::vector<std::string>>;

TRecords CsvRecords(const std::string& text) {
  std::istringstream in(text);
  TCsvReader reader{in};
  TRecords records;
  std::vector<std::string> fields;
  std::string fault;
  for (TCsvRead read; (read = ReadCsvRecord(reader, fields, fault)) != TCsvRead::End;) {
    EXPECT_EQ(read, TCsvRead::Record) << fault;
    records.push_back(fields);
  }
  return records;
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back().push_back(c);
  }
  return fields;
}

struct TRun {
  int status = -1;
  std::string out, err;
  long peakKb = 0;  // the program's largest resident size
};

class BatchTest : public CoreTest {
 protected:
  // zvr-cli with its arguments, standard output and error to files; run under timeout so
  // that no run can hang the suite. before and after wrap the program's command line.
  TRun Run(const std::string& arguments, const std::string& before = "",
           const std::string& after = "") {
    const std::string command = "exec " + before + "timeout 120 " + std::string(ZVR_CLI) + " " +
                                arguments + after + " >" + Path("out") + " 2>" + Path("err");
    TRun run;
    const pid_t pid = fork();
    if (pid == 0) {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int raw = 0;
    rusage usage{};
    wait4(pid, &raw, 0, &usage);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.peakKb = usage.ru_maxrss;
    run.out = ReadAll(Path("out"));
    run.err = ReadAll(Path("err"));
    return run;
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
};

// The design table's cells of the batch columns, by heading without the unit.
std::vector<std::vector<std::string>> DesignCells(const TRecords& table) {
  const std::vector<std::string> names = {"Total Flow", "HW Elevation", "Headwater", "Control",
                                          "Check"};
  std::vector<std::size_t> at;
  for (const std::string& name : names)
    for (std::size_t c = 0; c < table[0].size(); ++c)
      if (table[0][c] == name || table[0][c].starts_with(name + " (")) at.push_back(c);
  EXPECT_EQ(at.size(), names.size());
  std::vector<std::vector<std::string>> rows;
  // The rows end at the blank line before the notes.
  for (std::size_t r = 1; r < table.size() && table[r].size() > 1; ++r) {
    std::vector<std::string> row;
    for (std::size_t c : at) row.push_back(table[r][c]);
    rows.push_back(row);
  }
  return rows;
}

TEST_F(BatchTest, EachSiteHasTheRowsOfItsDesignTableOnOneThreadAndOnSeveral) {
  const std::vector<std::string> header = Split(kInventoryHeader);
  std::string inventory = std::string(kInventoryHeader) + ",Project\r\n";
  std::vector<std::string> sites, projects;
  // Generated sites, each also saved as its own project for the table command.
  for (std::int64_t i = 0; i < 23; ++i) {
    const std::vector<std::string> row = Split(InventoryRow(i * 7));
    std::string project = "[PipeCulvert]\r\n";
    for (std::size_t c = 2; c < row.size(); ++c)
      if (!row[c].empty()) project += header[c] + "=" + row[c] + "\r\n";
    sites.push_back(row[0]);
    projects.push_back(Write(row[0] + ".ZVR", project));
    inventory += InventoryRow(i * 7) + ",\r\n";
  }
  // A project with a cell over its key, and a box culvert's project taken as it is.
  std::string example = ReadAll(std::string(ZVR_EXAMPLES) + "/pipe-road-crossing.ZVR");
  example.insert(example.find("Computation.Method"), "Design.Barrels=3\r\n");
  sites.push_back("OVER");
  projects.push_back(Write("over.ZVR", example));
  inventory += "OVER,," + std::string(header.size() - 6, ',') + "3,,,," +
               std::string(ZVR_EXAMPLES) + "/pipe-road-crossing.ZVR\r\n";
  sites.push_back("BOX");
  projects.push_back(std::string(ZVR_EXAMPLES) + "/box-creek-crossing.ZVR");
  inventory += "BOX,box" + std::string(header.size() - 1, ',') + projects.back() + "\r\n";
  const std::string path = Write("sites.csv", inventory);

  for (const std::string units : {"--units english", "--units metric --decimals 3"}) {
    const TRun one = Run("batch " + path + " -j 1 " + units);
    ASSERT_EQ(one.status, 0) << one.err;
    const TRun four = Run("batch " + path + " -j 4 " + units);
    EXPECT_EQ(four.out, one.out);
    const TRecords batch = CsvRecords(one.out);
    std::map<std::string, std::vector<std::vector<std::string>>> bySite;
    for (std::size_t r = 1; r < batch.size(); ++r) {
      ASSERT_EQ(batch[r].size(), 7u);
      EXPECT_EQ(batch[r][6], "") << "row " << r;
      bySite[batch[r][0]].push_back({batch[r].begin() + 1, batch[r].begin() + 6});
    }
    for (std::size_t s = 0; s < sites.size(); ++s) {
      const std::string kind = sites[s] == "BOX" ? "box" : "pipe";
      const TRun table = Run("table --page design -s " + kind + " " + projects[s] + " " + units);
      ASSERT_EQ(table.status, 0) << table.err;
      const TRecords cells = CsvRecords(table.out);
      ASSERT_EQ(batch[0], (std::vector<std::string>{"Site", cells[0][0], cells[0][3], cells[0][4],
                                                    cells[0][5], cells[0][9], "Error"}));
      EXPECT_EQ(bySite[sites[s]], DesignCells(cells)) << sites[s] << " " << units;
    }
    EXPECT_EQ(bySite["P7"].size(), 11u);
  }
}

TEST_F(BatchTest, AProgressBarOnATerminalAndNothingElsewhere) {
  WriteInventory(Path("sites.csv"), 40);
  const TRun quiet = Run("batch " + Path("sites.csv") + " -o " + Path("rows.csv"));
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  const std::string rows = ReadAll(Path("rows.csv"));
  ASSERT_GT(rows.size(), 1000u);
  // script(1) gives the program a terminal; what it shows there comes to out.
  const TRun onTerminal = Run("batch " + Path("sites.csv") + " -o " + Path("rows.csv"),
                         "script -qec \"", "\" /dev/null");
  EXPECT_EQ(onTerminal.status, 0) << onTerminal.err;
  EXPECT_NE(onTerminal.out.find("100% [########################] 40 sites, "), std::string::npos)
      << onTerminal.out;
  // However long the run took: m:ss.
  EXPECT_TRUE(std::regex_search(onTerminal.out, std::regex(" sites/s, done in [0-9]+:[0-5][0-9]")))
      << onTerminal.out;
  EXPECT_EQ(ReadAll(Path("rows.csv")), rows);  // the bar is not in the output
}

// The output file is written as every file zvr-cli writes: a link is followed and the
// file it leads to replaced with its permissions kept; a pipe is written into, not
// replaced by a file; standard output given as a name is the run's own.
TEST_F(BatchTest, TheOutputFileFollowsLinksKeepsItsModeAndWritesIntoAPipe) {
  WriteInventory(Path("sites.csv"), 3);
  const TRun plain = Run("batch " + Path("sites.csv"));
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_GT(plain.out.size(), 100u);

  Write("real.csv", "old");
  ASSERT_EQ(chmod(Path("real.csv").c_str(), 0640), 0);
  ASSERT_EQ(symlink("real.csv", Path("link.csv").c_str()), 0);
  EXPECT_EQ(Run("batch " + Path("sites.csv") + " -o " + Path("link.csv")).status, 0);
  struct stat info {};
  ASSERT_EQ(lstat(Path("link.csv").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat(Path("real.csv").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadAll(Path("real.csv")), plain.out);

  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  std::string read;
  std::thread reader([&] { read = ReadAll(Path("pipe")); });  // opens once the run does
  const TRun piped = Run("batch " + Path("sites.csv") + " -o " + Path("pipe"));
  // A run that never opened the pipe still lets the reader see its end.
  if (const int fd = open(Path("pipe").c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) close(fd);
  reader.join();
  EXPECT_EQ(piped.status, 0) << piped.err;
  ASSERT_EQ(lstat(Path("pipe").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(read, plain.out);

  const TRun named = Run("batch " + Path("sites.csv") + " -o /dev/stdout");
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out, plain.out);
}

TEST_F(BatchTest, JsonLinesHoldTheCsvRows) {
  WriteInventory(Path("sites.csv"), 6);
  Write("bad.csv", ReadAll(Path("sites.csv")) + "BAD,culvert" + std::string(17, ',') + "\r\n");
  const TRun csv = Run("batch " + Path("bad.csv") + " --units metric");
  const TRun jsonl = Run("batch " + Path("bad.csv") + " --units metric --format jsonl");
  EXPECT_EQ(jsonl.status, 3);
  const TRecords rows = CsvRecords(csv.out);
  std::istringstream lines(jsonl.out);
  std::size_t r = 1;
  for (std::string line; std::getline(lines, line); ++r) {
    ASSERT_LT(r, rows.size());
    const auto j = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(j["Site"], rows[r][0]);
    if (!rows[r][6].empty()) {
      EXPECT_EQ(j.size(), 2u);
      EXPECT_EQ(j["Error"], rows[r][6]);
      continue;
    }
    ASSERT_EQ(j.size(), 6u) << line;
    auto item = j.begin();
    for (std::size_t c = 1; c < 6; ++c) {
      ++item;
      EXPECT_EQ(item.key(), rows[0][c]);
      if (item->is_string())
        EXPECT_EQ(*item, rows[r][c]);
      else
        EXPECT_DOUBLE_EQ(item->get<double>(), std::strtod(rows[r][c].c_str(), nullptr)) << line;
    }
  }
  EXPECT_EQ(r, rows.size());
}

struct THostileRow {
  const char* name;
  std::string columns;  // after the generated header's
  std::string row;      // between two good sites, A and B
  int status;
  std::string error;    // in the bad site's error cell ("" for none)
  std::string warning;  // on standard error
  int rowsOfB = 11;     // the good site after it
};

// The rows of a site in the output, and its error cell.
std::pair<int, std::string> SiteRows(const TRecords& rows, const std::string& site) {
  std::pair<int, std::string> found;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    if (rows[r][0] != site) continue;
    if (rows[r][6].empty()) ++found.first;
    else found.second = rows[r][6];
  }
  return found;
}

TEST_F(BatchTest, AHostileRowGivesItsErrorRowAndTheOthersRunOn) {
  const std::string h = kInventoryHeader;
  const std::string good = InventoryRow(3);
  const std::string inputs = good.substr(good.find(",pipe,") + 6);  // a good site's inputs
  const std::string afterDiameter = inputs.substr(inputs.find(','));
  const auto WithBarrels = [&](const std::string& barrels) {
    std::vector<std::string> fields = Split(inputs);
    fields[13] = barrels;  // Design.Barrels, after the 13 Input keys
    std::string row;
    for (const std::string& field : fields) row += (row.empty() ? "" : ",") + field;
    return row;
  };
  const THostileRow cases[] = {
      {"text in a number", "", "X,pipe,abc" + afterDiameter, 3,
       "line 3, column \"Input.Diameter\": 'abc' is not a valid floating point value", ""},
      {"an empty input", "", "X,pipe,2,," + afterDiameter.substr(afterDiameter.find(',', 1) + 1), 3,
       "line 3, column \"Input.ChartNumber\": is empty", ""},
      {"out of its bounds: clamped and said", "", "X,pipe,-4" + afterDiameter, 0, "",
       "line 3, site \"X\", key \"Input.Diameter\": stored value -4 ft, value used"},
      {"a design value out of its bounds: clamped and said", "", "X,pipe," + WithBarrels("99"), 0,
       "", "line 3, site \"X\", key \"Design.Barrels\": stored value 99, value used 20"},
      {"a design value that does not read", "", "X,pipe," + WithBarrels("two"), 3,
       "line 3, column \"Design.Barrels\": 'two' is not a valid floating point value", ""},
      {"a channel", "", "X,trapezoidal," + inputs, 3,
       "column \"Structure\": a trapezoidal channel has no design page", ""},
      {"no structure", "", "X,," + inputs, 3, "column \"Structure\": is empty", ""},
      {"a structure that is none", "", "X,culvert," + inputs, 3,
       "column \"Structure\": \"culvert\" is neither pipe nor box", ""},
      {"too few fields", "", "X,pipe,2", 3, "line 3: the row has 3 fields, the header 19", ""},
      {"no site", "", ",pipe," + inputs, 3, "line 3, column \"Site\": is empty", ""},
      {"an input of another structure", ",Input.Rise", "X,pipe," + inputs + ",4", 3,
       "column \"Input.Rise\": is no input of a pipe culvert", ""},
      {"a unit system that is none", ",Options.UnitsOfMeasurement",
       "X,pipe," + inputs + ",Imperial", 3, "\"Imperial\" is neither English nor Metric", ""},
      {"a project that is not there", ",Project", "X," + std::string(18, ',') + "nowhere.ZVR", 3,
       "column \"Project\": cannot open project file", ""},
      {"a quote left open takes the rest", "", "\"X,pipe," + inputs, 3,
       "line 3: a quoted field is not closed before the end of the file", "", 0},
  };
  for (const THostileRow& c : cases) {
    const std::string pad(Split(c.columns).size() - 1, ',');
    const std::string text = h + c.columns + "\r\nA,pipe," + inputs + pad + "\r\n" + c.row +
                             "\r\nB,pipe," + inputs + pad + "\r\n";
    const TRun run = Run("batch " + Write("sites.csv", text) + " -j 2");
    EXPECT_EQ(run.status, c.status) << c.name << "\n" << run.err;
    const TRecords rows = CsvRecords(run.out);
    const std::string site = c.row.starts_with(",") ? "" : c.row.starts_with("\"") ? "" : "X";
    const auto [computed, error] = SiteRows(rows, site);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.empty(), c.error.empty()) << c.name;
    EXPECT_EQ(computed, c.error.empty() ? 11 : 0) << c.name;
    EXPECT_NE(run.err.find(c.warning), std::string::npos) << c.name << ": " << run.err;
    EXPECT_EQ(SiteRows(rows, "A").first, 11) << c.name;
    EXPECT_EQ(SiteRows(rows, "B").first, c.rowsOfB) << c.name;
  }
  // A row without a project gives every input: a header without one fails each row.
  const std::string noLength = h.substr(0, h.find(",Input.Length")) + h.substr(h.find(",Input.DownStream"));
  const TRun run = Run("batch " + Write("sites.csv", noLength + "\r\nA,pipe,1,2,2,0.012,0.5,100,101,5,5,10,0.5,0.1,1,,,\r\n"));
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(SiteRows(CsvRecords(run.out), "A").second.find("line 2, column \"Input.Length\": is missing"),
            std::string::npos) << run.out;
}

// A site's project that holds a design value out of its bounds, or none of its choices, is
// read as the program reads it: the value clamped or the default, and a warning each, as
// for a section value; the site computes what the values used give. (A cell out of its
// bounds is clamped the same way, one that does not read is an error row: see the hostile
// rows.)
TEST_F(BatchTest, AProjectsHostileDesignValuesAreClampedAndSaid) {
  const std::vector<std::string> header = Split(kInventoryHeader);
  const std::vector<std::string> row = Split(InventoryRow(3));
  std::string section = "[PipeCulvert]\r\n";
  for (std::size_t c = 2; c < row.size(); ++c)
    if (header[c].starts_with("Input.")) section += header[c] + "=" + row[c] + "\r\n";
  const std::string hostile =
      Write("hostile.ZVR", section + "Design.Barrels=21\r\nDesign.RoadSurface=dirt\r\n");
  const std::string used =
      Write("used.ZVR", section + "Design.Barrels=20\r\nDesign.RoadSurface=Paved\r\n");
  const TRun run =
      Run("batch " + Write("sites.csv", "Site,Project\r\nX," + hostile + "\r\nY," + used + "\r\n"));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err,
            "zvr-cli: warning: line 2, site \"X\", key \"Design.Barrels\": stored value 21, value "
            "used 20\nzvr-cli: warning: line 2, site \"X\", key \"Design.RoadSurface\": stored "
            "value dirt, value used Paved\n");
  std::map<std::string, std::vector<std::vector<std::string>>> bySite;
  const TRecords rows = CsvRecords(run.out);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r][6], "") << "row " << r;
    bySite[rows[r][0]].push_back({rows[r].begin() + 1, rows[r].end()});
  }
  EXPECT_EQ(bySite["X"].size(), 11u);
  EXPECT_EQ(bySite["X"], bySite["Y"]);
}

TEST_F(BatchTest, AFileThatIsNoInventoryIsRefusedWhole) {
  const struct {
    const char* name;
    std::string text;
    int status;
    std::string said;  // on standard error; the output then is empty
  } cases[] = {
      {"empty", "", 1, "the inventory is empty: it has no header line"},
      {"no Site column", "Structure,Input.Diameter\r\npipe,3\r\n", 1, "no column \"Site\""},
      {"no structure or project", "Site,Input.Diameter\r\nA,3\r\n", 1,
       "neither a column \"Structure\" nor a column \"Project\""},
      {"a column twice", "Site,Structure,site\r\n", 1, "names column \"site\" twice"},
      {"a quote left open", "Site,\"Structure\r\nA,pipe\r\n", 1,
       "the header cannot be read: line 1: a quoted field is not closed"},
  };
  for (const auto& c : cases) {
    const TRun run = Run("batch " + Write("sites.csv", c.text));
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << c.name << ": " << run.err;
  }
  const TRun header = Run("batch " + Write("sites.csv", "Site,Structure\r\n\r\n"));
  EXPECT_EQ(header.status, 0) << header.err;
  EXPECT_EQ(CsvRecords(header.out).size(), 1u);
  EXPECT_EQ(Run("batch " + Path("")).status, 1);  // a folder
}

TEST_F(BatchTest, AMillionRowsStreamInFlatMemory) {
  // Sites that fail at once (a channel each) with a computed one every 10,000th: the
  // reading, the window of results and the writing are what is measured.
  constexpr int kRows = 1'000'000;
  {
    std::ofstream out(Path("sites.csv"), std::ios::binary);
    out << kInventoryHeader << "\r\n";
    const std::string channel = "trapezoidal" + std::string(17, ',');
    for (int i = 0; i < kRows; ++i)
      out << (i % 10'000 == 0 ? InventoryRow(i) : "C" + std::to_string(i) + "," + channel) << "\r\n";
  }
  const TRun run = Run("batch " + Path("sites.csv") + " -j 2 -o " + Path("rows.csv"));
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find(std::to_string(kRows - 100) + " of " + std::to_string(kRows) + " sites failed"),
            std::string::npos) << run.err;
  const std::uintmax_t in = std::filesystem::file_size(Path("sites.csv"));
  const std::uintmax_t out = std::filesystem::file_size(Path("rows.csv"));
  // Either file held in memory would show: the program stays well below both.
  ASSERT_GT(in, 30u << 20);
  ASSERT_GT(out, 60u << 20);
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer holds freed memory back in its quarantine (256 MB), so the peak
  // says nothing of what the program keeps; the plain builds measure it.
  (void)run.peakKb;
#else
  EXPECT_LT(run.peakKb * 1024L, 24L << 20) << "peak " << run.peakKb << " kB";
#endif
  std::ifstream rows(Path("rows.csv"), std::ios::binary);
  std::string line;
  std::getline(rows, line);
  std::getline(rows, line);
  EXPECT_EQ(line.substr(0, 5), "\"P0\",");
}

}  // namespace
}  // namespace zvr::test
