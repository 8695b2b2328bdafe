/*
 * InvokeRegistry: the two registries of the SOAP runtime.
 *
 * TInvokableClassRegistry holds what the bindings say about their service interfaces
 * (namespace, SOAP action, invoke options, method and parameter descriptions);
 * TRemotableTypeRegistry holds the XML namespace and name of every enumeration, array and
 * class and the item element names of array properties. Both keep every call in the order it
 * was made, so a test or a person can read back exactly what was registered, and answer the
 * lookups a writer needs.
 *
 * The registries exist between CreateRegistries() and DestroyRegistries(), which the library
 * unit calls in its fixed start and unload sequence; there is no static construction, so the
 * order of initialisation across files never matters. Using a registry outside that span
 * raises ESOAPError.
 *
 * A library registers some two thousand entries as it loads, so a registration is cheap: a
 * string literal it is given (TRegText) is kept where it stands, any other text is copied once
 * into a store the registries share and free together, and the entries and look-ups refer to
 * them there. The registries are linked into each library that uses them and destroyed before
 * it unloads, so the literals of that library outlive them.
 */
#ifndef TAVRO_SOAP_INVOKEREGISTRY_H
#define TAVRO_SOAP_INVOKEREGISTRY_H

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "soap/TypInfo.h"

namespace soap {

enum TIntfInvokeOption : unsigned {
    ioDocument = 1u << 0,  // document style, literal use
    ioLiteral = 1u << 1,   // literal use with RPC style
};
using TIntfInvokeOptions = unsigned;

enum class TObjMultiOptions : std::uint8_t { ocDefault, ocMultiRef, ocNoMultiRef };
inline constexpr TObjMultiOptions ocDefault = TObjMultiOptions::ocDefault;
inline constexpr TObjMultiOptions ocMultiRef = TObjMultiOptions::ocMultiRef;
inline constexpr TObjMultiOptions ocNoMultiRef = TObjMultiOptions::ocNoMultiRef;

struct TRegCalls;
void RegisterCalls(const TRegCalls& Calls);
namespace detail {
struct TTableTexts;
}

// A text given to a registry: a string literal, kept by reference (it lives as long as the image
// that holds it), or any other text, which the registry copies. A plain `const char*` that is
// not a literal goes through std::string_view, and is copied. A text ends at its first NUL.
class TRegText {
public:
    template <std::size_t N>
    consteval TRegText(const char (&Literal)[N])
        : FData(Literal), FSize(std::char_traits<char>::length(Literal) | kLiteral) {}
    TRegText(std::string_view Text) : FData(Text.data()), FSize(Text.size()) {}
    TRegText(const std::string& Text) : FData(Text.data()), FSize(Text.size()) {}

    operator std::string_view() const {
        return Unmeasured() ? std::string_view(FData) : std::string_view(FData, FSize & ~kLiteral);
    }
    bool IsLiteral() const { return (FSize & kLiteral) != 0; }
    // A text of a binding's table, kept by reference as a literal is, whose length is read only
    // where a registration needs it (most need its address alone).
    bool Unmeasured() const { return FSize == (kLiteral | kUnmeasured); }
    const char* Data() const { return FData; }  // ended by a NUL where it is a literal
    // True when the text is the literal Text of that length, without reading either: a binding
    // names a method or parameter with the very literal its type information names it by.
    bool IsLiteralAt(const char* Text) const { return FData == Text && IsLiteral(); }

private:
    // The literal mark rides in the size's top bit, so that the text is two words, passed in
    // registers.
    static constexpr std::size_t kLiteral = std::size_t(1) << (sizeof(std::size_t) * 8 - 1);
    static constexpr std::size_t kUnmeasured = kLiteral - 1;
    TRegText(const char* Text, std::size_t Size) : FData(Text), FSize(Size) {}
    static TRegText InImage(const char* Text) { return {Text, kLiteral | kUnmeasured}; }
    friend struct detail::TTableTexts;
    const char* FData;
    std::size_t FSize;
};

// Reads an options text such as [Namespace="urn:x", ArrayItemName="Item"] into its settings.
// An empty text has none; a malformed one raises ESOAPError.
std::map<std::string, std::string> ParseOptionsText(std::string_view Text);

// The entries of a registry in the order they were made, in segments of the registries' store
// that never move: an entry stays where it was made while the registry exists. A binding says
// how many entries it is about to make (Reserve) and gets one segment of just that size, so its
// two thousand entries take no more room than they need and are made with no copy.
template <class TEntry>
class TEntryList {
    static_assert(std::is_trivially_destructible_v<TEntry>, "the entries go with the store, unrun");
    struct TSegment {
        TEntry* Begin;
        std::size_t Count;     // entries made in it, once it is not the last
        std::size_t Capacity;  // room for
    };

public:
    explicit TEntryList(std::pmr::memory_resource* Store) : FSegments(Store) {}
    TEntryList(const TEntryList&) = delete;
    TEntryList& operator=(const TEntryList&) = delete;
    ~TEntryList() {
        for (const TSegment& S : FSegments)
            FSegments.get_allocator().resource()->deallocate(S.Begin, S.Capacity * sizeof(TEntry), alignof(TEntry));
    }

    std::size_t size() const { return FSegments.empty() ? 0 : FBefore + (FNext - FSegments.back().Begin); }
    bool empty() const { return size() == 0; }
    // The entry at Index, found through the few segments.
    const TEntry& operator[](std::size_t Index) const {
        std::size_t K = Index;
        for (const TSegment& S : FSegments) {
            if (K < CountOf(S)) return S.Begin[K];
            K -= CountOf(S);
        }
        throw ESOAPError("registry entry " + std::to_string(Index) + " out of range");
    }

    class const_iterator {
    public:
        using value_type = TEntry;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const TEntry& operator*() const { return FSeg->Begin[FPos]; }
        const TEntry* operator->() const { return &FSeg->Begin[FPos]; }
        const_iterator& operator++() {
            ++FPos;
            Skip();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator Was = *this;
            ++*this;
            return Was;
        }
        bool operator==(const const_iterator& Other) const { return FSeg == Other.FSeg && FPos == Other.FPos; }

    private:
        friend class TEntryList;
        const_iterator(const TEntryList* List, const TSegment* Seg)
            : FList(List), FSeg(Seg), FEnd(List->FSegments.data() + List->FSegments.size()) {
            Skip();
        }
        void Skip() {
            while (FSeg != FEnd && FPos == FList->CountOf(*FSeg)) {
                ++FSeg;
                FPos = 0;
            }
        }
        const TEntryList* FList = nullptr;
        const TSegment* FSeg = nullptr;
        const TSegment* FEnd = nullptr;
        std::size_t FPos = 0;
    };
    const_iterator begin() const { return {this, FSegments.data()}; }
    const_iterator end() const { return {this, FSegments.data() + FSegments.size()}; }

    // Room for Count more entries in one segment.
    void Reserve(std::size_t Count) {
        if (static_cast<std::size_t>(FEnd - FNext) < Count) NewSegment(Count);
    }
    // A new entry at the end, its fields as its type initialises them.
    TEntry& Add() {
        if (FNext == FEnd) NewSegment(size() < 16 ? 16 : size());
        return *::new (static_cast<void*>(FNext++)) TEntry();
    }

private:
    std::size_t CountOf(const TSegment& S) const {
        return &S == &FSegments.back() ? static_cast<std::size_t>(FNext - S.Begin) : S.Count;
    }
    [[gnu::noinline]] void NewSegment(std::size_t Capacity) {
        auto* Begin = static_cast<TEntry*>(
            FSegments.get_allocator().resource()->allocate(Capacity * sizeof(TEntry), alignof(TEntry)));
        if (!FSegments.empty()) {
            FSegments.back().Count = CountOf(FSegments.back());
            FBefore += FSegments.back().Count;
        }
        FSegments.push_back({Begin, 0, Capacity});
        FNext = Begin;
        FEnd = Begin + Capacity;
    }

    std::pmr::vector<TSegment> FSegments;
    TEntry* FNext = nullptr;  // where the next entry goes, in the last segment
    TEntry* FEnd = nullptr;   // the end of the last segment
    std::size_t FBefore = 0;  // the entries in the segments before the last
};

// A text as an entry keeps it, in 32 bits (0 reads as empty). The literals of the library that
// holds the registries are kept by their distance from it; any other text (a copy in the store,
// a literal of another library) by its place in a table of the registries. Read through the
// entry's accessors.
using TKeptText = std::uint32_t;

// One call of TInvokableClassRegistry, with the arguments it was given (its texts kept by the
// registries, valid while they exist).
struct TInvRegEntry {
    enum class TKind : std::uint8_t { Interface, DefaultSOAPAction, InvokeOptions, MethodInfo, ParamInfo };
    const TTypeInfo* Info;  // the interface
    // The call's texts in the order of its arguments, each ended by a NUL. A library makes some
    // two thousand entries as it loads: an entry keeps no slot for another kind's texts, nor
    // their lengths, and half a pointer for each text. Read them by name below.
    TKeptText Text[4] = {};
    // An entry has one of them, as its kind says (each kind reads only its own).
    union {
        int XMLOptions = 0;          // MethodInfo, ParamInfo
        TIntfInvokeOptions Options;  // InvokeOptions
    };
    TKind Kind;

    std::string_view Namespace() const;      // Interface: target namespace; ParamInfo: options text
    std::string_view WSDLEncoding() const;   // Interface
    std::string_view Doc() const;            // Interface
    std::string_view ExtName() const;        // Interface
    std::string_view DefSOAPAction() const;  // DefaultSOAPAction
    std::string_view MethodName() const;     // MethodInfo: internal name; ParamInfo: the method
    std::string_view InternalName() const;   // ParamInfo: the parameter
    std::string_view ExternalName() const;   // MethodInfo, ParamInfo
    std::string_view ReturnName() const;     // MethodInfo: options text

    // The call as one line: InvRegistry.RegisterMethodInfo(TypeInfo(U.I), 'Op', ...).
    std::string ToString() const;
};

class TInvokableClassRegistry {
public:
    // Entries and look-ups are kept in Store (the registries' shared one).
    explicit TInvokableClassRegistry(std::pmr::memory_resource* Store = std::pmr::get_default_resource())
        : FEntries(Store), FInterfaces(Store) {}
    ~TInvokableClassRegistry();
    void RegisterInterface(const TTypeInfo* Info, TRegText Namespace = "", TRegText WSDLEncoding = "",
                           TRegText Doc = "", TRegText ExtName = "");
    void RegisterDefaultSOAPAction(const TTypeInfo* Info, TRegText DefSOAPAction);
    void RegisterInvokeOptions(const TTypeInfo* Info, TIntfInvokeOptions Options);
    void RegisterMethodInfo(const TTypeInfo* Info, TRegText InternalName, TRegText ExternalName, TRegText ReturnName,
                            int XMLOptions);
    void RegisterParamInfo(const TTypeInfo* Info, TRegText MethodName, TRegText InternalParamName,
                           TRegText ExternalParamName, TRegText Namespace, int XMLOptions);

    const TEntryList<TInvRegEntry>& Entries() const { return FEntries; }
    // Room for Count more entries, made next (a binding knows how many it makes).
    void Reserve(std::size_t Count) { FEntries.Reserve(Count); }

    // Lookups over what was registered; ESOAPError for an interface never registered.
    const TTypeInfo* GetInterfaceTypeInfo(const TGUID& Guid) const;  // null if unknown
    std::string GetNamespace(const TTypeInfo* Info) const;
    TIntfInvokeOptions GetInvokeOptions(const TTypeInfo* Info) const;
    // The SOAP action of an operation: the default action with its name put in.
    std::string GetSOAPAction(const TTypeInfo* Info, std::string_view MethodName) const;
    // The return element named by the method info's options text; "" without one.
    std::string GetReturnName(const TTypeInfo* Info, std::string_view MethodName) const;
    // The parameter descriptions of a method, in registration order (valid while the registry is).
    std::vector<const TInvRegEntry*> GetParamInfos(const TTypeInfo* Info, std::string_view MethodName) const;

private:
    struct TIntfState {
        std::size_t InterfaceEntry;
        std::string_view DefSOAPAction;
        TIntfInvokeOptions Options = 0;
        // The method info given for a method of the interface (the first, when given twice).
        struct TMethod {
            bool Registered = false;      // false while none was given
            const char* Name = nullptr;   // its name as its entry keeps it
            TKeptText NameRef = 0;        // the same, as the entry keeps it
            std::string_view ReturnName;  // the ReturnName setting of its options text
        };
        // By the method's place in the interface's type information, which is fixed once the
        // interface is registered: no search tree to build as a library loads. In the store.
        TMethod* Methods = nullptr;
        std::size_t MethodCount = 0;
        std::size_t NextMethod = 0;           // the interface's method after the last one given method info
        const TMethod* LastMethod = nullptr;  // that method info
    };
    const TIntfState& State(const TTypeInfo* Info) const;
    const TIntfState& FindState(const TTypeInfo* Info) const;
    static const TIntfState::TMethod* MethodGiven(const TIntfState& St, const std::optional<TIntfMethodInfo>& Method);
    TIntfState& RegisteredState(const TTypeInfo* Info);
    TInvRegEntry& Add(TInvRegEntry::TKind Kind, const TTypeInfo* Info);
    // What the Register functions do, with the call's texts as Texts gives them (a caller's, or
    // those of a binding's table).
    template <class TTexts>
    void AddMethodInfo(const TTypeInfo* Info, const TTexts& Texts, int XMLOptions);
    template <class TTexts>
    void AddParamInfo(const TTypeInfo* Info, const TTexts& Texts, int XMLOptions);
    friend void RegisterCalls(const TRegCalls& Calls);

    TEntryList<TInvRegEntry> FEntries;
    std::pmr::unordered_map<const TTypeInfo*, TIntfState> FInterfaces;
    // The interface named last and its state: the calls of a binding name one interface.
    mutable const TTypeInfo* FLastInfo = nullptr;
    mutable const TIntfState* FLastState = nullptr;
};

// One call of TRemotableTypeRegistry (its texts kept by the registries).
struct TRemRegEntry {
    enum class TKind : std::uint8_t { XSInfo, XSClass, ExternalPropName };
    const TTypeInfo* Info;                     // enumeration, array or class
    TKeptText Text[3] = {};                    // the call's texts in the order of its arguments, as TInvRegEntry's
    TObjMultiOptions MultiRefOpt = ocDefault;  // XSClass
    TKind Kind;
    bool IsScalar = false;  // XSClass

    std::string_view URI() const;           // XSInfo, XSClass
    std::string_view Name() const;          // XSInfo, XSClass
    std::string_view ExtName() const;       // XSInfo, XSClass
    std::string_view InternalName() const;  // ExternalPropName: the property
    std::string_view ExternalName() const;  // ExternalPropName: options text

    std::string ToString() const;
};

class TRemotableTypeRegistry {
public:
    explicit TRemotableTypeRegistry(std::pmr::memory_resource* Store = std::pmr::get_default_resource())
        : FEntries(Store), FTypes(Store), FClasses(Store), FPropNames(Store) {}
    void RegisterXSInfo(const TTypeInfo* Info, TRegText URI, TRegText Name, TRegText ExtName = "");
    void RegisterXSClass(const TTypeInfo* AClass, TRegText URI, TRegText Name, TRegText ExtName = "",
                         bool IsScalar = false, TObjMultiOptions MultiRefOpt = ocDefault);
    // PropIndex: where the class's own properties have InternalName, as a binding knows it; the
    // name is then checked there alone. Without it (or where it does not hold) the class's and its
    // ancestors' properties are searched.
    static constexpr std::size_t kSearchProp = ~std::size_t(0);
    void RegisterExternalPropName(const TTypeInfo* Info, TRegText InternalName, TRegText ExternalName,
                                  std::size_t PropIndex = kSearchProp);

    const TEntryList<TRemRegEntry>& Entries() const { return FEntries; }
    // Room for Count more entries, made next.
    void Reserve(std::size_t Count) { FEntries.Reserve(Count); }

    // The namespace and XML name under which a type was first registered (the ExtName where
    // one was given); false when it was never registered.
    bool TypeInfoToXSD(const TTypeInfo* Info, std::string& URI, std::string& XMLName) const;
    // The class registered for an object's dynamic type; null when none was.
    const TTypeInfo* FindClass(const std::type_info& CppType) const;
    // The options text registered for a property of a class or its ancestors; "" when none.
    std::string GetExternalPropName(const TTypeInfo* ClassInfo, std::string_view PropName) const;

private:
    TRemRegEntry& Add(TRemRegEntry::TKind Kind, const TTypeInfo* Info);
    template <class TTexts>
    void AddXSInfo(const TTypeInfo* Info, const TTexts& Texts);
    template <class TTexts>
    void AddXSClass(const TTypeInfo* AClass, const TTexts& Texts, bool IsScalar, TObjMultiOptions MultiRefOpt);
    template <class TTexts>
    void AddExternalPropName(const TTypeInfo* Info, const TTexts& Texts, std::size_t PropIndex);
    friend void RegisterCalls(const TRegCalls& Calls);
    // Brings the look-ups up to the entries. A library registers its types as it loads and looks
    // them up only when it sends a message, so the index is made at the first look-up after a
    // registration, not at each registration.
    void UpdateIndex() const;

    TEntryList<TRemRegEntry> FEntries;
    mutable std::size_t FIndexed = 0;                                       // entries in the look-ups
    mutable std::pmr::unordered_map<const TTypeInfo*, std::size_t> FTypes;  // first XSInfo/XSClass
    mutable std::pmr::unordered_map<const std::type_info*, const TTypeInfo*> FClasses;
    mutable std::pmr::map<std::pair<const TTypeInfo*, std::string_view>, std::size_t> FPropNames;
    // The class and own property after the last external name given, tried before a search.
    const TTypeInfo* FPropClass = nullptr;
    std::size_t FNextProp = 0;
};

// One registration call of a binding as its table holds it: no address, its type an index into
// the table's types and its texts offsets into the table's texts.
struct TRegCall {
    enum TKind : std::uint8_t {
        Interface,
        DefaultSOAPAction,
        InvokeOptions,
        MethodInfo,
        ParamInfo,
        XSInfo,
        XSClass,
        ExternalPropName,
    };
    TKind Kind;
    // InvokeOptions: the options; MethodInfo, ParamInfo: the XML options; XSClass: IsScalar in
    // bit 0, the TObjMultiOptions above it.
    std::uint8_t Value;
    std::uint16_t TypeAt;   // the type, in the table's Types
    std::uint16_t Text[4];  // the call's texts in the order of its arguments; ExternalPropName: Text[2] is PropIndex
};

// The registration of a binding: its calls in order, the entries each registry gets of them, and
// the texts and types they refer to. The texts live in the image, and are kept where they stand.
struct TRegCalls {
    const TRegCall* Calls;
    std::uint32_t Count;
    std::uint32_t InvCount;
    std::uint32_t RemCount;
    const char* Texts;
    const TTypeInfo* Types;
};

// Makes the calls of a binding's table in order, each through the registry's Register* function,
// after reserving their entries; ESOAPError (the function's) for the first refused.
void RegisterCalls(const TRegCalls& Calls);

// Creates both registries, empty; ESOAPError when they exist already.
void CreateRegistries();
// Destroys both registries with all their entries; nothing when they do not exist.
void DestroyRegistries();
bool RegistriesExist();

TInvokableClassRegistry& InvRegistry();
TRemotableTypeRegistry& RemClassRegistry();

// Every call of both registries, one a line, in the order they were made.
void DumpRegistries(std::ostream& Out);

}  // namespace soap

#endif  // TAVRO_SOAP_INVOKEREGISTRY_H
