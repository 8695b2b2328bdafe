/*
** DateTimeTest.cpp: the calendar, the fixed clock, and dates read and written.
*/
#include <gtest/gtest.h>

#include <cstdlib>

#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

namespace {

struct Ymd {
    Word Y, M, D;
};

Ymd DecodeYmd(TDateTime d) {
    Ymd r{};
    DecodeDate(d, r.Y, r.M, r.D);
    return r;
}

}  // namespace

TEST(DateTime, SerialNumbersCountDaysFrom30December1899) {
    EXPECT_EQ(static_cast<double>(EncodeDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(static_cast<double>(EncodeDate(2024, 3, 1)), 45352.0);
    EXPECT_EQ(static_cast<double>(EncodeDate(1, 1, 1)), MinDateTime);
    const TDateTime t = EncodeDate(2024, 3, 1) + EncodeTime(18, 0, 0, 0);
    EXPECT_DOUBLE_EQ(t, 45352.75);
    Word h, m, s, ms;
    DecodeTime(EncodeTime(14, 5, 9, 123), h, m, s, ms);
    EXPECT_EQ((std::vector<int>{h, m, s, ms}), (std::vector<int>{14, 5, 9, 123}));
    // A negative serial's fraction is the time after its date.
    const Ymd d = DecodeYmd(-1.25);
    EXPECT_EQ((std::vector<int>{d.Y, d.M, d.D}), (std::vector<int>{1899, 12, 29}));
    DecodeTime(-1.25, h, m, s, ms);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 1)), 6);  // a Friday
    const Ymd leap = DecodeYmd(IncMonth(EncodeDate(2024, 1, 31)));
    EXPECT_EQ((std::vector<int>{leap.Y, leap.M, leap.D}), (std::vector<int>{2024, 2, 29}));
}

TEST(DateTime, EncodingRejectsDaysThatDoNotExist) {
    TDateTime d;
    EXPECT_FALSE(TryEncodeDate(2024, 2, 30, d));
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, d));
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, d));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, d));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, d));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, d));
    try {
        EncodeDate(2024, 2, 31);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Invalid argument to date encode");
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
}

TEST(DateTime, FixedClockIsRestored) {
    EXPECT_FALSE(IsClockFixed());
    {
        const TFixedClock clock(EncodeDate(2024, 3, 1) + EncodeTime(10, 30, 0, 0));
        EXPECT_DOUBLE_EQ(Now(), EncodeDate(2024, 3, 1) + EncodeTime(10, 30, 0, 0));
        EXPECT_DOUBLE_EQ(Date(), EncodeDate(2024, 3, 1));
        {
            const TFixedClock inner(EncodeDate(2000, 1, 1));
            EXPECT_DOUBLE_EQ(Date(), EncodeDate(2000, 1, 1));
        }
        EXPECT_DOUBLE_EQ(Date(), EncodeDate(2024, 3, 1));
    }
    EXPECT_FALSE(IsClockFixed());
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));  // the real clock again
}

TEST(DateTime, TheEnvironmentFixesTheLocalClockOfTheProcess) {
    const TDateTime at = EncodeDate(2024, 3, 15) + EncodeTime(10, 30, 5, 0);
    ASSERT_EQ(setenv(LocalTimeVariable, "2024-03-15 10:30:05", 1), 0);
    EXPECT_DOUBLE_EQ(Now(), at);
    EXPECT_DOUBLE_EQ(Date(), EncodeDate(2024, 3, 15));
    {
        const TFixedClock clock(EncodeDate(2000, 1, 1));  // a test's own clock comes first
        EXPECT_DOUBLE_EQ(Date(), EncodeDate(2000, 1, 1));
    }
    ASSERT_EQ(setenv(LocalTimeVariable, "15/03/2024", 1), 0);  // not understood: the real clock
    EXPECT_GT(Now(), EncodeDate(2025, 1, 1));
    unsetenv(LocalTimeVariable);
    EXPECT_GT(Now(), EncodeDate(2025, 1, 1));
}

TEST(DateTime, ParseLocalTimeTakesADateWithAnOptionalTime) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"2024-03-15", true, EncodeDate(2024, 3, 15)},
        {"2024-03-15 10:30", true, EncodeDate(2024, 3, 15) + EncodeTime(10, 30, 0, 0)},
        {"2024-02-29 23:59:59", true, EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 59, 0)},
        {"2023-02-29", false, 0},
        {"2024-13-01", false, 0},
        {"2024-03-15 24:00", false, 0},
        {"2024-03-15 10", false, 0},
        {"2024-03-15 ", false, 0},
        {"2024-3-15", false, 0},
        {"2024-03-15 10:30:00 x", false, 0},
        {"", false, 0},
        {"0000-01-01", false, 0},
    };
    for (const auto& c : cases) {
        TDateTime value;
        EXPECT_EQ(ParseLocalTime(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(DateTime, StrToDateReadsTheShortDateFormat) {
    const TFixedClock clock(EncodeDate(2024, 6, 15));
    const std::pair<const char*, Ymd> good[] = {
        {"01/03/2024", {2024, 3, 1}},   {"1/3/2024", {2024, 3, 1}},    {"01/3/2024", {2024, 3, 1}},
        {" 01/03/2024 ", {2024, 3, 1}}, {"29/02/2024", {2024, 2, 29}}, {"31/12/9999", {9999, 12, 31}},
        {"01/03/24", {2024, 3, 1}},     {"01/03/99", {1999, 3, 1}},    {"01/03/73", {2073, 3, 1}},
        {"15/08", {2024, 8, 15}},
    };
    for (const auto& [text, ymd] : good) {
        TDateTime d;
        ASSERT_TRUE(TryStrToDate(text, d)) << text;
        const Ymd got = DecodeYmd(d);
        EXPECT_EQ((std::vector<int>{got.Y, got.M, got.D}), (std::vector<int>{ymd.Y, ymd.M, ymd.D})) << text;
    }
    for (const char* bad :
         {"31/02/2024", "29/02/2023", "00/01/2024", "32/01/2024", "01/13/2024", "01/00/2024", "01-03-2024", "abc", "",
          "01/03/2024x", "01/03/202", "01//2024", "001/03/2024", "01/03/20245"}) {
        TDateTime d = 7;
        EXPECT_FALSE(TryStrToDate(bad, d)) << bad;
        EXPECT_EQ(static_cast<double>(d), 7) << bad;
    }
    try {
        StrToDate("31/02/2024");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'31/02/2024' is not a valid date");
    }
}

TEST(DateTime, StrToDateFollowsTheOrderOfTheFormat) {
    TFormatSettings us;
    us.ShortDateFormat = "mm/dd/yyyy";
    EXPECT_DOUBLE_EQ(StrToDate("3/1/2024", us), EncodeDate(2024, 3, 1));
    TFormatSettings iso;
    iso.ShortDateFormat = "yyyy-mm-dd";
    iso.DateSeparator = '-';
    EXPECT_DOUBLE_EQ(StrToDate("2024-03-01", iso), EncodeDate(2024, 3, 1));
    EXPECT_EQ(DateToStr(EncodeDate(2024, 3, 1), iso), "2024-03-01");
}

TEST(DateTime, TimeAndDateTimeText) {
    const TDateTime dt = EncodeDate(2024, 3, 1) + EncodeTime(14, 5, 9, 0);
    EXPECT_EQ(DateToStr(dt), "01/03/2024");
    EXPECT_EQ(TimeToStr(dt), "14:05:09");
    EXPECT_EQ(DateTimeToStr(dt), "01/03/2024 14:05:09");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 1)), "01/03/2024");  // midnight: no time
    EXPECT_DOUBLE_EQ(StrToDateTime("01/03/2024 14:05:09"), dt);
    EXPECT_DOUBLE_EQ(StrToDateTime("01/03/2024"), EncodeDate(2024, 3, 1));
    EXPECT_DOUBLE_EQ(StrToTime("14:05"), EncodeTime(14, 5, 0, 0));
    EXPECT_DOUBLE_EQ(StrToTime("2:05 pm"), EncodeTime(14, 5, 0, 0));
    EXPECT_DOUBLE_EQ(StrToTime("12:00 am"), 0.0);
    EXPECT_THROW(StrToTime("25:00"), EConvertError);
    EXPECT_THROW(StrToDateTime("01/03/2024 14:61"), EConvertError);
    try {
        StrToDateTime("x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' is not a valid date and time");
    }
}

TEST(DateTime, FormatDateTimePatterns) {
    const TDateTime dt = EncodeDate(2024, 3, 1) + EncodeTime(14, 5, 9, 7);
    const std::pair<const char*, const char*> cases[] = {
        {"dd/mm/yyyy hh:nn:ss", "01/03/2024 14:05:09"},
        {"d/m/yy", "1/3/24"},
        {"hh:mm", "14:05"},  // m after h is minutes
        {"yyyymmdd", "20240301"},
        {"mmmm", "março"},
        {"mmm", "mar"},
        {"dddd", "sexta-feira"},
        {"ddd", "sex"},
        {"ddddd", "01/03/2024"},
        {"dddddd", "sexta-feira, 1 de março de 2024"},
        {"'Dia' dd", "Dia 01"},
        {"\"hh\" hh", "hh 14"},
        {"c", "01/03/2024 14:05:09"},
        {"hh:nn:ss.zzz", "14:05:09.007"},
        {"h:nn am/pm", "2:05 pm"},
        {"h:nn A/P", "2:05 P"},
        {"t", "14:05"},
        {"tt", "14:05:09"},
        {"MM/YYYY", "03/2024"},
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(FormatDateTime(format, dt), expected) << format;
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", dt), DateToStr(dt));
    EXPECT_THROW(FormatDateTime("dd 'de mmmm", dt), EConvertError);
}

TEST(DateTime, ImplicitDoubleConversion) {
    TDateTime d = 45352.5;
    d = d + 1;
    const double x = d;
    EXPECT_EQ(x, 45353.5);
    EXPECT_TRUE(d > EncodeDate(2024, 3, 1));
    EXPECT_EQ(static_cast<double>(d.DatePart()), 45353.0);
    EXPECT_EQ(static_cast<double>(d.TimePart()), 0.5);
}
