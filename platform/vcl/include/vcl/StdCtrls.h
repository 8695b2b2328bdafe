/*
** vcl/StdCtrls.h: labels, buttons, edit boxes, memos, combo boxes, check boxes, radio
** buttons, group boxes and list boxes.
**
** The edit box is the desktop's edit control: text, caret and selection counted in
** characters (code points); typing replaces the selection; Backspace, Delete, arrows, Home,
** End (Shift extends the selection), Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V work on the clipboard of
** the window system. A character that would pass MaxLength, or (without ES_AUTOHSCROLL in its
** style) make the text wider than the box, is refused with the default beep, as the edit
** control does. Its reported margins (Margins(): left in the low 16 bits, right in the high)
** are 1 pixel each.
*/
#ifndef TAVRO_VCL_STDCTRLS_H
#define TAVRO_VCL_STDCTRLS_H

#include <memory>
#include <optional>
#include <string>

#include "vcl/Controls.h"

class TLabel : public TGraphicControl {
public:
    VCL_CLASS(TLabel, TGraphicControl)
    explicit TLabel(TComponent* AOwner);
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = true;
    bool Transparent = false;
    bool WordWrap = false;
    TWinControl* FocusControl = nullptr;

protected:
    std::string Kind() const override { return "label"; }
    void Paint() override;
    bool DialogChar(char32_t key) override;
    void TextChanged() override;
};

class TButtonControl : public TWinControl {
public:
    VCL_CLASS(TButtonControl, TWinControl)
    explicit TButtonControl(TComponent* AOwner);

protected:
    bool TakesFocusOnClick() const override { return true; }
    void PaintWindow(TCanvas& canvas) override;
};

class TButton : public TButtonControl {
public:
    VCL_CLASS(TButton, TButtonControl)
    explicit TButton(TComponent* AOwner);
    // Sets the form's modal result to ModalResult, then OnClick.
    void Click() override;
    bool Default = false;
    bool Cancel = false;
    TModalResult ModalResult = mrNone;

protected:
    std::string Kind() const override { return "button"; }
    bool DialogKey(WORD key, TShiftState shift) override;
    bool DialogChar(char32_t key) override;
    void DefaultChar(char32_t key) override;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TWinControl {
public:
    VCL_CLASS(TCustomEdit, TWinControl)
    explicit TCustomEdit(TComponent* AOwner);

    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value) { FMaxLength = value; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    bool AutoSelect = true;
    TBorderStyle BorderStyle = bsSingle;
    bool Ctl3D = true;
    TEditCharCase CharCase = ecNormal;
    char32_t PasswordChar = 0;
    bool Modified = false;

    int SelStart() const { return FSelStart; }
    void SetSelStart(int value);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int value);
    std::string SelText() const;
    void SetSelText(const std::string& text);
    void SelectAll();
    void ClearSelection();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // EM_GETMARGINS: left margin in the low 16 bits, right in the high 16 bits.
    int Margins() const { return 1 | (1 << 16); }

    TNotifyEvent OnChange;

protected:
    std::string Kind() const override { return "edit"; }
    bool Query(ws_query& q) override;
    void CreateParams(TCreateParams& params) override;
    bool TakesFocusOnClick() const override { return true; }
    int GetDlgCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    void CMEnter() override;
    void WMLButtonDown(TWMMouse& message) override;
    void PaintWindow(TCanvas& canvas) override;
    void DefaultKeyDown(WORD& key, TShiftState shift) override;
    void DefaultChar(char32_t key) override;
    void SetTextValue(const std::string& text) override;
    virtual void Change();
    // Inserts text at the caret over the selection, as typing does (limits checked); false
    // when refused (and beeped).
    bool TypeText(const std::string& text);
    // Width of the text area: the client width less the margins (and the border).
    int TextAreaWidth() const;
    int CaretFromX(int x) const;
    // The text as it shows: its characters, or as many password characters.
    std::string ShownText() const;
    // Where the caret stands: the moving end of the selection.
    int CaretIndex() const { return FSelLength > 0 && FAnchor == FSelStart ? FSelStart + FSelLength : FSelStart; }
    // The caret (1 pixel wide) and the selection (clHighlight) of a focused box, over a line of
    // text drawn at (x, y) from character `from` on.
    void PaintCaretAndSelection(TCanvas& canvas, const TRect& area, int x, int y, const std::string& text, int from,
                                int to);
    // The first character shown by a box that scrolls its one line: kept so that the caret
    // shows, and back at the start when the text is set.
    mutable int FFirstVisible = 0;

private:
    void ReplaceSelection(const std::string& with);
    std::string WithCharCase(const std::string& text) const;

protected:
    // The text's length in characters, and where character `index` starts in its bytes. Both
    // are kept from one call to the next (the length, and the two places asked for last: mostly
    // the caret and the first character shown), and carried over an edit of the selection, so
    // that typing, moving and painting at the caret cost the same in a long text as in a short
    // one.
    int Length() const;
    size_t ByteOfChar(int index) const;
    struct TextPlace {
        uint64_t version = ~uint64_t{0};  // the text's version they were taken from
        int length = 0;
        struct At {
            int index = 0;
            size_t byte = 0;
        } at[2];
        int recent = 0;  // the slot asked for last
        void Remember(int index, size_t byte);
    };
    mutable TextPlace FPlace;
    // While a replacement of the selection runs: what it leaves (see TextChanged).
    std::optional<TextPlace> FEditPlace;
    void TextChanged() override;
    int BorderWidth() const { return BorderStyle == bsSingle ? (Ctl3D ? 2 : 1) : 0; }

private:
    int FMaxLength = 0;
    bool FReadOnly = false;
    int FSelStart = 0;
    int FSelLength = 0;
    int FAnchor = 0;  // the fixed end of a selection made with Shift
};

class TEdit : public TCustomEdit {
public:
    VCL_CLASS(TEdit, TCustomEdit)
    explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomMemo : public TCustomEdit {
public:
    VCL_CLASS(TCustomMemo, TCustomEdit)
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;
    // The lines of the text (bound to it: changing one changes the other).
    TStrings* Lines() const { return FLines.get(); }
    bool WantReturns = true;
    bool WantTabs = false;
    bool WordWrap = true;
    // Scroll bars: with a horizontal one the lines are not wrapped.
    TScrollStyle ScrollBars = ssNone;

protected:
    std::string Kind() const override { return "memo"; }
    void PaintWindow(TCanvas& canvas) override;
    bool Query(ws_query& q) override;
    void CreateParams(TCreateParams& params) override;
    int GetDlgCode() const override;
    void DefaultChar(char32_t key) override;
    void SetTextValue(const std::string& text) override;  // line breaks become CR LF

private:
    struct Line {
        size_t start, length;  // bytes of the text, without the break that ends it
        int width;             // on the screen in the memo's font as its wrap measured it; -1: not measured
    };
    // The lines shown from the line starting at byte `from`, at most `count` of them.
    std::vector<Line> LinesFrom(size_t from, int count) const;
    // Adds the lines of the paragraph starting at byte `from` (to its line break or the end) to
    // `lines`: at least one.
    void ParagraphLines(size_t from, std::vector<Line>& lines) const;
    size_t ParagraphStart(size_t byte) const;
    int LineHeight() const;
    // The number of lines above the first one shown.
    int TopLine() const;
    // The lines of the whole text, and those above the one starting at byte `top`.
    struct LineCount {
        int all = 0, above = 0;
    };
    LineCount CountLines(size_t top) const;
    std::unique_ptr<TStrings> FLines;
    class TWrapCache;
    mutable std::unique_ptr<TWrapCache> FWraps;  // made by the first wrapped paragraph
    mutable size_t FTopByte = 0;                 // where the first line shown starts
};

class TMemo : public TCustomMemo {
public:
    VCL_CLASS(TMemo, TCustomMemo)
    explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBox : public TWinControl {
public:
    VCL_CLASS(TComboBox, TWinControl)
    explicit TComboBox(TComponent* AOwner);
    ~TComboBox() override;
    TStrings* Items() const { return &FItems; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    TComboBoxStyle Style = csDropDown;
    bool Sorted() const;
    void SetSorted(bool value);
    int DropDownCount = 8;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;

protected:
    std::string Kind() const override { return "combobox"; }
    bool Query(ws_query& q) override;
    void PaintWindow(TCanvas& canvas) override;
    bool Action(ws_action& a) override;
    bool TakesFocusOnClick() const override { return true; }
    int GetDlgCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    void DefaultKeyDown(WORD& key, TShiftState shift) override;
    void DefaultChar(char32_t key) override;
    std::string GetText() const override;
    void SetTextValue(const std::string& text) override;
    // A choice of the user (list or keys): the item, OnClick, OnSelect (or OnChange).
    void UserSelect(int index);

private:
    mutable TStringList FItems;
    int FItemIndex = -1;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TButtonControl {
public:
    VCL_CLASS(TCheckBox, TButtonControl)
    explicit TCheckBox(TComponent* AOwner);
    bool Checked() const { return FState == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return FState; }
    // Changing the state raises OnClick, as the VCL does.
    virtual void SetState(TCheckBoxState state);
    bool AllowGrayed = false;
    TAlignment Alignment = taRightJustify;

protected:
    std::string Kind() const override { return "checkbox"; }
    bool Query(ws_query& q) override;
    void PaintWindow(TCanvas& canvas) override;
    void UserClick() override;
    virtual void Toggle();
    void DefaultChar(char32_t key) override;
    bool DialogChar(char32_t key) override;

private:
    TCheckBoxState FState = cbUnchecked;
};

class TRadioButton : public TButtonControl {
public:
    VCL_CLASS(TRadioButton, TButtonControl)
    explicit TRadioButton(TComponent* AOwner);
    bool Checked() const { return FChecked; }
    // Checking unchecks the radio buttons of the same parent and raises OnClick.
    void SetChecked(bool value);

protected:
    std::string Kind() const override { return "radiobutton"; }
    bool Query(ws_query& q) override;
    void PaintWindow(TCanvas& canvas) override;
    void UserClick() override { SetChecked(true); }
    void DefaultChar(char32_t key) override;
    bool DialogChar(char32_t key) override;

private:
    bool FChecked = false;
};

class TGroupBox : public TCustomControl {
public:
    VCL_CLASS(TGroupBox, TCustomControl)
    explicit TGroupBox(TComponent* AOwner);

protected:
    std::string Kind() const override { return "groupbox"; }
    void Paint() override;
};

class TListBox : public TWinControl {
public:
    VCL_CLASS(TListBox, TWinControl)
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;
    TStrings* Items() const { return &FItems; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool Sorted() const;
    void SetSorted(bool value);
    // The first item shown; choosing an item scrolls it into sight.
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int index);
    int ItemHeight() const;

protected:
    std::string Kind() const override { return "listbox"; }
    bool Query(ws_query& q) override;
    void PaintWindow(TCanvas& canvas) override;
    bool Action(ws_action& a) override;
    bool TakesFocusOnClick() const override { return true; }
    int GetDlgCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    void DefaultKeyDown(WORD& key, TShiftState shift) override;
    std::string DisplayText() const override;

private:
    int VisibleItems() const;
    mutable TStringList FItems;
    int FItemIndex = -1;
    int FTopIndex = 0;
};

// The face of a combo box, as the desktop draws it: the sunken frame, the box in the control's
// colour, the drop-down button and the text (highlighted when `focused`); lookup boxes draw
// theirs with it.
void PaintComboFace(TCanvas& canvas, const TControl& control, const std::string& text, bool focused,
                    TAlignment alignment);

#endif  // TAVRO_VCL_STDCTRLS_H
