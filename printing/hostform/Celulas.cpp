#include "printing/hostform/Celulas.h"

#include "core/text/Rotinas.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"

namespace kolva::printing {

QString CelulaNumero(double valor, const QString &padrao, int largura)
{
    return core::AlinhaDireita(rtl::FormatFloat(padrao, valor), largura);
}

QString CelulaPeso(double valor) { return CelulaNumero(valor, QStringLiteral(",0.000"), 15); }

QString CelulaQuantidade(double valor) { return CelulaNumero(valor, QStringLiteral(",0.00"), 9); }

PartesData PartesDaData(const QDate &data, bool anoQuatroDigitos)
{
    // A footer prints its day, month and year as three cells, each asking
    // for the same date: the parts are worked out once and kept while the
    // same date is asked.
    struct Ultimas {
        QDate data;
        bool anoQuatroDigitos = false;
        bool feitas = false;
        PartesData partes;
    };
    thread_local Ultimas ultimas;
    if (ultimas.feitas && ultimas.data == data && ultimas.anoQuatroDigitos == anoQuatroDigitos)
        return ultimas.partes;
    PartesData partes;
    partes.dia = rtl::FormatDateTime(QStringLiteral("DD"), data);
    partes.mes = core::NomeMes(core::DecodificaDataHora(QDateTime(data, QTime(0, 0))).Mes);
    partes.ano = rtl::FormatDateTime(anoQuatroDigitos ? QStringLiteral("YYYY") : QStringLiteral("YY"), data);
    ultimas = {data, anoQuatroDigitos, true, partes};
    return partes;
}

} // namespace kolva::printing
