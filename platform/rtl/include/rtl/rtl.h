/*
** rtl/rtl.h: the whole run-time library in one include.
*/
#ifndef TAVRO_RTL_RTL_H
#define TAVRO_RTL_RTL_H

#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"
#include "rtl/Variant.h"

#endif  // TAVRO_RTL_RTL_H
