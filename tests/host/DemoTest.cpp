/*
** The demo as ./run demo runs it, on a database of its own made for the run: the transcript's
** key lines (what a second session read of the saves, the entries the correction posted, the
** demo data given back at its end), the documents and pictures it wrote beside the program,
** and what a session opened on the database after the run finds there.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "HostTestSupport.h"
#include "pdftest.h"

namespace {

using Linhas = std::vector<std::string>;

// The lines of a saved PDF's first page, and whether one of them starts with text.
bool TemLinha(const std::string& pdf, const std::string& text) {
    for (const std::string& line : pdftest::Lines(pdftest::Words(pdf), 1))
        if (line.rfind(text, 0) == 0) return true;
    return false;
}

// The width and height a PNG file's header gives, or 0 x 0 when it is no PNG.
std::pair<int, int> TamanhoPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!in || !std::equal(signature, signature + 8, h) || std::string(h + 12, h + 16) != "IHDR") return {0, 0};
    auto be32 = [&](int at) {
        return static_cast<int>((std::uint32_t(h[at]) << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]);
    };
    return {be32(16), be32(20)};
}

TEST(HostDemo, RunsOnADatabaseOfItsOwnAndLeavesWhatItSavedAndShowed) {
    hosttest::TempDir dir;
    const std::string db = dir.path() + "/demo.db";
    const std::string host = TAVRO_HOST_PATH;
    const std::string beside = host.substr(0, host.rfind('/') + 1);
    const auto start = std::filesystem::file_time_type::clock::now();
    const hosttest::Output o = hosttest::Run(hosttest::Quote(host) + " --db " + hosttest::Quote(db) + " --demo");
    ASSERT_EQ(o.status, 0) << o.out << o.err;
    const hosttest::Transcript t(o.out);
    EXPECT_EQ(t.Failures(), Linhas{}) << o.out;
    EXPECT_EQ(t.End(), "done");

    // What a second session read of the saves and of the correction's run.
    const struct {
        const char* line;
        const char* answer;
    } lidas[] = {
        {"sql2 select codigo_indice, descricao, tipo, codigo_moeda from tavro_fin.indice where codigo_moeda = 'ARS'",
         "CODIGO_INDICE | DESCRICAO | TIPO | CODIGO_MOEDA\n8 | Peso Argentino | D | ARS\n(1 row)\n"},
        {"sql2 select c.codigo_empresa, c.conta_var_monetaria_positiva vm_pos, c.conta_var_monetaria_negativa vm_neg, "
         "c.conta_var_adianta_positiva va_pos, c.conta_var_adianta_negativa va_neg, c.id_historico_contabil "
         "historico, c.variacao_cambial, c.dias_cotacao from tavro_fin.indice_conta_contabil c, tavro_fin.indice i "
         "where i.codigo_indice = c.codigo_indice and i.codigo_moeda = 'ARS' order by c.codigo_empresa",
         "CODIGO_EMPRESA | VM_POS | VM_NEG | VA_POS | VA_NEG | HISTORICO | VARIACAO_CAMBIAL | DIAS_COTACAO\n"
         "1 | 133 | 137 | 134 | 138 | 5 | F | 0\n2 | 233 | 237 | 234 | 238 | 5 | F | 0\n(2 rows)\n"},
        {"sql2 select l.codigo_conta_contabil conta, l.debito_credito dc, l.valor, l.id_historico historico from "
         "tavro_fis.lancamento_contabil l where l.codigo_empresa = 1 and l.id_titulo = 16 order by l.debito_credito",
         "CONTA | DC | VALOR | HISTORICO\n108 | C | 200 | 5\n137 | D | 200 | 5\n(2 rows)\n"},
        {"sql2 select documento, descricao_erro from tavro_fis.inconsistencia_contabilizacao order by data, especie, "
         "documento",
         "DOCUMENTO | DESCRICAO_ERRO\nNF 1041 | Moeda GBP sem contas contábeis cadastradas para a empresa 1.\n"
         "NF 1045 | Cotação da moeda CHF de 12/03/2024 não cadastrada.\n(2 rows)\n"},
        {"sql select count(*) LANCAMENTOS from tavro_fis.lancamento_contabil where codigo_empresa = 2",
         "LANCAMENTOS\n0\n(1 row)\n"},
        {"sql2 select count(*) PESOS from tavro_fin.indice where codigo_moeda = 'ARS'", "PESOS\n0\n(1 row)\n"},
    };
    for (const auto& l : lidas) EXPECT_EQ(t.Answer(l.line), l.answer) << l.line;
    EXPECT_NE(t.Answer("click F_Indice_Novo.B_Print").find("8 Peso Argentino Diario"), std::string::npos) << o.out;

    // The documents and pictures, written by this run beside the program, each named once.
    for (const char* file : {"tavro-demo-moedas.pdf", "tavro-demo-inconsistencias.pdf", "tavro-demo-moedas.png",
                             "tavro-demo-moeda.png", "tavro-demo-moeda-contas.png", "tavro-demo-pesquisa.png",
                             "tavro-demo-correcao.png", "tavro-demo-inconsistencias.png"}) {
        const std::string path = beside + file;
        EXPECT_EQ(hosttest::Count(o.out, "\n  saved " + path + "\n"), 1) << file;
        std::error_code error;
        EXPECT_GE(std::filesystem::last_write_time(path, error), start) << file << " " << error.message();
        if (std::string(file).ends_with(".png")) {
            const auto [width, height] = TamanhoPng(path);
            EXPECT_GT(width, 100) << file;
            EXPECT_GT(height, 100) << file;
        }
    }
    for (const char* line : {"Listagem Moedas", "8 Peso Argentino Diario"})
        EXPECT_TRUE(TemLinha(beside + "tavro-demo-moedas.pdf", line)) << line;
    for (const char* line : {"1 31/03/2024 6 Contas a Receber NF 1041", "1 31/03/2024 7 Contas a Receber NF 1045"})
        EXPECT_TRUE(TemLinha(beside + "tavro-demo-inconsistencias.pdf", line)) << line;

    // The database after the run: the correction's entries stay, the peso and its items are gone.
    const bdetest::Conn after = bdetest::Conn::open(db, "DEMO");
    EXPECT_EQ(bdetest::scalar(after.get(),
                              "SELECT COUNT(*) FROM TAVRO_FIS.LANCAMENTO_CONTABIL WHERE CODIGO_EMPRESA = 1 "
                              "AND DATA = TO_DATE('31/03/2024', 'DD/MM/YYYY')"),
              "14");
    EXPECT_EQ(bdetest::scalar(after.get(), "SELECT COUNT(*) FROM TAVRO_FIN.INDICE WHERE CODIGO_MOEDA = 'ARS'"), "0");
    EXPECT_EQ(bdetest::scalar(after.get(), "SELECT COUNT(*) FROM TAVRO_FIN.TITULO_MOEDA WHERE ID_TITULO = 16"), "0");
    EXPECT_EQ(bdetest::scalar(after.get(), "SELECT COUNT(*) FROM TAVRO.TAVRO_SESSION"), "0");
}

}  // namespace
