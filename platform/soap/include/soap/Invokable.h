/*
 * Invokable: interface identifiers (TGUID) and IInvokable, the base of every service
 * interface that the invocation registry can describe.
 */
#ifndef TAVRO_SOAP_INVOKABLE_H
#define TAVRO_SOAP_INVOKABLE_H

#include <cstdint>
#include <string>
#include <string_view>

namespace soap {

struct TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::uint8_t D4[8] = {};

    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex digits.
    std::string ToString() const;
    // Reads the form above (braces required, either case); raises ESOAPError otherwise.
    static TGUID FromString(std::string_view Text);

    friend bool operator==(const TGUID&, const TGUID&) = default;
};

// A service interface: operations only, no state. Implementations are called through it.
class IInvokable {
public:
    virtual ~IInvokable() = default;
};

}  // namespace soap

#endif  // TAVRO_SOAP_INVOKABLE_H
