/*
** sqlstatement: SqlStatement, the one owner of the SQLite statements the engine runs for itself
** (its dictionary, its sequence file, its checks of a file it opens). It prepares in its
** constructor and finalizes in its destructor; every prepare and every step is checked, and a
** failure leaves as an OraError with Oracle's text, never as a missing row. Which Oracle error a
** failure becomes is the statement's failure handler: by default raiseSqlite for the session's
** database and raiseSequenceFile for its sequence file. The statements translated from a
** caller's text are the plans' (execute.cpp), not these. Only the sources of platform/bde see it.
*/
#ifndef TAVRO_BDE_SRC_SQLSTATEMENT_H
#define TAVRO_BDE_SRC_SQLSTATEMENT_H

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

struct bde_conn;

namespace bde {

class SqlStatement {
public:
    // What a failure becomes: rc is SQLite's extended code, message sqlite3_errmsg of then.
    using FailureFn = void (*)(bde_conn* c, int rc, const std::string& message);

    // Prepares `sql` on `db` (the session's database or its sequence file); throws on failure.
    SqlStatement(bde_conn* c, sqlite3* db, std::string_view sql, FailureFn onFailure = nullptr);
    // Prepares `sql`, or leaves the statement empty (ok() false) when SQLite refuses it: for a
    // text that an older file may not know, tried before its older form.
    static SqlStatement tryPrepare(bde_conn* c, sqlite3* db, std::string_view sql);
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return st_ != nullptr; }

    SqlStatement& bind(int index, std::string_view text);  // copied
    SqlStatement& bind(int index, int64_t value);
    SqlStatement& bind(int index, int value) { return bind(index, int64_t(value)); }
    SqlStatement& bind(int index, bool value) { return bind(index, int64_t(value)); }
    SqlStatement& bindNull(int index);

    // The next row: true when there is one, false when the statement is done; throws on failure.
    bool step();
    // Runs a statement that returns no rows to its end; throws on failure.
    void run();
    // Ready to step again from the start (the bound values stay).
    void reset();

    int64_t int64(int column) const { return sqlite3_column_int64(st_, column); }
    int integer(int column) const { return sqlite3_column_int(st_, column); }
    bool isNull(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }
    std::string text(int column) const;  // "" for NULL

private:
    SqlStatement(bde_conn* c, sqlite3* db, FailureFn onFailure) : c_(c), db_(db), onFailure_(onFailure) {}
    [[noreturn]] void fail(int rc) const;
    int prepare(std::string_view sql);

    bde_conn* c_ = nullptr;
    sqlite3* db_ = nullptr;
    FailureFn onFailure_ = nullptr;  // null: by the database, as the constructor says
    sqlite3_stmt* st_ = nullptr;
};

}  // namespace bde

#endif  // TAVRO_BDE_SRC_SQLSTATEMENT_H
