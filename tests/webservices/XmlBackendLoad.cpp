/*
 * Registering the contracts maps none of the XML libraries, neither in the routine library
 * that registers them at load nor in a program; the first object written brings in the XML
 * back end, and its document is whole. Exits 0 when all of that holds, else prints what did not.
 */
#include "WSCargas.h"
#include "WebServices.h"

#include <soap/DocLiteralWriter.h>
#include <soap/InvokeRegistry.h>

#include <dlfcn.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

namespace {

bool Mapped(const char* Library) {
    std::ifstream Maps("/proc/self/maps");
    for (std::string Line; std::getline(Maps, Line);)
        if (Line.find(Library) != std::string::npos) return true;
    return false;
}

bool NoXmlMapped() { return !Mapped("libxml2") && !Mapped("libicu") && !Mapped("libsoap_xml"); }

int Failures = 0;

void Check(bool Ok, const std::string& What) {
    if (!Ok) {
        std::fprintf(stderr, "not so: %s\n", What.c_str());
        ++Failures;
    }
}

}  // namespace

int main() {
    // The routine library registers its four bindings when it is loaded.
    void* Library = dlopen(TAVRO_RATESPLUG_PATH, RTLD_NOW | RTLD_LOCAL);
    Check(Library != nullptr, std::string("the routine library loads: ") + (Library ? "" : dlerror()));
    Check(NoXmlMapped(), "the routine library maps no XML library at load");
    if (Library) {
        if (auto Exit = reinterpret_cast<void (*)()>(dlsym(Library, "LibExit"))) Exit();
        dlclose(Library);
    }

    try {
        soap::CreateRegistries();
        WebServices::InitializeBindings();
        Check(NoXmlMapped(), "registering the bindings maps no XML library");
        WSCargas::Protocolos2 Protocolos;
        const std::string Xml = soap::TDocLiteralWriter(soap::RemClassRegistry()).ToXML(Protocolos);
        Check(Xml == "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Protocolos "
                     "xmlns=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga\"/>\n",
              "the first object written is whole: " + Xml);
        Check(Mapped("libsoap_xml") && Mapped("libxml2"), "the XML back end is mapped once an object is written");
        WebServices::FinalizeBindings();
        soap::DestroyRegistries();
    } catch (const std::exception& E) {
        Check(false, std::string("no error: ") + E.what());
    }
    return Failures == 0 ? 0 : 1;
}
