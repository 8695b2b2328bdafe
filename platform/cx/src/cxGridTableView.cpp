/*
** cxGridTableView.cpp: the table view: its columns, rows and controller, its layout and
** painting, the user's input and the answers to the automation.
**
** Layout, top to bottom: the group-by box (two rows high, when shown), the header row, as many
** whole data rows as fit from the top row on, and the footer row at the bottom (when shown).
** A row is the font's text height plus 4 pixels high. Only the rows that fit are painted.
*/
#include <algorithm>
#include <numeric>

#include "cx/cxClasses.h"
#include "cx/cxGrid.h"
#include "rtl/SysUtils.h"
#include "rtl/Utf8.h"
#include "vcl/GridScroll.h"

/* ---- columns ---- */

void TcxGridItemDBDataBinding::SetFieldName(const std::string& name) {
    FFieldName = name;
    if (TcxGridTableView* view = FColumn->GridView()) view->DataChanged_();
}

TField* TcxGridItemDBDataBinding::Field() const {
    TcxGridTableView* view = FColumn->GridView();
    TDataSet* ds = view ? view->DataController()->DataSet() : nullptr;
    return ds && !FFieldName.empty() ? ds->FindField(FFieldName) : nullptr;
}

TcxGridColumn::TcxGridColumn(TComponent* AOwner, TcxGridTableView* view) : TComponent(AOwner), FView(view) {
    if (FView) FView->AddColumn_(this);
}

TcxGridColumn::~TcxGridColumn() {
    if (FView) FView->RemoveColumn_(this);
}

int TcxGridColumn::Index() const {
    if (!FView) return -1;
    for (int i = 0; i < FView->ColumnCount(); ++i)
        if (FView->Columns(i) == this) return i;
    return -1;
}

int TcxGridColumn::VisibleIndex() const {
    if (!FView || !Visible) return -1;
    const std::vector<TcxGridColumn*> shown = FView->ShownColumns_();
    auto it = std::find(shown.begin(), shown.end(), this);
    return it == shown.end() ? -1 : (int)(it - shown.begin());
}

TcxCheckBoxProperties* TcxGridColumn::CheckBoxProperties() const {
    return dynamic_cast<TcxCheckBoxProperties*>(FProperties.get());
}

TAlignment TcxGridColumn::ValueAlignment() const {
    // Default text properties (none made yet) leave the alignment unassigned.
    if (FProperties && FProperties->Alignment.IsHorzAssigned()) return FProperties->Alignment.Horz();
    TField* f = FBinding.Field();
    return f && dynamic_cast<TNumericField*>(f) ? taRightJustify : taLeftJustify;
}

void TcxGridColumn::ApplyBestFit() {
    if (!FView) return;
    // As wide as the widest of its caption and its values, as they are drawn.
    TCanvas canvas;
    if (FView->Control()) canvas.Font()->Assign(*FView->Control()->Font());
    int widest = canvas.TextWidth(Caption);
    TcxGridDBDataController* dc = FView->DataController();
    TDataSet* ds = dc->DataSet();
    TField* f = FBinding.Field();
    if (ds && f) {
        DisplayRecord shown(*ds, -1);
        for (int r = 0; r < ds->RowCount_(); ++r) {
            shown.Show(r);
            widest = std::max(widest, canvas.TextWidth(Properties()->DisplayText(f->Value(), f->DisplayText())));
        }
    }
    Width = std::max(MinWidth, widest + 8);
}

/* ---- rows and cells ---- */

bool TcxGridDataRow::Focused() const { return FView->DataController()->FocusedRecordIndex() == FIndex; }

Variant TcxGridDataRow::Values(int itemIndex) const { return FView->DataController()->Values(FIndex, itemIndex); }

std::string TcxGridDataRow::DisplayTexts(int itemIndex) const {
    return FView->DataController()->DisplayTexts(FIndex, itemIndex);
}

bool TcxGridTableDataCellViewInfo::Focused() const {
    return FRow.Focused() && FItem->GridView() && FItem->Index() == FItem->GridView()->FocusedColumnIndex_();
}

Variant TcxGridTableDataCellViewInfo::Value() const { return FRow.Values(FItem->Index()); }

std::string TcxGridTableDataCellViewInfo::Text() const { return FRow.DisplayTexts(FItem->Index()); }

int TcxGridViewData::RowCount() const { return FView->DataController()->RecordCount(); }

/* ---- controller ---- */

int TcxGridTableController::FocusedRowIndex() const { return FView->DataController()->FocusedRecordIndex(); }

void TcxGridTableController::SetFocusedRowIndex(int index) { FView->DataController()->SetFocusedRecordIndex(index); }

TcxGridColumn* TcxGridTableController::FocusedColumn() const {
    int i = FView->FocusedColumnIndex_();
    return i >= 0 && i < FView->ColumnCount() ? FView->Columns(i) : nullptr;
}

void TcxGridTableController::SetFocusedColumn(TcxGridColumn* column) {
    if (column && column->GridView() == FView) FView->SetFocusedColumnIndex_(column->Index());
}

int TcxGridTableController::TopRowIndex() const { return FView->TopRow_(); }

/* ---- the view ---- */

TcxGridTableView::TcxGridTableView(TComponent* AOwner, TcxGrid* grid)
    : TcxCustomGridView(AOwner, grid), FDataController(std::make_unique<TcxGridDBDataController>(this)),
      FViewData(this), FController(this) {}

TcxGridTableView::~TcxGridTableView() {
    FDataController.reset();
    std::vector<TcxGridColumn*> columns;
    columns.swap(FColumns);
    for (TcxGridColumn* c : columns) {
        c->ViewGone_();
        delete c;
    }
}

void TcxGridTableView::AddColumn_(TcxGridColumn* column) {
    // A view mostly shows several columns: room for a few at once spares the first regrowths.
    if (FColumns.empty()) FColumns.reserve(8);
    FColumns.push_back(column);
}

void TcxGridTableView::RemoveColumn_(TcxGridColumn* column) {
    auto it = std::find(FColumns.begin(), FColumns.end(), column);
    if (it == FColumns.end()) return;
    int index = (int)(it - FColumns.begin());
    FColumns.erase(it);
    if (FDataController) FDataController->Summary()->FooterSummaryItems()->ColumnGone_(column);
    if (FFocusedColumn > index || FFocusedColumn >= (int)FColumns.size())
        FFocusedColumn = std::max(0, FFocusedColumn - 1);
    Changed();
}

std::vector<TcxGridColumn*> TcxGridTableView::ShownColumns_() const {
    std::vector<TcxGridColumn*> shown;
    for (TcxGridColumn* c : FColumns)
        if (c->Visible) shown.push_back(c);
    return shown;
}

int TcxGridTableView::VisibleColumnCount() const { return (int)ShownColumns_().size(); }

TcxGridColumn* TcxGridTableView::VisibleColumns(int index) const {
    const std::vector<TcxGridColumn*> shown = ShownColumns_();
    return index >= 0 && index < (int)shown.size() ? shown[index] : nullptr;
}

TcxGridColumn* TcxGridTableView::GetColumnByFieldName(const std::string& fieldName) const {
    for (TcxGridColumn* c : FColumns)
        if (SameText(c->DataBinding()->FieldName(), fieldName)) return c;
    return nullptr;
}

void TcxGridTableView::ApplyBestFit() {
    for (TcxGridColumn* c : FColumns) c->ApplyBestFit();
    Changed();
}

struct TcxGridTableView::Layout {
    int left = 0, right = 0;  // the cells' columns: right of the indicator, left of the bar
    int indicator = 0;
    bool vertical = false, horizontal = false;  // the scroll bars shown
    int rowHeight = 0;
    int groupTop = 0, groupBottom = 0;
    int headerTop = 0, headerBottom = 0;
    int dataTop = 0, dataBottom = 0;  // the rows' area; the footer starts at dataBottom
    int footerBottom = 0;
};

std::vector<int> TcxGridTableView::ShownWidths() const {
    std::vector<int> widths;
    for (TcxGridColumn* c : ShownColumns_()) widths.push_back(c->Width);
    TcxGrid* grid = Control();
    if (!OptionsView.ColumnAutoWidth || !grid || widths.empty()) return widths;
    // The columns share the width left of the vertical scroll bar (when the rows need one) in
    // proportion to their widths; the last one takes what rounding leaves.
    const int total = std::accumulate(widths.begin(), widths.end(), 0);
    const Layout l = MakeLayout(false);
    const int avail = l.right - l.left;
    if (total <= 0 || avail <= 0) return widths;
    int used = 0;
    for (size_t i = 0; i + 1 < widths.size(); ++i) {
        widths[i] = (int)((long long)widths[i] * avail / total);
        used += widths[i];
    }
    widths.back() = avail - used;
    return widths;
}

void TcxGridTableView::SetFocusedColumnIndex_(int index) {
    if (index < 0 || index >= (int)FColumns.size() || !FColumns[index]->Options.Focusing) return;
    FFocusedColumn = index;
    Changed();
}

void TcxGridTableView::DataChanged_() {
    int rows = FDataController ? FDataController->RecordCount() : 0;
    if (FTopRow >= rows) FTopRow = std::max(0, rows - 1);
    KeepFocusedShown();
    Changed();
}

void TcxGridTableView::Scrolled_() {
    KeepFocusedShown();
    Changed();
}

int TcxGridTableView::RowHeight() const {
    TcxGrid* grid = Control();
    return (grid ? grid->Font()->TextHeight() : 13) + 4;
}

TcxGridTableView::Layout TcxGridTableView::MakeLayout(bool columns) const {
    Layout l;
    l.rowHeight = RowHeight();
    TcxGrid* grid = Control();
    const int width = grid ? grid->ClientWidth() : 0;
    int height = grid ? grid->ClientHeight() : 0;
    l.indicator = OptionsView.Indicator ? 12 : 0;
    l.left = l.indicator;
    l.right = width;
    const int rows = FDataController ? FDataController->RecordCount() : 0;
    const int fixed = (OptionsView.GroupByBox ? 2 * l.rowHeight : 0) + BandHeaderHeight_() +
                      (OptionsView.Header ? l.rowHeight : 0) + (OptionsView.Footer ? l.rowHeight : 0);
    // The columns keep their widths unless they share the grid's.
    int widths = 0;
    if (columns && !OptionsView.ColumnAutoWidth)
        for (TcxGridColumn* c : ShownColumns_()) widths += c->Width;
    const TGridScrollBars bars = GridScrollBars(width - l.indicator, height - fixed, widths, rows * l.rowHeight);
    l.vertical = bars.vertical;
    l.horizontal = bars.horizontal;
    if (l.vertical) l.right = std::max(l.left, width - kScrollBarSize);
    if (l.horizontal) height = std::max(0, height - kScrollBarSize);
    int y = 0;
    l.groupTop = y;
    if (OptionsView.GroupByBox) y += 2 * l.rowHeight;
    l.groupBottom = y;
    y += BandHeaderHeight_();
    l.headerTop = y;
    if (OptionsView.Header) y += l.rowHeight;
    l.headerBottom = l.dataTop = y;
    l.footerBottom = height;
    l.dataBottom = OptionsView.Footer ? height - l.rowHeight : height;
    if (l.dataBottom < l.dataTop) l.dataBottom = l.dataTop;
    return l;
}

int TcxGridTableView::LeftColumn_() const {
    // The focused column is kept in sight, the scroll moving no further than it must.
    const std::vector<TcxGridColumn*> shown = ShownColumns_();
    const std::vector<int> widths = ShownWidths();
    const Layout l = MakeLayout();
    int focused = -1;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]->Index() == FFocusedColumn) focused = (int)i;
    FLeftColumn = GridFirstColumn(widths, FLeftColumn, focused, l.right - l.left);
    return FLeftColumn;
}

int TcxGridTableView::PageRows() const {
    Layout l = MakeLayout();
    return std::max(1, (l.dataBottom - l.dataTop) / l.rowHeight);
}

void TcxGridTableView::KeepFocusedShown() {
    if (!FDataController) return;
    int focused = FDataController->FocusedRecordIndex();
    if (focused < 0) {
        FTopRow = 0;
        return;
    }
    int page = PageRows();
    if (focused < FTopRow) FTopRow = focused;
    else if (focused >= FTopRow + page) FTopRow = focused - page + 1;
}

void TcxGridTableView::DrawCell(TCanvas& canvas, int row, TcxGridColumn* column, const TRect& bounds) {
    TcxGrid* grid = Control();
    const bool focusedRow = row == FDataController->FocusedRecordIndex();
    canvas.Brush()->Style = bsSolid;
    canvas.Brush()->Color = focusedRow ? clHighlight : (grid ? grid->Color() : clWindow);
    if (grid) canvas.Font()->Assign(*grid->Font());
    canvas.Font()->SetColor(focusedRow ? clHighlightText : (grid ? grid->Font()->Color() : clWindowText));
    TcxCanvas cx(&canvas);
    TcxGridTableDataCellViewInfo info(TcxGridDataRow(this, row), column, bounds);
    bool done = false;
    if (OnCustomDrawCell) OnCustomDrawCell(this, &cx, &info, done);
    if (!done && cx.CanDraw()) cx.DrawText(info.Text(), bounds, column->ValueAlignment());
}

void TcxGridTableView::Paint_(TCanvas& canvas, const TRect& bounds) {
    TcxGrid* grid = Control();
    TcxCanvas cx(&canvas);
    canvas.Brush()->Color = grid ? grid->Color() : clWindow;
    canvas.FillRect(bounds);
    const Layout l = MakeLayout();
    const std::vector<int> widths = ShownWidths();
    const std::vector<TcxGridColumn*> visible = ShownColumns_();
    const int first = LeftColumn_();
    // Columns scrolled out at the left stand left of the cells' area, cut away.
    int scrolled = 0;
    for (int i = 0; i < first; ++i) scrolled += widths[i];
    const int x0 = bounds.Left + l.left - scrolled;
    const TRect cells = Rect(bounds.Left + l.left, bounds.Top, bounds.Left + l.right, bounds.Bottom);
    const TRect savedClip = canvas.ClipRect();
    auto clipToCells = [&](bool on) { canvas.SetClipRect(on ? cells : savedClip); };
    auto restoreFont = [&] {
        if (grid) canvas.Font()->Assign(*grid->Font());
    };
    if (OptionsView.GroupByBox) {
        canvas.Brush()->Color = clBtnShadow;
        restoreFont();
        canvas.Font()->SetColor(clBtnFace);
        cx.DrawText(cxGetResourceString("cxSGridGroupByBoxCaption"),
                    Rect(bounds.Left, l.groupTop, bounds.Right, l.groupBottom), taLeftJustify);
    }
    if (l.headerTop > l.groupBottom) PaintBandHeaders_(canvas, bounds, l.groupBottom, l.headerTop);
    if (OptionsView.Header) {
        int x = x0;
        canvas.Brush()->Color = clBtnFace;
        restoreFont();
        canvas.Font()->SetColor(clBtnText);
        if (l.indicator) canvas.FillRect(Rect(bounds.Left, l.headerTop, bounds.Left + l.indicator, l.headerBottom));
        clipToCells(true);
        for (size_t i = 0; i < visible.size(); ++i) {
            if (x + widths[i] > cells.Left && x < cells.Right)
                cx.DrawText(visible[i]->Caption, Rect(x, l.headerTop, x + widths[i], l.headerBottom),
                            visible[i]->HeaderAlignmentHorz);
            x += widths[i];
        }
        clipToCells(false);
    }
    const int rows = FDataController->RecordCount();
    if (rows == 0) {
        canvas.Brush()->Color = grid ? grid->Color() : clWindow;
        restoreFont();
        canvas.Font()->SetColor(clGrayText);
        cx.DrawText(cxGetResourceString("cxSGridNoDataInfo"),
                    Rect(bounds.Left, l.dataTop, bounds.Right, l.dataTop + l.rowHeight), taCenter);
    }
    int y = l.dataTop;
    const int focusedRow = FDataController->FocusedRecordIndex();
    for (int r = FTopRow; r < rows && y + l.rowHeight <= l.dataBottom; ++r, y += l.rowHeight) {
        int x = x0;
        if (l.indicator) {
            // The indicator column: the focused row's triangle on the button face.
            canvas.Brush()->Color = clBtnFace;
            canvas.FillRect(Rect(bounds.Left, y, bounds.Left + l.indicator, y + l.rowHeight));
            TRect edge = Rect(bounds.Left, y, bounds.Left + l.indicator, y + l.rowHeight);
            Frame3D(canvas, edge, clBtnHighlight, clBtnShadow, 1);
            if (r == focusedRow)
                canvas.Mark(bounds.Left + (l.indicator - 5) / 2, y + (l.rowHeight - 9) / 2, "indicator", clBtnText,
                            clBtnFace);
        }
        clipToCells(true);
        for (size_t i = 0; i < visible.size(); ++i) {
            if (x + widths[i] > cells.Left && x < cells.Right)
                DrawCell(canvas, r, visible[i], Rect(x, y, x + widths[i], y + l.rowHeight));
            x += widths[i];
        }
        clipToCells(false);
    }
    if (l.vertical)
        DrawScrollBar(canvas, Rect(bounds.Left + l.right, l.headerTop, bounds.Right, l.dataBottom), true, FTopRow,
                      std::max(1, (l.dataBottom - l.dataTop) / l.rowHeight), rows);
    if (l.horizontal) {
        const int total = std::accumulate(widths.begin(), widths.end(), 0);
        DrawScrollBar(canvas, Rect(bounds.Left, l.footerBottom, bounds.Left + l.right, l.footerBottom + kScrollBarSize),
                      false, scrolled, l.right - l.left, total);
    }
    if (l.vertical && l.horizontal) {
        // The square where the bars meet, in the face colour.
        canvas.Brush()->Color = clBtnFace;
        canvas.FillRect(Rect(bounds.Left + l.right, l.footerBottom, bounds.Right, l.footerBottom + kScrollBarSize));
    }
    if (OptionsView.Footer) {
        int x = x0;
        canvas.Brush()->Color = clBtnFace;
        restoreFont();
        canvas.Font()->SetColor(clBtnText);
        canvas.FillRect(Rect(bounds.Left, l.dataBottom, bounds.Left + l.right, l.footerBottom));
        clipToCells(true);
        for (size_t i = 0; i < visible.size(); ++i) {
            std::string text = FDataController->Summary()->FooterText(visible[i]);
            if (!text.empty() && x + widths[i] > cells.Left && x < cells.Right)
                cx.DrawText(text, Rect(x, l.dataBottom, x + widths[i], l.footerBottom), visible[i]->ValueAlignment());
            x += widths[i];
        }
        clipToCells(false);
    }
}

bool TcxGridTableView::CanToggle(TcxGridColumn* column) const {
    if (!column || !column->CheckBoxProperties() || !OptionsData.Editing || !column->Options.Editing ||
        column->Properties()->ReadOnly)
        return false;
    TField* f = column->DataBinding()->Field();
    TDataSet* ds = FDataController->DataSet();
    return f && ds && f->CanModify() && ds->CanModify();
}

void TcxGridTableView::Toggle(int row, TcxGridColumn* column) {
    if (!CanToggle(column)) return;
    TDataSet* ds = FDataController->DataSet();
    FDataController->SetFocusedRecordIndex(row);
    if (FDataController->FocusedRecordIndex() != row) return;
    TField* f = column->DataBinding()->Field();
    Variant next = column->CheckBoxProperties()->ToggledValue(f->Value());
    if (ds->State() == dsBrowse) ds->Edit();
    f->SetValue(next);
    ds->Post();
}

void TcxGridTableView::FocusCell(int row, int visibleColumn) {
    FDataController->SetFocusedRecordIndex(row);
    if (TcxGridColumn* c = VisibleColumns(visibleColumn)) SetFocusedColumnIndex_(c->Index());
}

void TcxGridTableView::MouseDown_(int x, int y) {
    const Layout l = MakeLayout();
    if (y < l.dataTop || y >= l.dataBottom) return;
    int row = FTopRow + (y - l.dataTop) / l.rowHeight;
    if (row >= FDataController->RecordCount()) return;
    const std::vector<int> widths = ShownWidths();
    if (x < l.left || x >= l.right) return;
    int left = l.left;
    for (int i = 0; i < LeftColumn_(); ++i) left -= widths[i];
    for (size_t i = 0; i < widths.size(); ++i) {
        if (x >= left && x < left + widths[i]) {
            FocusCell(row, (int)i);
            TcxGridColumn* c = VisibleColumns((int)i);
            if (CanToggle(c)) Toggle(row, c);
            return;
        }
        left += widths[i];
    }
    FDataController->SetFocusedRecordIndex(row);
}

bool TcxGridTableView::KeyDown_(WORD key, TShiftState shift) {
    const int rows = FDataController->RecordCount();
    const int focused = FDataController->FocusedRecordIndex();
    auto moveTo = [&](int row) {
        if (rows > 0) FDataController->SetFocusedRecordIndex(row);
    };
    // The focused column moves among the visible columns that take the focus.
    auto moveColumn = [&](int step, bool toEnd) {
        std::vector<int> focusable;
        for (TcxGridColumn* c : ShownColumns_())
            if (c->Options.Focusing) focusable.push_back(c->Index());
        if (focusable.empty()) return;
        auto it = std::find(focusable.begin(), focusable.end(), FFocusedColumn);
        int at = it == focusable.end() ? 0 : (int)(it - focusable.begin());
        at = toEnd ? (step < 0 ? 0 : (int)focusable.size() - 1) : std::clamp(at + step, 0, (int)focusable.size() - 1);
        SetFocusedColumnIndex_(focusable[at]);
    };
    switch (key) {
        case VK_UP: moveTo(focused - 1); return true;
        case VK_DOWN: moveTo(focused + 1); return true;
        case VK_PRIOR: moveTo(focused - PageRows()); return true;
        case VK_NEXT: moveTo(focused + PageRows()); return true;
        case VK_HOME:
            if (shift & ssCtrl) moveTo(0);
            else moveColumn(-1, true);
            return true;
        case VK_END:
            if (shift & ssCtrl) moveTo(rows - 1);
            else moveColumn(1, true);
            return true;
        case VK_LEFT: moveColumn(-1, false); return true;
        case VK_RIGHT: moveColumn(1, false); return true;
        case VK_SPACE: {
            TcxGridColumn* c = Controller()->FocusedColumn();
            if (focused < 0 || !CanToggle(c) || c->VisibleIndex() < 0) return false;
            Toggle(focused, c);
            return true;
        }
        default: return false;
    }
}

bool TcxGridTableView::Action_(ws_action& a) {
    if (a.what != WS_ACT_GRID_CELL && a.what != WS_ACT_GRID_CELL_DBL) return false;
    TcxGridColumn* c = VisibleColumns(a.index2);
    if (!c || a.index < 0 || a.index >= FDataController->RecordCount()) return false;
    TcxGrid* grid = Control();
    if (grid && !grid->Focused() && grid->CanFocus()) grid->SetFocus();
    if (grid && !grid->Focused()) return true;  // the focus was refused: no click
    FocusCell(a.index, a.index2);
    if (a.what == WS_ACT_GRID_CELL) {
        if (CanToggle(c)) Toggle(a.index, c);
    } else if (grid) {
        grid->DblClick();
    }
    return true;
}

bool TcxGridTableView::Query_(ws_query& q) {
    switch (q.what) {
        case WS_Q_ROW_COUNT: q.value = FDataController->RecordCount(); return true;
        case WS_Q_COL_COUNT: q.value = VisibleColumnCount(); return true;
        case WS_Q_ROW: q.value = FDataController->FocusedRecordIndex(); return true;
        case WS_Q_TOP_INDEX: q.value = FTopRow; return true;
        case WS_Q_LEFT_COL: q.value = LeftColumn_(); return true;
        case WS_Q_COL: {
            TcxGridColumn* c = Controller()->FocusedColumn();
            q.value = c ? c->VisibleIndex() : -1;
            return true;
        }
        case WS_Q_READONLY: q.value = OptionsData.Editing ? 0 : 1; return true;
        case WS_Q_COLUMN_COUNT: q.value = ColumnCount(); return true;
        case WS_Q_COLUMN:
            if (q.index2 < 0 || q.index2 >= ColumnCount()) return false;
            ws_query_set_text(&q, FColumns[q.index2]->Caption.c_str());
            q.value = FColumns[q.index2]->VisibleIndex() >= 0 ? 1 : 0;
            return true;
        case WS_Q_FOOTER: {
            TcxGridColumn* c = VisibleColumns(q.index2);
            if (!c) return false;
            std::string text = OptionsView.Footer ? FDataController->Summary()->FooterText(c) : "";
            ws_query_set_text(&q, text.c_str());
            return true;
        }
        case WS_Q_CELL: {
            TcxGridColumn* c = VisibleColumns(q.index2);
            if (!c) return false;
            if (q.index < 0) {
                ws_query_set_text(&q, c->Caption.c_str());
                return true;
            }
            if (q.index >= FDataController->RecordCount()) return false;
            ws_query_set_text(&q, FDataController->DisplayTexts(q.index, c->Index()).c_str());
            return true;
        }
        case WS_Q_CELL_CHECKED: {
            TcxGridColumn* c = VisibleColumns(q.index2);
            if (!c || !c->CheckBoxProperties() || q.index < 0 || q.index >= FDataController->RecordCount())
                return false;
            q.value = c->CheckBoxProperties()->State(FDataController->Values(q.index, c->Index()));
            return true;
        }
        case WS_Q_CELL_COLORS: {
            TcxGridColumn* c = VisibleColumns(q.index2);
            if (!c || q.index < 0 || q.index >= FDataController->RecordCount()) return false;
            // The cell's drawing run on a canvas without a surface: the colours it ends with.
            TCanvas canvas;
            DrawCell(canvas, q.index, c, TRect{});
            q.value = ColorToRGB(canvas.Brush()->Color);
            q.font_color = ColorToRGB(canvas.Font()->Color());
            return true;
        }
        default: return false;
    }
}

TcxGridDBColumn* TcxGridDBTableView::CreateColumn() { return new TcxGridDBColumn(Owner() ? Owner() : this, this); }
