#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/time/Clock.h"

namespace tv {

inline constexpr int64_t kTicksPerMillisecond = kTicksPerSecond / 1000;
inline constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
inline constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
inline constexpr int64_t kTicksPerDay = kTicksPerHour * 24;

// A length of time in 100 ns ticks. Components (Days, Hours, ...) carry the span's sign and
// drop what the larger ones hold: -1 day 6 h reads Days -1, Hours -6.
struct TimeSpan {
  int64_t ticks = 0;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t t) : ticks(t) {}
  constexpr TimeSpan(int hours, int minutes, int seconds)
      : ticks(hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond) {}
  constexpr TimeSpan(int days, int hours, int minutes, int seconds)
      : ticks(days * kTicksPerDay + TimeSpan(hours, minutes, seconds).ticks) {}
  static TimeSpan FromSeconds(double s);
  static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
  static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
  static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }

  // Whole days towards zero.
  constexpr int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const {
    return static_cast<int>(ticks / kTicksPerMillisecond % 1000);
  }
  constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  constexpr double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  constexpr double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  constexpr double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  constexpr double TotalMilliseconds() const {
    return static_cast<double>(ticks) / kTicksPerMillisecond;
  }

  // "[-][d.]hh:mm:ss", for logs.
  std::string ToString() const;

  auto operator<=>(const TimeSpan&) const = default;
  constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks + o.ticks); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks - o.ticks); }
};

// A local date-time: 100 ns ticks from 0001-01-01 00:00:00, proleptic Gregorian calendar, no
// time zone (the wall clock already gives local time). The zero value is year 1, which the
// game uses as "never".
struct DateTime {
  int64_t ticks = 0;

  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  // The current world's wall clock, or the machine's when no world runs.
  static DateTime Now();
  // Out-of-range fields are one logged error and give the zero date-time.
  static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0,
                           int second = 0);
  static constexpr DateTime MinValue() { return DateTime{0}; }
  static constexpr DateTime MaxValue() { return DateTime{kMaxTicks}; }

  int Year() const;
  int Month() const;  // 1..12
  int Day() const;    // 1..31
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfWeek() const;  // 0 = Sunday
  int DayOfYear() const;  // 1..366
  DateTime Date() const;  // midnight of the same day
  TimeSpan TimeOfDay() const;

  // Results outside year 1..9999 are clamped to the range, with one logged error.
  DateTime AddTicks(int64_t t) const;
  DateTime Add(TimeSpan s) const { return AddTicks(s.ticks); }
  DateTime AddSeconds(double s) const;
  DateTime AddMinutes(double m) const { return AddSeconds(m * 60.0); }
  DateTime AddHours(double h) const { return AddSeconds(h * 3600.0); }
  DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }

  auto operator<=>(const DateTime&) const = default;
  TimeSpan operator-(const DateTime& o) const { return TimeSpan(ticks - o.ticks); }
  DateTime operator+(TimeSpan s) const { return AddTicks(s.ticks); }
  DateTime operator-(TimeSpan s) const { return AddTicks(-s.ticks); }

  // "YYYY-MM-DD HH:MM:SS" (whole seconds; the fraction is dropped).
  std::string ToString() const;
  // Reads exactly that form (surrounding spaces allowed). On failure returns false and sets
  // `out` to the zero date-time, which callers treat as "never".
  static bool TryParse(std::string_view text, DateTime& out);

  // The 64-bit stored form: the tick count itself.
  int64_t ToBinary() const { return ticks; }
  // A value outside the valid range is one logged error and gives the zero date-time.
  static DateTime FromBinary(int64_t value);
};

}  // namespace tv
