#include "printing/hostform/CertificadoInspecao.h"

#include "core/Kolva.h"

#include <QRegularExpression>

namespace kolva::printing {

namespace {

// Length of the text without its leading and trailing blanks and control
// characters (everything up to the blank, as the classic Trim does).
int trimmedLength(const QString &text)
{
    int start = 0;
    int end = int(text.size());
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return end - start;
}

} // namespace

QString TMemo::Text() const
{
    QString text;
    for (const QString &line : Lines())
        text += line + QStringLiteral("\r\n");
    return text;
}

void TMemo::setText(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // A final line break ends the last line; it starts no new one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setLines(lines);
}

TF_CertificadoInspecao::~TF_CertificadoInspecao() = default;

void TF_CertificadoInspecao::VerificaConsignatarioDestino()
{
    const QVariant metodo = core::BuscaConfiguracao(QStringLiteral("calculo_faturamento"));
    if (!metodo.isNull() && metodo.toString() == QLatin1String("METODO_C")) {
        ConsignatarioAnterior = ConsignatarioImpresso;
        DestinoAnterior = DestinoImpresso;
    }
    db::DataSet &relatorio = Q_Relatorio();
    ConsignatarioAtual = relatorio.fieldByName(QStringLiteral("CONSIGNATARIO")).asString();
    DestinoAtual = relatorio.fieldByName(QStringLiteral("DESTINO")).asString();
    if (DiversosVerificado)
        return;
    ImprimeDiversos = ConsignatarioAnterior != ConsignatarioAtual && DestinoAnterior != DestinoAtual
                      && ContadorDiversos >= 2;
    DiversosVerificado = true;
}

QString TF_CertificadoInspecao::SubstituiQuebraLinha(const QString &Texto) const
{
    QString result = Texto;
    const int n = trimmedLength(Texto);
    for (int i = 0; i < n; ++i) {
        const QChar c = result.at(i);
        if (c == QChar(13) || c == QChar(10))
            result[i] = QChar(u' ');
    }
    return result;
}

} // namespace kolva::printing
