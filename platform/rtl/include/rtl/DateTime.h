/*
** rtl/DateTime.h: TDateTime and the calendar.
**
** A TDateTime is a double: days since 30 December 1899, the fraction being the time of day
** (as the VCL and the database's date-times). It converts to and from double implicitly, so
** comparison works on the number; sums and differences with numbers or date-times give a
** TDateTime again. Dates run from year 1 to 9999.
**
** Now() and Date() read the local clock, or the fixed clock that a test has set. The local
** clock of the whole process can be fixed through the environment variable TAVRO_LOCAL_TIME
** ("2024-03-15 10:30:00", "2024-03-15 10:30" or "2024-03-15"): every copy of this library in
** the process (each plug-in links its own) reads it, so a host fixes the time of its plug-ins.
*/
#ifndef TAVRO_RTL_DATETIME_H
#define TAVRO_RTL_DATETIME_H

#include <string>
#include <type_traits>

#include "rtl/FormatSettings.h"

using Word = unsigned short;

class TDateTime {
public:
    constexpr TDateTime() = default;
    constexpr TDateTime(double value) : Val(value) {}
    constexpr operator double() const { return Val; }

    // Whole days (the date part) and the time-of-day fraction.
    TDateTime DatePart() const;
    TDateTime TimePart() const;
    std::string DateString() const;                             // DateToStr
    std::string TimeString() const;                             // TimeToStr
    std::string DateTimeString() const;                         // DateTimeToStr
    std::string FormatString(const std::string& format) const;  // FormatDateTime

    TDateTime& operator+=(double days) {
        Val += days;
        return *this;
    }
    TDateTime& operator-=(double days) {
        Val -= days;
        return *this;
    }

    double Val = 0;
};

// Sums and differences stay date-times (date + time, date + days), as in C++Builder.
inline TDateTime operator+(TDateTime a, TDateTime b) { return a.Val + b.Val; }
inline TDateTime operator-(TDateTime a, TDateTime b) { return a.Val - b.Val; }
template <typename T>
requires std::is_arithmetic_v<T> TDateTime operator+(TDateTime a, T b) { return a.Val + static_cast<double>(b); }
template <typename T>
requires std::is_arithmetic_v<T> TDateTime operator+(T a, TDateTime b) { return static_cast<double>(a) + b.Val; }
template <typename T>
requires std::is_arithmetic_v<T> TDateTime operator-(TDateTime a, T b) { return a.Val - static_cast<double>(b); }
template <typename T>
requires std::is_arithmetic_v<T> TDateTime operator-(T a, TDateTime b) { return static_cast<double>(a) - b.Val; }

constexpr double MinDateTime = -693593.0;         // 1 January 0001
constexpr double MaxDateTime = 2958465.99999999;  // 31 December 9999, 23:59:59.999

bool IsLeapYear(Word year);
Word DaysInAMonth(Word year, Word month);  // 0 when year or month are out of range

// EncodeDate raises EConvertError "Invalid argument to date encode" for a day that does not
// exist (31/02/2024); TryEncodeDate answers false instead.
TDateTime EncodeDate(Word year, Word month, Word day);
bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date);
void DecodeDate(TDateTime date, Word& year, Word& month, Word& day);
// Time of day from hours 0-23, minutes and seconds 0-59, milliseconds 0-999; EncodeTime raises
// EConvertError "Invalid argument to time encode" otherwise.
TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec);
bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time);
void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec, Word& msec);
TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec);
// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime date);
// The same day months later (or earlier), clipped to the month's last day.
TDateTime IncMonth(TDateTime date, int months = 1);

// The local clock, or the fixed clock while one is set.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Fixes the clock that Now/Date/Time read (for tests); ClearFixedClock returns to the real one.
void SetFixedClock(TDateTime now);
void ClearFixedClock();
bool IsClockFixed();

// The environment variable that fixes the local clock of the process, and its format.
inline constexpr const char* LocalTimeVariable = "TAVRO_LOCAL_TIME";
// "YYYY-MM-DD[ HH:MM[:SS]]" as a date-time; false for anything else (or an impossible date).
bool ParseLocalTime(const std::string& text, TDateTime& value);

// Fixes the clock for its lifetime and restores the previous state afterwards.
class TFixedClock {
public:
    explicit TFixedClock(TDateTime now);
    ~TFixedClock();
    TFixedClock(const TFixedClock&) = delete;
    TFixedClock& operator=(const TFixedClock&) = delete;

private:
    bool FWasFixed;
    TDateTime FPrevious;
};

// Date and time text. DateToStr writes the short date format; DateTimeToStr writes the date
// and, when the time is not midnight, a blank and the long time format.
std::string DateToStr(TDateTime date);
std::string DateToStr(TDateTime date, const TFormatSettings& settings);
std::string TimeToStr(TDateTime time);
std::string TimeToStr(TDateTime time, const TFormatSettings& settings);
std::string DateTimeToStr(TDateTime value);
std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings);

// Reads a date in the order of the short date format (day, month, year for "dd/mm/yyyy"),
// numbers separated by the date separator, one or two digits for day and month, two or four
// for the year (two digits: the century window), or day and month alone (this year). The
// date must exist. StrToDate raises EConvertError "'<text>' is not a valid date".
TDateTime StrToDate(const std::string& text);
TDateTime StrToDate(const std::string& text, const TFormatSettings& settings);
bool TryStrToDate(const std::string& text, TDateTime& date);
bool TryStrToDate(const std::string& text, TDateTime& date, const TFormatSettings& settings);
TDateTime StrToDateDef(const std::string& text, TDateTime def);
// A time "hh:nn[:ss[.zzz]]" (hours 0-23, optional AM/PM marker); EConvertError
// "'<text>' is not a valid time".
TDateTime StrToTime(const std::string& text);
TDateTime StrToTime(const std::string& text, const TFormatSettings& settings);
bool TryStrToTime(const std::string& text, TDateTime& time);
bool TryStrToTime(const std::string& text, TDateTime& time, const TFormatSettings& settings);
// A date, optionally followed by blanks and a time; EConvertError
// "'<text>' is not a valid date and time".
TDateTime StrToDateTime(const std::string& text);
TDateTime StrToDateTime(const std::string& text, const TFormatSettings& settings);
bool TryStrToDateTime(const std::string& text, TDateTime& value);
bool TryStrToDateTime(const std::string& text, TDateTime& value, const TFormatSettings& settings);

// The VCL's date-time pattern: c d dd ddd dddd ddddd dddddd m mm mmm mmmm (m after h or hh is
// minutes) yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm / : and literals in '...' or
// "..."; other characters are copied. Letters of the pattern are case-insensitive. An
// unterminated quoted literal raises EConvertError.
std::string FormatDateTime(const std::string& format, TDateTime value);
std::string FormatDateTime(const std::string& format, TDateTime value, const TFormatSettings& settings);

#endif  // TAVRO_RTL_DATETIME_H
