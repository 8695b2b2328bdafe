/*
** Variant.cpp: the Variant's storage, conversions, equality and arrays.
**
** Scalars live in a union tagged by the VCL type code; text in a string; byte arrays and
** Variant arrays behind owning pointers, copied deeply with the Variant.
*/
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

struct Variant::ArrayData {
    std::vector<int> Bounds;     // low1, high1, low2, high2, ...
    std::vector<Variant> Items;  // row-major: the last dimension varies fastest
    TVarType ElementType = varVariant;

    int Dims() const { return static_cast<int>(Bounds.size() / 2); }
    std::size_t Offset(const std::vector<int>& idx) const {
        if (static_cast<int>(idx.size()) != Dims())
            throw EVariantBadIndexError("Variant or safe array index out of bounds");
        std::size_t off = 0;
        for (int d = 0; d < Dims(); ++d) {
            const int lo = Bounds[2 * d], hi = Bounds[2 * d + 1];
            if (idx[d] < lo || idx[d] > hi) throw EVariantBadIndexError("Variant or safe array index out of bounds");
            off = off * static_cast<std::size_t>(hi - lo + 1) + static_cast<std::size_t>(idx[d] - lo);
        }
        return off;
    }
};

namespace {

[[noreturn]] void CastError(TVarType from, TVarType to) {
    throw EVariantTypeCastError("Could not convert variant of type (" + VarTypeAsText(from) + ") into type (" +
                                VarTypeAsText(to) + ")");
}

[[noreturn]] void OverflowError(TVarType from, TVarType to) {
    throw EVariantOverflowError("Overflow while converting variant of type (" + VarTypeAsText(from) + ") into type (" +
                                VarTypeAsText(to) + ")");
}

// The value that the elements of a typed array start with; Unassigned for varVariant.
Variant EmptyElement(TVarType type) {
    switch (type) {
        case varVariant: return Variant();
        case varString: return Variant(std::string());
        case varBoolean: return Variant(false);
        case varDate: return Variant(TDateTime(0.0));
        case varSmallint:
        case varShortInt:
        case varWord:
        case varInteger: return Variant(0);
        case varLongWord:
        case varInt64: return Variant(0LL);
        case varSingle:
        case varCurrency:
        case varDouble: return Variant(0.0);
        default: throw EVariantInvalidArgError("Invalid argument: no arrays of type (" + VarTypeAsText(type) + ")");
    }
}

constexpr std::size_t MaxArrayItems = std::size_t(1) << 28;

// Number of elements from low to high (high may be low - 1: none), computed without overflow.
std::size_t BoundsLength(int low, int high) {
    const long long len = static_cast<long long>(high) - low + 1;
    if (len < 0) throw EVariantInvalidArgError("Invalid argument: bad array bounds");
    if (static_cast<unsigned long long>(len) > MaxArrayItems)
        throw EVariantInvalidArgError("Invalid argument: array too large");
    return static_cast<std::size_t>(len);
}

// Rounds half to even, as the VCL's float-to-integer conversion of a Variant.
double RoundEven(double v) { return v - std::remainder(v, 1.0); }

}  // namespace

Variant::Variant() : FType(varEmpty), FInt64(0) {}
Variant::Variant(bool value) : FType(varBoolean), FInt64(0) { FBool = value; }
Variant::Variant(int value) : FType(varInteger), FInt64(0) { FInt = value; }
Variant::Variant(long value) : FType(varInt64), FInt64(value) {}
Variant::Variant(long long value) : FType(varInt64), FInt64(value) {}
Variant::Variant(unsigned int value) : FType(varInt64), FInt64(value) {}
Variant::Variant(unsigned long value) : FType(varInt64), FInt64(0) {
    if (value > static_cast<unsigned long>(std::numeric_limits<std::int64_t>::max()))
        throw EVariantOverflowError("Overflow while converting an unsigned value into type (Int64)");
    FInt64 = static_cast<std::int64_t>(value);
}
Variant::Variant(double value) : FType(varDouble), FDouble(value) {}
Variant::Variant(const char* value) : FType(varString), FInt64(0), FString(value ? value : "") {}
Variant::Variant(std::string value) : FType(varString), FInt64(0), FString(std::move(value)) {}
Variant::Variant(TDateTime value) : FType(varDate), FDouble(value.Val) {}
Variant::Variant(TBytes value)
    : FType(varArray | varByte), FInt64(0), FBytes(std::make_unique<TBytes>(std::move(value))) {}

Variant::Variant(const Variant& other) : FType(other.FType), FInt64(other.FInt64), FString(other.FString) {
    if (other.FBytes) FBytes = std::make_unique<TBytes>(*other.FBytes);
    if (other.FArray) FArray = std::make_unique<ArrayData>(*other.FArray);
}

Variant::Variant(Variant&& other) noexcept
    : FType(other.FType), FInt64(other.FInt64), FString(std::move(other.FString)), FBytes(std::move(other.FBytes)),
      FArray(std::move(other.FArray)) {
    other.Reset();
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        FType = other.FType;
        FInt64 = other.FInt64;
        FString = std::move(other.FString);
        FBytes = std::move(other.FBytes);
        FArray = std::move(other.FArray);
        other.Reset();
    }
    return *this;
}

Variant::~Variant() = default;

void Variant::Reset() {
    FType = varEmpty;
    FInt64 = 0;
    FString.clear();
    FBytes.reset();
    FArray.reset();
}

Variant Variant::Null() {
    Variant v;
    v.FType = varNull;
    return v;
}

Variant Variant::Unassigned() { return Variant(); }
Variant Null() { return Variant::Null(); }
Variant Unassigned() { return Variant(); }

TVarType Variant::Type() const { return FType; }
bool Variant::IsNull() const { return FType == varNull; }
bool Variant::IsEmpty() const { return FType == varEmpty; }
bool Variant::IsArray() const { return (FType & varArray) != 0; }
bool Variant::IsNumeric() const { return FType == varInteger || FType == varInt64 || FType == varDouble; }

std::string Variant::AsString() const {
    switch (FType) {
        case varEmpty:
        case varNull: return {};
        case varBoolean: return FBool ? "True" : "False";
        case varInteger: return IntToStr(FInt);
        case varInt64: return IntToStr(static_cast<long long>(FInt64));
        case varDouble: return FloatToStr(FDouble);
        case varDate: return DateTimeToStr(FDouble);
        case varString: return FString;
        default: CastError(FType, varString);
    }
}

std::int64_t Variant::AsInt64() const {
    switch (FType) {
        case varEmpty: return 0;
        case varBoolean: return FBool ? -1 : 0;
        case varInteger: return FInt;
        case varInt64: return FInt64;
        case varDouble:
        case varDate: {
            const double r = RoundEven(FDouble);
            // 2^63 is the first double past the range.
            if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0)
                OverflowError(FType, varInt64);
            return static_cast<std::int64_t>(r);
        }
        case varString: {
            std::int64_t i = 0;
            if (TryStrToInt64(FString, i)) return i;
            double d = 0;
            if (TryStrToFloat(FString, d)) return Variant(d).AsInt64();
            CastError(FType, varInt64);
        }
        default: CastError(FType, varInt64);
    }
}

int Variant::AsInteger() const {
    try {
        const std::int64_t v = AsInt64();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            OverflowError(FType, varInteger);
        return static_cast<int>(v);
    } catch (const EVariantTypeCastError&) {
        CastError(FType, varInteger);
    } catch (const EVariantOverflowError&) {
        OverflowError(FType, varInteger);
    }
}

double Variant::AsFloat() const {
    switch (FType) {
        case varEmpty: return 0;
        case varBoolean: return FBool ? -1 : 0;
        case varInteger: return FInt;
        case varInt64: return static_cast<double>(FInt64);
        case varDouble:
        case varDate: return FDouble;
        case varString: {
            double d = 0;
            if (TryStrToFloat(FString, d)) return d;
            CastError(FType, varDouble);
        }
        default: CastError(FType, varDouble);
    }
}

bool Variant::AsBoolean() const {
    switch (FType) {
        case varEmpty: return false;
        case varBoolean: return FBool;
        case varInteger: return FInt != 0;
        case varInt64: return FInt64 != 0;
        case varDouble:
        case varDate: return FDouble != 0;
        case varString: {
            bool b = false;
            if (TryStrToBool(FString, b)) return b;
            CastError(FType, varBoolean);
        }
        default: CastError(FType, varBoolean);
    }
}

TDateTime Variant::AsDateTime() const {
    switch (FType) {
        case varEmpty: return 0.0;
        case varInteger:
        case varInt64:
        case varDouble:
        case varDate: return AsFloat();
        case varString: {
            TDateTime d;
            if (TryStrToDateTime(FString, d) || TryStrToTime(FString, d)) return d;
            CastError(FType, varDate);
        }
        default: CastError(FType, varDate);
    }
}

const TBytes& Variant::AsBytes() const {
    if (FType != (varArray | varByte)) CastError(FType, varArray | varByte);
    return *FBytes;
}

Variant Variant::AsType(TVarType type) const {
    switch (type) {
        case varEmpty: return Variant();
        case varNull: return Null();
        case varBoolean: return Variant(AsBoolean());
        case varSmallint:
        case varShortInt:
        case varByte:
        case varWord:
        case varInteger: return Variant(AsInteger());
        case varLongWord:
        case varInt64: return Variant(static_cast<long long>(AsInt64()));
        case varSingle:
        case varCurrency:
        case varDouble: return Variant(AsFloat());
        case varDate: return Variant(AsDateTime());
        case varString: return Variant(AsString());
        default:
            if (type == FType) return *this;
            CastError(FType, type);
    }
}

// ---- Arrays ---------------------------------------------------------------------------------

int Variant::ArrayDimCount() const {
    if (FArray) return FArray->Dims();
    return FBytes ? 1 : 0;
}

int Variant::ArrayLowBound(int dim) const {
    if (FBytes && dim == 1) return 0;
    if (!FArray || dim < 1 || dim > FArray->Dims())
        throw EVariantInvalidArgError("Invalid argument: no array dimension " + IntToStr(dim));
    return FArray->Bounds[2 * (dim - 1)];
}

int Variant::ArrayHighBound(int dim) const {
    if (FBytes && dim == 1) return static_cast<int>(FBytes->size()) - 1;
    if (!FArray || dim < 1 || dim > FArray->Dims())
        throw EVariantInvalidArgError("Invalid argument: no array dimension " + IntToStr(dim));
    return FArray->Bounds[2 * (dim - 1) + 1];
}

Variant Variant::GetElement(const std::vector<int>& idx) const {
    if (FBytes) {
        if (idx.size() != 1 || idx[0] < 0 || idx[0] >= static_cast<int>(FBytes->size()))
            throw EVariantBadIndexError("Variant or safe array index out of bounds");
        return Variant(static_cast<int>((*FBytes)[idx[0]]));
    }
    if (!FArray) throw EVariantInvalidArgError("Variant is not an array");
    return FArray->Items[FArray->Offset(idx)];
}

Variant Variant::GetElement(int i) const { return GetElement(std::vector<int>{i}); }
Variant Variant::GetElement(int i, int j) const { return GetElement(std::vector<int>{i, j}); }

void Variant::PutElement(const Variant& value, const std::vector<int>& idx) {
    if (FBytes) {
        if (idx.size() != 1 || idx[0] < 0 || idx[0] >= static_cast<int>(FBytes->size()))
            throw EVariantBadIndexError("Variant or safe array index out of bounds");
        const int b = value.AsInteger();
        if (b < 0 || b > 255) OverflowError(value.Type(), varByte);
        (*FBytes)[idx[0]] = static_cast<std::uint8_t>(b);
        return;
    }
    if (!FArray) throw EVariantInvalidArgError("Variant is not an array");
    Variant& slot = FArray->Items[FArray->Offset(idx)];
    slot = FArray->ElementType == varVariant ? value : value.AsType(FArray->ElementType);
}

void Variant::PutElement(const Variant& value, int i) { PutElement(value, std::vector<int>{i}); }
void Variant::PutElement(const Variant& value, int i, int j) { PutElement(value, std::vector<int>{i, j}); }

void Variant::ArrayRedim(int highBound) {
    if (FBytes) {
        FBytes->resize(BoundsLength(0, highBound));
        return;
    }
    if (!FArray) throw EVariantInvalidArgError("Variant is not an array");
    ArrayData& a = *FArray;
    const int last = a.Dims() - 1;
    const int lo = a.Bounds[2 * last];
    // Rows of the leading dimensions keep their elements; the last dimension grows or shrinks.
    const std::size_t oldLen = BoundsLength(lo, a.Bounds[2 * last + 1]);
    const std::size_t newLen = BoundsLength(lo, highBound);
    std::size_t rows = 1;
    for (int d = 0; d < last; ++d) rows *= BoundsLength(a.Bounds[2 * d], a.Bounds[2 * d + 1]);
    if (newLen != 0 && rows > MaxArrayItems / newLen)
        throw EVariantInvalidArgError("Invalid argument: array too large");
    std::vector<Variant> items(rows * newLen, EmptyElement(a.ElementType));
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t k = 0; k < std::min(oldLen, newLen); ++k)
            items[r * newLen + k] = std::move(a.Items[r * oldLen + k]);
    a.Items = std::move(items);
    a.Bounds[2 * last + 1] = highBound;
}

Variant VarArrayCreate(const std::vector<int>& bounds, TVarType elementType) {
    if (bounds.empty() || bounds.size() % 2 != 0)
        throw EVariantInvalidArgError("Invalid argument: array bounds come in low and high pairs");
    std::size_t total = 1;
    for (std::size_t d = 0; d < bounds.size(); d += 2) {
        const std::size_t len = BoundsLength(bounds[d], bounds[d + 1]);
        if (len != 0 && total > MaxArrayItems / len) throw EVariantInvalidArgError("Invalid argument: array too large");
        total *= len;
    }
    if (elementType == varByte) {
        if (bounds.size() != 2 || bounds[0] != 0)
            throw EVariantInvalidArgError("Invalid argument: a byte array has one dimension from 0");
        return Variant(TBytes(total, 0));
    }
    const Variant empty = EmptyElement(elementType);
    Variant v;
    v.FType = varArray | elementType;
    v.FArray = std::make_unique<Variant::ArrayData>();
    v.FArray->Bounds = bounds;
    v.FArray->ElementType = elementType;
    v.FArray->Items.assign(total, empty);
    return v;
}

Variant VarArrayCreate(std::initializer_list<int> bounds, TVarType elementType) {
    return VarArrayCreate(std::vector<int>(bounds), elementType);
}

Variant VarArrayOf(const std::vector<Variant>& values) {
    Variant v = VarArrayCreate({0, static_cast<int>(values.size()) - 1}, varVariant);
    for (std::size_t i = 0; i < values.size(); ++i) v.PutElement(values[i], static_cast<int>(i));
    return v;
}

Variant VarArrayOf(std::initializer_list<Variant> values) { return VarArrayOf(std::vector<Variant>(values)); }

int VarArrayDimCount(const Variant& v) { return v.ArrayDimCount(); }
int VarArrayLowBound(const Variant& v, int dim) { return v.ArrayLowBound(dim); }
int VarArrayHighBound(const Variant& v, int dim) { return v.ArrayHighBound(dim); }
void VarArrayRedim(Variant& v, int highBound) { v.ArrayRedim(highBound); }

// ---- Equality -------------------------------------------------------------------------------

bool operator==(const Variant& a, const Variant& b) {
    const TVarType ta = a.FType, tb = b.FType;
    auto numeric = [](TVarType t) { return t == varInteger || t == varInt64 || t == varDouble || t == varDate; };
    if (ta == varEmpty || tb == varEmpty || ta == varNull || tb == varNull) return ta == tb;
    if (ta == varBoolean || tb == varBoolean) return ta == tb && a.FBool == b.FBool;
    if (a.IsArray() || b.IsArray()) {
        if (ta != tb) return false;
        if (a.FBytes) return *a.FBytes == *b.FBytes;
        return a.FArray->Bounds == b.FArray->Bounds && a.FArray->Items == b.FArray->Items;
    }
    if (ta == varString && tb == varString) return a.FString == b.FString;
    if ((ta == varInteger || ta == varInt64) && (tb == varInteger || tb == varInt64))
        return a.AsInt64() == b.AsInt64();  // exact, also beyond 2^53
    if (numeric(ta) && numeric(tb)) return a.AsFloat() == b.AsFloat();
    // A text and a number: equal when the text reads as that number.
    const Variant& text = ta == varString ? a : b;
    const Variant& number = ta == varString ? b : a;
    double d = 0;
    return TryStrToFloat(text.FString, d) && d == number.AsFloat();
}

// ---- Free functions -------------------------------------------------------------------------

TVarType VarType(const Variant& v) { return v.Type(); }
bool VarIsNull(const Variant& v) { return v.IsNull(); }
bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
bool VarIsClear(const Variant& v) { return v.IsEmpty(); }
bool VarIsArray(const Variant& v) { return v.IsArray(); }
bool VarIsNumeric(const Variant& v) { return v.IsNumeric(); }
bool VarIsStr(const Variant& v) { return v.Type() == varString; }
bool VarIsType(const Variant& v, TVarType type) { return v.Type() == type; }
std::string VarToStr(const Variant& v) { return v.AsString(); }
std::string VarToStrDef(const Variant& v, const std::string& def) {
    return v.IsNull() || v.IsEmpty() ? def : v.AsString();
}
Variant VarNullToEmpty(const Variant& v) { return v.IsNull() ? Variant() : v; }
Variant VarAsType(const Variant& v, TVarType type) { return v.AsType(type); }

std::string VarTypeAsText(TVarType type) {
    std::string name;
    switch (type & varTypeMask) {
        case varEmpty: name = "Empty"; break;
        case varNull: name = "Null"; break;
        case varSmallint: name = "Smallint"; break;
        case varInteger: name = "Integer"; break;
        case varSingle: name = "Single"; break;
        case varDouble: name = "Double"; break;
        case varCurrency: name = "Currency"; break;
        case varDate: name = "Date"; break;
        case varBoolean: name = "Boolean"; break;
        case varVariant: name = "Variant"; break;
        case varShortInt: name = "ShortInt"; break;
        case varByte: name = "Byte"; break;
        case varWord: name = "Word"; break;
        case varLongWord: name = "LongWord"; break;
        case varInt64: name = "Int64"; break;
        case varString: name = "String"; break;
        default: name = "$" + IntToHex(type & varTypeMask, 4); break;
    }
    return (type & varArray) ? "Array " + name : name;
}

std::ostream& operator<<(std::ostream& os, const Variant& v) {
    os << VarTypeAsText(v.Type());
    if (v.IsArray()) {
        os << '[' << v.ArrayDimCount() << " dims]";
        return os;
    }
    if (v.IsNull() || v.IsEmpty()) return os;
    return os << '(' << v.AsString() << ')';
}
