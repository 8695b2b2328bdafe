/*
** NumEdit: the numeric edit box (see NumEdit.h).
*/
#include "NumEdit.h"

#include <algorithm>

#include "rtl/FormatSettings.h"
#include "rtl/ScopeExit.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"
#include "vcl/Forms.h"

char32_t CurrentKey = 0;

namespace {

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

char32_t DecimalSeparator() { return (unsigned char)FormatSettings.DecimalSeparator; }

}  // namespace

TNumEdit::TNumEdit(TComponent* AOwner) : TCustomEdit(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
    FCanvas->Control = this;
}

TNumEdit::~TNumEdit() = default;

void TNumEdit::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.WinClassName = "EDIT";
    params.Style &= ~(ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_CENTER | ES_RIGHT);
    static constexpr unsigned kAlign[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    params.Style |= kAlign[FAlignment];
}

/* ---- value ---- */

long double TNumEdit::TextToValue(const std::string& text) const {
    const char32_t separator = DecimalSeparator();
    std::u32string chars = Utf8Decode(text);
    std::u32string digits = U"0";
    bool hasSeparator = false;
    for (char32_t c : chars) {
        if (IsDigit(c)) digits += c;
        else if (c == separator && !hasSeparator) {
            digits += c;
            hasSeparator = true;
        }
    }
    long double value = StrToFloat(Utf8Encode(digits));
    if (digits != U"0" && !chars.empty() && chars[0] == U'-') value = -value;
    return value;
}

long double TNumEdit::GetValue() const {
    // A control placed in a form designer carries its name as its text.
    if (Text() == Name()) return 0;
    return TextToValue(Text());
}

void TNumEdit::SetValue(long double value) {
    SetText(FixedText((double)value, FDecimals));
    SelectAllIfFocused();
    Repaint();
}

void TNumEdit::SetDecimals(unsigned char value) {
    long double current = GetValue();
    FDecimals = value;
    SetText(FixedText((double)current, FDecimals));
    SelectAllIfFocused();
    Repaint();
}

void TNumEdit::SetAlignment(TAlignment value) {
    if (FAlignment != value) {
        FAlignment = value;
        RecreateWnd();
    }
    SelectAllIfFocused();
}

void TNumEdit::SetShowSeparator(bool value) {
    if (FShowSeparator == value) return;
    FShowSeparator = value;
    Repaint();
}

void TNumEdit::SelectAllIfFocused() {
    if (Focused()) SelectAll();
}

bool TNumEdit::AllSelected() const { return SelLength() == (int)Utf8Length(Text()); }

/* ---- keys ---- */

void TNumEdit::KeyPress(char32_t& Key) {
    TCustomEdit::KeyPress(Key);
    CurrentKey = Key;
    if (CurrentKey != 0) FilterKey();
    if (CurrentKey == U'-') ToggleSign();
    if (CurrentKey != 0 && CurrentKey == DecimalSeparator()) SeparatorKey();
    if (CurrentKey != 0) LimitDecimals();
    Key = CurrentKey;
}

void TNumEdit::FilterKey() {
    const char32_t separator = DecimalSeparator();
    if (CurrentKey == U',' || CurrentKey == U'.') CurrentKey = separator;
    const bool allowed = CurrentKey == 3 || CurrentKey == 8 || CurrentKey == 22 || CurrentKey == 24 ||
                         CurrentKey == U',' || CurrentKey == U'-' || CurrentKey == U'.' || IsDigit(CurrentKey);
    if (!allowed) {
        MessageBeep(0);
        CurrentKey = 0;
        return;
    }
    // In front of the minus of a negative value only another minus may go.
    if (GetValue() < 0 && SelStart() == 0 && SelLength() == 0 && CurrentKey != U'-') {
        MessageBeep(0);
        CurrentKey = 0;
        return;
    }
    if (CurrentKey == separator && FDecimals == 0) {
        MessageBeep(0);
        CurrentKey = 0;
    }
}

void TNumEdit::ToggleSign() {
    if (AllSelected()) return;  // the minus replaces the whole text
    int caret = SelStart();
    long double value = GetValue();
    std::u32string text = Utf8Decode(Text());
    if (value > 0) {
        text.insert(text.begin(), U'-');
        ++caret;
    } else if (value < 0) {
        text.erase(text.begin());
        caret = std::max(0, caret - 1);
    }
    if (value != 0) {
        SetText(Utf8Encode(text));
        SetSelStart(caret);
    }
    CurrentKey = 0;
}

void TNumEdit::SeparatorKey() {
    if (AllSelected()) return;  // the separator replaces the whole text
    std::u32string text = Utf8Decode(Text());
    size_t at = text.find(DecimalSeparator());
    if (at != std::u32string::npos) {
        SetSelStart((int)at + 1);
        CurrentKey = 0;
        return;
    }
    int caret = SelStart();
    if ((int)text.size() - caret > FDecimals) {
        SetText(Utf8Encode(text.substr(0, caret + FDecimals)));
        SetSelStart(caret);
    }
}

void TNumEdit::LimitDecimals() {
    // Backspace only removes, and a copy or a cut never adds a character: the limit is for the
    // keys that put text in (digits and paste).
    if (CurrentKey == 8 || CurrentKey == 3 || CurrentKey == 24) return;
    std::u32string text = Utf8Decode(Text());
    size_t at = text.find(DecimalSeparator());
    if (at == std::u32string::npos || SelLength() != 0) return;
    const int caret = SelStart();
    const int len = (int)text.size();
    if (caret <= (int)at || len - (int)at - 1 < FDecimals) return;
    if (caret < len) {
        text.pop_back();
        SetText(Utf8Encode(text));
        SetSelStart(caret);
    } else {
        MessageBeep(0);
        CurrentKey = 0;
    }
}

/* ---- focus and mouse ---- */

void TNumEdit::CMEnter() {
    SetText(FixedText((double)GetValue(), FDecimals));
    TCustomEdit::CMEnter();
    SelectAll();
}

void TNumEdit::CMExit() {
    if (!CheckRange()) return;
    Repaint();
    TCustomEdit::CMExit();
}

bool TNumEdit::CheckRange() {
    if (FMinValue == 0 && FMaxValue == 0) return true;
    long double value = GetValue();
    if (FMinValue <= value && value <= FMaxValue) return true;
    if (OnOutOfRange) OnOutOfRange(this);
    else MessageBeep(0);
    SelectAll();
    SetFocus();
    return false;
}

void TNumEdit::WMLButtonDown(TWMMouse& message) {
    if (Focused()) {
        TCustomEdit::WMLButtonDown(message);
        return;
    }
    TCustomEdit::WMLButtonDown(message);
    SelectAll();
}

/* ---- painting ---- */

TPoint TNumEdit::GetTextMargins() const {
    if (NewStyleControls) {
        int i = BorderStyle == bsNone ? 0 : Ctl3D ? 1 : 2;
        return Point((Margins() & 0xFFFF) + i, i);
    }
    int i = 0;
    if (BorderStyle != bsNone) {
        TFont screenFont;  // the screen's default font
        i = std::min(screenFont.TextHeight(), Font()->TextHeight()) / 4;
    }
    return Point(i, i);
}

void TNumEdit::WMPaint(TWMPaint& message) {
    if (Focused()) {
        TCustomEdit::WMPaint(message);  // the edit control shows the text as typed
        return;
    }
    const std::string text =
        FShowSeparator ? GroupedText((double)GetValue(), FDecimals) : FixedText((double)GetValue(), FDecimals);
    const bool ownDC = message.DC == 0;
    const int dc = ownDC ? ws_begin_paint(Handle()) : message.DC;
    ScopeExit release([this, ownDC, dc] {
        FCanvas->SetHandle(0);
        if (ownDC) ws_end_paint(dc);
    });
    FCanvas->SetHandle(dc);
    FCanvas->Font()->Assign(*Font());
    if (!Enabled()) FCanvas->Font()->SetColor(clGrayText);
    FCanvas->Brush()->Style = bsSolid;
    TRect r = ClientRect();
    if ((!NewStyleControls || !Ctl3D) && BorderStyle == bsSingle) {
        FCanvas->Brush()->Color = clWindowFrame;
        FCanvas->FrameRect(r);
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    FCanvas->Brush()->Color = Color();
    const TPoint margins = GetTextMargins();
    const int width = FCanvas->TextWidth(text);
    int x = margins.X;
    if (FAlignment == taRightJustify) x = r.Right - width - margins.X - 1;
    else if (FAlignment == taCenter) x = (r.Left + r.Right - width) / 2;
    FCanvas->TextRect(r, x, margins.Y, text);
}
