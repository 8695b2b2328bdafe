/*
** HostTestSupport.cpp: running programs and scripts, keeping temporary files and reading
** transcripts for the host tests.
*/
#include "HostTestSupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "Scenario.h"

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

int RunScript(host::HostDatabase& database, const std::string& script, std::string& out) {
    std::vector<host::ScriptLine> lines;
    std::istringstream in(script);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) lines.push_back({number, text});
    std::vector<std::unique_ptr<host::Plugin>> plugins;
    std::ostringstream transcript;
    int status = 0;
    {
        host::Scenario scenario(database, plugins, {}, transcript);
        status = scenario.Run(lines);
    }
    out = transcript.str();
    return status;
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

Transcript::Transcript(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (!lines.empty() && (lines.back() == "done" || lines.back() == "failed")) {
        FEnd = lines.back();
        lines.pop_back();
    }
    for (const std::string& line : lines) {
        if (line.rfind("> ", 0) == 0) {
            FSteps.push_back({line.substr(2), {}, {}});
        } else if (FSteps.empty()) {
            FHead.push_back(line);
        } else if (line.rfind("! ", 0) == 0) {
            FSteps.back().Failures.push_back(line.substr(2));
        } else {
            // A line of a text that holds a line break (a message box's) is not indented.
            FSteps.back().Answer += (line.rfind("  ", 0) == 0 ? line.substr(2) : line) + "\n";
        }
    }
}

std::string Transcript::Answer(const std::string& line, int occurrence) const {
    for (const Step& step : FSteps) {
        if (step.Line == line && --occurrence == 0) return step.Answer;
    }
    return "(no such action)";
}

std::vector<std::string> Transcript::Failures() const {
    std::vector<std::string> failures;
    for (const Step& step : FSteps) failures.insert(failures.end(), step.Failures.begin(), step.Failures.end());
    return failures;
}

std::string Transcript::Failure() const {
    const std::vector<std::string> failures = Failures();
    return failures.empty() ? std::string() : failures.front();
}

std::vector<std::string> Transcript::Lines() const {
    std::vector<std::string> lines;
    for (const Step& step : FSteps) lines.push_back(step.Line);
    return lines;
}

}  // namespace hosttest
