/*
** vcl/ComCtrls.h: tool bars and tool buttons, page controls and their tab sheets.
*/
#ifndef TAVRO_VCL_COMCTRLS_H
#define TAVRO_VCL_COMCTRLS_H

#include <vector>

#include "vcl/Controls.h"

class TToolBar : public TWinControl {
public:
    VCL_CLASS(TToolBar, TWinControl)
    explicit TToolBar(TComponent* AOwner);
    int ButtonWidth = 23;
    int ButtonHeight = 22;
    bool Flat = false;
    bool ShowCaptions = false;

protected:
    std::string Kind() const override { return "toolbar"; }
};

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TGraphicControl {
public:
    VCL_CLASS(TToolButton, TGraphicControl)
    explicit TToolButton(TComponent* AOwner);
    TToolButtonStyle Style = tbsButton;

protected:
    std::string Kind() const override { return "toolbutton"; }
    void Paint() override;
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

protected:
    std::string Kind() const override { return "pagecontrol"; }
    bool Query(ws_query& q) override;
    bool Action(ws_action& a) override;

private:
    void InsertPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActivePage = nullptr;
    friend class TTabSheet;
};

#endif
