#pragma once
// The JSON objects of the PIX API the client sends and reads: problem,
// location, immediate charge and charge with due date. Amounts travel as
// strings with two decimals; a field whose value or mode is 0 is left out.
#include "banking/PixEnumeracoes.h"
#include "platform/rtl/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace kolva::banking {

using kolva::rtl::Currency;

// A failed answer (RFC 7807 problem details).
struct TCbxPIXProblema {
    struct Violacao {
        QString razao, propriedade;
    };
    QString type, title, detail, correlationId;
    int status = 0;
    QList<Violacao> violacoes;

    void Clear() { *this = TCbxPIXProblema(); }
    // Reads the fields it knows; false when the text is no JSON object.
    bool LerJson(const QByteArray &json);
};

struct TCbxPIXLocationCobSolicitada {
    QString tipoCob;  // "cob" or "cobv"; empty: left out
    void Clear() { tipoCob.clear(); }
    QJsonObject Json() const;
};

struct TCbxPIXLocationCompleta {
    qint64 id = 0;
    QString location;
    QString tipoCob;
    QString txId;
    QDateTime criacao;
    void Clear() { *this = TCbxPIXLocationCompleta(); }
    void LerJson(const QJsonObject &o);
};

// Debtor: the CPF or the CNPJ, and the name.
struct TCbxPIXDevedor {
    QString cpf, cnpj, nome;
    bool vazio() const { return cpf.isEmpty() && cnpj.isEmpty() && nome.isEmpty(); }
    QJsonObject Json() const;
};

struct TCbxPIXCobSolicitada {
    int expiracao = 0;             // seconds
    TCbxPIXDevedor devedor;
    Currency original;
    bool alterarValor = false;     // the payer may change the amount
    QString chave;
    QString solicitacaoPagador;
    qint64 locId = 0;
    void Clear() { *this = TCbxPIXCobSolicitada(); }
    QJsonObject Json() const;
};

struct TCbxPIXModalidadeValor {
    int modalidade = 0;
    Currency valorPerc;
    bool vazio() const { return modalidade == 0 && valorPerc.raw() == 0; }
    QJsonObject Json() const;
};

struct TCbxPIXDescontoDataFixa {
    QDate data;
    Currency valorPerc;
};

struct TCbxPIXCobVSolicitada {
    QDate dataDeVencimento;
    int validadeAposVencimento = 0;
    TCbxPIXDevedor devedor;
    Currency original;
    TCbxPIXModalidadeValor multa, juros, abatimento, desconto;
    QList<TCbxPIXDescontoDataFixa> descontoDataFixa;
    QString chave;
    QString solicitacaoPagador;
    qint64 locId = 0;
    void Clear() { *this = TCbxPIXCobVSolicitada(); }
    QJsonObject Json() const;
};

// A revision (PATCH): only the status is sent.
struct TCbxPIXCobRevisada {
    TCbxPIXStatusCobranca status = TCbxPIXStatusCobranca::stcNENHUM;
    void Clear() { status = TCbxPIXStatusCobranca::stcNENHUM; }
    QJsonObject Json() const;
};

QString StatusCobrancaComoTexto(TCbxPIXStatusCobranca status);

} // namespace kolva::banking
