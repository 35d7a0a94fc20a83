// End to end over a pseudo-terminal pair standing for the reader's cable:
// the transfer dialog's "Ler Etiqueta" opens the reading screen on the port
// of the workstation's row (the pty's slave side, opened by Qt SerialPort);
// what the test writes on the master side is what the scanner would send.
#include "LeituraFixture.h"

#include "exportorders/items/EtiquetasOrdem.h"
#include "labeltransfer/TransferenciaEtiquetas.h"
#include "platform/db/UpdateSql.h"
#include "tests/support/PseudoTerminal.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace kolva;
using Pty = kolva::testing::PseudoTerminal;

TEST_F(LeituraTest, CodesWrittenOnTheSerialLineMoveBoxesAndABadCodeDoesNotStopTheReader)
{
    Pty pty;
    configuraPorta(pty.slavePath);
    layout(1, 10, 1, 10);
    db::Query etq;
    db::UpdateSql upd;
    etq.setDatabaseName(QStringLiteral("Data_Base"));
    exportorders::preparaEtiquetasOrdem(etq, upd);
    etq.paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsInteger(107);
    etq.open();

    labeltransfer::TF_OrdemVendaExportacaoTransferenciaEtq dlg(etq);
    dlg.vIdOrdemVendaOrigem = 107;
    dlg.show();
    dlg.edtOrdemVenda->setText(QStringLiteral("111"));
    dlg.edtOrdemVendaExit();
    dlg.edtProduto->setText(QStringLiteral("1001"));
    dlg.edtProdutoExit();
    dlg.setCriterio(labeltransfer::TF_OrdemVendaExportacaoTransferenciaEtq::LerEtiqueta);

    auto ordem = [&](int lote) {
        return session
            ->scalar(QStringLiteral("SELECT ID_ORDEM_VENDA FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = %1").arg(lote))
            .toInt();
    };
    QString produtoNaTela, origemNaTela;
    bool conectado = false;
    // The reading screen, shown modally: the operator scans three codes.
    script.onModal([&](QDialog &d) {
        auto &leitura = dynamic_cast<labeltransfer::TF_OrdemVendaLeituraEtiquetas &>(d);
        conectado = leitura.ComPortLeitor->isConnected();
        produtoNaTela = leitura.lblProduto->text();
        origemNaTela = leitura.lblOrigem->text();
        pty.write("0107000005\r\n");
        rodaEventosAte([&] { return ordem(1005) == 111; });
        pty.write("P12X\r\n"); // a bad pallet code: its message
        rodaEventosAte([&] { return mensagens().size() == 1; });
        pty.write("0107000006\r\n"); // the next good box still moves
        rodaEventosAte([&] { return ordem(1006) == 111; });
        EXPECT_EQ(leitura.tot_caixas, 2);
    });
    dlg.B_Transferencia->click();

    EXPECT_TRUE(conectado);
    EXPECT_EQ(produtoNaTela, QStringLiteral("1001-") + dlg.lblProduto->text());
    EXPECT_TRUE(origemNaTela.startsWith(QStringLiteral("107-")));
    EXPECT_EQ(ordem(1005), 111);
    EXPECT_EQ(ordem(1006), 111);
    EXPECT_EQ(mensagens(), QStringList({"Código de barra inválido !"}));
    EXPECT_TRUE(dlg.isVisible()); // after reading, the dialog stays for another action
}
