/*
** cx/dxCore.h: the grid pack's units loader and its unload check.
**
** The pack's units (its interface texts among them) are started by dxInitialize and stopped,
** in reverse order, by dxFinalize. A library that uses the pack calls dxInitialize at its start
** and dxFinalize before it is unloaded, once every window that holds pack controls is gone.
**
** The pack's own unload runs dxCoreUnloadCheck from the unload code of the library that links
** it. A library unloaded while the loader is still started is the programmer's fault, and the
** pack says so with "Need call dxFinalize before free library!". An unload cannot throw, so the
** message goes to standard error and, as the desktop reports an error in a library's
** finalization, to a message box of the window system; the units are then stopped all the same.
*/
#ifndef TAVRO_CX_DXCORE_H
#define TAVRO_CX_DXCORE_H

#include <functional>
#include <string>

// The message of the unload check.
inline constexpr const char* dxUnloadCheckMessage = "Need call dxFinalize before free library!";

// Starts the pack's units, in the order they were added; a second call does nothing.
void dxInitialize();
// Stops the started units in reverse order; nothing when the loader is not started.
void dxFinalize();
// Whether dxInitialize ran and dxFinalize has not run since.
bool dxInitialized();

// Adds a unit to the loader: its start runs with dxInitialize (at once when the loader is
// already started), its stop with dxFinalize. The pack's own units are added by the loader
// itself; a library may add units of its own that use the pack.
void dxUnitsLoaderAddUnit(const std::string& name, std::function<void()> initialize, std::function<void()> finalize);

// The unload check (see above). Returns true when the loader was finalized (or never started),
// false when it had to report the error.
bool dxCoreUnloadCheck();

#endif  // TAVRO_CX_DXCORE_H
