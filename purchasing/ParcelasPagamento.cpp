/*
 * Splits an order's total into instalments, stores them, and checks whether a supplier's payment
 * data is complete. geraParcelasPagamento reads the condition's lines, hands them to
 * divideParcelas, which touches no database, and inserts the result in the same transaction that
 * deleted the old rows. The lines and the computed instalments are matched by index, so their
 * order must not change in between.
 */
#include "purchasing/ParcelasPagamento.h"

#include "platform/db/Database.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/Currency.h"
#include "purchasing/Arredondamento.h"

namespace kolva::purchasing {

// No lines give an empty result. The order of the lines matters, because the last one absorbs the
// rounding and its own percentage is not used for the amount.
std::vector<ParcelaGerada> divideParcelas(const std::vector<LinhaCondicao> &linhas, double valorTotal,
                                          const QDate &emissao, const QDate &previsaoEntrega, const QDate &hoje)
{
    std::vector<ParcelaGerada> out;
    const rtl::Currency total = rtl::Currency::fromDouble(valorTotal);
    // Sum of the amounts already given out, kept as Currency so that the final subtraction adds no
    // binary floating-point error.
    rtl::Currency dado;
    for (size_t i = 0; i < linhas.size(); ++i) {
        const LinhaCondicao &l = linhas[i];
        ParcelaGerada p;
        const QDate base = l.adiantamento ? emissao : (previsaoEntrega.isValid() ? previsaoEntrega : hoje);
        p.vencimentoBase = base.addDays(l.dias);
        // A total of 100 in three lines of 33.33% gives 33.33, 33.33 and 33.34, so the instalments
        // add up to the total.
        rtl::Currency valor = i + 1 == linhas.size()
                                  ? total - dado
                                  : rtl::Currency::fromDouble(arredondaCentavos(valorTotal * l.percentual / 100));
        dado += valor;
        p.valor = valor.toDouble();
        out.push_back(p);
    }
    return out;
}

namespace {

// Binds by position, so the values must follow the order of the placeholders in the statement and
// must not outnumber them.
db::Params parametros(const QString &sql, const QVariantList &valores)
{
    db::Params p;
    p.parse(sql);
    for (int i = 0; i < valores.size(); ++i)
        p[i].setValue(valores[i]);
    return p;
}

} // namespace

void geraParcelasPagamento(db::Connection &conexao, const OrdemParcelada &ordem)
{
    db::Session &session = *conexao.session();
    // The delete, the reads and the inserts share one atomic block, so an exception at any step
    // also undoes the delete.
    session.atomically([&] {
        const QString apaga = QStringLiteral("DELETE FROM KOLVA_MAT.PAGAMENTO_ORDEM "
                                             "WHERE ANO_ORDEM_COMPRA = :ANO AND NUMERO_ORDEM_COMPRA = :NUMERO");
        // Old rows go first; if the condition turns out to have no lines, the order is left
        // without instalments.
        session.execute(apaga, parametros(apaga, {ordem.ano, ordem.numero}));
        const QString emissaoSql = QStringLiteral("SELECT DATA_EMISSAO FROM KOLVA_MAT.ORDEM_COMPRA "
                                                  "WHERE ANO_ORDEM_COMPRA = :ANO AND NUMERO_ORDEM_COMPRA = :NUMERO");
        // The issue date comes from the stored order, not from the caller, and serves only the
        // advance lines.
        const QDate emissao = session.scalar(emissaoSql, parametros(emissaoSql, {ordem.ano, ordem.numero})).toDate();

        db::Query linhasQ;
        linhasQ.setConnection(conexao);
        // Shortest term first, so the last instalment (the remainder) is the last one due.
        linhasQ.sql().setLines({QStringLiteral("SELECT I.CODIGO_FORMA_PAGAMENTO, I.DATA, I.PERCENTUAL_PAGAMENTO,"),
                                QStringLiteral("       COALESCE(I.GERAR_ADIANTAMENTO, 0) AS GERAR_ADIANTAMENTO,"),
                                QStringLiteral("       COALESCE(F.DIAS, 0) AS DIAS"),
                                QStringLiteral("FROM KOLVA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM I"),
                                QStringLiteral("JOIN KOLVA_MAT.FORMA_PAGAMENTO F ON F.CODIGO_FORMA_PAGAMENTO = I.CODIGO_FORMA_PAGAMENTO"),
                                QStringLiteral("WHERE I.ID_CONDICAO_PAGAMENTO_COMPRA = :ID"),
                                QStringLiteral("ORDER BY COALESCE(F.DIAS, 0), I.CODIGO_FORMA_PAGAMENTO")});
        linhasQ.paramByName(QStringLiteral("ID")).setValue(ordem.idCondicao);
        linhasQ.open();
        std::vector<LinhaCondicao> linhas;
        for (linhasQ.first(); !linhasQ.eof(); linhasQ.next()) {
            LinhaCondicao l;
            l.codigoFormaPagamento = linhasQ.fieldByName(QStringLiteral("CODIGO_FORMA_PAGAMENTO")).value();
            l.data = linhasQ.fieldByName(QStringLiteral("DATA")).value();
            l.percentual = linhasQ.fieldByName(QStringLiteral("PERCENTUAL_PAGAMENTO")).asFloat();
            l.adiantamento = linhasQ.fieldByName(QStringLiteral("GERAR_ADIANTAMENTO")).asInteger() != 0;
            l.dias = linhasQ.fieldByName(QStringLiteral("DIAS")).asInteger();
            linhas.push_back(l);
        }
        linhasQ.close();

        // Today's date is the server's, so the fallback does not depend on the workstation clock.
        const std::vector<ParcelaGerada> parcelas =
            divideParcelas(linhas, ordem.valorTotal, emissao, ordem.previsaoEntrega, session.serverNow().date());
        const QString insere = QStringLiteral(
            "INSERT INTO KOLVA_MAT.PAGAMENTO_ORDEM (ID_PAGAMENTO_ORDEM, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
            "CODIGO_FORMA_PAGAMENTO, DATA, PERCENTUAL_PAGAMENTO, DATA_VENCIMENTO, VALOR_PARCELA, GERAR_ADIANTAMENTO) "
            "VALUES (:ID, :ANO, :NUMERO, :FORMA, :DATA, :PERCENTUAL, :VENCIMENTO, :VALOR, :ADIANTAMENTO)");
        for (size_t i = 0; i < linhas.size(); ++i) {
            // The extension changes only the due date stored; amounts were already fixed by
            // divideParcelas.
            const QVariant vencimento = session.call(QStringLiteral("KOLVA_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO"),
                                                     {ordem.empresa, parcelas[i].vencimentoBase});
            // The percentage stored is the condition's, also on the last row, whose amount is the
            // remainder.
            session.execute(insere, parametros(insere, {qlonglong(session.nextValue(QStringLiteral("KOLVA_MAT.SQ_PAGAMENTO_ORDEM"))),
                                                        ordem.ano, ordem.numero, linhas[i].codigoFormaPagamento,
                                                        linhas[i].data, linhas[i].percentual, vencimento,
                                                        parcelas[i].valor, linhas[i].adiantamento ? 1 : 0}));
        }
    });
}

// Values are trimmed before each test, so padded codes still match and a field of blanks counts as
// empty. The order of the tests matters: "B" ends the check before any account field is looked at.
bool DadosPagamentoIncompletos(const DadosPagamento &d)
{
    if (d.formaLancamento.trimmed() == QLatin1String("B"))
        return false;
    // A PIX row with key kind "05" falls through to the bank fields below.
    if (d.tipoConta.trimmed() == QLatin1String("3") && d.tipoChave.trimmed() != QLatin1String("05"))
        return d.chavePix.trimmed().isEmpty();
    for (const QString *s : {&d.codigoBanco, &d.agencia, &d.conta, &d.digitoConta})
        if (s->trimmed().isEmpty())
            return true;
    return false;
}

} // namespace kolva::purchasing
