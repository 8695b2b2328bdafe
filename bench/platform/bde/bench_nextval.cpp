/*
** bench_nextval: NEXTVAL throughput of one file database from 1, 4 and 8 processes at once.
** Each process opens its own session and takes values for a fixed time, each value in a
** statement of its own; the parent adds up the values taken, the failures (with the first
** error seen) and checks that no value was handed out twice.
**
**   bde_bench_nextval [SECONDS]      (default 2 seconds per run)
*/
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "bde.h"

namespace {

struct Outcome {
    long values = 0, failures = 0, duplicates = 0;
    std::string firstError;
};

// One process: takes values until the time is up, writes them (and failures) to `out`.
int worker(const std::string& db, const std::string& out, double seconds) {
    bde_conn* c = nullptr;
    std::FILE* f = std::fopen(out.c_str(), "w");
    if (!f) return 1;
    if (bde_open(db.c_str(), "bench", "", &c) != BDE_OK) {
        std::fprintf(f, "E %s\n", bde_errmsg(c));
        std::fclose(f);
        return 1;
    }
    bde_stmt* st = nullptr;
    bde_prepare(c, "SELECT BENCH.SQ.NEXTVAL FROM DUAL", &st);
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (bde_execute(st) == BDE_ROW) {
            std::fprintf(f, "%lld\n", static_cast<long long>(bde_column_int64(st, 0)));
        } else {
            std::string e = bde_errmsg(c);
            for (char& ch : e)
                if (ch == '\n') ch = ' ';
            std::fprintf(f, "E %s\n", e.c_str());
        }
    }
    bde_finalize(st);
    bde_close(c);
    std::fclose(f);
    return 0;
}

Outcome runWith(int processes, double seconds) {
    char dirTemplate[] = "/tmp/bde-nextval-XXXXXX";
    std::string dir = ::mkdtemp(dirTemplate);
    std::string db = dir + "/bench.db";
    bde_conn* c = nullptr;
    bde_open(db.c_str(), "bench", "", &c);
    bde_exec(c, "CREATE SEQUENCE BENCH.SQ START WITH 1 INCREMENT BY 1");
    bde_close(c);
    std::vector<pid_t> kids;
    for (int k = 0; k < processes; ++k) {
        pid_t pid = ::fork();
        if (pid == 0) ::_exit(worker(db, dir + "/out" + std::to_string(k), seconds));
        kids.push_back(pid);
    }
    for (pid_t p : kids) ::waitpid(p, nullptr, 0);
    Outcome o;
    std::set<long long> seen;
    for (int k = 0; k < processes; ++k) {
        std::ifstream in(dir + "/out" + std::to_string(k));
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("E ", 0) == 0) {
                if (o.firstError.empty()) o.firstError = line.substr(2);
                ++o.failures;
                continue;
            }
            ++o.values;
            if (!seen.insert(std::atoll(line.c_str())).second) ++o.duplicates;
        }
    }
    std::system(("rm -rf '" + dir + "'").c_str());
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
    std::printf("%-10s %12s %12s %10s %10s  %s\n", "processes", "values", "values/s", "failures", "duplicates",
                "first error");
    for (int n : {1, 4, 8}) {
        Outcome o = runWith(n, seconds);
        std::printf("%-10d %12ld %12.0f %10ld %10ld  %s\n", n, o.values, o.values / seconds, o.failures, o.duplicates,
                    o.firstError.c_str());
    }
    return 0;
}
