/*
** The correction library's framework starts as the other library's does: the error window made
** hidden before the data module, installed by DBSync as the exception handler, gone after
** LibExit; and it holds the single-window base that its routine window derives from and the
** inconsistency window that an online-accounting error opens.
*/
#include <gtest/gtest.h>

#include <memory>

#include "C_Form5.h"
#include "FrameworkFixture.h"
#include "U_Erro.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "ws/Automation.h"

using fwtest::LibraryTest;

TEST_F(LibraryTest, TheErrorWindowIsMadeInstalledAndFreedAsInTheOtherLibrary) {
    ASSERT_NE(F_Erro, nullptr);
    EXPECT_FALSE(F_Erro->Visible());
    EXPECT_LT(F_Erro->ComponentIndex(), DataModule_Library->ComponentIndex());
    Sync();

    std::unique_ptr<TF_Single_Form5> form(TComponent::Create<TF_Single_Form5>(Application));
    form->B_Sair->OnClick = [](TObject*) { throw Exception("Falhou"); };
    form->Show();
    std::string shown;
    {
        ScriptedUser user;
        user.Then([&] {
            shown = ui::Text("F_Erro.Memo1");
            ui::Key(VK_RETURN);
        });
        ui::Key(VK_ESCAPE);
        EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
    }
    EXPECT_EQ(shown, "Falhou");
    EXPECT_EQ(F_Erro->sMensagemTecnica, "Falhou");
    form.reset();

    LibExit();
    EXPECT_EQ(F_Erro, nullptr);
}

TEST_F(LibraryTest, AnOnlineAccountingErrorListsTheInconsistenciesHereToo) {
    Sync();
    ASSERT_TRUE(
        bdetest::run(host, "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
                           "DOCUMENTO, DESCRICAO_ERRO) VALUES (1, SYSDATE, 7, 'NF', '77', 'Sem conta')")
            .ok());
    std::unique_ptr<TF_Single_Form5> form(TComponent::Create<TF_Single_Form5>(Application));
    form->B_Sair->OnClick = [](TObject*) { throw Exception("ORA-20100: CTB_ONLINE: 1 recusado"); };
    form->Show();
    std::string footer;
    {
        ScriptedUser user;
        user.Then([&] {
            footer = ui::FooterText("F_ProcessarContabilizacaoInconsistencia.cxGrid1", 0);
            ui::Key(VK_ESCAPE);
        });
        ui::Key(VK_ESCAPE);
        EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
    }
    EXPECT_EQ(footer, "Total:1");
    EXPECT_EQ(bdetest::scalar(host, "SELECT COUNT(*) FROM TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"), "0");
}
