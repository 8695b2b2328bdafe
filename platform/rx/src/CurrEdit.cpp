/*
** CurrEdit.cpp: the currency edit box (see rx/CurrEdit.h).
*/
#include "rx/CurrEdit.h"

#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"
#include "vcl/Forms.h"

namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
char32_t DecimalSeparator() { return (unsigned char)FormatSettings.DecimalSeparator; }

// The text as a number: blanks and thousands separators are skipped, the empty text is 0.
bool ReadValue(const std::string& text, double& value) {
    std::string plain;
    for (char c : text)
        if (c != ' ' && c != FormatSettings.ThousandSeparator) plain += c;
    if (plain.empty()) {
        value = 0;
        return true;
    }
    return TryStrToFloat(plain, value);
}

}  // namespace

TCustomNumEdit::TCustomNumEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    SetTabStop(true);
    SetText(ValueText(0, false));
}

void TCustomNumEdit::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style &= ~(ES_CENTER | ES_RIGHT);
    static constexpr unsigned kAlign[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    params.Style |= kAlign[FAlignment];
}

void TCustomNumEdit::SetAlignment(TAlignment value) {
    if (FAlignment == value) return;
    FAlignment = value;
    RecreateWnd();
}

void TCustomNumEdit::SetDecimalPlaces(int value) {
    FDecimalPlaces = value < 0 ? 0 : value;
    Reformat(FFocused);
}

void TCustomNumEdit::SetDisplayFormat(const std::string& value) {
    FDisplayFormat = value;
    Reformat(FFocused);
}

void TCustomNumEdit::SetZeroEmpty(bool value) {
    FZeroEmpty = value;
    Reformat(FFocused);
}

double TCustomNumEdit::Value() const {
    double value = 0;
    if (!ReadValue(Text(), value)) throw EConvertError("'" + Text() + "' is not a valid floating point value");
    return value;
}

void TCustomNumEdit::SetValue(double value) {
    SetText(ValueText(value, FFocused));
    if (FFocused && AutoSelect) SelectAll();
    Repaint();
}

std::string TCustomNumEdit::ValueText(double value, bool editing) const {
    if (value == 0 && FZeroEmpty) return "";
    if (editing) return FormatFloat(FDecimalPlaces > 0 ? "0." + std::string(FDecimalPlaces, '#') : "0", value);
    return FormatFloat(FDisplayFormat, value);
}

void TCustomNumEdit::Reformat(bool editing) {
    double value = 0;
    if (ReadValue(Text(), value)) SetText(ValueText(value, editing));
    Repaint();
}

/* ---- keys ---- */

bool TCustomNumEdit::KeyAllowed(char32_t key) const {
    if (key < 32) return true;  // Backspace, Ctrl+C, Ctrl+V, Ctrl+X and the like
    // What stays of the text around the selection that the key replaces.
    std::u32string text = Utf8Decode(Text());
    std::u32string kept = text.substr(0, SelStart()) + text.substr(SelStart() + SelLength());
    if (IsDigit(key)) return !(SelStart() == 0 && !kept.empty() && kept[0] == U'-');
    if (key == DecimalSeparator()) return FDecimalPlaces > 0 && kept.find(key) == std::u32string::npos;
    if (key == U'-') return SelStart() == 0 && kept.find(U'-') == std::u32string::npos;
    return false;
}

void TCustomNumEdit::KeyPress(char32_t& Key) {
    TCustomEdit::KeyPress(Key);
    if (Key == 0) return;
    if (Key == U'.' || Key == U',') Key = DecimalSeparator();
    if (!KeyAllowed(Key)) {
        MessageBeep(0);
        Key = 0;
    }
}

/* ---- focus ---- */

void TCustomNumEdit::CMEnter() {
    FFocused = true;
    Reformat(true);
    TCustomEdit::CMEnter();
}

void TCustomNumEdit::CMExit() {
    FFocused = false;
    Reformat(false);
    TCustomEdit::CMExit();
}
