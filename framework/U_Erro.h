/*
** U_Erro: TF_Erro, the error window, and through Translate the application object's exception
** handler (DBSync installs it).
**
** Translate does not show the raw error: it asks the database function
** tavro.pkg_erro.mensagem_erro for the text the user is to read, shows it in the borderless
** window, and keeps the raw text as the technical message, which the memo's context menu copies
** to the clipboard ("Copiar informações técnicas"). "&OK", Enter and "Fechar" close the window.
**
** An error of the database's online accounting (its text holds "CTB_ONLINE") is not shown: the
** handler records the accounting inconsistencies, lists them in the inconsistency window when
** there are any, and clears them again.
**
** A failure inside the handler itself never hides the error that it handles: the window then
** shows the raw text of that error, and the technical message holds the raw text followed by
** the handler's own failure (see Translate).
**
** One instance a library, F_Erro, created hidden by LibInit and freed by LibExit.
*/
#ifndef TAVRO_FRAMEWORK_U_ERRO_H
#define TAVRO_FRAMEWORK_U_ERRO_H

#include <string>

#include "rtl/Exceptions.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TF_Erro : public TForm {
public:
    VCL_CLASS(TF_Erro, TForm)
    explicit TF_Erro(TComponent* AOwner);
    ~TF_Erro() override;  // empties F_Erro when it is this window

    TImage* Image1;
    TImage* Image2;
    TMemo* Memo1;
    TSpeedButton* SpeedButton1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Copiarinformaestcnicas1;
    TMenuItem* Fechar1;

    // The raw message of the last error that the window showed.
    std::string sMensagemTecnica;

    virtual void SpeedButton1Click(TObject* Sender);
    virtual void Translate(TObject* Sender, Exception& E);
    virtual void Copiarinformaestcnicas1Click(TObject* Sender);

private:
    // The first branch: the database's text for the message, in the window, shown modally.
    void ShowMessageOf(const std::string& message);
    // The online-accounting branch: record, list when there are any, clear.
    void ListInconsistencies();
    // The handler failed: the raw text in the window, the failure after it in the technical text.
    void ShowRaw(const std::string& message, const std::string& failure);
};

extern TF_Erro* F_Erro;

// The marker of an online-accounting error in a database error's text (exact case).
inline constexpr const char* kMarcaContabilOnline = "CTB_ONLINE";

#endif  // TAVRO_FRAMEWORK_U_ERRO_H
