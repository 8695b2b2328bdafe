/*
** U_TAVRO: the database helper routines of the framework.
**
** Each routine that asks the database creates its own query on the library database
** "Data_Base" and frees it before it returns; nothing is kept between calls. ratesplug has all
** eight routines; fxcorplug is built with TAVRO_FRAMEWORK_FXCOR and has GetNomeEmpresa,
** GetEmpresaAtual, GetDataServidor and LeParametrosSessao.
*/
#ifndef TAVRO_FRAMEWORK_U_TAVRO_H
#define TAVRO_FRAMEWORK_U_TAVRO_H

#include <memory>
#include <string>

#include "db/DBTables.h"
#include "rtl/DateTime.h"
#include "rtl/Variant.h"
#include "vcl/Graphics.h"

// "<Todas>" for a code of 0 or below; else the company's name with its ASCII letters in upper
// case ("" when there is no such company or its name is null).
std::string GetNomeEmpresa(double codigo_empresa);
// The current company of the session, as a whole number in a variant of integer type.
Variant GetEmpresaAtual();
// The database server's clock.
TDateTime GetDataServidor();
// Reads the host's hand-over rows ("*BDE*" names) as parameter lines "name=value" in Parametros
// (each line followed by a line break) and deletes the rows, without committing.
void LeParametrosSessao(std::string& Parametros);

#ifndef TAVRO_FRAMEWORK_FXCOR
// The logo of the current company, or nullptr when it has none (or on any failure).
std::unique_ptr<TBitmap> GetLogotipoEmpresa();
// The first column of the row of tabela whose campoChave equals valorChave (always a bound
// parameter), with the column's own type; Null when there is no row. tabela, campo, campoChave
// and condicao are written into the statement as they are: callers pass their own constants.
Variant GetValorCampo(const std::string& tabela, const std::string& campo, const std::string& campoChave,
                      const std::string& condicao, const Variant& valorChave);
// The next value of a sequence named by the calling code; "Sequence <name> não existe!" on any
// failure.
double GetProximoSequencial(const std::string& sequencia);
// Whether the current record of an editing data set differs from what was read.
bool RegistroAlterado(TDataSet* DataSet);
#endif

#endif  // TAVRO_FRAMEWORK_U_TAVRO_H
