#include "shell/ini.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace zvr::test {
namespace {

class IniTest : public CoreTest {};

// Comments, blanks around "=", mixed line ends and a last line without an end.
constexpr std::string_view kOdd =
    "; comment\r\n"
    "[Options]\r\n"
    "  Units = Metric\r\n"
    "Odd line without equals\n"
    "\r\n"
    "[Graphs]\r\n"
    "Title=A=B\r\n"
    "\r\n"
    "[Last]\r\n"
    "Key=1";

TEST_F(IniTest, ParsingKeepsEveryByteAndReadsKeysWithoutCase) {
  const TIniFile ini = ParseIni(kOdd);
  EXPECT_EQ(IniText(ini), kOdd);
  EXPECT_EQ(ini.LineEnd, "\r\n");
  EXPECT_EQ(ReadIniString(ini, "options", "UNITS", "English"), "Metric");
  EXPECT_EQ(ReadIniString(ini, "Graphs", "title", ""), "A=B");  // value after the first "="
  EXPECT_EQ(ReadIniString(ini, "Graphs", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ReadIniString(ini, "Nowhere", "Key", "dflt"), "dflt");
  EXPECT_TRUE(IniSectionExists(ini, "LAST"));
  EXPECT_EQ(ReadIniSection(ini, "Options").size(), 1u);  // the odd line is no pair
  EXPECT_EQ(ParseIni("a=1\nb=2\n").LineEnd, "\n");
  EXPECT_EQ(IniText(ParseIni("")), "");
}

TEST_F(IniTest, IntegersAndBooleans) {
  struct Case {
    const char* text;
    int expected;  // default is -99
  } cases[] = {{"12", 12},    {" 7 ", 7},      {"-5", -5},        {"+3", 3},
               {"0x1F", 31},  {"0X10", 16},    {"-0x10", -16},    {"0x", -99},
               {"abc", -99},  {"", -99},       {"1.5", -99},      {"12abc", -99},
               {"99999999999", -99}, {"--1", -99}, {"0x-1", -99}};
  for (const auto& c : cases) {
    const TIniFile ini = ParseIni("[S]\r\nK=" + std::string(c.text) + "\r\n");
    EXPECT_EQ(ReadIniInteger(ini, "S", "K", -99), c.expected) << "text '" << c.text << "'";
  }
  const TIniFile ini = ParseIni("[S]\nA=2\nB=0\nC=yes\n");
  EXPECT_TRUE(ReadIniBool(ini, "S", "A", false));
  EXPECT_FALSE(ReadIniBool(ini, "S", "B", true));
  EXPECT_TRUE(ReadIniBool(ini, "S", "C", true));  // unreadable: the default
  EXPECT_FALSE(ReadIniBool(ini, "S", "C", false));
}

TEST_F(IniTest, WritingReplacesInPlaceAndAppendsWhereTheSectionEnds) {
  TIniFile ini = ParseIni(kOdd);
  WriteIniString(ini, "OPTIONS", "units", "Metric");  // same value: the line stays as it is
  EXPECT_EQ(IniText(ini), kOdd);
  WriteIniString(ini, "OPTIONS", "units", "English");
  WriteIniInteger(ini, "Options", "DecimalPlaces", 3);
  WriteIniBool(ini, "Graphs", "Grid", true);
  WriteIniString(ini, "Last", "Other", "x");
  WriteIniString(ini, "New", "A", "1");
  EXPECT_EQ(IniText(ini),
            "; comment\r\n"
            "[Options]\r\n"
            "Units=English\r\n"
            "Odd line without equals\n"
            "DecimalPlaces=3\r\n"
            "\r\n"
            "[Graphs]\r\n"
            "Title=A=B\r\n"
            "Grid=1\r\n"
            "\r\n"
            "[Last]\r\n"
            "Key=1\r\n"
            "Other=x\r\n"
            "[New]\r\n"
            "A=1\r\n");
  // An LF file gets LF lines.
  TIniFile lf = ParseIni("[S]\nA=1\n");
  WriteIniString(lf, "S", "B", "2");
  EXPECT_EQ(IniText(lf), "[S]\nA=1\nB=2\n");
  // A new file gets CR LF.
  TIniFile empty;
  WriteIniString(empty, "S", "A", "1");
  EXPECT_EQ(IniText(empty), "[S]\r\nA=1\r\n");
  EXPECT_THROW(WriteIniString(empty, "S", "A", "two\r\nlines"), ZvrError);
  EXPECT_EQ(IniText(empty), "[S]\r\nA=1\r\n");
}

TEST_F(IniTest, DuplicatesReadAndWriteTheFirst) {
  TIniFile ini = ParseIni("[S]\r\nK=1\r\nk=2\r\n[s]\r\nK=3\r\n");
  EXPECT_EQ(ReadIniString(ini, "S", "K", ""), "1");
  WriteIniString(ini, "S", "K", "9");
  EXPECT_EQ(IniText(ini), "[S]\r\nK=9\r\nk=2\r\n[s]\r\nK=3\r\n");
}

TEST_F(IniTest, LoadAndSave) {
  const std::string path = Path("a.ini");
  EXPECT_TRUE(LoadIniFile(path).Lines.empty());  // missing: empty
  TIniFile ini = LoadIniFile(path);
  WriteIniString(ini, "S", "K", "v");
  SaveIniFile(ini, path);
  EXPECT_EQ(ReadAll(path), "[S]\r\nK=v\r\n");
  EXPECT_EQ(ReadIniString(LoadIniFile(path), "s", "k", ""), "v");
  try {
    SaveIniFile(ini, Path("gone/a.ini"));
    ADD_FAILURE() << "no error for a missing folder";
  } catch (const ZvrError& error) {
    EXPECT_NE(std::string(error.what()).find(Path("gone/a.ini")), std::string::npos);
  }
}

}  // namespace
}  // namespace zvr::test
