/*
** BenchDatabase: the database set-up the benchmarks share. An in-memory connection, bare or
** holding the demo data; a generated table of plain rows; the database component "Data_Base"
** bound to a connection, as the plug-ins' data module is. A set-up step that fails ends the
** program with the engine's error: a benchmark on a half-made database measures nothing.
*/
#ifndef TAVRO_BENCH_SUPPORT_BENCHDATABASE_H
#define TAVRO_BENCH_SUPPORT_BENCHDATABASE_H

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bde.h"
#include "db/DBTables.h"

namespace bench {

// Ends the run with what and the connection's error unless rc says the call went through.
void Check(bde_conn* conn, int rc, const char* what);

// An empty in-memory database, opened as TAVRO.
bde_conn* OpenEmpty();

// The demo database file name in the temporary folder, made (when missing) the first time it is
// asked for in the process; its path.
const std::string& DemoFile(const std::string& name);

// An in-memory demo database: the schema and the demo company group, with a role password
// drawn here (none sits in the source, none is written to a file).
bde_conn* OpenDemo();

// Creates table (ID NUMBER(9), NOME VARCHAR2(40), VALOR NUMBER(15,2), DATA DATE) and commits
// rows in it: row i has ID i, NOME name(i), VALOR i * 1.25 and DATA one of 365 days.
void FillTable(bde_conn* conn, const std::string& table, int rows, const std::function<std::string(int)>& name);

// "Registro " and n in eleven digits: the names of a generated table's rows.
std::string RowName(int n);

// The plain query a window's benchmark is set against: a TQuery on "Data_Base" with sql, opened,
// every row fetched and closed each iteration; the run fails when it does not give rows rows.
void OpenFetchLoop(benchmark::State& state, const char* sql, int rows);

// The database component "Data_Base" on the connection, without a login prompt; it lives to
// the end of the run.
TDatabase* BindDataBase(bde_conn* conn);

}  // namespace bench

#endif  // TAVRO_BENCH_SUPPORT_BENCHDATABASE_H
