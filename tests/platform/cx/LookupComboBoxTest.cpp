/*
** The grid pack's data-aware lookup box, as a user and the automation see it: the shown text
** of the key held (numbers by value), the list's items, choosing from the list, the arrow keys,
** typing the first letters of a text (started again, or refused with a beep), and a field that
** may not be changed; and the data-aware radio group beside it, chosen by the automation, a
** click on an item and the arrow keys.
*/
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cx/cxDBLookupComboBox.h"
#include "cx/cxDBRadioGroup.h"
#include "db/DB.h"
#include "vcl/Vcl.h"
#include "ws/Automation.h"

namespace {

// A data set of fixed rows, edited in memory.
class TMemTable : public TDataSet {
public:
    struct Col {
        std::string name;
        TFieldType type;
    };
    std::vector<Col> cols;
    std::vector<std::vector<Variant>> rows;
    explicit TMemTable(TComponent* owner = nullptr) : TDataSet(owner) {}
    ~TMemTable() override { CloseForDestroy(); }
    bool CanModify() const override { return true; }

protected:
    void InternalPost(Record&, bool) override {}
    void InternalDelete(Record&) override {}
    void InternalOpen() override {
        for (const Col& c : cols) {
            if (c.type == ftInteger) AddField_(std::make_unique<TIntegerField>(this, c.name));
            else if (c.type == ftFloat) AddField_(std::make_unique<TFloatField>(this, c.name));
            else AddField_(std::make_unique<TStringField>(this, c.name, 30));
        }
        for (const auto& r : rows) {
            Record& record = NewRecord_(r);
            FRecords.push_back(&record);
            FAll.push_back(&record);
        }
    }
};

const char* const kBox = "F_Lookup.cxLookup";

class LookupComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws_reset_logs();
        Application->OnException = nullptr;
        dias.cols = {{"CODIGO", ftInteger}, {"DESCRICAO", ftString}};
        dias.rows = {{-1, "D-1"}, {0, "D+0"}, {1, "D+1"}, {2, "Dois"}};
        dias.Open();
        listSource.SetDataSet(&dias);
        conta.cols = {{"DIAS", ftFloat}};
        conta.rows = {{1.0}};
        conta.Open();
        source.SetDataSet(&conta);
        form = TComponent::Create<TForm>(nullptr);
        form->SetName("F_Lookup");
        box = new TcxDBLookupComboBox(form);
        box->SetName("cxLookup");
        box->SetParent(form);
        box->DataBinding()->SetDataSource(&source);
        box->DataBinding()->SetDataField("DIAS");
        box->Properties()->KeyFieldNames = "CODIGO";
        box->Properties()->ListColumns.Add()->FieldName = "DESCRICAO";
        box->Properties()->ListOptions.ShowHeader = false;
        box->Properties()->SetListSource(&listSource);
        box->Properties()->OnChange = [this](TObject*) { ++changes; };
        form->Show();
    }
    void TearDown() override {
        delete form;
        ws_process_messages();
    }
    double Dias() const { return conta.FieldByName("DIAS")->AsFloat(); }
    TMemTable dias, conta;
    TDataSource listSource, source;
    TForm* form = nullptr;
    TcxDBLookupComboBox* box = nullptr;
    int changes = 0;
};

}  // namespace

TEST_F(LookupComboBoxTest, ItShowsTheListTextOfTheKeyHeldAndListsTheShownColumn) {
    EXPECT_EQ(ui::Kind(kBox), "combobox");
    EXPECT_EQ(ui::Text(kBox), "D+1") << "the float 1.0 finds the integer key 1";
    EXPECT_EQ(ui::Items(kBox), (std::vector<std::string>{"D-1", "D+0", "D+1", "Dois"}));
    EXPECT_EQ(ui::ItemIndex(kBox), 2);
    conta.Edit();
    conta.FieldByName("DIAS")->SetAsFloat(7);
    EXPECT_EQ(ui::Text(kBox), "");
    EXPECT_EQ(ui::ItemIndex(kBox), -1);
    conta.Cancel();
}

TEST_F(LookupComboBoxTest, ChoosingArrowsAndTypingWriteTheKeyIntoTheField) {
    ui::Choose(kBox, 0);
    EXPECT_EQ(ui::FocusPath(), kBox);
    EXPECT_EQ(conta.State(), dsEdit);
    EXPECT_EQ(Dias(), -1);
    ui::Key(VK_DOWN);
    EXPECT_EQ(Dias(), 0);
    ui::Key(VK_UP);
    ui::Key(VK_UP);
    EXPECT_EQ(Dias(), -1) << "the first row stays";
    ui::Type("d+");  // the first text that begins so
    EXPECT_EQ(Dias(), 0);
    ui::Type("1");
    EXPECT_EQ(ui::Text(kBox), "D+1");
    const int beeps = ws_beep_count();
    ui::Type("x");  // fits no text at all: refused
    EXPECT_EQ(ws_beep_count(), beeps + 1);
    EXPECT_EQ(ui::Text(kBox), "D+1");
    ui::Type("do");  // fits nothing after "d+1", so the search starts again with "d"
    EXPECT_EQ(ui::Text(kBox), "Dois");
    EXPECT_EQ(Dias(), 2);
    EXPECT_GE(changes, 6);
}

TEST_F(LookupComboBoxTest, AFieldThatMayNotChangeIsOnlyShown) {
    box->Properties()->ReadOnly = true;
    EXPECT_TRUE(ui::ReadOnly(kBox));
    ui::Choose(kBox, 0);
    ui::Type("d");
    EXPECT_EQ(Dias(), 1);
    EXPECT_EQ(conta.State(), dsBrowse);
    EXPECT_EQ(changes, 0);
}

TEST_F(LookupComboBoxTest, TheRadioGroupChecksTheItemOfTheFieldsValueAndWritesTheChosenOne) {
    auto* group = new TcxDBRadioGroup(form);
    group->SetName("cxRadio");
    group->SetParent(form);
    group->DataBinding()->SetDataSource(&source);
    group->DataBinding()->SetDataField("DIAS");
    for (const auto& [caption, value] : {std::pair<const char*, double>{"Um", 1}, {"Dois", 2}}) {
        TcxRadioGroupItem* item = group->Properties()->Items()->Add();
        item->Caption = caption;
        item->Value = value;
    }
    const char* const kGroup = "F_Lookup.cxRadio";
    EXPECT_EQ(ui::Kind(kGroup), "radiogroup");
    EXPECT_EQ(ui::Items(kGroup), (std::vector<std::string>{"Um", "Dois"}));
    EXPECT_EQ(ui::ItemIndex(kGroup), 0);
    ui::Choose(kGroup, 1);
    EXPECT_EQ(conta.State(), dsEdit);
    EXPECT_EQ(Dias(), 2);
    EXPECT_EQ(ui::ItemIndex(kGroup), 1);
    conta.FieldByName("DIAS")->SetAsFloat(5);
    EXPECT_EQ(ui::ItemIndex(kGroup), -1) << "a value of no item checks none";
}

TEST_F(LookupComboBoxTest, TheRadioGroupIsChosenByAClickOnAnItemAndByTheArrowKeys) {
    TMemTable moeda;
    moeda.cols = {{"TIPO", ftString}};
    moeda.rows = {{"D"}};
    moeda.Open();
    TDataSource fonte;
    fonte.SetDataSet(&moeda);
    auto* group = new TcxDBRadioGroup(form);
    group->SetName("cxTipo");
    group->SetParent(form);
    group->SetBounds(10, 40, 240, 80);
    group->SetCaption(" Tipo ");
    group->SetTabStop(false);
    group->Properties()->Columns = 2;
    for (const auto& [caption, value] : {std::pair<const char*, const char*>{"Diário", "D"},
                                         {"Semanal", "S"},
                                         {"Quinzenal", "Q"},
                                         {"Mensal", "M"},
                                         {"Anual", "A"}}) {
        TcxRadioGroupItem* item = group->Properties()->Items()->Add();
        item->Caption = caption;
        item->Value = value;
    }
    group->DataBinding()->SetDataSource(&fonte);
    group->DataBinding()->SetDataField("TIPO");
    const char* const kGroup = "F_Lookup.cxTipo";
    EXPECT_EQ(ui::Text(kGroup), " Tipo ");
    EXPECT_EQ(ui::ItemIndex(kGroup), 0);
    // Not a tab stop: Tab from the lookup box goes past it.
    box->SetFocus();
    ui::Key(VK_TAB);
    EXPECT_NE(ui::FocusPath(), kGroup);

    // Two columns of three rows: "Mensal" heads the second.
    const TRect mensal = group->ItemRect(3);
    EXPECT_GT(mensal.Left, group->ItemRect(2).Left);
    EXPECT_EQ(mensal.Top, group->ItemRect(0).Top);
    ui::ClickAt(kGroup, mensal.Left + 20, mensal.Top + 5);
    EXPECT_EQ(ui::FocusPath(), kGroup);
    EXPECT_EQ(moeda.State(), dsEdit);
    EXPECT_EQ(moeda.FieldByName("TIPO")->AsString(), "M");
    struct Step {
        WORD key;
        const char* tipo;
    };
    for (const Step& s : {Step{VK_DOWN, "A"}, {VK_DOWN, "A"}, {VK_UP, "M"}, {VK_LEFT, "Q"}, {VK_RIGHT, "M"}}) {
        ui::Key(s.key);
        EXPECT_EQ(moeda.FieldByName("TIPO")->AsString(), s.tipo);
    }
    // A click between the items chooses nothing; a field that may not change stays.
    ui::ClickAt(kGroup, 2, 2);
    EXPECT_EQ(moeda.FieldByName("TIPO")->AsString(), "M");
    moeda.FieldByName("TIPO")->SetReadOnly(true);
    ui::Choose(kGroup, 0);
    EXPECT_EQ(moeda.FieldByName("TIPO")->AsString(), "M");
    EXPECT_EQ(ui::ReadOnly(kGroup), true);
    delete group;
}
