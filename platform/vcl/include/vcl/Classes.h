/*
** vcl/Classes.h: the class library's view of the Classes unit. TComponent, the ownership tree
** every window, control and data-access object lives in, sits in the run-time library
** (rtl/Classes.h) so that the data-access classes below the class library are components too.
*/
#ifndef TAVRO_VCL_CLASSES_H
#define TAVRO_VCL_CLASSES_H

#include "rtl/Classes.h"
#include "rtl/Exceptions.h"

#endif  // TAVRO_VCL_CLASSES_H
