/*
** rx/CurrEdit.h: TCurrencyEdit, the RX Library's edit box for one floating-point value.
**
** The value is read from the text, with the decimal separator of FormatSettings (its thousands
** separators and blanks are skipped; an empty text is 0); a text that reads as no number makes
** Value raise EConvertError. While the box has the focus it shows the value as plain text
** (up to DecimalPlaces decimals, no grouping) for the user to edit under a key filter: digits,
** one decimal separator ("," and "." both give it; none when DecimalPlaces is 0), a minus in
** front, and the editing keys; other characters beep and are dropped. When the box is left the
** text is shown through DisplayFormat (a FormatFloat pattern), then OnExit runs; a text that
** reads as no number stays as typed. With ZeroEmpty a zero shows as the empty text, otherwise
** as a value. The text is right-aligned unless Alignment says otherwise.
*/
#ifndef TAVRO_RX_CURREDIT_H
#define TAVRO_RX_CURREDIT_H

#include <string>

#include "vcl/StdCtrls.h"

class TCustomNumEdit : public TCustomEdit {
public:
    VCL_CLASS(TCustomNumEdit, TCustomEdit)
    explicit TCustomNumEdit(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    int DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(int value);
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& value);
    bool ZeroEmpty() const { return FZeroEmpty; }
    void SetZeroEmpty(bool value);

    // EConvertError "'<text>' is not a valid floating point value" when the text is no number.
    double Value() const;
    void SetValue(double value);
    int AsInteger() const { return (int)Value(); }
    void SetAsInteger(int value) { SetValue(value); }
    void Clear() { SetValue(0); }

    void KeyPress(char32_t& Key) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CMEnter() override;
    void CMExit() override;

private:
    // The text of a value: for editing (plain) or for display (DisplayFormat).
    std::string ValueText(double value, bool editing) const;
    // Shows the value held as the text of the box's state (focused or not); a text that reads
    // as no number stays.
    void Reformat(bool editing);
    bool KeyAllowed(char32_t key) const;

    TAlignment FAlignment = taRightJustify;
    int FDecimalPlaces = 2;
    std::string FDisplayFormat = ",0.00;-,0.00";
    bool FZeroEmpty = true;
    bool FFocused = false;
};

class TCurrencyEdit : public TCustomNumEdit {
public:
    VCL_CLASS(TCurrencyEdit, TCustomNumEdit)
    explicit TCurrencyEdit(TComponent* AOwner) : TCustomNumEdit(AOwner) {}
};

#endif  // TAVRO_RX_CURREDIT_H
