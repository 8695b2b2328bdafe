/*
** The server routines of the TAVRO packages, as registered with the engine, and the pieces
** of package state that more than one package touches. Internal to tavrodb.
*/
#ifndef TAVRO_TAVRODB_SRC_ROUTINES_H
#define TAVRO_TAVRODB_SRC_ROUTINES_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bde.h"

namespace tavrodb::detail {

// One accounting inconsistency, as TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO holds it.
struct Inconsistencia {
    std::optional<int64_t> codigo_empresa;
    std::optional<double> data;
    std::optional<int64_t> chave;
    std::string especie;
    std::string documento;
    std::string descricao_erro;
};

// The inconsistencies that the online accounting left pending in the session (package state
// of TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL: commits and rollbacks leave it alone).
std::vector<Inconsistencia>& pending_inconsistencias(bde_conn* conn);
// Inserts rows into the inconsistency table (part of the caller's transaction).
void insert_inconsistencias(bde_conn* conn, const std::vector<Inconsistencia>& rows);

// 1 when the account has sub-accounts, 0 otherwise.
int possui_filhos(bde_conn* conn, int64_t codigo_conta_contabil);

// The user of the connection, upper case, as the tables keep it.
std::string session_user(bde_conn* conn);

// The Portuguese message for a raw database error text (tavro.pkg_erro.mensagem_erro).
std::string mensagem_erro(const std::string& raw);

void register_pkg_tavro();
void register_pkg_erro();
void register_pkg_inconsistencia();
void register_pkg_conta_contabil();
void register_set_nls_parameters();
void register_pkg_integracao_contabil();
void install_checks();

// While one lives, the login check lets the creator in to the database at `path` that has no
// user table yet (this thread's own creation of it).
class CreatingDatabase {
public:
    explicit CreatingDatabase(const std::string& path);
    ~CreatingDatabase();
    CreatingDatabase(const CreatingDatabase&) = delete;
    CreatingDatabase& operator=(const CreatingDatabase&) = delete;

private:
    const std::string* previous_;
};
const std::string* database_being_created();

// Role password hashing, shared by the role check and set_role_password.
constexpr uint32_t kRoleHashIterations = 20000;

}  // namespace tavrodb::detail

#endif  // TAVRO_TAVRODB_SRC_ROUTINES_H
