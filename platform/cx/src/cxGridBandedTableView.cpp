/*
** cxGridBandedTableView.cpp: the banded table view: its bands, the order of its shown columns
** and the row of band captions.
*/
#include "cx/cxGridBandedTableView.h"

#include <algorithm>

int TcxGridBand::Index() const {
    const TcxGridBands* bands = FView->Bands();
    for (int i = 0; i < bands->Count(); ++i)
        if (bands->Items(i) == this) return i;
    return -1;
}

TcxGridBand* TcxGridBands::Add() {
    FItems.push_back(std::make_unique<TcxGridBand>(FView));
    return FItems.back().get();
}

TcxGridBandedTableView::TcxGridBandedTableView(TComponent* AOwner, TcxGrid* grid)
    : TcxGridTableView(AOwner, grid), FBands(this) {}

TcxGridBandedTableView::~TcxGridBandedTableView() = default;

TcxGridBand* TcxGridBandedTableView::BandOf(const TcxGridColumn* column) const {
    auto* banded = dynamic_cast<const TcxGridBandedColumn*>(column);
    const int index = banded ? banded->Position()->BandIndex : 0;
    return index >= 0 && index < FBands.Count() ? FBands.Items(index) : nullptr;
}

std::vector<TcxGridColumn*> TcxGridBandedTableView::ShownColumns_() const {
    struct Place {
        int band, col, order;
        TcxGridColumn* column;
    };
    std::vector<Place> places;
    for (int i = 0; i < ColumnCount(); ++i) {
        TcxGridColumn* c = TcxGridTableView::Columns(i);
        const TcxGridBand* band = BandOf(c);
        if (!c->Visible || !band || !band->Visible) continue;
        auto* banded = dynamic_cast<const TcxGridBandedColumn*>(c);
        const int col = banded && banded->Position()->ColIndex >= 0 ? banded->Position()->ColIndex : ColumnCount();
        places.push_back({band->Index(), col, i, c});
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.col != b.col) return a.col < b.col;
        return a.order < b.order;
    });
    std::vector<TcxGridColumn*> shown;
    for (const Place& p : places) shown.push_back(p.column);
    return shown;
}

int TcxGridBandedTableView::BandHeaderHeight_() const { return OptionsView.BandHeaders ? RowHeight() : 0; }

void TcxGridBandedTableView::PaintBandHeaders_(TCanvas& canvas, const TRect& bounds, int top, int bottom) {
    TcxGrid* grid = Control();
    TcxCanvas cx(&canvas);
    canvas.Brush()->Color = clBtnFace;
    if (grid) canvas.Font()->Assign(*grid->Font());
    canvas.Font()->SetColor(clBtnText);
    const std::vector<TcxGridColumn*> shown = ShownColumns_();
    const std::vector<int> widths = ShownWidths();
    // Each band spans its shown columns, which stand side by side.
    int x = bounds.Left;
    for (size_t i = 0; i < shown.size();) {
        const TcxGridBand* band = BandOf(shown[i]);
        int width = 0;
        while (i < shown.size() && BandOf(shown[i]) == band) width += widths[i++];
        cx.DrawText(band->Caption, Rect(x, top, x + width, bottom), band->HeaderAlignmentHorz);
        x += width;
    }
}

TcxGridDBBandedColumn* TcxGridDBBandedTableView::CreateColumn() {
    return new TcxGridDBBandedColumn(Owner() ? Owner() : this, this);
}
