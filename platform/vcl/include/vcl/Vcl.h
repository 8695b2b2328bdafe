/*
** vcl/Vcl.h: the whole class library in one include. The data-aware controls (vcl/DBCtrls.h,
** vcl/DBGrids.h) are a library of their own above it and the data-access classes.
*/
#ifndef TAVRO_VCL_VCL_H
#define TAVRO_VCL_VCL_H

#include "vcl/Buttons.h"
#include "vcl/Classes.h"
#include "vcl/Clipbrd.h"
#include "vcl/ComCtrls.h"
#include "vcl/Controls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#endif  // TAVRO_VCL_VCL_H
