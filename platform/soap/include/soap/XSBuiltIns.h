/*
 * XSBuiltIns: the schema types that travel as objects, xs:decimal (TXSDecimal) and
 * xs:dateTime (TXSDateTime). Both keep their value in a form that turns back into the same
 * text, so a decimal never passes through binary floating point on its way to the wire.
 */
#ifndef TAVRO_SOAP_XSBUILTINS_H
#define TAVRO_SOAP_XSBUILTINS_H

#include <string>
#include <string_view>

#include "soap/Remotable.h"

namespace soap {

class TXSDecimal : public TRemotable {
public:
    TXSDecimal();  // 0
    explicit TXSDecimal(std::string_view Text);

    // Reads the schema's lexical form: optional sign, digits, optional fraction ("-12.50",
    // "+.5", "7."). Anything else raises ESOAPError and leaves the value unchanged.
    void XSToNative(std::string_view Text);
    // The canonical text: no "+", no leading zeros, no trailing fraction zeros ("-12.5", "0").
    std::string NativeToXS() const;
    const std::string& DecimalString() const { return FText; }

private:
    std::string FText;  // canonical form
};

class TXSDateTime : public TRemotable {
public:
    TXSDateTime();  // 0001-01-01T00:00:00, no time zone
    TXSDateTime(int Year, int Month, int Day, int Hour = 0, int Minute = 0, int Second = 0, int Millisecond = 0);
    explicit TXSDateTime(std::string_view Text);

    // Reads "YYYY-MM-DDThh:mm:ss[.f...][Z|+hh:mm|-hh:mm]" (up to nine fraction digits); raises
    // ESOAPError on anything else and leaves the value unchanged.
    void XSToNative(std::string_view Text);
    std::string NativeToXS() const;

    int Year() const { return FYear; }
    int Month() const { return FMonth; }
    int Day() const { return FDay; }
    int Hour() const { return FHour; }
    int Minute() const { return FMinute; }
    int Second() const { return FSecond; }
    int Millisecond() const { return FNanosecond / 1000000; }
    int Nanosecond() const { return FNanosecond; }
    bool HasTimeZone() const { return FHasTimeZone; }
    int TimeZoneMinutes() const { return FTimeZoneMinutes; }  // offset east of UTC
    void SetTimeZone(int OffsetMinutes);
    void ClearTimeZone() {
        FHasTimeZone = false;
        FTimeZoneMinutes = 0;
    }

private:
    void Assign(int Year, int Month, int Day, int Hour, int Minute, int Second, int Nanosecond);
    int FYear = 1, FMonth = 1, FDay = 1, FHour = 0, FMinute = 0, FSecond = 0, FNanosecond = 0;
    bool FHasTimeZone = false;
    int FTimeZoneMinutes = 0;
};

}  // namespace soap

#endif  // TAVRO_SOAP_XSBUILTINS_H
