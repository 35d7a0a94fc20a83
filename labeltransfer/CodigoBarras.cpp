#include "labeltransfer/CodigoBarras.h"

namespace kolva::labeltransfer {

NumeroCaixa numeroCaixaDe(const QString &leitura, ItemCodigoBarras numeroCaixa, ItemCodigoBarras codigoFabrica,
                          bool imprimeEmpresa)
{
    const QString codigo = leitura.trimmed();
    int tamanho = numeroCaixa.qtdDigitos;
    if (imprimeEmpresa)
        tamanho += codigoFabrica.qtdDigitos;
    // A layout without a box number item (or with a nonsense one) cannot
    // give a box: refusing it beats looking up an empty box number.
    if (numeroCaixa.posicao < 1 || numeroCaixa.qtdDigitos < 1 || tamanho < 1)
        return {NumeroCaixa::Situacao::Invalido, QString()};
    const QString numero = codigo.mid(numeroCaixa.posicao - 1, tamanho);
    if (numero.size() < tamanho)
        return {NumeroCaixa::Situacao::Curto, numero};
    return {NumeroCaixa::Situacao::Lido, numero};
}

bool ehCodigoPallet(const QString &leitura)
{
    const QString codigo = leitura.trimmed();
    return !codigo.isEmpty() && (codigo.at(0) == QLatin1Char('P') || codigo.at(0) == QLatin1Char('p'));
}

bool numeroPalletDe(const QString &leitura, qint64 *numero)
{
    const QString digitos = leitura.trimmed().mid(1, 14);
    if (digitos.isEmpty())
        return false;
    for (QChar c : digitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qint64 n = digitos.toLongLong(&ok);
    if (ok && numero)
        *numero = n;
    return ok;
}

} // namespace kolva::labeltransfer
