// The allowed range of an input and what is said about it: the range check of every
// entry field, the range text of the status bar's panel and the entry-error messages.
// The windows take their texts from here and never word them on their own.
#pragma once

#include <string>
#include <string_view>

namespace zvr {

enum class TEntryError { OutOfRange, NotANumber };

// An input's range as its field shows it.
struct TInputRange {
  std::string Caption;     // "Flow Rate", as a person knows the input
  double Lower = -1.7e38;  // until a range is set, any real value is allowed
  double Upper = 1.7e38;
  int Decimals = 2;        // of the field, for the limits
  std::string Unit;        // in the present unit system ("cfs"); empty for a pure number
};

// A field's caption as a name in a sentence: "Number of  Sections:" gives "Number of
// Sections".
std::string FieldCaption(std::string_view caption);

// value lies within lower to upper. Limits such as 10^-dp are computed and the text is
// parsed, so the last bits or so of a limit are allowed.
bool WithinRange(double value, double lower, double upper);

// "2.5 cfs": a number and its unit; the number alone for a pure number (no unit).
std::string WithUnit(const std::string& number, const std::string& unit);

// A limit with the field's decimals, superfluous zeros dropped: 0.01, 100000.
std::string LimitText(double limit, int decimals);
// "0.01 to 100000": the panel's range text.
std::string RangeText(const TInputRange& range);
// A value as typed, whatever the field's decimals: up to 15 significant digits,
// superfluous zeros dropped (0.005, 203.99, 100000.004).
std::string ValueText(double value);

// "Value is not within required range", "Value is not valid for this field type".
std::string EntryErrorText(TEntryError error);

// The entry-error message, in words, ending in the error text:
// Flow Rate: 200000 cfs is outside the allowed range 0.01 to 100000 cfs. Value is not
// within required range
// Flow Rate: "1-" is not a number; the allowed range is 0.01 to 100000 cfs. Value is not
// valid for this field type
std::string EntryErrorMessage(const TInputRange& range, TEntryError error, std::string_view typed);

}  // namespace zvr
