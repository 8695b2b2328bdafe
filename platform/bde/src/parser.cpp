/*
** parser: the tokenizer and the recursive-descent parser of the Oracle dialect. Comments are
** stepped over wherever they stand, also glued to keywords as in the company list's
** "SELECT/" "*PRG# 8630*" "/ * FROM(";
** comments, literals and quoted names are cut by the run-time library's SQL scanner
** (rtl/SqlScanner.h: "--" ends with its line). Syntax errors come back in Oracle's form:
** ORA-00936 for a missing expression, ORA-00933 for text after a complete statement, PLS-00103 inside blocks.
*/
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>

#include "ast.h"
#include "oraerror.h"
#include "oratext.h"
#include "rtl/SqlScanner.h"
#include "stackguard.h"

namespace bde {

std::string upperIdent(const std::string& s) { return utf8Upper(s); }

void lineCol(const std::string& sql, size_t pos, int& line, int& col) {
    line = 1;
    col = 1;
    for (size_t i = 0; i < pos && i < sql.size(); ++i) {
        if (sql[i] == '\n') {
            ++line;
            col = 1;
        } else if ((static_cast<unsigned char>(sql[i]) & 0xC0) != 0x80) {
            ++col;
        }
    }
}

static bool identStart(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80; }
static bool identChar(unsigned char c) { return IsSqlNameChar(c); }

size_t passwordEnd(const std::string& s, size_t pos) {
    size_t e = pos;
    while (e < s.size() && identChar(static_cast<unsigned char>(s[e]))) ++e;
    return e;
}

// The inside of a closed literal or quoted name, its doubled quotes single.
static std::string unquote(std::string_view quoted, char quote) {
    std::string v;
    v.reserve(quoted.size() - 2);
    for (size_t k = 1; k + 1 < quoted.size(); ++k) {
        v += quoted[k];
        if (quoted[k] == quote) ++k;  // the second of a doubled quote
    }
    return v;
}

std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> out;
    out.reserve(s.size() / 2 + 2);  // a long text grows without copying its tokens again and again
    size_t i = 0, n = s.size();
    while (true) {
        // white space and comments
        while (i < n) {
            unsigned char c = s[i];
            if (std::isspace(c)) {
                ++i;
            } else if ((c == '-' || c == '/') && i + 1 < n && s[i + 1] == (c == '-' ? '-' : '*')) {
                const TSqlSegment comment = SqlSegmentAt(s, i);
                if (!comment.Closed) raise(1742, "comment not terminated properly");
                i = comment.End;
            } else {
                break;
            }
        }
        Token t;
        t.pos = i;
        if (i >= n) {
            t.kind = TK::End;
            out.push_back(t);
            break;
        }
        unsigned char c = s[i];
        if ((c == 'q' || c == 'Q') && i + 1 < n && s[i + 1] == '\'') {
            const TSqlSegment literal = SqlSegmentAt(s, i + 1);
            if (!literal.Closed) raise(1756, "quoted string not properly terminated");
            t.kind = TK::String;
            t.text = s.substr(i + 3, literal.End - i - 5);
            i = literal.End;
        } else if (identStart(c)) {
            size_t j = i;
            while (j < n && identChar(s[j])) ++j;
            t.kind = TK::Ident;
            t.text = upperIdent(s.substr(i, j - i));
            i = j;
        } else if (c == '"') {
            const TSqlSegment name = SqlSegmentAt(s, i);
            if (!name.Closed) raise(1740, "missing double quote in identifier");
            if (name.End == i + 2) raise(1741, "illegal zero-length identifier");
            t.kind = TK::QIdent;
            t.text = unquote(name.Text(s), '"');
            i = name.End;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit((unsigned char)s[i + 1]))) {
            size_t j = i;
            while (j < n && std::isdigit((unsigned char)s[j])) ++j;
            if (j < n && s[j] == '.' && !(j + 1 < n && s[j + 1] == '.')) {
                ++j;
                while (j < n && std::isdigit((unsigned char)s[j])) ++j;
            }
            if (j < n && (s[j] == 'e' || s[j] == 'E')) {
                size_t k = j + 1;
                if (k < n && (s[k] == '+' || s[k] == '-')) ++k;
                if (k < n && std::isdigit((unsigned char)s[k])) {
                    while (k < n && std::isdigit((unsigned char)s[k])) ++k;
                    j = k;
                }
            }
            t.kind = TK::Number;
            t.text = s.substr(i, j - i);
            i = j;
        } else if (c == '\'') {
            const TSqlSegment literal = SqlSegmentAt(s, i);
            if (!literal.Closed) raise(1756, "quoted string not properly terminated");
            t.kind = TK::String;
            t.text = unquote(literal.Text(s), '\'');
            i = literal.End;
        } else if (c == ':' && i + 1 < n && (identChar(s[i + 1]))) {
            size_t j = i + 1;
            while (j < n && identChar(s[j])) ++j;
            t.kind = TK::Param;
            t.text = s.substr(i + 1, j - i - 1);
            i = j;
        } else {
            static const char* two[] = {"||", "<=", ">=", "<>", "!=", "^=", ":=", "=>", "**"};
            t.kind = TK::Op;
            bool matched = false;
            for (const char* op : two) {
                if (s.compare(i, 2, op) == 0) {
                    t.text = op;
                    i += 2;
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                if (c == 0 || std::strchr("(),.;+-*/=<>@%", c) == nullptr) raise(911, "invalid character");
                t.text = std::string(1, char(c));
                ++i;
            }
            if (t.text == "!=" || t.text == "^=") t.text = "<>";
        }
        t.len = i - t.pos;
        out.push_back(std::move(t));
    }
    return out;
}

namespace {

const std::set<std::string>& reserved() {
    static const std::set<std::string> r = {
        "ACCESS",     "ADD",        "ALL",        "ALTER",   "AND",        "ANY",        "AS",        "ASC",
        "AUDIT",      "BETWEEN",    "BY",         "CHAR",    "CHECK",      "CLUSTER",    "COLUMN",    "COMMENT",
        "COMPRESS",   "CONNECT",    "CREATE",     "CURRENT", "DATE",       "DECIMAL",    "DEFAULT",   "DELETE",
        "DESC",       "DISTINCT",   "DROP",       "ELSE",    "EXCLUSIVE",  "EXISTS",     "FILE",      "FLOAT",
        "FOR",        "FROM",       "GRANT",      "GROUP",   "HAVING",     "IDENTIFIED", "IMMEDIATE", "IN",
        "INCREMENT",  "INDEX",      "INITIAL",    "INSERT",  "INTEGER",    "INTERSECT",  "INTO",      "IS",
        "LEVEL",      "LIKE",       "LOCK",       "LONG",    "MAXEXTENTS", "MINUS",      "MLSLABEL",  "MODE",
        "MODIFY",     "NOAUDIT",    "NOCOMPRESS", "NOT",     "NOWAIT",     "NULL",       "NUMBER",    "OF",
        "OFFLINE",    "ON",         "ONLINE",     "OPTION",  "OR",         "ORDER",      "PCTFREE",   "PRIOR",
        "PRIVILEGES", "PUBLIC",     "RAW",        "RENAME",  "RESOURCE",   "REVOKE",     "ROW",       "ROWID",
        "ROWNUM",     "ROWS",       "SELECT",     "SESSION", "SET",        "SHARE",      "SIZE",      "SMALLINT",
        "START",      "SUCCESSFUL", "SYNONYM",    "SYSDATE", "TABLE",      "THEN",       "TO",        "TRIGGER",
        "UID",        "UNION",      "UNIQUE",     "UPDATE",  "USER",       "VALIDATE",   "VALUES",    "VARCHAR",
        "VARCHAR2",   "VIEW",       "WHENEVER",   "WHERE",   "WITH"};
    return r;
}

// Reserved words that stand for values in an expression.
bool pseudoColumn(const std::string& w) {
    return w == "SYSDATE" || w == "USER" || w == "ROWID" || w == "ROWNUM" || w == "UID" || w == "LEVEL";
}

class Parser {
public:
    Parser(const std::string& sql, bool plsql = false) : sql_(sql), toks_(tokenize(sql)), plsql_(plsql) {}

    StmtP statement();
    ExprP expression() { return expr(); }
    QueryP viewQuery(bool& checkOption) {
        QueryP q = query();
        checkOption = acceptKw("WITH");
        if (checkOption) {
            expectKw("CHECK");
            expectKw("OPTION");
        }
        return q;
    }
    // A condition: comparisons and predicates joined by AND, OR and NOT; a value standing alone
    // (WHERE 1) is ORA-00920.
    ExprP condition() {
        ExprP e = expr();
        std::vector<const Expr*> todo{e.get()};
        while (!todo.empty()) {
            const Expr* c = todo.back();
            todo.pop_back();
            if ((c->k == EK::Binary && (c->s == "AND" || c->s == "OR")) || (c->k == EK::Unary && c->s == "NOT")) {
                for (const ExprP& a : c->args) todo.push_back(a.get());
                continue;
            }
            const bool predicate =
                c->k == EK::In || c->k == EK::Between || c->k == EK::Like || c->k == EK::IsNull || c->k == EK::Exists ||
                (c->k == EK::Binary && c->s != "+" && c->s != "-" && c->s != "*" && c->s != "/" && c->s != "||") ||
                (c->k == EK::Func && c->parts.size() == 1 && (c->parts[0] == "REGEXP_LIKE" || c->parts[0] == "LNNVL"));
            if (!predicate) raise(920, "invalid relational operator");
        }
        return e;
    }
    void expectEnd() {
        if (peek().kind == TK::End) return;
        if (isOp(";")) raise(911, "invalid character");
        raise(933, "SQL command not properly ended");
    }

private:
    const std::string& sql_;
    std::vector<Token> toks_;
    size_t p_ = 0;
    bool plsql_;

    const Token& peek(size_t k = 0) const { return toks_[std::min(p_ + k, toks_.size() - 1)]; }
    const Token& next() {
        const Token& t = toks_[p_];
        if (p_ + 1 < toks_.size()) ++p_;
        return t;
    }
    bool isKw(const char* w, size_t k = 0) const { return peek(k).kind == TK::Ident && peek(k).text == w; }
    bool isOp(const char* o, size_t k = 0) const { return peek(k).kind == TK::Op && peek(k).text == o; }
    bool acceptKw(const char* w) {
        if (!isKw(w)) return false;
        next();
        return true;
    }
    bool acceptOp(const char* o) {
        if (!isOp(o)) return false;
        next();
        return true;
    }
    void expectKw(const char* w, int code = 905, const char* msg = "missing keyword") {
        if (!acceptKw(w)) raise(code, msg);
    }
    void expectOp(const char* o) {
        if (acceptOp(o)) return;
        if (std::strcmp(o, ")") == 0) raise(907, "missing right parenthesis");
        if (std::strcmp(o, "(") == 0) raise(906, "missing left parenthesis");
        if (std::strcmp(o, ",") == 0) raise(917, "missing comma");
        raise(933, "SQL command not properly ended");
    }
    size_t prevEnd() const { return p_ == 0 ? 0 : toks_[p_ - 1].pos + toks_[p_ - 1].len; }

    bool isIdentLike(size_t k = 0) const {
        const Token& t = peek(k);
        return t.kind == TK::QIdent || (t.kind == TK::Ident && !reserved().count(t.text));
    }
    std::string ident(int code = 904, const char* msg = "invalid identifier") {
        const Token& t = peek();
        if (t.kind == TK::QIdent || (t.kind == TK::Ident && !reserved().count(t.text))) return next().text;
        raise(code, msg);
    }
    std::vector<std::string> dottedName(int code = 903, const char* msg = "invalid table name") {
        std::vector<std::string> parts{ident(code, msg)};
        while (isOp(".") && (peek(1).kind == TK::Ident || peek(1).kind == TK::QIdent)) {
            next();
            parts.push_back(next().text);
        }
        return parts;
    }
    bool canAlias() const {
        const Token& t = peek();
        if (t.kind == TK::Ident && rowLimitAhead()) return false;
        return t.kind == TK::QIdent || (t.kind == TK::Ident && !reserved().count(t.text));
    }
    // OFFSET n ROWS or FETCH FIRST|NEXT: the row-limiting clause, not a name.
    bool rowLimitAhead() const {
        if (isKw("FETCH")) return isKw("FIRST", 1) || isKw("NEXT", 1);
        if (!isKw("OFFSET")) return false;
        const Token& n = peek(1);
        return n.kind == TK::Number || n.kind == TK::Param || isOp("(", 1) || isOp("-", 1) ||
               (n.kind == TK::Ident && !reserved().count(n.text));
    }

    // ---- expressions ----
    // A subquery inside an expression or condition: it orders its rows only to limit them.
    QueryP valueQuery() {
        QueryP q = query();
        if (!q->orderBy.empty() && !q->limit) raise(907, "missing right parenthesis");
        return q;
    }
    ExprP make(EK k, size_t pos) {
        auto e = std::make_unique<Expr>(k);
        e->pos = pos;
        return e;
    }
    ExprP binary(const char* op, ExprP a, ExprP b) {
        auto e = make(EK::Binary, a->pos);
        e->s = op;
        e->end = b->end;
        e->args.push_back(std::move(a));
        e->args.push_back(std::move(b));
        return e;
    }
    // Nesting (brackets, arguments, subqueries, signs) is limited so that no text can exhaust the
    // stack here or in the translator. Chains of operators are built and translated without
    // recursion (the translator flattens them for SQLite), so they are limited apart and further.
    static constexpr int kMaxDepth = 1100;
    static constexpr int kMaxChain = 5000;
    int depth_ = 0;
    [[noreturn]] static void tooDeep() {
        raise(3095, "expression level is too deep, maximum " + std::to_string(kMaxDepth));
    }
    struct Nest {
        int& d;
        explicit Nest(int& depth) : d(depth) {
            if (++d > kMaxDepth || stackNearlyFull()) {
                --d;
                tooDeep();
            }
        }
        ~Nest() { --d; }
    };
    void chain(int& length) {
        if (++length > kMaxChain) raise(3095, "expression level is too deep, maximum " + std::to_string(kMaxChain));
    }
    ExprP expr() {
        Nest nest(depth_);
        ExprP a = andExpr();
        int length = 0;
        while (isKw("OR")) {
            next();
            chain(length);
            a = binary("OR", std::move(a), andExpr());
        }
        return a;
    }
    ExprP andExpr() {
        ExprP a = notExpr();
        int length = 0;
        while (isKw("AND")) {
            next();
            chain(length);
            a = binary("AND", std::move(a), notExpr());
        }
        return a;
    }
    ExprP notExpr() {
        if (isKw("NOT")) {
            Nest nest(depth_);
            size_t pos = next().pos;
            auto e = make(EK::Unary, pos);
            e->s = "NOT";
            e->args.push_back(notExpr());
            e->end = e->args[0]->end;
            return e;
        }
        return predicate();
    }
    ExprP predicate() {
        if (isKw("EXISTS")) {
            size_t pos = next().pos;
            expectOp("(");
            auto e = make(EK::Exists, pos);
            e->sub = valueQuery();
            expectOp(")");
            e->end = prevEnd();
            return e;
        }
        // (a, b) on the left: compared only for equality, with a subquery or with lists
        const bool list = listAhead();
        ExprP a = list ? exprList() : additive();
        const Token& t = peek();
        if (t.kind == TK::Op &&
            (t.text == "=" || t.text == "<>" || t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=")) {
            std::string op = next().text;
            if (list && op != "=" && op != "<>") raise(1796, "this operator cannot be used with lists");
            if (isKw("ANY") || isKw("SOME") || isKw("ALL")) {
                auto e = make(EK::In, a->pos);
                e->s = op;
                e->quantifier = next().text == "ALL" ? "ALL" : "ANY";
                e->args.push_back(std::move(a));
                inOperand(*e, list);
                return e;
            }
            if (!list) return binary(op.c_str(), std::move(a), additive());
            if (!(isOp("(") && queryAhead(1))) raise(920, "invalid relational operator");
            auto sub = make(EK::Subq, next().pos);
            sub->sub = valueQuery();
            expectOp(")");
            sub->end = prevEnd();
            return binary(op.c_str(), std::move(a), std::move(sub));
        }
        bool neg = false;
        if (isKw("NOT") && (isKw("IN", 1) || isKw("BETWEEN", 1) || isKw("LIKE", 1))) {
            next();
            neg = true;
        }
        if (acceptKw("IN")) {
            auto e = make(EK::In, a->pos);
            e->negated = neg;
            e->args.push_back(std::move(a));
            inOperand(*e, list);
            return e;
        }
        if (list) {
            if (neg || isKw("BETWEEN") || isKw("LIKE") || isKw("IS")) raise(920, "invalid relational operator");
            raise(907, "missing right parenthesis");  // a list where one value stands
        }
        if (acceptKw("BETWEEN")) {
            auto e = make(EK::Between, a->pos);
            e->negated = neg;
            e->args.push_back(std::move(a));
            e->args.push_back(additive());
            expectKw("AND");
            e->args.push_back(additive());
            e->end = e->args.back()->end;
            return e;
        }
        if (acceptKw("LIKE")) {
            auto e = make(EK::Like, a->pos);
            e->negated = neg;
            e->args.push_back(std::move(a));
            e->args.push_back(additive());
            if (acceptKw("ESCAPE")) e->args.push_back(additive());
            e->end = e->args.back()->end;
            return e;
        }
        if (neg) raise(936, "missing expression");
        if (isKw("IS")) {
            next();
            auto e = make(EK::IsNull, a->pos);
            e->negated = acceptKw("NOT");
            expectKw("NULL", 908, "missing NULL keyword");
            e->args.push_back(std::move(a));
            e->end = prevEnd();
            return e;
        }
        return a;
    }
    // The brackets of IN, ANY, SOME and ALL: a subquery, or a list of values (of lists when the
    // left side is one). A bracketed subquery that is one operand of a value starts a list.
    void inOperand(Expr& e, bool list) {
        expectOp("(");
        if (queryAhead() && !operandAhead()) {
            e.sub = valueQuery();
        } else {
            do {
                if (!list) {
                    e.args.push_back(expr());
                } else if (isOp("(") && !queryAhead()) {
                    e.args.push_back(exprList());
                } else {
                    raise(920, "invalid relational operator");
                }
            } while (acceptOp(","));
        }
        expectOp(")");
        e.end = prevEnd();
    }
    // Brackets ahead that hold a list: a comma at their own level.
    bool listAhead() const {
        if (!isOp("(") || queryAhead()) return false;
        int open = 0;
        for (size_t k = 0;; ++k) {
            const Token& t = peek(k);
            if (t.kind == TK::End) return false;
            if (t.kind != TK::Op) continue;
            if (t.text == "(") ++open;
            else if (t.text == ")" && --open == 0) return false;
            else if (t.text == "," && open == 1) return true;
        }
    }
    // (expr [, expr]...)
    ExprP exprList() {
        Nest nest(depth_);
        auto e = make(EK::List, next().pos);
        do e->args.push_back(expr());
        while (acceptOp(","));
        expectOp(")");
        e->parens = true;
        e->end = prevEnd();
        return e;
    }
    ExprP additive() {
        ExprP a = multiplicative();
        int length = 0;
        while (isOp("+") || isOp("-") || isOp("||")) {
            std::string op = next().text;
            chain(length);
            a = binary(op.c_str(), std::move(a), multiplicative());
        }
        return a;
    }
    ExprP multiplicative() {
        ExprP a = unary();
        int length = 0;
        while (isOp("*") || isOp("/")) {
            std::string op = next().text;
            chain(length);
            a = binary(op.c_str(), std::move(a), unary());
        }
        return a;
    }
    ExprP unary() {
        // CONNECT_BY_ROOT is an operator before an operand, otherwise a name
        const Token& operand = peek(1);
        const bool root =
            isKw("CONNECT_BY_ROOT") &&
            (isOp("(", 1) || operand.kind == TK::QIdent || operand.kind == TK::Number || operand.kind == TK::String ||
             operand.kind == TK::Param ||
             (operand.kind == TK::Ident && (!reserved().count(operand.text) || pseudoColumn(operand.text))));
        if (isOp("-") || isOp("+") || isKw("PRIOR") || root) {
            Nest nest(depth_);
            const Token& t = next();
            auto e = make(EK::Unary, t.pos);
            e->s = t.text;
            e->args.push_back(unary());
            e->end = e->args[0]->end;
            return e;
        }
        return primary();
    }
    ExprP primary() {
        const Token& t = peek();
        switch (t.kind) {
            case TK::Number: {
                auto e = make(EK::Num, t.pos);
                e->s = t.text;
                next();
                e->end = prevEnd();
                return e;
            }
            case TK::String: {
                auto e = make(t.text.empty() ? EK::Null : EK::Str, t.pos);
                e->s = t.text;
                next();
                e->end = prevEnd();
                return e;
            }
            case TK::Param: {
                auto e = make(EK::Param, t.pos);
                e->s = t.text;
                next();
                e->end = prevEnd();
                return e;
            }
            case TK::Op:
                if (t.text == "(") {
                    size_t pos = next().pos;
                    if (queryAhead() && !operandAhead()) {
                        auto e = make(EK::Subq, pos);
                        e->sub = valueQuery();
                        expectOp(")");
                        e->end = prevEnd();
                        return e;
                    }
                    ExprP e = expr();
                    expectOp(")");
                    e->parens = true;
                    e->pos = pos;
                    e->end = prevEnd();
                    return e;
                }
                raise(936, "missing expression");
            case TK::End: raise(936, "missing expression");
            case TK::Ident:
                if (t.text == "NULL") {
                    auto e = make(EK::Null, t.pos);
                    next();
                    e->end = prevEnd();
                    return e;
                }
                if (t.text == "CASE") return caseExpr();
                if (ExprP special = specialForm()) return special;
                if (reserved().count(t.text) && !pseudoColumn(t.text)) raise(936, "missing expression");
                [[fallthrough]];
            case TK::QIdent: return nameOrCall();
        }
        raise(936, "missing expression");
    }
    // Literals and calls with a syntax of their own: N'...', DATE '...', TIMESTAMP '...',
    // EXTRACT(field FROM x), CAST(x AS type), TRIM([LEADING|TRAILING|BOTH] [c] FROM s). They
    // become calls (Expr::s holds the kind, field, type or side), null when the word is none.
    ExprP specialForm() {
        const Token& t = peek();
        const Token& after = peek(1);
        if (t.text == "N" && after.kind == TK::String && after.pos == t.pos + 1) {
            next();
            return primary();  // a national character literal is a text like any other here
        }
        if ((t.text == "DATE" || t.text == "TIMESTAMP") && after.kind == TK::String) {
            auto e = make(EK::Func, t.pos);
            e->parts = {"DATE"};
            e->s = next().text;
            e->args.push_back(primary());
            e->end = prevEnd();
            return e;
        }
        if (t.text == "INTERVAL" && after.kind == TK::String) return intervalLiteral();
        if (!isOp("(", 1)) return nullptr;
        if (t.text == "EXTRACT") return extractForm();
        if (t.text == "CAST") return castForm();
        if (t.text == "TRIM") return trimForm();
        if (t.text == "CHR") return chrForm();
        return nullptr;
    }
    ExprP extractForm() {
        auto e = make(EK::Func, next().pos);
        e->parts = {"EXTRACT"};
        next();  // (
        static const std::set<std::string> fields = {"YEAR",          "MONTH",           "DAY",
                                                     "HOUR",          "MINUTE",          "SECOND",
                                                     "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "TIMEZONE_REGION",
                                                     "TIMEZONE_ABBR"};
        if (peek().kind != TK::Ident || !fields.count(peek().text)) raise(907, "missing right parenthesis");
        e->s = next().text;
        expectKw("FROM");
        e->args.push_back(expr());
        expectOp(")");
        e->end = prevEnd();
        return e;
    }
    // After the first argument of a conversion: TO_NUMBER|TO_DATE(expr DEFAULT value ON CONVERSION
    // ERROR ...) and VALIDATE_CONVERSION(expr AS type ...).
    void conversionForm(Expr& e) {
        if (e.parts.size() != 1) return;
        const std::string& fn = e.parts[0];
        if ((fn == "TO_NUMBER" || fn == "TO_DATE") && acceptKw("DEFAULT")) {
            e.onError = expr();
            expectKw("ON");
            expectKw("CONVERSION");
            expectKw("ERROR");
        } else if (fn == "VALIDATE_CONVERSION") {
            expectKw("AS");
            if (peek().kind != TK::Ident) raise(902, "invalid datatype");
            e.asType = next().text;
            if (acceptOp("(")) {
                do intLiteral();
                while (acceptOp(","));
                expectOp(")");
            }
        }
    }
    // INTERVAL 'text' field [(precision)] [TO field [(precision)]], as the function INTERVAL of
    // the text with its qualifier in `s`: "DAY(2) TO SECOND(6)".
    ExprP intervalLiteral() {
        auto e = make(EK::Func, next().pos);
        e->parts = {"INTERVAL"};
        e->args.push_back(primary());
        static const std::set<std::string> fields = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
        auto field = [&] {
            if (peek().kind != TK::Ident || !fields.count(peek().text))
                raise(30089, "missing or invalid <datetime field>");
            std::string f = next().text;
            if (acceptOp("(")) {
                f += "(" + std::to_string(intLiteral());
                if (f.rfind("SECOND", 0) == 0 && acceptOp(",")) f += "," + std::to_string(intLiteral());
                expectOp(")");
                f += ")";
            }
            return f;
        };
        e->s = field();
        if (acceptKw("TO")) e->s += " TO " + field();
        e->end = prevEnd();
        return e;
    }
    ExprP castForm() {
        auto e = make(EK::Func, next().pos);
        e->parts = {"CAST"};
        next();  // (
        e->args.push_back(expr());
        expectKw("AS");
        if (peek().kind != TK::Ident) raise(902, "invalid datatype");
        e->s = next().text;
        if (acceptOp("(")) {
            auto whole = [&](bool sign) {
                std::string v = sign && acceptOp("-") ? "-" : "";
                if (peek().kind != TK::Number || peek().text.find_first_not_of("0123456789") != std::string::npos)
                    raise(2017, "integer value required");
                return v + next().text;
            };
            e->s += "(" + whole(false);
            if (acceptOp(",")) e->s += "," + whole(true);
            if (!acceptKw("CHAR")) acceptKw("BYTE");
            e->s += ")";
            expectOp(")");
        }
        expectOp(")");
        e->end = prevEnd();
        return e;
    }
    // CHR(n [USING NCHAR_CS]): the character set in Expr::s
    ExprP chrForm() {
        auto e = make(EK::Func, next().pos);
        e->parts = {"CHR"};
        next();  // (
        e->args.push_back(expr());
        if (acceptKw("USING")) {
            if (!isKw("NCHAR_CS")) raise(907, "missing right parenthesis");
            e->s = next().text;
        }
        while (acceptOp(",")) e->args.push_back(expr());  // a wrong count is the function's error
        expectOp(")");
        e->end = prevEnd();
        return e;
    }
    ExprP trimForm() {
        auto e = make(EK::Func, next().pos);
        e->parts = {"TRIM"};
        next();  // (
        // LEADING, TRAILING and BOTH are the side unless they are a column's name
        const bool side =
            (isKw("LEADING") || isKw("TRAILING") || isKw("BOTH")) && (peek(1).kind != TK::Op || peek(1).text == "(");
        ExprP set;
        if (side) {
            e->s = next().text;
            if (!isKw("FROM")) set = expr();
            expectKw("FROM");
            e->args.push_back(expr());
        } else {
            ExprP x = expr();
            if (acceptKw("FROM")) {
                e->s = "BOTH";
                set = std::move(x);
                e->args.push_back(expr());
            } else {
                e->args.push_back(std::move(x));
            }
        }
        if (set) e->args.push_back(std::move(set));
        expectOp(")");
        e->end = prevEnd();
        return e;
    }
    ExprP caseExpr() {
        auto e = make(EK::Case, next().pos);
        if (!isKw("WHEN")) {
            e->simpleCase = true;
            e->args.push_back(expr());
        }
        if (!isKw("WHEN")) raise(905, "missing keyword");
        while (acceptKw("WHEN")) {
            e->args.push_back(e->simpleCase ? expr() : condition());
            expectKw("THEN");
            e->args.push_back(expr());
        }
        if (acceptKw("ELSE")) {
            e->hasElse = true;
            e->args.push_back(expr());
        }
        expectKw("END");
        e->end = prevEnd();
        return e;
    }
    ExprP nameOrCall() {
        size_t pos = peek().pos;
        std::vector<std::string> parts{next().text};
        while (isOp(".") && (peek(1).kind == TK::Ident || peek(1).kind == TK::QIdent)) {
            next();
            parts.push_back(next().text);
        }
        if (isOp("(") && isOp("+", 1) && isOp(")", 2)) {
            next(), next(), next();
            auto e = make(EK::Name, pos);
            e->parts = std::move(parts);
            e->outerJoin = true;
            e->end = prevEnd();
            return e;
        }
        if (isOp("(")) {
            next();
            auto e = make(EK::Func, pos);
            e->parts = std::move(parts);
            if (isOp("*")) {
                next();
                e->star = true;
            } else if (!isOp(")")) {
                if (acceptKw("DISTINCT")) e->distinct = true;
                else acceptKw("ALL");
                do {
                    e->args.push_back(expr());
                    if (e->args.size() == 1) conversionForm(*e);
                    if (e->args.size() == 1) nullsClause(*e);
                } while (acceptOp(","));
            }
            std::shared_ptr<AggregateOrder> within;
            if (isKw("ON") && isKw("OVERFLOW", 1)) within = overflowClause();
            expectOp(")");
            if (isKw("WITHIN") && isKw("GROUP", 1)) {
                next(), next();
                if (!within) within = std::make_shared<AggregateOrder>();
                expectOp("(");
                expectKw("ORDER");
                expectKw("BY");
                orderItems(within->orderBy);
                expectOp(")");
            } else if (isKw("KEEP") && isOp("(", 1)) {
                next(), next();
                if (!within) within = std::make_shared<AggregateOrder>();
                within->keep = true;
                expectKw("DENSE_RANK");
                if (acceptKw("LAST")) within->last = true;
                else expectKw("FIRST");
                expectKw("ORDER");
                expectKw("BY");
                orderItems(within->orderBy);
                expectOp(")");
            }
            e->within = std::move(within);
            if (isKw("FROM") && (isKw("FIRST", 1) || isKw("LAST", 1)) &&
                (isKw("OVER", 2) || isKw("IGNORE", 2) || isKw("RESPECT", 2))) {
                next();
                e->fromLast = next().text == "LAST";
            }
            if (!e->nulls) nullsClause(*e);
            if (isKw("OVER") && isOp("(", 1)) e->over = overClause();
            e->end = prevEnd();
            return e;
        }
        auto e = make(EK::Name, pos);
        e->parts = std::move(parts);
        e->end = prevEnd();
        return e;
    }

    // LISTAGG's ON OVERFLOW ERROR | TRUNCATE ['indicator'] [WITH | WITHOUT COUNT]
    std::shared_ptr<AggregateOrder> overflowClause() {
        next(), next();  // ON OVERFLOW
        auto w = std::make_shared<AggregateOrder>();
        if (acceptKw("ERROR")) return w;
        expectKw("TRUNCATE");
        w->truncate = true;
        if (peek().kind == TK::String) w->indicator = next().text;
        if (acceptKw("WITHOUT")) {
            w->withCount = false;
            expectKw("COUNT");
        } else if (acceptKw("WITH")) {
            expectKw("COUNT");
        }
        return w;
    }

    // GROUP BY's list: expressions, ROLLUP (...), CUBE (...), GROUPING SETS (...), (a, b) and (),
    // each element a list of grouping sets and the clause their cross product.
    using GroupingSets = std::vector<std::vector<size_t>>;
    static GroupingSets crossSets(const GroupingSets& a, const GroupingSets& b) {
        GroupingSets out;
        for (const auto& x : a)
            for (const auto& y : b) {
                out.push_back(x);
                out.back().insert(out.back().end(), y.begin(), y.end());
            }
        return out;
    }
    void groupByClause(Query& q) {
        bool extended = false;
        GroupingSets sets{{}};
        do {
            sets = crossSets(sets, groupingElement(q, extended, true));
            if (sets.size() > 500) raise(1467, "sort key too long");  // more sets than a query may join
        } while (acceptOp(","));
        if (extended) q.groupingSets = std::move(sets);
    }
    // (a, b) or (): one set of those expressions; anything else one expression
    std::vector<size_t> compositeColumns(Query& q, bool& extended) {
        std::vector<size_t> set;
        if (isOp("(") && isOp(")", 1)) {
            next(), next();
            extended = true;
            return set;
        }
        if (isOp("(") && !isKw("SELECT", 1)) {
            const size_t start = p_;
            next();
            std::vector<ExprP> list;
            do list.push_back(expr());
            while (acceptOp(","));
            if (list.size() > 1 && acceptOp(")")) {
                extended = true;
                for (ExprP& x : list) {
                    set.push_back(q.groupBy.size());
                    q.groupBy.push_back(std::move(x));
                }
                return set;
            }
            p_ = start;  // one expression in brackets
        }
        set.push_back(q.groupBy.size());
        q.groupBy.push_back(expr());
        return set;
    }
    GroupingSets groupingElement(Query& q, bool& extended, bool top) {
        Nest nest(depth_);
        const bool rollup = isKw("ROLLUP") && isOp("(", 1), cube = isKw("CUBE") && isOp("(", 1);
        if (rollup || cube) {
            next(), next();
            extended = true;
            std::vector<std::vector<size_t>> parts;
            do parts.push_back(compositeColumns(q, extended));
            while (acceptOp(","));
            expectOp(")");
            GroupingSets out;
            if (rollup) {
                for (size_t n = parts.size() + 1; n-- > 0;) {
                    out.emplace_back();
                    for (size_t i = 0; i < n; ++i)
                        out.back().insert(out.back().end(), parts[i].begin(), parts[i].end());
                }
            } else {
                if (parts.size() > 9) raise(1467, "sort key too long");  // more sets than a query may join
                const size_t all = (size_t(1) << parts.size()) - 1;
                for (size_t m = all + 1; m-- > 0;) {
                    out.emplace_back();
                    for (size_t i = 0; i < parts.size(); ++i)
                        if (m & (size_t(1) << (parts.size() - 1 - i)))
                            out.back().insert(out.back().end(), parts[i].begin(), parts[i].end());
                }
            }
            return out;
        }
        if (top && isKw("GROUPING") && isKw("SETS", 1)) {
            next(), next();
            extended = true;
            expectOp("(");
            GroupingSets out;
            do {
                GroupingSets one = groupingElement(q, extended, false);
                out.insert(out.end(), one.begin(), one.end());
            } while (acceptOp(","));
            expectOp(")");
            return out;
        }
        return {compositeColumns(q, extended)};
    }

    // RESPECT NULLS | IGNORE NULLS of FIRST_VALUE, LAG ...
    void nullsClause(Expr& e) {
        if ((isKw("IGNORE") || isKw("RESPECT")) && isKw("NULLS", 1)) {
            e.nulls = next().text[0];
            next();
        }
    }

    // OVER ([PARTITION BY e, ...] [ORDER BY ... [ROWS|RANGE frame]])
    std::shared_ptr<const Over> overClause() {
        Nest nest(depth_);
        next();  // OVER
        expectOp("(");
        auto o = std::make_shared<Over>();
        if (acceptKw("PARTITION")) {
            expectKw("BY");
            do o->partitionBy.push_back(expr());
            while (acceptOp(","));
        }
        if (isKw("ORDER")) {
            next();
            expectKw("BY");
            orderItems(o->orderBy);
            if (isKw("ROWS") || isKw("RANGE")) {
                o->frameUnit = next().text;
                if (acceptKw("BETWEEN")) {
                    o->frameStart = frameBound();
                    expectKw("AND");
                    o->frameEnd = frameBound();
                } else {
                    o->frameStart = frameBound();
                    if (o->frameStart.kind == FrameBound::Following ||
                        o->frameStart.kind == FrameBound::UnboundedFollowing)
                        raise(905, "missing keyword");
                }
            }
        }
        expectOp(")");
        return o;
    }
    FrameBound frameBound() {
        FrameBound b;
        if (acceptKw("UNBOUNDED")) {
            if (acceptKw("PRECEDING")) b.kind = FrameBound::UnboundedPreceding;
            else if (acceptKw("FOLLOWING")) b.kind = FrameBound::UnboundedFollowing;
            else raise(905, "missing keyword");
        } else if (acceptKw("CURRENT")) {
            expectKw("ROW");
        } else {
            b.offset = additive();
            if (acceptKw("PRECEDING")) b.kind = FrameBound::Preceding;
            else if (acceptKw("FOLLOWING")) b.kind = FrameBound::Following;
            else raise(905, "missing keyword");
        }
        return b;
    }

    // ---- queries ----
public:
    QueryP query() {
        Nest nest(depth_);
        if (isKw("WITH")) {
            std::vector<WithItem> with = withClause();
            QueryP q = query();
            if (!q->with.empty()) raise(928, "missing SELECT keyword");
            q->with = std::move(with);
            return q;
        }
        QueryP first = queryTerm();
        if (!(isKw("UNION") || isKw("MINUS") || isKw("INTERSECT"))) {
            if (isKw("ORDER")) {
                if (!first->orderBy.empty() || first->limit) raise(933, "SQL command not properly ended");
                orderBy(*first);
            }
            if (rowLimitAhead()) {
                if (first->limit) raise(933, "SQL command not properly ended");
                first->limit = rowLimit();
            }
            return first;
        }
        auto q = std::make_unique<Query>();
        q->compound = true;
        q->pos = first->pos;
        q->branches.push_back(std::move(first));
        while (isKw("UNION") || isKw("MINUS") || isKw("INTERSECT")) {
            std::string op = next().text;
            if (op == "UNION" && acceptKw("ALL")) op = "UNION ALL";
            q->ops.push_back(op);
            q->branches.push_back(queryTerm());
            if (!q->branches.back()->orderBy.empty() && !q->branches.back()->compound)
                raise(933, "SQL command not properly ended");
        }
        if (isKw("ORDER")) orderBy(*q);
        if (rowLimitAhead()) q->limit = rowLimit();
        return q;
    }

private:
    // [OFFSET n ROW|ROWS] [FETCH FIRST|NEXT [n [PERCENT]] ROW|ROWS ONLY|WITH TIES]
    std::unique_ptr<RowLimit> rowLimit() {
        auto l = std::make_unique<RowLimit>();
        auto rows = [this] {
            if (!acceptKw("ROW") && !acceptKw("ROWS")) raise(905, "missing keyword");
        };
        if (acceptKw("OFFSET")) {
            l->offset = expr();
            rows();
        }
        if (acceptKw("FETCH")) {
            l->fetch = true;
            if (!acceptKw("FIRST") && !acceptKw("NEXT")) raise(905, "missing keyword");
            if (!isKw("ROW") && !isKw("ROWS")) {
                l->count = expr();
                l->percent = acceptKw("PERCENT");
            }
            rows();
            if (acceptKw("WITH")) {
                expectKw("TIES");
                l->ties = true;
            } else {
                expectKw("ONLY");
            }
        }
        return l;
    }
    // WITH name [(column, ...)] AS (subquery), ...
    std::vector<WithItem> withClause() {
        expectKw("WITH");
        std::vector<WithItem> items;
        do {
            WithItem w;
            w.pos = peek().pos;
            w.name = ident(904, "invalid identifier");
            if (isOp("(")) w.cols = columnList();
            expectKw("AS");
            expectOp("(");
            w.q = query();
            expectOp(")");
            anchorFirst(*w.q, w.name);
            if (isKw("SEARCH")) raise(3001, "unimplemented feature");  // the order of a recursive query name
            if (isKw("CYCLE")) cycleClause(w);
            items.push_back(std::move(w));
        } while (acceptOp(","));
        if (!isKw("SELECT") && !isOp("(")) raise(928, "missing SELECT keyword");
        return items;
    }
    // Set operators are taken left to right: a UNION b UNION ALL r is (a UNION b) UNION ALL r.
    // Where the last branch reads the query name being defined, the branches before it are
    // grouped so, as its anchor.
    static bool readsName(const std::vector<FromItem>& from, const std::string& name) {
        for (const FromItem& f : from)
            if ((!f.sub && f.name.size() == 1 && f.name[0] == name) || readsName(f.nested, name)) return true;
        return false;
    }
    static void anchorFirst(Query& q, const std::string& name) {
        if (!q.compound || q.branches.size() < 3 || q.ops.back() != "UNION ALL" || q.branches.back()->compound ||
            !readsName(q.branches.back()->from, name))
            return;
        auto anchor = std::make_unique<Query>();
        anchor->compound = true;
        anchor->pos = q.pos;
        for (size_t i = 0; i + 1 < q.branches.size(); ++i) anchor->branches.push_back(std::move(q.branches[i]));
        anchor->ops.assign(q.ops.begin(), q.ops.end() - 1);
        QueryP member = std::move(q.branches.back());
        q.branches.clear();
        q.branches.push_back(std::move(anchor));
        q.branches.push_back(std::move(member));
        q.ops = {"UNION ALL"};
    }
    // CYCLE c_alias, ... SET cycle_mark_c_alias TO 'cycle_value' DEFAULT 'no_cycle_value'
    void cycleClause(WithItem& w) {
        next();
        do w.cycleCols.push_back(ident(904, "invalid identifier"));
        while (acceptOp(","));
        expectKw("SET");
        w.cycleMark = ident(904, "invalid identifier");
        expectKw("TO");
        w.cycleValue = markValue();
        expectKw("DEFAULT");
        w.noCycleValue = markValue();
        if (w.cycleValue == w.noCycleValue)
            raise(32481, "cycle value for CYCLE clause must be different from the non-cycle value");
    }
    std::string markValue() {
        if (peek().kind != TK::String || peek().text.size() != 1)
            raise(32047, "cycle mark value and non-cycle mark value must be one byte character string values");
        return next().text;
    }
    // The words that start a join where a FROM item's alias could stand.
    bool joinAhead() const {
        if (isKw("JOIN") || isKw("INNER") || isKw("CROSS") || isKw("NATURAL")) return true;
        return (isKw("LEFT") || isKw("RIGHT") || isKw("FULL")) && (isKw("JOIN", 1) || isKw("OUTER", 1));
    }
    // One FROM item: a table or view, an inline view, or a bracketed join (at the start of a
    // chain the same as without the brackets).
    void fromItem(Query& q, const std::string& join, bool chainStart) {
        if (chainStart && isOp("(") && !queryAhead(1)) {
            next();
            joinChain(q);
            expectOp(")");
            return;
        }
        FromItem f;
        f.pos = peek().pos;
        f.join = join;
        if (isOp("(") && !queryAhead(1)) {
            next();
            Query inner;
            joinChain(inner);
            expectOp(")");
            f.nested = std::move(inner.from);
            q.from.push_back(std::move(f));
            return;
        }
        if (isOp("(")) {
            next();
            f.sub = query();
            expectOp(")");
        } else {
            f.name = dottedName();
        }
        if (canAlias() && !joinAhead() && !(isKw("USING") && isOp("(", 1)) && !pivotAhead()) f.alias = next().text;
        if (pivotAhead()) {
            f.pivot = pivotClause();
            if (canAlias() && !joinAhead() && !(isKw("USING") && isOp("(", 1))) f.alias = next().text;
        }
        q.from.push_back(std::move(f));
    }
    bool pivotAhead() const {
        if (isKw("PIVOT")) return isOp("(", 1) || (isKw("XML", 1) && isOp("(", 2));
        return isKw("UNPIVOT") && (isOp("(", 1) || ((isKw("INCLUDE", 1) || isKw("EXCLUDE", 1)) && isKw("NULLS", 2)));
    }
    std::vector<std::string> pivotColumns() {
        std::vector<std::string> cols;
        if (!acceptOp("(")) return {ident()};
        do cols.push_back(ident());
        while (acceptOp(","));
        expectOp(")");
        return cols;
    }
    std::shared_ptr<const Pivot> pivotClause() {
        Nest nest(depth_);
        auto p = std::make_shared<Pivot>();
        p->pos = peek().pos;
        p->unpivot = next().text == "UNPIVOT";
        if (!p->unpivot && isKw("XML")) raise(3001, "unimplemented feature");
        if (p->unpivot && (isKw("INCLUDE") || isKw("EXCLUDE"))) {
            p->includeNulls = next().text == "INCLUDE";
            next();  // NULLS
        }
        expectOp("(");
        if (p->unpivot) {
            p->measures = pivotColumns();
        } else {
            do {
                p->aggregates.push_back(expr());
                std::string alias;
                if (acceptKw("AS") || canAlias()) alias = ident();
                p->aggAliases.push_back(alias);
            } while (acceptOp(","));
        }
        expectKw("FOR");
        p->forCols = pivotColumns();
        expectKw("IN");
        expectOp("(");
        do {
            PivotIn in;
            in.pos = peek().pos;
            if (p->unpivot) {
                in.cols = pivotColumns();
                if (acceptKw("AS")) {
                    if (acceptOp("(")) {
                        do in.values.push_back(expr());
                        while (acceptOp(","));
                        expectOp(")");
                    } else {
                        in.values.push_back(expr());
                    }
                }
            } else {
                // several FOR columns take a bracketed list of values each
                if (p->forCols.size() > 1 && acceptOp("(")) {
                    do in.values.push_back(expr());
                    while (acceptOp(","));
                    expectOp(")");
                } else {
                    in.values.push_back(expr());
                }
                if (acceptKw("AS") || canAlias()) in.alias = ident();
            }
            p->in.push_back(std::move(in));
        } while (acceptOp(","));
        expectOp(")");
        expectOp(")");
        return p;
    }
    // A subquery starts at token k (after an opening bracket): SELECT, WITH, or a bracket and one of them.
    // At a bracket that opens a subquery inside a bracket: whether the subquery is the first
    // operand of an expression, ((SELECT ...) > 10), rather than the inner query is bracketed twice.
    bool operandAhead() const {
        if (!isOp("(")) return false;
        int open = 0;
        size_t k = 0;
        for (;; ++k) {
            const Token& t = peek(k);
            if (t.kind == TK::End) return false;
            if (t.kind == TK::Op && t.text == "(") ++open;
            if (t.kind == TK::Op && t.text == ")" && --open == 0) break;
        }
        ++k;
        return !(isOp(")", k) || isKw("UNION", k) || isKw("MINUS", k) || isKw("INTERSECT", k) || isKw("ORDER", k));
    }
    bool queryAhead(size_t k = 0) const {
        return isKw("SELECT", k) || isKw("WITH", k) || (isOp("(", k) && (isKw("SELECT", k + 1) || isKw("WITH", k + 1)));
    }
    // A FROM item and the items joined to it: [INNER] JOIN ... ON | USING, LEFT|RIGHT|FULL [OUTER]
    // JOIN ... ON | USING, CROSS JOIN.
    void joinChain(Query& q) {
        Nest nest(depth_);
        fromItem(q, "", true);
        while (joinAhead()) {
            if (isKw("NATURAL")) raise(3001, "unimplemented feature");
            std::string kind = "INNER";
            if (acceptKw("INNER")) {
            } else if (acceptKw("CROSS")) {
                kind = "CROSS";
            } else if (isKw("LEFT") || isKw("RIGHT") || isKw("FULL")) {
                kind = next().text;
                acceptKw("OUTER");
            }
            expectKw("JOIN");
            q.ansiJoins = true;
            fromItem(q, kind, false);
            FromItem& f = q.from.back();
            if (kind == "CROSS") continue;
            if (acceptKw("ON")) {
                f.on = condition();
            } else if (acceptKw("USING")) {
                f.usingCols = columnList();
            } else {
                raise(905, "missing keyword");
            }
        }
    }
    QueryP queryTerm() {
        if (isOp("(")) {
            next();
            QueryP q = query();
            expectOp(")");
            return q;
        }
        return queryBlock();
    }
    void orderBy(Query& q) {
        expectKw("ORDER");
        if (acceptKw("SIBLINGS")) {
            if (!q.connectBy) raise(30929, "ORDER SIBLINGS BY clause not allowed here");
            expectKw("BY");
            orderItems(q.orderSiblings);
            return;
        }
        expectKw("BY");
        orderItems(q.orderBy);
    }
    void orderItems(std::vector<OrderItem>& items) {
        do {
            OrderItem it;
            it.e = expr();
            if (acceptKw("DESC")) it.desc = true;
            else acceptKw("ASC");
            if (acceptKw("NULLS")) {
                if (acceptKw("FIRST")) it.nulls = 1;
                else if (acceptKw("LAST")) it.nulls = 2;
                else raise(905, "missing keyword");
            }
            items.push_back(std::move(it));
        } while (acceptOp(","));
    }
    QueryP queryBlock() {
        auto q = std::make_unique<Query>();
        q->pos = peek().pos;
        if (!acceptKw("SELECT")) raise(928, "missing SELECT keyword");
        if (acceptKw("DISTINCT") || acceptKw("UNIQUE")) q->distinct = true;
        else acceptKw("ALL");
        do {
            SelectItem it;
            it.pos = peek().pos;
            if (isOp("*")) {
                next();
                it.star = true;
            } else if ((peek().kind == TK::Ident || peek().kind == TK::QIdent) && isOp(".", 1) && isOp("*", 2)) {
                it.qual.push_back(next().text);
                next(), next();
                it.star = true;
            } else if ((peek().kind == TK::Ident || peek().kind == TK::QIdent) && isOp(".", 1) &&
                       (peek(2).kind == TK::Ident || peek(2).kind == TK::QIdent) && isOp(".", 3) && isOp("*", 4)) {
                it.qual.push_back(next().text);
                next();
                it.qual.push_back(next().text);
                next(), next();
                it.star = true;
            } else {
                it.e = expr();
                it.end = prevEnd();
                if (acceptKw("AS")) {
                    it.alias = ident(923, "FROM keyword not found where expected");
                    it.hasAlias = true;
                } else if (canAlias()) {
                    it.alias = next().text;
                    it.hasAlias = true;
                }
            }
            q->items.push_back(std::move(it));
        } while (acceptOp(","));
        if (!acceptKw("FROM")) {
            if (peek().kind == TK::End || isOp(")")) raise(923, "FROM keyword not found where expected");
            if (isKw("INTO") && plsql_) raise(6550, "INTO");
            raise(923, "FROM keyword not found where expected");
        }
        do joinChain(*q);
        while (acceptOp(","));
        if (acceptKw("WHERE")) q->where = condition();
        if (isKw("START") || isKw("CONNECT")) hierarchical(*q);
        if (isKw("GROUP")) {
            next();
            expectKw("BY");
            groupByClause(*q);
            if (acceptKw("HAVING")) q->having = condition();
        } else if (acceptKw("HAVING")) {
            q->having = condition();
        }
        return q;
    }

    // START WITH c CONNECT BY [NOCYCLE] c, in either order
    void hierarchical(Query& q) {
        for (int k = 0; k < 2; ++k) {
            if (!q.startWith && acceptKw("START")) {
                expectKw("WITH");
                q.startWith = condition();
            } else if (!q.connectBy && acceptKw("CONNECT")) {
                expectKw("BY");
                q.nocycle = acceptKw("NOCYCLE");
                q.connectBy = condition();
            }
        }
        if (!q.connectBy) raise(905, "missing keyword");  // START WITH alone
    }

    // ---- statements ----
    StmtP insertStmt(size_t pos) {
        if (isKw("ALL") || isKw("FIRST")) return multiInsert(pos);
        auto s = std::make_unique<Stmt>();
        s->k = SK::Insert;
        s->pos = pos;
        expectKw("INTO");
        dmlTarget(*s);
        if (canAlias()) s->alias = next().text;
        if (isOp("(") && !isKw("SELECT", 1) && !isKw("WITH", 1)) {
            next();
            do s->cols.push_back(ident());
            while (acceptOp(","));
            expectOp(")");
        }
        if (acceptKw("VALUES")) {
            expectOp("(");
            do s->values.push_back(expr());
            while (acceptOp(","));
            expectOp(")");
        } else if (isKw("SELECT") || isKw("WITH") || isOp("(")) {
            s->query = query();
        } else {
            raise(926, "missing VALUES keyword");
        }
        return s;
    }
    // The table or view a DML statement changes, or an inline view: (subquery).
    void dmlTarget(Stmt& s) {
        if (isOp("(") && queryAhead(1)) {
            next();
            s.targetQuery = query();
            expectOp(")");
            return;
        }
        s.name = dottedName();
    }
    // INSERT ALL|FIRST [WHEN c THEN] INTO t [(cols)] [VALUES (...)] ... [ELSE INTO ...] subquery
    StmtP multiInsert(size_t pos) {
        auto s = std::make_unique<Stmt>();
        s->k = SK::MultiInsert;
        s->pos = pos;
        s->first = next().text == "FIRST";
        const bool conditional = isKw("WHEN");
        if (s->first && !conditional) raise(905, "missing keyword");
        auto intos = [&](int when, bool isElse) {
            if (!isKw("INTO")) raise(905, "missing keyword");
            while (isKw("INTO")) {
                InsertInto in;
                in.pos = next().pos;
                in.name = dottedName();
                in.when = when;
                in.isElse = isElse;
                if (canAlias()) in.alias = next().text;
                if (isOp("(") && !isKw("SELECT", 1) && !isKw("WITH", 1)) in.cols = columnList();
                if (acceptKw("VALUES")) {
                    expectOp("(");
                    do in.values.push_back(expr());
                    while (acceptOp(","));
                    expectOp(")");
                }
                s->intos.push_back(std::move(in));
            }
        };
        if (!conditional) {
            intos(-1, false);
        } else {
            while (acceptKw("WHEN")) {
                s->whens.push_back(condition());
                expectKw("THEN");
                intos(int(s->whens.size()) - 1, false);
            }
            if (acceptKw("ELSE")) intos(-1, true);
        }
        if (!(isKw("SELECT") || isKw("WITH") || isOp("("))) raise(928, "missing SELECT keyword");
        s->query = query();
        return s;
    }
    // MERGE INTO t [alias] USING source [alias] ON (c) [WHEN MATCHED THEN UPDATE SET ... [WHERE c]
    // [DELETE WHERE c]] [WHEN NOT MATCHED THEN INSERT [(cols)] VALUES (...) [WHERE c]]
    StmtP mergeStmt(size_t pos) {
        auto s = std::make_unique<Stmt>();
        s->k = SK::Merge;
        s->pos = pos;
        s->merge = std::make_unique<MergeClauses>();
        MergeClauses& m = *s->merge;
        expectKw("INTO");
        s->name = dottedName();
        if (canAlias() && !isKw("USING")) s->alias = next().text;
        expectKw("USING");
        m.source.pos = peek().pos;
        if (isOp("(")) {
            next();
            m.source.sub = query();
            expectOp(")");
        } else {
            m.source.name = dottedName();
        }
        if (canAlias()) m.source.alias = next().text;
        expectKw("ON", 969, "missing ON keyword");
        expectOp("(");
        m.on = condition();
        expectOp(")");
        while (acceptKw("WHEN")) {
            const bool matched = !acceptKw("NOT");
            expectKw("MATCHED");
            expectKw("THEN");
            if (matched) {
                if (m.update) raise(905, "missing keyword");
                m.update = true;
                expectKw("UPDATE");
                expectKw("SET", 971, "missing SET keyword");
                do {
                    std::vector<std::string> col = {ident()};
                    while (acceptOp(".")) col.push_back(ident());
                    expectOp("=");
                    m.sets.emplace_back(col.back(), expr());
                } while (acceptOp(","));
                if (acceptKw("WHERE")) m.updateWhere = condition();
                if (acceptKw("DELETE")) {
                    expectKw("WHERE");
                    m.deleteWhere = condition();
                }
            } else {
                if (m.insert) raise(905, "missing keyword");
                m.insert = true;
                expectKw("INSERT");
                if (acceptOp("(")) {
                    // the columns may be written with the target's name or alias
                    do {
                        std::vector<std::string> col = {ident()};
                        while (acceptOp(".")) col.push_back(ident());
                        m.insertCols.push_back(col.back());
                    } while (acceptOp(","));
                    expectOp(")");
                }
                expectKw("VALUES", 926, "missing VALUES keyword");
                expectOp("(");
                do m.insertValues.push_back(expr());
                while (acceptOp(","));
                expectOp(")");
                if (acceptKw("WHERE")) m.insertWhere = condition();
            }
        }
        if (!m.update && !m.insert) raise(905, "missing keyword");
        return s;
    }
    StmtP updateStmt(size_t pos) {
        auto s = std::make_unique<Stmt>();
        s->k = SK::Update;
        s->pos = pos;
        dmlTarget(*s);
        if (canAlias()) s->alias = next().text;
        expectKw("SET", 971, "missing SET keyword");
        auto column = [this] {
            std::vector<std::string> col = {ident()};
            while (acceptOp(".")) col.push_back(ident());
            return col.back();
        };
        do {
            if (acceptOp("(")) {
                std::vector<std::string> cols;
                do cols.push_back(column());
                while (acceptOp(","));
                expectOp(")");
                expectOp("=");
                expectOp("(");
                s->rowSets.emplace_back(std::move(cols), query());
                expectOp(")");
                continue;
            }
            std::string col = column();
            expectOp("=");
            s->sets.emplace_back(std::move(col), acceptKw("DEFAULT") ? nullptr : expr());
        } while (acceptOp(","));
        if (acceptKw("WHERE")) s->where = condition();
        return s;
    }
    StmtP deleteStmt(size_t pos) {
        auto s = std::make_unique<Stmt>();
        s->k = SK::Delete;
        s->pos = pos;
        acceptKw("FROM");
        dmlTarget(*s);
        if (canAlias()) s->alias = next().text;
        if (acceptKw("WHERE")) s->where = condition();
        return s;
    }
    int intLiteral() {
        bool neg = acceptOp("-");
        if (peek().kind != TK::Number) raise(2017, "integer value required");
        double d = std::strtod(next().text.c_str(), nullptr);
        if (d != std::trunc(d) || std::fabs(d) > 1e9) raise(2017, "integer value required");
        int v = int(d);
        return neg ? -v : v;
    }
    // A sequence's numbers are exact integers of 64 bits.
    int64_t seqLiteral() {
        bool neg = acceptOp("-");
        if (peek().kind != TK::Number) raise(2017, "integer value required");
        const std::string& t = next().text;
        if (t.find_first_not_of("0123456789") != std::string::npos) raise(2017, "integer value required");
        uint64_t v = 0;
        const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (error != std::errc() || end != t.data() + t.size() || v > uint64_t(INT64_MAX) + (neg ? 1 : 0))
            raise(1426, "numeric overflow");
        return neg ? int64_t(0 - v) : int64_t(v);
    }
    std::vector<std::string> columnList() {
        std::vector<std::string> cols;
        expectOp("(");
        do cols.push_back(ident());
        while (acceptOp(","));
        expectOp(")");
        return cols;
    }
    void references(ConstraintDef& c) {
        c.kind = 'R';
        c.refTable = dottedName();
        if (isOp("(")) c.refCols = columnList();
        if (acceptKw("ON")) {
            expectKw("DELETE");
            if (acceptKw("CASCADE")) c.onDelete = "CASCADE";
            else if (acceptKw("SET")) {
                expectKw("NULL");
                c.onDelete = "SET NULL";
            } else raise(905, "missing keyword");
        }
    }
    std::string checkCondition() {
        expectOp("(");
        size_t start = peek().pos;
        ExprP cond = condition();
        size_t end = prevEnd();
        expectOp(")");
        return sql_.substr(start, end - start);
    }
    bool tableConstraint(Stmt& s, const std::string& name) {
        ConstraintDef c;
        c.name = name;
        if (acceptKw("PRIMARY")) {
            expectKw("KEY");
            c.kind = 'P';
            c.cols = columnList();
        } else if (acceptKw("UNIQUE")) {
            c.kind = 'U';
            c.cols = columnList();
        } else if (acceptKw("FOREIGN")) {
            expectKw("KEY");
            c.cols = columnList();
            expectKw("REFERENCES");
            references(c);
        } else if (acceptKw("CHECK")) {
            c.kind = 'C';
            c.checkText = checkCondition();
        } else {
            return false;
        }
        s.constraints.push_back(std::move(c));
        return true;
    }
    void columnDef(Stmt& s, bool modify = false) {
        ColumnDef c;
        c.name = ident();
        // MODIFY may leave the type as it is and name only a default or NULL / NOT NULL
        c.hasType = !modify ||
                    !(peek().kind != TK::Ident || isKw("DEFAULT") || isKw("NOT") || isKw("NULL") || isKw("CONSTRAINT"));
        if (c.hasType) columnType(c);
        columnClauses(s, c);
        s.columns.push_back(std::move(c));
    }
    void columnType(ColumnDef& c) {
        const Token& t = peek();
        if (t.kind != TK::Ident) raise(902, "invalid datatype");
        std::string ty = next().text;
        if (ty == "LONG" && acceptKw("RAW")) ty = "LONG RAW";
        if (ty == "VARCHAR" || ty == "NVARCHAR2") ty = "VARCHAR2";
        if (ty == "NCHAR") ty = "CHAR";
        if (ty == "NCLOB") ty = "CLOB";
        if (ty == "INTEGER" || ty == "INT" || ty == "SMALLINT") {
            ty = "NUMBER";
            c.precision = 38;
            c.hasPrecision = true;
        }
        if (ty == "FLOAT" || ty == "DECIMAL" || ty == "NUMERIC") ty = "NUMBER";
        if (ty == "TIMESTAMP" && acceptOp("(")) {
            intLiteral();  // the fraction's digits: kept as far as a day's fraction does
            expectOp(")");
        }
        if (ty == "TIMESTAMP" && isKw("WITH") && (isKw("TIME", 1) || isKw("LOCAL", 1)))
            raise(902, "invalid datatype");  // no time zones here
        static const std::set<std::string> known = {"VARCHAR2", "CHAR", "NUMBER", "DATE",     "BLOB",
                                                    "CLOB",     "LONG", "RAW",    "LONG RAW", "TIMESTAMP"};
        if (!known.count(ty)) raise(902, "invalid datatype");
        c.type = ty;
        if (ty == "VARCHAR2" || ty == "CHAR" || ty == "RAW") {
            if (isOp("(")) {
                next();
                c.size = intLiteral();
                if (acceptKw("BYTE")) c.byteLength = true;
                else acceptKw("CHAR");
                expectOp(")");
            } else if (ty != "CHAR") {
                raise(906, "missing left parenthesis");
            } else {
                c.size = 1;
            }
            if (c.size <= 0 || c.size > 4000) raise(910, "specified length too long for its datatype");
        } else if (ty == "NUMBER" && isOp("(") && !c.hasPrecision) {
            next();
            if (acceptOp("*")) c.precision = 38;
            else c.precision = intLiteral();
            c.hasPrecision = true;
            if (acceptOp(",")) c.scale = intLiteral();
            expectOp(")");
            if (c.precision < 1 || c.precision > 38)
                raise(1727, "numeric precision specifier is out of range (1 to 38)");
        }
    }
    void columnClauses(Stmt& s, ColumnDef& c) {
        while (true) {
            if (acceptKw("GENERATED")) {
                // GENERATED [ALWAYS | BY DEFAULT [ON NULL]] AS IDENTITY [(START WITH n INCREMENT BY n)]
                c.identity = 'A';
                if (acceptKw("BY")) {
                    expectKw("DEFAULT");
                    c.identity = 'D';
                    if (acceptKw("ON")) {
                        expectKw("NULL", 908, "missing NULL keyword");
                        c.identity = 'N';
                    }
                } else {
                    acceptKw("ALWAYS");
                }
                expectKw("AS");
                expectKw("IDENTITY");
                if (acceptOp("(")) {
                    while (!isOp(")")) {
                        if (acceptKw("START")) {
                            expectKw("WITH");
                            c.identityStart = seqLiteral();
                        } else if (acceptKw("INCREMENT")) {
                            expectKw("BY");
                            c.identityIncrement = seqLiteral();
                        } else {
                            raise(922, "missing or invalid option");
                        }
                    }
                    expectOp(")");
                }
                c.notNull = true;
                continue;
            }
            if (acceptKw("DEFAULT")) {
                c.hasDefault = true;
                if (isKw("ON") && isKw("NULL", 1)) {
                    next(), next();
                    c.defaultOnNull = c.notNull = true;
                }
                size_t start = peek().pos;
                ExprP d = expr();
                c.defaultText = sql_.substr(start, prevEnd() - start);
                continue;
            }
            std::string cname;
            if (acceptKw("CONSTRAINT")) cname = ident();
            if (acceptKw("NOT")) {
                expectKw("NULL", 908, "missing NULL keyword");
                c.notNull = true;
                c.nullity = 1;
            } else if (acceptKw("NULL")) {
                c.nullity = 2;
            } else if (acceptKw("PRIMARY")) {
                expectKw("KEY");
                s.constraints.push_back({cname, 'P', {c.name}, "", {}, {}, ""});
            } else if (acceptKw("UNIQUE")) {
                s.constraints.push_back({cname, 'U', {c.name}, "", {}, {}, ""});
            } else if (acceptKw("REFERENCES")) {
                ConstraintDef r;
                r.name = cname;
                r.cols = {c.name};
                references(r);
                s.constraints.push_back(std::move(r));
            } else if (acceptKw("CHECK")) {
                ConstraintDef k;
                k.name = cname;
                k.kind = 'C';
                k.checkText = checkCondition();
                s.constraints.push_back(std::move(k));
            } else {
                if (!cname.empty()) raise(902, "invalid datatype");
                break;
            }
        }
    }
    StmtP createStmt(size_t pos) {
        auto s = std::make_unique<Stmt>();
        s->pos = pos;
        if (acceptKw("OR")) {
            expectKw("REPLACE");
            s->orReplace = true;
        }
        if (acceptKw("UNIQUE")) s->unique = true;
        if (acceptKw("TABLE")) {
            if (s->orReplace || s->unique) raise(922, "missing or invalid option");
            s->k = SK::CreateTable;
            s->name = dottedName();
            // CREATE TABLE name [(column, ...)] AS query: the columns from the query
            if (isOp("(") && (peek(1).kind == TK::Ident || peek(1).kind == TK::QIdent) &&
                (isOp(",", 2) || isOp(")", 2)))
                s->cols = columnList();
            if (acceptKw("AS")) {
                s->query = query();
                return s;
            }
            if (!s->cols.empty()) raise(905, "missing keyword");
            expectOp("(");
            do {
                if (acceptKw("CONSTRAINT")) {
                    std::string n = ident();
                    if (!tableConstraint(*s, n)) raise(902, "invalid datatype");
                } else if (!tableConstraint(*s, "")) {
                    columnDef(*s);
                }
            } while (acceptOp(","));
            expectOp(")");
        } else if (acceptKw("SEQUENCE")) {
            s->k = SK::CreateSequence;
            s->name = dottedName();
            while (peek().kind == TK::Ident) {
                if (acceptKw("START")) {
                    expectKw("WITH");
                    s->start = seqLiteral();
                    s->hasStart = true;
                } else if (acceptKw("INCREMENT")) {
                    expectKw("BY");
                    s->increment = seqLiteral();
                    if (s->increment == 0) raise(4002, "INCREMENT must be a non-zero integer");
                } else if (acceptKw("MINVALUE")) {
                    s->minValue = seqLiteral();
                    s->hasMin = true;
                } else if (acceptKw("MAXVALUE")) {
                    s->maxValue = seqLiteral();
                    s->hasMax = true;
                } else if (acceptKw("CACHE")) {
                    int n = intLiteral();
                    if (n < 2) raise(4010, "the number of values to CACHE must be greater than 1");
                    s->cache = n;
                } else if (acceptKw("NOCACHE")) {
                    s->cache = 1;
                } else if (!sequenceOption(*s)) {
                    raise(933, "SQL command not properly ended");
                }
            }
        } else if (acceptKw("VIEW")) {
            if (s->unique) raise(922, "missing or invalid option");
            s->k = SK::CreateView;
            s->name = dottedName();
            if (isOp("(")) s->cols = columnList();
            expectKw("AS");
            size_t start = peek().pos;
            s->query = query();
            if (acceptKw("WITH")) {
                expectKw("CHECK");
                expectKw("OPTION");
            }
            s->viewText = sql_.substr(start, prevEnd() - start);  // WITH CHECK OPTION included
        } else if (acceptKw("INDEX")) {
            if (s->orReplace) raise(922, "missing or invalid option");
            s->k = SK::CreateIndex;
            s->name = dottedName();
            expectKw("ON");
            s->onTable = dottedName();
            expectOp("(");
            do {
                s->cols.push_back(ident());
                if (!acceptKw("ASC")) acceptKw("DESC");
            } while (acceptOp(","));
            expectOp(")");
        } else {
            raise(901, "invalid CREATE command");
        }
        return s;
    }
    StmtP dropStmt(size_t pos) {
        auto s = std::make_unique<Stmt>();
        s->k = SK::Drop;
        s->pos = pos;
        if (acceptKw("TABLE")) s->objectKind = "TABLE";
        else if (acceptKw("VIEW")) s->objectKind = "VIEW";
        else if (acceptKw("SEQUENCE")) s->objectKind = "SEQUENCE";
        else if (acceptKw("INDEX")) s->objectKind = "INDEX";
        else raise(950, "invalid DROP option");
        s->name = dottedName();
        if (s->objectKind == "TABLE") {
            if (acceptKw("CASCADE")) {
                expectKw("CONSTRAINTS");
                s->cascade = true;
            }
            acceptKw("PURGE");
        }
        return s;
    }
    // The options CREATE and ALTER SEQUENCE share past START, INCREMENT, MINVALUE, MAXVALUE, CACHE.
    bool sequenceOption(Stmt& s) {
        if (isKw("CYCLE") || isKw("NOCYCLE")) {
            s.cycle = next().text == "CYCLE";
            s.hasCycle = true;
        } else if (acceptKw("NOMINVALUE")) {
            s.noMin = true;
        } else if (acceptKw("NOMAXVALUE")) {
            s.noMax = true;
        } else if (!acceptKw("ORDER") && !acceptKw("NOORDER")) {
            return false;
        }
        return true;
    }
    StmtP alterSequenceStmt(size_t pos) {
        auto s = std::make_unique<Stmt>();
        s->k = SK::AlterSequence;
        s->pos = pos;
        s->name = dottedName();
        if (peek().kind != TK::Ident) raise(2286, "no options specified for ALTER SEQUENCE");
        while (peek().kind == TK::Ident) {
            if (acceptKw("START")) {
                raise(2283, "cannot alter starting sequence number");
            } else if (acceptKw("INCREMENT")) {
                expectKw("BY");
                s->increment = seqLiteral();
                s->hasIncrement = true;
                if (s->increment == 0) raise(4002, "INCREMENT must be a non-zero integer");
            } else if (acceptKw("MINVALUE")) {
                s->minValue = seqLiteral();
                s->hasMin = true;
            } else if (acceptKw("MAXVALUE")) {
                s->maxValue = seqLiteral();
                s->hasMax = true;
            } else if (acceptKw("CACHE")) {
                int n = intLiteral();
                if (n < 2) raise(4010, "the number of values to CACHE must be greater than 1");
                s->cache = n;
                s->hasCache = true;
            } else if (acceptKw("NOCACHE")) {
                s->cache = 1;
                s->hasCache = true;
            } else if (!sequenceOption(*s)) {
                raise(933, "SQL command not properly ended");
            }
        }
        return s;
    }
    // ALTER TABLE name ADD | MODIFY | DROP | RENAME ...
    StmtP alterTableStmt(size_t pos) {
        auto s = std::make_unique<Stmt>();
        s->k = SK::AlterTable;
        s->pos = pos;
        s->name = dottedName();
        auto constraintOrColumns = [&](bool modify) {
            const bool parenthesized = acceptOp("(");
            do {
                std::string name;
                if (acceptKw("CONSTRAINT")) {
                    name = ident();
                    if (!tableConstraint(*s, name)) raise(1735, "invalid ALTER TABLE option");
                } else if (modify || !tableConstraint(*s, "")) {
                    columnDef(*s, modify);
                }
            } while (parenthesized && acceptOp(","));
            if (parenthesized) expectOp(")");
        };
        if (acceptKw("ADD")) {
            s->action = "ADD";
            constraintOrColumns(false);
        } else if (acceptKw("MODIFY")) {
            s->action = "MODIFY";
            constraintOrColumns(true);
            if (!s->constraints.empty()) raise(1735, "invalid ALTER TABLE option");
        } else if (acceptKw("DROP")) {
            if (acceptKw("CONSTRAINT")) {
                s->action = "DROP CONSTRAINT";
                s->param = ident();
            } else if (acceptKw("PRIMARY")) {
                expectKw("KEY");
                s->action = "DROP CONSTRAINT";
                s->param = "PRIMARY KEY";
            } else if (acceptKw("UNIQUE")) {
                s->action = "DROP CONSTRAINT";
                s->param = "UNIQUE";
                s->cols = columnList();
            } else {
                s->action = "DROP COLUMN";
                if (acceptKw("COLUMN")) s->cols.push_back(ident());
                else if (isOp("(")) s->cols = columnList();
                else raise(905, "missing keyword");
            }
            if (acceptKw("CASCADE")) {
                if (s->action == "DROP COLUMN") expectKw("CONSTRAINTS");
                s->cascade = true;
            }
        } else if (acceptKw("RENAME")) {
            if (acceptKw("COLUMN")) {
                s->action = "RENAME COLUMN";
                s->param = ident();
                expectKw("TO", 905, "missing keyword");
                s->value = ident();
            } else if (acceptKw("TO")) {
                s->action = "RENAME TO";
                s->value = ident();
            } else {
                raise(14155, "missing PARTITION or SUBPARTITION keyword");
            }
        } else {
            raise(1735, "invalid ALTER TABLE option");
        }
        return s;
    }
    // TRUNCATE TABLE name [DROP | REUSE STORAGE]; RENAME old TO new; COMMENT ON TABLE | COLUMN ... IS 'text'
    StmtP otherDdlStmt(const std::string& verb, size_t pos) {
        auto s = std::make_unique<Stmt>();
        s->pos = pos;
        if (verb == "TRUNCATE") {
            s->k = SK::Truncate;
            expectKw("TABLE", 3290, "invalid truncate command - missing CLUSTER or TABLE keyword");
            s->name = dottedName();
            if (acceptKw("DROP") || acceptKw("REUSE")) expectKw("STORAGE");
        } else if (verb == "RENAME") {
            s->k = SK::AlterTable;
            s->action = "RENAME TO";
            s->name = {ident()};
            expectKw("TO", 905, "missing keyword");
            s->value = ident();
        } else {
            s->k = SK::Comment;
            expectKw("ON", 905, "missing keyword");
            if (acceptKw("COLUMN")) {
                s->name = dottedName();
                if (s->name.size() < 2) raise(905, "missing keyword");
                s->cols = {s->name.back()};
                s->name.pop_back();
            } else if (!acceptKw("TABLE")) {
                raise(905, "missing keyword");
            } else {
                s->name = dottedName();
            }
            expectKw("IS", 905, "missing keyword");
            if (peek().kind != TK::String) raise(1780, "string literal required");
            s->value = next().text;
        }
        return s;
    }

    StmtP sqlStatement(bool inBlock) {
        const Token& t = peek();
        size_t pos = t.pos;
        if (isKw("SELECT") || isKw("WITH") || isOp("(")) {
            auto s = std::make_unique<Stmt>();
            s->k = SK::Select;
            s->pos = pos;
            s->query = query();
            return s;
        }
        if (t.kind == TK::Ident) {
            if (t.text == "INSERT") return next(), insertStmt(pos);
            if (t.text == "UPDATE") return next(), updateStmt(pos);
            if (t.text == "DELETE") return next(), deleteStmt(pos);
            if (t.text == "MERGE") return next(), mergeStmt(pos);
            if (t.text == "COMMIT" || t.text == "ROLLBACK") {
                auto s = std::make_unique<Stmt>();
                s->k = t.text == "COMMIT" ? SK::Commit : SK::Rollback;
                s->pos = pos;
                next();
                acceptKw("WORK");
                if (s->k == SK::Rollback && acceptKw("TO")) {
                    s->k = SK::RollbackTo;
                    acceptKw("SAVEPOINT");
                    s->param = ident();
                }
                return s;
            }
            if (t.text == "SAVEPOINT") {
                auto s = std::make_unique<Stmt>();
                s->k = SK::Savepoint;
                s->pos = pos;
                next();
                s->param = ident();
                return s;
            }
            if (!inBlock) {
                if (t.text == "CREATE") return next(), createStmt(pos);
                if (t.text == "DROP") return next(), dropStmt(pos);
                if (t.text == "ALTER" && isKw("TABLE", 1)) return next(), next(), alterTableStmt(pos);
                if (t.text == "ALTER" && isKw("SEQUENCE", 1)) return next(), next(), alterSequenceStmt(pos);
                if (t.text == "TRUNCATE" || t.text == "COMMENT" || (t.text == "RENAME" && peek(1).kind != TK::Op))
                    return next(), otherDdlStmt(t.text, pos);
            }
        }
        return nullptr;
    }

    [[noreturn]] void plsError(size_t pos, const std::string& what) {
        int line, col;
        lineCol(sql_, pos, line, col);
        throw OraError(6550,
                       "ORA-06550: line " + std::to_string(line) + ", column " + std::to_string(col) + ":\n" + what);
    }
    std::string symbolAt(const Token& t) {
        if (t.kind == TK::End) return "end-of-file";
        if (t.kind == TK::String) return "'" + t.text + "'";
        return sql_.substr(t.pos, t.len);
    }

    StmtP block(size_t pos) {
        auto b = std::make_unique<Stmt>();
        b->k = SK::Block;
        b->pos = pos;
        while (true) {
            const Token& t = peek();
            if (isKw("END")) {
                next();
                if (peek().kind == TK::Ident && !isKw("END")) next();  // END label
                if (!acceptOp(";"))
                    plsError(peek().pos, "PLS-00103: Encountered the symbol \"" + symbolAt(peek()) +
                                             "\" when expecting one of the following:\n\n   ;");
                if (peek().kind != TK::End)
                    plsError(peek().pos, "PLS-00103: Encountered the symbol \"" + symbolAt(peek()) + "\"");
                return b;
            }
            if (t.kind == TK::End)
                plsError(
                    t.pos,
                    "PLS-00103: Encountered the symbol \"end-of-file\" when expecting one of the following:\n\n"
                    "   begin case declare end exception exit for goto if loop mod\n   null pragma raise return select "
                    "update while with\n   <an identifier> <a double-quoted delimited-identifier>");
            StmtP s;
            size_t spos = t.pos;
            if (isKw("NULL")) {
                next();
                s = std::make_unique<Stmt>();
                s->k = SK::Null;
                s->pos = spos;
            } else if (isKw("SELECT") || isKw("INSERT") || isKw("UPDATE") || isKw("DELETE") || isKw("COMMIT") ||
                       isKw("ROLLBACK") || isKw("MERGE") || isKw("SAVEPOINT")) {
                try {
                    s = sqlStatement(true);
                } catch (const OraError& e) {
                    int line, col;
                    lineCol(sql_, peek().pos, line, col);
                    int l2, c2;
                    lineCol(sql_, spos, l2, c2);
                    if (e.code() == 6550) {
                        plsError(spos, "PLS-00428: an INTO clause is expected in this SELECT statement");
                    }
                    throw OraError(6550, "ORA-06550: line " + std::to_string(line) + ", column " + std::to_string(col) +
                                             ":\nPL/SQL: " + e.what() + "\nORA-06550: line " + std::to_string(l2) +
                                             ", column " + std::to_string(c2) + ":\nPL/SQL: SQL Statement ignored");
                }
                if (s->k == SK::Select)
                    plsError(spos, "PLS-00428: an INTO clause is expected in this SELECT statement");
            } else if (t.kind == TK::Ident || t.kind == TK::QIdent) {
                if (t.kind == TK::Ident && reserved().count(t.text))
                    plsError(t.pos, "PLS-00103: Encountered the symbol \"" + symbolAt(t) + "\"");
                s = std::make_unique<Stmt>();
                s->k = SK::Call;
                s->pos = spos;
                s->name = {next().text};
                while (isOp(".")) {
                    next();
                    if (peek().kind != TK::Ident && peek().kind != TK::QIdent)
                        plsError(peek().pos, "PLS-00103: Encountered the symbol \"" + symbolAt(peek()) + "\"");
                    s->name.push_back(next().text);
                }
                if (acceptOp("(")) {
                    s->hasArgs = true;
                    if (!isOp(")")) {
                        try {
                            do s->values.push_back(expr());
                            while (acceptOp(","));
                        } catch (const OraError&) {
                            plsError(peek().pos, "PLS-00103: Encountered the symbol \"" + symbolAt(peek()) + "\"");
                        }
                    }
                    if (!acceptOp(")"))
                        plsError(peek().pos, "PLS-00103: Encountered the symbol \"" + symbolAt(peek()) +
                                                 "\" when expecting one of the following:\n\n   ) ,");
                }
            } else {
                plsError(t.pos, "PLS-00103: Encountered the symbol \"" + symbolAt(t) + "\"");
            }
            if (!isOp(";"))
                plsError(peek().pos, "PLS-00103: Encountered the symbol \"" + symbolAt(peek()) +
                                         "\" when expecting one of the following:\n\n   ;");
            s->textEnd = peek().pos;
            next();
            b->body.push_back(std::move(s));
        }
    }

public:
    StmtP top() {
        const Token& t = peek();
        size_t pos = t.pos;
        if (isKw("BEGIN")) {
            next();
            return block(pos);
        }
        if (isKw("DECLARE")) plsError(pos, "PLS-00103: declarations are not supported by this server");
        if (isKw("SET") && isKw("ROLE", 1)) {
            next(), next();
            auto s = std::make_unique<Stmt>();
            s->k = SK::SetRole;
            s->pos = pos;
            s->role = ident(1919, "role does not exist");
            if (acceptKw("IDENTIFIED")) {
                expectKw("BY");
                const Token& pw = peek();
                if (pw.kind != TK::Ident && pw.kind != TK::QIdent && pw.kind != TK::Number)
                    raise(988, "missing or invalid password(s)");
                if (pw.kind == TK::QIdent) {
                    s->password = pw.text;
                    next();
                } else {
                    // Written unquoted, as one word that may begin with a digit ("1ABC" tokenizes as a
                    // number and a name): the word as typed, letters as they stand.
                    size_t end = passwordEnd(sql_, pw.pos);
                    s->password = sql_.substr(pw.pos, end - pw.pos);
                    while (peek().kind != TK::End && peek().pos < end) next();
                }
            }
            expectEnd();
            return s;
        }
        if (isKw("ALTER") && isKw("SESSION", 1)) {
            next(), next();
            expectKw("SET", 922, "missing or invalid option");
            auto s = std::make_unique<Stmt>();
            s->k = SK::AlterSession;
            s->pos = pos;
            s->param = ident(922, "missing or invalid option");
            expectOp("=");
            const Token& v = peek();
            if (v.kind != TK::String && v.kind != TK::Ident && v.kind != TK::Number)
                raise(922, "missing or invalid option");
            s->value = next().text;
            while (peek().kind == TK::Ident) {  // SET a = x b = y: each in turn
                std::string param = ident(922, "missing or invalid option");
                if (!acceptOp("=")) raise(922, "missing or invalid option");
                const Token& w = peek();
                if (w.kind != TK::String && w.kind != TK::Ident && w.kind != TK::Number)
                    raise(922, "missing or invalid option");
                s->moreSettings.emplace_back(std::move(param), next().text);
            }
            expectEnd();
            return s;
        }
        StmtP s = sqlStatement(false);
        if (!s) raise(900, "invalid SQL statement");
        expectEnd();
        return s;
    }
};

}  // namespace

StmtP parseStatement(const std::string& sql) {
    Parser p(sql);
    return p.top();
}

QueryP parseViewQuery(const std::string& text, bool& checkOption) {
    Parser p(text);
    QueryP q = p.viewQuery(checkOption);
    p.expectEnd();
    return q;
}

ExprP parseCondition(const std::string& text) {
    Parser p(text);
    ExprP e = p.condition();
    p.expectEnd();
    return e;
}

ExprP parseExpression(const std::string& text) {
    Parser p(text);
    ExprP e = p.expression();
    p.expectEnd();
    return e;
}

}  // namespace bde
