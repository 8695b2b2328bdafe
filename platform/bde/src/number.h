/*
** number: NUMBER arithmetic in decimal, as Oracle computes it. A NUMBER is stored as SQLite
** keeps numbers, so that columns are read at SQLite's speed: a whole number within 64 bits as
** an INTEGER with every digit, any other value as the REAL nearest to its decimal value, with at
** most kNumberDigits significant digits (the digits a double keeps exactly; Oracle keeps 38).
** Sums, differences, products, quotients, SUM, AVG, ROUND, TRUNC and MOD work on the decimal
** values (a REAL read as the shortest decimal that reads back as it), exactly where the digits
** allow, and their result is kept as above: 0.1 + 0.2 is the REAL of 0.3, so comparisons agree
** with the decimal result. What cannot be kept is refused with ORA-01426 (numeric overflow),
** never changed: a literal or text with more digits, a whole result past 64 bits with more than
** kNumberDigits digits. A fraction of a result is rounded to the digits kept, half away from
** zero, as Oracle rounds past its 38 digits (to the whole number when the whole part alone has
** more than kNumberDigits digits).
*/
#ifndef TAVRO_BDE_SRC_NUMBER_H
#define TAVRO_BDE_SRC_NUMBER_H

#include <cstdint>
#include <string_view>

namespace bde {

// Significant digits a NUMBER keeps, but for whole numbers within 64 bits that keep them all.
constexpr int kNumberDigits = 15;

// coef x 10^exp, exact; |coef| < 10^38.
struct Decimal {
    __int128 coef = 0;
    int exp = 0;
};

Decimal decimalOf(int64_t v);
// A whole double within 64 bits exactly, any other as the shortest decimal that reads back as
// it. ORA-01426 for infinities and NaN.
Decimal decimalOf(double v);
// [sign] digits [point digits] [e [sign] digits], nothing around it: false when it is not a
// number; `tooLong` when it has more significant digits than a Decimal holds.
bool parseDecimal(std::string_view text, Decimal& out, bool& tooLong, char decimalChar = '.');

Decimal negate(Decimal a);
Decimal add(Decimal a, Decimal b);
Decimal multiply(Decimal a, Decimal b);
Decimal divide(Decimal a, Decimal b);  // b is not zero
// ROUND(a, places) half away from zero, or TRUNC(a, places).
Decimal roundDecimal(Decimal a, int places, bool truncate);
// a - b * TRUNC(a / b); a when b is zero.
Decimal remainder(Decimal a, Decimal b);
// FLOOR(a), or CEIL(a) when `ceiling`.
Decimal floorDecimal(Decimal a, bool ceiling);
bool isZero(const Decimal& a);
// The digits of the whole part: 3 for 123.4, 0 for 0.5, -1 for 0.05; 0 for zero.
int wholeDigits(const Decimal& a);

// A NUMBER as it is stored: an INTEGER or a REAL.
struct Number {
    bool isInt = false;
    int64_t i = 0;
    double d = 0;
};

enum class Keep {
    Exact,   // a value given (literal, text): more digits than kept is ORA-01426
    Result,  // a computed value: its fraction rounded to the digits kept
    Binary,  // a double handed in: rounded to the digits kept
};
// The NUMBER that keeps `v`. ORA-01426 for what cannot be kept, and past Oracle's range (1E126);
// below Oracle's smallest (1E-130) it is zero.
Number keepNumber(Decimal v, Keep how);

}  // namespace bde

#endif  // TAVRO_BDE_SRC_NUMBER_H
