/*
** parser_expressions: expressions and conditions: operators by precedence, predicates (IN,
** BETWEEN, LIKE, IS NULL, EXISTS), literals, CASE, the special forms of some functions (CAST,
** EXTRACT, TRIM, CHR ... USING, conversions with DEFAULT ... ON CONVERSION ERROR), calls with
** their analytic OVER clause. Nesting is limited here (Parser::Nest). Part of the parser (parser.h).
*/
#include "parser.h"

namespace bde {
namespace parser {

// Parses a full expression, then walks its AND, OR and NOT nodes with an explicit stack and
// requires every leaf to be a predicate. A predicate is a binary operator other than + - * / or
// ||, IN, BETWEEN, LIKE, IS NULL, EXISTS, or a one-part REGEXP_LIKE or LNNVL call. In a = 1 AND b
// the leaf b is a name, so error 920 is raised.
ExprP Parser::condition() {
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

// A query used as a value may carry ORDER BY only together with a limit; otherwise error 907 is
// raised.
QueryP Parser::valueQuery() {
    QueryP q = query();
    if (!q->orderBy.empty() && !q->limit) raise(907, "missing right parenthesis");
    return q;
}

// The Nest guard lives for the whole call. OR binds loosest and folds left, so a OR b OR c becomes
// OR(OR(a, b), c). The length counter is local to this chain and is passed to chain once per
// operator.
ExprP Parser::expr() {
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

// This is called for each OR operand, so AND binds tighter: a OR b AND c becomes OR(a, AND(b, c)).
ExprP Parser::andExpr() {
    ExprP a = notExpr();
    int length = 0;
    while (isKw("AND")) {
        next();
        chain(length);
        a = binary("AND", std::move(a), notExpr());
    }
    return a;
}

// NOT recurses on itself with one Nest guard per NOT, so NOT NOT a nests two Unary nodes and each
// counts toward the depth limit.
ExprP Parser::notExpr() {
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

ExprP Parser::predicate() {
    // EXISTS takes a parenthesized subquery, which is kept in sub.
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
        // A following ANY, SOME or ALL turns the comparison into an In node with the operator in
        // s. Only ALL keeps its word, and SOME is stored as ANY.
        if (isKw("ANY") || isKw("SOME") || isKw("ALL")) {
            auto e = make(EK::In, a->pos);
            e->s = op;
            e->quantifier = next().text == "ALL" ? "ALL" : "ANY";
            e->args.push_back(std::move(a));
            inOperand(*e, list);
            return e;
        }
        // A single value is compared with one additive operand, so in a = b + 1 the whole sum is
        // the right side.
        if (!list) return binary(op.c_str(), std::move(a), additive());
        // A list compared without a quantifier needs a parenthesized subquery: (a, b) = (SELECT x,
        // y FROM t) is accepted, while (a, b) = (1, 2) raises 920.
        if (!(isOp("(") && queryAhead(1))) raise(920, "invalid relational operator");
        auto sub = make(EK::Subq, next().pos);
        sub->sub = valueQuery();
        expectOp(")");
        sub->end = prevEnd();
        return binary(op.c_str(), std::move(a), std::move(sub));
    }
    bool neg = false;
    // NOT is consumed here only when IN, BETWEEN or LIKE follows, and it becomes that node's
    // negated flag.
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
    // A list on the left may only be followed by a comparison or IN. NOT, BETWEEN, LIKE or IS
    // raise 920, and anything else raises 907.
    if (list) {
        if (neg || isKw("BETWEEN") || isKw("LIKE") || isKw("IS")) raise(920, "invalid relational operator");
        raise(907, "missing right parenthesis");  // a list where one value stands
    }
    // Both bounds are parsed at additive level, which stops before AND. In a BETWEEN 1 AND 2 AND b
    // = 3, the first AND belongs to BETWEEN and the second is left to andExpr. args holds the
    // value, the low bound and the high bound.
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
    // args holds the value, the pattern and, after ESCAPE, the escape expression.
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
    // Only NULL may follow IS or IS NOT; anything else raises 908.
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

// The left operand is already args[0]. The parentheses hold a subquery in sub when queryAhead
// holds and operandAhead does not; otherwise a comma list is appended to args. With a list on the
// left, each item must be a parenthesized non-query list, as in (a, b) IN ((1, 2), (3, 4)), and a
// bare value raises 920.
void Parser::inOperand(Expr& e, bool list) {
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

// Scans from the current parenthesis and counts depth; a comma at depth 1 before the matching
// close means a list. (a, b) gives true. (f(b, c)) gives false, because its comma sits at depth 2
// and the close back to depth 0 comes first. End of input also gives false.
bool Parser::listAhead() const {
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

// Consumes the opening parenthesis, whose position starts the node, and reads comma-separated
// expressions up to the close.
ExprP Parser::exprList() {
    Nest nest(depth_);
    auto e = make(EK::List, next().pos);
    do e->args.push_back(expr());
    while (acceptOp(","));
    expectOp(")");
    e->parens = true;
    e->end = prevEnd();
    return e;
}

// +, - and || share one level and fold left, so a - b || c becomes ||(-(a, b), c).
ExprP Parser::additive() {
    ExprP a = multiplicative();
    int length = 0;
    while (isOp("+") || isOp("-") || isOp("||")) {
        std::string op = next().text;
        chain(length);
        a = binary(op.c_str(), std::move(a), multiplicative());
    }
    return a;
}

// Operands come from unary, so in -a * b the sign applies to a before the product.
ExprP Parser::multiplicative() {
    ExprP a = unary();
    int length = 0;
    while (isOp("*") || isOp("/")) {
        std::string op = next().text;
        chain(length);
        a = binary(op.c_str(), std::move(a), unary());
    }
    return a;
}

ExprP Parser::unary() {
    // CONNECT_BY_ROOT is an operator before an operand, otherwise a name
    const Token& operand = peek(1);
    // CONNECT_BY_ROOT is an operator only when the next token can start an operand: a parenthesis,
    // quoted identifier, number, string, parameter, or an identifier that is not reserved or is a
    // pseudo-column.
    const bool root = isKw("CONNECT_BY_ROOT") &&
                      (isOp("(", 1) || operand.kind == TK::QIdent || operand.kind == TK::Number ||
                       operand.kind == TK::String || operand.kind == TK::Param ||
                       (operand.kind == TK::Ident && (!reserved().count(operand.text) || pseudoColumn(operand.text))));
    // Signs, PRIOR and CONNECT_BY_ROOT recurse into unary, so - - a nests two Unary nodes, each
    // under its own Nest guard.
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

ExprP Parser::primary() {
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
            // A string token with empty text yields a Null node instead of Str.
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
            // A parenthesis holds a subquery under the same queryAhead and operandAhead test used
            // in inOperand. Otherwise the inner expression is returned with parens set and its
            // span widened to cover the parentheses.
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
            // No other operator can begin an operand.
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
            // Reserved words other than pseudo-columns cannot be names; the remaining identifiers,
            // and quoted identifiers, are read as names or calls.
            if (reserved().count(t.text) && !pseudoColumn(t.text)) raise(936, "missing expression");
            [[fallthrough]];
        case TK::QIdent: return nameOrCall();
    }
    raise(936, "missing expression");
}

// Returns null when no special form matches, so primary falls back to nameOrCall. N is a national
// prefix only when the string starts right after it. DATE and TIMESTAMP literals are both built
// with parts DATE and the keyword in s. EXTRACT, CAST, TRIM and CHR need a following parenthesis,
// so without one they stay names.
ExprP Parser::specialForm() {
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

ExprP Parser::extractForm() {
    auto e = make(EK::Func, next().pos);
    e->parts = {"EXTRACT"};
    next();  // (
    static const std::set<std::string> fields = {"YEAR",          "MONTH",           "DAY",
                                                 "HOUR",          "MINUTE",          "SECOND",
                                                 "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "TIMEZONE_REGION",
                                                 "TIMEZONE_ABBR"};
    // Only the listed fields are accepted; any other token raises 907.
    if (peek().kind != TK::Ident || !fields.count(peek().text)) raise(907, "missing right parenthesis");
    e->s = next().text;
    expectKw("FROM");
    e->args.push_back(expr());
    expectOp(")");
    e->end = prevEnd();
    return e;
}

// Called after the first argument of a call is parsed. TO_NUMBER and TO_DATE may take DEFAULT x ON
// CONVERSION ERROR, with x stored in onError. VALIDATE_CONVERSION takes AS and a type name kept in
// asType; its optional integer arguments are read but not stored.
void Parser::conversionForm(Expr& e) {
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

// Builds s from the leading field and an optional TO field, each with an optional precision, and
// only a SECOND field takes a second number. For DAY(2) TO SECOND(3) the lambda returns DAY(2) and
// then SECOND(3), so s becomes DAY(2) TO SECOND(3).
ExprP Parser::intervalLiteral() {
    auto e = make(EK::Func, next().pos);
    e->parts = {"INTERVAL"};
    e->args.push_back(primary());
    static const std::set<std::string> fields = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};
    auto field = [&] {
        if (peek().kind != TK::Ident || !fields.count(peek().text)) raise(30089, "missing or invalid <datetime field>");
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

// s holds the type name with its size, so CAST(x AS NUMBER(10, -2)) stores NUMBER(10,-2). Only the
// second number may carry a minus sign, and a number with a non-digit raises 2017. A CHAR or BYTE
// qualifier is accepted but left out, so VARCHAR2(20 CHAR) stores VARCHAR2(20).
ExprP Parser::castForm() {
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

ExprP Parser::chrForm() {
    auto e = make(EK::Func, next().pos);
    e->parts = {"CHR"};
    next();  // (
    e->args.push_back(expr());
    if (acceptKw("USING")) {
        // Only NCHAR_CS may follow USING, and it is kept in s.
        if (!isKw("NCHAR_CS")) raise(907, "missing right parenthesis");
        e->s = next().text;
    }
    while (acceptOp(",")) e->args.push_back(expr());  // a wrong count is the function's error
    expectOp(")");
    e->end = prevEnd();
    return e;
}

// args holds the source first and then the trim set if one is written. s holds the side, or BOTH
// when only a set is given, and is not set for TRIM(c). TRIM('x' FROM c) gives s BOTH and args c,
// 'x'.
ExprP Parser::trimForm() {
    auto e = make(EK::Func, next().pos);
    e->parts = {"TRIM"};
    next();  // (
    // LEADING, TRAILING and BOTH are the side unless they are a column's name
    const bool side =
        (isKw("LEADING") || isKw("TRAILING") || isKw("BOTH")) && (peek(1).kind != TK::Op || peek(1).text == "(");
    ExprP set;
    // A side keyword followed by any operator other than an opening parenthesis, as in
    // TRIM(leading), is read as a column, not a side.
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

// args holds the operand of a simple CASE first, then each WHEN item followed by its THEN result,
// then the ELSE result when hasElse is set. A CASE with no WHEN raises 905. WHEN items are
// compared values in a simple CASE, so they are expressions, while in a searched CASE they must be
// conditions.
ExprP Parser::caseExpr() {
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

ExprP Parser::nameOrCall() {
    size_t pos = peek().pos;
    std::vector<std::string> parts{next().text};
    // Dotted parts are collected only while an identifier or quoted identifier follows the dot.
    while (isOp(".") && (peek(1).kind == TK::Ident || peek(1).kind == TK::QIdent)) {
        next();
        parts.push_back(next().text);
    }
    // (+) after a name marks an outer-join column rather than a call.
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
            // Conversion and null-handling suffixes are tried only while exactly one argument has
            // been read, so they attach to the first argument.
            do {
                e->args.push_back(expr());
                if (e->args.size() == 1) conversionForm(*e);
                if (e->args.size() == 1) nullsClause(*e);
            } while (acceptOp(","));
        }
        std::shared_ptr<AggregateOrder> within;
        // ON OVERFLOW inside the call creates the AggregateOrder that a following WITHIN GROUP or
        // KEEP clause then fills in.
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
            // KEEP (DENSE_RANK FIRST or LAST ORDER BY ...) sets keep, sets last only for LAST, and
            // fills orderBy on the same AggregateOrder.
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
        // FROM FIRST or FROM LAST is taken only when OVER, IGNORE or RESPECT comes next, so a FROM
        // that starts a query clause after the call is left alone.
        if (isKw("FROM") && (isKw("FIRST", 1) || isKw("LAST", 1)) &&
            (isKw("OVER", 2) || isKw("IGNORE", 2) || isKw("RESPECT", 2))) {
            next();
            e->fromLast = next().text == "LAST";
        }
        // A null-handling clause after the parentheses is read only if none was given inside them.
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

// Entered with ON OVERFLOW next. ERROR returns an AggregateOrder with no fields set here. TRUNCATE
// sets truncate and takes an optional string indicator, and only WITHOUT COUNT changes withCount.
std::shared_ptr<AggregateOrder> Parser::overflowClause() {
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

void Parser::nullsClause(Expr& e) {
    if ((isKw("IGNORE") || isKw("RESPECT")) && isKw("NULLS", 1)) {
        e.nulls = next().text[0];
        next();
    }
}

// PARTITION BY and ORDER BY are both optional, and a ROWS or RANGE frame is read only after ORDER
// BY. A frame without BETWEEN has only a start, which may not be FOLLOWING or UNBOUNDED FOLLOWING
// (905).
std::shared_ptr<const Over> Parser::overClause() {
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
                if (o->frameStart.kind == FrameBound::Following || o->frameStart.kind == FrameBound::UnboundedFollowing)
                    raise(905, "missing keyword");
            }
        }
    }
    expectOp(")");
    return o;
}

// CURRENT ROW leaves the kind at FrameBound's default. An offset is parsed at additive level, so 1
// + 1 PRECEDING stops at PRECEDING. A bound without PRECEDING or FOLLOWING raises 905.
FrameBound Parser::frameBound() {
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

}  // namespace parser
}  // namespace bde
