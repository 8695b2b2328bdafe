/*
** cx/cxGrid.h: the grid pack's grid control with its data-bound table view.
**
** A TcxGrid is a windowed control that shows the view of its first level. Views, levels and
** columns are components owned by the grid's owner (the window), so a window finds them by
** name; the grid frees the views it made and a view frees its columns.
**
**   TcxGrid* grid = new TcxGrid(form);  grid->SetParent(form);
**   auto* view = grid->CreateView<TcxGridDBTableView>();
**   grid->Levels()->Add()->SetGridView(view);
**   view->DataController()->SetDataSource(ds);
**   TcxGridDBColumn* c = view->CreateColumn();  c->DataBinding()->SetFieldName("DATA");
**
** The table view's data controller follows a data source: its records are the data set's rows
** in the data set's order, and its focused record is the data set's current row (moving one
** moves the other). The view shows one row per record in the same order (no sorting, grouping
** or filtering here, so row index and record index are the same number). Reading another
** row's values never moves the data set. The grid paints only the rows that fit its height,
** from its top row, and keeps the focused row among them. Columns keep their widths (unless
** OptionsView.ColumnAutoWidth shares the grid's width among them); those that do not fit beside
** the others are reached with a horizontal scroll bar, the focused column kept in sight, as the
** data-aware grid scrolls (vcl/GridScroll.h).
**
** The user moves the focused row with Up, Down, PgUp, PgDn, Ctrl+Home and Ctrl+End, the focused
** column with Left, Right, Home and End, and clicks cells; a click on a check-box cell, or
** Space on a focused one, toggles its value and posts the row (when the view, the column and
** the field allow editing). A double click raises the view's OnDblClick. Text cells are not
** edited in place.
**
** Every cell is drawn in the grid's colours (the focused row highlighted), then the view's
** OnCustomDrawCell may change the canvas's brush and font and draw; unless it sets ADone the
** grid then writes the cell's display text in the canvas's colours.
**
** The automation reads the grid as it reads a data-aware grid: rows, visible columns, cells
** (display texts; row -1: the captions), focused row and column, and besides the footer
** texts, a cell's colours and check state, and every column with its visibility.
*/
#ifndef TAVRO_CX_CXGRID_H
#define TAVRO_CX_CXGRID_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cx/cxEdit.h"
#include "db/DB.h"
#include "vcl/Controls.h"

class TcxGrid;
class TcxCustomGridView;
class TcxGridTableView;
class TcxGridDBTableView;
class TcxGridColumn;
class TcxGridDBColumn;
class TcxGridDBDataController;

// ---- canvas and cell view info ---------------------------------------------------------------

// The canvas that the cell drawing event gets: the grid's canvas, or, while the automation
// only asks which colours a cell has, one without a surface on which drawing does nothing.
class TcxCanvas {
public:
    explicit TcxCanvas(TCanvas* canvas) : FCanvas(canvas) {}
    TCanvas* Canvas() const { return FCanvas; }
    TBrush* Brush() const { return FCanvas->Brush(); }
    TFont* Font() const { return FCanvas->Font(); }
    bool CanDraw() const { return FCanvas->Handle() != 0; }
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void TextOut(int x, int y, const std::string& text);
    // The text aligned in rect, filled with the brush first.
    void DrawText(const std::string& text, const TRect& rect, TAlignment alignment);

private:
    TCanvas* FCanvas;
};

// One row of the view: a record of the data controller shown at a place (Index) of the view.
// A small value; it reads the values of its record without moving the data set.
class TcxGridDataRow {
public:
    TcxGridDataRow(const TcxGridTableView* view, int index) : FView(view), FIndex(index) {}
    int Index() const { return FIndex; }
    int RecordIndex() const { return FIndex; }
    bool Focused() const;
    bool Selected() const { return Focused(); }
    // The value and the display text of the column of that index (TcxGridColumn::Index).
    Variant Values(int itemIndex) const;
    std::string DisplayTexts(int itemIndex) const;

private:
    const TcxGridTableView* FView;
    int FIndex;
};

class TcxGridTableDataCellViewInfo {
public:
    TcxGridTableDataCellViewInfo(TcxGridDataRow row, TcxGridColumn* item, TRect bounds)
        : Bounds(bounds), FRow(row), FItem(item) {}
    const TcxGridDataRow* GridRecord() const { return &FRow; }
    TcxGridColumn* Item() const { return FItem; }
    bool Selected() const { return FRow.Selected(); }
    bool Focused() const;  // the focused cell: focused row and column
    Variant Value() const;
    std::string Text() const;  // the display text
    TRect Bounds;

private:
    TcxGridDataRow FRow;
    TcxGridColumn* FItem;
};

using TcxGridTableDataCellCustomDrawEvent = std::function<void(TcxGridTableView* Sender, TcxCanvas* ACanvas,
                                                               TcxGridTableDataCellViewInfo* AViewInfo, bool& ADone)>;

// ---- columns -----------------------------------------------------------------------------------

struct TcxGridColumnOptions {
    bool Editing = true;   // the user may change its values (check boxes)
    bool Focusing = true;  // the focused column may be this one
};

class TcxGridItemDBDataBinding {
public:
    explicit TcxGridItemDBDataBinding(TcxGridColumn* column) : FColumn(column) {}
    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(const std::string& name);
    // The field of that name in the open data set (any case), or nullptr.
    TField* Field() const;

private:
    TcxGridColumn* FColumn;
    std::string FFieldName;
};

class TcxGridColumn : public TComponent {
public:
    VCL_CLASS(TcxGridColumn, TComponent)
    ~TcxGridColumn() override;

    TcxGridTableView* GridView() const { return FView; }
    int Index() const;         // among all the view's columns, hidden ones included
    int VisibleIndex() const;  // among the visible ones; -1 when hidden

    std::string Caption;
    TAlignment HeaderAlignmentHorz = taLeftJustify;
    int Width = 64;  // as set; with ColumnAutoWidth the columns share the width shown
    int MinWidth = 20;
    bool Visible = true;
    TcxGridColumnOptions Options;

    // Text properties unless another class is set (made when first asked for).
    TcxCustomEditProperties* Properties() const {
        if (!FProperties) FProperties = std::make_unique<TcxTextEditProperties>();
        return FProperties.get();
    }
    template <class P>
    P* SetPropertiesClass() {
        auto p = std::make_unique<P>();
        P* raw = p.get();
        FProperties = std::move(p);
        return raw;
    }
    // The check-box properties, or nullptr when the column is not a check box.
    TcxCheckBoxProperties* CheckBoxProperties() const;

    TcxGridItemDBDataBinding* DataBinding() const { return &FBinding; }
    // How the values are aligned: the properties' alignment, else right for number fields.
    TAlignment ValueAlignment() const;
    // Width that shows the caption and the display text of every record.
    void ApplyBestFit();

    // ---- for the view ----
    TcxGridColumn(TComponent* AOwner, TcxGridTableView* view);
    void ViewGone_() { FView = nullptr; }

private:
    TcxGridTableView* FView;
    mutable std::unique_ptr<TcxCustomEditProperties> FProperties;  // null: default text properties
    mutable TcxGridItemDBDataBinding FBinding{this};
};

class TcxGridDBColumn : public TcxGridColumn {
public:
    VCL_CLASS(TcxGridDBColumn, TcxGridColumn)
    using TcxGridColumn::TcxGridColumn;
};

// ---- summaries ----------------------------------------------------------------------------------

enum TcxSummaryKind { skNone, skSum, skMin, skMax, skCount, skAverage };

class TcxGridDBTableSummaryItem {
public:
    TcxSummaryKind Kind = skNone;
    // The text shown: the value through FormatFloat with this format ("Total:,0"); empty: the
    // value's plain text.
    std::string Format;
    // The column the item is shown under and whose field it sums.
    TcxGridColumn* Column() const { return FColumn; }
    void SetColumn(TcxGridColumn* column) { FColumn = column; }
    // A field to sum other than the column's (empty: the column's).
    std::string FieldName;

    // ---- for the summary ----
    void ColumnGone_(TcxGridColumn* column) {
        if (FColumn == column) FColumn = nullptr;
    }

private:
    TcxGridColumn* FColumn = nullptr;
};

class TcxDataSummaryItems {
public:
    TcxGridDBTableSummaryItem* Add();
    int Count() const { return (int)FItems.size(); }
    TcxGridDBTableSummaryItem* Items(int index) const { return FItems.at(index).get(); }
    void Clear() { FItems.clear(); }

    // ---- for the summary ----
    void ColumnGone_(TcxGridColumn* column);

private:
    std::vector<std::unique_ptr<TcxGridDBTableSummaryItem>> FItems;
};

class TcxDataSummary {
public:
    explicit TcxDataSummary(TcxGridDBDataController* controller) : FController(controller) {}
    TcxDataSummaryItems* FooterSummaryItems() { return &FFooter; }
    // The value of footer item `index` over every record (Null for no value: a sum of no
    // records, an item without field) and its text.
    Variant FooterSummaryValues(int index) const;
    std::string FooterSummaryTexts(int index) const;
    // The text of the first footer item under that column ("" when none).
    std::string FooterText(const TcxGridColumn* column) const;

    // ---- for the data controller: the values are computed again after a data change ----
    void Invalidate_() { FValid = false; }

private:
    void Compute() const;
    TcxGridDBDataController* FController;
    TcxDataSummaryItems FFooter;
    mutable bool FValid = false;
    mutable std::vector<Variant> FValues;
};

// ---- data controller ----------------------------------------------------------------------------

class TcxGridDBDataController {
public:
    explicit TcxGridDBDataController(TcxGridTableView* view);
    ~TcxGridDBDataController();
    TcxGridDBDataController(const TcxGridDBDataController&) = delete;
    TcxGridDBDataController& operator=(const TcxGridDBDataController&) = delete;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    // The data set when it is open, else nullptr.
    TDataSet* DataSet() const;

    int RecordCount() const;
    // The data set's current row, -1 when it has none.
    int FocusedRecordIndex() const;
    // Moves the data set to that row (clamped).
    void SetFocusedRecordIndex(int index);
    // The value and display text of a record's column (by column index), read without moving.
    Variant Values(int recordIndex, int itemIndex) const;
    std::string DisplayTexts(int recordIndex, int itemIndex) const;
    TcxDataSummary* Summary() { return &FSummary; }
    TcxGridColumn* GetItemByFieldName(const std::string& fieldName) const;

    // ---- for the data link ----
    void DataChanged_();
    void Scrolled_();
    void LayoutChanged_();

private:
    class TLink;
    TcxGridTableView* FView;
    std::unique_ptr<TLink> FLink;
    TcxDataSummary FSummary;
};

// ---- views ----------------------------------------------------------------------------------

class TcxCustomGridView : public TComponent {
public:
    VCL_CLASS(TcxCustomGridView, TComponent)
    ~TcxCustomGridView() override;
    // The grid that shows it.
    TcxGrid* Control() const { return FGrid; }
    TNotifyEvent OnDblClick;

    // ---- for the grid ----
    TcxCustomGridView(TComponent* AOwner, TcxGrid* grid);
    void GridGone_() { FGrid = nullptr; }
    virtual void Paint_(TCanvas& canvas, const TRect& bounds) = 0;
    virtual bool Query_(ws_query& q) = 0;
    virtual bool Action_(ws_action& a) = 0;
    virtual void MouseDown_(int x, int y) = 0;
    virtual bool KeyDown_(WORD key, TShiftState shift) = 0;

protected:
    void Changed();  // repaints the grid

private:
    TcxGrid* FGrid;
};

struct TcxGridTableOptionsView {
    bool GroupByBox = true;  // the band above the headers that groups by a dropped column
    bool Header = true;
    bool Footer = false;
    bool ColumnAutoWidth = false;  // the visible columns share the grid's width
    bool BandHeaders = true;       // banded views: the band captions above the headers
    bool Indicator = false;        // a column left of the cells marking the focused row
};

struct TcxGridTableOptionsData {
    bool Editing = true;
};

// The view's rows in display order.
class TcxGridViewData {
public:
    explicit TcxGridViewData(const TcxGridTableView* view) : FView(view) {}
    int RowCount() const;
    TcxGridDataRow Rows(int index) const { return TcxGridDataRow(FView, index); }

private:
    const TcxGridTableView* FView;
};

class TcxGridTableController {
public:
    explicit TcxGridTableController(TcxGridTableView* view) : FView(view) {}
    int FocusedRowIndex() const;
    void SetFocusedRowIndex(int index);
    int FocusedRecordIndex() const { return FocusedRowIndex(); }
    TcxGridColumn* FocusedColumn() const;
    void SetFocusedColumn(TcxGridColumn* column);
    int TopRowIndex() const;

private:
    TcxGridTableView* FView;
};

class TcxGridTableView : public TcxCustomGridView {
public:
    VCL_CLASS(TcxGridTableView, TcxCustomGridView)
    ~TcxGridTableView() override;

    TcxGridDBDataController* DataController() const { return FDataController.get(); }
    TcxGridViewData* ViewData() { return &FViewData; }
    TcxGridTableController* Controller() { return &FController; }

    int ColumnCount() const { return (int)FColumns.size(); }
    TcxGridColumn* Columns(int index) const { return FColumns.at(index); }
    int VisibleColumnCount() const;
    TcxGridColumn* VisibleColumns(int index) const;
    TcxGridColumn* GetColumnByFieldName(const std::string& fieldName) const;
    // Sizes every column to its content.
    void ApplyBestFit();

    TcxGridTableOptionsView OptionsView;
    TcxGridTableOptionsData OptionsData;
    TcxGridTableDataCellCustomDrawEvent OnCustomDrawCell;

    // The width each visible column is shown with, in order (ColumnAutoWidth applied).
    std::vector<int> ShownWidths() const;
    // The visible columns in the order they are shown: the visible ones in column order
    // (banded views: band by band).
    virtual std::vector<TcxGridColumn*> ShownColumns_() const;

    // ---- for columns, rows, the controller and the data controller ----
    TcxGridTableView(TComponent* AOwner, TcxGrid* grid);
    void AddColumn_(TcxGridColumn* column);
    void RemoveColumn_(TcxGridColumn* column);
    int FocusedColumnIndex_() const { return FFocusedColumn; }
    void SetFocusedColumnIndex_(int index);
    int TopRow_() const { return FTopRow; }
    // The first shown column scrolled to (visible ones from 0), so that the focused one shows.
    int LeftColumn_() const;
    void DataChanged_();
    void Scrolled_();

    void Paint_(TCanvas& canvas, const TRect& bounds) override;
    bool Query_(ws_query& q) override;
    bool Action_(ws_action& a) override;
    void MouseDown_(int x, int y) override;
    bool KeyDown_(WORD key, TShiftState shift) override;

protected:
    // A row of band captions above the headers (banded views): its height and its drawing.
    virtual int BandHeaderHeight_() const { return 0; }
    virtual void PaintBandHeaders_(TCanvas&, const TRect&, int, int) {}
    int RowHeight() const;

private:
    struct Layout;
    // With `columns` false the columns' widths are not asked (no horizontal bar is reckoned).
    Layout MakeLayout(bool columns = true) const;
    int PageRows() const;  // rows that fit below the headers and above the footer
    void KeepFocusedShown();
    // The colours and drawing of one cell: the grid's defaults, then the event.
    void DrawCell(TCanvas& canvas, int row, TcxGridColumn* column, const TRect& bounds);
    bool CanToggle(TcxGridColumn* column) const;
    void Toggle(int row, TcxGridColumn* column);
    void FocusCell(int row, int visibleColumn);

    std::unique_ptr<TcxGridDBDataController> FDataController;
    TcxGridViewData FViewData;
    TcxGridTableController FController;
    std::vector<TcxGridColumn*> FColumns;
    int FFocusedColumn = 0;  // index into FColumns
    int FTopRow = 0;
    mutable int FLeftColumn = 0;
};

class TcxGridDBTableView : public TcxGridTableView {
public:
    VCL_CLASS(TcxGridDBTableView, TcxGridTableView)
    TcxGridDBTableView(TComponent* AOwner, TcxGrid* grid) : TcxGridTableView(AOwner, grid) {}
    // A new column at the end, owned by the view's owner.
    TcxGridDBColumn* CreateColumn();
    TcxGridDBColumn* Columns(int index) const {
        return static_cast<TcxGridDBColumn*>(TcxGridTableView::Columns(index));
    }
};

// ---- grid and levels ------------------------------------------------------------------------

class TcxGridLevel : public TComponent {
public:
    VCL_CLASS(TcxGridLevel, TComponent)
    TcxGridLevel(TComponent* AOwner, TcxGrid* grid) : TComponent(AOwner), FGrid(grid) {}
    ~TcxGridLevel() override;
    TcxCustomGridView* GridView() const { return FView; }
    void SetGridView(TcxCustomGridView* view);
    std::string Caption;

    // ---- for the grid ----
    void GridGone_() { FGrid = nullptr; }
    void ViewGone_(TcxCustomGridView* view) {
        if (FView == view) FView = nullptr;
    }

private:
    TcxGrid* FGrid;
    TcxCustomGridView* FView = nullptr;
};

class TcxGridLevels {
public:
    explicit TcxGridLevels(TcxGrid* grid) : FGrid(grid) {}
    TcxGridLevel* Add();
    int Count() const { return (int)FItems.size(); }
    TcxGridLevel* Items(int index) const { return FItems.at(index); }

private:
    friend class TcxGrid;
    friend class TcxGridLevel;
    TcxGrid* FGrid;
    std::vector<TcxGridLevel*> FItems;
};

class TcxGrid : public TCustomControl {
public:
    VCL_CLASS(TcxGrid, TCustomControl)
    explicit TcxGrid(TComponent* AOwner);
    ~TcxGrid() override;

    TcxGridLevels* Levels() { return &FLevels; }
    // A new view owned by the grid's owner (the grid when it has none).
    template <class V>
    V* CreateView() {
        V* view = new V(Owner() ? Owner() : this, this);
        FViews.push_back(view);
        return view;
    }
    int ViewCount() const { return (int)FViews.size(); }
    TcxCustomGridView* Views(int index) const { return FViews.at(index); }
    // The view shown: the first level's.
    TcxCustomGridView* ActiveView() const;
    TcxCustomGridView* FocusedView() const { return ActiveView(); }

    // ---- for views and levels ----
    void ViewGone_(TcxCustomGridView* view);
    void LevelGone_(TcxGridLevel* level);
    void Changed_() { Repaint(); }
    // A double click: the grid's OnDblClick, then the shown view's.
    void DblClick() override;

protected:
    std::string Kind() const override { return "grid"; }
    bool Query(ws_query& q) override;
    bool Action(ws_action& a) override;
    bool TakesFocusOnClick() const override { return true; }
    int GetDlgCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
    void DefaultKeyDown(WORD& key, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint() override;

private:
    TcxGridLevels FLevels;
    std::vector<TcxCustomGridView*> FViews;
};

#endif  // TAVRO_CX_CXGRID_H
