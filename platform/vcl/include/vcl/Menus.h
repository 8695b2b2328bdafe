/*
** vcl/Menus.h: menu items, pop-up menus and shortcuts.
**
** A shortcut is a key with Shift, Ctrl and Alt, coded as the VCL codes it (scShift, scCtrl,
** scAlt added to the virtual key). A pop-up menu answers the shortcuts of all its items,
** hidden ones included; an item runs only when it and its parents are enabled. The pop-up
** menu itself opens through the window system (the user's right click), which lets the
** automation driver choose an item.
*/
#ifndef TAVRO_VCL_MENUS_H
#define TAVRO_VCL_MENUS_H

#include <string>
#include <vector>

#include "vcl/Controls.h"

using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;

TShortCut ShortCut(WORD key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, WORD& key, TShiftState& shift);
// "Ctrl+S", "Alt+Enter", "Ins", "Ctrl+Del", "F3", "Esc", "Alt+F4", ... ; 0 for unknown text.
TShortCut TextToShortCut(const std::string& text);
std::string ShortCutToText(TShortCut shortCut);

class TMenu;

class TMenuItem : public TComponent {
public:
    VCL_CLASS(TMenuItem, TComponent)
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    std::string Caption;  // "-" is a separator
    TShortCut ShortCut = 0;
    bool Enabled = true;
    bool Visible = true;
    bool Checked = false;
    TNotifyEvent OnClick;

    // Runs OnClick when the item is enabled.
    virtual void Click();

    int Count() const { return (int)FItems.size(); }
    TMenuItem* Items(int index) const { return FItems.at(index); }
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);
    TMenuItem* Parent() const { return FParent; }
    // The item (this or below) with that shortcut, or nullptr.
    TMenuItem* FindShortCut(TShortCut shortCut);
    bool IsLine() const { return Caption == "-"; }

private:
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
};

class TMenu : public TComponent {
public:
    VCL_CLASS(TMenu, TComponent)
    explicit TMenu(TComponent* AOwner);
    ~TMenu() override;
    TMenuItem* Items() const { return FItems; }
    // Runs the enabled item with that shortcut; true when one ran (the key is consumed).
    bool IsShortCut(WORD key, TShiftState shift);

private:
    TMenuItem* FItems;
};

class TPopupMenu : public TMenu {
public:
    VCL_CLASS(TPopupMenu, TMenu)
    explicit TPopupMenu(TComponent* AOwner);
    // Raises OnPopup, opens the menu through the window system and clicks the chosen item.
    virtual void Popup(int x, int y);
    TComponent* PopupComponent = nullptr;
    bool AutoPopup = true;
    TNotifyEvent OnPopup;
};

#endif  // TAVRO_VCL_MENUS_H
