// Error report, presenter, floating-point faults and POWER.
#include "foundation/errors.h"

#include <cfenv>
#include <cmath>

#include "foundation/log.h"
#include "foundation/structure_kind.h"
#include "foundation/text.h"

namespace zvr {

namespace {
ErrorPresenter& Presenter() {
  static ErrorPresenter presenter;
  return presenter;
}

constexpr int kFaults = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;

// Number text of the POWER warning: 5 decimals, trailing zeros and point dropped.
std::string PowerNumber(double x) { return TrimZeros(FormatFixed(x, 5), 0); }
}  // namespace

void SetErrorPresenter(ErrorPresenter presenter) { Presenter() = std::move(presenter); }

void ReportError(const std::string& message, TMsgType type, const std::string& place,
                 const std::string& action, bool showBox) {
  std::string text = TrimChar(message, ' ').empty() ? "Unknown error" : message;
  text = action + ":" + text;
  if (DebugOn(0) && !place.empty()) text = "(" + place + ") " + text;
  if (LogSettings().LogEnabled) WriteLogLine("  (" + CurrentTimeText() + ") " + text);
  if (showBox && Presenter()) Presenter()(type, text);
}

void ReportError(const std::exception& error, TMsgType type, const std::string& place,
                 const std::string& action, bool showBox) {
  ReportError(std::string(error.what()), type, place, action, showBox);
}

void ClearFloatingPointFaults() { std::feclearexcept(kFaults); }

void CheckFloatingPoint() {
  const int raised = std::fetestexcept(kFaults);
  if (raised == 0) return;
  std::feclearexcept(kFaults);
  if (raised & FE_DIVBYZERO) throw ZvrError("Floating point division by zero");
  if (raised & FE_INVALID) throw ZvrError("Invalid floating point operation");
  throw ZvrError("Floating point overflow");
}

double CheckedValue(double x) {
  if (std::isnan(x)) throw ZvrError("Invalid floating point operation");
  if (std::isinf(x)) throw ZvrError("Floating point overflow");
  return x;
}

double POWER(double x, double e) {
  if (x > 0) return std::exp(e * std::log(x));
  if (x < 0 || e <= 0)
    WriteLogLine("    Warning : Function POWER : Base " + PowerNumber(x) + " to the " +
                 PowerNumber(e));
  return 0;
}

}  // namespace zvr
