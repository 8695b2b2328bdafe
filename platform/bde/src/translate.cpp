/*
** translate: semantic analysis and SQL generation. Names are resolved through the catalog (a
** column of a FROM item, a pseudo-column, a sequence, a server function), every expression
** gets its Oracle type, and the SQLite text spells out what Oracle does implicitly:
** conversions between text, numbers and dates, the empty text as NULL, NULL order, outer
** joins written with (+), and the order of an inline view kept by the query around it.
** Inline-view and result columns are named c0, c1, ... in the SQLite text, so Oracle's names
** (any case, accents, blanks) never meet SQLite's name rules.
*/
#include "translate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "oraerror.h"
#include "oratext.h"
#include "registry.h"

namespace bde {

// ---- types --------------------------------------------------------------------------------

SqlType textType(int size) {
  SqlType t;
  t.k = TypeK::Text;
  t.size = size;
  return t;
}
SqlType numberType() {
  SqlType t;
  t.k = TypeK::Number;
  return t;
}
SqlType dateType() {
  SqlType t;
  t.k = TypeK::Date;
  return t;
}

SqlType declaredType(const std::string& ty, int size, int precision, int scale, bool hasPrecision) {
  SqlType t;
  if (ty == "VARCHAR2" || ty == "CHAR") {
    t.k = TypeK::Text;
    t.size = size;
    t.isChar = ty == "CHAR";
  } else if (ty == "NUMBER") {
    t.k = TypeK::Number;
    t.precision = precision;
    t.scale = scale;
    t.hasPrecision = hasPrecision;
  } else if (ty == "DATE") {
    t.k = TypeK::Date;
  } else if (ty == "BLOB" || ty == "RAW" || ty == "LONG RAW") {
    t.k = TypeK::Blob;
    t.size = size;
  } else if (ty == "CLOB" || ty == "LONG") {
    t.k = TypeK::Clob;
  } else if (ty == "ROWID") {
    t.k = TypeK::RowId;
  } else {
    t.k = TypeK::Null;
  }
  return t;
}

std::string typeName(const SqlType& t) {
  switch (t.k) {
    case TypeK::Text: return t.isChar ? "CHAR" : "VARCHAR2";
    case TypeK::Number: return "NUMBER";
    case TypeK::Date: return "DATE";
    case TypeK::Blob: return "BLOB";
    case TypeK::Clob: return "CLOB";
    case TypeK::RowId: return "ROWID";
    default: return "VARCHAR2";
  }
}

bde_coltype colType(const SqlType& t) {
  switch (t.k) {
    case TypeK::Number:
      if (t.hasPrecision && t.scale == 0 && t.precision > 0) {
        if (t.precision <= 9) return BDE_COL_INTEGER;
        if (t.precision <= 18) return BDE_COL_LARGEINT;
      }
      return BDE_COL_NUMBER;
    case TypeK::Date: return BDE_COL_DATETIME;
    case TypeK::Blob: return BDE_COL_BLOB;
    case TypeK::Clob: return BDE_COL_MEMO;
    default: return BDE_COL_TEXT;
  }
}

std::string quoteIdent(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string quoteText(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

std::string sqlObjectName(const std::string& schema, const std::string& name) {
  return quoteIdent(schema + "$" + name);
}

std::string convertForColumn(const std::string& v, const SqlType& from, const SqlType& to, const std::string& qcol) {
  switch (to.k) {
    case TypeK::Number:
      if (from.k == TypeK::Date) raise(932, "inconsistent datatypes: expected NUMBER got DATE");
      if (to.hasPrecision)
        return "bde_num_in(" + v + "," + std::to_string(to.precision) + "," + std::to_string(to.scale) + ")";
      return "bde_num(" + v + ")";  // also checks the range of a computed number
    case TypeK::Text: {
      std::string tv = from.k == TypeK::Date ? "bde_dtext(" + v + ")" : v;
      return "bde_text_in(" + tv + "," + std::to_string(to.size) + "," + (to.isChar ? "1" : "0") + "," +
             quoteText(qcol) + ")";
    }
    case TypeK::Date:
      if (from.k == TypeK::Number) raise(932, "inconsistent datatypes: expected DATE got NUMBER");
      return from.k == TypeK::Date ? v : "bde_date(" + v + ")";
    case TypeK::Clob:
      if (from.k == TypeK::Date) return "bde_dtext(" + v + ")";
      return from.k == TypeK::Text || from.k == TypeK::Clob ? v : "bde_text(" + v + ")";
    default: return v;
  }
}

namespace {

struct ScopeCol {
  std::string name;
  std::string sql;
  SqlType t;
};

struct ScopeItem {
  std::string alias;         // the name the query uses for it
  std::string schema, name;  // table or view
  bool explicitAlias = false;
  std::string sqlAlias;      // t0, t1 ...
  std::string fromSql;
  std::vector<ScopeCol> cols;
  bool hasRowid = false;
  bool ordered = false;  // an inline view that provides bde_rn
};

struct Scope {
  std::vector<ScopeItem> items;
  Scope* parent = nullptr;
};

enum class Lit { None, Num, Str, Null };

struct Val {
  std::string sql;
  SqlType t;
  Lit lit = Lit::None;
  std::string litText;
};

struct QOut {
  std::string sql;
  std::vector<OutColumn> cols;
  bool ordered = false;  // provides the hidden column bde_rn that keeps its order
};

const std::set<std::string> kAggregates = {"MAX", "MIN", "SUM", "AVG", "COUNT"};

bool hasAggregate(const Expr* e) {
  if (!e) return false;
  if (e->k == EK::Func && e->parts.size() == 1 && kAggregates.count(e->parts[0])) return true;
  for (const ExprP& a : e->args)
    if (hasAggregate(a.get())) return true;
  return false;
}

std::string dotted(const std::vector<std::string>& parts, bool quoted) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += ".";
    out += quoted ? "\"" + parts[i] + "\"" : parts[i];
  }
  return out;
}

class Gen {
 public:
  Gen(const std::string& src, const Catalog& cat, const SessionInfo& ses) : src_(src), cat_(cat), ses_(ses) {}

  std::vector<std::string> params;
  std::map<std::string, int> paramIndex;

  // ---- objects ----
  const CatObject* resolveObject(const std::vector<std::string>& name, bool dataOnly) {
    const CatObject* o = nullptr;
    if (name.size() == 1) {
      o = cat_.find(ses_.schema, name[0]);
      if (!o) o = cat_.find("SYS", name[0]);  // public objects (DUAL)
    } else if (name.size() == 2) {
      o = cat_.find(name[0], name[1]);
    }
    if (!o || (dataOnly && o->kind != "TABLE" && o->kind != "VIEW")) raise(942, "table or view does not exist");
    return o;
  }

  // ---- queries ----
  QOut query(const Query& q, Scope* parent, bool inlineView) {
    if (q.compound) return compound(q, parent, inlineView);
    return block(q, parent, inlineView);
  }

  // Names of a top-level result: BDE gives a repeated name the suffix _1, _2 ...
  static std::vector<OutColumn> resultNames(std::vector<OutColumn> cols) {
    std::set<std::string> used;
    for (OutColumn& c : cols) {
      if (used.count(c.name)) {
        for (int k = 1;; ++k) {
          std::string n = c.name + "_" + std::to_string(k);
          if (!used.count(n)) {
            c.name = n;
            break;
          }
        }
      }
      used.insert(c.name);
    }
    return cols;
  }

  // ---- DML ----
  void dml(const Stmt& st, std::string& sql, std::string& tSchema, std::string& tName) {
    const CatObject* o = resolveObject(st.name, true);
    if (o->kind != "TABLE") raise(1732, "data manipulation operation not legal on this view");
    tSchema = o->schema;
    tName = o->name;
    auto qual = [&](const CatColumn& c) { return "\"" + o->schema + "\".\"" + o->name + "\".\"" + c.name + "\""; };
    if (st.k == SK::Insert) {
      std::vector<const CatColumn*> cols;
      if (st.cols.empty()) {
        for (const CatColumn& c : o->cols) cols.push_back(&c);
      } else {
        for (const std::string& n : st.cols) {
          const CatColumn* c = o->column(n);
          if (!c) raise(904, "\"" + n + "\": invalid identifier");
          if (std::find(cols.begin(), cols.end(), c) != cols.end()) raise(957, "duplicate column name");
          cols.push_back(c);
        }
      }
      std::vector<std::string> names, values;
      Scope empty;
      if (st.query) {
        QOut sub = query(*st.query, nullptr, false);
        if (sub.cols.size() < cols.size()) raise(947, "not enough values");
        if (sub.cols.size() > cols.size()) raise(913, "too many values");
        for (size_t i = 0; i < cols.size(); ++i) {
          names.push_back(quoteIdent(cols[i]->sqlName));
          values.push_back(convertForColumn("q0.c" + std::to_string(i), sub.cols[i].type, cols[i]->type, qual(*cols[i])));
        }
        addDefaults(*o, cols, names, values, qual);
        sql = "INSERT INTO " + o->sqlName + " (" + joinList(names) + ") SELECT " + joinList(values) + " FROM (" + sub.sql +
              ") AS q0";
      } else {
        if (st.values.size() < cols.size()) raise(947, "not enough values");
        if (st.values.size() > cols.size()) raise(913, "too many values");
        for (size_t i = 0; i < cols.size(); ++i) {
          Val v = expr(*st.values[i], empty);
          names.push_back(quoteIdent(cols[i]->sqlName));
          values.push_back(convertForColumn(v.sql, v.t, cols[i]->type, qual(*cols[i])));
        }
        addDefaults(*o, cols, names, values, qual);
        sql = "INSERT INTO " + o->sqlName + " (" + joinList(names) + ") VALUES (" + joinList(values) + ")";
      }
      return;
    }
    Scope sc;
    sc.items.push_back(tableItem(*o, st.alias.empty() ? o->name : st.alias, !st.alias.empty(), "t0"));
    if (st.k == SK::Update) {
      std::vector<std::string> sets;
      for (const auto& [col, e] : st.sets) {
        const CatColumn* c = o->column(col);
        if (!c) raise(904, "\"" + col + "\": invalid identifier");
        Val v = expr(*e, sc);
        sets.push_back(quoteIdent(c->sqlName) + " = " + convertForColumn(v.sql, v.t, c->type, qual(*c)));
      }
      sql = "UPDATE " + o->sqlName + " AS t0 SET " + joinList(sets);
    } else {
      sql = "DELETE FROM " + o->sqlName + " AS t0";
    }
    if (st.where) sql += " WHERE " + expr(*st.where, sc).sql;
  }

  Val expr(const Expr& e, Scope& sc);

  Val param(const std::string& name) {
    std::string key = upperIdent(name);
    auto it = paramIndex.find(key);
    int idx;
    if (it == paramIndex.end()) {
      idx = int(params.size());
      params.push_back(name);
      paramIndex[key] = idx;
    } else {
      idx = it->second;
    }
    Val v;
    v.sql = "?" + std::to_string(idx + 1);
    v.t.k = TypeK::Param;
    v.t.param = idx;
    return v;
  }

  ScopeItem tableItem(const CatObject& o, const std::string& alias, bool explicitAlias, const std::string& sqlAlias) {
    ScopeItem it;
    it.alias = alias;
    it.explicitAlias = explicitAlias;
    it.schema = o.schema;
    it.name = o.name;
    it.sqlAlias = sqlAlias;
    it.fromSql = o.sqlName + " AS " + sqlAlias;
    it.hasRowid = o.kind == "TABLE";
    for (const CatColumn& c : o.cols)
      it.cols.push_back({c.name, (sqlAlias.empty() ? "" : sqlAlias + ".") + quoteIdent(c.sqlName), c.type});
    return it;
  }

  std::string exprName(const Expr& e) const {
    if (e.k == EK::Name && !e.parens && resolvedName_.count(&e)) return resolvedName_.at(&e);  // a column keeps its name
    std::string out;
    std::string_view s(src_);
    s = s.substr(e.pos, e.end - e.pos);
    char quote = 0;
    for (char c : s) {
      if (quote) {
        out += c;
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
        out += c;
      } else if (!std::isspace((unsigned char)c)) {
        out += c;
      }
    }
    // upper case outside quoted names (literals too, as Oracle names such columns)
    std::string res;
    quote = 0;
    size_t i = 0;
    while (i < out.size()) {
      char c = out[i];
      if (quote) {
        res += c;
        if (c == quote) quote = 0;
        ++i;
      } else if (c == '"') {
        quote = c;
        res += c;
        ++i;
      } else {
        size_t j = i;
        while (j < out.size() && out[j] != '"') ++j;
        res += utf8Upper(out.substr(i, j - i));
        i = j;
      }
    }
    return res;
  }

 private:
  const std::string& src_;
  const Catalog& cat_;
  const SessionInfo& ses_;
  int aliasCounter_ = 0;
  std::map<const Expr*, std::string> resolvedName_;
  std::set<const ScopeItem*>* usedItems_ = nullptr;  // items a condition refers to
  const ScopeItem* outerItem_ = nullptr;             // the item marked (+) in a condition
  Scope* outerScope_ = nullptr;

  template <class Q>
  void addDefaults(const CatObject& o, const std::vector<const CatColumn*>& cols, std::vector<std::string>& names,
                   std::vector<std::string>& values, Q qual) {
    for (const CatColumn& c : o.cols) {
      if (c.defaultText.empty() || std::find(cols.begin(), cols.end(), &c) != cols.end()) continue;
      ExprP d = parseExpression(c.defaultText);
      Scope empty;
      Gen g(c.defaultText, cat_, ses_);
      Val v = g.expr(*d, empty);
      names.push_back(quoteIdent(c.sqlName));
      values.push_back(convertForColumn(v.sql, v.t, c.type, qual(c)));
    }
  }

  // ---- conversions ----
  static Val wrap(const char* fn, const Val& v, SqlType t) {
    Val r;
    r.sql = std::string(fn) + "(" + v.sql + ")";
    r.t = t;
    return r;
  }
  static std::string kindName(const SqlType& t) {
    switch (t.k) {
      case TypeK::Text: return "CHAR";
      case TypeK::Number: return "NUMBER";
      case TypeK::Date: return "DATE";
      case TypeK::Blob: return "BLOB";
      case TypeK::Clob: return "CLOB";
      case TypeK::RowId: return "ROWID";
      default: return "-";
    }
  }
  [[noreturn]] static void inconsistent(const SqlType& expected, const SqlType& got) {
    raise(932, "inconsistent datatypes: expected " + kindName(expected) + " got " + kindName(got));
  }

  Val toNumber(const Val& v) {
    switch (v.t.k) {
      case TypeK::Number:
      case TypeK::Null: return v;
      case TypeK::Text:
        if (v.lit == Lit::Str) {
          try {
            bool isInt;
            int64_t iv;
            double d = parseNumber(v.litText, isInt, iv);
            Val r;
            r.sql = isInt ? std::to_string(iv) : numberText(d);
            if (!isInt && r.sql[0] == '.') r.sql = "0" + r.sql;
            if (!isInt && r.sql.rfind("-.", 0) == 0) r.sql = "-0" + r.sql.substr(1);
            r.t = numberType();
            r.lit = Lit::Num;
            r.litText = r.sql;
            return r;
          } catch (const OraError&) {
            // invalid: fails when it is evaluated, as Oracle's does
          }
        }
        return wrap("bde_num", v, numberType());
      case TypeK::Param:
      case TypeK::RowId:
      case TypeK::Clob: return wrap("bde_num", v, numberType());
      default: inconsistent(numberType(), v.t);
    }
  }
  Val toText(const Val& v) {
    switch (v.t.k) {
      case TypeK::Text:
      case TypeK::Null:
      case TypeK::Clob: return v;
      case TypeK::Number: {
        SqlType t = textType(40);
        if (v.lit == Lit::Num) {
          Val r;
          bool isInt;
          int64_t iv;
          double d = parseNumber(v.litText, isInt, iv);
          r.litText = isInt ? numberText(iv) : numberText(d);
          r.sql = quoteText(r.litText);
          r.t = textType(int(r.litText.size()));
          r.lit = Lit::Str;
          return r;
        }
        return wrap("bde_text", v, t);
      }
      case TypeK::Param:
      case TypeK::RowId: return wrap("bde_text", v, textType(v.t.k == TypeK::RowId ? 18 : 4000));
      case TypeK::Date: return wrap("bde_dtext", v, textType(10));
      default: inconsistent(textType(0), v.t);
    }
  }
  Val toDate(const Val& v) {
    switch (v.t.k) {
      case TypeK::Date:
      case TypeK::Null: return v;
      case TypeK::Text:
      case TypeK::Param:
      case TypeK::Clob: return wrap("bde_date", v, dateType());
      default: inconsistent(dateType(), v.t);
    }
  }
  Val coerce(const Val& v, TypeK k) {
    switch (k) {
      case TypeK::Number: return toNumber(v);
      case TypeK::Text: return toText(v);
      case TypeK::Date: return toDate(v);
      default: return v;
    }
  }

  // Oracle's implicit conversion for a comparison of a and b.
  void compareOperands(Val& a, Val& b) {
    TypeK ka = a.t.k, kb = b.t.k;
    auto lob = [](TypeK k) { return k == TypeK::Blob || k == TypeK::Clob; };
    if (lob(ka) || lob(kb)) {
      if (lob(ka)) inconsistent(SqlType{}, a.t);
      inconsistent(SqlType{}, b.t);
    }
    if (ka == TypeK::Null || kb == TypeK::Null) return;
    if (ka == kb && ka != TypeK::Param) {
      if (ka == TypeK::Text) padChar(a, b);
      return;
    }
    if (ka == TypeK::Number || kb == TypeK::Number) {
      if (ka == TypeK::Date || kb == TypeK::Date) inconsistent(ka == TypeK::Number ? a.t : b.t, ka == TypeK::Number ? b.t : a.t);
      a = toNumber(a);
      b = toNumber(b);
    } else if (ka == TypeK::Date || kb == TypeK::Date) {
      a = toDate(a);
      b = toDate(b);
    } else if (ka == TypeK::RowId || kb == TypeK::RowId) {
      a = toNumber(a);
      b = toNumber(b);
    } else if (ka == TypeK::Text || kb == TypeK::Text) {
      a = toText(a);
      b = toText(b);
    }
  }
  // A CHAR column compared with a literal compares blank-padded.
  static void padChar(Val& a, Val& b) {
    auto padTo = [](Val& lit, int size) {
      int len = int(utf8Length(lit.litText));
      if (len < size) {
        lit.litText += std::string(size_t(size - len), ' ');
        lit.sql = quoteText(lit.litText);
      }
    };
    if (a.t.isChar && b.lit == Lit::Str) padTo(b, a.t.size);
    if (b.t.isChar && a.lit == Lit::Str) padTo(a, b.t.size);
  }

  // The type that DECODE, CASE, NVL and set operations give several values.
  static SqlType unify(const std::vector<SqlType>& ts, bool strict) {
    SqlType r;
    bool first = true;
    for (const SqlType& t : ts) {
      if (t.k == TypeK::Null || t.k == TypeK::Param) continue;
      if (first) {
        r = t;
        first = false;
        continue;
      }
      TypeK a = r.k == TypeK::RowId ? TypeK::Text : r.k, b = t.k == TypeK::RowId ? TypeK::Text : t.k;
      if (a != b) {
        if (strict) raise(1790, "expression must have same datatype as corresponding expression");
        continue;
      }
      if (r.k == TypeK::Text) {
        r.size = std::max(r.size, t.size);
        r.isChar = r.isChar && t.isChar;
      } else if (r.k == TypeK::Number) {
        if (!(r.hasPrecision && t.hasPrecision && r.precision == t.precision && r.scale == t.scale)) r = numberType();
      }
    }
    if (first) {
      for (const SqlType& t : ts)
        if (t.k == TypeK::Param) return t;
      return textType(0);
    }
    return r;
  }

  // ---- names ----
  bool findColumn(Scope& sc, const std::string& name, Val& out, bool local = false) {
    for (Scope* s = &sc; s; s = s->parent) {
      const ScopeItem* hit = nullptr;
      const ScopeCol* col = nullptr;
      int count = 0;
      for (const ScopeItem& it : s->items)
        for (const ScopeCol& c : it.cols)
          if (c.name == name) {
            if (hit != &it) ++count;
            hit = &it;
            col = &c;
          }
      if (count > 1) raise(918, "column ambiguously defined");
      if (col) {
        out.sql = col->sql;
        out.t = col->t;
        noteUse(hit, s);
        return true;
      }
      if (local) break;
    }
    return false;
  }
  const ScopeItem* findItem(Scope& sc, const std::string& alias, Scope** where) {
    for (Scope* s = &sc; s; s = s->parent)
      for (const ScopeItem& it : s->items)
        if (it.alias == alias) {
          *where = s;
          return &it;
        }
    return nullptr;
  }
  void noteUse(const ScopeItem* it, Scope* s) {
    if (usedItems_ && s == outerScope_) usedItems_->insert(it);
  }
  Val columnOf(const ScopeItem& it, Scope* s, const std::string& col, const std::vector<std::string>& parts) {
    for (const ScopeCol& c : it.cols)
      if (c.name == col) {
        noteUse(&it, s);
        Val v;
        v.sql = c.sql;
        v.t = c.t;
        return v;
      }
    if (col == "ROWID" && it.hasRowid) {
      noteUse(&it, s);
      Val v;
      v.sql = it.sqlAlias + ".rowid";
      v.t.k = TypeK::RowId;
      return v;
    }
    raise(904, dotted(parts, true) + ": invalid identifier");
  }

  Routine* lookupRoutine(const std::vector<std::string>& parts) {
    std::vector<std::string> cands;
    std::string full = dotted(parts, false);
    if (parts.size() <= 2) cands.push_back(ses_.schema + "." + full);
    if (parts.size() >= 2) cands.push_back(full);
    for (const std::string& c : cands)
      if (Routine* r = findRoutine(c)) return r;
    return nullptr;
  }

  Val sequence(const std::string& schema, const std::string& name, const std::string& op) {
    const CatObject* o = cat_.find(schema, name);
    if (!o || o->kind != "SEQUENCE") raise(2289, "sequence does not exist");
    Val v;
    v.sql = std::string(op == "NEXTVAL" ? "bde_nextval(" : "bde_currval(") + quoteText(schema + "." + name) + ")";
    v.t = numberType();
    return v;
  }

  Val routineCall(Routine* r, const std::vector<std::string>& parts, std::vector<Val> args) {
    if (r->kind != BDE_FUNCTION)
      raise(6553, "PLS-221: '" + parts.back() + "' is not a procedure or is undefined");
    if (int(args.size()) < r->minArgs || int(args.size()) > r->maxArgs)
      raise(6553, "PLS-306: wrong number or types of arguments in call to '" + parts.back() + "'");
    std::string tags;
    std::string sql = "bde_fn(" + std::to_string(r->id) + ",";
    for (const Val& a : args) tags += a.t.k == TypeK::Date ? 'D' : '-';
    sql += quoteText(tags);
    for (const Val& a : args) sql += "," + a.sql;
    sql += ")";
    Val v;
    v.sql = sql;
    switch (r->resultType) {
      case BDE_COL_TEXT: v.t = textType(r->resultSize > 0 ? r->resultSize : 4000); break;
      case BDE_COL_INTEGER:
      case BDE_COL_LARGEINT:
        v.t = numberType();
        v.t.hasPrecision = true;
        v.t.precision = r->resultType == BDE_COL_INTEGER ? 9 : 18;
        break;
      case BDE_COL_DATETIME: v.t = dateType(); break;
      case BDE_COL_BLOB: v.t.k = TypeK::Blob; break;
      case BDE_COL_MEMO: v.t.k = TypeK::Clob; break;
      default: v.t = numberType(); break;
    }
    return v;
  }

  Val name(const Expr& e, Scope& sc) {
    const std::vector<std::string>& p = e.parts;
    Val v;
    if (p.size() == 1) {
      if (findColumn(sc, p[0], v)) {
        resolvedName_[&e] = p[0];
        return v;
      }
      const std::string& n = p[0];
      if (n == "SYSDATE") {
        v.sql = "bde_sysdate()";
        v.t = dateType();
        return v;
      }
      if (n == "USER") {
        v.sql = "bde_user()";
        v.t = textType(30);
        return v;
      }
      if (n == "ROWID") {
        const ScopeItem* only = nullptr;
        Scope* where = nullptr;
        for (Scope* s = &sc; s && !only; s = s->parent)
          if (s->items.size() == 1 && s->items[0].hasRowid) {
            only = &s->items[0];
            where = s;
          }
        if (only) return columnOf(*only, where, "ROWID", p);
      }
      if (Routine* r = lookupRoutine(p)) return routineCall(r, p, {});
      raise(904, dotted(p, true) + ": invalid identifier");
    }
    if (p.size() == 2) {
      Scope* where = nullptr;
      if (const ScopeItem* it = findItem(sc, p[0], &where)) {
        resolvedName_[&e] = p[1];
        return columnOf(*it, where, p[1], p);
      }
      if (p[1] == "NEXTVAL" || p[1] == "CURRVAL") return sequence(ses_.schema, p[0], p[1]);
      if (Routine* r = lookupRoutine(p)) return routineCall(r, p, {});
      raise(904, dotted(p, true) + ": invalid identifier");
    }
    if (p.size() == 3) {
      for (Scope* s = &sc; s; s = s->parent)
        for (const ScopeItem& it : s->items)
          if (!it.explicitAlias && it.schema == p[0] && it.name == p[1]) {
            resolvedName_[&e] = p[2];
            return columnOf(it, s, p[2], p);
          }
      if (p[2] == "NEXTVAL" || p[2] == "CURRVAL") return sequence(p[0], p[1], p[2]);
      if (Routine* r = lookupRoutine(p)) return routineCall(r, p, {});
    }
    raise(904, dotted(p, true) + ": invalid identifier");
  }

  Val func(const Expr& e, Scope& sc);
  Val builtin(const Expr& e, Scope& sc, bool& handled);

  QOut block(const Query& q, Scope* parent, bool inlineView);
  QOut compound(const Query& q, Scope* parent, bool inlineView);
  std::string orderTerm(const OrderItem& oi, const std::string& termSql) {
    std::string s = termSql;
    s += oi.desc ? " DESC" : " ASC";
    int nulls = oi.nulls ? oi.nulls : (oi.desc ? 1 : 2);
    s += nulls == 1 ? " NULLS FIRST" : " NULLS LAST";
    return s;
  }
};

// ---- expressions --------------------------------------------------------------------------

Val Gen::expr(const Expr& e, Scope& sc) {
  Val v;
  switch (e.k) {
    case EK::Num: {
      // a literal past a double's range; one past Oracle's range fails where it is stored or
      // computed with (a date moved by it, ORA-01841)
      if (!std::isfinite(std::strtod(e.s.c_str(), nullptr))) raise(1426, "numeric overflow");
      v.sql = e.s;
      if (v.sql[0] == '.') v.sql = "0" + v.sql;
      if (v.sql.back() == '.') v.sql += "0";
      v.t = numberType();
      v.lit = Lit::Num;
      v.litText = v.sql;
      return v;
    }
    case EK::Str:
      v.sql = quoteText(e.s);
      v.t = textType(int(utf8Length(e.s)));
      v.t.isChar = true;  // a literal compares blank-padded with CHAR
      v.lit = Lit::Str;
      v.litText = e.s;
      return v;
    case EK::Null:
      v.sql = "NULL";
      v.lit = Lit::Null;
      return v;
    case EK::Param: return param(e.s);
    case EK::Name: {
      if (e.outerJoin && outerScope_ == &sc) {
        // remember which item the (+) marks
        Val r = name(e, sc);
        for (const ScopeItem& it : sc.items)
          for (const ScopeCol& c : it.cols)
            if (c.sql == r.sql) {
              if (outerItem_ && outerItem_ != &it) raise(1468, "a predicate may reference only one outer-joined table");
              outerItem_ = &it;
            }
        return r;
      }
      return name(e, sc);
    }
    case EK::Func: return func(e, sc);
    case EK::Unary: {
      Val a = expr(*e.args[0], sc);
      if (e.s == "NOT") {
        v.sql = "(NOT " + a.sql + ")";
        v.t = numberType();
        return v;
      }
      a = toNumber(a);
      if (e.s == "+") return a;
      if (a.lit == Lit::Num) {
        v.sql = a.sql[0] == '-' ? a.sql.substr(1) : "-" + a.sql;
        v.lit = Lit::Num;
        v.litText = v.sql;
      } else {
        v.sql = "(-" + a.sql + ")";
      }
      v.t = numberType();
      return v;
    }
    case EK::Binary: {
      const std::string& op = e.s;
      if (op == "AND" || op == "OR") {
        Val a = expr(*e.args[0], sc), b = expr(*e.args[1], sc);
        v.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
        v.t = numberType();
        return v;
      }
      Val a = expr(*e.args[0], sc), b = expr(*e.args[1], sc);
      if (op == "||") {
        auto part = [&](const Val& x) {
          if (x.t.k == TypeK::Date) return "bde_dtext(" + x.sql + ")";
          if (x.t.k == TypeK::Blob) inconsistent(textType(0), x.t);
          return x.sql;
        };
        auto size = [](const Val& x) {
          switch (x.t.k) {
            case TypeK::Text: return x.t.size;
            case TypeK::Number: return 40;
            case TypeK::Date: return 10;
            case TypeK::RowId: return 18;
            case TypeK::Null: return 0;
            default: return 4000;
          }
        };
        v.sql = "bde_concat(" + part(a) + "," + part(b) + ")";
        v.t = textType(std::min(4000, size(a) + size(b)));
        return v;
      }
      if (op == "+" || op == "-") {
        bool da = a.t.k == TypeK::Date, db = b.t.k == TypeK::Date;
        if (da && db) {
          if (op == "+") raise(975, "date + date not allowed");
          v.sql = "(" + a.sql + " - " + b.sql + ")";
          v.t = numberType();
          return v;
        }
        if (da || db) {
          Val n = toNumber(da ? b : a);
          if (db && op == "-") inconsistent(numberType(), dateType());
          v.sql = "bde_date_chk(" + (da ? a.sql : n.sql) + " " + op + " " + (da ? n.sql : b.sql) + ")";
          v.t = dateType();
          return v;
        }
        a = toNumber(a);
        b = toNumber(b);
        v.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
        v.t = numberType();
        return v;
      }
      if (op == "*" || op == "/") {
        a = toNumber(a);
        b = toNumber(b);
        v.sql = (op == "*" ? "bde_mul(" : "bde_div(") + a.sql + "," + b.sql + ")";
        v.t = numberType();
        return v;
      }
      // comparison
      compareOperands(a, b);
      v.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
      v.t = numberType();
      return v;
    }
    case EK::Case: {
      size_t i = 0;
      Val operand;
      if (e.simpleCase) operand = expr(*e.args[i++], sc);
      std::vector<std::pair<std::string, Val>> arms;
      std::vector<SqlType> ts;
      size_t stop = e.hasElse ? e.args.size() - 1 : e.args.size();
      for (; i + 1 < stop; i += 2) {
        std::string cond;
        if (e.simpleCase) {
          Val a = operand, w = expr(*e.args[i], sc);
          compareOperands(a, w);
          cond = "(" + a.sql + " = " + w.sql + ")";
        } else {
          cond = expr(*e.args[i], sc).sql;
        }
        Val r = expr(*e.args[i + 1], sc);
        ts.push_back(r.t);
        arms.emplace_back(cond, r);
      }
      Val dflt;
      if (e.hasElse) {
        dflt = expr(*e.args.back(), sc);
        ts.push_back(dflt.t);
      }
      SqlType rt = unify(ts, false);
      for (const SqlType& t : ts)
        if (t.k != TypeK::Null && t.k != TypeK::Param && t.k != rt.k && !(t.k == TypeK::RowId && rt.k == TypeK::Text))
          inconsistent(rt, t);
      v.sql = "CASE";
      for (auto& [c, r] : arms) v.sql += " WHEN " + c + " THEN " + coerce(r, rt.k).sql;
      if (e.hasElse) v.sql += " ELSE " + coerce(dflt, rt.k).sql;
      v.sql += " END";
      v.t = rt;
      return v;
    }
    case EK::Subq: {
      QOut s = query(*e.sub, &sc, false);
      if (s.cols.size() != 1) raise(913, "too many values");
      v.sql = "(" + s.sql + ")";
      v.t = s.cols[0].type;
      return v;
    }
    case EK::Exists: {
      QOut s = query(*e.sub, &sc, false);
      v.sql = std::string(e.negated ? "(NOT " : "(") + "EXISTS (" + s.sql + "))";
      v.t = numberType();
      return v;
    }
    case EK::In: {
      Val left = expr(*e.args[0], sc);
      if (e.sub) {
        QOut s = query(*e.sub, &sc, false);
        if (s.cols.size() != 1) raise(913, "too many values");
        Val col;
        col.sql = "c0";
        col.t = s.cols[0].type;
        Val l = left;
        compareOperands(l, col);
        std::string sub = col.sql == "c0" ? s.sql : "SELECT " + col.sql + " FROM (" + s.sql + ")";
        v.sql = "(" + l.sql + (e.negated ? " NOT IN (" : " IN (") + sub + "))";
      } else {
        std::vector<Val> items;
        for (size_t i = 1; i < e.args.size(); ++i) items.push_back(expr(*e.args[i], sc));
        // the left side takes the conversion the first differing item asks for
        Val l = left;
        for (Val& it : items) {
          Val a = l, b = it;
          compareOperands(a, b);
          if (a.sql != l.sql) l = a;
        }
        std::vector<std::string> parts;
        for (Val& it : items) {
          Val a = l, b = it;
          compareOperands(a, b);
          parts.push_back(b.sql);
        }
        v.sql = "(" + l.sql + (e.negated ? " NOT IN (" : " IN (") + joinList(parts) + "))";
      }
      v.t = numberType();
      return v;
    }
    case EK::Between: {
      Val x = expr(*e.args[0], sc), lo = expr(*e.args[1], sc), hi = expr(*e.args[2], sc);
      Val x1 = x, x2 = x;
      compareOperands(x1, lo);
      compareOperands(x2, hi);
      if (x1.sql != x.sql) x = x1;
      else if (x2.sql != x.sql) x = x2;
      v.sql = "(" + x.sql + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo.sql + " AND " + hi.sql + ")";
      v.t = numberType();
      return v;
    }
    case EK::Like: {
      Val a = toText(expr(*e.args[0], sc)), p = toText(expr(*e.args[1], sc));
      v.sql = "(" + a.sql + (e.negated ? " NOT LIKE " : " LIKE ") + p.sql;
      if (e.args.size() > 2) v.sql += " ESCAPE " + toText(expr(*e.args[2], sc)).sql;
      v.sql += ")";
      v.t = numberType();
      return v;
    }
    case EK::IsNull: {
      Val a = expr(*e.args[0], sc);
      v.sql = "(" + a.sql + (e.negated ? " IS NOT NULL)" : " IS NULL)");
      v.t = numberType();
      return v;
    }
  }
  raise(936, "missing expression");
}

Val Gen::func(const Expr& e, Scope& sc) {
  if (e.parts.size() == 1) {
    bool handled = false;
    Val v = builtin(e, sc, handled);
    if (handled) return v;
  }
  if (Routine* r = lookupRoutine(e.parts)) {
    std::vector<Val> args;
    for (const ExprP& a : e.args) args.push_back(expr(*a, sc));
    return routineCall(r, e.parts, std::move(args));
  }
  raise(904, dotted(e.parts, true) + ": invalid identifier");
}

Val Gen::builtin(const Expr& e, Scope& sc, bool& handled) {
  const std::string& n = e.parts[0];
  handled = true;
  auto argc = e.args.size();
  auto need = [&](size_t lo, size_t hi) {
    if (argc < lo) raise(938, "not enough arguments for function");
    if (argc > hi) raise(939, "too many arguments for function");
  };
  auto arg = [&](size_t i) { return expr(*e.args[i], sc); };
  Val v;
  if (kAggregates.count(n)) {
    if (n == "COUNT") {
      if (e.star) {
        v.sql = "count(*)";
      } else {
        need(1, 1);
        v.sql = std::string("count(") + (e.distinct ? "DISTINCT " : "") + arg(0).sql + ")";
      }
      v.t = numberType();
      return v;
    }
    if (e.star) raise(936, "missing expression");
    need(1, 1);
    Val a = arg(0);
    std::string fn = n == "MAX" ? "max" : n == "MIN" ? "min" : n == "SUM" ? "sum" : "avg";
    if (n == "SUM" || n == "AVG") a = toNumber(a);
    v.sql = fn + "(" + std::string(e.distinct ? "DISTINCT " : "") + a.sql + ")";
    v.t = a.t;
    if (v.t.k == TypeK::Number) v.t = numberType();
    if (n == "AVG" || n == "SUM") v.t = numberType();
    return v;
  }
  if (e.star) raise(936, "missing expression");
  if (n == "NVL") {
    need(2, 2);
    Val a = arg(0), b = arg(1);
    SqlType rt = a.t.k == TypeK::Null ? b.t : a.t;
    if (rt.k == TypeK::Text && b.t.k == TypeK::Text) rt.size = std::max(a.t.size, b.t.size);
    if (rt.k == TypeK::Number) rt = numberType();
    v.sql = "coalesce(" + a.sql + "," + coerce(b, rt.k).sql + ")";
    v.t = rt;
    return v;
  }
  if (n == "NVL2") {
    need(3, 3);
    Val a = arg(0), b = arg(1), c = arg(2);
    SqlType rt = b.t.k == TypeK::Null ? c.t : b.t;
    v.sql = "CASE WHEN " + a.sql + " IS NOT NULL THEN " + b.sql + " ELSE " + coerce(c, rt.k).sql + " END";
    v.t = rt;
    return v;
  }
  if (n == "COALESCE") {
    need(1, 255);
    std::vector<Val> vals;
    std::vector<SqlType> ts;
    for (size_t i = 0; i < argc; ++i) vals.push_back(arg(i)), ts.push_back(vals.back().t);
    SqlType rt = unify(ts, false);
    std::vector<std::string> parts;
    for (Val& x : vals) parts.push_back(coerce(x, rt.k).sql);
    v.sql = argc == 1 ? parts[0] : "coalesce(" + joinList(parts) + ")";
    v.t = rt;
    return v;
  }
  if (n == "DECODE") {
    need(3, 255);
    Val subject = arg(0);
    std::vector<std::pair<Val, Val>> arms;
    size_t i = 1;
    for (; i + 1 < argc; i += 2) arms.emplace_back(arg(i), arg(i + 1));
    bool hasDefault = i < argc;
    Val dflt;
    if (hasDefault) dflt = arg(i);
    // the first search value decides the comparison type, the first result the result type
    TypeK cmpK = arms[0].first.t.k;
    if (cmpK == TypeK::Null || cmpK == TypeK::Param) cmpK = subject.t.k;
    std::vector<SqlType> ts;
    for (auto& a : arms) ts.push_back(a.second.t);
    if (hasDefault) ts.push_back(dflt.t);
    SqlType rt = arms[0].second.t;
    if (rt.k == TypeK::Null || rt.k == TypeK::Param) rt = textType(0);
    if (rt.k == TypeK::Text) {
      for (const SqlType& t : ts) {
        if (t.k == TypeK::Text) rt.size = std::max(rt.size, t.size);
        else if (t.k == TypeK::Number) rt.size = std::max(rt.size, 40);
        else if (t.k == TypeK::Date) rt.size = std::max(rt.size, 10);
      }
      rt.isChar = false;
    } else if (rt.k == TypeK::Number) {
      rt = numberType();
    }
    Val subj = cmpK == TypeK::Null ? subject : coerce(subject, cmpK);
    v.sql = "CASE";
    for (auto& [s, r] : arms) {
      Val sv = cmpK == TypeK::Null ? s : coerce(s, cmpK);
      v.sql += " WHEN " + subj.sql + " IS " + sv.sql + " THEN " + coerce(r, rt.k).sql;
    }
    if (hasDefault) v.sql += " ELSE " + coerce(dflt, rt.k).sql;
    v.sql += " END";
    v.t = rt;
    return v;
  }
  if (n == "TO_CHAR") {
    need(1, 3);
    Val a = arg(0);
    if (a.t.k == TypeK::Date) {
      if (argc >= 2) {
        Val f = toText(arg(1));
        int size = 75;
        if (f.lit == Lit::Str) size = int(utf8Length(formatDate(encodeDate({2000, 9, 27, 23, 59, 59}), f.litText)));
        v.sql = "bde_to_char_date(" + a.sql + "," + f.sql + ")";
        v.t = textType(size);
      } else {
        v = wrap("bde_dtext", a, textType(10));
      }
      return v;
    }
    if (a.t.k == TypeK::Text || a.t.k == TypeK::Clob) {
      if (argc >= 2) {
        a = toNumber(a);
      } else {
        return a;
      }
    }
    if (argc >= 2) {
      Val f = toText(arg(1));
      int size = f.lit == Lit::Str ? int(f.litText.size()) + 1 : 64;
      v.sql = "bde_to_char_num(" + toNumber(a).sql + "," + f.sql + ")";
      v.t = textType(size);
      return v;
    }
    return wrap("bde_text", a, textType(40));
  }
  if (n == "TO_DATE") {
    need(1, 3);
    Val a = arg(0);
    if (a.t.k == TypeK::Date) return a;
    if (a.t.k == TypeK::Number) inconsistent(textType(0), a.t);
    if (argc >= 2) {
      v.sql = "bde_to_date(" + toText(a).sql + "," + toText(arg(1)).sql + ")";
      v.t = dateType();
      return v;
    }
    return toDate(a);
  }
  if (n == "TO_NUMBER") {
    need(1, 3);
    Val a = arg(0);
    if (argc >= 2) {
      v.sql = "bde_to_number(" + toText(a).sql + "," + toText(arg(1)).sql + ")";
      v.t = numberType();
      return v;
    }
    return a.t.k == TypeK::Number ? a : wrap("bde_num", a, numberType());
  }
  if (n == "SUBSTR") {
    need(2, 3);
    Val s = toText(arg(0));
    v.sql = "bde_substr(" + s.sql + "," + toNumber(arg(1)).sql;
    int size = s.t.size;
    if (argc == 3) {
      Val l = toNumber(arg(2));
      v.sql += "," + l.sql;
      if (l.lit == Lit::Num) size = int(std::min<double>(size, std::max(0.0, std::strtod(l.sql.c_str(), nullptr))));
    }
    v.sql += ")";
    v.t = textType(size);
    return v;
  }
  if (n == "UPPER" || n == "LOWER" || n == "INITCAP") {
    need(1, 1);
    Val s = toText(arg(0));
    v.sql = (n == "UPPER" ? "bde_upper(" : n == "LOWER" ? "bde_lower(" : "bde_initcap(") + s.sql + ")";
    v.t = textType(s.t.size);
    return v;
  }
  if (n == "TRIM" || n == "LTRIM" || n == "RTRIM") {
    need(1, n == "TRIM" ? 1 : 2);
    Val s = toText(arg(0));
    std::string set = argc == 2 ? toText(arg(1)).sql : "' '";
    v.sql = "bde_trim(" + s.sql + "," + set + "," + (n == "LTRIM" ? "1" : n == "RTRIM" ? "2" : "3") + ")";
    v.t = textType(s.t.size);
    return v;
  }
  if (n == "LENGTH") {
    need(1, 1);
    v.sql = "bde_length(" + toText(arg(0)).sql + ")";
    v.t = numberType();
    return v;
  }
  if (n == "INSTR") {
    need(2, 4);
    v.sql = "bde_instr(" + toText(arg(0)).sql + "," + toText(arg(1)).sql;
    for (size_t i = 2; i < argc; ++i) v.sql += "," + toNumber(arg(i)).sql;
    v.sql += ")";
    v.t = numberType();
    return v;
  }
  if (n == "REPLACE") {
    need(2, 3);
    Val s = toText(arg(0));
    v.sql = "bde_replace(" + s.sql + "," + toText(arg(1)).sql + "," + (argc == 3 ? toText(arg(2)).sql : "NULL") + ")";
    v.t = textType(4000);
    return v;
  }
  if (n == "LPAD" || n == "RPAD") {
    need(2, 3);
    Val s = toText(arg(0)), l = toNumber(arg(1));
    v.sql = std::string(n == "LPAD" ? "bde_pad(" : "bde_pad(") + s.sql + "," + l.sql + "," +
            (argc == 3 ? toText(arg(2)).sql : "' '") + "," + (n == "LPAD" ? "1" : "0") + ")";
    v.t = textType(l.lit == Lit::Num ? int(std::min(4000.0, std::max(0.0, std::strtod(l.sql.c_str(), nullptr)))) : 4000);
    return v;
  }
  if (n == "ROUND" || n == "TRUNC") {
    need(1, 2);
    Val a = arg(0);
    if (a.t.k == TypeK::Date) {
      v.sql = std::string(n == "ROUND" ? "bde_round_date(" : "bde_trunc_date(") + a.sql + "," +
              (argc == 2 ? toText(arg(1)).sql : "'DD'") + ")";
      v.t = dateType();
      return v;
    }
    v.sql = std::string(n == "ROUND" ? "bde_round(" : "bde_trunc(") + toNumber(a).sql + "," +
            (argc == 2 ? toNumber(arg(1)).sql : "0") + ")";
    v.t = numberType();
    return v;
  }
  if (n == "ABS" || n == "FLOOR" || n == "CEIL" || n == "SIGN") {
    need(1, 1);
    v.sql = "bde_math1(" + quoteText(n) + "," + toNumber(arg(0)).sql + ")";
    v.t = numberType();
    return v;
  }
  if (n == "MOD") {
    need(2, 2);
    v.sql = "bde_mod(" + toNumber(arg(0)).sql + "," + toNumber(arg(1)).sql + ")";
    v.t = numberType();
    return v;
  }
  if (n == "GREATEST" || n == "LEAST") {
    need(1, 255);
    std::vector<Val> vals;
    for (size_t i = 0; i < argc; ++i) vals.push_back(arg(i));
    SqlType rt = vals[0].t;
    std::vector<std::string> parts;
    for (Val& x : vals) parts.push_back(coerce(x, rt.k).sql);
    if (argc == 1) return vals[0];
    v.sql = std::string(n == "GREATEST" ? "max(" : "min(") + joinList(parts) + ")";
    if (rt.k == TypeK::Number) rt = numberType();
    v.t = rt;
    return v;
  }
  if (n == "ADD_MONTHS") {
    need(2, 2);
    v.sql = "bde_add_months(" + toDate(arg(0)).sql + "," + toNumber(arg(1)).sql + ")";
    v.t = dateType();
    return v;
  }
  if (n == "LAST_DAY") {
    need(1, 1);
    v.sql = "bde_last_day(" + toDate(arg(0)).sql + ")";
    v.t = dateType();
    return v;
  }
  handled = false;
  return v;
}

// ---- query blocks -------------------------------------------------------------------------

// An ORDER BY position; 0 for one too large to be any.
static size_t position(const std::string& digits) {
  return digits.size() > 6 ? 0 : size_t(std::strtoul(digits.c_str(), nullptr, 10));
}

static void splitAnd(const Expr* e, std::vector<const Expr*>& out) {
  if (!e) return;
  if (e->k == EK::Binary && e->s == "AND" && !e->parens) {
    splitAnd(e->args[0].get(), out);
    splitAnd(e->args[1].get(), out);
  } else {
    out.push_back(e);
  }
}

QOut Gen::block(const Query& q, Scope* parent, bool inlineView) {
  Scope sc;
  sc.parent = parent;
  sc.items.reserve(q.from.size());
  for (const FromItem& f : q.from) {
    std::string sqlAlias = "t" + std::to_string(aliasCounter_++);
    if (f.sub) {
      QOut sub = query(*f.sub, nullptr, true);
      ScopeItem it;
      it.alias = f.alias;
      it.explicitAlias = !f.alias.empty();
      it.sqlAlias = sqlAlias;
      it.fromSql = "(" + sub.sql + ") AS " + sqlAlias;
      it.ordered = sub.ordered;
      for (size_t i = 0; i < sub.cols.size(); ++i)
        it.cols.push_back({sub.cols[i].name, sqlAlias + ".c" + std::to_string(i), sub.cols[i].type});
      sc.items.push_back(std::move(it));
    } else {
      const CatObject* o = resolveObject(f.name, true);
      sc.items.push_back(tableItem(*o, f.alias.empty() ? o->name : f.alias, !f.alias.empty(), sqlAlias));
    }
  }
  // WHERE: conditions with (+) become the ON conditions of their outer-joined item.
  std::vector<const Expr*> conj;
  splitAnd(q.where.get(), conj);
  std::vector<std::string> whereSql;
  std::vector<std::vector<std::string>> onSql(sc.items.size());
  std::vector<std::set<size_t>> deps(sc.items.size());
  std::vector<bool> outer(sc.items.size(), false);
  for (const Expr* c : conj) {
    std::set<const ScopeItem*> used;
    auto savedUsed = usedItems_;
    auto savedOuter = outerItem_;
    auto savedScope = outerScope_;
    usedItems_ = &used;
    outerItem_ = nullptr;
    outerScope_ = &sc;
    Val v = expr(*c, sc);
    const ScopeItem* oi = outerItem_;
    usedItems_ = savedUsed;
    outerItem_ = savedOuter;
    outerScope_ = savedScope;
    if (oi) {
      size_t idx = size_t(oi - sc.items.data());
      outer[idx] = true;
      onSql[idx].push_back(v.sql);
      for (const ScopeItem* u : used)
        if (u != oi) deps[idx].insert(size_t(u - sc.items.data()));
    } else {
      whereSql.push_back(v.sql);
    }
  }
  // FROM: the inner items, then each outer-joined item after the items its conditions name.
  std::vector<std::string> inner;
  std::vector<size_t> pendingOuter;
  std::vector<bool> placed(sc.items.size(), false);
  for (size_t i = 0; i < sc.items.size(); ++i) {
    if (outer[i] && deps[i].empty() && std::count(outer.begin(), outer.end(), false) == 0 && inner.empty()) {
      // only constant conditions: an ordinary filter
      outer[i] = false;
      for (auto& s : onSql[i]) whereSql.push_back(s);
      onSql[i].clear();
    }
    if (!outer[i]) {
      inner.push_back(sc.items[i].fromSql);
      placed[i] = true;
    } else {
      pendingOuter.push_back(i);
    }
  }
  std::string from = joinList(inner);
  while (!pendingOuter.empty()) {
    bool progress = false;
    for (auto it = pendingOuter.begin(); it != pendingOuter.end();) {
      bool ready = true;
      for (size_t d : deps[*it])
        if (!placed[d]) ready = false;
      if (ready) {
        if (from.empty()) from = sc.items[*it].fromSql;
        else from += " LEFT JOIN " + sc.items[*it].fromSql + " ON (" + joinList(onSql[*it], " AND ") + ")";
        placed[*it] = true;
        it = pendingOuter.erase(it);
        progress = true;
      } else {
        ++it;
      }
    }
    if (!progress) raise(1416, "two tables cannot be outer-joined to each other");
  }
  // select list
  std::vector<std::string> itemSql;
  std::vector<OutColumn> cols;
  std::vector<bool> isAlias;  // the name can be used in ORDER BY
  bool aggregate = !q.groupBy.empty();
  for (const SelectItem& si : q.items) {
    if (si.star) {
      bool any = false;
      for (const ScopeItem& it : sc.items) {
        if (!si.qual.empty()) {
          bool match = si.qual.size() == 1 ? it.alias == si.qual[0]
                                           : (!it.explicitAlias && it.schema == si.qual[0] && it.name == si.qual[1]);
          if (!match) continue;
        }
        any = true;
        for (const ScopeCol& c : it.cols) {
          itemSql.push_back(c.sql);
          cols.push_back({c.name, c.t});
          isAlias.push_back(true);
        }
      }
      if (!any) raise(904, dotted(si.qual, true) + ": invalid identifier");
      continue;
    }
    if (hasAggregate(si.e.get())) aggregate = true;
    Val v = expr(*si.e, sc);
    itemSql.push_back(v.sql);
    std::string nm = si.hasAlias ? si.alias : exprName(*si.e);
    cols.push_back({nm, v.t});
    isAlias.push_back(true);
  }
  std::string sql = std::string("SELECT ") + (q.distinct ? "DISTINCT " : "");
  for (size_t i = 0; i < itemSql.size(); ++i) {
    if (i) sql += ", ";
    sql += itemSql[i] + " AS c" + std::to_string(i);
  }
  std::string tail = " FROM " + from;
  if (!whereSql.empty()) tail += " WHERE " + joinList(whereSql, " AND ");
  if (!q.groupBy.empty()) {
    std::vector<std::string> g;
    for (const ExprP& e : q.groupBy) g.push_back(expr(*e, sc).sql);
    tail += " GROUP BY " + joinList(g);
  }
  if (q.having) {
    aggregate = true;
    tail += " HAVING " + expr(*q.having, sc).sql;
  }
  // ORDER BY
  std::vector<std::string> terms;
  for (const OrderItem& oi : q.orderBy) {
    std::string t;
    const Expr& e = *oi.e;
    if (e.k == EK::Num && e.s.find_first_not_of("0123456789") == std::string::npos) {
      size_t k = position(e.s);
      if (k < 1 || k > itemSql.size()) raise(1785, "ORDER BY item must be the number of a SELECT-list expression");
      t = itemSql[k - 1];
    } else if (e.k == EK::Name && e.parts.size() == 1 && !e.parens) {
      int hit = -1;
      for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].name == e.parts[0]) {
          // the same column twice is no ambiguity
          if (hit >= 0 && itemSql[size_t(hit)] != itemSql[i]) raise(960, "ambiguous column naming in select list");
          if (hit < 0) hit = int(i);
        }
      t = hit >= 0 ? itemSql[size_t(hit)] : expr(e, sc).sql;
    } else {
      t = expr(e, sc).sql;
    }
    terms.push_back(orderTerm(oi, t));
  }
  QOut out;
  out.cols = cols;
  // An outer query without its own order keeps the order of the single inline view it reads.
  bool inherits = terms.empty() && !aggregate && !q.distinct && sc.items.size() == 1 && sc.items[0].ordered;
  if (inlineView && !terms.empty()) {
    if (!q.distinct) {
      sql += ", row_number() OVER (ORDER BY " + joinList(terms) + ") AS bde_rn" + tail;
    } else {
      std::vector<std::string> wterms;
      for (size_t k = 0; k < q.orderBy.size(); ++k) {
        std::string base = terms[k].substr(0, terms[k].find(q.orderBy[k].desc ? " DESC" : " ASC"));
        auto pos = std::find(itemSql.begin(), itemSql.end(), base);
        if (pos == itemSql.end()) raise(1791, "not a SELECTed expression");
        wterms.push_back(orderTerm(q.orderBy[k], "c" + std::to_string(pos - itemSql.begin())));
      }
      sql = "SELECT *, row_number() OVER (ORDER BY " + joinList(wterms) + ") AS bde_rn FROM (" + sql + tail + ")";
    }
    out.ordered = true;
  } else if (inherits) {
    const std::string rn = sc.items[0].sqlAlias + ".bde_rn";
    if (inlineView) {
      sql += ", " + rn + " AS bde_rn" + tail;
      out.ordered = true;
    } else {
      sql += tail + " ORDER BY " + rn;
    }
  } else {
    sql += tail;
    if (!terms.empty()) sql += " ORDER BY " + joinList(terms);
  }
  out.sql = sql;
  return out;
}

QOut Gen::compound(const Query& q, Scope* parent, bool inlineView) {
  std::vector<QOut> parts;
  for (const QueryP& b : q.branches) {
    QOut o = query(*b, parent, false);
    if (b->compound || !b->orderBy.empty()) {
      std::string cols;
      for (size_t i = 0; i < o.cols.size(); ++i) cols += (i ? ", c" : "c") + std::to_string(i);
      o.sql = "SELECT " + cols + " FROM (" + o.sql + ")";
    }
    parts.push_back(std::move(o));
  }
  size_t n = parts[0].cols.size();
  for (const QOut& p : parts)
    if (p.cols.size() != n) raise(1789, "query block has incorrect number of result columns");
  QOut out;
  for (size_t i = 0; i < n; ++i) {
    std::vector<SqlType> ts;
    for (const QOut& p : parts) ts.push_back(p.cols[i].type);
    out.cols.push_back({parts[0].cols[i].name, unify(ts, true)});
  }
  std::string sql = parts[0].sql;
  for (size_t i = 1; i < parts.size(); ++i) {
    std::string op = q.ops[i - 1] == "MINUS" ? "EXCEPT" : q.ops[i - 1];
    sql += " " + op + " " + parts[i].sql;
  }
  std::vector<std::string> terms;
  for (const OrderItem& oi : q.orderBy) {
    const Expr& e = *oi.e;
    size_t k = 0;
    if (e.k == EK::Num && e.s.find_first_not_of("0123456789") == std::string::npos) {
      k = position(e.s);
      if (k < 1 || k > n) raise(1785, "ORDER BY item must be the number of a SELECT-list expression");
    } else if (e.k == EK::Name && e.parts.size() == 1) {
      for (size_t i = 0; i < n && !k; ++i)
        if (out.cols[i].name == e.parts[0]) k = i + 1;
      if (!k) raise(904, dotted(e.parts, true) + ": invalid identifier");
    } else {
      raise(1785, "ORDER BY item must be the number of a SELECT-list expression");
    }
    terms.push_back(orderTerm(oi, inlineView ? "c" + std::to_string(k - 1) : std::to_string(k)));
  }
  if (!terms.empty()) {
    if (inlineView) {
      sql = "SELECT *, row_number() OVER (ORDER BY " + joinList(terms) + ") AS bde_rn FROM (" + sql + ")";
      out.ordered = true;
    } else {
      sql += " ORDER BY " + joinList(terms);
    }
  }
  out.sql = sql;
  return out;
}

}  // namespace

// ---- entry points ---------------------------------------------------------------------------

static std::string blockError(const std::string& sql, size_t pos, const std::string& what, bool sqlStatement) {
  int line, col;
  lineCol(sql, pos, line, col);
  std::string where = "ORA-06550: line " + std::to_string(line) + ", column " + std::to_string(col) + ":\n";
  return where + (sqlStatement ? "PL/SQL: " : "") + what + "\n" + where +
         (sqlStatement ? "PL/SQL: SQL Statement ignored" : "PL/SQL: Statement ignored");
}

Translation translate(const std::string& sql, const Catalog& cat, const SessionInfo& session) {
  StmtP st = parseStatement(sql);
  Translation tr;
  tr.kind = st->k;
  Gen g(sql, cat, session);
  // parameters are numbered in the order of their first occurrence in the text
  for (const Token& t : tokenize(sql))
    if (t.kind == TK::Param) g.param(t.text);
  switch (st->k) {
    case SK::Select: {
      QOut o = g.query(*st->query, nullptr, false);
      tr.sql = std::move(o.sql);
      tr.columns = Gen::resultNames(std::move(o.cols));
      break;
    }
    case SK::Insert:
    case SK::Update:
    case SK::Delete: g.dml(*st, tr.sql, tr.targetSchema, tr.targetName); break;
    case SK::Block:
      for (const StmtP& s : st->body) {
        Step step;
        step.kind = s->k;
        int col;
        lineCol(sql, s->pos, step.line, col);
        if (s->k == SK::Insert || s->k == SK::Update || s->k == SK::Delete) {
          try {
            g.dml(*s, step.sql, step.targetSchema, step.targetName);
          } catch (const OraError& e) {
            throw OraError(6550, blockError(sql, s->pos, e.what(), true));
          }
        } else if (s->k == SK::Call) {
          std::vector<std::string> cands;
          std::string full = dotted(s->name, false);
          if (s->name.size() <= 2) cands.push_back(session.schema + "." + full);
          if (s->name.size() >= 2) cands.push_back(full);
          Routine* r = nullptr;
          for (const std::string& c : cands)
            if ((r = findRoutine(c))) break;
          if (!r)
            throw OraError(6550, blockError(sql, s->pos, "PLS-00201: identifier '" + full + "' must be declared", false));
          if (r->kind != BDE_PROCEDURE)
            throw OraError(6550, blockError(sql, s->pos, "PLS-00221: '" + s->name.back() +
                                                             "' is not a procedure or is undefined", false));
          if (int(s->values.size()) < r->minArgs || int(s->values.size()) > r->maxArgs)
            throw OraError(6550, blockError(sql, s->pos, "PLS-00306: wrong number or types of arguments in call to '" +
                                                             s->name.back() + "'", false));
          step.routine = r;
          step.routineName = r->name;
          std::vector<std::string> exprs;
          for (const ExprP& a : s->values) {
            CallArg ca;
            if (a->k == EK::Param) {
              ca.param = g.param(a->s).t.param;
            } else {
              Scope empty;
              Val v;
              try {
                v = g.expr(*a, empty);
              } catch (const OraError& e) {
                throw OraError(6550, blockError(sql, a->pos, e.what(), false));
              }
              ca.sql = v.sql;
              ca.type = v.t;
              exprs.push_back(v.sql);
            }
            step.args.push_back(std::move(ca));
          }
          if (!exprs.empty()) {
            step.argsSql = "SELECT ";
            for (size_t i = 0; i < exprs.size(); ++i) step.argsSql += (i ? ", " : "") + exprs[i];
          }
        }
        tr.steps.push_back(std::move(step));
      }
      break;
    case SK::SetRole:
      tr.cacheable = false;
      tr.stmt = std::shared_ptr<Stmt>(std::move(st));
      break;
    case SK::CreateView: {
      // checked now, run by the engine
      ViewTranslation vt = translateView(*st->query, sql, cat, session);
      (void)vt;
      tr.stmt = std::shared_ptr<Stmt>(std::move(st));
      break;
    }
    default: tr.stmt = std::shared_ptr<Stmt>(std::move(st)); break;
  }
  if (tr.stmt) tr.source = sql;
  tr.params = g.params;
  return tr;
}

std::string translateCheck(const std::string& text, const CatObject& table, const Catalog& cat, const SessionInfo& s) {
  ExprP e = parseCondition(text);
  Gen g(text, cat, s);
  Scope sc;
  sc.items.push_back(g.tableItem(table, table.name, false, ""));
  Val v = g.expr(*e, sc);
  if (!g.params.empty()) raise(1027, "bind variables not allowed for data definition operations");
  return v.sql;
}

ViewTranslation translateView(const Query& q, const std::string& src, const Catalog& cat, const SessionInfo& s) {
  Gen g(src, cat, s);
  QOut o = g.query(q, nullptr, false);
  if (!g.params.empty()) raise(1027, "bind variables not allowed for data definition operations");
  ViewTranslation vt;
  vt.sql = o.sql;
  vt.columns = o.cols;
  return vt;
}

}  // namespace bde
