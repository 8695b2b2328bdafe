/*
** oraerror: the exception that carries an Oracle error (number and whole text) from any layer
** of the engine to the C boundary, where it becomes the connection's last error.
*/
#ifndef TAVRO_BDE_SRC_ORAERROR_H
#define TAVRO_BDE_SRC_ORAERROR_H

#include <stdexcept>
#include <string>

namespace bde {

class OraError : public std::runtime_error {
public:
    OraError(int code, const std::string& text) : std::runtime_error(text), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// "ORA-00942: table or view does not exist" from 942 and the message part.
std::string oraText(int code, const std::string& message);
[[noreturn]] void raise(int code, const std::string& message);
// What an exception that reaches the C boundary reports: an OraError as it stands; anything else
// as Oracle reports its own faults (ORA-04030 when memory ran out, ORA-00600 otherwise), so that
// no C++ exception crosses into the caller.
OraError asOraError(const std::exception& e);

}  // namespace bde

#endif  // TAVRO_BDE_SRC_ORAERROR_H
