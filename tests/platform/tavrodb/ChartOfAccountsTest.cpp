/*
** The demo chart of accounts read as the hierarchy it is (CODIGO_CONTA_PAI): every account
** after its parent, depth first, as Oracle's CONNECT BY gives it, its LEVEL the depth of its
** classification; and an account made its own descendant is the loop Oracle refuses.
*/
#include <gtest/gtest.h>

#include <algorithm>

#include "TavrodbTestSupport.h"

using namespace tavrotest;

namespace {

const std::string kChart =
    "SELECT LEVEL, CLASSIFICACAO, LPAD(' ', 2 * (LEVEL - 1)) || DESCRICAO FROM TAVRO_FIS.CONTA_CONTABIL"
    " WHERE CODIGO_EMPRESA = :empresa START WITH CODIGO_CONTA_PAI IS NULL"
    " CONNECT BY PRIOR CODIGO_CONTA_CONTABIL = CODIGO_CONTA_PAI";

TEST(ChartOfAccounts, ComesDepthFirstWithEachAccountsLevelAndALoopInItIsRefused) {
    Conn db = seeded_db();
    // The classifications sort as the hierarchy runs ("1" < "1.1" < "1.1.01" < "1.1.01.001" <
    // "1.1.02"): with the siblings in that order the hierarchy is the sorted list.
    Result sorted = query(db, "SELECT CLASSIFICACAO, DESCRICAO FROM TAVRO_FIS.CONTA_CONTABIL"
                              " WHERE CODIGO_EMPRESA = 2 ORDER BY CLASSIFICACAO");
    ASSERT_TRUE(sorted.ok()) << sorted.error;
    ASSERT_GT(sorted.rows.size(), 20u);
    Result tree = query(db, kChart + " ORDER SIBLINGS BY CLASSIFICACAO", {{"empresa", 2.0}});
    ASSERT_TRUE(tree.ok()) << tree.error;
    ASSERT_EQ(tree.rows.size(), sorted.rows.size());
    for (size_t i = 0; i < tree.rows.size(); ++i) {
        const std::string& cls = sorted.rows[i][0];
        SCOPED_TRACE(cls);
        const int depth = 1 + int(std::count(cls.begin(), cls.end(), '.'));
        EXPECT_EQ(tree.rows[i][0], std::to_string(depth));
        EXPECT_EQ(tree.rows[i][1], cls);
        EXPECT_EQ(tree.rows[i][2], std::string(size_t(2 * (depth - 1)), ' ') + sorted.rows[i][1]);
    }
    // the siblings the other way round: the last root and its last descendants first
    Result reversed = query(db, kChart + " ORDER SIBLINGS BY CLASSIFICACAO DESC", {{"empresa", 2.0}});
    ASSERT_TRUE(reversed.ok()) << reversed.error;
    ASSERT_GE(reversed.rows.size(), 3u);
    EXPECT_EQ(reversed.rows[0][1], "3");
    EXPECT_EQ(reversed.rows[1][1], "3.2");
    EXPECT_EQ(reversed.rows[2][1], "3.2.01");

    ASSERT_TRUE(
        query(db, "UPDATE TAVRO_FIS.CONTA_CONTABIL SET CODIGO_CONTA_PAI = 104 WHERE CODIGO_CONTA_CONTABIL = 102").ok());
    // 102 (ATIVO CIRCULANTE) now sits under 104 (Caixa), its own grandchild
    const std::string fromCirculante = "SELECT COUNT(*) FROM TAVRO_FIS.CONTA_CONTABIL"
                                       " START WITH CODIGO_CONTA_CONTABIL = 102 CONNECT BY ";
    Result loop = query(db, fromCirculante + "PRIOR CODIGO_CONTA_CONTABIL = CODIGO_CONTA_PAI");
    EXPECT_EQ(loop.code, 1436) << loop.error;
    EXPECT_EQ(loop.error, "ORA-01436: CONNECT BY loop in user data");
    // NOCYCLE: 102 and the nine accounts under it, none twice
    EXPECT_EQ(scalar(db, fromCirculante + "NOCYCLE PRIOR CODIGO_CONTA_CONTABIL = CODIGO_CONTA_PAI"), "10");
}

}  // namespace
