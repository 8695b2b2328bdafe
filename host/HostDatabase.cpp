/*
** HostDatabase.cpp: the host's connection, the hand-over rows, the screen and the statements
** of a scenario.
*/
#include "HostDatabase.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "rtl/DateTime.h"
#include "rtl/FormatSettings.h"
#include "tavrodb/tavrodb.h"

namespace host {

namespace {

// dd/mm/yyyy hh:nn:ss of a date-time, to the nearest second, whatever the library's settings.
std::string DateTimeText(double value) {
    return FormatDateTime("dd/mm/yyyy hh:nn:ss", std::round(value * 86400.0) / 86400.0, TFormatSettings{});
}

std::string Cell(const bde::Statement& st, int col) {
    if (st.is_null(col)) return "null";
    switch (st.column_type(col)) {
        case BDE_COL_DATETIME: return DateTimeText(st.datetime(col));
        case BDE_COL_BLOB: return "(BLOB, " + std::to_string(st.blob(col).size()) + " bytes)";
        default: return st.text(col);
    }
}

// The engine's failure as the host reports it: what it was doing, then the engine's text.
[[noreturn]] void Fail(const std::string& what, const bde::Error& e) { throw DatabaseError(what + ": " + e.what()); }

}  // namespace

HostDatabase::HostDatabase(const std::string& path, const std::string& user, const std::string& settingsPath)
    : FPath(path), FUser(user) {
    tavrodb::SeedOptions options;
    options.settings_path = settingsPath;
    try {
        FConn = bde::Connection(tavrodb::open_demo_database(path, user, options));
    } catch (const std::exception& e) {
        throw DatabaseError("cannot open the database " + path + ": " + e.what());
    }
    // A second session of the same user stands for another user of the database: what it sees
    // is what the host's session has committed.
    try {
        FOther = bde::Connection::open(FPath, FUser);
    } catch (const bde::Error& e) {
        Fail("cannot open a second session on " + path, e);
    }
}

void HostDatabase::WriteHandOver(const HandOver& handOver) {
    std::vector<std::pair<std::string, std::string>> rows = {{"SERVER NAME", FPath}, {"USER NAME", FUser}};
    if (handOver.Language) rows.emplace_back("LANGUAGE", std::to_string(*handOver.Language));
    if (handOver.DefaultCompany) rows.emplace_back("DEFAULT COMPANY", std::to_string(*handOver.DefaultCompany));

    const std::string clear = "DELETE FROM TAVRO.TAVRO_SESSION WHERE NAME LIKE '*BDE*%'";
    try {
        FConn.exec(clear);
    } catch (const bde::Error& e) {
        Fail(clear, e);
    }
    std::optional<bde::Statement> st;
    try {
        st.emplace(FConn,
                   "INSERT INTO TAVRO.TAVRO_SESSION (NAME, C_VALUE, N_VALUE) VALUES (:NAME, :C_VALUE, :N_VALUE)");
    } catch (const bde::Error& e) {
        Fail("writing the hand-over rows", e);
    }
    long long n = 0;
    for (const auto& [name, value] : rows) {
        const std::string full = "*BDE*" + name;
        try {
            st->bind("NAME", full).bind("C_VALUE", value).bind("N_VALUE", int64_t{++n}).execute();
        } catch (const bde::Error& e) {
            bde_rollback(FConn);
            Fail("writing the hand-over row " + full, e);
        }
    }
    try {
        FConn.commit();
    } catch (const bde::Error& e) {
        Fail("committing the hand-over rows", e);
    }
}

void HostDatabase::SetScreen(const std::string& screen) {
    std::optional<bde::Statement> st;
    try {
        st.emplace(FConn, "BEGIN TAVRO.PKG_TAVRO.SET_TELA(:tela); END;");
    } catch (const bde::Error& e) {
        Fail("naming the screen", e);
    }
    try {
        st->bind("tela", screen.empty() ? bde::Value() : bde::Value(screen)).execute();
    } catch (const bde::Error& e) {
        Fail("naming the screen " + screen, e);
    }
}

void HostDatabase::SetCompany(long long company) {
    try {
        bde::Statement(FConn, "BEGIN TAVRO.PKG_TAVRO.SET_EMPRESA(:empresa); END;")
            .bind("empresa", static_cast<int64_t>(company))
            .execute();
    } catch (const bde::Error& e) {
        Fail("making company " + std::to_string(company) + " current", e);
    }
}

StatementResult HostDatabase::RunOn(bde_conn* conn, const std::string& sql) {
    StatementResult result;
    try {
        bde::Statement st(conn, sql);
        bool row = st.execute();
        const int cols = st.column_count();
        if (cols == 0) {
            result.RowsAffected = st.rows_affected();
            return result;
        }
        for (int c = 0; c < cols; ++c) result.Columns.push_back(st.column_name(c));
        for (; row; row = st.next()) {
            std::vector<std::string> values;
            for (int c = 0; c < cols; ++c) values.push_back(Cell(st, c));
            result.Rows.push_back(std::move(values));
        }
    } catch (const bde::Error& e) {
        result.Complete = false;
        throw StatementError(std::string("SQL: ") + e.what(), std::move(result));
    }
    return result;
}

StatementResult HostDatabase::Run(const std::string& sql) { return RunOn(FConn, sql); }

StatementResult HostDatabase::RunOther(const std::string& sql) { return RunOn(FOther, sql); }

void HostDatabase::Commit() {
    try {
        FConn.commit();
    } catch (const bde::Error& e) {
        Fail("commit", e);
    }
}

void HostDatabase::Rollback() {
    try {
        FConn.rollback();
    } catch (const bde::Error& e) {
        Fail("rollback", e);
    }
}

}  // namespace host
