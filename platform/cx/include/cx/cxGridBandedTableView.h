/*
** cx/cxGridBandedTableView.h: the grid pack's banded table view: a table view whose columns
** stand in bands, each band with a caption above its columns.
**
**   auto* view = grid->CreateView<TcxGridDBBandedTableView>();
**   view->Bands()->Add()->Caption = "Moeda";
**   TcxGridDBBandedColumn* c = view->CreateColumn();  c->Position()->BandIndex = 0;
**
** A column shows when it is visible and stands in a visible band (a band index that names no
** band hides it); the shown columns go band by band, in the bands' order, and within a band
** by their ColIndex (then by creation). A band is as wide as its shown columns. Everything
** else (data controller, rows, cells, input, automation) is the table view's; the band
** captions take one row above the column headers while OptionsView.BandHeaders is on.
*/
#ifndef TAVRO_CX_CXGRIDBANDEDTABLEVIEW_H
#define TAVRO_CX_CXGRIDBANDEDTABLEVIEW_H

#include <memory>
#include <string>
#include <vector>

#include "cx/cxGrid.h"

class TcxGridBandedTableView;

class TcxGridBand {
public:
    explicit TcxGridBand(TcxGridBandedTableView* view) : FView(view) {}
    std::string Caption;
    TAlignment HeaderAlignmentHorz = taCenter;
    bool Visible = true;
    int Index() const;
    TcxGridBandedTableView* GridView() const { return FView; }

private:
    TcxGridBandedTableView* FView;
};

class TcxGridBands {
public:
    explicit TcxGridBands(TcxGridBandedTableView* view) : FView(view) {}
    TcxGridBand* Add();
    int Count() const { return (int)FItems.size(); }
    TcxGridBand* Items(int index) const { return FItems.at(index).get(); }
    TcxGridBand* operator[](int index) const { return Items(index); }

private:
    TcxGridBandedTableView* FView;
    std::vector<std::unique_ptr<TcxGridBand>> FItems;
};

struct TcxGridBandedColumnPosition {
    int BandIndex = 0;  // the band the column stands in
    int ColIndex = -1;  // its place in the band (-1: after the others)
    int RowIndex = 0;
};

class TcxGridBandedColumn : public TcxGridColumn {
public:
    VCL_CLASS(TcxGridBandedColumn, TcxGridColumn)
    using TcxGridColumn::TcxGridColumn;
    TcxGridBandedColumnPosition* Position() { return &FPosition; }
    const TcxGridBandedColumnPosition* Position() const { return &FPosition; }

private:
    TcxGridBandedColumnPosition FPosition;
};

class TcxGridDBBandedColumn : public TcxGridBandedColumn {
public:
    VCL_CLASS(TcxGridDBBandedColumn, TcxGridBandedColumn)
    using TcxGridBandedColumn::TcxGridBandedColumn;
};

class TcxGridBandedTableView : public TcxGridTableView {
public:
    VCL_CLASS(TcxGridBandedTableView, TcxGridTableView)
    TcxGridBandedTableView(TComponent* AOwner, TcxGrid* grid);
    ~TcxGridBandedTableView() override;
    TcxGridBands* Bands() { return &FBands; }
    const TcxGridBands* Bands() const { return &FBands; }
    // The band a column stands in, or nullptr.
    TcxGridBand* BandOf(const TcxGridColumn* column) const;

    std::vector<TcxGridColumn*> ShownColumns_() const override;

protected:
    int BandHeaderHeight_() const override;
    void PaintBandHeaders_(TCanvas& canvas, const TRect& bounds, int top, int bottom) override;

private:
    TcxGridBands FBands;
};

class TcxGridDBBandedTableView : public TcxGridBandedTableView {
public:
    VCL_CLASS(TcxGridDBBandedTableView, TcxGridBandedTableView)
    TcxGridDBBandedTableView(TComponent* AOwner, TcxGrid* grid) : TcxGridBandedTableView(AOwner, grid) {}
    // A new column at the end of band 0, owned by the view's owner.
    TcxGridDBBandedColumn* CreateColumn();
    TcxGridDBBandedColumn* Columns(int index) const {
        return static_cast<TcxGridDBBandedColumn*>(TcxGridTableView::Columns(index));
    }
};

#endif  // TAVRO_CX_CXGRIDBANDEDTABLEVIEW_H
