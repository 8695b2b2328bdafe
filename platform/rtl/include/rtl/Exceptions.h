/*
** rtl/Exceptions.h: the run-time library's exception classes.
**
** Every error of the platform and of the routines is an Exception (a UTF-8 message, derived
** from std::exception so the host can report what()). ClassName() names the class as the VCL
** does; the error window shows it. EAbort is the silent abort: handlers drop it without a word.
*/
#ifndef TAVRO_RTL_EXCEPTIONS_H
#define TAVRO_RTL_EXCEPTIONS_H

#include <exception>
#include <string>
#include <utility>

class Exception : public std::exception {
public:
    explicit Exception(std::string message = {});
    ~Exception() override;
    const char* what() const noexcept override { return Message.c_str(); }
    virtual std::string ClassName() const { return "Exception"; }

    std::string Message;  // UTF-8; what() returns it
};

// Declares an exception class derived from Base whose ClassName() is its own name.
#define TAVRO_RTL_EXCEPTION(Name, Base)                                                                                \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        explicit Name(std::string message = {}) : Base(std::move(message)) {}                                          \
        std::string ClassName() const override { return #Name; }                                                       \
    }

TAVRO_RTL_EXCEPTION(EAbort, Exception);         // silent abort (Abort())
TAVRO_RTL_EXCEPTION(EConvertError, Exception);  // text that is no number/date, bad pattern
TAVRO_RTL_EXCEPTION(EVariantError, Exception);
TAVRO_RTL_EXCEPTION(EVariantTypeCastError, EVariantError);    // no conversion between types
TAVRO_RTL_EXCEPTION(EVariantBadIndexError, EVariantError);    // array index out of bounds
TAVRO_RTL_EXCEPTION(EVariantOverflowError, EVariantError);    // value out of the target range
TAVRO_RTL_EXCEPTION(EVariantInvalidArgError, EVariantError);  // bad bounds, not an array
TAVRO_RTL_EXCEPTION(EListError, Exception);                   // list index out of bounds
TAVRO_RTL_EXCEPTION(EStringListError, EListError);            // duplicates, insert into a sorted list
TAVRO_RTL_EXCEPTION(EInvalidOperation, Exception);
TAVRO_RTL_EXCEPTION(EInvalidArgument, Exception);
TAVRO_RTL_EXCEPTION(EInvalidPointer, Exception);
TAVRO_RTL_EXCEPTION(EIntError, Exception);
TAVRO_RTL_EXCEPTION(EDivByZero, EIntError);
TAVRO_RTL_EXCEPTION(ERangeError, EIntError);
TAVRO_RTL_EXCEPTION(EMathError, Exception);
TAVRO_RTL_EXCEPTION(EZeroDivide, EMathError);
TAVRO_RTL_EXCEPTION(EOverflow, EMathError);
TAVRO_RTL_EXCEPTION(EInOutError, Exception);  // file errors
TAVRO_RTL_EXCEPTION(EFOpenError, Exception);  // a file that cannot be opened

// Raises EAbort with the message "Operation aborted".
[[noreturn]] void Abort();

#endif  // TAVRO_RTL_EXCEPTIONS_H
