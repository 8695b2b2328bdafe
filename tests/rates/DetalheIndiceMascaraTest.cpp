/*
** The display-mask picker as the user works it: the ten examples with the custom row last, the
** test of the selected mask on a typed value (row change, Enter, leaving the box, a mask or value
** that cannot be formatted), only the custom mask editable and kept from one use to the next,
** and OK and Cancel.
*/
#include <gtest/gtest.h>

#include <string>

#include "FrameworkFixture.h"
#include "U_Detalhe_Indice_Mascara.h"
#include "vcl/Forms.h"
#include "ws/Automation.h"

namespace {

const char* const kGrid = "F_Detalhe_Indice_Mascara.DBGrid1";
const char* const kValor = "F_Detalhe_Indice_Mascara.Edit1";
const char* const kResultado = "F_Detalhe_Indice_Mascara.Label4";
const char* const kMsgInvalida = "Máscara e/ou valor inválido(s) !";

class Detalhe_Indice_Mascara : public fwtest::LibraryTest {
protected:
    void SetUp() override {
        fwtest::LibraryTest::SetUp();
        Sync();
        // As the currency detail window makes it.
        Application->CreateForm(F_Detalhe_Indice_Mascara);
    }
    void TearDown() override {
        if (F_Detalhe_Indice_Mascara) F_Detalhe_Indice_Mascara->Release();
        fwtest::LibraryTest::TearDown();
    }
    std::string Mascara() const { return F_Detalhe_Indice_Mascara->Q_Mascara->FieldByName("MASCARA")->AsString(); }
};

// Types a value into the test box from an empty text.
void TypeValue(const std::string& value) {
    ui::Click(kValor);
    ui::Key('A', ssCtrl);
    ui::Key(VK_BACK);
    ui::Type(value);
}

TEST_F(Detalhe_Indice_Mascara, OpensOnTheTenExamplesWithTheCustomRowLastAndTestsTheFirstOnZero) {
    ScriptedUser user;
    user.Then([] {
        EXPECT_EQ(ui::RowCount(kGrid), 10);
        EXPECT_EQ(ui::Row(kGrid), 0);
        EXPECT_EQ(ui::Cell(kGrid, -1, 0), "Máscara");
        EXPECT_EQ(ui::Cell(kGrid, -1, 1), "Valor");
        EXPECT_EQ(ui::Cell(kGrid, -1, 2), "Resultado");
        EXPECT_EQ(ui::Cell(kGrid, 0, 0), "###,##0.00");
        EXPECT_EQ(ui::Cell(kGrid, 0, 1), "2235,36");
        EXPECT_EQ(ui::Cell(kGrid, 0, 2), "2,235.36");
        EXPECT_EQ(ui::Cell(kGrid, 2, 1), "1110,87; -1110,87 ; 0");
        EXPECT_EQ(ui::Cell(kGrid, 8, 0), "##0.00 %");
        EXPECT_EQ(ui::Cell(kGrid, 9, 0), "Personalizada");
        EXPECT_EQ(ui::Text(kValor), "0,00");
        EXPECT_EQ(ui::Text(kResultado), "0,00");
        EXPECT_EQ(ui::Text("F_Detalhe_Indice_Mascara"), "Máscaras");
        ui::Click("F_Detalhe_Indice_Mascara.B_Cancela");
    });
    EXPECT_EQ(F_Detalhe_Indice_Mascara->ShowModal(), mrCancel);
    EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
}

TEST_F(Detalhe_Indice_Mascara, TheSelectedMaskFormatsTheTypedValueWithTheUsersSeparators) {
    struct Case {
        int row;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "1234,5", "1.234,50"},
        {1, "8,87", "08,870"},
        {2, "-1110,87", "-1.110,87"},
        {3, "0", " "},
        {4, "-1890,35", "-R$ 1.890,35"},
        {6, "-1890,35", "1.890,35-"},
        {7, "0,35", ",35"},
        {8, "70,1", "70,10 %"},
    };
    ScriptedUser user;
    user.Then([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.value);
            TypeValue(c.value);
            ui::GridCellClick(kGrid, c.row, 0);  // leaving the box tests too; the row change does
            EXPECT_EQ(ui::Text(kResultado), c.expected);
        }
        // Enter in the value box tests the mask and keeps the focus there.
        ui::GridCellClick(kGrid, 0, 0);
        TypeValue("2235,36");
        ui::Key(VK_RETURN);
        EXPECT_EQ(ui::Text(kResultado), "2.235,36");
        EXPECT_EQ(ui::FocusPath(), "F_Detalhe_Indice_Mascara.Panel1.Edit1");
        ui::Click("F_Detalhe_Indice_Mascara.B_Cancela");
    });
    EXPECT_EQ(F_Detalhe_Indice_Mascara->ShowModal(), mrCancel);
    EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
    EXPECT_TRUE(ui::Boxes().empty());
}

TEST_F(Detalhe_Indice_Mascara, AValueOrMaskThatCannotBeFormattedIsRefusedAndTheResultStays) {
    ScriptedUser user;
    user.Then([] {
        TypeValue("12,5");
        ui::Key(VK_RETURN);
        EXPECT_EQ(ui::Text(kResultado), "12,50");
        TypeValue("-");  // a minus alone is no value
        ui::Key(VK_RETURN);
    });
    user.Answer(mrOk, kMsgInvalida);
    user.Then([] {
        EXPECT_EQ(ui::Text(kResultado), "12,50");
        TypeValue("3");
        // A custom mask with an unterminated literal.
        ui::GridCellClick(kGrid, 9, 0);
        EXPECT_EQ(ui::Text(kResultado), "Personalizada");
        ui::Type("0.0 'kg");
        ui::GridCellClick(kGrid, 8, 0);  // the typed mask goes into the row, and the list moves
        ui::GridCellClick(kGrid, 9, 0);
    });
    user.Answer(mrOk, kMsgInvalida);
    user.Then([] {
        EXPECT_EQ(ui::Text(kResultado), "3,00 %");  // what the row before gave
        ui::Click("F_Detalhe_Indice_Mascara.B_Cancela");
    });
    EXPECT_EQ(F_Detalhe_Indice_Mascara->ShowModal(), mrCancel);
    EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
    ASSERT_EQ(ui::Boxes().size(), 2u);
    EXPECT_EQ(ui::Boxes()[0].kind, WS_MB_ERROR);
}

TEST_F(Detalhe_Indice_Mascara, OnlyTheCustomMaskCanBeTypedAndTheListNeverGainsARow) {
    ScriptedUser user;
    user.Then([] {
        ui::GridCellClick(kGrid, 0, 0);
        ui::Type("0.0");
        ui::GridCellClick(kGrid, 9, 1);
        ui::Type("123");
        ui::GridCellClick(kGrid, 9, 2);
        ui::Type("456");
        EXPECT_EQ(ui::ReadOnly(kGrid), false);
        ui::GridCellClick(kGrid, 9, 0);
        ui::Type("#0.000");
        ui::Key(VK_DOWN);  // past the last row
        EXPECT_EQ(ui::RowCount(kGrid), 10);
        EXPECT_EQ(ui::Cell(kGrid, 0, 0), "###,##0.00");
        EXPECT_EQ(ui::Cell(kGrid, 9, 0), "#0.000");
        EXPECT_EQ(ui::Cell(kGrid, 9, 1), " ");
        EXPECT_EQ(ui::Cell(kGrid, 9, 2), " ");
        ui::Click("F_Detalhe_Indice_Mascara.B_Cancela");
    });
    EXPECT_EQ(F_Detalhe_Indice_Mascara->ShowModal(), mrCancel);
    EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
}

TEST_F(Detalhe_Indice_Mascara, ACustomMaskStaysFromOneUseToTheNextAndOKGivesTheCurrentRowsMask) {
    ScriptedUser user;
    user.Then([] {
        ui::GridCellClick(kGrid, 9, 0);
        ui::Type("0.0 'kg'");
        ui::Click("F_Detalhe_Indice_Mascara.B_OK");  // posts the row being typed
    });
    user.Then([] {
        EXPECT_EQ(ui::Row(kGrid), 9);
        EXPECT_EQ(ui::Cell(kGrid, 9, 0), "0.0 'kg'");
        TypeValue("1234,56");
        ui::Key(VK_RETURN);
        EXPECT_EQ(ui::Text(kResultado), "1234,6 kg");
        ui::Click("F_Detalhe_Indice_Mascara.B_Cancela");
    });
    EXPECT_EQ(F_Detalhe_Indice_Mascara->ShowModal(), mrOk);
    EXPECT_EQ(Mascara(), "0.0 'kg'");
    EXPECT_EQ(F_Detalhe_Indice_Mascara->ShowModal(), mrCancel);
    EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
    // Nothing of it reached the database.
    EXPECT_TRUE(trace.Containing("kg").empty());
}

TEST_F(Detalhe_Indice_Mascara, TheCustomRowUntouchedGivesItsNameAsTheMask) {
    ScriptedUser user;
    user.Then([] {
        ui::GridCellClick(kGrid, 9, 0);
        ui::Click("F_Detalhe_Indice_Mascara.B_OK");
    });
    user.Then([] {
        ui::GridCellClick(kGrid, 4, 0);
        ui::CloseWindow("F_Detalhe_Indice_Mascara");  // closing is Cancel
    });
    EXPECT_EQ(F_Detalhe_Indice_Mascara->ShowModal(), mrOk);
    EXPECT_EQ(Mascara(), "Personalizada");
    EXPECT_EQ(F_Detalhe_Indice_Mascara->ShowModal(), mrCancel);
    EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
}

}  // namespace
