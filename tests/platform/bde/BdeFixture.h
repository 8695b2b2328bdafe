/*
** BdeFixture: the engine's tests on the shared test support (bdetest.h): a fixture that
** builds a tiny TAVRO-like schema with the engine's own DDL, plus server routines that stand in
** for the real server side.
*/
#pragma once

#include <bde.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bdetest.h"
#include "rtl/DateTime.h"

namespace bdetest {

// Days since 1899-12-30 of a calendar day.
inline double day(int y, int m, int d) { return EncodeDate(Word(y), Word(m), Word(d)); }

// The tiny schema of the tests, written in the Oracle forms the server side uses.
inline const std::vector<std::string>& schemaDdl() {
    static const std::vector<std::string> ddl = {
        "CREATE TABLE TAVRO.TAVRO_SESSION (NAME VARCHAR2(64) NOT NULL, C_VALUE VARCHAR2(2000), N_VALUE NUMBER)",
        "CREATE TABLE TAVRO_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4) NOT NULL, RAZAO_SOCIAL VARCHAR2(60) NOT NULL,"
        " CGC VARCHAR2(18), INSCRICAO_ESTADUAL VARCHAR2(20), LOGOTIPO BLOB,"
        " CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA))",
        "CREATE TABLE TAVRO_FIS.FILIAL (ID_FILIAL NUMBER(6) PRIMARY KEY, CODIGO_EMPRESA NUMBER(4) NOT NULL"
        " REFERENCES TAVRO_FIS.EMPRESA, CODIGO_EMPRESA_FILIAL NUMBER(4) NOT NULL, CODIGO_FILIAL NUMBER(3),"
        " COLIGADA NUMBER(1) DEFAULT 0 NOT NULL CONSTRAINT CK_FILIAL_COLIGADA CHECK (COLIGADA IN (0, 1)))",
        "CREATE TABLE TAVRO.EMPRESAS_PERMITIDAS (CODIGO_EMPRESA NUMBER(4) NOT NULL)",
        "CREATE TABLE TAVRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL NUMBER(9) PRIMARY KEY,"
        " CODIGO_EMPRESA NUMBER(4) NOT NULL, CONTA NUMBER(12) NOT NULL, CLASSIFICACAO VARCHAR2(30),"
        " DESCRICAO VARCHAR2(60), ATIVA NUMBER(1) DEFAULT 1, CONTA_PAI NUMBER(9))",
        "CREATE TABLE TAVRO_FIS.HISTORICO (ID_HISTORICO NUMBER(9) PRIMARY KEY, CODIGO_HISTORICO NUMBER(6),"
        " DESCRICAO VARCHAR2(60))",
        "CREATE TABLE TAVRO_FIN.INDICE (CODIGO_INDICE NUMBER(4) PRIMARY KEY, DESCRICAO VARCHAR2(40),"
        " TIPO CHAR(1) DEFAULT 'D', MASCARA VARCHAR2(30), CIFRA VARCHAR2(5), EXTENSO_SINGULAR VARCHAR2(40),"
        " EXTENSO_PLURAL VARCHAR2(40), UTILIZA_COTACAO_COMPRA_VENDA NUMBER(1), CODIGO_MOEDA VARCHAR2(3))",
        "CREATE TABLE TAVRO_FIN.INDICE_CONTA_CONTABIL (ID_INDICE_CONTA_CONTABIL NUMBER(10) PRIMARY KEY,"
        " CODIGO_INDICE NUMBER(4), CODIGO_EMPRESA NUMBER(4), CONTA_VAR_MONETARIA_POSITIVA NUMBER(9),"
        " CONTA_VAR_MONETARIA_NEGATIVA NUMBER(9), CONTA_VAR_ADIANTA_POSITIVA NUMBER(9),"
        " CONTA_VAR_ADIANTA_NEGATIVA NUMBER(9), ID_HISTORICO_CONTABIL NUMBER(9), VARIACAO_CAMBIAL CHAR(1),"
        " DIAS_COTACAO NUMBER(1))",
        "CREATE SEQUENCE TAVRO_FIN.SQ_INDICE_CONTA_CONTABIL START WITH 1 INCREMENT BY 1",
        "CREATE TABLE TAVRO_FIN.MOEDA_ISO (CODIGO_ISO VARCHAR2(3) PRIMARY KEY, NOME VARCHAR2(60))",
        "CREATE VIEW TAVRO_FIN.V_CODIGO_MOEDA AS SELECT CODIGO_ISO, NOME FROM TAVRO_FIN.MOEDA_ISO",
        "CREATE TABLE TAVRO.CONFIG_TAVRO (ID NUMBER(1))",
        "CREATE TABLE TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA NUMBER(4), DATA DATE,"
        " CHAVE NUMBER(10), ESPECIE VARCHAR2(10), DOCUMENTO VARCHAR2(20), DESCRICAO_ERRO VARCHAR2(2000))",
    };
    return ddl;
}

inline const std::vector<std::string>& seedData() {
    static const std::vector<std::string> rows = {
        "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES (1, 'Ação Comércio Ltda', '11')",
        "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Beta Indústria S.A.')",
        "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (7, 'Filial Sete')",
        "INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (8, 'Coligada Oito')",
        "INSERT INTO TAVRO_FIS.FILIAL VALUES (6, 1, 7, 7, 0)",  // a branch of company 1
        "INSERT INTO TAVRO_FIS.FILIAL VALUES (9, 1, 8, 8, 1)",  // an affiliated company
        "INSERT INTO TAVRO.EMPRESAS_PERMITIDAS VALUES (1)",
        "INSERT INTO TAVRO.EMPRESAS_PERMITIDAS VALUES (2)",
        "INSERT INTO TAVRO.EMPRESAS_PERMITIDAS VALUES (7)",
        "INSERT INTO TAVRO.EMPRESAS_PERMITIDAS VALUES (8)",
        "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (100, 1, 1, '1', 'Ativo', 1, NULL)",
        "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (101, 1, 1110, '1.1.10', 'Caixa', 1, 100)",
        "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (102, 1, 1120, '1.1.20', 'Bancos', 0, 100)",
        "INSERT INTO TAVRO_FIS.CONTA_CONTABIL VALUES (103, 2, 1110, '1.1.10', 'Caixa Beta', 1, NULL)",
        "INSERT INTO TAVRO_FIS.HISTORICO VALUES (50, 12, 'Variação cambial')",
        "INSERT INTO TAVRO_FIS.HISTORICO VALUES (51, 13, 'Adiantamento')",
        "INSERT INTO TAVRO_FIN.INDICE VALUES (1, 'Dólar americano', 'D', '###,##0.00', 'US$', 'dólar', 'dólares', 1, 'USD')",
        "INSERT INTO TAVRO_FIN.INDICE VALUES (2, 'Euro', 'M', NULL, '€', 'euro', 'euros', 0, 'EUR')",
        "INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, TIPO) VALUES (3, 'IGP-M', 'X')",
        "INSERT INTO TAVRO_FIN.INDICE_CONTA_CONTABIL VALUES (1, 1, 1, 101, NULL, NULL, NULL, 50, 'F', 0)",
        "INSERT INTO TAVRO_FIN.INDICE_CONTA_CONTABIL VALUES (2, 1, 99, 101, NULL, NULL, NULL, NULL, NULL, NULL)",
        "INSERT INTO TAVRO_FIN.INDICE_CONTA_CONTABIL VALUES (3, 1, 2, 103, 777, NULL, NULL, 77, 'E', -2)",
        "INSERT INTO TAVRO_FIN.MOEDA_ISO VALUES ('USD', 'US Dollar')",
        "INSERT INTO TAVRO_FIN.MOEDA_ISO VALUES ('EUR', 'Euro')",
        "INSERT INTO TAVRO.CONFIG_TAVRO VALUES (1)",
        "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, TO_DATE('02/03/2024','DD/MM/YYYY'), 10,"
        " 'NF', '123', 'Conta não encontrada')",
        "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, TO_DATE('01/03/2024','DD/MM/YYYY'), 11,"
        " 'CT', '124', 'Cotação não encontrada')",
        "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (1, TO_DATE('01/03/2024','DD/MM/YYYY'), 12,"
        " 'AD', '125', NULL)",
    };
    return rows;
}

// Server routines standing in for the real server side, registered once per process.
void registerTestRoutines();

// A session on a fresh private database with the schema and data above, committed.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Result q(const std::string& sql, const std::vector<Param>& params = {}) { return run(c, sql, params); }
    bde_conn* c = nullptr;
};

}  // namespace bdetest
