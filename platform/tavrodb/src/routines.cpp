/*
** The TAVRO packages that serve the routine libraries: PKG_TAVRO (current company, current
** screen, rights), pkg_erro (messages for the user), PKG_INCONSISTENCIA_CONTABIL (pending
** inconsistencies of the online accounting), PKG_CONTA_CONTABIL, SET_NLS_PARAMETERS, and the
** database's login and role checks.
**
** Each routine is a C callback of the engine: it catches every C++ failure and turns it into
** an Oracle error of the call, so no exception crosses the engine's boundary.
*/
#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "crypto.h"
#include "db.h"
#include "routines.h"
#include "rtl/SysUtils.h"

namespace tavrodb::detail {

namespace {

// Runs a routine body, turning failures into raises of the call.
template <typename F>
int guarded(bde_call* call, F&& body) {
    try {
        body();
        return BDE_OK;
    } catch (const Error& e) {
        return raise(call, e);
    } catch (const std::exception& e) {
        return raise(call, 20000, e.what());
    }
}

int64_t whole(double v, const char* what) {
    if (std::floor(v) != v) throw Error(20001, std::string(what) + " deve ser um número inteiro.");
    return static_cast<int64_t>(v);
}

// ---- TAVRO.PKG_TAVRO -------------------------------------------------------------------

struct PkgTavroState {
    std::optional<int64_t> empresa;  // set by SET_EMPRESA
    std::string tela;                // the current screen, upper case; "" when none
};

PkgTavroState& pkg_tavro_state(bde_conn* conn) {
    static const char* key = "TAVRO.PKG_TAVRO";
    auto* s = static_cast<PkgTavroState*>(bde_session_state(conn, key));
    if (!s) {
        s = new PkgTavroState;
        bde_set_session_state(conn, key, s, [](void* p) { delete static_cast<PkgTavroState*>(p); });
    }
    return *s;
}

// The company of the session: the one SET_EMPRESA made current, else the user's default.
int get_empresa(bde_call* call, void*) {
    return guarded(call, [&] {
        bde_conn* conn = bde_call_conn(call);
        auto& st = pkg_tavro_state(conn);
        if (st.empresa) {
            bde_call_result_int64(call, *st.empresa);
            return;
        }
        bde::Statement q(conn, "SELECT CODIGO_EMPRESA_PADRAO FROM TAVRO.USUARIO WHERE USUARIO = :USUARIO");
        q.bind("USUARIO", session_user(conn));
        std::optional<int64_t> padrao;
        if (q.execute()) padrao = q.opt_i64(0);
        if (padrao) bde_call_result_int64(call, *padrao);
        else bde_call_result_null(call);
    });
}

// Makes a company current; only a company that the user may use.
int set_empresa(bde_call* call, void*) {
    return guarded(call, [&] {
        bde_conn* conn = bde_call_conn(call);
        auto n = arg_number(call, 0);
        if (!n) throw Error(20010, "Empresa não informada.");
        int64_t codigo = whole(*n, "O código da empresa");
        bde::Statement q(conn, "SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA E "
                               " WHERE E.CODIGO_EMPRESA = :EMPRESA "
                               "   AND E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM TAVRO.EMPRESAS_PERMITIDAS P)");
        q.bind("EMPRESA", codigo);
        if (!q.execute() || q.i64(0) == 0)
            throw Error(20011, "Empresa " + std::to_string(codigo) + " não permitida para o usuário " +
                                   session_user(conn) + ".");
        pkg_tavro_state(conn).empresa = codigo;
    });
}

int set_tela(bde_call* call, void*) {
    return guarded(call, [&] {
        auto t = arg_text(call, 0);
        pkg_tavro_state(bde_call_conn(call)).tela = UpperCase(trim_spaces(t ? *t : ""));
    });
}

int get_tela(bde_call* call, void*) {
    return guarded(call, [&] {
        const auto& tela = pkg_tavro_state(bde_call_conn(call)).tela;
        if (tela.empty()) bde_call_result_null(call);
        else bde_call_result_text(call, tela.c_str());
    });
}

// One right (NO_INSERT, NO_UPDATE or NO_DELETE) of the user on the current screen: the
// screen's own row, else the user's "*" row, else forbidden.
int get_right(bde_call* call, const char* column) {
    return guarded(call, [&] {
        bde_conn* conn = bde_call_conn(call);
        const std::string tela = pkg_tavro_state(conn).tela;
        bde::Statement q(conn, std::string("SELECT D.") + column +
                                   " FROM TAVRO.DIREITO_TELA D WHERE D.USUARIO = :USUARIO AND D.TELA = :TELA");
        int64_t forbidden = 1;
        for (const std::string& t : {tela, std::string("*")}) {
            if (t.empty()) continue;
            q.bind("USUARIO", session_user(conn));
            q.bind("TELA", t);
            if (q.execute()) {
                forbidden = q.opt_i64(0).value_or(1);
                break;
            }
        }
        bde_call_result_int64(call, forbidden);
    });
}

int get_no_insert(bde_call* call, void*) { return get_right(call, "NO_INSERT"); }
int get_no_update(bde_call* call, void*) { return get_right(call, "NO_UPDATE"); }
int get_no_delete(bde_call* call, void*) { return get_right(call, "NO_DELETE"); }

// ---- tavro.pkg_erro ------------------------------------------------------------------------

int mensagem_erro_fn(bde_call* call, void*) {
    return guarded(call, [&] {
        auto raw = arg_text(call, 0);
        if (!raw) {
            bde_call_result_null(call);
            return;
        }
        bde_call_result_text(call, mensagem_erro(*raw).c_str());
    });
}

// ---- TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL -------------------------------------------------

int grava_inconsistencia(bde_call* call, void*) {
    return guarded(call, [&] {
        bde_conn* conn = bde_call_conn(call);
        insert_inconsistencias(conn, pending_inconsistencias(conn));
    });
}

int zera_inconsistencia(bde_call* call, void*) {
    return guarded(call, [&] { pending_inconsistencias(bde_call_conn(call)).clear(); });
}

// ---- TAVRO_FIS.PKG_CONTA_CONTABIL ----------------------------------------------------------

int possui_filhos_fn(bde_call* call, void*) {
    return guarded(call, [&] {
        auto id = arg_number(call, 0);
        if (!id) {
            bde_call_result_null(call);
            return;
        }
        bde_call_result_int64(call, possui_filhos(bde_call_conn(call), static_cast<int64_t>(*id)));
    });
}

// ---- TAVRO.SET_NLS_PARAMETERS ----------------------------------------------------------

// The session settings that TAVRO's programs expect: day-first dates.
int set_nls_parameters(bde_call* call, void*) {
    return guarded(call, [&] {
        bde_conn* conn = bde_call_conn(call);
        exec(conn, "ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'");
    });
}

// ---- checks ------------------------------------------------------------------------------

// SET ROLE <role> IDENTIFIED BY <password>: the password's salted hash must match the one kept.
int role_check(bde_conn* conn, const char* role, const char* password, void*) {
    try {
        if (!role || !password) return 0;
        // The engine runs the check as the server side's own: the table is no session's to read.
        bde::Statement q(conn, "SELECT P.SALT, P.ITERACOES, P.HASH_SENHA FROM SYS.PAPEL P WHERE P.NOME = :NOME");
        q.bind("NOME", UpperCase(role));
        if (!q.execute()) return 0;
        std::vector<uint8_t> salt = from_hex(q.text(0));
        int64_t iterations = q.i64(1);
        std::string stored = q.text(2);
        if (salt.empty() || iterations <= 0 || iterations > 10000000) return 0;
        Digest d = pbkdf2_sha256(password, salt, static_cast<uint32_t>(iterations));
        return equal_constant_time(to_hex(d.data(), d.size()), stored) ? 1 : 0;
    } catch (...) {
        return 0;  // no role table, unreadable row: the role is not granted
    }
}

// Users are identified by the operating system (whoever may open the file); a database
// accepts only the users registered in its user table. A file database without one is not a
// TAVRO database and lets nobody in, unless it is the one this thread is creating.
thread_local bool in_login_check = false;

int login_check(const char* path, const char* user, const char*, void*) {
    if (in_login_check) return 1;  // our own look-up connection below
    std::string p = path ? path : "";
    if (p.empty() || p == ":memory:") return 1;  // a new private database has no users yet
    if (!user || !*user) return 0;
    if (const std::string* creating = database_being_created(); creating && *creating == p) return 1;
    struct stat st;
    if (::stat(path, &st) != 0 || st.st_size == 0) return 0;  // nothing there: no users either
    in_login_check = true;
    int ok = 0;
    try {
        bde::Connection conn = bde::Connection::open(path, user);
        bde::Statement q(conn, "SELECT COUNT(*) FROM TAVRO.USUARIO U WHERE U.USUARIO = :USUARIO");
        q.bind("USUARIO", UpperCase(user));
        ok = q.execute() && q.i64(0) > 0;
    } catch (const Error&) {
        ok = 0;  // not opened, or no user table: not a TAVRO database
    }
    in_login_check = false;
    return ok;
}

}  // namespace

std::string session_user(bde_conn* conn) {
    const char* u = bde_user(conn);
    return UpperCase(u ? u : "");
}

struct PendingState {
    std::vector<Inconsistencia> rows;
};

std::vector<Inconsistencia>& pending_inconsistencias(bde_conn* conn) {
    static const char* key = "TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL";
    auto* s = static_cast<PendingState*>(bde_session_state(conn, key));
    if (!s) {
        s = new PendingState;
        bde_set_session_state(conn, key, s, [](void* p) { delete static_cast<PendingState*>(p); });
    }
    return s->rows;
}

void insert_inconsistencias(bde_conn* conn, const std::vector<Inconsistencia>& rows) {
    if (rows.empty()) return;
    bde::Statement ins(conn, "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                             "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                             "VALUES (:EMPRESA, :DATA, :CHAVE, :ESPECIE, :DOCUMENTO, :DESCRICAO)");
    for (const auto& r : rows) {
        ins.bind("EMPRESA", r.codigo_empresa ? Value(*r.codigo_empresa) : Value());
        ins.bind("DATA", r.data ? Value(DateTime{*r.data}) : Value());
        ins.bind("CHAVE", r.chave ? Value(*r.chave) : Value());
        ins.bind("ESPECIE", r.especie);
        ins.bind("DOCUMENTO", r.documento);
        ins.bind("DESCRICAO", r.descricao_erro.substr(0, 2000));
        ins.execute();
    }
}

int possui_filhos(bde_conn* conn, int64_t codigo_conta_contabil) {
    bde::Statement q(conn, "SELECT COUNT(*) FROM TAVRO_FIS.CONTA_CONTABIL C WHERE C.CODIGO_CONTA_PAI = :CONTA");
    q.bind("CONTA", codigo_conta_contabil);
    return q.execute() && q.i64(0) > 0 ? 1 : 0;
}

std::string mensagem_erro(const std::string& raw) {
    // The first Oracle error of the text decides; the rest (ORA-06512 lines) is where it was.
    size_t at = 0, found = std::string::npos;
    while ((at = raw.find("ORA-", at)) != std::string::npos) {
        bool digits = raw.size() >= at + 10;  // "ORA-" five digits ":"
        for (size_t i = at + 4; digits && i < at + 9; ++i) digits = std::isdigit(static_cast<unsigned char>(raw[i]));
        if (digits && raw[at + 9] == ':') {
            found = at;
            break;
        }
        at += 4;
    }
    if (found == std::string::npos) return raw;
    const int code = std::stoi(raw.substr(found + 4, 5));
    size_t begin = found + 10;
    if (begin < raw.size() && raw[begin] == ' ') ++begin;
    size_t end = raw.find_first_of("\r\n", begin);
    const std::string whole = raw.substr(found, end == std::string::npos ? std::string::npos : end - found);
    std::string text = raw.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (code >= 20000 && code <= 20999) {
        // A server routine's own message: what it said, without any following error stack.
        size_t next = text.find(" ORA-");
        return next == std::string::npos ? text : text.substr(0, next);
    }
    // The object that the error names, "(TAVRO_FIN.PK_INDICE)", helps the user to tell which.
    std::string object;
    size_t open = text.find('('), close = text.find(')', open == std::string::npos ? 0 : open);
    if (open != std::string::npos && close != std::string::npos && close > open + 1)
        object = " (" + text.substr(open + 1, close - open - 1) + ")";
    // A save that found its row changed or removed by another user since the window read it.
    if (code == 8177)
        return text.find("deleted by another user") != std::string::npos
                   ? "O registro foi excluído por outro usuário depois que esta tela o leu: nada foi gravado."
                   : "O registro foi alterado por outro usuário depois que esta tela o leu: nada foi gravado. A "
                     "tela mostra agora o registro como está gravado, com o que foi digitado nela; confira e grave "
                     "novamente.";
    static const std::map<int, std::pair<const char*, bool>> known = {
        {1, {"Registro duplicado: já existe um registro com esta chave.", true}},
        {54, {"O registro está bloqueado por outro usuário. Tente novamente em instantes.", false}},
        {900, {"Erro de sintaxe no comando SQL.", false}},
        {904, {"O comando SQL faz referência a uma coluna que não existe.", false}},
        {907, {"Erro de sintaxe no comando SQL: falta um parêntese.", false}},
        {911, {"Erro de sintaxe no comando SQL: caractere inválido.", false}},
        {933, {"Erro de sintaxe no comando SQL.", false}},
        {936, {"Erro de sintaxe no comando SQL: falta uma expressão.", false}},
        {942, {"Tabela ou visão não existe no banco de dados.", false}},
        {1017, {"Usuário ou senha inválidos.", false}},
        {1031, {"Privilégios insuficientes para esta operação.", false}},
        {1400, {"Campo obrigatório não informado.", true}},
        {1407, {"Campo obrigatório não informado.", true}},
        {1401, {"O valor informado é maior que o tamanho do campo.", false}},
        {1438, {"O valor informado é maior que o permitido para o campo.", false}},
        {12899, {"O valor informado é maior que o tamanho do campo.", true}},
        {1476, {"Divisão por zero.", false}},
        {1722, {"Número inválido.", false}},
        {1830, {"Data inválida.", false}},
        {1840, {"Data inválida.", false}},
        {1843, {"Data inválida: mês inexistente.", false}},
        {1847, {"Data inválida: dia inexistente no mês.", false}},
        {1858, {"Data inválida.", false}},
        {1861, {"Data inválida: o texto não está no formato de data esperado.", false}},
        {1924, {"Papel do banco de dados não concedido ou inexistente.", false}},
        {1979, {"Senha do papel do banco de dados ausente ou inválida.", false}},
        {2289, {"Sequência não existe no banco de dados.", false}},
        {2290, {"O valor informado não é permitido para o campo.", true}},
        {2291, {"Registro relacionado não encontrado: a chave informada não existe.", true}},
        {2292, {"O registro não pode ser excluído ou alterado porque possui registros dependentes.", true}},
    };
    auto it = known.find(code);
    if (it == known.end()) return "Erro no banco de dados: " + whole;
    std::string msg = it->second.first;
    if (it->second.second && !object.empty()) msg.insert(msg.size() - 1, object);
    return msg;
}

void register_pkg_tavro() {
    bde_register_routine("TAVRO.PKG_TAVRO.GET_EMPRESA", BDE_FUNCTION, 0, 0, get_empresa, nullptr);
    bde_register_routine("TAVRO.PKG_TAVRO.SET_EMPRESA", BDE_PROCEDURE, 1, 1, set_empresa, nullptr);
    bde_register_routine("TAVRO.PKG_TAVRO.SET_TELA", BDE_PROCEDURE, 1, 1, set_tela, nullptr);
    bde_register_routine("TAVRO.PKG_TAVRO.GET_TELA", BDE_FUNCTION, 0, 0, get_tela, nullptr);
    bde_register_routine("TAVRO.PKG_TAVRO.GET_NO_INSERT", BDE_FUNCTION, 0, 0, get_no_insert, nullptr);
    bde_register_routine("TAVRO.PKG_TAVRO.GET_NO_UPDATE", BDE_FUNCTION, 0, 0, get_no_update, nullptr);
    bde_register_routine("TAVRO.PKG_TAVRO.GET_NO_DELETE", BDE_FUNCTION, 0, 0, get_no_delete, nullptr);
}

void register_pkg_erro() {
    bde_register_routine("TAVRO.PKG_ERRO.MENSAGEM_ERRO", BDE_FUNCTION, 1, 1, mensagem_erro_fn, nullptr);
    // A VARCHAR2 function: its column is text.
    bde_set_routine_result("TAVRO.PKG_ERRO.MENSAGEM_ERRO", BDE_COL_TEXT, 4000);
}

void register_pkg_inconsistencia() {
    bde_register_routine("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", BDE_PROCEDURE, 0, 0,
                         grava_inconsistencia, nullptr);
    bde_register_routine("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", BDE_PROCEDURE, 0, 0,
                         zera_inconsistencia, nullptr);
}

void register_pkg_conta_contabil() {
    bde_register_routine("TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", BDE_FUNCTION, 1, 1, possui_filhos_fn, nullptr);
}

void register_set_nls_parameters() {
    bde_register_routine("TAVRO.SET_NLS_PARAMETERS", BDE_PROCEDURE, 0, 0, set_nls_parameters, nullptr);
}

namespace {
thread_local const std::string* being_created = nullptr;
}

const std::string* database_being_created() { return being_created; }

CreatingDatabase::CreatingDatabase(const std::string& path) : previous_(being_created) { being_created = &path; }
CreatingDatabase::~CreatingDatabase() { being_created = previous_; }

void install_checks() {
    bde_set_role_check(role_check, nullptr);
    bde_set_login_check(login_check, nullptr);
}

}  // namespace tavrodb::detail
