/*
 * DocLiteralWriter: the XML of a remotable object, built as a tree in the XML back end
 * (XmlBackend.h), which is loaded the first time an object is written.
 */
#include "soap/DocLiteralWriter.h"

#include <dlfcn.h>

#include <charconv>
#include <cstdlib>
#include <vector>

#include "XmlBackend.h"

#include "soap/XSBuiltIns.h"

namespace soap {

namespace {

// Declared under the prefix "xsi" the first time a nil or typed value needs it; later calls to Ns
// find that declaration by this URI.
constexpr const char* XSINamespace = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* XSNamespace = "http://www.w3.org/2001/XMLSchema";

// The folder of the library or program holding this code, with its slash (empty when unknown).
// A program run by a relative path is named relative to the folder it was started in.
std::string OwnFolder() {
    // dladdr on this function's own address names the shared object or program that contains it;
    // if that fails, the result is empty and Backend tries only the build folder.
    Dl_info Self{};
    if (!dladdr(reinterpret_cast<void*>(&OwnFolder), &Self) || Self.dli_fname == nullptr) return "";
    std::string Me = Self.dli_fname;
    // A relative name is resolved with realpath; if that fails, Me becomes empty and no folder is
    // returned.
    if (!Me.empty() && Me[0] != '/') {
        char* Full = realpath(Me.c_str(), nullptr);
        Me = Full ? Full : "";
        std::free(Full);
    }
    // The slash is kept so a file name can be appended directly: "/usr/lib/libsoap.so" gives
    // "/usr/lib/".
    const std::size_t Slash = Me.rfind('/');
    return Slash == std::string::npos ? "" : Me.substr(0, Slash + 1);
}

// The back end, loaded on first use and kept for the process: from beside the library that
// holds the runtime (where the libraries are installed together), else from where it was built.
const soap_xml_backend& Backend() {
    // Holds either the loaded back end or the reason it could not be loaded, never both; being a
    // function-local static, it is computed once, so a failure is not retried and every later call
    // throws the same text.
    struct TLoaded {
        const soap_xml_backend* Backend = nullptr;
        std::string Failure;
    };
    static const TLoaded Loaded = [] {
        TLoaded L;
        std::vector<std::string> Paths;
        // Search order: the runtime's own folder first, then the build folder.
        if (std::string Folder = OwnFolder(); !Folder.empty()) Paths.push_back(Folder + kSoapXmlBackendFile);
        Paths.push_back(std::string(TAVRO_SOAP_XML_BUILD_DIR) + "/" + kSoapXmlBackendFile);
        std::string Why;
        for (const std::string& Path : Paths) {
            // RTLD_NOW resolves every symbol at load, so an incomplete module fails here and is
            // reported instead of failing at its first call.
            void* Module = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (Module == nullptr) {
                const char* Error = dlerror();
                // Reasons from each path are joined with "; ", so the final message lists every
                // attempt in order.
                Why += std::string(Why.empty() ? "" : "; ") + (Error ? Error : Path);
                continue;
            }
            auto Entry = reinterpret_cast<soap_xml_backend_entry>(dlsym(Module, kSoapXmlBackendEntry));
            const soap_xml_backend* B = Entry ? Entry() : nullptr;
            // A module whose entry point is missing or reports another version is closed and the
            // next path is tried.
            if (B && B->version == kSoapXmlBackendVersion) {
                L.Backend = B;
                return L;
            }
            dlclose(Module);
            Why += std::string(Why.empty() ? "" : "; ") + Path + " does not fit this SOAP runtime";
        }
        L.Failure = "the XML back end cannot be loaded: " + Why;
        return L;
    }();
    // Thrown on each call while loading has failed, so every writer reports the same cause.
    if (Loaded.Backend == nullptr) throw ESOAPError(Loaded.Failure);
    return *Loaded.Backend;
}

// std::to_chars without a precision gives the shortest text that reads back as the same double
// (0.1 gives "0.1"); only the infinities and NaN are renamed to the schema's spellings "INF",
// "-INF" and "NaN".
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

// Builds and prints one document: Write is called once per builder, and the builder owns FDoc
// until it is destroyed.
class TBuilder {
public:
    // Backend() runs here, so a back end that cannot be loaded throws before any document exists.
    TBuilder(const TRemotableTypeRegistry& Registry) : FRegistry(Registry), FXml(Backend()) {}
    ~TBuilder() {
        if (FDoc) FXml.free_doc(FDoc);
    }
    // Copying is refused because two copies would both free the same document.
    TBuilder(const TBuilder&) = delete;
    TBuilder& operator=(const TBuilder&) = delete;

    // The root element takes the registered XSD name and namespace of ClassInfo; the tree is then
    // filled and printed through a callback that appends each chunk to Result.
    std::string Write(const TRemotable& Object, const TTypeInfo& ClassInfo) {
        std::string URI, Name;
        Lookup(&ClassInfo, URI, Name);
        FDoc = FXml.new_doc(Name.c_str(), URI.c_str());
        if (FDoc == nullptr) throw ESOAPError("no XML document could be made for " + QualifiedName(ClassInfo));
        WriteMembers(FXml.root(FDoc), Object, ClassInfo);

        std::string Result;
        // The lambda captures nothing, so it converts to the plain function pointer the back end
        // expects; the closure argument carries the address of Result.
        auto Put = [](void* Closure, const char* Text, std::size_t Length) {
            static_cast<std::string*>(Closure)->append(Text, Length);
        };
        // When printing fails after the tree is built, the destructor still frees FDoc.
        if (!FXml.print(FDoc, Put, &Result))
            throw ESOAPError("the XML of " + QualifiedName(ClassInfo) + " could not be printed");
        return Result;
    }

private:
    void Lookup(const TTypeInfo* Info, std::string& URI, std::string& Name) const {
        // TypeInfoToXSD gives the external name when one was registered, else the plain name.
        if (!FRegistry.TypeInfoToXSD(Info, URI, Name)) throw ESOAPError("type not registered: " + QualifiedName(*Info));
    }

    // The namespace of a URI, declared once on the root element.
    soap_xml_ns* Ns(const std::string& URI, const char* PreferredPrefix = nullptr) {
        if (soap_xml_ns* Found = FXml.find_ns(FDoc, URI.c_str())) return Found;
        // Generated prefixes count from one within each document: the first URI without a
        // preferred prefix becomes "ns1", the next "ns2".
        std::string Prefix = PreferredPrefix ? PreferredPrefix : "ns" + std::to_string(++FPrefixes);
        return FXml.declare_ns(FDoc, URI.c_str(), Prefix.c_str());
    }

    soap_xml_node* Child(soap_xml_node* Parent, const std::string& URI, const char* Name) {
        soap_xml_node* Element = FXml.add_element(Parent, Ns(URI), Name);
        if (Element == nullptr) throw ESOAPError(std::string("no XML element could be made for ") + Name);
        return Element;
    }

    void SetNil(soap_xml_node* Node) { FXml.set_attribute(Node, Ns(XSINamespace, "xsi"), "nil", "true"); }

    void SetText(soap_xml_node* Node, const std::string& Text) { FXml.add_text(Node, Text.c_str()); }

    // The class that describes an object: its own registered class where it has one (an
    // element class held in a contract field), else the declared one.
    const TTypeInfo& ClassOf(const TRemotable& Object, const TTypeInfo& Declared) const {
        // A dynamic class is used only if it is registered and derives from the declared one; an
        // unregistered subclass is written with the declared class's properties.
        const TTypeInfo* Dynamic = FRegistry.FindClass(typeid(Object));
        return Dynamic && InheritsFrom(*Dynamic, Declared) ? *Dynamic : Declared;
    }

    void WriteMembers(soap_xml_node* Node, const TRemotable& Object, const TTypeInfo& ClassInfo) {
        // Walk the ancestors first: each property lies in the namespace of the class declaring it.
        std::vector<const TTypeInfo*> Chain;
        // Collected from ClassInfo up to the root, then walked backwards, so for B deriving from
        // A, A's properties come before B's.
        for (const TTypeInfo* C = &ClassInfo; C; C = C->ClassData()->Parent()) Chain.push_back(C);
        for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
            const TTypeInfo* Declaring = *It;
            const TClassTypeData Class = *Declaring->ClassData();
            // A class that declares no properties is skipped before Lookup, so it need not be
            // registered.
            if (Class.PropCount() == 0) continue;
            std::string URI, Name;
            Lookup(Declaring, URI, Name);
            for (std::size_t K = 0, Count = Class.PropCount(); K < Count; ++K) {
                const TPropInfo Prop(Class, K);
                // A property that is not stored is left out, with no element at all.
                if (!Prop.IsStored(&Object)) continue;
                soap_xml_node* Element = Child(Node, URI, Prop.Name());
                // The declaring class is passed on as the owner, because WriteArray looks up item
                // names by owner and property name.
                WriteValue(Element, *Prop.PropType(), Prop.GetValue(&Object), (Prop.XMLOptions() & IS_NLBL) != 0,
                           Declaring, Prop.Name());
            }
        }
    }

    void WriteValue(soap_xml_node* Element, const TTypeInfo& Type, const TPropValue& Value, bool Nillable,
                    const TTypeInfo* Owner, const char* PropName) {
        // Each case reads the variant alternative that belongs to the kind; std::get throws
        // std::bad_variant_access when the value holds another one.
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

    void WriteAny(soap_xml_node* Element, const TAnyValue& Value) {
        // An empty value is written as xsi:nil="true" with no xsi:type.
        if (std::holds_alternative<std::monostate>(Value)) {
            SetNil(Element);
            return;
        }
        const char* XSType = "string";
        std::string Text;
        // For example, an int64 of 42 is written as xsi:type="xs:long" with the text "42"; a
        // string gets "string".
        if (auto* B = std::get_if<bool>(&Value)) XSType = "boolean", Text = *B ? "true" : "false";
        else if (auto* I = std::get_if<std::int64_t>(&Value)) XSType = "long", Text = std::to_string(*I);
        else if (auto* D = std::get_if<double>(&Value)) XSType = "double", Text = DoubleText(*D);
        else Text = std::get<std::string>(Value);
        // The schema's namespace is declared under a prefix, unless it is the default one.
        const char* Prefix = FXml.ns_prefix(Ns(XSNamespace, "xs"));
        // When the schema namespace has no prefix, the type name is written bare.
        const std::string TypeName = Prefix ? std::string(Prefix) + ":" + XSType : std::string(XSType);
        FXml.set_attribute(Element, Ns(XSINamespace, "xsi"), "type", TypeName.c_str());
        SetText(Element, Text);
    }

    void WriteObject(soap_xml_node* Element, const TTypeInfo& Declared, const TRemotable* Object, bool Nillable) {
        if (Object == nullptr) {
            // An element that may not be nil but must appear (a required one, or one set to no
            // object) can only be written empty.
            if (Nillable) SetNil(Element);
            return;
        }
        // Decimals and date-times are matched by the declared type's identity and written as their
        // canonical text, not as members.
        if (&Declared == &TypeInfo_TXSDecimal) {
            SetText(Element, static_cast<const TXSDecimal*>(Object)->NativeToXS());
        } else if (&Declared == &TypeInfo_TXSDateTime) {
            SetText(Element, static_cast<const TXSDateTime*>(Object)->NativeToXS());
        } else {
            WriteMembers(Element, *Object, ClassOf(*Object, Declared));
        }
    }

    void WriteArray(soap_xml_node* Element, const TTypeInfo& ArrayType, const TPropArray& Items, const TTypeInfo* Owner,
                    const char* PropName) {
        const TTypeInfo& ItemType = *ArrayType.ArrayData()->ElType;
        std::string URI, Name;
        // The array type must be registered: its namespace qualifies each item element, while the
        // array's own element keeps the property's namespace.
        Lookup(&ArrayType, URI, Name);
        // The item name comes from the ArrayItemName setting of the options text registered as the
        // property's external name, for example [ArrayItemName="item"] writes one item element per
        // entry; an empty array leaves the element without children.
        std::string ItemName = ParseOptionsText(FRegistry.GetExternalPropName(Owner, PropName))["ArrayItemName"];
        if (ItemName.empty())
            throw ESOAPError("no item element name registered for " + QualifiedName(*Owner) + "." + PropName);
        for (const TPropValue& Item : Items) {
            soap_xml_node* ItemElement = Child(Element, URI, ItemName.c_str());
            // Items of an array of objects may be nil; schema items never are.
            WriteValue(ItemElement, ItemType, Item, true, Owner, PropName);
        }
    }

    // The registry is held by reference and must outlive the builder.
    const TRemotableTypeRegistry& FRegistry;
    const soap_xml_backend& FXml;
    // Stays null until Write creates the document; the destructor frees it only if it was made.
    soap_xml_doc* FDoc = nullptr;
    int FPrefixes = 0;
};

}  // namespace

std::string TDocLiteralWriter::ToXML(const TRemotable& Object) const {
    // The class is found from the object's dynamic type; an unregistered type is reported by
    // typeid's implementation-defined name.
    const TTypeInfo* Info = FRegistry.FindClass(typeid(Object));
    if (Info == nullptr) throw ESOAPError(std::string("class not registered: ") + typeid(Object).name());
    return ToXML(Object, *Info);
}

std::string TDocLiteralWriter::ToXML(const TRemotable& Object, const TTypeInfo& ClassInfo) const {
    // A type that is not a class, or has no class data, is refused before any builder or back end
    // is touched.
    if (ClassInfo.Kind != TTypeKind::tkClass || !ClassInfo.ClassData())
        throw ESOAPError(QualifiedName(ClassInfo) + " is not a class");
    // Each call uses a fresh builder, so prefix numbering restarts and the document is freed
    // whether Write returns or throws.
    TBuilder Builder(FRegistry);
    return Builder.Write(Object, ClassInfo);
}

}  // namespace soap
