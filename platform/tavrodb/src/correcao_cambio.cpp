/*
** tavro_fis.pkg_integracao_contabil.gera_correcao_cambio(codigo_empresa, id_filial,
** data_inicial): the month's exchange-rate correction of the open foreign-currency items.
**
** For each item of the company and branch choice (0 all, 1 head office, k branch k-1) that is
** open at the end of the month, the variation is the amount in foreign currency times the
** change of the quotation from the later of the end of the previous month and the item's basis
** date (invoicing or container shipment, per the currency's VARIACAO_CAMBIAL, moved by
** DIAS_COTACAO days) to the end of the month. A quotation is the latest of the week up to the
** day. A gain goes to the positive variation account, a loss to the negative one (the advance
** accounts for advances), against the item's own account, with the currency's history.
**
** A run replaces the entries of an earlier run of the same month, company and branches. What
** cannot be posted for lack of an account, a history or a quotation becomes a row of
** TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO. The online accounting refuses entries on inactive or
** synthetic accounts: then the whole run fails with an error holding "CTB_ONLINE", and every
** inconsistency of the run is left pending in the session for grava_inconsistencia (the failed
** statement's rollback takes back what the run wrote). The procedure never commits.
*/
#include <cmath>
#include <map>
#include <memory>

#include "db.h"
#include "decimal.h"
#include "routines.h"
#include "rtl/DateTime.h"

namespace tavrodb::detail {

namespace {

constexpr const char* kOrigem = "CORRECAO_CAMBIO";
constexpr int kQuotationWindowDays = 7;  // a weekend or holiday takes the last working day's

struct Item {
    int64_t id;
    std::optional<int64_t> filial;
    bool receber;       // a right (asset); else an obligation
    bool adiantamento;  // an advance
    std::string documento;
    int64_t indice;
    std::string moeda;  // ISO code, for the messages
    double valor_moeda;
    double faturamento;
    std::optional<double> embarque;
    std::optional<int64_t> conta;
};

struct Accounts {
    std::optional<int64_t> mon_pos, mon_neg, adt_pos, adt_neg, historico;
    std::string variacao;  // "F" invoicing, "E" container shipment
    int dias = 0;
};

std::string especie(const Item& it) {
    if (it.receber) return it.adiantamento ? "Adiantamento a Fornecedor" : "Contas a Receber";
    return it.adiantamento ? "Adiantamento de Cliente" : "Contas a Pagar";
}

std::string money(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

class Run {
public:
    Run(bde_conn* conn, int64_t empresa, int64_t chave, double inicio) : conn_(conn), empresa_(empresa), chave_(chave) {
        Word y, m, d;
        DecodeDate(inicio, y, m, d);
        first_ = EncodeDate(y, m, 1);
        last_ = EncodeDate(y, m, DaysInAMonth(y, m));
    }

    void check_arguments() {
        bde::Statement e(conn_, "SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :EMPRESA");
        e.bind("EMPRESA", empresa_);
        if (!e.execute() || e.i64(0) == 0)
            throw Error(20101, "Empresa " + std::to_string(empresa_) + " não cadastrada.");
        bde::Statement p(conn_, "SELECT COUNT(*) FROM TAVRO.EMPRESAS_PERMITIDAS P WHERE P.CODIGO_EMPRESA = :EMPRESA");
        p.bind("EMPRESA", empresa_);
        if (!p.execute() || p.i64(0) == 0)
            throw Error(20102, "Empresa " + std::to_string(empresa_) + " não permitida para o usuário " +
                                   session_user(conn_) + ".");
        if (chave_ >= 2) {
            bde::Statement f(conn_, "SELECT COUNT(*) FROM TAVRO_FIS.FILIAL F WHERE F.ID_FILIAL = :FILIAL"
                                    " AND (F.CODIGO_EMPRESA = :EMPRESA OR F.CODIGO_EMPRESA_FILIAL = :EMPRESA)");
            f.bind("FILIAL", chave_ - 1).bind("EMPRESA", empresa_);
            if (!f.execute() || f.i64(0) == 0)
                throw Error(20103, "Filial " + std::to_string(chave_ - 1) + " não pertence à empresa " +
                                       std::to_string(empresa_) + ".");
        }
    }

    // The condition on ID_FILIAL that the branch key selects.
    std::string filial_condition(const std::string& column) const {
        if (chave_ == 0) return "";
        if (chave_ == 1) return " AND " + column + " IS NULL";
        return " AND " + column + " = :FILIAL";
    }

    void delete_previous() {
        bde::Statement d(conn_, "DELETE FROM TAVRO_FIS.LANCAMENTO_CONTABIL"
                                " WHERE ORIGEM = :ORIGEM AND CODIGO_EMPRESA = :EMPRESA"
                                "   AND DATA BETWEEN :INICIO AND :FIM" +
                                    filial_condition("ID_FILIAL"));
        d.bind("ORIGEM", std::string(kOrigem)).bind("EMPRESA", empresa_);
        d.bind("INICIO", DateTime{first_}).bind("FIM", DateTime{last_});
        if (chave_ >= 2) d.bind("FILIAL", chave_ - 1);
        d.execute();
    }

    std::vector<Item> open_items() {
        bde::Statement q(conn_, "SELECT T.ID_TITULO, T.ID_FILIAL, T.TIPO, T.ADIANTAMENTO, T.DOCUMENTO, T.CODIGO_INDICE,"
                                "       I.CODIGO_MOEDA, T.VALOR_MOEDA, T.DATA_FATURAMENTO, T.DATA_EMBARQUE,"
                                "       T.CODIGO_CONTA_CONTABIL"
                                "  FROM TAVRO_FIN.TITULO_MOEDA T, TAVRO_FIN.INDICE I"
                                " WHERE I.CODIGO_INDICE = T.CODIGO_INDICE"
                                "   AND T.CODIGO_EMPRESA = :EMPRESA"
                                "   AND T.DATA_FATURAMENTO <= :FIM"
                                "   AND (T.DATA_BAIXA IS NULL OR T.DATA_BAIXA > :FIM)" +
                                    filial_condition("T.ID_FILIAL") + " ORDER BY T.ID_TITULO");
        q.bind("EMPRESA", empresa_).bind("FIM", DateTime{last_});
        if (chave_ >= 2) q.bind("FILIAL", chave_ - 1);
        std::vector<Item> items;
        for (bool row = q.execute(); row; row = q.next()) {
            Item it;
            it.id = q.i64(0);
            it.filial = q.opt_i64(1);
            it.receber = q.text(2) == "R";
            it.adiantamento = q.opt_i64(3).value_or(0) == 1;
            it.documento = q.text(4);
            it.indice = q.i64(5);
            it.moeda = q.opt_text(6).value_or(std::to_string(it.indice));
            it.valor_moeda = q.dbl(7);
            it.faturamento = q.datetime(8);
            it.embarque = q.opt_datetime(9);
            it.conta = q.opt_i64(10);
            items.push_back(std::move(it));
        }
        return items;
    }

    const std::optional<Accounts>& accounts(int64_t indice) {
        auto found = accounts_.find(indice);
        if (found != accounts_.end()) return found->second;
        bde::Statement q(conn_, "SELECT C.CONTA_VAR_MONETARIA_POSITIVA, C.CONTA_VAR_MONETARIA_NEGATIVA,"
                                "       C.CONTA_VAR_ADIANTA_POSITIVA, C.CONTA_VAR_ADIANTA_NEGATIVA,"
                                "       C.ID_HISTORICO_CONTABIL, C.VARIACAO_CAMBIAL, C.DIAS_COTACAO"
                                "  FROM TAVRO_FIN.INDICE_CONTA_CONTABIL C"
                                " WHERE C.CODIGO_INDICE = :INDICE AND C.CODIGO_EMPRESA = :EMPRESA"
                                " ORDER BY C.ID_INDICE_CONTA_CONTABIL");
        q.bind("INDICE", indice).bind("EMPRESA", empresa_);
        std::optional<Accounts> acc;
        if (q.execute()) {
            acc.emplace();
            acc->mon_pos = q.opt_i64(0);
            acc->mon_neg = q.opt_i64(1);
            acc->adt_pos = q.opt_i64(2);
            acc->adt_neg = q.opt_i64(3);
            acc->historico = q.opt_i64(4);
            acc->variacao = q.opt_text(5).value_or("F");
            acc->dias = static_cast<int>(q.opt_i64(6).value_or(0));
        }
        return accounts_.emplace(indice, acc).first->second;
    }

    std::optional<double> quotation(int64_t indice, double day) {
        if (!rate_) {
            rate_ = std::make_unique<bde::Statement>(
                conn_, "SELECT C.VALOR FROM TAVRO_FIN.COTACAO C"
                       " WHERE C.CODIGO_INDICE = :INDICE AND C.DATA <= :DIA AND C.DATA > :DESDE"
                       " ORDER BY C.DATA DESC");
        }
        rate_->bind("INDICE", indice).bind("DIA", DateTime{day});
        rate_->bind("DESDE", DateTime{day - kQuotationWindowDays});
        if (!rate_->execute()) return std::nullopt;
        return rate_->dbl(0);
    }

    void inconsistent(const Item& it, const std::string& why) {
        incons_.push_back({empresa_, last_, it.id, especie(it), it.documento, why});
    }

    // The online accounting's checks of an entry's account; a failure is recorded as pending.
    // The run changes no account, so each account is checked once and its verdict kept.
    bool account_accepts(const Item& it, int64_t conta) {
        auto found = verdicts_.find(conta);
        if (found == verdicts_.end()) found = verdicts_.emplace(conta, account_verdict(conta)).first;
        const std::string& why = found->second;
        if (why.empty()) return true;
        inconsistent(it, why);
        ++online_failures_;
        return false;
    }

    // Why the online accounting refuses entries on an account; empty when it takes them.
    std::string account_verdict(int64_t conta) {
        if (!account_) {
            account_ = std::make_unique<bde::Statement>(
                conn_, "SELECT C.ATIVA, C.CLASSIFICACAO, C.CONTA FROM TAVRO_FIS.CONTA_CONTABIL C"
                       " WHERE C.CODIGO_CONTA_CONTABIL = :CONTA AND C.CODIGO_EMPRESA = :EMPRESA");
        }
        bde::Statement& q = *account_;
        q.bind("CONTA", conta).bind("EMPRESA", empresa_);
        if (!q.execute())
            return "CTB_ONLINE: conta " + std::to_string(conta) + " não pertence ao plano de contas da empresa " +
                   std::to_string(empresa_) + ".";
        std::string name = q.text(1) + " (" + q.text(2) + ")";
        if (q.opt_i64(0).value_or(0) != 1)
            return "CTB_ONLINE: conta " + name + " inativa; lançamento não contabilizado.";
        if (possui_filhos(conn_, conta) != 0)
            return "CTB_ONLINE: conta " + name + " não é do último nível; lançamento não contabilizado.";
        return "";
    }

    void post(const Item& it, int64_t conta, const char* dc, double valor, int64_t historico) {
        if (!seq_)
            seq_ = std::make_unique<bde::Statement>(conn_, "SELECT TAVRO_FIS.SQ_LANCAMENTO_CONTABIL.NEXTVAL FROM DUAL");
        bde::Statement& seq = *seq_;
        seq.execute();
        if (!insert_) {
            insert_ = std::make_unique<bde::Statement>(
                conn_, "INSERT INTO TAVRO_FIS.LANCAMENTO_CONTABIL (ID_LANCAMENTO, CODIGO_EMPRESA, ID_FILIAL,"
                       " DATA, CODIGO_CONTA_CONTABIL, DEBITO_CREDITO, VALOR, ID_HISTORICO, COMPLEMENTO, ORIGEM,"
                       " ID_TITULO) VALUES (:ID, :EMPRESA, :FILIAL, :DATA, :CONTA, :DC, :VALOR, :HISTORICO,"
                       " :COMPLEMENTO, :ORIGEM, :TITULO)");
        }
        bde::Statement& ins = *insert_;
        ins.bind("ID", seq.i64(0)).bind("EMPRESA", empresa_);
        ins.bind("FILIAL", it.filial ? Value(*it.filial) : Value());
        ins.bind("DATA", DateTime{last_}).bind("CONTA", conta).bind("DC", std::string(dc));
        ins.bind("VALOR", valor).bind("HISTORICO", historico);
        ins.bind("COMPLEMENTO", "Variação cambial " + it.moeda + " " + it.documento);
        ins.bind("ORIGEM", std::string(kOrigem)).bind("TITULO", it.id);
        ins.execute();
    }

    void correct(const Item& it) {
        const auto& acc = accounts(it.indice);
        if (!acc) {
            inconsistent(it, "Moeda " + it.moeda + " sem contas contábeis cadastradas para a empresa " +
                                 std::to_string(empresa_) + ".");
            return;
        }
        std::optional<double> basis = acc->variacao == "E" ? it.embarque : std::optional(it.faturamento);
        if (!basis) return;  // the container has not been shipped: no variation yet
        double base = std::floor(*basis) + acc->dias;
        if (base > last_) return;
        double from = std::max(base, first_ - 1);
        auto r0 = quotation(it.indice, from), r1 = quotation(it.indice, last_);
        if (!r0 || !r1) {
            inconsistent(it, "Cotação da moeda " + it.moeda + " de " +
                                 FormatDateTime("dd'/'mm'/'yyyy", !r0 ? from : last_) + " não cadastrada.");
            return;
        }
        // In decimal, as the database computes NUMBER values: half a cent goes away from zero.
        double variation = (Decimal::Of(it.valor_moeda) * (Decimal::Of(*r1) - Decimal::Of(*r0))).Round(2);
        if (variation == 0) return;
        // A rise of the currency is a gain on a right and a loss on an obligation.
        bool gain = it.receber == (variation > 0);
        const auto& var = it.adiantamento ? (gain ? acc->adt_pos : acc->adt_neg) : (gain ? acc->mon_pos : acc->mon_neg);
        if (!var) {
            inconsistent(it, std::string("Conta de variação ") + (it.adiantamento ? "de adiantamento " : "monetária ") +
                                 (gain ? "positiva" : "negativa") + " da moeda " + it.moeda +
                                 " não informada para a empresa " + std::to_string(empresa_) + ".");
            return;
        }
        if (!it.conta) {
            inconsistent(it, "Título sem conta contábil; variação de " + money(std::fabs(variation)) +
                                 " não contabilizada.");
            return;
        }
        if (!acc->historico) {
            inconsistent(it, "Histórico contábil da moeda " + it.moeda + " não informado para a empresa " +
                                 std::to_string(empresa_) + ".");
            return;
        }
        bool ok_var = account_accepts(it, *var);
        bool ok_item = account_accepts(it, *it.conta);
        if (!ok_var || !ok_item) return;
        double amount = std::fabs(variation);
        // A gain raises the right (or lowers the obligation): the item's account is debited.
        post(it, gain ? *it.conta : *var, "D", amount, *acc->historico);
        post(it, gain ? *var : *it.conta, "C", amount, *acc->historico);
    }

    void run() {
        check_arguments();
        pending_inconsistencias(conn_).clear();
        delete_previous();
        for (const Item& it : open_items()) correct(it);
        if (online_failures_ > 0) {
            pending_inconsistencias(conn_) = incons_;
            throw Error(20100, "CTB_ONLINE: " + std::to_string(online_failures_) +
                                   " lançamento(s) da correção cambial recusado(s) pela contabilização "
                                   "on-line; consulte as inconsistências.");
        }
        insert_inconsistencias(conn_, incons_);
    }

private:
    bde_conn* conn_;
    int64_t empresa_, chave_;
    double first_, last_;
    std::map<int64_t, std::optional<Accounts>> accounts_;
    std::map<int64_t, std::string> verdicts_;  // by account: why it refuses entries, or empty
    std::unique_ptr<bde::Statement> rate_, insert_, seq_, account_;
    std::vector<Inconsistencia> incons_;
    int online_failures_ = 0;
};

int gera_correcao_cambio(bde_call* call, void*) {
    try {
        auto empresa = arg_number(call, 0);
        auto filial = arg_number(call, 1);
        auto inicio = arg_date(call, 2);
        if (!empresa || std::floor(*empresa) != *empresa)
            throw Error(20104, "Código da empresa não informado ou inválido.");
        if (!filial || std::floor(*filial) != *filial || *filial < 0)
            throw Error(20105, "Filial não informada ou inválida.");
        if (!inicio) throw Error(20106, "Data inicial não informada.");
        Run(bde_call_conn(call), static_cast<int64_t>(*empresa), static_cast<int64_t>(*filial), *inicio).run();
        return BDE_OK;
    } catch (const Error& e) {
        return raise(call, e);
    } catch (const std::exception& e) {
        return raise(call, 20000, e.what());
    }
}

}  // namespace

void register_pkg_integracao_contabil() {
    bde_register_routine("TAVRO_FIS.PKG_INTEGRACAO_CONTABIL.GERA_CORRECAO_CAMBIO", BDE_PROCEDURE, 3, 3,
                         gera_correcao_cambio, nullptr);
}

}  // namespace tavrodb::detail
