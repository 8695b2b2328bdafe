/*
** Fields of TQuery: classes and types from the result (also empty and computed), reading and
** writing values as the VCL does, display text, read-only fields, duplicate names.
*/
#include <gtest/gtest.h>

#include "DbFixture.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace {

class Fields : public DbFixture {};

TEST_F(Fields, ClassesFollowTheColumnTypesAlsoOfAnEmptyOrComputedResult) {
    const struct {
        const char* field;
        const char* className;
        TFieldType type;
    } expected[] = {
        {"CODIGO_INDICE", "TIntegerField", ftInteger},
        {"DESCRICAO", "TStringField", ftString},
        {"VALOR", "TFloatField", ftFloat},
        {"DATA", "TDateTimeField", ftDateTime},
        {"CONTADOR", "TLargeintField", ftLargeint},
        {"LOGO", "TBlobField", ftBlob},
        {"OBS", "TMemoField", ftMemo},
        {"AGORA", "TDateTimeField", ftDateTime},
        {"DOBRO", "TFloatField", ftFloat},
        {"ROTULO", "TStringField", ftString},
    };
    auto q = Query({"SELECT I.*, SYSDATE AGORA, I.VALOR * 2 DOBRO, 'C' || I.TIPO ROTULO",
                    "  FROM TAVRO_FIN.INDICE I WHERE 1 = 0"});
    q->Open();
    EXPECT_TRUE(q->IsEmpty());
    for (const auto& e : expected) {
        TField* f = q->FieldByName(e.field);
        EXPECT_EQ(f->ClassName(), e.className) << e.field;
        EXPECT_EQ(f->DataType(), e.type) << e.field;
        EXPECT_TRUE(f->IsNull()) << e.field;
    }
    EXPECT_EQ(q->FieldByName("DESCRICAO")->Size(), 40);
    EXPECT_NE(dynamic_cast<TNumericField*>(q->FieldByName("CODIGO_INDICE")), nullptr);
    EXPECT_NE(dynamic_cast<TBlobField*>(q->FieldByName("OBS")), nullptr);
    EXPECT_EQ(dynamic_cast<TFloatField*>(q->FieldByName("CODIGO_INDICE")), nullptr);
    EXPECT_EQ(q->ClassName(), "TQuery");
    EXPECT_NE(dynamic_cast<TDBDataSet*>(q.get()), nullptr);
}

TEST_F(Fields, IndexDataSetAndTheFieldList) {
    auto q = Query({"SELECT CODIGO_INDICE, DESCRICAO FROM TAVRO_FIN.INDICE"});
    q->Open();
    ASSERT_EQ(q->FieldCount(), 2);
    EXPECT_EQ(q->Fields()->Fields(1)->FieldName(), "DESCRICAO");
    EXPECT_EQ(q->Fields()->Fields(1)->Index(), 1);
    EXPECT_EQ(q->Fields()->Fields(1)->DataSet(), q.get());
    EXPECT_EQ(q->FindField("descricao"), q->Fields()->Fields(1));
    EXPECT_EQ(q->FindField("NADA"), nullptr);
    EXPECT_THROW(q->Fields()->Fields(2), EListError);
    EXPECT_THROW(q->Fields()->Fields(-1), EListError);
    EXPECT_THROW(q->FieldByName("NADA"), EDatabaseError);
}

TEST_F(Fields, ARepeatedColumnNameGetsASuffixAndTheFirstIsFound) {
    auto q = Query({"SELECT I.*, I.TIPO FROM TAVRO_FIN.INDICE I WHERE CODIGO_INDICE = 2"});
    q->Open();
    TField* first = q->FieldByName("TIPO");
    EXPECT_EQ(first->Index(), 2);
    ASSERT_NE(q->FindField("TIPO_1"), nullptr);
    EXPECT_EQ(q->FindField("TIPO_1")->AsString(), "M");
}

TEST_F(Fields, ValuesReadAsTheVclReadsThem) {
    auto q = Query({"SELECT CODIGO_INDICE, DESCRICAO, VALOR, DATA FROM TAVRO_FIN.INDICE ORDER BY 1"});
    q->Open();
    EXPECT_EQ(q->FieldByName("VALOR")->AsString(), "5,25");
    EXPECT_EQ(q->FieldByName("VALOR")->AsInteger(), 5);
    EXPECT_EQ(q->FieldByName("CODIGO_INDICE")->Value(), Variant(1));
    EXPECT_EQ(q->FieldByName("CODIGO_INDICE")->AsString(), "1");
    q->Last();
    TField* valor = q->FieldByName("VALOR");
    EXPECT_TRUE(valor->IsNull());
    EXPECT_EQ(valor->AsFloat(), 0.0);
    EXPECT_EQ(valor->AsInteger(), 0);
    EXPECT_EQ(valor->AsString(), "");
    EXPECT_EQ(valor->DisplayText(), "");
    EXPECT_TRUE(VarIsNull(valor->Value()));
    EXPECT_EQ(q->FieldByName("DATA")->AsDateTime(), 0.0);
}

TEST_F(Fields, DisplayTextFollowsDisplayFormatAndFormatSettings) {
    Exec("UPDATE TAVRO_FIN.INDICE SET VALOR = 1234567.89, DATA = TO_DATE('05/03/2024', 'DD/MM/YYYY') "
         "WHERE CODIGO_INDICE = 1");
    auto q =
        Query({"SELECT VALOR, DATA, CODIGO_INDICE * 1000 MIL, LOGO FROM TAVRO_FIN.INDICE WHERE CODIGO_INDICE = 1"});
    q->Open();
    auto* valor = static_cast<TNumericField*>(q->FieldByName("VALOR"));
    EXPECT_EQ(valor->DisplayText(), "1234567,89");
    valor->SetDisplayFormat(",##0.0");
    EXPECT_EQ(valor->DisplayText(), "1.234.567,9");
    EXPECT_EQ(valor->AsString(), "1234567,89");
    EXPECT_EQ(valor->Text(), "1234567,89") << "edited without the display format";
    valor->SetEditFormat("0.000");
    EXPECT_EQ(valor->Text(), "1234567,890");
    EXPECT_EQ(valor->DisplayText(), "1.234.567,9");
    static_cast<TNumericField*>(q->FieldByName("MIL"))->SetDisplayFormat(",##0");
    EXPECT_EQ(q->FieldByName("MIL")->DisplayText(), "1.000");
    EXPECT_EQ(q->FieldByName("DATA")->DisplayText(), "05/03/2024");
    static_cast<TDateTimeField*>(q->FieldByName("DATA"))->SetDisplayFormat("yyyy-mm-dd");
    EXPECT_EQ(q->FieldByName("DATA")->DisplayText(), "2024-03-05");
    EXPECT_EQ(q->FieldByName("LOGO")->DisplayText(), "(blob)");
}

class EditableFields : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Q = Query({"SELECT CODIGO_INDICE, DESCRICAO, VALOR, DATA, CONTADOR, LOGO FROM TAVRO_FIN.INDICE ORDER BY 1"});
        Q->SetCachedUpdates(true);
        Q->Open();
    }
    std::unique_ptr<TQuery> Q;
};

TEST_F(EditableFields, AssigningConvertsByTypeOrRaisesEConvertError) {
    EXPECT_THROW(Q->FieldByName("VALOR")->SetAsFloat(1), EDatabaseError);  // not in edit
    Q->Edit();
    TField* valor = Q->FieldByName("VALOR");
    valor->SetValue(Variant("12,5"));
    EXPECT_EQ(valor->AsFloat(), 12.5);
    EXPECT_EQ(VarType(valor->Value()), varDouble);
    EXPECT_THROW(valor->SetValue(Variant("doze")), EConvertError);
    EXPECT_THROW(valor->SetAsString("1,2,3"), EConvertError);
    EXPECT_EQ(valor->AsFloat(), 12.5);
    valor->SetAsString("");
    EXPECT_TRUE(valor->IsNull());
    Q->FieldByName("CODIGO_INDICE")->SetValue(Variant("7"));
    EXPECT_EQ(Q->FieldByName("CODIGO_INDICE")->AsInteger(), 7);
    EXPECT_THROW(Q->FieldByName("CODIGO_INDICE")->SetAsString("7,5"), EConvertError);
    Q->FieldByName("CONTADOR")->SetAsString("123456789012");
    EXPECT_EQ(Q->FieldByName("CONTADOR")->AsLargeInt(), 123456789012LL);
    Q->FieldByName("DATA")->SetAsString("31/12/2023");
    EXPECT_EQ(Q->FieldByName("DATA")->AsDateTime(), EncodeDate(2023, 12, 31));
    EXPECT_THROW(Q->FieldByName("DATA")->SetAsString("31/02/2024"), EConvertError);
    Q->FieldByName("DESCRICAO")->SetAsFloat(2.5);
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->AsString(), "2,5");
    Q->FieldByName("DESCRICAO")->SetAsString(std::string(50, 'x'));
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->AsString(), std::string(40, 'x'));
}

TEST_F(EditableFields, ReadOnlyChangesAtRunTime) {
    TField* descricao = Q->FieldByName("DESCRICAO");
    descricao->SetReadOnly(true);
    Q->Edit();
    EXPECT_THROW(descricao->SetAsString("X"), EDatabaseError);
    EXPECT_EQ(descricao->AsString(), "Dolar");
    descricao->SetReadOnly(false);
    descricao->SetAsString("X");
    EXPECT_EQ(descricao->AsString(), "X");
}

TEST_F(EditableFields, OldAndNewValuesAndTheBlobsModifiedFlag) {
    Q->Edit();
    Q->FieldByName("DESCRICAO")->SetAsString("Dollar");
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->OldValue(), Variant("Dolar"));
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->NewValue(), Variant("Dollar"));
    auto* logo = static_cast<TBlobField*>(Q->FieldByName("LOGO"));
    EXPECT_FALSE(logo->Modified());
    logo->SetAsBytes(TBytes{1, 2, 3});
    EXPECT_TRUE(logo->Modified());
    EXPECT_EQ(logo->AsBytes(), (TBytes{1, 2, 3}));
    Q->Post();
    EXPECT_FALSE(logo->Modified());
    EXPECT_EQ(Q->FieldByName("DESCRICAO")->OldValue(), Variant("Dolar"));
    Q->Append();
    EXPECT_TRUE(VarIsNull(Q->FieldByName("DESCRICAO")->OldValue()));
}

}  // namespace
