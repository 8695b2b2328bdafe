/*
** Test support of the host tests: the built programs and libraries, a command's output, a
** temporary folder, a script run in this process, and a transcript read back into what each
** action showed.
*/
#ifndef TAVRO_TESTS_HOST_HOSTTESTSUPPORT_H
#define TAVRO_TESTS_HOST_HOSTTESTSUPPORT_H

#include <string>
#include <vector>

#include "bdetest.h"

namespace host {
class HostDatabase;
}

namespace hosttest {

struct Output {
    int status = -1;  // exit status
    std::string out;  // standard output
    std::string err;  // standard error
};

// Runs a command line through the shell.
Output Run(const std::string& command);
// Single quotes for the shell.
std::string Quote(const std::string& text);

// Runs a script's lines (numbered from 1) in this process with no library loaded; the
// transcript goes to `out`. Returns the run's exit status.
int RunScript(host::HostDatabase& database, const std::string& script, std::string& out);

// The shared temporary folder, with a way to write a file in it.
class TempDir : public bdetest::TempDir {
public:
    // Writes a file in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;
};

// The number of times text occurs in s.
int Count(const std::string& s, const std::string& text);

// A transcript of the host read back: the host's lines before the script, then each action
// ("> line") with what it showed and the failures ("! ...") written after it, then the last
// line ("done" or "failed").
class Transcript {
public:
    struct Step {
        std::string Line;                   // the script line, without "> "
        std::string Answer;                 // its lines, one level of indentation less, each ending in \n
        std::vector<std::string> Failures;  // without "! "
    };

    explicit Transcript(const std::string& text);

    const std::vector<std::string>& Head() const { return FHead; }
    const std::vector<Step>& Steps() const { return FSteps; }
    // "done", "failed", or empty when the transcript stops short of its end.
    const std::string& End() const { return FEnd; }

    // What the action `line` showed the `occurrence`-th time it ran (from 1); "(no such action)"
    // when it did not run that often.
    std::string Answer(const std::string& line, int occurrence = 1) const;
    // The failures of the whole run, in order.
    std::vector<std::string> Failures() const;
    // The first failure, the one that stopped the script; empty when nothing failed.
    std::string Failure() const;
    // The actions, in the order they ran.
    std::vector<std::string> Lines() const;

private:
    std::vector<std::string> FHead;
    std::vector<Step> FSteps;
    std::string FEnd;
};

}  // namespace hosttest

#endif  // TAVRO_TESTS_HOST_HOSTTESTSUPPORT_H
