/*
** NumEdit: TNumEdit, a single-line edit box for one number.
**
** While it has the focus it holds the number as plain fixed text (exactly Decimals digits after
** the decimal separator, no thousands separators) that the user edits under a key filter:
** digits, one decimal separator ("," and "." both give it), a leading minus that toggles the
** sign, and no more than Decimals digits after the separator. While it does not have the focus
** it paints the value itself, grouped with thousands separators when ShowSeparator is on, and
** aligned as Alignment says. Leaving it tests the value against MinValue..MaxValue (both 0: no
** range); a value outside keeps the focus in the box and raises OnOutOfRange, or beeps.
**
** The value is never stored: Value reads the text and writes it. Refused keys beep with the
** window system's default beep and are dropped.
*/
#ifndef TAVRO_FXCORRECTION_NUMEDIT_H
#define TAVRO_FXCORRECTION_NUMEDIT_H

#include <memory>
#include <string>

#include "vcl/StdCtrls.h"

class TNumEdit : public TCustomEdit {
public:
    VCL_CLASS(TNumEdit, TCustomEdit)
    explicit TNumEdit(TComponent* AOwner);
    ~TNumEdit() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    unsigned char Decimals() const { return FDecimals; }
    void SetDecimals(unsigned char value);
    long double MaxValue() const { return FMaxValue; }
    void SetMaxValue(long double value) { FMaxValue = value; }
    long double MinValue() const { return FMinValue; }
    void SetMinValue(long double value) { FMinValue = value; }
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool value);
    long double Value() const { return GetValue(); }
    void SetValue(long double value);

    TNotifyEvent OnOutOfRange;

    // The test that leaving the box runs: a value outside MinValue..MaxValue raises
    // OnOutOfRange (or beeps), selects the text, focuses the box and answers false.
    bool CheckRange();

    void KeyPress(char32_t& Key) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CMEnter() override;
    void CMExit() override;
    void WMLButtonDown(TWMMouse& message) override;
    void WMPaint(TWMPaint& message) override;

private:
    long double GetValue() const;
    long double TextToValue(const std::string& text) const;
    void FilterKey();
    void ToggleSign();
    void SeparatorKey();
    void LimitDecimals();
    TPoint GetTextMargins() const;
    // The whole text is selected (an empty text counts as selected whole).
    bool AllSelected() const;
    void SelectAllIfFocused();

    TAlignment FAlignment = taRightJustify;
    std::unique_ptr<TControlCanvas> FCanvas;  // bound to the control for the unfocused painting
    unsigned char FDecimals = 2;
    long double FMaxValue = 0;
    long double FMinValue = 0;
    bool FShowSeparator = true;
};

// The key being handled by a TNumEdit's KeyPress (one key at a time, on the interface thread).
extern char32_t CurrentKey;

#endif  // TAVRO_FXCORRECTION_NUMEDIT_H
