/*
** Dialogs.cpp: message and input boxes through the window system; the clipboard.
*/
#include "vcl/Dialogs.h"

#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"

namespace {

ws_hwnd BoxOwner() {
    if (TCustomForm* f = Screen->ActiveForm()) return f->WindowHandle();
    return ws_active_window();
}

}  // namespace

int MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    static const char* const captions[] = {"Warning", "Error", "Information", "Confirm"};
    static const int kinds[] = {WS_MB_WARNING, WS_MB_ERROR, WS_MB_INFORMATION, WS_MB_CONFIRMATION, WS_MB_CUSTOM};
    std::string caption = type == mtCustom ? Application->Title : captions[type];
    // The button bits are the window system's; the answers are modal results.
    return ws_message_box(BoxOwner(), msg.c_str(), caption.c_str(), kinds[type], (int)(buttons ? buttons : mbOK));
}

void ShowMessage(const std::string& msg) {
    ws_message_box(BoxOwner(), msg.c_str(), Application->Title.c_str(), WS_MB_CUSTOM, WS_BTN_OK);
}

std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue) {
    std::string value = defaultValue;
    InputQuery(caption, prompt, value);
    return value;
}

bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) {
    const char* result = nullptr;
    if (!ws_input_box(BoxOwner(), caption.c_str(), prompt.c_str(), value.c_str(), &result)) return false;
    value = result ? result : "";
    return true;
}

std::string TClipboard::AsText() const { return ws_clipboard_text(); }

void TClipboard::SetAsText(const std::string& text) { ws_clipboard_set_text(text.c_str()); }

TClipboard* Clipboard() {
    static TClipboard clipboard;
    return &clipboard;
}
