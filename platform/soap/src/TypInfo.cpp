/*
 * TypInfo: the built-in type information, lookups over type information, interface
 * identifiers.
 */
#include "soap/TypInfo.h"
#include "soap/XSBuiltIns.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace soap {

namespace {

// The schema's object types: classes without properties.
constexpr char BuiltInClassNames[] = "TXSDecimal\0TXSDateTime";
// The offsets 0 and 11 match where the two names start in BuiltInClassNames: "TXSDecimal" has 10
// characters plus its terminator, so "TXSDateTime" begins at 11. Row 0 is TXSDecimal and row 1 is
// TXSDateTime, the same order that BuiltInCppType and CreateBuiltIn use.
constinit const TClassEntry BuiltInClasses[] = {{0, 0, 0, kNoParent}, {11, 0, 0, kNoParent}};
// Maps a row of BuiltInClasses to its C++ type. Any other row gives nullptr rather than throwing.
const std::type_info* BuiltInCppType(int Row) {
    return Row == 0 ? &typeid(TXSDecimal) : Row == 1 ? &typeid(TXSDateTime) : nullptr;
}
// Any row other than 0 or 1 reaches NoSuchClass, which always throws, so control never falls off
// the end of the function.
TRemotable* CreateBuiltIn(int Row) {
    if (Row == 0) return new TXSDecimal();
    if (Row == 1) return new TXSDateTime();
    detail::NoSuchClass(Row);
}
// The unit name "XSBuiltIns" is what UnitName returns for the two built-in classes, so
// QualifiedName gives for example "XSBuiltIns.TXSDecimal".
constinit const TClassTable BuiltInClassTable{BuiltInClasses,  nullptr,       BuiltInClassNames, "XSBuiltIns",
                                              nullptr,         nullptr,       nullptr,           nullptr,
                                              &BuiltInCppType, &CreateBuiltIn};
constinit const TInterfaceTypeData InvokableData{"IInvokable", "Invokable", nullptr, TGUID{}, nullptr, 0,
                                                 nullptr,      nullptr,     nullptr};

}  // namespace

// Simple kinds keep their schema name directly. For them Name returns FName and UnitName returns
// "", so QualifiedName(TypeInfo_Integer) is just "int".
constinit const TTypeInfo TypeInfo_Integer{TTypeKind::tkInteger, "int"};
constinit const TTypeInfo TypeInfo_Int64{TTypeKind::tkInt64, "long"};
constinit const TTypeInfo TypeInfo_Double{TTypeKind::tkFloat, "double"};
constinit const TTypeInfo TypeInfo_Boolean{TTypeKind::tkBoolean, "boolean"};
constinit const TTypeInfo TypeInfo_String{TTypeKind::tkString, "string"};
constinit const TTypeInfo TypeInfo_Variant{TTypeKind::tkVariant, "anyType"};
// This shares tkInteger with TypeInfo_Integer. Byte values travel as int32 (see
// ToPropValue(std::uint8_t)), and AsByte adds the range check.
constinit const TTypeInfo TypeInfo_Byte{TTypeKind::tkInteger, "unsignedByte"};
// Table-backed type info holds only a table and a row. Its name is resolved through the table on
// each call to Name.
constinit const TTypeInfo TypeInfo_TXSDecimal{&BuiltInClassTable, 0};
constinit const TTypeInfo TypeInfo_TXSDateTime{&BuiltInClassTable, 1};
constinit const TTypeInfo TypeInfo_IInvokable{&InvokableData};

// For table-backed kinds the name is the table's text block plus the row's NameAt offset. For
// TypeInfo_TXSDateTime that is row 1, so BuiltInClassNames + 11, which reads "TXSDateTime".
const char* TTypeInfo::Name() const {
    switch (Kind) {
        case TTypeKind::tkEnumeration: return EnumTable()->Texts + EnumTable()->Enums[FRow].NameAt;
        case TTypeKind::tkDynArray: return ArrayTable()->Names + ArrayTable()->Arrays[FRow].NameAt;
        case TTypeKind::tkClass: return ClassTable()->Names + ClassTable()->Classes[FRow].NameAt;
        case TTypeKind::tkInterface: return IntfTable()->Name;
        default: return FName;
    }
}

// Simple kinds give "" instead of nullptr, and QualifiedName treats either as no unit.
const char* TTypeInfo::UnitName() const {
    switch (Kind) {
        case TTypeKind::tkEnumeration: return EnumTable()->UnitName;
        case TTypeKind::tkDynArray: return ArrayTable()->UnitName;
        case TTypeKind::tkClass: return ClassTable()->UnitName;
        case TTypeKind::tkInterface: return IntfTable()->UnitName;
        default: return "";
    }
}

TPropValue ToPropValue(std::int32_t Value) { return TPropValue(std::in_place_type<std::int32_t>, Value); }
TPropValue ToPropValue(std::int64_t Value) { return TPropValue(std::in_place_type<std::int64_t>, Value); }
TPropValue ToPropValue(double Value) { return TPropValue(std::in_place_type<double>, Value); }
TPropValue ToPropValue(bool Value) { return TPropValue(std::in_place_type<bool>, Value); }
TPropValue ToPropValue(const std::string& Value) { return TPropValue(std::in_place_type<std::string>, Value); }
TPropValue ToPropValue(const TAnyValue& Value) { return TPropValue(std::in_place_type<TAnyValue>, Value); }
TPropValue ToPropValue(TRemotable* Value) { return TPropValue(std::in_place_type<TRemotable*>, Value); }
// A byte is stored as an int32 alternative, so AsInt32 also accepts it. AsByte reads the same
// alternative and then checks the 0..255 range.
TPropValue ToPropValue(std::uint8_t Value) {
    return TPropValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(Value));
}

namespace detail {

// Each NoSuch… and WrongValueType helper always throws ESOAPError, so callers may treat a call to
// one as the end of their path.
void NoSuchProperty(const char* ClassName, int Index) {
    throw ESOAPError(std::string(ClassName) + " has no property " + std::to_string(Index));
}

void NoSuchClass(int Row) { throw ESOAPError("no class in row " + std::to_string(Row) + " of its table"); }

void NoSuchMethod(const char* InterfaceName, int Index) {
    throw ESOAPError(std::string(InterfaceName) + " has no method " + std::to_string(Index));
}

void WrongValueType(const char* Expected) {
    throw ESOAPError(std::string("property value of the wrong type: expected ") + Expected);
}

namespace {
// Returns a reference into Value itself, so it is valid only while that TPropValue lives and holds
// the same alternative.
template <class T>
const T& As(const TPropValue& Value, const char* Expected) {
    // Only an exact alternative match counts; for example, an int32 is not widened for
    // As<std::int64_t>.
    if (auto* P = std::get_if<T>(&Value)) return *P;
    WrongValueType(Expected);
}
}  // namespace

std::int32_t AsInt32(const TPropValue& Value) { return As<std::int32_t>(Value, "an integer"); }
std::int64_t AsInt64(const TPropValue& Value) { return As<std::int64_t>(Value, "a 64-bit integer"); }
double AsDouble(const TPropValue& Value) { return As<double>(Value, "a float"); }
bool AsBool(const TPropValue& Value) { return As<bool>(Value, "a Boolean"); }
const std::string& AsString(const TPropValue& Value) { return As<std::string>(Value, "a text"); }
const TAnyValue& AsAny(const TPropValue& Value) { return As<TAnyValue>(Value, "an anyType value"); }
TRemotable* AsObject(const TPropValue& Value) { return As<TRemotable*>(Value, "an object"); }
const TPropArray& AsArray(const TPropValue& Value) { return As<TPropArray>(Value, "an array"); }
std::uint8_t AsByte(const TPropValue& Value) {
    std::int32_t V = As<std::int32_t>(Value, "a byte");
    // Out-of-range values are reported as the wrong type. 300 and -1 both throw, while 255 gives
    // 255.
    if (V < 0 || V > 255) WrongValueType("a byte");
    return static_cast<std::uint8_t>(V);
}

}  // namespace detail

std::string QualifiedName(const TTypeInfo& Info) {
    const char* Unit = Info.UnitName();
    // A null or empty unit gives the bare name, as for the simple kinds. Otherwise the result is
    // "Unit.Name".
    if (Unit == nullptr || *Unit == '\0') return Info.Name();
    return std::string(Unit) + "." + Info.Name();
}

std::vector<TPropInfo> GetPropList(const TTypeInfo& ClassInfo) {
    if (ClassInfo.Kind != TTypeKind::tkClass || !ClassInfo.ClassData())
        throw ESOAPError(QualifiedName(ClassInfo) + " is not a class");
    std::vector<TClassTypeData> Chain;
    // Walks from the class up its parent links to the root, copying each class's data.
    // Chain.back() is the class just pushed, so its Parent() is the next step.
    for (const TTypeInfo* C = &ClassInfo; C != nullptr; C = Chain.back().Parent()) Chain.push_back(*C->ClassData());
    std::vector<TPropInfo> Props;
    // Iterating in reverse puts the root first, so ancestors' properties come before a
    // descendant's. With the chain [Derived, Base], Base's properties come first, then Derived's,
    // each in its own order.
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
        for (std::size_t K = 0; K < It->PropCount(); ++K) Props.emplace_back(*It, K);
    return Props;
}

std::optional<TPropInfo> GetPropInfo(const TTypeInfo& ClassInfo, std::string_view Name) {
    if (ClassInfo.Kind != TTypeKind::tkClass || !ClassInfo.ClassData())
        throw ESOAPError(QualifiedName(ClassInfo) + " is not a class");
    // The first in the order of GetPropList (the ancestors' first), without making the list.
    const TClassTypeData Class = *ClassInfo.ClassData();
    // Recursing into the parent before scanning this class makes an ancestor's property win over a
    // descendant's property of the same name. This keeps the result equal to the first match in
    // GetPropList.
    if (const TTypeInfo* Parent = Class.Parent())
        if (auto P = GetPropInfo(*Parent, Name)) return P;
    for (std::size_t K = 0; K < Class.PropCount(); ++K)
        if (TPropInfo P(Class, K); SameName(Name, P.Name())) return P;
    return std::nullopt;
}

std::string GetEnumWireName(const TTypeInfo& EnumInfo, int Ordinal) {
    if (EnumInfo.Kind != TTypeKind::tkEnumeration) throw ESOAPError(QualifiedName(EnumInfo) + " is not an enumeration");
    const TEnumTypeData Enum = *EnumInfo.EnumData();
    if (Ordinal < 0 || Ordinal >= Enum.Count)
        throw ESOAPError("ordinal " + std::to_string(Ordinal) + " out of range of " + QualifiedName(EnumInfo));
    // Wire names are stored back to back, each ending in '\0'. Ordinal 2 skips two strings and
    // returns the third. The range check above keeps the walk inside Count strings.
    const char* Text = Enum.WireNames;
    for (int K = 0; K < Ordinal; ++K) Text += std::strlen(Text) + 1;
    return Text;
}

int GetEnumValue(const TTypeInfo& EnumInfo, std::string_view WireName) {
    if (EnumInfo.Kind != TTypeKind::tkEnumeration) throw ESOAPError(QualifiedName(EnumInfo) + " is not an enumeration");
    const TEnumTypeData Enum = *EnumInfo.EnumData();
    const char* Text = Enum.WireNames;
    // A linear scan with exact, case-sensitive comparison. Unlike GetPropInfo, a miss throws
    // instead of returning nullopt.
    for (int K = 0; K < Enum.Count; ++K, Text += std::strlen(Text) + 1)
        if (WireName == Text) return K;
    throw ESOAPError("\"" + std::string(WireName) + "\" is no value of " + QualifiedName(EnumInfo));
}

// Compares TTypeInfo addresses, so identity is by object, not by name. A type counts as inheriting
// from itself.
bool InheritsFrom(const TTypeInfo& Derived, const TTypeInfo& Base) {
    for (const TTypeInfo* C = &Derived; C != nullptr;) {
        if (C == &Base) return true;
        // Only classes and interfaces with data have parents to follow. Any other kind ends the
        // walk with false.
        if (C->Kind == TTypeKind::tkClass && C->ClassData()) C = C->ClassData()->Parent();
        else if (C->Kind == TTypeKind::tkInterface && C->IntfData()) C = C->IntfData()->Parent;
        else break;
    }
    return false;
}

// Name may contain '\0' but Text cannot, so an embedded '\0' never matches. The final check
// rejects prefixes: "Foo" against "Foobar" is false.
bool SameName(std::string_view Name, const char* Text) {
    for (char C : Name) {
        if (C == '\0' || *Text != C) return false;
        ++Text;
    }
    return *Text == '\0';
}

std::optional<TIntfMethodInfo> GetMethodInfo(const TTypeInfo& IntfInfo, std::string_view Name) {
    const TInterfaceTypeData* Intf = IntfInfo.IntfData();
    // Any type info without interface data is rejected here, whatever its Kind.
    if (Intf == nullptr) throw ESOAPError(QualifiedName(IntfInfo) + " is not an interface");
    for (std::size_t K = 0; K < Intf->MethodCount; ++K)
        if (SameName(Name, Intf->Names + Intf->Methods[K].NameAt)) return TIntfMethodInfo(*Intf, K);
    return std::nullopt;
}

// ---- TGUID ---------------------------------------------------------------------------------

std::string TGUID::ToString() const {
    // The formatted text is 38 characters, so 40 leaves room for the terminator.
    char Buffer[40];
    // Hex digits are uppercase. Each D4 byte prints as two digits, with the first two bytes before
    // the last dash and the other six after it.
    std::snprintf(Buffer, sizeof Buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(D1), static_cast<unsigned>(D2), static_cast<unsigned>(D3), D4[0], D4[1], D4[2],
                  D4[3], D4[4], D4[5], D4[6], D4[7]);
    return Buffer;
}

TGUID TGUID::FromString(std::string_view Text) {
    // Positions of the hex digits in "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
    auto Bad = [&] { return ESOAPError("not an interface identifier: \"" + std::string(Text) + "\""); };
    // Length and dash positions are checked first, so every Hex call below reads only inside Text.
    if (Text.size() != 38 || Text.front() != '{' || Text.back() != '}' || Text[9] != '-' || Text[14] != '-' ||
        Text[19] != '-' || Text[24] != '-')
        throw Bad();
    auto Hex = [&](std::size_t Pos, std::size_t Count) {
        std::uint32_t Value = 0;
        const char* Last = Text.data() + Pos + Count;
        // from_chars in base 16 accepts either case but no sign or "0x" prefix. An input like
        // "12G4" stops early, and End != Last rejects it.
        const auto [End, Error] = std::from_chars(Text.data() + Pos, Last, Value, 16);
        if (Error != std::errc() || End != Last) throw Bad();
        return Value;
    };
    TGUID G;
    G.D1 = Hex(1, 8);
    G.D2 = static_cast<std::uint16_t>(Hex(10, 4));
    G.D3 = static_cast<std::uint16_t>(Hex(15, 4));
    G.D4[0] = static_cast<std::uint8_t>(Hex(20, 2));
    G.D4[1] = static_cast<std::uint8_t>(Hex(22, 2));
    // The last twelve digits start at position 25, giving byte pairs at 25, 27, … 35.
    for (int K = 0; K < 6; ++K) G.D4[2 + K] = static_cast<std::uint8_t>(Hex(25 + 2 * K, 2));
    return G;
}

}  // namespace soap
