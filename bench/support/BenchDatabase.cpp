/*
** BenchDatabase.cpp: the benchmarks' database set-up.
*/
#include "support/BenchDatabase.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "tavrodb/tavrodb.h"

namespace bench {

void Check(bde_conn* conn, int rc, const char* what) {
    if (rc == BDE_OK || rc == BDE_DONE || rc == BDE_ROW) return;
    std::fprintf(stderr, "set-up failed: %s: %s\n", what, conn ? bde_errmsg(conn) : "no connection");
    std::exit(1);
}

bde_conn* OpenEmpty() {
    bde_conn* conn = nullptr;
    Check(conn, bde_open(":memory:", "TAVRO", "", &conn), "open");
    return conn;
}

const std::string& DemoFile(const std::string& name) {
    static std::map<std::string, std::string> made;
    auto [it, added] = made.try_emplace(name);
    if (added) {
        it->second = (std::filesystem::temp_directory_path() / name).string();
        bde_close(tavrodb::open_demo_database(it->second));
    }
    return it->second;
}

bde_conn* OpenDemo() {
    tavrodb::install();
    bde_conn* conn = nullptr;
    Check(conn, bde_open(":memory:", tavrodb::kDemoUser, nullptr, &conn), "open");
    tavrodb::create_schema(conn);
    tavrodb::SeedOptions options;
    std::random_device random;
    const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < 29; ++i) options.role_password += letters[random() % 36];
    tavrodb::load_demo_seed(conn, options);
    return conn;
}

void FillTable(bde_conn* conn, const std::string& table, int rows, const std::function<std::string(int)>& name) {
    Check(conn,
          bde_exec(
              conn,
              ("CREATE TABLE " + table + " (ID NUMBER(9), NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE)").c_str()),
          "create");
    bde_stmt* ins = nullptr;
    Check(conn, bde_prepare(conn, ("INSERT INTO " + table + " VALUES (:ID, :NOME, :VALOR, :DATA)").c_str(), &ins),
          "prepare insert");
    for (int i = 0; i < rows; ++i) {
        bde_bind_int64(ins, 0, i);
        bde_bind_text(ins, 1, name(i).c_str());
        bde_bind_double(ins, 2, i * 1.25);
        bde_bind_datetime(ins, 3, 45000.0 + i % 365);
        Check(conn, bde_execute(ins), "insert");
    }
    bde_finalize(ins);
    Check(conn, bde_exec(conn, "COMMIT"), "commit");
}

std::string RowName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "Registro %011d", n);
    return name;
}

void OpenFetchLoop(benchmark::State& state, const char* sql, int rows) {
    TQuery q;
    q.SetDatabaseName("Data_Base");
    q.SQL()->Add(sql);
    for (auto _ : state) {
        q.Open();
        if (q.RecordCount() != rows) state.SkipWithError("wrong row count");
        q.Close();
    }
}

TDatabase* BindDataBase(bde_conn* conn) {
    auto* db = new TDatabase();
    db->SetDatabaseName("Data_Base");
    db->SetLoginPrompt(false);
    db->SetHandle(conn);
    return db;
}

}  // namespace bench
