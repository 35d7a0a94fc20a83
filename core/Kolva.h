#pragma once
// Shared routines of the host session's line: one-value lookups, sequences,
// server clock, configuration, current company, the CLAUSULA_IN lists, the
// change test of the record editor, and a few helpers without database.
//
// Table, column and key-column arguments are the callers' own names; each is
// checked as a plain identifier (letters, digits, '_', '$', '#', at most one
// schema dot) before any statement runs. Values are always bound.

#include "platform/db/DataSet.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace kolva::core {

// The session of the host's database "Data_Base" (attached by DBSync); the
// routines without a session argument run on it. Throws when it is not there.
db::Session &sessaoDataBase();

// ---- database routines. Each runs one statement (or one session helper) on
// the session given, starts no transaction and lets the database's errors
// through unless said otherwise.

// "SELECT campo FROM tabela WHERE campoChave = :1" [AND (condicao)], the value
// bound as text (dates as dates). The first column of the first row in the
// column's type; null when no row.
QVariant BuscaCampo(db::Session &s, const QString &tabela, const QString &campo, const QString &campoChave,
                    const QString &condicao, const QVariant &valor);
QVariant BuscaCampo(const QString &tabela, const QString &campo, const QString &campoChave,
                    const QString &condicao, const QVariant &valor);

// Same shape with a list of columns. Null pointer when no row; otherwise one
// parameter per column, named after it, of the column's type, holding the
// value as text (empty for null).
std::unique_ptr<db::Params> BuscaRegistro(db::Session &s, const QString &tabela, const QString &campos,
                                          const QString &campoChave, const QString &condicao,
                                          const QVariant &valor);
std::unique_ptr<db::Params> BuscaRegistro(const QString &tabela, const QString &campos,
                                          const QString &campoChave, const QString &condicao,
                                          const QVariant &valor);

// A column of the configuration row; null when the table is empty.
QVariant BuscaConfiguracao(db::Session &s, const QString &campo);
QVariant BuscaConfiguracao(const QString &campo);

// The session's current company (integer), null when none was set.
QVariant BuscaEmpresaAtual(db::Session &s);
QVariant BuscaEmpresaAtual();

// "<Todas>" for a code <= 0 (no statement); else the company's name
// upper-cased; empty when there is no such company.
QString BuscaNomeEmpresa(db::Session &s, double codigoEmpresa);
QString BuscaNomeEmpresa(double codigoEmpresa);

// The current company's logo; a null image when there is none, or on any failure.
QImage BuscaLogotipoEmpresa(db::Session &s);
QImage BuscaLogotipoEmpresa();

QString BuscaUsuarioBanco(db::Session &s);
QString BuscaUsuarioBanco();

QDateTime BuscaDataHoraServidor(db::Session &s);
QDateTime BuscaDataHoraServidor();

// The next value of the (trimmed) sequence; any failure raises
// "Sequence " + name + " não existe!".
double ProximoSequencial(db::Session &s, const QString &sequence);
double ProximoSequencial(const QString &sequence);

// The head company of a branch, or the code itself for a company that is no
// branch; 0 when neither exists.
int BuscaEmpresaMatriz(db::Session &s, double codigoEmpresa);
int BuscaEmpresaMatriz(double codigoEmpresa);

// The entity's active flag; 0 when there is no such entity.
int BuscaEntidadeAtiva(db::Session &s, double idEntidade);
int BuscaEntidadeAtiva(double idEntidade);

// Clears the KOLVA.CLAUSULA_IN list of one key.
void ApagaClausulaIn(db::Session &s, int chave);
void ApagaClausulaIn(int chave);

// Adds a value to the KOLVA.CLAUSULA_IN list of one key, in the column its
// type picks: 16- and 32-bit integers, byte, float, double and Currency go to
// NUMERO; dates and date-times to DATA; texts (QString, QByteArray) to
// CARACTER. Any other type (boolean, 64-bit or unsigned integers, null)
// raises "Tipo de dado inválido!" before any statement. Bound typed.
void InsereClausulaIn(db::Session &s, int chave, const QVariant &valor);
void InsereClausulaIn(int chave, const QVariant &valor);

// The host's parameters: every KOLVA.KOLVA_SESSION row whose name begins with
// "*BDE*", in ascending N_VALUE, as "name=value" with every "*BDE*" removed
// from the name; then all those rows are deleted with one statement.
QStringList BuscaParametrosSessao(db::Session &s);
QStringList BuscaParametrosSessao();

// ---- helpers without database

// Whether the current record of a dataset shows a change. False for no
// dataset, a closed one, or one without a current record. Otherwise true as
// soon as one data field shows a change: a blob or memo written (any state);
// in edit state another field whose value, as text, differs from its old
// value as text; in insert state another field that is not null.
bool RegistroAlterado(const db::DataSet *mTable);

// True when `nome` is a plain identifier, optionally qualified by one schema.
bool identificadorValido(const QString &nome);
// Raises std::invalid_argument when `nome` is not a plain identifier.
void checaIdentificador(const QString &nome);
// Same for a comma-separated list of names ("A, B, C").
void checaListaIdentificadores(const QString &lista);

// The workstation's name: the variable ClientName upper-cased, or the
// machine's name (no domain, up to 15 characters) upper-cased when the
// variable is missing, blank, "Console", "MS Sans Serif", shorter than four
// characters or holds '?' or 'ÿ'.
QString BuscaNomeComputador();
// The rule of BuscaNomeComputador on given inputs.
QString nomeComputadorDe(const std::optional<QString> &clientName, const QString &nomeMaquina);

// A copy of `valorVerdadeiro` when `condicao` converts to true, else of `valorFalso`.
QVariant IIF(const QVariant &condicao, const QVariant &valorVerdadeiro, const QVariant &valorFalso);

} // namespace kolva::core
