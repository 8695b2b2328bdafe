/*
** ExitOrder: a program whose class-library objects are made before the window system is
** first used, so that they are destroyed after it at exit, and whose destructors still free
** windows then. The program must end normally (exit status 0): no crash, no abort.
**
** Built twice: with EXIT_ORDER_STATIC_FORM a form that is a static object of its own is made
** first of all and so destroyed last, after Application; without it Application comes first
** and every form is made later (the shape of a plug-in).
*/
#include <cstdio>

#include "vcl/Vcl.h"

namespace {

#ifdef EXIT_ORDER_STATIC_FORM
TForm staticForm(nullptr);
#endif

// Made by static initialisation, before main touches the window system.
struct EarlyApplication {
    EarlyApplication() { Application->Title = "exit order"; }
} early;

}  // namespace

int main() {
    TForm* mainForm = nullptr;
    Application->CreateForm(mainForm);
    mainForm->SetName("MainForm");
    auto* edit = new TEdit(mainForm);
    edit->SetName("Edit1");
    edit->SetParent(mainForm);
    mainForm->Show();
    edit->SetFocus();
    TForm* second = nullptr;
    Application->CreateForm(second);
    second->SetName("SecondForm");
    second->Show();
#ifdef EXIT_ORDER_STATIC_FORM
    staticForm.SetName("StaticForm");
    staticForm.Show();
    if (!ws_is_window(staticForm.WindowHandle())) return 1;
#endif
    ws_process_messages();
    if (!ws_is_window(mainForm->WindowHandle()) || !ws_is_window(second->WindowHandle())) {
        std::fprintf(stderr, "the forms have no windows\n");
        return 1;
    }
    return 0;  // Application and its forms (and the static form) are destroyed at exit
}
