/*
** Menus.cpp: menu items, pop-up menus and the shortcut texts.
*/
#include "vcl/Menus.h"

#include <algorithm>

#include "rtl/SysUtils.h"

namespace {

// A row of the key-name table: one virtual-key code and the short name that shortcut texts use for
// it.
struct KeyName {
    WORD key;
    const char* name;
};

// Names for keys that are neither digits, letters nor function keys. KeyToText searches this table
// first, so a code listed here takes this name before the range rules apply.
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},  {VK_TAB, "Tab"},     {VK_RETURN, "Enter"}, {VK_ESCAPE, "Esc"}, {VK_SPACE, "Space"},
    {VK_PRIOR, "PgUp"}, {VK_NEXT, "PgDn"},   {VK_END, "End"},      {VK_HOME, "Home"},  {VK_LEFT, "Left"},
    {VK_UP, "Up"},      {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},    {VK_INSERT, "Ins"}, {VK_DELETE, "Del"},
};

// Gets a key's shortcut name from the table, then digits and capital letters as themselves, then
// F1..F12 by offset (VK_F1 + 4 gives "F5"). Any other code gives an empty string, which callers
// read as "no name".
std::string KeyToText(WORD key) {
    for (const KeyName& k : kKeyNames)
        if (k.key == key) return k.name;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, (char)key);
    if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
    return "";
}

}  // namespace

TShortCut ShortCut(WORD key, TShiftState shift) {
    // A key with any bit in the high byte is refused with scNone, because the modifier flags are
    // ORed into the same value.
    if (key & 0xFF00) return scNone;
    TShortCut result = key;
    if (shift & ssShift) result |= scShift;
    if (shift & ssCtrl) result |= scCtrl;
    if (shift & ssAlt) result |= scAlt;
    return result;
}

// The inverse of ShortCut: the low byte is the key, and each modifier flag maps back to its
// shift-state bit.
void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift) {
    key = shortCut & 0xFF;
    shift = 0;
    if (shortCut & scShift) shift |= ssShift;
    if (shortCut & scCtrl) shift |= ssCtrl;
    if (shortCut & scAlt) shift |= ssAlt;
}

// Parses texts like "Ctrl+Shift+S". The prefixes are stripped without regard to case, in any order
// and repeated, and the rest must then name a key.
TShortCut TextToShortCut(const std::string& text) {
    std::string rest = text;
    TShortCut shift = 0;
    for (;;) {
        // The size must exceed the prefix so that a key name remains. A lone "Shift+" stays whole,
        // matches no key and gives scNone.
        if (rest.size() > 6 && SameText(rest.substr(0, 6), "Shift+")) {
            shift |= scShift;
            rest = rest.substr(6);
        } else if (rest.size() > 5 && SameText(rest.substr(0, 5), "Ctrl+")) {
            shift |= scCtrl;
            rest = rest.substr(5);
        } else if (rest.size() > 4 && SameText(rest.substr(0, 4), "Alt+")) {
            shift |= scAlt;
            rest = rest.substr(4);
        } else break;
    }
    if (rest.empty()) return scNone;
    // Searches by generating each code's name rather than through a reverse table, so the accepted
    // names are exactly what ShortCutToText writes. For example, "Ctrl+F5" is found at VK_F1 + 4.
    for (WORD key = 8; key < 0xFF; ++key) {
        std::string name = KeyToText(key);
        if (!name.empty() && SameText(name, rest)) return (TShortCut)(shift | key);
    }
    // These long spellings are accepted on input only. ShortCutToText writes the short table names
    // instead.
    if (SameText(rest, "Delete")) return (TShortCut)(shift | VK_DELETE);
    if (SameText(rest, "Insert")) return (TShortCut)(shift | VK_INSERT);
    if (SameText(rest, "Escape")) return (TShortCut)(shift | VK_ESCAPE);
    if (SameText(rest, "Backspace")) return (TShortCut)(shift | VK_BACK);
    return scNone;
}

// Modifiers are always written in the order Shift, Ctrl, Alt, so "Alt+Ctrl+X" comes back as
// "Ctrl+Alt+X". A key without a name gives an empty text even when modifiers are set.
std::string ShortCutToText(TShortCut shortCut) {
    std::string name = KeyToText(shortCut & 0xFF);
    if (name.empty()) return "";
    std::string out;
    if (shortCut & scShift) out += "Shift+";
    if (shortCut & scCtrl) out += "Ctrl+";
    if (shortCut & scAlt) out += "Alt+";
    return out + name;
}

/* ---- TMenuItem ---- */

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// Children are detached, not deleted: each child's FParent is cleared so it no longer points at
// this item. Then this item takes itself out of its own parent's list.
TMenuItem::~TMenuItem() {
    while (!FItems.empty()) {
        TMenuItem* child = FItems.back();
        FItems.pop_back();
        child->FParent = nullptr;
    }
    if (FParent) FParent->Remove(this);
}

void TMenuItem::Click() {
    if (Enabled && OnClick) OnClick(this);
}

// Adding moves the item: a parent that already holds it gives it up first, so an item is in at
// most one list. A null item or the item itself is ignored.
void TMenuItem::Add(TMenuItem* item) {
    if (!item || item == this) return;
    if (item->FParent) item->FParent->Remove(item);
    // A menu mostly holds several items: room for a few at once spares the first regrowths.
    if (FItems.empty()) FItems.reserve(8);
    FItems.push_back(item);
    item->FParent = this;
}

// An item not held here is ignored, and its FParent is left untouched.
void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FParent = nullptr;
}

// Searches depth first in menu order: an item's own shortcut is checked before its submenu, so the
// first match wins. scNone never matches anything.
TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
    if (shortCut == scNone) return nullptr;
    for (TMenuItem* item : FItems) {
        if (item->ShortCut == shortCut) return item;
        if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
    }
    return nullptr;
}

/* ---- TMenu, TPopupMenu ---- */

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {}

TMenu::~TMenu() { delete FItems; }

// Fires only when the found item and every ancestor below the root are enabled, so a disabled
// submenu blocks the shortcuts of all its children.
bool TMenu::IsShortCut(WORD key, TShiftState shift) {
    TMenuItem* item = FItems->FindShortCut(ShortCut(key, shift));
    if (!item) return false;
    for (TMenuItem* p = item; p && p != FItems; p = p->Parent())
        if (!p->Enabled) return false;
    item->Click();
    return true;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

// The position arguments are not used; ws_track_popup gets only the owner window.
void TPopupMenu::Popup(int, int) {
    if (OnPopup) OnPopup(this);
    // Only visible top-level items are passed, and `shown` maps the returned index back to its
    // item. With items A, hidden B and C, a choice of 1 clicks C.
    std::vector<TMenuItem*> shown;
    std::vector<std::string> captions;
    std::vector<int> flags;
    for (int i = 0; i < Items()->Count(); ++i) {
        TMenuItem* item = Items()->Items(i);
        if (!item->Visible) continue;
        shown.push_back(item);
        captions.push_back(item->Caption);
        flags.push_back((item->IsLine() ? WS_MENU_SEPARATOR : 0) | (item->Enabled ? 0 : WS_MENU_DISABLED) |
                        (item->Checked ? WS_MENU_CHECKED : 0));
    }
    // `captions` owns the strings, so these pointers stay valid for the call below.
    std::vector<const char*> texts;
    for (auto& c : captions) texts.push_back(c.c_str());
    ws_hwnd owner = ws_active_window();
    int chosen = ws_track_popup(owner, (int)texts.size(), texts.data(), flags.data());
    // A negative or out-of-range result means nothing was chosen, and no item is clicked.
    if (chosen >= 0 && chosen < (int)shown.size()) shown[chosen]->Click();
}
