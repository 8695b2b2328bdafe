/*
** vcl/Dialogs.h: message boxes and input boxes, shown by the window system and answered by
** the user (the automation driver).
*/
#ifndef TAVRO_VCL_DIALOGS_H
#define TAVRO_VCL_DIALOGS_H

#include <string>

#include "vcl/Controls.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : unsigned {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbAll = 128
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// Shows the message with the type's caption ("Warning", "Error", "Information", "Confirm";
// the application's title for mtCustom) and returns the modal result of the button chosen.
int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
// An information-less box with the application's title and an OK button.
void ShowMessage(const std::string& msg);
// The text typed, or defaultValue when the user cancels.
std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue);
// True with value set to the text typed; false (value unchanged) when the user cancels.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

#endif  // TAVRO_VCL_DIALOGS_H
