/*
 * Pure functions that decide what the technical sheet shows and shape its data, without touching a
 * database or a report. letraDoLayout turns a number into a letter, and blocosDoLayout turns a
 * letter into flags and query names. The others measure text, fold or merge rows and format values
 * passed to them. No state is kept between calls.
 */
#include "exportorders/impressao/RegrasFichaTecnica.h"

#include <QFileInfo>

#include <cmath>
#include <stdexcept>

namespace kolva::exportorders {

QChar letraDoLayout(int numero)
{
    // The position in this array is the layout number, so 2 gives 'F'; reordering it changes what
    // callers' numbers mean.
    static const char letras[] = {LayoutComercial, LayoutExportacao, LayoutFabrica, LayoutPD, LayoutFiscal};
    if (numero < 0 || numero > 4)
        throw std::out_of_range("Layout de ficha técnica inválido: " + std::to_string(numero));
    return QChar::fromLatin1(letras[numero]);
}

BlocosFicha blocosDoLayout(QChar layout)
{
    const QStringList fotos = {QStringLiteral("Q_ImagensProduto"), QStringLiteral("Q_ImagensEmbalagemPrimaria"),
                               QStringLiteral("Q_ImagensEmbalagemSecundaria")};
    const QStringList comercial = QStringList{QStringLiteral("Q_PadraoMicrobiologico"), QStringLiteral("Q_PadraoQualidade"),
                                              QStringLiteral("Q_InformacaoNutricional")}
                                  + fotos;
    const QStringList materiais = {QStringLiteral("Q_EmbalagemPrimaria"), QStringLiteral("Q_EmbalagemSecundaria")};
    BlocosFicha b;
    switch (layout.toLatin1()) {
    case LayoutComercial:
        b.produto = b.nutricional = true;
        b.consultas = comercial;
        break;
    case LayoutExportacao:
        b.idiomas = true;
        b.consultas = QStringList{QStringLiteral("Q_PadraoMicrobiologico"), QStringLiteral("Q_DescricaoIdiomas"),
                                  QStringLiteral("Q_PadraoQualidade")}
                      + fotos;
        break;
    case LayoutFabrica:
        b.produto = b.nutricional = b.materiais = true;
        b.consultas = comercial + materiais;
        break;
    case LayoutPD:
        b.produto = b.nutricional = b.materiais = b.revisao = true;
        b.consultas = comercial + materiais + QStringList{QStringLiteral("Q_Revisao")};
        break;
    // 'I' lands here although letraDoLayout can return it, and so does a character outside
    // Latin-1, which toLatin1 turns into 0.
    default:
        throw std::invalid_argument(QStringLiteral("Layout de ficha técnica sem blocos: %1").arg(layout).toStdString());
    }
    return b;
}

double retornaTamanhoMemo(const QString &texto, int tamanhoLinha, double alturaLinha)
{
    if (tamanhoLinha <= 0)
        throw std::invalid_argument("Tamanho de linha inválido");
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (t.endsWith(u'\n'))
        t.chop(1); // a final line break opens no line
    qint64 linhas = 0;
    // Adding tamanhoLinha - 1 before the integer division rounds up: with 150, a line of 301
    // characters gives 450 / 150 = 3.
    for (const QString &linha : t.split(u'\n'))
        linhas += (linha.size() + tamanhoLinha - 1) / tamanhoLinha;
    return double(linhas) * alturaLinha;
}

QList<LinhaNutricional> dobraNutricional(const QList<ItemNutricional> &itens)
{
    const int total = int(itens.size());
    const int metade = (total + 1) / 2; // count / 2 rounded half up
    QList<LinhaNutricional> linhas;
    for (int i = 0; i < metade; ++i) {
        LinhaNutricional l;
        l.linha = i + 1;
        l.esquerda = itens[i];
        if (metade + i < total) {
            l.direita = itens[metade + i];
            l.temDireita = true;
        }
        linhas << l;
    }
    return linhas;
}

QString numeroRevisao(const QVariant &numero)
{
    // Text that is no number converts to 0 and also prints "000"; 1000 keeps its four digits
    // because 3 is a minimum width.
    const qint64 n = numero.isNull() ? 0 : qint64(std::llround(numero.toDouble()));
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QList<LinhaRevisao> linhasRevisao(const QList<QPair<int, QString>> &revisoes)
{
    QList<LinhaRevisao> linhas{{QStringLiteral("000"), QStringLiteral("INCLUSÃO")}};
    QStringList partes;
    auto fecha = [&](int numero) {
        // "A;" and "B" pass through "A;,B" and "A;;B" to "A;B". Commas inside a description change
        // as well.
        QString texto = partes.join(u',');
        texto.replace(u',', u';').replace(QStringLiteral(";;"), QStringLiteral(";"));
        linhas << LinhaRevisao{numeroRevisao(numero), texto};
        partes.clear();
    };
    for (int i = 0; i < revisoes.size(); ++i) {
        partes << revisoes[i].second;
        // A line closes when the next row has another number, so equal numbers must be adjacent;
        // unsorted rows would give one number several lines.
        if (i + 1 == revisoes.size() || revisoes[i + 1].first != revisoes[i].first)
            fecha(revisoes[i].first);
    }
    return linhas;
}

QString formatoFoto(const QString &nomeArquivo)
{
    const QString ext = QFileInfo(nomeArquivo).suffix().toUpper();
    if (ext == QLatin1String("BMP") || ext == QLatin1String("GIF") || ext == QLatin1String("ICO")
        || ext == QLatin1String("PNG"))
        return ext;
    if (ext == QLatin1String("JPEG") || ext == QLatin1String("JPG"))
        return QStringLiteral("JPEG");
    return QStringLiteral("METAFILE");
}

} // namespace kolva::exportorders
