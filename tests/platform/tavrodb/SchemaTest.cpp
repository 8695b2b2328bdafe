/*
** The seeded demo database answers the routines' statements, as their texts stand, with
** plausible rows and Oracle's column types.
*/
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "TavrodbTestSupport.h"

using namespace tavrotest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Case {
    const char* name;
    std::string sql;
    std::vector<Param> params;
    std::vector<std::string> columns;  // all of them, in order; empty: not checked
    Rows rows;                         // the first rows, in order
    int count = -1;                    // the number of rows when more than `rows`; -1: rows.size()
};

const std::string kRights =
    "SELECT NVL(tavro.pkg_tavro.get_NO_INSERT,0) NO_INSERT, NVL(tavro.pkg_tavro.get_NO_UPDATE,0) "
    "NO_UPDATE, NVL(tavro.pkg_tavro.get_NO_DELETE,0) NO_DELETE from DUAL";

std::vector<Case> cases() {
    return {
        {"company name",
         "select RAZAO_SOCIAL NOME from TAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
         {{"empresa", 2.0}},
         {"NOME"},
         {{"Ação Ltda"}}},
        {"current company", "select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual", {}, {"EMPRESA"}, {{"1"}}},
        {"rights of the demo user", kRights, {}, {"NO_INSERT", "NO_UPDATE", "NO_DELETE"}, {{"0", "0", "0"}}},
        {"next currency code",
         "SELECT NVL(MAX(codigo_indice),0) + 1 codigo_indice FROM Tavro_Fin.Indice ",
         {},
         {"CODIGO_INDICE"},
         {{"8"}}},
        {"currency list",
         "select I.*,\n"
         "       decode(I.tipo, 'D', 'Diario', 'S', 'Semanal', 'Q', 'Quinzenal', 'M', 'Mensal', 'A', 'Anual') tipo_descricao\n"
         "  from tavro_fin.indice I",
         {},
         {"CODIGO_INDICE", "DESCRICAO", "TIPO", "MASCARA", "CIFRA", "EXTENSO_SINGULAR", "EXTENSO_PLURAL",
          "UTILIZA_COTACAO_COMPRA_VENDA", "CODIGO_MOEDA", "TIPO_DESCRICAO"},
         {{"1", "Real", "D", "###,##0.00", "R$", "real", "reais", "0", "BRL", "Diario"}},
         7},
        {"international codes", "SELECT V.CODIGO_ISO \nFROM TAVRO_FIN.V_CODIGO_MOEDA V", {}, {"CODIGO_ISO"}, {}, -2},
        {"company search",
         "SELECT /*PRG# 6875*/ Codigo_Empresa \"Código\", Razao_Social \"Razão Social\"   FROM TAVRO_FIS.EMPRESA  "
         "WHERE Codigo_Empresa NOT IN (SELECT f.codigo_empresa_filial FROM tavro_fis.filial f                   "
         "             WHERE f.codigo_empresa <> f.codigo_empresa_filial)    AND Codigo_Empresa IN (Select "
         "codigo_empresa from tavro.empresas_permitidas)  ORDER BY Razao_Social ",
         {},
         {"Código", "Razão Social"},
         {{"2", "Ação Ltda"}, {"6", "Comércio Exterior Açaí S.A."}, {"1", "Tavro Indústria e Comércio S.A."}}},
        {"account search",
         "SELECT /*PRG# 6875*/ CONTA \"Conta\", CLASSIFICACAO \"Classificação\", DESCRICAO \"Descrição\"   FROM "
         "TAVRO_FIS.CONTA_CONTABIL WHERE ATIVA = 1     AND tavro_fis.pkg_conta_contabil.possui_filhos(codigo_conta_contabil) "
         "= 0    AND CODIGO_EMPRESA = 1 ORDER BY CLASSIFICACAO ",
         {},
         {"Conta", "Classificação", "Descrição"},
         {{"110101", "1.1.01.001", "Caixa"}, {"110102", "1.1.01.002", "Bancos Conta Movimento"}},
         12},
        {"history search",
         "SELECT /*PRG# 6875*/ h.codigo_historico \"Código\", h.descricao \"Descrição\" FROM tavro_fis.historico h ",
         {},
         {"Código", "Descrição"},
         {{"100", "Pagamento a fornecedores"}},
         5},
        {"account check",
         "SELECT /*PRG# 6875*/ DESCRICAO, ATIVA, TAVRO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CODIGO_CONTA_CONTABIL) "
         "POSSUI_FILHOS \n  FROM TAVRO_FIS.CONTA_CONTABIL   \n WHERE CODIGO_EMPRESA = :EMPRESA  \n   AND CONTA = :CONTA",
         {{"EMPRESA", 1.0}, {"CONTA", 3101.0}},
         {"DESCRICAO", "ATIVA", "POSSUI_FILHOS"},
         {{"VARIAÇÕES CAMBIAIS ATIVAS", "1", "1"}}},
        {"account resolution",
         "select /*PRG# 6522*/ c.codigo_conta_contabil, \n"
         "       tavro_fis.pkg_conta_contabil.possui_filhos(c.codigo_conta_contabil) possui_filhos \n"
         "  from tavro_fis.conta_contabil c \n where conta = :conta and codigo_empresa = :codigo_empresa ",
         {{"conta", 310101.0}, {"codigo_empresa", 1.0}},
         {"CODIGO_CONTA_CONTABIL", "POSSUI_FILHOS"},
         {{"133", "0"}}},
        {"field by key",
         "SELECT razao_social FROM Tavro_Fis.Empresa WHERE codigo_empresa = :1",
         {{"1", std::string("2")}},
         {"RAZAO_SOCIAL"},
         {{"Ação Ltda"}}},
        {"history id by code",
         "SELECT ID_HISTORICO FROM Tavro_Fis.HISTORICO WHERE CODIGO_HISTORICO = :1",
         {{"1", std::string("510")}},
         {"ID_HISTORICO"},
         {{"5"}}},
        {"quotation days",
         "SELECT -3 CODIGO, 'D-3' DESCRICAO\n  FROM TAVRO.CONFIG_TAVRO C\n UNION ALL\n"
         "SELECT -2 CODIGO, 'D-2' DESCRICAO\n  FROM TAVRO.CONFIG_TAVRO C\n UNION ALL\n"
         "SELECT -1 CODIGO, 'D-1' DESCRICAO\n  FROM TAVRO.CONFIG_TAVRO C\n UNION ALL\n"
         "SELECT 0 CODIGO, 'D+0' DESCRICAO\n  FROM TAVRO.CONFIG_TAVRO C\n UNION ALL\n"
         "SELECT 1 CODIGO, 'D+1' DESCRICAO\n  FROM TAVRO.CONFIG_TAVRO C\n UNION ALL\n"
         "SELECT 2 CODIGO, 'D+2' DESCRICAO\n  FROM TAVRO.CONFIG_TAVRO C\n UNION ALL\n"
         "SELECT 3 CODIGO, 'D+3' DESCRICAO\n  FROM TAVRO.CONFIG_TAVRO C",
         {},
         {"CODIGO", "DESCRICAO"},
         {{"-3", "D-3"}, {"-2", "D-2"}, {"-1", "D-1"}, {"0", "D+0"}, {"1", "D+1"}, {"2", "D+2"}, {"3", "D+3"}}},
        {"correction companies",
         "SELECT/*PRG# 8630*/ * FROM(\nSELECT CODIGO_EMPRESA,\nRAZAO_SOCIAL,\n"
         "to_char(CODIGO_EMPRESA,'00') || '-' || RAZAO_SOCIAL EMPRESA,\nCGC,\nINSCRICAO_ESTADUAL\n"
         "FROM TAVRO_FIS.EMPRESA\nWHERE CODIGO_EMPRESA NOT IN (\n"
         "SELECT CODIGO_EMPRESA_FILIAL FROM TAVRO_FIS.FILIAL WHERE CODIGO_EMPRESA <> CODIGO_EMPRESA_FILIAL AND COLIGADA = 0)\n"
         "ORDER BY RAZAO_SOCIAL\n)\nWHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM TAVRO.EMPRESAS_PERMITIDAS)",
         {},
         {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "EMPRESA", "CGC", "INSCRICAO_ESTADUAL"},
         {{"2", "Ação Ltda", " 02-Ação Ltda", "23.456.789/0001-01", "254.110.337"},
          {"6", "Comércio Exterior Açaí S.A.", " 06-Comércio Exterior Açaí S.A.", "45.678.901/0001-23", "15.220.118-4"},
          {"3", "Exportadora Pinhão Ltda", " 03-Exportadora Pinhão Ltda", "34.567.890/0001-12", "90.118.224-05"},
          {"1", "Tavro Indústria e Comércio S.A.", " 01-Tavro Indústria e Comércio S.A.", "12.345.678/0001-90",
           "110.042.490.114"}}},
        {"affiliated company",
         " select /*PRG# 8630*/ 1 from tavro_fis.filial \n  where codigo_empresa_filial = :codigo_empresa \n    and coligada = 1 ",
         {{"codigo_empresa", 3.0}},
         {},
         {{"1"}}},
        {"not an affiliated company",
         " select /*PRG# 8630*/ 1 from tavro_fis.filial \n  where codigo_empresa_filial = :codigo_empresa \n    and coligada = 1 ",
         {{"codigo_empresa", 1.0}},
         {},
         {}},
        {"inconsistency list",
         "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from tavro_fis.inconsistencia_contabilizacao i\n"
         "order by i.data,\n         i.especie\n ",
         {},
         {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO", "DESCRICAO"},
         {}},
    };
}

std::string branches_sql() {
    const std::string cols = "F.CODIGO_EMPRESA,\nF.CODIGO_EMPRESA_FILIAL,\nF.CODIGO_FILIAL,\n"
                             "'('||TO_CHAR(F.CODIGO_FILIAL,'09')||') '||E.RAZAO_SOCIAL RAZAO_SOCIAL,\n";
    return "SELECT /*PRG# 8630*/ * FROM (\nSELECT (F.ID_FILIAL + 1) ID_FILIAL,\n" + cols +
           "0 ordenar\nFROM TAVRO_FIS.FILIAL F,\nTAVRO_FIS.EMPRESA E\nWHERE (F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA)\n"
           "AND (F.CODIGO_EMPRESA_FILIAL = DECODE(:CODIGO_EMPRESA,0,F.CODIGO_EMPRESA,:CODIGO_EMPRESA))\n"
           "AND F.CODIGO_EMPRESA_FILIAL IN (SELECT CODIGO_EMPRESA FROM TAVRO.EMPRESAS_PERMITIDAS)\nAND COLIGADA = 1\n"
           "union all\nSELECT (F.ID_FILIAL + 1) ID_FILIAL,\n" +
           cols +
           "1 ordenar\nFROM TAVRO_FIS.FILIAL F,\nTAVRO_FIS.EMPRESA E\nWHERE (F.CODIGO_EMPRESA_FILIAL = E.CODIGO_EMPRESA)\n"
           "AND (F.CODIGO_EMPRESA = DECODE(:CODIGO_EMPRESA,0,F.CODIGO_EMPRESA,:CODIGO_EMPRESA))\n"
           "AND F.CODIGO_EMPRESA_FILIAL IN (SELECT CODIGO_EMPRESA FROM TAVRO.EMPRESAS_PERMITIDAS)\nAND COLIGADA = 0\n"
           "UNION ALL\nSELECT (1),(1),(1),(1), '<Matriz>', 1 FROM DUAL\nUNION ALL\n"
           "SELECT (0),(0),(0),(0), '<Todos>', 1 FROM DUAL\n\n)\nORDER BY ordenar,RAZAO_SOCIAL";
}

class SeededDatabase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { db_ = new Conn(seeded_db()); }
    static void TearDownTestSuite() {
        delete db_;
        db_ = nullptr;
    }
    static Conn* db_;
};
Conn* SeededDatabase::db_ = nullptr;

}  // namespace

TEST_F(SeededDatabase, AnswersTheRoutinesStatements) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Result r = query(*db_, c.sql, c.params);
        ASSERT_TRUE(r.ok()) << r.error;
        if (!c.columns.empty()) {
            EXPECT_EQ(r.columns, c.columns);
        }
        if (c.count == -2) {
            EXPECT_GT(r.rows.size(), 150u);  // the whole ISO list
        } else {
            EXPECT_EQ(static_cast<int>(r.rows.size()), c.count >= 0 ? c.count : static_cast<int>(c.rows.size()));
            for (size_t i = 0; i < c.rows.size() && i < r.rows.size(); ++i)
                EXPECT_EQ(r.rows[i], c.rows[i]) << "row " << i;
        }
    }
}

TEST_F(SeededDatabase, ListsTheBranchesOfEachKindOfCompany) {
    auto ids_and_names = [&](double empresa) {
        Result r = query(*db_, branches_sql(), {{"CODIGO_EMPRESA", empresa}});
        EXPECT_TRUE(r.ok()) << r.error;
        Rows out;
        for (const auto& row : r.rows) out.push_back({row.at(0), row.at(4)});
        return out;
    };
    // Plain branches of the head office, then the head office and all branches.
    EXPECT_EQ(ids_and_names(1), (Rows{{"4", "( 02) Tavro Filial Curitiba"},
                                      {"3", "( 07) Tavro Filial São Paulo"},
                                      {"1", "<Matriz>"},
                                      {"0", "<Todos>"}}));
    // An affiliated company comes first with its own branch row.
    EXPECT_EQ(ids_and_names(3), (Rows{{"5", "( 03) Exportadora Pinhão Ltda"}, {"1", "<Matriz>"}, {"0", "<Todos>"}}));
}

TEST_F(SeededDatabase, KeepsTheCurrencyAccountsPerCompany) {
    std::string sql =
        "SELECT /*PRG# 6522*/ I.*,\n       E.RAZAO_SOCIAL,\n       CVP.CONTA NR_CONTA_VPOSITIVA,\n"
        "       CVP.DESCRICAO DESCRICAO_CONTA_VPOSITIVA,\n       CVN.CONTA NR_CONTA_VNEGATIVA,\n"
        "       CVN.DESCRICAO DESCRICAO_CONTA_VNEGATIVA,\n       CAP.CONTA NR_CONTA_APOSITIVA,\n"
        "       CAP.DESCRICAO DESCRICAO_CONTA_APOSITIVA,\n       CAN.CONTA NR_CONTA_ANEGATIVA,\n"
        "       CAN.DESCRICAO DESCRICAO_CONTA_ANEGATIVA,\n       I.ID_HISTORICO_CONTABIL,\n"
        "       H.CODIGO_HISTORICO,\n       H.DESCRICAO DESCRICAO_HISTORICO ,\n"
        "       DECODE(NVL(I.VARIACAO_CAMBIAL,'F'),'F','A partir do Faturamento','A partir do Embarque do Container') "
        "VARIACAO_CAMBIAL_DESC\n"
        "  FROM TAVRO_FIS.EMPRESA E,\n       TAVRO_FIS.CONTA_CONTABIL CVP,\n       TAVRO_FIS.CONTA_CONTABIL CVN,\n"
        "       TAVRO_FIS.CONTA_CONTABIL CAP, --CONTA DE ADIANTAMENTO\n"
        "       TAVRO_FIS.CONTA_CONTABIL CAN, --CONTA DE ADIANTAMENTO\n"
        "       TAVRO_FIN.INDICE_CONTA_CONTABIL I,\n       TAVRO_FIS.HISTORICO H\n"
        " WHERE CVP.CODIGO_CONTA_CONTABIL (+) = I.CONTA_VAR_MONETARIA_POSITIVA\n"
        "   AND CVN.CODIGO_CONTA_CONTABIL (+) = I.CONTA_VAR_MONETARIA_NEGATIVA\n"
        "   AND CAP.CODIGO_CONTA_CONTABIL (+) = I.CONTA_VAR_ADIANTA_POSITIVA\n"
        "   AND CAN.CODIGO_CONTA_CONTABIL (+) = I.CONTA_VAR_ADIANTA_NEGATIVA\n"
        "   AND E.CODIGO_EMPRESA              = I.CODIGO_EMPRESA\n"
        "   AND H.ID_HISTORICO          (+)   = I.ID_HISTORICO_CONTABIL\n"
        "   AND I.CODIGO_INDICE               = :CODIGO_INDICE";
    Result r = query(*db_, sql, {{"CODIGO_INDICE", 2.0}});
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.columns.size(), 23u);
    EXPECT_EQ(r.columns[19], "ID_HISTORICO_CONTABIL_1");
    std::map<std::string, std::vector<std::string>> by_company;
    for (const auto& row : r.rows) by_company[row[2]] = row;
    ASSERT_EQ(by_company.size(), 4u);  // companies 1, 2, 3 and 6 keep dollar accounts
    const auto& one = by_company["1"];
    EXPECT_EQ(one[10], "Tavro Indústria e Comércio S.A.");
    EXPECT_EQ(one[11], "310101");
    EXPECT_EQ(one[13], "320101");
    EXPECT_EQ(one[21], "Correção cambial de títulos em moeda estrangeira");
    EXPECT_EQ(one[22], "A partir do Faturamento");
    const auto& three = by_company["3"];  // no advance accounts: the outer join gives nulls
    EXPECT_EQ(three[15], "<null>");
    EXPECT_EQ(three[17], "<null>");
    EXPECT_EQ(three[9], "1");
    EXPECT_EQ(by_company["6"][22], "A partir do Embarque do Container");
}

TEST_F(SeededDatabase, HoldsTheFullIsoListAndTheLogo) {
    std::ifstream f(tavrodb::kIso4217Path);
    std::string json((std::istreambuf_iterator<char>(f)), {});
    size_t entries = 0;
    for (size_t p = 0; (p = json.find("\"alpha_3\"", p)) != std::string::npos; ++p) ++entries;
    EXPECT_EQ(scalar(*db_, "SELECT COUNT(*) FROM TAVRO_FIN.V_CODIGO_MOEDA"), std::to_string(entries));
    EXPECT_EQ(scalar(*db_, "SELECT NOME FROM TAVRO_FIN.V_CODIGO_MOEDA WHERE CODIGO_ISO = 'BRL'"), "Brazilian Real");

    Result logo =
        query(*db_, "SELECT LOGOTIPO FROM TAVRO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = TAVRO.PKG_TAVRO.GET_EMPRESA");
    ASSERT_TRUE(logo.ok()) << logo.error;
    ASSERT_EQ(logo.rows.size(), 1u);
    EXPECT_EQ(logo.types[0], BDE_COL_BLOB);
    const std::string& bmp = logo.rows[0][0];
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bmp[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bmp[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bmp[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(u32(2), bmp.size());  // the file size the header states
    EXPECT_EQ(u32(10) + u32(34), bmp.size());
}

TEST_F(SeededDatabase, TypesColumnsAsOracleDescribesThem) {
    Result r = query(*db_, "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO FROM TAVRO_FIS.EMPRESA WHERE 1 = 0");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_THAT(r.types, ElementsAre(BDE_COL_INTEGER, BDE_COL_TEXT, BDE_COL_BLOB));
    r = query(*db_, "SELECT DATA, VALOR FROM TAVRO_FIN.COTACAO WHERE 1 = 0");
    EXPECT_THAT(r.types, ElementsAre(BDE_COL_DATETIME, BDE_COL_NUMBER));
}

TEST_F(SeededDatabase, HasQuotationsAndOpenItemsOverSeveralMonths) {
    EXPECT_EQ(scalar(*db_, "SELECT COUNT(*) FROM TAVRO.CONFIG_TAVRO"), "1");
    // Working days of December 2023 to April 2024, for each quoted currency.
    EXPECT_EQ(scalar(*db_, "SELECT COUNT(*) FROM TAVRO_FIN.COTACAO WHERE CODIGO_INDICE = 2"), "108");
    EXPECT_EQ(scalar(*db_, "SELECT COUNT(*) FROM TAVRO_FIN.COTACAO WHERE CODIGO_INDICE = 5"), "0");
    EXPECT_EQ(scalar(*db_, "SELECT COUNT(DISTINCT CODIGO_EMPRESA) FROM TAVRO_FIN.TITULO_MOEDA"), "4");
}

TEST(SessionRows, HandOverRowsAreReadInOrderAndDeleted) {
    Conn db = seeded_db();
    for (auto [name, value, order] :
         {std::tuple{"*BDE*LANGUAGE", "2", 2.0}, {"*BDE*USER NAME", "DEMO", 1.0}, {"OTHER", "x", 0.0}})
        ASSERT_TRUE(query(db, "INSERT INTO tavro.tavro_session (name, c_value, n_value) VALUES (:n, :c, :o)",
                          {{"n", std::string(name)}, {"c", std::string(value)}, {"o", order}})
                        .ok());
    Result r = query(db, "select * from tavro.tavro_session where name like '*BDE*%' order by n_value");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.columns, (std::vector<std::string>{"NAME", "C_VALUE", "N_VALUE"}));
    EXPECT_EQ(r.rows, (Rows{{"*BDE*USER NAME", "DEMO", "1"}, {"*BDE*LANGUAGE", "2", "2"}}));
    Result d = query(db, "delete tavro.tavro_session where name like '*BDE*%'");
    ASSERT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.affected, 2);
    EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM tavro.tavro_session"), "1");
}

TEST(DemoDatabase, IsCreatedOnceWithItsSettingsFile) {
    TempDir dir;
    const std::string path = dir.path() + "/demo.db";
    unsetenv("TAVRO_ROLE_PASSWORD");
    {
        Conn c(tavrodb::open_demo_database(path));
        EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA"), "7");
    }
    // A generated password sits only in the settings file, readable by its owner alone.
    const std::string settings = tavrodb::settings_path_for(path);
    struct stat st;
    ASSERT_EQ(::stat(settings.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Nothing of the creation is left behind.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        EXPECT_THAT(e.path().filename().string(), ::testing::Not(HasSubstr("creating"))) << e.path();
    std::string password = tavrodb::role_password_setting(path);
    ASSERT_EQ(password.size(), 29u);
    {
        Conn c(tavrodb::open_demo_database(path, tavrodb::kRestrictedUser));  // opened, not seeded again
        EXPECT_EQ(scalar(c, "SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA"), "7");
        // The sequences went along with the file: the seed's session took the block of values 1 to
        // 20 (and used 1 to 7), so a new session goes on after it.
        EXPECT_EQ(scalar(c, "SELECT TAVRO_FIN.SQ_INDICE_CONTA_CONTABIL.NEXTVAL SEQUENCIAL FROM DUAL"), "21");
        EXPECT_TRUE(query(c, "SET ROLE TAVRO_USER IDENTIFIED BY " + password).ok());
        bde_set_internal(c, 1);
        Result hash = query(c, "SELECT HASH_SENHA FROM SYS.PAPEL");
        bde_set_internal(c, 0);
        ASSERT_EQ(hash.rows.size(), 1u);
        EXPECT_THAT(hash.rows[0][0], ::testing::Not(HasSubstr(password)));
    }
}

TEST(DemoDatabase, TakesTheRolePasswordFromTheEnvironment) {
    TempDir dir;
    const std::string path = dir.path() + "/env.db";
    const std::string password = test_role_password();
    setenv("TAVRO_ROLE_PASSWORD", password.c_str(), 1);
    Conn c(tavrodb::open_demo_database(path));
    unsetenv("TAVRO_ROLE_PASSWORD");
    struct stat st;
    EXPECT_NE(::stat(tavrodb::settings_path_for(path).c_str(), &st), 0);  // nothing written
    EXPECT_TRUE(query(c, "SET ROLE TAVRO_USER IDENTIFIED BY " + password).ok());

    setenv("TAVRO_ROLE_PASSWORD", "short", 1);
    EXPECT_THROW(tavrodb::open_demo_database(dir.path() + "/bad.db"), tavrodb::Error);
    unsetenv("TAVRO_ROLE_PASSWORD");
    EXPECT_NE(::stat((dir.path() + "/bad.db").c_str(), &st), 0);  // no half-made database
}

TEST_F(SeededDatabase, RefusesRowsTheSchemaDoesNotAllow) {
    struct Case {
        const char* sql;
        const char* error;
    } cases[] = {
        {"INSERT INTO TAVRO.CONFIG_TAVRO VALUES (2, 'Outra', '1')", "ORA-02290"},  // exactly one row
        {"INSERT INTO TAVRO.CONFIG_TAVRO VALUES (1, 'Outra', '1')", "ORA-00001"},
        {"INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, TIPO, CODIGO_MOEDA) VALUES (50, 'X', 'USD')", "ORA-02290"},
        {"INSERT INTO TAVRO_FIN.INDICE_CONTA_CONTABIL (ID_INDICE_CONTA_CONTABIL, CODIGO_INDICE, CODIGO_EMPRESA, "
         "DIAS_COTACAO) VALUES (99, 2, 1, 4)",
         "ORA-02290"},
        {"INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (999, 1, 110101, '9', 'Repetida', 1, NULL)", "ORA-00001"},
        {"INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (50)", "ORA-01400"},
    };
    for (const auto& c : cases) {
        Result r = query(*db_, c.sql);
        EXPECT_FALSE(r.ok()) << c.sql;
        EXPECT_THAT(r.error, ::testing::StartsWith(c.error)) << c.sql;
    }
    EXPECT_EQ(bde_has_pending_changes(*db_), 0);
}
