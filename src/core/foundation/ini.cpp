// INI text files: parsing that keeps every byte, lookup and in-place writing.
#include "foundation/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "foundation/errors.h"
#include "foundation/files.h"
#include "foundation/text.h"

namespace zvr {

namespace {

// Blanks and tabs only: a value keeps any other character.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The name of a section line "[name]", or nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = TrimBlanks(line);
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const auto close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return TrimBlanks(line.substr(1, close - 1));
}

// Key and value of a "key=value" line; comment lines and lines without "=" give nothing.
std::optional<std::pair<std::string_view, std::string_view>> KeyValue(std::string_view line) {
  const std::string_view trimmed = TrimBlanks(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return std::nullopt;
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return std::pair{TrimBlanks(line.substr(0, equals)), TrimBlanks(line.substr(equals + 1))};
}

// Lines [first, last) of the first section of that name: first is the line after the
// header. Nothing when the section is missing.
std::optional<std::pair<std::size_t, std::size_t>> SectionRange(const TIniFile& ini,
                                                                std::string_view section) {
  const std::size_t n = ini.Lines.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto name = SectionName(ini.Lines[i].Text);
    if (!name || !SameText(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < n && !SectionName(ini.Lines[end].Text)) ++end;
    return std::pair{i + 1, end};
  }
  return std::nullopt;
}

void CheckSingleLine(std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos)
    throw ZvrError("A line end cannot be written into an INI value (" + QuotedValue(text) + ")");
}

std::string KeyLine(std::string_view key, std::string_view value) {
  std::string line(key);
  line.append(1, '=').append(value);
  return line;
}

// Inserts a line before position, making sure the line before it is ended.
void InsertLine(TIniFile& ini, std::size_t position, std::string text) {
  if (position > 0 && ini.Lines[position - 1].End.empty()) ini.Lines[position - 1].End = ini.LineEnd;
  ini.Lines.insert(ini.Lines.begin() + static_cast<std::ptrdiff_t>(position),
                   TIniLine{std::move(text), ini.LineEnd});
}

bool ParseInteger(std::string_view text, int& value) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty() || text.front() == '-' || text.front() == '+') return false;
  long long magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  const long long signedValue = negative ? -magnitude : magnitude;
  if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
    return false;
  value = static_cast<int>(signedValue);
  return true;
}

std::string TooLarge(const std::string& path) {
  return path + " is larger than " + std::to_string(kLargestIniFile >> 20) + " MB";
}

}  // namespace

TIniFile ParseIni(std::string_view text) {
  TIniFile ini;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Every leading mark: a text written back must never begin with one.
  while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  bool endFound = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = start;
    while (stop < text.size() && text[stop] != '\r' && text[stop] != '\n') ++stop;
    std::size_t next = stop;
    if (next < text.size() && text[next] == '\r') ++next;
    if (next < text.size() && text[next] == '\n') ++next;
    TIniLine line{std::string(text.substr(start, stop - start)),
                  std::string(text.substr(stop, next - stop))};
    if (!endFound && !line.End.empty()) {
      ini.LineEnd = line.End;
      endFound = true;
    }
    ini.Lines.push_back(std::move(line));
    start = next;
  }
  return ini;
}

std::string IniText(const TIniFile& ini) {
  std::string text;
  for (const auto& line : ini.Lines) {
    text += line.Text;
    text += line.End;
  }
  return text;
}

std::string IniTextRefusal(const TIniFile& ini) {
  bool iniLine = false, blank = true;
  for (const auto& line : ini.Lines) {
    if (line.Text.find('\0') != std::string::npos)
      return "it holds NUL bytes, as binary data and UTF-16 text do";
    const auto section = SectionName(line.Text);
    const auto key = KeyValue(line.Text);
    iniLine = iniLine || (section && !section->empty()) || (key && !key->first.empty());
    blank = blank && TrimBlanks(line.Text).empty();
  }
  return iniLine || blank ? "" : "it has no [section] line and no key=value line";
}

std::string IniFileRefusal(const std::string& path) {
  const std::string kind = NonRegularKind(path);
  if (!kind.empty()) return path + " is " + kind + ", not a file";
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > kLargestIniFile)
    return TooLarge(path);
  return "";
}

TIniFile LoadIniFile(const std::string& path) {
  // A device is refused before it is opened: opening one may do something.
  if (const std::string refusal = IniFileRefusal(path); !refusal.empty()) throw ZvrError(refusal);
  // Without blocking, so that a pipe put in the file's place is refused, not waited on.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return TIniFile{};
    throw ZvrError(std::string(std::strerror(errno)) + " (" + path + ")");
  }
  struct TCloser {
    int fd;
    ~TCloser() { close(fd); }
  } closer{fd};
  struct stat info {};
  if (fstat(fd, &info) != 0) throw ZvrError(std::string(std::strerror(errno)) + " (" + path + ")");
  if (!S_ISREG(info.st_mode)) throw ZvrError(path + " is no regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > kLargestIniFile) throw ZvrError(TooLarge(path));
  std::string text;
  char block[65536];
  while (true) {
    const ssize_t n = read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ZvrError(std::string(std::strerror(errno)) + " (" + path + ")");
    if (n == 0) break;
    text.append(block, static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (text.size() > kLargestIniFile) throw ZvrError(TooLarge(path));
  }
  return ParseIni(text);
}

void SaveIniFile(const TIniFile& ini, const std::string& path) {
  WriteFileAtomically(path, IniText(ini));
}

void UpdateIniFile(const std::string& path, const std::function<void(TIniFile&)>& change) {
  WithFileLock(path, [&] {
    TIniFile ini = LoadIniFile(path);
    change(ini);
    SaveIniFile(ini, path);
  });
}

bool IniSectionExists(const TIniFile& ini, std::string_view section) {
  return SectionRange(ini, section).has_value();
}

std::vector<TIniSection> ReadIniSections(const TIniFile& ini) {
  std::vector<TIniSection> sections;
  std::set<std::string> seen;  // lower-case names
  bool reading = false;  // in the first section of its name: its keys go to the last entry
  for (const auto& line : ini.Lines) {
    if (const auto name = SectionName(line.Text)) {
      reading = seen.insert(LowerCase(*name)).second;
      if (reading) sections.push_back(TIniSection{std::string(*name), {}});
      continue;
    }
    if (!reading) continue;
    if (const auto kv = KeyValue(line.Text))
      sections.back().Keys.emplace_back(std::string(kv->first), std::string(kv->second));
  }
  return sections;
}

std::vector<std::pair<std::string, std::string>> ReadIniSection(const TIniFile& ini,
                                                                 std::string_view section) {
  std::vector<std::pair<std::string, std::string>> pairs;
  const auto range = SectionRange(ini, section);
  if (!range) return pairs;
  for (std::size_t i = range->first; i < range->second; ++i)
    if (const auto kv = KeyValue(ini.Lines[i].Text))
      pairs.emplace_back(std::string(kv->first), std::string(kv->second));
  return pairs;
}

std::optional<std::string> FindIniValue(const TIniFile& ini, std::string_view section,
                                        std::string_view key) {
  const auto range = SectionRange(ini, section);
  if (!range) return std::nullopt;
  for (std::size_t i = range->first; i < range->second; ++i) {
    const auto kv = KeyValue(ini.Lines[i].Text);
    if (kv && SameText(kv->first, key)) return std::string(kv->second);
  }
  return std::nullopt;
}

std::string ReadIniString(const TIniFile& ini, std::string_view section, std::string_view key,
                          std::string_view defaultValue) {
  return FindIniValue(ini, section, key).value_or(std::string(defaultValue));
}

int ReadIniInteger(const TIniFile& ini, std::string_view section, std::string_view key,
                   int defaultValue) {
  const auto text = FindIniValue(ini, section, key);
  int value = 0;
  return text && ParseInteger(*text, value) ? value : defaultValue;
}

bool ReadIniBool(const TIniFile& ini, std::string_view section, std::string_view key,
                 bool defaultValue) {
  return ReadIniInteger(ini, section, key, defaultValue ? 1 : 0) != 0;
}

void WriteIniString(TIniFile& ini, std::string_view section, std::string_view key,
                    std::string_view value) {
  CheckSingleLine(section);
  CheckSingleLine(key);
  CheckSingleLine(value);
  const auto range = SectionRange(ini, section);
  if (!range) {
    std::string header(1, '[');
    header.append(section).append(1, ']');
    InsertLine(ini, ini.Lines.size(), std::move(header));
    InsertLine(ini, ini.Lines.size(), KeyLine(key, value));
    return;
  }
  for (std::size_t i = range->first; i < range->second; ++i) {
    const auto kv = KeyValue(ini.Lines[i].Text);
    if (!kv || !SameText(kv->first, key)) continue;
    if (kv->second != value) ini.Lines[i].Text = KeyLine(kv->first, value);
    return;
  }
  // After the section's last line that is not blank, so blank separators stay in place.
  std::size_t position = range->second;
  while (position > range->first && TrimBlanks(ini.Lines[position - 1].Text).empty()) --position;
  InsertLine(ini, position, KeyLine(key, value));
}

void DeleteIniKey(TIniFile& ini, std::string_view section, std::string_view key) {
  const auto range = SectionRange(ini, section);
  if (!range) return;
  for (std::size_t i = range->second; i > range->first; --i) {
    const auto kv = KeyValue(ini.Lines[i - 1].Text);
    if (kv && SameText(kv->first, key))
      ini.Lines.erase(ini.Lines.begin() + static_cast<std::ptrdiff_t>(i - 1));
  }
}

void WriteIniInteger(TIniFile& ini, std::string_view section, std::string_view key, int value) {
  WriteIniString(ini, section, key, std::to_string(value));
}

void WriteIniBool(TIniFile& ini, std::string_view section, std::string_view key, bool value) {
  WriteIniString(ini, section, key, value ? "1" : "0");
}

}  // namespace zvr
