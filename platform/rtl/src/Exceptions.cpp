/*
** Exceptions.cpp: the base exception and Abort().
*/
#include "rtl/Exceptions.h"

Exception::Exception(std::string message) : Message(std::move(message)) {}

Exception::~Exception() = default;

void Abort() { throw EAbort("Operation aborted"); }
