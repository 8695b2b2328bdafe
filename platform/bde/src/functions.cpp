/*
** functions: the SQL functions through which the translated statements get Oracle's
** semantics on SQLite: conversions (bde_num, bde_text, bde_date ...), the text functions that
** treat the empty text as NULL and numbers as Oracle writes them, LIKE by code point and case,
** TO_CHAR and TO_DATE, SYSDATE, sequences and the calls of server routines. Each function
** reports a failure with its Oracle text, which the engine passes on as the error.
*/
#include <cmath>
#include <cstring>

#include "engine.h"
#include "oratext.h"
#include "registry.h"

namespace bde {

namespace {

bde_conn* connOf(sqlite3_context* ctx) { return static_cast<bde_conn*>(sqlite3_user_data(ctx)); }

void fail(sqlite3_context* ctx, const OraError& e) { sqlite3_result_error(ctx, e.what(), -1); }

std::string_view textOf(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  return t ? std::string_view(reinterpret_cast<const char*>(t), size_t(sqlite3_value_bytes(v))) : std::string_view();
}

// A value as Oracle's implicit conversion to text writes it; empty when NULL.
std::string asText(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return numberText(int64_t(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    case SQLITE_NULL: return std::string();
    default: return std::string(textOf(v));
  }
}

void resultText(sqlite3_context* ctx, const std::string& s) {
  if (s.empty())
    sqlite3_result_null(ctx);  // the empty text is NULL
  else
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double d) {
  if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
    sqlite3_result_int64(ctx, int64_t(d));
  else
    sqlite3_result_double(ctx, d);
}

// Number from any value; false for NULL.
bool asNumber(bde_conn* c, sqlite3_value* v, double& d, bool& isInt, int64_t& i) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER:
      i = sqlite3_value_int64(v);
      d = double(i);
      isInt = true;
      return true;
    case SQLITE_FLOAT:
      d = sqlite3_value_double(v);
      isInt = false;
      return true;
    case SQLITE_BLOB: raise(1722, "invalid number");
    default: {
      std::string_view t = textOf(v);
      if (t.empty()) return false;
      d = parseNumber(t, isInt, i, c->decimalChar);
      return true;
    }
  }
}

bool asDouble(bde_conn* c, sqlite3_value* v, double& d) {
  bool isInt;
  int64_t i;
  return asNumber(c, v, d, isInt, i);
}

bool asDate(bde_conn* c, sqlite3_value* v, double& d) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return false;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: d = sqlite3_value_double(v); return true;
    default: {
      std::string_view t = textOf(v);
      if (t.empty()) return false;
      d = parseDate(t, c->nlsDateFormat);
      return true;
    }
  }
}

#define GUARD(...)                                           \
  try {                                                      \
    __VA_ARGS__                                              \
  } catch (const OraError& e) {                              \
    fail(ctx, e);                                            \
  } catch (const std::exception& e) {                        \
    sqlite3_result_error(ctx, e.what(), -1);                 \
  }

void fnNum(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    double d;
    bool isInt;
    int64_t i;
    if (!asNumber(connOf(ctx), a[0], d, isInt, i)) return sqlite3_result_null(ctx);
    if (isInt) sqlite3_result_int64(ctx, i);
    else resultNumber(ctx, d);
  })
}

void fnText(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (sqlite3_value_type(a[0]) == SQLITE_BLOB) return sqlite3_result_value(ctx, a[0]);
  resultText(ctx, asText(a[0]));
}

void fnDText(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    int t = sqlite3_value_type(a[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (t == SQLITE_TEXT) return resultText(ctx, std::string(textOf(a[0])));
    resultText(ctx, formatDate(sqlite3_value_double(a[0]), connOf(ctx)->nlsDateFormat));
  })
}

void fnDate(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    double d;
    if (!asDate(connOf(ctx), a[0], d)) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, d);
  })
}

void fnToDate(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string t = asText(a[0]);
    if (t.empty()) return sqlite3_result_null(ctx);
    std::string f = asText(a[1]);
    sqlite3_result_double(ctx, parseDate(t, f.empty() ? connOf(ctx)->nlsDateFormat : f));
  })
}

void fnToCharNum(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    double d;
    if (!asDouble(connOf(ctx), a[0], d)) return sqlite3_result_null(ctx);
    std::string f = asText(a[1]);
    resultText(ctx, f.empty() ? numberText(d) : formatNumber(d, f));
  })
}

void fnToCharDate(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    double d;
    if (!asDate(connOf(ctx), a[0], d)) return sqlite3_result_null(ctx);
    std::string f = asText(a[1]);
    resultText(ctx, formatDate(d, f.empty() ? connOf(ctx)->nlsDateFormat : f));
  })
}

void fnToNumber(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    std::string t = asText(a[0]);
    if (t.empty()) return sqlite3_result_null(ctx);
    std::string f = asText(a[1]);
    bde_conn* c = connOf(ctx);
    // group separators and currency signs of the model do not count
    std::string clean;
    for (char ch : t)
      if (ch != c->groupChar && ch != '$') clean += ch;
    (void)f;
    bool isInt;
    int64_t i;
    double d = parseNumber(clean, isInt, i, c->decimalChar);
    if (isInt) sqlite3_result_int64(ctx, i);
    else resultNumber(ctx, d);
  })
}

void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  std::string out;
  for (int k = 0; k < argc; ++k) out += asText(a[k]);  // NULL counts as the empty text
  resultText(ctx, out);
}

void fnSubstr(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  GUARD({
    bde_conn* c = connOf(ctx);
    if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string s = asText(a[0]);
    double p, n = 0;
    if (!asDouble(c, a[1], p)) return sqlite3_result_null(ctx);
    if (argc > 2 && !asDouble(c, a[2], n)) return sqlite3_result_null(ctx);
    int64_t len = int64_t(utf8Length(s));
    int64_t start = int64_t(std::trunc(p));
    if (start == 0) start = 1;
    if (start < 0) start = len + start + 1;
    if (start < 1 || start > len) return sqlite3_result_null(ctx);
    int64_t count = argc > 2 ? int64_t(std::trunc(n)) : len;
    if (count < 1) return sqlite3_result_null(ctx);
    size_t b = utf8Offset(s, size_t(start - 1));
    size_t e = utf8Offset(s, size_t(std::min(len, start - 1 + count)));
    resultText(ctx, s.substr(b, e - b));
  })
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  resultText(ctx, utf8Upper(asText(a[0])));
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  resultText(ctx, utf8Lower(asText(a[0])));
}

void fnInitcap(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string s = utf8Lower(asText(a[0]));
  std::string out;
  bool startWord = true;
  size_t i = 0;
  while (i < s.size()) {
    size_t j = i + 1;
    while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
    std::string ch = s.substr(i, j - i);
    bool alnum = ch.size() > 1 || std::isalnum(static_cast<unsigned char>(ch[0]));
    out += startWord && alnum ? utf8Upper(ch) : ch;
    startWord = !alnum;
    i = j;
  }
  resultText(ctx, out);
}

void fnTrim(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string s = asText(a[0]), set = asText(a[1]);
  int mode = sqlite3_value_int(a[2]);
  if (set.empty()) return sqlite3_result_null(ctx);
  size_t b = 0, e = s.size();
  if (mode & 1)
    while (b < e && set.find(s[b]) != std::string::npos) ++b;
  if (mode & 2)
    while (e > b && set.find(s[e - 1]) != std::string::npos) --e;
  resultText(ctx, s.substr(b, e - b));
}

void fnLength(sqlite3_context* ctx, int, sqlite3_value** a) {
  std::string s = asText(a[0]);
  if (s.empty()) return sqlite3_result_null(ctx);
  sqlite3_result_int64(ctx, int64_t(utf8Length(s)));
}

void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  GUARD({
    bde_conn* c = connOf(ctx);
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL)
      return sqlite3_result_null(ctx);
    std::string s = asText(a[0]), sub = asText(a[1]);
    double pos = 1, occ = 1;
    if (argc > 2 && !asDouble(c, a[2], pos)) return sqlite3_result_null(ctx);
    if (argc > 3 && !asDouble(c, a[3], occ)) return sqlite3_result_null(ctx);
    if (pos < 1 || occ < 1) {
      if (pos == 0) return sqlite3_result_int(ctx, 0);
      if (occ < 1) raise(1428, "argument '" + numberText(occ) + "' is out of range");
      // a negative position searches backwards from the end
      int64_t len = int64_t(utf8Length(s));
      int64_t startCp = len + int64_t(pos);
      int found = 0;
      for (int64_t k = startCp; k >= 0; --k) {
        size_t off = utf8Offset(s, size_t(k));
        if (s.compare(off, sub.size(), sub) == 0 && ++found == int(occ)) return sqlite3_result_int64(ctx, k + 1);
      }
      return sqlite3_result_int(ctx, 0);
    }
    size_t off = utf8Offset(s, size_t(pos - 1));
    int found = 0;
    while (off <= s.size()) {
      size_t hit = s.find(sub, off);
      if (hit == std::string::npos) break;
      if (++found == int(occ)) return sqlite3_result_int64(ctx, int64_t(utf8Length(s.substr(0, hit))) + 1);
      off = hit + 1;
    }
    sqlite3_result_int(ctx, 0);
  })
}

void fnReplace(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (sqlite3_value_type(a[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  std::string s = asText(a[0]), from = asText(a[1]), to = asText(a[2]);
  if (from.empty()) return resultText(ctx, s);
  std::string out;
  size_t i = 0;
  while (true) {
    size_t h = s.find(from, i);
    if (h == std::string::npos) break;
    out += s.substr(i, h - i) + to;
    i = h + from.size();
  }
  out += s.substr(i);
  resultText(ctx, out);
}

void fnPad(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    bde_conn* c = connOf(ctx);
    double n;
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || !asDouble(c, a[1], n)) return sqlite3_result_null(ctx);
    std::string s = asText(a[0]), padStr = asText(a[2]);
    bool left = sqlite3_value_int(a[3]) != 0;
    int64_t target = int64_t(std::trunc(n));
    if (target < 1 || padStr.empty()) return sqlite3_result_null(ctx);
    int64_t len = int64_t(utf8Length(s));
    if (len >= target) return resultText(ctx, s.substr(0, utf8Offset(s, size_t(target))));
    std::string fill;
    int64_t need = target - len, padLen = int64_t(utf8Length(padStr));
    while (need > 0) {
      int64_t take = std::min(need, padLen);
      fill += padStr.substr(0, utf8Offset(padStr, size_t(take)));
      need -= take;
    }
    resultText(ctx, left ? fill + s : s + fill);
  })
}

double roundTo(double v, int digits, bool truncate) {
  double f = std::pow(10.0, digits);
  double x = v * f;
  // guard against binary representation error (2.675 * 100 = 267.49999...)
  double r = truncate ? std::trunc(x + (x >= 0 ? 1e-9 : -1e-9)) : std::round(x + (x >= 0 ? 1e-9 : -1e-9));
  return r / f;
}

void fnRound(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    bde_conn* c = connOf(ctx);
    double v, d;
    if (!asDouble(c, a[0], v) || !asDouble(c, a[1], d)) return sqlite3_result_null(ctx);
    resultNumber(ctx, roundTo(v, int(d), false));
  })
}

void fnTrunc(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    bde_conn* c = connOf(ctx);
    double v, d;
    if (!asDouble(c, a[0], v) || !asDouble(c, a[1], d)) return sqlite3_result_null(ctx);
    double f = std::pow(10.0, int(d));
    resultNumber(ctx, std::trunc(v * f) / f);
  })
}

double truncDate(double d, const std::string& fmtIn, bool round) {
  std::string f = utf8Upper(fmtIn);
  DateParts p = decodeDate(d);
  if (f == "DD" || f == "DDD" || f == "J") {
    double day = std::floor(d);
    if (round && d - day >= 0.5) day += 1;
    return day;
  }
  if (f == "MM" || f == "MON" || f == "MONTH" || f == "RM") {
    DateParts r{p.year, p.month, 1, 0, 0, 0};
    if (round && p.day >= 16) {
      if (++r.month > 12) r.month = 1, ++r.year;
    }
    return encodeDate(r);
  }
  if (f == "YYYY" || f == "YEAR" || f == "YY" || f == "Y" || f == "RRRR" || f == "RR" || f == "SYYYY") {
    DateParts r{p.year, 1, 1, 0, 0, 0};
    if (round && p.month >= 7) ++r.year;
    return encodeDate(r);
  }
  if (f == "Q") {
    DateParts r{p.year, (p.month - 1) / 3 * 3 + 1, 1, 0, 0, 0};
    return encodeDate(r);
  }
  if (f == "HH" || f == "HH24" || f == "HH12") {
    DateParts r{p.year, p.month, p.day, p.hour, 0, 0};
    return encodeDate(r);
  }
  if (f == "MI") {
    DateParts r{p.year, p.month, p.day, p.hour, p.minute, 0};
    return encodeDate(r);
  }
  raise(1898, "too many precision specifiers");
}

void fnTruncDate(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    double d;
    if (!asDate(connOf(ctx), a[0], d)) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, truncDate(d, asText(a[1]), false));
  })
}

void fnRoundDate(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    double d;
    if (!asDate(connOf(ctx), a[0], d)) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, truncDate(d, asText(a[1]), true));
  })
}

void fnMath1(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    double v;
    if (!asDouble(connOf(ctx), a[1], v)) return sqlite3_result_null(ctx);
    std::string_view fn = textOf(a[0]);
    double r = fn == "ABS" ? std::fabs(v) : fn == "FLOOR" ? std::floor(v) : fn == "CEIL" ? std::ceil(v) : (v > 0) - (v < 0);
    resultNumber(ctx, r);
  })
}

void fnMod(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    bde_conn* c = connOf(ctx);
    double m, n;
    if (!asDouble(c, a[0], m) || !asDouble(c, a[1], n)) return sqlite3_result_null(ctx);
    resultNumber(ctx, n == 0 ? m : m - n * std::trunc(m / n));
  })
}

void fnDiv(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    bde_conn* c = connOf(ctx);
    double x, y;
    if (!asDouble(c, a[0], x) || !asDouble(c, a[1], y)) return sqlite3_result_null(ctx);
    if (y == 0) raise(1476, "divisor is equal to zero");
    resultNumber(ctx, x / y);
  })
}

void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    bde_conn* c = connOf(ctx);
    double d, n;
    if (!asDate(c, a[0], d) || !asDouble(c, a[1], n)) return sqlite3_result_null(ctx);
    DateParts p = decodeDate(d);
    bool lastDay = p.day == daysInMonth(p.year, p.month);
    int total = p.year * 12 + (p.month - 1) + int(std::trunc(n));
    p.year = total / 12;
    p.month = total % 12 + 1;
    int dim = daysInMonth(p.year, p.month);
    if (lastDay || p.day > dim) p.day = dim;
    sqlite3_result_double(ctx, encodeDate(p));
  })
}

void fnLastDay(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    double d;
    if (!asDate(connOf(ctx), a[0], d)) return sqlite3_result_null(ctx);
    DateParts p = decodeDate(d);
    p.day = daysInMonth(p.year, p.month);
    sqlite3_result_double(ctx, encodeDate(p));
  })
}

void fnSysdate(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_double(ctx, bde_server_clock()); }

void fnUser(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, utf8Upper(connOf(ctx)->user)); }

void fnNumIn(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    double d;
    bool isInt;
    int64_t i;
    if (!asNumber(connOf(ctx), a[0], d, isInt, i)) return sqlite3_result_null(ctx);
    int p = sqlite3_value_int(a[1]), s = sqlite3_value_int(a[2]);
    if (!isInt || s < 0) d = roundTo(d, s, false);
    if (p > 0 && std::fabs(d) >= std::pow(10.0, p - s))
      raise(1438, "value larger than specified precision allowed for this column");
    if (isInt && s >= 0) return sqlite3_result_int64(ctx, i);
    resultNumber(ctx, d);
  })
}

void fnTextIn(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    int t = sqlite3_value_type(a[0]);
    if (t == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (t == SQLITE_BLOB) raise(932, "inconsistent datatypes: expected CHAR got BLOB");
    std::string s = asText(a[0]);
    if (s.empty()) return sqlite3_result_null(ctx);
    int size = sqlite3_value_int(a[1]);
    size_t len = utf8Length(s);
    if (size > 0 && int(len) > size)
      raise(12899, "value too large for column " + std::string(textOf(a[3])) + " (actual: " + std::to_string(len) +
                       ", maximum: " + std::to_string(size) + ")");
    if (sqlite3_value_int(a[2]) && int(len) < size) s.append(size_t(size) - len, ' ');
    resultText(ctx, s);
  })
}

// LIKE as Oracle has it: case-sensitive, '_' is one character (not one byte).
bool likeMatch(std::string_view s, std::string_view p, int esc) {
  size_t si = 0, pi = 0, starP = std::string_view::npos, starS = 0;
  auto cpLen = [](std::string_view x, size_t i) {
    size_t j = i + 1;
    while (j < x.size() && (static_cast<unsigned char>(x[j]) & 0xC0) == 0x80) ++j;
    return j - i;
  };
  while (si < s.size()) {
    if (pi < p.size()) {
      unsigned char pc = p[pi];
      if (esc >= 0 && pc == esc) {
        size_t l = pi + 1 < p.size() ? cpLen(p, pi + 1) : 0;
        if (l && s.compare(si, l, p.substr(pi + 1, l)) == 0) {
          si += l;
          pi += 1 + l;
          continue;
        }
      } else if (pc == '%') {
        starP = ++pi;
        starS = si;
        continue;
      } else if (pc == '_') {
        si += cpLen(s, si);
        pi += 1;
        continue;
      } else {
        size_t l = cpLen(p, pi);
        if (s.compare(si, l, p.substr(pi, l)) == 0) {
          si += l;
          pi += l;
          continue;
        }
      }
    }
    if (starP == std::string_view::npos) return false;
    starS += cpLen(s, starS);
    si = starS;
    pi = starP;
  }
  while (pi < p.size() && p[pi] == '%') ++pi;
  return pi == p.size();
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  GUARD({
    // SQLite calls like(pattern, text[, escape])
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL)
      return sqlite3_result_null(ctx);
    std::string p = asText(a[0]), s = asText(a[1]);
    if (p.empty() || s.empty()) return sqlite3_result_null(ctx);
    int esc = -1;
    if (argc > 2) {
      std::string e = asText(a[2]);
      if (utf8Length(e) != 1) raise(1425, "escape character must be character string of length 1");
      esc = static_cast<unsigned char>(e[0]);
    }
    sqlite3_result_int(ctx, likeMatch(s, p, esc) ? 1 : 0);
  })
}

// A value past the sequence's limit in the direction it moves is refused.
void checkSequenceLimits(const std::string& key, const Sequence& seq, double value) {
  if (seq.hasMax && seq.increment > 0 && value > seq.maxValue)
    raise(8004, "sequence " + key + ".NEXTVAL exceeds MAXVALUE and cannot be instantiated");
  if (seq.hasMin && seq.increment < 0 && value < seq.minValue)
    raise(8004, "sequence " + key + ".NEXTVAL goes below MINVALUE and cannot be instantiated");
}

double nextSequenceValue(bde_conn* c, const std::string& key) {
  double value;
  if (c->memory) {
    auto it = c->memSequences.find(key);
    if (it == c->memSequences.end()) raise(2289, "sequence does not exist");
    value = it->second.next;
    checkSequenceLimits(key, it->second, value);
    it->second.next = value + it->second.increment;
  } else {
    // One autocommitted statement on the sequence file: never part of the session's transaction.
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "UPDATE bde_sequence SET next_value = next_value + increment WHERE name = ?1 "
        "RETURNING next_value - increment, has_max, max_value, has_min, min_value, increment";
    if (sqlite3_prepare_v2(c->seqdb, sql, -1, &st, nullptr) != SQLITE_OK)
      raise(2289, "sequence does not exist");
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
      sqlite3_finalize(st);
      if (rc == SQLITE_BUSY) raise(54, "resource busy and acquire with NOWAIT specified or timeout expired");
      raise(2289, "sequence does not exist");
    }
    value = sqlite3_column_double(st, 0);
    Sequence seq;
    seq.hasMax = sqlite3_column_int(st, 1) != 0;
    seq.maxValue = sqlite3_column_double(st, 2);
    seq.hasMin = sqlite3_column_int(st, 3) != 0;
    seq.minValue = sqlite3_column_double(st, 4);
    seq.increment = sqlite3_column_double(st, 5);
    while (sqlite3_step(st) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    checkSequenceLimits(key, seq, value);
  }
  c->currval[key] = value;
  return value;
}

void fnNextval(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({ resultNumber(ctx, nextSequenceValue(connOf(ctx), std::string(textOf(a[0])))); })
}

void fnCurrval(sqlite3_context* ctx, int, sqlite3_value** a) {
  GUARD({
    bde_conn* c = connOf(ctx);
    std::string key(textOf(a[0]));
    auto it = c->currval.find(key);
    if (it == c->currval.end()) raise(8002, "sequence " + key + ".CURRVAL is not yet defined in this session");
    resultNumber(ctx, it->second);
  })
}

// bde_fn(id, tags, args...): a server function called from SQL.
void fnRoutine(sqlite3_context* ctx, int argc, sqlite3_value** a) {
  bde_conn* c = connOf(ctx);
  Routine* r = routineById(sqlite3_value_int(a[0]));
  std::string_view tags = textOf(a[1]);
  bde_call call;
  call.conn = c;
  for (int k = 2; k < argc; ++k) {
    Value v;
    switch (sqlite3_value_type(a[k])) {
      case SQLITE_NULL: break;
      case SQLITE_INTEGER:
        v.type = BDE_INTEGER;
        v.i = sqlite3_value_int64(a[k]);
        v.d = double(v.i);
        break;
      case SQLITE_FLOAT:
        v.type = size_t(k - 2) < tags.size() && tags[size_t(k - 2)] == 'D' ? BDE_DATETIME : BDE_FLOAT;
        v.d = sqlite3_value_double(a[k]);
        v.i = int64_t(v.d);
        break;
      case SQLITE_BLOB:
        v.type = BDE_BLOB;
        v.s.assign(static_cast<const char*>(sqlite3_value_blob(a[k])), size_t(sqlite3_value_bytes(a[k])));
        break;
      default:
        v.type = BDE_TEXT;
        v.s = std::string(textOf(a[k]));
        break;
    }
    if (v.type == BDE_INTEGER && size_t(k - 2) < tags.size() && tags[size_t(k - 2)] == 'D') v.type = BDE_DATETIME;
    call.args.push_back(std::move(v));
  }
  if (!r || !r->fn) {
    sqlite3_result_error(ctx, "ORA-06508: PL/SQL: could not find program unit being called", -1);
    return;
  }
  c->callDepth++;
  int rc = r->fn(&call, r->user);
  c->callDepth--;
  if (rc != BDE_OK || call.raised) {
    int code = call.raised ? call.code : (c->errcode ? c->errcode : 6510);
    std::string msg = call.raised ? oraText(call.code, call.message)
                                  : (c->errcode ? c->errmsg : "ORA-06510: PL/SQL: unhandled user-defined exception");
    c->fnErrCode = code;
    c->fnErrMsg = msg;
    sqlite3_result_error(ctx, msg.c_str(), -1);
    return;
  }
  const Value& res = call.result;
  switch (res.type) {
    case BDE_NULL: sqlite3_result_null(ctx); break;
    case BDE_INTEGER: sqlite3_result_int64(ctx, res.i); break;
    case BDE_FLOAT: resultNumber(ctx, res.d); break;
    case BDE_DATETIME: sqlite3_result_double(ctx, res.d); break;
    case BDE_TEXT: resultText(ctx, res.s); break;
    case BDE_BLOB: sqlite3_result_blob(ctx, res.s.data(), int(res.s.size()), SQLITE_TRANSIENT); break;
  }
}

}  // namespace

void registerFunctions(sqlite3* db, bde_conn* conn) {
  struct F {
    const char* name;
    int argc;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
  };
  static const F fns[] = {
      {"bde_num", 1, fnNum, true},          {"bde_text", 1, fnText, true},
      {"bde_dtext", 1, fnDText, true},      {"bde_date", 1, fnDate, true},
      {"bde_to_date", 2, fnToDate, true},   {"bde_to_char_num", 2, fnToCharNum, true},
      {"bde_to_char_date", 2, fnToCharDate, true}, {"bde_to_number", 2, fnToNumber, true},
      {"bde_concat", 2, fnConcat, true},    {"bde_substr", 2, fnSubstr, true},
      {"bde_substr", 3, fnSubstr, true},    {"bde_upper", 1, fnUpper, true},
      {"bde_lower", 1, fnLower, true},      {"bde_initcap", 1, fnInitcap, true},
      {"bde_trim", 3, fnTrim, true},        {"bde_length", 1, fnLength, true},
      {"bde_instr", 2, fnInstr, true},      {"bde_instr", 3, fnInstr, true},
      {"bde_instr", 4, fnInstr, true},      {"bde_replace", 3, fnReplace, true},
      {"bde_pad", 4, fnPad, true},          {"bde_round", 2, fnRound, true},
      {"bde_trunc", 2, fnTrunc, true},      {"bde_trunc_date", 2, fnTruncDate, true},
      {"bde_round_date", 2, fnRoundDate, true}, {"bde_math1", 2, fnMath1, true},
      {"bde_mod", 2, fnMod, true},          {"bde_div", 2, fnDiv, true},
      {"bde_add_months", 2, fnAddMonths, true}, {"bde_last_day", 1, fnLastDay, true},
      {"bde_sysdate", 0, fnSysdate, true},  {"bde_user", 0, fnUser, true},
      {"bde_num_in", 3, fnNumIn, true},     {"bde_text_in", 4, fnTextIn, true},
      {"bde_nextval", 1, fnNextval, false}, {"bde_currval", 1, fnCurrval, false},
      {"bde_fn", -1, fnRoutine, false},     {"like", 2, fnLike, true},
      {"like", 3, fnLike, true},
  };
  for (const F& f : fns)
    sqlite3_create_function_v2(db, f.name, f.argc, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0), conn,
                               f.fn, nullptr, nullptr, nullptr);
}

}  // namespace bde
