/*
** bench-loader: one process of the load benchmark.
**
**   bench-loader plugin DATABASE LIBRARY   opens the database, loads the routine library, calls
**                                          DBSync and LibExit, unloads it
**   bench-loader empty DATABASE LIBRARY    opens the database, loads and unloads a library
** Exit status 0 on success.
*/
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "TavroPlugin.h"
#include "bde.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench-loader plugin|empty DATABASE LIBRARY\n");
        return 2;
    }
    const bool plugin = std::strcmp(argv[1], "plugin") == 0;
    bde_conn* conn = nullptr;
    if (bde_open(argv[2], "DEMO", nullptr, &conn) != BDE_OK) {
        std::fprintf(stderr, "bench-loader: %s\n", conn ? bde_errmsg(conn) : "cannot open");
        return 1;
    }
    void* library = dlopen(argv[3], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "bench-loader: %s\n", dlerror());
        return 1;
    }
    int status = 0;
    if (plugin) {
        auto dbsync = reinterpret_cast<TDBSyncProc>(dlsym(library, kDBSyncExport));
        auto libexit = reinterpret_cast<TLibExitProc>(dlsym(library, kLibExitExport));
        try {
            dbsync(nullptr, conn, nullptr);
            libexit();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bench-loader: %s\n", e.what());
            status = 1;
        }
    }
    dlclose(library);
    bde_rollback(conn);
    bde_close(conn);
    return status;
}
