/*
** rtl/SysUtils.h: number text, FormatFloat and string routines, with the VCL's names.
**
** Numbers are read and written with the separators of the format settings (FormatSettings by
** default, or the settings given). Floating-point text rounds half away from zero on the
** decimal digits of the value, as the VCL does. Text that is no number raises EConvertError
** with the VCL's message.
**
** Strings are UTF-8. Positions and counts of Pos and Copy are 1-based code points;
** UpperCase/LowerCase change ASCII letters only, AnsiUpperCase/AnsiLowerCase every letter.
*/
#ifndef TAVRO_RTL_SYSUTILS_H
#define TAVRO_RTL_SYSUTILS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

// ---- Integers -------------------------------------------------------------------------------

std::string IntToStr(int value);
std::string IntToStr(long value);
std::string IntToStr(long long value);
std::string IntToHex(long long value, int digits);
// Decimal digits with an optional sign after optional leading blanks, or hexadecimal "$1F" or
// "0x1F".
// StrToInt raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const std::string& text);
int StrToIntDef(const std::string& text, int def);
bool TryStrToInt(const std::string& text, int& value);
std::int64_t StrToInt64(const std::string& text);
std::int64_t StrToInt64Def(const std::string& text, std::int64_t def);
bool TryStrToInt64(const std::string& text, std::int64_t& value);

// ---- Floating point -------------------------------------------------------------------------

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// The VCL's FloatToStrF:
//   ffGeneral  shortest of fixed or scientific with Precision significant digits, no needless
//              zeros ("5", "3,5", "1,5E-7"); Digits unused.
//   ffExponent "-d,ddd...E+dddd": Precision significant digits, at least Digits (0-4) exponent
//              digits.
//   ffFixed    "-ddd,dd": exactly Digits (0-18) decimals, no thousands separators, at most
//              Precision significant digits; scientific when the integer part has more digits
//              than Precision.
//   ffNumber   as ffFixed with thousands separators ("-1.234.567,50").
//   ffCurrency as ffNumber after CurrencyString and a blank ("R$ 1.234,50", "-R$ 1.234,50").
// Precision is clamped to 1..20 and Digits to 0..18. The value's digits are the shortest
// decimal digits that read back as the same double (0.1 is 0.1, not its binary expansion).
// NaN and infinities give "NAN", "INF" and "-INF".
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);
// ffGeneral with 15 significant digits: 5, 2024, 3,5, 0,1.
std::string FloatToStr(double value);
std::string FloatToStr(double value, const TFormatSettings& settings);

// The VCL's format pattern:
//   0   digit, always shown        #   digit, shown when significant
//   .   first one: decimal separator position (later ones ignored)
//   ,   anywhere among the digits: thousands grouping of the integer part
//   E+ E- e+ e-  scientific; up to four 0 after it give the exponent's minimum digits
//   'x' "x"      literal text;  any other character is copied
//   ;   separates sections: positive;negative;zero. The negative section prints no minus sign
//       of its own; an empty negative or zero section falls back to the first; an empty first
//       section (or pattern) gives FloatToStr's text. With one section a negative value is
//       preceded by "-" (unless it rounds to zero).
// The value is rounded (half away from zero) to the pattern's decimals, taken from its 15
// significant digits. An unterminated quoted literal raises EConvertError
// "Format '<pattern>' invalid or incompatible with argument".
std::string FormatFloat(const std::string& format, double value);
std::string FormatFloat(const std::string& format, double value, const TFormatSettings& settings);

// Reads "-1234,5", "1234", "1,5E3" (blanks around allowed; no thousands separators) with the
// decimal separator. StrToFloat raises EConvertError "'<text>' is not a valid floating point
// value".
double StrToFloat(const std::string& text);
double StrToFloat(const std::string& text, const TFormatSettings& settings);
bool TryStrToFloat(const std::string& text, double& value);
bool TryStrToFloat(const std::string& text, double& value, const TFormatSettings& settings);
double StrToFloatDef(const std::string& text, double def);
double StrToFloatDef(const std::string& text, double def, const TFormatSettings& settings);

// The text of a number with exactly decimals digits after the decimal separator, at most 20
// significant digits: FloatToStrF(value, ffFixed, 20, decimals) and the same grouped with
// thousands separators (ffNumber).
std::string FixedText(double value, int decimals);
std::string FixedText(double value, int decimals, const TFormatSettings& settings);
std::string GroupedText(double value, int decimals);
std::string GroupedText(double value, int decimals, const TFormatSettings& settings);

// "True"/"False" (useBoolStrs) or "-1"/"0", as the VCL's BoolToStr.
std::string BoolToStr(bool value, bool useBoolStrs = false);
// "True"/"False" (any case), or a number (non-zero is true); EConvertError otherwise.
bool StrToBool(const std::string& text);
bool TryStrToBool(const std::string& text, bool& value);

// ---- Strings --------------------------------------------------------------------------------

// Without leading and/or trailing blanks and control characters (bytes up to ' ').
std::string Trim(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string TrimRight(const std::string& s);
// ASCII letters only: UpperCase("Ação") = "AçãO".
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
// Every letter, accented ones included: AnsiUpperCase("ação") = "AÇÃO".
std::string AnsiUpperCase(const std::string& s);
std::string AnsiLowerCase(const std::string& s);

// Comparisons answer <0, 0 or >0. CompareStr: bytes; CompareText: ASCII letters without case.
// AnsiCompareText: every letter without case, accented letters next to their base letter;
// AnsiCompareStr: the same, lower case before upper case where only case differs.
int CompareStr(const std::string& a, const std::string& b);
int CompareText(const std::string& a, const std::string& b);
bool SameText(const std::string& a, const std::string& b);
int AnsiCompareStr(const std::string& a, const std::string& b);
int AnsiCompareText(const std::string& a, const std::string& b);
bool AnsiSameText(const std::string& a, const std::string& b);
bool AnsiSameStr(const std::string& a, const std::string& b);

// 1-based code-point position of the first sub in s, 0 when absent (or sub is empty).
int Pos(const std::string& sub, const std::string& s);
// As Pos, starting the search at code point offset (1-based).
int PosEx(const std::string& sub, const std::string& s, int offset = 1);
// count code points from code point index (1-based), clipped to the text; an index below 1
// counts as 1.
std::string Copy(const std::string& s, int index, int count);
// Removes count code points from index (1-based), clipped to the text.
void Delete(std::string& s, int index, int count);
// Inserts sub before code point index (1-based); past the end appends.
void Insert(const std::string& sub, std::string& s, int index);
// Number of code points.
int Length(const std::string& s);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
// A set of TReplaceFlag: rfReplaceAll | rfIgnoreCase, or TReplaceFlags() << rfReplaceAll.
class TReplaceFlags {
public:
    constexpr TReplaceFlags() = default;
    constexpr TReplaceFlags(TReplaceFlag flag) : FBits(flag) {}
    constexpr TReplaceFlags& operator<<(TReplaceFlag flag) {
        FBits |= flag;
        return *this;
    }
    constexpr TReplaceFlags operator|(TReplaceFlag flag) const {
        TReplaceFlags r = *this;
        return r << flag;
    }
    constexpr bool Contains(TReplaceFlag flag) const { return (FBits & flag) != 0; }

private:
    unsigned FBits = 0;
};
constexpr TReplaceFlags operator|(TReplaceFlag a, TReplaceFlag b) { return TReplaceFlags(a) | b; }

// Replaces the first (or, with rfReplaceAll, every) occurrence of oldPattern; with
// rfIgnoreCase letters match without regard to case (accented ones included).
std::string StringReplace(const std::string& s, const std::string& oldPattern, const std::string& newPattern,
                          TReplaceFlags flags = {});

// s in single quotes, inner single quotes doubled.
std::string QuotedStr(const std::string& s);
// s in quote characters, inner quote characters doubled.
std::string AnsiQuotedStr(const std::string& s, char quote);
// Reads a quoted text from pos (which must hold the quote) to the closing quote, doubled
// quotes read as one, advancing pos past it; unterminated: the rest of the text.
std::string AnsiExtractQuotedStr(const std::string& s, std::size_t& pos, char quote);
// AnsiExtractQuotedStr of the whole text when it starts with quote; otherwise s.
std::string AnsiDequotedStr(const std::string& s, char quote);
std::string StringOfChar(char c, int count);

#endif  // TAVRO_RTL_SYSUTILS_H
