#pragma once
// The slip batch: slips of one issuer and one bank exchanged with the bank in
// remittance and return files, and its plain-text report.
//
// The list and the batch's properties (banking/LoteTitulos.h) lie below this
// library, so that the CNAB layouts (banking/cnab), which fill and read a
// batch, need nothing of it; the file work lives in Cobranca.cpp.
#include "banking/LoteTitulos.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace kolva::banking {

class TslClasseBanco;
namespace cnab {
class LinhasRetorno;
}

// A batch of slips with its remittance and return files.
class TslCobranca : public QObject, public DadosCobranca {
public:
    explicit TslCobranca(QObject *AOwner = nullptr) : QObject(AOwner) {}
    ~TslCobranca() override = default;
    TslCobranca(const TslCobranca &) = delete;
    TslCobranca &operator=(const TslCobranca &) = delete;

    // Has the bank class of the first slip build the remittance and writes it
    // to NomeArquivo (Windows-1252, CR LF after every line) under a temporary
    // name that replaces the final one only once complete. False, and nothing
    // written, when the bank answers false.
    bool GerarRemessa();

    // GerarRemessa for slips that are not kept in Titulos: `primeiro` is the
    // batch's first slip (null when the batch has none) and `percorrer` hands
    // over every slip, the first one again included, one at a time and in
    // order. A bank class that takes the slips one at a time writes each as it
    // comes and drops it, so the memory is that of one slip; any other class
    // gets them in Titulos for the call (emptied afterwards). The same checks,
    // messages, file and result as GerarRemessa.
    bool GerarRemessa(const TslTitulo *primeiro, const PercorrerTitulos &percorrer);

    // Empties Titulos, loads NomeArquivo and hands its lines to the class of
    // the bank its header names. False without a message for a file of fewer
    // than three lines; true once the bank class has read it.
    bool LerRetorno();

    // The lines of the return file NomeArquivo, for the reading below; fails
    // with "O arquivo %s não foi localizado" when there is no such file.
    cnab::LinhasRetorno CarregarRetorno() const;
    // LerRetorno on lines already loaded, with every slip handed to
    // `aoTitulo` as it is read instead of kept: Titulos is emptied and stays
    // empty, so a return of any size takes the memory of one slip. The same
    // checks, messages and header properties as LerRetorno.
    bool LerRetorno(const cnab::LinhasRetorno &Retorno, const AoTituloLido &aoTitulo);

    // The report of the header and of every slip, one entry a line (the
    // instruction entry holds its lines separated by "\n").
    QStringList GerarRelatorio() const;
    QStringList Relatorio() const { return GerarRelatorio(); }
    // The report in pieces, for a caller that writes it as it goes: the
    // header's lines, then the lines of each slip, appended to `r`.
    void RelatorioCabecalho(QStringList &r) const;
    static void RelatorioTitulo(const TslTitulo &t, QStringList &r);

private:
    // Steps of LerRetorno after the file is loaded: the layout and movement
    // from the first line, then the bank class; null for fewer than three lines.
    const TslClasseBanco *bancoDoRetorno(const cnab::LinhasRetorno &Retorno);
};

} // namespace kolva::banking
