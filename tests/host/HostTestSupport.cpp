/*
** HostTestSupport.cpp: running programs and keeping temporary files for the host tests.
*/
#include "HostTestSupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace hosttest {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

Output Run(const std::string& command) {
    TempDir dir;
    const std::string err = dir.path() + "/stderr";
    Output result;
    FILE* pipe = ::popen((command + " 2>" + Quote(err)).c_str(), "r");
    if (!pipe) throw std::runtime_error("popen failed");
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    result.err = text.str();
    return result;
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
    const std::string path = this->path() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

int Count(const std::string& s, const std::string& text) {
    int count = 0;
    for (std::size_t at = s.find(text); at != std::string::npos; at = s.find(text, at + text.size())) ++count;
    return count;
}

}  // namespace hosttest
