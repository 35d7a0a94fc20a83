// Every edit kept in the order screens reached from buttons of the editor
// and of the list: the address complement, the standard texts, "Enviar
// Documentos", and the copy and move dialogs. The same tables as the
// editor's: each screen opened untouched and left (nothing asked, no byte
// of the database changed), and values typed with keys and confirmed
// without leaving the edit, read back from the database. A new screen
// joins by one row.
#include "EditsKeptFixture.h"

#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheMoverCopiarContainer.h"
#include "exportorders/documents/AbaDocumentos.h"
#include "exportorders/documents/TF_OrdemVendaExportacaoDocumentos.h"
#include "exportorders/editor/AbaVenda.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoComplemento.h"
#include "exportorders/items/TF_OrdemVendaExportacaoCopia.h"
#include "exportorders/items/TextosDaOrdem.h"
#include "exportorders/items/TextosPadrao.h"
#include "exportorders/list/TF_CopiaMove_OrdemVenda.h"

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

TEST_F(EditsKeptDialogos, ScreensOpenedAndLeftUntouchedAskNothingAndChangeNoByte)
{
    struct Tela {
        const char *nome;
        std::function<void()> abreESai;
    };
    framework::TF_DetailGrid5 *texto = nullptr;
    const std::vector<Tela> telas = {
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
    for (const Tela &t : telas) {
        SCOPED_TRACE(t.nome);
        script.clear();
        const auto antes = test::digestoBanco(dir.path());
        t.abreESai();
        EXPECT_TRUE(textos().isEmpty()) << t.nome << ": " << textos().join(u'|').toStdString();
        EXPECT_EQ(test::arquivosAlterados(antes, test::digestoBanco(dir.path())), QStringList()) << t.nome;
    }
}

// Every memo of the address complement, typed in the dialog of its button,
// the dialog closed and the order saved by "Grava"; read back from the
// order opened again.
TEST_F(EditsKeptDialogos, EveryAddressOfTheComplementKeepsWhatIsTyped)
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
TEST_F(EditsKeptDialogos, EveryBoundControlOfTheStandardTextEditorsKeepsWhatIsTyped)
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
TEST_F(EditsKeptDialogos, CopiesAndMovesDoWhatIsTypedConfirmedWithoutLeavingTheEdit)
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
TEST_F(EditsKeptDialogos, AMoveRefusedByTheContainersRulesLeavesTheContainerAsItWas)
{
    const auto antes = test::digestoBanco(dir.path());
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
    EXPECT_EQ(test::arquivosAlterados(antes, test::digestoBanco(dir.path())), QStringList());
}
