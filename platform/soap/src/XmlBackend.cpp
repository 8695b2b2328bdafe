/*
 * XmlBackend.cpp: the XML writer's back end (libsoap_xml.so): the document as a libxml2 tree,
 * printed by libxml2, which does the escaping and the namespace declarations.
 */
#include <libxml/tree.h>

#include "XmlBackend.h"

namespace {

const xmlChar* X(const char* Text) { return reinterpret_cast<const xmlChar*>(Text); }
xmlDocPtr Doc(soap_xml_doc* D) { return reinterpret_cast<xmlDocPtr>(D); }
xmlNodePtr Node(soap_xml_node* N) { return reinterpret_cast<xmlNodePtr>(N); }
xmlNsPtr Ns(soap_xml_ns* N) { return reinterpret_cast<xmlNsPtr>(N); }
soap_xml_node* Handle(xmlNodePtr N) { return reinterpret_cast<soap_xml_node*>(N); }
soap_xml_ns* Handle(xmlNsPtr N) { return reinterpret_cast<soap_xml_ns*>(N); }

soap_xml_doc* NewDoc(const char* Name, const char* URI) {
    xmlDocPtr D = xmlNewDoc(X("1.0"));
    if (D == nullptr) return nullptr;
    xmlNodePtr Root = xmlNewDocNode(D, nullptr, X(Name), nullptr);
    if (Root == nullptr) {
        xmlFreeDoc(D);
        return nullptr;
    }
    xmlDocSetRootElement(D, Root);
    xmlSetNs(Root, xmlNewNs(Root, X(URI), nullptr));
    return reinterpret_cast<soap_xml_doc*>(D);
}

void FreeDoc(soap_xml_doc* D) { xmlFreeDoc(Doc(D)); }

soap_xml_node* Root(soap_xml_doc* D) { return Handle(xmlDocGetRootElement(Doc(D))); }

soap_xml_ns* FindNs(soap_xml_doc* D, const char* URI) {
    return Handle(xmlSearchNsByHref(Doc(D), xmlDocGetRootElement(Doc(D)), X(URI)));
}

soap_xml_ns* DeclareNs(soap_xml_doc* D, const char* URI, const char* Prefix) {
    return Handle(xmlNewNs(xmlDocGetRootElement(Doc(D)), X(URI), X(Prefix)));
}

const char* NsPrefix(const soap_xml_ns* N) {
    return reinterpret_cast<const char*>(reinterpret_cast<const xmlNs*>(N)->prefix);
}

soap_xml_node* AddElement(soap_xml_node* Parent, soap_xml_ns* N, const char* Name) {
    return Handle(xmlNewChild(Node(Parent), Ns(N), X(Name), nullptr));
}

void SetAttribute(soap_xml_node* Element, soap_xml_ns* N, const char* Name, const char* Value) {
    xmlNewNsProp(Node(Element), Ns(N), X(Name), X(Value));
}

void AddText(soap_xml_node* Element, const char* Text) { xmlNodeAddContent(Node(Element), X(Text)); }

int Print(soap_xml_doc* D, soap_xml_put Put, void* Closure) {
    xmlChar* Text = nullptr;
    int Size = 0;
    xmlDocDumpFormatMemoryEnc(Doc(D), &Text, &Size, "UTF-8", 0);
    if (Text == nullptr || Size < 0) return 0;
    Put(Closure, reinterpret_cast<const char*>(Text), static_cast<std::size_t>(Size));
    xmlFree(Text);
    return 1;
}

const soap_xml_backend kBackend = {
    kSoapXmlBackendVersion, NewDoc,  FreeDoc, Root, FindNs, DeclareNs, NsPrefix, AddElement,
    SetAttribute,           AddText, Print};

}  // namespace

extern "C" __attribute__((visibility("default"))) const soap_xml_backend* soap_xml_backend(void) { return &kBackend; }
