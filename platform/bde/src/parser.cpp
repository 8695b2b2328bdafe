/*
** parser: the tokenizer and the entry of the recursive-descent parser of the Oracle dialect,
** whose methods (parser.h) are defined by clause in parser_expressions, parser_queries,
** parser_dml, parser_ddl and parser_blocks. Comments are
** stepped over wherever they stand, also glued to keywords as in the company list's
** "SELECT/" "*PRG# 8630*" "/ * FROM(";
** comments, literals and quoted names are cut by the run-time library's SQL scanner
** (rtl/SqlScanner.h: "--" ends with its line). Syntax errors come back in Oracle's form:
** ORA-00936 for a missing expression, ORA-00933 for text after a complete statement, PLS-00103 inside blocks.
*/
#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string_view>

#include "oratext.h"
#include "parser.h"
#include "rtl/SqlScanner.h"

namespace bde {

std::string upperIdent(std::string_view s) { return utf8Upper(s); }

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
            t.text = upperIdent(std::string_view(s).substr(i, j - i));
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

namespace parser {

namespace {

// A word with its length, in place: no address for the loader to relocate, no length to count.
struct ReservedWord {
    char Text[11];
    unsigned char Size;
    constexpr std::string_view View() const { return {Text, Size}; }
};

template <std::size_t N>
consteval std::array<ReservedWord, N> Words(const char* const (&list)[N]) {
    std::array<ReservedWord, N> words{};
    for (std::size_t k = 0; k < N; ++k) {
        const std::string_view w = list[k];
        if (w.size() >= sizeof words[k].Text) throw "a reserved word longer than its slot";
        for (std::size_t i = 0; i < w.size(); ++i) words[k].Text[i] = w[i];
        words[k].Size = static_cast<unsigned char>(w.size());
        if (k > 0 && !(words[k - 1].View() < words[k].View())) throw "the reserved words are kept in byte order";
    }
    return words;
}

// In byte order, for a binary search.
constexpr auto kReserved =
    Words({"ACCESS",     "ADD",        "ALL",        "ALTER",   "AND",        "ANY",        "AS",        "ASC",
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
           "VARCHAR2",   "VIEW",       "WHENEVER",   "WHERE",   "WITH"});

}  // namespace

std::size_t ReservedWords::count(std::string_view w) const {
    const auto at = std::lower_bound(kReserved.begin(), kReserved.end(), w,
                                     [](const ReservedWord& r, std::string_view v) { return r.View() < v; });
    return at != kReserved.end() && at->View() == w ? 1 : 0;
}

const ReservedWords& reserved() {
    static constexpr ReservedWords r;
    return r;
}

// Reserved words that stand for values in an expression.
bool pseudoColumn(const std::string& w) {
    return w == "SYSDATE" || w == "USER" || w == "ROWID" || w == "ROWNUM" || w == "UID" || w == "LEVEL";
}

StmtP Parser::sqlStatement(bool inBlock) {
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

StmtP Parser::top() {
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

std::vector<std::string> Parser::params() const {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const Token& t : toks_)
        if (t.kind == TK::Param && seen.insert(t.text).second) names.push_back(t.text);
    return names;
}

}  // namespace parser

using parser::Parser;

StmtP parseStatement(const std::string& sql) {
    Parser p(sql);
    StmtP s = p.top();
    s->params = p.params();
    return s;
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
