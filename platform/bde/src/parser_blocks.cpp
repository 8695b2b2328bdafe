/*
** parser_blocks: anonymous blocks (BEGIN ... END;): the statements they take, and their syntax
** errors as PL/SQL gives them (PLS-00103 within ORA-06550). Part of the parser (parser.h).
*/
#include "parser.h"

namespace bde {
namespace parser {

void Parser::plsError(size_t pos, const std::string& what) {
    int line, col;
    lineCol(sql_, pos, line, col);
    throw OraError(6550, "ORA-06550: line " + std::to_string(line) + ", column " + std::to_string(col) + ":\n" + what);
}

std::string Parser::symbolAt(const Token& t) {
    if (t.kind == TK::End) return "end-of-file";
    if (t.kind == TK::String) return "'" + t.text + "'";
    return sql_.substr(t.pos, t.len);
}

StmtP Parser::block(size_t pos) {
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
            if (s->k == SK::Select) plsError(spos, "PLS-00428: an INTO clause is expected in this SELECT statement");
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

}  // namespace parser
}  // namespace bde
