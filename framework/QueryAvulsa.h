/*
** QueryAvulsa.h: the one way a unit makes a one-off query on the library's database.
**
**     auto query = QueryAvulsa();
**     query->SQL()->Add("select ... where CODIGO = :codigo");
**     query->ParamByName("codigo")->SetAsFloat(codigo);
**     query->Open();
**
** The query has no owner and is freed by its std::unique_ptr when the caller's scope ends,
** however it ends. A query that lives as long as its window (bound to a data source, a grid or
** a lookup) is a component of the window instead: new TQuery(this), named, with
** SetDatabaseName(kDataBaseName).
*/
#ifndef TAVRO_FRAMEWORK_QUERYAVULSA_H
#define TAVRO_FRAMEWORK_QUERYAVULSA_H

#include <memory>

#include "db/DBTables.h"

// The name of the library's database component (TDataModule_Library::Database1).
inline constexpr const char* kDataBaseName = "Data_Base";

// A new query on "Data_Base", owned by the caller alone.
inline std::unique_ptr<TQuery> QueryAvulsa() {
    auto query = std::make_unique<TQuery>();
    query->SetDatabaseName(kDataBaseName);
    return query;
}

// The database that query works on. Once the library has exited its database is gone, and
// this fails as a query opened there does ("Unknown database 'Data_Base'").
inline TDatabase* BancoDe(TDBDataSet* query) {
    if (TDatabase* database = query->Database()) return database;
    return Session->OpenDatabase(query->DatabaseName());
}

#endif  // TAVRO_FRAMEWORK_QUERYAVULSA_H
