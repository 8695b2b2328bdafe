/*
** C_Filter.cpp: the dialog's layout and handlers.
*/
#include "C_Filter.h"

#include "C_Form5.h"

TFilter* Filter = nullptr;

TFilter::TFilter(TComponent* AOwner) : TForm(AOwner) {
    SetName("Filter");
    SetCaption("Filter");
    SetBounds(0, 0, 320, 200);
    BorderStyle = bsSingle;
    Position = poScreenCenter;
    KeyPreview = true;

    const TToolBarStrip s = MakeToolBarStrip(this, 67, 25);
    Panel_ToolBar = s.Panel_ToolBar;
    Panel_TopToolBar = s.Panel_TopToolBar;
    ToolBar1 = s.ToolBar1;
    Panel_Separator_1 = s.Panel_Separator_1;
    Bevel_Panel = s.Bevel_Panel;
    ToolBar1->ShowHint = true;

    B_OK = AddStripButton(ToolBar1, "B_OK", "&OK", "");
    B_OK->OnClick = [this](TObject* Sender) { B_OKClick(Sender); };
    B_Cancela = AddStripButton(ToolBar1, "B_Cancela", "&Cancela", "");
    B_Cancela->OnClick = [this](TObject* Sender) { B_CancelaClick(Sender); };

    OnKeyPress = [this](TObject* Sender, char32_t& Key) { FormKeyPress(Sender, Key); };
}

void TFilter::B_OKClick(TObject* /*Sender*/) { Close(); }

void TFilter::B_CancelaClick(TObject* /*Sender*/) { Close(); }

void TFilter::FormKeyPress(TObject* /*Sender*/, char32_t& Key) { EnterMovesOn(this, Key); }
