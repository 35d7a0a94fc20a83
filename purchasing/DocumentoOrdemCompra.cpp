/*
 * Builds the printable purchase order. The constructor lays the bands out once; abreRelatorio then
 * loads the order items and works out each order's totals in memory, and defineLegendasParcelas
 * picks the instalment captions from the first loaded row. Rendering through prepara or gravaPdf
 * fires the band events, which query instalments, requisitions, conditions and observations as the
 * bands come up. Events share state: antesDoDetalhe records the order just printed in m_ultimo for
 * the footers, and the conditions footer leaves its datasets filled for the approval footer. So
 * load first, set captions next, render last.
 */
#include "purchasing/DocumentoOrdemCompra.h"

#include "core/Kolva.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/report/Render.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/EditMask.h"
#include "purchasing/CalculoTotais.h"
#include "purchasing/EnvioCompraSql.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace kolva::purchasing {

namespace {

using report::BandKind;
using report::DataText;
using report::Label;
using report::Memo;
using report::Shape;

// Two fixed decimals, with a second section for negative amounts. It serves both the bound boxes
// and the instalment values that antesDoCabecalho formats by hand, so both look alike.
const QString kMoeda = QStringLiteral("#,0.00;-#,0.00");
const QString kUnitario = QStringLiteral("#,0.0000;-#,0.0000");
// Shows only the decimals a quantity has: 12.5 prints one decimal, where kUnitario would always
// print four.
const QString kQuantidade = QStringLiteral("#,0.####");
// Size used when rotulo measures a caption; a label given a larger size afterwards is not measured
// again there.
constexpr double kFonte = 7.5;

// Column names of Q_Relatorio, in the order its rows are appended. abreRelatorio fills a map by
// name and then walks this list, so a new column needs its name here and a value under the same
// key. A listed name without a value becomes a null column, and a key that is not listed, such as
// those starting with an underscore, never reaches the dataset.
const QStringList kCamposRelatorio = {
    QStringLiteral("ORDEM_COMPRA"), QStringLiteral("ANO_ORDEM_COMPRA"), QStringLiteral("NUMERO_ORDEM_COMPRA"),
    QStringLiteral("SEQUENCIAL_ORDEM_COMPRA"), QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA_EMISSAO"),
    QStringLiteral("PROCESSO"), QStringLiteral("CONDICAO_PAGAMENTO"), QStringLiteral("PREVISAO"),
    QStringLiteral("FORNECEDOR"), QStringLiteral("FOR_ENDERECO"), QStringLiteral("FOR_CIDADE"), QStringLiteral("FOR_CEP"),
    QStringLiteral("FOR_FONE"), QStringLiteral("FOR_FAX"), QStringLiteral("E_MAIL_FORNECEDOR"),
    QStringLiteral("NOME_VENDEDOR"), QStringLiteral("FOR_CGC"), QStringLiteral("FOR_INSCRICAO_ESTADUAL"),
    QStringLiteral("EMPRESA"), QStringLiteral("EMP_ENDERECO"), QStringLiteral("EMP_MUNICIPIO"),
    QStringLiteral("EMP_FONE_FAX"), QStringLiteral("EMP_CNPJ"), QStringLiteral("EMP_IE"),
    QStringLiteral("DESCRICAO_LOCAL"), QStringLiteral("ENDERECO_ENTREGA"), QStringLiteral("BAIRRO_ENTREGA"),
    QStringLiteral("CEP_ENTREGA"), QStringLiteral("CIDADE_ENTREGA"), QStringLiteral("UF_ENTREGA"),
    QStringLiteral("TIPO_FRETE"), QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORAB"), QStringLiteral("DESCRICAO_MOEDA"),
    QStringLiteral("SEQUENCIA"), QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("MATERIAL"), QStringLiteral("MARCA"),
    QStringLiteral("QUANTIDADE"), QStringLiteral("UNIDADE_MEDIDA"), QStringLiteral("VALOR_UNITARIO"),
    QStringLiteral("PERCENTUAL_IPI"), QStringLiteral("VALOR_ICMS_ST"), QStringLiteral("VALOR"),
    QStringLiteral("TOTAL_ITEM"), QStringLiteral("TOTAL_ST"), QStringLiteral("TOTAL_IPI"), QStringLiteral("FRETE"),
    QStringLiteral("VALOR_DESCONTO"), QStringLiteral("VALOR_ACRESCIMO"), QStringLiteral("VALOR_TOTAL_ORDEM"),
    QStringLiteral("TOTAL_QUANTIDADE"), QStringLiteral("QUANTIDADE_ORDEM"), QStringLiteral("UNIDADE_ORDEM"),
    QStringLiteral("USUARIO_APROVACAO"), QStringLiteral("FANTASIA"), QStringLiteral("IMPRIME_PRAZO_PGTO_OC"),
    QStringLiteral("FORMATO_CONDICAO_PAGAMENTO"), QStringLiteral("USUARIO"),
};

// Tax numbers as stored in the documents: digits and letters only.
QString semPontuacao(const QVariant &v)
{
    // Removes just the dot, the slash and the hyphen: "12.345/01-9" becomes "12345019". Other
    // characters, spaces included, stay, and a null gives an empty text.
    QString t = v.toString();
    t.remove(u'.').remove(u'/').remove(u'-');
    return t;
}

// Codes and numbers arrive as doubles; going through qint64 prints them without decimals or
// exponent, so 1234567.0 gives "1234567". A null gives an empty text rather than "0", which
// callers use to leave a part blank.
QString inteiro(const QVariant &v) { return v.isNull() ? QString() : QString::number(qint64(v.toDouble())); }

// A null side counts as empty text and the separator is still written, so a street without a
// number ends in the separator.
QString juntaNaoNulos(const QVariant &a, const QString &sep, const QVariant &b)
{
    return a.toString() + sep + b.toString();
}

// Runs a query on the session and hands each row to `linha`.
void percorre(const std::shared_ptr<db::Session> &s, const QStringList &texto,
              const std::function<void(db::Query &)> &parametros, const std::function<void(db::Query &)> &linha)
{
    // The query lives only for this call, so `linha` must copy what it wants to keep. Both
    // callbacks run before the function returns, which is why callers can capture their locals by
    // reference.
    db::Query q;
    q.setSession(s);
    q.sql().setLines(texto);
    // An empty function is allowed here for a statement without parameters.
    if (parametros)
        parametros(q);
    // Parameters have to be set before the query opens; an empty result simply never calls
    // `linha`.
    q.open();
    for (q.first(); !q.eof(); q.next())
        linha(q);
}

// Gives the raw value, so callers can still tell a null from an empty text or a zero.
QVariant campo(db::Query &q, const char *nome) { return q.fieldByName(QString::fromLatin1(nome)).value(); }

// A caption of the document in its font. The widths are those of Arial; where
// the machine has a wider face standing in for it, the caption still prints
// whole: its box grows to the caption as the font measures it.
Label &rotulo(report::Band &b, const QString &nome, const QString &texto, double x, double y, double w,
              bool negrito = false, double h = 13)
{
    // The font size and weight are set before measuring, because a bold caption is wider. With a
    // box of 70, a caption of 82.3 and a space of 2.1, the box becomes ceil(84.4) = 85; a caption
    // that fits keeps the 70 it was given.
    Label &l = b.add<Label>(nome, texto);
    l.setFontSize(kFonte);
    l.setBold(negrito);
    const double largura = report::textWidth(texto, l.font());
    l.setGeometry(x, y, largura > w ? std::ceil(largura + report::textWidth(QStringLiteral(" "), l.font())) : w, h);
    return l;
}

// Columns of Q_Relatorio, the report's own dataset, are bound without `ds`; the requisition band
// passes its dataset explicitly. The height of 13 is a starting value that montaRelatorio may
// raise at the end.
DataText &dado(report::Band &b, const QString &nome, const QString &campo, double x, double y, double w,
               report::ReportDataset *ds = nullptr, const QString &formato = {}, Qt::Alignment a = Qt::AlignLeft)
{
    DataText &d = b.add<DataText>(nome, campo, ds);
    d.setGeometry(x, y, w, 13);
    d.setFontSize(kFonte);
    d.setDisplayFormat(formato);
    d.setAlignment(a);
    return d;
}

// A caption and its value on one line: the value starts after the caption as
// printed, so a caption never runs under its value; `largest` is the longest
// caption the label may take later.
DataText &rotuloEDado(report::Band &b, const QString &nome, const QString &texto, const QString &coluna, double x,
                      double y, double wl, double wd, report::ReportDataset *ds = nullptr, const QString &formato = {},
                      bool negrito = false, const QString &largest = {})
{
    // The label is created with the longest caption so that its box is sized for it, and only then
    // gets the caption shown at first. The events find the pair by the names built here, "lbl" and
    // "db" before `nome`, so renaming one breaks its lookup.
    Label &l = rotulo(b, QStringLiteral("lbl") + nome, largest.isEmpty() ? texto : largest, x, y, wl, negrito);
    l.setCaption(texto);
    // What the label gained is taken from the value, so the right edge stays put. With x 0, wl 62
    // and wd 300, a label grown to 70 puts the value at 72 with width 292, ending at 364 as it
    // would have at 64 + 300. The value never gets narrower than 20, and then it may pass that
    // edge.
    const double ganho = l.width() - wl;
    DataText &d = dado(b, QStringLiteral("db") + nome, coluna, x + l.width() + 2, y, std::max(20.0, wd - ganho), ds, formato);
    d.setBold(negrito);
    return d;
}

// A rule from the left margin across the given width.
Shape &linha(report::Band &b, const QString &nome, double y, double largura)
{
    Shape &s = b.add<Shape>(nome, Shape::Kind::HorizontalLine);
    s.setGeometry(0, y, largura, 1);
    return s;
}

} // namespace

// The column order given to each dataset must match the order of the values appended to it later,
// since rows are filled by position. The report keeps pointers to these members and its events
// capture `this`, so the object has to stay at one address while the report is in use.
DocumentoOrdemCompra::DocumentoOrdemCompra(std::shared_ptr<db::Session> session)
    : Q_Relatorio(kCamposRelatorio),
      Q_PagamentoCompra({QStringLiteral("DIAS"), QStringLiteral("VALOR_PARCELA"), QStringLiteral("DATA_VENCIMENTO")}),
      Q_Solicitacao({QStringLiteral("SOLICITACAO"), QStringLiteral("QUANTIDADE"), QStringLiteral("OBJETO"),
                     QStringLiteral("EMPENHO"), QStringLiteral("OBSERVACAO"), QStringLiteral("NOME_SOLICITANTE")}),
      Q_CondicaoFE({QStringLiteral("CONDICAO")}), Q_CondicaoF({QStringLiteral("CONDICAO")}),
      QR_Obs({QStringLiteral("OBSERVACAO")}), m_session(std::move(session))
{
    // Comes last because the layout binds bands to the datasets initialised above.
    montaRelatorio();
}

// ---------------------------------------------------------------- data

void DocumentoOrdemCompra::abreRelatorio(int chave, double numero, int ano)
{
    // Works in two passes: the query's rows are first copied into `linhas`, then each order's rows
    // are totalled and the totals written back to them. Only then is the dataset filled, because a
    // total is known only after the order's last row. Rows of an earlier load are dropped first.
    Q_Relatorio.clear();
    db::Session &s = *m_session;
    // The mask is read once per load and applied to the tax numbers of both the supplier and the
    // company.
    m_mascaraCnpj = core::BuscaConfiguracao(s, QStringLiteral("MASCARA_CNPJ")).toString();
    const rtl::EditMask mascara(m_mascaraCnpj);
    // Today's date comes from the database server, so the delivery term does not depend on the
    // clock of the machine that prints.
    const QDate hoje = s.serverNow().date();
    const QString usuario = s.user().trimmed();

    // One item under construction: `v` holds the columns by name, and the plain numbers beside it
    // are what the totals pass adds up.
    struct Linha {
        QVariantMap v;
        double valorTotalItem = 0, valorIpiItem = 0, st = 0, quantidade = 0;
        QString unidade;
    };
    QList<Linha> linhas;
    percorre(
        m_session, sql::relatorio(),
        [&](db::Query &q) {
            q.paramByName(QStringLiteral("CHAVE_ORDENS")).setAsInteger(chave);
            q.paramByName(QStringLiteral("NUMERO")).setAsFloat(numero);
            q.paramByName(QStringLiteral("ANO")).setAsInteger(ano);
        },
        [&](db::Query &q) {
            Linha l;
            QVariantMap &v = l.v;
            const QString anoOc = inteiro(campo(q, "ANO_ORDEM_COMPRA"));
            const QString numeroOc = inteiro(campo(q, "NUMERO_ORDEM_COMPRA"));
            // Year and number together, such as "2020/153". This text is the group key of the
            // totals pass below and of the report's three groups, so it must identify one order.
            v[QStringLiteral("ORDEM_COMPRA")] = anoOc + u'/' + numeroOc;
            v[QStringLiteral("ANO_ORDEM_COMPRA")] = anoOc.toInt();
            v[QStringLiteral("NUMERO_ORDEM_COMPRA")] = numeroOc.toDouble();
            v[QStringLiteral("SEQUENCIAL_ORDEM_COMPRA")] = campo(q, "SEQUENCIAL_ORDEM_COMPRA");
            v[QStringLiteral("CODIGO_EMPRESA")] = campo(q, "CODIGO_EMPRESA");
            v[QStringLiteral("DATA_EMISSAO")] = q.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime().date();
            // Without a process year the key is never set, and the column stays null instead of
            // showing a lone slash.
            if (!campo(q, "ANO_PROCESSO").isNull())
                v[QStringLiteral("PROCESSO")] = inteiro(campo(q, "ANO_PROCESSO")) + u'/' + inteiro(campo(q, "NUMERO_PROCESSO"));
            v[QStringLiteral("CONDICAO_PAGAMENTO")] = campo(q, "CONDICAO_PAGAMENTO");
            // Delivery term: whole days from the approval, today or the issue date.
            const QDate previsao = q.fieldByName(QStringLiteral("PREVISAO_ENTREGA")).asDateTime().date();
            // With issue on day 10, approval on day 12 and delivery on day 20, method "A" on an
            // approved order gives "8 Dia(s)", and the issue date gives "10 Dia(s)". Method "A" on
            // an order not yet approved falls back to the issue date, as does any method other
            // than "A" or "V".
            const QString metodo = campo(q, "METODO_CALC_PRAZO_ENTREGA_OC").toString();
            QDate base = q.fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime().date();
            if (metodo == QLatin1String("A") && campo(q, "APROVADO").toString() == QLatin1String("S"))
                base = q.fieldByName(QStringLiteral("DATA_APROVADO")).asDateTime().date();
            else if (metodo == QLatin1String("V"))
                base = hoje;
            // If either date is invalid the term stays null. A delivery date before the base gives
            // a negative number of days.
            if (previsao.isValid() && base.isValid())
                v[QStringLiteral("PREVISAO")] = QString::number(base.daysTo(previsao)) + QStringLiteral(" Dia(s)");
            v[QStringLiteral("FORNECEDOR")] = inteiro(campo(q, "CODIGO_FORNECEDOR")) + QStringLiteral(" - ")
                                               + campo(q, "RAZAO_SOCIAL_FORNECEDOR").toString();
            v[QStringLiteral("FOR_ENDERECO")] = juntaNaoNulos(campo(q, "F_ENDERECO"), QStringLiteral(" "), campo(q, "F_NUMERO"));
            for (const char *c : {"FOR_CIDADE", "FOR_CEP", "FOR_FONE", "FOR_FAX", "E_MAIL_FORNECEDOR", "NOME_VENDEDOR",
                                  "EMPRESA", "DESCRICAO_LOCAL", "ENDERECO_ENTREGA", "BAIRRO_ENTREGA", "CEP_ENTREGA",
                                  "CIDADE_ENTREGA", "UF_ENTREGA", "RAZAO_SOCIAL_TRANSPORTADORAB", "DESCRICAO_MOEDA",
                                  "CODIGO_MATERIAL", "MATERIAL", "MARCA", "UNIDADE_MEDIDA", "FANTASIA",
                                  "IMPRIME_PRAZO_PGTO_OC", "FORMATO_CONDICAO_PAGAMENTO"})
                v[QString::fromLatin1(c)] = campo(q, c);
            // Punctuation is removed first so that the mask always receives the bare number,
            // whichever way it was stored. State registrations are stripped too but get no mask.
            v[QStringLiteral("FOR_CGC")] = mascara.displayText(semPontuacao(campo(q, "F_CGC")));
            v[QStringLiteral("FOR_INSCRICAO_ESTADUAL")] = semPontuacao(campo(q, "F_IE"));
            v[QStringLiteral("EMP_ENDERECO")] = juntaNaoNulos(campo(q, "E_ENDERECO"), QStringLiteral(" "), campo(q, "E_NUMERO"));
            v[QStringLiteral("EMP_MUNICIPIO")] = campo(q, "E_CEP").toString() + QStringLiteral("   ")
                                                  + campo(q, "E_CIDADE").toString() + QStringLiteral(" - ")
                                                  + campo(q, "E_UF").toString();
            v[QStringLiteral("EMP_FONE_FAX")] = juntaNaoNulos(campo(q, "E_FONE"), QStringLiteral("  /  "), campo(q, "E_FAX"));
            v[QStringLiteral("EMP_CNPJ")] = mascara.displayText(semPontuacao(campo(q, "E_CNPJ")));
            v[QStringLiteral("EMP_IE")] = semPontuacao(campo(q, "E_IE"));
            const QString frete = campo(q, "TIPO_FRETE_OC").toString();
            // Any code other than these three, null included, prints as an empty text.
            v[QStringLiteral("TIPO_FRETE")] = frete == QLatin1String("C")   ? QStringLiteral("CIF")
                                              : frete == QLatin1String("F") ? QStringLiteral("FOB")
                                              : frete == QLatin1String("R") ? QStringLiteral("A Retirar")
                                                                            : QString();
            l.quantidade = q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat();
            const double unitario = q.fieldByName(QStringLiteral("VALOR_UNITARIO")).asFloat();
            const double ipi = q.fieldByName(QStringLiteral("PERCENTUAL_IPI")).asFloat();
            l.st = q.fieldByName(QStringLiteral("VALOR_ICMS_ST")).asFloat();
            l.valorTotalItem = q.fieldByName(QStringLiteral("VALOR_TOTAL_ITEM")).asFloat();
            l.valorIpiItem = q.fieldByName(QStringLiteral("VALOR_IPI_ITEM")).asFloat();
            l.unidade = campo(q, "UNIDADE_MEDIDA").toString();
            v[QStringLiteral("QUANTIDADE")] = l.quantidade;
            v[QStringLiteral("VALOR_UNITARIO")] = unitario;
            v[QStringLiteral("PERCENTUAL_IPI")] = ipi;
            v[QStringLiteral("VALOR_ICMS_ST")] = l.st;
            // The line's printed total: item total, plus the IPI recomputed from quantity, unit
            // price and percentage, plus ST. For 3 units at 10.00 with 5% IPI, an item total of
            // 30.00 and ST of 2.00, it is 30.00 + 1.50 + 2.00 = 33.50. VALOR_IPI_ITEM is not used
            // here; it only enters the base of the discount.
            v[QStringLiteral("VALOR")] = l.valorTotalItem + arredondaCentavos(l.quantidade * unitario * ipi / 100) + l.st;
            // IPI total and freight belong to the whole order and repeat on its rows. The totals
            // pass takes them from the first row and must not add them up.
            v[QStringLiteral("TOTAL_IPI")] = q.fieldByName(QStringLiteral("TOTAL_IPI")).asFloat();
            v[QStringLiteral("FRETE")] = q.fieldByName(QStringLiteral("FRETE")).asFloat();
            v[QStringLiteral("USUARIO")] = usuario;
            // Kept for the order's totals below.
            v[QStringLiteral("_DESCONTO")] = q.fieldByName(QStringLiteral("DESCONTO")).asFloat();
            v[QStringLiteral("_TIPO_DESCONTO")] = campo(q, "TIPO_DESCONTO");
            v[QStringLiteral("_DESCONTO2")] = q.fieldByName(QStringLiteral("DESCONTO2")).asFloat();
            v[QStringLiteral("_ACRESCIMOS")] = q.fieldByName(QStringLiteral("ACRESCIMOS")).asFloat();
            v[QStringLiteral("_TIPO_ACRESCIMO")] = campo(q, "TIPO_ACRESCIMO");
            v[QStringLiteral("_DATA_APROVADO")] = campo(q, "DATA_APROVADO");
            linhas << l;
        });

    // The order's totals, its items' sequence and its approvers; its total
    // quantity when all its items have one unit.
    for (qsizetype ini = 0; ini < linhas.size();) {
        // The order's rows are the run from `ini` up to but not including `fim`. They must come
        // one after another: an order split into two runs would be numbered and totalled twice.
        const QString ordem = linhas[ini].v.value(QStringLiteral("ORDEM_COMPRA")).toString();
        qsizetype fim = ini;
        double totalItem = 0, totalSt = 0, baseDesconto = 0, quantidade = 0;
        bool unidadeUnica = true;
        // The first row always matches its own key, so `fim` advances by at least one and the
        // outer loop cannot stall.
        while (fim < linhas.size() && linhas[fim].v.value(QStringLiteral("ORDEM_COMPRA")).toString() == ordem) {
            const Linha &l = linhas[fim];
            totalItem += l.valorTotalItem;
            // Each line's ST goes through arredondaCentavos before it is summed, so the total adds
            // the lines' own rounded amounts instead of rounding once at the end.
            totalSt += arredondaCentavos(l.st);
            // The base of discount and surcharge includes IPI and ST, unlike totalItem, which is
            // the goods alone.
            baseDesconto += l.valorTotalItem + l.valorIpiItem + l.st;
            quantidade += l.quantidade;
            // Units are compared as text with the first row's. A single different one, say KG
            // among UN, makes a summed quantity meaningless and switches it off for the order.
            if (l.unidade != linhas[ini].unidade)
                unidadeUnica = false;
            ++fim;
        }
        // Discount, surcharge, freight and IPI are read from the order's first row, which stands
        // for all its rows.
        const QVariantMap &p = linhas[ini].v;
        const DescontoAcrescimo da = calculaDescontoAcrescimo(
            baseDesconto, p.value(QStringLiteral("_DESCONTO")).toDouble(), p.value(QStringLiteral("_TIPO_DESCONTO")).toString(),
            p.value(QStringLiteral("_DESCONTO2")).toDouble(), p.value(QStringLiteral("_ACRESCIMOS")).toDouble(),
            p.value(QStringLiteral("_TIPO_ACRESCIMO")).toString());
        // Type "V" prints the stored discount as it is; for other types the amount worked out from
        // the base is used. The surcharge comes from the calculation in both cases.
        const double desconto = p.value(QStringLiteral("_TIPO_DESCONTO")).toString() == QLatin1String("V")
                                    ? p.value(QStringLiteral("_DESCONTO")).toDouble()
                                    : da.valorDesconto;
        const double ipi = p.value(QStringLiteral("TOTAL_IPI")).toDouble();
        const double frete = p.value(QStringLiteral("FRETE")).toDouble();
        // Asked once per order, outside the row loop, so the number of items does not multiply the
        // queries.
        const QString aprovadores = aprovadoresDa(p.value(QStringLiteral("SEQUENCIAL_ORDEM_COMPRA")).toDouble(),
                                                  p.value(QStringLiteral("_DATA_APROVADO")));
        // The totals are repeated on each row of the order, so a band reads the same figures
        // whichever of its rows is current.
        for (qsizetype i = ini; i < fim; ++i) {
            QVariantMap &v = linhas[i].v;
            // Restarts at 1 for each order: with `ini` at 4, the row at index 6 gets 6 - 4 + 1 =
            // 3.
            v[QStringLiteral("SEQUENCIA")] = int(i - ini + 1);
            v[QStringLiteral("TOTAL_ITEM")] = totalItem;
            v[QStringLiteral("TOTAL_ST")] = totalSt;
            v[QStringLiteral("VALOR_DESCONTO")] = desconto;
            v[QStringLiteral("VALOR_ACRESCIMO")] = da.valorAcrescimo;
            // Goods 1000, IPI 50, ST 20, freight 30, discount 100 and surcharge 10 give 1000 + 50
            // + 20 + 30 - 100 + 10 = 1010.
            v[QStringLiteral("VALOR_TOTAL_ORDEM")] = totalItem + ipi + totalSt + frete - desconto + da.valorAcrescimo;
            // With mixed units these keys stay unset and the columns null. antesDoDetalhe tests
            // TOTAL_QUANTIDADE for null to tell the totals footer whether to show a quantity.
            if (unidadeUnica) {
                v[QStringLiteral("TOTAL_QUANTIDADE")] = quantidade;
                v[QStringLiteral("QUANTIDADE_ORDEM")] = quantidade;
                v[QStringLiteral("UNIDADE_ORDEM")] = linhas[ini].unidade;
            }
            v[QStringLiteral("USUARIO_APROVACAO")] = aprovadores;
        }
        ini = fim;
    }
    // Values go in by position, so they are collected in the order of kCamposRelatorio, the list
    // the dataset was created with.
    for (const Linha &l : linhas) {
        QVariantList valores;
        for (const QString &c : kCamposRelatorio)
            valores << l.v.value(c);
        Q_Relatorio.append(valores);
    }
}

QString DocumentoOrdemCompra::aprovadoresDa(double sequencial, const QVariant &dataAprovado) const
{
    // The date comes from the order, not from the approvers' rows, so each name carries the same
    // one. The result reads "NOME (USUARIO) - date", joined by "; ". Without a valid date the
    // entry ends after the hyphen, and without approvers the text is empty.
    const QDateTime quando = dataAprovado.toDateTime();
    const QString data = quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
    QStringList nomes;
    percorre(
        m_session, sql::aprovadores(),
        [&](db::Query &q) { q.paramByName(QStringLiteral("SEQUENCIAL")).setAsFloat(sequencial); },
        [&](db::Query &q) {
            nomes << campo(q, "NOME").toString() + QStringLiteral(" (") + campo(q, "USUARIO").toString()
                         + QStringLiteral(") - ") + data;
        });
    return nomes.join(QStringLiteral("; "));
}

void DocumentoOrdemCompra::defineLegendasParcelas()
{
    // Needs the rows of abreRelatorio and moves the dataset to its first row. That row decides for
    // the whole rendering, even when several orders are loaded; with no rows the earlier captions
    // and column stay as they were. The result takes effect when antesDoRelatorio and
    // antesDoCabecalho read it, so call this before rendering.
    Q_Relatorio.first();
    if (Q_Relatorio.eof())
        return;
    // Format 1 shows the DATA_VENCIMENTO column, which antesDoCabecalho fills for this format with
    // text such as "A Vista" or "30 DIAS" instead of a date.
    if (Q_Relatorio.value(QStringLiteral("FORMATO_CONDICAO_PAGAMENTO")).toInt() == 1) {
        m_legendaVencimento = QStringLiteral("Forma Pagamento");
        m_colunaVencimento = QStringLiteral("DATA_VENCIMENTO");
        m_legendaValor = QStringLiteral("Valor");
    } else if (Q_Relatorio.value(QStringLiteral("IMPRIME_PRAZO_PGTO_OC")).toString() == QLatin1String("D")) {
        m_legendaVencimento = QStringLiteral("Data Vencimento");
        m_colunaVencimento = QStringLiteral("DATA_VENCIMENTO");
        m_legendaValor = QStringLiteral("Valor Parcela");
    } else {
        // The remaining case prints the bare number of days, so the column read changes along with
        // the caption.
        m_legendaVencimento = QStringLiteral("Dias Vencimento");
        m_colunaVencimento = QStringLiteral("DIAS");
        m_legendaValor = QStringLiteral("Valor Parcela");
    }
}

const report::Document &DocumentoOrdemCompra::prepara()
{
    return ppReport1.prepare();
}

void DocumentoOrdemCompra::gravaPdf(const QString &path)
{
    // Goes through prepara, so writing a PDF runs the same band events as any other rendering,
    // including the aoImprimirOrdem callback for each order.
    report::writePdf(prepara(), path);
}

// ---------------------------------------------------------------- layout

void DocumentoOrdemCompra::montaRelatorio()
{
    ppReport1.setTitle(QStringLiteral("Ordem de Compra"));
    ppReport1.setMargins(QMarginsF(6.35, 6.35, 6.35, 6.35));
    ppReport1.setDataset(&Q_Relatorio);
    // With no order loaded nothing is printed, rather than a form with empty boxes.
    ppReport1.setPrintIfEmpty(false);

    // Runs first in every rendering: the logo, the labels and the marks.
    report::Band &inicio = ppReport1.addBand(BandKind::Title, QStringLiteral("ppTitleBand1"), 0);
    // The band has no height and refuses to print; it exists only as a hook that runs before the
    // first order header, when captions and marks must already be set.
    inicio.beforePrint = [this](report::Band &, bool &imprime) {
        antesDoRelatorio();
        imprime = false;
    };

    // The outermost of three groups on the same column. Grouping three times on ORDEM_COMPRA gives
    // each order three separate footers: totals from the innermost, then conditions, and approval
    // from this one. The height of 330 is provisional, since montaCabecalho sets the final one.
    report::Band &cabecalho = ppReport1.addGroup(QStringLiteral("ppGroupHeaderBand1"), QStringLiteral("ORDEM_COMPRA"), 330);
    // Each order starts on its own page, so several orders can share one rendering.
    cabecalho.setStartsNewPage(true);
    montaCabecalho(cabecalho);
    cabecalho.beforePrint = [this](report::Band &b, bool &) { antesDoCabecalho(b); };

    // The closing blocks: conditions, then totals printed first (inner footers print first).
    report::Band &grupoCondicoes = ppReport1.addGroup(QStringLiteral("ppGroupHeaderBand2"), QStringLiteral("ORDEM_COMPRA"), 0);
    report::Band &titulos = ppReport1.addGroup(QStringLiteral("ppGroupHeaderBand3"), QStringLiteral("ORDEM_COMPRA"), 18);
    // The usable width between the margins; the last column and the right-hand blocks are laid out
    // from it.
    const double w = ppReport1.bandWidth();
    struct Coluna {
        const char *titulo;
        double x, largura;
        Qt::Alignment a;
    };
    // Positions and widths repeat those of the item boxes in montaItens. Change both together, or
    // the titles no longer stand over their values.
    const Coluna colunas[] = {
        {"SEQ.", 0, 24, Qt::AlignLeft},          {"QTDE", 26, 46, Qt::AlignRight},
        {"UND", 74, 26, Qt::AlignLeft},          {"COD. INTERNO", 102, 80, Qt::AlignLeft},
        {"PRODUTO", 186, 216, Qt::AlignLeft},    {"MARCA", 404, 62, Qt::AlignLeft},
        {"VALOR UNITÁRIO", 468, 97, Qt::AlignRight}, {"IPI", 567, 40, Qt::AlignRight},
        {"ST", 609, 55, Qt::AlignRight},         {"TOTAL", 666, w - 666, Qt::AlignRight},
    };
    int n = 0;
    for (const Coluna &c : colunas)
        rotulo(titulos, QStringLiteral("lblTitulo%1").arg(++n), QString::fromUtf8(c.titulo), c.x, 2, c.largura, true)
            .setAlignment(c.a);
    linha(titulos, QStringLiteral("ppLineTitulos"), 16, w);

    report::Band &detalhe = ppReport1.addBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 14);
    // Repeats under each item for the rows of Q_Solicitacao. The detail's event refills that
    // dataset for the current item, so it has to run before this band is walked.
    report::Band &solicitacao = ppReport1.addBand(BandKind::SubDetail, QStringLiteral("ppDetailBand2"), 28);
    solicitacao.setDataset(&Q_Solicitacao);
    montaItens(detalhe, solicitacao);

    report::Band &totais = ppReport1.addGroupFooter(titulos, QStringLiteral("ppGroupFooterBand1"), 62);
    montaTotais(totais);
    // Whether the quantity shows depends on the order, so it is decided when the footer prints and
    // not in the layout.
    totais.beforePrint = [this](report::Band &b, bool &) { antesDosTotais(b); };

    // The height is a placeholder; antesDasCondicoes recomputes it from the text of each order.
    report::Band &condicoes = ppReport1.addGroupFooter(grupoCondicoes, QStringLiteral("ppGroupFooterCondicoes"), 90);
    montaCondicoes(condicoes);
    condicoes.beforePrint = [this](report::Band &b, bool &imprime) { antesDasCondicoes(b, imprime); };

    report::Band &aprovacao = ppReport1.addGroupFooter(cabecalho, QStringLiteral("ppGroupFooterAprovacao"), 46);
    montaAprovacao(aprovacao);
    aprovacao.beforePrint = [this](report::Band &b, bool &imprime) { antesDaAprovacao(b, imprime); };

    report::Band &rodape = ppReport1.addBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 18);
    // Must stay ahead of the height pass below, which reaches only components that already exist.
    montaRodape(rodape);

    // Every text box at least one line of its font high: a bold total in a
    // larger size lost the tail of its decimal comma under a box of the
    // smaller size ("3.726,00" read "3.726.00").
    for (report::Band *b : ppReport1.bands())
        for (const auto &c : b->components())
            if (auto *t = dynamic_cast<report::TextComponent *>(c.get()))
                t->setHeight(std::max(t->height(), std::ceil(report::lineHeight(t->font()))));
}

void DocumentoOrdemCompra::montaCabecalho(report::Band &b)
{
    const double w = ppReport1.bandWidth();
    // Only the frame is set here. The picture is loaded in antesDoRelatorio, which finds this
    // image by its name.
    report::Image &logo = b.add<report::Image>(QStringLiteral("ppImageLogo"));
    logo.setGeometry(0, 0, 150, 60);
    logo.setStretch(true);

    // The company and the order number.
    const double xe = 160;
    // The company block starts at 160, ten units to the right of the 150 wide logo.
    rotuloEDado(b, QStringLiteral("Empresa"), QStringLiteral("Faturar para:"), QStringLiteral("EMPRESA"), xe, 0, 70, 330,
                nullptr, {}, true);
    rotuloEDado(b, QStringLiteral("EndEmpresa"), QStringLiteral("Endereço:"), QStringLiteral("EMP_ENDERECO"), xe, 13, 70, 330);
    rotuloEDado(b, QStringLiteral("Municipio"), QStringLiteral("Município:"), QStringLiteral("EMP_MUNICIPIO"), xe, 26, 70, 330);
    rotuloEDado(b, QStringLiteral("FoneFax"), QStringLiteral("Fone/Fax:"), QStringLiteral("EMP_FONE_FAX"), xe, 39, 70, 330);
    // Two values share this line, so it is placed piece by piece: CNPJ from 72 to 182, the slash
    // at 184 and the state registration at 194, all counted from the block's left edge.
    rotulo(b, QStringLiteral("lblCnpjIe"), QStringLiteral("CNPJ / I.E."), xe, 52, 70);
    report::DataText &cnpj = dado(b, QStringLiteral("dbEmpCnpj"), QStringLiteral("EMP_CNPJ"), xe + 72, 52, 110);
    (void)cnpj;
    rotulo(b, QStringLiteral("lblBarra"), QStringLiteral("/"), xe + 184, 52, 8);
    dado(b, QStringLiteral("dbEmpIe"), QStringLiteral("EMP_IE"), xe + 194, 52, 120);

    Shape &caixa = b.add<Shape>(QStringLiteral("ppShapeOrdem"), Shape::Kind::Rectangle);
    // Measured from the right margin, so the box keeps its place at the edge if the page width
    // changes.
    caixa.setGeometry(w - 170, 0, 170, 60);
    Label &titulo = rotulo(b, QStringLiteral("lblOrdem"), QStringLiteral("Ordem de Compra Nº"), w - 165, 6, 160, true, 16);
    titulo.setFontSize(10);
    titulo.setAlignment(Qt::AlignHCenter);
    DataText &numero = dado(b, QStringLiteral("dbOrdem"), QStringLiteral("ORDEM_COMPRA"), w - 165, 24, 160);
    numero.setFontSize(12);
    numero.setBold(true);
    numero.setHeight(18);
    numero.setAlignment(Qt::AlignHCenter);
    rotulo(b, QStringLiteral("lblEmissao"), QStringLiteral("Emissão:"), w - 165, 44, 50);
    dado(b, QStringLiteral("dbEmissao"), QStringLiteral("DATA_EMISSAO"), w - 110, 44, 100, nullptr, QStringLiteral("dd/mm/yyyy"));

    // The supplier.
    linha(b, QStringLiteral("ppLine1"), 66, w);
    // Top of the current block: 70 for the supplier, 130 for delivery and payment, 216 for the
    // instalments. Rows are placed relative to it, so a block moves as a whole.
    double y = 70;
    // Left edge of the right-hand column, shared by the supplier, delivery and second instalment
    // blocks.
    const double xd = 380;
    // Captions hold accents and are read as UTF-8; component and column names are plain ASCII, for
    // which Latin-1 is enough.
    auto par = [&](const char *nome, const char *texto, const char *coluna, double x, double yy, double wl, double wd) {
        rotuloEDado(b, QString::fromLatin1(nome), QString::fromUtf8(texto), QString::fromLatin1(coluna), x, yy, wl, wd);
    };
    par("Fornecedor", "Fornecedor:", "FORNECEDOR", 0, y, 62, 300);
    par("ForEndereco", "Endereço:", "FOR_ENDERECO", 0, y + 13, 62, 300);
    par("ForCnpj", "CNPJ:", "FOR_CGC", 0, y + 26, 62, 120);
    par("ForIe", "I.E.:", "FOR_INSCRICAO_ESTADUAL", 190, y + 26, 25, 120);
    par("ForCidade", "Cidade:", "FOR_CIDADE", 0, y + 39, 62, 180);
    par("ForCep", "Cep:", "FOR_CEP", 250, y + 39, 25, 80);
    par("Vendedor", "Vendedor(a):", "NOME_VENDEDOR", xd, y, 62, w - xd - 64);
    par("ForFone", "Fone:", "FOR_FONE", xd, y + 13, 62, 110);
    par("ForFax", "Fax:", "FOR_FAX", xd + 180, y + 13, 25, 120);
    par("ForEmail", "E-Mail:", "E_MAIL_FORNECEDOR", xd, y + 26, 62, w - xd - 64);

    // Delivery, payment and freight.
    linha(b, QStringLiteral("ppLine2"), y + 56, w);
    y += 60;
    par("Prazo", "Prazo de Entrega:", "PREVISAO", 0, y, 90, 100);
    par("Moeda", "Moeda:", "DESCRICAO_MOEDA", 200, y, 40, 120);
    par("Processo", "Processo de Compra:", "PROCESSO", xd, y, 100, 120);
    par("Condicao", "Condições de Pagamento:", "CONDICAO_PAGAMENTO", 0, y + 13, 120, w - 122);
    par("Local", "Local Entrega:", "DESCRICAO_LOCAL", 0, y + 26, 90, 280);
    par("EndEntrega", "Endereço Entrega:", "ENDERECO_ENTREGA", xd, y + 26, 90, w - xd - 92);
    par("BairroEntrega", "Bairro Entrega:", "BAIRRO_ENTREGA", 0, y + 39, 90, 200);
    par("EstadoEntrega", "Estado Entrega:", "UF_ENTREGA", xd, y + 39, 90, 40);
    par("MunicipioEntrega", "Município Entrega:", "CIDADE_ENTREGA", 0, y + 52, 90, 200);
    par("CepEntrega", "Cep Entrega:", "CEP_ENTREGA", xd, y + 52, 90, 100);
    par("Frete", "Frete:", "TIPO_FRETE", 0, y + 65, 90, 100);
    par("Transportadora", "Transportadora:", "RAZAO_SOCIAL_TRANSPORTADORAB", xd - 180, y + 65, 80, w - xd + 80);

    // The instalments, in two columns at the foot of the header.
    linha(b, QStringLiteral("ppLine3"), y + 82, w);
    y += 86;
    // This runs in the constructor, before defineLegendasParcelas can have been called. The
    // captions shown are put in by antesDoRelatorio, and the boxes are wide enough to take them.
    rotulo(b, QStringLiteral("lblParcelaVencimento"), m_legendaVencimento, 0, y, 120, true);
    rotulo(b, QStringLiteral("lblParcelaValor"), m_legendaValor, 130, y, 90, true).setAlignment(Qt::AlignRight);
    rotulo(b, QStringLiteral("lblParcelaVencimento2"), m_legendaVencimento, xd, y, 120, true);
    rotulo(b, QStringLiteral("lblParcelaValor2"), m_legendaValor, xd + 130, y, 90, true).setAlignment(Qt::AlignRight);
    // Four memos make two pairs of due date and value. antesDoCabecalho writes the same number of
    // lines to both memos of a pair, so date and value stay side by side as they stretch.
    for (const char *nome : {"mmParcelaVencimento", "mmParcelaValor", "mmParcelaVencimento2", "mmParcelaValor2"}) {
        Memo &m = b.add<Memo>(QString::fromLatin1(nome));
        m.setFontSize(kFonte);
        m.setWordWrap(true);
        m.setAutoStretch(true);
    }
    b.find<Memo>(QStringLiteral("mmParcelaVencimento"))->setGeometry(0, y + 13, 120, 13);
    b.find<Memo>(QStringLiteral("mmParcelaValor"))->setGeometry(130, y + 13, 90, 13);
    b.find<Memo>(QStringLiteral("mmParcelaVencimento2"))->setGeometry(xd, y + 13, 120, 13);
    b.find<Memo>(QStringLiteral("mmParcelaValor2"))->setGeometry(xd + 130, y + 13, 90, 13);
    for (const char *nome : {"mmParcelaValor", "mmParcelaValor2"})
        b.find<Memo>(QString::fromLatin1(nome))->setAlignment(Qt::AlignRight);
    // Replaces the provisional height: y is 216 here, giving 246. The memos start at 229 and are
    // 13 high, so one line of instalments ends at 242, inside the band.
    b.setHeight(y + 30);
}

void DocumentoOrdemCompra::montaItens(report::Band &d, report::Band &s)
{
    const double w = ppReport1.bandWidth();
    // The boxes follow the column titles defined in montaRelatorio, with the same left edges and
    // widths.
    dado(d, QStringLiteral("dbSequencia"), QStringLiteral("SEQUENCIA"), 0, 1, 24);
    dado(d, QStringLiteral("dbQuantidade"), QStringLiteral("QUANTIDADE"), 26, 1, 46, nullptr, kQuantidade, Qt::AlignRight);
    dado(d, QStringLiteral("dbUnidade"), QStringLiteral("UNIDADE_MEDIDA"), 74, 1, 26);
    dado(d, QStringLiteral("dbCodigo"), QStringLiteral("CODIGO_MATERIAL"), 102, 1, 80);
    // A long name goes on in more lines of its column, never under the brand.
    DataText &material = dado(d, QStringLiteral("dbMaterial"), QStringLiteral("MATERIAL"), 186, 1, 216);
    material.setWordWrap(true);
    material.setAutoStretch(true);
    dado(d, QStringLiteral("dbMarca"), QStringLiteral("MARCA"), 404, 1, 62);
    dado(d, QStringLiteral("dbUnitario"), QStringLiteral("VALOR_UNITARIO"), 468, 1, 97, nullptr, kUnitario, Qt::AlignRight);
    dado(d, QStringLiteral("dbIpi"), QStringLiteral("PERCENTUAL_IPI"), 567, 1, 40, nullptr, QStringLiteral("#,0.##"), Qt::AlignRight);
    dado(d, QStringLiteral("dbSt"), QStringLiteral("VALOR_ICMS_ST"), 609, 1, 55, nullptr, kMoeda, Qt::AlignRight);
    dado(d, QStringLiteral("dbValor"), QStringLiteral("VALOR"), 666, 1, w - 666, nullptr, kMoeda, Qt::AlignRight);
    // Loads the requisitions of this item and remembers its order for the footers.
    d.beforePrint = [this](report::Band &, bool &) { antesDoDetalhe(); };

    // One requisition behind the item.
    const double x = 40;
    // Like the header's helper, but bound to Q_Solicitacao; without that argument the boxes would
    // look for these columns in the order's dataset.
    auto par = [&](const char *nome, const char *texto, const char *coluna, double xx, double y, double wl, double wd,
                   const QString &formato = {}) {
        rotuloEDado(s, QString::fromLatin1(nome), QString::fromUtf8(texto), QString::fromLatin1(coluna), xx, y, wl, wd,
                    &Q_Solicitacao, formato);
    };
    par("Solicitacao", "Solicitação:", "SOLICITACAO", x, 0, 58, 80);
    par("SolQuantidade", "Quantidade:", "QUANTIDADE", x + 150, 0, 56, 60, kQuantidade);
    par("Objeto", "Obj. Custo:", "OBJETO", x + 280, 0, 52, w - x - 334);
    // The label turns into "Conta Contábil:" under the unified chart of accounts.
    rotuloEDado(s, QStringLiteral("Empenho"), QStringLiteral("Empenho:"), QStringLiteral("EMPENHO"), x, 13, 70, 270,
                &Q_Solicitacao, {}, false, QStringLiteral("Conta Contábil:"));
    par("Solicitante", "Solicitante:", "NOME_SOLICITANTE", x + 350, 13, 56, w - x - 408);
    // This row starts at 26, and antesDaSolicitacao makes the band tall enough for it only when
    // there is an observation.
    par("SolObservacao", "Observação:", "OBSERVACAO", x, 26, 58, w - x - 60);
    // Nothing prints when requisitions are switched off or the item has none.
    s.beforePrint = [this](report::Band &b, bool &imprime) {
        imprime = m_mostraSolicitacoes && !Q_Solicitacao.eof();
        antesDaSolicitacao(b);
    };
}

void DocumentoOrdemCompra::montaTotais(report::Band &b)
{
    const double w = ppReport1.bandWidth();
    linha(b, QStringLiteral("ppLineTotais"), 2, w);
    struct Total {
        const char *nome, *texto, *coluna;
        double x, y;
    };
    const double x1 = 0, x2 = 190, x3 = 380;
    // A grid of three columns and two rows. Each value begins 62 after its caption's left edge and
    // is 100 wide, so the first column ends at 162, clear of the second at 190.
    const Total totais[] = {
        {"SubTotal", "Sub Total:", "TOTAL_ITEM", x1, 6},   {"FreteTotal", "Frete:", "FRETE", x2, 6},
        {"IpiTotal", "IPI:", "TOTAL_IPI", x3, 6},          {"StTotal", "ST:", "TOTAL_ST", x1, 20},
        {"Descontos", "Descontos:", "VALOR_DESCONTO", x2, 20}, {"Acrescimos", "Acréscimos:", "VALOR_ACRESCIMO", x3, 20},
    };
    for (const Total &t : totais) {
        rotulo(b, QStringLiteral("lbl") + QString::fromLatin1(t.nome), QString::fromUtf8(t.texto), t.x, t.y, 60);
        dado(b, QStringLiteral("db") + QString::fromLatin1(t.nome), QString::fromLatin1(t.coluna), t.x + 62, t.y, 100,
             nullptr, kMoeda, Qt::AlignRight);
    }
    // The caption is replaced in antesDoRelatorio to name the currency, so the label is looked up
    // by this name.
    Label &rotuloTotal = rotulo(b, QStringLiteral("lblTotal"), QStringLiteral("Total:"), w - 210, 38, 70, true);
    rotuloTotal.setFontSize(9);
    DataText &total = dado(b, QStringLiteral("dbTotal"), QStringLiteral("VALOR_TOTAL_ORDEM"), w - 140, 38, 140, nullptr,
                           kMoeda, Qt::AlignRight);
    total.setFontSize(9);
    total.setBold(true);
    // Hidden by antesDosTotais when the order mixes units.
    DataText &quantidade = rotuloEDado(b, QStringLiteral("QuantidadeTotal"), QStringLiteral("Quantidade Total:"),
                                       QStringLiteral("QUANTIDADE_ORDEM"), x1, 38, 85, 70, nullptr, kQuantidade);
    quantidade.setAlignment(Qt::AlignRight);
    // Placed from the value's actual right edge, because the caption before it may have grown and
    // pushed the value along.
    dado(b, QStringLiteral("dbUnidadeTotal"), QStringLiteral("UNIDADE_ORDEM"), quantidade.left() + quantidade.width() + 3, 38, 40);
}

void DocumentoOrdemCompra::montaCondicoes(report::Band &b)
{
    const double w = ppReport1.bandWidth();
    // The vertical rule at the left of the block; its length follows the text in
    // antesDasCondicoes.
    Shape &moldura = b.add<Shape>(QStringLiteral("ppLineCondicoes"), Shape::Kind::VerticalLine);
    moldura.setGeometry(0, 4, 1, 80);
    Label &t = rotulo(b, QStringLiteral("lblLerCondicoes"), QStringLiteral("LER COM ATENÇÃO AS CONDIÇÕES GERAIS DE FORNECIMENTO"),
                      6, 4, w - 6, true);
    t.setAlignment(Qt::AlignHCenter);
    // Starts as one line. The event measures the wrapped text and sets the height itself, because
    // the signature row and the observation have to be moved below it.
    Memo &lista = b.add<Memo>(QStringLiteral("mmCondicoes"));
    lista.setGeometry(6, 20, w - 12, 13);
    lista.setFontSize(kFonte);
    lista.setWordWrap(true);
    // The heights at which the signature labels and the observation start are provisional;
    // antesDasCondicoes moves them by name for each order.
    rotulo(b, QStringLiteral("lblData"), QStringLiteral("Data"), 6, 40, 40);
    rotulo(b, QStringLiteral("lblDataBarras"), QStringLiteral("       /       /           "), 40, 40, 120);
    rotulo(b, QStringLiteral("lblGerente"), QStringLiteral("Gerente"), 250, 40, 120).setAlignment(Qt::AlignHCenter);
    rotulo(b, QStringLiteral("lblAprovacao"), QStringLiteral("Aprovação"), 500, 40, 120).setAlignment(Qt::AlignHCenter);
    const Label &rotuloObs = rotulo(b, QStringLiteral("lblObsCondicoes"), QStringLiteral("Observação:"), 6, 56, 60, true);
    Memo &obs = b.add<Memo>(QStringLiteral("mmObsCondicoes"));
    // Taken from the label as measured, so a wider caption pushes the memo right and narrows it
    // rather than being covered.
    const double xObs = rotuloObs.left() + rotuloObs.width() + 2;
    obs.setGeometry(xObs, 56, w - xObs - 6, 13);
    obs.setFontSize(kFonte);
    obs.setWordWrap(true);
}

void DocumentoOrdemCompra::montaAprovacao(report::Band &b)
{
    const double w = ppReport1.bandWidth();
    linha(b, QStringLiteral("ppLineAprovacao"), 2, w);
    // The helper makes both caption and value bold but returns the value, so the call on its
    // result turns only the value back to regular. The buyer's line below does the same.
    rotuloEDado(b, QStringLiteral("AprovadoPor"), QStringLiteral("Aprovado eletronicamente por:"),
                QStringLiteral("USUARIO_APROVACAO"), 0, 6, 160, w - 162, nullptr, {}, true)
        .setBold(false);
    rotuloEDado(b, QStringLiteral("Comprador"), QStringLiteral("Comprador(a):"), QStringLiteral("FANTASIA"), 0, 19, 160,
                w - 162, nullptr, {}, true)
        .setBold(false);
    const Label &rotuloObs = rotulo(b, QStringLiteral("lblObsAprovacao"), QStringLiteral("Observação:"), 0, 32, 60, true);
    Memo &obs = b.add<Memo>(QStringLiteral("mmObsAprovacao"));
    const double xObs = rotuloObs.left() + rotuloObs.width() + 2;
    obs.setGeometry(xObs, 32, w - xObs, 13);
    obs.setFontSize(kFonte);
    obs.setWordWrap(true);
    // Nothing stands under this memo, so it can stretch by itself, unlike the one in the
    // conditions block.
    obs.setAutoStretch(true);
}

void DocumentoOrdemCompra::montaRodape(report::Band &b)
{
    const double w = ppReport1.bandWidth();
    linha(b, QStringLiteral("ppLineRodape"), 0, w);
    rotulo(b, QStringLiteral("lblAssinatura"), QStringLiteral("Quenvora Software"), 0, 3, 150);
    rotulo(b, QStringLiteral("lblUsuario"), QStringLiteral("Usuário"), 260, 3, 40);
    dado(b, QStringLiteral("dbUsuario"), QStringLiteral("USUARIO"), 302, 3, 120);
    // Left empty until antesDoRelatorio writes the time of the rendering.
    rotulo(b, QStringLiteral("lblEmissaoRodape"), QString(), w - 200, 3, 200).setAlignment(Qt::AlignRight);
}

// ---------------------------------------------------------------- events

void DocumentoOrdemCompra::antesDoRelatorio()
{
    // Forgets the orders already reported, so that each new rendering calls aoImprimirOrdem for
    // them again.
    m_marcadas.clear();
    db::Session &s = *m_session;
    // The result of the lookup is used unchecked: the name here and in montaRodape must change
    // together.
    ppReport1.find<Label>(QStringLiteral("lblEmissaoRodape"))
        ->setCaption(QStringLiteral("Emissão ") + rtl::Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    if (auto *logo = ppReport1.find<report::Image>(QStringLiteral("ppImageLogo")))
        logo->setPicture(core::BuscaLogotipoEmpresa(s));
    // One configured value turns requisitions off altogether. antesDoDetalhe then skips their
    // query and the band does not print.
    m_mostraSolicitacoes = core::BuscaConfiguracao(s, QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() != 5860;
    m_contaContabil = core::BuscaConfiguracao(s, QStringLiteral("PLANO_CONTAS_UNIFICADO")).toInt() == 1;
    // Matters only when m_contaContabil is set: it chooses which of two accounts a stock
    // requisition names.
    m_grupoContas = core::BuscaConfiguracao(s, QStringLiteral("UTILIZA_GRUPO_CONTAS")).toInt() == 1;
    // The first order's currency labels the total of every order in the rendering; an empty
    // dataset, or another currency, leaves the plain "Total:".
    Q_Relatorio.first();
    const QString moeda = Q_Relatorio.eof() ? QString() : Q_Relatorio.value(QStringLiteral("DESCRICAO_MOEDA")).toString();
    QString total = QStringLiteral("Total:");
    if (moeda == QLatin1String("DOLAR"))
        total = QStringLiteral("Total USD:");
    else if (moeda == QLatin1String("GUARANI"))
        total = QStringLiteral("Total GS:");
    if (auto *l = ppReport1.find<Label>(QStringLiteral("lblTotal")))
        l->setCaption(total);
    // The captions could not be known when the layout was built. Both column pairs get the same
    // text.
    for (const char *nome : {"lblParcelaVencimento", "lblParcelaVencimento2"})
        ppReport1.find<Label>(QString::fromLatin1(nome))->setCaption(m_legendaVencimento);
    for (const char *nome : {"lblParcelaValor", "lblParcelaValor2"})
        ppReport1.find<Label>(QString::fromLatin1(nome))->setCaption(m_legendaValor);
}

void DocumentoOrdemCompra::antesDoCabecalho(report::Band &b)
{
    // A header event runs with the dataset on the order's own first row, so the order can be read
    // directly here, unlike in the footers.
    const int ano = Q_Relatorio.value(QStringLiteral("ANO_ORDEM_COMPRA")).toInt();
    const double numero = Q_Relatorio.value(QStringLiteral("NUMERO_ORDEM_COMPRA")).toDouble();
    const int formato = Q_Relatorio.value(QStringLiteral("FORMATO_CONDICAO_PAGAMENTO")).toInt();

    // The instalments of the order, alternating between the two columns.
    Q_PagamentoCompra.clear();
    percorre(
        m_session, sql::parcelasDocumento(),
        [&](db::Query &q) {
            q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsInteger(ano);
            q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(numero);
        },
        [&](db::Query &q) {
            const int dias = q.fieldByName(QStringLiteral("DIAS")).asInteger();
            QString vencimento;
            // Format 0 stores the due date as text. Other formats store the term in its place: 0
            // days becomes "A Vista" and 30 becomes "30 DIAS". The column therefore always holds
            // text ready to print.
            if (formato == 0)
                vencimento = q.fieldByName(QStringLiteral("DATA_VENCIMENTO")).asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
            else
                vencimento = dias == 0 ? QStringLiteral("A Vista") : QString::number(dias) + QStringLiteral(" DIAS");
            Q_PagamentoCompra.append({dias, q.fieldByName(QStringLiteral("VALOR_PARCELA")).asFloat(), vencimento});
        });
    // Index 0 is the left pair of memos, index 1 the right. Of three instalments, the first and
    // third go left and the second right.
    QStringList venc[2], valor[2];
    int i = 0;
    for (Q_PagamentoCompra.first(); !Q_PagamentoCompra.eof(); Q_PagamentoCompra.next(), ++i) {
        // The column was chosen by defineLegendasParcelas to match the caption; days are turned
        // into a plain whole number.
        const QVariant v = Q_PagamentoCompra.value(m_colunaVencimento);
        venc[i % 2] << (m_colunaVencimento == QLatin1String("DIAS") ? QString::number(v.toInt()) : v.toString());
        // Appended to the same side as the due date just above, which keeps both lists equal in
        // length and their lines aligned.
        valor[i % 2] << report::processFormatter()(Q_PagamentoCompra.value(QStringLiteral("VALOR_PARCELA")), kMoeda);
    }
    b.find<Memo>(QStringLiteral("mmParcelaVencimento"))->setLines(venc[0]);
    b.find<Memo>(QStringLiteral("mmParcelaValor"))->setLines(valor[0]);
    b.find<Memo>(QStringLiteral("mmParcelaVencimento2"))->setLines(venc[1]);
    b.find<Memo>(QStringLiteral("mmParcelaValor2"))->setLines(valor[1]);

    // The order is sent once its document is rendered (once per rendering).
    const QString chave = QString::number(ano) + u'/' + QString::number(qint64(numero));
    if (!m_marcadas.contains(chave)) {
        // Marked before the callback is called, so a second header event for the same order cannot
        // report it again. The callback itself is optional.
        m_marcadas.insert(chave);
        if (aoImprimirOrdem)
            aoImprimirOrdem(ano, numero);
    }
}

void DocumentoOrdemCompra::antesDoDetalhe()
{
    // Footer events see the dataset already on the next order: they read the
    // order of the last item printed.
    m_ultimo.ano = Q_Relatorio.value(QStringLiteral("ANO_ORDEM_COMPRA")).toInt();
    m_ultimo.numero = Q_Relatorio.value(QStringLiteral("NUMERO_ORDEM_COMPRA")).toDouble();
    m_ultimo.empresa = Q_Relatorio.value(QStringLiteral("CODIGO_EMPRESA")).toInt();
    // Null means the order's items have different units, as left by abreRelatorio.
    m_ultimo.temQuantidadeTotal = !Q_Relatorio.value(QStringLiteral("TOTAL_QUANTIDADE")).isNull();
    // Cleared before the early return, so an item never shows the requisitions of the one before
    // it.
    Q_Solicitacao.clear();
    if (!m_mostraSolicitacoes)
        return;
    // Requisitions are matched by order and material, not by the item's sequence, so two items of
    // one order with the same material list the same ones.
    percorre(
        m_session, sql::solicitacoes(),
        [&](db::Query &q) {
            q.paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setAsInteger(Q_Relatorio.value(QStringLiteral("ANO_ORDEM_COMPRA")).toInt());
            q.paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setAsFloat(Q_Relatorio.value(QStringLiteral("NUMERO_ORDEM_COMPRA")).toDouble());
            q.paramByName(QStringLiteral("MATERIAL")).setAsFloat(Q_Relatorio.value(QStringLiteral("CODIGO_MATERIAL")).toDouble());
        },
        [&](db::Query &q) {
            // A missing code gives an empty text; otherwise code and description are joined, as in
            // "12 - " followed by the name.
            auto codigoDescricao = [&](const char *codigo, const char *descricao) {
                const QVariant c = campo(q, codigo);
                return c.isNull() ? QString() : inteiro(c) + QStringLiteral(" - ") + campo(q, descricao).toString();
            };
            // A requisition for stock under the unified chart of accounts
            // names the ledger account its material is kept in.
            QString empenho;
            // Only application type "E" under the unified chart shows a stock account, taken from
            // CONTA_ESTOQUE when account groups are in use and from CONTA_GRUPO when not. All
            // other requisitions show their commitment.
            if (m_contaContabil && campo(q, "TIPO_APLICACAO").toString() == QLatin1String("E"))
                empenho = m_grupoContas ? codigoDescricao("CONTA_ESTOQUE", "DESCRICAO_CONTA_ESTOQUE")
                                        : codigoDescricao("CONTA_GRUPO", "DESCRICAO_CONTA_GRUPO");
            else
                empenho = codigoDescricao("CODIGO_EMPENHO", "DESCRICAO_EMPENHO");
            // The values follow the column order given in the constructor. The observation is
            // passed as the raw value, so that a null stays null for the test in
            // antesDaSolicitacao.
            Q_Solicitacao.append({inteiro(campo(q, "ANO_SOLICITACAO")) + QStringLiteral(" / ") + inteiro(campo(q, "NUMERO_SOLICITACAO")),
                                  q.fieldByName(QStringLiteral("QUANTIDADE")).asFloat(),
                                  codigoDescricao("CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO"), empenho,
                                  campo(q, "OBSERVACAO"), campo(q, "NOME_SOLICITANTE")});
        });
}

void DocumentoOrdemCompra::antesDaSolicitacao(report::Band &b)
{
    // The label's box was sized for the longer of these two captions in montaItens, so the swap
    // needs no new layout.
    b.find<Label>(QStringLiteral("lblEmpenho"))->setCaption(m_contaContabil ? QStringLiteral("Conta Contábil:")
                                                                            : QStringLiteral("Empenho:"));
    // Tests for null, not for empty text: an empty but non-null observation still takes up its
    // row.
    const bool temObservacao = !Q_Solicitacao.value(QStringLiteral("OBSERVACAO")).isNull();
    b.find<Label>(QStringLiteral("lblSolObservacao"))->setVisible(temObservacao);
    b.find<DataText>(QStringLiteral("dbSolObservacao"))->setVisible(temObservacao);
    // The first two rows end at 26 and fit in 28. The observation row runs from 26 to 39 and needs
    // 41.
    b.setHeight(temObservacao ? 41 : 28);
}

void DocumentoOrdemCompra::antesDosTotais(report::Band &b)
{
    // Uses what the last item recorded, because the dataset may already stand on the next order.
    // Caption, value and unit are hidden together.
    const bool mostraQuantidade = m_ultimo.temQuantidadeTotal;
    for (const char *nome : {"lblQuantidadeTotal", "dbQuantidadeTotal", "dbUnidadeTotal"})
        b.component(QString::fromLatin1(nome))->setVisible(mostraQuantidade);
}

namespace {
// Collects one column as text, with a null as an empty line. It walks the dataset and leaves it at
// its end, so do not call it while a band is reading the same dataset.
QStringList linhasDe(report::MemoryDataset &ds, const QString &campo)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.value(campo).toString();
    return out;
}
} // namespace

void DocumentoOrdemCompra::antesDasCondicoes(report::Band &b, bool &imprime)
{
    // The company and order come from m_ultimo, as set by antesDoDetalhe, and not from the
    // dataset, which may have moved on.
    const int empresa = m_ultimo.empresa;
    // All three are emptied for each order. They stay filled afterwards, because antesDaAprovacao
    // reads them for the same order.
    Q_CondicaoFE.clear();
    Q_CondicaoF.clear();
    QR_Obs.clear();
    const int ano = m_ultimo.ano;
    const double numero = m_ultimo.numero;
    percorre(
        m_session, sql::condicoesEspeciais(),
        [&](db::Query &q) {
            q.paramByName(QStringLiteral("EMPRESA")).setAsInteger(empresa);
            q.paramByName(QStringLiteral("NUMERO")).setAsFloat(numero);
            q.paramByName(QStringLiteral("ANO")).setAsInteger(ano);
        },
        [&](db::Query &q) { Q_CondicaoFE.append({campo(q, "CONDICAO")}); });
    percorre(
        m_session, sql::condicoesGerais(), [&](db::Query &q) { q.paramByName(QStringLiteral("EMPRESA")).setAsInteger(empresa); },
        [&](db::Query &q) { Q_CondicaoF.append({campo(q, "CONDICAO")}); });
    percorre(
        m_session, sql::observacao(),
        [&](db::Query &q) {
            q.paramByName(QStringLiteral("ANO")).setAsInteger(ano);
            q.paramByName(QStringLiteral("NUMERO")).setAsFloat(numero);
        },
        [&](db::Query &q) {
            QString obs = campo(q, "OBSERVACAO").toString();
            // Puts the observation on one line so that only the box width breaks it. The pair
            // "\r\n" is replaced first; otherwise it would leave two spaces instead of one.
            obs.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
            QR_Obs.append({obs});
        });

    // Special conditions when the order has them, otherwise the general ones.
    const QStringList condicoes = Q_CondicaoFE.rowCount() > 0 ? linhasDe(Q_CondicaoFE, QStringLiteral("CONDICAO"))
                                                              : linhasDe(Q_CondicaoF, QStringLiteral("CONDICAO"));
    // The layout is rebuilt from top to bottom for each order, since the band still carries the
    // positions of the order before.
    Memo &lista = *b.find<Memo>(QStringLiteral("mmCondicoes"));
    lista.setLines(condicoes);
    // The signature area and the observation go below the list.
    const double largura = lista.width();
    // Each condition is wrapped to the memo's width and its lines counted, so two conditions of
    // two lines and one line need three line heights. The width and font must be those of the
    // memo, or the text would not fit the height.
    double altura = 0;
    for (const QString &c : condicoes)
        altura += report::wrapText(c, lista.font(), largura).size() * report::lineHeight(lista.font());
    // An empty list still keeps one row of 13.
    altura = std::max(altura, 13.0);
    lista.setHeight(altura);
    // The list starts at 20, and a gap of 10 follows it: with the minimum height of 13 the
    // signatures stand at 20 + 13 + 10 = 43.
    const double ySig = 20 + altura + 10;
    for (const char *nome : {"lblData", "lblDataBarras", "lblGerente", "lblAprovacao"})
        b.component(QString::fromLatin1(nome))->setTop(ySig);
    // The observation prints once: here, unless the electronic approval follows.
    const bool aprovacaoSegue = Q_CondicaoFE.rowCount() == 0 && Q_CondicaoF.rowCount() == 0;
    // Only the first observation row is printed, and an order without one gives an empty text.
    const QString obs = QR_Obs.rowCount() > 0 ? linhasDe(QR_Obs, QStringLiteral("OBSERVACAO")).value(0) : QString();
    // This test must remain the opposite of the one that prints the approval band; otherwise the
    // observation would appear twice or not at all.
    const bool mostraObs = !aprovacaoSegue && !obs.isEmpty();
    Memo &mmObs = *b.find<Memo>(QStringLiteral("mmObsCondicoes"));
    mmObs.setText(obs);
    double alturaObs = mostraObs ? std::max(13.0, report::wrapText(obs, mmObs.font(), mmObs.width()).size()
                                                      * report::lineHeight(mmObs.font()))
                                 : 0;
    mmObs.setHeight(std::max(alturaObs, 13.0));
    mmObs.setTop(ySig + 18);
    b.component(QStringLiteral("lblObsCondicoes"))->setTop(ySig + 18);
    mmObs.setVisible(mostraObs);
    b.component(QStringLiteral("lblObsCondicoes"))->setVisible(mostraObs);
    // With the signatures at 43 and no observation the block is 59 high. A one-line observation of
    // 13 starts at 61, ends at 74 and makes the block 43 + 16 + 17 = 76.
    const double alturaBloco = ySig + 16 + (mostraObs ? alturaObs + 4 : 0);
    // The rule starts at 4, so taking 4 off its length makes it end exactly at the block's height;
    // the band then adds 4 of space below.
    b.component(QStringLiteral("ppLineCondicoes"))->setHeight(alturaBloco - 4);
    b.setHeight(alturaBloco + 4);
    // The block prints even without any condition, because it also carries the signature row.
    imprime = true;
}

void DocumentoOrdemCompra::antesDaAprovacao(report::Band &b, bool &imprime)
{
    // Runs after the conditions footer has read this order's conditions.
    imprime = Q_CondicaoFE.rowCount() == 0 && Q_CondicaoF.rowCount() == 0;
    // The observation goes here only when this band prints, that is, when neither kind of
    // condition was found. Its caption and memo are hidden together when there is no text.
    const QString obs = QR_Obs.rowCount() > 0 ? linhasDe(QR_Obs, QStringLiteral("OBSERVACAO")).value(0) : QString();
    b.find<Memo>(QStringLiteral("mmObsAprovacao"))->setText(obs);
    b.find<Memo>(QStringLiteral("mmObsAprovacao"))->setVisible(!obs.isEmpty());
    b.component(QStringLiteral("lblObsAprovacao"))->setVisible(!obs.isEmpty());
}

} // namespace kolva::purchasing
