/*
** What the correction window hands the database's procedure: the company, the branch key and the
** start date of each run, as a recording procedure in place of the server's receives them; a
** failing correction block, after which nothing of the command runs and the clearing stays
** uncommitted; and a month out of range, which runs nothing.
*/
#include "CorrectionFixture.h"

#include <optional>

#include "U_ProcessarContabilizacaoCorrecaoCambio.h"
#include "bdetest.h"
#include "rtl/DateTime.h"
#include "vcl/Controls.h"

namespace {

using namespace fxtest;

struct Call {
    double empresa, filial, data;
};

// The recording procedure: every call's arguments; raises the error when one is set.
struct Recorder {
    std::vector<Call> calls;
    std::optional<std::string> failWith;
};
Recorder gRecorder;

int Record(bde_call* call, void*) {
    gRecorder.calls.push_back(
        Call{bde_call_arg_double(call, 0), bde_call_arg_double(call, 1), bde_call_arg_datetime(call, 2)});
    if (gRecorder.failWith) return bde_call_raise(call, 20999, gRecorder.failWith->c_str());
    return BDE_OK;
}

class CorrectionCall : public CorrectionTest {
protected:
    void SetUp() override {
        CorrectionTest::SetUp();
        gRecorder = Recorder{};
        bde_register_routine("TAVRO_FIS.PKG_INTEGRACAO_CONTABIL.GERA_CORRECAO_CAMBIO", BDE_PROCEDURE, 3, 3, Record,
                             nullptr);
    }
    // Runs "&Processar" after the user's choices and returns what the procedure received.
    Call Processar(std::function<void()> choices) {
        ScriptedUser user;
        user.Then([&] {
                choices();
                ui::Click(At("B_processar"));
            })
            .Answer(mrYes)
            .Answer(mrOk, "Processamento concluído !")
            .Then([] { ui::Click(At("B_Sair")); });
        gRecorder.calls.clear();
        Open(user);
        EXPECT_EQ(gRecorder.calls.size(), 1u);
        return gRecorder.calls.empty() ? Call{} : gRecorder.calls.back();
    }
};

TEST_F(CorrectionCall, TheBranchChoiceReachesTheProcedureAsItsKey) {
    // A branch whose id is 7, of company 1.
    Exec("INSERT INTO TAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (8, 'Tavro Filial Manaus')");
    Exec(
        "INSERT INTO TAVRO_FIS.FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL, COLIGADA) VALUES (7, 1, 8, 9, 0)");
    Exec("INSERT INTO TAVRO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('DEMO', 8)");
    struct Case {
        const char* company;
        const char* branch;  // nullptr: the branch box as the company left it
        double empresa, filial;
    };
    const Case cases[] = {
        {"Tavro Indústria", "<Matriz>", 1, 1}, {"Tavro Indústria", "Manaus", 1, 8},
        {"Tavro Indústria", "Curitiba", 1, 4}, {"Tavro Indústria", nullptr, 1, 0},
        {"Exportadora Pinhão", nullptr, 3, 5},  // affiliated: its own branch row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.company) + " / " + (c.branch ? c.branch : "-"));
        const Call call = Processar([&] {
            ChooseCompany(c.company);
            if (c.branch) ChooseBranch(c.branch);
            TypeMonth(3, 2024);
        });
        EXPECT_EQ(call.empresa, c.empresa);
        EXPECT_EQ(call.filial, c.filial);
        EXPECT_EQ(call.data, EncodeDate(2024, 3, 1));
    }
}

TEST_F(CorrectionCall, ARunBeforeTheCompanyBoxWasLeftCoversAllBranchesOfTheCurrentMonth) {
    const Call call = Processar([] {});
    EXPECT_EQ(call.empresa, 1);  // the session's current company
    EXPECT_EQ(call.filial, 0);
    Word y, m, d;
    DecodeDate(Date(), y, m, d);
    EXPECT_EQ(call.data, EncodeDate(y, m, 1));
}

TEST_F(CorrectionCall, ACompanyTypedAndAToolbarButtonKeepThePreviousBranchKey) {
    const Call call = Processar([] {
        ChooseCompany("Tavro Indústria");
        ChooseBranch("<Matriz>");
        ui::Click(At("DBLookupComboBox1"));
        ui::Type(" 06");  // the company box's first letters: Comércio Exterior Açaí
    });
    EXPECT_EQ(call.empresa, 6);
    EXPECT_EQ(call.filial, 1);
}

TEST_F(CorrectionCall, AFailingCorrectionBlockEndsTheCommandAndRollsTheClearingBack) {
    Exec(
        "INSERT INTO TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DOCUMENTO, DESCRICAO_ERRO) VALUES (1, 'ANTERIOR', 'de outra vez')");
    gRecorder.failWith = "Falha da correção de teste";
    std::string shown;
    ScriptedUser user;
    user.Then([] {
            ChooseCompany("Tavro Indústria");
            ui::Click(At("B_processar"));
        })
        .Answer(mrYes)
        .Then([&] {  // the error window
            shown = ui::Text("F_Erro.Memo1");
            ui::Click("F_Erro.SpeedButton1");
        })
        .Then([] { ui::Click(At("B_Sair")); });
    Open(user);
    EXPECT_NE(shown.find("Falha da correção de teste"), std::string::npos) << shown;
    EXPECT_EQ(ui::Boxes().size(), 1u) << "neither the question nor the end of the run";
    EXPECT_FALSE(ui::Exists(kList));
    // The failed run took its clearing back with it: nothing stays pending on the host's session.
    EXPECT_EQ(Host("select count(*) from tavro_fis.inconsistencia_contabilizacao"), "1");
    EXPECT_EQ(Other("select count(*) from tavro_fis.inconsistencia_contabilizacao"), "1");
    EXPECT_FALSE(bde_has_pending_changes(host));
    EXPECT_FALSE(bde_in_transaction(host));
}

TEST_F(CorrectionCall, AMonthOfZeroLeftInItsBoxByAToolBarClickIsRefusedBeforeTheClearing) {
    std::string focused;
    int beeps = -1;
    ScriptedUser user;
    user.Then([&] {
            ui::Click(At("NumEdit3"));
            ui::Type("0");
            const int before = ws_beep_count();
            ui::Click(At("B_processar"));  // the toolbar takes no focus: the month box was never left
            beeps = ws_beep_count() - before;
            focused = ui::FocusPath();
        })
        .Then([] {
            ui::Type("5");
            ui::Click(At("B_Sair"));
        });
    Open(user);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(focused, At("NumEdit3"));
    EXPECT_TRUE(gRecorder.calls.empty());
    EXPECT_TRUE(trace.Containing(" DELETE /*PRG# 8630*/ FROM tavro_fis.inconsistencia_contabilizacao; ").empty());
}

}  // namespace
