/*
** Tests of the database helper routines of U_TAVRO, on the host's connection after DBSync.
*/
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "U_TAVRO.h"

namespace {

class TAVROTest : public fwtest::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        Sync();
        trace.Statements.clear();
    }
};

}  // namespace

TEST_F(TAVROTest, GetNomeEmpresa) {
    const struct {
        double code;
        const char* name;
    } cases[] = {{0, "<Todas>"}, {-1, "<Todas>"}, {2, "AçãO LTDA"}, {99, ""}};
    for (const auto& c : cases) EXPECT_EQ(GetNomeEmpresa(c.code), c.name) << c.code;
    // The codes of 0 and below ask nothing.
    ASSERT_EQ(trace.Statements.size(), 2u);
    EXPECT_EQ(trace.Statements[0], "select RAZAO_SOCIAL NOME from TAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
}

TEST_F(TAVROTest, GetValorCampoGivesTheColumnOrNull) {
    bdetest::must(host, "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (50, 'Sem CGC')");
    Variant name = GetValorCampo("TAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 2);
    EXPECT_EQ(name.Type(), varString);
    EXPECT_EQ(name.AsString(), "Ação Ltda");
    Variant code = GetValorCampo("TAVRO_FIS.EMPRESA", "CODIGO_EMPRESA", "RAZAO_SOCIAL", "", "Ação Ltda");
    EXPECT_TRUE(VarIsNumeric(code));
    EXPECT_EQ(code.AsInteger(), 2);
    EXPECT_TRUE(GetValorCampo("TAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", 99).IsNull());
    EXPECT_TRUE(GetValorCampo("TAVRO_FIS.EMPRESA", "CGC", "CODIGO_EMPRESA", "", 50).IsNull());
    EXPECT_TRUE(GetValorCampo("TAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", Null()).IsNull());
    EXPECT_TRUE(GetValorCampo("TAVRO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "CODIGO_EMPRESA > 5", 2).IsNull());

    // The key always travels as a parameter; the names and the condition as the caller wrote them.
    const auto statements = trace.Containing("RAZAO_SOCIAL FROM");
    ASSERT_FALSE(statements.empty());
    EXPECT_EQ(statements.front(), "SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1");
    EXPECT_EQ(statements.back(),
              "SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\nAND (CODIGO_EMPRESA > 5)");
}

TEST_F(TAVROTest, GetEmpresaAtualIsAnIntegerVariant) {
    Variant empresa = GetEmpresaAtual();
    EXPECT_EQ(empresa.Type(), varInteger);
    EXPECT_EQ(empresa.AsInteger(), 1);
    DataModule_Library->SetEmpresa(2);
    EXPECT_EQ(GetEmpresaAtual().AsInteger(), 2);
    EXPECT_THROW(DataModule_Library->SetEmpresa(99), EDatabaseError);  // the server refuses it
    EXPECT_EQ(trace.Containing("Get_Empresa").front(), "select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual");
}

TEST_F(TAVROTest, GetProximoSequencialTrimsTheNameAndReplacesEveryFailure) {
    const double first = GetProximoSequencial("  TAVRO_FIN.SQ_INDICE_CONTA_CONTABIL ");
    const double second = GetProximoSequencial("TAVRO_FIN.SQ_INDICE_CONTA_CONTABIL");
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(trace.Statements.front(), "SELECT TAVRO_FIN.SQ_INDICE_CONTA_CONTABIL.NEXTVAL SEQUENCIAL FROM DUAL");
    try {
        GetProximoSequencial(" SQ_X ");
        FAIL() << "no error";
    } catch (const EDatabaseError&) {
        FAIL() << "the database's own error passed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Sequence SQ_X não existe!");
    }
}

TEST_F(TAVROTest, GetDataServidorReadsTheServerClock) {
    const double at = 45422.5;  // 10/05/2024 12:00
    bde_set_server_clock(0, 1, at);
    EXPECT_DOUBLE_EQ(GetDataServidor(), at);
    EXPECT_EQ(trace.Statements.back(), "SELECT SYSDATE \"Data\" FROM DUAL");
}

TEST_F(TAVROTest, GetLogotipoEmpresa) {
    // Company 1 has the demo logo; company 2 none.
    std::unique_ptr<TBitmap> logo = GetLogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_GT(logo->Width(), 0);
    ASSERT_FALSE(trace.Statements.empty());
    EXPECT_EQ(trace.Statements[0],
              "SELECT LOGOTIPO FROM TAVRO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = TAVRO.PKG_TAVRO.GET_EMPRESA");
    DataModule_Library->SetEmpresa(2);
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr);
    // Not an image, or no database: nothing, without a failure.
    const bdetest::Result update = bdetest::run(
        host, "UPDATE TAVRO_FIS.EMPRESA SET LOGOTIPO = :1 WHERE CODIGO_EMPRESA = 2", {{"1", bdetest::Blob{"texto"}}});
    ASSERT_TRUE(update.ok()) << update.error;
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr);
    DataModule_Library->Database1->SetHandle(nullptr);
    EXPECT_EQ(GetLogotipoEmpresa(), nullptr);
}

TEST_F(TAVROTest, LeParametrosSessaoWithNoRowsGivesNothingAndDeletesNothing) {
    bdetest::must(host, "INSERT INTO TAVRO.TAVRO_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('X*BDE*', 'fica', 1)");
    trace.Statements.clear();
    std::string parametros = "antes";
    LeParametrosSessao(parametros);
    EXPECT_EQ(parametros, "");
    EXPECT_EQ(bdetest::scalar(host, "SELECT COUNT(*) FROM TAVRO.TAVRO_SESSION"), "1");
    ASSERT_EQ(trace.Statements.size(), 3u);
    EXPECT_EQ(trace.Statements[0], "select * from tavro.tavro_session where name like '*BDE*%' order by n_value");
    EXPECT_EQ(trace.Statements[1], "delete tavro.tavro_session where name like '*BDE*%'");
}

// ---- RegistroAlterado ----------------------------------------------------------------------------

namespace {

class RegistroAlteradoTest : public TAVROTest {
protected:
    void SetUp() override {
        TAVROTest::SetUp();
        query.SetDatabaseName("Data_Base");
        query.SetCachedUpdates(true);
        query.SQL()->Add("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, LOGOTIPO FROM TAVRO_FIS.EMPRESA");
        query.SQL()->Add("WHERE CODIGO_EMPRESA = 2");
    }
    TQuery query;
};

}  // namespace

TEST_F(RegistroAlteradoTest, AbsentClosedOrEmptyDataSetsAreUnchanged) {
    EXPECT_FALSE(RegistroAlterado(nullptr));
    EXPECT_FALSE(RegistroAlterado(&query));
    query.SQL()->SetStrings(1, "WHERE CODIGO_EMPRESA = 99");
    query.Open();
    EXPECT_FALSE(RegistroAlterado(&query));
}

TEST_F(RegistroAlteradoTest, InsertCountsFilledFields) {
    query.Open();
    query.Insert();
    EXPECT_FALSE(RegistroAlterado(&query));
    query.FieldByName("CGC")->SetAsString("1");
    EXPECT_TRUE(RegistroAlterado(&query));
}

TEST_F(RegistroAlteradoTest, EditComparesTheTextOfNewAndOldValues) {
    query.Open();
    query.Edit();
    EXPECT_FALSE(RegistroAlterado(&query));
    query.FieldByName("RAZAO_SOCIAL")->SetAsString("Outra");
    EXPECT_TRUE(RegistroAlterado(&query));
    query.FieldByName("RAZAO_SOCIAL")->SetAsString("Ação Ltda");
    EXPECT_FALSE(RegistroAlterado(&query));
    query.FieldByName("CGC")->Clear();
    EXPECT_TRUE(RegistroAlterado(&query));
}

TEST_F(RegistroAlteradoTest, BlobsCountByTheirModificationInEveryState) {
    query.Open();
    EXPECT_FALSE(RegistroAlterado(&query));  // browse: nothing modified
    query.Edit();
    auto* logo = dynamic_cast<TBlobField*>(query.FieldByName("LOGOTIPO"));
    ASSERT_NE(logo, nullptr);
    logo->SetAsBytes({1, 2, 3});
    EXPECT_TRUE(RegistroAlterado(&query));
    logo->SetModified(false);
    EXPECT_FALSE(RegistroAlterado(&query));  // a blob is judged by its modification alone
}
