# Writes OUTPUT, a C++ file that holds the SQL files SCHEMA, VERSION11 and SEED as raw string
# literals.
# Run at build time (cmake -P), so an edited .sql file is embedded again.
file(READ "${SCHEMA}" schema)
file(READ "${VERSION11}" version11)
file(READ "${SEED}" seed)
foreach(text IN ITEMS "${schema}" "${version11}" "${seed}")
  string(FIND "${text}" ")tavro_sql\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "an SQL file holds the literal's end marker")
  endif()
endforeach()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from platform/tavrodb/sql by cmake/embed_sql.cmake; do not edit.\n"
  "#include \"sql_texts.h\"\n"
  "namespace tavrodb::detail {\n"
  "const char* const kSchemaSql = R\"tavro_sql(${schema})tavro_sql\";\n"
  "const char* const kVersion11Sql = R\"tavro_sql(${version11})tavro_sql\";\n"
  "const char* const kSeedSql = R\"tavro_sql(${seed})tavro_sql\";\n"
  "}  // namespace tavrodb::detail\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
