/*
 * Builds the print of one export sales order and, when asked, joins the technical sheets of its
 * products behind it. Viewer, printer and PDF file all take the document that geraDocumento
 * returns. The sheets come from a TF_RFichaTecnica that is filled in by code and not shown:
 * product code, product check, layout, document. The products reach it through the list of key 1,
 * which is rewritten each time the sheets are built.
 */
#include "exportorders/impressao/TF_OrdemVendaImpressao.h"

#include "core/Kolva.h"
#include "exportorders/impressao/Consulta.h"
#include "exportorders/impressao/TF_RFichaTecnica.h"
#include "framework/report/TF_Preview.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/Render.h"
#include "platform/report/ui/ReportPrinter.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>

namespace kolva::exportorders {

// The dialog borrows `itens` as a plain pointer and reads it only when the sheets are built, so
// the caller's query has to live until then.
TF_OrdemVendaImpressao::TF_OrdemVendaImpressao(const QVariant &idOrdemVenda, db::Query *itens, QWidget *parent)
    : TF_Print_Form5(parent), m_idOrdemVenda(idOrdemVenda), m_itens(itens),
      m_impressao(std::make_unique<ImpressaoOrdemVenda>(sessaoDoHost()))
{
    setObjectName(QStringLiteral("F_OrdemVendaImpressao"));
    setWindowTitle(QStringLiteral("Impressão Ordem Venda Exportação"));
    auto *raiz = new QVBoxLayout(clientArea());
    chkFichaTecnica = new QCheckBox(QStringLiteral("Imprimir Ficha Técnica dos Produtos"), clientArea());
    chkFichaTecnica->setObjectName(QStringLiteral("chkFichaTecnica"));
    raiz->addWidget(chkFichaTecnica);
    raiz->addStretch(1);
    resize(420, 140);
}

TF_OrdemVendaImpressao::~TF_OrdemVendaImpressao() = default;

// The export-layout sheets of every item's product, through the sheet form
// (its product check included), with the products in the list of key 1.
report::Document TF_OrdemVendaImpressao::fichasTecnicas()
{
    struct Item {
        QVariant codigo, sequencial;
    };
    QList<Item> itens;
    if (m_itens) {
        // An open query is taken as it stands, without setting the order again, so its rows have
        // to be those of this order. Either way the walk leaves it past its last row.
        if (!m_itens->active()) {
            m_itens->paramByName(QStringLiteral("id_ordem_venda")).setValue(m_idOrdemVenda);
            m_itens->open();
        }
        for (m_itens->first(); !m_itens->eof(); m_itens->next())
            itens << Item{m_itens->fieldByName(QStringLiteral("CODIGO_PRODUTO")).value(),
                          m_itens->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value()};
    } else {
        percorreConsulta(m_impressao->sessao(),
                         {QStringLiteral("SELECT P.CODIGO_PRODUTO, I.SEQUENCIAL_PRODUTO FROM KOLVA_VEN.ORDEM_VENDA_ITEM I"),
                          QStringLiteral("JOIN KOLVA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"),
                          QStringLiteral("WHERE I.ID_ORDEM_VENDA = :ID_ORDEM_VENDA"),
                          QStringLiteral("ORDER BY P.CODIGO_PRODUTO, I.ID_ORDEM_VENDA_ITEM")},
                         {{QStringLiteral("ID_ORDEM_VENDA"), m_idOrdemVenda}}, [&](db::Query &q) {
                             itens << Item{q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).value(),
                                           q.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).value()};
                         });
    }
    TF_RFichaTecnica ficha;
    db::Session &s = *m_impressao->sessao();
    core::ApagaClausulaIn(s, 1);
    // Going through qint64 keeps the code in plain digits: QString::number on the double 1234567
    // would give "1.23457e+06". No items, or a null first code, gives "0", and the form's
    // geraDocumento then warns and throws instead of returning sheets.
    ficha.edtProduto->setText(itens.isEmpty() || itens.first().codigo.isNull()
                                  ? QStringLiteral("0")
                                  : QString::number(qint64(itens.first().codigo.toDouble())));
    ficha.edtProdutoExit();
    // Added after the product check, so a code that is not found leaves the list empty.
    for (const Item &item : itens)
        core::InsereClausulaIn(s, 1, item.sequencial.toDouble());
    // The form starts with the commercial layout ticked; left so, commercial sheets would come
    // before the export ones.
    ficha.ckbLayoutComercial->setChecked(false);
    ficha.ckbLayoutExportacao->setChecked(true);
    return ficha.geraDocumento();
}

report::Document TF_OrdemVendaImpressao::geraDocumento()
{
    m_impressao->abre(m_idOrdemVenda);
    report::Document documento = m_impressao->relatorioEscolhido().prepare();
    if (chkFichaTecnica->isChecked())
        report::appendDocument(documento, fichasTecnicas());
    return documento;
}

void TF_OrdemVendaImpressao::gravaPdf(const QString &arquivo)
{
    report::writePdf(geraDocumento(), arquivo);
}

void TF_OrdemVendaImpressao::B_VisualizaClick()
{
    framework::TF_Preview preview(this);
    preview.Execute(geraDocumento());
}

void TF_OrdemVendaImpressao::B_ImprimeClick()
{
    // Laid out before the dialog opens: a document without pages ends here without asking for a
    // printer, and its title names the print job.
    const report::Document documento = geraDocumento();
    if (documento.pageCount() == 0)
        return;
    printer().setDocName(documento.title);
    QPrintDialog dialogo(&printer(), this);
    dialogo.setObjectName(QStringLiteral("PrintDialog"));
    if (ui::interaction().showModal(dialogo) == ui::Result::Ok)
        report::printDocument(documento, printer());
}

} // namespace kolva::exportorders
