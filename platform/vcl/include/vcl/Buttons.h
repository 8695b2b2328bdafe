/*
** vcl/Buttons.h: the speed button, a graphic button that never takes the focus (so clicking
** it leaves the focused control as it is, with no exit handling).
*/
#ifndef TAVRO_VCL_BUTTONS_H
#define TAVRO_VCL_BUTTONS_H

#include <memory>

#include "vcl/Controls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TSpeedButton : public TGraphicControl {
public:
    VCL_CLASS(TSpeedButton, TGraphicControl)
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;
    bool Flat = false;
    bool Down = false;
    int GroupIndex = 0;
    TButtonLayout Layout = blGlyphLeft;
    // Made when first asked for: a button without a picture never needs one.
    TBitmap* Glyph() const {
        if (!FGlyph) FGlyph = std::make_unique<TBitmap>();
        return FGlyph.get();
    }

protected:
    std::string Kind() const override { return "speedbutton"; }
    void Paint() override;
    bool DialogChar(char32_t key) override;

private:
    mutable std::unique_ptr<TBitmap> FGlyph;
};

#endif  // TAVRO_VCL_BUTTONS_H
