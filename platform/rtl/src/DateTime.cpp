/*
** DateTime.cpp: the calendar of TDateTime, the local (or fixed) clock, and date and time text.
**
** Serial numbers count days from 30 December 1899; a negative value's fraction is still the
** time of day after its date (-1.25 is 29 December 1899, 06:00), as in the VCL.
*/
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

namespace {

constexpr long long MSecsPerDay = 86400000;
constexpr long long DaysFrom1970 = 25569;  // 1 January 1970 as a serial

// Days since 1 January 1970 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool InRange(double v) { return std::isfinite(v) && v >= MinDateTime - 1 && v <= MaxDateTime + 1; }

// Date serial (whole days) and milliseconds of the day, rounded to the millisecond.
bool Split(double value, long long& days, long long& msecs) {
    if (!InRange(value)) return false;
    days = static_cast<long long>(std::trunc(value));
    msecs = std::llround(std::fabs(value - static_cast<double>(days)) * MSecsPerDay);
    if (msecs >= MSecsPerDay) {
        msecs -= MSecsPerDay;
        days += 1;
    }
    return true;
}

bool g_clockFixed = false;
TDateTime g_fixedNow;

TDateTime LocalClock() {
    // Read at every call: the host may set it after a plug-in has started.
    TDateTime fixed;
    if (const char* text = std::getenv(LocalTimeVariable); text && ParseLocalTime(text, fixed)) return fixed;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return EncodeDateTime(static_cast<Word>(tm.tm_year + 1900), static_cast<Word>(tm.tm_mon + 1),
                          static_cast<Word>(tm.tm_mday), static_cast<Word>(tm.tm_hour), static_cast<Word>(tm.tm_min),
                          static_cast<Word>(std::min(tm.tm_sec, 59)), static_cast<Word>(ms < 0 ? 0 : ms));
}

}  // namespace

// ---- TDateTime ------------------------------------------------------------------------------

TDateTime TDateTime::DatePart() const { return std::trunc(Val); }
TDateTime TDateTime::TimePart() const { return std::fabs(Val - std::trunc(Val)); }
std::string TDateTime::DateString() const { return DateToStr(*this); }
std::string TDateTime::TimeString() const { return TimeToStr(*this); }
std::string TDateTime::DateTimeString() const { return DateTimeToStr(*this); }
std::string TDateTime::FormatString(const std::string& format) const { return FormatDateTime(format, *this); }

// ---- Calendar -------------------------------------------------------------------------------

bool IsLeapYear(Word year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

Word DaysInAMonth(Word year, Word month) {
    static const Word days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date) {
    if (day < 1 || day > DaysInAMonth(year, month)) return false;
    date = static_cast<double>(DaysFromCivil(year, month, day) + DaysFrom1970);
    return true;
}

TDateTime EncodeDate(Word year, Word month, Word day) {
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d)) throw EConvertError("Invalid argument to date encode");
    return d;
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day) {
    long long days = 0, msecs = 0;
    if (!Split(date, days, msecs)) {
        year = month = day = 0;
        return;
    }
    long long y;
    unsigned m, d;
    CivilFromDays(days - DaysFrom1970, y, m, d);
    if (y < 1 || y > 9999) {
        year = month = day = 0;
        return;
    }
    year = static_cast<Word>(y);
    month = static_cast<Word>(m);
    day = static_cast<Word>(d);
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time) {
    if (hour > 23 || min > 59 || sec > 59 || msec > 999) return false;
    const long long ms = ((hour * 60LL + min) * 60 + sec) * 1000 + msec;
    time = static_cast<double>(ms) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec) {
    TDateTime t;
    if (!TryEncodeTime(hour, min, sec, msec, t)) throw EConvertError("Invalid argument to time encode");
    return t;
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec) {
    long long days = 0, ms = 0;
    if (!Split(time, days, ms)) ms = 0;
    hour = static_cast<Word>(ms / 3600000);
    min = static_cast<Word>(ms / 60000 % 60);
    sec = static_cast<Word>(ms / 1000 % 60);
    msec = static_cast<Word>(ms % 1000);
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec, Word& msec) {
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, min, sec, msec);
}

TDateTime EncodeDateTime(Word year, Word month, Word day, Word hour, Word min, Word sec, Word msec) {
    const double date = EncodeDate(year, month, day);
    const double time = EncodeTime(hour, min, sec, msec);
    return date >= 0 ? date + time : date - time;
}

int DayOfWeek(TDateTime date) {
    long long days = 0, ms = 0;
    if (!Split(date, days, ms)) return 0;
    // Serial 0 (30 December 1899) was a Saturday.
    return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

TDateTime IncMonth(TDateTime date, int months) {
    Word y, m, d;
    DecodeDate(date, y, m, d);
    if (y == 0) throw EConvertError("Invalid argument to date encode");
    long long total = y * 12LL + (m - 1) + months;
    const long long ny = total / 12;
    const Word nm = static_cast<Word>(total % 12 + 1);
    if (ny < 1 || ny > 9999) throw EConvertError("Invalid argument to date encode");
    const Word maxDay = DaysInAMonth(static_cast<Word>(ny), nm);
    const double result = EncodeDate(static_cast<Word>(ny), nm, d > maxDay ? maxDay : d);
    const double time = static_cast<double>(date.TimePart());
    return result >= 0 ? result + time : result - time;
}

// ---- Clock ----------------------------------------------------------------------------------

TDateTime Now() { return g_clockFixed ? g_fixedNow : LocalClock(); }
TDateTime Date() { return Now().DatePart(); }
TDateTime Time() { return Now().TimePart(); }

void SetFixedClock(TDateTime now) {
    g_clockFixed = true;
    g_fixedNow = now;
}

void ClearFixedClock() { g_clockFixed = false; }

bool ParseLocalTime(const std::string& text, TDateTime& value) {
    int parts[6] = {0, 0, 0, 0, 0, 0};
    // Fields and the character that must follow each: date, then an optional time.
    static const char separators[6] = {'-', '-', ' ', ':', ':', '\0'};
    std::size_t at = 0;
    int field = 0;
    for (; field < 6; ++field) {
        const std::size_t start = at;
        while (at < text.size() && at - start < 4 && text[at] >= '0' && text[at] <= '9')
            parts[field] = parts[field] * 10 + (text[at++] - '0');
        const std::size_t digits = at - start;
        if (digits != (field == 0 ? 4u : 2u)) return false;
        if (at == text.size()) break;
        if (text[at] != separators[field] || field == 5) return false;
        ++at;
    }
    // A date alone, or a date with hours and minutes (seconds optional).
    if (field != 2 && field != 4 && field != 5) return false;
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 ||
        parts[2] > DaysInAMonth(static_cast<Word>(parts[0]), static_cast<Word>(parts[1])) || parts[3] > 23 ||
        parts[4] > 59 || parts[5] > 59 || parts[0] < 1)
        return false;
    value = EncodeDateTime(static_cast<Word>(parts[0]), static_cast<Word>(parts[1]), static_cast<Word>(parts[2]),
                           static_cast<Word>(parts[3]), static_cast<Word>(parts[4]), static_cast<Word>(parts[5]), 0);
    return true;
}
bool IsClockFixed() { return g_clockFixed; }

TFixedClock::TFixedClock(TDateTime now) : FWasFixed(g_clockFixed), FPrevious(g_fixedNow) { SetFixedClock(now); }

TFixedClock::~TFixedClock() {
    g_clockFixed = FWasFixed;
    g_fixedNow = FPrevious;
}

// ---- Text -----------------------------------------------------------------------------------

namespace {

std::string Pad(int v, int width) {
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), '0');
    return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool StartsWithNoCase(const std::string& s, std::size_t i, const char* what) {
    for (std::size_t k = 0; what[k]; ++k)
        if (i + k >= s.size() || Lower(s[i + k]) != what[k]) return false;
    return true;
}

// Whether the pattern holds an am/pm specifier outside quotes (the hours are then 1-12).
bool HasAmPm(const std::string& f) {
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '\'' || f[i] == '"') {
            const std::size_t close = f.find(f[i], i + 1);
            if (close == std::string::npos) return false;
            i = close;
        } else if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") || StartsWithNoCase(f, i, "ampm")) {
            return true;
        }
    }
    return false;
}

void AppendFormat(std::string& out, const std::string& f, TDateTime value, const TFormatSettings& fs, int depth) {
    Word year, month, day, hour, min, sec, msec;
    DecodeDateTime(value, year, month, day, hour, min, sec, msec);
    const bool twelve = HasAmPm(f);
    char lastToken = 0;  // the previous specifier letter, for "m after h means minutes"
    for (std::size_t i = 0; i < f.size();) {
        const char c = f[i];
        const char lc = Lower(c);
        std::size_t run = 1;  // length of a run of the same letter
        while (i + run < f.size() && Lower(f[i + run]) == lc) ++run;
        if (c == '\'' || c == '"') {
            const std::size_t close = f.find(c, i + 1);
            if (close == std::string::npos)
                throw EConvertError("Format '" + f + "' invalid or incompatible with argument");
            out.append(f, i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        if (lc == 'a' &&
            (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") || StartsWithNoCase(f, i, "ampm"))) {
            const bool pm = hour >= 12;
            if (StartsWithNoCase(f, i, "am/pm")) {
                const bool upper = f[i] == 'A';
                out += pm ? (upper ? "PM" : "pm") : (upper ? "AM" : "am");
                i += 5;
            } else if (StartsWithNoCase(f, i, "a/p")) {
                const bool upper = f[i] == 'A';
                out += pm ? (upper ? 'P' : 'p') : (upper ? 'A' : 'a');
                i += 3;
            } else {
                out += pm ? fs.TimePMString : fs.TimeAMString;
                i += 4;
            }
            lastToken = 'a';
            continue;
        }
        switch (lc) {
            case 'c':
                if (depth < 2) {
                    AppendFormat(out, fs.ShortDateFormat, value, fs, depth + 1);
                    if (value.TimePart() != 0) {
                        out += ' ';
                        AppendFormat(out, fs.LongTimeFormat, value, fs, depth + 1);
                    }
                }
                i += 1;
                break;
            case 'd':
                if (run >= 6) {
                    if (depth < 2) AppendFormat(out, fs.LongDateFormat, value, fs, depth + 1);
                    run = 6;
                } else if (run == 5) {
                    if (depth < 2) AppendFormat(out, fs.ShortDateFormat, value, fs, depth + 1);
                } else if (run == 4) {
                    out += fs.LongDayNames[DayOfWeek(value) > 0 ? DayOfWeek(value) - 1 : 0];
                } else if (run == 3) {
                    out += fs.ShortDayNames[DayOfWeek(value) > 0 ? DayOfWeek(value) - 1 : 0];
                } else {
                    out += Pad(day, static_cast<int>(run));
                }
                i += run;
                break;
            case 'm':
                if (run > 4) run = 4;
                if (lastToken == 'h' && run <= 2) {
                    out += Pad(min, static_cast<int>(run));
                } else if (run == 4) {
                    out += month >= 1 ? fs.LongMonthNames[month - 1] : "";
                } else if (run == 3) {
                    out += month >= 1 ? fs.ShortMonthNames[month - 1] : "";
                } else {
                    out += Pad(month, static_cast<int>(run));
                }
                i += run;
                break;
            case 'y':
                out += run <= 2 ? Pad(year % 100, 2) : Pad(year, 4);
                if (run > 4) run = 4;
                i += run;
                break;
            case 'h': {
                if (run > 2) run = 2;
                int h = hour;
                if (twelve) {
                    h %= 12;
                    if (h == 0) h = 12;
                }
                out += Pad(h, static_cast<int>(run));
                i += run;
                break;
            }
            case 'n':
                if (run > 2) run = 2;
                out += Pad(min, static_cast<int>(run));
                i += run;
                break;
            case 's':
                if (run > 2) run = 2;
                out += Pad(sec, static_cast<int>(run));
                i += run;
                break;
            case 'z':
                run = run >= 3 ? 3 : 1;
                out += Pad(msec, static_cast<int>(run));
                i += run;
                break;
            case 't':
                if (run > 2) run = 2;
                if (depth < 2)
                    AppendFormat(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, value, fs, depth + 1);
                i += run;
                break;
            case '/':
                out += fs.DateSeparator;
                i += 1;
                continue;  // separators keep the previous specifier
            case ':':
                out += fs.TimeSeparator;
                i += 1;
                continue;
            default:
                out += c;
                i += 1;
                continue;
        }
        lastToken = lc;
    }
}

// The order of day, month and year in a short date format: "DMY", "MDY" or "YMD".
std::string DateOrder(const std::string& format) {
    for (char c : format) {
        switch (Lower(c)) {
            case 'd': return "DMY";
            case 'm': return "MDY";
            case 'y': return "YMD";
            default: break;
        }
    }
    return "DMY";
}

struct Scanner {
    const std::string& S;
    std::size_t Pos = 0;

    void Blanks() {
        while (Pos < S.size() && static_cast<unsigned char>(S[Pos]) <= ' ') ++Pos;
    }
    bool Char(char c) {
        Blanks();
        if (Pos < S.size() && S[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }
    // A number of 1 to 4 digits; digits gets their count.
    bool Number(int& value, int& digits) {
        Blanks();
        value = 0;
        digits = 0;
        while (Pos < S.size() && S[Pos] >= '0' && S[Pos] <= '9') {
            if (++digits > 4) return false;
            value = value * 10 + (S[Pos++] - '0');
        }
        return digits > 0;
    }
    bool AtEnd() {
        Blanks();
        return Pos == S.size();
    }
};

bool ScanDate(Scanner& sc, TDateTime& date, const TFormatSettings& fs) {
    const std::string order = DateOrder(fs.ShortDateFormat);
    int n[3] = {0, 0, 0}, len[3] = {0, 0, 0};
    if (!sc.Number(n[0], len[0]) || !sc.Char(fs.DateSeparator) || !sc.Number(n[1], len[1])) return false;
    int count = 2;
    if (sc.Char(fs.DateSeparator)) {
        if (!sc.Number(n[2], len[2])) return false;
        count = 3;
    }
    int y = 0, m = 0, d = 0, yLen = 4;
    // The clock is read only for a date without its full year.
    auto thisYear = [] {
        Word year, month, day;
        DecodeDate(Date(), year, month, day);
        return static_cast<int>(year);
    };
    if (count == 2) {  // day and month alone: this year
        y = thisYear();
        if (order == "MDY") {
            m = n[0];
            d = n[1];
        } else if (order == "DMY") {
            d = n[0];
            m = n[1];
        } else {
            m = n[0];
            d = n[1];
        }
        if (len[0] > 2 || len[1] > 2) return false;
    } else {
        int yi = 2, mi = 1, di = 0;
        if (order == "MDY") {
            mi = 0;
            di = 1;
            yi = 2;
        } else if (order == "YMD") {
            yi = 0;
            mi = 1;
            di = 2;
        }
        y = n[yi];
        m = n[mi];
        d = n[di];
        yLen = len[yi];
        if (len[mi] > 2 || len[di] > 2 || yLen == 3) return false;
        if (yLen <= 2) {
            // Two-digit years fall within the century window around this year.
            const int base = thisYear() - fs.TwoDigitYearCenturyWindow;
            y += base / 100 * 100;
            if (fs.TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
        }
    }
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    return TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), date);
}

bool ScanTime(Scanner& sc, TDateTime& time, const TFormatSettings& fs) {
    int h = 0, m = 0, s = 0, ms = 0, len = 0;
    if (!sc.Number(h, len) || len > 2 || !sc.Char(fs.TimeSeparator) || !sc.Number(m, len) || len > 2) return false;
    if (sc.Char(fs.TimeSeparator)) {
        if (!sc.Number(s, len) || len > 2) return false;
        if (sc.Char('.') && (!sc.Number(ms, len) || len > 3)) return false;
    }
    // An am/pm marker after the time, as a word of its own.
    sc.Blanks();
    const std::string rest = sc.S.substr(sc.Pos);
    bool pm = false, marker = false;
    for (const std::string word : {"am", "a", "pm", "p"}) {
        if (SameText(rest.substr(0, word.size()), word) &&
            (rest.size() == word.size() || static_cast<unsigned char>(rest[word.size()]) <= ' ')) {
            marker = true;
            pm = word[0] == 'p';
            sc.Pos += word.size();
            break;
        }
    }
    if (marker) {
        if (h < 1 || h > 12) return false;
        h = h % 12 + (pm ? 12 : 0);
    }
    return TryEncodeTime(static_cast<Word>(h), static_cast<Word>(m), static_cast<Word>(s), static_cast<Word>(ms), time);
}

}  // namespace

std::string FormatDateTime(const std::string& format, TDateTime value, const TFormatSettings& fs) {
    std::string out;
    AppendFormat(out, format.empty() ? "c" : format, value, fs, 0);
    return out;
}

std::string FormatDateTime(const std::string& format, TDateTime value) {
    return FormatDateTime(format, value, FormatSettings);
}

std::string DateToStr(TDateTime date, const TFormatSettings& fs) {
    return FormatDateTime(fs.ShortDateFormat, date, fs);
}
std::string DateToStr(TDateTime date) { return DateToStr(date, FormatSettings); }
std::string TimeToStr(TDateTime time, const TFormatSettings& fs) { return FormatDateTime(fs.LongTimeFormat, time, fs); }
std::string TimeToStr(TDateTime time) { return TimeToStr(time, FormatSettings); }
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("c", value, fs); }
std::string DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings); }

bool TryStrToDate(const std::string& text, TDateTime& date, const TFormatSettings& fs) {
    Scanner sc{text};
    TDateTime d;
    if (!ScanDate(sc, d, fs) || !sc.AtEnd()) return false;
    date = d;
    return true;
}
bool TryStrToDate(const std::string& text, TDateTime& date) { return TryStrToDate(text, date, FormatSettings); }
TDateTime StrToDate(const std::string& text, const TFormatSettings& fs) {
    TDateTime d;
    if (!TryStrToDate(text, d, fs)) throw EConvertError("'" + text + "' is not a valid date");
    return d;
}
TDateTime StrToDate(const std::string& text) { return StrToDate(text, FormatSettings); }
TDateTime StrToDateDef(const std::string& text, TDateTime def) {
    TDateTime d;
    return TryStrToDate(text, d) ? d : def;
}

bool TryStrToTime(const std::string& text, TDateTime& time, const TFormatSettings& fs) {
    Scanner sc{text};
    TDateTime t;
    if (!ScanTime(sc, t, fs) || !sc.AtEnd()) return false;
    time = t;
    return true;
}
bool TryStrToTime(const std::string& text, TDateTime& time) { return TryStrToTime(text, time, FormatSettings); }
TDateTime StrToTime(const std::string& text, const TFormatSettings& fs) {
    TDateTime t;
    if (!TryStrToTime(text, t, fs)) throw EConvertError("'" + text + "' is not a valid time");
    return t;
}
TDateTime StrToTime(const std::string& text) { return StrToTime(text, FormatSettings); }

bool TryStrToDateTime(const std::string& text, TDateTime& value, const TFormatSettings& fs) {
    Scanner sc{text};
    TDateTime d, t;
    if (!ScanDate(sc, d, fs)) return false;
    if (!sc.AtEnd() && !ScanTime(sc, t, fs)) return false;
    if (!sc.AtEnd()) return false;
    value = d >= 0 ? d + t : d - t;
    return true;
}
bool TryStrToDateTime(const std::string& text, TDateTime& value) {
    return TryStrToDateTime(text, value, FormatSettings);
}
TDateTime StrToDateTime(const std::string& text, const TFormatSettings& fs) {
    TDateTime v;
    if (!TryStrToDateTime(text, v, fs)) throw EConvertError("'" + text + "' is not a valid date and time");
    return v;
}
TDateTime StrToDateTime(const std::string& text) { return StrToDateTime(text, FormatSettings); }
