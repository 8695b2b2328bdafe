/*
** C_Filter: TFilter, the base of the small OK/Cancel dialogs.
**
** Its own white tool-bar strip (buttons 67 x 25, hints on) holds B_OK "&OK" and B_Cancela
** "&Cancela"; with key preview on, FormKeyPress applies the Enter rule of the framework's
** windows. Both buttons only close the dialog, so shown modally it ends with the cancel result
** whichever is used: a derived dialog that must tell them apart overrides B_OKClick and
** B_CancelaClick and sets the modal result there.
*/
#ifndef TAVRO_FRAMEWORK_C_FILTER_H
#define TAVRO_FRAMEWORK_C_FILTER_H

#include "C_Global_Form5.h"

class TFilter : public TForm {
public:
    VCL_CLASS(TFilter, TForm)
    explicit TFilter(TComponent* AOwner);

    TPanel* Panel_ToolBar;
    TPanel* Panel_TopToolBar;
    TToolBar* ToolBar1;
    TPanel* Panel_Separator_1;
    TBevel* Bevel_Panel;
    TToolButton* B_OK;
    TToolButton* B_Cancela;

    virtual void B_OKClick(TObject* Sender);
    virtual void B_CancelaClick(TObject* Sender);
    virtual void FormKeyPress(TObject* Sender, char32_t& Key);
};

extern TFilter* Filter;

#endif  // TAVRO_FRAMEWORK_C_FILTER_H
