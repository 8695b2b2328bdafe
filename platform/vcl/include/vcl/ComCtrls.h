/*
** vcl/ComCtrls.h: tool bars and tool buttons, page controls and their tab sheets.
**
** A tool bar lays out its controls in one row, left to right in the order they were put on it,
** from Indent on: a tool button is ButtonWidth x ButtonHeight, a separator or divider keeps its
** own width and is ButtonHeight high, any other control keeps its size. The layout follows
** every change of the buttons' sizes, of the controls on the bar and of a control's bounds, so
** a click at a button's place on the bar reaches that button (its release goes where the press
** went). A bar without a window (on a form never shown) lays its row out once it is needed: when
** its window is made, when the bounds of a control on it are read, or before a change that the
** row as laid out must see (a control hidden, leaving the bar or becoming a separator); what is
** read is what a layout at each change would give, with ShowCaptions as it was at the change.
*/
#ifndef TAVRO_VCL_COMCTRLS_H
#define TAVRO_VCL_COMCTRLS_H

#include <vector>

#include "vcl/Controls.h"

class TToolBar : public TWinControl {
public:
    VCL_CLASS(TToolBar, TWinControl)
    explicit TToolBar(TComponent* AOwner);
    int ButtonWidth() const { return FButtonWidth; }
    int ButtonHeight() const { return FButtonHeight; }
    void SetButtonWidth(int width);
    void SetButtonHeight(int height);
    int Indent() const { return FIndent; }
    void SetIndent(int indent);
    bool Flat = false;
    bool ShowCaptions = false;

    void AlignControls() override;
    void RequestAlign() override;
    bool AlignsControl(const TControl* control) const override;
    // A button's change asks for the row, another control's does not.
    bool LaysOutAfterBoundsOf(const TControl* control) const override;
    void ControlChanged(TControl* control) override;

protected:
    std::string Kind() const override { return "toolbar"; }
    void AlignPending() override;
    void ControlBoundsChanging(TControl* control) override;
    // A click on the bar goes to the control at that place, as the desktop's bar hands it on.
    ws_param WndProc(int msg, ws_param wparam, ws_param lparam) override;

private:
    TControl* ControlAt(int x, int y) const;
    void LayOut(bool showCaptions);
    TControl* FMouseControl = nullptr;  // the control that the last button press went to
    int FButtonWidth = 23;
    int FButtonHeight = 22;
    int FIndent = 0;
    bool FLayingOut = false;
    bool FShowCaptionsAsked = false;  // ShowCaptions when the waiting layout was asked for
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
public:
    VCL_CLASS(TToolButton, TGraphicControl)
    explicit TToolButton(TComponent* AOwner);
    TToolButtonStyle Style() const { return FStyle; }
    // A separator or divider becomes 8 wide, as the desktop's do.
    void SetStyle(TToolButtonStyle style);
    bool IsSeparator() const { return FStyle == tbsSeparator || FStyle == tbsDivider; }
    // Its place on the bar, joining the bar and a new caption ask the bar to lay the row out
    // again.
    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(TWinControl* parent) override;
    // The width its caption needs with the bar's margins around it, measured again only when
    // the caption or the face, size or style of its font has changed since.
    int CaptionWidth() const;

protected:
    std::string Kind() const override { return "toolbutton"; }
    void Paint() override;
    void VisibleChanged() override;
    void TextChanged() override;
    void FontChanged() override;
    // A separator is no button: a click on it does nothing.
    void UserClick() override;
    bool DialogChar(char32_t key) override;

private:
    TToolButtonStyle FStyle = tbsButton;
    // The last measurement of the caption and the font it was taken with; a bar lays its row out
    // on every change of its buttons, and a colour does not change a width.
    struct CaptionMeasure {
        bool Valid = false;
        std::string FontName;
        int FontSize = 0;
        TFontStyles FontStyle = 0;
        int Width = 0;
        bool Fits(const TFont& font) const;  // taken with this font's face, size and style
    };
    mutable CaptionMeasure FCaptionMeasure;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
    VCL_CLASS(TTabSheet, TWinControl)
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* control);
    int PageIndex() const;
    bool TabVisible = true;

protected:
    std::string Kind() const override { return "tabsheet"; }

private:
    TPageControl* FPageControl = nullptr;
    friend class TPageControl;
};

class TPageControl : public TWinControl {
public:
    VCL_CLASS(TPageControl, TWinControl)
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    int PageCount() const { return (int)FPages.size(); }
    TTabSheet* Pages(int index) const { return FPages.at(index); }
    TTabSheet* ActivePage() const { return FActivePage; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    TNotifyEvent OnChange;
    std::function<void(TObject* Sender, bool& AllowChange)> OnChanging;

    // Where the pages stand: inside the body's edge, below the row of tabs.
    TRect DisplayRect() const;
    // The tab of page `index` (the active one raised); empty for a page without a tab.
    TRect TabRect(int index) const;
    void AlignControls() override;
    // The pages follow the tab height of the font as it is at each layout, which a font change
    // does not ask for: the control lays its pages out at once, and a waiting layout that
    // places the control runs before its font changes.
    void RequestAlign() override { AlignControls(); }
    bool AlignsControl(const TControl* control) const override;
    // A page's bounds are the page control's to set, which a change of them does not ask for.
    bool LaysOutAfterBoundsOf(const TControl* control) const override;

protected:
    std::string Kind() const override { return "pagecontrol"; }
    bool Query(ws_query& q) override;
    bool Action(ws_action& a) override;
    void PaintWindow(TCanvas& canvas) override;
    void WMLButtonDown(TWMMouse& message) override;
    void FontChanging() override { RealizeBounds(); }
    int TabHeight() const;

private:
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    friend class TTabSheet;
};

#endif  // TAVRO_VCL_COMCTRLS_H
