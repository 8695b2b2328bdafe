/*
** FormatSettings.cpp: this library's format settings (Brazilian Portuguese defaults).
*/
#include "rtl/FormatSettings.h"

TFormatSettings FormatSettings;
