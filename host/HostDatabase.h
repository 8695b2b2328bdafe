/*
** HostDatabase: the host's side of the database.
**
** The host opens its connection on the embedded database (creating and seeding the demo
** database when the file is missing), writes the hand-over rows that a routine library reads
** in DBSync, names the current screen for the rights routines, runs the statements of a
** scenario and prints their rows, and keeps a second session on the same database to show what
** another user sees.
*/
#ifndef TAVRO_HOST_HOSTDATABASE_H
#define TAVRO_HOST_HOSTDATABASE_H

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "bde.h"
#include "bde/Bde.h"

namespace host {

// A failure of the database or of a statement, with the engine's text.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

    // Runs one statement on the host's connection, or on the second one; a query's rows are
    // printed to `out`, any other statement prints how many rows it touched.
    void Run(const std::string& sql, std::ostream& out, const std::string& indent);
    void RunOther(const std::string& sql, std::ostream& out, const std::string& indent);
    void Commit();
    void Rollback();

private:
    void RunOn(bde_conn* conn, const std::string& sql, std::ostream& out, const std::string& indent);

    std::string FPath;
    std::string FUser;
    bde::Connection FConn;
    bde::Connection FOther;  // a second session, for what other users see; closed first
};

}  // namespace host

#endif
