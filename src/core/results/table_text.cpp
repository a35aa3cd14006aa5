// A page's results as text: the table a window shows, for zvr-cli and the clipboard.
#include "results/table_text.h"

#include <algorithm>

#include "foundation/structure_layout.h"
#include "inputs/structure_kinds.h"
#include "foundation/text.h"
#include "foundation/units.h"

namespace zvr {

namespace {
std::string WithUnit(const std::string& caption, const std::string& unit, TUnitSystem units) {
  if (unit.empty()) return caption;
  return caption + " (" + ConvertUnitLabel(unit, IsMetric(units)) + ")";
}

std::string CsvField(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}
}  // namespace

const std::string* CellText(const TPageTable& t, std::size_t r, std::size_t c) {
  if (r >= t.texts.size() || c >= t.texts[r].size() || t.texts[r][c].empty()) return nullptr;
  return &t.texts[r][c];
}

// Its panels become the outputs and, on a page without a table, the columns of one row.

TPageTable CollectPageTable(const TStructure& s, TStructureKind kind, int page) {
  const int dp = s.DecimalPlaces;
  const TStructureLayout& layout = StructureLayout(kind);
  TPageTable t;
  t.notes = s.ComputationNotes;
  const TTableLayout* table = layout.TableOf(page);
  std::vector<double> row;
  for (const TPanelLayout& panel : layout.panels) {
    if (panel.page != page) continue;
    const TOutputField& out = s.Outputs[static_cast<std::size_t>(panel.outputSlot)];
    std::string caption(panel.caption);
    if (!caption.empty() && caption.back() == ':') caption.pop_back();
    caption = WithUnit(caption, out.UnitLabel, s.Units);
    const int decimals = DecimalsFor(panel.decimals, dp);
    const double value = panel.column > 0 ? s.Table[static_cast<std::size_t>(panel.column)][1]
                                          : out.Value;
    const bool result = PanelHasResult(panel, s);
    if (table == nullptr) {
      t.columns.push_back({caption, decimals});
      row.push_back(value);
    }
    t.outputs.push_back({panel.outputSlot, caption,
                         result ? std::optional<double>(value) : std::nullopt, decimals,
                         out.Note});
  }
  if (table == nullptr) {
    if (s.FilledRows >= 1) t.rows.push_back(row);
    return t;
  }
  for (std::size_t c = 1; c <= kTableColumns; ++c)
    t.columns.push_back({s.TableHeaders[c], DecimalsFor(table->decimals[c - 1], dp)});
  const int rows = FilledTableRows(*table, s);
  for (int r = 1; r <= rows; ++r) {
    std::vector<double> cells;
    for (std::size_t c = 1; c <= kTableColumns; ++c)
      cells.push_back(s.Table[c][static_cast<std::size_t>(r)]);
    t.rows.push_back(cells);
  }
  return t;
}

std::string PageTableCsv(const TPageTable& t) {
  std::string out;
  for (std::size_t c = 0; c < t.columns.size(); ++c) {
    if (c > 0) out += ',';
    out += CsvField(t.columns[c].heading);
  }
  out += "\r\n";
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    const auto& row = t.rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += ',';
      const std::string* text = CellText(t, r, c);
      out += text ? CsvField(*text) : FormatFixed(row[c], t.columns[c].decimals);
    }
    out += "\r\n";
  }
  if (!t.outputs.empty()) {
    out += "\r\n\"Output\",\"Value\",\"Note\"\r\n";
    for (const auto& o : t.outputs)
      out += CsvField(o.caption) + "," + (o.value ? FormatFixed(*o.value, o.decimals) : "") +
             "," + CsvField(o.note) + "\r\n";
  }
  if (!t.notes.empty()) {
    out += "\r\n\"Computation Notes\"\r\n";
    for (const auto& note : t.notes) out += CsvField(note) + "\r\n";
  }
  return out;
}

std::string PageTableTabbed(const TPageTable& t) {
  std::string out;
  for (std::size_t c = 0; c < t.columns.size(); ++c) {
    if (c > 0) out += '\t';
    out += t.columns[c].heading;
  }
  out += '\n';
  for (std::size_t r = 0; r < t.rows.size(); ++r) {
    const auto& row = t.rows[r];
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += '\t';
      const std::string* text = CellText(t, r, c);
      out += text ? *text : FormatFixed(row[c], t.columns[c].decimals);
    }
    out += '\n';
  }
  return out;
}

namespace {
// The words of text, split at blanks.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  SplitText(text, ' ', words, true);
  std::erase(words, std::string());
  return words;
}

// Words joined greedily into lines of at most width characters (a longer word alone).
std::vector<std::string> Wrapped(const std::vector<std::string>& words, std::size_t width) {
  std::vector<std::string> lines;
  for (const std::string& word : words) {
    if (!lines.empty() && TextLength(lines.back()) + 1 + TextLength(word) <= width)
      lines.back() += ' ' + word;
    else
      lines.push_back(word);
  }
  return lines;
}
}  // namespace

std::vector<std::string> PageTableLines(const TPageTable& t) {
  constexpr std::size_t kGap = 2;  // blanks between two columns
  const std::size_t columns = t.columns.size();
  std::vector<std::vector<std::string>> cells(t.rows.size());
  std::vector<std::size_t> widths(columns, 0);
  for (std::size_t c = 0; c < columns; ++c)
    for (const std::string& word : Words(t.columns[c].heading))
      widths[c] = std::max(widths[c], TextLength(word));
  for (std::size_t r = 0; r < t.rows.size(); ++r)
    for (std::size_t c = 0; c < columns && c < t.rows[r].size(); ++c) {
      const std::string* text = CellText(t, r, c);
      cells[r].push_back(text ? *text : FormatNumber(t.rows[r][c], t.columns[c].decimals));
      widths[c] = std::max(widths[c], TextLength(cells[r].back()));
    }
  std::vector<std::vector<std::string>> headings;
  std::size_t depth = 0;
  for (std::size_t c = 0; c < columns; ++c) {
    headings.push_back(Wrapped(Words(t.columns[c].heading), widths[c]));
    depth = std::max(depth, headings.back().size());
  }
  const auto line = [&](const auto& text) {
    std::string out;
    for (std::size_t c = 0; c < columns; ++c)
      out += PadLeft(text(c), ' ', widths[c] + (c > 0 ? kGap : 0));
    return out;
  };
  std::vector<std::string> lines;
  for (std::size_t l = 0; l < depth; ++l)
    lines.push_back(line([&](std::size_t c) {
      const std::size_t blank = depth - headings[c].size();  // lines above a short heading
      return l < blank ? std::string() : headings[c][l - blank];
    }));
  lines.push_back(std::string(TextLength(lines.empty() ? std::string() : lines.front()), '-'));
  for (const std::vector<std::string>& row : cells)
    lines.push_back(line([&](std::size_t c) { return c < row.size() ? row[c] : std::string(); }));
  return lines;
}

}  // namespace zvr
