/*
** tavrodb's public operations: installing the server side into the engine, creating the
** schema, loading the demo company group and opening (or creating) the demo database.
*/
#include "tavrodb/tavrodb.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "crypto.h"
#include "db.h"
#include "routines.h"
#include "rtl/DateTime.h"
#include "rtl/ScopeExit.h"
#include "rtl/SettingsFile.h"
#include "rtl/SysUtils.h"
#include "script.h"
#include "sql_texts.h"

namespace tavrodb {

using namespace detail;

namespace {

constexpr size_t kRolePasswordLength = 29;

// Errors of statements whose object is there already: an upgrade cut short made it.
bool already_there(int code) { return code == 955 || code == 2264; }

void run_script(bde_conn* conn, const char* script, const char* name, bool skip_existing = false) {
    for (const auto& st : split_script(script)) {
        try {
            exec(conn, st.text);
        } catch (const Error& e) {
            if (skip_existing && already_there(e.code())) continue;
            throw Error(e.code(), std::string(e.what()) + " (" + name + ", line " + std::to_string(st.line) + ")");
        }
    }
}

// The server side's own statements (the role passwords' table) for the scope of the object.
class Internal {
public:
    explicit Internal(bde_conn* conn) : conn_(conn), was_(bde_set_internal(conn, 1)) {}
    ~Internal() { bde_set_internal(conn_, was_); }
    Internal(const Internal&) = delete;
    Internal& operator=(const Internal&) = delete;

private:
    bde_conn* conn_;
    int was_;
};

// The same rule as the libraries' own check of the setting: 29 upper-case letters and digits,
// in any order (the engine reads an unquoted password that begins with a digit as one word).
bool valid_role_password(const std::string& p) {
    if (p.size() != kRolePasswordLength) return false;
    for (char c : p)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::string generate_role_password() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string p;
    while (p.size() < kRolePasswordLength) {
        for (uint8_t b : random_bytes(64)) {
            if (b >= 252) continue;  // 252 = 7 * 36: keeps the choice uniform
            char c = alphabet[b % 36];
            if (p.empty() && c >= '0' && c <= '9') continue;
            p += c;
            if (p.size() == kRolePasswordLength) break;
        }
    }
    return p;
}

// The role password for a seed; `generated` tells whether it was made here.
std::string resolve_role_password(const SeedOptions& options, bool& generated) {
    generated = false;
    std::string p = options.role_password;
    if (p.empty()) {
        const char* env = std::getenv("TAVRO_ROLE_PASSWORD");
        if (env) p = env;
    }
    if (p.empty()) {
        generated = true;
        return generate_role_password();
    }
    if (!valid_role_password(p))
        throw Error(20900, "ORA-20900: the role password setting must be 29 upper-case letters and digits");
    return p;
}

// Written to a new file of mode 0600 beside it and moved into place: a symbolic link (or a
// second hard link) at the path never makes another file receive the password.
void write_settings(const std::string& path, const std::string& database, const std::string& password) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        throw Error(20901, "ORA-20901: cannot write the settings file " + path + ": it is a symbolic link");
    const std::string tmp = path + ".new-" + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd < 0) throw Error(20901, "ORA-20901: cannot write the settings file " + path + ": " + std::strerror(errno));
    ::fchmod(fd, 0600);  // whatever the umask
    std::string text = "# Settings of the TAVRO database " + database +
                       "\n# The password of the role TAVRO_USER (SET ROLE TAVRO_USER IDENTIFIED BY ...).\n"
                       "TAVRO_ROLE_PASSWORD=" +
                       password + "\n";
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        int err = errno;
        ::unlink(tmp.c_str());
        throw Error(20901, "ORA-20901: cannot write the settings file " + path + ": " + std::strerror(err));
    }
}

std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw Error(20902, "ORA-20902: cannot read " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The list is read by SQLite's JSON functions on a private in-memory database of its own: the
// session's connection and its transaction are not touched by the reading.
void load_currency_codes(bde_conn* conn, const std::string& path) {
    const std::string text = read_file(path);
    sqlite3* db = nullptr;
    const ScopeExit close_db([&db] { sqlite3_close(db); });
    auto fail = [&](const std::string& what) { throw Error(20903, "ORA-20903: " + path + ": " + what); };
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK)
        fail("cannot read the list");
    // One row per entry, with the type of each member the table takes (an entry that is no
    // object has none); a text that is no JSON fails the first step with "malformed JSON".
    static const char* kEntries =
        "WITH E AS (SELECT TYPE, CASE WHEN TYPE = 'object' THEN VALUE END V FROM json_each(?1, '$.\"4217\"')"
        "           WHERE json_type(?1, '$.\"4217\"') = 'array')"
        " SELECT TYPE, json_type(V, '$.alpha_3'), json_extract(V, '$.alpha_3'), json_type(V, '$.name'),"
        " json_extract(V, '$.name'), json_type(V, '$.numeric'), json_extract(V, '$.numeric') FROM E";
    sqlite3_stmt* st = nullptr;
    const ScopeExit finalize([&st] { sqlite3_finalize(st); });
    if (sqlite3_prepare_v2(db, kEntries, -1, &st, nullptr) != SQLITE_OK) fail(sqlite3_errmsg(db));
    sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    auto column = [&st](int i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    bde::Statement ins(
        conn, "INSERT INTO TAVRO_FIN.CODIGO_MOEDA (CODIGO_ISO, NUMERO, NOME) VALUES (:CODIGO, :NUMERO, :NOME)");
    int entries = 0;
    for (int rc; (rc = sqlite3_step(st)) != SQLITE_DONE;) {
        if (rc != SQLITE_ROW) fail(sqlite3_errmsg(db));
        const std::string code = column(2);
        if (column(0) != "object" || column(1) != "text" || code.size() != 3 || column(3) != "text")
            throw Error(20903, "ORA-20903: " + path + " holds a malformed currency entry");
        ins.bind("CODIGO", code).bind("NOME", column(4));
        ins.bind("NUMERO", column(5) == "text" ? Value(column(6)) : Value());
        ins.execute();
        ++entries;
    }
    if (entries == 0) throw Error(20903, "ORA-20903: " + path + " holds no ISO 4217 list");
}

// Daily quotations on working days, from December 2023 to April 2024: a smooth, plausible walk
// around each currency's level, the same on every seed.
void load_quotations(bde_conn* conn) {
    struct Level {
        int64_t indice;
        double base;
        int decimals;
    };
    const Level levels[] = {{2, 4.95, 4}, {3, 5.35, 4}, {4, 6.25, 4}, {6, 0.0335, 6}};
    bde::Statement ins(conn,
                       "INSERT INTO TAVRO_FIN.COTACAO (CODIGO_INDICE, DATA, VALOR) VALUES (:INDICE, :DATA, :VALOR)");
    const double first = EncodeDate(2023, 12, 1), last = EncodeDate(2024, 4, 30);
    for (const Level& l : levels) {
        int k = 0;
        for (double d = first; d <= last; d += 1) {
            int weekday = static_cast<int>(static_cast<int64_t>(d) % 7);  // 0 = Saturday
            if (weekday == 0 || weekday == 1) continue;
            double v = l.base * (1 + 0.015 * std::sin(k / 9.0 + l.indice) + 0.004 * std::sin(k / 2.3));
            double scale = std::pow(10.0, l.decimals);
            ins.bind("INDICE", l.indice).bind("DATA", DateTime{d}).bind("VALOR", std::round(v * scale) / scale);
            ins.execute();
            ++k;
        }
    }
}

// A small 24-bit Windows bitmap: the group's mark, a white T on a blue gradient.
std::vector<unsigned char> make_logo() {
    const int w = 96, h = 48, row = (w * 3 + 3) / 4 * 4, size = 54 + row * h;
    std::vector<unsigned char> b(static_cast<size_t>(size), 0);
    auto put16 = [&](int at, int v) {
        b[at] = static_cast<unsigned char>(v);
        b[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    auto put32 = [&](int at, int v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, (v >> 16) & 0xFFFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);  // pixels start after the two headers
    put32(14, 40);  // BITMAPINFOHEADER
    put32(18, w);
    put32(22, h);   // positive: rows bottom-up
    put16(26, 1);   // planes
    put16(28, 24);  // bits per pixel
    put32(34, row * h);
    put32(38, 2835);  // 72 dpi
    put32(42, 2835);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int top = h - 1 - y;  // distance from the picture's top
            bool t = (top >= 8 && top < 16 && x >= 30 && x < 66) || (top >= 8 && top < 42 && x >= 43 && x < 53);
            unsigned char* px = &b[static_cast<size_t>(54 + y * row + x * 3)];
            if (t) {
                px[0] = px[1] = px[2] = 255;
            } else {
                px[0] = static_cast<unsigned char>(120 + x);     // blue
                px[1] = static_cast<unsigned char>(40 + x / 2);  // green
                px[2] = static_cast<unsigned char>(10);          // red
            }
        }
    }
    return b;
}

void seed(bde_conn* conn, const std::string& role_password, const std::string& iso_path) {
    bool committed = false;
    const ScopeExit rollback([&] {
        if (!committed) bde_rollback(conn);
    });
    run_script(conn, kSeedSql, "seed.sql");
    load_currency_codes(conn, iso_path);
    load_quotations(conn);
    const std::vector<unsigned char> logo = make_logo();
    exec(conn, "UPDATE TAVRO_FIS.EMPRESA SET LOGOTIPO = :LOGO WHERE CODIGO_EMPRESA = 1",
         {{"LOGO", Blob{std::string(logo.begin(), logo.end())}}});
    set_role_password(conn, kRole, role_password);
    if (bde_commit(conn) != BDE_OK) throw Error::last(conn);
    committed = true;
}

bool file_exists(const std::filesystem::path& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bde_conn* open_as(const std::string& path, const std::string& user) {
    return bde::Connection::open(path, user).release();
}

}  // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        register_pkg_tavro();
        register_pkg_erro();
        register_pkg_inconsistencia();
        register_pkg_conta_contabil();
        register_set_nls_parameters();
        register_pkg_integracao_contabil();
        install_checks();
    });
}

void create_schema(bde_conn* conn) {
    install();
    bool committed = false;
    const ScopeExit rollback([&] {
        if (!committed) bde_rollback(conn);
    });
    const Internal internal(conn);
    run_script(conn, kSchemaSql, "schema.sql");
    run_script(conn, kVersion11Sql, "version-1.1.sql");
    if (bde_commit(conn) != BDE_OK) throw Error::last(conn);
    committed = true;
}

namespace {

// Whether the table is there: the server side's own statements see every schema.
bool table_exists(bde_conn* conn, const char* table) {
    try {
        exec(conn, std::string("SELECT COUNT(*) FROM ") + table + " WHERE 1 = 0");
    } catch (const Error& e) {
        if (e.code() == 942) return false;
        throw;
    }
    return true;
}

// The role passwords move out of the sessions' reach (a file of version 1.0 keeps them in
// TAVRO.PAPEL, where every user reads them).
void move_role_passwords(bde_conn* conn) {
    exec(conn, "DELETE FROM SYS.PAPEL WHERE NOME IN (SELECT P.NOME FROM TAVRO.PAPEL P)");
    exec(conn, "INSERT INTO SYS.PAPEL (NOME, SALT, ITERACOES, HASH_SENHA)"
               " SELECT P.NOME, P.SALT, P.ITERACOES, P.HASH_SENHA FROM TAVRO.PAPEL P");
    exec(conn, "DROP TABLE TAVRO.PAPEL");
}

// Runs `change` as one transaction of the engine's own: the file is either as it was or
// changed whole at every point the process can die, and a failure leaves it untouched.
template <class F>
void as_one_change(bde_conn* conn, F&& change) {
    if (bde_start_structure_change(conn) != BDE_OK) throw Error::last(conn);
    bool committed = false;
    const ScopeExit rollback([&] {
        if (!committed) bde_rollback(conn);
    });
    change();
    if (bde_commit(conn) != BDE_OK) throw Error::last(conn);
    committed = true;
}

std::string database_version(bde_conn* conn) {
    bde::Statement q(conn, "SELECT C.VERSAO_BANCO FROM TAVRO.CONFIG_TAVRO C WHERE C.ID_CONFIG = 1");
    return q.execute() ? q.text(0) : std::string();
}

}  // namespace

void upgrade_database(bde_conn* conn) {
    install();
    const std::string version = database_version(conn);
    if (version != "1.0" && version != "1.1") return;
    const std::string path = bde_path(conn) ? bde_path(conn) : "";
    const Internal internal(conn);
    if (version == "1.1") {
        // An upgrade of an earlier release, cut short after the version changed, left the role's
        // hash where every user reads it: it moves now, or the file is not opened.
        if (!table_exists(conn, "TAVRO.PAPEL")) return;
        try {
            as_one_change(conn, [&] { move_role_passwords(conn); });
        } catch (const Error& e) {
            throw Error(20907, "ORA-20907: the database " + path +
                                   " still keeps the role passwords where every session reads them and they cannot"
                                   " be moved: " +
                                   e.what() +
                                   ". Mend it with bde-sql, or make a new database with bde-sql --seed <file>");
        }
        return;
    }
    try {
        as_one_change(conn, [&] {
            // another host that opened the file at the same time may have upgraded it first
            if (database_version(conn) != "1.0") return;
            // Keys that an upgrade of an earlier release made before it was cut short are there.
            run_script(conn, kVersion11Sql, "version-1.1.sql", true);
            if (table_exists(conn, "TAVRO.PAPEL")) move_role_passwords(conn);
        });
    } catch (const Error& e) {
        throw Error(20907, "ORA-20907: the database " + path +
                               " was made by an earlier version (1.0) and cannot take the keys of version 1.1: " +
                               e.what() + ". Mend the rows named, or make a new database with bde-sql --seed <file>");
    }
}

std::string load_demo_seed(bde_conn* conn, const SeedOptions& options) {
    install();
    bool generated = false;
    std::string password = resolve_role_password(options, generated);
    seed(conn, password, options.iso_4217_path);
    if (!generated) return "";
    std::string db = bde_path(conn) ? bde_path(conn) : "";
    std::string settings = options.settings_path;
    if (settings.empty()) {
        if (db.empty() || db == ":memory:") return "";  // a private database: nowhere to keep it
        settings = settings_path_for(db);
    }
    write_settings(settings, db, password);
    return settings;
}

namespace {

// The work folders of creations of `base` whose process is gone (killed while it seeded):
// nothing finishes them, so they go. Called under the folder's lock.
void remove_abandoned_work(const std::filesystem::path& dir, const std::string& base) {
    namespace fs = std::filesystem;
    const std::string prefix = "." + base + ".creating-";
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        pid_t pid = 0;
        const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (digits.empty() || error != std::errc() || last != digits.data() + digits.size() || pid <= 0) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
        std::error_code ignored;
        fs::remove_all(it->path(), ignored);
    }
}

// Opens the demo database, creating it first when missing; with `must_create` a file that is
// there (also one another process made a moment ago) is an error. The check and the creation
// happen under the folder's lock.
// What a new database cannot be made at, or what is no database to open, said as such: a link
// to nothing (written through, it would make the database wherever it points), an empty file,
// the log files of an earlier database (SQLite would read them into the new one), a folder that
// cannot be written.
void refuse_unusable_path(const std::filesystem::path& target) {
    const std::string path = target.string();
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && !file_exists(target)) {
        std::error_code ec;
        const std::string to = std::filesystem::read_symlink(target, ec).string();
        throw Error(1157, "ORA-01157: cannot identify/lock data file " + path + " - it is a symbolic link to " + to +
                              ", which does not exist");
    }
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) && st.st_size == 0)
            throw Error(1122, "ORA-01122: database file " + path +
                                  " failed verification check - it is empty, not a database (a new database is made"
                                  " where no file is)");
        return;
    }
    std::string found;
    for (const char* suffix : {"-wal", "-shm", "-journal", "-seq-wal", "-seq-shm", "-seq-journal"})
        if (::lstat((path + suffix).c_str(), &st) == 0) found += (found.empty() ? "" : ", ") + path + suffix;
    if (!found.empty())
        throw Error(1119, "ORA-01119: error in creating database file " + path + " - " + found +
                              ", left beside it by an earlier database, would be read into the new one: restore that"
                              " database, or move them away");
    const std::string folder = target.parent_path().string();
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw Error(1119, "ORA-01119: error in creating database file " + path + " - its folder " + folder +
                              " cannot be written (" + std::strerror(errno) + ")");
}

bde_conn* open_or_create(const std::string& path, const std::string& user, const SeedOptions& options,
                         bool must_create) {
    install();
    namespace fs = std::filesystem;
    const fs::path target = fs::absolute(path);
    const fs::path dir = target.parent_path();
    const std::string base = target.filename().string();
    // Creators take turns on the folder, so two processes never seed the same file.
    int dirfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirfd < 0) throw Error(20904, "ORA-20904: cannot open the folder of " + path);
    ::flock(dirfd, LOCK_EX);
    const ScopeExit unlock([dirfd] {
        ::flock(dirfd, LOCK_UN);
        ::close(dirfd);
    });
    if (must_create && file_exists(target)) throw Error(20905, "ORA-20905: " + path + " already exists");
    refuse_unusable_path(target);
    remove_abandoned_work(dir, base);
    if (!file_exists(target)) {
        // Built in a folder of its own and moved into place whole: a database is its file and the
        // files the engine keeps beside it (all named after it), and nobody sees it half-seeded.
        const fs::path work = dir / ("." + base + ".creating-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(work, ec);
        fs::create_directory(work);
        try {
            bool placed = false;  // moved into place and the work folder gone: nothing to remove
            const ScopeExit removeWork([&] {
                if (!placed) fs::remove_all(work, ec);
            });
            bool generated = false;
            std::string password = resolve_role_password(options, generated);
            const std::string settings =
                options.settings_path.empty() ? settings_path_for(target.string()) : options.settings_path;
            if (struct stat st; generated && ::lstat(settings.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
                throw Error(20901, "ORA-20901: cannot write the settings file " + settings + ": it is a symbolic link");
            const std::string tmp = (work / base).string();
            CreatingDatabase creating(tmp);
            {
                bde_conn* conn = open_as(tmp, kDemoUser);
                const ScopeExit close([conn] { bde_close(conn); });
                create_schema(conn);
                seed(conn, password, options.iso_4217_path);
            }
            if (generated) {
                write_settings(options.settings_path.empty() ? settings_path_for(tmp) : options.settings_path,
                               target.string(), password);
            }
            for (const auto& entry : fs::directory_iterator(work)) {
                if (entry.path().filename() != base) fs::rename(entry.path(), dir / entry.path().filename());
            }
            fs::rename(work / base, target);  // last: its appearance means the database is whole
            fs::remove(work);
            placed = true;
        } catch (const fs::filesystem_error& e) {
            throw Error(20904, std::string("ORA-20904: cannot create the database: ") + e.what());
        }
    }
    bde_conn* conn = open_as(path, user);
    try {
        upgrade_database(conn);
    } catch (...) {
        bde_close(conn);
        throw;
    }
    return conn;
}

}  // namespace

bde_conn* open_demo_database(const std::string& path, const std::string& user, const SeedOptions& options) {
    return open_or_create(path, user, options, false);
}

bde_conn* create_demo_database(const std::string& path, const std::string& user, const SeedOptions& options) {
    return open_or_create(path, user, options, true);
}

void set_role_password(bde_conn* conn, const std::string& role, const std::string& password) {
    std::vector<uint8_t> salt = random_bytes(16);
    Digest d = pbkdf2_sha256(password, salt, kRoleHashIterations);
    const std::string name = UpperCase(role);
    const Internal internal(conn);
    exec(conn, "DELETE FROM SYS.PAPEL WHERE NOME = :NOME", {{"NOME", name}});
    exec(conn, "INSERT INTO SYS.PAPEL (NOME, SALT, ITERACOES, HASH_SENHA) VALUES (:NOME, :SALT, :ITERACOES, :HASH)",
         {{"NOME", name},
          {"SALT", to_hex(salt.data(), salt.size())},
          {"ITERACOES", static_cast<int64_t>(kRoleHashIterations)},
          {"HASH", to_hex(d.data(), d.size())}});
}

std::string settings_path_for(const std::string& database_path) { return database_path + ".settings"; }

std::string role_password_setting(const std::string& database_path) {
    static constexpr TSettingFaultTexts kFaults{
        "ORA-20906: the settings file {path} is a symbolic link: it is not read",
        "ORA-20906: the settings file {path} is not a plain file (a folder, a FIFO or a device): it is not read",
        "ORA-20906: the settings file {path} holds a password but others may read or write it (mode {mode}): it is "
        "not read until only its owner may (chmod 600)",
        "ORA-20906: cannot read the settings file {path}: {reason}"};
    const std::string path = settings_path_for(database_path);
    const TSettingValue setting = ReadSecretSetting("TAVRO_ROLE_PASSWORD", path);
    const std::string fault = SettingFault(setting, path, kFaults);
    if (!fault.empty()) throw Error(20906, fault);
    return setting.Value;
}

}  // namespace tavrodb
