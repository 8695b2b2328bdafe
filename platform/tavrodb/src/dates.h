/*
** Calendar dates as the engine carries them: doubles of days since 30 December 1899, the
** fraction being the time of day. Internal to tavrodb and bde-sql.
*/
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace tavrodb::detail {

struct Civil {
  int year, month, day;
};

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
inline int64_t days_from_civil(int y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

inline Civil civil_from_days(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr int64_t kEpochShift = 25569;  // 1970-01-01 in days since 1899-12-30

inline double make_date(int y, int m, int d) {
  return static_cast<double>(days_from_civil(y, m, d) + kEpochShift);
}

inline Civil to_civil(double dt) {
  return civil_from_days(static_cast<int64_t>(std::floor(dt)) - kEpochShift);
}

inline int days_in_month(int y, int m) {
  static const int n[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : n[m - 1];
}

// "DD/MM/YYYY", the format of the messages.
inline std::string format_dmy(double dt) {
  Civil c = to_civil(dt);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.day, c.month, c.year);
  return buf;
}

// "YYYY-MM-DD HH24:MI:SS", whole seconds.
inline std::string format_iso(double dt) {
  double day = std::floor(dt);
  int64_t secs = static_cast<int64_t>(std::llround((dt - day) * 86400.0));
  int64_t d = static_cast<int64_t>(day);
  if (secs >= 86400) {
    secs -= 86400;
    ++d;
  }
  Civil c = civil_from_days(d - kEpochShift);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day,
                static_cast<int>(secs / 3600), static_cast<int>(secs / 60 % 60),
                static_cast<int>(secs % 60));
  return buf;
}

}  // namespace tavrodb::detail
