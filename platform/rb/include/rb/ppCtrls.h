/*
** rb/ppCtrls.h: what a report band prints: labels, database texts and memos, lines and
** system variables.
**
** Texts are written in their font at the top of their box, aligned within its width and cut
** to it (the whole characters that fit, by the font's real metrics), unless AutoSize lets the
** text run past the box (labels and system variables, as the pack sets them; a right-aligned
** text then still ends at the box's right edge), never past the page's margins. A memo wraps
** instead. A database text or memo prints its field's display text for
** the record being printed; a field the data set lacks prints nothing. A memo with Stretch
** wraps its text at blanks (a word longer than the line is broken) over as many lines as it
** needs and grows downwards; its band grows with it when the band's PrintHeight is phDynamic.
*/
#ifndef TAVRO_RB_PPCTRLS_H
#define TAVRO_RB_PPCTRLS_H

#include <memory>
#include <string>
#include <vector>

#include "rb/ppReport.h"
#include "vcl/Controls.h"

// A component that prints text in a font.
class TppCustomText : public TppComponent {
public:
    VCL_CLASS(TppCustomText, TppComponent)
    ~TppCustomText() override;
    TFont* Font() const { return FFont.get(); }
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = false;

protected:
    explicit TppCustomText(TComponent* AOwner);
    // Writes one line at (left, top) of the component's box, aligned in its width.
    void PrintLine(const TppPrintContext& context, int bandTop, int lineOffset, const std::string& text) const;
    int BreakAt_(int offset) const override;

private:
    std::unique_ptr<TFont> FFont;
};

class TppLabel : public TppCustomText {
public:
    VCL_CLASS(TppLabel, TppCustomText)
    explicit TppLabel(TComponent* AOwner = nullptr) : TppCustomText(AOwner) { AutoSize = true; }
    std::string Caption;
    void Print_(const TppPrintContext& context, int bandTop) const override;
};

class TppDBText : public TppCustomText {
public:
    VCL_CLASS(TppDBText, TppCustomText)
    explicit TppDBText(TComponent* AOwner = nullptr) : TppCustomText(AOwner) {}
    // The pipeline read (the report's when unset) and its field.
    TppDBPipeline* DataPipeline = nullptr;
    std::string DataField;
    // A FormatDateTime pattern for a date or date-time field ("ddddd": the short date, no
    // time); empty, or a field of another type: the field's display text.
    std::string DisplayFormat;
    void Print_(const TppPrintContext& context, int bandTop) const override;

protected:
    std::string FieldText() const;
};

class TppDBMemo : public TppDBText {
public:
    VCL_CLASS(TppDBMemo, TppDBText)
    explicit TppDBMemo(TComponent* AOwner = nullptr) : TppDBText(AOwner) { Stretch = true; }
    // The field's text cut into the lines it prints as.
    std::vector<std::string> Lines() const;
    int PrintHeight_() const override;
    void Print_(const TppPrintContext& context, int bandTop) const override;
    int BreakAt_(int offset) const override;

private:
    struct Line {
        std::string text;
        int top, height;  // device units from the memo's top
    };
    std::vector<Line> Layout() const;
    bool Grows() const;
};

enum TppLinePositionType { lpTop, lpBottom, lpLeft, lpRight };

class TppLine : public TppComponent {
public:
    VCL_CLASS(TppLine, TppComponent)
    explicit TppLine(TComponent* AOwner = nullptr) : TppComponent(AOwner) {}
    TppLinePositionType Position = lpTop;  // the edge of its box the line is drawn on
    TColor Color = clBlack;
    void Print_(const TppPrintContext& context, int bandTop) const override;
};

enum TppVarType { vtPrintDateTime, vtDate, vtPageNo };

class TppSystemVariable : public TppCustomText {
public:
    VCL_CLASS(TppSystemVariable, TppCustomText)
    explicit TppSystemVariable(TComponent* AOwner = nullptr) : TppCustomText(AOwner) { AutoSize = true; }
    TppVarType VarType = vtPrintDateTime;
    // The moment the report started printing (vtPrintDateTime) or its date (vtDate), through
    // a FormatDateTime pattern; the page number through a FormatFloat pattern. Empty: the
    // date and time text, the short date, the plain number.
    std::string DisplayFormat;
    std::string Text(const TppPrintContext& context) const;
    void Print_(const TppPrintContext& context, int bandTop) const override;
};

#endif  // TAVRO_RB_PPCTRLS_H
