/*
** LayoutCheck: whether a window shows its user every control whole, read from what the
** automation interface reports (each control's bounds, what it painted, its texts measured by
** the window system's text measurer).
**
** A fault is one line naming the control and what is wrong with it:
** - a text cut by its own box (a grid's cell and a scrolling edit may cut a text longer than
**   the box; a caption never);
** - a label's text, or a control, over a neighbour (pictures, bevels and shapes lie under
**   others by design);
** - a control past its parent's area;
** - a list, combo box or page control that holds items or text but painted none;
** - a check box or radio button without its mark (the square or circle, and its tick or dot
**   when checked);
** - a grid whose current row is not among the rows it painted.
** Only what is showing is looked at: a hidden control and a page behind its tab are not.
*/
#ifndef TAVRO_HOST_LAYOUTCHECK_H
#define TAVRO_HOST_LAYOUTCHECK_H

#include <string>
#include <vector>

#include "ws.h"

namespace host {

// The faults of the window (or control) and of every control showing inside it, in the
// order of the controls; empty when it shows everything whole.
std::vector<std::string> LayoutFaults(ws_hwnd window);

}  // namespace host

#endif  // TAVRO_HOST_LAYOUTCHECK_H
