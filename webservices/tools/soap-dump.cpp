/*
 * soap-dump: runs the start sequence of the library's SOAP side (create the registries,
 * register the four bindings in their order) and prints every registry call, one a line, in
 * the order it was made; then undoes it as an unload does.
 */
#include <cstring>
#include <exception>
#include <iostream>

#include "WebServices.h"
#include "soap/InvokeRegistry.h"

int main(int argc, char** argv) {
    if (argc > 1 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::cout << "usage: soap-dump\n"
                     "Prints every call the freight web-service bindings make to the SOAP registries"
                     " at load, one a line, in order.\n";
        return 0;
    }
    if (argc > 1) {
        std::cerr << "soap-dump: takes no arguments (see --help)\n";
        return 2;
    }
    try {
        soap::CreateRegistries();
        WebServices::InitializeBindings();
        soap::DumpRegistries(std::cout);
        WebServices::FinalizeBindings();
        soap::DestroyRegistries();
    } catch (const std::exception& E) {
        std::cerr << "soap-dump: " << E.what() << '\n';
        return 1;
    }
    return std::cout.good() ? 0 : 1;
}
