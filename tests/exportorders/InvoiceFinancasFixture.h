/*
 * Sets up an invoice query and its order query, and links them through the two context structs
 * that a finance tab receives. A test first calls abreInvoice(), which loads the invoice and then
 * finds its order from it, and then builds a tab on `pagina`. The callbacks in the context only
 * count calls or return a preset balance, so a test can see what a tab asked for without an
 * invoice editor.
 */
#pragma once
// An invoice of the demo database with its order, as the invoice editor
// hands them to its finance tabs (ContextoInvoice), the global search dialog
// and a page to build a tab on.
#include "FrameworkFixture.h"

#include "exportorders/finance/ContextoInvoice.h"
#include "exportorders/list/OrdemVendaSql.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/Query.h"
#include "platform/ui/DbControls.h"
#include "tests/support/Keyboard.h"

#include <QDate>
#include <QTest>
#include <QToolButton>
#include <memory>

class InvoiceFinancasTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        kolva::framework::F_PesquisaGlobal5 = new kolva::framework::TF_PesquisaGlobal5();
        kolva::exportorders::preparaConsultaOrdens(ordem);
        ordem.setDatabaseName(QStringLiteral("Data_Base"));
        invoice.setDatabaseName(QStringLiteral("Data_Base"));
        // The LEFT JOIN keeps an invoice whose situation has no matching row; an inner join would
        // make it look missing.
        invoice.sql() << QStringLiteral("SELECT I.*, S.DESCRICAO AS DESCRICAO_SITUACAO FROM KOLVA_VEN.INVOICE I")
                      << QStringLiteral("LEFT JOIN KOLVA_VEN.SITUACAO_INVOICE S ON S.ID_SITUACAO_INVOICE = I.ID_SITUACAO_INVOICE")
                      << QStringLiteral("WHERE I.ID_INVOICE = :ID_INVOICE");
        invoice.setUpdateTableName(QStringLiteral("KOLVA_VEN.INVOICE")); // as the invoice editor's row
        invoice.setCachedUpdates(true);
        // The contexts hold plain pointers to members of this fixture, so they must not be used
        // after it is gone.
        contextoOrdem.MainTable = &ordem;
        contexto.invoice = &invoice;
        contexto.ordem = &contextoOrdem;
        contexto.dono = &pagina;
        contexto.gravaInvoice = [this] { ++gravacoesInvoice; };
        contexto.atualizaTotais = [this] { ++totais; };
        // Reads the member at each call, so a test may change `saldo` after the tab has been
        // built.
        contexto.saldoInvoice = [this] { return saldo; };
    }
    void TearDown() override
    {
        // The queries are closed while the base fixture is still up, before its TearDown() runs.
        invoice.close();
        ordem.close();
        delete kolva::framework::F_PesquisaGlobal5;
        // The pointer is global and outlives the test; resetting it keeps later code from reaching
        // the deleted dialog.
        kolva::framework::F_PesquisaGlobal5 = nullptr;
        FrameworkDbTest::TearDown();
    }
    // Opens invoice `id` and its order.
    void abreInvoice(int id)
    {
        invoice.close();
        invoice.paramByName(QStringLiteral("ID_INVOICE")).setAsInteger(id);
        invoice.open();
        ASSERT_FALSE(invoice.isEmpty()) << id;
        const int idOrdem = int(invoice.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger());
        // The order query also filters by company and category, so both are read from the order's
        // own row and match whichever invoice is opened.
        const int empresa = banco(QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1")
                                      .arg(idOrdem))
                                .toInt();
        ordem.close();
        ordem.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(empresa);
        ordem.paramByName(QStringLiteral("CHAVE")).setAsInteger(idOrdem);
        ordem.paramByName(QStringLiteral("CATEGORIA")).setValue(
            banco(QStringLiteral("SELECT CATEGORIA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1").arg(idOrdem)));
        // The range from 2000 to the last second of 1 January 2100 is wide so that the date filter
        // does not hide the order.
        ordem.paramByName(QStringLiteral("DATA_INI")).setAsDate(QDate(2000, 1, 1));
        ordem.paramByName(QStringLiteral("DATA_FIM")).setAsDateTime(QDateTime(QDate(2100, 1, 1), QTime(23, 59, 59)));
        ordem.paramByName(QStringLiteral("Situacao")).setAsString(QStringLiteral("AB"));
        ordem.open();
        // The key must pick out exactly one order; zero would mean that one of the other filters
        // excluded it.
        ASSERT_EQ(ordem.recordCount(), 1);
    }
    QVariant banco(const QString &sql) { return session->scalar(sql); }
    QStringList textos() const
    {
        QStringList t;
        for (const auto &m : script.messages())
            t << m.text;
        return t;
    }
    // Types into an edit of a shown form and leaves it (its exit handler runs).
    static void digitaESai(QWidget *edit, const QString &texto, QWidget *proximo)
    {
        // Selecting all makes the first typed key replace the old text. With an empty `texto` no
        // key would do that, so Delete clears the field. Widgets other than a QLineEdit get no
        // selection, and the text goes in at their cursor.
        edit->setFocus();
        if (auto *e = qobject_cast<QLineEdit *>(edit)) {
            e->selectAll();
            if (texto.isEmpty())
                QTest::keyClick(e, Qt::Key_Delete);
        }
        kolva::test::typeText(edit, texto);
        proximo->setFocus();
    }
    // Answers the shared search dialog: places its query on the row where `coluna` equals `valor`,
    // then clicks OK. If no row matches, the failed ASSERT returns before the click and the dialog
    // is not answered.
    static void escolheNaPesquisa(const QString &coluna, const QVariant &valor)
    {
        auto &f = *kolva::framework::F_PesquisaGlobal5;
        ASSERT_TRUE(f.Query.locate(coluna, valor)) << valor.toString().toStdString();
        f.B_OK->click();
    }

    // Members are destroyed in reverse order, so `pagina` and any tab parented to it go before the
    // contexts and queries the tab points to. Keep the page declared after them.
    kolva::db::Query ordem, invoice;
    kolva::exportorders::ContextoOrdemVenda contextoOrdem;
    kolva::exportorders::ContextoInvoice contexto;
    QWidget pagina;
    int gravacoesInvoice = 0, totais = 0;
    double saldo = 1000;
};
