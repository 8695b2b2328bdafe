/*
** ValueConvert.h: a value converted to what a field or parameter of a given type holds.
*/
#ifndef TAVRO_DB_SRC_VALUECONVERT_H
#define TAVRO_DB_SRC_VALUECONVERT_H

#include "db/DB.h"

// Text reads through StrToInt, StrToInt64, StrToFloat or StrToDateTime, so bad text is an
// EConvertError; Null and Unassigned stay as they are; other types keep the value.
Variant ConvertToFieldType(const Variant& value, TFieldType type);

#endif  // TAVRO_DB_SRC_VALUECONVERT_H
