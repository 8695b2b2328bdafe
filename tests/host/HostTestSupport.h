/*
** Test support of the host tests: the built programs and libraries, a command's output, a
** temporary folder.
*/
#ifndef TAVRO_TESTS_HOST_HOSTTESTSUPPORT_H
#define TAVRO_TESTS_HOST_HOSTTESTSUPPORT_H

#include <string>

#include "bdetest.h"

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

// The shared temporary folder, with a way to write a file in it.
class TempDir : public bdetest::TempDir {
public:
    // Writes a file in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const;
};

// The number of times text occurs in s.
int Count(const std::string& s, const std::string& text);

}  // namespace hosttest

#endif  // TAVRO_TESTS_HOST_HOSTTESTSUPPORT_H
