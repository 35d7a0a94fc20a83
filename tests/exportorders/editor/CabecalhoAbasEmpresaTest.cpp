// What the order editor shows by the company's export parameters, driven as a
// person would: the OSGT block of the header, the tab "RTC" with the order's
// commodity record, and the release grid of the tab "Produção" with its
// "Liberado" column.
#include "EditorFixture.h"

#include "exportorders/editor/AbaRtc.h"
#include "exportorders/items/AbaProducao.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// The editor is modal, so what a test does inside it is handed over as `passos` and runs while the
// dialog is open. Visibility has to be checked there, because isVisible() is false for a widget
// whose window is not shown.
class CabecalhoAbasEmpresaTest : public EditorOrdemTest {
protected:
    // A hidden tab keeps its index in the QTabWidget, so indexOf still finds the page and
    // isTabVisible tells whether its tab is shown.
    bool abaVisivel(QWidget *aba) const { return editor->PageControl1->isTabVisible(editor->PageControl1->indexOf(aba)); }
    void naEmpresa(int empresa)
    {
        lista->escolheEmpresa(empresa);
        lista->RdBtnAmbas->click();
    }
    // Opens the first order of the company listed, runs `passos`, leaves
    // without saving.
    void naPrimeiraOrdem(int empresa, QWidget *aba, const std::function<void()> &passos)
    {
        // The company must be chosen first: the order opened is the one the list stands on
        // afterwards. With an empty list the ASSERT leaves this helper alone, so `passos` never
        // runs and the test goes on with the failure noted.
        naEmpresa(empresa);
        ASSERT_FALSE(lista->MainTable->isEmpty());
        naOrdem(lista->MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger(), aba, passos);
    }
    // Types `texto` (accents included) into the memo, then leaves it.
    static void escreve(QPlainTextEdit *m, const QString &texto, QWidget *depois)
    {
        m->setFocus();
        // QTest's own key helpers take plain `char` text, so accented letters are sent one by one
        // as the text of a key event; the key code carries nothing. One QChar per event is enough
        // for Portuguese letters.
        for (QChar c : texto)
            QTest::sendKeyEvent(QTest::Click, m, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Moving the focus away is what makes this an edit a person has finished; `depois` must be
        // another widget that can take the focus.
        depois->setFocus();
    }
    // Clicks a radio button on its circle.
    static void clicaOpcao(QRadioButton *b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); }
    // Clicks the check box of "Liberado" in a row of the release grid.
    static void clicaLiberado(ui::DbGrid *g, int linha)
    {
        // Column 3 is "Liberado" in this grid, here and in marcado(). visualRect answers in
        // viewport coordinates, hence the clicks go to viewport() and not to the grid. The row has
        // to be scrolled into view.
        const QRect celula = g->visualRect(g->model()->index(linha, 3));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, celula.center());
        QStyleOptionViewItem opcao;
        // The style works out the place of the check box from the cell's rectangle and the
        // HasCheckIndicator feature, so the second click hits the box under whatever style the
        // test runs with.
        opcao.rect = celula;
        opcao.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect caixa = g->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcao, g);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, caixa.center());
    }
    static bool marcado(ui::DbGrid *g, int linha)
    {
        return g->model()->index(linha, 3).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
};

} // namespace

// Company 1 stands for the case without the integration and company 3 for the case with it.
TEST_F(CabecalhoAbasEmpresaTest, OsgtBlockHidesItsCaptionsWithoutTheIntegrationAndFitsTheEditorWithIt)
{
    naPrimeiraOrdem(1, nullptr, [&] {
        // The list's type is spelled out because the widgets are of different classes and no
        // common type would be deduced from them.
        for (QWidget *w : std::initializer_list<QWidget *>{editor->lblTituloIntegracao, editor->lblIntegracao,
                                                           editor->lblTituloOperacao, editor->lblOperacao,
                                                           editor->lblTipoExportacao, editor->dbTipoExportacao})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    });
    naPrimeiraOrdem(3, nullptr, [&] {
        for (QWidget *w : std::initializer_list<QWidget *>{editor->lblTituloIntegracao, editor->lblIntegracao,
                                                           editor->lblTituloOperacao, editor->lblOperacao,
                                                           editor->lblTipoExportacao, editor->dbTipoExportacao})
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        // The editor's own size (the test screen is smaller than a plant's).
        editor->resize(1000, 680);
        // The resize reaches the nested layouts through events; measured before they are
        // processed, the widths below could still be the old ones.
        QApplication::processEvents();
        // Nothing scrolls sideways and the caption and the chosen type read whole.
        for (QScrollArea *area : editor->findChildren<QScrollArea *>()) {
            if (area->isVisible() && area->isAncestorOf(editor->dbTipoExportacao)) {
                EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
            }
        }
        EXPECT_GE(editor->lblTipoExportacao->width(), editor->lblTipoExportacao->sizeHint().width());
        EXPECT_GE(editor->dbTipoExportacao->width(), editor->dbTipoExportacao->minimumSizeHint().width());
        // A widget's position is relative to its parent, so it is mapped to the editor before its
        // right edge is compared with the editor's width.
        const QRect bloco(editor->dbTipoExportacao->mapTo(editor, QPoint(0, 0)), editor->dbTipoExportacao->size());
        EXPECT_LE(bloco.right(), editor->width()) << bloco.right() << " > " << editor->width();
        EXPECT_FALSE(editor->dbTipoExportacao->currentText().isEmpty());
    });
}

TEST_F(CabecalhoAbasEmpresaTest, RtcTabKeepsTheOrdersCommodityRecord)
{
    // Company 1 keeps no commodity record.
    naPrimeiraOrdem(1, nullptr, [&] { EXPECT_FALSE(abaVisivel(editor->TabSheetrtc)); });

    naEmpresa(3);
    // Read before the editor opens, since the id is needed again for the query on the saved row
    // and for the second opening.
    const int ordem = lista->MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger();
    AbaRtc &rtc = *editor->abaRtc;
    // Scripted by hand and not through naOrdem, because this visit has to end by saving. The
    // script must be in place before B_Altera is clicked, as that click opens the dialog.
    script.onModal([&](QDialog &d) {
        showActive(d);
        ASSERT_TRUE(abaVisivel(editor->TabSheetrtc));
        editor->PageControl1->setCurrentWidget(editor->TabSheetrtc);
        EXPECT_TRUE(rtc.mmoAjustePrecoCotacao->isVisible());
        // Each memo passes the focus to another one, and the last passes it back to the first, so
        // all four have been left before saving: click() on B_Grava moves no focus by itself.
        escreve(rtc.mmoAjustePrecoCotacao, QStringLiteral("Preço revisto pela cotação de março"), rtc.mmoOutrasInformacoes);
        clicaOpcao(rtc.rgEntregasRecorrentes->button(0)); // "Sim"
        // The answer is in the order's field right after the click, before anything is saved.
        EXPECT_EQ(campo("RTC_ROCORLONGOPZ").asString(), QStringLiteral("S"));
        escreve(rtc.mmoDescAtualizacaoLp, QStringLiteral("Embarques mensais até dezembro"), rtc.mmoOutrasInformacoes);
        escreve(rtc.mmoOutrasInformacoes, QStringLiteral("Contrato guarda-chuva"), rtc.mmoFonteComposicaoPreco);
        escreve(rtc.mmoFonteComposicaoPreco, QStringLiteral("Bolsa de Chicago"), rtc.mmoAjustePrecoCotacao);
        editor->B_Grava->click();
        // A save that goes through closes the editor; if it stays open, the messages shown are
        // printed as the reason.
        EXPECT_FALSE(d.isVisible()) << textos().join(QLatin1Char('\n')).toStdString();
    });
    lista->B_Altera->click();
    // The five columns are joined with bars so that one comparison covers them; a column left
    // empty or swapped with another makes it fail.
    const QString linha = session
                              ->scalar(QStringLiteral("SELECT RTC_AJUSTEPRECOCOTACAO || '|' || RTC_ROCORLONGOPZ || '|' || "
                                                      "RTC_DESCRATUALIZLP || '|' || RTC_OUTRASINFORMACOES || '|' || "
                                                      "RTC_FONTECOMPOSICAOPRECO FROM KOLVA_VEN.ORDEM_VENDA "
                                                      "WHERE ID_ORDEM_VENDA = %1")
                                           .arg(ordem))
                              .toString();
    EXPECT_EQ(linha.toStdString(), QStringLiteral("Preço revisto pela cotação de março|S|Embarques mensais até dezembro|"
                                    "Contrato guarda-chuva|Bolsa de Chicago").toStdString());
    // Opened again, the record is on the tab and "Não" changes the answer.
    naOrdem(ordem, editor->TabSheetrtc, [&] {
        EXPECT_EQ(rtc.mmoFonteComposicaoPreco->toPlainText(), QStringLiteral("Bolsa de Chicago"));
        EXPECT_TRUE(rtc.rgEntregasRecorrentes->button(0)->isChecked());
        clicaOpcao(rtc.rgEntregasRecorrentes->button(1)); // "Não"
        // This "N" stays in the field being edited; the order is left without saving.
        EXPECT_EQ(campo("RTC_ROCORLONGOPZ").asString(), QStringLiteral("N"));
        // A record longer than the column takes no more characters.
        EXPECT_EQ(rtc.mmoOutrasInformacoes->textLimit(), 2000);
    });
}

TEST_F(CabecalhoAbasEmpresaTest, ReleaseGridFollowsTheDistributionAndTheProformaLocksLiberado)
{
    // `liberadoMarcavel` is read just for cases whose grid is visible, as the steps return early
    // for the others.
    struct Caso {
        const char *nome;
        int empresa;
        const char *ajuste; // the company's parameters for the case
        bool gradeVisivel, liberadoMarcavel;
    };
    const Caso casos[] = {
        {"distribui, sem proforma", 1, "UTILIZA_PROFORMA = 0", true, true},
        {"distribui, com proforma", 1, "UTILIZA_PROFORMA = 1", true, false},
        {"não distribui, com proforma", 1, "UTILIZA_PROFORMA = 1, DISTRIBUI_PRODUCAO_ENCOMENDADA = 0", false, true},
        {"empresa 3 não distribui", 3, "UTILIZA_PROFORMA = 0", false, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the distribution back for every company, so that the third case, which turns it off
        // for company 1, does not reach the next one. It must come before the case's own
        // parameters, which would be overwritten otherwise. UTILIZA_PROFORMA is not reset: each
        // case sets it.
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET DISTRIBUI_PRODUCAO_ENCOMENDADA = "
                                        "CASE WHEN CODIGO_EMPRESA = 1 THEN 1 ELSE 0 END"));
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET %1 WHERE CODIGO_EMPRESA = %2")
                             .arg(QLatin1String(c.ajuste))
                             .arg(c.empresa));
        naEmpresa(c.empresa);
        // An ASSERT inside the steps leaves only the lambda, so this flag proves that the tab was
        // really reached.
        bool viuAba = false;
        // An order without a proforma of the company, on the tab "Produção".
        for (lista->MainTable->first(); !lista->MainTable->eof(); lista->MainTable->next()) {
            if (lista->MainTable->fieldByName(QStringLiteral("CATEGORIA")).asString() == QLatin1String("C")
                && lista->MainTable->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("ED"))
                break;
        }
        // The loop stops on the order it found and the id is read from that row; at the end of the
        // list there is none, and the test stops here.
        ASSERT_FALSE(lista->MainTable->eof());
        naOrdem(lista->MainTable->fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger(), nullptr, [&] {
            ASSERT_TRUE(abaVisivel(editor->TabLinhaProducao));
            editor->PageControl1->setCurrentWidget(editor->TabLinhaProducao);
            viuAba = true;
            ui::DbGrid *g = editor->grdLinhaProducao;
            EXPECT_EQ(g->isVisible(), c.gradeVisivel);
            if (!c.gradeVisivel)
                return;
            ASSERT_GT(g->model()->rowCount(), 0);
            const bool antes = marcado(g, 0);
            script.answer(ui::Result::Yes); // a company with distribution asks before unticking
            clicaLiberado(g, 0);
            // Where ticking is allowed the click must reverse the mark, a ticked row becoming
            // unticked after the "Yes"; with a proforma the same click must leave it as it was.
            // The flags below check that the model itself refuses the tick.
            EXPECT_EQ(marcado(g, 0), c.liberadoMarcavel ? !antes : antes);
            EXPECT_EQ(bool(g->model()->flags(g->model()->index(0, 3)) & Qt::ItemIsUserCheckable), c.liberadoMarcavel);
        });
        EXPECT_TRUE(viuAba);
    }
}
