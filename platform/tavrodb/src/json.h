/*
** A small JSON reader (RFC 8259) for the system's data files, such as the ISO 4217 list of
** iso-codes. Values are a tree of `Json`; malformed text throws std::runtime_error with the
** offset. Internal to tavrodb.
*/
#ifndef TAVRO_TAVRODB_SRC_JSON_H
#define TAVRO_TAVRODB_SRC_JSON_H

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavrodb::detail {

struct Json {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0;
    std::string string;
    std::vector<Json> array;
    std::map<std::string, Json> object;

    // The member `key` of an object, or nullptr.
    const Json* get(const std::string& key) const;
};

Json parse_json(const std::string& text);

}  // namespace tavrodb::detail

#endif  // TAVRO_TAVRODB_SRC_JSON_H
