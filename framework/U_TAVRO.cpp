/*
** U_TAVRO.cpp: the database helper routines.
*/
#include "U_TAVRO.h"

#include "QueryAvulsa.h"

#include "rtl/Classes.h"
#include "rtl/SysUtils.h"

std::string GetNomeEmpresa(double codigo_empresa) {
    if (codigo_empresa <= 0) return "<Todas>";
    auto query = QueryAvulsa();
    query->SQL()->Add("select RAZAO_SOCIAL NOME from TAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    query->ParamByName("empresa")->SetAsFloat(codigo_empresa);
    query->Open();
    if (query->IsEmpty()) return "";
    return UpperCase(query->FieldByName("NOME")->AsString());
}

Variant GetEmpresaAtual() {
    auto query = QueryAvulsa();
    query->SQL()->Add("select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual");
    query->Open();
    return Variant(query->FieldByName("EMPRESA")->AsInteger());
}

TDateTime GetDataServidor() {
    auto query = QueryAvulsa();
    query->SQL()->Add("SELECT SYSDATE \"Data\" FROM DUAL");
    query->Open();
    return query->FieldByName("Data")->AsDateTime();
}

void LeParametrosSessao(std::string& Parametros) {
    auto query = QueryAvulsa();
    query->SQL()->Add("select * from tavro.tavro_session where name like '*BDE*%' order by n_value");
    query->Open();
    TStringList lines;
    for (; !query->Eof(); query->Next()) {
        const std::string name = StringReplace(query->FieldByName("name")->AsString(), "*BDE*", "", rfReplaceAll);
        lines.Add(name + "=" + query->FieldByName("c_value")->AsString());
    }
    Parametros = lines.Text();
    query->Close();
    query->SQL()->Clear();
    query->SQL()->Add("delete tavro.tavro_session where name like '*BDE*%'");
    query->ExecSQL();
}

#ifndef TAVRO_FRAMEWORK_FXCOR

std::unique_ptr<TBitmap> GetLogotipoEmpresa() {
    try {
        auto query = QueryAvulsa();
        query->SQL()->Add("SELECT LOGOTIPO FROM TAVRO_FIS.EMPRESA");
        query->SQL()->Add(" WHERE CODIGO_EMPRESA = TAVRO.PKG_TAVRO.GET_EMPRESA");
        query->Open();
        if (query->IsEmpty()) return nullptr;
        auto* field = dynamic_cast<TBlobField*>(query->FieldByName("LOGOTIPO"));
        if (!field || field->IsNull()) return nullptr;
        auto bitmap = std::make_unique<TBitmap>();
        bitmap->LoadFromBytes(field->AsBytes());
        return bitmap;
    } catch (...) {
        // A logo is decoration: no logo rather than a failure.
        return nullptr;
    }
}

Variant GetValorCampo(const std::string& tabela, const std::string& campo, const std::string& campoChave,
                      const std::string& condicao, const Variant& valorChave) {
    auto query = QueryAvulsa();
    query->SQL()->Add("SELECT " + campo + " FROM " + tabela + " WHERE " + campoChave + " = :1");
    if (!condicao.empty()) query->SQL()->Add("AND (" + condicao + ")");
    query->ParamByName("1")->SetAsString(VarToStr(valorChave));
    query->Open();
    if (query->IsEmpty()) return Variant::Null();
    return query->Fields()->Fields(0)->Value();
}

double GetProximoSequencial(const std::string& sequencia) {
    const std::string nome = Trim(sequencia);
    try {
        auto query = QueryAvulsa();
        query->SQL()->Add("SELECT " + nome + ".NEXTVAL SEQUENCIAL FROM DUAL");
        query->Open();
        return query->FieldByName("SEQUENCIAL")->AsFloat();
    } catch (...) {
        throw Exception("Sequence " + nome + " não existe!");
    }
}

bool RegistroAlterado(TDataSet* DataSet) {
    if (!DataSet || !DataSet->Active()) return false;
    const TDataSetState state = DataSet->State();
    if (state != dsEdit && state != dsInsert && DataSet->IsEmpty()) return false;
    for (int i = 0; i < DataSet->FieldCount(); ++i) {
        TField* field = DataSet->Fields()->Fields(i);
        if (auto* blob = dynamic_cast<TBlobField*>(field)) {
            if (blob->Modified()) return true;
        } else if (state == dsEdit) {
            if (VarToStr(field->NewValue()) != VarToStr(field->OldValue())) return true;
        } else if (state == dsInsert) {
            if (!field->IsNull()) return true;
        }
    }
    return false;
}

#endif
