/*
 * DocLiteralWriter: writes a remotable object as a document/literal XML element, reading it
 * only through its type information and the remotable-type registry.
 *
 * - The root element is the object's class as registered (namespace and XML name).
 * - Each property becomes an element named after it, in the namespace of the class that
 *   declares it, in property order. An optional element is written only when its stored
 *   test is true; a required one always.
 * - A null object, or a null item of an array of objects, is written with the nil marker
 *   (xsi:nil="true") where the property is nillable, else as an empty element.
 * - An array is written as one element whose children are its items, each named by the
 *   property's registered item element name and in the array type's namespace.
 * - An enumeration travels as its wire text, decimal and date-time objects as their schema
 *   text, an anyType value with its xsi:type.
 * Escaping and namespace declarations are libxml2's, in the XML back end (libsoap_xml.so),
 * which is loaded the first time an object is written; ESOAPError when it cannot be.
 */
#ifndef TAVRO_SOAP_DOCLITERALWRITER_H
#define TAVRO_SOAP_DOCLITERALWRITER_H

#include <string>

#include "soap/InvokeRegistry.h"

namespace soap {

class TDocLiteralWriter {
public:
    explicit TDocLiteralWriter(const TRemotableTypeRegistry& Registry) : FRegistry(Registry) {}

    // The object as a UTF-8 XML document (with its declaration). ESOAPError when its class,
    // or a type it holds, was never registered.
    std::string ToXML(const TRemotable& Object) const;
    // The same with the class given (for an object of a class registered under a base).
    std::string ToXML(const TRemotable& Object, const TTypeInfo& ClassInfo) const;

private:
    const TRemotableTypeRegistry& FRegistry;
};

}  // namespace soap

#endif  // TAVRO_SOAP_DOCLITERALWRITER_H
