/*
** vcl/Clipbrd.h: the clipboard (the window system's, shared by the whole process).
*/
#ifndef TAVRO_VCL_CLIPBRD_H
#define TAVRO_VCL_CLIPBRD_H

#include <string>

class TClipboard {
public:
    std::string AsText() const;
    void SetAsText(const std::string& text);
    void Clear() { SetAsText(""); }
};

TClipboard* Clipboard();

#endif  // TAVRO_VCL_CLIPBRD_H
