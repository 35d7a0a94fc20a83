/*
 * Prints one sales order in two page layouts that share a single in-memory dataset. The
 * constructor builds both reports once, adding bands whose components name columns of Q_Relatorio,
 * so no order is needed at that point. abre() then reads an order's items, computes the columns
 * the SQL does not deliver and puts the advance on every row, since it depends on the sum of all
 * of them. Handlers set on the bands read the current row just before printing and choose between
 * alternative blocks. relatorioEscolhido() picks the report by a configuration value; abre()
 * prepares both, so the choice can be made before or after it.
 */
#include "exportorders/impressao/ImpressaoOrdemVenda.h"

#include "core/Kolva.h"
#include "exportorders/impressao/ComponentesRelatorio.h"
#include "exportorders/impressao/Consulta.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <cmath>

namespace kolva::exportorders {

using report::Band;
using report::BandKind;

namespace {

const QString kQuantidade = QStringLiteral("#,0.000;-#,0.000");
// Money shows two decimals; this affects only the display, as VALOR_TOTAL itself is stored
// unrounded.
const QString kValor = QStringLiteral("#,0.00;-#,0.00");
// Vertical step from one text line to the next in the header, the sale conditions and the bank
// block. The block heights are derived from it, so changing it moves and resizes them together.
constexpr double kLinha = 13;

// Columns of Q_Relatorio, in order. abre() copies rows back by position in this list, so it must
// stay the same list the dataset was constructed with. The names tie three places together: the
// SQL aliases or the computed columns of abre(), this list, and the layout's fields.
// DESTIANTION_COUNTRY is spelled that way in all of them and has to be changed in all or none.
const QStringList kCampos = {
    QStringLiteral("ID_ORDEM_VENDA"), QStringLiteral("REFERENCE"), QStringLiteral("NUMBER_CONTRACT"),
    QStringLiteral("DESTIANTION_COUNTRY"), QStringLiteral("EMPRESA_RAZAO"), QStringLiteral("EMPRESA_ENDERECO_SIMPLIFICADO"),
    QStringLiteral("EMPRESA_CIDADE_PAIS"), QStringLiteral("EMPRESA_CIDADE"), QStringLiteral("EMPRESA_PAIS"),
    QStringLiteral("EMPRESA_CNPJ"), QStringLiteral("CODIGO_CLIENTE"), QStringLiteral("ENDERECO_CLIENTE"),
    QStringLiteral("IMPORTER_NOME"), QStringLiteral("IMPORTER_ENDERECO"), QStringLiteral("IMPORTER_BAIRRO"),
    QStringLiteral("IMPORTER_CIDADE"), QStringLiteral("IMPORTER_PAIS"), QStringLiteral("IMPORTER_EMAIL"),
    QStringLiteral("IMPORTER_FONE"), QStringLiteral("CODIGO_CONSIGNATARIO"), QStringLiteral("ENDERECO_CONSIGNATARIO"),
    QStringLiteral("CONSIGNEE_NOME"), QStringLiteral("CONSIGNEE_ENDERECO"), QStringLiteral("CONSIGNEE_BAIRRO"),
    QStringLiteral("CONSIGNEE_CIDADE"), QStringLiteral("CONSIGNEE_PAIS"), QStringLiteral("CONSIGNEE_EMAIL"),
    QStringLiteral("CONSIGNEE_FONE"), QStringLiteral("CODIGO_NOTIFICADO"), QStringLiteral("ENDERECO_NOTIFICADO"),
    QStringLiteral("NOTIFY_RAZAO_SOCIAL"), QStringLiteral("NOTIFY_ENDERECO"), QStringLiteral("NOTIFY_BAIRRO"),
    QStringLiteral("NOTIFY_CIDADE"), QStringLiteral("NOTIFY_PAIS"), QStringLiteral("NOTIFY_FONE"),
    QStringLiteral("NOTIFY_EMAIL"), QStringLiteral("TRADER_NOME"), QStringLiteral("TRADER_ENDERECO"),
    QStringLiteral("TRADER_BAIRRO"), QStringLiteral("TRADER_CIDADE"), QStringLiteral("TRADER_FONE"),
    QStringLiteral("TRADER_PAIS"), QStringLiteral("SALES_NOME"), QStringLiteral("BANCO_EXTERIOR_OV"),
    QStringLiteral("BANCO_BRASIL"), QStringLiteral("BRAND"), QStringLiteral("MARCA"), QStringLiteral("DESTINATION"),
    QStringLiteral("VALIDITY"), QStringLiteral("TEMPERATURE"), QStringLiteral("PACKING"), QStringLiteral("SHIPMENTS_DATE"),
    QStringLiteral("ORIGIN"), QStringLiteral("PAYMENT_CONDITIONS"), QStringLiteral("INSURANCE"),
    QStringLiteral("OBSERVACAO_CONDICAO"), QStringLiteral("FREIGHT_CONDITIONS"), QStringLiteral("DESCRICAO_PORTO"),
    QStringLiteral("VALOR_ADIANTAMENTO"), QStringLiteral("EXIGENCIA"), QStringLiteral("REQUER_INSPECAO"),
    QStringLiteral("INSPETOR"), QStringLiteral("LICENCA_IMPORTACAO"), QStringLiteral("OUTRAS_INSTRUCOES"),
    QStringLiteral("OBSERVACAO_EXIGENCIA"), QStringLiteral("QUANTIDADE_TONELADA"), QStringLiteral("CODIGO_PRODUTO"),
    QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("VALOR_UNITARIO"), QStringLiteral("VALOR_TOTAL"),
    QStringLiteral("SHIP_ANO_INICIO"), QStringLiteral("SHIP_SEMANA_INICIO"), QStringLiteral("SHIP_ANO_FINAL"),
    QStringLiteral("SHIP_SEMANA_FINAL"), QStringLiteral("SEQUENCIAL_PRODUTO"),
};

// The order's items with everything the print shows; parties, places and
// conditions are outer-joined, so a missing one leaves its columns empty.
QStringList sqlRelatorio()
{
    // Items and products are inner-joined, so an order without items returns no rows. CONFIG_KOLVA
    // is joined on 1 = 1 to bring in the company's country and must hold a single row, or every
    // item would repeat and the sums would grow. MIN() in the creator subquery keeps it to one
    // value when several employees share a user name. Columns such as E_ENDERECO and E_NUMERO are
    // raw parts that abre() combines. The last sort key keeps items of the same product in a fixed
    // order.
    return {
        QStringLiteral("SELECT /*PROG# 7314*/ OV.ID_ORDEM_VENDA, OV.NUMERO_REFERENCIA_CLIENTE AS REFERENCE,"),
        QStringLiteral("  OV.NUMERO_REFERENCIA_FRIGORIFICO, PD.DESCRICAO AS DESTIANTION_COUNTRY,"),
        QStringLiteral("  E.RAZAO_SOCIAL AS EMPRESA_RAZAO, E.ENDERECO AS E_ENDERECO, E.NUMERO AS E_NUMERO,"),
        QStringLiteral("  E.DESCRICAO_CIDADE AS EMPRESA_CIDADE, PE.DESCRICAO AS EMPRESA_PAIS, E.CNPJ AS EMPRESA_CNPJ,"),
        QStringLiteral("  E.NOME_FANTASIA AS BRAND,"),
        QStringLiteral("  OV.CODIGO_CLIENTE, OV.ENDERECO_CLIENTE, CI.RAZAO_SOCIAL AS IMPORTER_NOME, CI.ENDERECO AS I_ENDERECO,"),
        QStringLiteral("  CI.NUMERO AS I_NUMERO, CI.BAIRRO AS IMPORTER_BAIRRO, CI.CIDADE AS IMPORTER_CIDADE,"),
        QStringLiteral("  PCI.DESCRICAO AS IMPORTER_PAIS, CI.EMAIL AS IMPORTER_EMAIL, CI.FONE AS IMPORTER_FONE,"),
        QStringLiteral("  OV.CODIGO_CONSIGNATARIO, OV.ENDERECO_CONSIGNATARIO, CC.RAZAO_SOCIAL AS CONSIGNEE_NOME,"),
        QStringLiteral("  CC.ENDERECO AS C_ENDERECO, CC.NUMERO AS C_NUMERO, CC.BAIRRO AS CONSIGNEE_BAIRRO,"),
        QStringLiteral("  CC.CIDADE AS CONSIGNEE_CIDADE, PCC.DESCRICAO AS CONSIGNEE_PAIS, CC.EMAIL AS CONSIGNEE_EMAIL,"),
        QStringLiteral("  CC.FONE AS CONSIGNEE_FONE,"),
        QStringLiteral("  OV.CODIGO_NOTIFICADO, OV.ENDERECO_NOTIFICADO, CN.RAZAO_SOCIAL AS NOTIFY_RAZAO_SOCIAL,"),
        QStringLiteral("  CN.ENDERECO AS N_ENDERECO, CN.NUMERO AS N_NUMERO, CN.BAIRRO AS NOTIFY_BAIRRO,"),
        QStringLiteral("  CN.CIDADE AS NOTIFY_CIDADE, PCN.DESCRICAO AS NOTIFY_PAIS, EN.FONE AS NOTIFY_FONE,"),
        QStringLiteral("  CN.EMAIL AS NOTIFY_EMAIL,"),
        QStringLiteral("  R.RAZAO_SOCIAL AS TRADER_NOME, R.ENDERECO AS TRADER_ENDERECO, R.BAIRRO AS TRADER_BAIRRO,"),
        QStringLiteral("  R.CIDADE AS TRADER_CIDADE, R.FONE AS TRADER_FONE, PR.DESCRICAO AS TRADER_PAIS,"),
        QStringLiteral("  (SELECT MIN(F.NOME) FROM KOLVA_RH.FUNCIONARIO F WHERE UPPER(F.USUARIO) = UPPER(OV.USUARIO_CRIACAO))"),
        QStringLiteral("    AS NOME_CRIADOR, OV.USUARIO_CRIACAO,"),
        QStringLiteral("  OV.BANCO_EXTERIOR AS BANCO_EXTERIOR_OV, OV.BANCO_BRASIL, OV.MARCA, PD.DESCRICAO AS DESTINATION,"),
        QStringLiteral("  OV.VALIDITY, OV.TEMPERATURE, OV.PACKING, OV.SHIPMENTS_DATE, OV.INSURANCE, OV.OBSERVACAO_CONDICAO,"),
        QStringLiteral("  FP.DESCRICAO AS PAYMENT_CONDITIONS, FP.PERCENTUAL_ADIANTAMENTO, INC.DESCRICAO AS FREIGHT_CONDITIONS,"),
        QStringLiteral("  PO.DESCRICAO AS DESCRICAO_PORTO, OV.EXIGENCIA, OV.REQUER_INSPECAO, OV.INSPETOR,"),
        QStringLiteral("  OV.LICENCA_IMPORTACAO, OV.OUTRAS_INSTRUCOES, OV.OBSERVACAO_EXIGENCIA,"),
        QStringLiteral("  I.QUANTIDADE AS QUANTIDADE_TONELADA, P.CODIGO_PRODUTO, P.DESCRICAO_EXPORTACAO AS DESCRICAO_PRODUTO,"),
        QStringLiteral("  I.VALOR_UNITARIO, P.SEQUENCIAL_PRODUTO,"),
        QStringLiteral("  OV.SHIP_ANO_INICIO, OV.SHIP_SEMANA_INICIO, OV.SHIP_ANO_FINAL, OV.SHIP_SEMANA_FINAL"),
        QStringLiteral("FROM KOLVA_VEN.ORDEM_VENDA OV"),
        QStringLiteral("JOIN KOLVA_VEN.ORDEM_VENDA_ITEM I ON I.ID_ORDEM_VENDA = OV.ID_ORDEM_VENDA"),
        QStringLiteral("JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
        QStringLiteral("LEFT JOIN KOLVA_FIS.EMPRESA E ON E.CODIGO_EMPRESA = OV.CODIGO_EMPRESA"),
        QStringLiteral("LEFT JOIN KOLVA.CONFIG_KOLVA CFG ON 1 = 1"),
        QStringLiteral("LEFT JOIN KOLVA_FIS.PAIS PE ON PE.CODIGO_PAIS = CFG.CODIGO_PAIS_EMPRESA"),
        QStringLiteral("LEFT JOIN KOLVA_FIS.PAIS PD ON PD.ID_PAIS = OV.PAIS_DESTINO"),
        QStringLiteral("LEFT JOIN KOLVA_FIN.CLIENTE CI ON CI.CODIGO_CLIENTE = OV.CODIGO_CLIENTE"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.ENTIDADE ECI ON ECI.ID_ENTIDADE = CI.ID_ENTIDADE"),
        QStringLiteral("LEFT JOIN KOLVA_FIS.PAIS PCI ON PCI.ID_PAIS = ECI.ID_PAIS"),
        QStringLiteral("LEFT JOIN KOLVA_FIN.CLIENTE CC ON CC.CODIGO_CLIENTE = OV.CODIGO_CONSIGNATARIO"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.ENTIDADE ECC ON ECC.ID_ENTIDADE = CC.ID_ENTIDADE"),
        QStringLiteral("LEFT JOIN KOLVA_FIS.PAIS PCC ON PCC.ID_PAIS = ECC.ID_PAIS"),
        QStringLiteral("LEFT JOIN KOLVA_FIN.CLIENTE CN ON CN.CODIGO_CLIENTE = OV.CODIGO_NOTIFICADO"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = CN.ID_ENTIDADE"),
        QStringLiteral("LEFT JOIN KOLVA_FIS.PAIS PCN ON PCN.ID_PAIS = EN.ID_PAIS"),
        QStringLiteral("LEFT JOIN KOLVA_FIN.REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = OV.CODIGO_AGENTE"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.ENTIDADE ER ON ER.ID_ENTIDADE = R.ID_ENTIDADE"),
        QStringLiteral("LEFT JOIN KOLVA_FIS.PAIS PR ON PR.ID_PAIS = ER.ID_PAIS"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO FP"),
        QStringLiteral("  ON FP.ID_FORMA_PAGAMENTO_EXPORTACAO = OV.ID_FORMA_PAGAMENTO_EXPORTACAO"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.INCOTERMS INC ON INC.ID_INCOTERMS = OV.ID_INCOTERMS"),
        QStringLiteral("LEFT JOIN KOLVA_VEN.PORTO PO ON PO.SEQUENCIAL_PORTO = OV.PORTO_DESTINO"),
        QStringLiteral("WHERE OV.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
        QStringLiteral("ORDER BY P.CODIGO_PRODUTO, I.ID_ORDEM_VENDA_ITEM"),
    };
}

// Brazil's name as the English document writes it.
QString pais(const QVariant &v)
{
    // The comparison ignores case and surrounding blanks, so " Brasil " becomes "BRAZIL". Other
    // text is returned exactly as read, blanks included, and null gives an empty string.
    const QString t = v.toString();
    return t.trimmed().toUpper() == QLatin1String("BRASIL") ? QStringLiteral("BRAZIL") : t;
}

// "address,number" with the number only when there is one.
QString enderecoComNumero(const QVariant &endereco, const QVariant &numero, const QString &separador)
{
    // A null or blank number counts as none, which avoids a dangling separator. "Rua A" with "12"
    // and ", " gives "Rua A, 12"; with an empty number it gives "Rua A".
    const QString n = numero.toString().trimmed();
    return n.isEmpty() ? endereco.toString() : endereco.toString() + separador + n;
}

// Joins the lines of a text by deleting CR and LF. Nothing is put in their place, so "A\r\nB"
// becomes "AB".
QString semQuebras(const QVariant &v)
{
    QString t = v.toString();
    return t.remove(u'\r').remove(u'\n');
}

// The small shift makes up for decimals that binary cannot hold exactly. 1.005 * 100 comes out
// just under 100.5 and would round to 100; with 1e-7 added it rounds to 101, giving 1.01. The
// shift follows the sign, so -1.005 gives -1.01.
double arredonda2(double v)
{
    // Half away from zero on the decimal value, as the database's ROUND.
    return std::round(v * 100.0 + (v >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

} // namespace

// Both reports and their components keep the address of Q_Relatorio, so the dataset must stay
// where it is for as long as the reports are used.
ImpressaoOrdemVenda::ImpressaoOrdemVenda(std::shared_ptr<db::Session> sessao)
    : Q_Relatorio(kCampos), m_sessao(std::move(sessao))
{
    // Page size and margins are set before monta(), which takes its horizontal positions from
    // bandWidth(). Setting them afterwards would leave components placed for another width.
    RB_Relatorio.setPageSize(QPageSize(QPageSize::A4));
    ppRep_LayoutB.setPageSize(QPageSize(QPageSize::Letter));
    for (report::Report *r : {&RB_Relatorio, &ppRep_LayoutB}) {
        r->setMargins(QMarginsF(10, 10, 10, 10));
        r->setTitle(QStringLiteral("Ordem de Venda"));
        r->setDataset(&Q_Relatorio);
    }
    // The flag selects layout B, which leaves out the trader block, shortens the unit price
    // caption and names some bands differently. The rest of the construction is common to both.
    monta(RB_Relatorio, false);
    monta(ppRep_LayoutB, true);
}

// The match is exact and case-sensitive. Null, empty, "a" or any other value selects layout B.
bool ImpressaoOrdemVenda::layoutA(const QVariant &configuracao)
{
    return configuracao.toString() == QLatin1String("A");
}

// The configuration is read again on each call, so a changed setting takes effect without
// rebuilding anything. The returned reference points to a member and is valid only while this
// object lives.
report::Report &ImpressaoOrdemVenda::relatorioEscolhido()
{
    return layoutA(core::BuscaConfiguracao(*m_sessao, QStringLiteral("LAYOUT_ORDEM_VENDA"))) ? RB_Relatorio
                                                                                           : ppRep_LayoutB;
}

// Works in two passes. The first loads the rows while adding up their totals; the second rewrites
// them with the advance, which is known only after the last item. Items of 10 x 200 and 5 x 300
// with 30 percent give 3500 * 30 / 100 = 1050.00 on both rows.
void ImpressaoOrdemVenda::abre(const QVariant &idOrdemVenda)
{
    // The company's logo on both layouts.
    const QImage logo = core::BuscaLogotipoEmpresa(*m_sessao);
    // The lookup depends on the component name given in montaCabecalho(), so both places must keep
    // "imgLogo".
    for (report::Report *r : {&RB_Relatorio, &ppRep_LayoutB})
        r->find<report::Image>(QStringLiteral("imgLogo"))->setPicture(logo);
    const QString usuarioAtual = m_sessao->user();
    QList<QVariantList> linhas;
    // Both values are captured by reference in the row callback and used once the load has
    // returned. With no rows they stay 0 and so does the advance.
    double soma = 0;
    double percentual = 0;
    // The callback fills in the columns that need computing or rewording for the print; l is the
    // row being stored, q the query it comes from.
    carregaConsulta(Q_Relatorio, m_sessao, sqlRelatorio(), {{QStringLiteral("ID_ORDEM_VENDA"), idOrdemVenda}},
                    [&](db::Query &q, QVariantMap &l) {
                        auto v = [&](const char *c) { return q.fieldByName(QLatin1String(c)).value(); };
                        // The prefix is part of the value, so it prints even when the order has no
                        // contract number.
                        l[QStringLiteral("NUMBER_CONTRACT")] =
                            QStringLiteral("Contract Nº: ") + v("NUMERO_REFERENCIA_FRIGORIFICO").toString();
                        // This loop must run before the city and country text is built below,
                        // because that text takes EMPRESA_PAIS from l, already in its English
                        // form.
                        for (const char *c : {"DESTIANTION_COUNTRY", "EMPRESA_PAIS", "IMPORTER_PAIS", "CONSIGNEE_PAIS",
                                              "NOTIFY_PAIS", "TRADER_PAIS", "DESTINATION", "DESCRICAO_PORTO"})
                            l[QLatin1String(c)] = pais(v(c));
                        l[QStringLiteral("EMPRESA_ENDERECO_SIMPLIFICADO")] =
                            enderecoComNumero(v("E_ENDERECO"), v("E_NUMERO"), QStringLiteral(", "));
                        // For "Santos" and "Brasil" this gives "Santos - BRAZIL". The same text
                        // serves as the company's location and as the origin of the goods.
                        const QString cidadePais = v("EMPRESA_CIDADE").toString() + QStringLiteral(" - ")
                                                   + l[QStringLiteral("EMPRESA_PAIS")].toString();
                        l[QStringLiteral("EMPRESA_CIDADE_PAIS")] = cidadePais;
                        l[QStringLiteral("ORIGIN")] = cidadePais;
                        // The three parties join the number with a bare comma, while the company's
                        // address above uses a comma and a space.
                        l[QStringLiteral("IMPORTER_ENDERECO")] = enderecoComNumero(v("I_ENDERECO"), v("I_NUMERO"), QStringLiteral(","));
                        l[QStringLiteral("CONSIGNEE_ENDERECO")] = enderecoComNumero(v("C_ENDERECO"), v("C_NUMERO"), QStringLiteral(","));
                        l[QStringLiteral("NOTIFY_ENDERECO")] = enderecoComNumero(v("N_ENDERECO"), v("N_NUMERO"), QStringLiteral(","));
                        // The employee who created the order, else that user, else the current one.
                        QString vendedor = v("NOME_CRIADOR").toString();
                        // The subquery returns null when no employee has the creating user's name,
                        // which toString() turns into the empty text tested here.
                        if (vendedor.isEmpty())
                            vendedor = v("USUARIO_CRIACAO").toString();
                        l[QStringLiteral("SALES_NOME")] = vendedor.isEmpty() ? usuarioAtual : vendedor;
                        l[QStringLiteral("MARCA")] = v("MARCA").toString().toUpper();
                        // The observation is flattened to one run of text, because its memo in the
                        // group footer has room for only two or three lines.
                        l[QStringLiteral("OBSERVACAO_CONDICAO")] = semQuebras(v("OBSERVACAO_CONDICAO"));
                        // Null, and text that is not a number, convert to 0 and therefore print as
                        // "NO"; any other number prints as "YES".
                        l[QStringLiteral("EXIGENCIA")] = v("EXIGENCIA").toInt() == 0 ? QStringLiteral("NO") : QStringLiteral("YES");
                        // A null week is left alone so that the word "Week" never prints without a
                        // number; week 12 becomes "Week 12".
                        for (const char *c : {"SHIP_SEMANA_INICIO", "SHIP_SEMANA_FINAL"})
                            if (!v(c).isNull())
                                l[QLatin1String(c)] = QStringLiteral("Week ") + v(c).toString();
                        // The product is neither rounded here nor in the sum. Rounding happens
                        // once, on the advance, so that errors from single rows do not add up.
                        const double total = q.fieldByName(QStringLiteral("QUANTIDADE_TONELADA")).asFloat()
                                             * q.fieldByName(QStringLiteral("VALOR_UNITARIO")).asFloat();
                        l[QStringLiteral("VALOR_TOTAL")] = total;
                        soma += total;
                        // Overwritten on each row, which is harmless: the payment form is joined
                        // through the order, so all rows carry the same percentage.
                        percentual = q.fieldByName(QStringLiteral("PERCENTUAL_ADIANTAMENTO")).asFloat();
                    });
    // The advance: the total of all rows times the payment form's percentage.
    const double adiantamento = arredonda2(soma * percentual / 100.0);
    // The position in kCampos is also the position in linha, because the loop below fills linha in
    // that order.
    const int coluna = int(kCampos.indexOf(QStringLiteral("VALOR_ADIANTAMENTO")));
    // The finished rows are gathered in a separate list first, so the dataset is not altered while
    // its cursor is moving through it.
    for (Q_Relatorio.first(); !Q_Relatorio.eof(); Q_Relatorio.next()) {
        QVariantList linha;
        for (const QString &c : kCampos)
            linha << Q_Relatorio.value(c);
        linha[coluna] = adiantamento;
        linhas << linha;
    }
    // The old rows must go before the new ones are appended, otherwise each item would appear
    // twice and the footer sums would double.
    Q_Relatorio.clear();
    for (const QVariantList &l : linhas)
        Q_Relatorio.append(l);
}

// ------------------------------------------------------------------ layout

void ImpressaoOrdemVenda::monta(report::Report &r, bool layoutB)
{
    // Bands created with height 0 here get their real height from the method that fills them, once
    // it knows where its last line ends.
    montaCabecalho(r, r.addBand(BandKind::PageHeader, layoutB ? QStringLiteral("ppHeaderBand3") : QStringLiteral("ppHeaderBand1"), 0),
                   layoutB);
    // The query reads a single order, so REFERENCE is the same on all rows and there is one group.
    // Its header stays at height 0 and prints nothing; the group exists to carry the footer with
    // totals and conditions.
    r.addGroup(QStringLiteral("ppGroupHeader"), QStringLiteral("REFERENCE"), 0);
    Band &detalhe = r.addBand(BandKind::Detail, QStringLiteral("ppDetailBand"), 15);
    // The columns on the right are measured back from the band's right edge, so one code serves A4
    // and Letter. The captions in montaCabecalho() and the sums in montaRodapeGrupo() repeat these
    // positions and must move with them.
    const double w = r.bandWidth();
    report::MemoryDataset *q = &Q_Relatorio;
    rel::dado(detalhe, QStringLiteral("txtQuantidade"), q, QStringLiteral("QUANTIDADE_TONELADA"), 0, 1, 90, 8, kQuantidade,
              Qt::AlignRight);
    rel::dado(detalhe, QStringLiteral("txtCodigoProduto"), q, QStringLiteral("CODIGO_PRODUTO"), 100, 1, 50, 8, {},
              Qt::AlignRight);
    // Starting at 160 with width w - 380, the description ends at w - 220, leaving 10 units before
    // the unit price.
    rel::dado(detalhe, QStringLiteral("txtDescricaoProduto"), q, QStringLiteral("DESCRICAO_PRODUTO"), 160, 1, w - 380, 8);
    rel::dado(detalhe, QStringLiteral("txtValorUnitario"), q, QStringLiteral("VALOR_UNITARIO"), w - 210, 1, 90, 8, kValor,
              Qt::AlignRight);
    rel::dado(detalhe, QStringLiteral("txtValorTotal"), q, QStringLiteral("VALOR_TOTAL"), w - 110, 1, 110, 8, kValor,
              Qt::AlignRight);
    // Fetches the group header by the name passed to addGroup() above, since the footer has to be
    // attached to that band. Renaming one without the other breaks the link.
    Band &grupo = *r.bandByName(QStringLiteral("ppGroupHeader"));
    montaRodapeGrupo(r, r.addGroupFooter(grupo, layoutB ? QStringLiteral("ppGroupFooterBand3") : QStringLiteral("ppGroupFooterBand1"), 0));
    montaBancos(r, r.addBand(BandKind::Summary, QStringLiteral("ppSummaryBand"), 0));
    // The height is fixed because montaRodape() places its lines at constant positions, the lowest
    // starting at 39.
    montaRodape(r, r.addBand(BandKind::PageFooter, QStringLiteral("ppFooterBand"), 60));
}

// Builds the header from top to bottom with y as the running position, then sets the band height
// from it. A block added in between must advance y, or it will overlap what follows.
void ImpressaoOrdemVenda::montaCabecalho(report::Report &r, Band &b, bool layoutB)
{
    report::MemoryDataset *q = &Q_Relatorio;
    const double w = r.bandWidth();
    const double meio = w / 2;
    auto &logo = b.add<report::Image>(QStringLiteral("imgLogo"));
    logo.setGeometry(0, 0, 150, 60);
    logo.setStretch(true);
    rel::rotulo(b, QStringLiteral("lblReference"), QStringLiteral("REFERENCE:"), meio, 4, 100, 10, true, 16);
    rel::dado(b, QStringLiteral("txtReference"), q, QStringLiteral("REFERENCE"), meio + 104, 4, meio - 104, 10, {},
              Qt::AlignLeft, 16)
        .setBold(true);
    rel::dado(b, QStringLiteral("txtNumberContract"), q, QStringLiteral("NUMBER_CONTRACT"), meio, 24, meio, 8);

    // A block of caption/value lines under a bold title and the party's name.
    auto linhaBloco = [&](const QString &prefixo, const QString &legenda, const QString &campo, double x, double y,
                          double largura) {
        // The label name uses only the first four letters of the caption: "Address" under "Exp"
        // gives lblExpAddr and lblExpAddrDois. Captions under the same prefix must therefore
        // differ within those letters. The caption takes 52 units, the colon the next 6, and the
        // value starts at 60.
        rel::rotulo(b, QStringLiteral("lbl%1%2").arg(prefixo, legenda.left(4)), legenda, x, y, 52, 7.5, true);
        rel::rotulo(b, QStringLiteral("lbl%1%2Dois").arg(prefixo, legenda.left(4)), QStringLiteral(":"), x + 52, y, 6, 7.5);
        rel::dado(b, QStringLiteral("txt%1").arg(campo), q, campo, x + 60, y, largura - 60, 7.5);
    };
    double y = 66;
    rel::titulo(b, QStringLiteral("lblExporter"), QStringLiteral("Exporter"), y, w);
    y += 18;
    rel::dado(b, QStringLiteral("txtEMPRESA_RAZAO"), q, QStringLiteral("EMPRESA_RAZAO"), 4, y, meio, 8).setBold(true);
    linhaBloco(QStringLiteral("Exp"), QStringLiteral("RUC"), QStringLiteral("EMPRESA_CNPJ"), meio, y, meio);
    y += kLinha;
    linhaBloco(QStringLiteral("Exp"), QStringLiteral("Address"), QStringLiteral("EMPRESA_ENDERECO_SIMPLIFICADO"), 4, y, meio);
    linhaBloco(QStringLiteral("Exp"), QStringLiteral("City"), QStringLiteral("EMPRESA_CIDADE"), meio, y, meio / 2);
    linhaBloco(QStringLiteral("Exp"), QStringLiteral("Country"), QStringLiteral("EMPRESA_PAIS"), meio * 1.5, y, meio / 2);
    y += kLinha + 6;

    // Buyer, consignee and notify party: their own address text on the
    // order, or the structured lines.
    struct Parte {
        // Apart from titulo and prefixo, these hold column names and not values; the data is read
        // when the band prints. texto names the free address text, the members after it the
        // structured lines.
        QString titulo, prefixo, nome, texto, endereco, bairro, cidade, pais, fone, email;
    };
    // The order decides the place on the page: buyer top left, consignee top right, notify party
    // below the buyer. The fourth place is left for the trader, which only layout A prints.
    const QList<Parte> partes = {
        {QStringLiteral("Buyer"), QStringLiteral("Buyer"), QStringLiteral("IMPORTER_NOME"), QStringLiteral("ENDERECO_CLIENTE"),
         QStringLiteral("IMPORTER_ENDERECO"), QStringLiteral("IMPORTER_BAIRRO"), QStringLiteral("IMPORTER_CIDADE"),
         QStringLiteral("IMPORTER_PAIS"), QStringLiteral("IMPORTER_FONE"), QStringLiteral("IMPORTER_EMAIL")},
        {QStringLiteral("Consignee"), QStringLiteral("Consignee"), QStringLiteral("CONSIGNEE_NOME"),
         QStringLiteral("ENDERECO_CONSIGNATARIO"), QStringLiteral("CONSIGNEE_ENDERECO"), QStringLiteral("CONSIGNEE_BAIRRO"),
         QStringLiteral("CONSIGNEE_CIDADE"), QStringLiteral("CONSIGNEE_PAIS"), QStringLiteral("CONSIGNEE_FONE"),
         QStringLiteral("CONSIGNEE_EMAIL")},
        {QStringLiteral("Notify"), QStringLiteral("Notify"), QStringLiteral("NOTIFY_RAZAO_SOCIAL"),
         QStringLiteral("ENDERECO_NOTIFICADO"), QStringLiteral("NOTIFY_ENDERECO"), QStringLiteral("NOTIFY_BAIRRO"),
         QStringLiteral("NOTIFY_CIDADE"), QStringLiteral("NOTIFY_PAIS"), QStringLiteral("NOTIFY_FONE"),
         QStringLiteral("NOTIFY_EMAIL")},
    };
    // 18 for the title, six lines of 13 for the name and address, and 6 of spacing, 102 in all.
    const double alturaParte = 18 + 6 * kLinha + 6;
    // Links a party's free text column to the names of the components that must disappear when
    // that text is present.
    struct Estruturado {
        QString texto;
        QStringList componentes;
    };
    // Held by shared pointer because the print handler uses the list long after this method has
    // returned.
    auto estruturado = std::make_shared<QList<Estruturado>>();
    for (int i = 0; i < partes.size(); ++i) {
        const Parte &p = partes[i];
        // With two blocks to a row, index 0 lands at x = 0, index 1 at the middle, and index 2 at
        // x = 0 one row lower.
        const double x = (i % 2) * meio;
        const double yp = y + (i / 2) * alturaParte;
        rel::titulo(b, QStringLiteral("lbl%1").arg(p.prefixo), p.titulo, yp, meio - 4);
        // titulo() takes no horizontal position, so its background shape and its label are moved
        // into the column afterwards.
        b.find<report::Shape>(QStringLiteral("lbl%1Fundo").arg(p.prefixo))->setLeft(x);
        b.find<report::Label>(QStringLiteral("lbl%1").arg(p.prefixo))->setLeft(x + 4);
        rel::dado(b, QStringLiteral("txt%1").arg(p.nome), q, p.nome, x + 4, yp + 18, meio - 8, 8).setBold(true);
        // The memo occupies the same area as the structured lines, since only one of the two is
        // visible at a time. Stretching is turned off so that a long address cannot grow out of
        // its fixed block.
        auto &texto = rel::memo(b, QStringLiteral("mm%1").arg(p.texto), x + 4, yp + 18 + kLinha, meio - 12, 5 * kLinha, 7.5);
        texto.setAutoStretch(false);
        Estruturado e{p.texto, {}};
        const double y0 = yp + 18 + kLinha;
        const QList<QPair<QString, QString>> linhas = {{QStringLiteral("Address"), p.endereco},
                                                       {QString(), p.bairro},
                                                       {QStringLiteral("City"), p.cidade},
                                                       {QStringLiteral("Country"), p.pais},
                                                       {QStringLiteral("Tel."), p.fone},
                                                       {QStringLiteral("eMail"), p.email}};
        for (int k = 0; k < linhas.size(); ++k) {
            // Six lines share the height of five, so the step is 13 * 5 / 6, about 10.83. The last
            // one starts about 54.2 below y0 and its step ends at 65, where the memo ends too.
            const double yl = y0 + k * kLinha * (5.0 / 6.0);
            // The district has no caption of its own and reads as a continuation of the address,
            // so only its value is created and registered.
            if (!linhas[k].first.isEmpty()) {
                const QString n = QStringLiteral("lbl%1%2").arg(p.prefixo, linhas[k].first);
                rel::rotulo(b, n, linhas[k].first, x + 4, yl, 52, 7.5, true);
                rel::rotulo(b, n + QStringLiteral("Dois"), QStringLiteral(":"), x + 56, yl, 6, 7.5);
                // The names registered here are looked up again at print time, so they must be
                // exactly those given to the components.
                e.componentes << n << n + QStringLiteral("Dois");
            }
            const QString t = QStringLiteral("txt%1").arg(linhas[k].second);
            rel::dado(b, t, q, linhas[k].second, x + 64, yl, meio - 72, 7.5);
            e.componentes << t;
        }
        *estruturado << e;
    }
    // Space for two rows of parties is reserved in both layouts, although the right half of the
    // second stays blank in layout B.
    y += 2 * alturaParte;
    if (!layoutB) {
        // The trader beside the notify party.
        const double yt = y - alturaParte;
        // y is already below both rows, so going back one block height puts the trader level with
        // the notify party. The trader has no free address text, so its lines are not registered
        // for hiding.
        rel::titulo(b, QStringLiteral("lblTrader"), QStringLiteral("Trader"), yt, meio - 4);
        b.find<report::Shape>(QStringLiteral("lblTraderFundo"))->setLeft(meio);
        b.find<report::Label>(QStringLiteral("lblTrader"))->setLeft(meio + 4);
        rel::dado(b, QStringLiteral("txtTRADER_NOME"), q, QStringLiteral("TRADER_NOME"), meio + 4, yt + 18, meio - 8, 8)
            .setBold(true);
        double yl = yt + 18 + kLinha;
        // These lines use the full step of 13 instead of the tighter one of the other parties, as
        // there are only five of them.
        linhaBloco(QStringLiteral("Trader"), QStringLiteral("Address"), QStringLiteral("TRADER_ENDERECO"), meio + 4, yl, meio - 8);
        rel::dado(b, QStringLiteral("txtTRADER_BAIRRO"), q, QStringLiteral("TRADER_BAIRRO"), meio + 64, yl + kLinha, meio - 72, 7.5);
        linhaBloco(QStringLiteral("Trader"), QStringLiteral("City"), QStringLiteral("TRADER_CIDADE"), meio + 4, yl + 2 * kLinha, meio - 8);
        linhaBloco(QStringLiteral("Trader"), QStringLiteral("Country"), QStringLiteral("TRADER_PAIS"), meio + 4, yl + 3 * kLinha, meio - 8);
        rel::rotulo(b, QStringLiteral("lblTraderTel"), QStringLiteral("Tel:"), meio + 4, yl + 4 * kLinha, 52, 7.5, true);
        rel::dado(b, QStringLiteral("txtTRADER_FONE"), q, QStringLiteral("TRADER_FONE"), meio + 64, yl + 4 * kLinha, meio - 72, 7.5);
    }
    rel::rotulo(b, QStringLiteral("lblSalesPerson"), QStringLiteral("Sales Person"), 4, y, 90, 8, true);
    rel::dado(b, QStringLiteral("txtSALES_NOME"), q, QStringLiteral("SALES_NOME"), 100, y, meio - 100, 8);
    rel::rotulo(b, QStringLiteral("lblDestinationCountry"), QStringLiteral("Destination Country :"), meio, y, 120, 8, true);
    rel::dado(b, QStringLiteral("txtDESTIANTION_COUNTRY"), q, QStringLiteral("DESTIANTION_COUNTRY"), meio + 124, y,
              meio - 124, 8);
    y += kLinha + 8;

    rel::titulo(b, QStringLiteral("lblIncludedProducts"), QStringLiteral("INCLUDED PRODUCTS"), y, w);
    y += 18;
    // These captions repeat the positions and the right alignment of the detail columns, so that
    // headings stand over their numbers.
    rel::rotulo(b, QStringLiteral("lblQuantity"), QStringLiteral("QUANTITY(Kg)"), 0, y, 90, 7.5, true).setAlignment(Qt::AlignRight);
    rel::rotulo(b, QStringLiteral("lblId"), QStringLiteral("ID"), 100, y, 50, 7.5, true).setAlignment(Qt::AlignRight);
    rel::rotulo(b, QStringLiteral("lblDescription"), QStringLiteral("DESCRIPTION"), 160, y, 200, 7.5, true);
    rel::rotulo(b, QStringLiteral("lblUnitPrice"), layoutB ? QStringLiteral("US$") : QStringLiteral("UNIT PRICE US$"),
                w - 210, y, 90, 7.5, true)
        .setAlignment(Qt::AlignRight);
    rel::rotulo(b, QStringLiteral("lblTotal"), QStringLiteral("TOTAL US$"), w - 110, y, 110, 7.5, true)
        .setAlignment(Qt::AlignRight);
    y += 14;
    rel::linhaH(b, QStringLiteral("linhaColunas"), 0, y, w);
    // Set last, when y has passed everything; the extra 3 keeps the first item clear of the rule.
    b.setHeight(y + 3);

    // The order's own address text of a party hides its structured lines.
    b.beforePrint = [q, estruturado, &b](Band &, bool &) {
        // Runs before each print of the band and sets visibility in both directions, so nothing
        // carries over from an earlier order printed with the same report.
        for (const Estruturado &e : *estruturado) {
            // A text made only of blanks counts as absent, so the structured lines show instead of
            // an empty block.
            const bool proprio = !q->value(e.texto).toString().trimmed().isEmpty();
            auto *memo = b.find<report::Memo>(QStringLiteral("mm") + e.texto);
            // The memo is not bound to a column, so its text has to be copied from the current row
            // here.
            memo->setText(q->value(e.texto).toString());
            memo->setVisible(proprio);
            for (const QString &c : e.componentes)
                b.component(c)->setVisible(!proprio);
        }
    };
}

// Fills the footer with the totals first and the sale conditions below them. The header data
// repeats on all rows, so it does not matter which row of the group is current when this band
// prints.
void ImpressaoOrdemVenda::montaRodapeGrupo(report::Report &r, Band &b)
{
    report::MemoryDataset *q = &Q_Relatorio;
    const double w = r.bandWidth();
    rel::linhaH(b, QStringLiteral("linhaTotal"), 0, 2, w);
    rel::rotulo(b, QStringLiteral("lblTotalGrupo"), QStringLiteral("Total"), 160, 5, 100, 8, true);
    // Sums the quantities of the group's rows; it has the position and width of the detail column
    // so the total lines up under it.
    auto &somaQuantidade =
        b.add<report::Aggregate>(QStringLiteral("sumQuantidade"), report::Aggregate::Function::Sum,
                                 QStringLiteral("QUANTIDADE_TONELADA"), q);
    somaQuantidade.setGeometry(0, 5, 90, 14);
    somaQuantidade.setFontSize(8);
    somaQuantidade.setBold(true);
    somaQuantidade.setAlignment(Qt::AlignRight);
    somaQuantidade.setDisplayFormat(kQuantidade);
    // Adds the unrounded row totals, so the printed total can differ by a cent from the sum of the
    // rounded amounts above it.
    auto &somaValor = b.add<report::Aggregate>(QStringLiteral("sumValor"), report::Aggregate::Function::Sum,
                                               QStringLiteral("VALOR_TOTAL"), q);
    somaValor.setGeometry(w - 110, 5, 110, 14);
    somaValor.setFontSize(8);
    somaValor.setBold(true);
    somaValor.setAlignment(Qt::AlignRight);
    somaValor.setDisplayFormat(kValor);
    rel::rotulo(b, QStringLiteral("lblTotalAdvanced"), QStringLiteral("Total of Advanced : "), w - 330, 21, 210, 8, true)
        .setAlignment(Qt::AlignRight);
    // Printed as a plain field, not as a sum: abre() stores the full advance on every row, and
    // adding it up would multiply it by the number of items.
    rel::dado(b, QStringLiteral("txtVALOR_ADIANTAMENTO"), q, QStringLiteral("VALOR_ADIANTAMENTO"), w - 110, 21, 110, 8,
              kValor, Qt::AlignRight);

    // The sale conditions, two columns.
    double y = 44;
    const double meio = w / 2;
    // Places a caption and its value and returns the value component, which the insurance line
    // needs for later changes. The width of meio - 136 ends the value 4 units before the next
    // column.
    auto condicao = [&](const QString &legenda, const QString &campo, double x, double yc) {
        rel::rotulo(b, QStringLiteral("lbl") + campo, legenda, x, yc, 130, 7.5, true);
        return &rel::dado(b, QStringLiteral("txt") + campo, q, campo, x + 132, yc, meio - 136, 7.5);
    };
    condicao(QStringLiteral("BRAND"), QStringLiteral("BRAND"), 0, y);
    condicao(QStringLiteral("VALIDITY"), QStringLiteral("VALIDITY"), meio, y);
    y += kLinha;
    condicao(QStringLiteral("PACKING"), QStringLiteral("PACKING"), 0, y);
    condicao(QStringLiteral("TEMPERATURE"), QStringLiteral("TEMPERATURE"), meio, y);
    y += kLinha;
    rel::rotulo(b, QStringLiteral("lblShipmentsDate"), QStringLiteral("SHIPMENTS DATE"), 0, y, 130, 7.5, true);
    // The four parts form one line such as "2024 / Week 12 - 2024 / Week 15". Each starts where
    // the previous separator ends: the first year covers 132 to 158, the slash 158 to 164, the
    // week 164 to 214.
    const QList<QPair<QString, double>> embarque = {{QStringLiteral("SHIP_ANO_INICIO"), 132},
                                                    {QStringLiteral("SHIP_SEMANA_INICIO"), 164},
                                                    {QStringLiteral("SHIP_ANO_FINAL"), 224},
                                                    {QStringLiteral("SHIP_SEMANA_FINAL"), 256}};
    // The column name decides the width: 26 for a year, 50 for a week. SEMANA does not contain
    // "ANO", so the test separates the two.
    for (const auto &[campo, x] : embarque)
        rel::dado(b, QStringLiteral("txt") + campo, q, campo, x, y, campo.contains(QStringLiteral("ANO")) ? 26 : 50, 7.5);
    // The separators are fixed labels and print even when the shipping weeks are empty.
    rel::rotulo(b, QStringLiteral("lblShipBarra1"), QStringLiteral("/"), 158, y, 6, 7.5);
    rel::rotulo(b, QStringLiteral("lblShipHifen"), QStringLiteral("-"), 214, y, 8, 7.5);
    rel::rotulo(b, QStringLiteral("lblShipBarra2"), QStringLiteral("/"), 250, y, 6, 7.5);
    condicao(QStringLiteral("ORIGIN"), QStringLiteral("ORIGIN"), meio, y);
    y += kLinha;
    condicao(QStringLiteral("FREIGHT CONDITIONS"), QStringLiteral("FREIGHT_CONDITIONS"), 0, y);
    condicao(QStringLiteral("DESTINATION"), QStringLiteral("DESTINATION"), meio, y);
    y += kLinha;
    condicao(QStringLiteral("PAYMENT CONDITIONS"), QStringLiteral("PAYMENT_CONDITIONS"), 0, y);
    condicao(QStringLiteral("PORT OF DESTINATION"), QStringLiteral("DESCRICAO_PORTO"), meio, y);
    y += kLinha;
    report::DataText *seguro = condicao(QStringLiteral("INSURANCE"), QStringLiteral("INSURANCE"), 0, y);
    auto *lblSeguro = b.find<report::Label>(QStringLiteral("lblINSURANCE"));
    // Nothing stands to the right of the insurance, so its value is widened from half the band to
    // nearly all of it.
    seguro->setWidth(w - 136);
    auto &lblObs = rel::rotulo(b, QStringLiteral("lblObservation"), QStringLiteral("OBSERVATION"), 0, y + kLinha, 130, 7.5, true);
    auto &obs = rel::memo(b, QStringLiteral("mmObservacaoCondicao"), 132, y + kLinha, w - 136, 2 * kLinha, 7.5);
    // Covers the insurance line and two observation lines plus a margin of 6. The handler below
    // only redistributes these three lines, so the band height need not change.
    b.setHeight(y + 3 * kLinha + 6);

    // An empty insurance gives its place and a third line to the observation.
    b.beforePrint = [q, seguro, lblSeguro, &lblObs, &obs](Band &, bool &) {
        // Both branches set every position and height, because the components keep their values
        // between prints and an earlier order may have moved them.
        obs.setText(q->value(QStringLiteral("OBSERVACAO_CONDICAO")).toString());
        // Unlike the party addresses, this text is not trimmed, so an insurance of blanks counts
        // as filled and keeps its line.
        const bool vazio = q->value(QStringLiteral("INSURANCE")).toString().isEmpty();
        seguro->setVisible(!vazio);
        lblSeguro->setVisible(!vazio);
        if (vazio) {
            // The hidden insurance components keep their geometry and still serve as the reference
            // for the new position. Either way the observation ends three insurance heights below
            // the top of the insurance line.
            lblObs.setTop(lblSeguro->top());
            obs.setTop(seguro->top());
            obs.setHeight(3 * seguro->height());
        } else {
            lblObs.setTop(lblSeguro->top() + lblSeguro->height());
            obs.setTop(seguro->top() + seguro->height());
            obs.setHeight(2 * seguro->height());
        }
    };
}

// Fills the summary band, which comes once after the last item, with the bank details and the
// order's requirements.
void ImpressaoOrdemVenda::montaBancos(report::Report &r, Band &b)
{
    report::MemoryDataset *q = &Q_Relatorio;
    const double w = r.bandWidth();
    double y = 6;
    rel::titulo(b, QStringLiteral("lblBeneficiaryBank"), QStringLiteral("BENEFECIARY'S BANK:"), y, w);
    y += 20;
    // The two banks are memos placed one below the other, 2 units apart; their text arrives only
    // in the handler at the end of this method.
    auto &exterior = rel::memo(b, QStringLiteral("mmBancoExterior"), 4, y, w - 8, kLinha, 7.5);
    auto &brasil = rel::memo(b, QStringLiteral("mmBancoBrasil"), 4, y + kLinha + 2, w - 8, kLinha, 7.5);
    y += 2 * kLinha + 10;
    rel::titulo(b, QStringLiteral("lblExigences"), QStringLiteral("EXIGENCES:"), y, w);
    // Sits on the title's own line and shows the YES or NO that abre() made of the numeric flag.
    rel::dado(b, QStringLiteral("txtEXIGENCIA"), q, QStringLiteral("EXIGENCIA"), 100, y + 1, 60, 8.5).setBold(true);
    y += 20;
    // Each entry gives one line, and the band height follows from y, so a line can be added here
    // without other changes. Its column must also be in kCampos.
    const QList<QPair<QString, QString>> exigencias = {
        {QStringLiteral("Requires Inspections:"), QStringLiteral("REQUER_INSPECAO")},
        {QStringLiteral("Inspector:"), QStringLiteral("INSPETOR")},
        {QStringLiteral("Import Licence:"), QStringLiteral("LICENCA_IMPORTACAO")},
        {QStringLiteral("Others Instructions:"), QStringLiteral("OUTRAS_INSTRUCOES")},
        {QStringLiteral("Obs.:"), QStringLiteral("OBSERVACAO_EXIGENCIA")},
    };
    for (const auto &[legenda, campo] : exigencias) {
        rel::rotulo(b, QStringLiteral("lbl") + campo, legenda, 4, y, 130, 7.5, true);
        rel::dado(b, QStringLiteral("txt") + campo, q, campo, 136, y, w - 140, 7.5);
        y += kLinha;
    }
    b.setHeight(y + 4);
    // Copies both bank texts from the row that is current when the summary prints; any row will
    // do, as they belong to the order. The handler keeps references to the memos, so they must not
    // be removed from the band.
    b.beforePrint = [q, &exterior, &brasil](Band &, bool &) {
        exterior.setText(q->value(QStringLiteral("BANCO_EXTERIOR_OV")).toString());
        brasil.setText(q->value(QStringLiteral("BANCO_BRASIL")).toString());
    };
}

// Draws a signature line for each side of the sale, with the role under it and the party's name
// below that.
void ImpressaoOrdemVenda::montaRodape(report::Report &r, Band &b)
{
    report::MemoryDataset *q = &Q_Relatorio;
    const double w = r.bandWidth();
    const double largura = 240;
    // The names come from the same columns as in the header, so a signature always matches the
    // exporter and buyer printed above.
    const QList<QPair<QString, QString>> assinaturas = {{QStringLiteral("SELLER"), QStringLiteral("EMPRESA_RAZAO")},
                                                        {QStringLiteral("BUYER"), QStringLiteral("IMPORTER_NOME")}};
    for (int i = 0; i < 2; ++i) {
        // Each line is 240 wide and inset 20 from its edge: the left one starts at 20, the right
        // one ends at w - 20.
        const double x = i == 0 ? 20 : w - largura - 20;
        rel::linhaH(b, QStringLiteral("linhaAssinatura%1").arg(i), x, 22, largura);
        rel::rotulo(b, QStringLiteral("lbl") + assinaturas[i].first, assinaturas[i].first, x, 25, largura, 8, true)
            .setAlignment(Qt::AlignHCenter);
        rel::dado(b, QStringLiteral("txtAssinatura") + assinaturas[i].first, q, assinaturas[i].second, x, 39, largura, 7.5,
                  {}, Qt::AlignHCenter);
    }
}

} // namespace kolva::exportorders
