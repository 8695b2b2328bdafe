/*
** parser_queries: queries: WITH and its recursive query names, query blocks with their FROM
** items, ANSI joins, PIVOT and UNPIVOT, GROUP BY with ROLLUP, CUBE and GROUPING SETS, hierarchical
** clauses, set operations, ORDER BY and the row-limiting clause. Part of the parser (parser.h).
*/
#include "parser.h"

namespace bde {
namespace parser {

QueryP Parser::viewQuery(bool& checkOption) {
    QueryP q = query();
    checkOption = acceptKw("WITH");
    if (checkOption) {
        expectKw("CHECK");
        expectKw("OPTION");
    }
    return q;
}

Parser::GroupingSets Parser::crossSets(const GroupingSets& a, const GroupingSets& b) {
    GroupingSets out;
    for (const auto& x : a)
        for (const auto& y : b) {
            out.push_back(x);
            out.back().insert(out.back().end(), y.begin(), y.end());
        }
    return out;
}

void Parser::groupByClause(Query& q) {
    bool extended = false;
    GroupingSets sets{{}};
    do {
        sets = crossSets(sets, groupingElement(q, extended, true));
        if (sets.size() > 500) raise(1467, "sort key too long");  // more sets than a query may join
    } while (acceptOp(","));
    if (extended) q.groupingSets = std::move(sets);
}

std::vector<size_t> Parser::compositeColumns(Query& q, bool& extended) {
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

Parser::GroupingSets Parser::groupingElement(Query& q, bool& extended, bool top) {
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
                for (size_t i = 0; i < n; ++i) out.back().insert(out.back().end(), parts[i].begin(), parts[i].end());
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

QueryP Parser::query() {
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

std::unique_ptr<RowLimit> Parser::rowLimit() {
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

std::vector<WithItem> Parser::withClause() {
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

bool Parser::readsName(const std::vector<FromItem>& from, const std::string& name) {
    for (const FromItem& f : from)
        if ((!f.sub && f.name.size() == 1 && f.name[0] == name) || readsName(f.nested, name)) return true;
    return false;
}

void Parser::anchorFirst(Query& q, const std::string& name) {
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

void Parser::cycleClause(WithItem& w) {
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

std::string Parser::markValue() {
    if (peek().kind != TK::String || peek().text.size() != 1)
        raise(32047, "cycle mark value and non-cycle mark value must be one byte character string values");
    return next().text;
}

bool Parser::joinAhead() const {
    if (isKw("JOIN") || isKw("INNER") || isKw("CROSS") || isKw("NATURAL")) return true;
    return (isKw("LEFT") || isKw("RIGHT") || isKw("FULL")) && (isKw("JOIN", 1) || isKw("OUTER", 1));
}

void Parser::fromItem(Query& q, const std::string& join, bool chainStart) {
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

bool Parser::pivotAhead() const {
    if (isKw("PIVOT")) return isOp("(", 1) || (isKw("XML", 1) && isOp("(", 2));
    return isKw("UNPIVOT") && (isOp("(", 1) || ((isKw("INCLUDE", 1) || isKw("EXCLUDE", 1)) && isKw("NULLS", 2)));
}

std::vector<std::string> Parser::pivotColumns() {
    std::vector<std::string> cols;
    if (!acceptOp("(")) return {ident()};
    do cols.push_back(ident());
    while (acceptOp(","));
    expectOp(")");
    return cols;
}

std::shared_ptr<const Pivot> Parser::pivotClause() {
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

bool Parser::operandAhead() const {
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

bool Parser::queryAhead(size_t k) const {
    return isKw("SELECT", k) || isKw("WITH", k) || (isOp("(", k) && (isKw("SELECT", k + 1) || isKw("WITH", k + 1)));
}

void Parser::joinChain(Query& q) {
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

QueryP Parser::queryTerm() {
    if (isOp("(")) {
        next();
        QueryP q = query();
        expectOp(")");
        return q;
    }
    return queryBlock();
}

void Parser::orderBy(Query& q) {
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

void Parser::orderItems(std::vector<OrderItem>& items) {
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

QueryP Parser::queryBlock() {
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

void Parser::hierarchical(Query& q) {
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

}  // namespace parser
}  // namespace bde
