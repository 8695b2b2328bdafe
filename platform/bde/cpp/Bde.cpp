/*
** The C++ view of the engine (see bde/Bde.h): binding a value, kept out of line so that each
** caller's statements do not carry a copy of the dispatch over the value's type.
*/
#include "bde/Bde.h"

namespace bde {

Statement& Statement::bind(int index, const Value& v) {
    int rc = BDE_OK;
    if (auto p = std::get_if<int64_t>(&v)) rc = bde_bind_int64(stmt_, index, *p);
    else if (auto p = std::get_if<double>(&v)) rc = bde_bind_double(stmt_, index, *p);
    else if (auto p = std::get_if<std::string>(&v))
        rc = bde_bind_text_n(stmt_, index, p->data(), static_cast<int64_t>(p->size()));
    else if (auto p = std::get_if<DateTime>(&v)) rc = bde_bind_datetime(stmt_, index, p->days);
    else if (auto p = std::get_if<Blob>(&v))
        rc = bde_bind_blob(stmt_, index, p->bytes.data(), static_cast<int>(p->bytes.size()));
    else rc = bde_bind_null(stmt_, index);
    if (rc != BDE_OK) throw Error::last(conn_);
    return *this;
}

}  // namespace bde
