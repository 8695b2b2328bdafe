/*
** registry: the process-wide table of server routines (functions and procedures registered by
** qualified name). Entries are never removed, so translations may keep pointers to them;
** registering a name again replaces the callback in place.
*/
#ifndef TAVRO_BDE_SRC_REGISTRY_H
#define TAVRO_BDE_SRC_REGISTRY_H

#include <string>

#include "bde.h"

namespace bde {

struct Routine {
    std::string name;  // canonical upper-case qualified name
    bde_routine_kind kind = BDE_PROCEDURE;
    int minArgs = 0, maxArgs = 0;
    bde_routine_fn fn = nullptr;
    void* user = nullptr;
    bde_coltype resultType = BDE_COL_NUMBER;  // functions: how a query types the result
    int resultSize = 0;
    int id = 0;
};

Routine* findRoutine(const std::string& upperName);
Routine* routineById(int id);
// bde_register_routine: adds the routine or replaces the callback of the one of that name.
int registerRoutine(const char* qualified_name, bde_routine_kind kind, int min_args, int max_args, bde_routine_fn fn,
                    void* user);

}  // namespace bde

#endif  // TAVRO_BDE_SRC_REGISTRY_H
