/*
** cxClasses.cpp: the grid pack's resource strings and the string unit that registers them.
**
** The table sits behind a plain pointer for the same reason as the units loader's state: it is
** made when the string unit starts and freed when it stops, never by a static destructor.
*/
#include "cx/cxClasses.h"

#include <iterator>
#include <string_view>
#include <utility>

namespace {

// A text of the pack's own unit keeps its name and default where the unit has them (literals),
// and a text holds a copy only while a translation is in force; one added from elsewhere keeps
// copies of its own.
struct TResourceString {
    const char* LiteralName = nullptr;     // else OwnName
    const char* LiteralDefault = nullptr;  // else OwnDefault
    std::string OwnName;
    std::string OwnDefault;
    std::string Translation;
    bool Translated = false;

    std::string_view Name() const { return LiteralName ? std::string_view(LiteralName) : OwnName; }
    std::string_view Default() const { return LiteralDefault ? std::string_view(LiteralDefault) : OwnDefault; }
    std::string_view Text() const { return Translated ? std::string_view(Translation) : Default(); }
    void ResetText() {
        Translated = false;
        Translation = std::string();
    }
};

std::vector<TResourceString>* gStrings = nullptr;

TResourceString* Find(std::string_view name) {
    if (!gStrings) return nullptr;
    for (TResourceString& s : *gStrings) {
        if (s.Name() == name) return &s;
    }
    return nullptr;
}

TResourceString& Added(std::string_view name) {
    if (!gStrings) gStrings = new std::vector<TResourceString>;
    if (TResourceString* s = Find(name)) return *s;
    gStrings->emplace_back();
    return gStrings->back();
}

}  // namespace

std::string cxGetResourceString(const std::string& name) {
    const TResourceString* s = Find(name);
    return s ? std::string(s->Text()) : std::string();
}

std::string cxGetResourceStringDefault(const std::string& name) {
    const TResourceString* s = Find(name);
    return s ? std::string(s->Default()) : std::string();
}

bool cxHasResourceString(const std::string& name) { return Find(name) != nullptr; }

std::vector<std::string> cxResourceStringNames() {
    std::vector<std::string> names;
    if (gStrings) {
        for (const TResourceString& s : *gStrings) names.emplace_back(s.Name());
    }
    return names;
}

bool cxSetResourceString(const std::string& name, const std::string& text) {
    TResourceString* s = Find(name);
    if (!s) return false;
    s->Translation = text;
    s->Translated = true;
    return true;
}

void cxResetResourceStrings() {
    if (!gStrings) return;
    for (TResourceString& s : *gStrings) s.ResetText();
}

void cxAddResourceString(const std::string& name, const std::string& defaultText) {
    TResourceString& s = Added(name);
    if (!s.LiteralName && s.OwnName.empty()) s.OwnName = name;
    s.LiteralDefault = nullptr;
    s.OwnDefault = defaultText;
    s.ResetText();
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
    if (!gStrings) gStrings = new std::vector<TResourceString>;
    gStrings->reserve(gStrings->size() + std::size(kTexts));
    for (const auto& [name, text] : kTexts) {
        TResourceString& s = Added(name);
        if (!s.LiteralName && s.OwnName.empty()) s.LiteralName = name;
        s.LiteralDefault = text;
        s.OwnDefault = std::string();
        s.ResetText();
    }
}

void Finalize() { cxClearResourceStrings(); }

}  // namespace cxGridStrs
