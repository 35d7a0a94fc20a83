// The invoices of an export order: the automatic number (table of cases, a
// branch, two sessions at once, a failed save), the totals formulas, and the
// order editor's tab "Invoices" with the
// invoice editor driven as a person uses them: defaults of a new invoice,
// the agent and importer refusals, the commission question, the "Sem
// Comissão" lock, the totals panel and the OSGT states after a company switch.
#include "EditorFixture.h"

#include "exportorders/containers/AbaContainers.h"
#include "exportorders/finance/AbaContratoCambioInvoice.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "exportorders/invoices/InvoicesOrdem.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoice.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/LevelGrid.h"
#include "tests/support/GridDriver.h"
#include "tests/support/LockHolder.h"
#include "tests/support/RecusaGravacao.h"

#include <QDialog>
#include <QLabel>
#include <QSet>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <future>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// ---- the automatic number -------------------------------------------------------

class NumeroInvoiceTest : public OnEngines<FrameworkDbTest> {
protected:
    // A null counter stands for one that has not been used yet, and an empty suffix is stored as
    // null. This is an UPDATE, so a company without a parameter row is left without one.
    void parametros(int empresa, QVariant ultimo, const QString &sufixo)
    {
        db::Params p;
        p.add(QStringLiteral("ultimo")).setValue(ultimo);
        p.add(QStringLiteral("sufixo")).setValue(sufixo.isEmpty() ? QVariant() : QVariant(sufixo));
        p.add(QStringLiteral("empresa")).setAsInteger(empresa);
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET ULTIMO_NUMERO_INVOICE = :ultimo, "
                                        "SUFIXO_NUMERACAO_INVOICE = :sufixo WHERE CODIGO_EMPRESA = :empresa"),
                         p);
    }
    // The key is fixed, so one such invoice can exist at a time; the test deletes it before each
    // case.
    void invoiceNumerada(const QString &numero)
    {
        db::Params p;
        p.add(QStringLiteral("numero")).setAsString(numero);
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.INVOICE (ID_INVOICE, ID_ORDEM_VENDA, NUMERO_INVOICE) "
                                        "VALUES (7777, 112, :numero)"),
                         p);
    }
    int contador(int empresa)
    {
        return session->scalar(QStringLiteral("SELECT ULTIMO_NUMERO_INVOICE FROM KOLVA_VEN.PARAMETRO_EXPORTACAO "
                                              "WHERE CODIGO_EMPRESA = %1").arg(empresa)).toInt();
    }
};

// The counter goes up by one, the suffix is added after a slash, and this repeats while another
// invoice has that number. In the third case 41 leads to 42/EX, which is taken, then to 43/EX, and
// the counter stays at 43, the last number tried.
TEST_P(NumeroInvoiceTest, NumbersFromTheHeadOfficeCounterSkippingTakenNumbers)
{
    struct Caso {
        QVariant ultimo;
        const char *sufixo;
        const char *existente; // a number another invoice (of another company) already has
        const char *esperado;
        int contadorFinal;
    };
    const Caso casos[] = {
        {41, "", "", "42", 42},
        {41, "EX", "", "42/EX", 42},
        {41, "EX", "42/EX", "43/EX", 43},
        {41, "", "42/EX", "42", 42},       // the suffix is part of the number
        {QVariant(), "EX", "", "1/EX", 1}, // a counter never used starts at 1
    };
    for (const Caso &c : casos) {
        // The invoice of the previous case must go first: its number would still count as taken,
        // and its key would clash with the next insert.
        session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 7777"));
        parametros(1, c.ultimo, QString::fromLatin1(c.sufixo));
        if (*c.existente)
            invoiceNumerada(QString::fromLatin1(c.existente));
        EXPECT_EQ(proximoNumeroInvoice(*session, 1), QString::fromLatin1(c.esperado)) << c.esperado;
        // The counter must end on the number handed out, skipped ones included, or the next call
        // would try the taken numbers again.
        EXPECT_EQ(contador(1), c.contadorFinal) << c.esperado;
    }
}

TEST_P(NumeroInvoiceTest, RefusesAHeadOfficeWithoutExportParameters)
{
    // Company 2 has no row of export parameters, so there is no counter to raise. The person gets
    // one message naming the company, and the exception then stops the save without a second one.
    EXPECT_THROW(proximoNumeroInvoice(*session, 2), rtl::SilentAbort);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(script.messages()[0].text.contains(QStringLiteral("empresa matriz 2")));
}

TEST_P(NumeroInvoiceTest, TwoSessionsNeverGetTheSameNumberAndARollbackGivesNothingAway)
{
    // The counter is known to be 41, so the numbers below are exactly 42 and then 43.
    parametros(1, 41, QStringLiteral("EX"));
    auto outra = enterprise::openSession(location());
    // The first session numbers inside its save and has not finished it yet:
    // the second gets no stale value.
    session->startTransaction();
    EXPECT_EQ(proximoNumeroInvoice(*session, 1), QStringLiteral("42/EX"));
    if (engine() == test::Engine::SQLite) {
        // The embedded engine lets one session write at a time: the second
        // cannot start a save meanwhile.
        EXPECT_THROW(outra->startTransaction(), db::DbError);
        // The refused start must leave no transaction behind, because the same session starts one
        // again a few lines below.
        EXPECT_FALSE(outra->inTransaction());
        session->commit();
        outra->startTransaction();
        EXPECT_EQ(proximoNumeroInvoice(*outra, 1), QStringLiteral("43/EX"));
    } else {
        // On the server the second save starts, and its numbering waits for
        // the first save to end, then takes the number after it.
        outra->startTransaction();
        // The call blocks until the first session ends its transaction, which happens on this
        // thread, so it needs a thread of its own. A deferred launch would run at get(), after the
        // commit, and would prove no waiting.
        auto segunda = std::async(std::launch::async, [&] { return proximoNumeroInvoice(*outra, 1); });
        // Still not finished after 300 ms: the second session is waiting for the counter instead
        // of reading the old 41 and handing out 42 again.
        EXPECT_EQ(segunda.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        session->commit();
        // Once released, it works from the committed 42 and returns 43.
        EXPECT_EQ(segunda.get(), QStringLiteral("43/EX"));
    }
    // A save that fails gives its number back.
    outra->rollback();
    // The rollback also undoes the raised counter, because numbering writes inside the caller's
    // transaction. Number 43 is then given out again, and this time it is committed.
    EXPECT_EQ(contador(1), 42);
    session->startTransaction();
    EXPECT_EQ(proximoNumeroInvoice(*session, 1), QStringLiteral("43/EX"));
    session->commit();
    EXPECT_EQ(contador(1), 43);
}

// ---- formulas ---------------------------------------------------------------------

TEST_P(NumeroInvoiceTest, TotalsPanelFormulas)
{
    // The database does the arithmetic: preparaTotalInvoice sets up the query, four parameters are
    // bound to it and leTotais reads the result.
    db::Query total;
    total.setSession(session);
    preparaTotalInvoice(total);
    // The four inputs are, in order, the advance, the invoice's value, the commission percentage
    // and the amount applied, as the binding below shows.
    struct Caso {
        QVariant a, v, p, b;
        TotaisInvoice esperado;
    };
    // The first case runs 10000 - 2000 = 8000 net, 1.5 % of that = 120 commission, 8000 - 120 =
    // 7880 total and 7880 - 500 = 7380 balance. The commission is taken on the net value, after
    // the advance.
    const Caso casos[] = {
        // V 10000, advance 2000, 1.5 %, applied 500.
        {2000.0, 10000.0, 1.5, 500.0, {2000, 8000, 120, 7880, 7380}},
        {0.0, 12345.67, 0.0, 0.0, {0, 12345.67, 0, 12345.67, 12345.67}},
        // A missing advance makes the net value null: each total reads 0.
        {QVariant(), 10000.0, 1.5, 0.0, {0, 0, 0, 0, 0}},
    };
    for (const Caso &c : casos) {
        total.close();
        for (auto [nome, valor] : {std::pair{"valor_adiantamento", c.a}, std::pair{"valor_invoice", c.v},
                                   std::pair{"percentual_comissao", c.p}, std::pair{"valor_aplicacao", c.b}}) {
            if (valor.isNull())
                total.paramByName(QLatin1String(nome)).setNull(db::FieldType::Float);
            else
                total.paramByName(QLatin1String(nome)).setAsFloat(valor.toDouble());
        }
        total.open();
        const TotaisInvoice t = leTotais(total);
        // The advance is merely handed back, so it is compared exactly; the calculated amounts may
        // differ by up to half a cent.
        EXPECT_DOUBLE_EQ(t.adiantamento, c.esperado.adiantamento);
        EXPECT_NEAR(t.liquido, c.esperado.liquido, 0.005);
        EXPECT_NEAR(t.comissao, c.esperado.comissao, 0.005);
        EXPECT_NEAR(t.total, c.esperado.total, 0.005);
        EXPECT_NEAR(t.saldo, c.esperado.saldo, 0.005);
    }
}

TEST_P(NumeroInvoiceTest, ContainerTotalsOfAnInvoice)
{
    // Invoice 128 of the demo: one container whose sales order has a note of
    // 612450.75; its lines are the order's items.
    const double linhas = session->scalar(QStringLiteral(
        "SELECT SUM(QUANTIDADE * VALOR) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 128")).toDouble();
    const double freteLinhas = session->scalar(QStringLiteral(
        "SELECT SUM(QUANTIDADE * VALOR_FRETE) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 128")).toDouble();
    // With no lines in the demo the comparisons below would hold as 0 = 0.
    ASSERT_GT(linhas, 0);
    // The last argument chooses where the freight comes from: false takes the amount on the
    // container, true adds up quantity times freight of its lines.
    TotaisContainers t = totaisDasContainers(*session, 128, false);
    EXPECT_NEAR(t.valorTotal, linhas, 0.001);
    EXPECT_NEAR(t.valorTotalNf, 612450.75, 0.001);
    EXPECT_NEAR(t.valorFrete, 1850, 0.001); // the container's freight
    t = totaisDasContainers(*session, 128, true);
    EXPECT_NEAR(t.valorFrete, freteLinhas, 0.001); // the lines' freight with the FOB base
    // A second container with a line: both add up.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.CONTAINER (ID_CONTAINER, ID_INVOICE, VALOR_FRETE) VALUES (8001, 128, 100)"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, QUANTIDADE, "
                                    "VALOR, VALOR_FRETE) VALUES (8001, 8001, 2.5, 1000, 10)"));
    // The new container adds 2.5 * 1000 = 2,500 to the value and its own freight of 100 to the
    // 1,850. The line's freight of 10 is not counted, since the flag is false. It has no note, so
    // the total of the notes does not move.
    t = totaisDasContainers(*session, 128, false);
    EXPECT_NEAR(t.valorTotal, linhas + 2500, 0.001);
    EXPECT_NEAR(t.valorFrete, 1950, 0.001);
    EXPECT_NEAR(t.valorTotalNf, 612450.75, 0.001);
}

// ---- the stand-in's status rule --------------------------------------------------

class RegrasBancoInvoiceTest : public OnEngines<FrameworkDbTest> {
protected:
    // Parsing the SQL creates the parameters and the values are then bound by position, so the
    // list has to follow the order in which the names appear in the statement.
    QVariant valor(const QString &sql, const QVariantList &valores = {})
    {
        db::Params p;
        p.parse(sql);
        for (int i = 0; i < valores.size(); ++i)
            p[i].setValue(valores[i]);
        return session->scalar(sql, p);
    }
};

// The statements here are plain SQL with no screen involved, so the status of the invoice must be
// kept by the database itself on insert, update and delete of the history.
TEST_P(RegrasBancoInvoiceTest, TheLatestHistoryEntryGivesTheInvoiceItsStatus)
{
    auto situacao = [&] {
        return session->scalar(QStringLiteral("SELECT ID_SITUACAO_INVOICE FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 104"));
    };
    auto entrada = [&](int id, const char *data, int status) {
        valor(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_HISTORICO (ID_ORDEM_VENDA_HISTORICO, ID_INVOICE, DATA, "
                             "ID_SITUACAO_INVOICE) VALUES (:ID, 104, :D, :S)"),
              {id, QString::fromLatin1(data), status});
    };
    EXPECT_TRUE(situacao().isNull());
    entrada(501, "2026-03-10", 2);
    EXPECT_EQ(situacao().toInt(), 2);
    entrada(502, "2026-03-01", 3); // an older entry typed later changes nothing
    EXPECT_EQ(situacao().toInt(), 2);
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA_HISTORICO SET DATA = '2026-03-20' "
                                    "WHERE ID_ORDEM_VENDA_HISTORICO = 502"));
    // Moving entry 502 from 1 to 20 March puts it after entry 501 of 10 March, so its status takes
    // over. The date decides, not the order of typing or the key.
    EXPECT_EQ(situacao().toInt(), 3);
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_ORDEM_VENDA_HISTORICO = 502"));
    // With 502 gone, 501 is the latest again. When that one goes too, the status returns to null
    // instead of keeping the last value.
    EXPECT_EQ(situacao().toInt(), 2);
    session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_ORDEM_VENDA_HISTORICO = 501"));
    EXPECT_TRUE(situacao().isNull());
}

// ---- the tab and the invoice editor -----------------------------------------------

class TelaInvoicesTest : public OnEngines<EditorOrdemTest> {
protected:
    // These shortcuts go through the order editor's pointers, so they are meant for steps that run
    // while an order is open in it.
    AbaInvoices &aba() { return *editor->abaInvoices; }
    TF_OrdemVendaExportacaoDetalheInvoice &inv() { return *editor->F_OrdemVendaExportacaoDetalheInvoice; }
    // Gives a field of the current invoice in memory, with changes not yet saved; banco reads what
    // is stored.
    db::Field &fatura(const char *nome) { return editor->Q_Invoice->fieldByName(QLatin1String(nome)); }
    QVariant banco(const QString &sql) { return session->scalar(sql); }
    // Opens order `ordem` on the tab "Invoices" and runs `passos`.
    void nasInvoices(int ordem, const std::function<void()> &passos) { naOrdem(ordem, editor->TabInvoices, passos); }
    // Presses `botao` of the tab; `passos` runs in the invoice editor, which
    // is closed afterwards when it is still open.
    void noEditor(QToolButton *botao, const std::function<void()> &passos)
    {
        // The steps run while the click is still in progress, because the editor is modal. The
        // flag makes a button that opened nothing fail the test.
        bool abriu = false;
        script.onModal([&](QDialog &d) {
            abriu = true;
            showActive(d);
            passos();
            // A plain close may bring up the question about saving, so steps that leave changes
            // behind should end with abandona(), which queues the answer.
            if (d.isVisible())
                d.close();
        });
        botao->click();
        EXPECT_TRUE(abriu) << "the invoice editor did not open";
    }
    // "Altera Item" on invoice `id`.
    void alteraInvoice(int id, const std::function<void()> &passos)
    {
        // The button acts on the focused invoice. A failed ASSERT here returns from this helper
        // only, and the calling test goes on.
        ASSERT_TRUE(aba().cxGrid1->focusRecord(0, id)) << id;
        noEditor(aba().b_modifica, passos);
    }
    void incluiInvoice(const std::function<void()> &passos) { noEditor(aba().b_adiciona, passos); }
    // Closes the invoice editor by its window, answering "No" to saving.
    void abandona()
    {
        // The answer is queued first, as close() asks its question before it returns.
        script.answer(ui::Result::No);
        inv().close();
    }
    // The list reads the orders again (after a change made in the database).
    void releLista() { lista->B_Localiza->click(); }
};

TEST_P(TelaInvoicesTest, TabListsTheOrdersInvoicesAndTheEditorOpensWithItsTabs)
{
    nasInvoices(128, [&] {
        test::GridDriver g(*aba().cxGrid1);
        EXPECT_EQ(g.text(g.row(0, 128, QStringLiteral("NUMERO_INVOICE"))), QStringLiteral("INV-128"));
        EXPECT_EQ(g.text(g.row(0, 950, QStringLiteral("NUMERO_INVOICE"))), QStringLiteral("INV-128-2"));
        EXPECT_EQ(g.text(g.row(0, 950, QStringLiteral("DESC_MODO_TRANSPORTE"))), QStringLiteral("Aéreo"));
        // The national value: the container's notes.
        EXPECT_EQ(g.text(g.row(0, 128, QStringLiteral("VALOR_MOEDA_NACIONAL"))), QStringLiteral("612.450,75"));
        // Lines sold by weight (TIPO_UNIDADE = 'P') count the shipped weight and the others the
        // shipped quantity; both fall back to the ordered quantity when nothing has been shipped.
        // Each product is rounded to cents before the sum, and the two parts together cover the
        // invoices of the order, as the footer does.
        const double venda = banco(QStringLiteral(
            "SELECT SUM(ROUND(VALOR * COALESCE(PESO_EXPEDIDO, QUANTIDADE), 2)) FROM KOLVA_VEN.CONTAINER_PRODUTO "
            "WHERE ID_CONTAINER IN (SELECT C.ID_CONTAINER FROM KOLVA_VEN.CONTAINER C JOIN KOLVA_VEN.INVOICE I "
            "ON I.ID_INVOICE = C.ID_INVOICE WHERE I.ID_ORDEM_VENDA = 128) AND TIPO_UNIDADE = 'P'")).toDouble()
                             + banco(QStringLiteral(
            "SELECT COALESCE(SUM(ROUND(VALOR * COALESCE(QUANTIDADE_EXPEDIDO, QUANTIDADE), 2)), 0) FROM "
            "KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER IN (SELECT C.ID_CONTAINER FROM KOLVA_VEN.CONTAINER C "
            "JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE WHERE I.ID_ORDEM_VENDA = 128) "
            "AND TIPO_UNIDADE <> 'P'")).toDouble();
        EXPECT_NEAR(g.footer(QStringLiteral("VALOR_MOEDA_VENDA")), venda, 0.005);
        // The captions follow the focused invoice's mode: a sea invoice's
        // document is the "Número BL", as its editor names it.
        ASSERT_TRUE(aba().cxGrid1->focusRecord(0, 128));
        EXPECT_EQ(fatura("MODO_TRANSPORTE").asString(), QStringLiteral("M"));
        // The column is the same one in both checks. Its caption changes when the focus moves from
        // a sea invoice to one by air.
        EXPECT_EQ(aba().cxGrid1->model()->levelAt(0).columns[3].caption, QStringLiteral("Navio"));
        EXPECT_EQ(aba().cxGrid1->model()->levelAt(0).columns[5].caption, QStringLiteral("Número BL"));
        ASSERT_TRUE(aba().cxGrid1->focusRecord(0, 950));
        EXPECT_EQ(aba().cxGrid1->model()->levelAt(0).columns[3].caption, QStringLiteral("No. Vôo"));
        // The editor's own labels must follow the mode as well: for an air invoice they speak of
        // the airline and the AWB.
        alteraInvoice(950, [&] {
            QStringList abas;
            for (int i = 0; i < inv().PageControl1->count(); ++i)
                abas << inv().PageControl1->tabText(i);
            EXPECT_EQ(abas, (QStringList{QStringLiteral("Geral"), QStringLiteral("Comissão"),
                                         QStringLiteral("Contrato de Câmbio"), QStringLiteral("Envio de Documentos"),
                                         QStringLiteral("Histórico"), QStringLiteral("Pedidos Gerados"),
                                         QStringLiteral("Despesas")}));
            EXPECT_EQ(inv().DBEdit3->text(), QStringLiteral("INV-128-2"));
            EXPECT_EQ(inv().lblCompanhia->text(), QStringLiteral("Companhia Aérea"));
            EXPECT_EQ(inv().lblNumeroBL->text(), QStringLiteral("Número AWB"));
            EXPECT_EQ(inv().edtSituacao->text(), QStringLiteral("Em preparação"));
            EXPECT_EQ(inv().lblOrdem->text(), QStringLiteral("128"));
            EXPECT_EQ(inv().lblValorMoeda->text(), QStringLiteral("Valor (US$)"));
            // Road: the dead-line is hidden and the captions renamed; back to sea shows it.
            inv().cxDBRadioGroup1->button(2)->click();
            // The third button stands for road and stores R; the first one goes back to sea.
            EXPECT_EQ(fatura("MODO_TRANSPORTE").asString(), QStringLiteral("R"));
            EXPECT_EQ(inv().lblOrigem->text(), QStringLiteral("Local Embarque"));
            // isHidden() tells whether the control itself was hidden. isVisible() would also be
            // false just because a parent is not on display.
            EXPECT_TRUE(inv().edtDeadLineCarga->isHidden());
            inv().cxDBRadioGroup1->button(0)->click();
            EXPECT_EQ(inv().lblNavio->text(), QStringLiteral("Navio"));
            EXPECT_FALSE(inv().edtDeadLineCarga->isHidden());
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, NewInvoiceTakesTheLatestInvoicesShippingDataAndTheNextNumber)
{
    nasInvoices(128, [&] {
        incluiInvoice([&] {
            // The row exists in memory as an insert. It reaches the database with "Grava" below.
            EXPECT_EQ(editor->Q_Invoice->state(), db::DataSetState::Insert);
            // The latest invoice of the order (950, by air) gives the shipping data.
            EXPECT_EQ(fatura("MODO_TRANSPORTE").asString(), QStringLiteral("A"));
            EXPECT_EQ(fatura("ID_COMPANHIA_TRANSPORTE").asInteger(), 4);
            EXPECT_EQ(fatura("DESC_PORTO_DESTINO").asString(), QStringLiteral("Aeroporto de Xangai Pudong"));
            EXPECT_EQ(fatura("PERCENTUAL_COMISSAO").asFloat(), 1.5); // the order's commission
            EXPECT_EQ(fatura("CODIGO_EMPRESA_FATURAMENTO").asInteger(), 1);
            EXPECT_EQ(fatura("CODIGO_DESPACHANTE").asInteger(), 500);
            EXPECT_EQ(fatura("CODIGO_AGENTE").asInteger(), 10); // the order's agent
            EXPECT_EQ(inv().edtRazaoAgente->text(), QStringLiteral("Agência Comercial Atlântico"));
            // Automatic numbering: no number until the save, the edit read-only.
            EXPECT_TRUE(fatura("NUMERO_INVOICE").isNull());
            EXPECT_TRUE(inv().DBEdit3->isReadOnly());
            digita(inv().DBEdit1, QStringLiteral("BK-77"), inv().DBEdit2);
            inv().B_Grava->click();
        });
        // The three columns are joined so that one query checks them together; a null in one of
        // them would make the result null. The stored counter was 41 with suffix EX, hence 42/EX,
        // and the mode A is the one copied from invoice 950.
        EXPECT_EQ(banco(QStringLiteral("SELECT NUMERO_INVOICE || ' ' || NUMERO_RESERVA || ' ' || MODO_TRANSPORTE FROM "
                                       "KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = 128 AND ID_INVOICE >= 1000")),
                  QVariant(QStringLiteral("42/EX BK-77 A")));
        // The saved invoice must appear in the grid once, without a leftover row from the insert.
        EXPECT_EQ(editor->Q_Invoice->recordCount(),
                  banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = 128")).toInt());
    });
}

// Order 126 has no invoice yet: the grid's value columns have read no value
// when the first invoice is added, and still show its values formatted.
TEST_P(TelaInvoicesTest, TheFirstInvoiceOfAnOrderShowsItsValuesFormatted)
{
    nasInvoices(126, [&] {
        QVariant id;
        incluiInvoice([&] {
            // The key is already assigned before the save. It is noted here because the row is
            // looked up by it after the editor has closed.
            id = fatura("ID_INVOICE").value();
            digita(inv().DBEdit1, QStringLiteral("BK-126"), inv().DBEdit2);
            inv().B_Grava->click();
        });
        ASSERT_FALSE(id.isNull());
        test::GridDriver g(*aba().cxGrid1);
        EXPECT_EQ(g.text(g.row(0, id, QStringLiteral("VALOR_MOEDA_VENDA"))), QStringLiteral("0,00"));
        EXPECT_EQ(g.text(g.row(0, id, QStringLiteral("VALOR_MOEDA_NACIONAL"))), QStringLiteral("0,00"));
        // The freight is shown with three decimals, while the two value columns have two.
        EXPECT_EQ(g.text(g.row(0, id, QStringLiteral("VALOR_FRETE"))), QStringLiteral("0,000"));
    });
}

TEST_P(TelaInvoicesTest, ABranchNumbersWithItsHeadOfficesCounterAndAFailedSaveKeepsIt)
{
    // An order of the branch (company 2) of head office 1.
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.PARAMETRO_EXPORTACAO (CODIGO_EMPRESA, NUMERACAO_AUTOMATICA_INVOICE, "
                                    "ULTIMO_NUMERO_INVOICE, SUFIXO_NUMERACAO_INVOICE) VALUES (2, 1, 900, 'FL')"));
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET CODIGO_EMPRESA = 2 WHERE ID_ORDEM_VENDA = 128"));
    // The list has to show the branch's orders before order 128 can be opened from it.
    lista->escolheEmpresa(2);
    lista->RdBtnAmbas->click();
    // The database refuses the first save after the number was taken.
    test::recusaGravacao(*session, engine(), QStringLiteral("KOLVA_VEN"), QStringLiteral("INVOICE"),
                         QStringLiteral("TR_RECUSA"), QStringLiteral("AFTER INSERT"), QStringLiteral("gravação recusada"));
    nasInvoices(128, [&] {
        incluiInvoice([&] {
            // This save takes number 42 and then the insert is refused. Both belong to one
            // transaction, so the head office's counter is back at 41.
            inv().B_Grava->click();
            EXPECT_EQ(editor->Q_Invoice->state(), db::DataSetState::Insert); // kept for another try
            EXPECT_EQ(banco(QStringLiteral("SELECT ULTIMO_NUMERO_INVOICE FROM KOLVA_VEN.PARAMETRO_EXPORTACAO "
                                           "WHERE CODIGO_EMPRESA = 1")).toInt(), 41);
            // The refusal is lifted while the editor is still open, so the second click saves the
            // same insert. It must get 42 again: had the failed save kept its number, it would be
            // 43.
            test::retiraRecusa(*session, engine(), QStringLiteral("KOLVA_VEN"), QStringLiteral("INVOICE"),
                               QStringLiteral("TR_RECUSA"));
            inv().B_Grava->click();
        });
    });
    // (New invoices take keys from 1000 on.)
    EXPECT_EQ(banco(QStringLiteral("SELECT NUMERO_INVOICE FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = 128 "
                                   "AND ID_INVOICE >= 1000")),
              QVariant(QStringLiteral("42/EX")));
    // The branch has automatic numbering, a counter at 900 and the suffix FL in its own row, and
    // none of it is used: the number comes from company 1 and the 900 stays.
    EXPECT_EQ(banco(QStringLiteral("SELECT ULTIMO_NUMERO_INVOICE FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = 2"))
                  .toInt(), 900);
}

TEST_P(TelaInvoicesTest, WithoutAnInvoiceThePortsComeFromTheProforma)
{
    // Order 104's only invoice lacks a destination port: the proforma's ports count.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.INVOICE SET PORTO_DESTINO = NULL WHERE ID_INVOICE = 104"));
    // Three conditions make the proforma count: the company uses proformas, the proforma has
    // ports, and the order refers to it.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1"));
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PROFORMA SET PORTO_ORIGEM = 5 WHERE ID_PROFORMA = 1"));
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET ID_PROFORMA = 1 WHERE ID_ORDEM_VENDA = 104"));
    // The orders were changed behind the list's back, so they are read again before one is opened.
    releLista();
    nasInvoices(104, [&] {
        incluiInvoice([&] {
            EXPECT_EQ(fatura("PORTO_ORIGEM").asInteger(), 5);
            EXPECT_EQ(fatura("DESC_PORTO_ORIGEM").asString(), QStringLiteral("Paranaguá"));
            EXPECT_EQ(fatura("PORTO_DESTINO").asInteger(), 1);
            EXPECT_EQ(fatura("DESC_PORTO_DESTINO").asString(), QStringLiteral("Shanghai"));
            EXPECT_TRUE(fatura("ID_COMPANHIA_TRANSPORTE").isNull()); // nothing taken from that invoice
            EXPECT_EQ(fatura("MODO_TRANSPORTE").asString(), QStringLiteral("M"));
            // With proformas a port once filled stays.
            EXPECT_FALSE(inv().DBEdit8->isEnabled());
            EXPECT_FALSE(inv().SpeedButton3->isEnabled());
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, AddingNeedsAnAgentUnlessWithoutCommissionAndAnImporter)
{
    // Without an agent there is nobody to calculate the commission for, so the order cannot take
    // an invoice until one is given or it is marked as without commission.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET CODIGO_AGENTE = NULL WHERE ID_ORDEM_VENDA = 128"));
    releLista();
    nasInvoices(128, [&] {
        // The button is clicked directly, not through noEditor, because the invoice editor must
        // not open here.
        aba().b_adiciona->click();
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].text, QStringLiteral("Para inserir uma Invoice é necessário informar um Agente "
                                                            "na Ordem de Venda para calcular comissão."));
        // The refusal must come before a row is inserted: in browse state there is no half-made
        // invoice left to save or discard.
        EXPECT_EQ(editor->Q_Invoice->state(), db::DataSetState::Browse);
    });
    // "Sem Comissão" needs no agent; without an importer the invoice is refused.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET TIPO_COMISSAO = 'S', CODIGO_CLIENTE = NULL "
                                    "WHERE ID_ORDEM_VENDA = 128"));
    // Type S gets past the check on the agent, which lets the next one, on the importer, be
    // reached.
    releLista();
    nasInvoices(128, [&] {
        // (An order being edited is saved first, and its own rules want the
        // importer: the invoice's check counts for an order not in edit.)
        editor->MainTable->cancel();
        aba().b_adiciona->click();
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].text, QStringLiteral("É necessário informar o importador!"));
        // The person is taken to the page where the order's importer is filled in.
        EXPECT_EQ(editor->PageControl1->currentWidget(), editor->TabDados);
        EXPECT_EQ(editor->Q_Invoice->state(), db::DataSetState::Browse);
    });
}

TEST_P(TelaInvoicesTest, ANewInvoiceStartsWithTheBillingCompanyUnlockedAfterAnInvoicedOne)
{
    // The invoice editor is one and the same form for both openings. The locked invoice is opened
    // first, so a lock left over from it would show on the new invoice.
    nasInvoices(128, [&] {
        alteraInvoice(128, [&] {
            EXPECT_FALSE(inv().DBEdit10->isEnabled()); // its containers' orders are invoiced
            abandona();
        });
        incluiInvoice([&] {
            EXPECT_TRUE(inv().DBEdit10->isEnabled());
            EXPECT_TRUE(inv().SpeedButton4->isEnabled());
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, ChangingTheCommissionOfAnInvoicedInvoiceAsks)
{
    // Three saves of the same invoice: one that leaves the commission alone, one refused and one
    // accepted. The question must appear just when the commission changes.
    nasInvoices(128, [&] {
        // Only the remarks: no question.
        alteraInvoice(128, [&] {
            digita(inv().memoObservacao, QStringLiteral("Conferido"), inv().DBEdit1);
            inv().B_Grava->click();
        });
        EXPECT_TRUE(script.messages().empty());
        EXPECT_EQ(banco(QStringLiteral("SELECT OBSERVACAO FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 128")),
                  QVariant(QStringLiteral("Conferido")));
        // The percentage: "No" discards the change.
        script.answer(ui::Result::No);
        // The second answer closes the notice that follows the "No".
        script.answer(ui::Result::Ok);
        alteraInvoice(128, [&] {
            inv().PageControl1->setCurrentWidget(inv().TabSheet2);
            digita(inv().DBEditPercentInvoice, QStringLiteral("2,5"), inv().DBEdit13);
            inv().B_Grava->click();
        });
        // Exactly two messages in this order: the question, then the notice that the operation was
        // cancelled.
        QStringList t = textos();
        ASSERT_EQ(t.size(), 2);
        EXPECT_EQ(t[0], QStringLiteral("Deseja calcular comissão?"));
        EXPECT_EQ(t[1], QStringLiteral("Operação cancelada pelo Usuário"));
        EXPECT_DOUBLE_EQ(banco(QStringLiteral("SELECT PERCENTUAL_COMISSAO FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 128"))
                             .toDouble(), 1.5);
        // "Yes" saves it.
        script.clear();
        // The messages and answers of the previous attempt were cleared, so this single "Yes" goes
        // to the question about the commission.
        script.answer(ui::Result::Yes);
        alteraInvoice(128, [&] {
            inv().PageControl1->setCurrentWidget(inv().TabSheet2);
            digita(inv().DBEditPercentInvoice, QStringLiteral("2,5"), inv().DBEdit13);
            inv().B_Grava->click();
        });
        EXPECT_DOUBLE_EQ(banco(QStringLiteral("SELECT PERCENTUAL_COMISSAO FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 128"))
                             .toDouble(), 2.5);
    });
}

TEST_P(TelaInvoicesTest, WithoutCommissionLocksThePercentageAndTheBankData)
{
    nasInvoices(128, [&] {
        alteraInvoice(950, [&] {
            inv().PageControl1->setCurrentWidget(inv().TabSheet2);
            EXPECT_EQ(fatura("PERCENTUAL_COMISSAO").asFloat(), 3.0);
            // Choosing "no commission" writes to the row as well as to the screen: 3 % becomes 0
            // and the bank data becomes null, and both edits turn read-only.
            inv().RadioGroupTipoComissao->button(2)->click(); // "Sem Comissão"
            EXPECT_EQ(fatura("PERCENTUAL_COMISSAO").asFloat(), 0.0);
            EXPECT_TRUE(fatura("DADOS_BANCO_COMISSAO").isNull());
            EXPECT_TRUE(inv().DBEditPercentInvoice->isReadOnly());
            EXPECT_TRUE(inv().DBMemoDadosBancInvoirce->isReadOnly());
            inv().RadioGroupTipoComissao->button(1)->click(); // "Remeter": unlocked, not restored
            EXPECT_FALSE(inv().DBEditPercentInvoice->isReadOnly());
            EXPECT_FALSE(inv().DBMemoDadosBancInvoirce->isReadOnly());
            // The old 3 % is gone even though the edit is open again, so the person has to type
            // the percentage anew.
            EXPECT_EQ(fatura("PERCENTUAL_COMISSAO").asFloat(), 0.0);
            EXPECT_EQ(fatura("TIPO_COMISSAO").asString(), QStringLiteral("R"));
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, TotalsPanelUsesTheInvoicesOwnCommission)
{
    nasInvoices(128, [&] {
        alteraInvoice(950, [&] {
            // Invoice 950: 3 % while its order has 1.5 %.
            const double v = fatura("VALOR_MOEDA_VENDA").asFloat();
            // With a value of 0 the commission and the balance would be 0 under any percentage and
            // the checks would tell nothing.
            ASSERT_GT(v, 0);
            EXPECT_EQ(inv().lblValor->text(), rtl::FormatFloat(QStringLiteral(",0.00"), v));
            // The expected commission uses 3 %, the invoice's own. At the order's 1.5 % it would
            // be half of this.
            EXPECT_EQ(inv().lblComissao->text(), rtl::FormatFloat(QStringLiteral(",0.00"), v * 0.03));
            EXPECT_EQ(inv().lblSaldo->text(), rtl::FormatFloat(QStringLiteral(",0.00"), v - v * 0.03));
            // "Sem Comissão" on the invoice: no commission in the panel.
            inv().RadioGroupTipoComissao->button(2)->click();
            // The panel is recalculated on request here, so the label shows the type just chosen.
            inv().AtualizaTotais();
            EXPECT_EQ(inv().lblComissao->text(), QStringLiteral("0,00"));
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, TheMovementEditorsInvoiceBalanceIsTheTotalsPanelsBalance)
{
    // INV-108: lines 600 x 5.50 + 1,100 x 6.50 = 10,450.00; advance 5,000.00;
    // 1.5 % on the 5,450.00 left = 81.75; applications 3,000.00 + 2,000.00.
    // "Saldo a Aplicar" 5,450.00 - 81.75 - 5,000.00 = 368.25, and the movement
    // editor's "Saldo Financeiro Invoice" says the same for a new application
    // and 368.25 + 2,000.00 when application 3 (2,000.00) is changed.
    QStringList saldosNoEditor;
    // Prepares for the next dialog only, so it is called before each click that opens a movement.
    // If the label is not found nothing is added, and the comparison of the list at the end fails.
    auto saldoDoMovimento = [&] {
        script.onModal([&](QDialog &d) {
            showActive(d);
            if (auto *l = d.findChild<QLabel *>(QStringLiteral("lblSaldoFinanceiro")))
                saldosNoEditor << l->text();
            script.answer(ui::Result::No);
            d.close();
        });
    };
    nasInvoices(108, [&] {
        alteraInvoice(108, [&] {
            EXPECT_EQ(inv().lblValor->text(), QStringLiteral("10.450,00"));
            EXPECT_EQ(inv().lblAdiantamento->text(), QStringLiteral("5.000,00"));
            EXPECT_EQ(inv().lblComissao->text(), QStringLiteral("81,75"));
            EXPECT_EQ(inv().lblSaldo->text(), QStringLiteral("368,25"));
            inv().PageControl1->setCurrentWidget(inv().TabSheet5);
            // The tab object is a child of its page, so it is found from there after the page has
            // been made current.
            auto *contrato = inv().TabSheet5->findChild<AbaContratoCambioInvoice *>();
            ASSERT_NE(contrato, nullptr);
            saldoDoMovimento();
            contrato->btnIncluirAplicacoesContrato->click();
            // The change button opens the current application, so application 3 is located first.
            ASSERT_TRUE(contrato->Q_Aplicacao->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 3));
            saldoDoMovimento();
            contrato->btnAlterarAplicacoesContrato->click();
            abandona();
        });
    });
    // The entries are in the order in which the dialogs were opened. For a change, the
    // application's own 2,000.00 is added back, since that amount is free to be applied again
    // while it is being edited.
    EXPECT_EQ(saldosNoEditor, (QStringList{QStringLiteral("368,25"), QStringLiteral("2.368,25")}));
}

TEST_P(TelaInvoicesTest, AMovementDeletedThroughTheMovementListUpdatesTheTotals)
{
    // Application 3 (2,000.00) deleted: "Saldo a Aplicar" 368.25 + 2,000.00.
    nasInvoices(108, [&] {
        alteraInvoice(108, [&] {
            EXPECT_EQ(inv().lblSaldo->text(), QStringLiteral("368,25"));
            inv().PageControl1->setCurrentWidget(inv().TabSheet5);
            auto *contrato = inv().TabSheet5->findChild<AbaContratoCambioInvoice *>();
            ASSERT_NE(contrato, nullptr);
            ASSERT_TRUE(contrato->Q_Aplicacao->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 3));
            // Confirms the deletion; the question comes up during the click below.
            script.answer(ui::Result::Yes);
            contrato->btnExcluirAplicacoesContrato->click();
            // The query selects a constant, so a null result means that the row no longer exists.
            EXPECT_TRUE(banco(QStringLiteral("SELECT 1 FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                                             "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = 3")).isNull());
            // The panel is updated while the invoice editor stays open: 368.25 + 2,000.00 =
            // 2,368.25.
            EXPECT_EQ(inv().lblSaldo->text(), QStringLiteral("2.368,25"));
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, TheEditorStaysOnItsTabWhenADialogItOpenedCloses)
{
    // A movement opened from "Contrato de Câmbio" and closed: back in the
    // invoice editor the person is still on that tab, and the next movement
    // opens at once.
    int abertos = 0;
    // Arms the handler for one dialog, which is counted and closed at once without saving.
    auto abreEFecha = [&] {
        script.onModal([&](QDialog &d) {
            showActive(d);
            ++abertos;
            script.answer(ui::Result::No);
            d.close();
        });
    };
    nasInvoices(108, [&] {
        alteraInvoice(108, [&] {
            inv().PageControl1->setCurrentWidget(inv().TabSheet5);
            auto *contrato = inv().TabSheet5->findChild<AbaContratoCambioInvoice *>();
            ASSERT_NE(contrato, nullptr);
            abreEFecha();
            contrato->btnAlteraAdiantamentoContrato->click();
            // The editor becomes the active window again once the movement has closed; that return
            // must not move it to another page.
            showActive(inv());
            EXPECT_EQ(inv().PageControl1->currentWidget(), inv().TabSheet5);
            ASSERT_TRUE(contrato->Q_Aplicacao->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 3));
            abreEFecha();
            contrato->btnAlterarAplicacoesContrato->click();
            showActive(inv());
            EXPECT_EQ(inv().PageControl1->currentWidget(), inv().TabSheet5);
            // Two clicks gave two dialogs, so the second movement did not need an extra click to
            // open.
            EXPECT_EQ(abertos, 2);
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, DefaultAgentOfTheCompanyOrTheMessage)
{
    // Neither the invoice nor its order has an agent now, which leaves the company's default agent
    // as the source.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.INVOICE SET CODIGO_AGENTE = NULL WHERE ID_INVOICE = 950"));
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET CODIGO_AGENTE = NULL, TIPO_COMISSAO = 'S' "
                                    "WHERE ID_ORDEM_VENDA = 128"));
    releLista();
    nasInvoices(128, [&] {
        alteraInvoice(950, [&] {
            // The default is filled in when the editor opens, together with the agent's name.
            EXPECT_EQ(fatura("CODIGO_AGENTE").asInteger(), 10); // company 1's default agent
            EXPECT_EQ(fatura("RAZAO_SOCIAL").asString(), QStringLiteral("Agência Comercial Atlântico"));
            abandona();
        });
        // The default is removed while the order is still open. The second opening must read the
        // parameter again instead of using the agent found before.
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET CODIGO_AGENTE_PADRAO = NULL"));
        alteraInvoice(950, [&] {
            EXPECT_TRUE(fatura("CODIGO_AGENTE").isNull());
            EXPECT_TRUE(inv().DBEdit13->text().isEmpty());
            abandona();
        });
        // Without a default the agent stays empty and the person is told that the parameter is not
        // set; the editor opens all the same.
        EXPECT_TRUE(textos().contains(QStringLiteral("Agente Padrão não parametrizado no Parametros de Exportação!")));
    });
}

TEST_P(TelaInvoicesTest, AnInactiveAgentIsRefusedOnSave)
{
    // The invoice's own agent (not the order's) has an inactive entity.
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, ID_ENTIDADE) "
                                    "VALUES (11, 'Representações Antigas', 3)"));
    // The agent is changed on the invoice alone. The order's own agent is still a valid one, so
    // the refusal must come from checking the invoice's.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.INVOICE SET CODIGO_AGENTE = 11 WHERE ID_INVOICE = 950"));
    nasInvoices(128, [&] {
        alteraInvoice(950, [&] {
            digita(inv().DBEdit1, QStringLiteral("NOVA"), inv().DBEdit2);
            inv().B_Grava->click();
            // The save is refused but the edit goes on, so the typed data stays in the editor
            // until it is abandoned.
            EXPECT_EQ(editor->Q_Invoice->state(), db::DataSetState::Edit);
            abandona();
        });
        EXPECT_TRUE(textos().contains(QStringLiteral(
            "Atenção! Esse Comag encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")));
    });
    // The booking number typed before the refusal was not stored; the former one is still there.
    EXPECT_EQ(banco(QStringLiteral("SELECT NUMERO_RESERVA FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 950")),
              QVariant(QStringLiteral("AWB-5521")));
}

TEST_P(TelaInvoicesTest, OsgtStatesAreComputedAtEachOpeningAfterACompanySwitch)
{
    // Company 3 integrates with OSGT without invoice editing; company 1 does not integrate.
    lista->escolheEmpresa(3);
    lista->RdBtnAmbas->click();
    nasInvoices(112, [&] {
        EXPECT_FALSE(aba().b_adiciona->isEnabled());
        EXPECT_FALSE(aba().b_exclui->isEnabled());
        // Without permission to edit, the invoice can still be opened for reading; its save
        // buttons and its first page are disabled.
        alteraInvoice(112, [&] {
            EXPECT_EQ(inv().Parametro_OSGT, 1.0);
            EXPECT_FALSE(inv().B_Grava->isEnabled());
            EXPECT_FALSE(inv().B_Novo->isEnabled());
            EXPECT_FALSE(inv().TabSheet1->isEnabled());
            EXPECT_FALSE(inv().b_adiciona->isEnabled());
            abandona();
        });
    });
    // Company 3 comes first on purpose of the check: the buttons it disabled must be enabled again
    // for company 1, so their state cannot be worked out just once.
    lista->escolheEmpresa(1);
    lista->RdBtnAmbas->click();
    nasInvoices(128, [&] {
        EXPECT_TRUE(aba().b_adiciona->isEnabled());
        alteraInvoice(128, [&] {
            EXPECT_EQ(inv().Parametro_OSGT, 0.0);
            EXPECT_TRUE(inv().B_Grava->isEnabled());
            EXPECT_TRUE(inv().TabSheet1->isEnabled());
            EXPECT_TRUE(inv().TabSheet2->isEnabled());
            // The button that adds courier shipments follows the same rule as the rest of the
            // editor.
            EXPECT_TRUE(inv().b_adiciona->isEnabled());
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, DeletingAnInvoiceAsksAndWritesAtOnce)
{
    nasInvoices(128, [&] {
        ASSERT_TRUE(aba().cxGrid1->focusRecord(0, 950));
        // Answering "No" must leave the invoice stored.
        script.answer(ui::Result::No);
        aba().b_exclui->click();
        EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 950")).toInt(), 1);
        // The row is focused again because the button deletes the focused invoice, whichever that
        // is after the first attempt.
        ASSERT_TRUE(aba().cxGrid1->focusRecord(0, 950));
        script.answer(ui::Result::Yes);
        aba().b_exclui->click();
        EXPECT_EQ(textos().last(), QStringLiteral("Deseja excluir registro?"));
        EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 950")).toInt(), 0);
        // The grid must lose the row too, without the order being opened again.
        EXPECT_EQ(editor->Q_Invoice->recordCount(),
                  banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = 128")).toInt());
    });
}

TEST_P(TelaInvoicesTest, CourierShipmentsAreWrittenAtOnce)
{
    nasInvoices(128, [&] {
        alteraInvoice(128, [&] {
            inv().PageControl1->setCurrentWidget(inv().TS_EnvioDocumentos);
            EXPECT_EQ(inv().Q_InvoiceEnvioBanco->recordCount(), 1);
            // The button starts a new shipment in the query, which is then filled in and posted
            // directly.
            inv().b_adiciona->click();
            inv().Q_InvoiceEnvioBanco->fieldByName(QStringLiteral("NUMERO_COURRIER")).setAsString(QStringLiteral("FEDEX 1"));
            inv().Q_InvoiceEnvioBanco->post();
            // The count is taken while the invoice editor is still open, so the shipment does not
            // wait for the invoice to be saved.
            EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE_ENVIO_BANCO WHERE ID_INVOICE = 128 "
                                           "AND NUMERO_COURRIER = 'FEDEX 1'")).toInt(), 1);
            inv().PageControl1->setCurrentWidget(inv().tbPedidosGerados);
            EXPECT_GT(inv().Q_PedidosGerados->recordCount(), 0); // the invoiced container's sales order
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, GeneratedOrdersAreGroupedByContainerLoadAndOrder)
{
    nasInvoices(128, [&] {
        alteraInvoice(128, [&] {
            inv().PageControl1->setCurrentWidget(inv().tbPedidosGerados);
            ui::LevelGrid &grade = *inv().grdPedidosGerados;
            ui::LevelGridModel &m = *grade.model();
            db::Query &q = *inv().Q_PedidosGerados;
            // Without records the loop would check nothing.
            ASSERT_GT(q.recordCount(), 0);
            // Every line sits under its order, inside its load, inside its container.
            QSet<QString> containers;
            for (int r = 0; r < q.recordCount(); ++r) {
                // Reads a field of row r by its number, so the loop does not need to move the
                // query's current record.
                auto valor = [&](const char *campo) {
                    return q.valueAt(r, q.fieldByName(QLatin1String(campo)).index()).toString();
                };
                containers << valor("NUMERO_CONTAINER");
                const QModelIndex linha = m.indexOfRecord(0, r);
                ASSERT_TRUE(linha.isValid());
                QStringList grupos;
                // Climbs from the line to the outermost group. Prepending turns the climb around,
                // so the list reads container, load, order.
                for (QModelIndex p = linha.parent(); p.isValid(); p = p.parent())
                    grupos.prepend(p.data().toString());
                EXPECT_EQ(grupos, (QStringList{QStringLiteral("N° Container: ") + valor("NUMERO_CONTAINER"),
                                               QStringLiteral("Romaneio: ") + valor("SEQUENCIAL_ROMANEIO"),
                                               QStringLiteral("N° Pedido: ") + valor("SEQUENCIAL_PEDIDO")}));
                // The cell is addressed through viewColumnOf because the grouping fields take no
                // column, so a field's place in the query is not its column. The row number counts
                // within the line's own group.
                EXPECT_EQ(m.index(linha.row(), m.viewColumnOf(0, QStringLiteral("QUANTIDADE")), linha.parent()).data(),
                          rtl::FormatFloat(QStringLiteral(",0.000;- ,0.000"), q.valueAt(r, q.fieldByName("QUANTIDADE").index()).toDouble()));
            }
            // As many top rows as there are distinct containers: a container whose lines were
            // split over two groups would make the count higher.
            EXPECT_EQ(m.rowCount(), containers.size());
            // The grouping fields are not columns; shipped quantity and weight under "Expedido".
            QStringList titulos;
            for (int c = 0; c < m.columnCount(); ++c)
                titulos << m.headerData(c, Qt::Horizontal).toString();
            // "Qtd" appears twice, once for the ordered and once for the shipped quantity. The
            // band above is what tells them apart, and so it is checked below.
            EXPECT_EQ(titulos, (QStringList{"NF", "Data Emissão Ped", "Empresa", "Produto", "Descrição Produto", "Und", "Qtd",
                                            "Qtd", "Peso", "Cliente", "Razão Social Cliente", "Agente",
                                            "Razão Social Agente"}));
            EXPECT_EQ(grade.bandOf(QStringLiteral("QUANTIDADE_EXPEDIDO")), QStringLiteral("Expedido"));
            EXPECT_EQ(grade.bandOf(QStringLiteral("QUANTIDADE_PESO")), QStringLiteral("Expedido"));
            EXPECT_EQ(grade.bandOf(QStringLiteral("QUANTIDADE")), QString());
            // Right on a container opens its loads and orders down to the lines.
            test::GridDriver g(grade);
            const QModelIndex primeiro = m.index(0, 0);
            g.expand(primeiro);
            // From the inside out: the first load of the first container, then the first order of
            // that load.
            const QModelIndex pedido = m.index(0, 0, m.index(0, 0, primeiro));
            EXPECT_TRUE(g.isExpanded(pedido));
            // Below the order come the records themselves, with no further group in between.
            EXPECT_EQ(m.nodeOf(m.index(0, 0, pedido))->kind, ui::LevelGridModel::Node::Record);
            EXPECT_EQ(grade.focusedLevel(), -1);
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, RecalculatedTotalsShowInTheGridAndGoIntoTheEdit)
{
    nasInvoices(128, [&] {
        // A line added to the air lot's container (as the container screens do).
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.CONTAINER_PRODUTO (ID_CONTAINER_PRODUTO, ID_CONTAINER, "
                                        "QUANTIDADE, VALOR, VALOR_FRETE) VALUES (8001, 950, 10, 100, 1)"));
        // Summed after the insert, so the expected value includes the new line's 10 * 100 =
        // 1,000.00.
        const double venda = banco(QStringLiteral("SELECT SUM(QUANTIDADE * VALOR) FROM KOLVA_VEN.CONTAINER_PRODUTO "
                                                  "WHERE ID_CONTAINER = 950")).toDouble();
        ASSERT_TRUE(aba().cxGrid1->focusRecord(0, 950));
        // The line was written directly to the database, so the grid does not know of it until the
        // totals of the focused invoice are calculated again.
        aba().RecalculaTotalInvoice();
        test::GridDriver g(*aba().cxGrid1);
        const auto texto = [](double v) { return rtl::FormatFloat(QStringLiteral(",0.00"), v); };
        EXPECT_EQ(g.text(g.row(0, 950, QStringLiteral("VALOR_MOEDA_VENDA"))), texto(venda));
        // No note for the air lot: the sale value times the invoice's rate.
        EXPECT_EQ(g.text(g.row(0, 950, QStringLiteral("VALOR_MOEDA_NACIONAL"))), texto(venda * 5.02));
        EXPECT_EQ(g.text(g.row(0, 950, QStringLiteral("VALOR_FRETE"))), QStringLiteral("950,000"));
        // The editor opens on the grid's values, not the ones first read.
        alteraInvoice(950, [&] {
            // The recalculated value must be in the row being edited, not just in the grid's
            // display: the panel works from it, and an old value there would give old totals.
            EXPECT_NEAR(fatura("VALOR_MOEDA_VENDA").asFloat(), venda, 0.005);
            EXPECT_EQ(inv().lblValor->text(), texto(venda));
            abandona();
        });
    });
}

TEST_P(TelaInvoicesTest, SairSavesTheInvoiceWithoutAskingWithoutTheIntegration)
{
    nasInvoices(128, [&] {
        alteraInvoice(950, [&] {
            digita(inv().DBEdit1, QStringLiteral("AWB-9"), inv().DBEdit2);
            // Here leaving is saving: the button stores the change and closes the editor, so no
            // answer is queued and no message may appear.
            inv().B_Sair->click();
        });
        EXPECT_TRUE(textos().isEmpty()) << textos().join(QStringLiteral(" | ")).toStdString();
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT NUMERO_RESERVA FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 950")),
              QVariant(QStringLiteral("AWB-9")));
}

} // namespace

TEST_P(TelaInvoicesTest, TheTabFitsTheEditorsOwnWidth)
{
    nasInvoices(128, [&] {
        auto *rolagem = editor->findChild<QScrollArea *>(QStringLiteral("ClientScroll"));
        ASSERT_NE(rolagem, nullptr);
        // The client width the editor's own size (1000 px) leaves around the pages.
        const int disponivel = 1000 - (editor->width() - rolagem->viewport()->width());
        // Looks for the page that needs the most width, as that one sets the minimum width of the
        // whole page control.
        int maisLarga = 0;
        for (int i = 0; i < editor->PageControl1->count(); ++i)
            maisLarga = std::max(maisLarga, editor->PageControl1->widget(i)->minimumSizeHint().width());
        // What the scrolled contents need beyond the widest page is the space around the pages. It
        // is added to the width of the tab "Invoices" to compare like with like.
        const int margens = rolagem->widget()->minimumSizeHint().width() - maisLarga;
        // The release, move and copy buttons of the containers sit on a row of
        // their own: beside the tab's buttons they made the page 979 px wide.
        EXPECT_LE(editor->TabInvoices->minimumSizeHint().width() + margens, disponivel);
        // Being visible and lower than the tab's own button shows that the container buttons did
        // get a row of their own.
        EXPECT_TRUE(editor->abaContainers->b_MoverContainer->isVisible());
        EXPECT_GT(editor->abaContainers->b_MoverContainer->y(), aba().b_adiciona->y());
    });
}

TEST_P(TelaInvoicesTest, ANewInvoiceWhoseSaveCouldNotCommitIsStillNewForTheNextTryOrToBeLeft)
{
    if (engine() == test::Engine::PostgreSQL)
        GTEST_SKIP() << "on the server a workstation reading never holds up another's commit";
    // Another workstation keeps reading the invoices longer than the save
    // waits to commit: the new invoice was written inside the save, then
    // undone with it. The editor held it as stored: "Não" on leaving was not
    // asked, and the next "Grava" closed the editor having written nothing.
    const QString contagem = QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = 128");
    // Both the stored invoices and the rows of the grid are counted beforehand, because a failed
    // save could leave a trace in either one.
    const int antes = banco(contagem).toInt();
    const QStringList recusa{db::DataInUseError::text()};
    nasInvoices(128, [&] {
        const int naGrade = editor->Q_Invoice->recordCount();
        // Refused, then left answering "Não": nothing written, nothing left in the grid.
        incluiInvoice([&] {
            digita(inv().DBEdit1, QStringLiteral("BK-8"), inv().DBEdit2);
            kolva::db::test::LockHolder outraEstacao;
            // The other workstation holds the database file of the sales schema, and must be
            // reading before "Grava" is pressed, or the save would go through.
            ASSERT_TRUE(outraEstacao.startReading(dir.filePath(QStringLiteral("kolva_ven.db")), 60000));
            inv().B_Grava->click();
            // Stopped after the refusal, so that the steps that follow meet a free database.
            outraEstacao.kill();
            EXPECT_EQ(textos(), recusa);
            ASSERT_TRUE(inv().isVisible());
            // The point of the test: after the undone save the row must still count as an insert.
            // Taken as stored, it would later be saved as a change to a row that does not exist.
            EXPECT_EQ(editor->Q_Invoice->state(), db::DataSetState::Insert);
            abandona();
            // The question appears, so the editor still knows that there is something unsaved.
            EXPECT_EQ(textos(), recusa + QStringList{QStringLiteral("Dados alterados. Deseja gravar o registro?")});
            EXPECT_FALSE(inv().isVisible());
        });
        EXPECT_EQ(banco(contagem).toInt(), antes);
        // The abandoned insert must not stay behind as a row in the grid.
        EXPECT_EQ(editor->Q_Invoice->recordCount(), naGrade);
        // Refused, then tried again once the other workstation is done: written.
        script.clear();
        incluiInvoice([&] {
            digita(inv().DBEdit1, QStringLiteral("BK-9"), inv().DBEdit2);
            kolva::db::test::LockHolder outraEstacao;
            ASSERT_TRUE(outraEstacao.startReading(dir.filePath(QStringLiteral("kolva_ven.db")), 60000));
            inv().B_Grava->click();
            outraEstacao.kill();
            EXPECT_EQ(textos(), recusa);
            ASSERT_TRUE(inv().isVisible());
            // The same editor and the same insert, now with the database free. No new message
            // comes up, and the editor closes because the invoice was really written.
            inv().B_Grava->click();
            EXPECT_EQ(textos(), recusa);
            EXPECT_FALSE(inv().isVisible());
        });
        EXPECT_EQ(editor->Q_Invoice->recordCount(), naGrade + 1);
    });
    // One more in all: the first invoice, BK-8, was abandoned and the second, BK-9, was written
    // once in spite of the two attempts.
    EXPECT_EQ(banco(contagem).toInt(), antes + 1);
    EXPECT_EQ(banco(QStringLiteral("SELECT NUMERO_RESERVA FROM KOLVA_VEN.INVOICE WHERE ID_ORDEM_VENDA = 128 "
                                   "AND ID_INVOICE >= 1000")),
              QVariant(QStringLiteral("BK-9")));
}

// Each of the three fixtures needs an instantiation of its own; a fixture left out would have its
// tests compiled but not run.
KOLVA_SCREENS_ON_BOTH_ENGINES(NumeroInvoiceTest);

KOLVA_SCREENS_ON_BOTH_ENGINES(RegrasBancoInvoiceTest);

KOLVA_SCREENS_ON_BOTH_ENGINES(TelaInvoicesTest);
