#pragma once
#include "banking/Barcode.h"
#include "banking/Titulo.h"

#include <QStringList>

namespace kolva::banking::forms {

// The five slip texts a bank may rewrite through FormatarBoleto, and the CIP.
struct TextosBoleto {
    QString agenciaCodigoCedente;
    QString nossoNumero;
    QString carteira;
    QString especieDocumento;
    QString usoBanco;
    QString cip;
};

// Which steps of the instruction lines a layout takes.
struct RegrasInstrucao {
    bool proprioPrimeiroNo329 = false;  // bank 329: the slip's own lines before the generated ones
    int linhasFiduciarias = 3;          // correspondent 320: 3, 2 (no "cedido" line) or 0
};

// Everything a layout computes once and prints in every section.
struct DadosBoleto {
    QString codigo;  // three-digit bank code
    QString nomeBanco;
    TextosBoleto textos;
    QStringList instrucoes;
    TslCobCodBar codigoBarra;
    QString hoje;
};

// "Nosso Número em branco ou Inválido (...)!" for an empty number or one
// that reads as zero; the number parser's ConvertError for one that is no
// number at all.
void verificarNossoNumero(const TslTitulo &titulo);

// The working texts of a fill: the agency text given, the slip number (with
// "-" and its check digit when the account asks for it and `comDigito`),
// the portfolio, and the bank's own rewriting through FormatarBoleto when
// its class offers it.
TextosBoleto montarTextos(const TslTitulo &titulo, const QString &agencia, bool comDigito);

// The instruction lines: generated lines (protest, rebate, discount,
// interest) when the slip asks for them, the slip's own lines, and the
// fiduciary-assignment lines for correspondent bank 320.
QStringList MontarInstrucoes(const TslTitulo &titulo, const RegrasInstrucao &regras);

// What every layout prepares before writing to its form: the checks, the
// working texts, the bank's name (fails for a bank without a class), the
// instruction lines and the barcode.
DadosBoleto prepararDados(TslTitulo &titulo, const QString &agencia, bool comDigito, const RegrasInstrucao &regras);

// Printed values.
QString dataImpressa(const DataHora &data);        // dd/mm/yyyy; empty when unset
QString valorImpresso(const Currency &valor);      // #,##0.00
QString valorSePositivo(const Currency &valor);    // #,##0.00 when > 0, else empty
QString documentoPagador(const TslPessoa &pessoa); // "CPF: ...", "CNPJ: ..." or as stored
QString ruaPagador(const TslPessoa &pessoa);
QString cidadePagador(const TslPessoa &pessoa);
QString documentoAvalista(const TslPessoa &pessoa);
QString maiusculas(const QString &texto);

} // namespace kolva::banking::forms
