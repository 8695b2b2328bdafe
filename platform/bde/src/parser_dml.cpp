/*
** parser_dml: INSERT (and INSERT ALL | FIRST), UPDATE, DELETE and MERGE. Part of the parser
** (parser.h).
*/
#include "parser.h"

namespace bde {
namespace parser {

// ALL and FIRST are checked before INTO is required, so INSERT ALL and INSERT FIRST go to
// multiInsert. Every other INSERT must continue with INTO, a target, an optional alias and an
// optional column list, and then one VALUES row or a query.
StmtP Parser::insertStmt(size_t pos) {
    if (isKw("ALL") || isKw("FIRST")) return multiInsert(pos);
    auto s = std::make_unique<Stmt>();
    s->k = SK::Insert;
    s->pos = pos;
    expectKw("INTO");
    dmlTarget(*s);
    if (canAlias()) s->alias = next().text;
    // A parenthesis opens a column list only when the token after it is not SELECT or WITH; in
    // INSERT INTO t (SELECT ...) the parenthesis is left for the query branch below.
    if (isOp("(") && !isKw("SELECT", 1) && !isKw("WITH", 1)) {
        next();
        do s->cols.push_back(ident());
        while (acceptOp(","));
        expectOp(")");
    }
    // Only one row of VALUES is read. Without VALUES, the source must begin with SELECT, WITH or a
    // parenthesis, otherwise error 926 is raised.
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

// The target is an inline view only when queryAhead(1) finds a query after the parenthesis; the
// view goes to targetQuery and name is not set. Otherwise the target is a dotted name.
void Parser::dmlTarget(Stmt& s) {
    if (isOp("(") && queryAhead(1)) {
        next();
        s.targetQuery = query();
        expectOp(")");
        return;
    }
    s.name = dottedName();
}

// The current token is ALL or FIRST, and consuming it sets first. FIRST without a WHEN list raises
// 905, while ALL may take either an unconditional INTO list or WHEN branches.
StmtP Parser::multiInsert(size_t pos) {
    auto s = std::make_unique<Stmt>();
    s->k = SK::MultiInsert;
    s->pos = pos;
    s->first = next().text == "FIRST";
    const bool conditional = isKw("WHEN");
    if (s->first && !conditional) raise(905, "missing keyword");
    // Reads one or more INTO clauses and tags each with the index of its WHEN in s->whens, or with
    // -1, where isElse tells the ELSE branch from the unconditional list. A branch with no INTO
    // raises 905.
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
            // The condition was just pushed, so the index is its position: the first WHEN gives 0,
            // the second gives 1.
            intos(int(s->whens.size()) - 1, false);
        }
        if (acceptKw("ELSE")) intos(-1, true);
    }
    // The source query is required in every form and comes after all INTO clauses.
    if (!(isKw("SELECT") || isKw("WITH") || isOp("("))) raise(928, "missing SELECT keyword");
    s->query = query();
    return s;
}

StmtP Parser::mergeStmt(size_t pos) {
    auto s = std::make_unique<Stmt>();
    s->k = SK::Merge;
    s->pos = pos;
    s->merge = std::make_unique<MergeClauses>();
    MergeClauses& m = *s->merge;
    expectKw("INTO");
    s->name = dottedName();
    // USING is kept from being taken as the target's alias when none is written.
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
        // WHEN MATCHED gives true and WHEN NOT MATCHED gives false, and either branch may come
        // first.
        const bool matched = !acceptKw("NOT");
        expectKw("MATCHED");
        expectKw("THEN");
        if (matched) {
            // Each branch may appear once; a second one raises 905.
            if (m.update) raise(905, "missing keyword");
            m.update = true;
            expectKw("UPDATE");
            expectKw("SET", 971, "missing SET keyword");
            do {
                // A qualified name such as t.c keeps only its last part, so the set stores c.
                std::vector<std::string> col = {ident()};
                while (acceptOp(".")) col.push_back(ident());
                expectOp("=");
                m.sets.emplace_back(col.back(), expr());
            } while (acceptOp(","));
            if (acceptKw("WHERE")) m.updateWhere = condition();
            // DELETE WHERE is read only inside the matched branch, after its SET list and optional
            // WHERE.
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
    // A MERGE with no WHEN branch raises 905.
    if (!m.update && !m.insert) raise(905, "missing keyword");
    return s;
}

StmtP Parser::updateStmt(size_t pos) {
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
        // A parenthesized column list is assigned from a subquery in parentheses. Because continue
        // in a do-while still tests the comma, further assignments may follow.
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
        // SET c = DEFAULT is stored with a null expression.
        s->sets.emplace_back(std::move(col), acceptKw("DEFAULT") ? nullptr : expr());
    } while (acceptOp(","));
    if (acceptKw("WHERE")) s->where = condition();
    return s;
}

StmtP Parser::deleteStmt(size_t pos) {
    auto s = std::make_unique<Stmt>();
    s->k = SK::Delete;
    s->pos = pos;
    // FROM is optional, so DELETE t and DELETE FROM t build the same statement.
    acceptKw("FROM");
    dmlTarget(*s);
    if (canAlias()) s->alias = next().text;
    if (acceptKw("WHERE")) s->where = condition();
    return s;
}

}  // namespace parser
}  // namespace bde
