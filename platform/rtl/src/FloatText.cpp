/*
** FloatText.cpp: floating-point text: FloatToStrF, FloatToStr, FormatFloat and StrToFloat.
**
** Every writer starts from the shortest decimal digits that read back as the same double and
** rounds those half away from zero, as the VCL rounds its decimal digits. FormatFloat first
** takes the value to 15 significant digits (what FloatToStr shows) and rounds that to the
** pattern's decimals, so 2.675 with "0.00" gives 2,68 as the user who typed 2,675 expects.
*/
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "rtl/SysUtils.h"

namespace {

// A non-negative decimal: 0.Digits x 10^Exp. Digits has no leading or trailing zeros; empty
// Digits is zero.
struct Decimal {
    std::string Digits;
    int Exp = 0;
    bool IsZero() const { return Digits.empty(); }
};

void StripTrailingZeros(Decimal& d) {
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    if (d.Digits.empty()) d.Exp = 0;
}

// The shortest round-trip digits of |value| (finite).
Decimal ToDecimal(double value) {
    Decimal d;
    value = std::fabs(value);
    if (value == 0) return d;
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string text(buf, res.ptr);  // "d.ddde+XX"
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.Digits += text[i];
    d.Exp = std::atoi(text.c_str() + e + 1) + 1;
    StripTrailingZeros(d);
    return d;
}

// Keeps at most keep digits, rounding half away from zero.
void RoundTo(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.Digits.size())) return;
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    const bool up = d.Digits[keep] >= '5';
    d.Digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.Digits[i] == '9') d.Digits[i--] = '0';
        if (i >= 0) {
            ++d.Digits[i];
        } else {
            d.Digits.insert(d.Digits.begin(), '1');
            ++d.Exp;
        }
    }
    StripTrailingZeros(d);
}

// The VCL's FloatToDecimal: precision significant digits, at most decimals after the point.
Decimal ToDecimal(double value, int precision, int decimals) {
    Decimal d = ToDecimal(value);
    if (!d.IsZero()) RoundTo(d, std::min(precision, d.Exp + decimals));
    return d;
}

char DigitAt(const Decimal& d, int i)  // i-th digit of 0.Digits, '0' past the end
{
    return i >= 0 && i < static_cast<int>(d.Digits.size()) ? d.Digits[i] : '0';
}

// Integer digits of d ("" when below 1).
std::string IntegerDigits(const Decimal& d) {
    std::string s;
    for (int i = 0; i < d.Exp; ++i) s += DigitAt(d, i);
    return s;
}

// The first count digits after the decimal point.
std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += DigitAt(d, d.Exp + i);
    return s;
}

std::string Group(const std::string& digits, char separator) {
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        const int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) out += separator;
    }
    return out;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

std::string ExponentText(int exp, bool alwaysSign, int minDigits) {
    std::string digits = std::to_string(exp < 0 ? -exp : exp);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    if (exp < 0) return "-" + digits;
    return alwaysSign ? "+" + digits : digits;
}

// Scientific text of d with precision digits: "d,dddE+dd"; pad fills the mantissa with zeros
// up to precision digits (ffExponent) or not (ffGeneral).
std::string Scientific(const Decimal& d, int precision, bool pad, bool alwaysSign, int minExpDigits,
                       const TFormatSettings& fs) {
    const int count = pad ? precision : std::max<int>(1, static_cast<int>(d.Digits.size()));
    std::string s(1, DigitAt(d, 0));
    if (count > 1) {
        s += fs.DecimalSeparator;
        for (int i = 1; i < count; ++i) s += DigitAt(d, i);
    }
    const int exp = d.IsZero() ? 0 : d.Exp - 1;
    return s + "E" + ExponentText(exp, alwaysSign, minExpDigits);
}

std::string General(double value, int precision, const TFormatSettings& fs) {
    const Decimal d = ToDecimal(value, precision, 9999);
    std::string s;
    if (d.IsZero()) {
        s = "0";
    } else if (d.Exp > precision || d.Exp < -4) {
        s = Scientific(d, precision, false, false, 0, fs);
    } else {
        const std::string intDigits = IntegerDigits(d);
        s = intDigits.empty() ? "0" : intDigits;
        const int fracCount = static_cast<int>(d.Digits.size()) - d.Exp;
        if (fracCount > 0) s += fs.DecimalSeparator + FractionDigits(d, fracCount);
    }
    return (value < 0 && !d.IsZero() ? "-" : "") + s;
}

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
    if (!std::isfinite(value)) return NonFinite(value);
    precision = std::clamp(precision, 1, 20);
    const bool negative = value < 0;
    switch (format) {
        case ffGeneral: return General(value, precision, fs);
        case ffExponent: {
            const Decimal d = ToDecimal(value, precision, 9999);
            return (negative && !d.IsZero() ? "-" : "") +
                   Scientific(d, precision, true, true, std::clamp(digits, 0, 4), fs);
        }
        case ffFixed:
        case ffNumber:
        case ffCurrency: {
            digits = std::clamp(digits, 0, 18);
            const Decimal d = ToDecimal(value, precision, digits);
            if (d.Exp > precision) return General(value, precision, fs);
            std::string intDigits = IntegerDigits(d);
            if (intDigits.empty()) intDigits = "0";
            std::string s = format == ffFixed ? intDigits : Group(intDigits, fs.ThousandSeparator);
            if (digits > 0) s += fs.DecimalSeparator + FractionDigits(d, digits);
            if (format == ffCurrency) s = fs.CurrencyString + " " + s;
            return (negative && !d.IsZero() ? "-" : "") + s;
        }
    }
    return General(value, precision, fs);
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

std::string FloatToStr(double value, const TFormatSettings& fs) { return FloatToStrF(value, ffGeneral, 15, 0, fs); }

std::string FloatToStr(double value) { return FloatToStr(value, FormatSettings); }

std::string FixedText(double value, int decimals, const TFormatSettings& fs) {
    return FloatToStrF(value, ffFixed, 20, decimals, fs);
}

std::string FixedText(double value, int decimals) { return FixedText(value, decimals, FormatSettings); }

std::string GroupedText(double value, int decimals, const TFormatSettings& fs) {
    return FloatToStrF(value, ffNumber, 20, decimals, fs);
}

std::string GroupedText(double value, int decimals) { return GroupedText(value, decimals, FormatSettings); }

// ---- FormatFloat ----------------------------------------------------------------------------

namespace {

[[noreturn]] void InvalidFormat(const std::string& format) {
    throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
}

// Splits the pattern into its sections (at most three), honouring quoted literals.
std::vector<std::string> Sections(const std::string& format) {
    std::vector<std::string> sections(1);
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, i + 1);
            if (close == std::string::npos) InvalidFormat(format);
            sections.back().append(format, i, close - i + 1);
            i = close;
        } else if (c == ';') {
            if (sections.size() == 3) break;
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }
    return sections;
}

bool IsExponentAt(const std::string& s, std::size_t i) {
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// What a section asks for, from one scan.
struct SectionInfo {
    int IntPlaces = 0;   // digit placeholders before the decimal point
    int FracPlaces = 0;  // after it (before any exponent)
    int ForcedInt = 0;   // integer places from the leftmost '0' to the point
    int ForcedFrac = 0;  // fraction places up to the last '0'
    bool HasPoint = false;
    bool Grouping = false;
    bool Scientific = false;
};

SectionInfo Scan(const std::string& s) {
    SectionInfo info;
    bool inExponent = false;
    int firstZero = -1;  // integer placeholders before the leftmost '0'
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            i = s.find(c, i + 1);  // Sections() checked the quote closes
        } else if (inExponent) {
            continue;  // the exponent's own zeros and what follows
        } else if (c == '0' || c == '#') {
            if (info.HasPoint) {
                ++info.FracPlaces;
                if (c == '0') info.ForcedFrac = info.FracPlaces;
            } else {
                if (c == '0' && firstZero < 0) firstZero = info.IntPlaces;
                ++info.IntPlaces;
            }
        } else if (c == '.') {
            info.HasPoint = true;
        } else if (c == ',') {
            info.Grouping = true;
        } else if (IsExponentAt(s, i)) {
            info.Scientific = true;
            inExponent = true;
        }
    }
    if (firstZero >= 0) info.ForcedInt = info.IntPlaces - firstZero;
    return info;
}

// Writes the section for the rounded value d (non-negative).
std::string ApplySection(const std::string& s, const SectionInfo& info, const Decimal& d, const TFormatSettings& fs) {
    std::string intDigits, fracDigits;
    int fracOut = 0;
    int exponent = 0;
    if (info.Scientific) {
        // The mantissa keeps IntPlaces digits before the point.
        for (int i = 0; i < info.IntPlaces; ++i) intDigits += DigitAt(d, i);
        const int significant = static_cast<int>(d.Digits.size()) - info.IntPlaces;
        fracOut = std::min(info.FracPlaces, std::max(significant, info.ForcedFrac));
        for (int i = 0; i < fracOut; ++i) fracDigits += DigitAt(d, info.IntPlaces + i);
        exponent = d.IsZero() ? 0 : d.Exp - info.IntPlaces;
    } else {
        intDigits = IntegerDigits(d);
        if (static_cast<int>(intDigits.size()) < info.ForcedInt)
            intDigits.insert(0, info.ForcedInt - intDigits.size(), '0');
        const int significant = static_cast<int>(d.Digits.size()) - d.Exp;
        fracOut = std::min(info.FracPlaces, std::max(significant, info.ForcedFrac));
        fracDigits = FractionDigits(d, fracOut);
    }

    const int n = static_cast<int>(intDigits.size());
    std::string out;
    int intPlace = 0;   // integer placeholders seen
    int fracPlace = 0;  // fraction placeholders seen
    bool pointSeen = false;
    auto putInt = [&](int j) {  // integer digit j of intDigits
        out += intDigits[j];
        const int left = n - 1 - j;
        if (info.Grouping && !info.Scientific && left > 0 && left % 3 == 0) out += fs.ThousandSeparator;
    };
    // Integer digits that have no placeholder of their own go before the first one (or before
    // the point when the pattern has no integer placeholder).
    auto putLeadingDigits = [&](int upTo) {
        for (int j = 0; j < upTo; ++j) putInt(j);
    };
    const int extra = n - info.IntPlaces;  // > 0: digits without a placeholder
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = s.find(c, i + 1);
            out.append(s, i + 1, close - i - 1);
            i = close;
        } else if ((c == '0' || c == '#') && !pointSeen) {
            if (intPlace == 0 && extra > 0) putLeadingDigits(extra);
            const int j = intPlace - (info.IntPlaces - n);  // digit for this place
            if (j >= 0) putInt(j);
            ++intPlace;
        } else if (c == '0' || c == '#') {
            if (fracPlace < fracOut) out += fracDigits[fracPlace];
            ++fracPlace;
        } else if (c == '.') {
            if (pointSeen) continue;
            if (info.IntPlaces == 0) putLeadingDigits(n);
            pointSeen = true;
            if (fracOut > 0) out += fs.DecimalSeparator;
        } else if (c == ',') {
            continue;
        } else if (IsExponentAt(s, i)) {
            out += c;
            const bool alwaysSign = s[i + 1] == '+';
            std::size_t k = i + 2;
            int minDigits = 0;
            while (k < s.size() && s[k] == '0' && minDigits < 4) {
                ++minDigits;
                ++k;
            }
            out += ExponentText(exponent, alwaysSign, minDigits);
            i = k - 1;
            // The rest of the section is copied as literal text.
            for (++i; i < s.size(); ++i) {
                const char r = s[i];
                if (r == '\'' || r == '"') {
                    const std::size_t close = s.find(r, i + 1);
                    out.append(s, i + 1, close - i - 1);
                    i = close;
                } else {
                    out += r;
                }
            }
            break;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string FormatFloat(const std::string& format, double value, const TFormatSettings& fs) {
    const std::vector<std::string> sections = Sections(format);
    if (!std::isfinite(value)) return NonFinite(value);

    Decimal d = ToDecimal(value, 15, 9999);
    std::size_t index = d.IsZero() ? 2 : (value < 0 ? 1 : 0);
    if (index >= sections.size() || sections[index].empty()) index = 0;
    const std::string& section = sections[index];
    if (section.empty()) return FloatToStrF(value, ffGeneral, 15, 0, fs);

    const SectionInfo info = Scan(section);
    if (info.Scientific) {
        const int digitCount = info.IntPlaces + info.FracPlaces;
        if (!d.IsZero()) RoundTo(d, std::max(digitCount, 1));
    } else {
        if (d.Exp > 18) return FloatToStrF(value, ffGeneral, 15, 0, fs);
        if (!d.IsZero()) RoundTo(d, d.Exp + info.FracPlaces);
    }
    // The minus sign of a negative value formatted by the first section; none when it rounds
    // to zero, so "-0,00" is never shown.
    const bool minus = value < 0 && index == 0 && !d.IsZero();
    return (minus ? "-" : "") + ApplySection(section, info, d, fs);
}

std::string FormatFloat(const std::string& format, double value) { return FormatFloat(format, value, FormatSettings); }

// ---- StrToFloat -----------------------------------------------------------------------------

bool TryStrToFloat(const std::string& text, double& value, const TFormatSettings& fs) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto blank = [&](std::size_t k) { return static_cast<unsigned char>(text[k]) <= ' '; };
    while (i < n && blank(i)) ++i;
    std::string c;  // the number in the C locale's form, for from_chars
    if (i < n && (text[i] == '-' || text[i] == '+')) c += text[i++];
    bool anyDigit = false;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        c += text[i++];
        anyDigit = true;
    }
    if (i < n && text[i] == fs.DecimalSeparator) {
        c += '.';
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            c += text[i++];
            anyDigit = true;
        }
    }
    if (!anyDigit) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+')) c += text[i++];
        bool expDigit = false;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            c += text[i++];
            expDigit = true;
        }
        if (!expDigit) return false;
    }
    while (i < n && blank(i)) ++i;
    if (i != n) return false;
    const char* first = c.c_str();
    if (*first == '+') ++first;
    double result = 0;
    const auto res = std::from_chars(first, c.c_str() + c.size(), result);
    if (res.ec != std::errc() || res.ptr != c.c_str() + c.size() || !std::isfinite(result)) return false;
    value = result;
    return true;
}

bool TryStrToFloat(const std::string& text, double& value) { return TryStrToFloat(text, value, FormatSettings); }

double StrToFloat(const std::string& text, const TFormatSettings& fs) {
    double value = 0;
    if (!TryStrToFloat(text, value, fs)) throw EConvertError("'" + text + "' is not a valid floating point value");
    return value;
}

double StrToFloat(const std::string& text) { return StrToFloat(text, FormatSettings); }

double StrToFloatDef(const std::string& text, double def, const TFormatSettings& fs) {
    double value = 0;
    return TryStrToFloat(text, value, fs) ? value : def;
}

double StrToFloatDef(const std::string& text, double def) { return StrToFloatDef(text, def, FormatSettings); }
