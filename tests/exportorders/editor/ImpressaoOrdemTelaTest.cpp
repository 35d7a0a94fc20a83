// The order editor's "&Imprimir": the order print dialog over the open order,
// its preview with the technical sheets of the order's products.
#include "EditorFixture.h"

#include "exportorders/impressao/TF_OrdemVendaImpressao.h"
#include "framework/report/TF_Preview.h"
#include "platform/report/ui/ReportViewer.h"

#include <QCheckBox>

using namespace kolva;

TEST_F(EditorOrdemTest, ImprimirShowsTheOrderAndItsProductsSheetsInTheViewer)
{
    QString caption;
    QStringList primeira, ultima;
    int paginas = 0;
    naOrdem(119, nullptr, [&] {
        EXPECT_TRUE(editor->B_Imprimir->isEnabled());
        script.onModal([&](QDialog &d) {
            auto &dialogo = dynamic_cast<exportorders::TF_OrdemVendaImpressao &>(d);
            caption = dialogo.windowTitle();
            EXPECT_FALSE(dialogo.chkFichaTecnica->isChecked());
            dialogo.chkFichaTecnica->setChecked(true);
            script.onModal([&](QDialog &v) {
                auto &preview = dynamic_cast<framework::TF_Preview &>(v);
                preview.GeraRelatorio();
                paginas = preview.ppViewer1->pageCount();
                primeira = preview.ppViewer1->document().pages.front().texts();
                ultima = preview.ppViewer1->document().pages.back().texts();
            });
            dialogo.B_Visualiza->click();
            dialogo.B_Sair->click();
        });
        editor->B_Imprimir->click();
    });
    EXPECT_EQ(caption, QStringLiteral("Impressão Ordem Venda Exportação"));
    EXPECT_GT(paginas, 4);
    EXPECT_TRUE(primeira.contains(QStringLiteral("REFERENCE:")));
    EXPECT_TRUE(ultima.contains(QStringLiteral("FICHA TÉCNICA DE CORTES \"IN NATURA\"")));
    // The editor's items were walked for the sheets: the list of key 1 holds the order's products.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 1")), 4);
}
