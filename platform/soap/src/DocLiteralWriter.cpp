/*
 * DocLiteralWriter: the XML of a remotable object, built as a libxml2 tree.
 */
#include "soap/DocLiteralWriter.h"

#include <libxml/tree.h>

#include <charconv>

#include "soap/XSBuiltIns.h"

namespace soap {

namespace {

constexpr const char* XSINamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* XSNamespace = "http://www.w3.org/2001/XMLSchema";

const xmlChar* X(const char* Text) { return reinterpret_cast<const xmlChar*>(Text); }
const xmlChar* X(const std::string& Text) { return X(Text.c_str()); }

std::string DoubleText(double Value) {
    char Buffer[64];
    auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    (void)Error;
    std::string Text(Buffer, End);
    if (Text == "inf") return "INF";
    if (Text == "-inf") return "-INF";
    if (Text == "nan" || Text == "-nan") return "NaN";
    return Text;
}

class TBuilder {
public:
    TBuilder(const TRemotableTypeRegistry& Registry) : FRegistry(Registry) { FDoc = xmlNewDoc(X("1.0")); }
    ~TBuilder() { xmlFreeDoc(FDoc); }

    std::string Write(const TRemotable& Object, const TTypeInfo& ClassInfo) {
        std::string URI, Name;
        Lookup(&ClassInfo, URI, Name);
        FRoot = xmlNewDocNode(FDoc, nullptr, X(Name), nullptr);
        xmlDocSetRootElement(FDoc, FRoot);
        xmlSetNs(FRoot, xmlNewNs(FRoot, X(URI), nullptr));
        WriteMembers(FRoot, Object, ClassInfo);

        xmlChar* Text = nullptr;
        int Size = 0;
        xmlDocDumpFormatMemoryEnc(FDoc, &Text, &Size, "UTF-8", 0);
        std::string Result(reinterpret_cast<const char*>(Text), static_cast<std::size_t>(Size));
        xmlFree(Text);
        return Result;
    }

private:
    void Lookup(const TTypeInfo* Info, std::string& URI, std::string& Name) const {
        if (!FRegistry.TypeInfoToXSD(Info, URI, Name)) throw ESOAPError("type not registered: " + QualifiedName(*Info));
    }

    // The namespace of a URI, declared once on the root element.
    xmlNsPtr Ns(const std::string& URI, const char* PreferredPrefix = nullptr) {
        if (xmlNsPtr Found = xmlSearchNsByHref(FDoc, FRoot, X(URI))) return Found;
        std::string Prefix = PreferredPrefix ? PreferredPrefix : "ns" + std::to_string(++FPrefixes);
        return xmlNewNs(FRoot, X(URI), X(Prefix));
    }

    xmlNodePtr Child(xmlNodePtr Parent, const std::string& URI, const char* Name) {
        return xmlNewChild(Parent, Ns(URI), X(Name), nullptr);
    }

    void SetNil(xmlNodePtr Node) { xmlNewNsProp(Node, Ns(XSINamespace, "xsi"), X("nil"), X("true")); }

    void SetText(xmlNodePtr Node, const std::string& Text) { xmlNodeAddContent(Node, X(Text)); }

    // The class that describes an object: its own registered class where it has one (an
    // element class held in a contract field), else the declared one.
    const TTypeInfo& ClassOf(const TRemotable& Object, const TTypeInfo& Declared) const {
        const TTypeInfo* Dynamic = FRegistry.FindClass(typeid(Object));
        return Dynamic && InheritsFrom(*Dynamic, Declared) ? *Dynamic : Declared;
    }

    void WriteMembers(xmlNodePtr Node, const TRemotable& Object, const TTypeInfo& ClassInfo) {
        // Walk the ancestors first: each property lies in the namespace of the class declaring it.
        std::vector<const TTypeInfo*> Chain;
        for (const TTypeInfo* C = &ClassInfo; C; C = C->ClassData->Parent) Chain.push_back(C);
        for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
            const TTypeInfo* Declaring = *It;
            if (Declaring->ClassData->PropCount == 0) continue;
            std::string URI, Name;
            Lookup(Declaring, URI, Name);
            for (std::size_t K = 0; K < Declaring->ClassData->PropCount; ++K) {
                const TPropInfo& Prop = Declaring->ClassData->Props[K];
                if (!Prop.IsStored(&Object)) continue;
                xmlNodePtr Element = Child(Node, URI, Prop.Name);
                WriteValue(Element, *Prop.PropType, Prop.GetValue(&Object), (Prop.XMLOptions & IS_NLBL) != 0, Declaring,
                           Prop.Name);
            }
        }
    }

    void WriteValue(xmlNodePtr Element, const TTypeInfo& Type, const TPropValue& Value, bool Nillable,
                    const TTypeInfo* Owner, const char* PropName) {
        switch (Type.Kind) {
            case TTypeKind::tkInteger: SetText(Element, std::to_string(std::get<std::int32_t>(Value))); break;
            case TTypeKind::tkInt64: SetText(Element, std::to_string(std::get<std::int64_t>(Value))); break;
            case TTypeKind::tkFloat: SetText(Element, DoubleText(std::get<double>(Value))); break;
            case TTypeKind::tkBoolean: SetText(Element, std::get<bool>(Value) ? "true" : "false"); break;
            case TTypeKind::tkString: SetText(Element, std::get<std::string>(Value)); break;
            case TTypeKind::tkEnumeration:
                SetText(Element, GetEnumWireName(Type, std::get<std::int32_t>(Value)));
                break;
            case TTypeKind::tkVariant: WriteAny(Element, std::get<TAnyValue>(Value)); break;
            case TTypeKind::tkClass: WriteObject(Element, Type, std::get<TRemotable*>(Value), Nillable); break;
            case TTypeKind::tkDynArray: WriteArray(Element, Type, std::get<TPropArray>(Value), Owner, PropName); break;
            case TTypeKind::tkInterface: throw ESOAPError(std::string("property ") + PropName + " holds an interface");
        }
    }

    void WriteAny(xmlNodePtr Element, const TAnyValue& Value) {
        if (std::holds_alternative<std::monostate>(Value)) {
            SetNil(Element);
            return;
        }
        const char* XSType = "string";
        std::string Text;
        if (auto* B = std::get_if<bool>(&Value)) XSType = "boolean", Text = *B ? "true" : "false";
        else if (auto* I = std::get_if<std::int64_t>(&Value)) XSType = "long", Text = std::to_string(*I);
        else if (auto* D = std::get_if<double>(&Value)) XSType = "double", Text = DoubleText(*D);
        else Text = std::get<std::string>(Value);
        std::string TypeName = std::string(reinterpret_cast<const char*>(Ns(XSNamespace, "xs")->prefix)) + ":" + XSType;
        xmlNewNsProp(Element, Ns(XSINamespace, "xsi"), X("type"), X(TypeName));
        SetText(Element, Text);
    }

    void WriteObject(xmlNodePtr Element, const TTypeInfo& Declared, const TRemotable* Object, bool Nillable) {
        if (Object == nullptr) {
            // An element that may not be nil but must appear (a required one, or one set to no
            // object) can only be written empty.
            if (Nillable) SetNil(Element);
            return;
        }
        if (&Declared == &TypeInfo_TXSDecimal) {
            SetText(Element, static_cast<const TXSDecimal*>(Object)->NativeToXS());
        } else if (&Declared == &TypeInfo_TXSDateTime) {
            SetText(Element, static_cast<const TXSDateTime*>(Object)->NativeToXS());
        } else {
            WriteMembers(Element, *Object, ClassOf(*Object, Declared));
        }
    }

    void WriteArray(xmlNodePtr Element, const TTypeInfo& ArrayType, const TPropArray& Items, const TTypeInfo* Owner,
                    const char* PropName) {
        const TTypeInfo& ItemType = *ArrayType.ArrayData->ElType;
        std::string URI, Name;
        Lookup(&ArrayType, URI, Name);
        std::string ItemName = ParseOptionsText(FRegistry.GetExternalPropName(Owner, PropName))["ArrayItemName"];
        if (ItemName.empty())
            throw ESOAPError("no item element name registered for " + QualifiedName(*Owner) + "." + PropName);
        for (const TPropValue& Item : Items) {
            xmlNodePtr ItemElement = Child(Element, URI, ItemName.c_str());
            // Items of an array of objects may be nil; schema items never are.
            WriteValue(ItemElement, ItemType, Item, true, Owner, PropName);
        }
    }

    const TRemotableTypeRegistry& FRegistry;
    xmlDocPtr FDoc = nullptr;
    xmlNodePtr FRoot = nullptr;
    int FPrefixes = 0;
};

}  // namespace

std::string TDocLiteralWriter::ToXML(const TRemotable& Object) const {
    const TTypeInfo* Info = FRegistry.FindClass(typeid(Object));
    if (Info == nullptr) throw ESOAPError(std::string("class not registered: ") + typeid(Object).name());
    return ToXML(Object, *Info);
}

std::string TDocLiteralWriter::ToXML(const TRemotable& Object, const TTypeInfo& ClassInfo) const {
    if (ClassInfo.Kind != TTypeKind::tkClass || ClassInfo.ClassData == nullptr)
        throw ESOAPError(QualifiedName(ClassInfo) + " is not a class");
    TBuilder Builder(FRegistry);
    return Builder.Write(Object, ClassInfo);
}

}  // namespace soap
