// What a person clicks is what happens: each choice of a radio group, check
// box or combo box bound to a column is clicked as a person clicks it, and
// the stored field and what the screen then shows (tabs, locks, hidden
// columns) follow the value clicked, not the one before.
#include "EditsKeptFixture.h"

namespace {

class ClicksKept : public EditsKept {
protected:
    // A new order of `empresa` in the editor; `passos` runs there and the
    // order is left unsaved.
    void numaOrdemNova(int empresa, const std::function<void()> &passos)
    {
        lista->escolheEmpresa(empresa);
        bool abriu = false;
        script.onModal([&](QDialog &d) {
            abriu = true;
            showActive(d);
            passos();
            script.answer(ui::Result::No);
            editor->B_Sair->click();
            if (d.isVisible()) {
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
        });
        lista->B_Novo->click();
        EXPECT_TRUE(abriu);
    }
    // A click on an item of a radio group, on its round button.
    static void clica(ui::DbRadioGroup *grupo, int item)
    {
        QRadioButton *b = grupo->button(item);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    bool abaVisivel(QWidget *aba) const { return editor->PageControl1->isTabVisible(editor->PageControl1->indexOf(aba)); }
};

// "Categoria" and "Tipo" of a new order decide the tabs on the value just
// clicked, in a company with and without the financial control, with and
// without proformas: a clerk who chooses "Sem Contrato" sees no invoice
// tab, and one who chooses a purchase sees "Ordem Compra".
TEST_P(ClicksKept, CategoryAndTypeOfANewOrderDecideTheTabsOnTheValueClicked)
{
    struct Clique {
        const char *escolha;
        int grupo; // 0 "Categoria", 1 "Tipo"
        int item;
        const char *categoria, *tipo;
        bool producao, ordemCompra;
    };
    // From a new order's "Com Contrato" and "Exportação Direta".
    const std::vector<Clique> cliques = {
        {"Sem Contrato", 0, 1, "S", "ED", true, false},
        {"Com Contrato", 0, 0, "C", "ED", true, false},
        {"Exportação Indireta (Compra)", 1, 2, "C", "IC", false, true},
        {"Exportação Indireta (Estoque)", 1, 1, "C", "IE", false, false},
        {"Sem Contrato again", 0, 1, "S", "IE", false, false},
        {"Com Contrato again", 0, 0, "C", "IE", false, false},
        {"Exportação Direta", 1, 0, "C", "ED", true, false},
        {"Venda Fins Exportação", 1, 3, "C", "FE", false, false},
        {"Exportação Indireta (Compra) again", 1, 2, "C", "IC", false, true},
    };
    struct Empresa {
        int codigo;
        bool proforma;
        bool financeiro; // the financial control of payment orders
    };
    for (const Empresa &e : {Empresa{1, false, false}, Empresa{3, false, true}, Empresa{3, true, true}}) {
        SCOPED_TRACE(QStringLiteral("company %1, proformas %2").arg(e.codigo).arg(e.proforma).toStdString());
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_PROFORMA = %1 WHERE CODIGO_EMPRESA = %2")
                             .arg(e.proforma ? 1 : 0)
                             .arg(e.codigo));
        numaOrdemNova(e.codigo, [&] {
            for (const Clique &c : cliques) {
                SCOPED_TRACE(c.escolha);
                clica(c.grupo == 0 ? editor->rgCategoria : editor->rdgTipo, c.item);
                EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("CATEGORIA")).asString(), QLatin1String(c.categoria));
                EXPECT_EQ(lista->MainTable->fieldByName(QStringLiteral("TIPO")).asString(), QLatin1String(c.tipo));
                const bool comContrato = QLatin1String(c.categoria) == QLatin1String("C");
                EXPECT_EQ(editor->rgCategoria->itemIndex(), comContrato ? 0 : 1);
                for (QWidget *aba : {editor->TabInvoices, editor->TabDocumento, editor->TabDocsAnexos, editor->tabOrdensPagamento})
                    EXPECT_EQ(abaVisivel(aba), comContrato) << aba->objectName().toStdString();
                EXPECT_EQ(abaVisivel(editor->TabFinanceiro), comContrato && e.financeiro);
                EXPECT_EQ(editor->pnlTipo->isVisible(), comContrato);
                EXPECT_EQ(abaVisivel(editor->TabLinhaProducao), c.producao);
                EXPECT_EQ(abaVisivel(editor->tabOrdemCompra), c.ordemCompra);
                // The proforma is asked for exactly when the company uses it and the order has a contract.
                EXPECT_EQ(editor->edtProforma->isReadOnly(), !(e.proforma && comContrato));
            }
        });
    }
}

// "Câmbio" of the container editor: "Negociado" opens the rate's date and
// value that the exchange check then asks for, so that a negotiated rate
// can be typed and saved; "Movimentação Índice" closes them again.
TEST_P(ClicksKept, NegotiatedExchangeOfAContainerOpensItsRateToBeTypedAndSaved)
{
    const int container = containerDa(104);
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.CONTAINER SET CAMBIO = 'M', DATA_TAXA_CAMBIO = NULL, VALOR_TAXA_CAMBIO = 0 "
                                    "WHERE ID_CONTAINER = %1")
                         .arg(container));
    auto &cont = *editor->abaContainers->F_OrdemVendaExportacaoDetalheContainer;
    naOrdem(104, [&] {
        editor->PageControl1->setCurrentWidget(editor->TabInvoices);
        ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(1, container));
        noDialogo(editor->abaInvoices->b_modifica, cont, [&] {
            ASSERT_TRUE(cont.rgCambio->isEnabled());
            EXPECT_FALSE(cont.edtDataCambio->isEnabled());
            clica(cont.rgCambio, 1); // "Movimentação Índice", as it was
            EXPECT_FALSE(cont.edtDataCambio->isEnabled());
            EXPECT_FALSE(cont.edtValorCambio->isEnabled());
            clica(cont.rgCambio, 0); // "Negociado"
            EXPECT_TRUE(cont.edtDataCambio->isEnabled());
            EXPECT_TRUE(cont.edtValorCambio->isEnabled());
            clica(cont.rgCambio, 1);
            EXPECT_FALSE(cont.edtDataCambio->isEnabled());
            EXPECT_FALSE(cont.edtValorCambio->isEnabled());
            clica(cont.rgCambio, 0);
            digita(cont.edtDataCambio, QStringLiteral("02112026"), cont.edtValorCambio);
            digita(cont.edtValorCambio, QStringLiteral("5,1234"), cont.edtDataCambio);
        }, Salva::Grava, true);
    });
    EXPECT_TRUE(script.messages().empty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(banco(QStringLiteral("SELECT CAMBIO || ':' || substr(DATA_TAXA_CAMBIO, 1, 10) || ':' || "
                                   "CAST(ROUND(VALOR_TAXA_CAMBIO * 10000) AS INTEGER) FROM KOLVA_VEN.CONTAINER "
                                   "WHERE ID_CONTAINER = %1")
                        .arg(container))
                  .toString()
                  .toStdString(),
              "N:2026-11-02:51234");
}

KOLVA_SCREENS_ON_BOTH_ENGINES(ClicksKept);

} // namespace
