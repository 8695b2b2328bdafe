/*
** The SQL files of platform/tavrodb/sql, embedded at build time (see cmake/embed_sql.cmake).
*/
#pragma once

namespace tavrodb::detail {
extern const char* const kSchemaSql;  // sql/schema.sql
extern const char* const kSeedSql;    // sql/seed.sql
}  // namespace tavrodb::detail
