/*
** Screen: what the user sees, as the transcript writes it: the windows that are showing with
** their controls (grids as rows of cells, lists as items), what waits for the user (a message
** box, an input box, a pop-up menu, a print preview with its pages, a print dialog) and what a
** control drew.
*/
#ifndef TAVRO_HOST_SCREEN_H
#define TAVRO_HOST_SCREEN_H

#include <vector>

#include "Transcript.h"
#include "ws.h"
#include "ws/Automation.h"

namespace host {

// Every window that is showing, with its controls.
void ShowWindows(Transcript& out);
// One window and its visible controls below it, `depth` levels in.
void ShowWindow(Transcript& out, ws_hwnd hwnd, int depth);
// What waits for the user, unless it is a modal window.
void ShowWait(Transcript& out, const ws_wait& wait);
// What a control drew: texts with their font and colours, fills, frames, lines and images.
void ShowPainted(Transcript& out, const std::vector<ui::PaintOp>& ops);

// What waits, as a message names it: "a message box", "a modal window".
const char* WaitName(int kind);

// The buttons of a message box, in the order the transcript lists them.
struct BoxButton {
    const char* Name;
    int Bit;  // in ws_wait::buttons
    int Id;   // the answer
};
const std::vector<BoxButton>& BoxButtons();

}  // namespace host

#endif  // TAVRO_HOST_SCREEN_H
