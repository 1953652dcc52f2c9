/*
 * Pins how a moment is stored and converted. DateTime is a count of 100 ns ticks from 0001-01-01,
 * and TimeSpan is a signed count of the same ticks. Calendar fields, text and a binary number are
 * turned into ticks and back; text keeps whole seconds, the binary form keeps every tick. Input
 * that names no valid moment gives the zero date, and sums past either end of the calendar are
 * clamped.
 */
#include "engine/time/DateTime.h"

#include <gtest/gtest.h>

#include "tests/engine/io/IoFixtures.h"

namespace tv {
namespace {

struct Fields {
  int y, mo, d, h, mi, s;
};

TEST(DateTimeTest, fields_come_back_from_ticks) {
  // The dates sit around the leap rules: 2000 and 1600 are leap years because 400 divides them,
  // 1900 is not. Years 1 and 9999 mark the ends of the range.
  const Fields cases[] = {
      {1, 1, 1, 0, 0, 0},         {1970, 1, 1, 0, 0, 0},  {2000, 2, 29, 12, 30, 15},
      {2024, 12, 31, 23, 59, 59}, {1600, 3, 1, 6, 7, 8},  {1900, 2, 28, 1, 2, 3},
      {9999, 12, 31, 23, 59, 59}, {2026, 1, 1, 12, 0, 0},
  };
  for (const Fields& f : cases) {
    SCOPED_TRACE(::testing::Message() << f.y << "-" << f.mo << "-" << f.d);
    const DateTime t = DateTime::FromDate(f.y, f.mo, f.d, f.h, f.mi, f.s);
    EXPECT_EQ(t.Year(), f.y);
    EXPECT_EQ(t.Month(), f.mo);
    EXPECT_EQ(t.Day(), f.d);
    EXPECT_EQ(t.Hour(), f.h);
    EXPECT_EQ(t.Minute(), f.mi);
    EXPECT_EQ(t.Second(), f.s);
  }
  EXPECT_EQ(DateTime::FromDate(1, 1, 1).ticks, 0);
  EXPECT_EQ(DateTime::FromDate(1970, 1, 1).ticks, 621355968000000000);  // the Unix epoch
  EXPECT_EQ(DateTime::FromDate(2026, 1, 1).DayOfWeek(), 4);             // a Thursday
  // Days of the year count from 1, so the last day of a leap year is 366.
  EXPECT_EQ(DateTime::FromDate(2024, 12, 31).DayOfYear(), 366);
}

TEST(DateTimeTest, invalid_fields_give_the_zero_date_and_one_log_line) {
  testing::LogCapture log;
  EXPECT_EQ(DateTime::FromDate(2023, 2, 29), DateTime::MinValue());
  EXPECT_EQ(DateTime::FromDate(2024, 13, 1), DateTime::MinValue());
  // The zero date is also a valid date, so the log is what tells a failure from a real 0001-01-01.
  EXPECT_EQ(log.errors.size(), 2u);
}

TEST(DateTimeTest, text_form_round_trips_at_whole_seconds) {
  const char* texts[] = {"0001-01-01 00:00:00", "1999-12-31 23:59:59", "2024-02-29 08:05:09",
                         "2026-01-01 12:00:00", "9999-12-31 23:59:59"};
  for (const char* text : texts) {
    DateTime t;
    ASSERT_TRUE(DateTime::TryParse(text, t)) << text;
    EXPECT_EQ(t.ToString(), text);
  }
  // A moment with a fraction prints and reads back at its whole second.
  const DateTime precise{DateTime::FromDate(2026, 5, 6, 7, 8, 9).ticks + 9'999'999};
  DateTime back;
  // The fraction is one tick short of the next second, so rounding instead of cutting would give
  // 07:08:10.
  ASSERT_TRUE(DateTime::TryParse(precise.ToString(), back));
  EXPECT_EQ(back.ToString(), "2026-05-06 07:08:09");
  EXPECT_EQ((precise - back).ticks, 9'999'999);
  ASSERT_TRUE(DateTime::TryParse("  2026-05-06 07:08:09\n", back));  // spaces around are fine
}

TEST(DateTimeTest, bad_text_fails_and_gives_the_zero_date) {
  // The shape is strict: besides fields out of range, a missing leading zero, a T in place of the
  // space, trailing text and a sign where a digit belongs must fail.
  const char* bad[] = {"",
                       "garbage",
                       "2024-02-30 00:00:00",
                       "2023-02-29 00:00:00",
                       "2024-13-01 00:00:00",
                       "2024-00-10 00:00:00",
                       "0000-01-01 00:00:00",
                       "2024-01-01 24:00:00",
                       "2024-01-01 00:60:00",
                       "2024-01-01 00:00:60",
                       "2024-1-01 00:00:00",
                       "2024-01-01T00:00:00",
                       "2024-01-01 00:00:00 extra",
                       "+024-01-01 00:00:00",
                       "1/1/2024 12:00:00 PM"};
  for (const char* text : bad) {
    // A real date goes in first, so the check below proves that a failed parse overwrites the
    // output instead of leaving it alone.
    DateTime t = DateTime::FromDate(2020, 1, 1);
    EXPECT_FALSE(DateTime::TryParse(text, t)) << text;
    EXPECT_EQ(t, DateTime::MinValue()) << text;
  }
}

TEST(DateTimeTest, binary_form_round_trips_every_tick) {
  // The extra 1234567 ticks are 0.1234567 s, a fraction the text form would lose.
  const DateTime cases[] = {DateTime::MinValue(), DateTime::MaxValue(),
                            DateTime{DateTime::FromDate(2026, 3, 4, 5, 6, 7).ticks + 1234567}};
  for (const DateTime& t : cases) {
    EXPECT_EQ(DateTime::FromBinary(t.ToBinary()), t);
    EXPECT_EQ(DateTime::FromBinary(t.ToBinary()).ToString(), t.ToString());
  }
  testing::LogCapture log;
  // Numbers outside the calendar's tick range are refused with one error each.
  EXPECT_EQ(DateTime::FromBinary(-1), DateTime::MinValue());
  EXPECT_EQ(DateTime::FromBinary(INT64_MAX), DateTime::MinValue());
  EXPECT_EQ(log.errors.size(), 2u);
}

TEST(DateTimeTest, adding_time_crosses_days_months_and_leap_years) {
  const DateTime base = DateTime::FromDate(2023, 12, 31, 23, 59, 59);
  EXPECT_EQ(base.AddSeconds(1).ToString(), "2024-01-01 00:00:00");
  EXPECT_EQ(DateTime::FromDate(2024, 2, 28).AddDays(1).ToString(), "2024-02-29 00:00:00");
  EXPECT_EQ(DateTime::FromDate(2023, 2, 28).AddDays(1).ToString(), "2023-03-01 00:00:00");
  EXPECT_EQ(base.AddHours(-24).ToString(), "2023-12-30 23:59:59");
  // 2024 has 366 days, so 365 days on from 2023-12-31 is 2024-12-30, still inside that year.
  EXPECT_EQ(base.AddDays(365).Year(), 2024);
  EXPECT_EQ(base.AddSeconds(0.5).ticks - base.ticks, 5'000'000);
  EXPECT_EQ(base + TimeSpan(24, 0, 0), base.AddDays(1));
  // Capture starts here, so only the two clamped sums below are counted.
  testing::LogCapture log;
  EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());  // clamped
  EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
  EXPECT_EQ(log.errors.size(), 2u);
}

// Components are cut towards zero and carry the span's sign: 30 hours back is -1 day and -6 hours,
// where rounding down would give -2 days and 18 hours.
TEST(TimeSpanTest, components_count_towards_zero) {
  struct Case {
    TimeSpan span;
    int days, hours, minutes, seconds;
  };
  const Case cases[] = {
      {TimeSpan(1, 6, 0, 0), 1, 6, 0, 0},
      {-TimeSpan(1, 6, 0, 0), -1, -6, 0, 0},
      {TimeSpan(-23, 0, 0), 0, -23, 0, 0},  // under a day back: no whole day
      {TimeSpan(47, 59, 59), 1, 23, 59, 59},
      {TimeSpan(-47, -59, -59), -1, -23, -59, -59},
      {TimeSpan::FromSeconds(-0.5), 0, 0, 0, 0},
      {TimeSpan(24, 0, 0) - TimeSpan(0, 0, 1), 0, 23, 59, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.span.ToString());
    EXPECT_EQ(c.span.Days(), c.days);
    EXPECT_EQ(c.span.Hours(), c.hours);
    EXPECT_EQ(c.span.Minutes(), c.minutes);
    EXPECT_EQ(c.span.Seconds(), c.seconds);
  }
}

TEST(TimeSpanTest, difference_of_date_times_is_a_span) {
  const DateTime claim = DateTime::FromDate(2026, 1, 1, 12, 0, 0);
  const DateTime later = DateTime::FromDate(2026, 1, 2, 11, 59, 0);
  const TimeSpan d = later - claim;
  EXPECT_EQ(d.Days(), 0);  // 23 h 59 min: not a day yet
  EXPECT_EQ(d.Hours(), 23);
  // 23 * 3600 + 59 * 60 = 86340.
  EXPECT_DOUBLE_EQ(d.TotalSeconds(), 86340.0);
  EXPECT_NEAR(d.TotalDays(), 86340.0 / 86400.0, 1e-12);
  EXPECT_EQ((claim - later).Days(), 0);
  // The gap is 2 days 23 h 59 min backwards, which is cut to -2 and not rounded to -3.
  EXPECT_EQ((claim - later.AddDays(2)).Days(), -2);  // the clock set back two days
  EXPECT_LT(claim, later);
  EXPECT_EQ(d.ToString(), "23:59:00");
  // The day part and its dot are printed here but not for the 23:59:00 above, which holds no whole
  // day.
  EXPECT_EQ((-TimeSpan(2, 3, 4, 5)).ToString(), "-2.03:04:05");
}

}  // namespace
}  // namespace tv
