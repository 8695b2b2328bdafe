/*
** tavro-host: the stand-in for the TAVRO host application.
**
**   tavro-host [options] [SCRIPT]
**
** Opens the embedded database (the demo database beside this program unless --db names
** another; a missing file is created and seeded), loads the routine libraries, hands each its
** connection (hand-over rows, DBSync), runs the scenario script acting as the user, and at the
** end exits and unloads the libraries. Prints a transcript on standard output; the exit status
** is 0 when everything went through, 1 when something failed (also the transcript when it
** could not be written), 2 for a wrong command line.
*/
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "HostDatabase.h"
#include "Numbers.h"
#include "Plugin.h"
#include "Scenario.h"
#include "Transcript.h"
#include "tavrodb/tavrodb.h"

namespace {

void Usage(std::ostream& out) {
    out << "usage: tavro-host [options] [SCRIPT]\n"
           "  --db FILE            the database (default: tavro-demo.db beside this program,\n"
           "                       created with the demo data when missing)\n"
           "  --plugin PATH        a routine library to load; repeatable (default: both built ones)\n"
           "  --demo               run the demo scenario\n"
           "  --clock-offset DAYS  move the database server's clock by DAYS from the local clock\n"
           "  --local-time WHEN    fix the local date and time of the process, libraries included\n"
           "                       (YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS)\n"
           "  --language N         hand the library the language N (1 Portuguese, 2 Spanish, 3 English)\n"
           "  --company N          hand the library the default company N\n"
           "  --user NAME          the database user (default: DEMO)\n"
           "The script, one command a line (host/README-script.md describes them):\n";
    host::PrintCommands(out);
}

std::string ProgramFolder() {
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return "./";
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1);
}

// The exit status, once what was written to standard output is known to have been written.
int Finish(int status) {
    std::cout.flush();
    if (std::cout) return status;
    std::cerr << "tavro-host: cannot write the transcript: " << std::strerror(errno) << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A file size limit (ulimit -f) reached makes the write fail, as a full disk does, and the
    // database and the document being saved say so; the signal would end the process instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string folder = ProgramFolder();
    std::string database = folder + "tavro-demo.db";
    bool defaultDatabase = true;
    std::vector<std::string> pluginPaths;
    std::string script;
    bool demo = false;
    std::optional<double> clockOffset;
    std::optional<std::string> localTime;
    host::HandOver handOver;
    std::string user = tavrodb::kDemoUser;

    auto fail = [](const std::string& message) {
        std::cerr << "tavro-host: " << message << " (see --help)\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "-h" || arg == "--help") {
            Usage(std::cout);
            return Finish(0);
        } else if (arg == "--db") {
            const char* v = value();
            if (!v) return fail("--db needs a file");
            database = v;
            defaultDatabase = false;
        } else if (arg == "--plugin") {
            const char* v = value();
            if (!v) return fail("--plugin needs a path");
            pluginPaths.emplace_back(v);
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--clock-offset") {
            const char* v = value();
            if (!v) return fail("--clock-offset needs a number of days");
            try {
                clockOffset = host::NumberIn(v, arg, -host::kClockDays, host::kClockDays);
            } catch (const std::exception& e) {
                return fail(e.what());
            }
        } else if (arg == "--local-time") {
            const char* v = value();
            if (!v) return fail("--local-time needs a date and time");
            localTime = v;
        } else if (arg == "--language" || arg == "--company") {
            const char* v = value();
            if (!v) return fail(arg + " needs a whole number");
            // The languages the libraries know; a company code has four digits.
            const bool language = arg == "--language";
            try {
                (language ? handOver.Language : handOver.DefaultCompany) =
                    host::WholeIn(v, arg, 1, language ? 3 : 9999);
            } catch (const std::exception& e) {
                return fail(e.what());
            }
        } else if (arg == "--user") {
            const char* v = value();
            if (!v || !*v) return fail("--user needs a name");
            user = v;
        } else if (!arg.empty() && arg[0] == '-') {
            return fail("unknown option " + arg);
        } else if (script.empty()) {
            script = arg;
        } else {
            return fail("only one script can be given");
        }
    }
    if (demo) {
        if (!script.empty()) return fail("--demo runs the demo scenario: give no script with it");
        script = TAVRO_DEMO_SCRIPT;
    }
    if (pluginPaths.empty()) pluginPaths = {TAVRO_RATESPLUG_PATH, TAVRO_FXCORPLUG_PATH};

    std::vector<std::unique_ptr<host::Plugin>> plugins;
    for (const std::string& path : pluginPaths) {
        const std::string name = host::Plugin::NameOf(path);
        for (const auto& p : plugins) {
            if (p->Name() == name) return fail("two plug-ins named " + name);
        }
        plugins.push_back(std::make_unique<host::Plugin>(name, path));
    }

    if (struct stat st; !script.empty() && ::stat(script.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        std::cerr << "tavro-host: cannot read the script " << script
                  << (S_ISDIR(st.st_mode) ? ": it is a folder" : ": it is not a file") << '\n';
        return 1;
    }
    try {
        std::vector<host::ScriptLine> lines;
        if (!script.empty()) lines = host::ReadScript(script);
        // Before the libraries load: their run-time libraries read the clock from then on.
        if (localTime && !host::Scenario::SetLocalTime(*localTime))
            return fail("--local-time needs YYYY-MM-DD, YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS");
        if (clockOffset) host::Scenario::SetServerClockOffset(*clockOffset);
        // The library reads the role password of the demo database from the settings file beside
        // this program; other databases keep theirs beside themselves.
        host::HostDatabase db(database, user, defaultDatabase ? folder + "tavro.settings" : "");
        host::Transcript transcript(std::cout);
        transcript.Note("database " + db.Path() + " as " + db.User());
        // As for a user who logged into that company: the host's session works in it too.
        if (handOver.DefaultCompany) {
            db.SetCompany(*handOver.DefaultCompany);
            transcript.Note("company " + std::to_string(*handOver.DefaultCompany));
        }
        int status = 0;
        {
            host::Scenario scenario(db, plugins, handOver, std::cout);
            // The demo's documents go beside this program, wherever it is started from.
            if (demo) scenario.SetFileFolder(folder);
            status = scenario.Run(lines);
        }
        plugins.clear();
        return Finish(status);
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << "tavro-host: " << e.what() << '\n';
        return 1;
    }
}
