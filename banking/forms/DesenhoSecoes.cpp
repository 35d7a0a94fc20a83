/*
 * Lays out the bands of a bank slip as captions, rules, value labels and images at fixed
 * coordinates. Value labels are created empty under a name made of a base and the section's
 * suffix, so the names are what other code has to find them by. Both entry points wrap the band in
 * a Desenho, which holds the vertical shifts and the counter for generated names, and the helpers
 * add components through it. The order of the calls matters where components overlap, since a
 * later one lies over an earlier one. The form model selects captions, column positions and
 * optional cells.
 */
#include "banking/forms/DesenhoSecoes.h"

#include "banking/forms/Logotipos.h"

#include <algorithm>

namespace kolva::banking::forms {

using report::Band;
using report::Image;
using report::Label;
using report::Memo;
using report::Shape;

namespace {

// Width of the full horizontal rules. Shorter ones are derived from it: the amount column starting
// at 508 gets rules of 718 - 508 = 210.
constexpr double kLargura = 718;

// Places the components of one band. Rows of the cell grid are given in the
// coordinates of the compensation section; y() moves them to the section's
// own (the receipt sits 2 higher, the registration copy 4, and the receipt of
// the unregistered form has a taller issuer row).
class Desenho {
public:
    Desenho(FormularioBoleto &form, Band &faixa, Secao secao)
        : f(form), b(faixa), secao(secao), sfx(sufixo(secao)), modelo(form.modelo())
    {
        // The delivery slip and the compensation section keep a shift of 0, so for them y()
        // returns its argument unchanged.
        if (secao == Secao::Recibo)
            dy = -2;
        else if (secao == Secao::Registro)
            dy = -4;
        if (secao == Secao::Recibo && modelo == Modelo::SemRegistro)
            extra = 21;
    }

    // The rule at 86 closes the issuer row, so the extra height applies from there down. In the
    // receipt of SemRegistro y(60) is 58, while y(86) is 86 - 2 + 21 = 105.
    double y(double yCompensacao) const { return yCompensacao + dy + (yCompensacao >= 86 ? extra : 0); }

    Label &texto(const QString &nome, const QString &legenda, double x, double top, double w, double h,
                 double pontos, bool negrito = false, Qt::Alignment alinhamento = Qt::AlignLeft)
    {
        Label &l = b.add<Label>(nome, legenda);
        l.setGeometry(x, top, w, h);
        l.setFontSize(pontos);
        l.setBold(negrito);
        l.setAlignment(alinhamento);
        return l;
    }
    // A value component: named with the section's suffix.
    Label &valor(const QString &base, double x, double top, double w, double h, double pontos,
                 Qt::Alignment alinhamento = Qt::AlignLeft, bool negrito = false)
    {
        // The caption stays empty here. The base name has to be unique within the section, as the
        // suffix is the only thing added to it.
        return texto(base + sfx, QString(), x, top, w, h, pontos, negrito, alinhamento);
    }
    // A fixed caption in Arial 6.
    Label &rotulo(const QString &legenda, double x, double top, double w = 200)
    {
        // Captions and rules draw on the same counter, so a number is used once per Desenho. It
        // restarts at 1 with a new Desenho, so drawing the same band twice would repeat names.
        return texto(QStringLiteral("lbl_%1_%2").arg(b.name()).arg(++seq), legenda, x, top, w, 10, 6);
    }
    void linhaH(double x, double top, double w, double espessura = 1)
    {
        // The rule is centred on `top`: one of thickness 2 at 34 covers 33 to 35. Coordinates
        // passed by callers are therefore the middle of a line, not its upper edge.
        Shape &s = b.add<Shape>(QStringLiteral("lin_%1_%2").arg(b.name()).arg(++seq), Shape::Kind::HorizontalLine);
        s.setGeometry(x, top - espessura / 2, w, espessura);
        s.setPen(QPen(Qt::black, espessura));
    }
    void linhaV(double x, double top, double h)
    {
        Shape &s = b.add<Shape>(QStringLiteral("lin_%1_%2").arg(b.name()).arg(++seq), Shape::Kind::VerticalLine);
        s.setGeometry(x - 0.5, top, 1, h);
    }
    void linhaCorte(double top)
    {
        // The name has no counter, so a band can hold one cut line without a repeated name. It
        // runs from -2 to 719, slightly past the grid on both sides.
        Shape &s = b.add<Shape>(QStringLiteral("corte_%1").arg(b.name()), Shape::Kind::HorizontalLine);
        s.setGeometry(-2, top, 721, 1);
        s.setPen(QPen(Qt::black, 1, Qt::DotLine));
    }
    // Left without `figura`, the component starts with an empty picture, as the QR code and the
    // bar code do.
    Image &imagem(const QString &nome, double x, double top, double w, double h, const QImage &figura = {})
    {
        Image &i = b.add<Image>(nome);
        i.setGeometry(x, top, w, h);
        i.setStretch(true);
        i.setPicture(figura);
        return i;
    }

    FormularioBoleto &f;
    Band &b;
    Secao secao;
    QString sfx;
    Modelo modelo;
    // Added to every y that goes through y(); negative values move the section up.
    double dy = 0;
    // Added height of the issuer row. Anything that spans that row, such as the long vertical rule
    // of the amount column, has to add it to its own height.
    double extra = 0;
    int seq = 0;
};

// The logo images and the bank-name label at the top left of a section.
void desenharLogotipo(Desenho &d)
{
    // About 132 x 32 at the top left, ending above the section's heavy rule:
    // the receipt and the registration copy draw their header higher than
    // the compensation section, and a picture reaching below the rule would
    // hide it and the first letters of the caption under it.
    const QRectF area(0, 1, 132, std::min(32.0, d.y(34) - 1 - 1));
    auto nomeBanco = [&] {
        Label &l = d.valor(QStringLiteral("txtNomeBanco"), area.x(), area.y() + 8, area.width(), 18, 10,
                           Qt::AlignHCenter, true);
        // The white background is what hides a picture lying below; a transparent label would
        // print the bank's name across it.
        l.setTransparent(false);
        l.setBackgroundColor(Qt::white);
        return &l;
    };
    auto img = [&](const QString &nome, const QString &palavra) {
        // Pictures of a section share one rectangle, so the order of creation decides which one
        // covers another. In the receipt y(34) is 32, which makes the height min(32, 30) = 30: the
        // picture ends at 31, just where the heavy rule begins.
        d.imagem(nome, area.x(), area.y(), area.width(), area.height(), logotipo(palavra));
    };
    switch (d.modelo) {
    case Modelo::Padrao:
        // The default and Real pictures lie under the opaque name label, the
        // other banks' above it.
        img(nomeImagemPadrao(d.secao), QStringLiteral("Padrao"));
        img(nomeImagemLogotipo(QStringLiteral("Real"), d.secao), QStringLiteral("Real"));
        nomeBanco();
        for (const QString &palavra : palavrasLogotipo()) {
            const QString nome = nomeImagemLogotipo(palavra, d.secao);
            // Real was already placed under the label and must not be added twice. An empty name
            // means that the word has no image component in this section.
            if (palavra != u"Real" && !nome.isEmpty())
                img(nome, palavra);
        }
        break;
    case Modelo::SemRegistro:
        // Here the label comes first, so both pictures lie above it, the reverse of what Padrao
        // does with the same two.
        nomeBanco();
        img(nomeImagemPadrao(d.secao), QStringLiteral("Padrao"));
        img(nomeImagemLogotipo(QStringLiteral("Real"), d.secao, Modelo::SemRegistro), QStringLiteral("Real"));
        break;
    case Modelo::Caixa:
        nomeBanco();
        img(d.secao == Secao::Compensacao ? QStringLiteral("imgNomeBanco3") : nomeImagemPadrao(d.secao),
            QStringLiteral("Caixa"));
        break;
    // This model has no bank-name label. The image names end in the numeric value of Secao, so
    // renumbering that enum would rename the components.
    case Modelo::Banestes: {
        const QString nome = d.secao == Secao::Entrega ? QStringLiteral("imgNomeBancoEntregaBanestes")
                                                       : QStringLiteral("imgNomeBancoBanestes")
                                                             + QString::number(int(d.secao));
        img(nome, QStringLiteral("Banestes"));
        break;
    }
    }
}

QString legendaCedente(Modelo m) { return m == Modelo::SemRegistro ? QStringLiteral("Cedente") : QStringLiteral("Beneficiário"); }
QString legendaPagador(Modelo m) { return m == Modelo::SemRegistro ? QStringLiteral("Sacado") : QStringLiteral("Pagador"); }

QString legendaAgencia(Modelo m, Secao s)
{
    if (m == Modelo::SemRegistro)
        return QStringLiteral("Agência/Código Cedente");
    if (s == Secao::Recibo && (m == Modelo::Caixa || m == Modelo::Banestes))
        return QStringLiteral("Agência/Código Beneficiario");
    return QStringLiteral("Agência/Código Beneficiário");
}

// The header strip to the right of the bank code.
void desenharTitulo(Desenho &d)
{
    const Qt::Alignment dir = Qt::AlignRight;
    // The names in this strip are written out in full, without the section's suffix. The delivery
    // slip draws nothing here because desenharEntrega places its own heading.
    switch (d.secao) {
    case Secao::Entrega:
        break;
    case Secao::Recibo:
        if (d.modelo == Modelo::SemRegistro) {
            d.texto(QStringLiteral("lblReciboSacado"), QStringLiteral("Recibo do Sacado"), 224, 1, 490, 16, 11, false, dir);
            d.texto(QStringLiteral("lblCNR"), QStringLiteral("CNR - COBRANÇA NÃO REGISTRADA"), 224, 18, 490, 14, 9,
                    true, dir);
        } else if (d.modelo == Modelo::Caixa) {
            d.texto(QStringLiteral("lblReciboSacado"), QStringLiteral("Recibo do Pagador"), 224, 1, 490, 14, 9, false, dir);
            d.texto(QStringLiteral("txtLinhaDigitavel4"), QString(), 224, 15, 490, 19, 11, false, Qt::AlignHCenter);
        } else {
            d.texto(QStringLiteral("lblReciboPagador"), QStringLiteral("Recibo do Pagador"), 224, 0, 490, 15, 10, false, dir);
            d.texto(QStringLiteral("lblReciboSacado"), QStringLiteral("Recibo do Pagador"), 224, 12, 490, 18, 11, false, dir);
            // This label covers 16 to 34 and lblReciboSacado 12 to 30, both right-aligned in the
            // same strip. Once it is filled, showing both would print one over the other.
            d.texto(QStringLiteral("txtLinhaDigitavel"), QString(), 224, 16, 490, 18, 11, false, dir);
        }
        break;
    case Secao::Registro:
        d.texto(d.modelo == Modelo::Caixa || d.modelo == Modelo::Banestes ? QStringLiteral("lblFichaCaixa")
                                                                         : QStringLiteral("lblFichaRegistro"),
                QStringLiteral("Ficha de Registro"), 224, 8, 490, 20, 12, false, dir);
        break;
    case Secao::Compensacao:
        d.texto(QStringLiteral("txtLinhaDigitavel3"), QString(), 224, 15, 490, 19, 11, false, Qt::AlignHCenter);
        break;
    }
}

} // namespace

void desenharEntrega(FormularioBoleto &form, Band &faixa)
{
    // The delivery slip has its own grid, and its coordinates are used directly: both shifts are 0
    // for this section, so y() would change nothing.
    Desenho d(form, faixa, Secao::Entrega);
    const Modelo m = d.modelo;
    desenharLogotipo(d);
    d.valor(QStringLiteral("txtCodigoBanco"), 141, 2, 84, 30, 16, Qt::AlignHCenter, true);
    d.linhaV(138, 4, 28);
    d.linhaV(228, 4, 28);
    d.texto(QStringLiteral("lblComprovanteEntrega"), QStringLiteral("Comprovante de Entrega"), 420, 12, 296, 18, 11,
            false, Qt::AlignRight);
    d.linhaH(0, 34, kLargura, 2);

    // Left block: four rows of labelled cells; right block: the reasons for
    // not delivering.
    const double esq = 445;
    d.rotulo(legendaCedente(m), 3, 36);
    d.valor(QStringLiteral("txtNomeCedente"), 3, 47, 294, 12, 7);
    // One rule serves two rows: it starts at the header rule at 34 and is 52 long, ending at 86
    // where the third row begins.
    d.linhaV(300, 34, 52);
    d.rotulo(legendaAgencia(m, Secao::Entrega), 304, 36, 140);
    d.valor(QStringLiteral("txtAgenciaCodigoCedente"), 304, 47, 135, 12, 7);
    d.linhaH(0, 61, esq);
    d.rotulo(legendaPagador(m), 3, 62);
    d.valor(QStringLiteral("txtSacadoNome"), 3, 72, 291, 12, 7);
    d.rotulo(QStringLiteral("Nosso Número"), 304, 62, 140);
    d.valor(QStringLiteral("txtNossoNumero"), 304, 72, 137, 12, 7);
    d.linhaH(0, 86, esq);
    d.rotulo(QStringLiteral("Vencimento"), 3, 87, 80);
    d.valor(QStringLiteral("txtDataVencimento"), 3, 97, 80, 12, 7);
    d.linhaV(84, 86, 25);
    d.rotulo(QStringLiteral("N. do Documento"), 87, 87, 113);
    d.valor(QStringLiteral("txtNumeroDocumento"), 87, 97, 113, 12, 7);
    d.linhaV(203, 86, 25);
    d.rotulo(QStringLiteral("Espécie Moeda"), 206, 87, 90);
    d.valor(QStringLiteral("txtEspecieMoeda"), 206, 97, 63, 12, 7, Qt::AlignHCenter);
    d.linhaV(300, 86, 25);
    d.rotulo(QStringLiteral("Valor do Documento"), 304, 87, 140);
    d.valor(QStringLiteral("txtValorDocumento"), 304, 97, 134, 12, 7, Qt::AlignRight);
    d.linhaH(0, 111, esq);
    // These cells have captions but no value labels: they are blanks to be filled in by hand on
    // delivery.
    d.rotulo(QStringLiteral("Recebi(emos) o bloqueto"), 3, 112, 100);
    d.rotulo(QStringLiteral("Data"), 110, 112, 40);
    d.rotulo(QStringLiteral("Assinatura"), 160, 112, 80);
    d.rotulo(QStringLiteral("Data"), 300, 112, 40);
    d.rotulo(QStringLiteral("Entregador"), 350, 112, 80);
    // Separates the two blocks from the header rule down to 34 + 102 = 136, where the next
    // full-width rule closes both.
    d.linhaV(esq, 34, 102);
    d.texto(QStringLiteral("lblMotivosNaoEntrega"), QStringLiteral("Motivos de não entrega(para uso da empresa entregadora)"),
            esq + 4, 36, 268, 10, 6);
    // The first index is the column and the second the row, so each line of this table prints
    // downwards.
    const char16_t *motivos[3][3] = {
        {u"(  ) Mudou-se", u"(  ) Recusado", u"(  ) Desconhecido"},
        {u"(  ) Ausente", u"(  ) Não Procurado", u"(  ) Endereço insuficiente"},
        {u"(  ) Não existe n. indicado", u"(  ) Falecido", u"(  ) Outros(anotar no verso)"},
    };
    const double colunas[3] = {esq + 4, esq + 74, esq + 166};
    // Each width reaches the start of the next column: 449 + 70 = 519, 519 + 92 = 611, and the
    // last takes the remaining 107 up to 718.
    const double larguras[3] = {70, 92, kLargura - esq - 166};
    // The digits in the name are column then row, both from 1, so lblMotivo12 is "Ausente"'s left
    // neighbour's lower cell, "(  ) Recusado". The rows start at 56, 78 and 100.
    for (int c = 0; c < 3; ++c)
        for (int l = 0; l < 3; ++l)
            d.texto(QStringLiteral("lblMotivo%1%2").arg(c + 1).arg(l + 1), QString::fromUtf16(motivos[c][l]), colunas[c],
                    56 + l * 22, larguras[c], 10, 5.5);
    d.linhaH(0, 136, kLargura);

    d.texto(QStringLiteral("lblLocalPagamentoEntrega"), QStringLiteral("Local de Pagamento"), 3, 137, 610, 10, 6);
    d.valor(QStringLiteral("txtLocalPagamento"), 3, 147, 610, 12, 7);
    d.linhaV(616, 136, 26);
    d.rotulo(QStringLiteral("Data Processamento"), 619, 137, 98);
    d.valor(QStringLiteral("txtDataProcessamento"), 619, 147, 90, 12, 7);
    d.linhaH(0, 162, kLargura);
    d.linhaCorte(173);
}

void desenharSecao(FormularioBoleto &form, Band &faixa, Secao secao)
{
    Desenho d(form, faixa, secao);
    const Modelo m = d.modelo;
    const bool padrao = m == Modelo::Padrao;
    const bool caixa = m == Modelo::Caixa;
    const bool banestes = m == Modelo::Banestes;
    const bool semRegistro = m == Modelo::SemRegistro;
    const Qt::Alignment dir = Qt::AlignRight;
    const Qt::Alignment centro = Qt::AlignHCenter;
    // Positions below are written as for the compensation section and pass through Y, which fits
    // them to the receipt and the registration copy. Heights and widths do not pass through it.
    auto Y = [&](double y) { return d.y(y); };

    // Header: logo, bank code, the section's heading or typed line.
    desenharLogotipo(d);
    d.valor(QStringLiteral("txtCodigoBanco"), 135, Y(2), 84, 30, 18, centro, true);
    d.linhaV(134, Y(4), 29);
    d.linhaV(220, Y(4), 29);
    desenharTitulo(d);
    d.linhaH(0, Y(34), kLargura, 2);

    // Row 1: place of payment, (parcel,) due date.
    const double col = 508;  // the right column of amounts
    d.texto(QStringLiteral("lblLocalPagamento") + d.sfx,
            banestes ? QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer agência até o vencimento)")
                     : QStringLiteral("Local de Pagamento"),
            2, Y(35), semRegistro ? 430 : 504, 10, 6);
    // In SemRegistro the field ends at 8 + 424 = 432 to leave room for the parcel cell, whose rule
    // stands at 436; otherwise it runs to 506, just short of the amount column.
    d.valor(QStringLiteral("txtLocalPagamento"), 8, Y(47), semRegistro ? 424 : 498, 15, 8);
    if (semRegistro) {
        d.linhaV(436, Y(34), 26);
        d.rotulo(QStringLiteral("Parcela"), 440, Y(35), 60);
        d.valor(QStringLiteral("txtParcela"), 440, Y(46), 64, 15, 8, centro);
    }
    // Runs from the header rule to the one at 254. In the receipt of SemRegistro it starts at 32
    // and is 220 + 21 = 241 long, ending at 273, which is exactly Y(254); without the extra it
    // would stop short.
    d.linhaV(col, Y(34), 220 + d.extra);
    d.rotulo(QStringLiteral("Vencimento"), 512, Y(35), 150);
    d.valor(QStringLiteral("txtDataVencimento"), 510, Y(46), 200, 16, 9, dir, true);
    d.linhaH(0, Y(60), kLargura);

    // Row 2: issuer (name, address line) and agency/issuer code.
    d.texto(QStringLiteral("lblNomeCedente") + d.sfx, legendaCedente(m), 2, Y(61), 45, 10, 5);
    d.valor(QStringLiteral("txtNomeCedente"), 48, Y(63), 457, 15, 8);
    if (!semRegistro) {
        Label &endereco = d.valor(QStringLiteral("txtEnderecoCedente"), 2, Y(76), 503, 9, 5);
        // The line exists but starts hidden, so it prints only after its visibility is turned on;
        // filling in the text is not enough.
        endereco.setVisible(false);
    } else if (secao == Secao::Recibo) {
        d.texto(QStringLiteral("txtCedenteRuaNumeroComplementoBairro"), QString(), 8, Y(78), 497, 12, 7);
        // Y adds the extra height to any position from 86 on, but this line still belongs to the
        // issuer row, so it is taken off again. The two address lines land at 76 and 88, above the
        // rule at 105.
        d.texto(QStringLiteral("txtCedenteCEPEstado"), QString(), 8, Y(90) - d.extra, 497, 12, 7);
    }
    d.rotulo(legendaAgencia(m, secao), 512, Y(61), 200);
    d.valor(QStringLiteral("txtAgenciaCodigoCedente"), 510, Y(72), 200, 15, 8, dir);
    d.linhaH(0, Y(86), kLargura);

    // Row 3: document data and slip number.
    const bool colunaCip = padrao || banestes;
    d.rotulo(semRegistro ? QStringLiteral("Data de Emissão") : QStringLiteral("Data do Documento"), 2, Y(87), 105);
    d.valor(QStringLiteral("txtDataDocumento"), 8, Y(96), banestes ? 117 : 100, 15, 8, centro);
    // The date cell of Banestes is wider (8 + 117 = 125), so the number cell starts 15 further
    // right and its rule stands at 128 - 3 = 125.
    const double xNumero = banestes ? 128 : 113;
    d.linhaV(xNumero - 3, Y(86), 24);
    d.rotulo(QStringLiteral("Número do Documento"), xNumero + (banestes ? 4 : -2), Y(87), 110);
    // The width follows from the start so that the field ends at 224 in either case, before the
    // rule at 227: 113 + 111 or 128 + 96.
    d.valor(QStringLiteral("txtNumeroDocumento"), xNumero, Y(96), 226 - xNumero - 2, 15, 8, centro);
    d.linhaV(227, Y(86), 48);  // rows 3 and 4
    d.rotulo(QStringLiteral("Espécie Doc."), 230, Y(87), 78);
    d.valor(QStringLiteral("txtEspecieDocumento"), 230, Y(96), 79, 15, 8, centro);
    d.linhaV(310, Y(86), 24);
    d.rotulo(QStringLiteral("Aceite"), 313, Y(87), 60);
    d.valor(QStringLiteral("txtAceite"), 310, Y(96), 71, 15, 8, centro);
    d.linhaV(381, Y(86), 48);  // rows 3 and 4
    d.rotulo(QStringLiteral("Data do Processamento"), 384, Y(87), 122);
    d.valor(QStringLiteral("txtDataProcessamento"), 381, Y(96), 127, 15, 8, centro);
    d.rotulo(QStringLiteral("Nosso Número"), 512, Y(87), 150);
    d.valor(QStringLiteral("txtNossoNumero"), 510, Y(96), 200, 15, 8, dir);
    d.linhaH(0, Y(110), kLargura);

    // Row 4: bank use, (CIP,) portfolio, currency, quantity, value, amount.
    d.rotulo(QStringLiteral("Uso do Banco"), 2, Y(111), 90);
    d.valor(QStringLiteral("txtUsoBanco"), 2, Y(120), 91, 15, 8, centro);
    if (colunaCip) {
        d.linhaV(96, Y(110), 24);
        d.rotulo(QStringLiteral("CIP"), 99, Y(111), 25);
        // The capitals of these names differ between sections (txtCip2, txtCIP3), so they cannot
        // be built from one base like the other values. A search by name has to use the exact
        // spelling.
        const QString nomeCip = secao == Secao::Registro ? QStringLiteral("txtCip2")
                                : secao == Secao::Compensacao ? QStringLiteral("txtCIP3")
                                                              : QStringLiteral("txtCIP");
        d.texto(nomeCip, QString(), 99, Y(120), 25, 15, 8, false, centro);
    }
    // Without the CIP cell the portfolio moves left to 113 and its field widens from 45 to 53, and
    // the currency cell after it starts at 169 instead of 176.
    const double xCarteira = colunaCip ? 128 : 113;
    d.linhaV(xCarteira - 2, Y(110), 24);
    d.rotulo(QStringLiteral("Carteira"), xCarteira + (colunaCip ? 4 : 1), Y(111), 50);
    d.valor(QStringLiteral("txtCarteira"), xCarteira, Y(120), colunaCip ? 45 : 53, 15, 8, centro);
    const double xEspecie = colunaCip ? 176 : 169;
    d.linhaV(xEspecie - 2, Y(110), 24);
    // The caption takes its cell's width (up to the rule at 227): the
    // longer one of bank 104 would be cut at 50.
    d.rotulo(caixa ? QStringLiteral("Espécie Moeda") : QStringLiteral("Espécie"), xEspecie, Y(111), 226 - xEspecie);
    d.valor(QStringLiteral("txtEspecieMoeda"), colunaCip ? 179 : 172, Y(120), colunaCip ? 45 : 55, 15, 8, centro);
    d.rotulo(caixa ? QStringLiteral("Quantidade Moeda ") : QStringLiteral("Quantidade"), 230, Y(111), 140);
    d.valor(QStringLiteral("txtQuantidadeMoeda"), 230, Y(120), 150, 15, 8, centro);
    d.rotulo(caixa ? QStringLiteral("xValor") : QStringLiteral("Valor"), 384, Y(111), 120);
    d.valor(QStringLiteral("txtValorMoeda"), 381, Y(120), 127, 15, 8, centro);
    d.rotulo(QStringLiteral("(=) Valor do Documento"), 512, Y(111), 150);
    d.valor(QStringLiteral("txtValorDocumento"), 510, Y(119), 200, 16, 9, dir, true);
    d.linhaH(0, Y(134), kLargura);

    // Rows 5 to 9: instructions on the left, the charge amounts on the right.
    d.texto(QStringLiteral("lblInstrucoes") + d.sfx,
            QStringLiteral("Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do "
                           "beneficiário.)"),
            2, Y(135), 504, 10, 6);
    Memo &instrucoes = d.b.add<Memo>(QStringLiteral("txtInstrucoes") + d.sfx);
    // The memo keeps its height whatever the text, since the rules and fields below stand at fixed
    // positions.
    instrucoes.setAutoStretch(false);
    // Normally the memo ends at 145 + 105 = 250, above the rule at 254. Banestes stops at 236 to
    // leave room for the key line at 238.
    instrucoes.setGeometry(8, Y(145), caixa ? 500 : 502, banestes ? 91 : 105);
    instrucoes.setFontSize(caixa ? 6 : 7);
    if (padrao) {
        // The PIX QR code, right of the memo (the memo narrows when it shows).
        Image &qr = d.imagem(QStringLiteral("ImgQRCode") + d.sfx, 392, Y(146), 106, 106);
        // The image covers 392 to 498, inside the memo's 8 to 510, so it starts hidden. Before it
        // is shown the memo has to shrink to at most 392 - 8 = 384, or the text would run under
        // the code.
        qr.setVisible(false);
    }
    if (banestes) {
        // As with the logo of this model, the name ends in the numeric value of Secao and not in
        // the suffix.
        const QString n = QStringLiteral("txtChaveASBACE") + QString::number(int(secao));
        d.texto(n, QString(), 5, Y(238), 504, 12, 6, true);
    }
    // One cell of the amount column. A null `nomeLegenda` gives the caption a generated name; a
    // name given there lets the caption be found later.
    struct Valor {
        const char *base;
        QString legenda;
        const char *nomeLegenda;
    };
    // The order is the printed order from top to bottom. The value names are the same for all
    // models; only the captions vary.
    const Valor valores[5] = {
        {"txtValorDescontoAbatimento", caixa ? QStringLiteral("(-) Desconto") : QStringLiteral("(-) Desconto/Abatimento"),
         nullptr},
        {"txtValorDescontoAbatimentoB",
         caixa ? QStringLiteral("(-) Outras Deduções/Abatimentos") : QStringLiteral("(-) Outras Deduções"),
         "lblOutrasDeducoes"},
        {"txtValorMoraMulta", caixa ? QStringLiteral("(+) Mora/Multa/Juros") : QStringLiteral("(+) Mora/Multa"), nullptr},
        {"txtValorMoraMultaB", QStringLiteral("(+) Outros Acréscimos"), "lblOutrosAcrescimos"},
        {"txtValorCobrado", QStringLiteral("(=) Valor Cobrado"), nullptr},
    };
    for (int i = 0; i < 5; ++i) {
        // The cells start at 134, 158, 182, 206 and 230, and the last one ends at 254, where the
        // grid's rule closes it.
        const double topo = 134 + 24 * i;
        if (valores[i].nomeLegenda)
            d.texto(QString::fromLatin1(valores[i].nomeLegenda) + d.sfx, valores[i].legenda, 512, Y(topo + 1), 200, 10, 6);
        else
            d.rotulo(valores[i].legenda, 512, Y(topo + 1), 200);
        d.valor(QString::fromLatin1(valores[i].base), 510, Y(topo + 10), 200, 15, 8, dir);
        // The first cell needs no rule of its own because the full-width one at 134 already lies
        // above it.
        if (i > 0)
            d.linhaH(col, Y(topo), kLargura - col);
    }
    d.linhaH(0, Y(254), kLargura);

    // Payer, collection code and guarantor.
    d.texto(QStringLiteral("lblSacado") + d.sfx, legendaPagador(m), 1, Y(256), 31, 10, 5);
    // The three payer lines are 14 high and 14 apart, from 256 to 298, where the guarantor's
    // fields begin. A taller font or a fourth line would run into them.
    d.valor(QStringLiteral("txtSacadoNome"), 32, Y(256), 475, 14, 8);
    d.valor(QStringLiteral("txtSacadoRuaNumeroComplemento"), 32, Y(270), 475, 14, 8);
    d.valor(QStringLiteral("txtSacadoCEPBairroCidadeEstado"), 32, Y(284), 475, 14, 8);
    d.rotulo(semRegistro ? QStringLiteral("CPF/CNPJ do Sacado") : QStringLiteral("CPF/CNPJ do Pagador"), 528, Y(256), 180);
    d.valor(QStringLiteral("txtSacadoCPFCGC"), 528, Y(266), 185, 14, 8);
    d.rotulo(QStringLiteral("Código de Baixa"), 528, Y(284), 180);
    d.valor(QStringLiteral("txtCodigoBaixa"), 528, Y(294), 185, 14, 8);
    // The registration copy has no guarantor components at all, so code that fills them must
    // expect not to find them in this section.
    if (secao != Secao::Registro) {
        d.texto(QStringLiteral("lblSacadoAvalista") + d.sfx, QStringLiteral("Sacador / Avalista "), 2, Y(299), 66, 10, 6);
        d.valor(QStringLiteral("txtSacadoAvalistaNome"), 70, Y(298), 306, 11, 6, Qt::AlignLeft, true);
        d.valor(QStringLiteral("txtSacadoAvalistaCPFCGC"), 381, Y(298), 125, 11, 6, Qt::AlignLeft, true);
    }
    d.linhaH(0, Y(312), kLargura);

    // Below the grid.
    const double base = Y(312);
    switch (secao) {
    case Secao::Recibo:
        // The run of blanks inside the caption is the space where the cheque number is written, so
        // it must not be collapsed.
        d.rotulo(QStringLiteral("Recebimento através do cheque núm.                             do banco"), 8, base + 3, 400);
        d.rotulo(QStringLiteral("Esta quitação só terá validade após o pagamento do cheque pelo"), 8, base + 12, 400);
        d.rotulo(QStringLiteral("banco pagador."), 8, base + 21, 400);
        d.rotulo(QStringLiteral("Autenticação mecânica"), 516, base + 3, 190);
        if (caixa) {
            Memo &sac = d.b.add<Memo>(QStringLiteral("QRMemo1"));
            sac.setAutoStretch(false);
            // A fixed position that fits this model's receipt: its grid ends at 310 and the last
            // caption at 310 + 21 + 10 = 341, so the memo starts just below, at 343, and ends at
            // 379.
            sac.setGeometry(43, 343, 633, 36);
            sac.setFontSize(7);
            sac.setAlignment(Qt::AlignHCenter);
            sac.setLines({QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)"),
                          QStringLiteral("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492"),
                          QStringLiteral("Ouvidoria: 0800 725 7474 - www.caixa.gov.br")});
        }
        // The cut line is measured from the bottom of the band, so the band must have its final
        // height before this function is called.
        d.linhaCorte(faixa.height() - (caixa ? 10 : banestes ? 24 : 7));
        break;
    case Secao::Registro:
        d.rotulo(QStringLiteral("Autenticação mecânica"), 516, base + 3, 190);
        d.linhaCorte(333);
        break;
    case Secao::Compensacao: {
        d.texto(QStringLiteral("lblFichaCompensacao"), QStringLiteral("Autenticação mecânica - Ficha de Compensação"),
                516, base + 2, 200, 10, 6);
        // Fixed coordinates are enough, as the compensation section has no shift. The picture
        // stretches to this rectangle, so its size sets the printed width and height of the bars.
        QRectF barras(10, 318, 405, 50);
        if (caixa)
            barras = QRectF(21, 316, 413, 50);
        else if (banestes)
            barras = QRectF(0, 316, 415, 49);
        d.imagem(QStringLiteral("imgCodigoBarras3"), barras.x(), barras.y(), barras.width(), barras.height());
        break;
    }
    // The delivery slip has no foot here; its band is drawn by desenharEntrega.
    case Secao::Entrega:
        break;
    }
}

} // namespace kolva::banking::forms
