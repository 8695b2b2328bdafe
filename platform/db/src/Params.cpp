/*
** Params: the named parameters of a statement and the list that holds them.
**
** ParseSQL finds the names the way the engine does, on the same scanner (rtl/SqlScanner.h):
** outside text literals, quoted names and comments, in order of first occurrence, one per
** distinct name without regard to case.
*/
#include "db/DB.h"

#include <utility>

#include "ValueConvert.h"
#include "rtl/SqlScanner.h"
#include "rtl/SysUtils.h"

namespace {

TFieldType TypeOfValue(const Variant& value) {
    if (VarIsArray(value)) return ftBlob;
    switch (VarType(value) & varTypeMask) {
        case varString: return ftString;
        case varSmallint:
        case varShortInt:
        case varByte:
        case varWord:
        case varInteger: return ftInteger;
        case varLongWord:
        case varInt64: return ftLargeint;
        case varSingle:
        case varDouble:
        case varCurrency: return ftFloat;
        case varDate: return ftDateTime;
        case varBoolean: return ftBoolean;
        default: return ftUnknown;
    }
}

}  // namespace

// ---- TParam -----------------------------------------------------------------------------------

void TParam::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TParam*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    FName = other->FName;
    FDataType = other->FDataType;
    FValue = other->FValue;
    FBound = other->FBound;
}

void TParam::SetDataType(TFieldType value) {
    FValue = ConvertToFieldType(FValue, value);
    FDataType = value;
}

void TParam::SetValue(const Variant& value) {
    if (FDataType == ftUnknown) FDataType = TypeOfValue(value);
    FValue = ConvertToFieldType(value, FDataType);
    FBound = true;
}

double TParam::AsFloat() const { return IsNull() ? 0.0 : FValue.AsFloat(); }
int TParam::AsInteger() const { return IsNull() ? 0 : FValue.AsInteger(); }
std::int64_t TParam::AsLargeInt() const { return IsNull() ? 0 : FValue.AsInt64(); }
TDateTime TParam::AsDateTime() const { return IsNull() ? TDateTime(0.0) : FValue.AsDateTime(); }

void TParam::SetTyped(TFieldType type, Variant value) {
    FDataType = type;
    FValue = std::move(value);
    FBound = true;
}

void TParam::SetAsFloat(double value) { SetTyped(ftFloat, Variant(value)); }
void TParam::SetAsInteger(int value) { SetTyped(ftInteger, Variant(value)); }
void TParam::SetAsLargeInt(std::int64_t value) { SetTyped(ftLargeint, Variant(static_cast<long long>(value))); }
void TParam::SetAsString(const std::string& value) { SetTyped(ftString, Variant(value)); }
void TParam::SetAsDate(TDateTime value) { SetTyped(ftDate, Variant(value)); }
void TParam::SetAsDateTime(TDateTime value) { SetTyped(ftDateTime, Variant(value)); }
void TParam::SetAsBlob(const TBytes& value) { SetTyped(ftBlob, Variant(value)); }

void TParam::Clear() {
    FValue = Variant::Null();
    FBound = true;
}

// ---- TParams ----------------------------------------------------------------------------------

TParams::~TParams() = default;

void TParams::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TParams*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this) return;
    std::vector<std::unique_ptr<TParam>> items;
    for (const auto& p : other->FItems) {
        auto copy = std::make_unique<TParam>();
        copy->Assign(*p);
        items.push_back(std::move(copy));
    }
    FItems = std::move(items);
}

void TParams::AssignValues(const TParams& source) {
    for (const auto& p : source.FItems) {
        TParam* mine = FindParam(p->Name());
        if (!mine || mine == p.get()) continue;
        std::string name = mine->Name();  // keep this list's spelling of the name
        mine->Assign(*p);
        mine->SetName(name);
    }
}

TParam* TParams::Items(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return FItems[static_cast<std::size_t>(index)].get();
}

TParam* TParams::FindParam(const std::string& name) const {
    for (const auto& p : FItems)
        if (AnsiSameText(p->Name(), name)) return p.get();
    return nullptr;
}

TParam* TParams::ParamByName(const std::string& name) const {
    TParam* p = FindParam(name);
    if (!p) throw EDatabaseError("Parameter '" + name + "' not found");
    return p;
}

TParam* TParams::CreateParam(TFieldType type, const std::string& name) {
    auto p = std::make_unique<TParam>(name);
    p->SetDataType(type);
    FItems.push_back(std::move(p));
    return FItems.back().get();
}

std::vector<std::string> TParams::ParseSQL(const std::string& sql) {
    std::vector<std::string> names;
    auto add = [&names](std::string name) {
        for (const auto& n : names)
            if (AnsiSameText(n, name)) return;
        names.push_back(std::move(name));
    };
    const std::size_t n = sql.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || ((c == '-' || c == '/') && i + 1 < n && sql[i + 1] == (c == '-' ? '-' : '*'))) {
            i = SqlSegmentAt(sql, i).End;  // a literal, a quoted name or a comment: no parameters inside
        } else if (c == ':') {
            if (i + 1 < n && sql[i + 1] == ':') {  // "::" is no parameter
                i += 2;
                continue;
            }
            std::size_t j = i + 1;
            if (j < n && sql[j] == '"') {  // :"quoted name"
                const TSqlSegment name = SqlSegmentAt(sql, j);
                if (name.Closed && name.End > j + 2) add(sql.substr(j + 1, name.End - j - 2));
                i = name.End;
                continue;
            }
            while (j < n && IsSqlNameChar(static_cast<unsigned char>(sql[j]))) ++j;
            if (j > i + 1) add(sql.substr(i + 1, j - i - 1));
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}
