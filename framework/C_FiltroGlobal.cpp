/*
** C_FiltroGlobal.cpp: the layout, the operator buttons, the ordering lists, Filtro and the OK
** step of TF_FiltroGlobal.
*/
#include "C_FiltroGlobal.h"

#include <cctype>

#include "C_Global_Form5.h"
#include "C_PesquisaGlobalComum.h"
#include "Layout.h"
#include "QueryAvulsa.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/SqlScanner.h"
#include "rtl/SysUtils.h"
#include "vcl/Dialogs.h"

TF_FiltroGlobal* F_FiltroGlobal = nullptr;

TF_FiltroGlobal::~TF_FiltroGlobal() {
    if (F_FiltroGlobal == this) F_FiltroGlobal = nullptr;
}

namespace {

constexpr const char* kMsgSelecioneCampo = "Selecione um campo disponível!";
constexpr const char* kMsgNenhumCampo = "Nenhum campo foi selecionado !";
constexpr const char* kMsgDataInvalida = "Data Inválida!\n\rEstilo válido : DD/MM/AAAA";
constexpr const char* kMsgErroNoFiltro = "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r";
// A plain number: an optional minus sign, digits, optionally a decimal point and more digits.
bool NumeroSimples(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    const std::size_t inicio = i;
    while (i < s.size() && std::isdigit((unsigned char)s[i])) ++i;
    if (i == inicio) return false;
    if (i == s.size()) return true;
    if (s[i] != '.') return false;
    const std::size_t fracao = ++i;
    while (i < s.size() && std::isdigit((unsigned char)s[i])) ++i;
    return i > fracao && i == s.size();
}

bool Letra(char c) { return std::isalpha((unsigned char)c) || c == '_' || (unsigned char)c >= 0x80; }
bool LetraOuDigito(char c) { return Letra(c) || std::isdigit((unsigned char)c) || c == '$' || c == '#'; }

// Why the criterion cannot stand as one condition of the statement, or "" when it can. The text
// is read as the database reads it (rtl/SqlScanner.h): literals, quoted names and comments are
// segments of their own; brackets, semicolons and words are looked at in the code between them.
std::string MotivoRecusa(const std::string& s) {
    int nivel = 0;
    const std::size_t n = s.size();
    for (const TSqlSegment& segmento : SqlSegments(s)) {
        switch (segmento.Kind) {
            case TSqlSegmentKind::Literal:
                if (!segmento.Closed) return "Texto entre aspas simples não fechado.";
                continue;
            case TSqlSegmentKind::QuotedName:
                if (!segmento.Closed) return "Nome entre aspas duplas não fechado.";
                continue;
            case TSqlSegmentKind::LineComment:
            case TSqlSegmentKind::BlockComment: return "O critério não pode conter comentários.";
            case TSqlSegmentKind::Code: break;
        }
        std::size_t i = segmento.Begin;
        while (i < segmento.End) {
            const char c = s[i];
            if (c == '*' && i + 1 < segmento.End && s[i + 1] == '/') {
                // The end of a comment that the criterion would close.
                return "O critério não pode conter comentários.";
            } else if (c == ';') {
                return "O critério não pode conter ponto e vírgula.";
            } else if (c == '(') {
                ++nivel;
                ++i;
            } else if (c == ')') {
                if (--nivel < 0) return "Parênteses não balanceados no critério.";
                ++i;
            } else if (Letra(c)) {
                std::size_t j = i;
                while (j < segmento.End && LetraOuDigito(s[j])) ++j;
                const std::string palavra = UpperCase(s.substr(i, j - i));
                // The national form of the alternative quoting (nq'[...]') is not read as a literal.
                if (j < n && s[j] == '\'' && palavra == "NQ")
                    return "O critério não pode usar aspas alternativas (nq'...').";
                if (nivel == 0 &&
                    (palavra == "UNION" || palavra == "INTERSECT" || palavra == "MINUS" || palavra == "EXCEPT"))
                    return "O critério não pode conter " + palavra + " fora de parênteses.";
                i = j;
            } else {
                ++i;
            }
        }
    }
    if (nivel != 0) return "Parênteses não balanceados no critério.";
    return "";
}

[[noreturn]] void ErroNoFiltro(const std::string& mensagem) {
    MessageDlg(kMsgErroNoFiltro + mensagem, mtError, mbOK);
    Abort();
}

}  // namespace

TF_FiltroGlobal::TF_FiltroGlobal(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_FiltroGlobal");
    SetCaption("Filtro");
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Position = poScreenCenter;
    SetBounds(0, 0, 540, 400);

    PlaceDialogStrip(this);

    PageControl1 = PlaceControl<TPageControl>(this, this, "PageControl1", alClient);
    // The selection criterion, then the ordering.
    TabSheet1 = new TTabSheet(this);
    TabSheet1->SetName("TabSheet1");
    TabSheet1->SetCaption("Critério de Seleção");
    TabSheet1->SetPageControl(PageControl1);
    TabSheet2 = new TTabSheet(this);
    TabSheet2->SetName("TabSheet2");
    TabSheet2->SetCaption("Classificação");
    TabSheet2->SetPageControl(PageControl1);

    const struct {
        TLabel*& label;
        TWinControl* parent;
        const char* name;
        const char* caption;
        int left, top;
    } rotulos[] = {
        {Label1, TabSheet1, "Label1", "Campos disponíveis", 8, 8},
        {Label2, TabSheet1, "Label2", "Critério", 8, 182},
        {Label3, TabSheet2, "Label3", "Campos disponíveis", 8, 8},
        {Label4, TabSheet2, "Label4", "Classificar por", 319, 8},
    };
    for (const auto& r : rotulos) r.label = PlaceLabel(this, r.parent, r.name, r.caption, r.left, r.top);

    auto clique = [this](void (TF_FiltroGlobal::*handler)(TObject*)) {
        return [this, handler](TObject* Sender) { (this->*handler)(Sender); };
    };
    const struct {
        TListBox*& list;
        TWinControl* parent;
        const char* name;
        bool sorted;
        int left, top, width, height;
        void (TF_FiltroGlobal::*dblClick)(TObject*);
    } listas[] = {
        {ListFieldWhere, TabSheet1, "ListFieldWhere", true, 8, 24, 205, 150, &TF_FiltroGlobal::ListFieldWhereDblClick},
        {ListFieldOrder, TabSheet2, "ListFieldOrder", true, 8, 24, 205, 280, &TF_FiltroGlobal::ListFieldOrderDblClick},
        {ListFieldOrderSelect, TabSheet2, "ListFieldOrderSelect", false, 319, 24, 205, 280,
         &TF_FiltroGlobal::ListFieldOrderSelectDblClick},
    };
    for (const auto& l : listas) {
        l.list = PlaceListBox(this, l.parent, l.name, l.sorted, l.left, l.top, l.width, l.height);
        l.list->OnDblClick = clique(l.dblClick);
    }

    GroupBox1 = PlaceControl<TGroupBox>(this, TabSheet1, "GroupBox1", "Operadores", 220, 16, 300, 158);

    const struct {
        TSpeedButton*& button;
        TWinControl* parent;
        const char* name;
        const char* caption;
        const char* hint;
        int left, top, width;
        void (TF_FiltroGlobal::*click)(TObject*);
    } operadores[] = {
        {SpeedButton3, GroupBox1, "SpeedButton3", "=", "Igual", 8, 16, 40, &TF_FiltroGlobal::SpeedButton3Click},
        {SpeedButton6, GroupBox1, "SpeedButton6", "<>", "Diferente", 52, 16, 40, &TF_FiltroGlobal::SpeedButton6Click},
        {SpeedButton14, GroupBox1, "SpeedButton14", "<", "Menor", 96, 16, 40, &TF_FiltroGlobal::SpeedButton14Click},
        {SpeedButton16, GroupBox1, "SpeedButton16", ">", "Maior", 140, 16, 40, &TF_FiltroGlobal::SpeedButton16Click},
        {SpeedButton13, GroupBox1, "SpeedButton13", "<=", "Menor ou Igual", 184, 16, 40,
         &TF_FiltroGlobal::SpeedButton13Click},
        {SpeedButton15, GroupBox1, "SpeedButton15", ">=", "Maior ou Igual", 228, 16, 40,
         &TF_FiltroGlobal::SpeedButton15Click},
        {SpeedButton9, GroupBox1, "SpeedButton9", "E", "", 8, 44, 40, &TF_FiltroGlobal::SpeedButton9Click},
        {SpeedButton8, GroupBox1, "SpeedButton8", "OU", "", 52, 44, 40, &TF_FiltroGlobal::SpeedButton8Click},
        {SpeedButton4, GroupBox1, "SpeedButton4", "(", "Abre Parênteses", 96, 44, 40,
         &TF_FiltroGlobal::SpeedButton4Click},
        {SpeedButton5, GroupBox1, "SpeedButton5", ")", "Fecha Parênteses", 140, 44, 40,
         &TF_FiltroGlobal::SpeedButton5Click},
        {SpeedButton7, GroupBox1, "SpeedButton7", "Iniciado por", "", 8, 72, 90, &TF_FiltroGlobal::SpeedButton7Click},
        {SpeedButton11, GroupBox1, "SpeedButton11", "Contendo", "", 102, 72, 90, &TF_FiltroGlobal::SpeedButton11Click},
        {SpeedButton10, GroupBox1, "SpeedButton10", "Finalizado por", "", 196, 72, 90,
         &TF_FiltroGlobal::SpeedButton10Click},
        {SpeedButton12, GroupBox1, "SpeedButton12", "Período", "", 8, 100, 90, &TF_FiltroGlobal::SpeedButton12Click},
        {SpeedButton1, TabSheet1, "SpeedButton1", "&Limpar", "", 350, 178, 80, &TF_FiltroGlobal::SpeedButton1Click},
        {SpeedButton2, TabSheet1, "SpeedButton2", "&Restaurar", "", 434, 178, 80, &TF_FiltroGlobal::SpeedButton2Click},
    };
    for (const auto& o : operadores) {
        o.button = PlaceControl<TSpeedButton>(this, o.parent, o.name, o.caption, o.left, o.top, o.width, 22);
        o.button->Hint = o.hint;
        o.button->ShowHint = *o.hint != 0;
        o.button->OnClick = clique(o.click);
    }
    MemoWhere = PlaceControl<TMemo>(this, TabSheet1, "MemoWhere", 8, 202, 508, 110);

    const struct {
        TButton*& button;
        const char* name;
        const char* caption;
        int top;
        void (TF_FiltroGlobal::*click)(TObject*);
    } botoes[] = {
        {B_adiciona, "B_adiciona", "&Adiciona >>", 60, &TF_FiltroGlobal::B_adicionaClick},
        {B_Remove, "B_Remove", "<< &Remove", 92, &TF_FiltroGlobal::B_RemoveClick},
    };
    for (const auto& b : botoes) {
        b.button = PlaceControl<TButton>(this, TabSheet2, b.name, b.caption, 221, b.top, 90, 25);
        b.button->OnClick = clique(b.click);
    }
    ckDesc = PlaceControl<TCheckBox>(this, TabSheet2, "ckDesc", "Decrescente", 221, 130, 90, 17);
    // The chosen fields come last in the tab order, after the buttons that fill them.
    ListFieldOrderSelect->SetTabOrder(ckDesc->TabOrder());

    PageControl1->SetActivePage(TabSheet1);

    Query1 = new TQuery(this);
    Query1->SetName("Query1");
    Query1->SetDatabaseName(kDataBaseName);
}

// ---- Filtro ---------------------------------------------------------------------------------

std::string TF_FiltroGlobal::Filtro(TQuery* MainTable, bool Oculto) {
    MTable = MainTable;

    const int parametros = MainTable->ParamCount();
    if (parametros > 0) {
        ParametersCount = parametros;
        ParametersValues = VarArrayCreate({0, parametros - 1, 0, 2}, varVariant);
        for (int n = 0; n < parametros; ++n) {
            const TParam* p = MainTable->Params()->Items(n);
            ParametersValues.PutElement(p->Value(), n, 0);
            ParametersValues.PutElement(p->Name(), n, 1);
            ParametersValues.PutElement((int)p->DataType(), n, 2);
        }
    } else {
        ParametersCount = 0;
    }

    TFields* campos = MainTable->Fields();
    ListFieldWhere->Items()->Clear();
    for (int i = 0; i < campos->Count(); ++i) ListFieldWhere->Items()->Add(campos->Fields(i)->FieldName());

    TStrings* escolhidos = ListFieldOrderSelect->Items();
    ListFieldOrder->Items()->Clear();
    for (int i = 0; i < campos->Count(); ++i) {
        const std::string nome = campos->Fields(i)->FieldName();
        if (escolhidos->IndexOf(nome) < 0 && escolhidos->IndexOf(nome + " desc") < 0)
            ListFieldOrder->Items()->Add(nome);
    }

    StrWhere = MemoWhere->Text();

    if (Oculto) {
        B_OKClick(this);
        return ResultCommand;
    }
    if (ShowModal() == mrOk) return ResultCommand;
    return MainTable->SQL()->Text();
}

// ---- the criterion --------------------------------------------------------------------------

void TF_FiltroGlobal::Acrescenta(const std::string& text) {
    if (text.empty()) return;
    MemoWhere->SetText(MemoWhere->Text() + text);
}

std::string TF_FiltroGlobal::TermoCampo() const {
    const int i = ListFieldWhere->ItemIndex();
    return " \"" + ListFieldWhere->Items()->Strings(i) + "\" ";
}

std::string TF_FiltroGlobal::FormataValor(const std::string& valor) {
    const int i = ListFieldWhere->ItemIndex();
    TField* campo = i >= 0 && MTable ? MTable->Fields()->FindField(ListFieldWhere->Items()->Strings(i)) : nullptr;
    const std::string classe = campo ? campo->ClassName() : "";
    if (classe == "TStringField") return QuotedStr(valor);
    if (classe == "TDateTimeField") {
        TDateTime data;
        if (!TryStrToDate(valor, data)) {
            MessageDlg(kMsgDataInvalida, mtError, mbOK);
            Abort();
        }
        return "TO_DATE('" + FormatDateTime("dd/mm/yyyy", data) + "', 'DD-MM-YYYY')";
    }
    const std::string limpo = Trim(valor);
    if (NumeroSimples(limpo)) return limpo;
    return QuotedStr(valor);
}

std::string TF_FiltroGlobal::Expressao(const std::string& titulo, const std::string& operador) {
    const std::string valor = InputBox(titulo, "", "");
    if (ListFieldWhere->ItemIndex() < 0) {
        MessageDlg(kMsgSelecioneCampo, mtError, mbOK);
        return "";
    }
    if (valor.empty()) return "";
    return TermoCampo() + Trim(operador) + " " + FormataValor(valor);
}

std::string TF_FiltroGlobal::ExpressaoLike(int opcao) {
    if (ListFieldWhere->ItemIndex() < 0) throw Exception(kMsgNenhumCampo);
    const char* titulo = opcao == 1 ? "Iniciado por" : opcao == 2 ? "Contendo" : "Finalizado por";
    const std::string valor = InputBox(titulo, "", "");
    if (valor.empty()) return "";
    const std::string v = Trim(valor);
    return TermoCampo() + "like " + QuotedStr(opcao == 1 ? v + "%" : opcao == 2 ? "%" + v + "%" : "%" + v);
}

void TF_FiltroGlobal::SpeedButton3Click(TObject*) { Acrescenta(Expressao("Valor igual a", "=")); }
void TF_FiltroGlobal::SpeedButton6Click(TObject*) { Acrescenta(Expressao("Diferente de", "<>")); }
void TF_FiltroGlobal::SpeedButton14Click(TObject*) { Acrescenta(Expressao("Menor que", "<")); }
void TF_FiltroGlobal::SpeedButton16Click(TObject*) { Acrescenta(Expressao("Maior que", ">")); }
void TF_FiltroGlobal::SpeedButton13Click(TObject*) { Acrescenta(Expressao("Menor ou igual a", "<=")); }
void TF_FiltroGlobal::SpeedButton15Click(TObject*) { Acrescenta(Expressao("Maior ou igual a", ">=")); }
void TF_FiltroGlobal::SpeedButton9Click(TObject*) { Acrescenta(" AND "); }
void TF_FiltroGlobal::SpeedButton8Click(TObject*) { Acrescenta(" OR "); }
void TF_FiltroGlobal::SpeedButton4Click(TObject*) { Acrescenta(" ( "); }
void TF_FiltroGlobal::SpeedButton5Click(TObject*) { Acrescenta(" ) "); }
void TF_FiltroGlobal::SpeedButton7Click(TObject*) { Acrescenta(ExpressaoLike(1)); }
void TF_FiltroGlobal::SpeedButton11Click(TObject*) { Acrescenta(ExpressaoLike(2)); }
void TF_FiltroGlobal::SpeedButton10Click(TObject*) { Acrescenta(ExpressaoLike(3)); }

void TF_FiltroGlobal::SpeedButton12Click(TObject*) {
    if (ListFieldWhere->ItemIndex() < 0) {
        MessageDlg(kMsgSelecioneCampo, mtError, mbOK);
        return;
    }
    const std::string inicial = FormataValor(InputBox("Valor Inicial", "", ""));
    const std::string final_ = FormataValor(InputBox("Valor Final", "", ""));
    Acrescenta(TermoCampo() + "BETWEEN " + inicial + " AND " + final_);
}

void TF_FiltroGlobal::ListFieldWhereDblClick(TObject*) {}

void TF_FiltroGlobal::SpeedButton1Click(TObject*) { MemoWhere->SetText(""); }

void TF_FiltroGlobal::SpeedButton2Click(TObject*) { MemoWhere->SetText(StrWhere); }

// ---- the ordering ---------------------------------------------------------------------------

void TF_FiltroGlobal::B_adicionaClick(TObject*) {
    const int i = ListFieldOrder->ItemIndex();
    if (i < 0) return;
    const std::string nome = ListFieldOrder->Items()->Strings(i);
    ListFieldOrderSelect->Items()->Add(ckDesc->Checked() ? nome + " desc" : nome);
    ListFieldOrder->Items()->Delete(i);
}

void TF_FiltroGlobal::B_RemoveClick(TObject*) {
    const int i = ListFieldOrderSelect->ItemIndex();
    if (i < 0) return;
    std::string nome = ListFieldOrderSelect->Items()->Strings(i);
    if (nome.size() >= 5 && nome.compare(nome.size() - 5, 5, " desc") == 0) nome.erase(nome.size() - 5);
    ListFieldOrder->Items()->Add(nome);
    ListFieldOrderSelect->Items()->Delete(i);
}

void TF_FiltroGlobal::ListFieldOrderDblClick(TObject* Sender) { B_adicionaClick(Sender); }

void TF_FiltroGlobal::ListFieldOrderSelectDblClick(TObject* Sender) { B_RemoveClick(Sender); }

std::string TF_FiltroGlobal::AjustaOrdemDesc(const std::string& text) {
    std::string s = text;
    while (true) {
        const std::size_t p = LowerCase(s).find(" desc\"");
        if (p == std::string::npos) return s;
        s.erase(p + 5, 1);
        s.insert(p, "\"");
    }
}

// ---- OK and Cancel --------------------------------------------------------------------------

void TF_FiltroGlobal::B_OKClick(TObject*) {
    const std::string memo = MemoWhere->Text();
    const bool temMemo = !Trim(memo).empty();
    const bool temExtra = !Trim(CONDICAO_EXTRA).empty();
    if (temMemo) {
        const std::string motivo = MotivoRecusa(memo);
        if (!motivo.empty()) ErroNoFiltro(motivo);
    }

    std::string criterio;
    if (temMemo && temExtra) criterio = "(" + memo + ") AND (" + CONDICAO_EXTRA + ")";
    else if (temMemo) criterio = "(" + memo + ")";
    else if (temExtra) criterio = "(" + CONDICAO_EXTRA + ")";
    criterio = Trim(criterio);

    std::string ordem;
    if (ListFieldOrderSelect->Items()->Count() > 0)
        ordem = AjustaOrdemDesc(Trim(ListFieldOrderSelect->Items()->CommaText()));

    const std::string base = "SELECT * FROM ( " + SQL_MAINTABLE + ") X";
    std::string prova = base + (criterio.empty() ? " where 1 = 0" : " where " + criterio + " and 1 = 0");
    std::string resultado = base + (criterio.empty() ? "" : " where " + criterio);
    if (!ordem.empty()) {
        prova += std::string(kMarcaOrderBy) + " order by " + ordem;
        resultado += std::string(kMarcaOrderBy) + " order by " + ordem;
    }
    ResultCommand = resultado;

    try {
        Query1->Close();
        Query1->SQL()->SetText(prova);
        for (int n = 0; n < ParametersCount; ++n) {
            TParam* p = Query1->ParamByName(ParametersValues.GetElement(n, 1).AsString());
            p->SetValue(ParametersValues.GetElement(n, 0));
            p->SetDataType((TFieldType)ParametersValues.GetElement(n, 2).AsInteger());
        }
        Query1->Open();
        Query1->Close();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Query1->Close();
        ErroNoFiltro(e.what());
    }
    SetModalResult(mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }
