/*
 * TypInfo: run-time type information of the SOAP runtime. Every type a binding declares has
 * one constant TTypeInfo: schema types (built in, below), enumerations with their values in
 * ordinal order, dynamic arrays with their item type, remotable classes with their properties
 * (name, type, XML options, getter, setter, stored test) and invokable interfaces with their
 * identifier and operations. The registries and the XML writer read objects only through it.
 *
 * Property accessors are type-erased: a getter returns a TPropValue, a setter takes one. One
 * getter, setter and stored test per table of classes serve all their properties, each by its
 * entry; class and property entries hold offsets into their table's names and types rather than
 * addresses, so that a library that loads thousands of them relocates none (the pages a loader
 * relocates are each copied as it writes them).
 */
#ifndef TAVRO_SOAP_TYPINFO_H
#define TAVRO_SOAP_TYPINFO_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "soap/Invokable.h"
#include "soap/Remotable.h"

namespace soap {

struct TTypeInfo;

namespace detail {
[[noreturn]] void NoSuchProperty(const char* ClassName, int Index);
[[noreturn]] void NoSuchClass(int Row);
[[noreturn]] void NoSuchMethod(const char* InterfaceName, int Index);
}  // namespace detail

// XML options of a property or parameter.
inline constexpr int IS_OPTN = 0x0001;  // the element may be left out
inline constexpr int IS_UNBD = 0x0002;  // the element may repeat
inline constexpr int IS_NLBL = 0x0004;  // the element may be sent with the nil marker

enum class TTypeKind : std::uint8_t {
    tkInteger,  // 32-bit integer (and the byte items of a byte stream)
    tkInt64,
    tkFloat,  // double
    tkBoolean,
    tkString,   // UTF-8 text
    tkVariant,  // TAnyValue: any scalar
    tkEnumeration,
    tkDynArray,
    tkClass,  // a TRemotable descendant
    tkInterface,
};

// The value of an anyType field: unassigned, Boolean, integer, float or text.
using TAnyValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

// A property value, whatever its type. Enumerations travel as their ordinal (int32), objects
// as a non-owning pointer, arrays as one value per item.
struct TPropValue;
using TPropArray = std::vector<TPropValue>;
struct TPropValue : std::variant<std::monostate, std::int32_t, std::int64_t, double, bool, std::string, TAnyValue,
                                 TRemotable*, TPropArray> {
    using variant::variant;
};

// A property as its class's table holds it: offsets and indexes, no addresses, so that the
// tables of a library need no relocation when it loads. Read it through TPropInfo.
struct TPropEntry {
    std::uint32_t NameAt;     // its name (also the element name on the wire), in the table's Names
    std::uint16_t TypeAt;     // its type, in the table's Types
    std::uint8_t XMLOptions;  // IS_OPTN / IS_NLBL
    bool Required;            // always stored: a required element, its stored test never asked
};

// A class as its table holds it, without addresses either.
struct TClassEntry {
    std::uint32_t NameAt;     // its name, in the table's Names
    std::uint32_t PropAt;     // its first own property in the table's Props
    std::uint16_t PropCount;  // its own properties, in declaration order from PropAt
    std::uint16_t ParentAt;   // its parent in the table's Types; kNoParent for one derived from TRemotable
};
inline constexpr std::uint16_t kNoParent = 0xFFFF;

// The remotable classes of one table (a generated part of a binding, or a hand-made one): the
// entries of the classes and of their properties, the names and types the entries refer to, and
// the functions that serve the classes by their row in Classes and the properties by their entry
// in Props. A class's type
// information holds the table and the row, so that a library's thousands of classes add no
// address of their own to relocate as it loads, only the table's few.
struct TClassTable {
    const TClassEntry* Classes;
    const TPropEntry* Props;
    const char* Names;              // the texts the classes' and properties' NameAt point into
    const char* UnitName;           // the unit of its classes
    const TTypeInfo* const* Types;  // the types the properties' TypeAt and the classes' ParentAt index
    // The accessors serve the properties of all the table's classes, each by its entry in Props.
    TPropValue (*Get)(const TRemotable* Instance, int Prop);
    void (*Set)(TRemotable* Instance, int Prop, const TPropValue& Value);
    bool (*Stored)(const TRemotable* Instance, int Prop);  // nullptr when every property is required
    const std::type_info* (*CppType)(int Class);           // to find the type information of an object; may be nullptr
    TRemotable* (*Create)(int Class);                      // a new instance, owned by the caller; may be nullptr
};

// A class of a table: what TTypeInfo::ClassData() gives. It keeps what its entry says, so that
// reading a class's properties one after the other reads the entry once.
class TClassTypeData {
public:
    TClassTypeData(const TClassTable& Table, int Row)
        : FTable(&Table), FProps(Table.Props + Table.Classes[Row].PropAt), FRow(Row),
          FPropCount(Table.Classes[Row].PropCount), FParentAt(Table.Classes[Row].ParentAt) {}

    const TClassTable& Table() const { return *FTable; }
    int Row() const { return FRow; }
    // nullptr for a class derived from TRemotable directly.
    const TTypeInfo* Parent() const { return FParentAt == kNoParent ? nullptr : FTable->Types[FParentAt]; }
    std::size_t PropCount() const { return FPropCount; }
    // The entries of its own properties, whose names are in Table().Names.
    const TPropEntry* Props() const { return FProps; }
    const std::type_info* CppType() const { return FTable->CppType ? FTable->CppType(FRow) : nullptr; }
    // A new instance, owned by the caller; nullptr when the table makes none.
    TRemotable* Create() const { return FTable->Create ? FTable->Create(FRow) : nullptr; }

    friend bool operator==(const TClassTypeData&, const TClassTypeData&) = default;

private:
    const TClassTable* FTable;
    const TPropEntry* FProps;
    int FRow;
    std::uint16_t FPropCount;
    std::uint16_t FParentAt;
};

// An enumeration as its table holds it: where its name and its values' texts start in the
// table's Texts.
struct TEnumEntry {
    std::uint32_t NameAt;       // its own name
    std::uint32_t NamesAt;      // its identifiers
    std::uint32_t WireNamesAt;  // its values as they travel (the identifiers' texts when the same)
    std::uint32_t Count;
};

// The enumerations of one table (a binding's, or a hand-made one): their entries, and the texts
// of their names and values, each ended by a NUL, an enumeration's values one after the other in
// ordinal order. An enumeration's type information holds the table and its row: no address of
// its own.
struct TEnumTable {
    const TEnumEntry* Enums;
    const char* Texts;
    const char* UnitName;
};

// The texts of an enumeration's values, each ended by a NUL, one after the other in ordinal
// order: what TTypeInfo::EnumData() gives.
struct TEnumTypeData {
    const char* Names;      // identifiers
    const char* WireNames;  // the values as they travel
    int Count;
};

// A dynamic array as its table holds it.
struct TArrayEntry {
    std::uint32_t NameAt;  // its name, in the table's Names
    std::uint32_t ElAt;    // its item type, in the table's Types
};

// The dynamic arrays of one table: their entries and the names and item types they refer to.
struct TArrayTable {
    const TArrayEntry* Arrays;
    const char* Names;
    const char* UnitName;
    const TTypeInfo* const* Types;
};

// What TTypeInfo::ArrayData() gives.
struct TDynArrayTypeData {
    const TTypeInfo* ElType;
};

// One property of a class: its entry read with its table's names, types and accessors.
class TPropInfo {
public:
    // Index: its position among the class's own properties (ESOAPError past them).
    TPropInfo(const TClassTypeData& Class, std::size_t Index)
        : FTable(&Class.Table()), FEntry(Class.Props() + Index), FIndex(static_cast<int>(Index)) {
        if (Index >= Class.PropCount()) detail::NoSuchProperty("the class", FIndex);
    }

    const char* Name() const { return FTable->Names + FEntry->NameAt; }
    const TTypeInfo* PropType() const { return FTable->Types[FEntry->TypeAt]; }
    int XMLOptions() const { return FEntry->XMLOptions; }
    int Index() const { return FIndex; }  // position among the class's own properties
    // False for a required property: it is always stored.
    bool HasStoredTest() const { return !FEntry->Required && FTable->Stored != nullptr; }

    TPropValue GetValue(const TRemotable* Instance) const { return FTable->Get(Instance, Prop()); }
    void SetValue(TRemotable* Instance, const TPropValue& Value) const { FTable->Set(Instance, Prop(), Value); }
    bool IsStored(const TRemotable* Instance) const { return !HasStoredTest() || FTable->Stored(Instance, Prop()); }

    friend bool operator==(const TPropInfo&, const TPropInfo&) = default;

private:
    int Prop() const { return static_cast<int>(FEntry - FTable->Props); }  // its entry in the table
    const TClassTable* FTable;
    const TPropEntry* FEntry;
    int FIndex;
};

// An interface's operations and their parameters as its data holds them: offsets into its names
// and indexes into its types, no addresses. Read them through TIntfMethodInfo.
struct TIntfParamEntry {
    std::uint32_t NameAt;  // in the interface's Names
    std::uint32_t TypeAt;  // in the interface's Types
};
struct TIntfMethodEntry {
    std::uint32_t NameAt;      // in the interface's Names
    std::uint32_t ParamAt;     // its first parameter in the interface's Params
    std::uint16_t ParamCount;  // its parameters, from ParamAt
    std::uint16_t ResultAt;    // in the interface's Types; kNoResult for none
};
inline constexpr std::uint16_t kNoResult = 0xFFFF;

// An invokable interface: its name and unit, its parent and identifier, its operations in
// declaration order, and the names and types their entries refer to.
struct TInterfaceTypeData {
    const char* Name;
    const char* UnitName;
    const TTypeInfo* Parent;  // IInvokable's, or nullptr for IInvokable itself
    TGUID Guid;
    const TIntfMethodEntry* Methods;
    std::size_t MethodCount;
    const TIntfParamEntry* Params;
    const char* Names;
    const TTypeInfo* const* Types;
};

// A parameter of an operation: its entry read with its interface's names and types.
class TIntfParamInfo {
public:
    TIntfParamInfo(const TInterfaceTypeData& Intf, const TIntfParamEntry& Entry) : FIntf(&Intf), FEntry(&Entry) {}
    const char* Name() const { return FIntf->Names + FEntry->NameAt; }
    const TTypeInfo* ParamType() const { return FIntf->Types[FEntry->TypeAt]; }

private:
    const TInterfaceTypeData* FIntf;
    const TIntfParamEntry* FEntry;
};

// An operation of an interface: its entry read with its interface's names and types.
class TIntfMethodInfo {
public:
    // Index: its place among the interface's operations (ESOAPError past them).
    TIntfMethodInfo(const TInterfaceTypeData& Intf, std::size_t Index) : FIntf(&Intf), FEntry(Intf.Methods + Index) {
        if (Index >= Intf.MethodCount) detail::NoSuchMethod(Intf.Name, static_cast<int>(Index));
    }
    const char* Name() const { return FIntf->Names + FEntry->NameAt; }
    std::size_t Index() const { return static_cast<std::size_t>(FEntry - FIntf->Methods); }
    std::size_t ParamCount() const { return FEntry->ParamCount; }
    TIntfParamInfo Param(std::size_t K) const { return {*FIntf, FIntf->Params[FEntry->ParamAt + K]}; }
    // nullptr for an operation without a result.
    const TTypeInfo* ResultType() const {
        return FEntry->ResultAt == kNoResult ? nullptr : FIntf->Types[FEntry->ResultAt];
    }

    friend bool operator==(const TIntfMethodInfo&, const TIntfMethodInfo&) = default;

private:
    const TInterfaceTypeData* FIntf;
    const TIntfMethodEntry* FEntry;
};

struct TTypeTables;
// Marks the type information of a unit's array (TTypeBlock).
struct TInBlock {};
inline constexpr TInBlock kInBlock{};

// The type information of one type: its kind, and the table and row (or the data) that hold its
// name, its unit and what its kind says of it. Sixteen bytes. One on its own holds the address
// of its table or data; one of a unit's array (TTypeBlock) holds none, only its place there, and
// finds the unit's tables at the head of the array: the thousands a library holds are then not
// relocated as it loads.
struct TTypeInfo {
    // A type without data of its kind (the schema's scalar types, of no unit).
    constexpr TTypeInfo(TTypeKind Kind, const char* Name) : Kind(Kind), FName(Name) {
        if (Kind == TTypeKind::tkEnumeration || Kind == TTypeKind::tkDynArray || Kind == TTypeKind::tkClass ||
            Kind == TTypeKind::tkInterface)
            throw ESOAPError("the type information of an enumeration, array, class or interface needs its data");
    }
    // An enumeration: row Row of its table.
    constexpr TTypeInfo(const TEnumTable* Table, int Row)
        : Kind(TTypeKind::tkEnumeration), FRow(static_cast<std::uint32_t>(Row)), FEnum(Table) {}
    // A dynamic array: row Row of its table.
    constexpr TTypeInfo(const TArrayTable* Table, int Row)
        : Kind(TTypeKind::tkDynArray), FRow(static_cast<std::uint32_t>(Row)), FArray(Table) {}
    // A remotable class: row Row of its table.
    constexpr TTypeInfo(const TClassTable* Table, int Row)
        : Kind(TTypeKind::tkClass), FRow(static_cast<std::uint32_t>(Row)), FClass(Table) {}
    constexpr TTypeInfo(const TInterfaceTypeData* Data) : Kind(TTypeKind::tkInterface), FIntf(Data) {}
    // The type information at place Index of a unit's array: an enumeration, array or class in
    // row Row of the unit's table of its kind (its class table Table), or the unit's interface.
    constexpr TTypeInfo(TInBlock, TTypeKind Kind, int Table, int Row, int Index)
        : Kind(Kind), FInBlock(true), FTable(static_cast<std::uint16_t>(Table)), FRow(static_cast<std::uint32_t>(Row)),
          FIndex(static_cast<std::uint32_t>(Index)) {
        if (Kind != TTypeKind::tkEnumeration && Kind != TTypeKind::tkDynArray && Kind != TTypeKind::tkClass &&
            Kind != TTypeKind::tkInterface)
            throw ESOAPError("the type information of a unit's array is of an enumeration, array, class or interface");
    }

    TTypeKind Kind;

private:
    bool FInBlock = false;     // one of a unit's array
    std::uint16_t FTable = 0;  // there, a class's table among the unit's
    std::uint32_t FRow = 0;    // a class's, enumeration's or array's row in its table

public:
    const char* Name() const;      // the type's name in its unit
    const char* UnitName() const;  // "" for the built-in scalar types

    // The data of the type's kind; null for a type of another kind.
    std::optional<TEnumTypeData> EnumData() const {
        const TEnumTable* Table = Kind == TTypeKind::tkEnumeration ? EnumTable() : nullptr;
        if (Table == nullptr) return std::nullopt;
        const TEnumEntry& E = Table->Enums[FRow];
        return TEnumTypeData{Table->Texts + E.NamesAt, Table->Texts + E.WireNamesAt, static_cast<int>(E.Count)};
    }
    std::optional<TDynArrayTypeData> ArrayData() const {
        const TArrayTable* Table = Kind == TTypeKind::tkDynArray ? ArrayTable() : nullptr;
        if (Table == nullptr) return std::nullopt;
        return TDynArrayTypeData{Table->Types[Table->Arrays[FRow].ElAt]};
    }
    std::optional<TClassTypeData> ClassData() const {
        const TClassTable* Table = Kind == TTypeKind::tkClass ? ClassTable() : nullptr;
        if (Table == nullptr) return std::nullopt;
        return TClassTypeData(*Table, static_cast<int>(FRow));
    }
    const TInterfaceTypeData* IntfData() const { return Kind == TTypeKind::tkInterface ? IntfTable() : nullptr; }

private:
    // The table of its kind (when Kind says it has one).
    const TTypeTables& Tables() const;
    const TEnumTable* EnumTable() const;
    const TArrayTable* ArrayTable() const;
    const TClassTable* ClassTable() const;
    const TInterfaceTypeData* IntfTable() const;

    // One of them, as Kind says; the place in the unit's array for one of an array.
    union {
        const char* FName;  // a scalar type's name
        const TEnumTable* FEnum;
        const TArrayTable* FArray;
        const TClassTable* FClass;
        const TInterfaceTypeData* FIntf;
        std::uint32_t FIndex;
    };
};
static_assert(sizeof(TTypeInfo) <= 16);

// The tables of a unit's types, which the type information of its array refers to.
struct TTypeTables {
    const TEnumTable* Enums;            // may be nullptr where the unit has none
    const TArrayTable* Arrays;          // the same
    const TClassTable* const* Classes;  // by a class's Table
    const TInterfaceTypeData* Intf;
};

// The type information of every type of a unit, after the unit's tables: the one address of it.
template <std::size_t N>
struct TTypeBlock {
    const TTypeTables* Tables;
    TTypeInfo Types[N];
};
namespace detail {
// Where the array starts in a block: after the address of the tables, aligned as its items.
inline constexpr std::size_t kBlockTypesAt =
    (sizeof(const TTypeTables*) + alignof(TTypeInfo) - 1) / alignof(TTypeInfo) * alignof(TTypeInfo);
}  // namespace detail

inline const TTypeTables& TTypeInfo::Tables() const {
    const char* Block = reinterpret_cast<const char*>(this - FIndex) - detail::kBlockTypesAt;
    return **reinterpret_cast<const TTypeTables* const*>(Block);
}
inline const TEnumTable* TTypeInfo::EnumTable() const { return FInBlock ? Tables().Enums : FEnum; }
inline const TArrayTable* TTypeInfo::ArrayTable() const { return FInBlock ? Tables().Arrays : FArray; }
inline const TClassTable* TTypeInfo::ClassTable() const { return FInBlock ? Tables().Classes[FTable] : FClass; }
inline const TInterfaceTypeData* TTypeInfo::IntfTable() const { return FInBlock ? Tables().Intf : FIntf; }

// The built-in types.
extern const TTypeInfo TypeInfo_Integer;  // xs:int
extern const TTypeInfo TypeInfo_Int64;    // xs:long
extern const TTypeInfo TypeInfo_Double;   // xs:double
extern const TTypeInfo TypeInfo_Boolean;  // xs:boolean
extern const TTypeInfo TypeInfo_String;   // xs:string
extern const TTypeInfo TypeInfo_Variant;  // xs:anyType
extern const TTypeInfo TypeInfo_Byte;     // item of a byte stream
extern const TTypeInfo TypeInfo_TXSDecimal;
extern const TTypeInfo TypeInfo_TXSDateTime;
extern const TTypeInfo TypeInfo_IInvokable;

// "Unit.Name", or the bare name of a built-in type.
std::string QualifiedName(const TTypeInfo& Info);
// The properties of a class and of its ancestors, ancestors' first.
std::vector<TPropInfo> GetPropList(const TTypeInfo& ClassInfo);
// Empty when the class has no property of that name.
std::optional<TPropInfo> GetPropInfo(const TTypeInfo& ClassInfo, std::string_view Name);
// The wire text of an enumeration value; ESOAPError when the ordinal is out of range.
std::string GetEnumWireName(const TTypeInfo& EnumInfo, int Ordinal);
// The ordinal of a wire text; ESOAPError when the enumeration has no such value.
int GetEnumValue(const TTypeInfo& EnumInfo, std::string_view WireName);
// True when Derived is Base or descends from it.
bool InheritsFrom(const TTypeInfo& Derived, const TTypeInfo& Base);
// True when Name is the NUL-ended Text, read no further than their first difference (the tables'
// names are compared by the thousand as a library registers its bindings).
bool SameName(std::string_view Name, const char* Text);
// A method of an interface; empty when it has none of that name.
std::optional<TIntfMethodInfo> GetMethodInfo(const TTypeInfo& IntfInfo, std::string_view Name);

// ---- conversions between typed values and TPropValue ---------------------------------------
// The scalar conversions are out of line: generated tables hold thousands of accessors, and
// each should stay a call or two.

TPropValue ToPropValue(std::int32_t Value);
TPropValue ToPropValue(std::int64_t Value);
TPropValue ToPropValue(double Value);
TPropValue ToPropValue(bool Value);
TPropValue ToPropValue(const std::string& Value);
TPropValue ToPropValue(const TAnyValue& Value);
TPropValue ToPropValue(TRemotable* Value);
TPropValue ToPropValue(std::uint8_t Value);

template <class E>
requires std::is_enum_v<E> TPropValue ToPropValue(E Value) { return ToPropValue(static_cast<std::int32_t>(Value)); }

template <class T>
TPropValue ToPropValue(const std::vector<T>& Items) {
    TPropArray Values;
    Values.reserve(Items.size());
    for (const auto& Item : Items) Values.push_back(ToPropValue(Item));
    return TPropValue(std::in_place_type<TPropArray>, std::move(Values));
}

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class>
inline constexpr bool AlwaysFalse = false;
[[noreturn]] void WrongValueType(const char* Expected);
std::int32_t AsInt32(const TPropValue& Value);
std::int64_t AsInt64(const TPropValue& Value);
double AsDouble(const TPropValue& Value);
bool AsBool(const TPropValue& Value);
const std::string& AsString(const TPropValue& Value);
const TAnyValue& AsAny(const TPropValue& Value);
TRemotable* AsObject(const TPropValue& Value);
std::uint8_t AsByte(const TPropValue& Value);
const TPropArray& AsArray(const TPropValue& Value);

}  // namespace detail

template <class T>
T FromPropValue(const TPropValue& Value) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(detail::AsInt32(Value));
    } else if constexpr (std::is_pointer_v<T>) {
        static_assert(std::is_base_of_v<TRemotable, std::remove_pointer_t<T>>);
        TRemotable* Object = detail::AsObject(Value);
        if (Object == nullptr) return nullptr;
        if (auto* Typed = dynamic_cast<T>(Object)) return Typed;
        detail::WrongValueType("an object of the property's class");
    } else if constexpr (detail::IsVector<T>::value) {
        const TPropArray& Items = detail::AsArray(Value);
        T Result;
        Result.reserve(Items.size());
        for (const auto& Item : Items) Result.push_back(FromPropValue<typename T::value_type>(Item));
        return Result;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return detail::AsInt32(Value);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return detail::AsInt64(Value);
    } else if constexpr (std::is_same_v<T, double>) {
        return detail::AsDouble(Value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return detail::AsBool(Value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return detail::AsString(Value);
    } else if constexpr (std::is_same_v<T, TAnyValue>) {
        return detail::AsAny(Value);
    } else if constexpr (std::is_same_v<T, std::uint8_t>) {
        return detail::AsByte(Value);
    } else {
        static_assert(detail::AlwaysFalse<T>, "type not supported by the SOAP runtime");
    }
}

}  // namespace soap

#endif  // TAVRO_SOAP_TYPINFO_H
