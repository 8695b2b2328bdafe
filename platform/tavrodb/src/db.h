/*
** The server side's own statements, on the engine's C++ view (bde/Bde.h).
**
** A `bde::Statement` throws `tavrodb::Error` (the engine's code and Oracle text) on any failure,
** so routines are written as straight-line code and turn the error into a raise at one place
** (`raise`). What is here besides: a statement with named parameters run in one call, and the
** arguments of a running routine as Oracle converts them. Internal to tavrodb.
*/
#ifndef TAVRO_TAVRODB_SRC_DB_H
#define TAVRO_TAVRODB_SRC_DB_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bde.h"
#include "bde/Bde.h"
#include "tavrodb/tavrodb.h"

namespace tavrodb::detail {

using bde::Blob;
using bde::DateTime;
using bde::Value;

// Runs one statement with named parameters; returns the rows affected.
int64_t exec(bde_conn* conn, const std::string& sql, const std::vector<std::pair<std::string, Value>>& params = {});

// Arguments of a running routine, as Oracle would convert them.
std::optional<double> arg_number(bde_call* call, int i);  // error text when not a number
std::optional<std::string> arg_text(bde_call* call, int i);
std::optional<double> arg_date(bde_call* call, int i);

// The text without the spaces around it (Oracle's TRIM).
std::string trim_spaces(const std::string& s);

// Turns an error into a raise of the routine: errors of nested statements keep their own
// code and text; anything else becomes ORA-20000.
int raise(bde_call* call, const Error& e);
int raise(bde_call* call, int code, const std::string& text);

}  // namespace tavrodb::detail

#endif  // TAVRO_TAVRODB_SRC_DB_H
