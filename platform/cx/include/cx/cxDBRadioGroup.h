/*
** cx/cxDBRadioGroup.h: the grid pack's data-aware radio group.
**
** One field (DataBinding) edited by a group of choices (Properties: Items, each a caption and
** the value written for it, in Columns columns). The item whose value equals the field's
** (as text; a null field or an unknown value checks none) is checked. Choosing an item puts the
** data set into edit and writes its value into the field at once, then Properties.OnChange
** runs; without the right to modify the field the group shows it only.
**
** The group is framed, with its Caption at the top; the items fill the frame column by column.
** The user chooses an item by clicking it (which gives the group the focus), or, with the focus
** in the group, with the arrow keys (Down and Right the next item, Up and Left the one before).
** It is a tab stop unless told otherwise.
**
** For the automation interface the group is a "radiogroup": its text is its caption, its items
** are the captions in order, its item index the checked item, and choosing item N chooses it
** as a click does.
*/
#ifndef TAVRO_CX_CXDBRADIOGROUP_H
#define TAVRO_CX_CXDBRADIOGROUP_H

#include <memory>
#include <string>
#include <vector>

#include "cx/cxDBLookupComboBox.h"
#include "rtl/Variant.h"
#include "vcl/Controls.h"
#include "vcl/DBCtrls.h"

class TcxRadioGroupItem {
public:
    std::string Caption;
    Variant Value;
};

class TcxRadioGroupItems {
public:
    TcxRadioGroupItem* Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    TcxRadioGroupItem* Items(int index) const { return FItems.at(static_cast<std::size_t>(index)).get(); }
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TcxRadioGroupItem>> FItems;
};

class TcxRadioGroupProperties {
public:
    TcxRadioGroupItems* Items() { return &FItems; }
    const TcxRadioGroupItems* Items() const { return &FItems; }
    int Columns = 1;
    bool ReadOnly = false;
    TNotifyEvent OnChange;

private:
    TcxRadioGroupItems FItems;
};

class TcxDBRadioGroup : public TCustomControl {
public:
    VCL_CLASS(TcxDBRadioGroup, TCustomControl)
    explicit TcxDBRadioGroup(TComponent* AOwner);
    ~TcxDBRadioGroup() override;

    TcxDBEditDataBinding* DataBinding() { return &FBinding; }
    TcxRadioGroupProperties* Properties() { return &FProperties; }

    // The checked item, -1 for none.
    int ItemIndex() const;
    // Checks an item as the user does (the value goes into the field).
    void SetItemIndex(int index);

    // Where item index is drawn and answers a click, in the group's client coordinates.
    TRect ItemRect(int index) const;

protected:
    std::string Kind() const override { return "radiogroup"; }
    bool Query(ws_query& q) override;
    bool Action(ws_action& a) override;
    void Paint() override;
    bool TakesFocusOnClick() const override { return true; }
    int GetDlgCode() const override { return DLGC_WANTARROWS; }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void UserClick() override;
    void DefaultKeyDown(WORD& key, TShiftState shift) override;

private:
    bool CanModify() const;
    int ItemAt(int x, int y) const;
    int FPressed = -1;  // the item a left button went down on

    TFieldDataLink FDataLink;
    TcxDBEditDataBinding FBinding;
    TcxRadioGroupProperties FProperties;
    Variant FValue;  // without a field
};

#endif  // TAVRO_CX_CXDBRADIOGROUP_H
