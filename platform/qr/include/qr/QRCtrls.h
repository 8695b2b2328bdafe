/*
** qr/QRCtrls.h: what a report band prints: labels, database texts, system data, images and
** shapes, each a printable with its box (Left, Top, Width, Height in screen units).
**
** A text is written in its font at the top of its box, aligned within it and cut to it; with
** AutoSize the box is as wide as the text (a right-aligned text keeps its right edge). With
** AlignToBand the box is placed at the band's left edge, middle or right edge as Alignment
** says. Unless Transparent, the box is filled with Color first. A database text prints its
** field's display text for the record being printed (nothing for a field the data set lacks).
** An image draws its picture at the box's top left corner, or stretched to the box; an image
** without a picture prints nothing. A disabled printable prints nothing.
**
** A printable takes its band's font when it joins it, unless its own font was set first
** (ParentFont off).
*/
#ifndef TAVRO_QR_QRCTRLS_H
#define TAVRO_QR_QRCTRLS_H

#include <memory>
#include <string>

#include "qr/QuickRpt.h"

class TQRPrintable : public TComponent {
public:
    VCL_CLASS(TQRPrintable, TComponent)
    ~TQRPrintable() override;
    TQRBand* Parent() const { return FBand; }
    void SetParent(TQRBand* band);

    int Left = 0, Top = 0, Width = 65, Height = 17;  // screen units within the band
    bool Enabled = true;
    TAlignment Alignment = taLeftJustify;
    bool AlignToBand = false;
    bool AutoSize = false;
    bool Transparent = false;
    TColor Color = clWhite;
    TQRFrame Frame;
    TFont* Font() const { return FFont.get(); }
    bool ParentFont = true;

    // ---- for the band ----
    virtual void Print_(TQRPrintContext& context) const = 0;
    void BandGone_() { FBand = nullptr; }

protected:
    explicit TQRPrintable(TComponent* AOwner);
    // The box as printed, in screen units within the band, for a content of that width.
    TRect PrintedBox(const TQRPrintContext& context, int contentWidth) const;
    // Writes one line of text in the box.
    void PrintText(TQRPrintContext& context, const std::string& text) const;
    void PrintFrame(TQRPrintContext& context, const TRect& box) const;

private:
    TQRBand* FBand = nullptr;
    std::unique_ptr<TFont> FFont;
};

class TQRCustomLabel : public TQRPrintable {
public:
    VCL_CLASS(TQRCustomLabel, TQRPrintable)
    std::string Caption;
    void Print_(TQRPrintContext& context) const override { PrintText(context, Caption); }

protected:
    explicit TQRCustomLabel(TComponent* AOwner) : TQRPrintable(AOwner) {}
};

class TQRLabel : public TQRCustomLabel {
public:
    VCL_CLASS(TQRLabel, TQRCustomLabel)
    explicit TQRLabel(TComponent* AOwner = nullptr) : TQRCustomLabel(AOwner) {
        AutoSize = true;
        Transparent = false;
    }
};

class TQRDBText : public TQRPrintable {
public:
    VCL_CLASS(TQRDBText, TQRPrintable)
    explicit TQRDBText(TComponent* AOwner = nullptr) : TQRPrintable(AOwner) { AutoSize = true; }
    ~TQRDBText() override;
    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* dataSet);
    std::string DataField;
    // The field's display text for the record being read.
    std::string FieldText() const;
    void Print_(TQRPrintContext& context) const override { PrintText(context, FieldText()); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TDataSet* FDataSet = nullptr;
};

enum TQRSysDataType { qrsTime, qrsDate, qrsDateTime, qrsPageNumber, qrsReportTitle };

class TQRSysData : public TQRPrintable {
public:
    VCL_CLASS(TQRSysData, TQRPrintable)
    explicit TQRSysData(TComponent* AOwner = nullptr) : TQRPrintable(AOwner) { AutoSize = true; }
    TQRSysDataType Data = qrsTime;
    std::string Text;  // written before the value
    std::string Value(const TQRPrintContext& context) const;
    void Print_(TQRPrintContext& context) const override { PrintText(context, Text + Value(context)); }
};

class TQRImage : public TQRPrintable {
public:
    VCL_CLASS(TQRImage, TQRPrintable)
    explicit TQRImage(TComponent* AOwner = nullptr);
    ~TQRImage() override;
    TPicture* Picture() const { return FPicture.get(); }
    bool Stretch = false;
    bool Center = false;
    void Print_(TQRPrintContext& context) const override;

private:
    std::unique_ptr<TPicture> FPicture;
};

enum TQRShapeType { qrsRectangle, qrsVertLine, qrsHorLine, qrsTopAndBottom, qrsRightAndLeft };

class TQRShape : public TQRPrintable {
public:
    VCL_CLASS(TQRShape, TQRPrintable)
    explicit TQRShape(TComponent* AOwner = nullptr) : TQRPrintable(AOwner) {}
    TQRShapeType Shape = qrsRectangle;
    TColor PenColor = clBlack;
    void Print_(TQRPrintContext& context) const override;
};

#endif  // TAVRO_QR_QRCTRLS_H
