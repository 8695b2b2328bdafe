/*
** The SQL files of platform/tavrodb/sql, embedded at build time (see cmake/embed_sql.cmake).
*/
#ifndef TAVRO_TAVRODB_SRC_SQL_TEXTS_H
#define TAVRO_TAVRODB_SRC_SQL_TEXTS_H

namespace tavrodb::detail {
extern const char* const kSchemaSql;     // sql/schema.sql
extern const char* const kVersion11Sql;  // sql/version-1.1.sql
extern const char* const kSeedSql;       // sql/seed.sql
}  // namespace tavrodb::detail

#endif  // TAVRO_TAVRODB_SRC_SQL_TEXTS_H
