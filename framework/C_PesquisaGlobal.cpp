/*
** C_PesquisaGlobal.cpp: the layout, the pattern rule, Open and GetResults of TF_PesquisaGlobal,
** and OrdenaGridPorColuna with the split of a statement at its own WHERE and ORDER BY.
*/
#include "C_PesquisaGlobal.h"

#include <cctype>
#include <memory>

#include "Layout.h"
#include "rtl/Exceptions.h"
#include "rtl/SqlScanner.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::~TF_PesquisaGlobal() {
    if (F_PesquisaGlobal == this) F_PesquisaGlobal = nullptr;
}

using namespace pesquisa;

TF_PesquisaGlobal::TF_PesquisaGlobal(TComponent* AOwner) : TF_PesquisaComum(AOwner, "F_PesquisaGlobal", 640, 400) {

    Query = QueryPesquisa(this);
    DataSource1 = FontePesquisa(this, Query);

    MenusPesquisa(this, "&Pesquisar", Pesquisar2, "Pesquisar2", "&Localizar", &TF_PesquisaGlobal::Pesquisar2Click);

    BarraOKCancela();

    Panel1 = PainelPesquisa(this);
    Panel1->SetPopupMenu(PopupMenu2);

    Label1 = PlaceLabel(this, Panel1, "Label1", "Modo de Pesquisa:", 8, 8);

    const struct {
        TRadioButton*& button;
        const char* name;
        const char* caption;
    } modos[] = {{RadioButton1, "RadioButton1", "Conteúdo"},
                 {RadioButton2, "RadioButton2", "Iniciado por"},
                 {RadioButton3, "RadioButton3", "Finalizado por"}};
    int left = 110;
    for (const auto& m : modos) {
        m.button = PlaceControl<TRadioButton>(this, Panel1, m.name, m.caption, left, 6, 100, 17);
        left += 102;
    }
    RadioButton1->SetChecked(true);

    Word_Search = PlaceControl<TEdit>(this, Panel1, "Word_Search", 8, 32, 400, 21);
    B_Pesquisa = PlaceControl<TSpeedButton>(this, Panel1, "B_Pesquisa", "&Pesquisar", 414, 32, 90, 22);
    B_Pesquisa->Flat = true;
    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };

    DBGrid1 = GradePesquisa(this, DataSource1, PopupMenu1);
    DBGrid1->OnDblClick = [this](TObject* s) { DBGrid1DblClick(s); };
    DBGrid1->OnTitleClick = [this](TColumn* c) { DBGrid1TitleClick(c); };

    OnShow = [this](TObject* s) { FormShow(s); };
}

void TF_PesquisaGlobal::ParametroPesquisa() {
    // Upper case as the database's Upper has it: the caller's condition compares an Upper(...).
    const std::string t = Trim(AnsiUpperCase(Word_Search->Text()));
    std::string padrao = "%" + t + "%";
    if (RadioButton2->Checked()) padrao = t + "%";
    else if (RadioButton3->Checked()) padrao = "%" + t;
    Query->ParamByName("WordSearch")->SetAsString(padrao);
}

void TF_PesquisaGlobal::FormShow(TObject*) {
    Pesquisar1->Enabled = WordSearch;
    Word_Search->SetText("");
    if (WordSearch) {
        Panel1->Show();
        SetActiveControl(Word_Search);
        ParametroPesquisa();
    } else {
        Panel1->Hide();
        SetActiveControl(DBGrid1);
    }
    TCursorPesquisa cursor;
    Query->Close();
    Query->Open();
}

void TF_PesquisaGlobal::B_PesquisaClick(TObject*) {
    TCursorPesquisa cursor;
    ParametroPesquisa();
    Query->Close();
    Query->Open();
}

Variant TF_PesquisaGlobal::Open() {
    auto fecha = pesquisa::FechaAoSair(Query);

    if (ShowModal() != mrOk) return Variant::Null();
    const int colunas = Query->Active() ? Query->FieldCount() : 0;
    const bool linha = Query->Active() && !Query->IsEmpty();
    Results.assign(colunas, Variant::Null());
    if (!linha) return Variant::Null();
    for (int i = 0; i < colunas; ++i) Results[i] = Query->Fields()->Fields(i)->Value();
    return Query->Fields()->Fields(ResultField - 1)->Value();
}

Variant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > (int)Results.size()) return Variant::Null();
    return Results[index - 1];
}

void TF_PesquisaGlobal::DBGrid1TitleClick(TColumn* Column) { OrdenaGridPorColuna(DBGrid1, Column); }

void TF_PesquisaGlobal::DBGrid1DblClick(TObject* Sender) { B_OKClick(Sender); }

void TF_PesquisaGlobal::Pesquisar1Click(TObject* Sender) { B_PesquisaClick(Sender); }

void TF_PesquisaGlobal::Pesquisar2Click(TObject* Sender) {
    B_PesquisaClick(Sender);
    DBGrid1->SetFocus();
}

/* ---- the title-click sorter ---- */

namespace {

constexpr std::size_t npos = std::string::npos;

// Where the statement's own WHERE and ORDER BY stand: the words and the text after them.
struct Clausulas {
    std::size_t where = npos, depoisWhere = npos;
    std::size_t order = npos, depoisOrder = npos;
    std::vector<std::pair<std::size_t, std::size_t>> comentariosDeLinha;  // "--" to the line's end
};

[[noreturn]] void Recusa(const std::string& motivo) {
    throw Exception("Não é possível ordenar esta pesquisa por coluna: " + motivo + ".");
}

bool LetraDePalavra(unsigned char c) { return IsSqlNameChar(c); }

// Skips blanks and comments from i; the position of what follows.
std::size_t PulaBrancos(const std::string& s, std::size_t i, Clausulas& c) {
    for (;;) {
        while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
        if (s.compare(i, 2, "--") == 0) {
            const TSqlSegment comentario = SqlSegmentAt(s, i);
            c.comentariosDeLinha.emplace_back(i, comentario.End);
            i = comentario.End;
        } else if (s.compare(i, 2, "/*") == 0) {
            const TSqlSegment comentario = SqlSegmentAt(s, i);
            if (!comentario.Closed) Recusa("um comentário não termina");
            i = comentario.End;
        } else {
            return i;
        }
    }
}

// Finds the clauses at the statement's outer level: not inside parentheses, literals, quoted
// names or comments.
Clausulas AchaClausulas(const std::string& s) {
    Clausulas c;
    int nivel = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const char ch = s[i];
        if (ch == '\'' || ch == '"') {
            const TSqlSegment trecho = SqlSegmentAt(s, i);
            if (!trecho.Closed) Recusa(ch == '\'' ? "um literal não termina" : "um nome entre aspas não termina");
            i = trecho.End;
        } else if (s.compare(i, 2, "--") == 0 || s.compare(i, 2, "/*") == 0) {
            i = PulaBrancos(s, i, c);
        } else if (ch == '(') {
            ++nivel;
            ++i;
        } else if (ch == ')') {
            if (--nivel < 0) Recusa("os parênteses não se correspondem");
            ++i;
        } else if (LetraDePalavra(static_cast<unsigned char>(ch))) {
            std::size_t j = i;
            while (j < s.size() && LetraDePalavra(static_cast<unsigned char>(s[j]))) ++j;
            const std::string palavra = LowerCase(s.substr(i, j - i));
            if (nivel == 0) {
                if (palavra == "where") {
                    if (c.order != npos) Recusa("há um WHERE depois do ORDER BY");
                    if (c.where == npos) {
                        c.where = i;
                        c.depoisWhere = j;
                    }
                } else if (palavra == "order") {
                    const std::size_t k = PulaBrancos(s, j, c);
                    std::size_t fim = k;
                    while (fim < s.size() && LetraDePalavra(static_cast<unsigned char>(s[fim]))) ++fim;
                    if (LowerCase(s.substr(k, fim - k)) == "by") {
                        if (c.order != npos) Recusa("há mais de um ORDER BY");
                        c.order = i;
                        c.depoisOrder = fim;
                        j = fim;
                    }
                } else if (c.order != npos &&
                           (palavra == "union" || palavra == "intersect" || palavra == "minus" || palavra == "except" ||
                            palavra == "fetch" || palavra == "offset" || palavra == "for" || palavra == "limit" ||
                            palavra == "group" || palavra == "having")) {
                    Recusa("o ORDER BY não é a última cláusula");
                }
            }
            i = j;
        } else {
            ++i;
        }
    }
    if (nivel != 0) Recusa("os parênteses não se correspondem");
    return c;
}

}  // namespace

void OrdenaGridPorColuna(TDBGrid* Grid, TColumn* Column) {
    TCursorPesquisa cursor;
    auto* query = dynamic_cast<TQuery*>(Grid && Grid->DataSource() ? Grid->DataSource()->DataSet() : nullptr);
    if (!query) return;

    const std::string S = query->SQL()->Text();
    TStringList linhas;
    linhas.Assign(*query->SQL());
    TParams parametros;
    const bool temParametros = query->ParamCount() > 0;
    if (temParametros) parametros.Assign(*query->Params());

    const Clausulas c = AchaClausulas(S);
    // A piece that ends in a line comment would swallow what follows it: a line break first.
    auto fecha = [&](std::string parte, std::size_t fim) {
        for (const auto& [inicio, termino] : c.comentariosDeLinha)
            if (inicio < fim && termino >= fim) return parte + "\r\n";
        return parte;
    };
    // The blanks before a clause go, so that clicks in a row do not pile them up.
    std::string N = S;
    if (c.where != npos || c.order != npos) {
        const std::string cabeca = TrimRight(S.substr(0, c.where != npos ? c.where : c.order));
        N = fecha(cabeca, cabeca.size());
    }
    if (c.where != npos) {
        const std::size_t fimCondicao = c.order != npos ? c.order : S.size();
        const std::string trecho = S.substr(c.depoisWhere, fimCondicao - c.depoisWhere);
        const std::string condicao = Trim(trecho);
        if (!condicao.empty())
            N += " where " + fecha(condicao, c.depoisWhere + trecho.find(condicao) + condicao.size());
    }
    const std::string Q = NomeCampo(Column->FieldName);
    const std::string direcao =
        S.find(" order by " + Q + " ASC /* ORDER ASC */") != npos ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */";
    N += " order by " + Q + direcao;

    auto troca = [&](const TStrings& novas) {
        query->SQL()->Assign(novas);
        if (temParametros) query->Params()->AssignValues(parametros);
        query->Close();
        query->Open();
    };
    TStringList nova;
    nova.Add(N);
    try {
        troca(nova);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        MessageDlg(kMsgErroNoFiltro, mtError, mbOK);
        troca(linhas);
        Abort();
    }
}
