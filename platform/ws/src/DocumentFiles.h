/*
** DocumentFiles.h: writing a print document as PDF and as plain text (inside the window system).
*/
#ifndef TAVRO_WS_DOCUMENT_FILES_H
#define TAVRO_WS_DOCUMENT_FILES_H

#include <string>

#include "ws.h"

namespace wsdoc {

// Each returns false with the reason in error.
bool SavePdf(int doc, const char* path, std::string& error);
bool SaveText(int doc, const char* path, std::string& error);

}  // namespace wsdoc

#endif
