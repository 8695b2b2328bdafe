/*
** DbFixture: a fresh in-memory database with a small schema of its own, bound to the library
** database "Data_Base" the way the host hands its connection over, with the statements the
** engine received recorded.
*/
#ifndef TAVRO_TESTS_PLATFORM_DB_DBFIXTURE_H
#define TAVRO_TESTS_PLATFORM_DB_DBFIXTURE_H

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "bdetest.h"
#include "db/DBTables.h"

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(bde_open(":memory:", "TAVRO", "", &Conn), BDE_OK);
        bde_set_trace(Conn, &DbFixture::Trace, this);
        Exec("CREATE TABLE TAVRO_FIN.INDICE (CODIGO_INDICE NUMBER(5) PRIMARY KEY, DESCRICAO VARCHAR2(40), "
             "TIPO VARCHAR2(1), VALOR NUMBER(15,2), DATA DATE, CONTADOR NUMBER(12), "
             "CODIGO_EMPRESA NUMBER(5), LOGO BLOB, OBS CLOB)");
        Exec("CREATE TABLE TAVRO_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(5) PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60))");
        Exec("INSERT INTO TAVRO_FIS.EMPRESA VALUES (1, 'Matriz Ltda')");
        Exec("INSERT INTO TAVRO_FIS.EMPRESA VALUES (2, 'Filial SA')");
        Exec("INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, TIPO, VALOR, CODIGO_EMPRESA) "
             "VALUES (1, 'Dolar', 'D', 5.25, 1)");
        Exec("INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, TIPO, VALOR, CODIGO_EMPRESA) "
             "VALUES (2, 'Euro', 'M', 6.5, 2)");
        Exec("INSERT INTO TAVRO_FIN.INDICE (CODIGO_INDICE, DESCRICAO, TIPO, VALOR, CODIGO_EMPRESA) "
             "VALUES (3, 'Iene', 'D', NULL, 1)");
        Exec("COMMIT");
        Db = std::make_unique<TDatabase>();
        Db->SetName("Database1");
        Db->SetDatabaseName("Data_Base");
        Db->SetLoginPrompt(false);
        Db->SetHandle(Conn);
        Received.clear();
    }

    void TearDown() override {
        Db.reset();
        if (Conn) bde_close(Conn);
        Conn = nullptr;
    }

    void Exec(const std::string& sql) { bdetest::must(Conn, sql); }

    // The first column of the first row, as text ("<null>" for NULL); fails the test on error or no row.
    std::string Scalar(const std::string& sql) { return bdetest::scalar(Conn, sql); }

    // A query on "Data_Base" (spelled as given) with these lines.
    std::unique_ptr<TQuery> Query(std::initializer_list<std::string> lines, const std::string& dbName = "Data_Base") {
        auto q = std::make_unique<TQuery>();
        q->SetDatabaseName(dbName);
        for (const auto& line : lines) q->SQL()->Add(line);
        return q;
    }

    static void Trace(void* self, const char* sql) { static_cast<DbFixture*>(self)->Received.push_back(sql); }

    bde_conn* Conn = nullptr;
    std::unique_ptr<TDatabase> Db;
    std::vector<std::string> Received;
};

#endif  // TAVRO_TESTS_PLATFORM_DB_DBFIXTURE_H
