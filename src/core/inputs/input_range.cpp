// Range checks and the words that report them.
#include "inputs/input_range.h"

#include <algorithm>
#include <cmath>

#include "foundation/text.h"

namespace zvr {

std::string WithUnit(const std::string& number, const std::string& unit) {
  return unit.empty() ? number : number + " " + unit;
}

namespace {

std::string LimitsInWords(const TInputRange& range) {
  return LimitText(range.Lower, range.Decimals) + " to " +
         WithUnit(LimitText(range.Upper, range.Decimals), range.Unit);
}

}  // namespace

std::string FieldCaption(std::string_view caption) {
  std::string name;
  for (char c : caption) {
    if (c == '&') continue;
    if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
    name += c;
  }
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

bool WithinRange(double value, double lower, double upper) {
  const double slack = 1e-9;
  return value >= lower - slack * std::max(1.0, std::fabs(lower)) &&
         value <= upper + slack * std::max(1.0, std::fabs(upper));
}

std::string LimitText(double limit, int decimals) {
  return TrimZeros(FormatFixed(limit, std::max(0, decimals)), 0);
}

std::string RangeText(const TInputRange& range) {
  return LimitText(range.Lower, range.Decimals) + " to " + LimitText(range.Upper, range.Decimals);
}

std::string ValueText(double value) {
  // 15 significant digits: what a double holds reliably, so 203.99 does not come out as
  // 203.98999999999998.
  constexpr int kDigits = 15;
  const double magnitude = std::fabs(value);
  const int whole = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 1;
  return TrimZeros(FormatFixed(value, std::clamp(kDigits - whole, 0, kDigits)), 0);
}

std::string EntryErrorText(TEntryError error) {
  return error == TEntryError::OutOfRange ? "Value is not within required range"
                                          : "Value is not valid for this field type";
}

std::string EntryErrorMessage(const TInputRange& range, TEntryError error, std::string_view typed) {
  double value = 0;
  std::string text = range.Caption + ": ";
  if (error == TEntryError::OutOfRange && TryStrToReal(typed, value)) {
    text += WithUnit(ValueText(value), range.Unit) + " is outside the allowed range " +
            LimitsInWords(range) + ". ";
  } else {
    const std::string shown = Trim(std::string(typed));
    text += (shown.empty() ? std::string("no number was typed")
                           : "\"" + shown + "\" is not a number") +
            "; the allowed range is " + LimitsInWords(range) + ". ";
  }
  return text + EntryErrorText(error);
}

}  // namespace zvr
