/*
** connection: opening and closing a session's databases and ending its transactions. A file
** database is checked before anything is written (a file of another program, a folder, a
** missing sequence file fail with Oracle's file errors) and a new one gets its dictionary and
** its sequence file; ":memory:" is a private database of the connection. Offers the engine's
** sources openConnection, closeDatabases, startStructureChange, endTransaction and exec
** (engine.h); the checks of the files are this file's own.
*/
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "engine.h"
#include "oratext.h"

namespace bde {

void exec(bde_conn* c, const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(c->db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        sqlite3_free(err);
        raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
    }
}

namespace {

// A session is used by one thread at a time (its own state has no lock either): SQLite need not
// take its connection's lock at every call, as it would at each value read of each row.
constexpr int kOneThreadAtATime = SQLITE_OPEN_NOMUTEX;

// SQLite counts every allocation of the process under a lock of its own, for figures that the
// engine never reads: set off once, before SQLite first starts (later it refuses, harmlessly).
void configureSqliteOnce() {
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
}

std::string sequencePath(const bde_conn* c) { return c->path + "-seq"; }

[[noreturn]] void fileError(const std::string& path, const std::string& what) {
    raise(1157, "cannot identify/lock data file " + path + " - " + what);
}

[[noreturn]] void damaged(const std::string& path, const std::string& what) {
    raise(1122, "database file " + path + " failed verification check - " + what);
}

[[noreturn]] void unreadableDatabase(bde_conn* c, int rc, const std::string& message) {
    if ((rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED) raiseSqlite(c, rc, "", "", false);
    // A folder that cannot be written, a full disk: named as such, not as a damaged file.
    if ((rc & 0xFF) != SQLITE_CORRUPT && (rc & 0xFF) != SQLITE_NOTADB) raiseFileFault(c, rc);
    damaged(c->path, message);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file of path (or of its log files) that a process's file size limit (ulimit -f) stops
// from growing; "" when there is no limit or every file is well below it.
std::string fileAtSizeLimit(const std::string& path) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return "";
    const auto margin = std::min<rlim_t>(rlim_t{1} << 20, limit.rlim_cur / 2);
    for (const char* suffix : {"-wal", "-journal", ""}) {
        struct stat st;
        const std::string file = path + suffix;
        if (::stat(file.c_str(), &st) == 0 && static_cast<rlim_t>(st.st_size) + margin >= limit.rlim_cur) return file;
    }
    return "";
}

[[noreturn]] void fileGone(const std::string& path) {
    raise(1116, "error in opening database file " + path +
                    " - it was removed or replaced after this session opened it: nothing more is written to it");
}

[[noreturn]] void unreadableSequenceFile(bde_conn* c, int, const std::string& message) {
    damaged(sequencePath(c), message);
}

void configure(bde_conn* c) {
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_busy_timeout(c->db, 3000);
    registerFunctions(c->db, c);
    exec(c, "PRAGMA foreign_keys = ON");
}

void openMemory(bde_conn* c) {
    int rc =
        sqlite3_open_v2(":memory:", &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kOneThreadAtATime, nullptr);
    if (rc != SQLITE_OK)
        raise(600, std::string("internal error code, arguments: [open], [") + sqlite3_errstr(rc) + "]");
    configure(c);
    exec(c, "BEGIN IMMEDIATE");
    char* err = nullptr;
    if (sqlite3_exec(c->db, kSchemaSql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "";
        sqlite3_free(err);
        raise(600, "internal error code, arguments: [dictionary], [" + m + "]");
    }
    exec(c, "COMMIT");
}

// A session that found the database read-only leaves the files SQLite keeps beside it with
// the database's mode of then: once the database may be written again, so may they.
void matchCompanionModes(const std::string& path) {
    struct stat db;
    if (::stat(path.c_str(), &db) != 0 || ::access(path.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-shm", "-wal"}) {
        std::string p = path + suffix;
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(p.c_str(), W_OK) == 0) continue;
        if (::chmod(p.c_str(), (st.st_mode | (db.st_mode & 0666)) & 07777) != 0)
            fileError(p, std::string("it is read-only while the database is not (") + std::strerror(errno) + ")");
    }
}

// The files that SQLite keeps beside a database and reads into whatever database it finds
// there: a new database beside those of an earlier one would be made of both. A sequence file
// that is there keeps its own (the new database takes it over as it is).
void refuseLeftoverLogs(const std::string& path) {
    struct stat st;
    const bool sequences = ::lstat((path + "-seq").c_str(), &st) == 0;
    std::string found;
    for (const char* suffix : {"-wal", "-shm", "-journal", "-seq-wal", "-seq-shm", "-seq-journal"}) {
        if (sequences && std::strncmp(suffix, "-seq", 4) == 0) continue;
        if (::lstat((path + suffix).c_str(), &st) == 0) found += (found.empty() ? "" : ", ") + path + suffix;
    }
    if (!found.empty())
        raise(1119, "error in creating database file " + path + " - " + found +
                        ", left beside it by an earlier database, would be read into the new one: restore that"
                        " database, or move them away");
}

// What lies at the database's path: true when there is nothing yet (or an empty file), so
// that the database is new.
bool probeFile(bde_conn* c) {
    struct stat st;
    bool exists = ::stat(c->path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) fileError(c->path, std::strerror(errno));
    if (!exists && ::lstat(c->path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Written through, the link would make a database wherever it points.
        std::vector<char> target(PATH_MAX + 1, '\0');
        const ssize_t n = ::readlink(c->path.c_str(), target.data(), PATH_MAX);
        fileError(c->path, "it is a symbolic link to " +
                               std::string(target.data(), n > 0 ? static_cast<size_t>(n) : 0) +
                               ", which does not exist");
    }
    if (exists) {
        if (S_ISDIR(st.st_mode)) fileError(c->path, "it is a folder, not a database file");
        if (!S_ISREG(st.st_mode)) fileError(c->path, "it is not a regular file");
        if (::access(c->path.c_str(), R_OK) != 0) fileError(c->path, std::strerror(errno));
    }
    return !exists || st.st_size == 0;
}

void openSqlite(bde_conn* c, bool create) {
    int rc = sqlite3_open_v2(c->path.c_str(), &c->db,
                             SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | kOneThreadAtATime, nullptr);
    if (rc != SQLITE_OK) {
        int err = c->db ? sqlite3_system_errno(c->db) : 0;
        std::string why = err ? std::strerror(err) : (c->db ? sqlite3_errmsg(c->db) : sqlite3_errstr(rc));
        fileError(c->path, create ? "cannot create it (" + why + ")" : why);
    }
}

// Opens a database that is there; only reads, so that a file of another program stays untouched.
void openExisting(bde_conn* c) {
    matchCompanionModes(c->path);
    {
        // Its log files are made beside it as it opens, where they are not there yet.
        struct stat st;
        const std::string folder = folderOf(c->path);
        const bool logs = ::stat((c->path + "-wal").c_str(), &st) == 0 && ::stat((c->path + "-shm").c_str(), &st) == 0;
        if (!logs && ::access(folder.c_str(), W_OK | X_OK) != 0)
            fileError(c->path, "its folder " + folder + " cannot be written (" + std::strerror(errno) +
                                   "), and the database keeps its log files beside it");
    }
    openSqlite(c, false);
    sqlite3_extended_result_codes(c->db, 1);
    sqlite3_busy_timeout(c->db, 3000);
    struct stat st;
    {
        // A file that SQLite cannot read as a database fails here, busy files as such.
        SqlStatement q(c, c->db,
                       "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN"
                       " ('bde$meta', 'bde$object', 'bde$column', 'bde$constraint', 'SYS$DUAL')",
                       unreadableDatabase);
        if (!q.step() || q.int64(0) != 5)
            damaged(c->path, "it is a SQLite file without this database's dictionary, not a TAVRO database");
    }
    configure(c);
    exec(c, "PRAGMA synchronous = NORMAL");
    // The sequences' file is part of the database: missing or damaged, it is not made anew.
    std::string seqPath = sequencePath(c);
    if (::stat(seqPath.c_str(), &st) != 0) fileError(seqPath, "the database's sequence file is missing");
    if (!S_ISREG(st.st_mode)) fileError(seqPath, "it is not a regular file");
    matchCompanionModes(seqPath);
    if (sqlite3_open_v2(seqPath.c_str(), &c->seqdb, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fileError(seqPath, c->seqdb ? sqlite3_errmsg(c->seqdb) : "cannot open it");
    sqlite3_busy_timeout(c->seqdb, 3000);
    SqlStatement(c, c->seqdb,
                 "SELECT name, next_value, increment, has_min, min_value, has_max, max_value FROM bde_sequence LIMIT 0",
                 unreadableSequenceFile)
        .run();
}

// The dictionary and the sequence file of a new database.
void createFile(bde_conn* c) {
    openSqlite(c, true);
    configure(c);
    exec(c, "PRAGMA synchronous = NORMAL");
    exec(c, "PRAGMA journal_mode = WAL");
    exec(c, "BEGIN IMMEDIATE");
    char* err = nullptr;
    if (sqlite3_exec(c->db, kSchemaSql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "";
        sqlite3_free(err);
        sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
        raise(600, "internal error code, arguments: [dictionary], [" + m + "]");
    }
    exec(c, "COMMIT");
    std::string seqPath = sequencePath(c);
    if (sqlite3_open_v2(seqPath.c_str(), &c->seqdb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fileError(seqPath, c->seqdb ? sqlite3_errmsg(c->seqdb) : "cannot create it");
    sqlite3_busy_timeout(c->seqdb, 3000);
    const char* seqSql =
        "PRAGMA journal_mode = WAL;"
        "CREATE TABLE IF NOT EXISTS bde_sequence(name TEXT PRIMARY KEY, next_value INTEGER, increment INTEGER,"
        " has_min INTEGER, min_value INTEGER, has_max INTEGER, max_value INTEGER, cache_size INTEGER, cycle INTEGER)";
    if (sqlite3_exec(c->seqdb, seqSql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "";
        sqlite3_free(err);
        fileError(seqPath, "cannot create it (" + m + ")");
    }
}

}  // namespace

void raiseFileFault(bde_conn* c, int rc) {
    const int primary = rc & 0xFF;
    const int err = c->db ? sqlite3_system_errno(c->db) : 0;
    const std::string& path = c->path;
    if (rc == SQLITE_READONLY_DBMOVED) fileGone(path);
    if (primary == SQLITE_READONLY) raise(16000, "database open for read-only access (" + path + " cannot be written)");
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR) {
        // A write cut short by the limit reports no cause of its own (or EFBIG): the file at the
        // limit tells.
        const std::string limited = err == ENOSPC ? "" : fileAtSizeLimit(path);
        if (!limited.empty())
            raise(1653, "unable to extend table: " + limited +
                            " has reached the file size limit of this process (ulimit -f); nothing was written");
        if (primary == SQLITE_FULL || err == ENOSPC)
            raise(1653, "unable to extend table: the disk of " + path + " is full; nothing was written");
    }
    if (primary == SQLITE_CORRUPT)
        raise(1578, "ORACLE data block corrupted in database file " + path +
                        " - a damaged page: " + sqlite3_errstr(rc) + "; restore the file from a copy");
    if (primary == SQLITE_NOTADB)
        raise(1122, "database file " + path + " failed verification check - it is no longer a database file");
    const std::string why = err ? std::strerror(err) : sqlite3_errstr(rc);
    if (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ)
        raise(1115, "IO error reading block from file " + path + " (" + why + ")");
    if (primary == SQLITE_IOERR) raise(1114, "IO error writing block to file " + path + " (" + why + ")");
    if (primary == SQLITE_CANTOPEN) fileError(path, why);
}

void checkFileInPlace(bde_conn* c) {
    if (c->memory || (c->fileDev == 0 && c->fileIno == 0)) return;
    struct stat st;
    if (::stat(c->path.c_str(), &st) != 0 || static_cast<uint64_t>(st.st_dev) != c->fileDev ||
        static_cast<uint64_t>(st.st_ino) != c->fileIno)
        fileGone(c->path);
}

void closeDatabases(bde_conn* c) {
    for (bde_stmt* s : c->stmts) {
        sqlite3_finalize(s->st);
        s->st = nullptr;
        s->hasRow = s->active = false;
        finalizeSteps(s);
        if (s->plan && s->plan->idle) {
            sqlite3_finalize(s->plan->idle);
            s->plan->idle = nullptr;
        }
        s->conn = nullptr;
    }
    c->stmts.clear();
    for (const auto& p : c->cache.plans())
        if (p->idle) {
            sqlite3_finalize(p->idle);
            p->idle = nullptr;
        }
    c->cache.clear();
    c->dataVersionStmt.reset();
    if (c->db) {
        if (!sqlite3_get_autocommit(c->db)) sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(c->db);
    }
    if (c->seqdb) sqlite3_close_v2(c->seqdb);
    c->db = c->seqdb = nullptr;
}

void openConnection(bde_conn* c, const char* password) {
    configureSqliteOnce();
    auto& h = serverHooks();
    bool created = false;
    if (c->memory) {
        if (h.login && !h.login(c->path.c_str(), c->user.c_str(), password, h.loginCtx))
            raise(1017, "invalid username/password; logon denied");
        openMemory(c);
    } else {
        // The files are checked, and the login asked, before anything is written: a refused
        // login or a file that is not a database of this engine leaves every file as it was.
        created = probeFile(c);
        if (created) refuseLeftoverLogs(c->path);
        if (!created) openExisting(c);
        if (h.login && !h.login(c->path.c_str(), c->user.c_str(), password, h.loginCtx))
            raise(1017, "invalid username/password; logon denied");
        if (created) createFile(c);
        // Statements go on only while the path still names this file.
        struct stat st;
        if (::stat(c->path.c_str(), &st) == 0) {
            c->fileDev = static_cast<uint64_t>(st.st_dev);
            c->fileIno = static_cast<uint64_t>(st.st_ino);
        }
    }
    c->dataVersionStmt = std::make_unique<SqlStatement>(c, c->db, "PRAGMA data_version");
    loadCatalog(c);
    refreshCatalog(c);
}

void startStructureChange(bde_conn* c) {
    if (c->pending || c->explicitTxn) raise(1453, "SET TRANSACTION must be first statement of transaction");
    // SQLite's own keys would check (and cascade) the rows of a table made again while its
    // references are being rebuilt; the keys are checked when each is added and once more at
    // the commit.
    exec(c, "PRAGMA foreign_keys = OFF");
    try {
        exec(c, "BEGIN IMMEDIATE");
    } catch (...) {
        sqlite3_exec(c->db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        throw;
    }
    c->structure = true;
    c->structureDdl = false;
    c->explicitTxn = true;
}

void endTransaction(bde_conn* c, const char* verb) {
    const bool commit = std::strcmp(verb, "COMMIT") == 0;
    if (c->structure && commit && !sqlite3_get_autocommit(c->db)) checkForeignKeys(c);
    if (!sqlite3_get_autocommit(c->db)) {
        int rc = sqlite3_exec(c->db, verb, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
    }
    c->pending = false;
    c->epoch++;
    if (c->structure) {
        c->structure = false;
        c->explicitTxn = false;
        sqlite3_exec(c->db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
        // the dictionary of before the change is back
        if (!commit && c->structureDdl) loadCatalog(c);
        c->structureDdl = false;
    }
}

}  // namespace bde
