/*
 * Draws a text badge for each logo word and works out the names of the image components that can
 * hold it on a slip form. A badge is drawn on first request and then served from a cache keyed by
 * the word. The naming functions only build strings, combining word, section and form model; they
 * neither look up a component nor check that one exists.
 */
#include "banking/forms/Logotipos.h"

#include <QFont>
#include <QHash>
#include <QPainter>

namespace kolva::banking::forms {
namespace {

// The text each badge shows.
QString legenda(const QString &palavra)
{
    static const QHash<QString, QString> legendas{
        {QStringLiteral("Padrao"), QStringLiteral("HSBC")},
        {QStringLiteral("Real"), QStringLiteral("Banco Real")},
        {QStringLiteral("Itau"), QStringLiteral("Itaú")},
        {QStringLiteral("ABC"), QStringLiteral("ABC Brasil")},
        {QStringLiteral("C6Bank"), QStringLiteral("C6 Bank")},
        {QStringLiteral("Caixa"), QStringLiteral("CAIXA")},
        {QStringLiteral("Banestes"), QStringLiteral("BANESTES")},
    };
    // A word without an entry is its own caption, so only captions that differ from the word need
    // listing.
    return legendas.value(palavra, palavra);
}

} // namespace

const QStringList &palavrasLogotipo()
{
    // Padrao, Caixa and Banestes have captions in legenda() but are not in this list.
    static const QStringList palavras{
        QStringLiteral("Real"),     QStringLiteral("Itau"),     QStringLiteral("Santander"),
        QStringLiteral("ABC"),      QStringLiteral("Original"), QStringLiteral("Voiter"),
        QStringLiteral("Sicoob"),   QStringLiteral("Sicredi"),  QStringLiteral("Daycoval"),
        QStringLiteral("Fibra"),    QStringLiteral("Pine"),     QStringLiteral("QI"),
        QStringLiteral("Industrial"), QStringLiteral("UY3"),    QStringLiteral("Finaxis"),
        QStringLiteral("BMP"),      QStringLiteral("Cresol"),   QStringLiteral("C6Bank"),
        QStringLiteral("BTG"),      QStringLiteral("Sofisa")};
    return palavras;
}

QImage logotipo(const QString &palavra)
{
    // Forms are built on the user-interface thread only.
    static QHash<QString, QImage> feitos;
    const auto it = feitos.constFind(palavra);
    if (it != feitos.constEnd())
        return *it;

    // Drawn at twice the design size (140 x 30) so that print stays sharp.
    QImage img(280, 60, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and the badge leaves a margin and rounded corners
    // uncovered.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 52, 72));
    p.drawRoundedRect(QRectF(2, 4, 276, 52), 10, 10);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setBold(true);
    // Steps down by 2 from 30 to no less than 12, until the text fits 250 of the badge's 276
    // pixels.
    fonte.setPixelSize(30);
    const QString texto = legenda(palavra);
    // Long names get a smaller font so they stay inside the badge.
    while (fonte.pixelSize() > 12 && QFontMetrics(fonte).horizontalAdvance(texto) > 250)
        fonte.setPixelSize(fonte.pixelSize() - 2);
    p.setFont(fonte);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 4, 276, 52), Qt::AlignCenter, texto);
    // Painting ends before the image is copied, so the cache and the caller can share one pixel
    // buffer.
    p.end();
    feitos.insert(palavra, img);
    return img;
}

QString nomeImagemPadrao(Secao secao)
{
    // The names are spelled out because they don't follow sufixo(): the compensation section ends
    // in 03, not 3.
    switch (secao) {
    case Secao::Entrega:
        return QStringLiteral("imgNomeBancoEntrega");
    case Secao::Recibo:
        return QStringLiteral("imgNomeBanco");
    case Secao::Registro:
        return QStringLiteral("imgNomeBanco2");
    case Secao::Compensacao:
        return QStringLiteral("imgNomeBanco03");
    }
    return {};
}

QString nomeImagemLogotipo(const QString &palavra, Secao secao, Modelo modelo)
{
    // Here the section comes before the word, the reverse of the general pattern below.
    if (modelo == Modelo::SemRegistro && secao == Secao::Entrega && palavra == u"Real")
        return QStringLiteral("imgNomeBancoEntregaReal");
    // No name for these two in the delivery section, so callers must expect an empty result.
    if (secao == Secao::Entrega && (palavra == u"Daycoval" || palavra == u"Fibra"))
        return {};
    if (secao == Secao::Recibo) {
        static const QStringList comUm{QStringLiteral("Daycoval"), QStringLiteral("Fibra"), QStringLiteral("Pine"),
                                       QStringLiteral("BTG"), QStringLiteral("Sofisa")};
        // sufixo() is empty for the receipt, but these words take a 1 there.
        if (comUm.contains(palavra))
            return QStringLiteral("imgNomeBanco") + palavra + u'1';
    }
    if (secao == Secao::Registro && palavra == u"Fibra")
        return QStringLiteral("imgNomebancoFibra2");
    // For a word X: imgNomeBancoXEntrega, imgNomeBancoX, imgNomeBancoX2 and imgNomeBancoX3.
    return QStringLiteral("imgNomeBanco") + palavra + sufixo(secao);
}

} // namespace kolva::banking::forms
