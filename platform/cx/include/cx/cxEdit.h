/*
** cx/cxEdit.h: the in-place editor properties of the grid pack's columns.
**
** A column shows and edits its values through its properties: text properties by default, or
** check-box properties (a column's SetPropertiesClass<TcxCheckBoxProperties>()). Check-box
** properties say which value means ticked and which unticked; a value that is neither is
** grayed. Ticking writes ValueChecked into the field and unticking ValueUnchecked, and the
** row is posted at once. Values
** compare as texts, so "1" matches a number field holding 1.
*/
#ifndef TAVRO_CX_CXEDIT_H
#define TAVRO_CX_CXEDIT_H

#include <string>

#include "rtl/Variant.h"
#include "vcl/Controls.h"

// The horizontal alignment of a value in its cell; unassigned it follows the field (numbers
// right, everything else left).
class TcxEditAlignment {
public:
    TAlignment Horz() const { return FHorz; }
    void SetHorz(TAlignment value) {
        FHorz = value;
        FAssigned = true;
    }
    bool IsHorzAssigned() const { return FAssigned; }

private:
    TAlignment FHorz = taLeftJustify;
    bool FAssigned = false;
};

class TcxCustomEditProperties {
public:
    virtual ~TcxCustomEditProperties() = default;
    virtual std::string ClassName() const { return "TcxCustomEditProperties"; }
    TcxEditAlignment Alignment;
    bool ReadOnly = false;
    // The text a user sees for a value (the field's display text is passed in for fields).
    virtual std::string DisplayText(const Variant& value, const std::string& fieldText) const;
};

class TcxTextEditProperties : public TcxCustomEditProperties {
public:
    std::string ClassName() const override { return "TcxTextEditProperties"; }
};

enum TcxCheckBoxState { cbsUnchecked = 0, cbsChecked = 1, cbsGrayed = 2 };

class TcxCheckBoxProperties : public TcxCustomEditProperties {
public:
    TcxCheckBoxProperties() { Alignment.SetHorz(taCenter); }
    std::string ClassName() const override { return "TcxCheckBoxProperties"; }
    Variant ValueChecked = true;
    Variant ValueUnchecked = false;
    std::string DisplayChecked = "True";
    std::string DisplayUnchecked = "False";
    std::string DisplayGrayed;

    TcxCheckBoxState State(const Variant& value) const;
    // The value the next toggle writes: ticked from unticked or grayed, unticked from ticked.
    Variant ToggledValue(const Variant& value) const;
    std::string DisplayText(const Variant& value, const std::string& fieldText) const override;
};

#endif  // TAVRO_CX_CXEDIT_H
