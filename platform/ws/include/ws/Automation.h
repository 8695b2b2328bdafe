/*
** ws/Automation.h: acting as the user from C++ (tests, the host's scenario driver).
**
** ui:: wraps the window system's automation interface: find a control by its path of names
** ("F_Erro.B_OK"), read what the user sees, and send input. Every call that cannot do what it
** is asked (no such window, a disabled or hidden control, a control that does not answer)
** throws std::runtime_error with the window system's message.
**
** ScriptedUser is an automation driver made of a queue of steps: while it lives it answers
** every wait of the window system with its next step (a user action for a waiting modal
** window, the answer of a message box or input box, a menu choice, what to do with a print
** preview, print or cancel in a print dialog). A wait that does not fit the next step, or a step that fails, is recorded in
** Errors() and ends that wait (the window system records the failure too), so a script that
** goes wrong fails clearly and never hangs.
*/
#ifndef TAVRO_WS_AUTOMATION_H
#define TAVRO_WS_AUTOMATION_H

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ws.h"

namespace ui {

ws_hwnd Find(const std::string& path);
ws_hwnd Find(ws_hwnd within, const std::string& path);
bool Exists(const std::string& path);

// Input.
void Click(const std::string& path);
void ClickAt(const std::string& path, int x, int y, int shift = 0);
void DoubleClick(const std::string& path);
void Key(int vk, int shift = 0);
void Type(const std::string& text);
void Choose(const std::string& path, int index);  // list, combo, lookup, radio group, page
void ChooseText(const std::string& path, const std::string& item);
void DropDown(const std::string& path);  // opens and closes the list
void GridTitleClick(const std::string& path, int column);
void GridCellClick(const std::string& path, int row, int column);
void GridCellDoubleClick(const std::string& path, int row, int column);
void CloseWindow(const std::string& path);  // from the title bar
void ContextMenu(const std::string& path);

// What the user sees.
std::string Kind(const std::string& path);
std::string ClassName(const std::string& path);
std::string Text(const std::string& path);
std::string Hint(const std::string& path);
bool Enabled(const std::string& path);
bool Visible(const std::string& path);  // showing: visible with every parent
bool Focused(const std::string& path);
int Checked(const std::string& path);  // 0, 1, or 2 for grayed
bool ReadOnly(const std::string& path);
int SelStart(const std::string& path);
int SelLength(const std::string& path);
std::vector<std::string> Items(const std::string& path);
int ItemIndex(const std::string& path);
int RowCount(const std::string& path);
int ColCount(const std::string& path);
std::string Cell(const std::string& path, int row, int column);  // row -1: the titles
int Row(const std::string& path);
int Col(const std::string& path);
int Color(const std::string& path);
struct Font {
    std::string name;
    int size = 0, style = 0, color = 0;
};
Font FontOf(const std::string& path);

struct PaintOp {
    int op = 0;
    int left = 0, top = 0, right = 0, bottom = 0, x = 0, y = 0;
    int color = 0, back_color = -1;
    std::string text, font_name;
    int font_size = 0, font_style = 0;
};
// Repaints the control and returns what it painted.
std::vector<PaintOp> Painted(const std::string& path);
// The texts it painted, in order.
std::vector<std::string> PaintedTexts(const std::string& path);

// The name path of the focused window ("Form.Panel.Edit1"; "" when nothing has the focus).
std::string FocusPath();

struct Window {
    ws_hwnd hwnd = 0;
    std::string name, class_name, caption;
    bool modal = false;
};
std::vector<Window> TopWindows();  // visible top-level windows, front first

struct Box {
    std::string text, caption;
    int kind = 0, buttons = 0, answer = 0;
};
std::vector<Box> Boxes();  // message boxes shown since the logs were reset

// Answers to what waits for the user (from the automation driver, while it waits).
void AnswerBox(int answer);                          // a WS_ID_... of one of the box's buttons
void AnswerInput(const std::string& text, bool ok);  // the input box: OK with text, or cancel
void ChooseMenuItem(int index);                      // the pop-up menu; -1 dismisses it
void ClosePreview();                                 // the print preview
void AnswerPrintDialog(bool print);                  // the print dialog: print or cancel

// Grids of the grid pack: footer texts, cell colours, check states, every column.
std::string FooterText(const std::string& path, int column);  // visible column
struct CellColors {
    int back = 0, font = 0;  // 0xBBGGRR, as drawn
};
CellColors CellColorsOf(const std::string& path, int row, int column);
int CellChecked(const std::string& path, int row, int column);  // 0, 1, 2 grayed
struct Column {
    std::string caption;
    bool visible = true;
};
std::vector<Column> Columns(const std::string& path);  // hidden ones included

}  // namespace ui

class ScriptedUser {
public:
    ScriptedUser();
    ~ScriptedUser();
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    // A user action for the next wait of a modal window.
    ScriptedUser& Then(std::function<void()> action);
    // Answers the next message box (a WS_ID_... / mr... value); with expectedText, the box
    // must show exactly that text.
    ScriptedUser& Answer(int answer);
    ScriptedUser& Answer(int answer, std::string expectedText);
    // Types text into the next input box and presses OK, or cancels it.
    ScriptedUser& Input(std::string text);
    ScriptedUser& CancelInput();
    // Chooses the item with that caption in the next pop-up menu ("" dismisses it).
    ScriptedUser& ChooseMenu(std::string caption);
    // Looks at the next print preview (the document's id), then closes it.
    ScriptedUser& Preview(std::function<void(int document)> look = {});
    // Answers the next print dialog: print or cancel; with expectedTitle, the dialog must be
    // for a report of exactly that title.
    ScriptedUser& PrintDialog(bool print);
    ScriptedUser& PrintDialog(bool print, std::string expectedTitle);

    int Pending() const { return (int)FSteps.size(); }
    const std::vector<std::string>& Errors() const { return FErrors; }

private:
    struct Step {
        int kind = 0;
        std::function<void()> action;
        int answer = 0;
        bool checkText = false;
        std::string text;
        std::function<void(int)> look;
    };
    static int Drive(void* user, const ws_wait* wait);
    int Serve(const ws_wait& wait);
    std::deque<Step> FSteps;
    std::vector<std::string> FErrors;
    ws_driver FPrevious = nullptr;
    void* FPreviousUser = nullptr;
};

#endif  // TAVRO_WS_AUTOMATION_H
