/*
** DBGrids.cpp: the data-aware grid, its columns and its cell editing.
*/
#include "vcl/DBGrids.h"

#include <algorithm>
#include <numeric>

#include "rtl/ScopeExit.h"
#include "rtl/Utf8.h"
#include "vcl/Forms.h"
#include "vcl/GridScroll.h"

class TCustomDBGrid::TGridDataLink : public TDataLink {
public:
    explicit TGridDataLink(TCustomDBGrid* grid) : FGrid(grid) {}

protected:
    void ActiveChanged() override { FGrid->LinkActive_(); }
    void LayoutChanged() override { FGrid->LinkActive_(); }
    void DataSetChanged() override { FGrid->LinkDataChanged_(); }
    void RecordChanged(TField*) override { FGrid->LinkDataChanged_(); }
    void UpdateData() override { FGrid->LinkUpdateData_(); }
    void EditingChanged() override { FGrid->Repaint(); }

private:
    TCustomDBGrid* FGrid;
};

namespace {

// Where a text starts in a cell of that left edge and width, two pixels in from the side it
// keeps to.
int AlignedLeft(const TCanvas& canvas, TAlignment alignment, int x, int width, const std::string& text) {
    const int w = canvas.TextWidth(text);
    return alignment == taRightJustify ? x + width - w - 2 : alignment == taCenter ? x + (width - w) / 2 : x + 2;
}

}  // namespace

/* ---- columns ---- */

TField* TColumn::Field() const {
    TDataSet* ds = FGrid->DataSource() ? FGrid->DataSource()->DataSet() : nullptr;
    return ds && ds->Active() && !FieldName.empty() ? ds->FindField(FieldName) : nullptr;
}

TAlignment TColumn::DefaultAlignment() const {
    return dynamic_cast<TNumericField*>(Field()) ? taRightJustify : taLeftJustify;
}

int TColumn::Index() const {
    auto& items = FGrid->Columns()->FItems;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this) return (int)i;
    return -1;
}

TColumn* TDBGridColumns::Add() {
    if (FState == csDefault) {
        FItems.clear();
        FState = csCustomized;
    }
    FItems.push_back(std::make_unique<TColumn>(FGrid));
    return FItems.back().get();
}

void TDBGridColumns::Clear() {
    FItems.clear();
    FState = csDefault;
    RebuildDefault();
}

void TDBGridColumns::RebuildDefault() {
    if (FState != csDefault) return;
    FItems.clear();
    TDataSet* ds = FGrid->DataSource() ? FGrid->DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active()) return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField* f = ds->Fields()->Fields(i);
        auto c = std::make_unique<TColumn>(FGrid);
        c->FieldName = f->FieldName();
        c->Title.Caption = f->DisplayLabel();
        c->Visible = f->Visible();
        // A digit's width for each character of the field's display width, or the title's
        // width when that is wider.
        TCanvas canvas;
        canvas.Font()->Assign(*FGrid->Font());
        c->Width = std::max(f->DisplayWidth() * canvas.Font()->CharWidth(), canvas.TextWidth(c->Title.Caption)) + 4;
        FItems.push_back(std::move(c));
    }
}

/* ---- the grid ---- */

TCustomDBGrid::TCustomDBGrid(TComponent* AOwner)
    : TCustomControl(AOwner), FDataLink(std::make_unique<TGridDataLink>(this)) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 320, 120);
}

TCustomDBGrid::~TCustomDBGrid() { FDataLink->SetDataSource(nullptr); }

TDataSource* TCustomDBGrid::DataSource() const { return FDataLink->DataSource(); }

void TCustomDBGrid::SetDataSource(TDataSource* source) {
    FDataLink->SetDataSource(source);
    LinkActive_();
}

TDataSet* TCustomDBGrid::DataSet() const {
    TDataSet* ds = FDataLink->DataSet();
    return ds && ds->Active() ? ds : nullptr;
}

void TCustomDBGrid::SetReadOnly(bool value) {
    FReadOnly = value;
    if (value) EndEdit();
}

void TCustomDBGrid::LinkActive_() {
    FEditing = false;
    FColumns.RebuildDefault();
    if (FSelected >= FColumns.Count()) FSelected = 0;
    Repaint();
}

void TCustomDBGrid::LinkDataChanged_() {
    if (FEditing && !(FDataLink->Editing())) FEditing = false;  // the row was posted or cancelled
    Repaint();
}

void TCustomDBGrid::LinkUpdateData_() { WriteCell(); }

std::vector<int> TCustomDBGrid::VisibleColumns() const {
    std::vector<int> v;
    for (int i = 0; i < FColumns.Count(); ++i)
        if (FColumns.Items(i)->Visible) v.push_back(i);
    return v;
}

TField* TCustomDBGrid::SelectedField() const {
    return FSelected >= 0 && FSelected < FColumns.Count() ? FColumns.Items(FSelected)->Field() : nullptr;
}

void TCustomDBGrid::SetSelectedIndex(int index) {
    if (index < 0 || index >= FColumns.Count()) return;
    while (index < FColumns.Count() && !FColumns.Items(index)->Visible) ++index;
    if (index >= FColumns.Count() || index == FSelected) return;
    WriteCell();
    EndEdit();
    FSelected = index;
    Repaint();
    if (OnColEnter) OnColEnter(this);
}

bool TCustomDBGrid::CanEditColumn(int index) const {
    if (FReadOnly || !(Options & dgEditing) || index < 0 || index >= FColumns.Count()) return false;
    TColumn* c = FColumns.Items(index);
    TField* f = c->Field();
    return !c->ReadOnly && f && f->CanModify();
}

int TCustomDBGrid::EditLimit() const {
    TField* f = SelectedField();
    if (!f) return 0;
    const TFieldType type = f->DataType();
    return type == ftString || type == ftFixedChar || type == ftWideString ? f->Size() : 0;
}

void TCustomDBGrid::WriteCell() {
    if (!FEditing) return;
    TField* f = SelectedField();
    FEditing = false;  // written once, also when the field refuses the text
    if (f && f->Text() != FEditText) f->SetText(FEditText);
}

void TCustomDBGrid::EndEdit() {
    FEditing = false;
    FEditText.clear();
}

int TCustomDBGrid::GetDlgCode() const {
    int code = DLGC_WANTARROWS;
    if (Options & dgTabs) code |= DLGC_WANTTAB;
    if (Options & dgEditing) code |= DLGC_WANTCHARS;
    return code;
}

void TCustomDBGrid::CMExit() {
    bool written = false;
    const ScopeExit leave([&] {
        if (!written) EndEdit();  // a refused value leaves the editor closed
        TCustomControl::CMExit();
    });
    WriteCell();
    written = true;
}

void TCustomDBGrid::DefaultKeyDown(WORD& key, TShiftState shift) {
    TDataSet* ds = DataSet();
    std::vector<int> visible = VisibleColumns();
    auto pos = std::find(visible.begin(), visible.end(), FSelected);
    int vi = pos == visible.end() ? 0 : (int)(pos - visible.begin());
    auto selectVisible = [&](int i) {
        if (i >= 0 && i < (int)visible.size()) SetSelectedIndex(visible[i]);
    };
    switch (key) {
        case VK_UP:
            if (ds) {
                WriteCell();
                EndEdit();
                ds->Prior();
            }
            break;
        case VK_DOWN:
            if (!ds) break;
            WriteCell();
            EndEdit();
            if (ds->RecNo() >= ds->RecordCount() && (Options & dgEditing) && !FReadOnly && ds->CanModify()) {
                if (ds->State() == dsBrowse) ds->Append();
            } else {
                ds->Next();
            }
            break;
        case VK_PRIOR:
            if (ds) {
                WriteCell();
                EndEdit();
                ds->MoveBy(-10);
            }
            break;
        case VK_NEXT:
            if (ds) {
                WriteCell();
                EndEdit();
                ds->MoveBy(10);
            }
            break;
        case VK_LEFT: selectVisible(vi - 1); break;
        case VK_RIGHT: selectVisible(vi + 1); break;
        case VK_HOME:
        case VK_END:
            // With Ctrl: the first or last record; alone: the first or last column (not in the
            // cell editor, which moves its caret).
            if (shift & ssCtrl) {
                if (!ds) break;
                WriteCell();
                EndEdit();
                if (key == VK_HOME) ds->First();
                else ds->Last();
            } else if (!FEditing) {
                selectVisible(key == VK_HOME ? 0 : (int)visible.size() - 1);
            }
            break;
        case VK_TAB:
            if (shift & ssShift) selectVisible(vi > 0 ? vi - 1 : (int)visible.size() - 1);
            else selectVisible(vi + 1 < (int)visible.size() ? vi + 1 : 0);
            break;
        default: break;
    }
}

void TCustomDBGrid::DefaultChar(char32_t key) {
    if (key == 13) {
        WriteCell();
        EndEdit();
        return;
    }
    if (key == 27) {
        if (FEditing) {
            EndEdit();
        } else if (TDataSet* ds = DataSet(); ds && (ds->State() == dsEdit || ds->State() == dsInsert)) {
            ds->Cancel();
        }
        Repaint();
        return;
    }
    if (key != 8 && key < 32) return;
    if (!CanEditColumn(FSelected)) return;
    if (!FEditing) {
        if (!FDataLink->Edit()) return;
        FEditing = true;
        FEditText.clear();  // typing starts a new text for the cell
    }
    if (key == 8) {
        std::u32string t = Utf8Decode(FEditText);
        if (!t.empty()) t.pop_back();
        FEditText = Utf8Encode(t);
    } else if (const int limit = EditLimit(); limit > 0 && (int)Utf8Length(FEditText) >= limit) {
        MessageBeep(0);
        return;
    } else {
        Utf8Append(FEditText, key);
    }
    Repaint();
}

void TCustomDBGrid::TitleClick(TColumn* column) {
    if (OnTitleClick) OnTitleClick(column);
}

void TCustomDBGrid::CellClick(TColumn* column) {
    if (OnCellClick) OnCellClick(column);
}

bool TCustomDBGrid::Action(ws_action& a) {
    if (a.what != WS_ACT_GRID_TITLE && a.what != WS_ACT_GRID_CELL && a.what != WS_ACT_GRID_CELL_DBL) return false;
    std::vector<int> visible = VisibleColumns();
    if (a.index2 < 0 || a.index2 >= (int)visible.size()) return false;
    TDataSet* ds = DataSet();
    if (a.what != WS_ACT_GRID_TITLE && (!ds || a.index < 0 || a.index >= ds->RecordCount())) return false;
    if (!Focused() && CanFocus()) SetFocus();
    if (!Focused()) return true;
    TColumn* column = FColumns.Items(visible[a.index2]);
    // The click happened even when a handler fails: the failure goes where every handler's
    // goes, and the automation sees a click done.
    try {
        if (a.what == WS_ACT_GRID_TITLE) {
            if (Options & dgTitleClick) TitleClick(column);
            return true;
        }
        WriteCell();
        EndEdit();
        if (ds->RecNo() != a.index + 1) ds->SetRecNo(a.index + 1);
        SetSelectedIndex(visible[a.index2]);
        CellClick(column);
        if (a.what == WS_ACT_GRID_CELL_DBL) DblClick();
    } catch (...) {
        Application->HandleException(this);
    }
    return true;
}

bool TCustomDBGrid::Query(ws_query& q) {
    TDataSet* ds = DataSet();
    std::vector<int> visible = VisibleColumns();
    switch (q.what) {
        case WS_Q_ROW_COUNT: q.value = ds ? ds->RecordCount() + (ds->State() == dsInsert ? 1 : 0) : 0; return true;
        case WS_Q_COL_COUNT: q.value = (int)visible.size(); return true;
        case WS_Q_ROW: q.value = ds ? ds->RecNo() - 1 : -1; return true;
        case WS_Q_COL: {
            auto it = std::find(visible.begin(), visible.end(), FSelected);
            q.value = it == visible.end() ? -1 : (int)(it - visible.begin());
            return true;
        }
        case WS_Q_READONLY: q.value = FReadOnly || !(Options & dgEditing) ? 1 : 0; return true;
        case WS_Q_TOP_INDEX: q.value = MakeSight().top; return true;
        case WS_Q_LEFT_COL: q.value = MakeSight().left; return true;
        case WS_Q_CELL: {
            if (q.index2 < 0 || q.index2 >= (int)visible.size()) return false;
            TColumn* c = FColumns.Items(visible[q.index2]);
            if (q.index < 0) {
                ws_query_set_text(&q, c->Title.Caption.c_str());
                return true;
            }
            if (!ds || q.index >= ds->RowCount_()) return false;
            if (FEditing && q.index == ds->RecNo() - 1 && visible[q.index2] == FSelected) {
                ws_query_set_text(&q, FEditText.c_str());
                return true;
            }
            TField* f = c->Field();
            std::string text;
            if (f) {
                DisplayRecord shown(*ds, q.index);
                text = f->DisplayText();
            }
            ws_query_set_text(&q, text.c_str());
            return true;
        }
        default: return TCustomControl::Query(q);
    }
}

TCustomDBGrid::Sight TCustomDBGrid::MakeSight() const {
    Sight v;
    TDataSet* ds = DataSet();
    const std::vector<int> visible = VisibleColumns();
    TCanvas c;
    c.Font()->Assign(*Font());
    // A row is a line of text and 3 pixels, and its grid line.
    v.rowHeight = c.TextHeight("Wg") + 3 + 1;
    v.titleHeight = (Options & dgTitles) ? v.rowHeight : 0;
    v.indicator = (Options & dgIndicator) ? 11 + 1 : 0;
    const int border = 2;
    const int rows = ds ? ds->RowCount_() : 0;
    std::vector<int> widths;  // each column with its grid line
    for (int i : visible) widths.push_back(FColumns.Items(i)->Width + 1);
    TRect area = Rect(border, border, Width() - border, Height() - border);
    const TGridScrollBars bars = GridScrollBars(area.Width() - v.indicator, area.Height() - v.titleHeight,
                                                std::accumulate(widths.begin(), widths.end(), 0), rows * v.rowHeight);
    v.vertical = bars.vertical;
    v.horizontal = bars.horizontal;
    v.data = Rect(area.Left + v.indicator, area.Top + v.titleHeight, area.Right - (v.vertical ? kScrollBarSize : 0),
                  area.Bottom - (v.horizontal ? kScrollBarSize : 0));
    v.rows = std::max(1, v.data.Height() / v.rowHeight);
    // The current row and column are kept in sight, the scroll moving no further than it must.
    const int current = ds ? ds->RecNo() - 1 : -1;
    int top = std::clamp(FTopRow, 0, std::max(0, rows - v.rows));
    if (current >= 0) {
        if (current < top) top = current;
        else if (current >= top + v.rows) top = current - v.rows + 1;
    }
    v.top = top;
    const auto selected = std::find(visible.begin(), visible.end(), FSelected);
    const int col = selected == visible.end() ? 0 : (int)(selected - visible.begin());
    // The last column's grid line may fall past the edge.
    v.left = GridFirstColumn(widths, FLeftCol, col, v.data.Width() + 1);
    FTopRow = v.top;
    FLeftCol = v.left;
    return v;
}

void TCustomDBGrid::Paint() {
    TCanvas* c = Canvas();
    c->FillRect(ClientRect());
    TRect edge = ClientRect();
    DrawSunkenEdge(*c, edge);
    TDataSet* ds = DataSet();
    const std::vector<int> visible = VisibleColumns();
    const Sight v = MakeSight();
    const int rowHeight = v.rowHeight;
    const int right = v.data.Right;
    const int rows = ds ? ds->RowCount_() : 0;
    const int current = ds ? ds->RecNo() - 1 : -1;
    auto fixedCell = [&](const TRect& r) {
        // A title or indicator cell: raised, in the button face.
        c->Brush()->Color = clBtnFace;
        c->FillRect(r);
        TRect inside = r;
        Frame3D(*c, inside, clBtnHighlight, clBtnShadow, 1);
    };
    // Grid lines: the gaps between cells, in the face colour.
    const TColor lines = clBtnFace;
    if (Options & dgTitles) {
        const int top = edge.Top;
        if (v.indicator) fixedCell(Rect(edge.Left, top, edge.Left + v.indicator - 1, top + rowHeight - 1));
        int x = v.data.Left;
        for (size_t k = (size_t)v.left; k < visible.size() && x < right; ++k) {
            TColumn* col = FColumns.Items(visible[k]);
            const TRect cell = Rect(x, top, std::min(x + col->Width, right), top + rowHeight - 1);
            fixedCell(cell);
            c->Brush()->Style = bsClear;
            c->Font()->SetColor(Font()->Color());
            c->TextRect(cell, AlignedLeft(*c, col->Title.Alignment, x, col->Width, col->Title.Caption), top + 2,
                        col->Title.Caption);
            c->Brush()->Style = bsSolid;
            x += col->Width + 1;
        }
    }
    int y = v.data.Top;
    DisplayRecord shown(ds, -1);
    for (int r = v.top; ds && r < rows && r < v.top + v.rows + 1 && y < v.data.Bottom; ++r, y += rowHeight) {
        shown.Show(r);
        const bool isCurrent = r == current;
        const int bottom = std::min(y + rowHeight - 1, v.data.Bottom);
        if (v.indicator) {
            const TRect cell = Rect(edge.Left, y, edge.Left + v.indicator - 1, bottom);
            fixedCell(cell);
            // The current row's mark: the triangle while browsing, a star for a new row.
            if (isCurrent && ds->State() == dsInsert) {
                c->Brush()->Style = bsClear;
                c->TextRect(cell, cell.Left + 2, y + 1, "*");
                c->Brush()->Style = bsSolid;
            } else if (isCurrent) {
                c->Mark(cell.Left + (cell.Width() - 5) / 2, y + (rowHeight - 1 - 9) / 2, "indicator", clBtnText,
                        clBtnFace);
            }
        }
        int x = v.data.Left;
        for (size_t k = (size_t)v.left; k < visible.size() && x < right; ++k) {
            const int i = visible[k];
            TColumn* col = FColumns.Items(i);
            TField* f = col->Field();
            std::string text = f ? f->DisplayText() : "";
            if (isCurrent && FEditing && i == FSelected) text = FEditText;
            bool selected = isCurrent && (i == FSelected || (Options & dgRowSelect));
            c->Brush()->Color = selected ? clHighlight : col->Color;
            c->Font()->SetColor(selected ? clHighlightText : Font()->Color());
            c->TextRect(Rect(x, y, std::min(x + col->Width, right), bottom),
                        AlignedLeft(*c, col->Alignment(), x, col->Width, text), y + 1, text);
            c->Brush()->Color = lines;
            if (Options & dgColLines)
                c->FillRect(Rect(std::min(x + col->Width, right), y, std::min(x + col->Width + 1, right), bottom + 1));
            x += col->Width + 1;
        }
        c->Brush()->Color = lines;
        if (Options & dgRowLines) c->FillRect(Rect(v.data.Left, bottom, std::min(x, right), bottom + 1));
    }
    if (v.vertical)
        DrawScrollBar(*c, Rect(v.data.Right, edge.Top, v.data.Right + kScrollBarSize, v.data.Bottom), true, v.top,
                      v.rows, rows);
    if (v.horizontal) {
        int total = 0, before = 0, page = v.data.Width();
        for (size_t k = 0; k < visible.size(); ++k) {
            const int w = FColumns.Items(visible[k])->Width + 1;
            if ((int)k < v.left) before += w;
            total += w;
        }
        DrawScrollBar(*c, Rect(edge.Left, v.data.Bottom, v.data.Right, v.data.Bottom + kScrollBarSize), false, before,
                      page, total);
    }
    if (v.vertical && v.horizontal) {
        c->Brush()->Color = clBtnFace;
        c->FillRect(Rect(v.data.Right, v.data.Bottom, v.data.Right + kScrollBarSize, v.data.Bottom + kScrollBarSize));
    }
    c->Brush()->Color = Color();
}
