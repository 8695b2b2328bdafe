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
#include <new>
#include <set>
#include <vector>

#include "collation.h"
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

OraError asOraError(const std::exception& e) {
    if (const auto* ora = dynamic_cast<const OraError*>(&e)) return *ora;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return OraError(4030, oraText(4030, "out of process memory"));
    return OraError(600, oraText(600, std::string("internal error code, arguments: [") + e.what() + "]"));
}

// ---- calendar -------------------------------------------------------------------------------

// Oracle's calendar: the Julian calendar up to 4 October 1582, the Gregorian from the next day,
// 15 October 1582, on; years run from 4712 BC to 9999 AD, and there is no year 0 (a year is
// signed: -1 is 1 BC, and 31 December 1 BC is followed by 1 January 1 AD). A value counts days
// since 1899-12-30 without a gap, so that a day is one more than the day before it throughout.
//
// The Julian day (J) is Oracle's numbering: the astronomers' Julian day numbers for AD days
// (1 January 2000 is 2451545, 15 October 1582 2299161, 4 October 1582 2299160, 1 January 1 AD
// 1721424), and day 1 on 1 January 4712 BC. Without a year 0 both cannot hold: the astronomers'
// day 0 is 1 January of their year -4712, which is 4713 BC, since they count 1 BC as their year
// 0 (a leap year, as every fourth of theirs is). Oracle names a BC year by the astronomical
// number (-4712 as 4712 BC), one off the astronomers' own, which leaves their year 0 (366 days)
// without a name. The engine names BC years as Oracle does, so a BC year is a leap year when
// its number divides by 4 (4712 BC and 4 BC are, 1 BC is not), and leaves the unnamed year out:
// 31 December 1 BC is followed by 1 January 1 AD. J numbers a BC day as Oracle does, from 1 on
// 1 January 4712 BC to 1721058 on 31 December 1 BC (the astronomers' number of the same name
// plus one); the 365 numbers up to 1721424 are Oracle's year 0 and name no day here (ORA-01841).
// So across 1 AD J grows by 365 more than the days do, where Oracle's own arithmetic has a year
// 0 between them.
// Days in the calendar's gap, 5 to 14 October 1582, are read as 15 October, as Oracle reads them.

namespace {

constexpr int64_t kJulianOf18991230 = 2415019;
constexpr int64_t kFirstGregorianJulian = 2299161;  // 15 October 1582
constexpr int64_t kFirstAdJulian = 1721424;         // 1 January 1 AD
constexpr int64_t kLastBcJulian = 1721058;          // 31 December 1 BC
constexpr int64_t kAstronomersYear0 = 366;          // the days of the year the engine has not
constexpr int64_t kFirstDay =
    kAstronomersYear0 - kJulianOf18991230;  // 1 January 4712 BC: the astronomers' 0, named 4712 BC
constexpr int64_t kLastDay = 2958465;       // 31 December 9999

[[noreturn]] void yearOutOfRange() { raise(1841, "(full) year must be between -4713 and +9999, and not be 0"); }

void checkYear(int y) {
    if (y == 0 || y < -4712 || y > 9999) yearOutOfRange();
}

bool afterSwitch(int y, int m, int d) { return y > 1582 || (y == 1582 && (m > 10 || (m == 10 && d >= 15))); }

// The astronomers' day numbers of both calendars (days of their year a from March on, as the
// usual integer forms count; a >= -4800 keeps every division on positive numbers).
int64_t julianCalendarDay(int64_t a, int m, int d) {
    const int64_t shift = (14 - m) / 12, y = a + 4800 - shift, mm = m + 12 * shift - 3;
    return d + (153 * mm + 2) / 5 + 365 * y + y / 4 - 32083;
}
int64_t gregorianCalendarDay(int64_t a, int m, int d) {
    const int64_t shift = (14 - m) / 12, y = a + 4800 - shift, mm = m + 12 * shift - 3;
    return d + (153 * mm + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}
void fromDayNumber(int64_t jd, bool gregorian, int& y, int& m, int& d) {
    int64_t b = 0, c = jd + 32082;
    if (gregorian) {
        const int64_t a = jd + 32044;
        b = (4 * a + 3) / 146097;
        c = a - 146097 * b / 4;
    }
    const int64_t dd = (4 * c + 3) / 1461, e = c - 1461 * dd / 4, mm = (5 * e + 2) / 153;
    d = int(e - (153 * mm + 2) / 5 + 1);
    m = int(mm + 3 - 12 * (mm / 10));
    y = int(100 * b + dd - 4800 + mm / 10);
}

}  // namespace

bool isLeapYear(int y) {
    if (y < 0) return -y % 4 == 0;
    if (y <= 1582) return y % 4 == 0;
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int yearAfter(int y) { return y == -1 ? 1 : y + 1; }
int yearBefore(int y) { return y == 1 ? -1 : y - 1; }

int64_t monthNumber(int y, int m) { return int64_t(y < 0 ? y + 1 : y) * 12 + (m - 1); }

void monthOfNumber(int64_t n, int& y, int& m) {
    int64_t year = n >= 0 ? n / 12 : -((-n + 11) / 12);
    m = int(n - year * 12 + 1);
    if (year <= 0) --year;  // no year 0: the astronomers' 0 is 1 BC
    if (year < -4712 || year > 9999) yearOutOfRange();
    y = int(year);
}

int64_t daysFromCivil(int y, int m, int d) {
    checkYear(y);
    if (m < 1 || m > 12) raise(1843, "not a valid month");
    if (d < 1 || d > daysInMonth(y, m)) raise(1847, "day of month must be between 1 and last day of month");
    if (afterSwitch(y, m, d)) return gregorianCalendarDay(y, m, d) - kJulianOf18991230;
    if (y == 1582 && m == 10 && d > 4) return kFirstGregorianJulian - kJulianOf18991230;
    if (y > 0) return julianCalendarDay(y, m, d) - kJulianOf18991230;
    return julianCalendarDay(y, m, d) + kAstronomersYear0 - kJulianOf18991230;
}

void civilFromDays(int64_t days, int& y, int& m, int& d) {
    if (days < kFirstDay || days > kLastDay) yearOutOfRange();
    const int64_t jd = days + kJulianOf18991230;
    if (jd >= kFirstGregorianJulian) fromDayNumber(jd, true, y, m, d);
    else if (jd >= kFirstAdJulian) fromDayNumber(jd, false, y, m, d);
    else fromDayNumber(jd - kAstronomersYear0, false, y, m, d);  // BC: y comes out as Oracle names it
}

int64_t julianDay(int64_t days) {
    const int64_t jd = days + kJulianOf18991230;
    return jd >= kFirstAdJulian ? jd : jd - (kFirstAdJulian - 1 - kLastBcJulian);
}

int64_t dayOfJulian(int64_t j) {
    if (j < 1 || j > kLastDay + kJulianOf18991230) raise(1854, "julian date must be between 1 and 5373484");
    if (j >= kFirstAdJulian) return j - kJulianOf18991230;
    if (j > kLastBcJulian) yearOutOfRange();  // Oracle's year 0
    return j + (kFirstAdJulian - 1 - kLastBcJulian) - kJulianOf18991230;
}

int daysInYear(int y) {
    if (y == 1582) return 355;  // the ten days of the switch are none
    return isLeapYear(y) ? 366 : 365;
}

bool validDate(double value) {
    return std::isfinite(value) && value >= double(kFirstDay) && value < double(kLastDay + 1);
}

// The host's value is a TDateTime: days since 1899-12-30 on the proleptic Gregorian calendar.
// Both count the same days one after another, so a day crosses as its number (only the time of
// day of a negative one is turned round) and only its name differs before 15 October 1582: the
// host's 1 January 1500 is the engine's 23 December 1499, the same day. So what the host stored
// keeps its day, and a value after the switch is the number it always was; a day BC, which the
// host's calendar cannot name, reaches it as its number (below -693593, 1 January 1 there).
// Stored values are these numbers, in the order of their days, BC ones too.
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
    checkYear(y);
    if (m < 1 || m > 12) raise(1843, "not a valid month");
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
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

// ---- languages and territories ----------------------------------------------------------------

namespace {

// Oracle's upper-case names and abbreviations of each language; Brazilian Portuguese and Latin
// American Spanish name months and days as Portuguese and Spanish do.
constexpr DateLanguage kAmerican{"AMERICAN",
                                 {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
                                  "OCTOBER", "NOVEMBER", "DECEMBER"},
                                 {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
                                 {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"},
                                 {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}};
constexpr DateLanguage kPortuguese{
    "PORTUGUESE",
    {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO",
     "DEZEMBRO"},
    {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
    {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"},
    {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"}};
constexpr DateLanguage kSpanish{"SPANISH",
                                {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
                                 "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"},
                                {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"},
                                {"DOMINGO", "LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO"},
                                {"DOM", "LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB"}};

constexpr DateLanguage named(DateLanguage language, const char* name) {
    language.name = name;
    return language;
}

const DateLanguage kLanguages[] = {kAmerican, named(kPortuguese, "BRAZILIAN PORTUGUESE"), kPortuguese, kSpanish,
                                   named(kSpanish, "LATIN AMERICAN SPANISH")};

// A territory's defaults, as ALTER SESSION SET NLS_TERRITORY sets them.
struct TerritoryDefaults {
    const char* name;
    const char* dateFormat;
    const char* numeric;  // decimal character, group separator
    const char* currency;
    const char* isoCode;
    const char* dualCurrency;
    int firstWeekday;
};

const TerritoryDefaults kTerritories[] = {
    {"AMERICA", "DD-MON-RR", ".,", "$", "USD", "$", 0},        {"BRAZIL", "DD/MM/RR", ",.", "R$", "BRL", "R$", 0},
    {"PORTUGAL", "DD-MM-RR", ",.", "€", "EUR", "€", 1},        {"SPAIN", "DD/MM/RR", ",.", "€", "EUR", "€", 1},
    {"ARGENTINA", "DD/MM/RR", ",.", "$", "ARS", "$", 1},       {"MEXICO", "DD/MM/RR", ".,", "$", "MXN", "$", 0},
    {"UNITED KINGDOM", "DD-MON-RR", ".,", "£", "GBP", "€", 1}, {"GERMANY", "DD.MM.RR", ",.", "€", "EUR", "€", 1},
};

const TerritoryDefaults* territoryDefaults(std::string_view name) {
    const std::string t = utf8Upper(name);
    for (const TerritoryDefaults& d : kTerritories)
        if (t == d.name) return &d;
    return nullptr;
}

[[noreturn]] void badNls() { raise(12705, "Cannot access NLS data files or invalid environment specified"); }
[[noreturn]] void badNlsArgument() { raise(12702, "invalid NLS parameter string used in SQL function"); }

// A parameter's value without its quotes and outer blanks.
std::string unquoted(std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

void setNumericCharacters(Nls& nls, std::string_view value, bool argument) {
    // two different single-byte characters, neither a digit, a sign nor '<' '>'
    auto bad = [](char ch) {
        return (ch & 0x80) || std::isdigit((unsigned char)ch) || ch == '+' || ch == '-' || ch == '<' || ch == '>';
    };
    if (value.size() != 2 || value[0] == value[1] || bad(value[0]) || bad(value[1])) {
        if (argument) badNlsArgument();
        raise(12705, "Cannot access NLS data files or invalid environment specified");
    }
    nls.decimalChar = value[0];
    nls.groupChar = value[1];
}

}  // namespace

const DateLanguage* dateLanguage(std::string_view name) {
    const std::string n = utf8Upper(name);
    for (const DateLanguage& l : kLanguages)
        if (n == l.name) return &l;
    return nullptr;
}

const Nls& defaultNls() {
    static const Nls nls;
    return nls;
}

std::string nlsParameter(const Nls& nls, std::string_view name) {
    const std::string n = utf8Upper(name);
    if (n == "NLS_DATE_FORMAT") return nls.dateFormat;
    if (n == "NLS_DATE_LANGUAGE" || n == "NLS_LANGUAGE") return nls.language->name;
    if (n == "NLS_TERRITORY") return nls.territory;
    if (n == "NLS_NUMERIC_CHARACTERS") return std::string{nls.decimalChar, nls.groupChar};
    if (n == "NLS_CURRENCY") return nls.currency;
    if (n == "NLS_ISO_CURRENCY") return nls.isoTerritory;
    if (n == "NLS_DUAL_CURRENCY") return nls.dualCurrency;
    if (n == "NLS_SORT") return nls.sort;
    if (n == "NLS_COMP") return nls.comp;
    return std::string();
}

void setNlsParameter(Nls& nls, std::string_view name, std::string_view valueIn) {
    const std::string n = utf8Upper(name);
    const std::string value = unquoted(valueIn);
    if (n == "NLS_DATE_FORMAT") {
        formatDate(0, value);  // validates the model
        nls.dateFormat = value;
    } else if (n == "NLS_DATE_LANGUAGE" || n == "NLS_LANGUAGE") {
        const DateLanguage* l = dateLanguage(value);
        if (!l) badNls();
        nls.language = l;
        if (n == "NLS_LANGUAGE") nls.sort = languageSort(l->name);
    } else if (n == "NLS_SORT") {
        const std::string sort = sortName(value);
        if (sort.empty()) badNls();
        nls.sort = sort;
    } else if (n == "NLS_COMP") {
        const std::string comp = compName(value);
        if (comp.empty()) badNls();
        nls.comp = comp;
    } else if (n == "NLS_TERRITORY") {
        const TerritoryDefaults* t = territoryDefaults(value);
        if (t) {
            nls.dateFormat = t->dateFormat;
            nls.decimalChar = t->numeric[0];
            nls.groupChar = t->numeric[1];
            nls.currency = t->currency;
            nls.dualCurrency = t->dualCurrency;
            nls.isoTerritory = t->name;
            nls.firstWeekday = t->firstWeekday;
        } else {
            // a territory known only by where its week starts
            const int first = territoryFirstWeekday(value);
            if (first < 0) badNls();
            nls.firstWeekday = first;
        }
        nls.territory = utf8Upper(value);
    } else if (n == "NLS_NUMERIC_CHARACTERS") {
        setNumericCharacters(nls, value, false);
    } else if (n == "NLS_CURRENCY") {
        if (value.empty() || utf8Length(value) > 10) badNls();
        nls.currency = value;
    } else if (n == "NLS_ISO_CURRENCY") {
        if (!territoryDefaults(value)) badNls();
        nls.isoTerritory = utf8Upper(value);
    } else if (n == "NLS_DUAL_CURRENCY") {
        if (value.empty() || utf8Length(value) > 10) badNls();
        nls.dualCurrency = value;
    } else {
        raise(922, "missing or invalid option");
    }
}

Nls nlsWithArgument(const Nls& session, std::string_view arg, bool forDates) {
    Nls out = session;
    std::set<std::string> seen;
    size_t i = 0;
    auto blanks = [&] {
        while (i < arg.size() && std::isspace((unsigned char)arg[i])) ++i;
    };
    blanks();
    while (i < arg.size()) {
        size_t start = i;
        while (i < arg.size() && (std::isalnum((unsigned char)arg[i]) || arg[i] == '_')) ++i;
        const std::string name = utf8Upper(arg.substr(start, i - start));
        blanks();
        if (name.empty() || i >= arg.size() || arg[i] != '=') badNlsArgument();
        ++i;
        blanks();
        std::string value;
        if (i < arg.size() && arg[i] == '\'') {
            size_t close = arg.find('\'', i + 1);
            if (close == std::string_view::npos) badNlsArgument();
            value = std::string(arg.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // a bare value runs to the next parameter's name or the end: languages have blanks
            const size_t at = utf8Upper(arg.substr(i)).find("NLS_");
            const size_t end = at == std::string::npos ? arg.size() : i + at;
            value = unquoted(arg.substr(i, end - i));
            i = end;
        }
        blanks();
        if (!seen.insert(name).second) badNlsArgument();
        const bool dateParam = name == "NLS_DATE_LANGUAGE";
        const bool numberParam =
            name == "NLS_NUMERIC_CHARACTERS" || name == "NLS_CURRENCY" || name == "NLS_ISO_CURRENCY";
        if (forDates ? !dateParam : !numberParam) badNlsArgument();
        if (name == "NLS_DATE_LANGUAGE") {
            const DateLanguage* l = dateLanguage(value);
            if (!l) badNlsArgument();
            out.language = l;
        } else if (name == "NLS_NUMERIC_CHARACTERS") {
            setNumericCharacters(out, value, true);
        } else if (name == "NLS_CURRENCY") {
            if (utf8Length(value) > 10) badNlsArgument();
            out.currency = value;
        } else {
            if (!territoryDefaults(value)) badNlsArgument();
            out.isoTerritory = utf8Upper(value);
        }
    }
    return out;
}

// ---- date format models -----------------------------------------------------------------------

namespace {

enum class DF {
    Lit,
    SCC,
    CC,
    SYYYY,
    SYEAR,  // the year in words, SYEAR with its sign
    YEAR,
    YCOMMA,  // Y,YYY
    YYYY,
    YYY,
    YY,
    Y,
    IYYY,
    IYY,
    IY,
    I,
    IW,
    RRRR,
    RR,
    RM,
    MM,
    MONTH,
    MON,
    DDD,
    DD,
    DAY,
    DY,
    D,
    WW,
    W,
    HH24,
    HH12,
    MI,
    SSSSS,
    SS,
    AM,
    AD,  // AD, A.D., BC, B.C.
    FF,  // the fraction of a second, FF1 to FF9
    Q,
    J,
    FM,
    FX
};

struct DElem {
    DF kind = DF::Lit;
    std::string lit;  // literal text, or the element as written (for its letter case)
    bool quoted = false;
    bool th = false, sp = false;  // the suffixes TH and SP
    std::string thCase;           // TH as written
    int digits = 0;               // FF: the digits of FF1 ... FF9; 0 for FF
};

bool startsWithCI(std::string_view s, size_t i, std::string_view w) {
    if (i + w.size() > s.size()) return false;
    for (size_t k = 0; k < w.size(); ++k)
        if (std::toupper((unsigned char)s[i + k]) != std::toupper((unsigned char)w[k])) return false;
    return true;
}

bool isNumeric(DF k) {
    switch (k) {
        case DF::Lit:
        case DF::RM:
        case DF::MONTH:
        case DF::MON:
        case DF::DAY:
        case DF::DY:
        case DF::AM:
        case DF::AD:
        case DF::SYEAR:
        case DF::YEAR:
        case DF::FM:
        case DF::FX: return false;
        default: return true;
    }
}

std::vector<DElem> parseDateFormat(std::string_view f) {
    // longest first where one element begins another
    static const std::pair<const char*, DF> table[] = {
        {"SCC", DF::SCC},      {"CC", DF::CC},     {"SYEAR", DF::SYEAR}, {"SYYYY", DF::SYYYY}, {"YEAR", DF::YEAR},
        {"Y,YYY", DF::YCOMMA}, {"YYYY", DF::YYYY}, {"YYY", DF::YYY},     {"YY", DF::YY},       {"Y", DF::Y},
        {"IYYY", DF::IYYY},    {"IYY", DF::IYY},   {"IW", DF::IW},       {"IY", DF::IY},       {"I", DF::I},
        {"RRRR", DF::RRRR},    {"RR", DF::RR},     {"RM", DF::RM},       {"MONTH", DF::MONTH}, {"MON", DF::MON},
        {"MM", DF::MM},        {"DDD", DF::DDD},   {"DAY", DF::DAY},     {"DD", DF::DD},       {"DY", DF::DY},
        {"D", DF::D},          {"WW", DF::WW},     {"W", DF::W},         {"HH24", DF::HH24},   {"HH12", DF::HH12},
        {"HH", DF::HH12},      {"MI", DF::MI},     {"SSSSS", DF::SSSSS}, {"SS", DF::SS},       {"A.M.", DF::AM},
        {"P.M.", DF::AM},      {"AM", DF::AM},     {"A.D.", DF::AD},     {"B.C.", DF::AD},     {"AD", DF::AD},
        {"BC", DF::AD},        {"PM", DF::AM},     {"Q", DF::Q},         {"J", DF::J},         {"FF", DF::FF},
        {"FM", DF::FM},        {"FX", DF::FX}};
    std::vector<DElem> out;
    size_t i = 0;
    while (i < f.size()) {
        unsigned char c = f[i];
        if (c == '"') {
            size_t j = f.find('"', i + 1);
            if (j == std::string_view::npos) raise(1821, "date format not recognized");
            DElem e;
            e.kind = DF::Lit;
            e.lit = std::string(f.substr(i + 1, j - i - 1));
            e.quoted = true;
            out.push_back(e);
            i = j + 1;
            continue;
        }
        if (std::isalpha(c)) {
            bool found = false;
            for (auto& [w, k] : table) {
                if (startsWithCI(f, i, w)) {
                    size_t n = std::strlen(w);
                    DElem e;
                    e.kind = k;
                    e.lit = std::string(f.substr(i, n));
                    i += n;
                    if (k == DF::FF && i < f.size() && f[i] >= '1' && f[i] <= '9') e.digits = f[i++] - '0';
                    if (isNumeric(k)) {
                        // the suffixes: SPTH, THSP, SP, TH
                        if (startsWithCI(f, i, "SPTH") || startsWithCI(f, i, "THSP")) {
                            e.sp = e.th = true;
                            e.thCase = std::string(f.substr(i + (startsWithCI(f, i, "SPTH") ? 2 : 0), 2));
                            i += 4;
                        } else if (startsWithCI(f, i, "SP")) {
                            e.sp = true;
                            i += 2;
                        } else if (startsWithCI(f, i, "TH")) {
                            e.th = true;
                            e.thCase = std::string(f.substr(i, 2));
                            i += 2;
                        }
                    }
                    out.push_back(e);
                    found = true;
                    break;
                }
            }
            if (!found) raise(1821, "date format not recognized");
            continue;
        }
        if (c == '/' || c == '-' || c == ',' || c == '.' || c == ';' || c == ':' || c == ' ') {
            DElem e;
            e.kind = DF::Lit;
            e.lit = std::string(1, char(c));
            out.push_back(e);
            ++i;
            continue;
        }
        raise(1821, "date format not recognized");
    }
    return out;
}

// Names follow the letter case of the element: "MON" JAN, "Mon" Jan, "mon" jan ("A.M." by its
// letters).
std::string caseLike(const std::string& element, const std::string& name) {
    std::string letters;
    for (char ch : element)
        if (std::isalpha((unsigned char)ch)) letters += ch;
    bool firstUpper = !letters.empty() && std::isupper((unsigned char)letters[0]);
    bool secondUpper = letters.size() > 1 && std::isupper((unsigned char)letters[1]);
    if (name.empty()) return name;
    const size_t first = utf8Offset(name, 1);
    std::string head = name.substr(0, first), tail = name.substr(first);
    head = firstUpper ? utf8Upper(head) : utf8Lower(head);
    tail = firstUpper && secondUpper ? utf8Upper(tail) : utf8Lower(tail);
    return head + tail;
}

// Spelled words follow the element's case too, each word capitalised for "Ddsp" and "Year".
std::string caseWords(const std::string& element, const std::string& words) {
    std::string letters;
    for (char ch : element)
        if (std::isalpha((unsigned char)ch)) letters += ch;
    const bool firstUpper = !letters.empty() && std::isupper((unsigned char)letters[0]);
    const bool allUpper = firstUpper && (letters.size() == 1 || std::isupper((unsigned char)letters[1]));
    if (allUpper) return words;
    std::string out = utf8Lower(words);
    if (firstUpper)
        for (size_t k = 0; k < out.size(); ++k)
            if (k == 0 || out[k - 1] == ' ' || out[k - 1] == '-') out[k] = char(std::toupper((unsigned char)out[k]));
    return out;
}

// A suffix after digits (TH) is upper case where the element is: DDTH 3RD, ddth and Ddth 3rd.
std::string caseOfSuffix(const std::string& element, const std::string& suffix) {
    std::string letters;
    for (char ch : element)
        if (std::isalpha((unsigned char)ch)) letters += ch;
    for (char ch : letters)
        if (!std::isupper((unsigned char)ch)) return utf8Lower(suffix);
    return suffix;
}

std::string pad(int64_t v, int width, bool fm) {
    char buf[32];
    if (fm) std::snprintf(buf, sizeof buf, "%lld", (long long)v);
    else std::snprintf(buf, sizeof buf, "%0*lld", width, (long long)v);
    return buf;
}

// A name padded with blanks to the longest of its kind, by characters.
std::string padName(std::string name, const char* const* names, int count) {
    size_t longest = 0;
    for (int k = 0; k < count; ++k) longest = std::max(longest, utf8Length(names[k]));
    const size_t len = utf8Length(name);
    if (len < longest) name.append(longest - len, ' ');
    return name;
}

const char* const kOnes[] = {"ZERO",     "ONE",     "TWO",     "THREE",     "FOUR",     "FIVE",    "SIX",
                             "SEVEN",    "EIGHT",   "NINE",    "TEN",       "ELEVEN",   "TWELVE",  "THIRTEEN",
                             "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
const char* const kTens[] = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

// A whole number in English words, as SP writes it: TWO THOUSAND TWENTY-FOUR.
std::string spell(int64_t v) {
    if (v < 20) return kOnes[v];
    if (v < 100) return std::string(kTens[v / 10]) + (v % 10 ? std::string("-") + kOnes[v % 10] : "");
    if (v < 1000) return std::string(kOnes[v / 100]) + " HUNDRED" + (v % 100 ? " " + spell(v % 100) : "");
    if (v < 1000000) return spell(v / 1000) + " THOUSAND" + (v % 1000 ? " " + spell(v % 1000) : "");
    return spell(v / 1000000) + " MILLION" + (v % 1000000 ? " " + spell(v % 1000000) : "");
}

// The last word of a spelled number made ordinal: TWENTY-FOURTH, TWELFTH, THIRTIETH.
std::string ordinalWords(std::string s) {
    static const std::pair<const char*, const char*> irregular[] = {
        {"ONE", "FIRST"},    {"TWO", "SECOND"}, {"THREE", "THIRD"},   {"FIVE", "FIFTH"},
        {"EIGHT", "EIGHTH"}, {"NINE", "NINTH"}, {"TWELVE", "TWELFTH"}};
    size_t start = s.find_last_of(" -");
    start = start == std::string::npos ? 0 : start + 1;
    const std::string last = s.substr(start);
    for (auto& [w, o] : irregular)
        if (last == w) return s.substr(0, start) + o;
    if (last.back() == 'Y') return s.substr(0, s.size() - 1) + "IETH";
    return s + "TH";
}

// A year in words as YEAR writes it: by its two pairs of digits (NINETEEN NINETY-EIGHT, TWENTY
// TEN), whole hundreds as such (NINETEEN HUNDRED), the years of a whole thousand by it (TWO
// THOUSAND NINE).
std::string yearWords(int64_t y) {
    const int64_t high = y / 100, low = y % 100;
    if (high == 0) return spell(low);
    if (high % 10 == 0 && (low == 0 || low < 10)) return spell(y);
    if (low == 0) return spell(high) + " HUNDRED";
    return spell(high) + " " + spell(low);
}

std::string ordinalSuffix(int64_t v) {
    const int64_t t = v % 100, u = v % 10;
    if (t >= 11 && t <= 13) return "TH";
    return u == 1 ? "ST" : u == 2 ? "ND" : u == 3 ? "RD" : "TH";
}

const char* const kRomanMonths[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// The ISO year and week of a day: weeks start on Monday, week 1 holds the year's first Thursday.
void isoWeek(int64_t day, int year, int& isoYear, int& week) {
    auto start = [](int y) {
        const int64_t jan4 = daysFromCivil(y, 1, 4);
        return jan4 - (weekdayOf(jan4) + 6) % 7;
    };
    isoYear = year;
    if (year < 9999 && day >= start(yearAfter(year))) isoYear = yearAfter(year);
    else if (year > -4712 && day < start(year)) isoYear = yearBefore(year);
    const int64_t first = start(isoYear);
    week = int((day - first) / 7 + 1);
}

}  // namespace

std::string formatDate(double value, std::string_view fmt, const Nls& nls, bool timestamp) {
    const std::vector<DElem> elems = parseDateFormat(fmt);
    // a fraction of a second is written by FF, not rounded into the seconds
    int64_t micros = 0;
    for (const DElem& e : elems)
        if ((timestamp || e.kind == DF::FF) && std::isfinite(value)) {
            micros = std::llround((value - std::floor(value)) * 86400e6) % 1000000;
            value -= double(micros) / 86400e6;
            break;
        }
    DateParts p = decodeDate(value);
    int64_t days = daysFromCivil(p.year, p.month, p.day);
    int weekday = weekdayOf(days);  // 0 = Sunday
    // a year BC is written by its number, its sign by S and BC
    const bool bc = p.year < 0;
    const int year = bc ? -p.year : p.year;
    const DateLanguage& lang = *nls.language;
    std::string out;
    bool fm = false;
    auto sign = [&] {
        if (bc) out += '-';
        else if (!fm) out += ' ';  // the sign of a year of our era is a blank
    };
    for (const DElem& e : elems) {
        // the number an element stands for, written by width unless spelled
        int64_t num = -1;
        int width = 0;
        switch (e.kind) {
            case DF::Lit: out += e.lit; continue;
            case DF::FM: fm = !fm; continue;
            case DF::FX: continue;
            case DF::SCC:
            case DF::CC:
                if (e.kind == DF::SCC) sign();
                num = (year + 99) / 100, width = 2;
                break;
            case DF::SYYYY:
                sign();
                num = year, width = 4;
                break;
            case DF::SYEAR:
            case DF::YEAR:
                if (e.kind == DF::SYEAR) sign();
                out += caseWords(e.lit, yearWords(year));
                continue;
            case DF::AD: {
                const bool dots = e.lit.find('.') != std::string::npos;
                out += caseLike(e.lit, bc ? (dots ? "B.C." : "BC") : (dots ? "A.D." : "AD"));
                continue;
            }
            case DF::FF: {
                if (!timestamp) raise(1821, "date format not recognized");  // a DATE has no fraction
                // six digits (a microsecond is what a value keeps), cut to FFn's
                std::string digits = pad(micros, 6, false);
                const int n = e.digits ? e.digits : 6;
                digits.resize(size_t(n), '0');
                out += digits;
                continue;
            }
            case DF::YCOMMA: {
                std::string t = pad(year, 4, fm);
                if (t.size() > 3) t.insert(t.size() - 3, ",");
                out += t;
                continue;
            }
            case DF::YYYY:
            case DF::RRRR: num = year, width = 4; break;
            case DF::YYY: num = year % 1000, width = 3; break;
            case DF::YY:
            case DF::RR: num = year % 100, width = 2; break;
            case DF::Y: num = year % 10, width = 1; break;
            case DF::IYYY:
            case DF::IYY:
            case DF::IY:
            case DF::I:
            case DF::IW: {
                int iy, iw;
                isoWeek(days, p.year, iy, iw);
                iy = std::abs(iy);
                if (e.kind == DF::IW) num = iw, width = 2;
                else if (e.kind == DF::IYYY) num = iy, width = 4;
                else if (e.kind == DF::IYY) num = iy % 1000, width = 3;
                else if (e.kind == DF::IY) num = iy % 100, width = 2;
                else num = iy % 10, width = 1;
                break;
            }
            case DF::RM: {
                std::string r = kRomanMonths[p.month - 1];
                if (!fm) r.resize(4, ' ');
                out += caseLike(e.lit, r);
                continue;
            }
            case DF::MM: num = p.month, width = 2; break;
            case DF::MONTH: {
                std::string n = lang.months[p.month - 1];
                if (!fm) n = padName(n, lang.months, 12);
                out += caseLike(e.lit, n);
                continue;
            }
            case DF::MON: out += caseLike(e.lit, lang.monthAbbr[p.month - 1]); continue;
            case DF::DDD: num = days - daysFromCivil(p.year, 1, 1) + 1, width = 3; break;
            case DF::DD: num = p.day, width = 2; break;
            case DF::DAY: {
                std::string n = lang.days[weekday];
                if (!fm) n = padName(n, lang.days, 7);
                out += caseLike(e.lit, n);
                continue;
            }
            case DF::DY: out += caseLike(e.lit, lang.dayAbbr[weekday]); continue;
            case DF::D: num = (weekday - nls.firstWeekday + 7) % 7 + 1, width = 1; break;
            case DF::WW: num = (days - daysFromCivil(p.year, 1, 1)) / 7 + 1, width = 2; break;
            case DF::W: num = (p.day - 1) / 7 + 1, width = 1; break;
            case DF::HH24: num = p.hour, width = 2; break;
            case DF::HH12: num = p.hour % 12 == 0 ? 12 : p.hour % 12, width = 2; break;
            case DF::MI: num = p.minute, width = 2; break;
            case DF::SS: num = p.second, width = 2; break;
            case DF::SSSSS: num = p.hour * 3600 + p.minute * 60 + p.second, width = 5; break;
            case DF::AM: {
                bool dots = e.lit.find('.') != std::string::npos;
                std::string t = p.hour < 12 ? (dots ? "A.M." : "AM") : (dots ? "P.M." : "PM");
                out += caseLike(e.lit, t);
                continue;
            }
            case DF::Q: num = (p.month - 1) / 3 + 1, width = 1; break;
            case DF::J: num = julianDay(days), width = 7; break;
        }
        if (e.sp) {
            std::string words = spell(num);
            if (e.th) words = ordinalWords(words);
            out += caseWords(e.lit, words);
        } else {
            out += pad(num, width, fm);
            if (e.th) out += caseOfSuffix(e.lit, ordinalSuffix(num));
        }
    }
    return out;
}

double parseDate(std::string_view text, std::string_view fmt, const Nls& nls, bool fractions) {
    std::vector<DElem> elems = parseDateFormat(fmt);
    double fraction = 0;  // FF: of a second
    const DateLanguage& lang = *nls.language;
    std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    int year = now.tm_year + 1900, month = now.tm_mon + 1, day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false, hasAmPm = false, h12 = false, bc = false;
    int dayOfYear = 0;
    int64_t julian = -1;
    size_t i = 0;
    bool fx = false, fm = false;
    std::set<DF> seen;
    auto isPunct = [](unsigned char c) { return std::ispunct(c) || std::isspace(c); };
    // A number of at most maxDigits digits; in FX mode (unless FM) exactly that many.
    auto readInt64 = [&](int maxDigits) {
        if (!fx)
            while (i < text.size() && text[i] == ' ') ++i;
        if (i >= text.size() || !std::isdigit((unsigned char)text[i]))
            raise(1858, "a non-numeric character was found where a numeric was expected");
        int64_t v = 0;
        int n = 0;
        while (i < text.size() && n < maxDigits && std::isdigit((unsigned char)text[i])) {
            v = v * 10 + (text[i] - '0');
            ++i;
            ++n;
        }
        if (fx && !fm && n < maxDigits) raise(1862, "the numeric value does not match the length of the format item");
        return v;
    };
    auto readInt = [&](int maxDigits) { return int(readInt64(maxDigits)); };
    // The longest name of the list that the text starts with; -1 for none.
    auto matchName = [&](const char* const* names, int count) {
        int best = -1;
        size_t bestLen = 0;
        for (int k = 0; k < count; ++k) {
            const std::string n = names[k];
            if (n.size() > bestLen && utf8Upper(text.substr(i, n.size())) == n) best = k, bestLen = n.size();
        }
        if (best >= 0) i += bestLen;
        return best;
    };
    // A month or day by its name or abbreviation, whichever the element names (FX: only that).
    auto readName = [&](const char* const* full, const char* const* abbr, int count, bool abbrev) {
        int k = -1;
        if (!fx || !abbrev) k = matchName(full, count);
        if (k < 0 && (!fx || abbrev)) k = matchName(abbr, count);
        return k;
    };
    for (const DElem& e : elems) {
        if (e.kind == DF::FM) {
            fm = !fm;
            continue;
        }
        if (e.kind == DF::FX) {
            fx = !fx;
            continue;
        }
        if (e.kind == DF::Lit) {
            if (e.quoted) {
                // quoted text must be there as written, after any punctuation unless FX
                if (!fx)
                    while (i < text.size() && isPunct((unsigned char)text[i]) && !startsWithCI(text, i, e.lit)) ++i;
                if (!startsWithCI(text, i, e.lit)) raise(1861, "literal does not match format string");
                i += e.lit.size();
                continue;
            }
            if (fx) {
                if (i >= text.size() || text[i] != e.lit[0]) raise(1861, "literal does not match format string");
                ++i;
                continue;
            }
            // Punctuation in the format stands for any punctuation (or none) in the text.
            while (i < text.size() && isPunct((unsigned char)text[i])) ++i;
            continue;
        }
        switch (e.kind) {
            case DF::SCC:
            case DF::CC:
            case DF::IYYY:
            case DF::IYY:
            case DF::IY:
            case DF::I:
            case DF::IW:
            case DF::WW:
            case DF::W:
            case DF::SYEAR:
            case DF::YEAR:
            case DF::Q: raise(1820, "format code cannot appear in date input format");
            default: break;
        }
        if (e.sp) raise(1820, "format code cannot appear in date input format");
        if (!seen.insert(e.kind).second) raise(1810, "format code appears twice");
        if (i >= text.size()) {
            if (fx) raise(1840, "input value not long enough for date format");
            break;  // the rest of the format takes its defaults
        }
        if (!fx && std::isalpha((unsigned char)text[i]) == 0)
            while (i < text.size() && text[i] == ' ') ++i;
        switch (e.kind) {
            case DF::SYYYY: {
                bool minus = text[i] == '-';
                if (minus || text[i] == '+') ++i;
                year = readInt(4);
                if (minus) year = -year;  // a year BC
                break;
            }
            case DF::YCOMMA: {
                int v = readInt(1);
                if (i < text.size() && text[i] == ',') ++i;
                else if (fx) raise(1861, "literal does not match format string");
                size_t start = i;
                int rest = readInt(3);
                for (size_t k = i - start; k < 3; ++k) rest *= 10;  // too few digits: not a year
                year = v * 1000 + rest;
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
            case DF::YY: {
                // YY reads a year of four digits too, unless FX
                const size_t start = i;
                const int v = readInt(fx ? 2 : 4);
                year = i - start > 2 ? v : (now.tm_year + 1900) / 100 * 100 + v;
                break;
            }
            case DF::Y: year = (now.tm_year + 1900) / 10 * 10 + readInt(1); break;
            case DF::RR: {
                size_t start = i;
                int v = readInt(fx ? 2 : 4);
                if (i - start <= 2) {
                    int cur = (now.tm_year + 1900) % 100, century = (now.tm_year + 1900) / 100 * 100;
                    if (v < 50) year = (cur < 50 ? century : century + 100) + v;
                    else year = (cur < 50 ? century - 100 : century) + v;
                } else {
                    year = v;
                }
                break;
            }
            case DF::MM:
                // MM reads a month's name or abbreviation too, unless FX
                if (!fx && std::isalpha((unsigned char)text[i])) {
                    const int k = readName(lang.months, lang.monthAbbr, 12, false);
                    if (k < 0) raise(1843, "not a valid month");
                    month = k + 1;
                } else {
                    month = readInt(2);
                }
                break;
            case DF::RM: {
                // the longest numeral first: VIII before VII before V
                int best = -1;
                size_t bestLen = 0;
                for (int k = 0; k < 12; ++k) {
                    const size_t n = std::strlen(kRomanMonths[k]);
                    if (n > bestLen && startsWithCI(text, i, kRomanMonths[k])) best = k, bestLen = n;
                }
                if (best < 0) raise(1843, "not a valid month");
                i += bestLen;
                month = best + 1;
                break;
            }
            case DF::MONTH:
            case DF::MON: {
                const int k = readName(lang.months, lang.monthAbbr, 12, e.kind == DF::MON);
                if (k < 0) raise(1843, "not a valid month");
                month = k + 1;
                break;
            }
            case DF::DD: day = readInt(2); break;
            case DF::DDD: dayOfYear = readInt(3); break;
            case DF::DAY:
            case DF::DY:
                if (readName(lang.days, lang.dayAbbr, 7, e.kind == DF::DY) < 0)
                    raise(1846, "not a valid day of the week");
                break;
            case DF::D: {
                const int d = readInt(1);
                if (d < 1 || d > 7) raise(1846, "not a valid day of the week");
                break;
            }
            case DF::HH24: hour = readInt(2); break;
            case DF::HH12:
                hour = readInt(2);
                h12 = true;
                break;
            case DF::MI: minute = readInt(2); break;
            case DF::SS: second = readInt(2); break;
            case DF::SSSSS: {
                int s = readInt(5);
                if (s > 86399) raise(1853, "seconds in day must be between 0 and 86399");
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
            case DF::AD:
                if (startsWithCI(text, i, "A.D.") || startsWithCI(text, i, "B.C.")) {
                    bc = std::toupper((unsigned char)text[i]) == 'B';
                    i += 4;
                } else if (startsWithCI(text, i, "AD") || startsWithCI(text, i, "BC")) {
                    bc = std::toupper((unsigned char)text[i]) == 'B';
                    i += 2;
                } else {
                    raise(1856, "BC/B.C. or AD/A.D. required");
                }
                break;
            case DF::FF: {
                if (!fractions) raise(1821, "date format not recognized");  // a DATE has none
                const int most = e.digits ? e.digits : 9;
                const size_t start = i;
                const int64_t v = readInt64(most);
                fraction = double(v) / std::pow(10.0, double(i - start));
                break;
            }
            case DF::J: {
                julian = readInt64(7);
                dayOfJulian(julian);  // ORA-01854 out of Oracle's range
                break;
            }
            default: break;
        }
        // an ordinal suffix written in the text is read over
        if (e.th && i + 2 <= text.size() && std::isalpha((unsigned char)text[i]) &&
            std::isalpha((unsigned char)text[i + 1]))
            i += 2;
    }
    if (!fx)
        while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size()) raise(1830, "date format picture ends before converting entire input string");
    if (h12 || hasAmPm) {
        if (hour < 1 || hour > 12) raise(1849, "hour must be between 1 and 12");
        hour = hour % 12 + (pm ? 12 : 0);
    }
    if (bc && year > 0) year = -year;  // the year BC that BC or B.C. names
    if (julian >= 0) civilFromDays(dayOfJulian(julian), year, month, day);
    checkYear(year);
    if (dayOfYear > 0) {
        if (dayOfYear > daysInYear(year)) raise(1848, "day of year must be between 1 and 365 (366 for leap year)");
        civilFromDays(daysFromCivil(year, 1, 1) + dayOfYear - 1, year, month, day);
    }
    if (month < 1 || month > 12) raise(1843, "not a valid month");
    if (day < 1 || day > 31) raise(1847, "day of month must be between 1 and last day of month");
    if (day > daysInMonth(year, month)) raise(1839, "date not valid for month specified");
    if (hour > 23) raise(1850, "hour must be between 0 and 23");
    if (minute > 59) raise(1851, "minutes must be between 0 and 59");
    if (second > 59) raise(1852, "seconds must be between 0 and 59");
    return encodeDate({year, month, day, hour, minute, second}) + fraction / 86400.0;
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
            // 2001 for 2024, 1901 for 2000; BC centuries run from 100 BC to 1 BC
            const int first = p.year > 0 ? (p.year - 1) / 100 * 100 + 1 : -((-p.year - 1) / 100 * 100 + 100);
            if (round && p.year - first >= 50) return double(daysFromCivil(first == -100 ? 1 : first + 100, 1, 1));
            return double(daysFromCivil(first, 1, 1));
        }
        case Prec::Year:
            if (round && p.month >= 7) return double(daysFromCivil(yearAfter(p.year), 1, 1));
            return double(daysFromCivil(p.year, 1, 1));
        case Prec::IsoYear: {
            int iy = p.year;
            if (p.year < 9999 && day >= isoYearStart(yearAfter(p.year))) iy = yearAfter(iy);
            else if (p.year > -4712 && day < isoYearStart(p.year)) iy = yearBefore(iy);
            start = iy > -4712 ? isoYearStart(iy) : daysFromCivil(-4712, 1, 1);
            if (round && iy == p.year && p.month >= 7) return double(isoYearStart(yearAfter(iy)));
            return double(start);
        }
        case Prec::Quarter: {
            int first = (p.month - 1) / 3 * 3 + 1;
            int inQuarter = p.month - first;  // 0, 1, 2
            up = round && (inQuarter == 2 || (inQuarter == 1 && p.day >= 16));
            if (up)
                return first + 3 > 12 ? double(daysFromCivil(yearAfter(p.year), 1, 1))
                                      : double(daysFromCivil(p.year, first + 3, 1));
            return double(daysFromCivil(p.year, first, 1));
        }
        case Prec::Month:
            if (round && p.day >= 16)
                return p.month == 12 ? double(daysFromCivil(yearAfter(p.year), 1, 1))
                                     : double(daysFromCivil(p.year, p.month + 1, 1));
            return double(daysFromCivil(p.year, p.month, 1));
        case Prec::YearWeek: {
            int64_t limit = p.year < 9999 ? daysFromCivil(yearAfter(p.year), 1, 1) : day + 7;
            weekOf(day, daysFromCivil(p.year, 1, 1), limit, start, next);
            break;
        }
        case Prec::MonthWeek: {
            int64_t first = daysFromCivil(p.year, p.month, 1);
            weekOf(day, first, daysFromCivil(p.year, p.month, daysInMonth(p.year, p.month)) + 1, start, next);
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
    const double months = double(monthNumber(x.year, x.month) - monthNumber(y.year, y.month));
    const bool lastX = x.day == daysInMonth(x.year, x.month), lastY = y.day == daysInMonth(y.year, y.month);
    if (x.day == y.day || (lastX && lastY)) return months;
    // otherwise the days (with their times) count as parts of a month of 31 days
    const double tx = (x.hour * 3600 + x.minute * 60 + x.second) / 86400.0;
    const double ty = (y.hour * 3600 + y.minute * 60 + y.second) / 86400.0;
    return months + ((x.day + tx) - (y.day + ty)) / 31.0;
}

double nextDay(double value, std::string_view dayName, const Nls& nls) {
    std::string n = utf8Upper(dayName);
    while (!n.empty() && n.back() == ' ') n.pop_back();
    int target = -1;
    for (int k = 0; k < 7 && target < 0; ++k)
        if (n == nls.language->days[k] || n == nls.language->dayAbbr[k]) target = k;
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

namespace {

// The decimal digits of a coefficient's magnitude.
std::string digitText(__int128 m) {
    if (m < 0) m = -m;
    std::string s;
    do {
        s.insert(s.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    return s;
}

}  // namespace

std::string numberText(int64_t v) { return std::to_string(v); }

std::string numberText(double v) {
    if (std::isnan(v)) return "Nan";
    if (std::isinf(v)) return v > 0 ? "~" : "-~";
    // the decimal value the engine computes with, so that text and comparison agree
    const Decimal d = decimalOf(v);
    if (d.coef == 0) return "0";
    const bool neg = d.coef < 0;
    const std::string digits = digitText(d.coef);
    const int pointPos = int(digits.size()) + d.exp;  // digits before the decimal point
    std::string full;
    if (pointPos <= 0) full = "." + std::string(size_t(-pointPos), '0') + digits;
    else if (d.exp >= 0) full = digits + std::string(size_t(d.exp), '0');
    else full = digits.substr(0, size_t(pointPos)) + "." + digits.substr(size_t(pointPos));
    if (full.size() <= 40) return (neg ? "-" : "") + full;
    // too long to write in full: "1.5E+45", "1.0E-50"
    std::string m = digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0");
    const int exp = pointPos - 1;
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    return (neg ? "-" : "") + m + eb;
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

namespace {

// A number format model, read once for TO_CHAR and TO_NUMBER.
struct NumModel {
    enum class Sign { Default, Lead, Trail, MI, PR };
    bool fm = false, blankZero = false, dollar = false, eeee = false, point = false;
    Sign sign = Sign::Default;
    char currency = 0;    // L, C or U
    int currencyPos = 0;  // 0 before the digits, 1 after them, 2 in place of the decimal character
    char pointCh = 0;     // '.' or 'D'
    std::string ip, fp;   // the digit positions (9, 0) and group separators (',' or 'G') of each part
    int vDigits = 0;      // positions after V: the value is multiplied by ten to their power
    int roman = 0;        // 1 RN, 2 rn
    int hex = 0;          // X positions (and 0 before them)
    bool hexLower = false, hexZero = false;
};

[[noreturn]] void badNumberModel() { raise(1481, "invalid number format model"); }

NumModel parseNumberFormat(std::string_view fmt) {
    if (fmt.size() > 64) badNumberModel();
    NumModel m;
    std::string f(fmt);
    for (char& c : f) c = char(std::toupper((unsigned char)c));
    size_t i = 0;
    if (f.compare(0, 2, "FM") == 0) m.fm = true, i = 2;
    if (f.compare(i, 2, "RN") == 0 && i + 2 == f.size()) {
        m.roman = fmt[i] == 'r' ? 2 : 1;
        return m;
    }
    if (i < f.size() && (f[i] == 'X' || f[i] == '0') && f.find_first_not_of("0X", i) == std::string::npos &&
        f.find('X', i) != std::string::npos) {
        // hexadecimal: leading zeros, then X positions
        const size_t x = f.find('X', i);
        if (f.find('0', x) != std::string::npos) badNumberModel();
        m.hex = int(f.size() - i);
        m.hexZero = x > i;
        m.hexLower = fmt[x] == 'x';
        return m;
    }
    bool digits = false, afterV = false, ended = false;
    for (; i < f.size(); ++i) {
        const char c = f[i];
        if (ended) badNumberModel();  // MI, PR and a trailing S end the model
        if (c == '9' || c == '0') {
            digits = true;
            if (afterV) ++m.vDigits, m.ip += c;
            else (m.point ? m.fp : m.ip) += c;
        } else if (c == ',' || c == 'G') {
            if (m.point || afterV || !digits) badNumberModel();
            m.ip += c;
        } else if (c == '.' || c == 'D') {
            if (m.point || afterV || m.currencyPos == 2 || m.eeee) badNumberModel();
            m.point = true;
            m.pointCh = c;
        } else if (c == '$') {
            if (m.dollar) badNumberModel();
            m.dollar = true;
        } else if (c == 'B') {
            m.blankZero = true;
        } else if (c == 'L' || c == 'C' || c == 'U') {
            if (m.currency) badNumberModel();
            m.currency = c;
            if (!digits) {
                m.currencyPos = 0;
            } else if (i + 1 == f.size() || f.compare(i + 1, std::string::npos, "MI") == 0 ||
                       f.compare(i + 1, std::string::npos, "PR") == 0 ||
                       f.compare(i + 1, std::string::npos, "S") == 0) {
                m.currencyPos = 1;
            } else {
                if (m.point) badNumberModel();
                m.currencyPos = 2;
                m.point = true;
            }
        } else if (c == 'S') {
            if (m.sign != NumModel::Sign::Default) badNumberModel();
            if (!digits && !m.point && !m.dollar && !m.currency) m.sign = NumModel::Sign::Lead;
            else if (i + 1 == f.size()) m.sign = NumModel::Sign::Trail, ended = true;
            else badNumberModel();
        } else if (f.compare(i, 2, "MI") == 0 || f.compare(i, 2, "PR") == 0) {
            if (m.sign != NumModel::Sign::Default || i + 2 != f.size()) badNumberModel();
            m.sign = c == 'M' ? NumModel::Sign::MI : NumModel::Sign::PR;
            ++i;
            ended = true;
        } else if (f.compare(i, 4, "EEEE") == 0) {
            if (!digits || m.eeee || afterV || m.ip.find_first_of(",G") != std::string::npos) badNumberModel();
            m.eeee = true;
            i += 3;
        } else if (c == 'V') {
            if (afterV || m.point) badNumberModel();
            afterV = true;
        } else {
            badNumberModel();
        }
    }
    return m;
}

// The whole digits (none for zero) and `places` fraction digits of a value rounded to them.
void splitDigits(const Decimal& a, int places, std::string& whole, std::string& frac) {
    whole.clear();
    frac.clear();
    if (a.coef == 0) {
        frac.assign(size_t(places), '0');
        return;
    }
    const std::string d = digitText(a.coef);
    if (a.exp >= 0) {
        whole = d + std::string(size_t(a.exp), '0');
        frac.assign(size_t(places), '0');
        return;
    }
    const size_t k = size_t(-a.exp);
    if (d.size() <= k) {
        frac = std::string(k - d.size(), '0') + d;
    } else {
        whole = d.substr(0, d.size() - k);
        frac = d.substr(d.size() - k);
    }
    frac.append(size_t(places) - std::min(size_t(places), frac.size()), '0');
}

std::string isoCurrencyOf(const Nls& nls) {
    const TerritoryDefaults* t = territoryDefaults(nls.isoTerritory);
    return t ? t->isoCode : "USD";
}

std::string currencySymbol(const NumModel& m, const Nls& nls) {
    switch (m.currency) {
        case 'L': return nls.currency;
        case 'C': return isoCurrencyOf(nls);
        case 'U': return nls.dualCurrency;
        default: return std::string();
    }
}

std::string romanNumeral(int64_t v) {
    static const std::pair<int, const char*> parts[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                        {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                                                        {5, "V"},    {4, "IV"},   {1, "I"}};
    std::string out;
    for (auto& [n, s] : parts)
        while (v >= n) out += s, v -= n;
    return out;
}

std::string leftPad(std::string s, size_t width) {
    const size_t len = utf8Length(s);
    if (len < width) s.insert(0, width - len, ' ');
    return s;
}

}  // namespace

namespace {

// TM, TM9 and TME: the fewest characters, in fixed notation (scientific past 64 characters) or,
// for TME, always in scientific notation.
std::string textMinimum(Decimal v, bool scientific, char decimalChar) {
    if (v.coef == 0) return scientific ? "0E+00" : "0";
    while (v.coef % 10 == 0) {
        v.coef /= 10;
        ++v.exp;
    }
    const std::string sign = v.coef < 0 ? "-" : "";
    const std::string digits = digitText(v.coef);
    const int pointPos = int(digits.size()) + v.exp;  // digits before the decimal point
    std::string full;
    if (pointPos <= 0) full = decimalChar + std::string(size_t(-pointPos), '0') + digits;
    else if (v.exp >= 0) full = digits + std::string(size_t(v.exp), '0');
    else full = digits.substr(0, size_t(pointPos)) + decimalChar + digits.substr(size_t(pointPos));
    if (!scientific && sign.size() + full.size() <= 64) return sign + full;
    std::string mantissa = digits.substr(0, 1);
    if (digits.size() > 1) mantissa += decimalChar + digits.substr(1);
    const int exp = pointPos - 1;
    char eb[16];
    std::snprintf(eb, sizeof eb, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
    return sign + mantissa + eb;
}

}  // namespace

std::string formatNumber(const Decimal& value, std::string_view fmt, const Nls& nls) {
    if (startsWithCI(fmt, 0, "TM")) {
        // the text-minimum models stand alone
        if (fmt.size() == 2 || (fmt.size() == 3 && fmt[2] == '9')) return textMinimum(value, false, nls.decimalChar);
        if (fmt.size() == 3 && (fmt[2] == 'E' || fmt[2] == 'e')) return textMinimum(value, true, nls.decimalChar);
        raise(1481, "invalid number format model");
    }
    const NumModel m = parseNumberFormat(fmt);
    if (m.roman) {
        const Decimal r = roundDecimal(value, 0, false);
        std::string w, f;
        splitDigits(r, 0, w, f);
        if (r.coef < 1 || w.size() > 4 || std::stoi(w) > 3999) return std::string(15, '#');
        std::string s = romanNumeral(std::stoi(w));
        if (m.roman == 2) s = utf8Lower(s);
        return m.fm ? s : leftPad(s, 15);
    }
    if (m.hex) {
        const Decimal r = roundDecimal(value, 0, false);
        std::string w, f;
        splitDigits(r, 0, w, f);
        if (r.coef < 0 || w.size() > 38) return std::string(size_t(m.hex) + 1, '#');
        __int128 n = 0;
        for (char c : w) n = n * 10 + (c - '0');
        std::string s;
        const char* digits = m.hexLower ? "0123456789abcdef" : "0123456789ABCDEF";
        do {
            s.insert(s.begin(), digits[int(n % 16)]);
            n /= 16;
        } while (n != 0);
        if (s.size() > size_t(m.hex)) return std::string(size_t(m.hex) + 1, '#');
        if (m.hexZero) s.insert(0, size_t(m.hex) - s.size(), '0');
        return m.fm ? s : leftPad(s, size_t(m.hex) + 1);
    }
    const std::string symbol = currencySymbol(m, nls);
    const size_t signWidth = m.sign == NumModel::Sign::PR ? 2 : 1;
    const size_t width = m.ip.size() + (m.point ? 1 : 0) + m.fp.size() + (m.dollar ? 1 : 0) + (m.currency ? 10 : 0) -
                         (m.currencyPos == 2 ? 1 : 0) + signWidth + (m.eeee ? 5 : 0);
    const std::string overflow(width, '#');
    Decimal v = value;
    if (m.vDigits) v.exp += m.vDigits;
    const int places = int(m.fp.size());
    const size_t modelDigits =
        size_t(std::count_if(m.ip.begin(), m.ip.end(), [](char c) { return c == '9' || c == '0'; }));
    std::string exponent;
    if (m.eeee) {
        // the mantissa has as many whole digits as the model; the exponent takes the rest
        const int wholePlaces = int(std::max<size_t>(modelDigits, 1));
        int mag = 0;
        if (v.coef != 0) mag = int(digitText(v.coef).size()) - 1 + v.exp;
        Decimal mant{v.coef, v.exp - (mag - (wholePlaces - 1))};
        Decimal r = roundDecimal(mant, places, false);
        if (r.coef != 0 && wholeDigits(r) > wholePlaces) {
            ++mag;
            r = roundDecimal(Decimal{v.coef, v.exp - (mag - (wholePlaces - 1))}, places, false);
        }
        const int e = v.coef == 0 ? 0 : mag - (wholePlaces - 1);
        char buf[16];
        std::snprintf(buf, sizeof buf, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
        exponent = buf;
        v = r;
    }
    const Decimal r = roundDecimal(v, places, false);
    const bool neg = r.coef < 0;
    std::string whole, frac;
    splitDigits(r, places, whole, frac);
    if (whole.size() > modelDigits) return overflow;
    if (m.blankZero && r.coef == 0) return m.fm ? std::string() : std::string(width, ' ');
    // whole part, from the right: digits, then the zeros of the model's 0 positions
    const size_t firstZero = m.ip.find('0');
    std::string intOut;
    int di = int(whole.size()) - 1;
    for (int k = int(m.ip.size()) - 1; k >= 0; --k) {
        const char c = m.ip[size_t(k)];
        const bool zeroHere = firstZero != std::string::npos && size_t(k) >= firstZero;
        if (c == ',' || c == 'G') {
            if (di < 0 && !zeroHere) break;
            intOut.insert(0, 1, c == ',' ? ',' : nls.groupChar);
        } else if (di >= 0) {
            intOut.insert(intOut.begin(), whole[size_t(di--)]);
        } else if (zeroHere) {
            intOut.insert(intOut.begin(), '0');
        } else {
            break;
        }
    }
    if (m.blankZero && whole.empty()) intOut.clear();
    std::string fr = frac;
    if (m.fm) {
        // FM drops trailing zeros in 9 positions
        size_t keep = fr.size();
        while (keep > 0 && m.fp[keep - 1] == '9' && fr[keep - 1] == '0') --keep;
        fr.resize(keep);
    }
    std::string pointText;
    if (m.currencyPos == 2) pointText = symbol;
    else if (m.point) pointText = m.pointCh == 'D' ? std::string(1, nls.decimalChar) : ".";
    if (intOut.empty() && !m.blankZero && (fr.empty() || !m.point) && !m.ip.empty()) intOut = "0";
    std::string body = intOut + pointText + fr + exponent;
    if (m.currency && m.currencyPos == 0) body = symbol + body;
    if (m.dollar) body = "$" + body;
    if (m.currency && m.currencyPos == 1) body += symbol;
    std::string result;
    switch (m.sign) {
        case NumModel::Sign::Default: result = (neg ? "-" : m.fm ? "" : " ") + body; break;
        case NumModel::Sign::Lead: result = (neg ? "-" : "+") + body; break;
        case NumModel::Sign::Trail: result = body + (neg ? "-" : "+"); break;
        case NumModel::Sign::MI: result = body + (neg ? "-" : m.fm ? "" : " "); break;
        case NumModel::Sign::PR: result = neg ? "<" + body + ">" : m.fm ? body : " " + body + " "; break;
    }
    return m.fm ? result : leftPad(result, width);
}

Decimal parseNumberModel(std::string_view textIn, std::string_view fmt, const Nls& nls) {
    const NumModel m = parseNumberFormat(fmt);
    if (m.roman || m.vDigits) badNumberModel();  // TO_NUMBER takes neither
    auto invalid = [] { raise(1722, "invalid number"); };
    std::string_view t = textIn;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    auto take = [&](std::string_view s) {
        if (s.empty() || t.substr(0, s.size()) != s) return false;
        t.remove_prefix(s.size());
        return true;
    };
    auto takeBack = [&](std::string_view s) {
        if (s.empty() || t.size() < s.size() || t.substr(t.size() - s.size()) != s) return false;
        t.remove_suffix(s.size());
        return true;
    };
    if (m.hex) {
        static constexpr __int128 kHexLimit = __int128(1) << 122;
        if (t.empty() || t.size() > size_t(m.hex)) invalid();
        __int128 n = 0;
        for (char c : t) {
            const int d = std::isdigit((unsigned char)c)    ? c - '0'
                          : std::isxdigit((unsigned char)c) ? std::toupper((unsigned char)c) - 'A' + 10
                                                            : -1;
            if (d < 0) invalid();
            if (n > kHexLimit) raise(1426, "numeric overflow");  // more digits than a NUMBER keeps here
            n = n * 16 + d;
        }
        return Decimal{n, 0};
    }
    bool neg = false;
    switch (m.sign) {
        case NumModel::Sign::Default:
            if (take("-")) neg = true;
            else take("+");
            break;
        case NumModel::Sign::Lead:
            if (take("-")) neg = true;
            else if (!take("+")) invalid();
            break;
        case NumModel::Sign::Trail:
            if (takeBack("-")) neg = true;
            else if (!takeBack("+")) invalid();
            break;
        case NumModel::Sign::MI:
            if (takeBack("-")) neg = true;
            break;
        case NumModel::Sign::PR:
            if (take("<")) {
                if (!takeBack(">")) invalid();
                neg = true;
            }
            break;
    }
    const std::string symbol = currencySymbol(m, nls);
    if (m.dollar) take("$");
    if (m.currency && m.currencyPos == 0) take(symbol);
    if (m.currency && m.currencyPos == 1) takeBack(symbol);
    const char decimal = m.currencyPos == 2 ? 0 : m.pointCh == 'D' ? nls.decimalChar : '.';
    const bool groups = m.ip.find_first_of(",G") != std::string::npos;
    const char group = m.ip.find('G') != std::string::npos ? nls.groupChar : ',';
    std::string norm = neg ? "-" : "";
    size_t i = 0, wholeCount = 0, fracCount = 0;
    bool any = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit((unsigned char)t[i])) {
            norm += t[i];
            any = true;
            if (wholeCount || t[i] != '0') ++wholeCount;
        } else if (groups && t[i] == group && any) {
            continue;
        } else {
            break;
        }
    }
    if (m.currencyPos == 2 ? t.substr(i, symbol.size()) == symbol : (m.point && i < t.size() && t[i] == decimal)) {
        i += m.currencyPos == 2 ? symbol.size() : 1;
        norm += '.';
        for (; i < t.size() && std::isdigit((unsigned char)t[i]); ++i) {
            norm += t[i];
            any = true;
            ++fracCount;
        }
    }
    if (m.eeee && i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        norm += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) norm += t[i++];
        bool ed = false;
        for (; i < t.size() && std::isdigit((unsigned char)t[i]); ++i) norm += t[i], ed = true;
        if (!ed) invalid();
    }
    const size_t modelWhole =
        size_t(std::count_if(m.ip.begin(), m.ip.end(), [](char c) { return c == '9' || c == '0'; }));
    if (!any || i != t.size() || fracCount > m.fp.size() || (!m.eeee && wholeCount > modelWhole)) invalid();
    Decimal d;
    bool tooLong;
    parseDecimal(norm, d, tooLong);
    if (tooLong) raise(1426, "numeric overflow");
    return d;
}

// ---- UTF-8 -----------------------------------------------------------------------------------

// The run-time library's: Oracle's UPPER and LOWER map every letter as AnsiUpperCase does,
// and invalid sequences count and stay as the run-time library has them.

// Names and keywords are mostly ASCII: those map byte by byte, as the full mapping maps them.
std::string utf8Upper(std::string_view s) {
    std::string out(s);
    for (char& ch : out) {
        const auto u = static_cast<unsigned char>(ch);
        if (u >= 0x80) return AnsiUpperCase(std::string(s));
        if (u >= 'a' && u <= 'z') ch = static_cast<char>(u - 'a' + 'A');
    }
    return out;
}
std::string utf8Lower(std::string_view s) { return AnsiLowerCase(std::string(s)); }
std::string utf8Initcap(std::string_view in) {
    const std::string s = utf8Lower(in);
    std::string out;
    bool startWord = true;
    for (size_t i = 0; i < s.size();) {
        size_t j = i;
        Utf8Next(s, j);
        const std::string ch = s.substr(i, j - i);
        const bool alnum = ch.size() > 1 || std::isalnum(static_cast<unsigned char>(ch[0]));
        out += startWord && alnum ? utf8Upper(ch) : ch;
        startWord = !alnum;
        i = j;
    }
    return out;
}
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
