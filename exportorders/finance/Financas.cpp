/*
 * Does decimal money arithmetic in scaled integers and holds small helpers for datasets and screen
 * texts. Products and cents both go through escalado, which turns a value into a 128-bit integer,
 * so binary fractions do not reach the sums. The two refusal functions show a box and then throw,
 * so their callers do not continue.
 */
#include "exportorders/finance/Financas.h"

#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/NlsFormat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

#include <cmath>

namespace kolva::exportorders {

namespace {

constexpr int kCasas = 8;
constexpr qint64 kEscala = 100000000; // 10^kCasas

// The value scaled by 10^8, from its shortest decimal text.
__int128 escalado(const QVariant &v)
{
    // The sign is kept apart because the integer part cannot carry it: -0.5 splits into "-0" and
    // "50000000", and zero has no sign.
    if (!v.isValid() || v.isNull())
        return 0;
    const QString texto = QString::number(v.toDouble(), 'f', kCasas);
    const bool negativo = texto.startsWith(u'-');
    const QStringList partes = texto.mid(negativo ? 1 : 0).split(u'.');
    __int128 r = partes.value(0).toLongLong();
    r = r * kEscala + partes.value(1).leftJustified(kCasas, u'0').left(kCasas).toLongLong();
    return negativo ? -r : r;
}

} // namespace

double produtoDecimal(const QVariant &a, const QVariant &b)
{
    // 1000 x 5.1234 becomes 10^11 x 512340000 = 5.1234 x 10^19, already beyond 64 bits, hence
    // __int128.
    const __int128 p = escalado(a) * escalado(b); // scaled by 10^16
    const bool negativo = p < 0;
    const __int128 m = negativo ? -p : p;
    const __int128 escala2 = __int128(kEscala) * kEscala;
    const qint64 inteira = qint64(m / escala2);
    const qint64 fracao = qint64((m % escala2) / kEscala); // eight decimals are plenty for money and rates
    // The fraction is zero-padded to eight digits: .05 is held as 5000000 and must print as
    // "05000000", or it would read as .5.
    const QString texto = QStringLiteral("%1%2.%3")
                              .arg(negativo ? QStringLiteral("-") : QString())
                              .arg(inteira)
                              .arg(fracao, kCasas, 10, QLatin1Char('0'));
    return texto.toDouble();
}

qint64 centavos(const QVariant &valor)
{
    // 1.005 scales to 100500000; adding half a cent (500000) and dividing by 1000000 gives 101.
    // Rounding the magnitude and restoring the sign makes -1.005 give -101.
    const __int128 e = escalado(valor);
    const __int128 m = e < 0 ? -e : e;
    const qint64 c = qint64((m + kEscala / 200) / (kEscala / 100));
    return e < 0 ? -c : c;
}

bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

void garanteEdicao(db::DataSet &d)
{
    if (!emEdicao(d))
        d.edit();
}

void recusa(const QString &texto)
{
    ui::showError(texto);
    throw rtl::SilentAbort();
}

void recusaAviso(const QString &texto)
{
    ui::showWarning(texto);
    throw rtl::SilentAbort();
}

bool escolheNaPesquisa(db::DataSet &d, const char *campo, const QString &sql, const QVariantMap &parametros, int colunaResultado,
                       int colunaBusca)
{
    // A null choice returns before garanteEdicao, so a cancelled search leaves the dataset's state
    // untouched.
    const QVariant escolhido =
        framework::F_PesquisaGlobal5->Open(sql, parametros, colunaResultado, colunaBusca, 3, framework::pgWordSearch, QString());
    if (escolhido.isNull())
        return false;
    garanteEdicao(d);
    d.fieldByName(QLatin1String(campo)).setValue(escolhido);
    return true;
}

QString textoOperacao(const QString &operacao)
{
    if (operacao == QLatin1String("P"))
        return QStringLiteral("Pronto");
    if (operacao == QLatin1String("C"))
        return QStringLiteral("ACC");
    if (operacao == QLatin1String("E"))
        return QStringLiteral("ACE");
    return QString();
}

QString descricaoNota(const QVariant &nota, const QVariant &serie, const QVariant &cifra, const QVariant &valor)
{
    if (!nota.isValid() || nota.isNull())
        return QString();
    // The four-argument arg() replaces in one pass, so a percent sign inside a series or currency
    // text is not taken as a placeholder.
    return QStringLiteral("NF: %1 Serie: %2 Valor: %3 %4")
        .arg(nota.toString(), serie.toString(), cifra.toString(),
             rtl::toCharNumber(valor.isNull() ? 0.0 : valor.toDouble(), QStringLiteral("fm9G999G999G999D99")));
}

} // namespace kolva::exportorders
