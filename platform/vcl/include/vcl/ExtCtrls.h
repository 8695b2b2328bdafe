/*
** vcl/ExtCtrls.h: panels, bevels, shapes and images.
*/
#ifndef TAVRO_VCL_EXTCTRLS_H
#define TAVRO_VCL_EXTCTRLS_H

#include <memory>

#include "vcl/Controls.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// A panel's default look is a raised outer bevel with no inner bevel, and its Alignment is
// centred.
class TPanel : public TCustomControl {
public:
    VCL_CLASS(TPanel, TCustomControl)
    explicit TPanel(TComponent* AOwner);
    // BevelInner, BevelOuter and Alignment are plain fields, so assigning one runs no code of its
    // own.
    TPanelBevel BevelInner = bvNone;
    TPanelBevel BevelOuter = bvRaised;
    TAlignment Alignment = taCenter;

protected:
    std::string Kind() const override { return "panel"; }
    void Paint() override;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
public:
    VCL_CLASS(TBevel, TGraphicControl)
    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;

protected:
    std::string Kind() const override { return "bevel"; }
    void Paint() override;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
public:
    VCL_CLASS(TShape, TGraphicControl)
    explicit TShape(TComponent* AOwner);
    ~TShape() override;
    TShapeType Shape = stRectangle;
    // Brush and Pen return pointers to objects the shape keeps owning; they stay valid only while
    // the shape lives, and callers must not delete them.
    TBrush* Brush() const { return FBrush.get(); }
    TPen* Pen() const { return FPen.get(); }

protected:
    std::string Kind() const override { return "shape"; }
    bool Query(ws_query& q) override;
    void Paint() override;

private:
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
};

class TImage : public TGraphicControl {
public:
    VCL_CLASS(TImage, TGraphicControl)
    explicit TImage(TComponent* AOwner);
    ~TImage() override;
    // The picture stays owned by the image: the pointer dies with the image and must not be
    // deleted.
    TPicture* Picture() const { return FPicture.get(); }
    // Stretch, Center and Transparent are plain fields: assigning one runs no code of its own.
    bool Stretch = false;
    bool Center = false;
    bool Transparent = false;

protected:
    std::string Kind() const override { return "image"; }
    std::string DisplayText() const override;
    void Paint() override;

private:
    std::unique_ptr<TPicture> FPicture;
};

#endif  // TAVRO_VCL_EXTCTRLS_H
