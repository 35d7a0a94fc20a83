// The containers under the invoices in the order editor's tab "Invoices"
// (demo order 128: INV-128 with its invoiced container 128, INV-128-B with
// the warehouse container 901, the mixed 902 and the empty 903): the levels,
// the read-only line level (its edits are made in the container editor, so
// nothing typed there is lost), the container editor from "Altera Item", a
// container edited in the grid and the release buttons of the focused container.
#include "EditorFixture.h"

#include "exportorders/AbaContainers.h"
#include "exportorders/AbaInvoices.h"
#include "exportorders/TF_OrdemVendaExportacaoDetalheContainer.h"
#include "platform/db/Query.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/LevelGrid.h"
#include "tests/support/GridDriver.h"

#include <QToolButton>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

class ContainersAbaTest : public EditorOrdemTest {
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

TEST_F(ContainersAbaTest, ContainersAndReleasedLinesHangUnderTheirInvoicesAndLinesTakeNoTyping)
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
        // A line takes no typing: nothing is kept that would never be written.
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

TEST_F(ContainersAbaTest, AlteraItemOnAContainerOpensItsEditorAndAGridEditIsWritten)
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
