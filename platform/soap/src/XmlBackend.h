/*
 * XmlBackend.h: what the XML writer asks of its back end, a module of its own
 * (libsoap_xml.so) that builds and prints the document with libxml2.
 *
 * The writer loads the module the first time an object is written, so a library that only
 * registers its contracts at load never maps libxml2 (nor the ICU it brings). It is looked for
 * beside the library or program that holds the SOAP runtime, then in the folder it was built
 * in, and kept for the process.
 *
 * Texts are UTF-8. Handles belong to their document and go with it.
 */
#pragma once

#include <cstddef>

extern "C" {

struct soap_xml_doc;
struct soap_xml_node;
struct soap_xml_ns;

// Takes the next bytes of the printed document.
typedef void (*soap_xml_put)(void* closure, const char* text, std::size_t length);

struct soap_xml_backend {
    int version;  // kSoapXmlBackendVersion
    // A new document whose root element is name, with uri declared on it as the default
    // namespace. Null when it cannot be made.
    soap_xml_doc* (*new_doc)(const char* name, const char* uri);
    void (*free_doc)(soap_xml_doc* doc);
    soap_xml_node* (*root)(soap_xml_doc* doc);
    // The namespace of uri in scope on the root element, or null.
    soap_xml_ns* (*find_ns)(soap_xml_doc* doc, const char* uri);
    // Declares uri on the root element under prefix.
    soap_xml_ns* (*declare_ns)(soap_xml_doc* doc, const char* uri, const char* prefix);
    // The prefix a namespace is declared under (null for the default namespace).
    const char* (*ns_prefix)(const soap_xml_ns* ns);
    // Appends an empty element name in ns to parent. Null when it cannot be made.
    soap_xml_node* (*add_element)(soap_xml_node* parent, soap_xml_ns* ns, const char* name);
    void (*set_attribute)(soap_xml_node* node, soap_xml_ns* ns, const char* name, const char* value);
    // Appends text to an element's content (escaped when printed).
    void (*add_text)(soap_xml_node* node, const char* text);
    // Prints the document, with its declaration, through put. Returns 0 when it cannot.
    int (*print)(soap_xml_doc* doc, soap_xml_put put, void* closure);
};

// The module's one entry point.
typedef const soap_xml_backend* (*soap_xml_backend_entry)(void);
}

constexpr int kSoapXmlBackendVersion = 1;
constexpr const char* kSoapXmlBackendEntry = "soap_xml_backend";
constexpr const char* kSoapXmlBackendFile = "libsoap_xml.so";
