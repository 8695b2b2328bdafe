/*
** StdCtrls.cpp: labels, buttons, edit boxes and memos, combo boxes, check and radio buttons,
** group boxes and list boxes.
*/
#include "vcl/StdCtrls.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "rtl/ScopeExit.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"

namespace {

// Answers the item queries shared by list boxes, combo boxes and memos from a string list. An
// out-of-range WS_Q_ITEM index and any other query leave the query untouched here; callers read
// q.handled to tell what was answered.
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
    // A control that already has the focus is not given it again. The result reports whether the
    // control holds the focus afterwards, so a refused SetFocus shows as false.
    if (!control->Focused() && control->CanFocus()) control->SetFocus();
    return control->Focused();
}

}  // namespace

/* ---- TLabel ---- */

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 13); }

// Only an AutoSize label resizes. It measures the caption, hotkey markers stripped, on a scratch
// canvas carrying the label's font, and keeps its position.
void TLabel::TextChanged() {
    if (AutoSize) {
        TCanvas c;
        c.Font()->Assign(*Font());
        SetBounds(Left(), Top(), c.TextWidth(StripHotkey(Caption())), Font()->TextHeight());
    }
}

void TLabel::Paint() {
    TCanvas* c = Canvas();
    // A transparent label leaves what is behind it; an opaque one fills its rectangle first.
    if (Transparent) c->Brush()->Style = bsClear;
    else c->FillRect(ClientRect());
    std::string text = StripHotkey(Caption());
    int w = c->TextWidth(text);
    // The x position follows the alignment. For a width of 65 and text 25 wide, left gives 0,
    // right gives 40 and centre gives 20.
    int x = Alignment == taLeftJustify ? 0 : Alignment == taRightJustify ? Width() - w : (Width() - w) / 2;
    // The brush is cleared in both cases, so the text never paints its own background over the
    // fill.
    c->Brush()->Style = bsClear;
    if (Enabled()) c->TextRect(ClientRect(), x, 0, text);
    else DrawDisabledText(*c, ClientRect(), x, 0, text);
}

// An accelerator on a label moves the focus to FocusControl and does nothing else. Without a
// FocusControl the key is not handled.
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
    // A push button: the raised face, a black frame around it when it is the default or has the
    // focus, the caption centred (embossed grey when disabled).
    TRect r = ClientRect();
    canvas.FillRect(r);
    // Only a TButton has a Default property; any other button control gets the black frame only
    // while it has the focus.
    const auto* button = dynamic_cast<const TButton*>(this);
    if (Focused() || (button && button->Default)) {
        canvas.Brush()->Color = clWindowFrame;
        canvas.FrameRect(r);
        canvas.Brush()->Color = Color();
        // The frame takes the outermost pixel, so the raised edge is drawn one pixel in.
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    DrawRaisedEdge(canvas, r);
    std::string text = StripHotkey(Caption());
    canvas.Brush()->Style = bsClear;
    // The caption is centred on the whole control, not on the inset rectangle, so the frame does
    // not shift it.
    const int x = (Width() - canvas.TextWidth(text)) / 2, y = (Height() - canvas.TextHeight(text)) / 2;
    if (Enabled()) canvas.TextRect(r, x, y, text);
    else DrawDisabledText(canvas, r, x, y, text);
}

namespace {

// A check box's or radio button's caption beside its mark, as the desktop draws it.
void PaintCaptionBeside(TCanvas& canvas, const TControl& control, int markWidth, TAlignment alignment) {
    std::string text = StripHotkey(control.Caption());
    canvas.Brush()->Style = bsClear;
    const int h = canvas.TextHeight(text);
    // The caption is centred vertically. For a control 17 pixels high and text 13 high, y is 2.
    const int y = (control.Height() - h) / 2;
    // The caption stands 4 pixels right of the mark (left of it when the mark is on the right).
    const TRect area = alignment == taRightJustify
                           ? Rect(markWidth + 4, 0, control.Width(), control.Height())
                           : Rect(0, 0, std::max(0, control.Width() - markWidth - 4), control.Height());
    // The text starts at the area's left edge; TextRect clips it to the area, so a long caption
    // never covers the mark.
    if (control.Enabled()) canvas.TextRect(area, area.Left, y, text);
    else DrawDisabledText(canvas, area, area.Left, y, text);
}

}  // namespace

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 75, 25); }

void TButton::Click() {
    // The form's modal result is set before the inherited click handling runs.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(ModalResult);
    TButtonControl::Click();
}

// Takes only Return and Escape pressed with no modifier. Return goes to the focused button when a
// button has the focus, otherwise to the Default one. Escape goes to any Cancel button. With focus
// on OK and Cancel as default, Return clicks OK.
bool TButton::DialogKey(WORD key, TShiftState shift) {
    if (shift != 0) return false;
    bool active = Default;
    if (TCustomForm* form = GetParentForm(this))
        if (auto* focused = dynamic_cast<TButton*>(form->ActiveControl())) active = focused == this;
    // CanFocus keeps a hidden or disabled button from acting on these keys.
    if (((key == VK_RETURN && active) || (key == VK_ESCAPE && Cancel)) && CanFocus()) {
        Click();
        return true;
    }
    return false;
}

// Unlike a label's accelerator, a button's clicks it at once without moving the focus.
bool TButton::DialogChar(char32_t key) {
    if (IsAccel(key, Caption()) && CanFocus()) {
        Click();
        return true;
    }
    return false;
}

// Space clicks the button while it has the focus.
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
    // Every edit box is created with automatic scrolling in both directions. The border and
    // read-only styles come from properties.
    params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_LEFT;
    if (BorderStyle == bsSingle) params.Style |= WS_BORDER;
    if (FReadOnly) params.Style |= ES_READONLY;
}

// The case rule applies alike to typed, pasted and assigned text.
std::string TCustomEdit::WithCharCase(const std::string& text) const {
    if (CharCase == ecUpperCase) return AnsiUpperCase(text);
    if (CharCase == ecLowerCase) return AnsiLowerCase(text);
    return text;
}

// Text that equals the current text after case mapping does nothing: no Change, and the selection
// stays. Otherwise the caret and the scroll go back to the start, and Change marks the box
// modified.
void TCustomEdit::SetTextValue(const std::string& text) {
    std::string value = WithCharCase(text);
    if (value == TControl::GetText()) return;
    TControl::SetTextValue(value);
    FSelStart = FSelLength = FAnchor = 0;
    FFirstVisible = 0;
    Change();
}

// Any change, by code or by the user, sets Modified and then calls OnChange.
void TCustomEdit::Change() {
    Modified = true;
    if (OnChange) OnChange(this);
}

// The length is counted in characters, not bytes, and cached per text version. A new version
// rebuilds the whole cache and drops the kept byte places, which belonged to the old text.
int TCustomEdit::Length() const {
    if (FPlace.version != TextVersion()) FPlace = {TextVersion(), (int)Utf8Length(TextValue()), {}, 0};
    return FPlace.length;
}

// Keeps two character-to-byte places. An index already kept only becomes the recent one; otherwise
// the older slot is overwritten. With 3 and 10 kept and 10 recent, remembering 7 replaces 3.
void TCustomEdit::TextPlace::Remember(int index, size_t byte) {
    for (int slot = 0; slot < 2; ++slot)
        if (at[slot].index == index) {
            recent = slot;
            return;
        }
    recent = 1 - recent;  // in place of the one asked for longer ago
    at[recent] = {index, byte};
}

// Maps a character index, clamped to 0..Length, to its byte offset by walking from the nearest
// known place.
size_t TCustomEdit::ByteOfChar(int index) const {
    const std::string& text = TextValue();
    const int length = Length();
    index = std::clamp(index, 0, length);
    // Walk from the nearest of the start, the end and the places kept, so that the walk is as
    // long as the caret moved.
    TextPlace::At from;
    // The end is the start point when it lies closer. For a length of 100 and index 90, the walk
    // goes back 10 from the end rather than forward 90 from the start.
    if (length - index < index) from = {length, text.size()};
    for (const TextPlace::At& kept : FPlace.at)
        if (std::abs(index - kept.index) < std::abs(index - from.index)) from = kept;
    size_t byte = from.byte;
    for (int i = from.index; i < index; ++i) Utf8Next(text, byte);
    for (int i = from.index; i > index; --i) {
        // Back to the lead byte, where decoding forward again ends here (a stray byte is one).
        size_t back = byte - 1;
        while (back > 0 && byte - back < 4 && (static_cast<unsigned char>(text[back]) & 0xC0) == 0x80) --back;
        size_t next = back;
        Utf8Next(text, next);
        // If decoding forward from `back` lands exactly on `byte`, then `back` starts a character.
        // Otherwise the bytes in between are stray and the step is one byte, matching how Utf8Next
        // counts a stray byte as a character.
        byte = next == byte ? back : byte - 1;
    }
    // The result is kept, so the next lookup near this index walks only a short way.
    FPlace.Remember(index, byte);
    return byte;
}

// Setting the start collapses the selection to a caret there and moves the anchor with it.
void TCustomEdit::SetSelStart(int value) {
    int len = Length();
    FSelStart = std::clamp(value, 0, len);
    FSelLength = 0;
    FAnchor = FSelStart;
}

void TCustomEdit::SetSelLength(int value) {
    int len = Length();
    // The length is clamped so the selection ends inside the text; a negative value gives 0.
    FSelLength = std::clamp(value, 0, len - FSelStart);
}

std::string TCustomEdit::SelText() const {
    const size_t from = ByteOfChar(FSelStart);
    // Both ends are converted to bytes, so the substring never splits a UTF-8 character.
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
    // Nothing is copied from a password box, or when nothing is selected.
    if (FSelLength > 0 && !PasswordChar) Clipboard()->SetAsText(SelText());
}

// Cutting goes through ClearSelection, so it raises Change as typing does.
void TCustomEdit::CutToClipboard() {
    if (FReadOnly || FSelLength == 0) return;
    CopyToClipboard();
    ClearSelection();
}

void TCustomEdit::PasteFromClipboard() {
    if (FReadOnly) return;
    // The text is decoded so it can be counted in characters against MaxLength.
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
    // TypeText still applies the case rule and, in a box that does not scroll, the width check,
    // and it may refuse the text.
    TypeText(Utf8Encode(add));
}

// The selection becomes a caret after the inserted text before anything is compared, so replacing
// text with itself still moves the caret. Replacing characters 2..5 with "ab" leaves the caret at
// 4.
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
    // When the bytes are already equal, there is no splice and no Change.
    if (std::string_view(TextValue()).substr(from, to - from) == with) return;
    // The caret is saved here and set again after the text is replaced.
    const int caret = FSelStart;
    // The length and the places that the edit leaves (the caret's among them), taken up as soon
    // as the text has changed: the box repaints before the replacement returns, and must not
    // count the text.
    if (Utf8IsValid(with)) {
        TextPlace after = FPlace;
        after.length = length - count + withLength;
        // Places after the replaced range shift by the change in characters and in bytes; places
        // inside it move to its start. Replacing 3 one-byte characters at 5 with one two-byte
        // character moves a place at 20/20 to 18/19.
        for (TextPlace::At& kept : after.at) {
            if (kept.index >= start + count)
                kept = {kept.index - count + withLength, kept.byte - (to - from) + with.size()};
            else if (kept.index > start) kept = {start, from};
        }
        // The caret's place after the insertion becomes the recent place, so the next caret lookup
        // needs no walk.
        after.Remember(caret, from + with.size());
        FEditPlace = after;
    }
    // The pending place is dropped whether the splice returns or throws, so TextChanged adopts it
    // only during this splice.
    const ScopeExit done([this] { FEditPlace.reset(); });
    ReplaceTextValue(from, to - from, with);
    FSelStart = FAnchor = caret;
    Change();
}

// Adopts the pending place only for a change made by ReplaceSelection. Any other change leaves
// FPlace stale, and Length rebuilds it on the version mismatch.
void TCustomEdit::TextChanged() {
    if (!FEditPlace) return;
    // Valid text spliced in at character boundaries adds its characters to the rest, unless a
    // stray continuation byte after it joins a stray lead byte before it.
    const std::string& text = TextValue();
    const size_t seam = FEditPlace->at[FEditPlace->recent].byte;
    // A continuation byte right after the inserted text could fuse with what precedes it, so the
    // shifted counts are not trusted and the cache is rebuilt.
    if (seam < text.size() && (static_cast<unsigned char>(text[seam]) & 0xC0) == 0x80) return;
    FPlace = *FEditPlace;
    FPlace.version = TextVersion();
}

int TCustomEdit::TextAreaWidth() const {
    // Margins packs the left margin in its low 16 bits and the right margin in its high 16 bits.
    return Width() - 2 * BorderWidth() - (Margins() & 0xFFFF) - (Margins() >> 16);
}

// The common path for typed and pasted text. It refuses read-only boxes, text over MaxLength and,
// in a box that does not scroll, text too wide, beeping on the last two. It returns whether the
// text went in.
bool TCustomEdit::TypeText(const std::string& typed) {
    if (FReadOnly) return false;
    const std::string add = WithCharCase(typed);
    const int length = Length();
    const int start = std::clamp(FSelStart, 0, length);
    const int count = std::clamp(FSelLength, 0, length - start);
    // The limit counts the characters that remain once the selection is replaced. With MaxLength
    // 5, text "abcde" and "cd" selected, typing one character fits.
    if (FMaxLength > 0 && length - count + (int)Utf8Length(add) > FMaxLength) {
        MessageBeep(0);
        return false;
    }
    if (!(Params().Style & (ES_AUTOHSCROLL | ES_MULTILINE))) {
        // A box that does not scroll holds only what fits in it, so its text is short.
        std::string result = TextValue();
        const size_t from = ByteOfChar(start);
        // The width check builds the whole would-be text and measures it with the control's font
        // before anything changes.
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
    // When the focus arrives by keyboard, a single-line AutoSelect box selects all its text. A
    // mouse press (FLButtonDown) leaves the caret to be placed at the click.
    if (AutoSelect && !FLButtonDown && !(Params().Style & ES_MULTILINE)) SelectAll();
    TWinControl::CMEnter();
}

std::string TCustomEdit::ShownText() const {
    // The mask has one PasswordChar per character, so its character indices match the real text's.
    if (!PasswordChar) return TextValue();
    std::string mask;
    for (int i = 0; i < Length(); ++i) Utf8Append(mask, PasswordChar);
    return mask;
}

// Maps a client x coordinate to the character boundary nearest the click, using the same alignment
// and scroll as PaintWindow.
int TCustomEdit::CaretFromX(int x) const {
    TCanvas c;
    c.Font()->Assign(*Font());
    // The low two style bits hold the alignment.
    unsigned align = Params().Style & 3;
    // A left-aligned box shows its text from its first visible character on.
    const int first = align == ES_LEFT ? std::min(FFirstVisible, Length()) : 0;
    const std::string text = ShownText().substr(first ? ByteOfChar(first) : 0);
    int border = BorderWidth();
    int left = border + (Margins() & 0xFFFF);
    int x0 = align == ES_RIGHT    ? Width() - border - (Margins() >> 16) - c.TextWidth(text)
             : align == ES_CENTER ? (Width() - c.TextWidth(text)) / 2
                                  : left;
    // The caret goes to the character boundary nearest the click.
    const int at = x - x0;
    // A click at or left of the text's start puts the caret at the first shown character.
    if (at <= 0) return first;
    int bytes = 0, fits = 0;
    // ws_text_fit reports how many bytes fit in `at` pixels and how wide they are. If the call
    // fails, the caret goes to 0.
    if (ws_text_fit(WS_SURFACE_SCREEN, c.Font()->Name().c_str(), c.Font()->Size(), (int)c.Font()->Style(), text.c_str(),
                    at, &bytes, &fits) != WS_OK)
        return 0;
    int index = (int)Utf8Length(std::string_view(text).substr(0, (size_t)bytes));
    if ((size_t)bytes < text.size()) {
        size_t next = (size_t)bytes;
        Utf8Next(text, next);
        // Moves past the next character when its end lies nearer the click than the fitting width
        // does. With 40 pixels fitting, the next character ending at 46 and a click at 44, 2 < 4,
        // so the index moves one on.
        if (c.TextWidth(text.substr(0, next)) - at < at - fits) ++index;
    }
    return std::clamp(first + index, 0, Length());
}

// The flag is set only while the inherited handler runs, where the focus may arrive and CMEnter
// sees it; ScopeExit clears it even on a throw. The caret moves only if the box ended up focused.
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
    // The caret is the moving end of the selection: at its end when the anchor is the start,
    // otherwise at FSelStart.
    int caret = FSelLength > 0 && FAnchor == FSelStart ? FSelStart + FSelLength : FSelStart;
    // With Shift held, the selection stretches between the anchor and pos; without it, the
    // selection collapses there. With the anchor at 4, Shift+Left to 2 gives start 2 and length 2.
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
        // Without Shift, a selection collapses to its left or right edge instead of moving the
        // caret one character.
        case VK_LEFT: moveTo(FSelLength && !(shift & ssShift) ? FSelStart : caret - 1); break;
        case VK_RIGHT: moveTo(FSelLength && !(shift & ssShift) ? FSelStart + FSelLength : caret + 1); break;
        case VK_HOME: moveTo(0); break;
        case VK_END: moveTo(len); break;
        case VK_DELETE:
            if (FReadOnly) break;
            // Shift+Delete cuts to the clipboard.
            if (shift & ssShift) CutToClipboard();
            else {
                // Plain Delete with nothing selected removes the one character after the caret.
                if (FSelLength == 0 && FSelStart < len) FSelLength = 1;
                ClearSelection();
            }
            break;
        default: break;
    }
}

void TCustomEdit::DefaultChar(char32_t key) {
    // Handles character codes 8 (Backspace) and 1, 3, 22 and 24 (the Ctrl+A, C, V and X codes).
    switch (key) {
        case 8:
            if (FReadOnly) return;
            // Backspace with nothing selected selects the one character before the caret and
            // removes it.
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
    // Other control characters are dropped; every other character is encoded as UTF-8 and typed.
    if (key < 32) return;
    std::string s;
    Utf8Append(s, key);
    TypeText(s);
}

namespace {

// The most characters that can show in `width` pixels of the font: no character of a face is
// narrower than an eighth of its size in points.
int MostChars(const TFont& font, int width) {
    const int size = std::max(1, std::abs(font.Size() ? font.Size() : 8));
    // For example, size 8 and 100 pixels give 100 * 6 / 8 + 2 = 77 characters. A size of 0 counts
    // as 8.
    return std::max(0, width) * 6 / size + 2;
}

int CharsIn(const std::string& text, size_t from, size_t to) {
    // Counts the characters between two byte offsets.
    return (int)Utf8Length(std::string_view(text).substr(from, to - from));
}

// The bytes of `count` characters of text from byte `from` (fewer at its end).
size_t Advance(const std::string& text, size_t from, int count) {
    // ASCII bytes step one at a time without decoding.
    while (count-- > 0 && from < text.size())
        if ((unsigned char)text[from] < 0x80) ++from;
        else Utf8Next(text, from);
    return from;
}

// Draws a control's sunken or flat frame and returns the area inside it.
TRect PaintBoxFrame(TCanvas& canvas, const TControl& control, int border) {
    TRect r = control.ClientRect();
    // A border of 2 or more draws the sunken edge. A border of 1 draws a one-pixel frame in the
    // window-frame colour and restores the brush colour. A border of 0 draws nothing.
    if (border >= 2) DrawSunkenEdge(canvas, r);
    else if (border == 1) {
        const TColor color = canvas.Brush()->Color;
        canvas.Brush()->Color = clWindowFrame;
        canvas.FrameRect(r);
        canvas.Brush()->Color = color;
        r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
    }
    return r;
}

}  // namespace

// Draws the selection band and the caret for the characters `from`..`to`, laid out from x.
// Positions are measured from the byte of `from` on. Nothing is drawn unless the box has the
// focus.
void TCustomEdit::PaintCaretAndSelection(TCanvas& canvas, const TRect& area, int x, int y, const std::string& text,
                                         int from, int to) {
    if (!Focused()) return;
    const int h = canvas.TextHeight("0");
    const size_t base = ByteOfChar(from);
    auto xOf = [&](int index) {
        // Indices outside the shown range clamp to its ends, so a selection running past the
        // visible text is cut at the area.
        index = std::clamp(index, from, std::max(from, to));
        return x + canvas.TextWidth(text.substr(base, ByteOfChar(index) - base));
    };
    // The selection is clipped to the characters shown on this line.
    const int selFrom = std::max(FSelStart, from), selTo = std::min(FSelStart + FSelLength, to);
    if (FSelLength > 0 && selFrom < selTo) {
        const int left = xOf(selFrom), right = std::min(area.Right, xOf(selTo));
        const TRect band = Rect(std::max(area.Left, left), std::max(area.Top, y), right, std::min(area.Bottom, y + h));
        if (band.Right > band.Left) {
            canvas.Brush()->Style = bsSolid;
            canvas.Brush()->Color = clHighlight;
            canvas.FillRect(band);
            const TColor color = canvas.Font()->Color();
            canvas.Font()->SetColor(clHighlightText);
            canvas.Brush()->Style = bsClear;
            const size_t b = ByteOfChar(selFrom);
            // The selected characters are drawn again over the band in the highlight text colour,
            // and then the font colour is restored.
            canvas.TextRect(band, left, y, text.substr(b, ByteOfChar(selTo) - b));
            canvas.Font()->SetColor(color);
        }
    }
    const int caret = CaretIndex();
    if (caret >= from && caret <= to) {
        const int cx = xOf(caret);
        if (cx >= area.Left && cx < area.Right) {
            canvas.Brush()->Style = bsSolid;
            canvas.Brush()->Color = clWindowText;
            // The caret is one pixel wide and is drawn only when it falls inside the area.
            canvas.FillRect(Rect(cx, std::max(area.Top, y), cx + 1, std::min(area.Bottom, y + h)));
        }
    }
    // The brush colour goes back to the control's colour for later fills.
    canvas.Brush()->Color = Color();
}

void TCustomEdit::PaintWindow(TCanvas& canvas) {
    const TRect inside = PaintBoxFrame(canvas, *this, BorderWidth());
    canvas.FillRect(inside);
    std::string mask;
    if (PasswordChar) mask = ShownText();
    // A password box draws its mask, which has the same character count as the text.
    const std::string& text = PasswordChar ? mask : TextValue();
    const int border = BorderWidth();
    const TRect area = Rect(border, border, Width() - border, Height() - border);
    const int left = border + (Margins() & 0xFFFF), room = TextAreaWidth();
    unsigned align = Params().Style & 3;
    int first = 0, x = left;
    // Right-aligned and centred text always shows from its first character, measured whole.
    if (align == ES_RIGHT || align == ES_CENTER) {
        const int w = canvas.TextWidth(text);
        x = align == ES_RIGHT ? Width() - border - (Margins() >> 16) - w : (Width() - w) / 2;
    } else if (Params().Style & ES_AUTOHSCROLL) {
        // A box that scrolls keeps its caret in sight: the first character shown moves as far as
        // it must. Only what shows is measured, so a long text costs what shows of it.
        const int caret = CaretIndex();
        first = std::min(FFirstVisible, Length());
        if (Focused()) {
            // `first` moves back to the caret when the caret lies before it, and forward until no
            // more than MostChars characters lie between them.
            first = std::min(first, caret);
            first = std::max(first, caret - MostChars(*canvas.Font(), room));
            // Up to four rounds of measuring. Each round finds how many leading characters cover
            // the overflow and skips them, plus one more when the fitting ones are narrower than
            // the overflow. With 10 pixels over and 2 characters fitting in 8 pixels, `first`
            // moves by 3.
            for (int tries = 0; tries < 4; ++tries) {
                const size_t from = ByteOfChar(first);
                const std::string shown = text.substr(from, ByteOfChar(caret) - from);
                const int over = canvas.TextWidth(shown) - (room - 1);
                if (over <= 0) break;
                int bytes = 0, fits = 0;
                ws_text_fit(WS_SURFACE_SCREEN, canvas.Font()->Name().c_str(), canvas.Font()->Size(),
                            (int)canvas.Font()->Style(), shown.c_str(), over, &bytes, &fits);
                first += CharsIn(shown, 0, (size_t)bytes) + (fits < over ? 1 : 0);
            }
            // The scroll position is saved only while the box has the focus; an unfocused box
            // draws from the last one saved.
            FFirstVisible = first;
        }
    }
    if (!Enabled()) canvas.Font()->SetColor(clGrayText);
    canvas.Brush()->Style = bsClear;
    const size_t from = ByteOfChar(first);
    const std::string shown =
        first ? text.substr(from, Advance(text, from, MostChars(*canvas.Font(), room) + 1) - from) : std::string();
    const std::string& drawn = first ? shown : text;
    canvas.TextRect(area, x, border, drawn);
    // The caret and selection are drawn only over the characters that can show.
    PaintCaretAndSelection(canvas, area, x, border, text, first,
                           std::min(Length(), first + MostChars(*canvas.Font(), room) + 1));
}

bool TCustomEdit::Query(ws_query& q) {
    switch (q.what) {
        // The read-only state and the selection are answered from fields; any other query goes to
        // the base control.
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
    // Holds no lines of its own: each read splits the memo's current text at CR LF, and each write
    // joins the lines and sets the text back, so every call costs a pass over the text.
    explicit TMemoStrings(TCustomMemo* memo) : FMemo(memo) {}
    void Insert(int index, const std::string& s) override {
        auto lines = Split();
        // An index equal to the count appends; any index outside 0..count goes to IndexError.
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
    // Empty text gives no lines, and a final CR LF adds no empty last line. "a\r\nb\r\n" gives "a"
    // and "b", while "a\r\n\r\nb" gives "a", "" and "b".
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
    // Joins the lines with CR LF between them and none after the last.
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
    // Turns "a\rb\nc\r\nd" into "a\r\nb\r\nc\r\nd"; a CR LF pair stays a single break.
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

// The paragraphs that the last paints wrapped, by their text, for the font and width they were
// wrapped at: a typed key wraps again only the paragraph it changed. Two generations of a few
// hundred paragraphs each keep what the memo shows and what it showed last.
class TCustomMemo::TWrapCache {
public:
    // The lines of a paragraph (bytes from its start); none when the window system fails.
    const std::vector<Line>& Lines(const TFont& font, int width, std::string_view paragraph) {
        // Any change of face, size, style or width empties both generations, since their line
        // breaks no longer hold.
        if (font.Name() != FFace || font.Size() != FSize || (int)font.Style() != FStyle || width != FWidth) {
            FRecent.clear();
            FOlder.clear();
            FFace = font.Name();
            FSize = font.Size();
            FStyle = (int)font.Style();
            FWidth = width;
        }
        // A hit in the recent generation is returned where it lies.
        if (auto it = FRecent.find(paragraph); it != FRecent.end()) return it->second;
        std::string key(paragraph);
        std::vector<Line> lines;
        // A hit in the older generation is moved up into the recent one rather than wrapped again.
        if (auto it = FOlder.find(paragraph); it != FOlder.end()) {
            lines = std::move(it->second);
            FOlder.erase(it);
        } else {
            lines = Wrap(key);
        }
        // When the recent generation is full, it becomes the older one and the previous older one
        // is dropped. So at most 512 paragraphs are kept, and one unused for two generations is
        // wrapped afresh.
        if (FRecent.size() >= kGeneration) {
            FOlder.swap(FRecent);
            FRecent.clear();
        }
        // The returned reference points into FRecent and holds until a later call clears a
        // generation; ParagraphLines copies from it at once.
        return FRecent.emplace(std::move(key), std::move(lines)).first->second;
    }

private:
    static constexpr size_t kGeneration = 256;
    // Looked up by a view of the text, without a copy.
    struct Hash {
        using is_transparent = void;
        // `is_transparent` with `std::equal_to<>` lets `find` take a `string_view` without
        // building a string.
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // First tries with room for 8 lines. If ws_text_wrap reports more, the buffer grows to that
    // count and the call runs once more. A negative result gives no lines.
    std::vector<Line> Wrap(const std::string& paragraph) const {
        std::vector<ws_text_line> wrapped(8);
        int n = -1;
        for (int round = 0; round < 2; ++round) {
            n = ws_text_wrap(WS_SURFACE_SCREEN, FFace.c_str(), FSize, FStyle, paragraph.c_str(), FWidth, wrapped.data(),
                             (int)wrapped.size());
            if (n <= (int)wrapped.size()) break;
            wrapped.resize((size_t)n);
        }
        std::vector<Line> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back(Line{(size_t)wrapped[i].start, (size_t)wrapped[i].length, wrapped[i].width});
        return lines;
    }
    std::string FFace;
    int FSize = 0, FStyle = 0, FWidth = 0;
    std::unordered_map<std::string, std::vector<Line>, Hash, std::equal_to<>> FRecent, FOlder;
};

// FLines reads and writes this memo's own text.
TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
    SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style |= ES_MULTILINE;
}

// Every assigned text has its line breaks made CR LF, and the view scrolls back to the top.
void TCustomMemo::SetTextValue(const std::string& text) {
    FTopByte = 0;
    TCustomEdit::SetTextValue(AdjustLineBreaks(text));
}

int TCustomMemo::GetDlgCode() const {
    // The memo always takes arrows and characters. It takes Return and Tab only when it wants
    // them; otherwise the dialog keeps them.
    int code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (WantReturns) code |= DLGC_WANTALLKEYS;
    if (WantTabs) code |= DLGC_WANTTAB;
    return code;
}

// Return types CR LF and Tab types a tab when wanted; otherwise both are swallowed here and never
// typed.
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

// The height is at least 1, since the paint divides the area's height by it.
int TCustomMemo::LineHeight() const { return std::max(1, Font()->TextHeight()); }

// A paragraph starts just after the last LF before `byte`. In "ab\r\ncd", byte 5 gives 4.
size_t TCustomMemo::ParagraphStart(size_t byte) const {
    const std::string& t = TextValue();
    byte = std::min(byte, t.size());
    const size_t nl = byte == 0 ? std::string::npos : t.rfind('\n', byte - 1);
    return nl == std::string::npos ? 0 : nl + 1;
}

// Appends the display lines of the paragraph at `from`, with offsets into the whole text and its
// CR left out. Wrapping happens only under WordWrap with no horizontal scroll bar. An unwrapped
// paragraph, or one whose wrap failed, is one line of width -1 (not measured).
void TCustomMemo::ParagraphLines(size_t from, std::vector<Line>& lines) const {
    const std::string& t = TextValue();
    size_t end = t.find('\n', from);
    if (end == std::string::npos) end = t.size();
    size_t stop = end;
    if (stop > from && t[stop - 1] == '\r') --stop;
    const bool wrap = WordWrap && ScrollBars != ssHorizontal && ScrollBars != ssBoth;
    if (wrap && stop != from) {
        const int border = BorderWidth();
        // The wrap width excludes both borders, 2 more pixels and any vertical scroll bar, and is
        // at least 1.
        const int width = std::max(1, Width() - 2 * border - 2 - ((ScrollBars == ssVertical) ? kScrollBarSize : 0));
        // The cache is made by the first wrapped paragraph: most memos never wrap one.
        if (!FWraps) FWraps = std::make_unique<TWrapCache>();
        const std::vector<Line>& wrapped = FWraps->Lines(*Font(), width, std::string_view(t).substr(from, stop - from));
        for (const Line& l : wrapped) lines.push_back(Line{from + l.start, l.length, l.width});
        if (!wrapped.empty()) return;
    }
    lines.push_back(Line{from, stop - from, -1});
}

// Gives up to `count` display lines, from the first line starting at or after `from`. Whole
// paragraphs are laid out, and the lines before `from` are dropped.
std::vector<TCustomMemo::Line> TCustomMemo::LinesFrom(size_t from, int count) const {
    const std::string& t = TextValue();
    std::vector<Line> lines;
    // Space is reserved only for small counts, since CountLines asks for INT32_MAX lines.
    if (count <= 256) lines.reserve((size_t)count);
    size_t paragraph = ParagraphStart(from);
    while ((int)lines.size() < count) {
        const size_t nl = t.find('\n', paragraph);
        const size_t end = nl == std::string::npos ? t.size() : nl;
        if (end == paragraph || (end == paragraph + 1 && t[paragraph] == '\r')) {
            // An empty paragraph is one empty line: nothing to lay out.
            if (paragraph >= from) lines.push_back(Line{paragraph, 0, -1});
        } else {
            // Of its lines, those from `from` on and no more than `count` in all.
            const size_t first = lines.size();
            ParagraphLines(paragraph, lines);
            lines.erase(lines.begin() + (std::ptrdiff_t)first,
                        std::find_if(lines.begin() + (std::ptrdiff_t)first, lines.end(),
                                     [&](const Line& l) { return l.start >= from; }));
            // A long paragraph can give more lines than asked for; the extra ones are cut.
            if (lines.size() > (size_t)count) lines.resize((size_t)count);
        }
        // After the last line break the loop runs once more, so text ending in a break gets an
        // empty last line where the caret can sit.
        if (nl == std::string::npos) break;
        paragraph = nl + 1;
    }
    return lines;
}

void TCustomMemo::PaintWindow(TCanvas& canvas) {
    TRect area = PaintBoxFrame(canvas, *this, BorderWidth());
    canvas.FillRect(area);
    const bool vertical = ScrollBars == ssVertical || ScrollBars == ssBoth;
    const bool horizontal = ScrollBars == ssHorizontal || ScrollBars == ssBoth;
    if (vertical) area.Right -= kScrollBarSize;
    if (horizontal) area.Bottom -= kScrollBarSize;
    const std::string& text = TextValue();
    const int lineHeight = LineHeight();
    // At least one line counts as shown, even in a box shorter than a line.
    const int shown = std::max(1, area.Height() / lineHeight);
    // The lines broken at the text's line breaks (and wrapped), scrolled so that the caret's
    // line shows; only the lines about the first shown one and the caret's are laid out.
    const size_t caretByte = ByteOfChar(CaretIndex());
    // FTopByte is clamped because the text may have shrunk, then moved to the start of the first
    // line actually laid out.
    size_t top = std::min(FTopByte, text.size());
    std::vector<Line> lines = LinesFrom(top, shown);
    top = lines.empty() ? 0 : lines.front().start;
    std::vector<Line> own;
    auto caretLine = [&]() {
        own.clear();
        ParagraphLines(ParagraphStart(caretByte), own);
        // The caret's line is the last line of its paragraph that starts at or before the caret's
        // byte.
        size_t start = own.front().start;
        for (const Line& l : own)
            if (l.start <= caretByte) start = l.start;
        return start;
    };
    if (Focused()) {
        const size_t at = caretLine();
        const bool inSight = std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.start == at; });
        if (!inSight) {
            // A caret above the view makes its own line the top one.
            if (at < top) {
                top = at;
            } else {
                // The caret's line last: the lines before it, paragraph by paragraph back.
                std::vector<size_t> starts;
                size_t paragraph = ParagraphStart(caretByte);
                own.clear();
                ParagraphLines(paragraph, own);
                for (const Line& l : own)
                    if (l.start <= at) starts.push_back(l.start);
                // Collects line starts backwards until there are `shown` of them; the top is then
                // `shown` - 1 lines before the caret's. With 3 shown and starts 10, 20, 30, 40,
                // where 40 holds the caret, the top is 20.
                while ((int)starts.size() < shown && paragraph > 0) {
                    paragraph = ParagraphStart(paragraph - 1);
                    own.clear();
                    ParagraphLines(paragraph, own);
                    std::vector<size_t> before;
                    for (const Line& l : own) before.push_back(l.start);
                    starts.insert(starts.begin(), before.begin(), before.end());
                }
                top = starts[starts.size() > (size_t)shown ? starts.size() - (size_t)shown : 0];
            }
            lines = LinesFrom(top, shown);
        }
        // The scroll position is saved only while the memo has the focus.
        FTopByte = top;
    }
    if (!Enabled()) canvas.Font()->SetColor(clGrayText);
    canvas.Brush()->Style = bsClear;
    const int left = area.Left + (Margins() & 0xFFFF);
    const int caret = CaretIndex();
    // The widths the wraps measured hold for the canvas when it measures as they did.
    const TFont& drawn = *canvas.Font();
    // The wrap widths can be passed on only when drawing to the screen in the memo's own font;
    // otherwise the width is -1 and TextRect measures.
    const bool measured = canvas.Surface() == WS_SURFACE_SCREEN && drawn.Name() == Font()->Name() &&
                          drawn.Size() == Font()->Size() && drawn.Style() == Font()->Style();
    std::string shownLine;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const int y = area.Top + (int)i * lineHeight;
        // An empty line draws nothing: the brush is clear.
        if (l.length)
            canvas.TextRect(area, left, y, shownLine.assign(text, l.start, l.length), measured ? l.width : -1);
        // A caret on a wrap point belongs to the following line; the last line takes a caret at
        // its very end.
        if (caretByte >= l.start && caretByte <= l.start + l.length &&
            (i + 1 == lines.size() || caretByte < lines[i + 1].start)) {
            // Gets the line's first character index by counting back from the caret instead of
            // counting from the start of the text.
            const int lineFirst = caret - CharsIn(text, l.start, caretByte);
            PaintCaretAndSelection(canvas, area, left, y, text, lineFirst,
                                   lineFirst + CharsIn(text, l.start, l.start + l.length));
            // The brush goes back to clear, because PaintCaretAndSelection leaves it solid.
            canvas.Brush()->Style = bsClear;
        }
    }
    if (vertical || horizontal) {
        if (vertical) {
            // Counting lays out the whole text on each paint that shows a vertical bar.
            const LineCount count = CountLines(top);
            DrawScrollBar(canvas, Rect(area.Right, area.Top, area.Right + kScrollBarSize, area.Bottom), true,
                          count.above, shown, count.all);
        }
        // The horizontal bar is drawn full, with nothing to scroll.
        if (horizontal)
            DrawScrollBar(canvas, Rect(area.Left, area.Bottom, area.Right, area.Bottom + kScrollBarSize), false, 0, 1,
                          1);
    }
}

TCustomMemo::LineCount TCustomMemo::CountLines(size_t top) const {
    // Gives the count of all display lines, and of those starting before `top`.
    const std::vector<Line> lines = LinesFrom(0, INT32_MAX);
    return {(int)lines.size(),
            (int)std::count_if(lines.begin(), lines.end(), [&](const Line& l) { return l.start < top; })};
}

// The top line is the number of display lines above the saved top byte.
int TCustomMemo::TopLine() const { return CountLines(std::min(FTopByte, TextValue().size())).above; }

bool TCustomMemo::Query(ws_query& q) {
    switch (q.what) {
        case WS_Q_TOP_INDEX: q.value = TopLine(); return true;
        case WS_Q_ITEM_COUNT:
        // A memo reports its lines but no chosen one (-1).
        case WS_Q_ITEM: AnswerItems(q, *FLines, -1); return q.handled != 0;
        default: return TCustomEdit::Query(q);
    }
}

/* ---- TComboBox ---- */

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
}

TComboBox::~TComboBox() = default;

// FItemIndex can outlast items removed from the list; the getter then reports -1.
int TComboBox::ItemIndex() const { return FItemIndex >= 0 && FItemIndex < FItems.Count() ? FItemIndex : -1; }

void TComboBox::SetItemIndex(int index) {
    FItemIndex = index >= 0 && index < FItems.Count() ? index : -1;
    // A drop-down list shows its item through GetText. Other styles copy the item's text into the
    // edit text, or clear it when nothing is chosen.
    if (Style != csDropDownList) TControl::SetTextValue(FItemIndex >= 0 ? FItems.Strings(FItemIndex) : "");
    Repaint();
}

bool TComboBox::Sorted() const { return FItems.Sorted(); }

void TComboBox::SetSorted(bool value) { FItems.SetSorted(value); }

std::string TComboBox::GetText() const {
    if (Style == csDropDownList) return ItemIndex() >= 0 ? FItems.Strings(ItemIndex()) : "";
    return TControl::GetText();
}

// The text is matched exactly against the items. A drop-down list can only show an item, so
// unmatched text chooses none and the text itself is not kept.
void TComboBox::SetTextValue(const std::string& text) {
    int found = FItems.IndexOf(text);
    if (Style == csDropDownList) {
        FItemIndex = found;
        Repaint();
        return;
    }
    FItemIndex = found;
    TControl::SetTextValue(text);
}

// The path for every user choice: Click, then OnSelect, or OnChange when there is no OnSelect.
void TComboBox::UserSelect(int index) {
    SetItemIndex(index);
    Click();
    if (OnSelect) OnSelect(this);
    else if (OnChange) OnChange(this);
}

bool TComboBox::Action(ws_action& a) {
    if (a.what != WS_ACT_CHOOSE_ITEM && a.what != WS_ACT_DROP_DOWN) return false;
    // If the focus cannot be taken, the action counts as handled but nothing drops down or is
    // chosen.
    if (!FocusByUser(this)) return true;
    // An out-of-range choice is refused before OnDropDown runs.
    if (a.what == WS_ACT_CHOOSE_ITEM && (a.index < 0 || a.index >= FItems.Count())) return false;
    if (OnDropDown) OnDropDown(this);
    if (a.what == WS_ACT_CHOOSE_ITEM) UserSelect(a.index);
    if (OnCloseUp) OnCloseUp(this);
    return true;
}

void TComboBox::DefaultKeyDown(WORD& key, TShiftState) {
    int count = FItems.Count();
    if (count == 0) return;
    int i = ItemIndex();
    // The arrows move one item and Home and End go to the ends. Nothing happens at the ends, so no
    // event fires without a change. With nothing chosen (-1), Down picks item 0.
    if (key == VK_DOWN && i + 1 < count) UserSelect(i + 1);
    else if (key == VK_UP && i > 0) UserSelect(i - 1);
    else if (key == VK_HOME && i != 0) UserSelect(0);
    else if (key == VK_END && i != count - 1) UserSelect(count - 1);
}

void TComboBox::DefaultChar(char32_t key) {
    // In the editable styles, Backspace drops the last character and printable characters append
    // at the end, wherever the caret is. The choice then follows an exact match of the new text.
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
        FItemIndex = FItems.IndexOf(Text());
        if (OnChange) OnChange(this);
        return;
    }
    if (key < 32) return;
    // A letter chooses the next item that starts with it.
    int count = FItems.Count();
    // The search starts after the current item and wraps around. With Apple, Banana and Avocado
    // and Apple chosen, "a" picks Avocado; with nothing chosen it starts at item 0.
    for (int k = 1; k <= count; ++k) {
        int i = (ItemIndex() + k) % count;
        std::u32string item = Utf8Decode(FItems.Strings(i));
        // Items match on their uppercased first code point.
        if (!item.empty() && UnicodeUpper(item[0]) == UnicodeUpper(key)) {
            UserSelect(i);
            return;
        }
    }
}

void PaintComboFace(TCanvas& canvas, const TControl& control, const std::string& text, bool focused,
                    TAlignment alignment) {
    // The sunken frame, the white box, the drop-down button at its right end and the text,
    // highlighted while the box has the focus.
    canvas.Brush()->Color = control.Enabled() ? control.Color() : clBtnFace;
    TRect r = PaintBoxFrame(canvas, control, 2);
    canvas.FillRect(r);
    // The button square is kScrollBarSize wide at the right end and never reaches past the left
    // edge.
    TRect button = Rect(std::max(r.Left, r.Right - kScrollBarSize), r.Top, r.Right, r.Bottom);
    canvas.Brush()->Color = clBtnFace;
    canvas.FillRect(button);
    TRect face = button;
    DrawRaisedEdge(canvas, face);
    canvas.Mark(button.Left + (button.Width() - 7) / 2, button.Top + (button.Height() - 4) / 2, "down",
                control.Enabled() ? clBtnText : clGrayText, clBtnFace);
    const TRect area = Rect(r.Left + 1, r.Top + 1, button.Left - 1, r.Bottom - 1);
    canvas.Brush()->Color = control.Enabled() ? control.Color() : clBtnFace;
    canvas.Brush()->Style = bsClear;
    const int w = canvas.TextWidth(text), h = canvas.TextHeight(text);
    // The text x follows the alignment inside the area, one pixel in from the edge.
    const int x = alignment == taRightJustify ? area.Right - 1 - w
                  : alignment == taCenter     ? area.Left + (area.Width() - w) / 2
                                              : area.Left + 1;
    const int y = area.Top + (area.Height() - h) / 2;
    if (!control.Enabled()) {
        canvas.Font()->SetColor(clGrayText);
    } else if (focused) {
        canvas.Brush()->Style = bsSolid;
        canvas.Brush()->Color = clHighlight;
        canvas.FillRect(area);
        canvas.Brush()->Style = bsClear;
        canvas.Font()->SetColor(clHighlightText);
    }
    canvas.TextRect(area, x, y, text);
}

void TComboBox::PaintWindow(TCanvas& canvas) {
    // Only a drop-down list highlights its text while it has the focus.
    PaintComboFace(canvas, *this, Text(), Focused() && Style == csDropDownList, taLeftJustify);
}

bool TComboBox::Query(ws_query& q) {
    switch (q.what) {
        case WS_Q_ITEM_COUNT:
        case WS_Q_ITEM:
        case WS_Q_ITEM_INDEX: AnswerItems(q, FItems, ItemIndex()); return q.handled != 0;
        default: return TWinControl::Query(q);
    }
}

/* ---- TCheckBox, TRadioButton ---- */

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 97, 17); }

// Only a real change repaints and clicks, so setting the same state raises no event.
void TCheckBox::SetState(TCheckBoxState state) {
    if (state == FState) return;
    FState = state;
    Repaint();
    Click();
}

// Cycles unchecked to checked, then to grayed when AllowGrayed is set and to unchecked otherwise;
// grayed goes to unchecked.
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
    // A matching accelerator focuses the box and toggles it only if the focus was taken. It
    // reports the key handled either way.
    if (!IsAccel(key, Caption()) || !CanFocus()) return false;
    SetFocus();
    if (Focused()) Toggle();
    return true;
}

void TCheckBox::PaintWindow(TCanvas& canvas) {
    canvas.FillRect(ClientRect());
    // The 13-pixel sunken box, white (button face when disabled or grayed), with its tick.
    const int x = Alignment == taRightJustify ? 0 : Width() - 13, y = (Height() - 13) / 2;
    TRect box = Rect(x, y, x + 13, y + 13);
    DrawSunkenEdge(canvas, box);
    canvas.Brush()->Color = Enabled() && FState != cbGrayed ? clWindow : clBtnFace;
    canvas.FillRect(box);
    if (FState != cbUnchecked)
        canvas.Mark(x + 3, y + 3, "tick", Enabled() && FState == cbChecked ? clWindowText : clGrayText,
                    canvas.Brush()->Color);
    canvas.Brush()->Color = Color();
    PaintCaptionBeside(canvas, *this, 13, Alignment);
}

bool TCheckBox::Query(ws_query& q) {
    if (q.what == WS_Q_CHECKED) {
        // 1 for checked, 2 for grayed, 0 for unchecked.
        q.value = FState == cbChecked ? 1 : FState == cbGrayed ? 2 : 0;
        return true;
    }
    return TButtonControl::Query(q);
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) { SetBounds(0, 0, 113, 17); }

// Checking a button unchecks every other radio button under the same parent without clicking them;
// only the newly checked one clicks. Unchecking raises no event.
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
    // Space only checks a radio button; it never unchecks it.
    if (key == ' ') SetChecked(true);
}

bool TRadioButton::DialogChar(char32_t key) {
    if (!IsAccel(key, Caption()) || !CanFocus()) return false;
    SetFocus();
    if (Focused()) SetChecked(true);
    return true;
}

void TRadioButton::PaintWindow(TCanvas& canvas) {
    canvas.FillRect(ClientRect());
    // The 12-pixel round sunken box, white (button face when disabled), with its dot.
    const int y = (Height() - 12) / 2;
    const TColor inside = Enabled() ? clWindow : clBtnFace;
    canvas.Mark(0, y, "radio", clWindowText, inside);
    if (FChecked) canvas.Mark(4, y + 4, "dot", Enabled() ? clWindowText : clGrayText, inside);
    // A radio button's caption always stands to the right of its mark.
    PaintCaptionBeside(canvas, *this, 12, taRightJustify);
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
    // The etched frame, its caption over the top line.
    TRect frame = Rect(0, h / 2, Width(), Height());
    // Two one-pixel frames with shadow and highlight swapped give the etched line. The frame
    // starts at half the text height, so its top line runs through the caption.
    Frame3D(*c, frame, clBtnShadow, clBtnHighlight, 1);
    Frame3D(*c, frame, clBtnHighlight, clBtnShadow, 1);
    c->Brush()->Color = Color();
    std::string text = StripHotkey(Caption());
    // Filling from x 6 to 2 pixels past the text breaks the line behind the caption.
    if (!text.empty()) c->FillRect(Rect(6, 0, 10 + c->TextWidth(text), h));
    c->Brush()->Style = bsClear;
    if (Enabled()) c->TextOut(8, 0, text);
    else DrawDisabledText(*c, ClientRect(), 8, 0, text);
    c->Brush()->Style = bsSolid;
}

/* ---- TListBox ---- */

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
}

TListBox::~TListBox() = default;

int TListBox::ItemIndex() const { return FItemIndex >= 0 && FItemIndex < FItems.Count() ? FItemIndex : -1; }

void TListBox::SetItemIndex(int index) {
    FItemIndex = index >= 0 && index < FItems.Count() ? index : -1;
    // The chosen item is scrolled into sight.
    if (FItemIndex >= 0) {
        const int shown = VisibleItems();
        // For example, with top 0, 5 items shown and item 7 chosen, the top becomes 3.
        if (FItemIndex < FTopIndex) FTopIndex = FItemIndex;
        else if (FItemIndex >= FTopIndex + shown) FTopIndex = FItemIndex - shown + 1;
    }
    Repaint();
}

void TListBox::SetTopIndex(int index) {
    // Clamped only to the last item here; PaintWindow clamps further so that a full page shows.
    FTopIndex = std::clamp(index, 0, std::max(0, FItems.Count() - 1));
    Repaint();
}

int TListBox::ItemHeight() const {
    TCanvas c;
    c.Font()->Assign(*Font());
    // An item is one pixel taller than the font's text height, and at least 1 pixel.
    return std::max(1, c.TextHeight("0") + 1);
}

int TListBox::VisibleItems() const {
    const int border = 2;
    // Counts against a 2-pixel border on each side, and at least one item.
    return std::max(1, (Height() - 2 * border) / ItemHeight());
}

void TListBox::PaintWindow(TCanvas& canvas) {
    TRect area = PaintBoxFrame(canvas, *this, 2);
    canvas.FillRect(area);
    const int count = FItems.Count();
    const int shown = VisibleItems();
    // The top is clamped so the list never scrolls past its last full page. With 10 items and 4
    // shown, the top is at most 6.
    FTopIndex = std::clamp(FTopIndex, 0, std::max(0, count - shown));
    // The scroll bar appears only when there are more items than lines.
    if (count > shown) {
        DrawScrollBar(canvas, Rect(area.Right - kScrollBarSize, area.Top, area.Right, area.Bottom), true, FTopIndex,
                      shown, count);
        area.Right -= kScrollBarSize;
    }
    // Items one a line from the top one shown; the chosen one in the highlight colours.
    const int h = ItemHeight();
    // Stops at the last item or at the first line starting below the area; a partly shown last
    // line is clipped.
    for (int i = FTopIndex; i < count && (i - FTopIndex) * h < area.Height(); ++i) {
        const TRect line =
            Rect(area.Left, area.Top + (i - FTopIndex) * h, area.Right, area.Top + (i - FTopIndex + 1) * h);
        const bool chosen = i == ItemIndex();
        canvas.Brush()->Style = bsSolid;
        canvas.Brush()->Color = chosen ? clHighlight : Color();
        if (chosen) canvas.FillRect(Rect(line.Left, line.Top, line.Right, std::min(line.Bottom, area.Bottom)));
        canvas.Font()->SetColor(!Enabled() ? clGrayText : chosen ? clHighlightText : Font()->Color());
        canvas.Brush()->Style = bsClear;
        canvas.TextRect(Rect(line.Left, line.Top, line.Right, std::min(line.Bottom, area.Bottom)), line.Left + 2,
                        line.Top, FItems.Strings(i));
    }
    canvas.Brush()->Color = Color();
}

bool TListBox::Sorted() const { return FItems.Sorted(); }

void TListBox::SetSorted(bool value) { FItems.SetSorted(value); }

std::string TListBox::DisplayText() const { return ItemIndex() >= 0 ? FItems.Strings(ItemIndex()) : ""; }

bool TListBox::Action(ws_action& a) {
    if (a.what != WS_ACT_CHOOSE_ITEM) return false;
    if (a.index < 0 || a.index >= FItems.Count()) return false;
    // If the focus cannot be taken, the action counts as handled but the choice stays.
    if (!FocusByUser(this)) return true;
    SetItemIndex(a.index);
    Click();
    return true;
}

void TListBox::DefaultKeyDown(WORD& key, TShiftState) {
    int count = FItems.Count();
    int i = ItemIndex();
    int next = i;
    // With nothing chosen, Up and Down both pick item 0. With no items nothing changes, because
    // `next` stays out of range.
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
        case WS_Q_ITEM_INDEX: AnswerItems(q, FItems, ItemIndex()); return q.handled != 0;
        // The top index is answered from the field and may be stale until the next paint clamps
        // it.
        case WS_Q_TOP_INDEX: q.value = FTopIndex; return true;
        default: return TWinControl::Query(q);
    }
}
