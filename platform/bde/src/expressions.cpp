/*
** expressions: the typing and SQL of Oracle expressions. Names resolve through the scopes of
** the query blocks around an expression (a column of a FROM item, ROWID, a pseudo-column, a
** sequence's NEXTVAL and CURRVAL, a server function), and the SQLite text spells out what
** Oracle does implicitly: conversions between text, numbers and dates, the empty text as
** NULL, blank-padded comparison with CHAR, and the marks (+) of outer joins. Offers the
** translator's sources the conversions and the Expressions half of a Translator
** (translator.h); the engine sees only convertForColumn (translate.h).
*/
#include <algorithm>
#include <cctype>
#include <cmath>

#include "collation.h"
#include "number.h"
#include "oraerror.h"
#include "oratext.h"
#include "registry.h"
#include "stackguard.h"
#include "translator.h"

namespace bde {

// Builds the SQLite expression that stores value text v, of type from, into a column of type to.
// NUMBER and DATE refuse each other with ORA-00932; kinds without a case (BLOB, ROWID and the
// rest) pass v unchanged. For example, text into NUMBER(5,2) gives "bde_num_in(v,5,2)", and into
// plain NUMBER gives "bde_num(v)".
std::string convertForColumn(const std::string& v, const SqlType& from, const SqlType& to, const std::string& qcol) {
    switch (to.k) {
        case TypeK::Number:
            if (from.k == TypeK::Date) raise(932, "inconsistent datatypes: expected NUMBER got DATE");
            if (to.hasPrecision)
                return "bde_num_in(" + v + "," + std::to_string(to.precision) + "," + std::to_string(to.scale) + ")";
            return "bde_num(" + v + ")";  // also checks the range of a computed number
        case TypeK::Text: {
            // A DATE is first made text by bde_dtext, so the size check sees its text form. The
            // column name qcol goes in as a quoted literal, and the flags combine, so CHAR sized
            // in bytes passes 3 and VARCHAR2 sized in characters passes 0.
            std::string tv = from.k == TypeK::Date ? "bde_dtext(" + v + ")" : v;
            // flags: 1 blank-padded (CHAR), 2 the size counts bytes
            return "bde_text_in(" + tv + "," + std::to_string(to.size) + "," +
                   std::to_string((to.isChar ? 1 : 0) | (to.bytes ? 2 : 0)) + "," + quoteText(qcol) + ")";
        }
        case TypeK::Date:
            if (from.k == TypeK::Number) raise(932, "inconsistent datatypes: expected DATE got NUMBER");
            // A DATE goes in as it stands. Text, parameters and anything else not refused above
            // are read through bde_date.
            return from.k == TypeK::Date ? v : "bde_date(" + v + ")";
        case TypeK::Clob:
            // Text and CLOB pass unchanged, a DATE becomes its text, and any other kind is turned
            // into text by bde_text.
            if (from.k == TypeK::Date) return "bde_dtext(" + v + ")";
            return from.k == TypeK::Text || from.k == TypeK::Clob ? v : "bde_text(" + v + ")";
        default: return v;
    }
}

namespace translator {

namespace {

// The SQLite text of a number literal: a whole number of 64 bits with all its digits (SQLite
// would read a longer one as a REAL), others as written; ORA-01426 for more digits than a NUMBER
// keeps (see number.h).
std::string numberLiteral(const std::string& text) {
    Decimal d;
    bool tooLong;
    // parseDecimal rejects the text outright with ORA-01722; tooLong reports more digits than a
    // NUMBER keeps.
    if (!parseDecimal(text, d, tooLong)) raise(1722, "invalid number");
    std::string sql = text;
    // The magnitude from strtod only decides whether the checks below apply. A value of 1e200 or
    // 1e-200 skips them and keeps its text.
    const double m = std::fabs(std::strtod(text.c_str(), nullptr));
    if (m < 1e126 && (m == 0 || m >= 1e-130)) {  // past Oracle's range it fails where it is used
        if (tooLong) raise(1426, "numeric overflow");
        // Within range, a value that keepNumber reports as whole is written with its int64 digits
        // in place of the text as written.
        const Number n = keepNumber(d, Keep::Exact);
        if (n.isInt) return std::to_string(n.i);
    }
    // A digit is put on both sides of a bare point, so ".5" becomes "0.5" and "5." becomes "5.0".
    if (sql[0] == '.') sql = "0" + sql;
    if (sql.back() == '.') sql += "0";
    return sql;
}

// Gives the kind names used in ORA-00932 messages. Every text type is named CHAR whatever its
// isChar, and kinds without a case show "-".
std::string kindName(const SqlType& t) {
    switch (t.k) {
        case TypeK::Text: return "CHAR";
        case TypeK::Number: return "NUMBER";
        case TypeK::Date: return "DATE";
        case TypeK::Blob: return "BLOB";
        case TypeK::Clob: return "CLOB";
        case TypeK::RowId: return "ROWID";
        case TypeK::IntervalDS: return "INTERVAL DAY TO SECOND";
        case TypeK::IntervalYM: return "INTERVAL YEAR TO MONTH";
        default: return "-";
    }
}

// Two CHAR values (columns, literals) compare blank-padded: the shorter as if it had blanks up to
// the other's length. Two literals are padded here; any other pair compares through the
// collation BDE_PAD, since a value's length is known only when it is read. CHAR with VARCHAR2
// compares as it stands.
void padChar(Val& a, Val& b) {
    // Only a pair where both sides are CHAR is padded; CHAR against VARCHAR2 is left alone.
    if (!a.t.isChar || !b.t.isChar) return;
    // Only the shorter literal grows. For 'AB' and 'ABCD', b is already longer than a's 2
    // characters and stays, then a is padded to 4 as 'AB  '. Lengths count UTF-8 characters, not
    // bytes.
    if (a.lit == Lit::Str && b.lit == Lit::Str) {
        auto padTo = [](Val& lit, size_t size) {
            const size_t len = utf8Length(lit.litText);
            if (len < size) {
                lit.litText += std::string(size - len, ' ');
                lit.sql = quoteText(lit.litText);
                lit.converted = true;
            }
        };
        padTo(b, utf8Length(a.litText));
        padTo(a, utf8Length(b.litText));
        return;
    }
    // One explicit COLLATE on the left operand makes SQLite compare the whole pair with BDE_PAD,
    // so b is left untouched.
    a.sql = "(" + a.sql + " COLLATE BDE_PAD)";
    a.converted = true;
}

}  // namespace

// ---- conversions ----------------------------------------------------------------------------

Val wrap(const char* fn, const Val& v, SqlType t) {
    // r starts from a default Val, so v's literal kind and text are dropped. A wrapped value is
    // never treated as a literal again, and converted tells callers the operand changed.
    Val r;
    r.sql = std::string(fn) + "(" + v.sql + ")";
    r.t = t;
    r.converted = true;
    return r;
}

// It never returns, so callers use it as the last step of a switch default.
[[noreturn]] void inconsistent(const SqlType& expected, const SqlType& got) {
    raise(932, "inconsistent datatypes: expected " + kindName(expected) + " got " + kindName(got));
}

Val toNumber(const Val& v) {
    switch (v.t.k) {
        case TypeK::Number:
        case TypeK::Null: return v;
        case TypeK::Text:
            // A string literal is converted while translating. '12' becomes the Num literal 12,
            // '.5' becomes "0.5" and '-.5' becomes "-0.5", so the SQL text always has a leading
            // digit.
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
                    r.converted = true;
                    return r;
                } catch (const OraError&) {
                    // invalid: fails when it is evaluated, as Oracle's does
                }
            }
            // A non-literal text, or a literal that failed to parse, is read through bde_num when
            // the row is evaluated.
            return wrap("bde_num", v, numberType());
        case TypeK::Param:
        case TypeK::RowId:
        case TypeK::Clob: return wrap("bde_num", v, numberType());
        // DATE, LOB and interval kinds have no number form here: ORA-00932.
        default: inconsistent(numberType(), v.t);
    }
}
Val toText(const Val& v) {
    switch (v.t.k) {
        case TypeK::Text:
        case TypeK::Null:
        case TypeK::Clob: return v;
        case TypeK::Number: {
            // A computed number is given a text size of 40.
            SqlType t = textType(40);
            // A number literal becomes quoted text sized by its own length, so 42 gives '42' with
            // textType(2).
            if (v.lit == Lit::Num) {
                Val r;
                bool isInt;
                int64_t iv;
                double d = parseNumber(v.litText, isInt, iv);
                r.litText = isInt ? numberText(iv) : numberText(d);
                r.sql = quoteText(r.litText);
                r.t = textType(int(r.litText.size()));
                r.lit = Lit::Str;
                r.converted = true;
                return r;
            }
            return wrap("bde_text", v, t);
        }
        case TypeK::Param:
        // A ROWID's text is sized 18, a parameter's 4000.
        case TypeK::RowId: return wrap("bde_text", v, textType(v.t.k == TypeK::RowId ? 18 : 4000));
        case TypeK::Date: return wrap("bde_dtext", v, textType(10));
        case TypeK::IntervalDS: return wrap("bde_ds_text", v, textType(30));
        case TypeK::IntervalYM: return wrap("bde_ym_text", v, textType(30));
        // BLOB and the remaining kinds have no text form: ORA-00932.
        default: inconsistent(textType(0), v.t);
    }
}
Val toDate(const Val& v) {
    switch (v.t.k) {
        case TypeK::Date:
        case TypeK::Null: return v;
        case TypeK::Text:
        case TypeK::Param:
        // Only text, parameters and CLOB are read as dates; a NUMBER raises ORA-00932.
        case TypeK::Clob: return wrap("bde_date", v, dateType());
        default: inconsistent(dateType(), v.t);
    }
}
// Only NUMBER, text and DATE targets convert; any other kind returns v unchanged.
Val coerce(const Val& v, TypeK k) {
    switch (k) {
        case TypeK::Number: return toNumber(v);
        case TypeK::Text: return toText(v);
        case TypeK::Date: return toDate(v);
        default: return v;
    }
}

// Where a number is required, a string literal that toNumber could not parse comes back wrapped
// and not as a Num literal, so '12x' raises ORA-01722 during translation.
Val convertNow(const Val& v, TypeK k) {
    Val r = coerce(v, k);
    // a literal that is no number fails where it stands, also when its value is never taken
    if (k == TypeK::Number && v.lit == Lit::Str && r.lit != Lit::Num) raise(1722, "invalid number");
    return r;
}

// NULL and parameters fit any family, and ROWID and text count as one family. Any other kind that
// differs from rt raises ORA-00932, naming rt as expected.
void sameFamily(const SqlType& rt, const std::vector<SqlType>& ts) {
    for (const SqlType& t : ts)
        if (t.k != TypeK::Null && t.k != TypeK::Param && t.k != rt.k && !(t.k == TypeK::RowId && rt.k == TypeK::Text) &&
            !(t.k == TypeK::Text && rt.k == TypeK::RowId))
            inconsistent(rt, t);
}

// Oracle's implicit conversion for a comparison of a and b.
void compareOperands(Val& a, Val& b) {
    // The checks run in a fixed order. RAW with RAW compares bytes; any LOB is refused; a NULL
    // side needs nothing; equal kinds are left as they are, except that CHAR pairs are padded.
    // Otherwise NUMBER wins, then DATE, then ROWID, then text.
    TypeK ka = a.t.k, kb = b.t.k;
    if (a.t.raw && b.t.raw) return;  // RAW with RAW: their bytes
    auto lob = [](TypeK k) { return k == TypeK::Blob || k == TypeK::Clob; };
    if (lob(ka) || lob(kb)) {
        // The error names whichever operand is the LOB, the left one first.
        if (lob(ka)) inconsistent(SqlType{}, a.t);
        inconsistent(SqlType{}, b.t);
    }
    if (ka == TypeK::Null || kb == TypeK::Null) return;
    // Two parameters skip this branch and also match none below, so they compare unconverted.
    if (ka == kb && ka != TypeK::Param) {
        if (ka == TypeK::Text) padChar(a, b);
        return;
    }
    if (ka == TypeK::Number || kb == TypeK::Number) {
        // NUMBER against DATE is refused, with the NUMBER side named as expected.
        if (ka == TypeK::Date || kb == TypeK::Date)
            inconsistent(ka == TypeK::Number ? a.t : b.t, ka == TypeK::Number ? b.t : a.t);
        // With name = 'ABC', the literal cannot parse, so it becomes bde_num('ABC') and fails only
        // when a row is compared.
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

// `v` as its comparison with `other` converts it; whether that comparison converted it.
static bool convertedFor(Val& v, Val other) {
    // other is a copy, so only v's conversion is kept. converted is cleared first, so the result
    // shows whether this comparison alone changed v.
    v.converted = false;
    compareOperands(v, other);
    return v.converted;
}

// The type that DECODE, CASE, NVL and set operations give several values.
SqlType unify(const std::vector<SqlType>& ts, bool strict) {
    // The first type that is neither NULL nor a parameter sets the family. Later types of another
    // family are skipped, unless strict raises ORA-01790. ROWID and text count as one family.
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
        // CHAR(3) with VARCHAR2(10) gives text of size 10 that is not CHAR, since the result stays
        // CHAR only if every member is.
        if (r.k == TypeK::Text) {
            r.size = std::max(r.size, t.size);
            r.isChar = r.isChar && t.isChar;
        } else if (r.k == TypeK::Number) {
            // NUMBER(5,2) with NUMBER(5,2) keeps its precision, but NUMBER(5,2) with NUMBER(6,2)
            // falls back to plain NUMBER.
            if (!(r.hasPrecision && t.hasPrecision && r.precision == t.precision && r.scale == t.scale))
                r = numberType();
        }
    }
    // When every value is NULL or a parameter, the first parameter's type is used; with no
    // parameter, text of size 0.
    if (first) {
        for (const SqlType& t : ts)
            if (t.k == TypeK::Param) return t;
        return textType(0);
    }
    return r;
}

// {"A","B"} gives "A"."B" quoted, or A.B unquoted, as used in ORA-00904 messages and routine
// lookup.
std::string dotted(const std::vector<std::string>& parts, bool quoted) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += ".";
        out += quoted ? "\"" + parts[i] + "\"" : parts[i];
    }
    return out;
}

// ---- names ----------------------------------------------------------------------------------

Val Expressions::param(const std::string& name) {
    // Names fold through upperIdent, so :a, :b and :A give ?1, ?2 and ?1. Slots are numbered by
    // first appearance, 1-based, matching the order of params.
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

// Builds the heading of a select item.
std::string Expressions::exprName(const Expr& e) const {
    // An unparenthesised name that resolved to a column takes the resolved name.
    if (e.k == EK::Name && !e.parens && resolvedName_.count(&e))
        return resolvedName_.at(&e);  // a column keeps its name
    std::string out;
    std::string_view s(src_);
    // Otherwise the item's source text is used, with whitespace outside quotes dropped. For
    // example, a + 'x y' becomes A+'X Y': single-quoted text is upper-cased too, and only
    // double-quoted names keep their case.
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

// The three members are saved and restored around the evaluation, so a condition nested inside a
// subquery of this one cannot overwrite the caller's state. used collects the items of sc that c
// names, and outer returns the item its (+) marks, or null.
Val Expressions::condition(const Expr& c, Scope& sc, std::set<const ScopeItem*>& used, const ScopeItem*& outer) {
    auto savedUsed = usedItems_;
    auto savedOuter = outerItem_;
    auto savedScope = outerScope_;
    usedItems_ = &used;
    outerItem_ = nullptr;
    outerScope_ = &sc;
    Val v = expr(c, sc);
    outer = outerItem_;
    usedItems_ = savedUsed;
    outerItem_ = savedOuter;
    outerScope_ = savedScope;
    return v;
}

bool Expressions::findColumn(Scope& sc, const std::string& name, Val& out, bool local) {
    // The scopes are searched from the innermost outward, and the first scope holding the name
    // wins. A column listed in an item's USING clause is not matched here.
    for (Scope* s = &sc; s; s = s->parent) {
        const ScopeItem* hit = nullptr;
        const ScopeCol* col = nullptr;
        int count = 0;
        for (const ScopeItem& it : s->items)
            for (const ScopeCol& c : it.cols)
                if (c.name == name && !it.usingCols.count(name)) {
                    ++count;  // in two items, or twice in an inline view's select list
                    hit = &it;
                    col = &c;
                }
        // Ambiguity is judged within one scope only; the same name in an enclosing scope is never
        // reached.
        if (count > 1) raise(918, "column ambiguously defined");
        if (col) {
            out.sql = col->sql;
            out.t = col->t;
            noteUse(hit, s);
            return true;
        }
        // With local set, only the innermost scope is searched.
        if (local) break;
    }
    return false;
}

const ScopeItem* Expressions::findItem(Scope& sc, const std::string& alias, Scope** where) {
    // Finds the innermost item whose alias matches. where receives its scope, because noteUse
    // needs it.
    for (Scope* s = &sc; s; s = s->parent)
        for (const ScopeItem& it : s->items)
            if (it.alias == alias) {
                *where = s;
                return &it;
            }
    return nullptr;
}

void Expressions::noteUse(const ScopeItem* it, Scope* s) {
    // namedItem_ is set on every resolution, so expr can tell which item a (+) name resolved to.
    namedItem_ = it;
    // The used set only gathers items of the scope whose condition is being evaluated, never items
    // of an enclosing query.
    if (usedItems_ && s == outerScope_) usedItems_->insert(it);
}

Val Expressions::columnOf(const ScopeItem& it, Scope* s, const std::string& col,
                          const std::vector<std::string>& parts) {
    // A USING column named with a qualifier raises ORA-25154, before any column is looked up.
    if (it.usingCols.count(col)) raise(25154, "column part of USING clause cannot have qualifier");
    if (std::count_if(it.cols.begin(), it.cols.end(), [&](const ScopeCol& c) { return c.name == col; }) > 1)
        raise(918, "column ambiguously defined");
    for (const ScopeCol& c : it.cols)
        if (c.name == col) {
            noteUse(&it, s);
            Val v;
            v.sql = c.sql;
            v.t = c.t;
            return v;
        }
    // ROWID is found only when the item has none of its own columns named ROWID. It is then read
    // from rowidSql if the item gives one, otherwise from the item's alias followed by .rowid.
    if (col == "ROWID" && it.hasRowid) {
        noteUse(&it, s);
        Val v;
        v.sql = it.rowidSql.empty() ? it.sqlAlias + ".rowid" : it.rowidSql;
        v.t.k = TypeK::RowId;
        return v;
    }
    raise(904, dotted(parts, true) + ": invalid identifier");
}

Routine* Expressions::lookupRoutine(const std::vector<std::string>& parts) {
    // Candidates are tried in order. {F} gives only SESSION.F; {P,F} gives SESSION.P.F and then
    // P.F; {S,P,F} gives only S.P.F.
    std::vector<std::string> cands;
    std::string full = dotted(parts, false);
    if (parts.size() <= 2) cands.push_back(ses_.schema + "." + full);
    if (parts.size() >= 2) cands.push_back(full);
    for (const std::string& c : cands)
        if (Routine* r = findRoutine(c)) return r;
    return nullptr;
}

namespace {

// The sequences whose NEXTVAL an expression names, as SCHEMA.NAME (not inside subqueries, where
// none may stand).
void nextvalsOf(const Expr* e, const std::string& schema, std::set<std::string>& keys) {
    // seq.NEXTVAL gives the session schema plus seq, and s.seq.NEXTVAL gives s.seq. Only args are
    // followed, so subqueries are never entered.
    if (!e) return;
    const std::vector<std::string>& p = e->parts;
    if (e->k == EK::Name && p.size() >= 2 && p.size() <= 3 && p.back() == "NEXTVAL")
        keys.insert(p.size() == 2 ? schema + "." + p[0] : p[0] + "." + p[1]);
    for (const ExprP& a : e->args) nextvalsOf(a.get(), schema, keys);
}

}  // namespace

void Expressions::statementSequences(const Stmt* st, const Query* q) {
    nextvals_.clear();
    if (st) {
        for (const ExprP& v : st->values) nextvalsOf(v.get(), ses_.schema, nextvals_);
        for (const auto& set : st->sets) nextvalsOf(set.second.get(), ses_.schema, nextvals_);
    }
    // For a compound query, only the first branch of each level is followed.
    for (; q; q = q->compound && !q->branches.empty() ? q->branches[0].get() : nullptr)
        for (const SelectItem& si : q->items) nextvalsOf(si.e.get(), ses_.schema, nextvals_);
}

Val Expressions::sequence(const std::string& schema, const std::string& name, const std::string& op) {
    const CatObject* o = cat_.find(schema, name);
    // Existence is checked before placement, so a missing sequence raises ORA-02289 even where
    // sequences are not allowed.
    if (!o || o->kind != "SEQUENCE") raise(2289, "sequence does not exist");
    if (!seqAllowed_) raise(2287, "sequence number not allowed here");
    const std::string key = schema + "." + name;
    Val v;
    v.t = numberType();
    // CURRVAL beside NEXTVAL of the same sequence reads the row's new value, wherever it stands
    if (op == "NEXTVAL" || nextvals_.count(key))
        v.sql = "bde_nextval(" + quoteText(key) + "," + std::to_string(nextvalPlaces_++) + ")";
    else v.sql = "bde_currval(" + quoteText(key) + ")";
    return v;
}

Val Expressions::routineCall(Routine* r, const std::vector<std::string>& parts, std::vector<Val> args) {
    // A procedure in an expression raises PLS-221, and an argument count outside minArgs..maxArgs
    // raises PLS-306, both as ORA-06553.
    if (r->kind != BDE_FUNCTION) raise(6553, "PLS-221: '" + parts.back() + "' is not a procedure or is undefined");
    if (int(args.size()) < r->minArgs || int(args.size()) > r->maxArgs)
        raise(6553, "PLS-306: wrong number or types of arguments in call to '" + parts.back() + "'");
    std::string tags;
    std::string sql = "bde_fn(" + std::to_string(r->id) + ",";
    // One tag per argument, 'D' for a DATE and '-' otherwise. A routine with id 7 called on (DATE,
    // NUMBER) gives bde_fn(7,'D-',a,b).
    for (const Val& a : args) tags += a.t.k == TypeK::Date ? 'D' : '-';
    sql += quoteText(tags);
    for (const Val& a : args) sql += "," + a.sql;
    sql += ")";
    Val v;
    v.sql = sql;
    switch (r->resultType) {
        // A text result without a declared size is sized 4000.
        case BDE_COL_TEXT: v.t = textType(r->resultSize > 0 ? r->resultSize : 4000); break;
        case BDE_COL_INTEGER:
        case BDE_COL_LARGEINT:
            v.t = numberType();
            v.t.hasPrecision = true;
            // An INTEGER result is typed NUMBER(9) and a LARGEINT result NUMBER(18); other scale
            // fields are those of numberType.
            v.t.precision = r->resultType == BDE_COL_INTEGER ? 9 : 18;
            break;
        case BDE_COL_DATETIME: v.t = dateType(); break;
        case BDE_COL_BLOB: v.t.k = TypeK::Blob; break;
        case BDE_COL_MEMO: v.t.k = TypeK::Clob; break;
        default: v.t = numberType(); break;
    }
    return v;
}

Val Expressions::name(const Expr& e, Scope& sc) {
    const std::vector<std::string>& p = e.parts;
    Val v;
    // ROWNUM is read from the scope only where the query block supplies one; otherwise it is
    // resolved like any other name.
    if (p.size() == 1 && p[0] == "ROWNUM" && !sc.rownum.empty()) {
        v.sql = sc.rownum;  // the number of the row in its own query block
        v.t = numberType();
        return v;
    }
    if (p.size() == 1) {
        // A column in any scope comes before the pseudo-columns below, so a column named USER or
        // SYSDATE hides them.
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
        if (n == "SYSTIMESTAMP") return sysTimestamp();
        if (n == "LEVEL") return level(sc);
        if (n == "CONNECT_BY_ISLEAF" || n == "CONNECT_BY_ISCYCLE") return hierarchyPseudo(n, sc);
        if (n == "USER") {
            v.sql = "bde_user()";
            v.t = textType(30);
            return v;
        }
        if (n == "ROWID") {
            const ScopeItem* only = nullptr;
            Scope* where = nullptr;
            // Unqualified ROWID belongs to the innermost scope that has exactly one item and that
            // item has a rowid; the loop stops at the first such scope.
            for (Scope* s = &sc; s && !only; s = s->parent)
                if (s->items.size() == 1 && s->items[0].hasRowid) {
                    only = &s->items[0];
                    where = s;
                }
            if (only) return columnOf(*only, where, "ROWID", p);
        }
        // A lone name that is no column or pseudo-column is tried as a routine called with no
        // arguments, before ORA-00904.
        if (Routine* r = lookupRoutine(p)) return routineCall(r, p, {});
        raise(904, dotted(p, true) + ": invalid identifier");
    }
    if (p.size() == 2) {
        Scope* where = nullptr;
        // alias.column comes first; then own-schema seq.NEXTVAL or seq.CURRVAL; then a routine
        // such as package.function.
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

// ---- expressions ----------------------------------------------------------------------------

Val Expressions::expr(const Expr& e, Scope& sc) {
    // A value recorded in given_ for this node is returned as is, without translating it again.
    if (!given_.empty())
        if (auto it = given_.find(&e); it != given_.end()) return it->second;
    // Deep nesting raises ORA-03095 before the native stack runs out.
    if (stackNearlyFull()) raise(3095, "expression level is too deep");
    Val v;
    switch (e.k) {
        case EK::Num: {
            // a literal past a double's range; one past Oracle's range fails where it is stored or
            // computed with (a date moved by it, ORA-01841)
            if (!std::isfinite(std::strtod(e.s.c_str(), nullptr))) raise(1426, "numeric overflow");
            v.sql = numberLiteral(e.s);
            v.t = numberType();
            v.lit = Lit::Num;
            v.litText = v.sql;
            return v;
        }
        case EK::Str:
            v.sql = quoteText(e.s);
            // The type's size counts UTF-8 characters of the literal.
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
            // A (+) is only recorded while the condition being evaluated belongs to this very
            // scope.
            if (e.outerJoin && outerScope_ == &sc) {
                // remember which item the (+) marks
                namedItem_ = nullptr;
                Val r = name(e, sc);
                const ScopeItem* it = namedItem_;
                // The pointer test accepts an item of sc itself; a (+) on a column of an enclosing
                // query marks nothing.
                if (it && it >= sc.items.data() && it < sc.items.data() + sc.items.size()) {
                    // Two different marked items in one predicate raise ORA-01468; the same item
                    // named twice is allowed.
                    if (outerItem_ && outerItem_ != it)
                        raise(1468, "a predicate may reference only one outer-joined table");
                    outerItem_ = it;
                }
                return r;
            }
            return name(e, sc);
        }
        case EK::Func: return func(e, sc);
        case EK::Unary: {
            if (e.s == "PRIOR") return prior(e, sc);
            if (e.s == "CONNECT_BY_ROOT") return connectByRoot(e, sc);
            // Negating the literal as one piece lets -9223372036854775808 stay a 64-bit integer,
            // although 9223372036854775808 alone does not fit.
            if (e.s == "-" && e.args[0]->k == EK::Num) {  // -9223372036854775808 is a NUMBER of 64 bits
                v.sql = numberLiteral("-" + e.args[0]->s);
                v.t = numberType();
                v.lit = Lit::Num;
                v.litText = v.sql;
                return v;
            }
            Val a = expr(*e.args[0], sc);
            if (e.s == "NOT") {
                v.sql = "(NOT " + a.sql + ")";
                v.t = numberType();
                return v;
            }
            a = toNumber(a);
            if (e.s == "+") return a;
            if (a.lit == Lit::Num) {
                // A number literal is negated in its text, so 5 becomes -5 and -5 becomes 5, and
                // it stays a literal.
                v.sql = a.sql[0] == '-' ? a.sql.substr(1) : "-" + a.sql;
                v.lit = Lit::Num;
                v.litText = v.sql;
            } else {
                v.sql = "bde_neg(" + a.sql + ")";  // also -(-2^63), past 64 bits
            }
            v.t = numberType();
            return v;
        }
        case EK::Binary: {
            if (e.args[0]->k == EK::List) return rowComparison(e, sc);
            if (isChain(e)) return chain(e, sc);
            const std::string& op = e.s;
            if (op == "AND" || op == "OR") {
                Val a = expr(*e.args[0], sc), b = expr(*e.args[1], sc);
                v.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
                // Conditions and their AND, OR and NOT are typed as NUMBER.
                v.t = numberType();
                return v;
            }
            Val a = expr(*e.args[0], sc), b = expr(*e.args[1], sc);
            if (op == "||") {
                auto part = [&](const Val& x) {
                    // Each side of || is made text: dates through bde_dtext and intervals through
                    // toText, and a BLOB raises ORA-00932.
                    if (x.t.k == TypeK::Date) return "bde_dtext(" + x.sql + ")";
                    if (x.t.k == TypeK::IntervalDS || x.t.k == TypeK::IntervalYM) return toText(x).sql;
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
                // The size is the sum of both sides, capped at 4000, so VARCHAR2(30) || a DATE
                // gives text of size 40.
                v.t = textType(std::min(4000, size(a) + size(b)));
                return v;
            }
            if (op == "+" || op == "-" || op == "*" || op == "/")
                if (datetimeArithmetic(op, a, b, v)) return v;
            if (op == "+" || op == "-") {
                bool da = a.t.k == TypeK::Date, db = b.t.k == TypeK::Date;
                // DATE minus DATE gives a NUMBER through bde_date_diff, and DATE plus DATE raises
                // ORA-00975.
                if (da && db) {
                    if (op == "+") raise(975, "date + date not allowed");
                    v.sql = "bde_date_diff(" + a.sql + ", " + b.sql + ")";
                    v.t = numberType();
                    return v;
                }
                if (da || db) {
                    Val n = toNumber(da ? b : a);
                    // NUMBER minus DATE raises ORA-00932. SYSDATE + 1 becomes
                    // bde_date_chk(bde_sysdate() + 1).
                    if (db && op == "-") inconsistent(numberType(), dateType());
                    v.sql = "bde_date_chk(" + (da ? a.sql : n.sql) + " " + op + " " + (da ? n.sql : b.sql) + ")";
                    v.t = dateType();
                    return v;
                }
                a = toNumber(a);
                b = toNumber(b);
                v.sql = (op == "+" ? "bde_add(" : "bde_sub(") + a.sql + "," + b.sql + ")";  // in decimal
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
            // After conversion, the collation chosen by compareCollation is put on the left
            // operand only.
            v.sql = "(" + collated(a.sql, compareCollation(ses_, a.t, b.t, true)) + " " + op + " " + b.sql + ")";
            v.t = numberType();
            return v;
        }
        case EK::Case: {
            size_t i = 0;
            Val operand;
            if (e.simpleCase) operand = expr(*e.args[i++], sc);
            std::vector<std::pair<std::string, Val>> arms;
            std::vector<SqlType> ts;
            // args hold the operand for a simple CASE, then WHEN/THEN pairs, then the ELSE. CASE x
            // WHEN 1 THEN 'a' ELSE 'b' END gives [x,1,'a','b'], stop 3, so the loop runs once,
            // with i = 1.
            size_t stop = e.hasElse ? e.args.size() - 1 : e.args.size();
            for (; i + 1 < stop; i += 2) {
                std::string cond;
                if (e.simpleCase) {
                    Val a = operand, w = expr(*e.args[i], sc);
                    // the operand and the values compared with it are of one family
                    if (a.t.k != TypeK::Null && a.t.k != TypeK::Param) sameFamily(a.t, {w.t});
                    compareOperands(a, w);
                    cond = "(" + collated(a.sql, compareCollation(ses_, a.t, w.t, true)) + " = " + w.sql + ")";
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
            // The arms are unified leniently, then sameFamily rejects any arm of another family.
            // Each arm is then coerced to the unified kind.
            SqlType rt = unify(ts, false);
            sameFamily(rt, ts);
            v.sql = "CASE";
            for (auto& [c, r] : arms) v.sql += " WHEN " + c + " THEN " + coerce(r, rt.k).sql;
            if (e.hasElse) v.sql += " ELSE " + coerce(dflt, rt.k).sql;
            v.sql += " END";
            v.t = rt;
            return v;
        }
        case EK::Subq: {
            QOut s = queries_.query(*e.sub, {.parent = &sc});
            // A scalar subquery must give one column, or ORA-00913 is raised.
            if (s.cols.size() != 1) raise(913, "too many values");
            // a second row is an error, not a value left unread
            v.sql = s.oneRow ? "(" + s.sql + ")" : "(SELECT bde_one(c0) FROM (" + s.sql + "))";
            v.t = s.cols[0].type;
            return v;
        }
        case EK::Exists: {
            QOut s = queries_.query(*e.sub, {.parent = &sc});
            v.sql = std::string(e.negated ? "(NOT " : "(") + "EXISTS (" + s.sql + "))";
            v.t = numberType();
            return v;
        }
        case EK::In: {
            // Quantified comparisons and row lists on the left are handled by quantified.
            if (!e.quantifier.empty() || e.args[0]->k == EK::List) return quantified(e, sc);
            Val left = expr(*e.args[0], sc);
            if (e.sub) {
                QOut s = queries_.query(*e.sub, {.parent = &sc});
                if (s.cols.size() != 1) raise(913, "too many values");
                Val col;
                col.sql = "c0";
                col.t = s.cols[0].type;
                Val l = left;
                // left is compared with the subquery's column c0 by type. If that changed the
                // column, the subquery is wrapped to select the converted c0.
                compareOperands(l, col);
                l.sql = collated(l.sql, compareCollation(ses_, l.t, col.t, true));
                std::string sub = col.converted ? "SELECT " + col.sql + " FROM (" + s.sql + ")" : s.sql;
                v.sql = "(" + l.sql + (e.negated ? " NOT IN (" : " IN (") + sub + "))";
            } else {
                std::vector<Val> items;
                for (size_t i = 1; i < e.args.size(); ++i) items.push_back(expr(*e.args[i], sc));
                // the left side takes the conversion the first differing item asks for
                Val l = left;
                // Each item that asks for a conversion converts l in turn. For a text column c IN
                // (1, 2), the item 1 makes l bde_num(c), and 2 then asks for no further change.
                for (const Val& it : items) {
                    Val a = l;
                    if (convertedFor(a, it)) l = a;
                }
                std::vector<std::string> parts;
                std::string collation;
                for (Val& it : items) {
                    Val a = l, b = it;
                    compareOperands(a, b);
                    parts.push_back(b.sql);
                    // The collation comes from the first item alone and is applied to the left
                    // side.
                    if (collation.empty()) collation = compareCollation(ses_, a.t, b.t, true);
                }
                v.sql = "(" + collated(l.sql, collation) + (e.negated ? " NOT IN (" : " IN (") + joinList(parts) + "))";
            }
            v.t = numberType();
            return v;
        }
        case EK::Between: {
            Val x = expr(*e.args[0], sc), lo = expr(*e.args[1], sc), hi = expr(*e.args[2], sc);
            Val x1 = x, x2 = x;
            // Only x is converted: by the low bound if it asks, otherwise by the high one. The
            // bounds keep their own SQL, so text x BETWEEN 1 AND 10 gives bde_num(x) BETWEEN 1 AND
            // 10.
            const bool byLow = convertedFor(x1, lo), byHigh = convertedFor(x2, hi);
            if (byLow) x = x1;
            else if (byHigh) x = x2;
            // The collation uses the low bound's type, or the high bound's when the low one is
            // NULL.
            x.sql = collated(x.sql, compareCollation(ses_, x.t, lo.t.k == TypeK::Null ? hi.t : lo.t, true));
            v.sql = "(" + x.sql + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo.sql + " AND " + hi.sql + ")";
            v.t = numberType();
            return v;
        }
        case EK::Like: {
            Val a = toText(expr(*e.args[0], sc)), p = toText(expr(*e.args[1], sc));
            // a sort that ignores case or accents: both sides folded alike
            const std::string fold = likeFolding(ses_);
            auto folded = [&fold](const std::string& sql) {
                // When likeFolding gives nothing, LIKE compares the text as it stands. Otherwise
                // the value, the pattern and any ESCAPE are all folded, so they match alike.
                return fold.empty() ? sql : "bde_nls_fold(" + sql + ", '" + fold + "')";
            };
            v.sql = "(" + folded(a.sql) + (e.negated ? " NOT LIKE " : " LIKE ") + folded(p.sql);
            if (e.args.size() > 2) v.sql += " ESCAPE " + folded(toText(expr(*e.args[2], sc)).sql);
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
        // A parenthesised list outside a comparison raises ORA-00920.
        case EK::List: raise(920, "invalid relational operator");
    }
    // An expression kind the switch does not return for ends as ORA-00936.
    raise(936, "missing expression");
}

// A built-in function first (an unqualified name), then a server function.
Val Expressions::func(const Expr& e, Scope& sc) {
    // An OVER clause, or a function that exists only as analytic, goes to analytic before any
    // other lookup.
    if (e.over || analyticOnly(e)) return analytic(e, sc);
    if (e.parts.size() == 1) {
        const Builtin* b = findBuiltin(e.parts[0]);
        // * is accepted only by a built-in that takes it, and then the argument counts are not
        // checked.
        if (e.star && !(b && b->star)) raise(936, "missing expression");
        if (b) {
            size_t argc = e.args.size();
            if (!e.star) {
                if (argc < b->minArgs) raise(938, "not enough arguments for function");
                if (argc > b->maxArgs) raise(939, "too many arguments for function");
            }
            return b->handler(BuiltinCall{*this, e, sc, e.parts[0], argc});
        }
    }
    // A qualified name, or an unqualified one that is no built-in, is tried as a routine. Its
    // arguments are translated before routineCall checks their number, so an error inside an
    // argument is raised first.
    if (Routine* r = lookupRoutine(e.parts)) {
        std::vector<Val> args;
        for (const ExprP& a : e.args) args.push_back(expr(*a, sc));
        return routineCall(r, e.parts, std::move(args));
    }
    raise(904, dotted(e.parts, true) + ": invalid identifier");
}

}  // namespace translator
}  // namespace bde
