/*
** cxClasses.cpp: the grid pack's resource strings and the string unit that registers them.
**
** The table sits behind a plain pointer for the same reason as the units loader's state: it is
** made when the string unit starts and freed when it stops, never by a static destructor.
*/
#include "cx/cxClasses.h"

#include <utility>

namespace {

struct TResourceString {
    std::string Name;
    std::string Default;
    std::string Text;
};

std::vector<TResourceString>* gStrings = nullptr;

TResourceString* Find(const std::string& name) {
    if (!gStrings) return nullptr;
    for (TResourceString& s : *gStrings) {
        if (s.Name == name) return &s;
    }
    return nullptr;
}

}  // namespace

std::string cxGetResourceString(const std::string& name) {
    const TResourceString* s = Find(name);
    return s ? s->Text : std::string();
}

std::string cxGetResourceStringDefault(const std::string& name) {
    const TResourceString* s = Find(name);
    return s ? s->Default : std::string();
}

bool cxHasResourceString(const std::string& name) { return Find(name) != nullptr; }

std::vector<std::string> cxResourceStringNames() {
    std::vector<std::string> names;
    if (gStrings) {
        for (const TResourceString& s : *gStrings) names.push_back(s.Name);
    }
    return names;
}

bool cxSetResourceString(const std::string& name, const std::string& text) {
    TResourceString* s = Find(name);
    if (!s) return false;
    s->Text = text;
    return true;
}

void cxResetResourceStrings() {
    if (!gStrings) return;
    for (TResourceString& s : *gStrings) s.Text = s.Default;
}

void cxAddResourceString(const std::string& name, const std::string& defaultText) {
    if (!gStrings) gStrings = new std::vector<TResourceString>;
    if (TResourceString* s = Find(name)) {
        s->Default = defaultText;
        s->Text = defaultText;
        return;
    }
    gStrings->push_back({name, defaultText, defaultText});
}

void cxClearResourceStrings() {
    delete gStrings;
    gStrings = nullptr;
}

// The string unit of the grid: the texts that the grid and its filter and sort menus show.
namespace cxGridStrs {

void Initialize() {
    static const std::pair<const char*, const char*> kTexts[] = {
        {"cxSGridNoDataInfo", "<No data to display>"},
        {"cxSGridGroupByBoxCaption", "Drag a column header here to group by that column"},
        {"cxSFilterBoxAllCaption", "(All)"},
        {"cxSFilterBoxCustomCaption", "(Custom...)"},
        {"cxSFilterBoxBlanksCaption", "(Blanks)"},
        {"cxSFilterBoxNonBlanksCaption", "(NonBlanks)"},
        {"cxSGridSortColumnAsc", "Sort Ascending"},
        {"cxSGridSortColumnDesc", "Sort Descending"},
        {"cxSGridClearSorting", "Clear Sorting"},
    };
    for (const auto& [name, text] : kTexts) cxAddResourceString(name, text);
}

void Finalize() { cxClearResourceStrings(); }

}  // namespace cxGridStrs
