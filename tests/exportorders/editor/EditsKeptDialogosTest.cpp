// Every edit kept in the order screens reached from buttons of the editor
// and of the list: the address complement, the standard texts, "Enviar
// Documentos", and the copy and move dialogs. The same tables as the
// editor's: each screen opened untouched and left (nothing asked, no byte
// of the database changed), and values typed with keys and confirmed
// without leaving the edit, read back from the database. A new screen
// joins by one row.
#include "EditsKeptFixture.h"
#include "tests/support/TelasIntocadas.h"

#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheMoverCopiarContainer.h"
#include "exportorders/documents/AbaDocumentos.h"
#include "exportorders/documents/TF_OrdemVendaExportacaoDocumentos.h"
#include "exportorders/editor/AbaVenda.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoComplemento.h"
#include "exportorders/items/TF_OrdemVendaExportacaoCopia.h"
#include "exportorders/items/TextosDaOrdem.h"
#include "exportorders/items/TextosPadrao.h"
#include "exportorders/list/TF_CopiaMove_OrdemVenda.h"

#include <QComboBox>
#include <QSpinBox>

namespace {

class EditsKeptDialogos : public EditsKept {
protected:
    // The form `botao` shows (the button pressed where a person sees it);
    // `passos` runs in it and closes it.
    template <typename Form>
    void noModal(QAbstractButton *botao, const std::function<void(Form &)> &passos)
    {
        bool abriu = false;
        script.onModal([&](QDialog &d) {
            auto *f = qobject_cast<Form *>(&d);
            ASSERT_NE(f, nullptr) << d.metaObject()->className();
            abriu = true;
            showActive(d);
            passos(*f);
        });
        ASSERT_TRUE(test::showControl(botao)) << botao->objectName().toStdString();
        botao->click();
        EXPECT_TRUE(abriu) << botao->objectName().toStdString();
    }
    // The address complement of order 104 from each of the three "Endereço"
    // buttons of the tab "Venda"; `passos` runs in each, which is then
    // closed; the order is left as asked.
    void nosEnderecos(const std::function<void()> &passos, Salva como, bool salva)
    {
        naOrdem(104, [&] {
            for (QToolButton *b : {editor->abaVenda->SpeedButton9, editor->abaVenda->SpeedButton10,
                                   editor->abaVenda->SpeedButton11})
                noModal<TF_OrdemVendaExportacaoComplemento>(b, [&](TF_OrdemVendaExportacaoComplemento &c) {
                    passos();
                    c.B_Sair->click();
                });
        }, como, salva);
    }
    // The list of standard texts that `botao` shows (order 104, tab
    // "Venda"), its first text (the lowest `chave`) in its editor (`atual`
    // while it shows); `passos` runs there, then the editor is left by
    // Grava or by Sair answering "Não", and the list closed.
    void noTextoPadrao(QToolButton *TextosDaOrdem::*botao, const char *chave, framework::TF_DetailGrid5 *&atual,
                       const std::function<void()> &passos, bool salva)
    {
        naOrdem(104, [&] {
            noModal<framework::TF_EntryGrid5>(editor->textosDaOrdem->*botao, [&](framework::TF_EntryGrid5 &lista) {
                ASSERT_FALSE(lista.MainTable->isEmpty());
                QVariant primeira;
                for (lista.MainTable->first(); !lista.MainTable->eof(); lista.MainTable->next()) {
                    const QVariant id = lista.MainTable->fieldByName(QLatin1String(chave)).value();
                    if (primeira.isNull() || id.toLongLong() < primeira.toLongLong())
                        primeira = id;
                }
                ASSERT_TRUE(lista.MainTable->locate(QLatin1String(chave), primeira));
                script.onModal([&](QDialog &d) {
                    atual = qobject_cast<framework::TF_DetailGrid5 *>(&d);
                    ASSERT_NE(atual, nullptr) << d.metaObject()->className();
                    showActive(d);
                    passos();
                    if (salva)
                        atual->B_Grava->click();
                    if (d.isVisible()) {
                        script.answer(ui::Result::No);
                        atual->B_Sair->click();
                    }
                    atual = nullptr;
                });
                lista.B_Altera->click();
                lista.B_Sair->click();
            });
        });
    }
    // The container `id` of order 128 made current on the tab "Invoices",
    // and the move or copy dialog of `botao` on it.
    template <typename Dialogo>
    void noContainer(int id, QToolButton *AbaContainers::*botao, const std::function<void(Dialogo &)> &passos)
    {
        naOrdem(128, [&] {
            editor->PageControl1->setCurrentWidget(editor->TabInvoices);
            ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(1, id));
            noModal<Dialogo>(editor->abaContainers->*botao, passos);
        });
    }
    // The list's copy (SpeedButton2) or move (SpeedButton1) of order 104.
    void naCopiaMove(QToolButton *botao, const std::function<void(TF_CopiaMove_OrdemVenda &)> &passos)
    {
        daEmpresaDa(104);
        ASSERT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), 104));
        noModal<TF_CopiaMove_OrdemVenda>(botao, passos);
    }
    // Types over an edit or a spin box as a person does and stays there.
    static void digitaSemSair(QWidget *w, const QString &texto)
    {
        if (auto *s = qobject_cast<QAbstractSpinBox *>(w)) {
            s->setFocus();
            s->selectAll();
            test::typeText(s, texto);
            return;
        }
        test::typeOver(w, texto);
    }
};

} // namespace

TEST_P(EditsKeptDialogos, ScreensOpenedAndLeftUntouchedAskNothingAndChangeNoByte)
{
    framework::TF_DetailGrid5 *texto = nullptr;
    const std::vector<test::TelaIntocada> telas = {
        {"address complement from each \"Endereço\" button (order 104)",
         [&] { nosEnderecos([] {}, Salva::SairSim, false); }},
        {"bank observations and the first one's editor",
         [&] { noTextoPadrao(&TextosDaOrdem::SpeedButton12, "ID_ORDEM_VENDA_OBS_BANCO", texto, [] {}, false); }},
        {"requirement texts and the first one's editor",
         [&] { noTextoPadrao(&TextosDaOrdem::btnAddObservacaoExigencia, "ID_ORDEM_VENDA_EXIGENCIA", texto, [] {}, false); }},
        {"\"Enviar Documentos\" (order 128)",
         [&] {
             naOrdem(128, [&] {
                 noModal<TF_OrdemVendaExportacaoDocumentos>(editor->abaDocumentos->B_ImprimeDocumento,
                                                            [](auto &d) { d.B_Sair->click(); });
             });
         }},
        {"item copy (order 108)",
         [&] {
             naOrdem(108, [&] {
                 noModal<TF_OrdemVendaExportacaoCopia>(editor->btnCopiar, [](auto &d) { d.B_Sair->click(); });
             });
         }},
        {"order copy (order 104)", [&] { naCopiaMove(lista->SpeedButton2, [](auto &c) { c.B_Sair->click(); }); }},
        {"order move (order 104)", [&] { naCopiaMove(lista->SpeedButton1, [](auto &c) { c.B_Sair->click(); }); }},
        {"container move (container 128)",
         [&] {
             noContainer<TF_OrdemVendaExportacaoDetalheMoverContainer>(128, &AbaContainers::b_MoverContainer,
                                                                       [](auto &m) { m.SpeedButton1->click(); });
         }},
        {"container copy (container 128)",
         [&] {
             noContainer<TF_OrdemVendaExportacaoDetalheCopiarContainer>(128, &AbaContainers::b_CopiarContainer,
                                                                        [](auto &c) { c.SpeedButton1->click(); });
         }},
    };
    test::esperaNadaPerguntadoNemAlterado(telas, script, [&] { return demo->digest(); });
}

// Every memo of the address complement, typed in the dialog of its button,
// the dialog closed and the order saved by "Grava"; read back from the
// order opened again.
TEST_P(EditsKeptDialogos, EveryAddressOfTheComplementKeepsWhatIsTyped)
{
    auto &complemento = *editor->abaVenda->F_OrdemVendaExportacaoComplemento;
    QStringList feitos;
    test::typeEveryControl(complemento, script, [&](const std::function<void()> &passos, bool salva) {
        nosEnderecos(passos, Salva::Grava, salva);
    }, {}, feitos);
    EXPECT_EQ(test::untyped(complemento, feitos).join(u' ').toStdString(), "");
    EXPECT_EQ(feitos.size(), 3);
}

// Every bound control of the standard-text editors (bank observations and
// requirement texts), typed in the first text and saved by the editor's
// "Grava" without leaving it, read back from the editor opened again.
TEST_P(EditsKeptDialogos, EveryBoundControlOfTheStandardTextEditorsKeepsWhatIsTyped)
{
    struct Editor {
        const char *nome;
        QToolButton *TextosDaOrdem::*botao;
        const char *chave;
        test::OwnValues proprios;
        const char *naoDigitaveis; // shown only
    };
    const std::vector<Editor> editores = {
        {"bank observation", &TextosDaOrdem::SpeedButton12, "ID_ORDEM_VENDA_OBS_BANCO",
         {{QStringLiteral("DBEdit16"), {QStringLiteral("237"), QStringLiteral("237")}}}, "edtNomeBanco"},
        {"requirement text", &TextosDaOrdem::btnAddObservacaoExigencia, "ID_ORDEM_VENDA_EXIGENCIA", {}, "edtCodigo"},
    };
    for (const Editor &e : editores) {
        SCOPED_TRACE(e.nome);
        framework::TF_DetailGrid5 *atual = nullptr;
        const test::OpenScreen abre = [&](const std::function<void()> &passos, bool salva) {
            noTextoPadrao(e.botao, e.chave, atual, passos, salva);
        };
        QStringList feitos;
        test::typeEveryControl([&] { return static_cast<QWidget *>(atual); }, script, abre, e.proprios, feitos);
        QString sobra;
        abre([&] { sobra = test::untyped(*atual, feitos).join(u' '); }, false);
        EXPECT_EQ(sobra.toStdString(), e.naoDigitaveis);
    }
}

// The copy and move dialogs: what is typed is what they do, confirmed
// without leaving the edit or the grid's row.
TEST_P(EditsKeptDialogos, CopiesAndMovesDoWhatIsTypedConfirmedWithoutLeavingTheEdit)
{
    struct Valor {
        const char *nome;
        std::function<void()> digitaEConfirma;
        QString sql;
        QString esperado;
    };
    const auto contagem = [&](const QString &sql) { return QString::number(banco(sql).toInt()); };
    const QString itens108 = QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 108");
    // Container 901 of order 128's second invoice (INV-128-B), its exchange
    // data complete.
    const QString copias901 = QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.CONTAINER WHERE NUMERO_CONTAINER = 'MSKU7000901'");
    const std::vector<Valor> valores = {
        {"item copy: the origin order typed, its first item ticked, Copiar",
         [&] {
             naOrdem(108, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabProdutos);
                 noModal<TF_OrdemVendaExportacaoCopia>(editor->btnCopiar, [&](TF_OrdemVendaExportacaoCopia &d) {
                     digita(d.edtOrdemVenda, QStringLiteral("104"), d.DbtvProducao);
                     GridDriver g(*d.DbtvProducao);
                     g.tick(g.cell(0, QStringLiteral("SELECIONADO")));
                     d.B_Novo->click();
                     if (d.isVisible())
                         d.B_Sair->click();
                 });
             });
         },
         itens108, QString::number(contagem(itens108).toInt() + 1)},
        {"order copy: two copies, the second's description typed in the grid, Copiar without leaving the row",
         [&] {
             naCopiaMove(lista->SpeedButton2, [&](TF_CopiaMove_OrdemVenda &c) {
                 digita(c.edtQntdCopias, QStringLiteral("2"), c.grdCopia);
                 GridDriver g(*c.grdCopia);
                 ASSERT_TRUE(g.type(g.cell(1, QStringLiteral("DESCRICAO")), QStringLiteral("Cópia para Dubai")));
                 script.answer(ui::Result::Yes);
                 c.B_Copia->click();
             });
         },
         QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE DESCRICAO = 'Cópia para Dubai'"), QStringLiteral("1")},
        {"order move: the destination company typed, Mover without leaving the edit",
         [&] {
             naCopiaMove(lista->SpeedButton1, [&](TF_CopiaMove_OrdemVenda &c) {
                 digitaSemSair(c.edtEmpresaDestino, QStringLiteral("3"));
                 script.answer(ui::Result::Yes);
                 c.B_Move->click();
             });
         },
         QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104"), QStringLiteral("3")},
        {"container move: the destination invoice typed, OK without leaving the edit",
         [&] {
             noContainer<TF_OrdemVendaExportacaoDetalheMoverContainer>(901, &AbaContainers::b_MoverContainer, [&](auto &m) {
                 digitaSemSair(m.edInvoice, QStringLiteral("INV-128"));
                 m.SpeedButton2->click();
             });
         },
         QStringLiteral("SELECT ID_INVOICE FROM KOLVA_VEN.CONTAINER WHERE ID_CONTAINER = 901"), QStringLiteral("128")},
        {"container copy: two copies into the invoice typed, OK without leaving the edit",
         [&] {
             noContainer<TF_OrdemVendaExportacaoDetalheCopiarContainer>(901, &AbaContainers::b_CopiarContainer, [&](auto &c) {
                 digitaSemSair(c.AdrockQuantidade, QStringLiteral("2"));
                 digitaSemSair(c.edInvoice, QStringLiteral("INV-128-B"));
                 c.SpeedButton2->click();
             });
         },
         copias901, QString::number(contagem(copias901).toInt() + 2)},
    };
    for (const Valor &v : valores) {
        SCOPED_TRACE(v.nome);
        script.clear();
        v.digitaEConfirma();
        EXPECT_EQ(banco(v.sql).toString().toStdString(), v.esperado.toStdString())
            << v.nome << " | " << textos().join(u'|').toStdString();
    }
}

// A move the container's rules refuse (container 128's exchange is
// negotiated without its date and rate) leaves the container as it was: the
// dialog cancelled, the order is left without "Dados alterados" and no
// container was moved.
TEST_P(EditsKeptDialogos, AMoveRefusedByTheContainersRulesLeavesTheContainerAsItWas)
{
    const auto antes = demo->digest();
    noContainer<TF_OrdemVendaExportacaoDetalheMoverContainer>(128, &AbaContainers::b_MoverContainer, [&](auto &m) {
        digitaSemSair(m.edInvoice, QStringLiteral("INV-128-B"));
        m.SpeedButton2->click();
        ASSERT_TRUE(m.isVisible());
        EXPECT_TRUE(textos().value(0).contains(QStringLiteral("câmbio negociado"))) << textos().join(u'|').toStdString();
        m.SpeedButton1->click();
        EXPECT_EQ(editor->Q_Container->state(), db::DataSetState::Browse);
        EXPECT_EQ(editor->Q_Container->fieldByName(QStringLiteral("ID_CONTAINER")).asInteger(), 128);
        EXPECT_EQ(editor->Q_Container->fieldByName(QStringLiteral("ID_INVOICE")).asInteger(), 128);
    });
    EXPECT_EQ(textos().size(), 1) << textos().join(u'|').toStdString();
    EXPECT_EQ(test::arquivosAlterados(antes, demo->digest()), QStringList());
}

// Every column of the containers on the tab "Invoices" (the order editor's
// level grid) that a person can type into, typed in container 901 of order
// 128 and saved by "Grava" without leaving the row, reads back what was
// typed. The stuffing type is typed last: "Local" locks the warehouse's
// columns.
TEST_P(EditsKeptDialogos, EveryEditableContainerColumnOfTheInvoicesTabKeepsWhatIsTyped)
{
    // Container 901 of the second invoice: exchange data complete, stuffed
    // at warehouse 1 with lines (so its remittance note is not typed).
    const test::LevelRecords container901 = {{1, {901, 901}}};
    // Another warehouse and the one carrier whose entity is active.
    const test::OwnValues proprios = {
        {QStringLiteral("cxGrid1.1.ID_ARMAZEM_EXPORTACAO"), {QStringLiteral("2"), QStringLiteral("2")}},
        {QStringLiteral("cxGrid1.1.SEQUENCIAL_TRANSPORTADORA"), {QStringLiteral("1"), QStringLiteral("1")}},
    };
    const auto abre = [&](const std::function<void()> &passos, bool salva) { naOrdem(128, passos, Salva::Grava, salva); };
    const QString tipo = QStringLiteral("cxGrid1.1.DESC_TIPO_ESTUFAGEM");
    QStringList feitos = {tipo};
    test::typeEveryLevelColumn(*editor, script, abre, proprios, container901, feitos);
    feitos.removeAll(tipo);
    test::typeEveryLevelColumn(*editor, script, abre, proprios, container901, feitos);

    // Shown only: the names the codes bring, the sale and re-invoicing
    // orders and notes, the situation.
    QStringList colunas;
    for (const QString &n : test::untyped(*editor, feitos))
        if (n.startsWith(QStringLiteral("cxGrid1.1.")))
            colunas << n.mid(10);
    EXPECT_EQ(colunas.join(u' ').toStdString(),
              "DESCRICAO_ARMAZEM NOTA_SAIDA RAZAO_SOCIAL_TRANSPORTADORA SEQUENCIAL_PEDIDO NUMERO_NOTA PEDIDO_REFATURAMENTO "
              "NOTA_REFATURAMENTO DESCRICAO_SITUACAO");
}

// Esc in a cell being typed abandons what was typed there, as the grids'
// own message tells ("Use a tecla Esc para abandonar as alterações"): the
// screen stays open, the cell shows what it held, and leaving the order
// afterwards asks nothing and changes nothing. (Esc closed the whole order
// editor, asking "Dados alterados" for the abandoned text.)
TEST_P(EditsKeptDialogos, EscInACellBeingTypedAbandonsItAndKeepsTheScreenOpen)
{
    struct Celula {
        const char *nome;
        int ordem;
        QWidget *aba;
        std::function<QModelIndex(GridDriver &)> celula;
        std::function<GridDriver()> grade;
    };
    auto invoices = [&] { return GridDriver(*editor->abaInvoices->cxGrid1); };
    auto produtos = [&] { return GridDriver(*editor->abaProdutos->grdProdutos); };
    auto container = [](const char *campo) {
        return [campo](GridDriver &g) { return g.row(1, 901, QLatin1String(campo)); };
    };
    const std::vector<Celula> celulas = {
        {"container number (text)", 128, editor->TabInvoices, container("NUMERO_CONTAINER"), invoices},
        {"stuffing date (date)", 128, editor->TabInvoices, container("DATA_CARREGAMENTO"), invoices},
        {"stuffing type (list)", 128, editor->TabInvoices, container("DESC_TIPO_ESTUFAGEM"), invoices},
        {"carrier (search button)", 128, editor->TabInvoices, container("SEQUENCIAL_TRANSPORTADORA"), invoices},
        {"shipping note (memo)", 128, editor->TabInvoices, container("OBSERVACAO_EXPEDICAO"), invoices},
        {"item quantity (flat grid)", 107, editor->TabProdutos,
         [](GridDriver &g) { return g.cell(0, QStringLiteral("QUANTIDADE")); }, produtos},
    };
    for (const Celula &c : celulas) {
        SCOPED_TRACE(c.nome);
        script.clear();
        const auto antes = demo->digest();
        bool aberto = false;
        QString mostrado, depois;
        naOrdem(c.ordem, [&] {
            editor->PageControl1->setCurrentWidget(c.aba);
            GridDriver g = c.grade();
            const QModelIndex at = c.celula(g);
            mostrado = g.text(at);
            g.click(at);
            g.press(Qt::Key_F2);
            QWidget *e = g.editor();
            ASSERT_NE(e, nullptr);
            if (auto *combo = qobject_cast<QComboBox *>(e); combo && !combo->isEditable())
                QTest::keyClick(combo, combo->currentIndex() > 0 ? Qt::Key_Up : Qt::Key_Down);
            else
                test::typeText(e, QStringLiteral("1"));
            QTest::keyClick(e, Qt::Key_Escape);
            QApplication::processEvents();
            aberto = editor->isVisible();
            depois = g.text(c.celula(g));
            EXPECT_EQ(g.editor(), nullptr);
        });
        EXPECT_TRUE(aberto);
        EXPECT_EQ(depois.toStdString(), mostrado.toStdString());
        EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
        EXPECT_EQ(test::arquivosAlterados(antes, demo->digest()), QStringList());
    }
}

// Every bound control of the editor's smaller dialogs (an invoice's
// history entry and forecast expense, an attached document, a discount, a
// container's line, an exchange movement of an invoice), typed with keys
// and saved by the dialog's "Grava" without leaving it, read back from the
// dialog opened again. A control added to one of them joins by itself.
TEST_P(EditsKeptDialogos, EveryBoundControlOfTheEditorsSmallerDialogsKeepsWhatIsTyped)
{
    struct Dialogo {
        const char *nome;
        std::function<void(const std::function<void()> &passos, bool salva)> abre;
        test::OwnValues proprios;
        QString naoDigitaveis; // not open to typing (shown only)
        QStringList fora = {}; // not typed alone here (why, beside each)
    };
    QWidget *atual = nullptr;
    documentoAnexo();
    // A second receivable title of invoice INV-112, so that the discount's
    // title can be changed to another that the invoice has.
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
                                    "NUMERO_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
                                    "SELECT 9112, CODIGO_EMPRESA, 'TR-112-B', DATA_EMISSAO, DATA_VENCIMENTO, 100 "
                                    "FROM KOLVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'TR-112'"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
                                    "SEQUENCIAL_PEDIDO) VALUES (9112, 8112)"));
    // Another product of order 128 for the line.
    const QString outroProduto =
        banco(QStringLiteral("SELECT MIN(P.CODIGO_PRODUTO) FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.PRODUTO P "
                             "ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO WHERE I.ID_ORDEM_VENDA = 128 AND P.CODIGO_PRODUTO <> "
                             "(SELECT P2.CODIGO_PRODUTO FROM KOLVA_VEN.CONTAINER_PRODUTO C JOIN KOLVA_VEN.PRODUTO P2 "
                             "ON P2.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO WHERE C.ID_CONTAINER_PRODUTO = 9011)"))
            .toString();
    ASSERT_FALSE(outroProduto.isEmpty());
    const QString notaDa108 =
        banco(QStringLiteral("SELECT NOTA_SAIDA FROM KOLVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1108")).toString();
    ASSERT_FALSE(notaDa108.isEmpty());
    const std::vector<Dialogo> dialogos = {
        {"invoice history entry 12",
         [&](const std::function<void()> &passos, bool salva) {
             noHistorico([&](auto &d) { atual = &d; passos(); }, Salva::Grava, salva);
         },
         {}, QStringLiteral("edtDescricaoSituacao")},
        {"invoice forecast expense 1",
         [&](const std::function<void()> &passos, bool salva) {
             naDespesa([&](auto &d) { atual = &d; passos(); }, Salva::Grava, salva);
         },
         // An eligible account. (A number no account has is cleared without
         // a word and the expense, saved without its account, is no longer
         // listed on its invoice: not typed here.)
         {{QStringLiteral("edtContaContabil"), {QStringLiteral("3102"), QStringLiteral("3102")}}},
         QStringLiteral("edtEmpresa edtDescricaoConta")},
        {"attached document of order 128",
         [&](const std::function<void()> &passos, bool salva) {
             noDocumentoAnexo([&](auto &d) { atual = &d; passos(); }, Salva::Grava, salva);
         },
         {}, QStringLiteral("edtNomeArquivo")}, // the file's name comes with the file
        {"discount TR-112",
         [&](const std::function<void()> &passos, bool salva) {
             naOrdem(112, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabFinanceiro);
                 DescontosOrdem &d = *editor->abaFinanceiro->descontos;
                 atual = d.F_OrdemVendaExportacaoDetalheDesconto;
                 noDialogo(d.b_ModificaDesconto, *d.F_OrdemVendaExportacaoDetalheDesconto, passos, Salva::Grava, salva);
             });
         },
         // The order's one invoice, typed again; its other title.
         {{QStringLiteral("edtInvoice"), {QStringLiteral("INV-112"), QStringLiteral("INV-112")}},
          {QStringLiteral("edtTitulo"), {QStringLiteral("TR-112-B"), QStringLiteral("TR-112-B")}}},
         QStringLiteral("edtValorNacional")}, // computed
        {"exchange movement 3 (an application of invoice 108)",
         [&](const std::function<void()> &passos, bool salva) {
             naInvoice108<AbaContratoCambioInvoice>(&TF_OrdemVendaExportacaoDetalheInvoice::TabSheet5, [&](AbaContratoCambioInvoice &c) {
                 ASSERT_TRUE(c.Q_Aplicacao->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 3));
                 noMovimento(c.btnAlterarAplicacoesContrato, [&](TF_MovimentoContratoCambioDetalhe &m) {
                     atual = &m;
                     passos();
                     if (salva) {
                         m.B_Grava->click();
                     } else {
                         script.answer(ui::Result::No);
                         m.B_Sair->click();
                     }
                 });
             });
         },
         // The outgoing note of invoice 108 (a number no note has is refused
         // with "Nota Fiscal não localizada").
         {{QStringLiteral("edtNotaFiscal"), {notaDa108, notaDa108}}},
         // Shown only: the company, the contract and the invoice (fixed once
         // the movement exists), the note's description, the balances.
         QStringLiteral("edtEmpresaInvoice DBEdit1 edtNumeroContrato DBEdit2 edtNumeroInvoice edtDescNotaSaida "
                        "edtSaldoMoedaInvoice edtValorMoedaContrato"),
         // Typed in their own rows of the values typed: ticked, "Adiantamento"
         // moves the movement to the advances list; the settlement date, with
         // its note, settles it and locks the value and the quotation.
         {QStringLiteral("DBCheckBox1 (ADIANTAMENTO)"), QStringLiteral("cxDBDateEdit2 (DATA_LIQUIDACAO)")}},
        {"line 9011 of container 901 (not shipped yet)",
         [&](const std::function<void()> &passos, bool salva) {
             naOrdem(128, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabInvoices);
                 ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(1, 901));
                 auto &c = *editor->abaContainers->F_OrdemVendaExportacaoDetalheContainer;
                 noDialogo(editor->abaInvoices->b_modifica, c, [&] {
                     ASSERT_TRUE(c.Q_ContainerProduto->locate(QStringLiteral("ID_CONTAINER_PRODUTO"), 9011));
                     noSubDialogo<TF_OrdemVendaExportacaoDetalheContainerProduto>(c.btnAlteraItem, [&](auto &linha) {
                         atual = &linha;
                         passos();
                     }, Salva::Grava, salva);
                 }, Salva::Grava, salva);
             });
         },
         {{QStringLiteral("edtProduto"), {outroProduto, outroProduto}},
          {QStringLiteral("edtEstufadoUnd"), {QStringLiteral("1.200"), QStringLiteral("1200")}},
          {QStringLiteral("edtEstufadoPeso"), {QStringLiteral("1.250,5"), QStringLiteral("1250.5")}}},
         QStringLiteral("edtRazaoEmpresa edtDescProduto edtSequencia rgUnidade rgLocalExpedicao edtValor edtValorFob edtFrete "
                        "edtTotal edtTotalFob edtTotalTransferencia edtTotalFobTransferencia"),
         // Another company is refused alone: the line's shipping sequence is
         // taken in it ("A sequência 1 já foi informada para a empresa ...").
         {QStringLiteral("edtEmpresa (CODIGO_EMPRESA)")}},
    };
    for (const Dialogo &d : dialogos) {
        SCOPED_TRACE(d.nome);
        QStringList feitos = d.fora;
        atual = nullptr;
        test::typeEveryControl([&] { return atual; }, script, d.abre, d.proprios, feitos);
        QString sobra;
        d.abre([&] { sobra = test::untyped(*atual, feitos).join(u' '); }, false);
        EXPECT_EQ(sobra.toStdString(), d.naoDigitaveis.toStdString());
    }
}

KOLVA_SCREENS_ON_BOTH_ENGINES(EditsKeptDialogos);
