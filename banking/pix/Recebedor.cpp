/*
 * Cleans or checks the receiver's data at the moment it is set, so the getters hand out stored
 * values without further work. Name, city and postal code are reduced to what fits and never
 * refused here, while the state and the category code raise ECbxPixException.
 */
#include "banking/pix/Recebedor.h"

#include "banking/pix/BrCode.h"
#include "banking/pix/PixErros.h"

#include <QSet>

namespace kolva::banking {

bool UFValida(const QString &uf)
{
    // Built once, on the first call. The lookup is exact, so "SP" is found and "sp" is not.
    static const QSet<QString> ufs = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MT"), QStringLiteral("MS"), QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PR"), QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"), QStringLiteral("SP"),
        QStringLiteral("SE"), QStringLiteral("TO")};
    return ufs.contains(uf);
}

void TCbxPixRecebedor::setNome(const QString &valor)
{
    m_nome = LimparTextoPix(valor, 25);
}

void TCbxPixRecebedor::setCidade(const QString &valor)
{
    m_cidade = LimparTextoPix(valor, 15);
}

void TCbxPixRecebedor::setUF(const QString &valor)
{
    const QString uf = valor.trimmed();
    // The check stands before the store, so a refused value leaves the previous state in place. An
    // empty text passes and erases it.
    if (!uf.isEmpty() && !UFValida(uf))
        throw ECbxPixException(QStringLiteral("UF inválida: %1").arg(uf));
    m_uf = uf;
}

void TCbxPixRecebedor::setCEP(const QString &valor)
{
    QString cep = valor;
    // "01310-100" is kept as "01310100".
    cep.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    m_cep = cep;
}

void TCbxPixRecebedor::setCodCategoriaComerciante(int valor)
{
    // 0 must pass because it is also the value Clear leaves behind; 99 and 10000 raise and the old
    // code stays.
    if (valor != 0 && (valor < 100 || valor > 9999))
        throw ECbxPixException(QStringLiteral("MCC fora da Faixa, 0100-9999"));
    m_mcc = valor;
}

void TCbxPixRecebedor::Clear()
{
    m_nome.clear();
    m_cidade.clear();
    m_cep.clear();
    m_mcc = 0;
}

void TCbxPixRecebedor::Assign(const TCbxPixRecebedor &origem)
{
    m_nome = origem.m_nome;
    m_cidade = origem.m_cidade;
    m_cep = origem.m_cep;
    m_mcc = origem.m_mcc;
}

} // namespace kolva::banking
