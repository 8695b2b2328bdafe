/*
** Layout.h: a window's controls made from their layout, as a form file holds it: each control
** with its owner (who frees it), its name, its parent and its bounds (or its alignment), and
** its caption where it has one, so that a window's constructor reads as the table of its
** controls. The kinds that the windows make many of have a maker of their own here (a
** data-aware edit or text bound to its field, a flat button, a search button, a list), and a
** query's statement is written from its lines; nothing else places a control.
*/
#ifndef TAVRO_FRAMEWORK_LAYOUT_H
#define TAVRO_FRAMEWORK_LAYOUT_H

#include <cstddef>
#include <string>

#include "Figuras.h"
#include "rtl/Classes.h"
#include "vcl/Buttons.h"
#include "vcl/Controls.h"
#include "vcl/DBCtrls.h"
#include "vcl/DBGrids.h"
#include "vcl/StdCtrls.h"

// A new control of class T, owned by owner, named, on parent; its place is set after this.
template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const std::string& name) {
    auto* control = new T(owner);
    control->SetName(name);
    control->SetParent(parent);
    return control;
}

// A new control of class T, owned by owner, named, on parent, aligned in it.
template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const std::string& name, TAlign align) {
    auto* control = PlaceControl<T>(owner, parent, name);
    control->SetAlign(align);
    return control;
}

// A new control of class T, owned by owner, named, on parent, at its bounds.
template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const std::string& name, int left, int top, int width,
                int height) {
    auto* control = PlaceControl<T>(owner, parent, name);
    control->SetBounds(left, top, width, height);
    return control;
}

// The same with its caption (or text), set before the bounds: a label keeps the size given here
// whatever the width of its text.
template <class T>
T* PlaceControl(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& caption, int left,
                int top, int width, int height) {
    auto* control = PlaceControl<T>(owner, parent, name);
    control->SetCaption(caption);
    control->SetBounds(left, top, width, height);
    return control;
}

// A label at (left, top) on parent, sized to its caption.
inline TLabel* PlaceLabel(TComponent* owner, TWinControl* parent, const std::string& name, const std::string& caption,
                          int left, int top) {
    auto* label = PlaceControl<TLabel>(owner, parent, name);
    label->SetBounds(left, top, label->Width(), label->Height());
    label->SetCaption(caption);
    return label;
}

// A data-aware edit bound to field of source, one line high, at (left, top) on parent.
inline TDBEdit* PlaceDBEdit(TComponent* owner, TWinControl* parent, const std::string& name, TDataSource* source,
                            const std::string& field, int left, int top, int width) {
    auto* edit = PlaceControl<TDBEdit>(owner, parent, name, left, top, width, 21);
    edit->SetDataSource(source);
    edit->SetDataField(field);
    return edit;
}

// A data-aware text showing field of source, one line high, at (left, top) on parent.
inline TDBText* PlaceDBText(TComponent* owner, TWinControl* parent, const std::string& name, TDataSource* source,
                            const std::string& field, int left, int top, int width) {
    auto* text = PlaceControl<TDBText>(owner, parent, name, left, top, width, 13);
    text->SetDataSource(source);
    text->SetDataField(field);
    return text;
}

// A flat speed button with its caption, 22 pixels high unless told.
inline TSpeedButton* PlaceFlatButton(TComponent* owner, TWinControl* parent, const std::string& name,
                                     const std::string& caption, int left, int top, int width, int height = 22) {
    auto* button = PlaceControl<TSpeedButton>(owner, parent, name, caption, left, top, width, height);
    button->Flat = true;
    return button;
}

// The flat button with the magnifier beside a box, one line high: it opens the box's search.
inline TSpeedButton* PlaceSearchButton(TComponent* owner, TWinControl* parent, const std::string& name, int left,
                                       int top) {
    auto* button = PlaceFlatButton(owner, parent, name, "", left, top, 21, 21);
    PoeFigura(button, fgLupa);
    return button;
}

// A list box, its items kept in order or as added.
inline TListBox* PlaceListBox(TComponent* owner, TWinControl* parent, const std::string& name, bool sorted, int left,
                              int top, int width, int height) {
    auto* list = PlaceControl<TListBox>(owner, parent, name, left, top, width, height);
    list->SetSorted(sorted);
    return list;
}

// A column of a data grid: its field, its title (centred), its width; read-only or coloured
// where told.
struct TColunaGrade {
    const char* field;
    const char* title;
    int width;
    bool readOnly = false;
    TColor color = clWindow;
};

// The grid's columns, in the order of the table.
template <std::size_t N>
void PlaceColumns(TDBGrid* grid, const TColunaGrade (&colunas)[N]) {
    for (const TColunaGrade& c : colunas) {
        TColumn* column = grid->Columns()->Add();
        column->FieldName = c.field;
        column->Title.Caption = c.title;
        column->Title.Alignment = taCenter;
        column->Width = c.width;
        column->ReadOnly = c.readOnly;
        column->Color = c.color;
    }
}

// A statement written from its lines, one a line, after what it holds.
template <std::size_t N>
void Linhas(TStrings* sql, const char* const (&linhas)[N]) {
    sql->BeginUpdate();
    for (const char* linha : linhas) sql->Add(linha);
    sql->EndUpdate();
}

#endif  // TAVRO_FRAMEWORK_LAYOUT_H
