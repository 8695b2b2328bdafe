/*
** cxEdit.cpp: the column properties: display texts and the check box's states.
*/
#include "cx/cxEdit.h"

std::string TcxCustomEditProperties::DisplayText(const Variant&, const std::string& fieldText) const {
    return fieldText;
}

namespace {

// Values compare as their texts, so a check box of "1"/"0" matches a number field.
bool SameValue(const Variant& a, const Variant& b) {
    if (a.IsNull() || a.IsEmpty() || b.IsNull() || b.IsEmpty())
        return (a.IsNull() || a.IsEmpty()) == (b.IsNull() || b.IsEmpty());
    if (a.IsNumeric() && b.IsNumeric()) return a.AsFloat() == b.AsFloat();
    return a.AsString() == b.AsString();
}

}  // namespace

TcxCheckBoxState TcxCheckBoxProperties::State(const Variant& value) const {
    if (SameValue(value, ValueChecked)) return cbsChecked;
    if (SameValue(value, ValueUnchecked)) return cbsUnchecked;
    return cbsGrayed;
}

Variant TcxCheckBoxProperties::ToggledValue(const Variant& value) const {
    return State(value) == cbsChecked ? ValueUnchecked : ValueChecked;
}

std::string TcxCheckBoxProperties::DisplayText(const Variant& value, const std::string&) const {
    switch (State(value)) {
        case cbsChecked: return DisplayChecked;
        case cbsUnchecked: return DisplayUnchecked;
        default: return DisplayGrayed;
    }
}
