/*
 * The SOAP runtime on its own: schema texts of decimals and date-times, interface
 * identifiers, options texts, and the registries' lifetime, checks, lookups and call order.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "soap/InvokeRegistry.h"
#include "soap/XSBuiltIns.h"

namespace {

using soap::ESOAPError;

// The canonical text drops a leading plus, leading zeros of the integer part and trailing zeros of
// the fraction. A bare point gains or loses its zero digit, and negative zero prints as "0". The
// last case has 39 significant digits, more than a double holds exactly, so the value is kept
// digit for digit.
TEST(XSDecimal, CanonicalText) {
    const std::pair<const char*, const char*> Cases[] = {
        {"0", "0"},
        {"-0.00", "0"},
        {"+0012.3400", "12.34"},
        {".5", "0.5"},
        {"7.", "7"},
        {"-1.050", "-1.05"},
        {"123456789012345678901234567890.000000001", "123456789012345678901234567890.000000001"},
    };
    // Each case parses through the constructor and prints straight back. The input is streamed
    // into the failure message, so a broken case names itself.
    for (auto [In, Out] : Cases) EXPECT_EQ(soap::TXSDecimal(In).NativeToXS(), Out) << In;
    // D starts at 2.5 so that each refused text can be shown to leave the held value untouched.
    soap::TXSDecimal D("2.5");
    // The refused forms are an empty text, a lone sign, a lone point, an exponent, a comma
    // separator, a leading space, two points and hex notation.
    for (const char* Bad : {"", "-", ".", "1e5", "1,5", " 1", "1.2.3", "0x10"}) {
        EXPECT_THROW(D.XSToNative(Bad), ESOAPError) << Bad;
        // A refused parse changes nothing: after every throw, D still prints "2.5".
        EXPECT_EQ(D.NativeToXS(), "2.5");
    }
}

// Trailing zeros of the fraction are dropped, so .250 becomes .25. Seven fraction digits are kept,
// an offset of +00:00 prints as Z, and a text with no offset prints with none. Year 0001 and an
// offset of +14:00 are both taken.
TEST(XSDateTime, TextRoundTripAndRefusals) {
    const std::pair<const char*, const char*> Cases[] = {
        {"2024-02-29T08:05:00", "2024-02-29T08:05:00"},
        {"2024-02-29T08:05:00.250-03:00", "2024-02-29T08:05:00.25-03:00"},
        {"1999-12-31T23:59:59.1234567Z", "1999-12-31T23:59:59.1234567Z"},
        {"2000-01-01T00:00:00+00:00", "2000-01-01T00:00:00Z"},
        {"0001-01-01T00:00:00+14:00", "0001-01-01T00:00:00+14:00"},
    };
    for (auto [In, Out] : Cases) EXPECT_EQ(soap::TXSDateTime(In).NativeToXS(), Out) << In;
    // The numeric constructor takes year, month, day, hour, minute, second and milliseconds. Here
    // 7 ms prints as a three-digit fraction, ".007".
    EXPECT_EQ(soap::TXSDateTime(2024, 5, 1, 10, 20, 30, 7).NativeToXS(), "2024-05-01T10:20:30.007");
    // T holds 2020-01-02 with its time parts left out, and these print as midnight. Like D above,
    // it shows that a refused text keeps the old value.
    soap::TXSDateTime T(2020, 1, 2);
    // Each text breaks one rule: 29 February outside a leap year, month 13, 31 April, a space for
    // T, hour 24, a point with no digits, a one-digit offset hour, an offset past +14:00, a
    // two-digit year, text after Z, and ten fraction digits where seven are the most taken.
    for (const char* Bad :
         {"2023-02-29T00:00:00", "2024-13-01T00:00:00", "2024-04-31T00:00:00", "2024-01-01 00:00:00",
          "2024-01-01T24:00:00", "2024-01-01T00:00:00.", "2024-01-01T00:00:00+1:00", "2024-01-01T00:00:00+15:00",
          "24-01-01T00:00:00", "2024-01-01T00:00:00Zx", "2024-01-01T00:00:00.1234567890"}) {
        EXPECT_THROW(T.XSToNative(Bad), ESOAPError) << Bad;
        EXPECT_EQ(T.NativeToXS(), "2020-01-02T00:00:00");
    }
    // Milliseconds run from 0 to 999; 1000 is refused rather than carried into the seconds.
    EXPECT_THROW(soap::TXSDateTime(2024, 1, 1, 0, 0, 0, 1000), ESOAPError);
}

// The text form is braces around five hyphen-separated groups of 8, 4, 4, 4 and 12 hex digits.
// Lower-case digits are read, and they print back upper-case.
TEST(GUID, TextForm) {
    auto G = soap::TGUID::FromString("{34419398-8deb-8BCA-3692-08ABF2F5E622}");
    EXPECT_EQ(G.D1, 0x34419398u);
    // D2 is the second group as a number. D4[7] is the last byte of the final group, 0x22 from
    // "...E622".
    EXPECT_EQ(G.D2, 0x8DEB);
    EXPECT_EQ(G.D4[7], 0x22);
    EXPECT_EQ(G.ToString(), "{34419398-8DEB-8BCA-3692-08ABF2F5E622}");
    // Refused: a text without braces, a final group one digit short, non-hex digits, and a plus
    // where a hyphen belongs.
    for (const char* Bad : {"34419398-8DEB-8BCA-3692-08ABF2F5E622", "{34419398-8DEB-8BCA-3692-08ABF2F5E62}",
                            "{34419398-8DEB-8BCA-3692-08ABF2F5E6ZZ}", "{34419398+8DEB-8BCA-3692-08ABF2F5E622}"})
        EXPECT_THROW(soap::TGUID::FromString(Bad), ESOAPError) << Bad;
}

// An empty text gives an empty map and is the only form taken without brackets; "[]" itself is
// refused below.
TEST(OptionsText, Settings) {
    EXPECT_TRUE(soap::ParseOptionsText("").empty());
    // The comma inside the quotes belongs to the value, so pairs are split by following quotes and
    // not at every comma.
    auto S = soap::ParseOptionsText("[Namespace=\"urn:a, b\", ArrayItemName=\"Item\"]");
    EXPECT_EQ(S["Namespace"], "urn:a, b");
    EXPECT_EQ(S["ArrayItemName"], "Item");
    // Spaces are skipped around names, the equals sign, commas and the closing bracket. An equals
    // sign inside a value is kept, and an empty quoted value is taken.
    S = soap::ParseOptionsText("[ A =\"x=y\" ,B= \"\"  ]");
    EXPECT_EQ(S, (std::map<std::string, std::string>{{"A", "x=y"}, {"B", ""}}));
    // Refused: no brackets, a name with no value, an unquoted value, a missing name, pairs with no
    // comma, a trailing comma, an unclosed quote, two words as a name, an empty list with or
    // without a space, and a bad pair after a good one.
    for (const char* Bad : {"Namespace=\"x\"", "[Namespace]", "[Namespace=x]", "[=\"x\"]", "[A=\"x\" B=\"y\"]",
                            "[A=\"x\",]", "[A=\"x]", "[A B=\"x\"]", "[]", "[ ]", "[A=\"x\", =\"y\"]", "[A=\"x\", B]"})
        EXPECT_THROW(soap::ParseOptionsText(Bad), ESOAPError) << Bad;
}

// A hand-made interface and class, as a binding's tables describe them.
class TItem : public soap::TRemotable {
public:
    // Storage for the one property, Codes, which the class table reads and writes through GetItem
    // and SetItem.
    std::vector<std::string> FCodes;
};
// A table's accessors serve the properties of all its classes by their entries (the same here).
soap::TPropValue GetItem(const soap::TRemotable* I, int) {
    return soap::ToPropValue(static_cast<const TItem*>(I)->FCodes);
}
void SetItem(soap::TRemotable* I, int, const soap::TPropValue& V) {
    // FromPropValue converts the value back to a string vector. A value of another kind makes
    // SetValue throw ESOAPError, as the accessor test shows with an integer.
    static_cast<TItem*>(I)->FCodes = soap::FromPropValue<std::vector<std::string>>(V);
}
// Gives the class entry its C++ type, which is what FindClass(typeid(TItem)) matches on.
const std::type_info* ItemCppType(int) { return &typeid(TItem); }
// Builds a fresh TItem for the class entry and returns it through its TRemotable base.
soap::TRemotable* CreateItem(int) { return new TItem(); }
// The array's element types: a single entry, the built-in string type.
const soap::TTypeInfo* const CodesTypes[] = {&soap::TypeInfo_String};
const soap::TArrayEntry CodesArray[] = {{0, 0}};
// The array table is named "ArrayOfstring" in unit "Test", which QualifiedName prints as
// "Test.ArrayOfstring".
const soap::TArrayTable CodesTable{CodesArray, "ArrayOfstring", "Test", CodesTypes};
const soap::TTypeInfo CodesInfo{&CodesTable, 0};
// In this name text, "Codes" starts at offset 0 and "TItem" at offset 6: five letters plus one
// NUL.
constexpr char ItemNames[] = "Codes\0TItem";
const soap::TTypeInfo* const ItemTypes[] = {&CodesInfo};
// The property's name is at offset 0 ("Codes"). Its type resolves through ItemTypes, whose sole
// entry is CodesInfo, as PropType() confirms. The 5 is what XMLOptions() reports.
const soap::TPropEntry ItemProps[] = {{0, 0, 5, false}};
// The class name is at offset 6 ("TItem"). Its properties start at entry 0 and number 1, and
// kNoParent marks it as having no ancestor.
const soap::TClassEntry ItemClass[] = {{6, 0, 1, soap::kNoParent}};
// QualifiedName of a type from this table joins the unit "Test" with the class name, giving
// "Test.TItem".
const soap::TClassTable ItemTable{ItemClass, ItemProps, ItemNames, "Test",       ItemTypes,
                                  &GetItem,  &SetItem,  nullptr,   &ItemCppType, &CreateItem};
const soap::TTypeInfo ItemInfo{&ItemTable, 0};
// In this name text, "Send" is at offset 0, "item" at offset 5 and "count" at offset 10.
constexpr char SendNames[] = "Send\0item\0count";
const soap::TTypeInfo* const SendTypes[] = {&ItemInfo, &soap::TypeInfo_Integer};
// The two parameters are named by offsets 5 ("item") and 10 ("count").
const soap::TIntfParamEntry SendParams[] = {{5, 0}, {10, 1}};
const soap::TIntfMethodEntry Methods[] = {{0, 0, 2, 0}};
// ITest in unit "Test". Its fixed identifier is what GetInterfaceTypeInfo maps back to IntfInfo.
const soap::TInterfaceTypeData IntfData{"ITest",
                                        "Test",
                                        &soap::TypeInfo_IInvokable,
                                        soap::TGUID::FromString("{00000000-0000-0000-0000-0000000000AB}"),
                                        Methods,
                                        1,
                                        SendParams,
                                        SendNames,
                                        SendTypes};
const soap::TTypeInfo IntfInfo{&IntfData};

// The registries are shared by the whole process. Reaching either one before CreateRegistries
// throws, and destroying when none exist does nothing.
TEST(Registries, Lifetime) {
    EXPECT_FALSE(soap::RegistriesExist());
    EXPECT_THROW(soap::InvRegistry(), ESOAPError);
    EXPECT_THROW(soap::RemClassRegistry(), ESOAPError);
    soap::DestroyRegistries();  // nothing to destroy
    soap::CreateRegistries();
    // A second create while the registries exist throws. That is why every test below ends with
    // DestroyRegistries: registries left alive would make the next test's create fail.
    EXPECT_THROW(soap::CreateRegistries(), ESOAPError);
    soap::RemClassRegistry().RegisterXSClass(&ItemInfo, "urn:t", "TItem");
    // Destroying drops every registration, so the next pair of registries starts empty.
    soap::DestroyRegistries();
    soap::CreateRegistries();
    EXPECT_TRUE(soap::RemClassRegistry().Entries().empty());
    soap::DestroyRegistries();
}

TEST(Registries, RefuseWhatTheTypeInformationDoesNotHave) {
    soap::CreateRegistries();
    auto& Inv = soap::InvRegistry();
    auto& Rem = soap::RemClassRegistry();
    EXPECT_THROW(Inv.RegisterDefaultSOAPAction(&IntfInfo, "urn:x/%operationName%"), ESOAPError);  // not yet
    // An interface registration is refused for a type that is a class rather than an interface.
    EXPECT_THROW(Inv.RegisterInterface(&ItemInfo, "urn:x"), ESOAPError);
    // SOAP-action registration is refused until this call. After it, method and parameter calls
    // for ITest are checked against its table.
    Inv.RegisterInterface(&IntfInfo, "urn:x", "utf-8");
    // "Receive" is not in the interface's name text, so it is refused.
    EXPECT_THROW(Inv.RegisterMethodInfo(&IntfInfo, "Receive", "", "", 5), ESOAPError);
    // "[ReturnName=]" fails options parsing, so the call is refused.
    EXPECT_THROW(Inv.RegisterMethodInfo(&IntfInfo, "Send", "", "[ReturnName=]", 5), ESOAPError);
    Inv.RegisterMethodInfo(&IntfInfo, "Send", "", "[ReturnName=\"SendResult\"]", 5);
    // "other" is neither a parameter of Send nor the return name from a method info.
    EXPECT_THROW(Inv.RegisterParamInfo(&IntfInfo, "Send", "other", "", "", 4), ESOAPError);
    // "SendResult" is taken as a parameter name only because the method info just above named it
    // as Send's return element.
    Inv.RegisterParamInfo(&IntfInfo, "Send", "SendResult", "", "[Namespace=\"urn:r\"]", 4);
    // XSInfo refuses classes, XSClass refuses arrays, and a property name must exist on the class.
    EXPECT_THROW(Rem.RegisterXSInfo(&ItemInfo, "urn:t", "TItem"), ESOAPError);
    EXPECT_THROW(Rem.RegisterXSClass(&CodesInfo, "urn:t", "ArrayOfstring"), ESOAPError);
    EXPECT_THROW(Rem.RegisterExternalPropName(&ItemInfo, "Names", "[ArrayItemName=\"string\"]"), ESOAPError);
    // Three calls were accepted: the interface, the method info and the parameter info. None of
    // the refused calls left an entry in either registry.
    EXPECT_EQ(Inv.Entries().size(), 3u);
    EXPECT_TRUE(Rem.Entries().empty());
    soap::DestroyRegistries();
}

// Registrations alternate between the two registries, then lookups read them back, and a dump
// lists the calls.
TEST(Registries, LookupsAndCallOrder) {
    soap::CreateRegistries();
    auto& Inv = soap::InvRegistry();
    auto& Rem = soap::RemClassRegistry();
    Inv.RegisterInterface(&IntfInfo, "urn:svc/", "utf-8");
    Rem.RegisterXSInfo(&CodesInfo, "urn:arrays", "ArrayOfstring");
    Inv.RegisterDefaultSOAPAction(&IntfInfo, "urn:svc/ITest/%operationName%");
    Rem.RegisterXSClass(&ItemInfo, "urn:t", "TItem", "Item");
    Rem.RegisterExternalPropName(&ItemInfo, "Codes", "[ArrayItemName=\"string\"]");
    Inv.RegisterInvokeOptions(&IntfInfo, soap::ioDocument);
    Inv.RegisterMethodInfo(&IntfInfo, "Send", "", "[ReturnName=\"SendResult\"]", 5);
    Inv.RegisterParamInfo(&IntfInfo, "Send", "item", "", "[Namespace=\"urn:t\"]", 4);

    // %operationName% is replaced by the method name, so the registered template gives
    // "urn:svc/ITest/Send".
    EXPECT_EQ(Inv.GetSOAPAction(&IntfInfo, "Send"), "urn:svc/ITest/Send");
    // A method missing from the interface's table gets no action and throws.
    EXPECT_THROW(Inv.GetSOAPAction(&IntfInfo, "Receive"), ESOAPError);
    EXPECT_EQ(Inv.GetReturnName(&IntfInfo, "Send"), "SendResult");
    EXPECT_EQ(Inv.GetInterfaceTypeInfo(IntfData.Guid), &IntfInfo);
    std::string URI, Name;
    // The fourth argument of RegisterXSClass, "Item", is the XML name reported here in place of
    // "TItem".
    ASSERT_TRUE(Rem.TypeInfoToXSD(&ItemInfo, URI, Name));
    EXPECT_EQ(URI + " " + Name, "urn:t Item");
    // FindClass finds the class through the C++ type that ItemCppType gives the table.
    EXPECT_EQ(Rem.FindClass(typeid(TItem)), &ItemInfo);
    EXPECT_EQ(Rem.GetExternalPropName(&ItemInfo, "Codes"), "[ArrayItemName=\"string\"]");

    std::ostringstream Out;
    soap::DumpRegistries(Out);
    // The dump follows the order of the calls across both registries, not grouped by registry.
    // Omitted arguments print as their defaults: '' for texts, False and ocDefault.
    EXPECT_EQ(Out.str(),
              "InvRegistry.RegisterInterface(TypeInfo(Test.ITest), 'urn:svc/', 'utf-8', '', '')\n"
              "RemClassRegistry.RegisterXSInfo(TypeInfo(Test.ArrayOfstring), 'urn:arrays', 'ArrayOfstring', '')\n"
              "InvRegistry.RegisterDefaultSOAPAction(TypeInfo(Test.ITest), 'urn:svc/ITest/%operationName%')\n"
              "RemClassRegistry.RegisterXSClass(Test.TItem, 'urn:t', 'TItem', 'Item', False, ocDefault)\n"
              "RemClassRegistry.RegisterExternalPropName(TypeInfo(Test.TItem), 'Codes', '[ArrayItemName=\"string\"]')\n"
              "InvRegistry.RegisterInvokeOptions(TypeInfo(Test.ITest), [ioDocument])\n"
              "InvRegistry.RegisterMethodInfo(TypeInfo(Test.ITest), 'Send', '', '[ReturnName=\"SendResult\"]', 5)\n"
              "InvRegistry.RegisterParamInfo(TypeInfo(Test.ITest), 'Send', 'item', '', '[Namespace=\"urn:t\"]', 4)\n");
    soap::DestroyRegistries();
}

// A literal is kept where it stands, any other text is copied; a registration made after a
// look-up is found by the next one, and the first registration of a type still wins.
TEST(Registries, KeptTextsAndLaterRegistrations) {
    soap::CreateRegistries();
    auto& Rem = soap::RemClassRegistry();
    // A static literal, so its address can be compared with the one the entry keeps.
    static constexpr char Literal[] = "urn:literal";
    std::string Name = "TItem";
    // This name is built at run time, so the registry must hold its own copy of it.
    Rem.RegisterXSInfo(&CodesInfo, Literal, std::string("ArrayOf") + "string");
    Rem.RegisterXSClass(&ItemInfo, "urn:t", Name);
    // Changing the caller's string after registering leaves the entry's name as "TItem".
    Name = "changed";
    // Pointer equality shows that the entry points at the literal's own storage.
    EXPECT_EQ(Rem.Entries()[0].URI().data(), Literal);
    EXPECT_EQ(Rem.Entries()[0].Name(), "ArrayOfstring");
    EXPECT_EQ(Rem.Entries()[1].Name(), "TItem");

    std::string URI, XMLName;
    // A property name never registered reads as "", with no throw.
    EXPECT_EQ(Rem.GetExternalPropName(&ItemInfo, "Codes"), "");
    EXPECT_EQ(Rem.FindClass(typeid(TItem)), &ItemInfo);
    Rem.RegisterExternalPropName(&ItemInfo, "Codes", "[ArrayItemName=\"string\"]");
    // A second class registration for the same type is stored but is not the one lookups use.
    Rem.RegisterXSClass(&ItemInfo, "urn:other", "Other");
    // This is found even though the same lookup returned "" before the registration.
    EXPECT_EQ(Rem.GetExternalPropName(&ItemInfo, "Codes"), "[ArrayItemName=\"string\"]");
    ASSERT_TRUE(Rem.TypeInfoToXSD(&ItemInfo, URI, XMLName));
    // The first registration of ItemInfo, "urn:t TItem", still wins over "urn:other Other".
    EXPECT_EQ(URI + " " + XMLName, "urn:t TItem");

    // The return element named by a copied options text is read from the copy.
    auto& Inv = soap::InvRegistry();
    Inv.RegisterInterface(&IntfInfo, "urn:x");
    std::string Options = "[ReturnName=\"SendResult\"]";
    Inv.RegisterMethodInfo(&IntfInfo, std::string("Send"), "", Options, 5);
    // The caller's options text is overwritten in place with '#' characters of the same length.
    Options.assign(Options.size(), '#');
    EXPECT_EQ(Inv.GetReturnName(&IntfInfo, "Send"), "SendResult");
    // Names match exactly: a prefix of Send and an extension of Send are both refused.
    for (const char* Other : {"Sen", "Sendx"})
        EXPECT_THROW(Inv.RegisterMethodInfo(&IntfInfo, std::string_view(Other), "", "", 5), ESOAPError);
    soap::DestroyRegistries();
}

// A binding gives methods and properties in their order, but any order is taken: each name is
// found wherever it stands (an ancestor's property too), and an unknown one is refused.
const soap::TIntfMethodEntry ThreeMethods[] = {
    {0, 0, 0, soap::kNoResult}, {6, 0, 0, soap::kNoResult}, {11, 0, 0, soap::kNoResult}};
// Method names sit at offsets 0, 6 and 11 of "Alpha\0Beta\0Gamma". There are no parameters, so the
// parameter and type arrays are nullptr.
const soap::TInterfaceTypeData ThreeData{"IThree",
                                         "Test",
                                         &soap::TypeInfo_IInvokable,
                                         soap::TGUID::FromString("{00000000-0000-0000-0000-0000000000AC}"),
                                         ThreeMethods,
                                         3,
                                         nullptr,
                                         "Alpha\0Beta\0Gamma",
                                         nullptr};
const soap::TTypeInfo ThreeInfo{&ThreeData};
// In this name text, "One" is at offset 0, "Two" at 4, "Three" at 8 and "TWide" at 14.
constexpr char WideNames[] = "One\0Two\0Three\0TWide";
// Three properties, named by offsets 0, 4 and 8.
const soap::TPropEntry WideProps[] = {{0, 0, 0, false}, {4, 0, 0, false}, {8, 0, 0, false}};
const soap::TTypeInfo* const WideTypes[] = {&CodesInfo, &ItemInfo};
// The class is named at offset 14 with three properties from entry 0. Where ItemClass has
// kNoParent this has 1, and WideTypes[1] is ItemInfo, whose Codes property the tests find on
// TWide.
const soap::TClassEntry WideClass[] = {{14, 0, 3, 1}};
const soap::TClassTable WideTable{WideClass, WideProps, WideNames, "Test",  WideTypes,
                                  &GetItem,  &SetItem,  nullptr,   nullptr, nullptr};
const soap::TTypeInfo WideInfo{&WideTable, 0};

TEST(Registries, NamesFoundInAnyOrder) {
    soap::CreateRegistries();
    auto& Inv = soap::InvRegistry();
    auto& Rem = soap::RemClassRegistry();
    Inv.RegisterInterface(&ThreeInfo, "urn:x");
    // Repeats and any order are taken, and each accepted call adds an entry.
    for (const char* Method : {"Alpha", "Beta", "Gamma", "Beta", "Alpha", "Gamma", "Gamma"})
        EXPECT_NO_THROW(Inv.RegisterMethodInfo(&ThreeInfo, std::string_view(Method), "", "", 0)) << Method;
    // Refused: an unknown name, a case-changed name and a prefix.
    for (const char* Bad : {"Delta", "alpha", "Gam"})
        EXPECT_THROW(Inv.RegisterMethodInfo(&ThreeInfo, std::string_view(Bad), "", "", 0), ESOAPError) << Bad;
    // "Codes" is TItem's property, found through TWide's ancestor.
    for (const char* Prop : {"One", "Two", "Three", "Two", "Codes", "One", "Three", "Three"}) {
        EXPECT_NO_THROW(Rem.RegisterExternalPropName(&WideInfo, std::string_view(Prop), "")) << Prop;
        EXPECT_NO_THROW(Rem.RegisterExternalPropName(&ItemInfo, "Codes", ""));
    }
    for (const char* Bad : {"Four", "one", "Thre"})
        EXPECT_THROW(Rem.RegisterExternalPropName(&WideInfo, std::string_view(Bad), ""), ESOAPError) << Bad;
    // One interface registration plus seven method infos gives 8.
    EXPECT_EQ(Inv.Entries().size(), 8u);
    // Eight names, each registered once on TWide and once on TItem, gives 16 entries.
    EXPECT_EQ(Rem.Entries().size(), 16u);
    soap::DestroyRegistries();
}

// The message a registration is refused with; "" when it is taken.
template <class Fn>
std::string Refusal(Fn Register) {
    // Only ESOAPError is caught, so any other exception still fails the test.
    try {
        Register();
    } catch (const ESOAPError& E) {
        return E.what();
    }
    return "";
}

// A method's parameters and its return element are checked against the method info it was given
// (the first, when given twice), whichever method was given one last; a method given none has
// no return element.
TEST(Registries, EachMethodKeepsItsFirstMethodInfo) {
    soap::CreateRegistries();
    auto& Inv = soap::InvRegistry();
    Inv.RegisterInterface(&ThreeInfo, "urn:x");
    Inv.RegisterMethodInfo(&ThreeInfo, "Alpha", "", "[ReturnName=\"AlphaResult\"]", 0);
    Inv.RegisterMethodInfo(&ThreeInfo, "Beta", "", "[ReturnName=\"BetaResult\"]", 0);
    // This second method info for Alpha is recorded, but checks and GetReturnName keep using the
    // first one.
    Inv.RegisterMethodInfo(&ThreeInfo, "Alpha", "", "[ReturnName=\"Other\"]", 0);
    const struct {
        const char* method;
        const char* param;
        bool known;
    } params[] = {{"Beta", "BetaResult", true},    {"Alpha", "AlphaResult", true}, {"Alpha", "Other", false},
                  {"Gamma", "AlphaResult", false}, {"Beta", "AlphaResult", false}, {"Delta", "BetaResult", false}};
    // Known means accepted. Each method has only its return element as a parameter, because the
    // ThreeData methods have no parameters.
    for (const auto& p : params) {
        const std::string refused = Refusal([&] {
            Inv.RegisterParamInfo(&ThreeInfo, std::string_view(p.method), std::string_view(p.param), "", "", 0);
        });
        EXPECT_EQ(refused.empty(), p.known) << p.method << " " << p.param << ": " << refused;
    }
    EXPECT_EQ(Inv.GetReturnName(&ThreeInfo, "Alpha"), "AlphaResult");
    EXPECT_EQ(Inv.GetReturnName(&ThreeInfo, "Beta"), "BetaResult");
    // Gamma has no method info, so it has no return element.
    EXPECT_EQ(Inv.GetReturnName(&ThreeInfo, "Gamma"), "");
    // An unknown method reads as "" here, while RegisterParamInfo refuses it.
    EXPECT_EQ(Inv.GetReturnName(&ThreeInfo, "Delta"), "");
    soap::DestroyRegistries();
}

// A binding may say where the class's own properties have the one it names; where that does not
// hold the name is searched as without it, and a wrong name is refused the same.
TEST(Registries, PropertyPlaceGivenOrNot) {
    // The fourth argument of RegisterExternalPropName is a hint at the property's place among the
    // class's own properties.
    soap::CreateRegistries();
    auto& Rem = soap::RemClassRegistry();
    const struct {
        const char* Prop;
        std::size_t At;
        const char* Refused;
    } Cases[] = {
        {"Two", 1, ""},
        {"One", 0, ""},
        {"Three", 2, ""},
        {"Two", 0, ""},    // another property's place
        {"Three", 7, ""},  // past the class's own
        {"Codes", 0, ""},  // the ancestor's
        {"Four", 1, "RegisterExternalPropName: Test.TWide has no property Four"},
        {"Tw", 1, "RegisterExternalPropName: Test.TWide has no property Tw"},
        {"Twoo", 1, "RegisterExternalPropName: Test.TWide has no property Twoo"},
    };
    // The hint is used only when the property at that place has exactly this name. Otherwise the
    // full search runs, so "Tw" and "Twoo" at place 1 ("Two") are refused.
    for (const auto& C : Cases) {
        EXPECT_EQ(Refusal([&] { Rem.RegisterExternalPropName(&WideInfo, std::string_view(C.Prop), "", C.At); }),
                  C.Refused)
            << C.Prop << " at " << C.At;
    }
    // A wrong hint for a name that does exist is still accepted.
    EXPECT_EQ(Refusal([&] { Rem.RegisterExternalPropName(&WideInfo, "One", "", 1); }), "");
    // "Thre" at place 2 ("Three") is refused: a hint never turns a prefix into a match.
    EXPECT_EQ(Refusal([&] { Rem.RegisterExternalPropName(&WideInfo, "Thre", "", 2); }),
              "RegisterExternalPropName: Test.TWide has no property Thre");
    // Six accepted cases plus "One" above make 7 entries, the last of them "One".
    EXPECT_EQ(Rem.Entries().size(), 7u);
    EXPECT_EQ(Rem.Entries()[6].InternalName(), "One");
    soap::DestroyRegistries();
}

// Options texts are checked at each registration, a literal given again as well as a text that
// reads as one found good before.
TEST(Registries, EveryOptionsTextChecked) {
    // The message of a malformed options text repeats the text it was given.
    soap::CreateRegistries();
    auto& Inv = soap::InvRegistry();
    Inv.RegisterInterface(&IntfInfo, "urn:x");
    Inv.RegisterMethodInfo(&IntfInfo, "Send", "", "[ReturnName=\"SendResult\"]", 5);
    const std::string Malformed = "malformed options text: [Namespace=\"urn:r\"";
    // Three rounds show that a text accepted or refused before is not remembered and is checked
    // again every time.
    for (int K = 0; K < 3; ++K) {
        EXPECT_EQ(Refusal([&] { Inv.RegisterParamInfo(&IntfInfo, "Send", "item", "", "[Namespace=\"urn:r\"]", 4); }),
                  "");
        EXPECT_EQ(Refusal([&] { Inv.RegisterParamInfo(&IntfInfo, "Send", "item", "", "[Namespace=\"urn:r\"", 4); }),
                  Malformed);
        const std::string Given = "[Namespace=\"urn:r\"";
        EXPECT_EQ(Refusal([&] { Inv.RegisterParamInfo(&IntfInfo, "Send", "item", "", Given, 4); }), Malformed);
        // The text of a literal found good, over again but cut short.
        static constexpr char Good[] = "[Namespace=\"urn:r\"]";
        // sizeof Good counts the final NUL, so subtracting 2 also drops the closing bracket and
        // leaves the same malformed text.
        EXPECT_EQ(Refusal([&] {
                      Inv.RegisterParamInfo(&IntfInfo, "Send", "item", "", std::string_view(Good, sizeof Good - 2), 4);
                  }),
                  Malformed);
    }
    EXPECT_EQ(Refusal([&] { Inv.RegisterParamInfo(&IntfInfo, "Sen", "item", "", "", 4); }),
              "RegisterParamInfo: Test.ITest has no method Sen");
    EXPECT_EQ(Refusal([&] { Inv.RegisterParamInfo(&IntfInfo, "Send", "ite", "", "", 4); }),
              "RegisterParamInfo: Send has no parameter ite");
    EXPECT_EQ(Refusal([&] { Inv.RegisterParamInfo(&IntfInfo, "Send", "SendResul", "", "", 4); }),
              "RegisterParamInfo: Send has no parameter SendResul");
    EXPECT_EQ(Refusal([&] { Inv.RegisterMethodInfo(&IntfInfo, "Sends", "", "", 5); }),
              "RegisterMethodInfo: Test.ITest has no method Sends");
    // Interface, method info and one accepted parameter info per round (3) make 5.
    EXPECT_EQ(Inv.Entries().size(), 5u);
    soap::DestroyRegistries();
}

// Entries stay where they were made, whether they fill what was reserved for them or go past
// it, and the calls of both registries are read back in the order they were made.
TEST(Registries, EntriesKeepTheirPlaceAndOrder) {
    soap::CreateRegistries();
    auto& Inv = soap::InvRegistry();
    auto& Rem = soap::RemClassRegistry();
    // Room is reserved for 2 entries, and 60 are registered later.
    Rem.Reserve(2);
    Rem.RegisterXSInfo(&CodesInfo, "urn:t", "A0");
    // The address of the first entry, to show that growing past the reservation never moves it.
    const soap::TRemRegEntry* First = &Rem.Entries()[0];
    std::string Expected;
    std::vector<std::string> Names{"A0"};
    Expected += "RemClassRegistry.RegisterXSInfo(TypeInfo(Test.ArrayOfstring), 'urn:t', 'A0', '')\n";
    Inv.RegisterInterface(&IntfInfo, "urn:x");
    Expected += "InvRegistry.RegisterInterface(TypeInfo(Test.ITest), 'urn:x', '', '', '')\n";
    for (int K = 1; K < 60; ++K) {
        // Reserving again partway, both smaller and larger than the count so far, must not move
        // entries either.
        if (K == 20) Rem.Reserve(5);
        if (K == 30) Rem.Reserve(100);
        const std::string Name = "A" + std::to_string(K);
        Rem.RegisterXSInfo(&CodesInfo, "urn:t", Name);
        Names.push_back(Name);
        Expected += "RemClassRegistry.RegisterXSInfo(TypeInfo(Test.ArrayOfstring), 'urn:t', '" + Name + "', '')\n";
        // K runs from 1 to 59, so K = 7, 14, …, 56 adds 8 invoke-option calls between the
        // class-registry calls.
        if (K % 7 == 0) {
            Inv.RegisterInvokeOptions(&IntfInfo, soap::ioLiteral);
            Expected += "InvRegistry.RegisterInvokeOptions(TypeInfo(Test.ITest), [ioLiteral])\n";
        }
    }
    const auto& Entries = Rem.Entries();
    // The first entry is still at the address taken before the 59 further entries.
    EXPECT_EQ(&Entries[0], First);
    ASSERT_EQ(Entries.size(), Names.size());
    std::size_t K = 0;
    for (const soap::TRemRegEntry& E : Entries) {
        EXPECT_EQ(E.Name(), Names[K]) << K;
        // Iteration gives the same objects as indexing, in the same order.
        EXPECT_EQ(&Entries[K], &E) << K;
        ++K;
    }
    EXPECT_EQ(K, Names.size());
    // One interface registration plus eight invoke-option calls gives 9.
    EXPECT_EQ(Inv.Entries().size(), 9u);
    std::ostringstream Out;
    soap::DumpRegistries(Out);
    // The dump interleaves both registries in exact call order.
    EXPECT_EQ(Out.str(), Expected);
    std::string URI, XMLName;
    ASSERT_TRUE(Rem.TypeInfoToXSD(&CodesInfo, URI, XMLName));
    // Of the 60 registrations of CodesInfo, the first, "A0", is the one TypeInfoToXSD reports.
    EXPECT_EQ(XMLName, "A0");
    soap::DestroyRegistries();
}

// A binding's table of calls registers what the same calls made one by one register, and a call
// the registry refuses is refused with the same message.
constexpr char TableTexts[] =
    "\0urn:x\0utf-8\0urn:x/%operationName%\0Send\0[ReturnName=\"SendResult\"]\0item\0SendResult\0"
    "[Namespace=\"urn:t\"]\0urn:t\0TItem\0Item\0Codes\0[ArrayItemName=\"string\"]\0ArrayOfstring\0ite\0Sen\0"
    "Code\0[ReturnName=]";
// The offset of a whole text of TableTexts.
constexpr std::uint16_t At(std::string_view Text) {
    // The view includes the array's final NUL, so All[K + Text.size()] stays in range for the last
    // text.
    const std::string_view All(TableTexts, sizeof TableTexts);
    // K steps from one text's start to the next. The leading NUL makes offset 0 an empty text, so
    // "urn:x" is at 1 and "utf-8" at 7.
    for (std::size_t K = 0; K < All.size(); K += All.substr(K).find('\0') + 1)
        if (All.substr(K, Text.size()) == Text && All[K + Text.size()] == '\0') return static_cast<std::uint16_t>(K);
    // In a constant expression such as GoodCalls, reaching this throw stops compilation, so a
    // misspelt text cannot reach the test. In the runtime table Bad below, it throws a C string
    // instead.
    throw "no such text";
}
// The types of the table as a unit's array holds them: no address of their own.
const soap::TClassTable* const BlockClasses[] = {&ItemTable};
// The same tables as the hand-made types above: the string array, the TItem class and the ITest
// interface.
const soap::TTypeTables BlockTables{nullptr, &CodesTable, BlockClasses, &IntfData};
// Three types with no address of their own: an interface, a class and a dynamic array. They are
// reached through Block, which points at BlockTables.
const soap::TTypeBlock<3> Block{&BlockTables,
                                {{soap::kInBlock, soap::TTypeKind::tkInterface, 0, 0, 0},
                                 {soap::kInBlock, soap::TTypeKind::tkClass, 0, 0, 1},
                                 {soap::kInBlock, soap::TTypeKind::tkDynArray, 0, 0, 2}}};
// TableTypes[0], [1] and [2] are the interface, the class and the array, in the order of Block.
const soap::TTypeInfo* const TableTypes = Block.Types;
using TCall = soap::TRegCall;
// Texts are given as offsets into TableTexts, with 0 where an argument is left empty. The third
// field picks an entry of TableTypes; the refusal messages below confirm 1 is TItem and 2 is
// ArrayOfstring. The packed 1 | (2 << 1) of the XSClass call must register what true and
// ocNoMultiRef do one by one, since the two dumps are compared.
constexpr TCall GoodCalls[] = {
    {TCall::Interface, 0, 0, {At("urn:x"), At("utf-8"), 0, 0}},
    {TCall::DefaultSOAPAction, 0, 0, {At("urn:x/%operationName%")}},
    {TCall::InvokeOptions, soap::ioDocument | soap::ioLiteral, 0, {}},
    {TCall::MethodInfo, 5, 0, {At("Send"), 0, At("[ReturnName=\"SendResult\"]")}},
    {TCall::ParamInfo, 4, 0, {At("Send"), At("item"), 0, At("[Namespace=\"urn:t\"]")}},
    {TCall::ParamInfo, 4, 0, {At("Send"), At("SendResult"), 0, At("[Namespace=\"urn:t\"]")}},
    {TCall::XSInfo, 0, 2, {At("urn:t"), At("ArrayOfstring"), 0}},
    {TCall::XSClass, 1 | (2 << 1), 1, {At("urn:t"), At("TItem"), At("Item")}},
    {TCall::ExternalPropName, 0, 1, {At("Codes"), At("[ArrayItemName=\"string\"]"), 0}},
    {TCall::ExternalPropName, 0, 1, {At("Codes"), At("[ArrayItemName=\"string\"]"), 7}},
};

TEST(Registries, TableOfCallsAsTheCallsThemselves) {
    soap::CreateRegistries();
    // All ten calls are registered in one go from the table, the text block and the type array.
    soap::RegisterCalls({GoodCalls, std::size(GoodCalls), 6, 4, TableTexts, TableTypes});
    std::ostringstream FromTable;
    soap::DumpRegistries(FromTable);
    EXPECT_EQ(soap::InvRegistry().GetReturnName(&TableTypes[0], "Send"), "SendResult");
    EXPECT_EQ(soap::InvRegistry().GetInvokeOptions(&TableTypes[0]), soap::ioDocument | soap::ioLiteral);
    // A URI from TableTexts is kept in place, just like a literal passed to RegisterXSInfo.
    EXPECT_EQ(soap::RemClassRegistry().Entries()[1].URI().data(), TableTexts + At("urn:t"));  // kept where it is
    // Each type of the array reads as the same type on its own.
    EXPECT_EQ(soap::QualifiedName(TableTypes[0]), "Test.ITest");
    EXPECT_EQ(TableTypes[0].IntfData(), &IntfData);
    EXPECT_EQ(soap::QualifiedName(TableTypes[1]), "Test.TItem");
    // The class read through the block gives the same class data as the stand-alone ItemInfo.
    EXPECT_EQ(*TableTypes[1].ClassData(), *ItemInfo.ClassData());
    EXPECT_EQ(soap::QualifiedName(TableTypes[2]), "Test.ArrayOfstring");
    EXPECT_EQ(TableTypes[2].ArrayData()->ElType, &soap::TypeInfo_String);
    // An array type gives no class data.
    EXPECT_FALSE(TableTypes[2].ClassData());
    // FindClass resolves TItem to the block's entry, which is the type registered from the table.
    EXPECT_EQ(soap::RemClassRegistry().FindClass(typeid(TItem)), &TableTypes[1]);
    soap::DestroyRegistries();

    soap::CreateRegistries();
    auto& Inv = soap::InvRegistry();
    auto& Rem = soap::RemClassRegistry();
    // The same ten registrations made one by one, into fresh registries, for comparison.
    Inv.RegisterInterface(&TableTypes[0], "urn:x", "utf-8");
    Inv.RegisterDefaultSOAPAction(&TableTypes[0], "urn:x/%operationName%");
    Inv.RegisterInvokeOptions(&TableTypes[0], soap::ioDocument | soap::ioLiteral);
    Inv.RegisterMethodInfo(&TableTypes[0], "Send", "", "[ReturnName=\"SendResult\"]", 5);
    Inv.RegisterParamInfo(&TableTypes[0], "Send", "item", "", "[Namespace=\"urn:t\"]", 4);
    Inv.RegisterParamInfo(&TableTypes[0], "Send", "SendResult", "", "[Namespace=\"urn:t\"]", 4);
    Rem.RegisterXSInfo(&TableTypes[2], "urn:t", "ArrayOfstring");
    Rem.RegisterXSClass(&TableTypes[1], "urn:t", "TItem", "Item", true, soap::ocNoMultiRef);
    Rem.RegisterExternalPropName(&TableTypes[1], "Codes", "[ArrayItemName=\"string\"]", 0);
    Rem.RegisterExternalPropName(&TableTypes[1], "Codes", "[ArrayItemName=\"string\"]", 7);
    std::ostringstream OneByOne;
    soap::DumpRegistries(OneByOne);
    // Identical dumps mean the table route records the same arguments and order as direct calls.
    EXPECT_EQ(FromTable.str(), OneByOne.str());
    soap::DestroyRegistries();

    // Each refused call after the good ones, with the message of the call made on its own.
    const struct {
        TCall Call;
        const char* Refused;
    } Bad[] = {
        {{TCall::MethodInfo, 5, 0, {At("Sen"), 0, 0}}, "RegisterMethodInfo: Test.ITest has no method Sen"},
        {{TCall::MethodInfo, 5, 0, {At("Send"), 0, At("[ReturnName=]")}}, "malformed options text: [ReturnName=]"},
        {{TCall::ParamInfo, 4, 0, {At("Send"), At("ite"), 0, 0}}, "RegisterParamInfo: Send has no parameter ite"},
        {{TCall::ParamInfo, 4, 0, {At("Send"), At("item"), 0, At("[ReturnName=]")}},
         "malformed options text: [ReturnName=]"},
        {{TCall::ParamInfo, 4, 0, {At("Sen"), At("item"), 0, 0}}, "RegisterParamInfo: Test.ITest has no method Sen"},
        {{TCall::XSClass, 0, 2, {At("urn:t"), At("ArrayOfstring"), 0}},
         "RegisterXSClass: Test.ArrayOfstring is not a class"},
        {{TCall::XSInfo, 0, 1, {At("urn:t"), At("TItem"), 0}},
         "RegisterXSInfo: Test.TItem is a class or interface; use RegisterXSClass"},
        {{TCall::ExternalPropName, 0, 1, {At("Code"), 0, 0}},
         "RegisterExternalPropName: Test.TItem has no property Code"},
        {{TCall::Interface, 0, 1, {0, 0, 0, 0}}, "RegisterInterface: Test.TItem is not an interface"},
    };
    for (const auto& B : Bad) {
        soap::CreateRegistries();
        std::vector<TCall> Calls(std::begin(GoodCalls), std::end(GoodCalls));
        // The refused call is appended after the ten good ones, so its refusal comes only after
        // they have been applied.
        Calls.push_back(B.Call);
        EXPECT_EQ(Refusal([&] {
                      soap::RegisterCalls(
                          {Calls.data(), static_cast<std::uint32_t>(Calls.size()), 7, 4, TableTexts, TableTypes});
                  }),
                  B.Refused);
        // The ten good registrations remain after the refusal; only the bad call leaves nothing.
        EXPECT_EQ(soap::InvRegistry().Entries().size() + soap::RemClassRegistry().Entries().size(), 10u);
        soap::DestroyRegistries();
    }
}

// Property lookup and access through the class table, then an enumeration's two kinds of names.
TEST(TypeInformation, AccessorsAndEnumerations) {
    TItem Item;
    const auto Codes = soap::GetPropInfo(ItemInfo, "Codes");
    ASSERT_TRUE(Codes);
    // Lookup yields the property entry 0 of class entry 0 of ItemTable.
    EXPECT_EQ(*Codes, soap::TPropInfo(soap::TClassTypeData(ItemTable, 0), 0));
    EXPECT_STREQ(Codes->Name(), "Codes");
    EXPECT_EQ(Codes->PropType(), &CodesInfo);
    // 5 is the third field of the Codes entry in ItemProps.
    EXPECT_EQ(Codes->XMLOptions(), 5);
    Codes->SetValue(&Item, soap::ToPropValue(std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Item.FCodes, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Codes->IsStored(&Item));  // no stored test: always stored
    // An integer value cannot become a string vector, so SetValue throws.
    EXPECT_THROW(Codes->SetValue(&Item, soap::ToPropValue(7)), ESOAPError);
    // Property names match exactly; a prefix, an extension and an empty name all find nothing.
    for (const char* Other : {"Other", "Code", "Codesx", ""}) EXPECT_FALSE(soap::GetPropInfo(ItemInfo, Other)) << Other;

    // One type name followed by two runs of value names, starting at offsets 10 and 26. The second
    // run differs from the first only in the cedilla of its last name.
    static constexpr char EnumTexts[] = "TipoConta\0Nenhum\0Poupanca\0Nenhum\0Poupança";
    // The type name is at offset 0, with two values. GetEnumWireName and GetEnumValue use the run
    // at offset 26 and not the one at 10.
    static const soap::TEnumEntry Enums[] = {{0, 10, 26, 2}};
    static const soap::TEnumTable EnumTable{Enums, EnumTexts, "Test"};
    static const soap::TTypeInfo Enum{&EnumTable, 0};
    EXPECT_EQ(soap::QualifiedName(Enum), "Test.TipoConta");
    EXPECT_EQ(soap::GetEnumWireName(Enum, 0), "Nenhum");
    EXPECT_EQ(soap::GetEnumWireName(Enum, 1), "Poupança");
    EXPECT_EQ(soap::GetEnumValue(Enum, "Poupança"), 1);
    // Index 2 is past the two values, so it throws.
    EXPECT_THROW(soap::GetEnumWireName(Enum, 2), ESOAPError);
    // The spelling from the run at offset 10 is not a wire name, so it is refused.
    EXPECT_THROW(soap::GetEnumValue(Enum, "Poupanca"), ESOAPError);
}

}  // namespace
