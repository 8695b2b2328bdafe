/*
** HostDatabase.cpp: the host's connection, the hand-over rows, the screen and the statements
** of a scenario.
*/
#include "HostDatabase.h"

#include <cmath>
#include <memory>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "tavrodb/tavrodb.h"

namespace host {

namespace {

struct StmtCloser {
    void operator()(bde_stmt* s) const { bde_finalize(s); }
};
using Stmt = std::unique_ptr<bde_stmt, StmtCloser>;

// dd/mm/yyyy hh:nn:ss of a date-time, to the nearest second, whatever the library's settings.
std::string DateTimeText(double value) {
    return FormatDateTime("dd/mm/yyyy hh:nn:ss", std::round(value * 86400.0) / 86400.0,
                          TFormatSettings{});
}

std::string Cell(bde_stmt* st, int col) {
    if (bde_column_is_null(st, col)) return "null";
    switch (bde_column_type(st, col)) {
        case BDE_COL_DATETIME: return DateTimeText(bde_column_datetime(st, col));
        case BDE_COL_BLOB: {
            int size = 0;
            bde_column_blob(st, col, &size);
            return "(BLOB, " + std::to_string(size) + " bytes)";
        }
        default: {
            const char* text = bde_column_text(st, col);
            return text ? text : "";
        }
    }
}

}  // namespace

HostDatabase::HostDatabase(const std::string& path, const std::string& user,
                           const std::string& settingsPath)
    : FPath(path), FUser(user) {
    tavrodb::SeedOptions options;
    options.settings_path = settingsPath;
    try {
        FConn = tavrodb::open_demo_database(path, user, options);
    } catch (const std::exception& e) {
        throw DatabaseError("cannot open the database " + path + ": " + e.what());
    }
    // A second session of the same user stands for another user of the database: what it sees
    // is what the host's session has committed.
    if (bde_open(FPath.c_str(), FUser.c_str(), nullptr, &FOther) != BDE_OK) {
        const std::string text = FOther && bde_errmsg(FOther) ? bde_errmsg(FOther) : "unknown error";
        if (FOther) bde_close(FOther);
        FOther = nullptr;
        bde_close(FConn);
        FConn = nullptr;
        throw DatabaseError("cannot open a second session on " + path + ": " + text);
    }
}

HostDatabase::~HostDatabase() {
    if (FOther) bde_close(FOther);
    if (FConn) bde_close(FConn);
}

void HostDatabase::Fail(bde_conn* conn, const std::string& what) {
    throw DatabaseError(what + ": " + (bde_errmsg(conn) ? bde_errmsg(conn) : "unknown error"));
}

void HostDatabase::Exec(bde_conn* conn, const std::string& sql) {
    if (bde_exec(conn, sql.c_str()) != BDE_OK) Fail(conn, sql);
}

void HostDatabase::WriteHandOver(const HandOver& handOver) {
    std::vector<std::pair<std::string, std::string>> rows = {{"SERVER NAME", FPath}, {"USER NAME", FUser}};
    if (handOver.Language) rows.emplace_back("LANGUAGE", std::to_string(*handOver.Language));
    if (handOver.DefaultCompany) rows.emplace_back("DEFAULT COMPANY", std::to_string(*handOver.DefaultCompany));

    Exec(FConn, "DELETE FROM TAVRO.TAVRO_SESSION WHERE NAME LIKE '*BDE*%'");
    bde_stmt* raw = nullptr;
    const char* insert = "INSERT INTO TAVRO.TAVRO_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:NAME, :C_VALUE, :N_VALUE)";
    if (bde_prepare(FConn, insert, &raw) != BDE_OK) Fail(FConn, "writing the hand-over rows");
    Stmt st(raw);
    long long n = 0;
    for (const auto& [name, value] : rows) {
        const std::string full = "*BDE*" + name;
        bde_bind_text(st.get(), 0, full.c_str());
        bde_bind_text(st.get(), 1, value.c_str());
        bde_bind_int64(st.get(), 2, ++n);
        if (bde_execute(st.get()) == BDE_ERROR) {
            bde_rollback(FConn);
            Fail(FConn, "writing the hand-over row " + full);
        }
    }
    if (bde_commit(FConn) != BDE_OK) Fail(FConn, "committing the hand-over rows");
}

void HostDatabase::SetScreen(const std::string& screen) {
    bde_stmt* raw = nullptr;
    if (bde_prepare(FConn, "BEGIN TAVRO.PKG_TAVRO.SET_TELA(:tela); END;", &raw) != BDE_OK)
        Fail(FConn, "naming the screen");
    Stmt st(raw);
    if (screen.empty()) bde_bind_null(st.get(), 0);
    else bde_bind_text(st.get(), 0, screen.c_str());
    if (bde_execute(st.get()) == BDE_ERROR) Fail(FConn, "naming the screen " + screen);
}

void HostDatabase::RunOn(bde_conn* conn, const std::string& sql, std::ostream& out,
                         const std::string& indent) {
    bde_stmt* raw = nullptr;
    if (bde_prepare_text(conn, sql.data(), static_cast<int64_t>(sql.size()), &raw) != BDE_OK) Fail(conn, "SQL");
    Stmt st(raw);
    int rc = bde_execute(st.get());
    if (rc == BDE_ERROR) Fail(conn, "SQL");
    const int cols = bde_column_count(st.get());
    if (cols == 0) {
        const long long n = bde_rows_affected(st.get());
        out << indent << n << (n == 1 ? " row" : " rows") << " affected\n";
        return;
    }
    std::string line;
    for (int c = 0; c < cols; ++c) line += (c ? " | " : "") + std::string(bde_column_name(st.get(), c));
    out << indent << line << '\n';
    int count = 0;
    while (rc == BDE_ROW) {
        line.clear();
        for (int c = 0; c < cols; ++c) line += (c ? " | " : "") + Cell(st.get(), c);
        out << indent << line << '\n';
        ++count;
        rc = bde_step(st.get());
    }
    if (rc == BDE_ERROR) Fail(conn, "SQL");
    out << indent << "(" << count << (count == 1 ? " row)" : " rows)") << '\n';
}

void HostDatabase::Run(const std::string& sql, std::ostream& out, const std::string& indent) {
    RunOn(FConn, sql, out, indent);
}

void HostDatabase::RunOther(const std::string& sql, std::ostream& out, const std::string& indent) {
    RunOn(FOther, sql, out, indent);
}

void HostDatabase::Commit() {
    if (bde_commit(FConn) != BDE_OK) Fail(FConn, "commit");
}

void HostDatabase::Rollback() {
    if (bde_rollback(FConn) != BDE_OK) Fail(FConn, "rollback");
}

}  // namespace host
