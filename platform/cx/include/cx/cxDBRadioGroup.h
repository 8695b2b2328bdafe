/*
** cx/cxDBRadioGroup.h: the grid pack's data-aware radio group.
**
** One field (DataBinding) edited by a group of choices (Properties: Items, each a caption and
** the value written for it, in Columns columns). The item whose value equals the field's
** (as text; a null field or an unknown value checks none) is checked. Choosing an item puts the
** data set into edit and writes its value into the field at once, then Properties.OnChange
** runs; without the right to modify the field the group shows it only.
**
** For the automation interface the group is a "radiogroup": its items are the captions in
** order, its item index the checked item, and choosing item N chooses it as a click does.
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

protected:
    std::string Kind() const override { return "radiogroup"; }
    bool Query(ws_query& q) override;
    bool Action(ws_action& a) override;
    void Paint() override;

private:
    bool CanModify() const;

    TFieldDataLink FDataLink;
    TcxDBEditDataBinding FBinding;
    TcxRadioGroupProperties FProperties;
    Variant FValue;  // without a field
};

#endif
