/*
** The grid pack's data-bound table view, as a user and the automation see it: rows and
** captions, hidden columns, the focused row following the data set both ways, footer counts,
** the cell drawing event's colours, check-box cells toggled by click and Space, column widths,
** columns bound at run time, the double click, and painting only the rows that fit.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cx/cxClasses.h"
#include "cx/cxGrid.h"
#include "cx/dxCore.h"
#include "db/DB.h"
#include "vcl/Vcl.h"
#include "ws/Automation.h"

namespace {

// A data set of fixed rows, edited in memory.
class TMemTable : public TDataSet {
public:
    // An integer column becomes a TIntegerField; any other type becomes a 300-character
    // TStringField.
    struct Col {
        std::string name;
        TFieldType type;
    };
    std::vector<Col> cols;
    std::vector<std::vector<Variant>> rows;
    // Counts InternalPost calls, so a test can tell how many edits reached the data set.
    int posts = 0;
    explicit TMemTable(TComponent* owner = nullptr) : TDataSet(owner) {}
    ~TMemTable() override { CloseForDestroy(); }
    // Reports the data set as editable so edits made in the grid, such as check-box toggles, can
    // be posted.
    bool CanModify() const override { return true; }

protected:
    void InternalPost(Record&, bool) override { ++posts; }
    void InternalDelete(Record&) override {}
    // Fields and records are built from cols and rows only at open time, so a test changes rows
    // between Close and Open to reload them.
    void InternalOpen() override {
        for (const Col& c : cols) {
            if (c.type == ftInteger) AddField_(std::make_unique<TIntegerField>(this, c.name));
            else AddField_(std::make_unique<TStringField>(this, c.name, 300));
        }
        for (const auto& r : rows) {
            Record& record = NewRecord_(r);
            FRecords.push_back(&record);
            FAll.push_back(&record);
        }
    }
};

class GridTest : public ::testing::Test {
protected:
    // Each test starts with three rows (SEL, CODIGO, NOME, ATIVO) and a table view bound to them
    // with no columns yet; tests add the columns they need.
    void SetUp() override {
        ws_reset_logs();
        Application->OnException = nullptr;
        table.SetName("Query");
        table.cols = {{"SEL", ftInteger}, {"CODIGO", ftInteger}, {"NOME", ftString}, {"ATIVO", ftInteger}};
        table.rows = {{0, 10, "Real", 1}, {1, 20, "Dólar", 0}, {0, 30, "Euro", 1}};
        table.Open();
        source.SetDataSet(&table);
        form = TComponent::Create<TForm>(nullptr);
        form->SetName("F_Grid");
        form->SetBounds(0, 0, 600, 400);
        grid = new TcxGrid(form);
        grid->SetName("cxGrid1");
        grid->SetParent(form);
        grid->SetBounds(0, 0, 400, 200);
        view = grid->CreateView<TcxGridDBTableView>();
        view->SetName("cxGrid1DBTableView1");
        grid->Levels()->Add()->SetGridView(view);
        view->OptionsView.GroupByBox = false;
        view->DataController()->SetDataSource(&source);
    }
    // The form owns the grid, which holds the view, so deleting it frees them all.
    void TearDown() override {
        delete form;
        ws_process_messages();
    }
    // Columns show in the order they are created by this helper.
    TcxGridDBColumn* Column(const std::string& field, const std::string& caption) {
        TcxGridDBColumn* c = view->CreateColumn();
        c->DataBinding()->SetFieldName(field);
        c->Caption = caption;
        return c;
    }
    // The texts painted in the data rows' area, in order.
    std::vector<std::string> PaintedRowTexts(int rowTop) {
        std::vector<std::string> out;
        for (const ui::PaintOp& op : ui::Painted("F_Grid.cxGrid1"))
            if (op.op == WS_PAINT_TEXT && op.y >= rowTop) out.push_back(op.text);
        return out;
    }
    TMemTable table;
    TDataSource source;
    TForm* form = nullptr;
    TcxGrid* grid = nullptr;
    TcxGridDBTableView* view = nullptr;
};

TEST_F(GridTest, TheViewListsTheRowsOfItsVisibleColumnsAndTellsTheHiddenOnes) {
    Column("CODIGO", "Código");
    Column("NOME", "Nome")->HeaderAlignmentHorz = taCenter;
    // The hidden column still counts in ui::Columns (three) but not in ColCount (two).
    Column("ATIVO", "Ativo")->Visible = false;
    form->Show();
    const std::string g = "F_Grid.cxGrid1";
    EXPECT_EQ(ui::Kind(g), "grid");
    EXPECT_EQ(ui::ClassName(g), "TcxGrid");
    EXPECT_EQ(ui::RowCount(g), 3);
    EXPECT_EQ(ui::ColCount(g), 2);
    EXPECT_EQ(ui::Cell(g, -1, 0), "Código");
    EXPECT_EQ(ui::Cell(g, -1, 1), "Nome");
    // Row 1 is the second record, CODIGO 20 and NOME "Dólar".
    EXPECT_EQ(ui::Cell(g, 1, 0), "20");
    EXPECT_EQ(ui::Cell(g, 1, 1), "Dólar");
    std::vector<ui::Column> all = ui::Columns(g);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].caption, "Ativo");
    EXPECT_FALSE(all[2].visible);
    EXPECT_TRUE(all[0].visible);
    // The hidden column still carries its values for the program.
    EXPECT_EQ(view->ViewData()->Rows(1).DisplayTexts(2), "0");

    // The centred caption sits in the middle of its header cell; numbers are right-aligned.
    TCanvas measure;
    // Measuring with the grid's own font makes the widths match what was painted.
    measure.Font()->Assign(*grid->Font());
    bool centred = false, right = false;
    for (const ui::PaintOp& op : ui::Painted(g)) {
        // Each column here is 64 pixels wide, so "Nome" sits at 64 + (64 - width) / 2; for a
        // 30-pixel caption that is 81. The y < 17 test keeps only the header row.
        if (op.text == "Nome" && op.y < 17) centred = op.x == 64 + (64 - measure.TextWidth("Nome")) / 2;
        // The value "10" ends 2 pixels short of its column's right edge at 64: x = 64 - width - 2.
        if (op.text == "10") right = op.x == 64 - measure.TextWidth("10") - 2;
    }
    EXPECT_TRUE(centred);
    EXPECT_TRUE(right);
}

TEST_F(GridTest, TheFocusedRowFollowsTheDataSetAndMovesIt) {
    Column("CODIGO", "Código");
    Column("NOME", "Nome");
    form->Show();
    const std::string g = "F_Grid.cxGrid1";
    EXPECT_EQ(ui::Row(g), 0);
    // Moving the data set moves the grid's focused row.
    table.Next();
    EXPECT_EQ(ui::Row(g), 1);
    EXPECT_EQ(view->Controller()->FocusedRowIndex(), 1);

    // Clicking row 2 makes the data set's record number 3 (record numbers start at 1) and focuses
    // column 1.
    ui::GridCellClick(g, 2, 1);
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(ui::Col(g), 1);
    // Up arrow from row 2 reaches row 1, the "Dólar" record.
    ui::Key(VK_UP);
    EXPECT_EQ(table.FieldByName("NOME")->AsString(), "Dólar");
    ui::Key(VK_HOME, ssCtrl);
    EXPECT_EQ(table.RecNo(), 1);
    // Setting the focused row from the view moves the data set to row 2's record, CODIGO 30.
    view->Controller()->SetFocusedRowIndex(2);
    EXPECT_EQ(table.FieldByName("CODIGO")->AsInteger(), 30);
    // Reading another row's values leaves the data set where it is.
    EXPECT_EQ(view->DataController()->DisplayTexts(0, 1), "Real");
    EXPECT_EQ(table.RecNo(), 3);
}

TEST_F(GridTest, TheFooterShowsTheCountThroughItsFormat) {
    TcxGridDBColumn* codigo = Column("CODIGO", "Empresa");
    Column("NOME", "Nome");
    view->OptionsView.Footer = true;
    // The count item is tied to the CODIGO column, so its text shows in footer cell 0.
    TcxGridDBTableSummaryItem* count = view->DataController()->Summary()->FooterSummaryItems()->Add();
    count->Kind = skCount;
    count->SetColumn(codigo);
    // The count takes a thousands separator through this format: 1234 becomes "1.234" with the dot
    // as group separator.
    count->Format = "Total:,0";
    // The sum has a field name but no column, so footer cell 1 stays empty while its text, 10 + 20
    // + 30 = 60 as "60,00", is still there to read.
    TcxGridDBTableSummaryItem* sum = view->DataController()->Summary()->FooterSummaryItems()->Add();
    sum->Kind = skSum;
    sum->FieldName = "CODIGO";
    sum->Format = "#,##0.00";
    form->Show();
    const std::string g = "F_Grid.cxGrid1";
    EXPECT_EQ(ui::FooterText(g, 0), "Total:3");
    EXPECT_EQ(ui::FooterText(g, 1), "");
    EXPECT_EQ(view->DataController()->Summary()->FooterSummaryTexts(1), "60,00");

    struct Case {
        int rows;
        std::string text;
    } cases[] = {{0, "Total:0"}, {1, "Total:1"}, {1234, "Total:1.234"}};
    for (const Case& c : cases) {
        // Rows are loaded only on Open, so each case closes, replaces the rows and reopens.
        table.Close();
        table.rows.assign(c.rows, {0, 1, "x", 1});
        table.Open();
        EXPECT_EQ(ui::FooterText(g, 0), c.text) << c.rows << " rows";
    }
    // A row added later is counted.
    table.Append();
    table.FieldByName("CODIGO")->SetAsInteger(5);
    table.Post();
    EXPECT_EQ(ui::FooterText(g, 0), "Total:1.235");
}

TEST_F(GridTest, TheCellDrawingEventSetsTheColoursTheCellIsDrawnIn) {
    Column("NOME", "Nome");
    TcxGridDBColumn* ativo = Column("ATIVO", "");
    ativo->Visible = false;
    std::vector<bool> focusedSeen;
    // Selected rows get white text on a fixed brush colour; other rows show red text when their
    // hidden ATIVO value is not "1", read through the column's index.
    view->OnCustomDrawCell = [&](TcxGridTableView*, TcxCanvas* canvas, TcxGridTableDataCellViewInfo* info, bool&) {
        focusedSeen.push_back(info->GridRecord()->Focused());
        if (info->GridRecord()->Selected()) {
            canvas->Font()->SetColor(clWhite);
            canvas->Brush()->Color = 6956042;
        } else {
            canvas->Font()->SetColor(info->GridRecord()->DisplayTexts(ativo->Index()) != "1" ? clRed : clBlack);
        }
        // Filling the bounds paints the background in the brush colour the handler chose.
        canvas->FillRect(info->Bounds);
    };
    form->Show();
    const std::string g = "F_Grid.cxGrid1";
    // The focused "Dólar" row is also selected, so the selected-row branch colours it even though
    // its ATIVO is 0.
    table.Next();  // "Dólar", inactive, focused
    ui::CellColors focused = ui::CellColorsOf(g, 1, 0);
    EXPECT_EQ(focused.back, 6956042);
    EXPECT_EQ(focused.font, 0xFFFFFF);
    // Row 0, "Real", is not selected and has ATIVO 1: black text, and the brush left at the window
    // colour.
    EXPECT_EQ(ui::CellColorsOf(g, 0, 0).font, 0x000000);
    EXPECT_EQ(ui::CellColorsOf(g, 0, 0).back, ColorToRGB(clWindow));
    table.First();
    // After First, "Dólar" is no longer selected and ATIVO 0 makes its text clRed, 0x0000FF.
    EXPECT_EQ(ui::CellColorsOf(g, 1, 0).font, 0x0000FF) << "inactive rows in red";

    // What is painted uses the same colours.
    focusedSeen.clear();
    int redTexts = 0;
    for (const ui::PaintOp& op : ui::Painted(g))
        if (op.op == WS_PAINT_TEXT && op.text == "Dólar") redTexts += op.color == 0x0000FF;
    EXPECT_EQ(redTexts, 1);
    // One call per painted row, since only NOME is shown; after First only row 0 is focused.
    EXPECT_EQ(focusedSeen, (std::vector<bool>{true, false, false}));
}

TEST_F(GridTest, ACheckBoxCellTogglesOnClickAndSpaceAndPostsTheRow) {
    TcxGridDBColumn* sel = Column("SEL", "");
    auto* props = sel->SetPropertiesClass<TcxCheckBoxProperties>();
    props->ValueChecked = "1";
    props->ValueUnchecked = "0";
    props->DisplayChecked = "1";
    props->DisplayUnchecked = "0";
    TcxGridDBColumn* nome = Column("NOME", "Nome");
    nome->Options.Editing = false;
    form->Show();
    const std::string g = "F_Grid.cxGrid1";
    // CellChecked gives 0 for unchecked, 1 for checked and 2 for grayed; rows 0 and 1 hold SEL 0
    // and 1.
    EXPECT_EQ(ui::CellChecked(g, 0, 0), 0);
    EXPECT_EQ(ui::CellChecked(g, 1, 0), 1);
    EXPECT_EQ(ui::Cell(g, 1, 0), "1");
    EXPECT_THROW(ui::CellChecked(g, 0, 1), std::runtime_error) << "a text cell has no check box";

    // Clicking the unchecked box on row 2 moves to record 3, ticks it and posts at once, leaving
    // the data set in browse state.
    ui::GridCellClick(g, 2, 0);
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(table.FieldByName("SEL")->AsInteger(), 1);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.posts, 1);
    // Space toggles the focused check-box cell back to 0, a second post.
    ui::Key(VK_SPACE);
    EXPECT_EQ(ui::CellChecked(g, 2, 0), 0);
    EXPECT_EQ(table.posts, 2);

    // A read-only column, or a view that does not edit, leaves the value alone.
    ui::GridCellClick(g, 0, 1);
    ui::Key(VK_SPACE);
    EXPECT_EQ(table.posts, 2);
    // With editing off for the whole view, a click on the box leaves row 0 unchecked.
    view->OptionsData.Editing = false;
    ui::GridCellClick(g, 0, 0);
    EXPECT_EQ(ui::CellChecked(g, 0, 0), 0);
    EXPECT_EQ(table.posts, 2);

    // A null or other value shows grayed and ticks on the first toggle.
    view->OptionsData.Editing = true;
    table.Edit();
    // A cleared SEL is NULL, which matches neither "1" nor "0" and shows grayed (2); the next
    // click ticks it.
    table.FieldByName("SEL")->Clear();
    table.Post();
    EXPECT_EQ(ui::CellChecked(g, 0, 0), 2);
    ui::GridCellClick(g, 0, 0);
    EXPECT_EQ(ui::CellChecked(g, 0, 0), 1);
}

TEST_F(GridTest, ColumnsShareTheWidthOrFitTheirContent) {
    TcxGridDBColumn* codigo = Column("CODIGO", "Código");
    TcxGridDBColumn* nome = Column("NOME", "Nome");
    codigo->Width = 100;
    nome->Width = 300;
    view->OptionsView.ColumnAutoWidth = true;
    grid->SetWidth(200);
    // ColumnAutoWidth scales 100 and 300 to the 200-pixel grid: 100 × 200 / 400 = 50 and 300 × 200
    // / 400 = 150.
    EXPECT_EQ(view->ShownWidths(), (std::vector<int>{50, 150}));

    view->OptionsView.ColumnAutoWidth = false;
    table.Edit();
    table.FieldByName("NOME")->SetAsString("Um nome bem mais comprido");
    table.Post();
    view->ApplyBestFit();
    TCanvas measure;
    measure.Font()->Assign(*grid->Font());
    // Best fit makes a column the widest of its texts plus 8 pixels.
    EXPECT_EQ(nome->Width, measure.TextWidth("Um nome bem mais comprido") + 8) << "the longest value";
    // "Código" is wider than the values 10, 20 and 30, and the result never falls below MinWidth.
    EXPECT_EQ(codigo->Width, std::max(codigo->MinWidth, measure.TextWidth("Código") + 8))
        << "the caption is wider than the values";
    EXPECT_EQ(view->ShownWidths(), (std::vector<int>{codigo->Width, nome->Width}));
}

// Columns wider than the grid: the one the right edge crosses is cut there (its text placed as
// in the whole cell), and the ones past it are not drawn.
TEST_F(GridTest, ColumnsAreClippedToTheClientArea) {
    Column("CODIGO", "Código")->Width = 300;
    TcxGridDBColumn* nome = Column("NOME", "Nome");
    nome->Width = 150;
    nome->HeaderAlignmentHorz = taCenter;
    Column("ATIVO", "Ativo")->Width = 100;
    form->Show();
    // Código (300) and Nome (150) together need 450 pixels, so the right edge crosses Nome and
    // Ativo starts past it.
    const int right = grid->ClientWidth();
    ASSERT_LT(right, 450);
    bool nomeTitle = false;
    for (const ui::PaintOp& op : ui::Painted("F_Grid.cxGrid1")) {
        EXPECT_LE(op.right, right) << op.op << " " << op.text;
        EXPECT_NE(op.text, "Ativo");
        if (op.text == "Nome") {
            nomeTitle = true;
            // The x is computed across Nome's whole 150 pixels from 300, not across the part left
            // after clipping.
            EXPECT_EQ(op.x, 300 + (150 - grid->Canvas()->TextWidth("Nome")) / 2) << "centred in the whole cell";
        }
    }
    EXPECT_TRUE(nomeTitle);
}

// Columns that keep their widths (ColumnAutoWidth off, as the view has it) and do not fit: a
// horizontal bar, and the focused column scrolled into sight, the scroll moving no further than
// it must and back when they fit again; the square where both bars meet in the face colour.
TEST_F(GridTest, ColumnsThatDoNotFitScrollToTheFocusedOneWithAHorizontalBar) {
    Column("CODIGO", "Código")->Width = 300;
    Column("NOME", "Nome")->Width = 150;
    Column("ATIVO", "Ativo")->Width = 100;
    EXPECT_FALSE(view->OptionsView.ColumnAutoWidth);
    form->Show();
    grid->SetFocus();
    const std::string path = "F_Grid.cxGrid1";
    // The index of the leftmost shown column, 0 when nothing is scrolled.
    auto left = [&] { return (int)ws_ui_int(ui::Find(path), WS_Q_LEFT_COL, 0, 0, -1); };
    auto painted = [&](int op, const std::string& text) {
        const std::vector<ui::PaintOp> ops = ui::Painted(path);
        return std::any_of(ops.begin(), ops.end(), [&](const ui::PaintOp& o) { return o.op == op && o.text == text; });
    };
    auto textAt = [&](const std::string& text) {
        for (const ui::PaintOp& o : ui::Painted(path))
            if (o.op == WS_PAINT_TEXT && o.text == text) return o;
        return ui::PaintOp{};
    };
    EXPECT_EQ(left(), 0);
    // The "right" and "down" marks are the arrows of the horizontal and vertical scroll bars.
    EXPECT_TRUE(painted(WS_PAINT_MARK, "right")) << "a horizontal bar: 550 pixels of columns in 400";
    EXPECT_FALSE(painted(WS_PAINT_MARK, "down")) << "the three rows fit";
    EXPECT_FALSE(painted(WS_PAINT_TEXT, "Ativo"));

    // End focuses Ativo; scrolling out Código alone is enough, since Nome (150) and Ativo (100)
    // fit in 400.
    ui::Key(VK_END);
    EXPECT_EQ(left(), 1) << "Código scrolled out, no more";
    const ui::PaintOp ativo = textAt("Ativo");
    // Ativo starts after Nome's 150 pixels once Código is scrolled out.
    EXPECT_GT(ativo.x, 150);
    EXPECT_LE(ativo.x + grid->Canvas()->TextWidth("Ativo"), grid->ClientWidth());
    EXPECT_FALSE(painted(WS_PAINT_TEXT, "Código"));
    ui::Key(VK_LEFT);
    EXPECT_EQ(left(), 1) << "Nome shows already";
    ui::Key(VK_HOME);
    EXPECT_EQ(left(), 0);
    EXPECT_TRUE(painted(WS_PAINT_TEXT, "Código"));

    ui::Key(VK_END);
    // At 560 pixels the 550 of columns fit, so the scroll returns to 0 and the bar goes.
    grid->SetWidth(560);
    EXPECT_EQ(left(), 0) << "every column fits";
    EXPECT_FALSE(painted(WS_PAINT_MARK, "right"));
    grid->SetWidth(400);
    view->OptionsView.ColumnAutoWidth = true;
    EXPECT_EQ(left(), 0) << "the columns share the width";
    EXPECT_FALSE(painted(WS_PAINT_MARK, "right"));

    // Rows that do not fit either: both bars, and the square where they meet.
    view->OptionsView.ColumnAutoWidth = false;
    table.Close();
    // Twenty more rows in a grid 100 pixels high do not fit, which brings the vertical bar as
    // well.
    for (int i = 0; i < 20; ++i) table.rows.push_back({0, 100 + i, "N" + std::to_string(i), 1});
    table.Open();
    grid->SetHeight(100);
    bool corner = false;
    // The corner is the kScrollBarSize square at the bottom right of the client area, filled in
    // clBtnFace.
    for (const ui::PaintOp& o : ui::Painted(path))
        if (o.op == WS_PAINT_FILL && o.left == grid->ClientWidth() - kScrollBarSize &&
            o.top == grid->ClientHeight() - kScrollBarSize && o.color == ColorToRGB(clBtnFace))
            corner = true;
    EXPECT_TRUE(painted(WS_PAINT_MARK, "down"));
    EXPECT_TRUE(painted(WS_PAINT_MARK, "right"));
    EXPECT_TRUE(corner);
}

TEST_F(GridTest, ColumnsBoundAtRunTimeShowRowsInDisplayOrderAndDoubleClickReachesTheView) {
    std::vector<std::string> names;
    // One column per field, in field order, with no captions.
    for (int i = 0; i < table.FieldCount(); ++i)
        view->CreateColumn()->DataBinding()->SetFieldName(table.Fields()->Fields(i)->FieldName());
    EXPECT_EQ(view->ColumnCount(), 4);
    // The field-name lookup ignores case: "nome" finds the NOME column, index 2.
    EXPECT_EQ(view->GetColumnByFieldName("nome"), view->Columns(2));
    for (int r = 0; r < view->ViewData()->RowCount(); ++r) names.push_back(view->ViewData()->Rows(r).DisplayTexts(2));
    EXPECT_EQ(names, (std::vector<std::string>{"Real", "Dólar", "Euro"}));
    // With no sorting, row 2 shows record 2.
    EXPECT_EQ(view->ViewData()->Rows(2).RecordIndex(), 2);

    // Rebinding a column to another field shows that field.
    view->Columns(0)->DataBinding()->SetFieldName("NOME");
    form->Show();
    EXPECT_EQ(ui::Cell("F_Grid.cxGrid1", 0, 0), "Real");

    TObject* sender = nullptr;
    view->OnDblClick = [&](TObject* s) { sender = s; };
    // Double-clicking row 1 moves the data set to record 2 before the view's handler runs with the
    // view as sender.
    ui::GridCellDoubleClick("F_Grid.cxGrid1", 1, 0);
    EXPECT_EQ(sender, view);
    EXPECT_EQ(table.RecNo(), 2);
    sender = nullptr;
    // A double click on the grid itself also reaches the view's handler.
    ui::DoubleClick("F_Grid.cxGrid1");
    EXPECT_EQ(sender, view);
}

TEST_F(GridTest, OnlyTheRowsThatFitArePaintedAndTheFocusedRowStaysAmongThem) {
    table.Close();
    table.rows.clear();
    for (int i = 0; i < 1000; ++i) table.rows.push_back({0, i, "N" + std::to_string(i), 1});
    table.Open();
    Column("NOME", "Nome");
    view->OptionsView.Footer = true;
    form->Show();
    // One row's height: text height plus 4 pixels.
    const int rh = grid->Font()->TextHeight() + 4;
    // Twelve row heights hold the header, ten data rows and the footer, so exactly ten rows are
    // painted.
    grid->SetHeight(rh * 12);  // header, ten rows, footer
    std::vector<std::string> texts = PaintedRowTexts(rh);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.front(), "N0");
    EXPECT_EQ(texts.back(), "N9");

    // Focusing the last record scrolls so it is the bottom row: top row 1000 - 10 = 990.
    table.Last();
    texts = PaintedRowTexts(rh);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.front(), "N990");
    EXPECT_EQ(texts.back(), "N999");
    EXPECT_EQ(view->Controller()->TopRowIndex(), 990);
    // Page Up from the last record, index 999, moves ten rows to index 989, record number 990.
    ui::Key(VK_PRIOR);
    EXPECT_EQ(table.RecNo(), 990);
}

TEST_F(GridTest, TheGroupByBoxShowsOnlyWhenAsked) {
    // The resource string is read between dxInitialize and its paired dxFinalize at the end.
    dxInitialize();
    Column("NOME", "Nome");
    form->Show();
    const std::string caption = cxGetResourceString("cxSGridGroupByBoxCaption");
    ASSERT_FALSE(caption.empty());
    auto shown = [&] {
        std::vector<std::string> t = ui::PaintedTexts("F_Grid.cxGrid1");
        return std::find(t.begin(), t.end(), caption) != t.end();
    };
    EXPECT_FALSE(shown());
    view->OptionsView.GroupByBox = true;
    EXPECT_TRUE(shown());
    dxFinalize();
}

}  // namespace

namespace {

TEST_F(GridTest, AColumnHasTextPropertiesUntilAnotherClassIsSetAndAlignsItsValuesByThemOrByTheField) {
    TcxGridDBColumn* codigo = Column("CODIGO", "Código");
    TcxGridDBColumn* nome = Column("NOME", "Nome");
    TcxGridDBColumn* ativo = Column("ATIVO", "Ativo");
    // With no properties chosen, alignment follows the field: right for the integer CODIGO, left
    // for the string NOME.
    EXPECT_EQ(codigo->ValueAlignment(), taRightJustify);  // a number field, no properties asked for
    EXPECT_EQ(nome->ValueAlignment(), taLeftJustify);
    ASSERT_NE(nome->Properties(), nullptr);
    EXPECT_EQ(nome->Properties()->ClassName(), "TcxTextEditProperties");
    // The text properties are made once and the same object is returned each time.
    EXPECT_EQ(nome->Properties(), nome->Properties());  // the same properties each time
    EXPECT_EQ(nome->CheckBoxProperties(), nullptr);
    // An alignment set on the properties takes over from the field's.
    nome->Properties()->Alignment.SetHorz(taCenter);
    EXPECT_EQ(nome->ValueAlignment(), taCenter);
    // Setting the check-box class replaces the text properties, and check-box cells centre their
    // values.
    TcxCheckBoxProperties* check = ativo->SetPropertiesClass<TcxCheckBoxProperties>();
    EXPECT_EQ(ativo->Properties(), check);
    EXPECT_EQ(ativo->CheckBoxProperties(), check);
    EXPECT_EQ(ativo->ValueAlignment(), taCenter);
    EXPECT_EQ(codigo->CheckBoxProperties(), nullptr);
    EXPECT_EQ(codigo->DataBinding()->Field(), table.FindField("CODIGO"));
}

TEST_F(GridTest, FreeingAColumnOrTheViewLeavesTheGridWhole) {
    TcxGridDBColumn* codigo = Column("CODIGO", "Código");
    Column("NOME", "Nome");
    TcxGridDBTableSummaryItem* count = view->DataController()->Summary()->FooterSummaryItems()->Add();
    count->Kind = skCount;
    count->SetColumn(codigo);
    view->OptionsView.Footer = true;
    form->Show();
    // Deleting a column clears the summary item's link to it and leaves the view one column, NOME.
    delete codigo;
    EXPECT_EQ(count->Column(), nullptr);
    EXPECT_EQ(ui::ColCount("F_Grid.cxGrid1"), 1);
    EXPECT_EQ(ui::Cell("F_Grid.cxGrid1", 0, 0), "Real");
    // Deleting the view clears the grid's active view, so nothing is painted, and removes it from
    // the form's components under the name given in SetUp.
    delete view;
    EXPECT_EQ(grid->ActiveView(), nullptr);
    EXPECT_EQ(ui::PaintedTexts("F_Grid.cxGrid1").size(), 0u);
    EXPECT_EQ(form->FindComponent("cxGrid1DBTableView1"), nullptr);
}

}  // namespace
