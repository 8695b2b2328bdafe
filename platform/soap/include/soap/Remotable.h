/*
 * Remotable: the base class of every object the SOAP runtime can write to a message, and the
 * runtime's exception. Contract classes derive from TRemotable directly and override nothing
 * of it but the destructor; the runtime reaches their fields through type information
 * (TypInfo.h), never through virtual members.
 */
#ifndef TAVRO_SOAP_REMOTABLE_H
#define TAVRO_SOAP_REMOTABLE_H

#include <stdexcept>
#include <string>

namespace soap {

// Every failure of the runtime: bad input text, a registry used before it exists, a type that
// was never registered.
class ESOAPError : public std::runtime_error {
public:
    explicit ESOAPError(const std::string& Message) : std::runtime_error(Message) {}
};

class TRemotable {
public:
    TRemotable() = default;
    // A remotable object owns raw pointers to others; copying it would free them twice.
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;
    virtual ~TRemotable();
};

}  // namespace soap

#endif  // TAVRO_SOAP_REMOTABLE_H
