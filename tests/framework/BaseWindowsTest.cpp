/*
** The base windows as a user meets them: the frame's tool bar, Esc and "&Sair" of the single
** window, the Enter rule in an edit, a memo and a data-aware grid, and the OK/Cancel dialog's
** modal result.
*/
#include <gtest/gtest.h>

#include <memory>

#include "C_Filter.h"
#include "C_Form5.h"
#include "FrameworkFixture.h"
#include "db/DBTables.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"
#include "ws/Automation.h"

namespace {

// A window derived as the routines derive theirs: two edits, a memo and a data-aware grid on
// three columns of the company table.
class TF_Janela : public TF_Single_Form5 {
public:
    explicit TF_Janela(TComponent* AOwner) : TF_Single_Form5(AOwner) {
        SetName("F_Janela");
        SetCaption("Janela");
        Edit1 = Place<TEdit>("Edit1", 50);
        Edit2 = Place<TEdit>("Edit2", 80);
        Memo1 = Place<TMemo>("Memo1", 110);
        Query = new TQuery(this);
        Query->SetName("Query");
        Query->SetDatabaseName("Data_Base");
        Query->SQL()->Add("select codigo_empresa, razao_social, cgc from tavro_fis.empresa order by codigo_empresa");
        Source = new TDataSource(this);
        Source->SetDataSet(Query);
        Grid = Place<TDBGrid>("Grid", 160);
        Grid->SetDataSource(Source);
    }
    template <class T>
    T* Place(const std::string& name, int top) {
        T* c = new T(this);
        c->SetName(name);
        c->SetParent(this);
        c->SetBounds(10, top, 300, 25);
        return c;
    }
    TEdit* Edit1;
    TEdit* Edit2;
    TMemo* Memo1;
    TQuery* Query;
    TDataSource* Source;
    TDBGrid* Grid;
};

class BaseWindowsTest : public fwtest::LibraryTest {
protected:
    void SetUp() override {
        fwtest::LibraryTest::SetUp();
        Sync();
    }
};

TEST_F(BaseWindowsTest, TheFrameCarriesTheWhiteToolBarAndTheExitButton) {
    std::unique_ptr<TF_Single_Form5> form(TComponent::Create<TF_Single_Form5>(nullptr));
    EXPECT_EQ(form->Caption(), "<Inserir um Título>");
    EXPECT_TRUE(form->KeyPreview);
    EXPECT_EQ(form->BorderStyle, bsSizeable);
    EXPECT_EQ(form->ToolBar1->Color(), clWhite);
    EXPECT_EQ(form->Panel_ToolBar->Color(), clWhite);
    EXPECT_EQ(form->ToolBar1->ButtonWidth(), 70);
    // Grown from 26 so that the exit button's picture stands whole above its caption.
    EXPECT_EQ(form->ToolBar1->ButtonHeight(), 40);
    // The one-pixel panel first, then "&Sair" at the bar's button size, flat, its picture on top.
    EXPECT_EQ(form->ToolBar1->Controls(0), form->Panel_Separator_1);
    EXPECT_EQ(form->Panel_Separator_1->Width(), 1);
    EXPECT_EQ(form->B_Sair->Left(), 1);
    EXPECT_EQ(form->B_Sair->Width(), 70);
    EXPECT_EQ(form->B_Sair->Height(), 40);
    EXPECT_TRUE(form->B_Sair->Flat);
    EXPECT_EQ(form->B_Sair->Layout, blGlyphTop);
    EXPECT_FALSE(form->B_Sair->Glyph()->Empty());
    EXPECT_EQ(form->B_Sair->Caption(), "&Sair");
    EXPECT_EQ(form->B_Sair->Hint, "Fechar a tela");
    EXPECT_EQ(form->B_Sair->Font()->Style(), TFontStyles(fsBold));
    EXPECT_EQ(form->B_Sair->Font()->Color(), clNavy);
    EXPECT_EQ(form->Sair1->ShortCut, TextToShortCut("Esc"));
}

TEST_F(BaseWindowsTest, EnterMovesOnFromAnEditBreaksTheLineInAMemoAndWalksTheGridsColumns) {
    std::unique_ptr<TF_Janela> form(TComponent::Create<TF_Janela>(Application));
    form->Query->Open();
    form->Show();

    // An edit would drop a carriage return itself: what the edits are handed tells whether the
    // window took the Enter.
    std::u32string handed;
    for (TEdit* edit : {form->Edit1, form->Edit2}) edit->OnKeyPress = [&](TObject*, char32_t& key) { handed += key; };
    form->Edit1->SetFocus();
    ui::Type("ab\r");
    EXPECT_EQ(form->Edit1->Text(), "ab");
    EXPECT_EQ(ui::FocusPath(), "F_Janela.Edit2");
    ui::Key(VK_RETURN);
    EXPECT_EQ(ui::FocusPath(), "F_Janela.Memo1");
    EXPECT_EQ(handed, U"ab");
    ui::Type("x\ry");
    EXPECT_EQ(form->Memo1->Lines()->Count(), 2);
    EXPECT_EQ(form->Memo1->Lines()->Strings(1), "y");
    EXPECT_EQ(ui::FocusPath(), "F_Janela.Memo1");

    form->Grid->SetFocus();
    ASSERT_EQ(form->Grid->FieldCount(), 3);
    for (int expected : {1, 2, 0, 1}) {
        ui::Key(VK_RETURN);
        EXPECT_EQ(form->Grid->SelectedIndex(), expected);
        EXPECT_EQ(ui::FocusPath(), "F_Janela.Grid");
    }
    // A hidden last column is not walked into: the one before it wraps to the first.
    form->Grid->Columns()->Items(2)->Visible = false;
    for (int expected : {0, 1, 0}) {
        ui::Key(VK_RETURN);
        EXPECT_EQ(form->Grid->SelectedIndex(), expected);
    }
}

TEST_F(BaseWindowsTest, EscRunsWhateverTheExitButtonDoes) {
    // As it comes, the button closes the window, and so does Esc.
    {
        std::unique_ptr<TF_Janela> form(TComponent::Create<TF_Janela>(Application));
        ScriptedUser user;
        user.Then([] { ui::Click("F_Janela.B_Sair"); });
        user.Then([] { ui::Key(VK_ESCAPE); });
        EXPECT_EQ(form->ShowModal(), mrCancel);
        form->SetActiveControl(form->Edit2);
        EXPECT_EQ(form->ShowModal(), mrCancel);
        EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
    }
    // A window that binds the button to a handler of its own gets that handler from Esc too.
    {
        std::unique_ptr<TF_Janela> form(TComponent::Create<TF_Janela>(Application));
        int asked = 0;
        form->B_Sair->OnClick = [&, form = form.get()](TObject*) {
            ++asked;
            if (asked == 2) form->SetModalResult(mrOk);
        };
        ScriptedUser user;
        user.Then([] { ui::Key(VK_ESCAPE); });
        user.Then([] { ui::ClickAt("F_Janela.ToolBar1", 30, 10); });
        EXPECT_EQ(form->ShowModal(), mrOk);
        EXPECT_EQ(asked, 2);
        EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
    }
}

// A dialog that tells OK from Cancel, as a derived dialog does.
class TF_Escolha : public TFilter {
public:
    explicit TF_Escolha(TComponent* AOwner) : TFilter(AOwner) { SetName("F_Escolha"); }
    void B_OKClick(TObject*) override { SetModalResult(mrOk); }
};

TEST_F(BaseWindowsTest, TheFilterDialogEndsCancelledUnlessTheDerivedDialogSetsItsResult) {
    std::unique_ptr<TFilter> filter(TComponent::Create<TFilter>(nullptr));
    EXPECT_EQ(filter->Caption(), "Filter");
    EXPECT_EQ(filter->ToolBar1->ButtonWidth(), 67);
    EXPECT_EQ(filter->B_Cancela->Left(), 68);
    auto* edit = new TEdit(filter.get());
    edit->SetName("Edit1");
    edit->SetParent(filter.get());
    edit->SetBounds(10, 50, 100, 21);
    auto* edit2 = new TEdit(filter.get());
    edit2->SetName("Edit2");
    edit2->SetParent(filter.get());
    edit2->SetBounds(10, 80, 100, 21);

    std::unique_ptr<TF_Escolha> escolha(TComponent::Create<TF_Escolha>(nullptr));
    ScriptedUser user;
    user.Then([] {
        ui::Key(VK_RETURN);  // Enter moves on here too
        EXPECT_EQ(ui::FocusPath(), "Filter.Edit2");
        ui::Click("Filter.B_OK");
    });
    user.Then([] { ui::Click("Filter.B_Cancela"); });
    user.Then([] { ui::Click("F_Escolha.B_OK"); });
    user.Then([] { ui::Click("F_Escolha.B_Cancela"); });
    EXPECT_EQ(filter->ShowModal(), mrCancel);
    EXPECT_EQ(filter->ShowModal(), mrCancel);
    EXPECT_EQ(escolha->ShowModal(), mrOk);
    EXPECT_EQ(escolha->ShowModal(), mrCancel);
    EXPECT_TRUE(user.Errors().empty()) << user.Errors().front();
}

}  // namespace
