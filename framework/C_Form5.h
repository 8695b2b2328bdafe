/*
** C_Form5: TF_Single_Form5, the single window with an exit button.
**
** On TF_Global_Form5's frame (resizable, black font) it adds the flat tool-bar button B_Sair
** "&Sair" with its picture above its caption (the bar grown to hold both), the context menu PopupMenu3 whose item "&Sair" answers Esc by clicking B_Sair (so Esc
** does whatever the button does, also when a derived window binds the button to a handler of
** its own), and, with key preview on, the Enter rule of FormKeyPress (EnterMovesOn).
**
** Derived windows call FormCreate as their inherited create handler before their own work.
*/
#ifndef TAVRO_FRAMEWORK_C_FORM5_H
#define TAVRO_FRAMEWORK_C_FORM5_H

#include "C_Global_Form5.h"
#include "vcl/Buttons.h"
#include "vcl/Menus.h"

class TF_Single_Form5 : public TF_Global_Form5 {
public:
    VCL_CLASS(TF_Single_Form5, TF_Global_Form5)
    explicit TF_Single_Form5(TComponent* AOwner);
    ~TF_Single_Form5() override;  // empties F_Single_Form5 when it is this window

    TSpeedButton* B_Sair;  // flat, its picture above its caption
    TPopupMenu* PopupMenu3;
    TMenuItem* Sair1;

    virtual void B_SairClick(TObject* Sender);
    virtual void FormCreate(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
    virtual void Sair1Click(TObject* Sender);
    virtual void FormShow(TObject* Sender);
    virtual void FormDestroy(TObject* Sender);
};

extern TF_Single_Form5* F_Single_Form5;

// The Enter rule of the framework's windows, for the window's key preview: other keys pass;
// Enter in a data-aware grid selects the grid's next column (after the last, the first) and
// still reaches the grid; in a memo it stays a line break; anywhere else it is dropped and the
// focus moves to the next control in tab order.
void EnterMovesOn(TCustomForm* Form, char32_t& Key);

#endif  // TAVRO_FRAMEWORK_C_FORM5_H
