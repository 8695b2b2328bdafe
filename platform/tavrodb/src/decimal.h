/*
** decimal.h: NUMBER arithmetic of the database's routines in decimal, as the database does it.
**
** The engine keeps a NUMBER as the nearest double, so a value read back is the shortest decimal
** that reads as that double (a quotation of 4.9014 is 4.9014, not 4.90139999...). Differences,
** products and ROUND are then exact on those decimals: 2.05 x (4.9014 - 4.8014) is 0.205, and
** rounded to cents 0.21, half away from zero.
*/
#ifndef TAVRO_TAVRODB_SRC_DECIMAL_H
#define TAVRO_TAVRODB_SRC_DECIMAL_H

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace tavrodb::detail {

class Decimal {
public:
    // The NUMBER the engine stores as `value`; at most kMaxScale decimals are kept.
    static Decimal Of(double value) {
        if (!std::isfinite(value)) throw std::range_error("número inválido");
        char text[400];
        auto made = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
        const char* point = std::find(text, made.ptr, '.');
        if (made.ptr - point - 1 > kMaxScale)
            made = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, kMaxScale);
        Decimal d;
        bool negative = false, fraction = false;
        for (const char* p = text; p < made.ptr; ++p) {
            if (*p == '-') negative = true;
            else if (*p == '.') fraction = true;
            else {
                if (d.units_ > kLimit / 10) throw std::range_error("número grande demais");
                d.units_ = d.units_ * 10 + (*p - '0');
                if (fraction) ++d.scale_;
            }
        }
        if (negative) d.units_ = -d.units_;
        return d;
    }

    friend Decimal operator-(Decimal a, Decimal b) {
        Align(a, b);
        a.units_ -= b.units_;
        return a;
    }
    friend Decimal operator*(const Decimal& a, const Decimal& b) {
        if (a.units_ != 0 && Abs(b.units_) > kLimit / Abs(a.units_)) throw std::range_error("número grande demais");
        Decimal d;
        d.units_ = a.units_ * b.units_;
        d.scale_ = a.scale_ + b.scale_;
        return d;
    }

    // ROUND(x, digits), digits 0 to kMaxScale: half away from zero on the decimal value; given
    // as the nearest double, which the engine stores as that NUMBER.
    double Round(int digits) const {
        __int128 units = units_;
        if (scale_ > digits) {
            __int128 divisor = 1;
            for (int s = digits; s < scale_; ++s) divisor *= 10;
            const __int128 rest = units % divisor;
            units /= divisor;
            if (2 * Abs(rest) >= divisor) units += units_ < 0 ? -1 : 1;
        }
        const int scale = scale_ > digits ? digits : scale_;
        // The decimal's text read back as a double: the nearest one.
        char text[64];
        char* p = text + sizeof text;
        *--p = '\0';
        __int128 rest = Abs(units);
        for (int s = 0; s <= scale || rest != 0; ++s) {
            if (s == scale && s > 0) *--p = '.';
            *--p = static_cast<char>('0' + static_cast<int>(rest % 10));
            rest /= 10;
        }
        if (units < 0) *--p = '-';
        return std::strtod(p, nullptr);
    }

private:
    static constexpr int kMaxScale = 18;
    static constexpr __int128 kLimit = static_cast<__int128>(1) << 120;

    static __int128 Abs(__int128 v) { return v < 0 ? -v : v; }
    static void Align(Decimal& a, Decimal& b) {
        while (a.scale_ < b.scale_) a.Widen();
        while (b.scale_ < a.scale_) b.Widen();
    }
    void Widen() {
        if (Abs(units_) > kLimit / 10) throw std::range_error("número grande demais");
        units_ *= 10;
        ++scale_;
    }

    __int128 units_ = 0;  // the value times ten to the scale
    int scale_ = 0;
};

}  // namespace tavrodb::detail

#endif  // TAVRO_TAVRODB_SRC_DECIMAL_H
