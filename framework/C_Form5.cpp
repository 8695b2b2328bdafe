/*
** C_Form5.cpp: the single window's layout, its handlers and the Enter rule.
*/
#include "C_Form5.h"

#include "Figuras.h"
#include "Layout.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

TF_Single_Form5* F_Single_Form5 = nullptr;

TF_Single_Form5::~TF_Single_Form5() {
    if (F_Single_Form5 == this) F_Single_Form5 = nullptr;
}

void EnterMovesOn(TCustomForm* Form, char32_t& Key) {
    if (Key != U'\r') return;
    TWinControl* focused = Form->ActiveControl();
    if (auto* grid = dynamic_cast<TDBGrid*>(focused)) {
        // The next column the user sees; after the last one seen, back to the first.
        const TDBGridColumns* columns = grid->Columns();
        int next = grid->SelectedIndex() + 1;
        while (next < columns->Count() && !columns->Items(next)->Visible) ++next;
        grid->SetSelectedIndex(next < columns->Count() ? next : 0);
        return;
    }
    if (dynamic_cast<TCustomMemo*>(focused)) return;
    Key = 0;
    Form->SelectNext(focused, true, true);
}

TF_Single_Form5::TF_Single_Form5(TComponent* AOwner) : TF_Global_Form5(AOwner) {
    NameBaseWindow(this, AOwner, "F_Single_Form5");
    BorderStyle = bsSizeable;
    BorderIcons = biSystemMenu | biMinimize;
    Font()->SetColor(clBlack);
    KeyPreview = true;

    // The exit button's picture stands above its caption: the bar's buttons grow to hold both
    // (16 + 4 + a line of text, with the flat frame's margins).
    constexpr int kAltura = 40;
    ToolBar1->SetButtonHeight(kAltura);
    ToolBar1->SetBounds(ToolBar1->Left(), ToolBar1->Top(), ToolBar1->Width(), kAltura + 4);
    Panel_ToolBar->SetBounds(0, 0, Panel_ToolBar->Width(), kAltura + 11);
    Panel_Separator_1->SetBounds(Panel_Separator_1->Left(), 0, 1, kAltura);
    B_Sair = PlaceControl<TSpeedButton>(this, ToolBar1, "B_Sair", 1, 0, 70, kAltura);
    B_Sair->SetCaption("&Sair");
    B_Sair->Flat = true;
    B_Sair->Layout = blGlyphTop;
    B_Sair->Hint = "Fechar a tela";
    B_Sair->ShowHint = true;
    B_Sair->Font()->SetStyle(fsBold);
    B_Sair->Font()->SetColor(clNavy);
    B_Sair->SetColor(clWhite);
    PoeFigura(B_Sair, fgSair);
    B_Sair->OnClick = [this](TObject* Sender) { B_SairClick(Sender); };

    PopupMenu3 = new TPopupMenu(this);
    PopupMenu3->SetName("PopupMenu3");
    Sair1 = new TMenuItem(this);
    Sair1->SetName("Sair1");
    Sair1->Caption = "&Sair";
    Sair1->ShortCut = TextToShortCut("Esc");
    Sair1->OnClick = [this](TObject* Sender) { Sair1Click(Sender); };
    PopupMenu3->Items()->Add(Sair1);
    SetPopupMenu(PopupMenu3);

    OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
    OnKeyPress = [this](TObject* Sender, char32_t& Key) { FormKeyPress(Sender, Key); };
    OnShow = [this](TObject* Sender) { FormShow(Sender); };
    OnDestroy = [this](TObject* Sender) { FormDestroy(Sender); };
}

void TF_Single_Form5::B_SairClick(TObject* /*Sender*/) { Close(); }

void TF_Single_Form5::FormCreate(TObject* /*Sender*/) { Application->ProcessMessages(); }

void TF_Single_Form5::FormKeyPress(TObject* /*Sender*/, char32_t& Key) { EnterMovesOn(this, Key); }

void TF_Single_Form5::Sair1Click(TObject* /*Sender*/) { B_Sair->Click(); }

void TF_Single_Form5::FormShow(TObject* /*Sender*/) {}

void TF_Single_Form5::FormDestroy(TObject* /*Sender*/) {}
