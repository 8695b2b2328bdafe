/*
** StdCtrls.cpp: labels, buttons, edit boxes and memos, combo boxes, check and radio buttons,
** group boxes and list boxes.
*/
#include "vcl/StdCtrls.h"

#include <algorithm>

#include "rtl/ScopeExit.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"

namespace {

void AnswerItems(ws_query& q, const TStrings& items, int index) {
    switch (q.what) {
        case WS_Q_ITEM_COUNT:
            q.value = items.Count();
            q.handled = 1;
            break;
        case WS_Q_ITEM_INDEX:
            q.value = index;
            q.handled = 1;
            break;
        case WS_Q_ITEM:
            if (q.index >= 0 && q.index < items.Count()) ws_query_set_text(&q, items.Strings(q.index).c_str());
            break;
        default: break;
    }
}

// Gives the control the focus as a user's click does; false when it did not take it.
bool FocusByUser(TWinControl* control) {
    if (!control->Focused() && control->CanFocus()) control->SetFocus();
    return control->Focused();
}

}  // namespace

/* ---- TLabel ---- */

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 13); }

void TLabel::TextChanged() {
    if (AutoSize) {
        TCanvas c;
        c.Font()->Assign(*Font());
        SetBounds(Left(), Top(), c.TextWidth(StripHotkey(Caption())), Font()->TextHeight());
    }
}

void TLabel::Paint() {
    TCanvas* c = Canvas();
    if (Transparent) c->Brush()->Style = bsClear;
    else c->FillRect(ClientRect());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    std::string text = StripHotkey(Caption());
    int w = c->TextWidth(text);
    int x = Alignment == taLeftJustify ? 0 : Alignment == taRightJustify ? Width() - w : (Width() - w) / 2;
    c->Brush()->Style = bsClear;
    c->TextRect(ClientRect(), x, 0, text);
}

bool TLabel::DialogChar(char32_t key) {
    if (FocusControl && Enabled() && IsAccel(key, Caption()) && FocusControl->CanFocus()) {
        FocusControl->SetFocus();
        return true;
    }
    return false;
}

/* ---- buttons ---- */

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) { SetTabStop(true); }

void TButtonControl::PaintWindow(TCanvas& canvas) {
    canvas.FillRect(ClientRect());
    if (!Enabled()) canvas.Font()->SetColor(clGrayText);
    std::string text = StripHotkey(Caption());
    canvas.Brush()->Style = bsClear;
    canvas.TextRect(ClientRect(), (Width() - canvas.TextWidth(text)) / 2, (Height() - canvas.TextHeight(text)) / 2,
                    text);
    canvas.Brush()->Color = clWindowFrame;
    canvas.FrameRect(ClientRect());
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::Click() {
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(ModalResult);
    TButtonControl::Click();
}

bool TButton::DialogKey(WORD key, TShiftState shift) {
    if (shift != 0) return false;
    bool active = Default;
    if (TCustomForm* form = GetParentForm(this))
        if (auto* focused = dynamic_cast<TButton*>(form->ActiveControl())) active = focused == this;
    if (((key == VK_RETURN && active) || (key == VK_ESCAPE && Cancel)) && CanFocus()) {
        Click();
        return true;
    }
    return false;
}

bool TButton::DialogChar(char32_t key) {
    if (IsAccel(key, Caption()) && CanFocus()) {
        Click();
        return true;
    }
    return false;
}

void TButton::DefaultChar(char32_t key) {
    if (key == ' ') Click();
}

/* ---- TCustomEdit ---- */

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.WinClassName = "EDIT";
    params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_LEFT;
    if (BorderStyle == bsSingle) params.Style |= WS_BORDER;
    if (FReadOnly) params.Style |= ES_READONLY;
}

std::string TCustomEdit::WithCharCase(const std::string& text) const {
    if (CharCase == ecUpperCase) return AnsiUpperCase(text);
    if (CharCase == ecLowerCase) return AnsiLowerCase(text);
    return text;
}

void TCustomEdit::SetTextValue(const std::string& text) {
    std::string value = WithCharCase(text);
    if (value == TControl::GetText()) return;
    TControl::SetTextValue(value);
    FSelStart = FSelLength = FAnchor = 0;
    Change();
}

void TCustomEdit::Change() {
    Modified = true;
    if (OnChange) OnChange(this);
}

int TCustomEdit::Length() const {
    if (FPlace.version != TextVersion()) FPlace = {TextVersion(), (int)Utf8Length(TextValue()), 0, 0};
    return FPlace.length;
}

size_t TCustomEdit::ByteOfChar(int index) const {
    const std::string& text = TextValue();
    const int length = Length();
    index = std::clamp(index, 0, length);
    // Walk from the nearest of the start, the end and the place asked for last (the caret's,
    // mostly), so that the walk is as long as the caret moved.
    if (index < std::abs(index - FPlace.index)) FPlace.index = 0, FPlace.byte = 0;
    if (length - index < std::abs(index - FPlace.index)) FPlace.index = length, FPlace.byte = text.size();
    size_t byte = FPlace.byte;
    for (int i = FPlace.index; i < index; ++i) Utf8Next(text, byte);
    for (int i = FPlace.index; i > index; --i) {
        // Back to the lead byte, where decoding forward again ends here (a stray byte is one).
        size_t back = byte - 1;
        while (back > 0 && byte - back < 4 && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80) --back;
        size_t next = back;
        Utf8Next(text, next);
        byte = next == byte ? back : byte - 1;
    }
    FPlace.index = index;
    FPlace.byte = byte;
    return byte;
}

void TCustomEdit::SetSelStart(int value) {
    int len = Length();
    FSelStart = std::clamp(value, 0, len);
    FSelLength = 0;
    FAnchor = FSelStart;
}

void TCustomEdit::SetSelLength(int value) {
    int len = Length();
    FSelLength = std::clamp(value, 0, len - FSelStart);
}

std::string TCustomEdit::SelText() const {
    const size_t from = ByteOfChar(FSelStart);
    return TextValue().substr(from, ByteOfChar(FSelStart + FSelLength) - from);
}

void TCustomEdit::SetSelText(const std::string& text) { ReplaceSelection(text); }

void TCustomEdit::SelectAll() {
    FSelStart = 0;
    FAnchor = 0;
    FSelLength = Length();
}

void TCustomEdit::ClearSelection() { ReplaceSelection(""); }

void TCustomEdit::CopyToClipboard() {
    if (FSelLength > 0 && !PasswordChar) Clipboard()->SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
    if (FReadOnly || FSelLength == 0) return;
    CopyToClipboard();
    ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
    if (FReadOnly) return;
    std::u32string add = Utf8Decode(Clipboard()->AsText());
    if (add.empty()) return;  // no text to paste: the selection stays
    if (FMaxLength > 0) {
        // What fits in the room the selection leaves under the limit; the rest is dropped.
        const int kept = Length() - std::clamp(FSelLength, 0, Length());
        const int room = std::max(FMaxLength - kept, 0);
        if ((int)add.size() > room) {
            MessageBeep(0);
            if (room == 0) return;
            add.resize(room);
        }
    }
    TypeText(Utf8Encode(add));
}

void TCustomEdit::ReplaceSelection(const std::string& with) {
    const int length = Length();
    const int start = std::clamp(FSelStart, 0, length);
    const int count = std::clamp(FSelLength, 0, length - start);
    const size_t from = ByteOfChar(start);
    const size_t to = ByteOfChar(start + count);
    const int withLength = (int)Utf8Length(with);
    FSelStart = start + withLength;
    FSelLength = 0;
    FAnchor = FSelStart;
    if (std::string_view(TextValue()).substr(from, to - from) == with) return;
    const int caret = FSelStart;
    ReplaceTextValue(from, to - from, with);
    FPlace = {TextVersion(), length - count + withLength, caret, from + with.size()};
    FSelStart = FAnchor = caret;
    Change();
}

int TCustomEdit::TextAreaWidth() const {
    return Width() - 2 * BorderWidth() - (Margins() & 0xFFFF) - (Margins() >> 16);
}

bool TCustomEdit::TypeText(const std::string& typed) {
    if (FReadOnly) return false;
    const std::string add = WithCharCase(typed);
    const int length = Length();
    const int start = std::clamp(FSelStart, 0, length);
    const int count = std::clamp(FSelLength, 0, length - start);
    if (FMaxLength > 0 && length - count + (int)Utf8Length(add) > FMaxLength) {
        MessageBeep(0);
        return false;
    }
    if (!(Params().Style & (ES_AUTOHSCROLL | ES_MULTILINE))) {
        // A box that does not scroll holds only what fits in it, so its text is short.
        std::string result = TextValue();
        const size_t from = ByteOfChar(start);
        result.replace(from, ByteOfChar(start + count) - from, add);
        TCanvas c;
        c.Font()->Assign(*Font());
        if (c.TextWidth(result) > TextAreaWidth()) {
            MessageBeep(0);
            return false;
        }
    }
    ReplaceSelection(add);
    return true;
}

void TCustomEdit::CMEnter() {
    if (AutoSelect && !FLButtonDown && !(Params().Style & ES_MULTILINE)) SelectAll();
    TWinControl::CMEnter();
}

int TCustomEdit::CaretFromX(int x) const {
    TCanvas c;
    c.Font()->Assign(*Font());
    int cw = c.Font()->CharWidth();
    int len = Length();
    int textWidth = len * cw;
    int border = BorderWidth();
    int left = border + (Margins() & 0xFFFF);
    unsigned align = Params().Style & 3;
    int x0 = align == ES_RIGHT    ? Width() - border - (Margins() >> 16) - textWidth
             : align == ES_CENTER ? (Width() - textWidth) / 2
                                  : left;
    int index = cw > 0 ? (x - x0 + cw / 2) / cw : 0;
    return std::clamp(index, 0, len);
}

void TCustomEdit::WMLButtonDown(TWMMouse& message) {
    {
        FLButtonDown = true;
        const ScopeExit up([this] { FLButtonDown = false; });
        TWinControl::WMLButtonDown(message);
    }
    if (Focused()) SetSelStart(CaretFromX(message.XPos));
}

void TCustomEdit::DefaultKeyDown(WORD& key, TShiftState shift) {
    int len = Length();
    int caret = FSelLength > 0 && FAnchor == FSelStart ? FSelStart + FSelLength : FSelStart;
    auto moveTo = [&](int pos) {
        pos = std::clamp(pos, 0, len);
        if (shift & ssShift) {
            FSelStart = std::min(FAnchor, pos);
            FSelLength = std::abs(pos - FAnchor);
        } else {
            FSelStart = FAnchor = pos;
            FSelLength = 0;
        }
    };
    switch (key) {
        case VK_LEFT: moveTo(FSelLength && !(shift & ssShift) ? FSelStart : caret - 1); break;
        case VK_RIGHT: moveTo(FSelLength && !(shift & ssShift) ? FSelStart + FSelLength : caret + 1); break;
        case VK_HOME: moveTo(0); break;
        case VK_END: moveTo(len); break;
        case VK_DELETE:
            if (FReadOnly) break;
            if (shift & ssShift) CutToClipboard();
            else {
                if (FSelLength == 0 && FSelStart < len) FSelLength = 1;
                ClearSelection();
            }
            break;
        default: break;
    }
}

void TCustomEdit::DefaultChar(char32_t key) {
    switch (key) {
        case 8:
            if (FReadOnly) return;
            if (FSelLength == 0 && FSelStart > 0) {
                --FSelStart;
                FSelLength = 1;
            }
            ClearSelection();
            return;
        case 1: SelectAll(); return;
        case 3: CopyToClipboard(); return;
        case 22: PasteFromClipboard(); return;
        case 24: CutToClipboard(); return;
        default: break;
    }
    if (key < 32) return;
    std::string s;
    Utf8Append(s, key);
    TypeText(s);
}

void TCustomEdit::PaintWindow(TCanvas& canvas) {
    if (!Enabled()) canvas.Font()->SetColor(clGrayText);
    TRect r = ClientRect();
    canvas.FillRect(r);
    int border = BorderWidth();
    if (border) {
        canvas.Brush()->Color = clWindowFrame;
        canvas.FrameRect(r);
        canvas.Brush()->Color = Color();
    }
    std::string mask;
    if (PasswordChar)
        for (int i = 0; i < Length(); ++i) Utf8Append(mask, PasswordChar);
    const std::string& text = PasswordChar ? mask : TextValue();
    unsigned align = Params().Style & 3;
    // Only an aligned text is measured: a long text at the left costs what shows of it.
    int x = align == ES_RIGHT    ? Width() - border - (Margins() >> 16) - canvas.TextWidth(text)
            : align == ES_CENTER ? (Width() - canvas.TextWidth(text)) / 2
                                 : border + (Margins() & 0xFFFF);
    canvas.Brush()->Style = bsClear;
    canvas.TextRect(Rect(border, border, Width() - border, Height() - border), x, border, text);
}

bool TCustomEdit::Query(ws_query& q) {
    switch (q.what) {
        case WS_Q_READONLY: q.value = FReadOnly ? 1 : 0; return true;
        case WS_Q_SEL_START: q.value = FSelStart; return true;
        case WS_Q_SEL_LENGTH: q.value = FSelLength; return true;
        default: return TWinControl::Query(q);
    }
}

/* ---- TCustomMemo ---- */

namespace {

// The lines of a memo, read from and written to its text.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}
    void Insert(int index, const std::string& s) override {
        auto lines = Split();
        if (index < 0 || index > (int)lines.size()) IndexError(index);
        lines.insert(lines.begin() + index, s);
        Join(lines);
    }
    void Delete(int index) override {
        auto lines = Split();
        if (index < 0 || index >= (int)lines.size()) IndexError(index);
        lines.erase(lines.begin() + index);
        Join(lines);
    }
    void Clear() override { FMemo->SetText(""); }
    void SetText(const std::string& text) override { FMemo->SetText(text); }

protected:
    std::string Get(int index) const override {
        auto lines = Split();
        if (index < 0 || index >= (int)lines.size()) IndexError(index);
        return lines[index];
    }
    int GetCount() const override { return (int)Split().size(); }
    void Put(int index, const std::string& s) override {
        auto lines = Split();
        if (index < 0 || index >= (int)lines.size()) IndexError(index);
        lines[index] = s;
        Join(lines);
    }

private:
    std::vector<std::string> Split() const {
        std::vector<std::string> lines;
        std::string text = FMemo->Text();
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(text.substr(start));
                break;
            }
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        return lines;
    }
    void Join(const std::vector<std::string>& lines) {
        std::string text;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i) text += "\r\n";
            text += lines[i];
        }
        FMemo->SetText(text);
    }
    TCustomMemo* FMemo;
};

// Line breaks of any kind become CR LF, as the memo control keeps them.
std::string AdjustLineBreaks(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
    SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_MULTILINE;
}

void TCustomMemo::SetTextValue(const std::string& text) { TCustomEdit::SetTextValue(AdjustLineBreaks(text)); }

int TCustomMemo::GetDlgCode() const {
    int code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (WantReturns) code |= DLGC_WANTALLKEYS;
    if (WantTabs) code |= DLGC_WANTTAB;
    return code;
}

void TCustomMemo::DefaultChar(char32_t key) {
    if (key == 13) {
        if (WantReturns) TypeText("\r\n");
        return;
    }
    if (key == 9) {
        if (WantTabs) TypeText("\t");
        return;
    }
    TCustomEdit::DefaultChar(key);
}

bool TCustomMemo::Query(ws_query& q) {
    switch (q.what) {
        case WS_Q_ITEM_COUNT:
        case WS_Q_ITEM: AnswerItems(q, *FLines, -1); return q.handled != 0;
        default: return TCustomEdit::Query(q);
    }
}

/* ---- TComboBox ---- */

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox() = default;

int TComboBox::ItemIndex() const { return FItemIndex >= 0 && FItemIndex < FItems->Count() ? FItemIndex : -1; }

void TComboBox::SetItemIndex(int index) {
    FItemIndex = index >= 0 && index < FItems->Count() ? index : -1;
    if (Style != csDropDownList) TControl::SetTextValue(FItemIndex >= 0 ? FItems->Strings(FItemIndex) : "");
    Repaint();
}

bool TComboBox::Sorted() const { return FItems->Sorted(); }

void TComboBox::SetSorted(bool value) { FItems->SetSorted(value); }

std::string TComboBox::GetText() const {
    if (Style == csDropDownList) return ItemIndex() >= 0 ? FItems->Strings(ItemIndex()) : "";
    return TControl::GetText();
}

void TComboBox::SetTextValue(const std::string& text) {
    int found = FItems->IndexOf(text);
    if (Style == csDropDownList) {
        FItemIndex = found;
        Repaint();
        return;
    }
    FItemIndex = found;
    TControl::SetTextValue(text);
}

void TComboBox::UserSelect(int index) {
    SetItemIndex(index);
    Click();
    if (OnSelect) OnSelect(this);
    else if (OnChange) OnChange(this);
}

bool TComboBox::Action(ws_action& a) {
    if (a.what != WS_ACT_CHOOSE_ITEM && a.what != WS_ACT_DROP_DOWN) return false;
    if (!FocusByUser(this)) return true;
    if (a.what == WS_ACT_CHOOSE_ITEM && (a.index < 0 || a.index >= FItems->Count())) return false;
    if (OnDropDown) OnDropDown(this);
    if (a.what == WS_ACT_CHOOSE_ITEM) UserSelect(a.index);
    if (OnCloseUp) OnCloseUp(this);
    return true;
}

void TComboBox::DefaultKeyDown(WORD& key, TShiftState) {
    int count = FItems->Count();
    if (count == 0) return;
    int i = ItemIndex();
    if (key == VK_DOWN && i + 1 < count) UserSelect(i + 1);
    else if (key == VK_UP && i > 0) UserSelect(i - 1);
    else if (key == VK_HOME && i != 0) UserSelect(0);
    else if (key == VK_END && i != count - 1) UserSelect(count - 1);
}

void TComboBox::DefaultChar(char32_t key) {
    if (Style != csDropDownList) {
        if (key == 8) {
            std::u32string t = Utf8Decode(Text());
            if (!t.empty()) t.pop_back();
            TControl::SetTextValue(Utf8Encode(t));
        } else if (key >= 32) {
            std::string t = Text();
            Utf8Append(t, key);
            TControl::SetTextValue(t);
        } else {
            return;
        }
        FItemIndex = FItems->IndexOf(Text());
        if (OnChange) OnChange(this);
        return;
    }
    if (key < 32) return;
    // A letter chooses the next item that starts with it.
    int count = FItems->Count();
    for (int k = 1; k <= count; ++k) {
        int i = (ItemIndex() + k) % count;
        std::u32string item = Utf8Decode(FItems->Strings(i));
        if (!item.empty() && UnicodeUpper(item[0]) == UnicodeUpper(key)) {
            UserSelect(i);
            return;
        }
    }
}

bool TComboBox::Query(ws_query& q) {
    switch (q.what) {
        case WS_Q_ITEM_COUNT:
        case WS_Q_ITEM:
        case WS_Q_ITEM_INDEX: AnswerItems(q, *FItems, ItemIndex()); return q.handled != 0;
        default: return TWinControl::Query(q);
    }
}

/* ---- TCheckBox, TRadioButton ---- */

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 97, 17); }

void TCheckBox::SetState(TCheckBoxState state) {
    if (state == FState) return;
    FState = state;
    Repaint();
    Click();
}

void TCheckBox::Toggle() {
    switch (FState) {
        case cbUnchecked: SetState(cbChecked); break;
        case cbChecked: SetState(AllowGrayed ? cbGrayed : cbUnchecked); break;
        default: SetState(cbUnchecked); break;
    }
}

void TCheckBox::UserClick() { Toggle(); }

void TCheckBox::DefaultChar(char32_t key) {
    if (key == ' ') Toggle();
}

bool TCheckBox::DialogChar(char32_t key) {
    if (!IsAccel(key, Caption()) || !CanFocus()) return false;
    SetFocus();
    if (Focused()) Toggle();
    return true;
}

bool TCheckBox::Query(ws_query& q) {
    if (q.what == WS_Q_CHECKED) {
        q.value = FState == cbChecked ? 1 : FState == cbGrayed ? 2 : 0;
        return true;
    }
    return TButtonControl::Query(q);
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 113, 17); }

void TRadioButton::SetChecked(bool value) {
    if (value == FChecked) return;
    FChecked = value;
    if (value && Parent())
        for (int i = 0; i < Parent()->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
                other && other != this && other->FChecked) {
                other->FChecked = false;
                other->Repaint();
            }
    Repaint();
    if (value) Click();
}

void TRadioButton::DefaultChar(char32_t key) {
    if (key == ' ') SetChecked(true);
}

bool TRadioButton::DialogChar(char32_t key) {
    if (!IsAccel(key, Caption()) || !CanFocus()) return false;
    SetFocus();
    if (Focused()) SetChecked(true);
    return true;
}

bool TRadioButton::Query(ws_query& q) {
    if (q.what == WS_Q_CHECKED) {
        q.value = FChecked ? 1 : 0;
        return true;
    }
    return TButtonControl::Query(q);
}

/* ---- TGroupBox ---- */

TGroupBox::TGroupBox(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 185, 105); }

void TGroupBox::Paint() {
    TCanvas* c = Canvas();
    c->FillRect(ClientRect());
    int h = c->TextHeight("0");
    c->Brush()->Color = clBtnShadow;
    c->FrameRect(Rect(0, h / 2, Width(), Height()));
    c->Brush()->Color = Color();
    std::string text = StripHotkey(Caption());
    c->TextOut(8, 0, text);
}

/* ---- TListBox ---- */

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TStringList>()) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() = default;

int TListBox::ItemIndex() const { return FItemIndex >= 0 && FItemIndex < FItems->Count() ? FItemIndex : -1; }

void TListBox::SetItemIndex(int index) {
    FItemIndex = index >= 0 && index < FItems->Count() ? index : -1;
    Repaint();
}

bool TListBox::Sorted() const { return FItems->Sorted(); }

void TListBox::SetSorted(bool value) { FItems->SetSorted(value); }

std::string TListBox::DisplayText() const { return ItemIndex() >= 0 ? FItems->Strings(ItemIndex()) : ""; }

bool TListBox::Action(ws_action& a) {
    if (a.what != WS_ACT_CHOOSE_ITEM) return false;
    if (a.index < 0 || a.index >= FItems->Count()) return false;
    if (!FocusByUser(this)) return true;
    SetItemIndex(a.index);
    Click();
    return true;
}

void TListBox::DefaultKeyDown(WORD& key, TShiftState) {
    int count = FItems->Count();
    int i = ItemIndex();
    int next = i;
    if (key == VK_DOWN) next = std::min(count - 1, i + 1);
    else if (key == VK_UP) next = std::max(0, i - 1);
    else if (key == VK_HOME) next = 0;
    else if (key == VK_END) next = count - 1;
    if (next != i && next >= 0 && next < count) {
        SetItemIndex(next);
        Click();
    }
}

bool TListBox::Query(ws_query& q) {
    switch (q.what) {
        case WS_Q_ITEM_COUNT:
        case WS_Q_ITEM:
        case WS_Q_ITEM_INDEX: AnswerItems(q, *FItems, ItemIndex()); return q.handled != 0;
        default: return TWinControl::Query(q);
    }
}
