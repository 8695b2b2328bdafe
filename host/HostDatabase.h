/*
** HostDatabase: the host's side of the database.
**
** The host opens its connection on the embedded database (creating and seeding the demo
** database when the file is missing), writes the hand-over rows that a routine library reads
** in DBSync, names the current screen for the rights routines, runs the statements of a
** scenario and returns their rows, and keeps a second session on the same database to show
** what another user sees.
*/
#ifndef TAVRO_HOST_HOSTDATABASE_H
#define TAVRO_HOST_HOSTDATABASE_H

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bde.h"
#include "bde/Bde.h"

namespace host {

// A failure of the database or of a statement, with the engine's text.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a statement gave: a query's columns and rows, or how many rows another statement
// touched. A value is its text, "null", a date as dd/mm/yyyy hh:nn:ss, a BLOB as "(BLOB, N
// bytes)".
struct StatementResult {
    std::vector<std::string> Columns;            // none: the statement is no query
    std::vector<std::vector<std::string>> Rows;  // one value per column
    long long RowsAffected = 0;                  // of a statement that is no query
    bool Complete = true;                        // false: reading the rows failed after these
};

// A statement that failed; the rows it gave before the failure, if any, are kept.
class StatementError : public DatabaseError {
public:
    StatementError(const std::string& message, StatementResult partial)
        : DatabaseError(message), FPartial(std::move(partial)) {}
    const StatementResult& Partial() const { return FPartial; }

private:
    StatementResult FPartial;
};

struct HandOver {
    std::optional<long long> Language;        // "LANGUAGE" when asked
    std::optional<long long> DefaultCompany;  // "DEFAULT COMPANY" when asked
};

class HostDatabase {
public:
    // Opens `path` as `user`; a missing file becomes the demo database, with its role password
    // setting in `settingsPath` (when it had to be generated).
    HostDatabase(const std::string& path, const std::string& user, const std::string& settingsPath);
    HostDatabase(const HostDatabase&) = delete;
    HostDatabase& operator=(const HostDatabase&) = delete;

    bde_conn* Handle() const { return FConn.get(); }
    const std::string& Path() const { return FPath; }
    const std::string& User() const { return FUser; }

    // Writes the hand-over rows ("*BDE*SERVER NAME", "*BDE*USER NAME" and, when asked,
    // "*BDE*LANGUAGE" and "*BDE*DEFAULT COMPANY") and commits them, as a host does before it
    // hands its connection to a library. Rows left by an earlier run that never reached DBSync
    // are removed first.
    void WriteHandOver(const HandOver& handOver);
    // Names the session's current screen (a null name clears it).
    void SetScreen(const std::string& screen);
    // Makes the company current on the host's session, as the login into it does; a company
    // the user may not use is refused.
    void SetCompany(long long company);

    // Runs one statement on the host's connection, or on the second one: a query's rows, or how
    // many rows another statement touched. A failure throws StatementError.
    StatementResult Run(const std::string& sql);
    StatementResult RunOther(const std::string& sql);
    void Commit();
    void Rollback();

private:
    static StatementResult RunOn(bde_conn* conn, const std::string& sql);

    std::string FPath;
    std::string FUser;
    bde::Connection FConn;
    bde::Connection FOther;  // a second session, for what other users see; closed first
};

}  // namespace host

#endif  // TAVRO_HOST_HOSTDATABASE_H
