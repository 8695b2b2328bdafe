/*
** cx/cxClasses.h: the grid pack's interface texts (its resource strings).
**
** Every text that the pack shows of its own (the grid's empty-view line, the group-by box
** hint, the filter drop-down entries, the sort menu) is a resource string: a name and a text.
** The pack's string unit registers them with their English defaults when the units loader
** starts it and removes them when it stops. A localizer replaces the texts of a language and
** gives the defaults back when it is switched off.
*/
#ifndef TAVRO_CX_CXCLASSES_H
#define TAVRO_CX_CXCLASSES_H

#include <string>
#include <vector>

// The pack's text of that name: the translation in force, else the default; "" for a name
// that the pack does not have (or while its units are not started).
std::string cxGetResourceString(const std::string& name);
// The default text of that name ("" when unknown).
std::string cxGetResourceStringDefault(const std::string& name);
// Whether the pack has a text of that name (its units started).
bool cxHasResourceString(const std::string& name);
// Names of the pack's texts, in registration order.
std::vector<std::string> cxResourceStringNames();

// Replaces the text of a known name (false, nothing done, for an unknown name).
bool cxSetResourceString(const std::string& name, const std::string& text);
// Every text back to its default.
void cxResetResourceStrings();

// For the pack's units: adds a text with its default, and removes them all.
void cxAddResourceString(const std::string& name, const std::string& defaultText);
void cxClearResourceStrings();

#endif  // TAVRO_CX_CXCLASSES_H
