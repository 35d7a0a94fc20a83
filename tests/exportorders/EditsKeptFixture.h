#pragma once
// The order editor on the demo database with the steps the tables of
// edits kept share: an order opened and left as a person leaves it, the
// editor's dialogs opened from their buttons, the tabs visited.
#include "Digita.h"
#include "tests/support/TelasIntocadas.h"
#include "EditorFixture.h"

#include "exportorders/containers/AbaContainers.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoCriterioExpedicaoContainer.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainer.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainerProduto.h"
#include "exportorders/finance/AbaContratoCambioInvoice.h"
#include "exportorders/finance/AbaFinanceiro.h"
#include "exportorders/finance/DescontosOrdem.h"
#include "exportorders/finance/TF_MovimentoContratoCambioDetalhe.h"
#include "exportorders/finance/TF_OrdemVendaExportacaoDetalheDesconto.h"
#include "exportorders/documents/AnexosOrdem.h"
#include "exportorders/documents/TF_OrdemVendaExportacaoDetalheDocsAnexos.h"
#include "exportorders/invoices/AbaDespesasInvoice.h"
#include "exportorders/invoices/AbaHistoricoInvoice.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoiceHistorico.h"
#include "exportorders/invoices/TF_OrdemVendaExportacaoDetalheInvoice.h"
#include "exportorders/items/AbaContraMarca.h"
#include "exportorders/items/AbaProducao.h"
#include "exportorders/items/AbaProdutos.h"
#include "exportorders/items/TF_OrdemVendaExportacaoDetalheContraMarca.h"
#include "exportorders/items/TF_OrdemVendaExportacaoDetalheProduto.h"
#include "labeltransfer/TransferenciaEtiquetas.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/LevelGrid.h"
#include "tests/support/BoundControls.h"
#include "tests/support/DigestoBanco.h"
#include "tests/support/GridDriver.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <map>

using namespace kolva;
using namespace kolva::exportorders;
using kolva::test::GridDriver;

// How the person leaves a screen to save what was typed.
enum class Salva { Grava, SairSim };

class EditsKept : public OnEngines<EditorOrdemTest> {
protected:
    void daEmpresaDa(int ordem)
    {
        lista->escolheEmpresa(
            session->scalar(QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = %1").arg(ordem))
                .toInt());
        lista->RdBtnAmbas->click();
    }
    // Opens order `id` in the editor, runs `passos`, and leaves it by "Sair"
    // (a prompt, if one comes, is answered "Não"). Whether it closed.
    bool naOrdem(int id, const std::function<void()> &passos, Salva como = Salva::SairSim, bool salva = false)
    {
        daEmpresaDa(id);
        bool fechou = false;
        EXPECT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), id)) << id;
        script.onModal([&](QDialog &d) {
            showActive(d);
            passos();
            if (salva && como == Salva::Grava) {
                editor->B_Grava->click();
            } else {
                script.answer(salva ? ui::Result::Yes : ui::Result::No);
                editor->B_Sair->click();
            }
            fechou = !d.isVisible();
            if (!fechou) {
                script.answer(ui::Result::No);
                editor->B_Sair->click();
            }
        });
        lista->B_Altera->click();
        return fechou;
    }
    // Opens a dialog of the editor with `botao`; `passos` runs in it, then it
    // is left the way asked (untouched: "Sair", a prompt answered "Não").
    void noDialogo(QToolButton *botao, framework::TF_DetailGrid5 &dlg, const std::function<void()> &passos, Salva como,
                   bool salva)
    {
        bool abriu = false;
        script.onModal([&](QDialog &d) {
            abriu = true;
            showActive(d);
            passos();
            if (salva && como == Salva::Grava) {
                dlg.B_Grava->click();
            } else {
                script.answer(salva ? ui::Result::Yes : ui::Result::No);
                dlg.B_Sair->click();
            }
            if (d.isVisible()) {
                script.answer(ui::Result::No);
                dlg.B_Sair->click();
            }
        });
        botao->click();
        EXPECT_TRUE(abriu) << botao->objectName().toStdString();
    }
    // A dialog opened with `botao` from a screen that is itself a dialog:
    // found by its class, `passos` run in it, left as asked.
    template <typename Dialogo>
    void noSubDialogo(QToolButton *botao, const std::function<void(Dialogo &)> &passos, Salva como, bool salva)
    {
        bool abriu = false;
        script.onModal([&](QDialog &d) {
            auto *dlg = qobject_cast<Dialogo *>(&d);
            ASSERT_NE(dlg, nullptr) << d.metaObject()->className();
            abriu = true;
            showActive(d);
            passos(*dlg);
            if (salva && como == Salva::Grava) {
                dlg->B_Grava->click();
            } else {
                script.answer(salva ? ui::Result::Yes : ui::Result::No);
                dlg->B_Sair->click();
            }
            if (d.isVisible()) {
                script.answer(ui::Result::No);
                dlg->B_Sair->click();
            }
        });
        botao->click();
        EXPECT_TRUE(abriu) << botao->objectName().toStdString();
    }
    // The invoice editor on invoice 108 of order 108 at the tab `aba` of the
    // invoice; `passos` runs there and the invoice is left without saving.
    template <typename Conteudo>
    void naInvoice108(QWidget *TF_OrdemVendaExportacaoDetalheInvoice::*aba, const std::function<void(Conteudo &)> &passos)
    {
        naOrdem(108, [&] {
            editor->PageControl1->setCurrentWidget(editor->TabInvoices);
            ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(0, 108));
            auto &inv = *editor->F_OrdemVendaExportacaoDetalheInvoice;
            noDialogo(editor->abaInvoices->b_modifica, inv, [&] {
                inv.PageControl1->setCurrentWidget(inv.*aba);
                auto *conteudo = (inv.*aba)->findChild<Conteudo *>();
                ASSERT_NE(conteudo, nullptr);
                passos(*conteudo);
            }, Salva::SairSim, false);
        });
    }
    // The history entry 12 of invoice 108 in its dialog.
    void noHistorico(const std::function<void(TF_OrdemVendaExportacaoDetalheInvoiceHistorico &)> &passos, Salva como, bool salva)
    {
        naInvoice108<AbaHistoricoInvoice>(&TF_OrdemVendaExportacaoDetalheInvoice::TabSheet3, [&](AbaHistoricoInvoice &aba) {
            ASSERT_TRUE(aba.Q_OrdemVendaHistorico->locate(QStringLiteral("ID_ORDEM_VENDA_HISTORICO"), 12));
            noSubDialogo(aba.b_mod_Documento, passos, como, salva);
        });
    }
    // The forecast expense 1 of invoice 108 in its dialog.
    void naDespesa(const std::function<void(TF_OrdemVendaExportacaoDetalheInvoiceDespesasPrevisao &)> &passos, Salva como,
                   bool salva)
    {
        naInvoice108<AbaDespesasInvoice>(&TF_OrdemVendaExportacaoDetalheInvoice::TabSheet4, [&](AbaDespesasInvoice &aba) {
            ASSERT_TRUE(aba.Q_DespesasPrevisao->locate(QStringLiteral("ID_INVOICE_DESPESA_PREVISAO"), 1));
            noSubDialogo(aba.btnAlteraDespesasPrevisao, passos, como, salva);
        });
    }
    // Order 128's attached document (inserted by `documentoAnexo`) in its dialog.
    void noDocumentoAnexo(const std::function<void(TF_OrdemVendaExportacaoDetalheDocsAnexos &)> &passos, Salva como, bool salva)
    {
        naOrdem(128, [&] {
            editor->PageControl1->setCurrentWidget(editor->TabDocsAnexos);
            ASSERT_EQ(editor->anexos->qryDocsAnexos->recordCount(), 1);
            noSubDialogo(editor->anexos->btnAlterarDoc, passos, como, salva);
        });
    }
    // The exchange movement opened by `botao` of an invoice's contract tab,
    // in its dialog; `passos` runs there and leaves it.
    void noMovimento(QToolButton *botao, const std::function<void(TF_MovimentoContratoCambioDetalhe &)> &passos)
    {
        bool abriu = false;
        script.onModal([&](QDialog &d) {
            auto *m = qobject_cast<TF_MovimentoContratoCambioDetalhe *>(&d);
            ASSERT_NE(m, nullptr) << d.metaObject()->className();
            abriu = true;
            showActive(d);
            passos(*m);
        });
        botao->click();
        EXPECT_TRUE(abriu) << botao->objectName().toStdString();
    }
    // A click on a check box's box.
    static void clicaCaixa(QCheckBox *caixa)
    {
        QStyleOptionButton opcao;
        opcao.initFrom(caixa);
        const QRect r = caixa->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, caixa);
        QTest::mouseClick(caixa, Qt::LeftButton, {}, r.center());
    }
    // The box-label transfer dialog of order 107, opened from "Produção" by
    // its button after the labels `marcados` are ticked in its grid; `passos`
    // runs in it, then it is left by "Sair".
    void naTransferenciaDeEtiquetas(const std::function<void(labeltransfer::TF_OrdemVendaExportacaoTransferenciaEtq &)> &passos,
                                    const QList<int> &marcados = {})
    {
        naOrdem(107, [&] {
            editor->PageControl1->setCurrentWidget(editor->TabLinhaProducao);
            GridDriver etiquetas(*editor->abaProducao->DbtvEtiquetas);
            for (int lote : marcados)
                etiquetas.tick(etiquetas.row(0, lote, QStringLiteral("SELECIONADO")));
            bool abriu = false;
            script.onModal([&](QDialog &d) {
                auto *dlg = qobject_cast<labeltransfer::TF_OrdemVendaExportacaoTransferenciaEtq *>(&d);
                ASSERT_NE(dlg, nullptr) << d.metaObject()->className();
                abriu = true;
                showActive(d);
                passos(*dlg);
                dlg->B_Sair->click();
            });
            editor->abaProducao->btnTransfEtqOV->click();
            EXPECT_TRUE(abriu);
        });
    }
    void documentoAnexo()
    {
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO (ID_ORDEM_VENDA_DOCUMENTO_ANEXO, "
                                        "ID_ORDEM_VENDA, OBSERVACAO, NOME_ARQUIVO, ANEXO) VALUES (1, 128, 'Original', "
                                        "'laudo.pdf', X'255044462D312E34')"));
    }
    // Every tab of the editor that is shown, one after the other, then the first.
    void visitaAbas() { test::visitaAbas(*editor->PageControl1); }
    QVariant banco(const QString &sql) { return session->scalar(sql); }
    QStringList textos() const
    {
        QStringList t;
        for (const auto &m : script.messages())
            t << m.text;
        return t;
    }
    int containerDa(int ordem)
    {
        return banco(QStringLiteral("SELECT MIN(C.ID_CONTAINER) FROM KOLVA_VEN.CONTAINER C JOIN KOLVA_VEN.INVOICE I "
                                    "ON I.ID_INVOICE = C.ID_INVOICE WHERE I.ID_ORDEM_VENDA = %1")
                         .arg(ordem))
            .toInt();
    }
};

