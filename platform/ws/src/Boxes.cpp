/*
** Boxes.cpp: message boxes, input boxes, pop-up menus and the print dialog.
**
** Each waits for the driver's answer as a pending wait (the innermost one is the one the
** answering calls see) and logs what was shown, so tests and the host can read it afterwards.
*/
#include "ws_state.h"

using namespace ws_impl;

extern "C" {

/* ---- boxes and menus ---- */

WS_API int ws_message_box(ws_hwnd owner, const char* text, const char* caption, int kind, int buttons) {
    State& s = st();
    if (buttons == 0) buttons = WS_BTN_OK;
    Pending p(WS_WAIT_MESSAGE_BOX);
    p.buttons = buttons;
    ws_wait w{};
    w.kind = WS_WAIT_MESSAGE_BOX;
    w.window = owner;
    w.text = text ? text : "";
    w.caption = caption ? caption : "";
    w.box_kind = kind;
    w.buttons = buttons;
    int r;
    {
        const auto waiting = open_wait(p);
        r = ask_driver(w);
    }
    int answer = p.answer;
    if (!r || !p.answered) {
        answer = (buttons & WS_BTN_CANCEL) ? WS_ID_CANCEL : (buttons & WS_BTN_NO) ? WS_ID_NO : WS_ID_OK;
        record_failure("the message box \"" + str(text) + "\" was not answered");
    }
    s.boxes.push_back({str(text), str(caption), kind, buttons, answer});
    ok();
    return answer;
}

WS_API int ws_box_answer(int answer) {
    State& s = st();
    if (s.pending.empty() || s.pending.back()->kind != WS_WAIT_MESSAGE_BOX)
        return fail(WS_ERR_STATE, "no message box is waiting for an answer");
    static const int bits[] = {0,          WS_BTN_OK, WS_BTN_CANCEL, WS_BTN_ABORT, WS_BTN_RETRY, WS_BTN_IGNORE,
                               WS_BTN_YES, WS_BTN_NO, WS_BTN_ALL};
    Pending* p = s.pending.back();
    if (answer < 1 || answer > 8 || !(p->buttons & bits[answer]))
        return fail(WS_ERR_NOT_FOUND, "the message box has no such button");
    p->answer = answer;
    p->answered = true;
    return ok();
}

WS_API int ws_box_count(void) { return (int)st().boxes.size(); }

WS_API int ws_box_get(int index, ws_box_info* out) {
    auto& b = st().boxes;
    if (index < 0 || index >= (int)b.size() || !out) return fail(WS_ERR_NOT_FOUND, "no such message box");
    out->text = b[index].text.c_str();
    out->caption = b[index].caption.c_str();
    out->kind = b[index].kind;
    out->buttons = b[index].buttons;
    out->answer = b[index].answer;
    return ok();
}

WS_API int ws_input_box(ws_hwnd owner, const char* caption, const char* prompt, const char* default_text,
                        const char** result) {
    State& s = st();
    Pending p(WS_WAIT_INPUT_BOX);
    ws_wait w{};
    w.kind = WS_WAIT_INPUT_BOX;
    w.window = owner;
    w.text = prompt ? prompt : "";
    w.caption = caption ? caption : "";
    w.default_text = default_text ? default_text : "";
    int r;
    {
        const auto waiting = open_wait(p);
        r = ask_driver(w);
    }
    if (!r || !p.answered) {
        record_failure("the input box \"" + str(caption) + "\" was not answered");
        p.answer = 0;
    }
    s.input_result = p.answer ? p.text : str(default_text);
    if (result) *result = s.input_result.c_str();
    ok();
    return p.answer ? 1 : 0;
}

WS_API int ws_input_answer(const char* text, int okay) {
    State& s = st();
    if (s.pending.empty() || s.pending.back()->kind != WS_WAIT_INPUT_BOX)
        return fail(WS_ERR_STATE, "no input box is waiting for an answer");
    Pending* p = s.pending.back();
    p->text = str(text);
    p->answer = okay ? 1 : 0;
    p->answered = true;
    return ok();
}

WS_API int ws_track_popup(ws_hwnd owner, int count, const char* const* captions, const int* flags) {
    Pending p(WS_WAIT_MENU);
    p.items = captions;
    p.flags = flags;
    p.count = count;
    p.answer = -1;
    ws_wait w{};
    w.kind = WS_WAIT_MENU;
    w.window = owner;
    w.item_count = count;
    w.items = captions;
    w.item_flags = flags;
    int r;
    {
        const auto waiting = open_wait(p);
        r = ask_driver(w);
    }
    if (!r || !p.answered) {
        record_failure("the pop-up menu of " + describe(owner) + " was left open");
        p.answer = -1;
    }
    ok();
    return p.answer;
}

WS_API int ws_menu_choose(int index) {
    State& s = st();
    if (s.pending.empty() || s.pending.back()->kind != WS_WAIT_MENU)
        return fail(WS_ERR_STATE, "no pop-up menu is open");
    Pending* p = s.pending.back();
    if (index >= p->count) return fail(WS_ERR_NOT_FOUND, "the menu has no such item");
    if (index >= 0 && p->flags && (p->flags[index] & (WS_MENU_DISABLED | WS_MENU_SEPARATOR)))
        return fail(WS_ERR_NO_INPUT, "the menu item is disabled");
    p->answer = index < 0 ? -1 : index;
    p->answered = true;
    return ok();
}

/* ---- the print dialog ---- */

WS_API int ws_print_dialog(ws_hwnd owner, const char* title) {
    State& s = st();
    const std::string t = str(title);
    s.print_dialogs++;
    Pending p(WS_WAIT_PRINT_DIALOG);
    ws_wait w{};
    w.kind = WS_WAIT_PRINT_DIALOG;
    w.window = owner;
    w.caption = t.c_str();
    int r;
    {
        const auto waiting = open_wait(p);
        r = ask_driver(w);
    }
    if (!r || !p.answered) {
        record_failure("the print dialog of \"" + t + "\" was not answered");
        ok();
        return WS_ID_CANCEL;
    }
    ok();
    return p.answer ? WS_ID_OK : WS_ID_CANCEL;
}

WS_API int ws_print_dialog_answer(int print) {
    State& s = st();
    if (s.pending.empty() || s.pending.back()->kind != WS_WAIT_PRINT_DIALOG)
        return fail(WS_ERR_STATE, "no print dialog is open");
    s.pending.back()->answer = print ? 1 : 0;
    s.pending.back()->answered = true;
    return ok();
}

WS_API int ws_print_dialog_count(void) { return st().print_dialogs; }

}  // extern "C"
