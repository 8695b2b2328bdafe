/*
** The grid pack's banded table view: which columns it shows and in what order (band by band,
** then by place in the band), hidden columns and hidden bands, and the band captions painted
** above the column headers.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cx/cxGridBandedTableView.h"
#include "db/DB.h"
#include "vcl/Vcl.h"
#include "ws/Automation.h"

namespace {

class TRows : public TDataSet {
public:
    explicit TRows(TComponent* owner = nullptr) : TDataSet(owner) {}
    // The data set is closed here, in the derived destructor, while this class's overrides can
    // still be reached; a base destructor would no longer dispatch to them.
    ~TRows() override { CloseForDestroy(); }

protected:
    void InternalPost(Record&, bool) override {}
    void InternalDelete(Record&) override {}
    // Each row's values line up with the four fields by position, so record 2 is CODIGO 2, NOME
    // "Dólar", CIFRA "US$", ISO "USD".
    void InternalOpen() override {
        AddField_(std::make_unique<TIntegerField>(this, "CODIGO"));
        AddField_(std::make_unique<TStringField>(this, "NOME", 30));
        AddField_(std::make_unique<TStringField>(this, "CIFRA", 5));
        AddField_(std::make_unique<TStringField>(this, "ISO", 3));
        for (const std::vector<Variant>& r :
             std::vector<std::vector<Variant>>{{1, "Real", "R$", "BRL"}, {2, "Dólar", "US$", "USD"}}) {
            Record& record = NewRecord_(r);
            FRecords.push_back(&record);
            FAll.push_back(&record);
        }
    }
};

TEST(BandedTableViewTest, ColumnsShowBandByBandAndAHiddenBandHidesItsColumns) {
    ws_reset_logs();
    TRows rows;
    rows.Open();
    TDataSource source;
    source.SetDataSet(&rows);
    TForm* form = TComponent::Create<TForm>(nullptr);
    form->SetName("F_Bandas");
    form->SetBounds(0, 0, 600, 300);
    auto* grid = new TcxGrid(form);
    grid->SetName("cxGrid1");
    grid->SetParent(form);
    grid->SetBounds(0, 0, 500, 200);
    auto* view = grid->CreateView<TcxGridDBBandedTableView>();
    grid->Levels()->Add()->SetGridView(view);
    view->OptionsView.GroupByBox = false;
    view->DataController()->SetDataSource(&source);
    view->Bands()->Add()->Caption = "Moeda";
    view->Bands()->Add()->Caption = "Símbolos";
    // Binds a column to a field, captions it with the field name and places it by band index and
    // place in the band.
    auto column = [&](const char* field, int band, int col) {
        TcxGridDBBandedColumn* c = view->CreateColumn();
        c->DataBinding()->SetFieldName(field);
        c->Caption = field;
        c->Position()->BandIndex = band;
        c->Position()->ColIndex = col;
        return c;
    };
    // Columns are created as ISO, NOME, CIFRA, CODIGO, yet the expected order is CODIGO, NOME,
    // CIFRA, ISO (band 0 places 0 and 1, then band 1 places 0 and 1), so only the positions can
    // produce it.
    column("ISO", 1, 1);
    column("NOME", 0, 1);
    TcxGridDBBandedColumn* cifra = column("CIFRA", 1, 0);
    column("CODIGO", 0, 0);
    form->Show();

    const std::string g = "F_Bandas.cxGrid1";
    auto captions = [&] {
        std::vector<std::string> out;
        // Row -1 reads the header caption of each shown column.
        for (int c = 0; c < ui::ColCount(g); ++c) out.push_back(ui::Cell(g, -1, c));
        return out;
    };
    EXPECT_EQ(captions(), (std::vector<std::string>{"CODIGO", "NOME", "CIFRA", "ISO"}));
    EXPECT_EQ(ui::Cell(g, 1, 1), "Dólar");
    EXPECT_EQ(ui::Cell(g, 1, 3), "USD");
    // The band captions take the row above the headers.
    int moeda = -1, simbolos = -1, header = -1;
    // The CODIGO values are 1 and 2, so the text "CODIGO" can only be the header; the first one
    // found gives the header row's y.
    for (const ui::PaintOp& op : ui::Painted(g)) {
        if (op.text == "Moeda") moeda = op.y;
        if (op.text == "Símbolos") simbolos = op.y;
        if (op.text == "CODIGO" && header < 0) header = op.y;
    }
    EXPECT_GE(moeda, 0);
    EXPECT_EQ(moeda, simbolos);
    EXPECT_LT(moeda, header);

    cifra->Visible = false;
    EXPECT_EQ(captions(), (std::vector<std::string>{"CODIGO", "NOME", "ISO"}));
    EXPECT_EQ(cifra->VisibleIndex(), -1);
    // Hiding band 0 drops CODIGO and NOME; CIFRA is still hidden, which leaves ISO alone.
    view->Bands()->Items(0)->Visible = false;
    EXPECT_EQ(captions(), (std::vector<std::string>{"ISO"}));
    EXPECT_EQ(view->VisibleColumns(0)->Caption, "ISO");
    // Every column is still there for the program, the hidden ones marked.
    std::vector<ui::Column> all = ui::Columns(g);
    // The list keeps creation order (ISO, NOME, CIFRA, CODIGO), not shown order, which is why
    // index 1 is NOME and index 0 is ISO.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_FALSE(all[1].visible);  // NOME, in the hidden band
    EXPECT_TRUE(all[0].visible);   // ISO
    // The grid has the form as its owner and goes with it; pending messages run before the test
    // ends.
    delete form;
    ws_process_messages();
}

}  // namespace
