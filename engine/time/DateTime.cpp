/*
 * Converts between tick counts and calendar fields, and formats, parses and shifts dates. A tick
 * count splits into a day number, which CivilOf turns into year, month and day, and a remainder
 * within the day, which gives the clock fields. TicksOf goes the other way and relies on its
 * callers having passed the fields through ValidFields. Input outside the supported range ends as
 * year 1, a clamped value or a false result, depending on the call.
 */
#include "engine/time/DateTime.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
// Days between 0001-01-01 and 1970-01-01, the epoch of the civil algorithms below.
constexpr int64_t kDaysToUnixEpoch = 719162;

// Proleptic Gregorian days since 1970-01-01 (Howard Hinnant's days_from_civil).
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years run from March here, which puts the leap day last: 2024-02-29 becomes day 365, counted
  // from 0, of year 2023.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // (153 * n + 2) / 5 is the number of days before month n counted from March: 0 for March, 31 for
  // April, 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t year;
  int month;
  int day;
};

// The inverse of DaysFromCivil, working in the same March-based years and 400-year eras of 146097
// days.
constexpr Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  return {yoe + era * 400 + (m <= 2), m, d};
}

static_assert(DaysFromCivil(1, 1, 1) == -kDaysToUnixEpoch);
static_assert(CivilFromDays(-kDaysToUnixEpoch).year == 1);

// Rounds down where plain division rounds towards zero: one tick before zero falls in day -1, not
// day 0. FloorMod then stays in 0..b-1 for a positive b.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

int64_t DayNumber(int64_t ticks) { return FloorDiv(ticks, kTicksPerDay); }
Civil CivilOf(int64_t ticks) { return CivilFromDays(DayNumber(ticks) - kDaysToUnixEpoch); }

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// `m` must be 1..12, as it indexes the table; ValidFields tests the month before it calls this.
int DaysInMonth(int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool ValidFields(int year, int month, int day, int hour, int minute, int second) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
         minute <= 59 && second >= 0 && second <= 59;
}

int64_t TicksOf(int year, int month, int day, int hour, int minute, int second) {
  return (DaysFromCivil(year, month, day) + kDaysToUnixEpoch) * kTicksPerDay +
         hour * kTicksPerHour + minute * kTicksPerMinute + second * kTicksPerSecond;
}

// Seconds to ticks, saturating; NaN is no time at all.
int64_t SecondsToTicks(double s) {
  if (std::isnan(s)) return 0;
  const double t = std::round(s * static_cast<double>(kTicksPerSecond));
  // The limit lies a little under the int64 range (about 9.22e18), so the cast below is always
  // defined; infinities end here too.
  if (t >= 9.2e18) return INT64_MAX;
  if (t <= -9.2e18) return INT64_MIN;
  return static_cast<int64_t>(t);
}

// The caller must make sure that `s` reaches pos + n. `out` is written only when all the
// characters are digits.
bool Digits(std::string_view s, size_t pos, size_t n, int& out) {
  int v = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

// The result is a view into the caller's text, so it must not outlive it.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromSeconds(double s) { return TimeSpan(SecondsToTicks(s)); }

std::string TimeSpan::ToString() const {
  const bool neg = ticks < 0;
  // Magnitude as unsigned so the most negative span does not overflow.
  const uint64_t mag = neg ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  // Whole seconds only. A span of -90061 s prints as "-1.01:01:01", and one of -0.5 s as
  // "-00:00:00", since the sign comes from the ticks.
  const uint64_t secs = mag / kTicksPerSecond;
  const uint64_t days = secs / 86400;
  std::string out = neg ? "-" : "";
  if (days) out += fmt::format("{}.", days);
  out += fmt::format("{:02}:{:02}:{:02}", secs / 3600 % 24, secs / 60 % 60, secs % 60);
  return out;
}

// ---- DateTime ----

DateTime DateTime::Now() {
  if (World* w = World::TryCurrent()) return DateTime{w->clock().LocalWallTicks()};
  static RealClock real;
  return DateTime{real.LocalWallTicks()};
}

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second) {
  // Must come before TicksOf, which checks nothing and would turn day 31 of April into May 1.
  if (!ValidFields(year, month, day, hour, minute, second)) {
    Debug::LogError(fmt::format("DateTime: {}-{}-{} {}:{}:{} is not a valid date-time", year, month,
                                day, hour, minute, second));
    return MinValue();
  }
  return DateTime{TicksOf(year, month, day, hour, minute, second)};
}

int DateTime::Year() const { return static_cast<int>(CivilOf(ticks).year); }
int DateTime::Month() const { return CivilOf(ticks).month; }
int DateTime::Day() const { return CivilOf(ticks).day; }
int DateTime::Hour() const {
  return static_cast<int>(FloorMod(ticks, kTicksPerDay) / kTicksPerHour);
}
int DateTime::Minute() const {
  return static_cast<int>(FloorMod(ticks, kTicksPerHour) / kTicksPerMinute);
}
int DateTime::Second() const {
  return static_cast<int>(FloorMod(ticks, kTicksPerMinute) / kTicksPerSecond);
}
int DateTime::Millisecond() const {
  return static_cast<int>(FloorMod(ticks, kTicksPerSecond) / kTicksPerMillisecond);
}
// Adding 1 makes Sunday 0: day 0 gives 1, and day 6 gives 7 % 7 = 0.
int DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  return static_cast<int>(FloorMod(DayNumber(ticks) + 1, 7));
}
int DateTime::DayOfYear() const {
  const Civil c = CivilOf(ticks);
  return static_cast<int>(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1)) + 1;
}
DateTime DateTime::Date() const { return DateTime{DayNumber(ticks) * kTicksPerDay}; }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(FloorMod(ticks, kTicksPerDay)); }

DateTime DateTime::AddTicks(int64_t t) const {
  int64_t result = 0;
  if (__builtin_add_overflow(ticks, t, &result) || result < 0 || result > kMaxTicks) {
    // The direction of the move picks the end, because `result` has wrapped round after an
    // overflow.
    const bool low = t < 0;
    Debug::LogError(
        fmt::format("DateTime: {} moved by {} ticks leaves year 1..9999; clamped", ToString(), t));
    return DateTime{low ? 0 : kMaxTicks};
  }
  return DateTime{result};
}

// NaN counts as zero ticks and leaves the date as it is; an infinite step is clamped by AddTicks.
DateTime DateTime::AddSeconds(double s) const { return AddTicks(SecondsToTicks(s)); }

std::string DateTime::ToString() const {
  const Civil c = CivilOf(ticks);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, Hour(),
                     Minute(), Second());
}

bool DateTime::TryParse(std::string_view text, DateTime& out) {
  // Set before any check, so each early return leaves year 1 in `out`.
  out = MinValue();
  const std::string_view s = Trim(text);
  // YYYY-MM-DD HH:MM:SS
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
    return false;
  int y, mo, d, h, mi, se;
  // The length test above keeps these fixed offsets inside the text.
  if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
      !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se))
    return false;
  // Rejects well-formed text that names no real date, such as 2023-02-29, without logging.
  if (!ValidFields(y, mo, d, h, mi, se)) return false;
  out = DateTime{TicksOf(y, mo, d, h, mi, se)};
  return true;
}

DateTime DateTime::FromBinary(int64_t value) {
  if (value < 0 || value > kMaxTicks) {
    Debug::LogError(fmt::format("DateTime: stored value {} is out of range; using year 1", value));
    return MinValue();
  }
  return DateTime{value};
}

}  // namespace tv
