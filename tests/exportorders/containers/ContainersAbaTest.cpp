// The containers under the invoices in the order editor's tab "Invoices"
// (demo order 128: INV-128 with its invoiced container 128, INV-128-B with
// the warehouse container 901, the mixed 902 and the empty 903): the levels,
// the line level of an invoiced container taking no typing (the line level's
// own editing is LinhasContainerOrdemTest), the container editor from "Altera Item", a
// container edited in the grid and the release buttons of the focused container.
#include "EditorFixture.h"

#include "exportorders/containers/AbaContainers.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainer.h"
#include "platform/db/Query.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/LevelGrid.h"
#include "tests/support/GridDriver.h"

#include <QDialog>

#include <QToolButton>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

class ContainersAbaTest : public OnEngines<EditorOrdemTest> {
protected:
    void nasInvoices(int id, const std::function<void()> &passos)
    {
        lista->RdBtnAmbas->click();
        naOrdem(id, editor->TabInvoices, passos);
    }
    AbaContainers &aba() { return *editor->abaContainers; }
    ui::LevelGrid &grade() { return *editor->abaInvoices->cxGrid1; }
    QVariant banco(const QString &sql) { return session->scalar(sql); }
};

} // namespace

TEST_P(ContainersAbaTest, ContainersAndReleasedLinesHangUnderTheirInvoicesAndInvoicedLinesTakeNoTyping)
{
    nasInvoices(128, [&] {
        test::GridDriver g(grade());
        // Containers under their invoices; the released container's lines under it.
        EXPECT_TRUE(g.row(1, 901, QStringLiteral("NUMERO_CONTAINER")).isValid());
        EXPECT_EQ(g.text(g.row(1, 901, QStringLiteral("NUMERO_CONTAINER"))), QStringLiteral("MSKU7000901"));
        EXPECT_TRUE(g.row(1, 128).isValid());
        ASSERT_TRUE(g.row(2, 1281, QStringLiteral("QUANTIDADE")).isValid());
        // Only the lines of containers with a sales order are listed.
        EXPECT_EQ(aba().Q_ContainerProduto->recordCount(),
                  banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER = 128")).toInt());
        // A line of a container with its sales invoice takes no typing.
        const QVariant antes = banco(QStringLiteral("SELECT QUANTIDADE FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 1281"));
        g.type(g.row(2, 1281, QStringLiteral("QUANTIDADE")), QStringLiteral("1"));
        EXPECT_EQ(aba().Q_ContainerProduto->state(), db::DataSetState::Browse);
        EXPECT_EQ(banco(QStringLiteral("SELECT QUANTIDADE FROM KOLVA_VEN.CONTAINER_PRODUTO WHERE ID_CONTAINER_PRODUTO = 1281")), antes);
        // A line focused: neither release button.
        ASSERT_TRUE(grade().focusRecord(2, 1281));
        EXPECT_FALSE(aba().b_LiberarExpedicao->isEnabled());
        EXPECT_FALSE(aba().b_LiberarFaturamento->isEnabled());
        // The released local container (not loaded yet) offers the undo of its shipping release.
        ASSERT_TRUE(grade().focusRecord(1, 128));
        EXPECT_TRUE(aba().b_LiberarExpedicao->isEnabled());
        EXPECT_EQ(aba().b_LiberarExpedicao->toolTip(), QStringLiteral("Desfazer liberação para expedição"));
        EXPECT_FALSE(aba().b_LiberarFaturamento->isEnabled());
        // The warehouse container: invoicing.
        ASSERT_TRUE(grade().focusRecord(1, 901));
        EXPECT_FALSE(aba().b_LiberarExpedicao->isEnabled());
        EXPECT_TRUE(aba().b_LiberarFaturamento->isEnabled());
        EXPECT_EQ(aba().b_LiberarFaturamento->toolTip(), QStringLiteral("Liberar para o Faturamento"));
    });
}

TEST_P(ContainersAbaTest, AlteraItemOnAContainerOpensItsEditorAndAGridEditIsWritten)
{
    nasInvoices(128, [&] {
        test::GridDriver g(grade());
        // A typed container number is written when the row is posted.
        ASSERT_TRUE(g.type(g.row(1, 901, QStringLiteral("NUMERO_CONTAINER")), QStringLiteral("TGHU0000001")));
        if (editor->Q_Container->state() != db::DataSetState::Browse)
            editor->Q_Container->post();
        EXPECT_EQ(banco(QStringLiteral("SELECT NUMERO_CONTAINER FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 901")).toString(),
                  QStringLiteral("TGHU0000001"));
        ASSERT_TRUE(grade().focusRecord(1, 901));
        QString aberto;
        script.onModal([&](QDialog &d) {
            showActive(d);
            aberto = aba().F_OrdemVendaExportacaoDetalheContainer->edtNumeroContainer->text();
            EXPECT_EQ(aba().F_OrdemVendaExportacaoDetalheContainer->Q_ContainerProduto->recordCount(), 2);
            script.answer(ui::Result::No);
            aba().F_OrdemVendaExportacaoDetalheContainer->B_Sair->click();
        });
        editor->abaInvoices->b_modifica->click();
        EXPECT_EQ(aberto, QStringLiteral("TGHU0000001"));
        showActive(*editor); // the order editor is the active window again, as after a real dialog
        // After the editor, the grid still takes typing.
        ASSERT_TRUE(g.type(g.row(1, 902, QStringLiteral("LACRE_SIF")), QStringLiteral("SIF-X")));
        if (editor->Q_Container->state() != db::DataSetState::Browse)
            editor->Q_Container->post();
        EXPECT_EQ(banco(QStringLiteral("SELECT LACRE_SIF FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902")).toString(),
                  QStringLiteral("SIF-X"));
    });
}

TEST_P(ContainersAbaTest, UnderOsgtTheContainerEditorOpensLockedUnlessTheCompanyLetsContainersBeEdited)
{
    // What the container editor lets a person change when "Altera Item" opens it.
    auto abreContainer = [&](int empresa, int ordem, int container) {
        struct Estado { bool grava, painel, incluiItem, certificados; } e{};
        bool aberto = false;
        lista->escolheEmpresa(empresa);
        nasInvoices(ordem, [&] {
            ASSERT_TRUE(grade().focusRecord(1, container));
            script.onModal([&](QDialog &d) {
                showActive(d);
                aberto = true;
                auto &c = *aba().F_OrdemVendaExportacaoDetalheContainer;
                e = {c.B_Grava->isEnabled(), c.Panel1->isEnabled(), c.btnIncluiItem->isEnabled(),
                     c.grdCertificados->isEnabled()};
                script.answer(ui::Result::No);
                c.B_Sair->click();
            });
            editor->abaInvoices->b_modifica->click();
            showActive(*editor);
        });
        EXPECT_TRUE(aberto) << "container " << container;
        return std::vector<bool>{e.grava, e.painel, e.incluiItem, e.certificados};
    };
    const std::vector<bool> livre(4, true), travado(4, false);
    // Order 112 (company 3, under the integration, containers not editable here).
    EXPECT_EQ(abreContainer(3, 112, 112), travado);
    // Order 128 (company 1, no integration) right after: nothing stays locked.
    EXPECT_EQ(abreContainer(1, 128, 901), livre);
    // Company 3 lets containers be edited.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET OSGT_PERMITE_EDITAR_CONTAINER = 1 "
                                    "WHERE CODIGO_EMPRESA = 3"));
    EXPECT_EQ(abreContainer(3, 112, 112), livre);
}

TEST_P(ContainersAbaTest, AContainersLoadingListAndReInvoicingShowWithIt)
{
    // Container 128's sales order went on loading list 5: truck, trailer, carrier, driver.
    nasInvoices(128, [&] {
        ASSERT_TRUE(grade().focusRecord(1, 128));
        QStringList faturamento;
        script.onModal([&](QDialog &d) {
            showActive(d);
            auto &c = *aba().F_OrdemVendaExportacaoDetalheContainer;
            for (const char *campo : {"PLACA_VEICULO_CONTAINER", "PLACA_CARRETA", "RAZAO_TRANSPORTADORA_CONTAINER", "MOTORISTA"})
                faturamento << c.findChild<ui::DbEdit *>(QLatin1String(campo))->text();
            script.answer(ui::Result::No);
            c.B_Sair->click();
        });
        editor->abaInvoices->b_modifica->click();
        showActive(*editor);
        EXPECT_EQ(faturamento, (QStringList{QStringLiteral("QTR4E21"), QStringLiteral("CRT7J88"),
                                            QStringLiteral("Transul Frigorificados Ltda"),
                                            QStringLiteral("Marcos Antônio Ferreira")}));
    });
    // Container 9108's sales order was returned and re-invoiced by order 8950,
    // whose first note was cancelled: the note shown is the one in force.
    auto refaturamento = [&] {
        QStringList t;
        nasInvoices(108, [&] {
            test::GridDriver g(grade());
            t << g.text(g.row(1, 9108, QStringLiteral("PEDIDO_REFATURAMENTO")))
              << g.text(g.row(1, 9108, QStringLiteral("NOTA_REFATURAMENTO")))
              << g.text(g.row(1, 108, QStringLiteral("PEDIDO_REFATURAMENTO")));
        });
        return t;
    };
    EXPECT_EQ(refaturamento(), (QStringList{QStringLiteral("8950"), QStringLiteral("16950"), QString()}));
    // With every note of it cancelled the order is still shown, without a note.
    session->execute(QStringLiteral("UPDATE KOLVA_MAT.NOTA_SAIDA SET SITUACAO = 'C' WHERE SEQUENCIAL_PEDIDO = 8950"));
    EXPECT_EQ(refaturamento(), (QStringList{QStringLiteral("8950"), QString(), QString()}));
}

// The mixed container 902 (of INV-128-B) released for shipping from its
// button: the grid stays on it, and its buttons offer the undo.
TEST_P(ContainersAbaTest, AfterAReleaseTheGridStaysOnTheContainerWithItsNewState)
{
    nasInvoices(128, [&] {
        ASSERT_TRUE(grade().focusRecord(1, 902));
        ASSERT_TRUE(aba().b_LiberarExpedicao->isEnabled());
        script.answer(ui::Result::Yes);
        aba().b_LiberarExpedicao->click();
        EXPECT_EQ(textos(), (QStringList{QStringLiteral("Deseja liberar para expedição o container MSKU7000902 ?"),
                                         QStringLiteral("Liberado para expedição com sucesso !")}));
        EXPECT_FALSE(banco(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902"))
                         .isNull());
        EXPECT_EQ(grade().focusedLevel(), 1);
        const QModelIndex atual = grade().view()->currentIndex();
        const QModelIndex do902 = grade().model()->indexOfRecord(1, grade().model()->recordOfKey(1, 902));
        EXPECT_EQ(atual.row(), do902.row());
        EXPECT_EQ(atual.parent(), do902.parent());
        EXPECT_EQ(editor->Q_Container->fieldByName(QStringLiteral("ID_CONTAINER")).asInteger(), 902);
        EXPECT_TRUE(aba().b_LiberarExpedicao->isEnabled());
        EXPECT_EQ(aba().b_LiberarExpedicao->toolTip(), QStringLiteral("Desfazer liberação para expedição"));
        EXPECT_TRUE(aba().b_LiberarFaturamento->isEnabled());
        EXPECT_EQ(aba().b_LiberarFaturamento->toolTip(), QStringLiteral("Desfazer liberação para o Faturamento"));
        if (qEnvironmentVariableIsSet("KEEP_PNG"))
            editor->grab().save(qEnvironmentVariable("KEEP_PNG"));
    });
}

// An undo whose container the posting rules refuse (negotiated exchange
// without its rate): the person is told the undo failed, the container
// stays released in the database and on the screen, its row out of edit.
TEST_P(ContainersAbaTest, AnUndoTheContainersRulesRefuseSaysSoAndLeavesTheContainerReleased)
{
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.CONTAINER SET CAMBIO = 'N', DATA_TAXA_CAMBIO = NULL, "
                                    "VALOR_TAXA_CAMBIO = 0 WHERE ID_CONTAINER = 902"));
    session->call(QStringLiteral("KOLVA_VEN.PKG_CONTAINER.LIBERAR_EXPEDICAO_FATURAMENTO"), {901, 902, 1});
    const QVariant pedido =
        banco(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902"));
    ASSERT_FALSE(pedido.isNull());
    nasInvoices(128, [&] {
        ASSERT_TRUE(grade().focusRecord(1, 902));
        ASSERT_EQ(aba().b_LiberarExpedicao->toolTip(), QStringLiteral("Desfazer liberação para expedição"));
        script.answer(ui::Result::Yes);
        aba().b_LiberarExpedicao->click();
        const auto mensagens = script.messages();
        ASSERT_EQ(mensagens.size(), 3u) << textos().join(u'|').toStdString();
        EXPECT_EQ(mensagens[1].text, QStringLiteral("Atenção!  Para câmbio negociado é obrigatório informar a data e o "
                                                     "valor do câmbio! Por favor, verifique!"));
        EXPECT_EQ(mensagens[2].kind, ui::MessageKind::Error);
        EXPECT_TRUE(mensagens[2].text.startsWith(QStringLiteral("Problemas ao cancelar a liberação da expedição!\n")))
            << mensagens[2].text.toStdString();
        EXPECT_EQ(banco(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 902")),
                  pedido);
        EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = %1")
                            .arg(pedido.toString()))
                      .toInt(),
                  1);
        EXPECT_EQ(editor->Q_Container->state(), db::DataSetState::Browse);
        EXPECT_EQ(editor->Q_Container->fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).value().toString(),
                  pedido.toString());
        EXPECT_TRUE(aba().b_LiberarExpedicao->isEnabled());
        EXPECT_EQ(aba().b_LiberarExpedicao->toolTip(), QStringLiteral("Desfazer liberação para expedição"));
    });
}

// "Inclui Item" on a line of a container opens the container editor on a
// new container of that invoice, not on the container of the line.
TEST_P(ContainersAbaTest, IncluiItemOnAContainerLineMakesANewContainerOfItsInvoice)
{
    session->call(QStringLiteral("KOLVA_VEN.PKG_CONTAINER.LIBERAR_EXPEDICAO_FATURAMENTO"), {901, 902, 1});
    const int antes = banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER WHERE ID_INVOICE = 901")).toInt();
    nasInvoices(128, [&] {
        const QVariant linha = banco(QStringLiteral("SELECT MIN(ID_CONTAINER_PRODUTO) FROM KOLVA_VEN.CONTAINER_PRODUTO "
                                                    "WHERE ID_CONTAINER = 902"));
        ASSERT_TRUE(grade().focusRecord(2, linha)) << linha.toString().toStdString();
        ASSERT_TRUE(editor->abaInvoices->b_adiciona->isEnabled());
        db::DataSetState estado = db::DataSetState::Browse;
        QVariant invoice, container;
        script.onModal([&](QDialog &d) {
            showActive(d);
            estado = editor->Q_Container->state();
            invoice = editor->Q_Container->fieldByName(QStringLiteral("ID_INVOICE")).value();
            container = editor->Q_Container->fieldByName(QStringLiteral("ID_CONTAINER")).value();
            script.answer(ui::Result::No);
            aba().F_OrdemVendaExportacaoDetalheContainer->B_Sair->click();
        });
        editor->abaInvoices->b_adiciona->click();
        showActive(*editor);
        EXPECT_EQ(estado, db::DataSetState::Insert);
        EXPECT_EQ(invoice.toInt(), 901);
        EXPECT_NE(container.toInt(), 902);
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER WHERE ID_INVOICE = 901")).toInt(), antes);
}

KOLVA_SCREENS_ON_BOTH_ENGINES(ContainersAbaTest);
