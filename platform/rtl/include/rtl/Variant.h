/*
** rtl/Variant.h: the VCL's Variant.
**
** A Variant holds nothing (Unassigned), Null, a Boolean, a 32- or 64-bit integer, a double, a
** UTF-8 text, a TDateTime, a byte array (blobs) or an array of Variants with bounds in one or
** more dimensions (VarArrayCreate). Copies are deep, as the VCL's.
**
** Conversions follow the VCL: Null reads as the empty text (AsString), a double as FloatToStr's
** text with the decimal separator (5, 2024, 3,5), numeric text as a number with the decimal
** separator, True as -1 and False as 0. Anything else raises EVariantTypeCastError
** "Could not convert variant of type (String) into type (Double)".
**
** Equality: numbers (integers, doubles and date-times) compare by value across types, so the
** integer 0 equals the double 0.0; Null equals Null only; Unassigned equals Unassigned only;
** texts compare exactly; a text and a number are equal when the text reads as that number.
*/
#ifndef TAVRO_RTL_VARIANT_H
#define TAVRO_RTL_VARIANT_H

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "rtl/DateTime.h"

// The VCL's type codes.
using TVarType = std::uint16_t;
constexpr TVarType varEmpty = 0x0000;
constexpr TVarType varNull = 0x0001;
constexpr TVarType varSmallint = 0x0002;
constexpr TVarType varInteger = 0x0003;
constexpr TVarType varSingle = 0x0004;
constexpr TVarType varDouble = 0x0005;
constexpr TVarType varCurrency = 0x0006;
constexpr TVarType varDate = 0x0007;
constexpr TVarType varBoolean = 0x000B;
constexpr TVarType varVariant = 0x000C;
constexpr TVarType varShortInt = 0x0010;
constexpr TVarType varByte = 0x0011;
constexpr TVarType varWord = 0x0012;
constexpr TVarType varLongWord = 0x0013;
constexpr TVarType varInt64 = 0x0014;
constexpr TVarType varString = 0x0100;
constexpr TVarType varTypeMask = 0x0FFF;
constexpr TVarType varArray = 0x2000;

using TBytes = std::vector<std::uint8_t>;

class Variant {
public:
    Variant();  // Unassigned
    Variant(bool value);
    Variant(int value);
    Variant(long value);           // Int64 (std::int64_t)
    Variant(long long value);      // Int64
    Variant(unsigned int value);   // Int64
    Variant(unsigned long value);  // Int64; above the Int64 range: overflow error
    Variant(double value);
    Variant(const char* value);
    Variant(std::string value);
    Variant(TDateTime value);
    Variant(TBytes value);  // varArray | varByte, bounds 0..size-1
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    static Variant Null();
    static Variant Unassigned();

    TVarType Type() const;  // VarType
    bool IsNull() const;
    bool IsEmpty() const;
    bool IsArray() const;
    bool IsNumeric() const;  // integer or double types (not Boolean, not date)

    // Conversions as the VCL makes them (see the top of this file).
    std::string AsString() const;  // Null and Unassigned: ""
    int AsInteger() const;         // doubles round half to even; out of range: overflow
    std::int64_t AsInt64() const;
    double AsFloat() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;
    const TBytes& AsBytes() const;  // byte arrays only
    explicit operator std::string() const { return AsString(); }
    explicit operator int() const { return AsInteger(); }
    explicit operator std::int64_t() const { return AsInt64(); }
    explicit operator double() const { return AsFloat(); }
    explicit operator bool() const { return AsBoolean(); }
    explicit operator TDateTime() const { return AsDateTime(); }

    // This value converted to another type (VarAsType); varEmpty and varNull give those.
    Variant AsType(TVarType type) const;

    // Arrays (also byte arrays). Dimensions count from 1; indices lie within the bounds, else
    // EVariantBadIndexError.
    int ArrayDimCount() const;  // 0 when no array
    int ArrayLowBound(int dim = 1) const;
    int ArrayHighBound(int dim = 1) const;
    Variant GetElement(int i) const;
    Variant GetElement(int i, int j) const;
    Variant GetElement(const std::vector<int>& indices) const;
    void PutElement(const Variant& value, int i);
    void PutElement(const Variant& value, int i, int j);
    void PutElement(const Variant& value, const std::vector<int>& indices);
    // Changes the high bound of the last dimension, keeping the elements that stay in bounds.
    void ArrayRedim(int highBound);

    friend bool operator==(const Variant& a, const Variant& b);
    friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }

    struct ArrayData;  // internal
    friend Variant VarArrayCreate(const std::vector<int>& bounds, TVarType elementType);

private:
    void Reset();
    TVarType FType;
    union {
        bool FBool;
        std::int32_t FInt;
        std::int64_t FInt64;
        double FDouble;  // also the date-time
    };
    std::string FString;
    std::unique_ptr<TBytes> FBytes;
    std::unique_ptr<ArrayData> FArray;
};

Variant Null();
Variant Unassigned();

TVarType VarType(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
bool VarIsClear(const Variant& v);  // Unassigned
bool VarIsArray(const Variant& v);
bool VarIsNumeric(const Variant& v);
bool VarIsStr(const Variant& v);
bool VarIsType(const Variant& v, TVarType type);
// Text of the value; Null and Unassigned give "".
std::string VarToStr(const Variant& v);
std::string VarToStrDef(const Variant& v, const std::string& def);
// Unassigned when v is Null.
Variant VarNullToEmpty(const Variant& v);
Variant VarAsType(const Variant& v, TVarType type);
// Name of a type code as the VCL's messages write it: "Null", "Integer", "Double", "String"...
std::string VarTypeAsText(TVarType type);

// An array with the given bounds: {low1, high1[, low2, high2 ...]} (VarArrayCreate([0, 9, 0,
// 1], varVariant)). elementType varVariant (elements start Unassigned), or a scalar type whose
// empty value elements start with; varByte makes a byte array (one dimension).
Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elementType);
Variant VarArrayCreate(const std::vector<int>& bounds, TVarType elementType);
// A one-dimensional array 0..n-1 of the values.
Variant VarArrayOf(std::initializer_list<Variant> values);
Variant VarArrayOf(const std::vector<Variant>& values);
int VarArrayDimCount(const Variant& v);
int VarArrayLowBound(const Variant& v, int dim);
int VarArrayHighBound(const Variant& v, int dim);
void VarArrayRedim(Variant& v, int highBound);

// Debug text for test output: the type and the value.
std::ostream& operator<<(std::ostream& os, const Variant& v);

#endif  // TAVRO_RTL_VARIANT_H
