/*
** oratext: Oracle's number and date text, and the UTF-8 case mapping of UPPER and LOWER.
*/
#include "oratext.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <vector>

#include "number.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"

namespace bde {

std::string joinList(const std::vector<std::string>& items, const char* sep) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += sep;
        out += items[i];
    }
    return out;
}

std::string oraText(int code, const std::string& message) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "ORA-%05d: ", code);
    return buf + message;
}

void raise(int code, const std::string& message) { throw OraError(code, oraText(code, message)); }

// ---- calendar -------------------------------------------------------------------------------

// The calendar is the run-time library's (the days of TDateTime, years 1 to 9999); only
// Oracle's errors for the days it does not have are the engine's own.

[[noreturn]] static void yearOutOfRange();

int64_t daysFromCivil(int y, int m, int d) {
    if (y < 1 || y > 9999) yearOutOfRange();
    if (m < 1 || m > 12) raise(1843, "not a valid month");
    TDateTime t;
    if (!TryEncodeDate(Word(y), Word(m), Word(d), t))
        raise(1847, "day of month must be between 1 and last day of month");
    return int64_t(t.Val);
}

void civilFromDays(int64_t days, int& y, int& m, int& d) {
    if (double(days) < MinDateTime || double(days) > MaxDateTime) yearOutOfRange();
    Word yy, mm, dd;
    DecodeDate(TDateTime(double(days)), yy, mm, dd);
    y = yy;
    m = mm;
    d = dd;
}

static bool isLeap(int y) { return IsLeapYear(Word(y)); }

[[noreturn]] static void yearOutOfRange() { raise(1841, "(full) year must be between -4713 and +9999, and not be 0"); }

bool validDate(double value) {
    return std::isfinite(value) && value >= MinDateTime && value < std::floor(MaxDateTime) + 1;
}

double dateFromHost(double host) {
    if (!(host < 0)) return host;
    const double day = std::trunc(host);
    return day + (day - host);  // the day, plus its time of day counted forwards
}

double dateToHost(double value) {
    if (!(value < 0)) return value;
    const double day = std::floor(value);
    return day == value ? day : day - (value - day);
}

void checkDate(double value) {
    if (!validDate(value)) yearOutOfRange();
}

double checkNumber(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 1e126) raise(1426, "numeric overflow");
    if (std::fabs(v) < 1e-130) return 0;
    return v;
}

int daysInMonth(int y, int m) {
    if (y < 1 || y > 9999) yearOutOfRange();
    if (m < 1 || m > 12) raise(1843, "not a valid month");
    return DaysInAMonth(Word(y), Word(m));
}

double encodeDate(const DateParts& p) {
    const double days = double(daysFromCivil(p.year, p.month, p.day));
    return days + (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
}

DateParts decodeDate(double value) {
    checkDate(value);
    double whole = std::floor(value);
    double frac = value - whole;
    int64_t secs = std::llround(frac * 86400.0);
    int64_t days = int64_t(whole);
    if (secs >= 86400) {
        secs -= 86400;
        days += 1;
    }
    DateParts p;
    civilFromDays(days, p.year, p.month, p.day);
    p.hour = int(secs / 3600);
    p.minute = int(secs / 60 % 60);
    p.second = int(secs % 60);
    return p;
}

double localNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    DateParts p{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    return encodeDate(p);
}

// ---- date format models -----------------------------------------------------------------------

namespace {

const char* const kMonths[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                               "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
const char* const kDays[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

enum class DF {
    Lit,
    SYYYY,
    YYYY,
    YYY,
    YY,
    Y,
    RRRR,
    RR,
    MM,
    MONTH,
    MON,
    DDD,
    DD,
    DAY,
    DY,
    D,
    HH24,
    HH12,
    MI,
    SSSSS,
    SS,
    AM,
    Q,
    J,
    FM
};

struct DElem {
    DF kind;
    std::string lit;  // literal text, or the element as written (for its letter case)
};

bool startsWithCI(std::string_view s, size_t i, const char* w) {
    size_t n = std::strlen(w);
    if (i + n > s.size()) return false;
    for (size_t k = 0; k < n; ++k)
        if (std::toupper((unsigned char)s[i + k]) != w[k]) return false;
    return true;
}

std::vector<DElem> parseDateFormat(std::string_view f) {
    static const std::pair<const char*, DF> table[] = {
        {"SYYYY", DF::SYYYY}, {"YYYY", DF::YYYY}, {"YYY", DF::YYY},     {"YY", DF::YY},   {"Y", DF::Y},
        {"RRRR", DF::RRRR},   {"RR", DF::RR},     {"MONTH", DF::MONTH}, {"MON", DF::MON}, {"MM", DF::MM},
        {"DDD", DF::DDD},     {"DAY", DF::DAY},   {"DD", DF::DD},       {"DY", DF::DY},   {"D", DF::D},
        {"HH24", DF::HH24},   {"HH12", DF::HH12}, {"HH", DF::HH12},     {"MI", DF::MI},   {"SSSSS", DF::SSSSS},
        {"SS", DF::SS},       {"A.M.", DF::AM},   {"P.M.", DF::AM},     {"AM", DF::AM},   {"PM", DF::AM},
        {"Q", DF::Q},         {"J", DF::J},       {"FM", DF::FM}};
    std::vector<DElem> out;
    size_t i = 0;
    while (i < f.size()) {
        unsigned char c = f[i];
        if (c == '"') {
            size_t j = f.find('"', i + 1);
            if (j == std::string_view::npos) raise(1821, "date format not recognized");
            out.push_back({DF::Lit, std::string(f.substr(i + 1, j - i - 1))});
            i = j + 1;
            continue;
        }
        if (std::isalpha(c)) {
            bool found = false;
            for (auto& [w, k] : table) {
                if (startsWithCI(f, i, w)) {
                    size_t n = std::strlen(w);
                    out.push_back({k, std::string(f.substr(i, n))});
                    i += n;
                    found = true;
                    break;
                }
            }
            if (!found) raise(1821, "date format not recognized");
            continue;
        }
        if (c == '/' || c == '-' || c == ',' || c == '.' || c == ';' || c == ':' || c == ' ') {
            out.push_back({DF::Lit, std::string(1, char(c))});
            ++i;
            continue;
        }
        raise(1821, "date format not recognized");
    }
    return out;
}

// Names follow the letter case of the element: "MON" JAN, "Mon" Jan, "mon" jan.
std::string caseLike(const std::string& element, std::string name) {
    bool firstUpper = !element.empty() && std::isupper((unsigned char)element[0]);
    bool secondUpper = element.size() > 1 && std::isupper((unsigned char)element[1]);
    for (size_t k = 0; k < name.size(); ++k) {
        bool up = k == 0 ? firstUpper : (firstUpper && secondUpper);
        name[k] = char(up ? std::toupper((unsigned char)name[k]) : std::tolower((unsigned char)name[k]));
    }
    return name;
}

std::string pad(int v, int width, bool fm) {
    char buf[32];
    if (fm) std::snprintf(buf, sizeof buf, "%d", v);
    else std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

}  // namespace

std::string formatDate(double value, std::string_view fmt, int firstWeekday) {
    DateParts p = decodeDate(value);
    int64_t days = daysFromCivil(p.year, p.month, p.day);
    int weekday = weekdayOf(days);  // 0 = Sunday
    std::string out;
    bool fm = false;
    for (const DElem& e : parseDateFormat(fmt)) {
        switch (e.kind) {
            case DF::Lit: out += e.lit; break;
            case DF::FM: fm = !fm; break;
            case DF::SYYYY:  // the sign of a year of our era is a blank
                if (!fm) out += ' ';
                out += pad(p.year, 4, fm);
                break;
            case DF::YYYY:
            case DF::RRRR: out += pad(p.year, 4, fm); break;
            case DF::YYY: out += pad(p.year % 1000, 3, fm); break;
            case DF::YY:
            case DF::RR: out += pad(p.year % 100, 2, fm); break;
            case DF::Y: out += pad(p.year % 10, 1, fm); break;
            case DF::MM: out += pad(p.month, 2, fm); break;
            case DF::MONTH: {
                std::string n = kMonths[p.month - 1];
                if (!fm) n.resize(9, ' ');
                out += caseLike(e.lit, n);
                break;
            }
            case DF::MON: out += caseLike(e.lit, std::string(kMonths[p.month - 1], 3)); break;
            case DF::DDD: out += pad(int(days - daysFromCivil(p.year, 1, 1) + 1), 3, fm); break;
            case DF::DD: out += pad(p.day, 2, fm); break;
            case DF::DAY: {
                std::string n = kDays[weekday];
                if (!fm) n.resize(9, ' ');
                out += caseLike(e.lit, n);
                break;
            }
            case DF::DY: out += caseLike(e.lit, std::string(kDays[weekday], 3)); break;
            case DF::D: out += std::to_string((weekday - firstWeekday + 7) % 7 + 1); break;
            case DF::HH24: out += pad(p.hour, 2, fm); break;
            case DF::HH12: out += pad(p.hour % 12 == 0 ? 12 : p.hour % 12, 2, fm); break;
            case DF::MI: out += pad(p.minute, 2, fm); break;
            case DF::SS: out += pad(p.second, 2, fm); break;
            case DF::SSSSS: out += pad(p.hour * 3600 + p.minute * 60 + p.second, 5, fm); break;
            case DF::AM: {
                bool dots = e.lit.find('.') != std::string::npos;
                std::string t = p.hour < 12 ? (dots ? "A.M." : "AM") : (dots ? "P.M." : "PM");
                out += caseLike(e.lit, t);
                break;
            }
            case DF::Q: out += std::to_string((p.month - 1) / 3 + 1); break;
            case DF::J: out += std::to_string(days + 2415019); break;  // Julian day 2415019 is 1899-12-30
        }
    }
    return out;
}

double parseDate(std::string_view text, std::string_view fmt) {
    std::vector<DElem> elems = parseDateFormat(fmt);
    std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    int year = now.tm_year + 1900, month = now.tm_mon + 1, day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, hasAmPm = false, h12 = false;
    int dayOfYear = 0;
    int64_t julian = -1;
    size_t i = 0;
    auto isPunct = [](unsigned char c) { return std::ispunct(c) || std::isspace(c); };
    auto readInt = [&](int maxDigits) {
        while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size() || !std::isdigit((unsigned char)text[i]))
            raise(1858, "a non-numeric character was found where a numeric was expected");
        int v = 0, n = 0;
        while (i < text.size() && n < maxDigits && std::isdigit((unsigned char)text[i])) {
            v = v * 10 + (text[i] - '0');
            ++i;
            ++n;
        }
        return v;
    };
    auto readName = [&](const char* const* names, int count, bool abbrev) {
        for (int k = 0; k < count; ++k) {
            std::string n = names[k];
            if (abbrev) n.resize(3);
            if (startsWithCI(text, i, n.c_str())) {
                i += n.size();
                return k;
            }
        }
        if (abbrev) raise(1843, "not a valid month");
        // a full name may also be given abbreviated
        for (int k = 0; k < count; ++k)
            if (startsWithCI(text, i, std::string(names[k], 3).c_str())) {
                i += 3;
                return k;
            }
        raise(1843, "not a valid month");
    };
    for (const DElem& e : elems) {
        if (e.kind == DF::FM) continue;
        if (e.kind == DF::Lit) {
            // Punctuation in the format stands for any punctuation (or none) in the text.
            while (i < text.size() && isPunct((unsigned char)text[i])) ++i;
            continue;
        }
        if (i >= text.size()) break;  // the rest of the format takes its defaults
        switch (e.kind) {
            case DF::SYYYY: {
                bool minus = text[i] == '-';
                if (minus || text[i] == '+') ++i;
                year = readInt(4);
                if (minus) yearOutOfRange();  // a year before our era
                break;
            }
            case DF::YYYY:
            case DF::RRRR: {
                size_t start = i;
                year = readInt(4);
                if (e.kind == DF::RRRR && i - start <= 2) year = year < 50 ? 2000 + year : 1900 + year;
                break;
            }
            case DF::YYY: year = (now.tm_year + 1900) / 1000 * 1000 + readInt(3); break;
            case DF::YY: year = (now.tm_year + 1900) / 100 * 100 + readInt(2); break;
            case DF::Y: year = (now.tm_year + 1900) / 10 * 10 + readInt(1); break;
            case DF::RR: {
                size_t start = i;
                int v = readInt(4);
                if (i - start <= 2) {
                    int cur = (now.tm_year + 1900) % 100, century = (now.tm_year + 1900) / 100 * 100;
                    if (v < 50) year = (cur < 50 ? century : century + 100) + v;
                    else year = (cur < 50 ? century - 100 : century) + v;
                } else {
                    year = v;
                }
                break;
            }
            case DF::MM: month = readInt(2); break;
            case DF::MONTH: month = readName(kMonths, 12, false) + 1; break;
            case DF::MON: month = readName(kMonths, 12, true) + 1; break;
            case DF::DD: day = readInt(2); break;
            case DF::DDD: dayOfYear = readInt(3); break;
            case DF::DAY:
            case DF::DY: {
                bool ok = false;
                for (const char* n : kDays) {
                    std::string w = e.kind == DF::DY ? std::string(n, 3) : n;
                    if (startsWithCI(text, i, w.c_str())) {
                        i += w.size();
                        ok = true;
                        break;
                    }
                }
                if (!ok) raise(1846, "not a valid day of the week");
                break;
            }
            case DF::D: readInt(1); break;
            case DF::HH24: hour = readInt(2); break;
            case DF::HH12:
                hour = readInt(2);
                h12 = true;
                break;
            case DF::MI: minute = readInt(2); break;
            case DF::SS: second = readInt(2); break;
            case DF::SSSSS: {
                int s = readInt(5);
                hour = s / 3600;
                minute = s / 60 % 60;
                second = s % 60;
                break;
            }
            case DF::AM: {
                hasAmPm = true;
                if (startsWithCI(text, i, "A.M.") || startsWithCI(text, i, "P.M.")) {
                    pm = std::toupper((unsigned char)text[i]) == 'P';
                    i += 4;
                } else if (startsWithCI(text, i, "AM") || startsWithCI(text, i, "PM")) {
                    pm = std::toupper((unsigned char)text[i]) == 'P';
                    i += 2;
                } else {
                    raise(1855, "AM/A.M. or PM/P.M. required");
                }
                break;
            }
            case DF::Q: readInt(1); break;
            case DF::J: {
                while (i < text.size() && text[i] == ' ') ++i;
                int64_t v = 0;
                if (i >= text.size() || !std::isdigit((unsigned char)text[i]))
                    raise(1858, "a non-numeric character was found where a numeric was expected");
                int n = 0;
                while (i < text.size() && n < 7 && std::isdigit((unsigned char)text[i]))
                    v = v * 10 + (text[i++] - '0'), ++n;
                julian = v;
                break;
            }
            default: break;
        }
    }
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size()) raise(1830, "date format picture ends before converting entire input string");
    if (h12 || hasAmPm) {
        if (hour < 1 || hour > 12) raise(1849, "hour must be between 1 and 12");
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (julian >= 0) {
        int64_t d = julian - 2415019;
        civilFromDays(d, year, month, day);
    }
    if (year < 1 || year > 9999) raise(1841, "(full) year must be between -4713 and +9999, and not be 0");
    if (dayOfYear > 0) {
        if (dayOfYear > (isLeap(year) ? 366 : 365))
            raise(1848, "day of year must be between 1 and 365 (366 for leap year)");
        civilFromDays(daysFromCivil(year, 1, 1) + dayOfYear - 1, year, month, day);
    }
    if (month < 1 || month > 12) raise(1843, "not a valid month");
    if (day < 1 || day > daysInMonth(year, month)) raise(1847, "day of month must be between 1 and last day of month");
    if (hour > 23) raise(1850, "hour must be between 0 and 23");
    if (minute > 59) raise(1851, "minutes must be between 0 and 59");
    if (second > 59) raise(1852, "seconds must be between 0 and 59");
    return encodeDate({year, month, day, hour, minute, second});
}

// ---- ROUND, TRUNC, MONTHS_BETWEEN, NEXT_DAY -------------------------------------------------

int weekdayOf(int64_t days) { return int(((days + 6) % 7 + 7) % 7); }  // 1899-12-30 was a Saturday

namespace {

enum class Prec { Century, Year, IsoYear, Quarter, Month, YearWeek, IsoWeek, MonthWeek, Day, Week, Hour, Minute };

// The precision models of ROUND and TRUNC, longest first where one begins another.
const std::pair<const char*, Prec> kPrecisions[] = {
    {"SCC", Prec::Century},  {"CC", Prec::Century},  {"SYYYY", Prec::Year}, {"SYEAR", Prec::Year},
    {"YYYY", Prec::Year},    {"YEAR", Prec::Year},   {"YYY", Prec::Year},   {"YY", Prec::Year},
    {"IYYY", Prec::IsoYear}, {"IYY", Prec::IsoYear}, {"IW", Prec::IsoWeek}, {"IY", Prec::IsoYear},
    {"I", Prec::IsoYear},    {"Y", Prec::Year},      {"Q", Prec::Quarter},  {"MONTH", Prec::Month},
    {"MON", Prec::Month},    {"MM", Prec::Month},    {"RM", Prec::Month},   {"WW", Prec::YearWeek},
    {"W", Prec::MonthWeek},  {"DDD", Prec::Day},     {"DAY", Prec::Week},   {"DD", Prec::Day},
    {"DY", Prec::Week},      {"D", Prec::Week},      {"J", Prec::Day},      {"HH24", Prec::Hour},
    {"HH12", Prec::Hour},    {"HH", Prec::Hour},     {"MI", Prec::Minute}};

// The one precision a model names. Several make ORA-01898; an element of TO_CHAR's that is no
// precision ORA-01899; anything else is no date format at all (ORA-01821).
Prec precisionOf(std::string_view fmt) {
    std::string f = utf8Upper(fmt);
    int count = 0;
    Prec found = Prec::Day;
    size_t i = 0;
    while (i < f.size()) {
        bool hit = false;
        for (auto& [w, k] : kPrecisions) {
            size_t n = std::strlen(w);
            if (f.compare(i, n, w) == 0) {
                found = k;
                ++count;
                i += n;
                hit = true;
                break;
            }
        }
        if (!hit) break;
    }
    if (i == f.size() && count == 1) return found;
    if (i == f.size() && count > 1) raise(1898, "too many precision specifiers");
    parseDateFormat(fmt);  // ORA-01821 for what is not a date format
    raise(1899, "bad precision specifier");
}

int64_t dayOf(const DateParts& p) { return daysFromCivil(p.year, p.month, p.day); }

// The Monday that starts week 1 of an ISO year: the week with the year's first Thursday.
int64_t isoYearStart(int year) {
    int64_t jan4 = daysFromCivil(year, 1, 4);
    return jan4 - (weekdayOf(jan4) + 6) % 7;
}

// The start of the period of a fixed length (7 days) that holds `day`, counted from `origin`,
// and the start of the next one, held within `limit` (the next year or month starts anew).
void weekOf(int64_t day, int64_t origin, int64_t limit, int64_t& start, int64_t& next) {
    start = origin + (day - origin) / 7 * 7;
    next = std::min(start + 7, limit);
}

}  // namespace

double roundDate(double value, std::string_view fmt, bool round, int firstWeekday) {
    const Prec prec = precisionOf(fmt);
    const DateParts p = decodeDate(value);
    const int64_t day = dayOf(p);
    const int64_t secs = p.hour * 3600 + p.minute * 60 + p.second;
    const double exact = double(day) + double(secs) / 86400.0;  // to the second, as a DATE holds it
    // the start of the unit that holds the date and of the next one; ROUND takes the nearer,
    // the later one from the middle on (unless the unit has a rule of its own below)
    int64_t start = day, next = day + 1;
    bool up = false;
    switch (prec) {
        case Prec::Century: {
            int first = (p.year - 1) / 100 * 100 + 1;  // 2001 for 2024, 1901 for 2000
            start = daysFromCivil(first, 1, 1);
            up = round && p.year - first >= 50;
            if (up) return double(daysFromCivil(first + 100, 1, 1));
            return double(start);
        }
        case Prec::Year:
            if (round && p.month >= 7) return double(daysFromCivil(p.year + 1, 1, 1));
            return double(daysFromCivil(p.year, 1, 1));
        case Prec::IsoYear: {
            int iy = p.year;
            if (p.year < 9999 && day >= isoYearStart(p.year + 1)) ++iy;
            else if (p.year > 1 && day < isoYearStart(p.year)) --iy;
            start = iy > 1 ? isoYearStart(iy) : daysFromCivil(1, 1, 1);
            if (round && iy == p.year && p.month >= 7) return double(isoYearStart(iy + 1));
            return double(start);
        }
        case Prec::Quarter: {
            int first = (p.month - 1) / 3 * 3 + 1;
            int inQuarter = p.month - first;  // 0, 1, 2
            up = round && (inQuarter == 2 || (inQuarter == 1 && p.day >= 16));
            if (up)
                return first + 3 > 12 ? double(daysFromCivil(p.year + 1, 1, 1))
                                      : double(daysFromCivil(p.year, first + 3, 1));
            return double(daysFromCivil(p.year, first, 1));
        }
        case Prec::Month:
            if (round && p.day >= 16)
                return p.month == 12 ? double(daysFromCivil(p.year + 1, 1, 1))
                                     : double(daysFromCivil(p.year, p.month + 1, 1));
            return double(daysFromCivil(p.year, p.month, 1));
        case Prec::YearWeek: {
            int64_t limit = p.year < 9999 ? daysFromCivil(p.year + 1, 1, 1) : day + 7;
            weekOf(day, daysFromCivil(p.year, 1, 1), limit, start, next);
            break;
        }
        case Prec::MonthWeek: {
            int64_t first = daysFromCivil(p.year, p.month, 1);
            weekOf(day, first, first + daysInMonth(p.year, p.month), start, next);
            break;
        }
        case Prec::IsoWeek:
            start = day - (weekdayOf(day) + 6) % 7;
            next = start + 7;
            break;
        case Prec::Week:
            start = day - (weekdayOf(day) - firstWeekday + 7) % 7;
            next = start + 7;
            break;
        case Prec::Day: break;
        case Prec::Hour:
        case Prec::Minute: {
            const int64_t unit = prec == Prec::Hour ? 3600 : 60;
            int64_t s = secs / unit * unit;
            if (round && (secs - s) * 2 >= unit) s += unit;
            double r = double(day) + double(s) / 86400.0;
            checkDate(r);
            return r;
        }
    }
    if (round && exact - double(start) >= double(next - start) / 2) {
        checkDate(double(next));
        return double(next);
    }
    checkDate(double(start));
    return double(start);
}

double monthsBetween(double a, double b) {
    const DateParts x = decodeDate(a), y = decodeDate(b);
    const double months = (x.year - y.year) * 12.0 + (x.month - y.month);
    const bool lastX = x.day == daysInMonth(x.year, x.month), lastY = y.day == daysInMonth(y.year, y.month);
    if (x.day == y.day || (lastX && lastY)) return months;
    // otherwise the days (with their times) count as parts of a month of 31 days
    const double tx = (x.hour * 3600 + x.minute * 60 + x.second) / 86400.0;
    const double ty = (y.hour * 3600 + y.minute * 60 + y.second) / 86400.0;
    return months + ((x.day + tx) - (y.day + ty)) / 31.0;
}

double nextDay(double value, std::string_view dayName) {
    std::string n = utf8Upper(dayName);
    while (!n.empty() && n.back() == ' ') n.pop_back();
    int target = -1;
    for (int k = 0; k < 7 && target < 0; ++k)
        if (n == kDays[k] || n == std::string(kDays[k], 3)) target = k;
    if (target < 0) raise(1846, "not a valid day of the week");
    const DateParts p = decodeDate(value);
    const int64_t day = dayOf(p);
    int ahead = (target - weekdayOf(day) + 7) % 7;
    if (ahead == 0) ahead = 7;  // the first such day after the date
    DateParts r = p;
    civilFromDays(day + ahead, r.year, r.month, r.day);
    return encodeDate(r);
}

int territoryFirstWeekday(std::string_view territory) {
    // the territories whose weeks start on Sunday; the others listed start on Monday
    static const char* const sunday[] = {"AMERICA", "BRAZIL",    "CANADA", "JAPAN",  "KOREA",       "CHINA",
                                         "TAIWAN",  "HONG KONG", "ISRAEL", "MEXICO", "PHILIPPINES", "SOUTH AFRICA"};
    static const char* const monday[] = {
        "UNITED KINGDOM", "GERMANY",     "FRANCE",  "PORTUGAL",  "SPAIN",  "ITALY",     "NETHERLANDS",
        "BELGIUM",        "SWITZERLAND", "AUSTRIA", "ARGENTINA", "CHILE",  "IRELAND",   "SWEDEN",
        "NORWAY",         "DENMARK",     "FINLAND", "POLAND",    "RUSSIA", "AUSTRALIA", "NEW ZEALAND"};
    std::string t = utf8Upper(territory);
    for (const char* s : sunday)
        if (t == s) return 0;
    for (const char* s : monday)
        if (t == s) return 1;
    return -1;
}

// ---- numbers ------------------------------------------------------------------------------

std::string numberText(int64_t v) { return std::to_string(v); }

std::string numberText(double v) {
    if (std::isnan(v)) return "Nan";
    if (std::isinf(v)) return v > 0 ? "~" : "-~";
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(int64_t(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    size_t e = s.find('e');
    if (e != std::string::npos) {
        // Expand the exponent as Oracle writes the number in full when it fits 40 characters.
        bool neg = s[0] == '-';
        std::string mant = s.substr(neg ? 1 : 0, e - (neg ? 1 : 0));
        int exp = std::atoi(s.c_str() + e + 1);
        std::string digits;
        int pointPos;
        size_t dot = mant.find('.');
        if (dot == std::string::npos) {
            digits = mant;
            pointPos = int(mant.size());
        } else {
            digits = mant.substr(0, dot) + mant.substr(dot + 1);
            pointPos = int(dot);
        }
        pointPos += exp;
        std::string full;
        if (pointPos <= 0) full = "." + std::string(size_t(-pointPos), '0') + digits;
        else if (pointPos >= int(digits.size()))
            full = digits + std::string(size_t(pointPos - int(digits.size())), '0');
        else full = digits.substr(0, size_t(pointPos)) + "." + digits.substr(size_t(pointPos));
        if (full.size() <= 40) {
            while (full.find('.') != std::string::npos && (full.back() == '0' || full.back() == '.')) {
                char last = full.back();
                full.pop_back();
                if (last == '.') break;
            }
            return (neg ? "-" : "") + full;
        }
        // Scientific form "1.5E+45".
        std::string m = mant;
        if (m.find('.') == std::string::npos) m += ".0";
        char eb[16];
        std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        return (neg ? "-" : "") + m + eb;
    }
    // Drop the zero before the decimal point: Oracle writes .5 and -.5.
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s;
}

double parseNumber(std::string_view text, bool& isInt, int64_t& asInt, char decimalChar) {
    size_t i = 0, n = text.size();
    while (i < n && std::isspace((unsigned char)text[i])) ++i;
    while (n > i && std::isspace((unsigned char)text[n - 1])) --n;
    std::string norm;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') norm += '-';
        ++i;
    }
    bool digits = false;
    while (i < n && std::isdigit((unsigned char)text[i])) norm += text[i++], digits = true;
    if (i < n && (text[i] == decimalChar)) {
        norm += '.';
        ++i;
        while (i < n && std::isdigit((unsigned char)text[i])) norm += text[i++], digits = true;
    }
    if (!digits) raise(1722, "invalid number");
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        norm += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) norm += text[i++];
        bool ed = false;
        while (i < n && std::isdigit((unsigned char)text[i])) norm += text[i++], ed = true;
        if (!ed) raise(1722, "invalid number");
    }
    if (i != n) raise(1722, "invalid number");
    Decimal dec;
    bool tooLong;
    parseDecimal(norm, dec, tooLong);
    if (tooLong) raise(1426, "numeric overflow");
    const Number kept = keepNumber(dec, Keep::Exact);
    isInt = kept.isInt;
    asInt = kept.i;
    return kept.d;
}

std::string formatNumber(double v, std::string_view fmtIn) {
    if (fmtIn.size() > 64) raise(1481, "invalid number format model");
    std::string f(fmtIn);
    for (char& c : f) c = char(std::toupper((unsigned char)c));
    const size_t fullWidth = f.size();
    bool fm = false, signLead = false, signTrail = false, mi = false, dollar = false;
    if (f.rfind("FM", 0) == 0) {
        fm = true;
        f.erase(0, 2);
    }
    if (!f.empty() && f[0] == 'S') {
        signLead = true;
        f.erase(0, 1);
    } else if (!f.empty() && f.back() == 'S') {
        signTrail = true;
        f.pop_back();
    } else if (f.size() >= 2 && f.compare(f.size() - 2, 2, "MI") == 0) {
        mi = true;
        f.resize(f.size() - 2);
    }
    if (!f.empty() && f[0] == '$') {
        dollar = true;
        f.erase(0, 1);
    }
    // Integer and fraction parts of the model.
    std::string ip, fp;
    bool seenPoint = false;
    for (char c : f) {
        if (c == '.' || c == 'D') {
            if (seenPoint) raise(1481, "invalid number format model");
            seenPoint = true;
        } else if (c == '9' || c == '0') {
            (seenPoint ? fp : ip) += c;
        } else if ((c == ',' || c == 'G') && !seenPoint) {
            ip += ',';
        } else {
            raise(1481, "invalid number format model");
        }
    }
    const bool neg = v < 0;
    double a = std::fabs(v);
    int fracDigits = int(fp.size());
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", fracDigits, a);
    std::string num = buf;
    std::string intDigits = num.substr(0, num.find('.'));
    std::string fracStr = fracDigits ? num.substr(num.find('.') + 1) : "";
    if (intDigits == "0") intDigits.clear();
    size_t modelDigits = 0;
    for (char c : ip) modelDigits += c != ',';
    if (intDigits.size() > modelDigits) return std::string(fullWidth + 1, '#');
    // Positions from the first '0' of the model on always print.
    size_t firstZero = ip.find('0');
    std::string out;
    int di = int(intDigits.size()) - 1;
    bool anyDigit = false;
    for (int k = int(ip.size()) - 1; k >= 0; --k) {
        char c = ip[size_t(k)];
        if (c == ',') {
            // A group separator prints only between printed digits.
            bool left = di >= 0 || (firstZero != std::string::npos && size_t(k) > firstZero);
            out.insert(out.begin(), left ? ',' : ' ');
            continue;
        }
        if (di >= 0) {
            out.insert(out.begin(), intDigits[size_t(di--)]);
            anyDigit = true;
        } else if (firstZero != std::string::npos && size_t(k) >= firstZero) {
            out.insert(out.begin(), '0');
            anyDigit = true;
        } else {
            out.insert(out.begin(), ' ');
        }
    }
    if (!anyDigit && fracDigits == 0 && !ip.empty()) out.back() = '0';
    if (fracDigits) {
        std::string fr = fracStr;
        if (fm) {
            // FM drops trailing zeros in 9 positions.
            size_t keep = fr.size();
            while (keep > 0 && fp[keep - 1] == '9' && fr[keep - 1] == '0') --keep;
            fr.resize(keep);
        }
        out += "." + fr;
    } else if (seenPoint) {
        out += ".";
    }
    size_t lead = out.find_first_not_of(' ');
    std::string blanks = lead == std::string::npos ? out : out.substr(0, lead);
    std::string body = lead == std::string::npos ? "" : out.substr(lead);
    if (dollar) body = "$" + body;
    std::string result;
    if (signLead) result = blanks + (neg ? "-" : "+") + body;
    else if (signTrail) result = blanks + body + (neg ? "-" : "+");
    else if (mi) result = blanks + body + (neg ? "-" : " ");
    else result = blanks + (neg ? "-" : " ") + body;
    if (fm) {
        size_t s = result.find_first_not_of(' ');
        result = s == std::string::npos ? "" : result.substr(s);
        while (!result.empty() && result.back() == ' ') result.pop_back();
    }
    return result;
}

// ---- UTF-8 -----------------------------------------------------------------------------------

// The run-time library's: Oracle's UPPER and LOWER map every letter as AnsiUpperCase does,
// and invalid sequences count and stay as the run-time library has them.

std::string utf8Upper(std::string_view s) { return AnsiUpperCase(std::string(s)); }
std::string utf8Lower(std::string_view s) { return AnsiLowerCase(std::string(s)); }
size_t utf8Length(std::string_view s) { return Utf8Length(s); }
size_t utf8Offset(std::string_view s, size_t cp) { return Utf8ByteOffset(s, cp); }
bool utf8Valid(std::string_view s) { return Utf8IsValid(s); }

int displayWidth(char32_t cp) {
    // the East Asian Wide and Fullwidth ranges of Unicode's EastAsianWidth table
    static const std::pair<char32_t, char32_t> wide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
        {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
        {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
        {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
        {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
        {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
        {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
        {0x2E80, 0x303E},   {0x3041, 0x3247},   {0x3250, 0x4DBF},   {0x4E00, 0xA4CF},   {0xA960, 0xA97F},
        {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
        {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18AFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004},
        {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F202}, {0x1F210, 0x1F23B},
        {0x1F240, 0x1F248}, {0x1F250, 0x1F251}, {0x1F260, 0x1F265}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF},
        {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD}};
    if (cp < 0x1100) return 1;
    auto it = std::upper_bound(std::begin(wide), std::end(wide), cp,
                               [](char32_t c, const std::pair<char32_t, char32_t>& r) { return c < r.first; });
    return it != std::begin(wide) && cp <= std::prev(it)->second ? 2 : 1;
}

}  // namespace bde
