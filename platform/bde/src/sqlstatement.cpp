/*
** sqlstatement: the engine's own SQLite statements (sqlstatement.h).
*/
#include "sqlstatement.h"

#include <utility>

#include "engine.h"

namespace bde {

SqlStatement::SqlStatement(bde_conn* c, sqlite3* db, std::string_view sql, FailureFn onFailure)
    : c_(c), db_(db), onFailure_(onFailure) {
    if (int rc = prepare(sql); rc != SQLITE_OK) fail(rc);
}

SqlStatement SqlStatement::tryPrepare(bde_conn* c, sqlite3* db, std::string_view sql) {
    SqlStatement s(c, db, nullptr);
    if (s.prepare(sql) != SQLITE_OK) {
        sqlite3_finalize(s.st_);
        s.st_ = nullptr;
    }
    return s;
}

int SqlStatement::prepare(std::string_view sql) {
    return sqlite3_prepare_v3(db_, sql.data(), int(sql.size()), 0, &st_, nullptr);
}

SqlStatement::~SqlStatement() { sqlite3_finalize(st_); }

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : c_(other.c_), db_(other.db_), onFailure_(other.onFailure_), st_(std::exchange(other.st_, nullptr)) {}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(st_);
        c_ = other.c_;
        db_ = other.db_;
        onFailure_ = other.onFailure_;
        st_ = std::exchange(other.st_, nullptr);
    }
    return *this;
}

void SqlStatement::fail(int rc) const {
    const int ext = db_ ? sqlite3_extended_errcode(db_) : rc;
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    if (onFailure_) onFailure_(c_, ext, message);
    if (db_ && db_ == c_->seqdb) raiseSequenceFile(c_, ext);
    raiseSqlite(c_, ext, "", "", false);
}

SqlStatement& SqlStatement::bind(int index, std::string_view text) {
    if (int rc = sqlite3_bind_text(st_, index, text.data(), int(text.size()), SQLITE_TRANSIENT); rc != SQLITE_OK)
        fail(rc);
    return *this;
}

SqlStatement& SqlStatement::bind(int index, int64_t value) {
    if (int rc = sqlite3_bind_int64(st_, index, value); rc != SQLITE_OK) fail(rc);
    return *this;
}

SqlStatement& SqlStatement::bindNull(int index) {
    if (int rc = sqlite3_bind_null(st_, index); rc != SQLITE_OK) fail(rc);
    return *this;
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(rc);
}

void SqlStatement::run() {
    while (step()) {}
}

void SqlStatement::reset() { sqlite3_reset(st_); }

std::string SqlStatement::text(int column) const {
    const unsigned char* t = sqlite3_column_text(st_, column);
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st_, column))) : std::string();
}

}  // namespace bde
