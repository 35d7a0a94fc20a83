// The bank observation and requirement texts: the order editor's buttons copy
// the chosen text, whole, into the order's memos; the two lists keep them.
#include "EditorFixture.h"

#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "exportorders/items/TextosPadrao.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/Query.h"
#include "platform/ui/DbControls.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// Each test opens an order or one of the two text lists, queues what the next dialog will do,
// clicks the real button, and compares the result with the text stored in the database. The order
// of calls matters: a handler queued by escolhe or script.onModal runs inside the click that
// follows it, so it must be in place before that click. Expected texts come from texto, which
// reads the row by its key, so the tests hold no second copy of the long texts.
class TextosPadraoTest : public EditorOrdemTest {
protected:
    // Hides the base method of the same name; the qualified call reaches the three-argument
    // version, with nullptr for the argument these tests do not use.
    void naOrdem(int id, const std::function<void()> &passos) { EditorOrdemTest::naOrdem(id, nullptr, passos); }
    // The next search picks the row whose column `coluna` holds `valor`.
    void escolhe(const char *coluna, const QVariant &valor, QStringList *listados = nullptr)
    {
        // The handler runs later, inside a click, so the column, value and list pointer are
        // captured by copy. The list that listados points to must still exist at that time.
        script.onModal([this, coluna, valor, listados](QDialog &) {
            auto &f = *framework::F_PesquisaGlobal5;
            if (listados)
                for (f.Query.first(); !f.Query.eof(); f.Query.next())
                    *listados << f.Query.fieldByName(QString::fromUtf8(coluna)).asString();
            // The listing above leaves the query at its end; locate moves it to the wanted row
            // before OK is clicked. A failed ASSERT returns from this handler only, so OK is then
            // not clicked and the test body still goes on.
            ASSERT_TRUE(f.Query.locate(QString::fromUtf8(coluna), valor)) << valor.toString().toStdString();
            f.B_OK->click();
        });
    }
    QString texto(const QString &tabela, const QString &chave, int valor)
    {
        // The first arg call fills %1 and %2 together and the second fills %3, so the table comes
        // first, then the key column, then the key value.
        return session->scalar(QStringLiteral("SELECT OBSERVACAO FROM KOLVA_VEN.%1 WHERE %2 = %3").arg(tabela, chave).arg(valor))
            .toString();
    }
};

} // namespace

TEST_F(TextosPadraoTest, TheChosenBankObservationIsCopiedWholeEvenWhenTheBankHasSeveral)
{
    const QString longa = texto(QStringLiteral("ORDEM_VENDA_OBS_BANCO"), QStringLiteral("ID_ORDEM_VENDA_OBS_BANCO"), 3);
    // Guards the test data: with a text of 250 characters or fewer, a copy cut at 250 would pass
    // the comparisons below as well.
    ASSERT_GT(longa.size(), 250);
    naOrdem(104, [&] { // beneficiary bank 1, which has observations 1 and 3
        TextosDaOrdem &t = *editor->textosDaOrdem;
        QStringList listadas;
        escolhe("Código", 3, &listadas);
        t.SpeedButton13->click();
        EXPECT_EQ(listadas, (QStringList{QStringLiteral("1"), QStringLiteral("3")})); // only the order's bank
        EXPECT_EQ(campo("BANCO_BRASIL").asString(), longa);
        EXPECT_EQ(t.mmoBancoBrasil->toPlainText(), longa);
        // The bank's other observation: that one, not the bank's first.
        escolhe("Código", 1);
        // The field already holds observation 3, so equality with observation 1 shows that a new
        // choice replaces the text and does not append to it.
        t.SpeedButton13->click();
        EXPECT_EQ(campo("BANCO_BRASIL").asString(),
                  texto(QStringLiteral("ORDEM_VENDA_OBS_BANCO"), QStringLiteral("ID_ORDEM_VENDA_OBS_BANCO"), 1));
        // The client's bank: any bank's observation.
        escolhe("Código", 2);
        t.btnBancoCliente->click();
        EXPECT_EQ(campo("BANCO_EXTERIOR").asString(), QStringLiteral("Banco Bradesco S.A. - Agência 0001 - SWIFT BBDEBRSP"));
        EXPECT_TRUE(script.messages().empty());
    });
}

TEST_F(TextosPadraoTest, WithoutBeneficiaryBankTheButtonAsksForItAndChangesNothing)
{
    naOrdem(104, [&] {
        campo("CODIGO_BANCO").clear();
        const QString antes = campo("BANCO_BRASIL").asString();
        // The count is taken just before the click and compared afterwards, so dialogs opened
        // earlier do not affect the check.
        const size_t modais = script.callsOf(ui::ScriptedInteraction::CallType::Modal).size();
        editor->textosDaOrdem->SpeedButton13->click();
        // An ASSERT, because the next lines read messages()[0].
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_EQ(script.messages()[0].caption, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(script.messages()[0].text, QStringLiteral("Informe o Banco."));
        EXPECT_EQ(script.callsOf(ui::ScriptedInteraction::CallType::Modal).size(), modais); // no search
        EXPECT_EQ(campo("BANCO_BRASIL").asString(), antes);
        script.clear();
    });
}

TEST_F(TextosPadraoTest, RequirementAndCoResponsibleTextsAreCopied)
{
    const QString exterior = QString(300, QLatin1Char('x'));
    // Two orders get the same 300-character text: the length exercises the cut and the repetition
    // exercises the merging of equal texts. It runs before the order is opened.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET BANCO_EXTERIOR = '%1' WHERE ID_ORDEM_VENDA IN (101, 102)")
                         .arg(exterior));
    naOrdem(104, [&] {
        TextosDaOrdem &t = *editor->textosDaOrdem;
        escolhe("Código", 17);
        t.btnObservacaoExigencia->click();
        EXPECT_EQ(campo("OBSERVACAO_EXIGENCIA").asString(),
                  texto(QStringLiteral("ORDEM_VENDA_EXIGENCIA"), QStringLiteral("ID_ORDEM_VENDA_EXIGENCIA"), 17));
        // Each client-bank text once, as shown: cut to 250 characters.
        QStringList listados;
        // The row is located by the cut text, since that is what the search column holds; the full
        // 300 characters would match no row.
        escolhe("Observação", exterior.left(250), &listados);
        t.SpeedButton14->click();
        EXPECT_EQ(listados.count(exterior.left(250)), 1);
        // Unlike the bank observation, which is copied whole, this field receives the 250
        // characters shown, not the 300 stored in the orders.
        EXPECT_EQ(campo("BANCO_CO_RESPONSAVEL").asString(), exterior.left(250));
    });
}

TEST_F(TextosPadraoTest, ListsAddTextsWithTheirKeys)
{
    TF_OrdemVendaDetalheExigencia exigencias;
    exigencias.show();
    exigencias.MainTable->close();
    exigencias.MainTable->open();
    script.onModal([&](QDialog &d) {
        showActive(d);
        auto &dlg = *exigencias.detalhe();
        EXPECT_EQ(dlg.edtCodigo->text(), QStringLiteral("500")); // the shared sequence
        dlg.mmoObservacao->setFocus();
        // Real key events go to the focused memo, so the text takes the same path as a person's
        // typing.
        QTest::keyClicks(dlg.mmoObservacao, QStringLiteral("Paletes com certificado NIMF 15."));
        dlg.B_Grava->click();
        dlg.B_Sair->click();
    });
    exigencias.B_Novo->click();
    EXPECT_EQ(texto(QStringLiteral("ORDEM_VENDA_EXIGENCIA"), QStringLiteral("ID_ORDEM_VENDA_EXIGENCIA"), 500),
              QStringLiteral("Paletes com certificado NIMF 15."));

    TF_OrdemVendaExportacaoObservacaoBanco bancos;
    showActive(bancos);
    EXPECT_EQ(bancos.MainTable->recordCount(), 3);
    script.onModal([&](QDialog &d) {
        showActive(d);
        auto &dlg = *bancos.detalhe();
        dlg.DBEdit16->setFocus();
        QTest::keyClicks(dlg.DBEdit16, QStringLiteral("237"));
        // Moving the focus to the memo leaves the bank code edit; the bank's name is checked only
        // after that.
        dlg.mmoObservacao->setFocus();
        EXPECT_EQ(dlg.edtNomeBanco->text(), session->scalar(QStringLiteral("SELECT NOME FROM KOLVA_FIN.BANCO WHERE CODIGO_BANCO = 237")).toString());
        QTest::keyClicks(dlg.mmoObservacao, QStringLiteral("Bradesco - conta de cambio 2"));
        dlg.B_Grava->click();
        dlg.B_Sair->click();
    });
    bancos.B_Novo->click();
    // The new row is expected under key 100, while the requirement above took 500. Test data that
    // shifts these numbers breaks the lookups.
    EXPECT_EQ(texto(QStringLiteral("ORDEM_VENDA_OBS_BANCO"), QStringLiteral("ID_ORDEM_VENDA_OBS_BANCO"), 100),
              QStringLiteral("Bradesco - conta de cambio 2"));
    EXPECT_EQ(count(QStringLiteral("SELECT CODIGO_BANCO FROM KOLVA_VEN.ORDEM_VENDA_OBS_BANCO WHERE ID_ORDEM_VENDA_OBS_BANCO = 100")),
              237);
}
