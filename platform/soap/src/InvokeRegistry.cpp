/*
 * InvokeRegistry: the invocation and remotable-type registries, their lifetime, and the
 * one-line text of each call.
 */
#include "soap/InvokeRegistry.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>

namespace soap {

namespace {

// A run of calls made to one registry, between calls to the other: the order of the calls
// across both. A binding makes two runs, its interface's calls and its types'.
struct TCallRun {
    bool Remotable;
    std::uint32_t Count;
};

// The two registries, the store of the texts they were given and the order of the calls across
// them. Plain pointers that are zero before any code runs: no static constructor, no dependence
// on initialisation order.
struct TRegistries {
    // Declared first, so freed last, at once: the texts and the containers' nodes. The four
    // bindings' entries take some 70 KB; a first buffer below the size the C library maps on
    // its own (128 KB) costs neither a mapping at load nor an unmapping at unload.
    std::pmr::monotonic_buffer_resource Store{96 * 1024};
    TInvokableClassRegistry Invokable{&Store};
    TRemotableTypeRegistry Remotable{&Store};
    std::pmr::vector<TCallRun> Runs{&Store};         // the runs before the last
    std::pmr::vector<const char*> FarTexts{&Store};  // the texts kept by their place here
    const void* LastCalled = nullptr;                // the registry of the last run
    std::uint32_t LastCount = 0;                     // the calls of the last run
    // Literal options texts found well-formed, by their address: a binding gives the same few
    // namespaces to hundreds of parameters. A literal does not change, nor does its verdict.
    std::string_view CheckedTexts[32];
};
TRegistries* Registries = nullptr;

[[gnu::noinline]] void NewCallRun(const void* Registry, bool Remotable) {
    if (!Registries || Registry != (Remotable ? static_cast<const void*>(&Registries->Remotable)
                                              : static_cast<const void*>(&Registries->Invokable)))
        return;  // a registry made on its own takes no part in the order
    if (Registries->LastCalled)
        Registries->Runs.push_back({Registries->LastCalled == &Registries->Remotable, Registries->LastCount});
    Registries->LastCalled = Registry;
    Registries->LastCount = 1;
}

// Counts a call of one of the two registries in the order of both.
inline void NoteCall(const void* Registry, bool Remotable) {
    if (Registries && Registry == Registries->LastCalled) [[likely]]
        ++Registries->LastCount;
    else NewCallRun(Registry, Remotable);
}

template <class TEntry>
TEntry& AddEntry(TEntryList<TEntry>& Entries, typename TEntry::TKind Kind, const TTypeInfo* Info) {
    TEntry& E = Entries.Add();
    E.Kind = Kind;
    E.Info = Info;
    return E;
}

// SameName for a text given to a registry. A binding's literal is most often the very text the
// type information names the method or parameter by, and then nothing needs reading; a literal
// holds no NUL before its end, so the library's comparison may take it whole.
inline bool SameGivenName(TRegText Given, const char* Text) {
    if (Given.IsLiteralAt(Text)) return true;
    if (Given.Unmeasured()) return std::strcmp(Given.Data(), Text) == 0;
    const std::string_view Name = Given;
    if (!Given.IsLiteral()) return SameName(Name, Text);
    return std::strncmp(Text, Name.data(), Name.size()) == 0 && Text[Name.size()] == '\0';
}

// True when Given reads Text (its length read only where it is known).
inline bool SameAsGiven(std::string_view Text, TRegText Given) {
    if (!Given.Unmeasured()) return std::string_view(Given) == Text;
    const char* Data = Given.Data();
    if (Text.empty() || *Data != Text.front()) return Text.empty() && *Data == '\0';
    return std::strncmp(Data, Text.data(), Text.size()) == 0 && Data[Text.size()] == '\0';
}

// The same, with the first letters compared where the call stands: most names a search tries
// differ from the wanted one there.
inline bool SameNameSearched(TRegText Given, const char* Text) {
    if (Given.Unmeasured()) return *Given.Data() == *Text && std::strcmp(Given.Data(), Text) == 0;
    const std::string_view Name = Given;
    return (Name.empty() ? *Text == '\0' : *Text == Name.front()) && SameGivenName(Given, Text);
}

// The point the library's literals are kept by their distance from (an object of the library).
const char KeptTextsAnchor = 0;
const char* KeptTextsBase() { return &KeptTextsAnchor; }
// Near texts are kept as twice their distance (even), far ones as twice their place plus one.
constexpr std::intptr_t kNearDistance = std::intptr_t(1) << 30;

const char* TextAt(TKeptText Kept) {
    if (Kept == 0) return nullptr;
    if (Kept & 1) return Registries ? Registries->FarTexts[Kept >> 1] : nullptr;
    return KeptTextsBase() + (static_cast<std::int32_t>(Kept) >> 1);
}
std::string_view ViewKept(TKeptText Kept) {
    const char* Text = TextAt(Kept);
    return Text ? std::string_view(Text) : std::string_view();
}

// A text outside the library or copied, kept by its place in the table. A registry made on its
// own while the registries do not exist keeps none (it reads as empty).
[[gnu::noinline]] TKeptText KeepFar(std::string_view Text, bool Copy) {
    if (!Registries) return 0;
    const char* Kept = Text.data();
    if (Copy) {
        char* Copied = static_cast<char*>(Registries->Store.allocate(Text.size() + 1, 1));
        std::copy(Text.begin(), Text.end(), Copied);
        Copied[Text.size()] = '\0';
        Kept = Copied;
    }
    Registries->FarTexts.push_back(Kept);
    return static_cast<TKeptText>(((Registries->FarTexts.size() - 1) << 1) | 1);
}

// Text as it lives as long as the registries: a literal where it stands, any other text copied.
// Some ten thousand texts are kept as a library loads, nearly all of them literals of the library
// itself: that test is made where the call stands. An empty literal reads as empty where it is.
inline TKeptText Keep(TRegText Given) {
    if (Given.IsLiteral()) [[likely]] {
        const std::intptr_t Distance = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(Given.Data()) -
                                                                  reinterpret_cast<std::uintptr_t>(KeptTextsBase()));
        if (Distance > -kNearDistance && Distance < kNearDistance) [[likely]]
            return static_cast<TKeptText>(static_cast<std::uint32_t>(Distance) << 1);
    }
    const std::string_view Text = Given;
    if (Text.empty()) return 0;
    return KeepFar(Text, !Given.IsLiteral());
}

// The texts of a call made by a caller: each kept as Keep keeps it.
struct TGivenTexts {
    const TRegText* Texts;
    TRegText Given(int K) const { return Texts[K]; }
    TKeptText Kept(int K) const { return Keep(Texts[K]); }
};

// Reads an options text, calling Setting(name, value) for each setting; a malformed text raises
// ESOAPError.
template <class SettingFn>
void ReadOptionsText(std::string_view Text, SettingFn Setting) {
    if (Text.empty()) return;
    auto Bad = [&] { return ESOAPError("malformed options text: " + std::string(Text)); };
    if (Text.front() != '[' || Text.back() != ']') throw Bad();
    std::size_t Pos = 1, End = Text.size() - 1;
    auto SkipSpace = [&] {
        while (Pos < End && Text[Pos] == ' ') ++Pos;
    };
    while (true) {
        SkipSpace();
        // The name runs to the '=', spaces before it aside, and has none within.
        const std::size_t NameStart = Pos;
        const void* Equals = std::memchr(Text.data() + Pos, '=', End - Pos);
        if (Equals == nullptr) throw Bad();
        Pos = static_cast<std::size_t>(static_cast<const char*>(Equals) - Text.data());
        std::size_t NameEnd = Pos;
        while (NameEnd > NameStart && Text[NameEnd - 1] == ' ') --NameEnd;
        const std::string_view Name = Text.substr(NameStart, NameEnd - NameStart);
        if (Name.empty() || Name.find(' ') != std::string_view::npos) throw Bad();
        ++Pos;
        SkipSpace();
        if (Pos >= End || Text[Pos] != '"') throw Bad();
        std::size_t Close = Text.find('"', Pos + 1);
        if (Close == std::string_view::npos || Close >= End) throw Bad();
        Setting(Name, Text.substr(Pos + 1, Close - Pos - 1));
        Pos = Close + 1;
        SkipSpace();
        if (Pos == End) break;
        if (Text[Pos] != ',') throw Bad();
        ++Pos;
    }
}

// A literal's text starts where it stands and ends at its NUL: one found well-formed at an address
// is the text found there again, whether its length is known or not.
void CheckOptionsText(TRegText Given) {
    std::string_view* Checked = nullptr;
    if (Given.IsLiteral() && Registries) {
        const char* Data = Given.Data();
        if (*Data == '\0') return;
        Checked = &Registries->CheckedTexts[(reinterpret_cast<std::uintptr_t>(Data) * 0x9E3779B97F4A7C15u) >> 59];
        if (Checked->data() == Data && (Given.Unmeasured() || Checked->size() == std::string_view(Given).size()))
            return;
    }
    const std::string_view Text = Given;
    if (Text.empty()) return;
    ReadOptionsText(Text, [](std::string_view, std::string_view) {});
    if (Checked) *Checked = Text;
}

// The value of one setting of an options text (the last where it is given twice).
std::string_view OptionOf(std::string_view Text, std::string_view Wanted) {
    std::string_view Value;
    ReadOptionsText(Text, [&](std::string_view Name, std::string_view V) {
        if (Name == Wanted) Value = V;
    });
    return Value;
}

// A text as a Pascal literal: single quotes, inner quotes doubled.
std::string Lit(std::string_view Text) {
    std::string Out = "'";
    for (char C : Text) {
        if (C == '\'') Out += '\'';
        Out += C;
    }
    return Out + "'";
}

std::string TypeRef(const TTypeInfo* Info) { return "TypeInfo(" + QualifiedName(*Info) + ")"; }

[[noreturn, gnu::noinline, gnu::cold]] void KindRefused(const TTypeInfo* Info, const char* What, const char* Call) {
    if (Info == nullptr) throw ESOAPError(std::string(Call) + ": no type information given");
    throw ESOAPError(std::string(Call) + ": " + QualifiedName(*Info) + " is not " + What);
}

inline void RequireKind(const TTypeInfo* Info, TTypeKind Kind, const char* What, const char* Call) {
    if (Info == nullptr || Info->Kind != Kind) [[unlikely]]
        KindRefused(Info, What, Call);
}

}  // namespace

namespace detail {
// The texts of a call of a binding's table: offsets into the table's texts, which Keep would keep
// by their distance from the library's point (Near) where the whole of them lies near it.
struct TTableTexts {
    const char* Texts;
    const std::uint16_t* At;
    TKeptText First;  // Texts as Keep keeps it, when Near
    bool Near;
    TRegText Given(int K) const { return TRegText::InImage(Texts + At[K]); }
    TKeptText Kept(int K) const {
        return Near ? static_cast<TKeptText>(First + (static_cast<std::uint32_t>(At[K]) << 1)) : Keep(Given(K));
    }
};

}  // namespace detail

// ---- options text --------------------------------------------------------------------------

std::map<std::string, std::string> ParseOptionsText(std::string_view Text) {
    std::map<std::string, std::string> Settings;
    ReadOptionsText(
        Text, [&](std::string_view Name, std::string_view Value) { Settings[std::string(Name)] = std::string(Value); });
    return Settings;
}

// ---- TInvokableClassRegistry ---------------------------------------------------------------

namespace {
// A text slot of an entry, empty where the entry's kind has no such text.
using TInv = TInvRegEntry::TKind;
std::string_view View(const char* Text) { return Text ? std::string_view(Text) : std::string_view(); }
std::string_view Slot(const TKeptText (&Text)[4], bool Has, int K) {
    return Has ? ViewKept(Text[K]) : std::string_view();
}
}  // namespace

std::string_view TInvRegEntry::Namespace() const {
    return Kind == TInv::Interface ? ViewKept(Text[0]) : Slot(Text, Kind == TInv::ParamInfo, 3);
}
std::string_view TInvRegEntry::WSDLEncoding() const { return Slot(Text, Kind == TInv::Interface, 1); }
std::string_view TInvRegEntry::Doc() const { return Slot(Text, Kind == TInv::Interface, 2); }
std::string_view TInvRegEntry::ExtName() const { return Slot(Text, Kind == TInv::Interface, 3); }
std::string_view TInvRegEntry::DefSOAPAction() const { return Slot(Text, Kind == TInv::DefaultSOAPAction, 0); }
std::string_view TInvRegEntry::MethodName() const {
    return Slot(Text, Kind == TInv::MethodInfo || Kind == TInv::ParamInfo, 0);
}
std::string_view TInvRegEntry::InternalName() const { return Slot(Text, Kind == TInv::ParamInfo, 1); }
std::string_view TInvRegEntry::ExternalName() const {
    return Kind == TInv::MethodInfo ? ViewKept(Text[1]) : Slot(Text, Kind == TInv::ParamInfo, 2);
}
std::string_view TInvRegEntry::ReturnName() const { return Slot(Text, Kind == TInv::MethodInfo, 2); }

std::string TInvRegEntry::ToString() const {
    std::string S = "InvRegistry.";
    switch (Kind) {
        case TKind::Interface:
            S += "RegisterInterface(" + TypeRef(Info) + ", " + Lit(Namespace()) + ", " + Lit(WSDLEncoding()) + ", " +
                 Lit(Doc()) + ", " + Lit(ExtName()) + ")";
            break;
        case TKind::DefaultSOAPAction:
            S += "RegisterDefaultSOAPAction(" + TypeRef(Info) + ", " + Lit(DefSOAPAction()) + ")";
            break;
        case TKind::InvokeOptions: {
            std::string Set;
            if (Options & ioDocument) Set += "ioDocument";
            if (Options & ioLiteral) Set += Set.empty() ? "ioLiteral" : ", ioLiteral";
            S += "RegisterInvokeOptions(" + TypeRef(Info) + ", [" + Set + "])";
            break;
        }
        case TKind::MethodInfo:
            S += "RegisterMethodInfo(" + TypeRef(Info) + ", " + Lit(MethodName()) + ", " + Lit(ExternalName()) + ", " +
                 Lit(ReturnName()) + ", " + std::to_string(XMLOptions) + ")";
            break;
        case TKind::ParamInfo:
            S += "RegisterParamInfo(" + TypeRef(Info) + ", " + Lit(MethodName()) + ", " + Lit(InternalName()) + ", " +
                 Lit(ExternalName()) + ", " + Lit(Namespace()) + ", " + std::to_string(XMLOptions) + ")";
            break;
    }
    return S;
}

TInvokableClassRegistry::~TInvokableClassRegistry() {
    std::pmr::memory_resource* Store = FInterfaces.get_allocator().resource();
    for (const auto& [Info, St] : FInterfaces)
        Store->deallocate(St.Methods, St.MethodCount * sizeof(TIntfState::TMethod), alignof(TIntfState::TMethod));
}

[[gnu::always_inline]] inline TInvRegEntry& TInvokableClassRegistry::Add(TInvRegEntry::TKind Kind,
                                                                         const TTypeInfo* Info) {
    NoteCall(this, false);
    return AddEntry(FEntries, Kind, Info);
}

// The method info given for Method (one of the interface's methods, or none), or null when none
// was given.
const TInvokableClassRegistry::TIntfState::TMethod*
TInvokableClassRegistry::MethodGiven(const TIntfState& St, const std::optional<TIntfMethodInfo>& Method) {
    if (!Method) return nullptr;
    const TIntfState::TMethod& Given = St.Methods[Method->Index()];
    return Given.Registered ? &Given : nullptr;
}

const TInvokableClassRegistry::TIntfState& TInvokableClassRegistry::State(const TTypeInfo* Info) const {
    if (Info == FLastInfo && Info) [[likely]]
        return *FLastState;
    return FindState(Info);
}

const TInvokableClassRegistry::TIntfState& TInvokableClassRegistry::FindState(const TTypeInfo* Info) const {
    auto It = FInterfaces.find(Info);
    if (It == FInterfaces.end())
        throw ESOAPError("interface not registered: " + (Info ? QualifiedName(*Info) : "(null)"));
    FLastInfo = Info;
    FLastState = &It->second;
    return It->second;
}

TInvokableClassRegistry::TIntfState& TInvokableClassRegistry::RegisteredState(const TTypeInfo* Info) {
    return const_cast<TIntfState&>(State(Info));
}

void TInvokableClassRegistry::RegisterInterface(const TTypeInfo* Info, TRegText Namespace, TRegText WSDLEncoding,
                                                TRegText Doc, TRegText ExtName) {
    RequireKind(Info, TTypeKind::tkInterface, "an interface", "RegisterInterface");
    if (!InheritsFrom(*Info, TypeInfo_IInvokable))
        throw ESOAPError("RegisterInterface: " + QualifiedName(*Info) + " is not invokable");
    std::size_t Index = FEntries.size();
    TInvRegEntry& E = Add(TInvRegEntry::TKind::Interface, Info);
    E.Text[0] = Keep(Namespace);
    E.Text[1] = Keep(WSDLEncoding);
    E.Text[2] = Keep(Doc);
    E.Text[3] = Keep(ExtName);
    if (FInterfaces.count(Info)) return;
    const std::size_t MethodCount = Info->IntfData() ? Info->IntfData()->MethodCount : 0;
    std::pmr::memory_resource* Store = FInterfaces.get_allocator().resource();
    auto* Methods = static_cast<TIntfState::TMethod*>(
        Store->allocate(MethodCount * sizeof(TIntfState::TMethod), alignof(TIntfState::TMethod)));
    std::uninitialized_value_construct_n(Methods, MethodCount);
    FInterfaces.try_emplace(Info, TIntfState{Index, {}, 0, Methods, MethodCount});
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const TTypeInfo* Info, TRegText DefSOAPAction) {
    TIntfState& St = RegisteredState(Info);
    const TKeptText Action = Keep(DefSOAPAction);
    Add(TInvRegEntry::TKind::DefaultSOAPAction, Info).Text[0] = Action;
    St.DefSOAPAction = ViewKept(Action);
}

void TInvokableClassRegistry::RegisterInvokeOptions(const TTypeInfo* Info, TIntfInvokeOptions Options) {
    TIntfState& St = RegisteredState(Info);
    Add(TInvRegEntry::TKind::InvokeOptions, Info).Options = Options;
    St.Options = Options;
}

void TInvokableClassRegistry::RegisterMethodInfo(const TTypeInfo* Info, TRegText InternalName, TRegText ExternalName,
                                                 TRegText ReturnName, int XMLOptions) {
    const TRegText Texts[] = {InternalName, ExternalName, ReturnName};
    AddMethodInfo(Info, TGivenTexts{Texts}, XMLOptions);
}

// What RegisterMethodInfo does, with its texts as Texts gives them.
template <class TTexts>
void TInvokableClassRegistry::AddMethodInfo(const TTypeInfo* Info, const TTexts& Texts, int XMLOptions) {
    const TRegText InternalName = Texts.Given(0), ReturnName = Texts.Given(2);
    TIntfState& St = RegisteredState(Info);
    // Bindings give their methods in the interface's order: the next one is tried before a search.
    const TInterfaceTypeData* Intf = Info->IntfData();
    std::optional<TIntfMethodInfo> Method;
    if (Intf && St.NextMethod < Intf->MethodCount &&
        SameGivenName(InternalName, Intf->Names + Intf->Methods[St.NextMethod].NameAt))
        Method.emplace(*Intf, St.NextMethod);
    else Method = GetMethodInfo(*Info, InternalName);
    if (!Method)
        throw ESOAPError("RegisterMethodInfo: " + QualifiedName(*Info) + " has no method " + std::string(InternalName));
    // A malformed text is refused now, not at the first lookup.
    const std::string_view Options = ReturnName;
    const std::string_view Returned = OptionOf(Options, "ReturnName");
    TInvRegEntry& E = Add(TInvRegEntry::TKind::MethodInfo, Info);
    E.Text[0] = Texts.Kept(0);
    E.Text[1] = Texts.Kept(1);
    E.Text[2] = Texts.Kept(2);
    E.XMLOptions = XMLOptions;
    // The setting, found in the text given, read in the text kept.
    const std::string_view KeptReturned =
        Returned.empty() ? std::string_view()
                         : std::string_view(TextAt(E.Text[2]) + (Returned.data() - Options.data()), Returned.size());
    const std::size_t At = Method->Index();
    TIntfState::TMethod& Given = St.Methods[At];
    if (!Given.Registered) Given = {true, TextAt(E.Text[0]), E.Text[0], KeptReturned};
    St.LastMethod = &Given;
    St.NextMethod = At + 1;
}

void TInvokableClassRegistry::RegisterParamInfo(const TTypeInfo* Info, TRegText MethodName, TRegText InternalParamName,
                                                TRegText ExternalParamName, TRegText Namespace, int XMLOptions) {
    const TRegText Texts[] = {MethodName, InternalParamName, ExternalParamName, Namespace};
    AddParamInfo(Info, TGivenTexts{Texts}, XMLOptions);
}

// What RegisterParamInfo does, with its texts as Texts gives them.
template <class TTexts>
void TInvokableClassRegistry::AddParamInfo(const TTypeInfo* Info, const TTexts& Texts, int XMLOptions) {
    const TRegText MethodName = Texts.Given(0), InternalParamName = Texts.Given(1);
    const TIntfState& St = RegisteredState(Info);
    // A method with its method info is found through it (most often the last one given); one
    // without, in the interface.
    const TIntfState::TMethod* Given = St.LastMethod;
    std::optional<TIntfMethodInfo> Method;
    if (Given && (MethodName.IsLiteralAt(Given->Name) || View(Given->Name) == std::string_view(MethodName))) {
        Method.emplace(*Info->IntfData(), static_cast<std::size_t>(Given - St.Methods));
    } else {
        Method = GetMethodInfo(*Info, MethodName);
        Given = MethodGiven(St, Method);
    }
    if (!Method)
        throw ESOAPError("RegisterParamInfo: " + QualifiedName(*Info) + " has no method " + std::string(MethodName));
    const std::string_view ReturnName = Given ? Given->ReturnName : std::string_view();
    bool Known = SameAsGiven(ReturnName, InternalParamName);
    for (std::size_t K = 0; K < Method->ParamCount() && !Known; ++K)
        Known = InternalParamName.IsLiteralAt(Method->Param(K).Name());
    for (std::size_t K = 0; K < Method->ParamCount() && !Known; ++K)
        Known = SameNameSearched(InternalParamName, Method->Param(K).Name());
    if (!Known)
        throw ESOAPError("RegisterParamInfo: " + std::string(MethodName) + " has no parameter " +
                         std::string(InternalParamName));
    CheckOptionsText(Texts.Given(3));
    TInvRegEntry& E = Add(TInvRegEntry::TKind::ParamInfo, Info);
    E.Text[0] = Given ? Given->NameRef : Texts.Kept(0);
    E.Text[1] = Texts.Kept(1);
    E.Text[2] = Texts.Kept(2);
    E.Text[3] = Texts.Kept(3);
    E.XMLOptions = XMLOptions;
}

const TTypeInfo* TInvokableClassRegistry::GetInterfaceTypeInfo(const TGUID& Guid) const {
    for (const TInvRegEntry& E : FEntries)
        if (E.Kind == TInvRegEntry::TKind::Interface && E.Info->IntfData()->Guid == Guid) return E.Info;
    return nullptr;
}

std::string TInvokableClassRegistry::GetNamespace(const TTypeInfo* Info) const {
    return std::string(FEntries[State(Info).InterfaceEntry].Namespace());
}

TIntfInvokeOptions TInvokableClassRegistry::GetInvokeOptions(const TTypeInfo* Info) const {
    return State(Info).Options;
}

std::string TInvokableClassRegistry::GetSOAPAction(const TTypeInfo* Info, std::string_view MethodName) const {
    const TIntfState& St = State(Info);
    if (!GetMethodInfo(*Info, MethodName))
        throw ESOAPError(QualifiedName(*Info) + " has no method " + std::string(MethodName));
    std::string Action(St.DefSOAPAction);
    static constexpr std::string_view Placeholder = "%operationName%";
    if (auto Pos = Action.find(Placeholder); Pos != std::string::npos)
        Action.replace(Pos, Placeholder.size(), MethodName);
    return Action;
}

std::string TInvokableClassRegistry::GetReturnName(const TTypeInfo* Info, std::string_view MethodName) const {
    const TIntfState::TMethod* Given = MethodGiven(State(Info), GetMethodInfo(*Info, MethodName));
    return Given ? std::string(Given->ReturnName) : std::string();
}

std::vector<const TInvRegEntry*> TInvokableClassRegistry::GetParamInfos(const TTypeInfo* Info,
                                                                        std::string_view MethodName) const {
    State(Info);
    std::vector<const TInvRegEntry*> Result;
    for (const TInvRegEntry& E : FEntries)
        if (E.Kind == TInvRegEntry::TKind::ParamInfo && E.Info == Info && E.MethodName() == MethodName)
            Result.push_back(&E);
    return Result;
}

// ---- TRemotableTypeRegistry ----------------------------------------------------------------

std::string_view TRemRegEntry::URI() const {
    return Kind != TKind::ExternalPropName ? ViewKept(Text[0]) : std::string_view();
}
std::string_view TRemRegEntry::Name() const {
    return Kind != TKind::ExternalPropName ? ViewKept(Text[1]) : std::string_view();
}
std::string_view TRemRegEntry::ExtName() const {
    return Kind != TKind::ExternalPropName ? ViewKept(Text[2]) : std::string_view();
}
std::string_view TRemRegEntry::InternalName() const {
    return Kind == TKind::ExternalPropName ? ViewKept(Text[0]) : std::string_view();
}
std::string_view TRemRegEntry::ExternalName() const {
    return Kind == TKind::ExternalPropName ? ViewKept(Text[1]) : std::string_view();
}

std::string TRemRegEntry::ToString() const {
    std::string S = "RemClassRegistry.";
    switch (Kind) {
        case TKind::XSInfo:
            S += "RegisterXSInfo(" + TypeRef(Info) + ", " + Lit(URI()) + ", " + Lit(Name()) + ", " + Lit(ExtName()) +
                 ")";
            break;
        case TKind::XSClass: {
            const char* Multi = MultiRefOpt == ocDefault    ? "ocDefault"
                                : MultiRefOpt == ocMultiRef ? "ocMultiRef"
                                                            : "ocNoMultiRef";
            S += "RegisterXSClass(" + QualifiedName(*Info) + ", " + Lit(URI()) + ", " + Lit(Name()) + ", " +
                 Lit(ExtName()) + ", " + (IsScalar ? "True" : "False") + ", " + Multi + ")";
            break;
        }
        case TKind::ExternalPropName:
            S += "RegisterExternalPropName(" + TypeRef(Info) + ", " + Lit(InternalName()) + ", " + Lit(ExternalName()) +
                 ")";
            break;
    }
    return S;
}

[[gnu::always_inline]] inline TRemRegEntry& TRemotableTypeRegistry::Add(TRemRegEntry::TKind Kind,
                                                                        const TTypeInfo* Info) {
    NoteCall(this, true);
    return AddEntry(FEntries, Kind, Info);
}

void TRemotableTypeRegistry::RegisterXSInfo(const TTypeInfo* Info, TRegText URI, TRegText Name, TRegText ExtName) {
    const TRegText Texts[] = {URI, Name, ExtName};
    AddXSInfo(Info, TGivenTexts{Texts});
}

template <class TTexts>
void TRemotableTypeRegistry::AddXSInfo(const TTypeInfo* Info, const TTexts& Texts) {
    if (Info == nullptr) throw ESOAPError("RegisterXSInfo: no type information given");
    if (Info->Kind == TTypeKind::tkClass || Info->Kind == TTypeKind::tkInterface)
        throw ESOAPError("RegisterXSInfo: " + QualifiedName(*Info) + " is a class or interface; use RegisterXSClass");
    TRemRegEntry& E = Add(TRemRegEntry::TKind::XSInfo, Info);
    E.Text[0] = Texts.Kept(0);
    E.Text[1] = Texts.Kept(1);
    E.Text[2] = Texts.Kept(2);
}

void TRemotableTypeRegistry::RegisterXSClass(const TTypeInfo* AClass, TRegText URI, TRegText Name, TRegText ExtName,
                                             bool IsScalar, TObjMultiOptions MultiRefOpt) {
    const TRegText Texts[] = {URI, Name, ExtName};
    AddXSClass(AClass, TGivenTexts{Texts}, IsScalar, MultiRefOpt);
}

template <class TTexts>
void TRemotableTypeRegistry::AddXSClass(const TTypeInfo* AClass, const TTexts& Texts, bool IsScalar,
                                        TObjMultiOptions MultiRefOpt) {
    RequireKind(AClass, TTypeKind::tkClass, "a class", "RegisterXSClass");
    TRemRegEntry& E = Add(TRemRegEntry::TKind::XSClass, AClass);
    E.Text[0] = Texts.Kept(0);
    E.Text[1] = Texts.Kept(1);
    E.Text[2] = Texts.Kept(2);
    E.IsScalar = IsScalar;
    E.MultiRefOpt = MultiRefOpt;
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TTypeInfo* Info, TRegText InternalName,
                                                      TRegText ExternalName, std::size_t PropIndex) {
    const TRegText Texts[] = {InternalName, ExternalName};
    AddExternalPropName(Info, TGivenTexts{Texts}, PropIndex);
}

template <class TTexts>
void TRemotableTypeRegistry::AddExternalPropName(const TTypeInfo* Info, const TTexts& Texts, std::size_t PropIndex) {
    const TRegText InternalName = Texts.Given(0);
    RequireKind(Info, TTypeKind::tkClass, "a class", "RegisterExternalPropName");
    // The property where the binding says it is; else, as bindings name a class's properties in
    // their order, its own are searched from the one after the last found, then the ancestors'.
    const auto Class = Info->ClassData();
    const std::size_t Count = Class ? Class->PropCount() : 0;
    bool Found =
        PropIndex < Count && SameGivenName(InternalName, Class->Table().Names + Class->Props()[PropIndex].NameAt);
    if (Found) {
        FPropClass = Info;
        FNextProp = PropIndex + 1;
    } else if (Count) {
        const std::size_t Start = Info == FPropClass && FNextProp < Count ? FNextProp : 0;
        for (std::size_t N = 0, K = Start; N < Count && !Found; ++N, K = (K + 1) % Count)
            if (SameNameSearched(InternalName, Class->Table().Names + Class->Props()[K].NameAt)) {
                Found = true;
                FPropClass = Info;
                FNextProp = K + 1;
            }
    }
    if (!Found && !GetPropInfo(*Info, InternalName))
        throw ESOAPError("RegisterExternalPropName: " + QualifiedName(*Info) + " has no property " +
                         std::string(InternalName));
    TRemRegEntry& E = Add(TRemRegEntry::TKind::ExternalPropName, Info);
    E.Text[0] = Texts.Kept(0);
    E.Text[1] = Texts.Kept(1);
}

void TRemotableTypeRegistry::UpdateIndex() const {
    if (FIndexed == FEntries.size()) return;
    auto It = FEntries.begin();
    for (std::size_t K = 0; K < FIndexed; ++K) ++It;
    for (; FIndexed < FEntries.size(); ++FIndexed, ++It) {
        const TRemRegEntry& E = *It;
        switch (E.Kind) {
            case TRemRegEntry::TKind::XSInfo: FTypes.try_emplace(E.Info, FIndexed); break;
            case TRemRegEntry::TKind::XSClass:
                FTypes.try_emplace(E.Info, FIndexed);
                if (const auto Class = E.Info->ClassData())
                    if (const std::type_info* CppType = Class->CppType()) FClasses.try_emplace(CppType, E.Info);
                break;
            case TRemRegEntry::TKind::ExternalPropName:
                FPropNames.try_emplace({E.Info, E.InternalName()}, FIndexed);
                break;
        }
    }
}

bool TRemotableTypeRegistry::TypeInfoToXSD(const TTypeInfo* Info, std::string& URI, std::string& XMLName) const {
    UpdateIndex();
    auto It = FTypes.find(Info);
    if (It == FTypes.end()) return false;
    const TRemRegEntry& E = FEntries[It->second];
    URI = E.URI();
    XMLName = E.ExtName().empty() ? E.Name() : E.ExtName();
    return true;
}

const TTypeInfo* TRemotableTypeRegistry::FindClass(const std::type_info& CppType) const {
    UpdateIndex();
    auto It = FClasses.find(&CppType);
    if (It != FClasses.end()) return It->second;
    // type_info objects of one type may differ in address across shared objects.
    for (const auto& [Type, Info] : FClasses)
        if (*Type == CppType) return Info;
    return nullptr;
}

std::string TRemotableTypeRegistry::GetExternalPropName(const TTypeInfo* ClassInfo, std::string_view PropName) const {
    UpdateIndex();
    for (const TTypeInfo* C = ClassInfo; C && C->Kind == TTypeKind::tkClass && C->ClassData();
         C = C->ClassData()->Parent()) {
        auto It = FPropNames.find(std::pair<const TTypeInfo*, std::string_view>(C, PropName));
        if (It != FPropNames.end()) return std::string(FEntries[It->second].ExternalName());
    }
    return "";
}

// ---- a binding's table of calls -------------------------------------------------------------

void RegisterCalls(const TRegCalls& Calls) {
    TInvokableClassRegistry& Inv = InvRegistry();
    TRemotableTypeRegistry& Rem = RemClassRegistry();
    Inv.Reserve(Calls.InvCount);
    Rem.Reserve(Calls.RemCount);
    // The table's texts lie near the library's point as a whole, or each is kept as Keep keeps it.
    const std::intptr_t Distance = static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(Calls.Texts) -
                                                              reinterpret_cast<std::uintptr_t>(KeptTextsBase()));
    const bool Near = Distance > -kNearDistance && Distance + 0x10000 < kNearDistance;
    const TKeptText First = static_cast<TKeptText>(static_cast<std::uint32_t>(Distance) << 1);
    for (const TRegCall *C = Calls.Calls, *End = Calls.Calls + Calls.Count; C != End; ++C) {
        const TTypeInfo* Info = Calls.Types + C->TypeAt;
        const detail::TTableTexts Texts{Calls.Texts, C->Text, First, Near};
        switch (C->Kind) {
            case TRegCall::Interface:
                Inv.RegisterInterface(Info, Texts.Given(0), Texts.Given(1), Texts.Given(2), Texts.Given(3));
                break;
            case TRegCall::DefaultSOAPAction: Inv.RegisterDefaultSOAPAction(Info, Texts.Given(0)); break;
            case TRegCall::InvokeOptions: Inv.RegisterInvokeOptions(Info, C->Value); break;
            case TRegCall::MethodInfo: Inv.AddMethodInfo(Info, Texts, C->Value); break;
            case TRegCall::ParamInfo: Inv.AddParamInfo(Info, Texts, C->Value); break;
            case TRegCall::XSInfo: Rem.AddXSInfo(Info, Texts); break;
            case TRegCall::XSClass:
                Rem.AddXSClass(Info, Texts, (C->Value & 1) != 0, static_cast<TObjMultiOptions>(C->Value >> 1));
                break;
            case TRegCall::ExternalPropName: Rem.AddExternalPropName(Info, Texts, C->Text[2]); break;
            default: throw ESOAPError("registration call of unknown kind " + std::to_string(C->Kind));
        }
    }
}

// ---- lifetime ------------------------------------------------------------------------------

void CreateRegistries() {
    if (Registries) throw ESOAPError("the SOAP registries exist already");
    Registries = new TRegistries();
}

void DestroyRegistries() {
    delete Registries;
    Registries = nullptr;
}

bool RegistriesExist() { return Registries != nullptr; }

TInvokableClassRegistry& InvRegistry() {
    if (!Registries) throw ESOAPError("the SOAP registries do not exist (not created or destroyed)");
    return Registries->Invokable;
}

TRemotableTypeRegistry& RemClassRegistry() {
    if (!Registries) throw ESOAPError("the SOAP registries do not exist (not created or destroyed)");
    return Registries->Remotable;
}

void DumpRegistries(std::ostream& Out) {
    auto Inv = InvRegistry().Entries().begin();
    auto Rem = RemClassRegistry().Entries().begin();
    auto Write = [&](const TCallRun& Run) {
        for (std::uint32_t K = 0; K < Run.Count; ++K)
            Out << (Run.Remotable ? (Rem++)->ToString() : (Inv++)->ToString()) << '\n';
    };
    for (const TCallRun& Run : Registries->Runs) Write(Run);
    if (Registries->LastCalled) Write({Registries->LastCalled == &Registries->Remotable, Registries->LastCount});
}

}  // namespace soap
