/*
** vcl/Printers.h: what the class library says about the printer that both report packs share:
** the page's orientation.
*/
#ifndef TAVRO_VCL_PRINTERS_H
#define TAVRO_VCL_PRINTERS_H

enum TPrinterOrientation { poPortrait, poLandscape };

#endif  // TAVRO_VCL_PRINTERS_H
