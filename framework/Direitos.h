/*
** Direitos.h: the rights of the session's user on the current screen, read the one way the
** record-editing and list windows read them (the screen is named by the host before a routine
** opens; a right set to 1 takes the operation away).
*/
#ifndef TAVRO_FRAMEWORK_DIREITOS_H
#define TAVRO_FRAMEWORK_DIREITOS_H

#include "QueryAvulsa.h"

struct TDireitos {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};

inline TDireitos LeDireitosTela() {
    auto query = QueryAvulsa();
    query->SQL()->Add(
        "SELECT NVL(tavro.pkg_tavro.get_NO_INSERT,0) NO_INSERT, NVL(tavro.pkg_tavro.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(tavro.pkg_tavro.get_NO_DELETE,0) NO_DELETE from DUAL");
    query->Open();
    TDireitos direitos;
    direitos.NO_Insert = query->FieldByName("NO_INSERT")->AsInteger() == 1;
    direitos.NO_Update = query->FieldByName("NO_UPDATE")->AsInteger() == 1;
    direitos.NO_Delete = query->FieldByName("NO_DELETE")->AsInteger() == 1;
    return direitos;
}

#endif  // TAVRO_FRAMEWORK_DIREITOS_H
