/*
** api: the C interface of the engine. Connections and their Oracle transaction model on
** SQLite (no autocommit: a SQLite transaction is opened by the first change and stays open
** until a commit or rollback; every statement or block runs inside a savepoint, so a failure
** undoes only its own work), statements and their parameters, the dictionary's DDL, the
** server routines, the server clock and the statement log.
*/
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include "ast.h"
#include "engine.h"
#include "oratext.h"
#include "registry.h"

using namespace bde;

// ---- process-wide state ---------------------------------------------------------------------

namespace {

struct Globals {
  double clockOffset = 0;
  bool clockFixed = false;
  double clockAt = 0;
  bde_login_fn login = nullptr;
  void* loginCtx = nullptr;
  bde_role_fn role = nullptr;
  void* roleCtx = nullptr;
  std::vector<std::unique_ptr<Routine>> routines;
  std::map<std::string, Routine*> byName;
};

Globals& globals() {
  static Globals g;
  return g;
}

}  // namespace

namespace bde {

Routine* findRoutine(const std::string& upperName) {
  auto& g = globals();
  auto it = g.byName.find(upperName);
  return it == g.byName.end() ? nullptr : it->second;
}

Routine* routineById(int id) {
  auto& g = globals();
  return id >= 0 && size_t(id) < g.routines.size() ? g.routines[size_t(id)].get() : nullptr;
}

}  // namespace bde

// ---- helpers --------------------------------------------------------------------------------

namespace {

const char* kSchemaSql =
    "CREATE TABLE IF NOT EXISTS \"bde$meta\"(key TEXT PRIMARY KEY, value INTEGER);"
    "INSERT OR IGNORE INTO \"bde$meta\" VALUES('version', 1), ('sysc', 1000);"
    "CREATE TABLE IF NOT EXISTS \"bde$object\"(schema TEXT, name TEXT, kind TEXT, sqlname TEXT, source TEXT,"
    " on_schema TEXT, on_table TEXT, index_cols TEXT, uniq INTEGER, seq_start INTEGER, seq_increment INTEGER,"
    " seq_min INTEGER, seq_max INTEGER, has_min INTEGER, has_max INTEGER, PRIMARY KEY(schema, name));"
    "CREATE TABLE IF NOT EXISTS \"bde$column\"(schema TEXT, tname TEXT, pos INTEGER, name TEXT, sqlname TEXT,"
    " type TEXT, size INTEGER, prec INTEGER, scale INTEGER, has_prec INTEGER, not_null INTEGER, dflt TEXT,"
    " PRIMARY KEY(schema, tname, pos));"
    "CREATE TABLE IF NOT EXISTS \"bde$constraint\"(schema TEXT, name TEXT, tname TEXT, pos INTEGER, kind TEXT,"
    " cols TEXT, ref_schema TEXT, ref_name TEXT, ref_cols TEXT, on_delete TEXT, check_text TEXT,"
    " PRIMARY KEY(schema, name));"
    "CREATE TABLE IF NOT EXISTS \"SYS$DUAL\"(\"DUMMY\" TEXT);"
    "INSERT INTO \"SYS$DUAL\" SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM \"SYS$DUAL\");"
    "INSERT OR IGNORE INTO \"bde$object\"(schema, name, kind, sqlname) VALUES('SYS', 'DUAL', 'TABLE', '\"SYS$DUAL\"');"
    "INSERT OR IGNORE INTO \"bde$column\" VALUES('SYS', 'DUAL', 0, 'DUMMY', 'DUMMY', 'VARCHAR2', 1, 0, 0, 0, 0, NULL);";

std::vector<std::string> splitList(const std::string& s) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  size_t i = 0;
  while (true) {
    size_t j = s.find(',', i);
    out.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return out;
}

int fail(bde_conn* c, const OraError& e) {
  c->setError(e.code(), e.what());
  return BDE_ERROR;
}

void exec(bde_conn* c, const std::string& sql) {
  char* err = nullptr;
  int rc = sqlite3_exec(c->db, sql.c_str(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    sqlite3_free(err);
    raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
  }
}

// Statement-level atomicity: a savepoint around one statement or block, opened by its first
// change. A commit inside the block (a new epoch) ends it; later changes open a new one.
struct ChangeScope {
  bde_conn* c;
  std::string sp;
  int64_t epoch = -1;
  bool began = false, pendingBefore = false;
  int64_t changesBefore = 0;
  explicit ChangeScope(bde_conn* conn) : c(conn) {}
  bool live() const { return !sp.empty() && epoch == c->epoch; }
  void open() {
    if (live()) return;
    began = false;
    pendingBefore = c->pending;
    if (sqlite3_get_autocommit(c->db)) {
      exec(c, "BEGIN IMMEDIATE");
      began = true;
    }
    sp = "bde_sp" + std::to_string(++c->spCounter);
    exec(c, "SAVEPOINT " + sp);
    epoch = c->epoch;
    changesBefore = sqlite3_total_changes64(c->db);
  }
  void success() {
    if (!live()) return;
    bool changed = sqlite3_total_changes64(c->db) > changesBefore;
    std::string name = sp;
    sp.clear();
    exec(c, "RELEASE " + name);
    if (changed) {
      c->pending = true;
    } else if (began) {
      // nothing to keep: end the transaction, which frees the write lock for other sessions
      exec(c, "COMMIT");
      c->pending = false;
    }
  }
  void failure() {
    if (!live()) return;
    std::string name = sp;
    sp.clear();
    sqlite3_exec(c->db, ("ROLLBACK TO " + name).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(c->db, ("RELEASE " + name).c_str(), nullptr, nullptr, nullptr);
    c->pending = pendingBefore;
    if (began) {
      sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
      c->pending = false;
    }
  }
};

}  // namespace

// ---- the dictionary -----------------------------------------------------------------------

namespace {

int64_t metaValue(bde_conn* c, const char* key) {
  sqlite3_stmt* st = nullptr;
  int64_t v = 0;
  if (sqlite3_prepare_v2(c->db, "SELECT value FROM \"bde$meta\" WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
  }
  sqlite3_finalize(st);
  return v;
}

std::string colText(sqlite3_stmt* st, int i) {
  const unsigned char* t = sqlite3_column_text(st, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

void loadCatalog(bde_conn* c) {
  Catalog cat;
  cat.version = metaValue(c, "version");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(c->db,
                     "SELECT schema, name, kind, sqlname, source, on_schema, on_table, index_cols, uniq, seq_start,"
                     " seq_increment, seq_min, seq_max, has_min, has_max FROM \"bde$object\"",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    CatObject o;
    o.schema = colText(st, 0);
    o.name = colText(st, 1);
    o.kind = colText(st, 2);
    o.sqlName = colText(st, 3);
    o.source = colText(st, 4);
    o.onSchema = colText(st, 5);
    o.onTable = colText(st, 6);
    o.indexCols = splitList(colText(st, 7));
    o.unique = sqlite3_column_int(st, 8) != 0;
    o.seqStart = sqlite3_column_int64(st, 9);
    o.seqIncrement = sqlite3_column_int64(st, 10);
    o.seqMin = sqlite3_column_int64(st, 11);
    o.seqMax = sqlite3_column_int64(st, 12);
    o.seqHasMin = sqlite3_column_int(st, 13) != 0;
    o.seqHasMax = sqlite3_column_int(st, 14) != 0;
    cat.objects[o.schema + "." + o.name] = std::move(o);
  }
  sqlite3_finalize(st);
  sqlite3_prepare_v2(c->db,
                     "SELECT schema, tname, name, sqlname, type, size, prec, scale, has_prec, not_null, dflt"
                     " FROM \"bde$column\" ORDER BY schema, tname, pos",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    auto it = cat.objects.find(colText(st, 0) + "." + colText(st, 1));
    if (it == cat.objects.end()) continue;
    CatColumn col;
    col.name = colText(st, 2);
    col.sqlName = colText(st, 3);
    col.type = declaredType(colText(st, 4), sqlite3_column_int(st, 5), sqlite3_column_int(st, 6),
                            sqlite3_column_int(st, 7), sqlite3_column_int(st, 8) != 0);
    col.notNull = sqlite3_column_int(st, 9) != 0;
    col.defaultText = colText(st, 10);
    it->second.cols.push_back(std::move(col));
  }
  sqlite3_finalize(st);
  sqlite3_prepare_v2(c->db,
                     "SELECT schema, name, tname, kind, cols, ref_schema, ref_name, ref_cols, on_delete, check_text"
                     " FROM \"bde$constraint\" ORDER BY schema, tname, pos",
                     -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    auto it = cat.objects.find(colText(st, 0) + "." + colText(st, 2));
    if (it == cat.objects.end()) continue;
    CatConstraint k;
    k.name = colText(st, 1);
    k.kind = colText(st, 3)[0];
    k.cols = splitList(colText(st, 4));
    k.refSchema = colText(st, 5);
    k.refName = colText(st, 6);
    k.refCols = splitList(colText(st, 7));
    k.onDelete = colText(st, 8);
    k.checkText = colText(st, 9);
    it->second.cons.push_back(std::move(k));
  }
  sqlite3_finalize(st);
  c->cat = std::move(cat);
  c->cache.clear();
}

// Another session's DDL shows as a new dictionary version once it has committed.
void refreshCatalog(bde_conn* c) {
  if (!c->dataVersionStmt) return;
  sqlite3_reset(c->dataVersionStmt);
  if (sqlite3_step(c->dataVersionStmt) != SQLITE_ROW) return;
  int64_t dv = sqlite3_column_int64(c->dataVersionStmt, 0);
  sqlite3_reset(c->dataVersionStmt);
  if (dv == c->dataVersion) return;
  c->dataVersion = dv;
  if (metaValue(c, "version") != c->cat.version) loadCatalog(c);
}

const CatObject* objectBySql(bde_conn* c, const std::string& sqlName) {
  std::string q = quoteIdent(sqlName);
  for (const auto& [k, o] : c->cat.objects)
    if (o.sqlName == q) return &o;
  return nullptr;
}

}  // namespace

namespace bde {

void raiseSqlite(bde_conn* c, int rc, const std::string& tSchema, const std::string& tName, bool update) {
  if (c->fnErrCode) {
    int code = c->fnErrCode;
    std::string msg = c->fnErrMsg;
    c->fnErrCode = 0;
    c->fnErrMsg.clear();
    throw OraError(code, msg);
  }
  std::string msg = sqlite3_errmsg(c->db);
  if (msg.rfind("ORA-", 0) == 0) throw OraError(std::atoi(msg.c_str() + 4), msg);
  auto after = [&](const char* prefix) {
    size_t p = msg.find(prefix);
    return p == std::string::npos ? std::string() : msg.substr(p + std::strlen(prefix));
  };
  switch (rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: {
      // "UNIQUE constraint failed: S$T.A, S$T.B"
      std::vector<std::string> cols;
      std::string table;
      for (std::string part : splitList(after("failed: "))) {
        while (!part.empty() && part[0] == ' ') part.erase(0, 1);
        size_t dot = part.rfind('.');
        if (dot == std::string::npos) continue;
        table = part.substr(0, dot);
        cols.push_back(part.substr(dot + 1));
      }
      std::sort(cols.begin(), cols.end());
      if (const CatObject* o = objectBySql(c, table)) {
        for (const CatConstraint& k : o->cons) {
          std::vector<std::string> kc = k.cols;
          std::sort(kc.begin(), kc.end());
          if ((k.kind == 'P' || k.kind == 'U') && kc == cols)
            raise(1, "unique constraint (" + o->schema + "." + k.name + ") violated");
        }
        for (const auto& [key, ix] : c->cat.objects) {
          if (ix.kind != "INDEX" || !ix.unique || ix.onSchema != o->schema || ix.onTable != o->name) continue;
          std::vector<std::string> kc = ix.indexCols;
          std::sort(kc.begin(), kc.end());
          if (kc == cols) raise(1, "unique constraint (" + ix.schema + "." + ix.name + ") violated");
        }
      }
      raise(1, "unique constraint violated");
    }
    case SQLITE_CONSTRAINT_NOTNULL: {
      std::string part = after("failed: ");
      size_t dot = part.rfind('.');
      std::string name = "\"" + part + "\"";
      if (dot != std::string::npos)
        if (const CatObject* o = objectBySql(c, part.substr(0, dot)))
          name = "\"" + o->schema + "\".\"" + o->name + "\".\"" + part.substr(dot + 1) + "\"";
      if (update) raise(1407, "cannot update (" + name + ") to NULL");
      raise(1400, "cannot insert NULL into (" + name + ")");
    }
    case SQLITE_CONSTRAINT_CHECK: {
      std::string name = after("failed: ");
      for (const auto& [key, o] : c->cat.objects)
        for (const CatConstraint& k : o.cons)
          if (k.kind == 'C' && k.name == name) raise(2290, "check constraint (" + o.schema + "." + name + ") violated");
      raise(2290, "check constraint (" + name + ") violated");
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
      // SQLite does not say which constraint; the statement's table tells the likely one.
      const CatObject* t = c->cat.find(tSchema, tName);
      if (t && !update) {
        for (const auto& [key, o] : c->cat.objects)
          for (const CatConstraint& k : o.cons)
            if (k.kind == 'R' && k.refSchema == t->schema && k.refName == t->name && &o != t)
              raise(2292, "integrity constraint (" + o.schema + "." + k.name + ") violated - child record found");
      }
      if (t)
        for (const CatConstraint& k : t->cons)
          if (k.kind == 'R')
            raise(2291, "integrity constraint (" + t->schema + "." + k.name + ") violated - parent key not found");
      raise(2291, "integrity constraint violated - parent key not found");
    }
    default: break;
  }
  // SQLite's own limit on the depth of an expression, should a translation reach it
  if (msg.find("Expression tree is too large") != std::string::npos)
    raise(3095, "expression level is too deep, maximum 400");
  int primary = rc & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    // A file database has one writer at a time: a session that keeps uncommitted changes
    // holds every other session's writes back until it commits or rolls back.
    if (!c->memory)
      raise(54, "resource busy and acquire with NOWAIT specified or timeout expired (another session holds"
                " uncommitted changes to " + c->path + ": it must commit or roll back first)");
    raise(54, "resource busy and acquire with NOWAIT specified or timeout expired");
  }
  if (primary == SQLITE_READONLY) raise(16000, "database open for read-only access");
  if (primary == SQLITE_FULL) raise(1653, "unable to extend table: the disk is full");
  raise(600, "internal error code, arguments: [sqlite], [" + std::to_string(rc) + "], [" + msg + "]");
}

[[noreturn]] void raiseSequenceFile(bde_conn* c, int rc) {
  int primary = rc & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    raise(54, "resource busy and acquire with NOWAIT specified or timeout expired (another session is taking"
              " values from " + c->path + "-seq)");
  if (primary == SQLITE_READONLY) raise(16000, "database open for read-only access");
  if (primary == SQLITE_FULL) raise(1653, "unable to extend table: the disk is full");
  raise(1122, "database file " + c->path + "-seq failed verification check - " +
                  std::string(c->seqdb ? sqlite3_errmsg(c->seqdb) : sqlite3_errstr(rc)));
}

}  // namespace bde

// ---- connections ----------------------------------------------------------------------------

namespace {

// The SQLite statements a statement's block steps and routine arguments prepared on demand.
void finalizeSteps(bde_stmt* s) {
  for (sqlite3_stmt* x : s->stepStmts) sqlite3_finalize(x);
  for (sqlite3_stmt* x : s->argStmts) sqlite3_finalize(x);
  s->stepStmts.clear();
  s->argStmts.clear();
}

void closeDatabases(bde_conn* c) {
  for (bde_stmt* s : c->stmts) {
    sqlite3_finalize(s->st);
    s->st = nullptr;
    finalizeSteps(s);
    if (s->plan && s->plan->idle) {
      sqlite3_finalize(s->plan->idle);
      s->plan->idle = nullptr;
    }
    s->conn = nullptr;
  }
  c->stmts.clear();
  for (auto& [k, p] : c->cache)
    if (p->idle) {
      sqlite3_finalize(p->idle);
      p->idle = nullptr;
    }
  c->cache.clear();
  if (c->dataVersionStmt) sqlite3_finalize(c->dataVersionStmt);
  c->dataVersionStmt = nullptr;
  if (c->db) {
    if (!sqlite3_get_autocommit(c->db)) sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(c->db);
  }
  if (c->seqdb) sqlite3_close_v2(c->seqdb);
  c->db = c->seqdb = nullptr;
}

[[noreturn]] void fileError(const std::string& path, const std::string& what) {
  raise(1157, "cannot identify/lock data file " + path + " - " + what);
}

[[noreturn]] void damaged(const std::string& path, const std::string& what) {
  raise(1122, "database file " + path + " failed verification check - " + what);
}

void configure(bde_conn* c) {
  sqlite3_extended_result_codes(c->db, 1);
  sqlite3_busy_timeout(c->db, 3000);
  registerFunctions(c->db, c);
  exec(c, "PRAGMA foreign_keys = ON");
}

void openMemory(bde_conn* c) {
  int rc = sqlite3_open_v2(":memory:", &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) raise(600, std::string("internal error code, arguments: [open], [") + sqlite3_errstr(rc) + "]");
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

std::string sequencePath(const bde_conn* c) { return c->path + "-seq"; }

// What lies at the database's path: true when there is nothing yet (or an empty file), so
// that the database is new.
bool probeFile(bde_conn* c) {
  struct stat st;
  bool exists = ::stat(c->path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) fileError(c->path, std::strerror(errno));
  if (exists) {
    if (S_ISDIR(st.st_mode)) fileError(c->path, "it is a folder, not a database file");
    if (!S_ISREG(st.st_mode)) fileError(c->path, "it is not a regular file");
    if (::access(c->path.c_str(), R_OK) != 0) fileError(c->path, std::strerror(errno));
  }
  return !exists || st.st_size == 0;
}

void openSqlite(bde_conn* c, bool create) {
  int rc = sqlite3_open_v2(c->path.c_str(), &c->db, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), nullptr);
  if (rc != SQLITE_OK) {
    int err = c->db ? sqlite3_system_errno(c->db) : 0;
    std::string why = err ? std::strerror(err) : (c->db ? sqlite3_errmsg(c->db) : sqlite3_errstr(rc));
    fileError(c->path, create ? "cannot create it (" + why + ")" : why);
  }
}

// Opens a database that is there; only reads, so that a file of another program stays untouched.
void openExisting(bde_conn* c) {
  matchCompanionModes(c->path);
  openSqlite(c, false);
  sqlite3_extended_result_codes(c->db, 1);
  sqlite3_busy_timeout(c->db, 3000);
  struct stat st;
  sqlite3_stmt* q = nullptr;
  int rc = sqlite3_prepare_v2(c->db,
                          "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN"
                          " ('bde$meta', 'bde$object', 'bde$column', 'bde$constraint', 'SYS$DUAL')",
                          -1, &q, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(q);
  int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
  std::string msg = sqlite3_errmsg(c->db);
  int ext = sqlite3_extended_errcode(c->db);
  sqlite3_finalize(q);
  if (n < 0) {
    if ((ext & 0xFF) == SQLITE_BUSY || (ext & 0xFF) == SQLITE_LOCKED) raiseSqlite(c, ext, "", "", false);
    damaged(c->path, msg);
  }
  if (n != 5) damaged(c->path, "it is a SQLite file without this database's dictionary, not a TAVRO database");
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
  q = nullptr;
  rc = sqlite3_prepare_v2(c->seqdb, "SELECT name, next_value, increment, has_min, min_value, has_max, max_value"
                                    " FROM bde_sequence LIMIT 0", -1, &q, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(q);
  msg = sqlite3_errmsg(c->seqdb);
  sqlite3_finalize(q);
  if (rc != SQLITE_DONE) damaged(seqPath, msg);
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
      " has_min INTEGER, min_value INTEGER, has_max INTEGER, max_value INTEGER, cache_size INTEGER)";
  if (sqlite3_exec(c->seqdb, seqSql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "";
    sqlite3_free(err);
    fileError(seqPath, "cannot create it (" + m + ")");
  }
}

}  // namespace

extern "C" {

BDE_API int bde_open(const char* path, const char* user, const char* password, bde_conn** out) {
  if (!out) return BDE_ERROR;
  auto* c = new bde_conn;
  *out = c;
  c->path = path ? path : "";
  c->user = user ? user : "";
  c->schema = utf8Upper(c->user);
  c->memory = c->path == ":memory:" || c->path.empty();
  auto& g = globals();
  try {
    bool created = false;
    if (c->memory) {
      if (g.login && !g.login(c->path.c_str(), c->user.c_str(), password ? password : "", g.loginCtx))
        raise(1017, "invalid username/password; logon denied");
      openMemory(c);
    } else {
      // The files are checked, and the login asked, before anything is written: a refused
      // login or a file that is not a database of this engine leaves every file as it was.
      created = probeFile(c);
      if (!created) openExisting(c);
      if (g.login && !g.login(c->path.c_str(), c->user.c_str(), password ? password : "", g.loginCtx))
        raise(1017, "invalid username/password; logon denied");
      if (created) createFile(c);
    }
    sqlite3_prepare_v2(c->db, "PRAGMA data_version", -1, &c->dataVersionStmt, nullptr);
    loadCatalog(c);
    refreshCatalog(c);
  } catch (const OraError& e) {
    c->setError(e.code(), e.what());
    closeDatabases(c);
    return BDE_ERROR;
  }
  return BDE_OK;
}

BDE_API int bde_close(bde_conn* conn) {
  if (!conn) return BDE_OK;
  for (auto& [k, v] : conn->sessionState)
    if (v.second) v.second(v.first);
  conn->sessionState.clear();
  closeDatabases(conn);
  delete conn;
  return BDE_OK;
}

BDE_API const char* bde_user(bde_conn* conn) { return conn ? conn->user.c_str() : ""; }
BDE_API const char* bde_path(bde_conn* conn) { return conn ? conn->path.c_str() : ""; }
BDE_API int bde_errcode(bde_conn* conn) { return conn ? conn->errcode : 0; }
BDE_API const char* bde_errmsg(bde_conn* conn) { return conn ? conn->errmsg.c_str() : ""; }

// ---- transactions --------------------------------------------------------------------------

static bool usable(bde_conn* c) {
  if (!c) return false;
  if (!c->db) {
    c->setError(3114, "ORA-03114: not connected to ORACLE");
    return false;
  }
  return true;
}

static void endTransaction(bde_conn* c, const char* verb) {
  if (!sqlite3_get_autocommit(c->db)) {
    int rc = sqlite3_exec(c->db, verb, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
  }
  c->pending = false;
  c->epoch++;
}

BDE_API int bde_start_transaction(bde_conn* conn) {
  if (!usable(conn)) return BDE_ERROR;
  if (conn->explicitTxn) {
    conn->setError(1453, "ORA-01453: SET TRANSACTION must be first statement of transaction");
    return BDE_ERROR;
  }
  conn->explicitTxn = true;
  conn->clearError();
  return BDE_OK;
}

BDE_API int bde_commit(bde_conn* conn) {
  if (!usable(conn)) return BDE_ERROR;
  try {
    endTransaction(conn, "COMMIT");
  } catch (const OraError& e) {
    return fail(conn, e);
  }
  conn->explicitTxn = false;
  conn->clearError();
  return BDE_OK;
}

BDE_API int bde_rollback(bde_conn* conn) {
  if (!usable(conn)) return BDE_ERROR;
  try {
    endTransaction(conn, "ROLLBACK");
  } catch (const OraError& e) {
    return fail(conn, e);
  }
  conn->explicitTxn = false;
  conn->clearError();
  return BDE_OK;
}

BDE_API int bde_in_transaction(bde_conn* conn) { return conn && conn->explicitTxn ? 1 : 0; }
BDE_API int bde_has_pending_changes(bde_conn* conn) { return conn && conn->pending ? 1 : 0; }

}  // extern "C"

// ---- statements -----------------------------------------------------------------------------

namespace {

constexpr size_t kCacheLimit = 512;

// The statement log never shows the password of SET ROLE ... IDENTIFIED BY.
std::string maskPassword(const std::string& sql) {
  std::string out = sql;
  try {
    std::vector<Token> t = tokenize(sql);
    for (size_t i = 0; i + 1 < t.size(); ++i)
      if (t[i].kind == TK::Ident && t[i].text == "IDENTIFIED" && t[i + 1].kind == TK::Ident && t[i + 1].text == "BY" &&
          i + 2 < t.size() && t[i + 2].kind != TK::End) {
        // an unquoted password may begin with a digit and then spans several tokens
        size_t pos = t[i + 2].pos;
        size_t end = t[i + 2].kind == TK::QIdent ? pos + t[i + 2].len : std::max(pos + t[i + 2].len, passwordEnd(sql, pos));
        out.replace(pos, end - pos, "********");
        return out;
      }
    return out;
  } catch (const OraError&) {
  }
  // Text that does not even tokenize: mask everything after IDENTIFIED BY.
  std::string up = utf8Upper(sql);
  size_t p = up.find("IDENTIFIED");
  if (p != std::string::npos) {
    size_t by = up.find("BY", p + 10);
    if (by != std::string::npos) out = sql.substr(0, by + 2) + " ********";
  }
  return out;
}

bool isDml(SK k) { return k == SK::Insert || k == SK::Update || k == SK::Delete; }

void bindValue(sqlite3_stmt* st, int idx, const Value& v) {
  switch (v.type) {
    case BDE_NULL: sqlite3_bind_null(st, idx); break;
    case BDE_INTEGER: sqlite3_bind_int64(st, idx, v.i); break;
    case BDE_FLOAT:
    case BDE_DATETIME: sqlite3_bind_double(st, idx, v.d); break;
    case BDE_TEXT: sqlite3_bind_text(st, idx, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT); break;
    case BDE_BLOB: sqlite3_bind_blob(st, idx, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT); break;
  }
}

void bindAll(bde_stmt* s, sqlite3_stmt* st) {
  int n = sqlite3_bind_parameter_count(st);
  for (int i = 1; i <= n; ++i) {
    if (size_t(i - 1) >= s->binds.size()) break;
    if (!s->bound[size_t(i - 1)]) {
      // parameters a step does not use are absent from its text
      if (sqlite3_bind_parameter_name(st, i)) raise(1008, "not all variables bound");
      continue;
    }
    bindValue(st, i, s->binds[size_t(i - 1)]);
  }
}

sqlite3_stmt* prepareSql(bde_conn* c, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v3(c->db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
    raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
  return st;
}

void runDml(bde_stmt* s, sqlite3_stmt* st, const std::string& tSchema, const std::string& tName, SK kind) {
  bde_conn* c = s->conn;
  sqlite3_reset(st);
  bindAll(s, st);
  c->fnErrCode = 0;
  int rc = sqlite3_step(st);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    int ext = sqlite3_extended_errcode(c->db);
    sqlite3_reset(st);
    raiseSqlite(c, ext, tSchema, tName, kind == SK::Update);
  }
  while (rc == SQLITE_ROW) rc = sqlite3_step(st);
  s->rows += sqlite3_changes64(c->db);
  sqlite3_reset(st);
}

std::string at(int line) { return "\nORA-06512: at line " + std::to_string(line); }

void runCall(bde_stmt* s, size_t stepIndex, const Step& step) {
  bde_conn* c = s->conn;
  bde_call call;
  call.conn = c;
  std::vector<Value> computed;
  if (!step.argsSql.empty()) {
    if (s->argStmts.size() <= stepIndex) s->argStmts.resize(stepIndex + 1, nullptr);
    sqlite3_stmt*& st = s->argStmts[stepIndex];
    if (!st) st = prepareSql(c, step.argsSql);
    sqlite3_reset(st);
    bindAll(s, st);
    c->fnErrCode = 0;
    if (sqlite3_step(st) != SQLITE_ROW) {
      int ext = sqlite3_extended_errcode(c->db);
      sqlite3_reset(st);
      raiseSqlite(c, ext, "", "", false);
    }
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      Value v;
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: v.type = BDE_INTEGER, v.i = sqlite3_column_int64(st, i), v.d = double(v.i); break;
        case SQLITE_FLOAT: v.type = BDE_FLOAT, v.d = sqlite3_column_double(st, i), v.i = int64_t(v.d); break;
        case SQLITE_TEXT: v.type = BDE_TEXT, v.s = colText(st, i); break;
        case SQLITE_BLOB:
          v.type = BDE_BLOB;
          v.s.assign(static_cast<const char*>(sqlite3_column_blob(st, i)), size_t(sqlite3_column_bytes(st, i)));
          break;
        default: break;
      }
      computed.push_back(std::move(v));
    }
    sqlite3_reset(st);
  }
  size_t k = 0;
  for (const CallArg& a : step.args) {
    if (a.param >= 0) {
      if (!s->bound[size_t(a.param)]) raise(1008, "not all variables bound");
      call.args.push_back(s->binds[size_t(a.param)]);
    } else {
      Value v = computed[k++];
      if (a.type.k == TypeK::Date && v.type != BDE_NULL) v.type = BDE_DATETIME;
      call.args.push_back(std::move(v));
    }
  }
  c->callDepth++;
  int rc = step.routine->fn(&call, step.routine->user);
  c->callDepth--;
  if (rc != BDE_OK || call.raised) {
    if (call.raised) throw OraError(call.code, oraText(call.code, call.message) + at(step.line));
    if (c->errcode) throw OraError(c->errcode, c->errmsg + at(step.line));
    throw OraError(6510, "ORA-06510: PL/SQL: unhandled user-defined exception" + at(step.line));
  }
}

void runBlock(bde_stmt* s) {
  bde_conn* c = s->conn;
  const Translation& tr = s->plan->tr;
  ChangeScope scope(c);
  try {
    for (size_t i = 0; i < tr.steps.size(); ++i) {
      const Step& step = tr.steps[i];
      switch (step.kind) {
        case SK::Insert:
        case SK::Update:
        case SK::Delete: {
          scope.open();
          if (s->stepStmts.size() <= i) s->stepStmts.resize(i + 1, nullptr);
          if (!s->stepStmts[i]) s->stepStmts[i] = prepareSql(c, step.sql);
          try {
            runDml(s, s->stepStmts[i], step.targetSchema, step.targetName, step.kind);
          } catch (const OraError& e) {
            throw OraError(e.code(), std::string(e.what()) + at(step.line));
          }
          break;
        }
        case SK::Call:
          scope.open();
          runCall(s, i, step);
          break;
        case SK::Commit: endTransaction(c, "COMMIT"); break;
        case SK::Rollback: endTransaction(c, "ROLLBACK"); break;
        default: break;
      }
    }
  } catch (...) {
    scope.failure();
    throw;
  }
  scope.success();
}

// ---- DDL ----

std::string sqliteType(const SqlType& t) {
  switch (t.k) {
    case TypeK::Number: return t.hasPrecision && t.scale == 0 ? "INT" : "NUMERIC";
    case TypeK::Date: return "REAL";
    case TypeK::Blob: return "BLOB";
    default: return "TEXT";
  }
}

void insertColumn(bde_conn* c, const std::string& schema, const std::string& table, int pos, const CatColumn& col,
                  const std::string& oracleType) {
  sqlite3_stmt* st = prepareSql(c, "INSERT INTO \"bde$column\" VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
  sqlite3_bind_text(st, 1, schema.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, table.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 3, pos);
  sqlite3_bind_text(st, 4, col.name.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 5, col.sqlName.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 6, oracleType.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(st, 7, col.type.size);
  sqlite3_bind_int(st, 8, col.type.precision);
  sqlite3_bind_int(st, 9, col.type.scale);
  sqlite3_bind_int(st, 10, col.type.hasPrecision);
  sqlite3_bind_int(st, 11, col.notNull);
  if (col.defaultText.empty()) sqlite3_bind_null(st, 12);
  else sqlite3_bind_text(st, 12, col.defaultText.c_str(), -1, SQLITE_TRANSIENT);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
}

void insertObject(bde_conn* c, const CatObject& o) {
  sqlite3_stmt* st = prepareSql(c,
                                "INSERT INTO \"bde$object\" VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12,"
                                " ?13, ?14, ?15)");
  auto text = [&](int i, const std::string& v) { sqlite3_bind_text(st, i, v.c_str(), -1, SQLITE_TRANSIENT); };
  text(1, o.schema);
  text(2, o.name);
  text(3, o.kind);
  text(4, o.sqlName);
  text(5, o.source);
  text(6, o.onSchema);
  text(7, o.onTable);
  text(8, joinList(o.indexCols, ","));
  sqlite3_bind_int(st, 9, o.unique);
  sqlite3_bind_int64(st, 10, o.seqStart);
  sqlite3_bind_int64(st, 11, o.seqIncrement);
  sqlite3_bind_int64(st, 12, o.seqMin);
  sqlite3_bind_int64(st, 13, o.seqMax);
  sqlite3_bind_int(st, 14, o.seqHasMin);
  sqlite3_bind_int(st, 15, o.seqHasMax);
  int rc = sqlite3_step(st);
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
}

std::string objectSchema(bde_conn* c, const std::vector<std::string>& name) {
  return name.size() >= 2 ? name[0] : c->schema;
}

void checkFree(bde_conn* c, const std::string& schema, const std::string& name) {
  if (c->cat.find(schema, name)) raise(955, "name is already used by an existing object");
}

std::string nextConstraintName(bde_conn* c) {
  int64_t n = metaValue(c, "sysc");
  exec(c, "UPDATE \"bde$meta\" SET value = value + 1 WHERE key = 'sysc'");
  return "SYS_C" + std::string(n < 100000 ? "00" : "") + std::to_string(n);
}

void createTable(bde_conn* c, const Stmt& st) {
  std::string schema = objectSchema(c, st.name), name = st.name.back();
  checkFree(c, schema, name);
  if (st.name.size() > 2) raise(903, "invalid table name");
  CatObject o;
  o.schema = schema;
  o.name = name;
  o.kind = "TABLE";
  o.sqlName = sqlObjectName(schema, name);
  std::set<std::string> folded;
  for (const ColumnDef& d : st.columns) {
    std::string f;
    for (char ch : d.name) f += char(std::toupper(static_cast<unsigned char>(ch)));
    if (!folded.insert(f).second) raise(957, "duplicate column name");
    CatColumn col;
    col.name = d.name;
    col.sqlName = d.name;
    col.type = declaredType(d.type, d.size, d.precision, d.scale, d.hasPrecision);
    col.notNull = d.notNull;
    col.defaultText = d.defaultText;
    o.cols.push_back(std::move(col));
  }
  if (o.cols.empty()) raise(904, "invalid identifier");
  SessionInfo si{c->schema};
  std::vector<std::string> parts;
  bool hasPk = false;
  std::set<std::string> names;
  for (const ConstraintDef& k : st.constraints) {
    CatConstraint cc;
    cc.name = k.name.empty() ? nextConstraintName(c) : k.name;
    if (!names.insert(cc.name).second) raise(2264, "name already used by an existing constraint");
    for (const auto& [key, other] : c->cat.objects)
      for (const CatConstraint& x : other.cons)
        if (other.schema == schema && x.name == cc.name) raise(2264, "name already used by an existing constraint");
    cc.kind = k.kind;
    cc.cols = k.cols;
    for (const std::string& col : k.cols)
      if (!o.column(col)) raise(904, "\"" + col + "\": invalid identifier");
    std::vector<std::string> qcols;
    for (const std::string& col : k.cols) qcols.push_back(quoteIdent(col));
    std::string part = "CONSTRAINT " + quoteIdent(cc.name) + " ";
    if (k.kind == 'P') {
      if (hasPk) raise(2260, "table can have only one primary key");
      hasPk = true;
      for (CatColumn& col : o.cols)
        if (std::find(k.cols.begin(), k.cols.end(), col.name) != k.cols.end()) col.notNull = true;
      part += "PRIMARY KEY (" + joinList(qcols) + ")";
    } else if (k.kind == 'U') {
      part += "UNIQUE (" + joinList(qcols) + ")";
    } else if (k.kind == 'C') {
      cc.checkText = k.checkText;
      part += "CHECK (" + translateCheck(k.checkText, o, c->cat, si) + ")";
    } else {
      std::string rs = k.refTable.size() >= 2 ? k.refTable[0] : c->schema;
      const CatObject* ref = rs == schema && k.refTable.back() == name ? &o : c->cat.find(rs, k.refTable.back());
      if (!ref || ref->kind != "TABLE") raise(942, "table or view does not exist");
      std::vector<std::string> rcols = k.refCols;
      const std::vector<CatConstraint>& refCons = ref == &o ? std::vector<CatConstraint>() : ref->cons;
      if (rcols.empty()) {
        for (const CatConstraint& x : refCons)
          if (x.kind == 'P') rcols = x.cols;
        if (ref == &o)
          for (const ConstraintDef& x : st.constraints)
            if (x.kind == 'P') rcols = x.cols;
        if (rcols.empty()) raise(2268, "referenced table does not have a primary key");
      }
      if (rcols.size() != k.cols.size()) raise(2256, "number of referencing columns must match referenced columns");
      bool keyFound = false;
      std::vector<std::string> sr = rcols;
      std::sort(sr.begin(), sr.end());
      auto matches = [&](const std::vector<std::string>& cols) {
        std::vector<std::string> x = cols;
        std::sort(x.begin(), x.end());
        return x == sr;
      };
      for (const CatConstraint& x : refCons)
        if ((x.kind == 'P' || x.kind == 'U') && matches(x.cols)) keyFound = true;
      if (ref == &o)
        for (const ConstraintDef& x : st.constraints)
          if ((x.kind == 'P' || x.kind == 'U') && matches(x.cols)) keyFound = true;
      if (!keyFound) raise(2270, "no matching unique or primary key for this column-list");
      cc.refSchema = ref->schema;
      cc.refName = ref->name;
      cc.refCols = rcols;
      cc.onDelete = k.onDelete;
      std::vector<std::string> qr;
      for (const std::string& col : rcols) qr.push_back(quoteIdent(col));
      part += "FOREIGN KEY (" + joinList(qcols) + ") REFERENCES " + ref->sqlName + " (" + joinList(qr) + ")";
      if (!k.onDelete.empty()) part += " ON DELETE " + k.onDelete;
    }
    parts.push_back(part);
    o.cons.push_back(std::move(cc));
  }
  for (const CatColumn& col : o.cols)
    if (!col.defaultText.empty()) {
      // a default must be a valid expression of no column
      ExprP d = parseExpression(col.defaultText);
      (void)d;
    }
  std::vector<std::string> defs;
  for (const CatColumn& col : o.cols)
    defs.push_back(quoteIdent(col.sqlName) + " " + sqliteType(col.type) + (col.notNull ? " NOT NULL" : ""));
  for (const std::string& p : parts) defs.push_back(p);
  exec(c, "CREATE TABLE " + o.sqlName + " (" + joinList(defs) + ")");
  insertObject(c, o);
  int pos = 0;
  for (size_t i = 0; i < o.cols.size(); ++i) {
    const ColumnDef& d = st.columns[i];
    insertColumn(c, schema, name, pos++, o.cols[i], d.type);
  }
  pos = 0;
  for (const CatConstraint& k : o.cons) {
    sqlite3_stmt* s = prepareSql(c, "INSERT INTO \"bde$constraint\" VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    auto text = [&](int i, const std::string& v) { sqlite3_bind_text(s, i, v.c_str(), -1, SQLITE_TRANSIENT); };
    text(1, schema);
    text(2, k.name);
    text(3, name);
    sqlite3_bind_int(s, 4, pos++);
    text(5, std::string(1, k.kind));
    text(6, joinList(k.cols, ","));
    text(7, k.refSchema);
    text(8, k.refName);
    text(9, joinList(k.refCols, ","));
    text(10, k.onDelete);
    text(11, k.checkText);
    int rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) raiseSqlite(c, sqlite3_extended_errcode(c->db), "", "", false);
  }
}

void createView(bde_conn* c, const Stmt& st, const std::string& sql) {
  std::string schema = objectSchema(c, st.name), name = st.name.back();
  const CatObject* old = c->cat.find(schema, name);
  if (old) {
    if (!st.orReplace || old->kind != "VIEW") raise(955, "name is already used by an existing object");
    exec(c, "DROP VIEW " + old->sqlName);
    exec(c, "DELETE FROM \"bde$column\" WHERE schema = " + quoteText(schema) + " AND tname = " + quoteText(name));
    exec(c, "DELETE FROM \"bde$object\" WHERE schema = " + quoteText(schema) + " AND name = " + quoteText(name));
  }
  ViewTranslation vt = translateView(*st.query, sql, c->cat, SessionInfo{c->schema});
  if (!st.cols.empty()) {
    if (st.cols.size() != vt.columns.size()) raise(1730, "invalid number of column names specified");
    for (size_t i = 0; i < st.cols.size(); ++i) vt.columns[i].name = st.cols[i];
  }
  std::set<std::string> seen;
  for (const OutColumn& col : vt.columns)
    if (!seen.insert(col.name).second) raise(957, "duplicate column name");
  CatObject o;
  o.schema = schema;
  o.name = name;
  o.kind = "VIEW";
  o.sqlName = sqlObjectName(schema, name);
  o.source = st.viewText;
  exec(c, "CREATE VIEW " + o.sqlName + " AS " + vt.sql);
  insertObject(c, o);
  for (size_t i = 0; i < vt.columns.size(); ++i) {
    CatColumn col;
    col.name = vt.columns[i].name;
    col.sqlName = "c" + std::to_string(i);
    col.type = vt.columns[i].type;
    if (col.type.k == TypeK::Param || col.type.k == TypeK::Null) col.type = textType(col.type.size);
    insertColumn(c, schema, name, int(i), col, typeName(col.type));
  }
}

void createSequence(bde_conn* c, const Stmt& st) {
  std::string schema = objectSchema(c, st.name), name = st.name.back();
  checkFree(c, schema, name);
  CatObject o;
  o.schema = schema;
  o.name = name;
  o.kind = "SEQUENCE";
  o.seqIncrement = st.increment;
  o.seqHasMin = st.hasMin;
  o.seqHasMax = st.hasMax;
  o.seqMin = st.minValue;
  o.seqMax = st.maxValue;
  o.seqStart = st.hasStart ? st.start : (st.increment > 0 ? (st.hasMin ? st.minValue : 1) : (st.hasMax ? st.maxValue : -1));
  o.seqCache = st.cache;
  if (st.hasMin && st.hasMax && st.minValue >= st.maxValue) raise(4004, "MINVALUE must be less than MAXVALUE");
  if (st.hasMin && o.seqStart < st.minValue) raise(4006, "START WITH cannot be less than MINVALUE");
  if (st.hasMax && o.seqStart > st.maxValue) raise(4008, "START WITH cannot be more than MAXVALUE");
  insertObject(c, o);
  std::string key = schema + "." + name;
  c->seqBlocks.erase(key);
  if (c->memory) {
    Sequence s{o.seqStart, o.seqIncrement, o.seqMin, o.seqMax, o.seqHasMin, o.seqHasMax, false};
    c->memSequences[key] = s;
  } else {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(c->seqdb, "INSERT OR REPLACE INTO bde_sequence VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)", -1,
                                &s, nullptr);
    if (rc != SQLITE_OK) {
      // a sequence file of an older layout, without the cache size: the default cache then
      sqlite3_finalize(s);
      s = nullptr;
      rc = sqlite3_prepare_v2(c->seqdb, "INSERT OR REPLACE INTO bde_sequence VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &s,
                              nullptr);
    }
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, o.seqStart);
    sqlite3_bind_int64(s, 3, o.seqIncrement);
    sqlite3_bind_int(s, 4, o.seqHasMin);
    sqlite3_bind_int64(s, 5, o.seqMin);
    sqlite3_bind_int(s, 6, o.seqHasMax);
    sqlite3_bind_int64(s, 7, o.seqMax);
    sqlite3_bind_int64(s, 8, o.seqCache);
    rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) raiseSequenceFile(c, rc);
  }
}

void createIndex(bde_conn* c, const Stmt& st) {
  std::string schema = objectSchema(c, st.name), name = st.name.back();
  checkFree(c, schema, name);
  std::string ts = st.onTable.size() >= 2 ? st.onTable[0] : c->schema;
  const CatObject* t = c->cat.find(ts, st.onTable.back());
  if (!t || t->kind != "TABLE") raise(942, "table or view does not exist");
  std::vector<std::string> q;
  for (const std::string& col : st.cols) {
    if (!t->column(col)) raise(904, "\"" + col + "\": invalid identifier");
    q.push_back(quoteIdent(col));
  }
  CatObject o;
  o.schema = schema;
  o.name = name;
  o.kind = "INDEX";
  o.sqlName = sqlObjectName(schema, name);
  o.onSchema = t->schema;
  o.onTable = t->name;
  o.indexCols = st.cols;
  o.unique = st.unique;
  char* err = nullptr;
  std::string sql = std::string("CREATE ") + (st.unique ? "UNIQUE " : "") + "INDEX " + o.sqlName + " ON " + t->sqlName +
                    " (" + joinList(q) + ")";
  if (sqlite3_exec(c->db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    sqlite3_free(err);
    int ext = sqlite3_extended_errcode(c->db);
    if ((ext & 0xFF) == SQLITE_CONSTRAINT) raise(1452, "cannot CREATE UNIQUE INDEX; duplicate keys found");
    raiseSqlite(c, ext, "", "", false);
  }
  insertObject(c, o);
}

void dropObject(bde_conn* c, const Stmt& st) {
  std::string schema = objectSchema(c, st.name), name = st.name.back();
  const CatObject* o = c->cat.find(schema, name);
  if (!o || o->kind != st.objectKind || schema == "SYS") {
    if (st.objectKind == "SEQUENCE") raise(2289, "sequence does not exist");
    if (st.objectKind == "INDEX") raise(1418, "specified index does not exist");
    raise(942, "table or view does not exist");
  }
  auto del = [&](const char* table, const char* col, const std::string& n) {
    exec(c, std::string("DELETE FROM \"") + table + "\" WHERE schema = " + quoteText(schema) + " AND " + col + " = " +
                quoteText(n));
  };
  if (o->kind == "TABLE") {
    for (const auto& [key, other] : c->cat.objects)
      for (const CatConstraint& k : other.cons)
        if (k.kind == 'R' && k.refSchema == schema && k.refName == name && &other != o)
          raise(2449, "unique/primary keys in table referenced by foreign keys");
    exec(c, "DROP TABLE " + o->sqlName);
    del("bde$column", "tname", name);
    del("bde$constraint", "tname", name);
    exec(c, "DELETE FROM \"bde$object\" WHERE kind = 'INDEX' AND on_schema = " + quoteText(schema) +
                " AND on_table = " + quoteText(name));
  } else if (o->kind == "VIEW") {
    exec(c, "DROP VIEW " + o->sqlName);
    del("bde$column", "tname", name);
  } else if (o->kind == "INDEX") {
    exec(c, "DROP INDEX " + o->sqlName);
  } else if (o->kind == "SEQUENCE") {
    std::string key = schema + "." + name;
    c->seqBlocks.erase(key);
    if (c->memory) {
      c->memSequences.erase(key);
    } else {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(c->seqdb, "DELETE FROM bde_sequence WHERE name = ?1", -1, &s, nullptr);
      sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(s);
      sqlite3_finalize(s);
    }
  }
  del("bde$object", "name", name);
}

// DDL commits the session's pending work first and then itself, as Oracle's does.
void runDdl(bde_conn* c, const Stmt& st, const std::string& sql) {
  endTransaction(c, "COMMIT");
  exec(c, "BEGIN IMMEDIATE");
  try {
    switch (st.k) {
      case SK::CreateTable: createTable(c, st); break;
      case SK::CreateView: createView(c, st, sql); break;
      case SK::CreateSequence: createSequence(c, st); break;
      case SK::CreateIndex: createIndex(c, st); break;
      case SK::Drop: dropObject(c, st); break;
      default: break;
    }
    exec(c, "UPDATE \"bde$meta\" SET value = value + 1 WHERE key = 'version'");
    exec(c, "COMMIT");
  } catch (...) {
    sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
    loadCatalog(c);
    throw;
  }
  loadCatalog(c);
  c->epoch++;
}

void runSetRole(bde_conn* c, const Stmt& st) {
  auto& g = globals();
  if (!g.role || !g.role(c, st.role.c_str(), st.password.c_str(), g.roleCtx))
    raise(1924, "role '" + st.role + "' not granted or does not exist");
}

void runAlterSession(bde_conn* c, const Stmt& st) {
  std::string p = st.param;
  if (p == "NLS_DATE_FORMAT") {
    formatDate(0, st.value);  // validates the model
    c->nlsDateFormat = st.value;
  } else if (p == "NLS_NUMERIC_CHARACTERS") {
    // numbers travel as binary values; their text always uses the decimal point
    if (st.value != ".,") raise(12705, "Cannot access NLS data files or invalid environment specified");
  } else {
    raise(922, "missing or invalid option");
  }
}

void execute(bde_stmt* s) {
  bde_conn* c = s->conn;
  const Translation& tr = s->plan->tr;
  s->rows = 0;
  s->hasRow = false;
  s->active = false;
  c->fnErrCode = 0;
  switch (tr.kind) {
    case SK::Select: {
      sqlite3_reset(s->st);
      bindAll(s, s->st);
      int rc = sqlite3_step(s->st);
      if (rc == SQLITE_ROW) {
        s->hasRow = true;
        s->active = true;
      } else if (rc != SQLITE_DONE) {
        int ext = sqlite3_extended_errcode(c->db);
        sqlite3_reset(s->st);
        raiseSqlite(c, ext, "", "", false);
      }
      break;
    }
    case SK::Insert:
    case SK::Update:
    case SK::Delete: {
      ChangeScope scope(c);
      try {
        scope.open();
        runDml(s, s->st, tr.targetSchema, tr.targetName, tr.kind);
      } catch (...) {
        scope.failure();
        throw;
      }
      scope.success();
      break;
    }
    case SK::Block: runBlock(s); break;
    case SK::Commit: endTransaction(c, "COMMIT"); break;
    case SK::Rollback: endTransaction(c, "ROLLBACK"); break;
    case SK::SetRole: runSetRole(c, *tr.stmt); break;
    case SK::AlterSession: runAlterSession(c, *tr.stmt); break;
    case SK::CreateTable:
    case SK::CreateView:
    case SK::CreateSequence:
    case SK::CreateIndex:
    case SK::Drop: runDdl(c, *tr.stmt, tr.source); break;
    default: break;
  }
}

}  // namespace

extern "C" {

BDE_API int bde_prepare(bde_conn* conn, const char* sql, bde_stmt** out) {
  return bde_prepare_text(conn, sql, sql ? int64_t(std::strlen(sql)) : 0, out);
}

BDE_API int bde_prepare_text(bde_conn* conn, const char* sql, int64_t nbytes, bde_stmt** out) {
  if (!out) return BDE_ERROR;
  *out = nullptr;
  if (!usable(conn)) return BDE_ERROR;
  std::string text = sql && nbytes > 0 ? std::string(sql, size_t(nbytes)) : std::string();
  if (text.find('\0') != std::string::npos) {
    // Cut at the byte, the statement would mean something else (a DELETE without its WHERE).
    if (conn->trace) conn->trace(conn->traceUser, maskPassword(text.substr(0, text.find('\0'))).c_str());
    conn->setError(911, "ORA-00911: invalid character (a NUL byte at offset " + std::to_string(text.find('\0')) +
                            " of the statement)");
    return BDE_ERROR;
  }
  if (conn->trace) conn->trace(conn->traceUser, maskPassword(text).c_str());
  try {
    refreshCatalog(conn);
    std::shared_ptr<Plan> plan;
    auto it = conn->cache.find(text);
    if (it != conn->cache.end() && it->second->version == conn->cat.version) {
      plan = it->second;
    } else {
      plan = std::make_shared<Plan>();
      plan->text = text;
      plan->tr = translate(text, conn->cat, SessionInfo{conn->schema});
      plan->version = conn->cat.version;
      if (plan->tr.cacheable) {
        // Search windows put the typed values into the text, so texts keep coming: the cache
        // keeps a bounded number of them.
        if (conn->cache.size() >= kCacheLimit) conn->cache.erase(conn->cache.begin());
        conn->cache[text] = plan;
      }
    }
    auto s = std::make_unique<bde_stmt>();
    s->conn = conn;
    s->plan = plan;
    s->binds.resize(plan->tr.params.size());
    s->bound.assign(plan->tr.params.size(), false);
    if (plan->tr.kind == SK::Select || isDml(plan->tr.kind)) {
      if (plan->idle) {
        s->st = plan->idle;
        plan->idle = nullptr;
      } else {
        s->st = prepareSql(conn, plan->tr.sql);
      }
    }
    s->textBuf.resize(plan->tr.columns.size());
    *out = s.release();
    conn->stmts.insert(*out);
  } catch (const OraError& e) {
    return fail(conn, e);
  }
  conn->clearError();
  return BDE_OK;
}

BDE_API void bde_finalize(bde_stmt* stmt) {
  if (!stmt) return;
  if (stmt->conn) {
    stmt->conn->stmts.erase(stmt);
    if (stmt->st) {
      if (stmt->plan && !stmt->plan->idle && stmt->plan->version == stmt->conn->cat.version) {
        sqlite3_reset(stmt->st);
        sqlite3_clear_bindings(stmt->st);
        stmt->plan->idle = stmt->st;
      } else {
        sqlite3_finalize(stmt->st);
      }
    }
    finalizeSteps(stmt);
  }
  delete stmt;
}

BDE_API bde_conn* bde_stmt_conn(bde_stmt* stmt) { return stmt ? stmt->conn : nullptr; }

BDE_API int bde_param_count(bde_stmt* stmt) { return stmt && stmt->plan ? int(stmt->plan->tr.params.size()) : 0; }

BDE_API const char* bde_param_name(bde_stmt* stmt, int index) {
  if (!stmt || index < 0 || index >= bde_param_count(stmt)) return nullptr;
  return stmt->plan->tr.params[size_t(index)].c_str();
}

BDE_API int bde_param_index(bde_stmt* stmt, const char* name) {
  if (!stmt || !name) return -1;
  std::string n = name;
  if (!n.empty() && n[0] == ':') n.erase(0, 1);
  n = utf8Upper(n);
  for (size_t i = 0; i < stmt->plan->tr.params.size(); ++i)
    if (utf8Upper(stmt->plan->tr.params[i]) == n) return int(i);
  return -1;
}

static int bindSlot(bde_stmt* s, int index, Value v) {
  if (!s || !s->conn) return BDE_ERROR;
  if (index < 0 || size_t(index) >= s->binds.size()) {
    s->conn->setError(1036, "ORA-01036: illegal variable name/number");
    return BDE_ERROR;
  }
  s->binds[size_t(index)] = std::move(v);
  s->bound[size_t(index)] = true;
  s->conn->clearError();
  return BDE_OK;
}

BDE_API int bde_bind_null(bde_stmt* stmt, int index) { return bindSlot(stmt, index, Value{}); }

BDE_API int bde_bind_int64(bde_stmt* stmt, int index, int64_t value) {
  Value v;
  v.type = BDE_INTEGER;
  v.i = value;
  v.d = double(value);
  return bindSlot(stmt, index, std::move(v));
}

BDE_API int bde_bind_double(bde_stmt* stmt, int index, double value) {
  if (stmt && stmt->conn && (!std::isfinite(value) || std::fabs(value) >= 1e126)) {
    stmt->conn->setError(1426, "ORA-01426: numeric overflow");
    return BDE_ERROR;
  }
  Value v;
  v.type = BDE_FLOAT;
  v.d = value;
  return bindSlot(stmt, index, std::move(v));
}

BDE_API int bde_bind_datetime(bde_stmt* stmt, int index, double value) {
  if (stmt && stmt->conn && !validDate(value)) {
    stmt->conn->setError(1841, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
    return BDE_ERROR;
  }
  Value v;
  v.type = BDE_DATETIME;
  v.d = value;
  return bindSlot(stmt, index, std::move(v));
}

BDE_API int bde_bind_text(bde_stmt* stmt, int index, const char* utf8) {
  Value v;
  if (utf8 && *utf8) {  // the empty text is NULL
    v.type = BDE_TEXT;
    v.s = utf8;
  }
  return bindSlot(stmt, index, std::move(v));
}

BDE_API int bde_bind_blob(bde_stmt* stmt, int index, const void* data, int size) {
  Value v;
  if (data && size > 0) {
    v.type = BDE_BLOB;
    v.s.assign(static_cast<const char*>(data), size_t(size));
  }
  return bindSlot(stmt, index, std::move(v));
}

BDE_API int bde_clear_bindings(bde_stmt* stmt) {
  if (!stmt) return BDE_ERROR;
  for (size_t i = 0; i < stmt->binds.size(); ++i) {
    stmt->binds[i] = Value{};
    stmt->bound[i] = false;
  }
  return BDE_OK;
}

BDE_API int bde_execute(bde_stmt* stmt) {
  if (!stmt) return BDE_ERROR;
  if (!stmt->conn) return BDE_ERROR;
  bde_conn* c = stmt->conn;
  if (!usable(c)) return BDE_ERROR;
  try {
    refreshCatalog(c);
    if (stmt->plan->version != c->cat.version) {
      // the dictionary changed since the statement was prepared: translate it again
      std::string text = stmt->plan->tr.source.empty() ? stmt->plan->text : stmt->plan->tr.source;
      auto plan = std::make_shared<Plan>();
      plan->text = text;
      plan->tr = translate(text, c->cat, SessionInfo{c->schema});
      plan->version = c->cat.version;
      sqlite3_finalize(stmt->st);
      stmt->st = nullptr;
      finalizeSteps(stmt);
      if (plan->tr.kind == SK::Select || isDml(plan->tr.kind)) stmt->st = prepareSql(c, plan->tr.sql);
      stmt->plan = plan;
      stmt->textBuf.assign(plan->tr.columns.size(), std::string());
    }
    execute(stmt);
  } catch (const OraError& e) {
    stmt->hasRow = false;
    stmt->active = false;
    return fail(c, e);
  }
  c->clearError();
  return stmt->hasRow ? BDE_ROW : BDE_DONE;
}

BDE_API int bde_step(bde_stmt* stmt) {
  if (!stmt || !stmt->conn) return BDE_ERROR;
  if (!stmt->active) {
    stmt->hasRow = false;
    return BDE_DONE;
  }
  bde_conn* c = stmt->conn;
  c->fnErrCode = 0;
  int rc = sqlite3_step(stmt->st);
  if (rc == SQLITE_ROW) return BDE_ROW;
  stmt->hasRow = false;
  stmt->active = false;
  if (rc == SQLITE_DONE) {
    sqlite3_reset(stmt->st);
    return BDE_DONE;
  }
  int ext = sqlite3_extended_errcode(c->db);
  try {
    raiseSqlite(c, ext, "", "", false);
  } catch (const OraError& e) {
    sqlite3_reset(stmt->st);
    return fail(c, e);
  }
  return BDE_ERROR;
}

BDE_API int64_t bde_rows_affected(bde_stmt* stmt) { return stmt ? stmt->rows : 0; }

// ---- columns ----

static const OutColumn* column(bde_stmt* s, int col) {
  if (!s || !s->plan || col < 0 || size_t(col) >= s->plan->tr.columns.size()) return nullptr;
  return &s->plan->tr.columns[size_t(col)];
}

// A column typed by a parameter (SELECT :x FROM DUAL) takes the type bound to it.
static SqlType effectiveType(bde_stmt* s, const OutColumn* c) {
  SqlType t = c->type;
  if (t.k == TypeK::Param) {
    const Value& v = s->binds[size_t(t.param)];
    switch (v.type) {
      case BDE_INTEGER:
      case BDE_FLOAT: return numberType();
      case BDE_DATETIME: return dateType();
      case BDE_BLOB: t.k = TypeK::Blob; return t;
      default: return textType(v.type == BDE_TEXT ? int(utf8Length(v.s)) : 0);
    }
  }
  if (t.k == TypeK::RowId) return textType(18);
  return t;
}

BDE_API int bde_column_count(bde_stmt* stmt) { return stmt && stmt->plan ? int(stmt->plan->tr.columns.size()) : 0; }

BDE_API const char* bde_column_name(bde_stmt* stmt, int col) {
  const OutColumn* c = column(stmt, col);
  return c ? c->name.c_str() : nullptr;
}

BDE_API bde_coltype bde_column_type(bde_stmt* stmt, int col) {
  const OutColumn* c = column(stmt, col);
  return c ? colType(effectiveType(stmt, c)) : BDE_COL_TEXT;
}

BDE_API int bde_column_size(bde_stmt* stmt, int col) {
  const OutColumn* c = column(stmt, col);
  if (!c) return 0;
  SqlType t = effectiveType(stmt, c);
  return t.k == TypeK::Text || t.k == TypeK::Null ? t.size : 0;
}

BDE_API int bde_column_precision(bde_stmt* stmt, int col) {
  const OutColumn* c = column(stmt, col);
  return c && c->type.k == TypeK::Number && c->type.hasPrecision ? c->type.precision : 0;
}

BDE_API int bde_column_scale(bde_stmt* stmt, int col) {
  const OutColumn* c = column(stmt, col);
  return c && c->type.k == TypeK::Number ? c->type.scale : 0;
}

static bool hasValue(bde_stmt* s, int col) {
  return s && s->st && s->hasRow && col >= 0 && col < int(s->plan->tr.columns.size());
}

BDE_API int bde_column_is_null(bde_stmt* stmt, int col) {
  if (!hasValue(stmt, col)) return 1;
  return sqlite3_column_type(stmt->st, col) == SQLITE_NULL;
}

BDE_API int64_t bde_column_int64(bde_stmt* stmt, int col) {
  if (!hasValue(stmt, col)) return 0;
  return sqlite3_column_int64(stmt->st, col);
}

BDE_API double bde_column_double(bde_stmt* stmt, int col) {
  if (!hasValue(stmt, col)) return 0;
  return sqlite3_column_double(stmt->st, col);
}

BDE_API double bde_column_datetime(bde_stmt* stmt, int col) {
  if (!hasValue(stmt, col)) return 0;
  return sqlite3_column_double(stmt->st, col);
}

BDE_API const char* bde_column_text(bde_stmt* stmt, int col) {
  if (!hasValue(stmt, col)) return "";
  sqlite3_stmt* st = stmt->st;
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL: return "";
    case SQLITE_TEXT:
    case SQLITE_BLOB: return reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    default: break;
  }
  std::string& buf = stmt->textBuf[size_t(col)];
  TypeK k = stmt->plan->tr.columns[size_t(col)].type.k;
  if (k == TypeK::Date) {
    buf = formatDate(sqlite3_column_double(st, col), stmt->conn ? stmt->conn->nlsDateFormat : "DD/MM/YYYY");
  } else if (sqlite3_column_type(st, col) == SQLITE_INTEGER) {
    buf = numberText(int64_t(sqlite3_column_int64(st, col)));
  } else {
    buf = numberText(sqlite3_column_double(st, col));
  }
  return buf.c_str();
}

BDE_API const void* bde_column_blob(bde_stmt* stmt, int col, int* size) {
  if (size) *size = 0;
  if (!hasValue(stmt, col)) return nullptr;
  const void* p = sqlite3_column_blob(stmt->st, col);
  if (size) *size = sqlite3_column_bytes(stmt->st, col);
  return p;
}

BDE_API void bde_set_trace(bde_conn* conn, bde_trace_fn fn, void* user) {
  if (!conn) return;
  conn->trace = fn;
  conn->traceUser = user;
}

// ---- the server clock ----

BDE_API void bde_set_server_clock(double days_offset, int fixed, double at) {
  auto& g = globals();
  g.clockOffset = days_offset;
  g.clockFixed = fixed != 0;
  g.clockAt = at;
}

BDE_API double bde_server_clock(void) {
  auto& g = globals();
  double v = g.clockFixed ? g.clockAt : localNow() + g.clockOffset;
  return std::round(v * 86400.0) / 86400.0;  // whole seconds, as Oracle's DATE
}

// ---- server routines ----

BDE_API int bde_register_routine(const char* qualified_name, bde_routine_kind kind, int min_args, int max_args,
                                 bde_routine_fn fn, void* user) {
  if (!qualified_name || !fn || min_args < 0 || max_args < min_args) return BDE_ERROR;
  auto& g = globals();
  std::string name = utf8Upper(qualified_name);
  Routine* r = findRoutine(name);
  if (!r) {
    g.routines.push_back(std::make_unique<Routine>());
    r = g.routines.back().get();
    r->id = int(g.routines.size() - 1);
    r->name = name;
    g.byName[name] = r;
  }
  r->kind = kind;
  r->minArgs = min_args;
  r->maxArgs = max_args;
  r->fn = fn;
  r->user = user;
  return BDE_OK;
}

BDE_API int bde_set_routine_result(const char* qualified_name, bde_coltype type, int size) {
  if (!qualified_name) return BDE_ERROR;
  Routine* r = findRoutine(utf8Upper(qualified_name));
  if (!r || r->kind != BDE_FUNCTION) return BDE_ERROR;
  r->resultType = type;
  r->resultSize = size;
  return BDE_OK;
}

BDE_API bde_conn* bde_call_conn(bde_call* call) { return call ? call->conn : nullptr; }
BDE_API int bde_call_argc(bde_call* call) { return call ? int(call->args.size()) : 0; }

static const Value* callArg(bde_call* call, int i) {
  if (!call || i < 0 || size_t(i) >= call->args.size()) return nullptr;
  return &call->args[size_t(i)];
}

BDE_API bde_type bde_call_arg_type(bde_call* call, int i) {
  const Value* v = callArg(call, i);
  return v ? v->type : BDE_NULL;
}

BDE_API int64_t bde_call_arg_int64(bde_call* call, int i) {
  const Value* v = callArg(call, i);
  if (!v) return 0;
  switch (v->type) {
    case BDE_INTEGER: return v->i;
    case BDE_FLOAT:
    case BDE_DATETIME: return int64_t(v->d);
    case BDE_TEXT: return std::strtoll(v->s.c_str(), nullptr, 10);
    default: return 0;
  }
}

BDE_API double bde_call_arg_double(bde_call* call, int i) {
  const Value* v = callArg(call, i);
  if (!v) return 0;
  switch (v->type) {
    case BDE_INTEGER: return double(v->i);
    case BDE_FLOAT:
    case BDE_DATETIME: return v->d;
    case BDE_TEXT: return std::strtod(v->s.c_str(), nullptr);
    default: return 0;
  }
}

BDE_API const char* bde_call_arg_text(bde_call* call, int i) {
  if (!call || i < 0 || size_t(i) >= call->args.size()) return "";
  Value& v = call->args[size_t(i)];
  switch (v.type) {
    case BDE_INTEGER: v.s = numberText(v.i); break;
    case BDE_FLOAT: v.s = numberText(v.d); break;
    case BDE_DATETIME: v.s = formatDate(v.d, call->conn ? call->conn->nlsDateFormat : "DD/MM/YYYY"); break;
    default: break;
  }
  return v.s.c_str();
}

BDE_API double bde_call_arg_datetime(bde_call* call, int i) {
  const Value* v = callArg(call, i);
  if (!v) return 0;
  if (v->type == BDE_TEXT && call->conn) {
    try {
      return parseDate(v->s, call->conn->nlsDateFormat);
    } catch (const OraError&) {
      return 0;
    }
  }
  return bde_call_arg_double(call, i);
}

BDE_API void bde_call_result_null(bde_call* call) {
  if (call) call->result = Value{};
}

BDE_API void bde_call_result_int64(bde_call* call, int64_t v) {
  if (!call) return;
  call->result = Value{};
  call->result.type = BDE_INTEGER;
  call->result.i = v;
}

BDE_API void bde_call_result_double(bde_call* call, double v) {
  if (!call) return;
  call->result = Value{};
  call->result.type = BDE_FLOAT;
  call->result.d = v;
}

BDE_API void bde_call_result_text(bde_call* call, const char* utf8) {
  if (!call) return;
  call->result = Value{};
  if (utf8 && *utf8) {
    call->result.type = BDE_TEXT;
    call->result.s = utf8;
  }
}

BDE_API void bde_call_result_datetime(bde_call* call, double v) {
  if (!call) return;
  call->result = Value{};
  call->result.type = BDE_DATETIME;
  call->result.d = v;
}

BDE_API int bde_call_raise(bde_call* call, int code, const char* message) {
  if (!call) return BDE_ERROR;
  call->raised = true;
  call->code = code;
  call->message = message ? message : "";
  return BDE_ERROR;
}

BDE_API void bde_set_session_state(bde_conn* conn, const char* key, void* value, void (*destroy)(void*)) {
  if (!conn || !key) return;
  auto it = conn->sessionState.find(key);
  if (it != conn->sessionState.end()) {
    if (it->second.second && it->second.first != value) it->second.second(it->second.first);
    if (!value) {
      conn->sessionState.erase(it);
      return;
    }
    it->second = {value, destroy};
    return;
  }
  if (value) conn->sessionState[key] = {value, destroy};
}

BDE_API void* bde_session_state(bde_conn* conn, const char* key) {
  if (!conn || !key) return nullptr;
  auto it = conn->sessionState.find(key);
  return it == conn->sessionState.end() ? nullptr : it->second.first;
}

BDE_API int bde_exec(bde_conn* conn, const char* sql) {
  bde_stmt* st = nullptr;
  if (bde_prepare(conn, sql, &st) != BDE_OK) return BDE_ERROR;
  int rc = bde_execute(st);
  while (rc == BDE_ROW) rc = bde_step(st);
  bde_finalize(st);
  return rc == BDE_ERROR ? BDE_ERROR : BDE_OK;
}

BDE_API void bde_set_login_check(bde_login_fn fn, void* ctx) {
  auto& g = globals();
  g.login = fn;
  g.loginCtx = ctx;
}

BDE_API void bde_set_role_check(bde_role_fn fn, void* ctx) {
  auto& g = globals();
  g.role = fn;
  g.roleCtx = ctx;
}

}  // extern "C"
