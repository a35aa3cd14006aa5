// Units of measurement: conversion factors, unit labels, hydraulic constants,
// the arc cosine of circular geometry and tolerant comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zvr {

// How a value converts between English and S.I. units; any other code converts with 1.
enum class TUnitKind : std::uint8_t {
  None = 0,         // ratios, counts, coefficients
  SmallLength = 1,  // inch / millimetre
  Length = 2,       // foot / metre
  Volume = 3,       // cubic foot / cubic metre (flow rates: cfs / cu m/s)
  Area = 4,         // square foot / square metre
};

// English-to-S.I. factor of the kind when toMetric, its reciprocal otherwise.
double UnitFactor(TUnitKind kind, bool toMetric);

// value / factor when divide, value * factor otherwise (debug traces).
double ConvertValue(bool divide, double value, double factor);

// The label to show: unchanged (cut to 20 characters) for English, the S.I. label
// of a known English label, or the lower-cased label.
std::string ConvertUnitLabel(std::string_view label, bool toMetric);

// The unit system of a structure's values: English (ft, cfs) or S.I. (m, cu m/s).
enum class TUnitSystem : std::uint8_t { English = 0, Metric = 1 };

constexpr bool IsMetric(TUnitSystem units) { return units == TUnitSystem::Metric; }
inline TUnitSystem UnitSystem(bool metric) {
  return metric ? TUnitSystem::Metric : TUnitSystem::English;
}

// Hydraulic constants of a unit system. The S.I. gravity is the English one converted,
// as the program always had it, not 9.80665.
inline constexpr double kEnglishManningK = 1.485918577;
inline constexpr double kEnglishGravity = 32.175197;  // ft/s²
inline constexpr double kMetresPerFoot = 0.3048;
// k in V = (k/n)·R^(2/3)·S^(1/2)
constexpr double ManningK(TUnitSystem units) { return IsMetric(units) ? 1.0 : kEnglishManningK; }
// g, ft/s² or m/s²
constexpr double Gravity(TUnitSystem units) {
  return IsMetric(units) ? kEnglishGravity * kMetresPerFoot : kEnglishGravity;
}
constexpr double TwoG(TUnitSystem units) { return Gravity(units) * 2; }

// Arc cosine in radians, 0 to π, for -1 <= x <= 1.
double ArcCosine(double x);

// Comparisons with a relative tolerance of 1e-7 × |b|, taken from the second operand.
bool ApproxEqual(double a, double b);
bool ApproxNotEqual(double a, double b);
bool ApproxGE(double a, double b);
bool ApproxGT(double a, double b);
bool ApproxLE(double a, double b);
bool ApproxLT(double a, double b);
bool ApproxPositive(double x);  // x > 1e-7
bool ApproxNegative(double x);  // x < -1e-7
bool ApproxNonZero(double x);   // |x| > 1e-7

}  // namespace zvr
