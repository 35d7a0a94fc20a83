/*
 * Trims text, handles the memo's lines and decides whether a page names its consignee and
 * destination or prints "DIVERSOS". A memo stores only its hard lines; the wrapped ones are worked
 * out from them at each call. VerificaConsignatarioDestino leaves its result in form fields that
 * the print blocks read, so it must run before them, with Q_Relatorio on the row to compare.
 */
#include "printing/hostform/CertificadoInspecao.h"
#include "printing/hostform/Apara.h"

#include "core/Kolva.h"

#include <QRegularExpression>
#include <stdexcept>

namespace kolva::printing {

QString Apara(const QString &texto)
{
    int start = 0;
    int end = int(texto.size());
    while (start < end && texto.at(start).unicode() <= 32)
        ++start;
    while (end > start && texto.at(end - 1).unicode() <= 32)
        --end;
    return texto.mid(start, end - start);
}

QString TMemo::Text() const
{
    // No break after the last line unless the person typed one (a last,
    // empty line): a layout that joins the text with more words does not
    // find two stray characters in its lines.
    return Lines().join(QStringLiteral("\r\n"));
}

void TMemo::setText(const QString &text)
{
    // The pair comes first in the pattern so that CR LF counts as one break, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // A final line break ends the last line; it starts no new one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setLines(lines);
}

QStringList TMemo::LinhasExibidas() const
{
    const int largura = m_larguraQuebra;
    QStringList exibidas;
    for (const QString &linha : Lines()) {
        QString resto = linha;
        while (largura > 0 && resto.size() > largura) {
            // The search starts at index `largura`, so a blank just past a full line counts: at
            // width 5 "abcde fgh" gives "abcde" and "fgh". A blank at index 0 is not used, as it
            // would yield an empty line.
            const qsizetype branco = resto.lastIndexOf(u' ', largura);
            if (branco > 0) {
                exibidas << resto.left(branco);
                resto = resto.mid(branco + 1);
            } else {
                exibidas << resto.left(largura);
                resto = resto.mid(largura);
            }
        }
        exibidas << resto;
    }
    return exibidas;
}

void TMemo::ApagaLinhaExibida(int indice)
{
    QStringList exibidas = LinhasExibidas();
    if (indice < 0 || indice >= exibidas.size())
        return;
    exibidas.removeAt(indice);
    setLines(exibidas);
}

QString SubstituiQuebraLinhaTexto(const QString &Texto)
{
    QString result = Texto;
    // Leading blanks take up positions but are not in n: in three blanks followed by "A\nB", n is
    // 3 and the break at index 4 stays.
    const int n = int(Apara(Texto).size());
    for (int i = 0; i < n; ++i) {
        const QChar c = result.at(i);
        if (c == QChar(13) || c == QChar(10))
            result[i] = QChar(u' ');
    }
    return result;
}

TF_CertificadoInspecao::~TF_CertificadoInspecao() = default;

TF_CertificadoInspecao &FormularioDoHost(TF_CertificadoInspecao **Form)
{
    if (!Form || !*Form)
        throw std::invalid_argument("Formulário de impressão não informado.");
    return **Form;
}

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
    // The current names are refreshed on every call, but the decision is made once.
    if (DiversosVerificado)
        return;
    // Both names must differ and the counter be at least 2; a shared destination alone keeps the
    // real names.
    ImprimeDiversos = ConsignatarioAnterior != ConsignatarioAtual && DestinoAnterior != DestinoAtual
                      && ContadorDiversos >= 2;
    DiversosVerificado = true;
}

QString TF_CertificadoInspecao::SubstituiQuebraLinha(const QString &Texto) const
{
    return SubstituiQuebraLinhaTexto(Texto);
}

} // namespace kolva::printing
