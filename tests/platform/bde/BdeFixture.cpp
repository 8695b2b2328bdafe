/*
** BdeFixture: the test fixture's schema and the server routines that stand in for the real
** server side (company of the session, rights, the message function, the account hierarchy,
** pending inconsistencies kept as package state, a correction procedure that writes and may
** fail with CTB_ONLINE, the role check).
*/
#include "BdeFixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace bdetest {

namespace {

struct Pending {
    std::vector<std::string> texts;
};

int getEmpresa(bde_call* call, void*) {
    auto* e = static_cast<int64_t*>(bde_session_state(bde_call_conn(call), "empresa"));
    bde_call_result_int64(call, e ? *e : 1);
    return BDE_OK;
}

int setEmpresa(bde_call* call, void*) {
    auto* v = new int64_t(bde_call_arg_int64(call, 0));
    bde_set_session_state(bde_call_conn(call), "empresa", v, [](void* p) { delete static_cast<int64_t*>(p); });
    return BDE_OK;
}

int noInsert(bde_call* call, void*) {
    bde_call_result_null(call);
    return BDE_OK;
}
int noUpdate(bde_call* call, void*) {
    bde_call_result_int64(call, 1);
    return BDE_OK;
}
int noDelete(bde_call* call, void*) {
    bde_call_result_int64(call, 0);
    return BDE_OK;
}

int setNls(bde_call* call, void*) {
    return bde_exec(bde_call_conn(call), "ALTER SESSION SET NLS_DATE_FORMAT = 'DD/MM/YYYY'");
}

int mensagemErro(bde_call* call, void*) {
    std::string m = "Erro: ";
    m += bde_call_arg_text(call, 0);
    bde_call_result_text(call, m.c_str());
    return BDE_OK;
}

int possuiFilhos(bde_call* call, void*) {
    try {
        bde::Statement st(bde_call_conn(call), "SELECT COUNT(*) FROM TAVRO_FIS.CONTA_CONTABIL WHERE CONTA_PAI = :1");
        st.bind(0, bde_call_arg_int64(call, 0));
        const int64_t n = st.execute() ? st.i64(0) : 0;
        bde_call_result_int64(call, n > 0 ? 1 : 0);
        return BDE_OK;
    } catch (const bde::Error&) {
        return BDE_ERROR;  // the connection's error is the routine's
    }
}

Pending* pending(bde_conn* c) {
    auto* p = static_cast<Pending*>(bde_session_state(c, "pending"));
    if (!p) {
        p = new Pending;
        bde_set_session_state(c, "pending", p, [](void* x) { delete static_cast<Pending*>(x); });
    }
    return p;
}

int gravaInconsistencia(bde_call* call, void*) {
    bde_conn* c = bde_call_conn(call);
    try {
        for (const std::string& t : pending(c)->texts) {
            bde::Statement st(
                c, "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, DESCRICAO_ERRO)"
                   " VALUES (TAVRO.PKG_TAVRO.GET_EMPRESA, SYSDATE, :t)");
            st.bind(0, t).execute();
        }
    } catch (const bde::Error&) {
        return BDE_ERROR;
    }
    return BDE_OK;
}

int zeraInconsistencia(bde_call* call, void*) {
    pending(bde_call_conn(call))->texts.clear();
    return BDE_OK;
}

// Writes one inconsistency dated with its start date; company 99 fails after writing, leaving
// an inconsistency pending in the package state.
int geraCorrecao(bde_call* call, void*) {
    bde_conn* c = bde_call_conn(call);
    try {
        bde::Statement st(
            c, "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, DESCRICAO_ERRO)"
               " VALUES (:e, :d, :f, 'correcao')");
        st.bind(0, bde_call_arg_double(call, 0));
        st.bind(1, bde::DateTime{bde_call_arg_datetime(call, 2)});
        st.bind(2, bde_call_arg_double(call, 1));
        st.execute();
    } catch (const bde::Error&) {
        return BDE_ERROR;
    }
    if (bde_call_arg_type(call, 2) != BDE_DATETIME) return bde_call_raise(call, 20002, "data_inicial is not a date");
    if (bde_call_arg_int64(call, 0) == 99) {
        pending(c)->texts.push_back("Conta da moeda 2 ausente");
        return bde_call_raise(call, 20001, "CTB_ONLINE: contabilizacao com inconsistencias");
    }
    return BDE_OK;
}

int roleCheck(bde_conn*, const char* role, const char* password, void*) {
    return std::strcmp(role, "TAVRO_USER") == 0 && std::strcmp(password, "K7Q2ZX9PLM4T8WRB6YD3NC5HJ1VAE") == 0;
}

}  // namespace

void registerTestRoutines() {
    static bool done = false;
    if (done) return;
    done = true;
    bde_register_routine("TAVRO.PKG_TAVRO.GET_EMPRESA", BDE_FUNCTION, 0, 0, getEmpresa, nullptr);
    bde_set_routine_result("TAVRO.PKG_TAVRO.GET_EMPRESA", BDE_COL_INTEGER, 0);
    bde_register_routine("TAVRO.PKG_TAVRO.SET_EMPRESA", BDE_PROCEDURE, 1, 1, setEmpresa, nullptr);
    bde_register_routine("tavro.pkg_tavro.get_NO_INSERT", BDE_FUNCTION, 0, 0, noInsert, nullptr);
    bde_register_routine("tavro.pkg_tavro.get_NO_UPDATE", BDE_FUNCTION, 0, 0, noUpdate, nullptr);
    bde_register_routine("tavro.pkg_tavro.get_NO_DELETE", BDE_FUNCTION, 0, 0, noDelete, nullptr);
    bde_register_routine("TAVRO.SET_NLS_PARAMETERS", BDE_PROCEDURE, 0, 0, setNls, nullptr);
    bde_register_routine("tavro.pkg_erro.mensagem_erro", BDE_FUNCTION, 1, 1, mensagemErro, nullptr);
    bde_set_routine_result("tavro.pkg_erro.mensagem_erro", BDE_COL_TEXT, 4000);
    bde_register_routine("TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS", BDE_FUNCTION, 1, 1, possuiFilhos, nullptr);
    bde_register_routine("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", BDE_PROCEDURE, 0, 0,
                         gravaInconsistencia, nullptr);
    bde_register_routine("TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", BDE_PROCEDURE, 0, 0,
                         zeraInconsistencia, nullptr);
    bde_register_routine("tavro_fis.pkg_integracao_contabil.gera_correcao_cambio", BDE_PROCEDURE, 3, 3, geraCorrecao,
                         nullptr);
    bde_set_role_check(roleCheck, nullptr);
}

void SchemaTest::SetUp() {
    registerTestRoutines();
    ASSERT_EQ(bde_open(":memory:", "tavro", "", &c), BDE_OK) << bde_errmsg(c);
    for (const std::string& s : schemaDdl()) ASSERT_NO_FATAL_FAILURE(must(c, s));
    for (const std::string& s : seedData()) ASSERT_NO_FATAL_FAILURE(must(c, s));
    ASSERT_EQ(bde_commit(c), BDE_OK);
}

void SchemaTest::TearDown() {
    bde_close(c);
    bde_set_server_clock(0, 0, 0);
}

}  // namespace bdetest
