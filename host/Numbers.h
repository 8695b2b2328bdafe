/*
** Numbers.h: the numbers of the host's command line and script, read whole and in range.
**
** A number is all of its text, in decimal, within the range its use allows; anything else is
** refused with a message that names what it is for and that range (nothing wraps, saturates or
** reads as zero, and there is no hexadecimal, exponent, infinity or not-a-number).
*/
#ifndef TAVRO_HOST_NUMBERS_H
#define TAVRO_HOST_NUMBERS_H

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>
#include <system_error>

namespace host {

// How far the server's clock may be moved from the local one, either way: a hundred years.
inline constexpr double kClockDays = 36525;

// A whole number from min to max; `what` names it in the message.
inline long long WholeIn(const std::string& text, const std::string& what, long long min, long long max) {
    long long value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (text.empty() || error != std::errc() || end != last || value < min || value > max)
        throw std::runtime_error(what + " must be a whole number from " + std::to_string(min) + " to " +
                                 std::to_string(max) + ", not '" + text + "'");
    return value;
}

// A number written with an optional fraction (0.5, -1, 2.25), from min to max.
inline double NumberIn(const std::string& text, const std::string& what, double min, double max) {
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != last || !std::isfinite(value) || value < min || value > max) {
        auto number = [](double v) {
            std::string s = std::to_string(v);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        throw std::runtime_error(what + " must be a number from " + number(min) + " to " + number(max) + ", not '" +
                                 text + "'");
    }
    return value;
}

}  // namespace host

#endif  // TAVRO_HOST_NUMBERS_H
