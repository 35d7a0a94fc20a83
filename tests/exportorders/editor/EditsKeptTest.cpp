// Every edit a person makes in the export order screens is kept, and what a
// person only opens and leaves changes nothing. Two tables: screens opened
// untouched and left (no prompt, no message, the database files byte for
// byte the same), and values typed as a person types them (keys, never
// setters) and saved the way a person saves (Grava, or Sair answered "Sim",
// without leaving the row first), then read back from the database. A new
// screen or a new control joins by one row.
#include "EditsKeptFixture.h"
#include "tests/support/TelasIntocadas.h"

// Drives the export order editor and its dialogs through nested steps: naOrdem opens an order, its
// steps pick a tab and a record, and a helper such as noDialogo goes one dialog deeper with steps
// of its own. The first two tests walk tables written by hand, while the last three hand an opener
// to typeEveryControl or typeEveryColumn, which decides when to open and whether to save. Modal
// dialogs and questions are met through the shared script, so a handler or an answer has to be set
// before the click that needs it. The rows rely on fixed ids of the demo data.
TEST_P(EditsKept, ScreensOpenedAndLeftUntouchedAskNothingAndChangeNoByte)
{
    // Each row pairs a name for the report with the steps that open a screen and leave it.
    // Building the table opens nothing: the lambdas only run once the table is handed over at the
    // end of the test, while the locals they capture by reference are still alive.
    const std::vector<test::TelaIntocada> telas = {
        {"order editor, every tab (order 104)", [&] { naOrdem(104, [&] { visitaAbas(); }); }},
        {"order editor, every tab (order 112, finance)", [&] { naOrdem(112, [&] { visitaAbas(); }); }},
        {"order editor, every tab (order 128, invoices)", [&] { naOrdem(128, [&] { visitaAbas(); }); }},
        {"item dialog (item 1132 of order 113)",
         [&] {
             naOrdem(113, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabProdutos);
                 // Puts the dataset on item 1132, so that SpeedButton8 opens the dialog on that
                 // item and not on whichever row was current. A failing ASSERT returns only from
                 // the lambda it stands in, which is why the steps return void; the code that
                 // called the lambda goes on, with the failure recorded.
                 ASSERT_TRUE(editor->Q_Produto->locate(QStringLiteral("ID_ORDEM_VENDA_ITEM"), 1132));
                 // The empty steps and the final false belong together: nothing is typed, so
                 // nothing is to be saved. The rows of the next test that type something pass true
                 // in the same place.
                 noDialogo(editor->abaProdutos->SpeedButton8, *editor->abaProdutos->dialogo, [] {}, Salva::SairSim, false);
             });
         }},
        {"invoice editor (invoice 128)",
         [&] {
             naOrdem(128, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabInvoices);
                 ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(0, 128));
                 noDialogo(editor->abaInvoices->b_modifica, *editor->F_OrdemVendaExportacaoDetalheInvoice, [] {},
                           Salva::SairSim, false);
             });
         }},
        {"container editor (first container of order 128)",
         [&] {
             const int container = containerDa(128);
             naOrdem(128, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabInvoices);
                 // Level 0 of this grid takes invoice ids and level 1 container ids. The same
                 // button, b_modifica, opens the invoice editor in the row above and the container
                 // editor here, so the focused record decides which dialog noDialogo has to meet.
                 ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(1, container));
                 noDialogo(editor->abaInvoices->b_modifica, *editor->abaContainers->F_OrdemVendaExportacaoDetalheContainer,
                           [] {}, Salva::SairSim, false);
             });
         }},
        {"exchange movement dialog (application 3 of invoice 108)",
         [&] {
             naOrdem(108, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabInvoices);
                 ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(0, 108));
                 auto &inv = *editor->F_OrdemVendaExportacaoDetalheInvoice;
                 noDialogo(editor->abaInvoices->b_modifica, inv, [&] {
                     inv.PageControl1->setCurrentWidget(inv.TabSheet5);
                     // The content of the tab is a child widget looked up by its class, so the
                     // lookup can give null; it is checked before its dataset is used.
                     auto *contrato = inv.TabSheet5->findChild<AbaContratoCambioInvoice *>();
                     ASSERT_NE(contrato, nullptr);
                     ASSERT_TRUE(contrato->Q_Aplicacao->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 3));
                     // The handler is registered before btnAlterarAplicacoesContrato is clicked,
                     // because that click does not return while the modal dialog is open.
                     // Registered after the click, it would come too late to close the dialog.
                     script.onModal([&](QDialog &d) {
                         showActive(d);
                         auto *movimento = qobject_cast<framework::TF_DetailGrid5 *>(&d);
                         ASSERT_NE(movimento, nullptr);
                         // The answer is in place before B_Sair is clicked, since a question would
                         // come up inside that click. An untouched dialog is expected to ask
                         // nothing.
                         script.answer(ui::Result::No);
                         movimento->B_Sair->click();
                     });
                     contrato->btnAlterarAplicacoesContrato->click();
                 }, Salva::SairSim, false);
             });
         }},
        {"container line and its criteria (first line of the first container of order 128)",
         [&] {
             const int container = containerDa(128);
             naOrdem(128, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabInvoices);
                 ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(1, container));
                 auto &c = *editor->abaContainers->F_OrdemVendaExportacaoDetalheContainer;
                 noDialogo(editor->abaInvoices->b_modifica, c, [&] {
                     // Without a line in the container there would be no record for btnAlteraItem
                     // to open, so an empty one stops the steps here.
                     ASSERT_FALSE(c.Q_ContainerProduto->isEmpty());
                     c.Q_ContainerProduto->first();
                     script.onModal([&](QDialog &d) {
                         showActive(d);
                         auto &linha = static_cast<TF_OrdemVendaExportacaoDetalheContainerProduto &>(d);
                         // The handlers nest as the dialogs do: this one is registered from inside
                         // the line dialog, just before B_Criterios opens the criteria. When the
                         // criteria close, that click returns and the line dialog is left in its
                         // turn, so one row covers both dialogs.
                         script.onModal([&](QDialog &criterios) {
                             showActive(criterios);
                             static_cast<TF_OrdemVendaExportacaoCriterioExpedicaoContainer &>(criterios).B_Sair->click();
                         });
                         linha.B_Criterios->click();
                         script.answer(ui::Result::No);
                         linha.B_Sair->click();
                     });
                     c.btnAlteraItem->click();
                 }, Salva::SairSim, false);
             });
         }},
        {"counter-mark dialog (counter-mark 1 of order 113)",
         [&] {
             naOrdem(113, [&] {
                 editor->PageControl1->setCurrentWidget(editor->tbContraMarca);
                 script.onModal([&](QDialog &d) {
                     showActive(d);
                     script.answer(ui::Result::No);
                     static_cast<framework::TF_DetailGrid5 &>(*qobject_cast<framework::TF_DetailGrid5 *>(&d)).B_Sair->click();
                 });
                 editor->abaContraMarca->AltContraMarca->click();
             });
         }},
        {"box-label transfer dialog (order 107)", [&] { naTransferenciaDeEtiquetas([](auto &) {}); }},
        {"invoice history dialog (entry 12 of invoice 108)", [&] { noHistorico([](auto &) {}, Salva::SairSim, false); }},
        {"invoice expense dialog (forecast 1 of invoice 108)", [&] { naDespesa([](auto &) {}, Salva::SairSim, false); }},
        {"attached document dialog (order 128)", [&] { noDocumentoAnexo([](auto &) {}, Salva::SairSim, false); }},
        {"discount dialog (TR-112)",
         [&] {
             naOrdem(112, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabFinanceiro);
                 DescontosOrdem &d = *editor->abaFinanceiro->descontos;
                 noDialogo(d.b_ModificaDesconto, *d.F_OrdemVendaExportacaoDetalheDesconto, [] {}, Salva::SairSim, false);
             });
         }},
    };
    // Prepares the document that the attached document row opens. It has to come before the check
    // below, where the digest is taken, or what it writes would count as a change made by a
    // screen.
    documentoAnexo();
    // The digest is passed as a function and not as a value, so that it can be taken afresh
    // whenever the check needs to compare the database files.
    test::esperaNadaPerguntadoNemAlterado(telas, script, [&] { return demo->digest(); });
}

TEST_P(EditsKept, ValuesTypedAsAPersonTypesThemAreStoredWhenSavedWithoutLeavingTheRow)
{
    // One row of the table: the steps type and save, then sql has to give back exactly esperado as
    // text. The loop hands como to digitaESalva; the rows whose steps press the saving button
    // themselves leave that argument unnamed, so their value of como has no effect.
    struct Valor {
        const char *nome;
        Salva como;
        std::function<void(Salva)> digitaESalva;
        QString sql;   // reads the stored value back
        QString esperado;
    };
    // Builds the query that reads one column of item 1071. The column name is placed in the text
    // itself, because SQL does not take a column name as a bound value.
    auto itemDaOrdem107 = [&](const char *coluna) {
        return QStringLiteral("SELECT %1 FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA_ITEM = 1071").arg(QLatin1String(coluna));
    };
    auto naGradeDeProdutos = [&](const char *coluna, const char *texto) {
        // coluna and texto are captured by value because they are parameters of the outer lambda,
        // gone by the time the returned one runs. The pointers stay valid, as the rows pass string
        // literals.
        return [&, coluna, texto](Salva como) {
            naOrdem(107, [&] {
                editor->PageControl1->setCurrentWidget(editor->TabProdutos);
                GridDriver g(*editor->abaProdutos->grdProdutos);
                // The row is found by the id of the item, so the order in which the grid shows its
                // rows does not matter. A negative result means that no row has the id.
                const int linha = g.findRow(QStringLiteral("ID_ORDEM_VENDA_ITEM"), 1071);
                ASSERT_GE(linha, 0);
                // The text is typed with a dot for thousands and a comma for decimals: "5.000" has
                // to be stored as 5000 and "7,25" as 7.25. Nothing moves off the row afterwards,
                // so the save itself has to post the pending edit.
                ASSERT_TRUE(g.type(g.cell(linha, QLatin1String(coluna)), QLatin1String(texto)));
            }, como, true);
        };
    };
    // Several rows write a column that an earlier row also wrote: the order's Descrição, the
    // Quantidade of item 1071, the VALOR of the discount and the Observação of invoice 128. Each
    // of them expects a text different from the earlier one, so a save that stores nothing cannot
    // pass on the value left before it. Keep this when adding a row.
    const std::vector<Valor> valores = {
        {"order editor: Descrição", Salva::Grava,
         [&](Salva como) {
             naOrdem(107, [&] { digita(editor->edtDescricao, QStringLiteral("ORDEM CONFERIDA"), editor->edtCodigoPais); },
                     como, true);
         },
         QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 107"), QStringLiteral("ORDEM CONFERIDA")},
        {"order editor: Descrição with accents", Salva::SairSim,
         [&](Salva como) {
             naOrdem(107, [&] { digita(editor->edtDescricao, QStringLiteral("Açúcar"), editor->edtCodigoPais); }, como, true);
         },
         QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 107"), QStringLiteral("Açúcar")},
        {"Produtos grid: Quantidade with the thousands dot", Salva::SairSim, naGradeDeProdutos("QUANTIDADE", "5.000"),
         itemDaOrdem107("QUANTIDADE"), QStringLiteral("5000")},
        {"Produtos grid: Valor Unitário", Salva::Grava, naGradeDeProdutos("VALOR_UNITARIO", "7,25"),
         itemDaOrdem107("VALOR_UNITARIO"), QStringLiteral("7.25")},
        {"item dialog: Quantidade", Salva::Grava,
         [&](Salva como) {
             naOrdem(107, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabProdutos);
                 ASSERT_TRUE(editor->Q_Produto->locate(QStringLiteral("ID_ORDEM_VENDA_ITEM"), 1071));
                 auto &dlg = *editor->abaProdutos->dialogo;
                 // como and true go to noDialogo, while naOrdem is called just as for the
                 // untouched screens. What is checked here is the save of the item dialog, not
                 // that of the order editor around it.
                 noDialogo(editor->abaProdutos->SpeedButton8, dlg,
                           [&] { digita(dlg.edtQuantidade, QStringLiteral("1.200"), dlg.edtValorUnitario); }, como, true);
             });
         },
         itemDaOrdem107("QUANTIDADE"), QStringLiteral("1200")},
        {"Financeiro grid: discount Valor", Salva::Grava,
         [&](Salva como) {
             naOrdem(112, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabFinanceiro);
                 GridDriver g(*editor->abaFinanceiro->descontos->DTV_Desconto);
                 const int linha = g.findRow(QStringLiteral("NUMERO_TITULO"), QStringLiteral("TR-112"));
                 ASSERT_GE(linha, 0);
                 // This text has both separators: the dot is dropped and the comma becomes the
                 // decimal point, giving 1300.5. The final zero is missing from the expected text
                 // because the loop writes a double without trailing zeros.
                 ASSERT_TRUE(g.type(g.cell(linha, QStringLiteral("VALOR")), QStringLiteral("1.300,50")));
             }, como, true);
         },
         QStringLiteral("SELECT VALOR FROM KOLVA_VEN.ORDEM_VENDA_DESCONTO WHERE ID_ORDEM_VENDA = 112"), QStringLiteral("1300.5")},
        {"discount dialog: Valor", Salva::Grava,
         [&](Salva como) {
             naOrdem(112, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabFinanceiro);
                 DescontosOrdem &d = *editor->abaFinanceiro->descontos;
                 auto &dlg = *d.F_OrdemVendaExportacaoDetalheDesconto;
                 noDialogo(d.b_ModificaDesconto, dlg, [&] { digita(dlg.edtValor, QStringLiteral("2.000"), dlg.edtTaxa); }, como,
                           true);
             });
         },
         QStringLiteral("SELECT VALOR FROM KOLVA_VEN.ORDEM_VENDA_DESCONTO WHERE ID_ORDEM_VENDA = 112"), QStringLiteral("2000")},
        {"counter-mark dialog: an item ticked with its quantity, the first id the sequence gives", Salva::Grava,
         [&](Salva como) {
             naOrdem(113, [&] {
                 editor->PageControl1->setCurrentWidget(editor->tbContraMarca);
                 auto &dlg = *editor->abaContraMarca->dialogo;
                 noDialogo(editor->abaContraMarca->AltContraMarca, dlg, [&] {
                     GridDriver g(*dlg.grdItens);
                     const int linha = g.findRow(QStringLiteral("ID_ORDEM_VENDA_ITEM"), 1133);
                     ASSERT_GE(linha, 0);
                     // Ticking item 1133 and giving it a quantity makes a line of the
                     // counter-mark. In the expected "100:100" the first number is the id that
                     // line received and the second the quantity typed below; they are equal by
                     // coincidence, so changing the quantity changes only the second.
                     g.tick(g.cell(linha, QStringLiteral("SELECIONADO")));
                     ASSERT_TRUE(g.type(g.cell(linha, QStringLiteral("QUANTIDADE")), QStringLiteral("100")));
                 }, como, true);
             }, como, true);
         },
         QStringLiteral("SELECT ID_OV_CONTRA_MARCA_ITEM || ':' || CAST(QUANTIDADE AS INTEGER) FROM "
                        "KOLVA_VEN.ORDEM_VENDA_CONTRA_MARCA_ITEM WHERE ID_ORDEM_VENDA_ITEM = 1133"),
         QStringLiteral("100:100")},
        {"invoice editor: Observação", Salva::Grava,
         [&](Salva como) {
             naOrdem(128, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabInvoices);
                 ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(0, 128));
                 auto &inv = *editor->F_OrdemVendaExportacaoDetalheInvoice;
                 noDialogo(editor->abaInvoices->b_modifica, inv,
                           [&] { digita(inv.memoObservacao, QStringLiteral("Conferido"), inv.DBEdit1); }, como, true);
             });
         },
         QStringLiteral("SELECT OBSERVACAO FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 128"), QStringLiteral("Conferido")},
        {"invoice editor: Observação with accents, by Sair and Sim", Salva::SairSim,
         [&](Salva como) {
             naOrdem(128, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabInvoices);
                 ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(0, 128));
                 auto &inv = *editor->F_OrdemVendaExportacaoDetalheInvoice;
                 noDialogo(editor->abaInvoices->b_modifica, inv,
                           [&] { digita(inv.memoObservacao, QStringLiteral("Embarque por São Paulo"), inv.DBEdit1); }, como, true);
             }, como, true);
         },
         QStringLiteral("SELECT OBSERVACAO FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 128"), QStringLiteral("Embarque por São Paulo")},
        {"invoice editor: Data Assinatura of the tab Histórico, by Sair and Sim", Salva::SairSim,
         [&](Salva como) {
             naOrdem(128, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabInvoices);
                 ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(0, 128));
                 auto &inv = *editor->F_OrdemVendaExportacaoDetalheInvoice;
                 noDialogo(editor->abaInvoices->b_modifica, inv, [&] {
                     // The date sits in a widget inside this tab, but the query reads it from the
                     // INVOICE row. Leaving the invoice editor by Sair and Sim therefore has to
                     // save what was typed in the tab as well.
                     inv.PageControl1->setCurrentWidget(inv.TabSheet3);
                     auto *h = inv.TabSheet3->findChild<AbaHistoricoInvoice *>();
                     ASSERT_NE(h, nullptr);
                     // Only the digits are typed, as day, month and year: 15032027 is stored as
                     // 2027-03-15. The query keeps the first ten characters, so a time part after
                     // the date does not matter. The history row further down types 02012026 and
                     // expects 2026-01-02, which would also show a day and month changed over.
                     digita(h->edtDataAssinatura, QStringLiteral("15032027"), h->edtDataAprovacao);
                 }, como, true);
             }, como, true);
         },
         QStringLiteral("SELECT substr(DATA_ASSINATURA_DOCUMENTO, 1, 10) FROM KOLVA_VEN.INVOICE WHERE ID_INVOICE = 128"),
         QStringLiteral("2027-03-15")},
        {"invoice history dialog: Descrição with accents", Salva::Grava,
         [&](Salva como) {
             noHistorico([&](auto &d) { digita(d.mmDescricao, QStringLiteral("Cópia dos documentos à alfândega"), d.edtData); },
                         como, true);
         },
         QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_ORDEM_VENDA_HISTORICO = 12"),
         QStringLiteral("Cópia dos documentos à alfândega")},
        {"invoice history dialog: Data, by Sair and Sim", Salva::SairSim,
         [&](Salva como) { noHistorico([&](auto &d) { digita(d.edtData, QStringLiteral("02012026"), d.mmDescricao); }, como, true); },
         QStringLiteral("SELECT substr(DATA, 1, 10) FROM KOLVA_VEN.ORDEM_VENDA_HISTORICO WHERE ID_ORDEM_VENDA_HISTORICO = 12"),
         QStringLiteral("2026-01-02")},
        {"invoice expense dialog: Valor with the thousands dot", Salva::Grava,
         [&](Salva como) { naDespesa([&](auto &d) { digita(d.edtValor, QStringLiteral("1.750,25"), d.edtDataPrevisao); }, como, true); },
         QStringLiteral("SELECT VALOR FROM KOLVA_VEN.INVOICE_DESPESA_PREVISAO WHERE ID_INVOICE_DESPESA_PREVISAO = 1"),
         QStringLiteral("1750.25")},
        {"attached document dialog: Observação, by Sair and Sim", Salva::SairSim,
         [&](Salva como) {
             // The document has to exist before the dialog can open it. The query has no WHERE and
             // so counts on this being the only attachment. Only the note is typed, yet the file
             // name and the length of the content are read back too, so a save that loses either
             // one fails: the text must end in "laudo.pdf:8".
             documentoAnexo();
             noDocumentoAnexo([&](auto &d) { digita(d.mmObservacao, QStringLiteral("Segunda via autenticada"), d.edtNomeArquivo); },
                              como, true);
         },
         QStringLiteral("SELECT OBSERVACAO || ':' || NOME_ARQUIVO || ':' || length(ANEXO) FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO"),
         QStringLiteral("Segunda via autenticada:laudo.pdf:8")},
        {"exchange movement dialog: Adiantamento ticked with a click (application 3 of invoice 108)", Salva::Grava,
         [&](Salva) {
             // The tab is named by a pointer to member and its content by the template argument,
             // and the steps receive that content as c. Both have to fit together:
             // AbaContratoCambioInvoice is the widget that lives in TabSheet5.
             naInvoice108<AbaContratoCambioInvoice>(&TF_OrdemVendaExportacaoDetalheInvoice::TabSheet5, [&](AbaContratoCambioInvoice &c) {
                 ASSERT_TRUE(c.Q_Aplicacao->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 3));
                 noMovimento(c.btnAlterarAplicacoesContrato, [&](TF_MovimentoContratoCambioDetalhe &m) {
                     // A click reverses the box, so it has to start unticked; from a ticked one
                     // the click would clear it and the row would store the opposite.
                     ASSERT_FALSE(m.DBCheckBox1->isChecked());
                     clicaCaixa(m.DBCheckBox1);
                     m.B_Grava->click();
                 });
                 // An advance by design now: listed among the advances, no
                 // longer among the applications, and shown ticked when
                 // opened from there.
                 EXPECT_FALSE(c.Q_Aplicacao->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 3));
                 ASSERT_TRUE(c.Q_Adiantamento->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 3));
                 noMovimento(c.btnAlteraAdiantamentoContrato, [&](TF_MovimentoContratoCambioDetalhe &m) {
                     // The id is checked before the tick, so that another advance that happens to
                     // be ticked cannot pass for movement 3.
                     EXPECT_EQ(m.movimento().fieldByName(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO")).asInteger(), 3);
                     EXPECT_TRUE(m.DBCheckBox1->isChecked());
                     script.answer(ui::Result::No);
                     m.B_Sair->click();
                 });
             });
         },
         QStringLiteral("SELECT ADIANTAMENTO FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = 3"),
         QStringLiteral("1")},
        {"exchange movement dialog: Data Liquidação with its Nota Fiscal (advance 1 of invoice 108)", Salva::Grava,
         [&](Salva) {
             // The dialog takes the number of the Nota Fiscal, while the movement stores its
             // SEQUENCIAL_NOTA_SAIDA. The number is looked up for 1108 and typed, and the save has
             // to turn it back into 1108, the second half of the expected "2027-03-15:1108".
             const QString nota =
                 banco(QStringLiteral("SELECT NOTA_SAIDA FROM KOLVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = 1108")).toString();
             naInvoice108<AbaContratoCambioInvoice>(&TF_OrdemVendaExportacaoDetalheInvoice::TabSheet5, [&](AbaContratoCambioInvoice &c) {
                 ASSERT_TRUE(c.Q_Adiantamento->locate(QStringLiteral("ID_MOVIMENTO_CONTRATO_CAMBIO"), 1));
                 noMovimento(c.btnAlteraAdiantamentoContrato, [&](TF_MovimentoContratoCambioDetalhe &m) {
                     digita(m.edtNotaFiscal, nota, m.cxDBDateEdit2);
                     digita(m.cxDBDateEdit2, QStringLiteral("15032027"), m.edtNotaFiscal);
                     m.B_Grava->click();
                 });
             });
         },
         QStringLiteral("SELECT substr(DATA_LIQUIDACAO, 1, 10) || ':' || SEQUENCIAL_NOTA_SAIDA FROM KOLVA_FIN.MOVIMENTO_CONTRATO_CAMBIO "
                        "WHERE ID_MOVIMENTO_CONTRATO_CAMBIO = 1"),
         QStringLiteral("2027-03-15:1108")},
        {"box-label transfer: labels ticked in Produção, the destination typed, Transferir", Salva::SairSim,
         [&](Salva) {
             // The destination makes product 1001 only, the product of the ticked labels.
             session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = 111"));
             session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                                             "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO) VALUES (9111, 111, 1, 1000, 5)"));
             // Labels 1002 and 1006 are the ones ticked. The query looks for 1002, 1003 and 1006
             // in order 111 and gives the lowest, the highest and the count: "1002,1006,2". Had
             // 1003 moved too, only the count would show it, as 3.
             naTransferenciaDeEtiquetas([&](auto &d) {
                 digita(d.edtOrdemVenda, QStringLiteral("111"), d.edtProduto);
                 d.B_Transferencia->click();
             }, {1002, 1006});
         },
         // Label 1003, not ticked, stays with order 107.
         QStringLiteral("SELECT MIN(ID_LOTE_ENTRADA) || ',' || MAX(ID_LOTE_ENTRADA) || ',' || COUNT(*) FROM KOLVA_PCP.LOTE_ENTRADA "
                        "WHERE ID_ORDEM_VENDA = 111 AND ID_LOTE_ENTRADA IN (1002, 1003, 1006)"),
         QStringLiteral("1002,1006,2")},
    };
    for (const Valor &v : valores) {
        SCOPED_TRACE(v.nome);
        // Drops the handlers and answers a previous row may have left, so that they cannot meet
        // the dialogs of this one.
        script.clear();
        v.digitaESalva(v.como);
        const QVariant gravado = banco(v.sql);
        // A column may come back as a double or as another type, depending on how the database
        // gives it. A double is written with up to 15 significant digits, which turns 1750.25 into
        // "1750.25" and 5000 into "5000" without a tail of binary rounding. A null becomes an
        // empty text, which no row expects.
        const QString texto = gravado.typeId() == QMetaType::Double ? QString::number(gravado.toDouble(), 'g', 15) : gravado.toString();
        // The messages collected on the screen are added to the failure, since a refused save
        // often explains itself there.
        EXPECT_EQ(texto.toStdString(), v.esperado.toStdString()) << v.nome << " | " << textos().join(u'|').toStdString();
    }
}

// Every control of the order editor bound to a field, in every tab that
// shows, gets a new value typed as a person types it; "Grava" without
// leaving the control; the order opened again shows the value stored. A
// control added to the editor joins by itself. Order 104 takes most; 107
// (with an invoice) the commission, which 104 locks.
TEST_P(EditsKept, EveryBoundControlOfTheOrderEditorKeepsWhatIsTyped)
{
    KOLVA_LONG_TABLE_ON_SERVER_ONLY_WHEN_ASKED(engine());
    // Codes must name a row that exists (and, for a party, an active one);
    // the shipment years come as a start before the end.
    const test::OwnValues proprios = {
        {QStringLiteral("DBEdit6"), {QStringLiteral("2496"), QStringLiteral("2496")}},     // country
        {QStringLiteral("edtIdioma"), {QStringLiteral("3"), QStringLiteral("3")}},         // language
        {QStringLiteral("edtContrato"), {QStringLiteral("ACE-2026-004"), QStringLiteral("ACE-2026-004")}},
        {QStringLiteral("DBEdit10"), {QStringLiteral("CAD"), QStringLiteral("CAD")}},      // payment form
        {QStringLiteral("DBEdit8"), {QStringLiteral("CIF"), QStringLiteral("CIF")}},       // incoterms
        {QStringLiteral("edtShipAnoInicio"), {QStringLiteral("2025"), QStringLiteral("2025")}},
        {QStringLiteral("edtShipAnoFinal"), {QStringLiteral("2027"), QStringLiteral("2027")}},
        {QStringLiteral("DBEdit4"), {QStringLiteral("101"), QStringLiteral("101")}},       // importer
        {QStringLiteral("DBEdit15"), {QStringLiteral("102"), QStringLiteral("102")}},      // notify party
        {QStringLiteral("DBEdit5"), {QStringLiteral("103"), QStringLiteral("103")}},       // consignee
        {QStringLiteral("DBEdit14"), {QStringLiteral("500"), QStringLiteral("500")}},      // forwarder
        {QStringLiteral("DBEdit12"), {QStringLiteral("10"), QStringLiteral("10")}},        // agent
        // A percentage: its column holds up to 999.9999 (a server refuses more).
        {QStringLiteral("DBEdit13"), {QStringLiteral("12,5"), QStringLiteral("12.5")}},
    };
    // No forwarder, so that typing the one active supplier is a change.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET CODIGO_DESPACHANTE = NULL WHERE ID_ORDEM_VENDA IN (104, 107)"));
    // One list serves both orders. A name in it counts as dealt with, so the pass over 107 adds to
    // what 104 typed, and what is still missing after both is what untyped reports.
    QStringList feitos;
    for (int ordem : {104, 107})
        test::typeEveryControl(*editor, script, [&](const std::function<void()> &passos, bool salva) {
            // typeEveryControl supplies both the steps and salva, so this one opener serves for
            // typing and saving as well as for opening the order again only to read. Where
            // proprios gives a value, its first text is typed and its second is expected back, as
            // "12,5" and "12.5" for DBEdit13.
            naOrdem(ordem, passos, Salva::Grava, salva);
        }, proprios, feitos);

    // What no person types in these orders: the key and the user, the names
    // the codes bring, what is chosen only for a new order, the integration's
    // type, the proforma (it fills the order from another), the market (the
    // country has one), the brand (shown from the importer) and the tab RTC
    // (hidden for these orders); and the grids, typed below.
    QStringList controles;
    // Names with a dot are grid columns, written as grid.column; they are left to the next test.
    for (const QString &n : test::untyped(*editor, feitos))
        if (!n.contains(u'.'))
            controles << n;
    // The names stand in the order in which untyped gives them, because the two lists are compared
    // as joined text. A new name has to go in at its own place, not at the end.
    const QStringList naoDigitaveis = {
        "edtOrdemVenda", "edtUsuarioDigitacao", "rgCategoria", "rdgTipo", "dbTipoExportacao", "mmoAjustePrecoCotacao",
        "rgEntregasRecorrentes", "mmoDescAtualizacaoLp", "mmoOutrasInformacoes", "mmoFonteComposicaoPreco", "edtProforma",
        "txtedtProforma", "txtDBEdit6", "dbedtDestinoAbate", "txtdbedtDestinoAbate", "txtDBEdit11", "txtedtIdioma",
        "txtDBEdit16", "txtDBEdit10", "txtDBEdit8", "txtedtPortoDestino", "edtBrand",
        "txtDBEdit4", "txtdbeComprador", "txtDBEdit15", "txtDBEdit5", "txtDBEdit7", "txtDBEdit14", "txtDBEdit12"};
    // The comparison works both ways: a new control that could not be typed shows up on the left,
    // and a listed one that has become typable goes missing there. Either way the list above has
    // to be looked at again.
    EXPECT_EQ(controles.join(u' ').toStdString(), naoDigitaveis.join(u' ').toStdString());
}

// Every column of the order editor's grids (in every tab that shows) that
// a person can type into, typed in the first row and saved by "Grava"
// without leaving the row, reads back what was typed.
TEST_P(EditsKept, EveryEditableGridColumnOfTheOrderEditorKeepsWhatIsTyped)
{
    KOLVA_LONG_TABLE_ON_SERVER_ONLY_WHEN_ASKED(engine());
    // A second receivable title of invoice INV-112, so that the discount's
    // title can be changed to another that the invoice has.
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, "
                                    "NUMERO_TITULO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR) "
                                    "SELECT 9112, CODIGO_EMPRESA, 'TR-112-B', DATA_EMISSAO, DATA_VENCIMENTO, 100 "
                                    "FROM KOLVA_FIN.TITULO_RECEBER WHERE NUMERO_TITULO = 'TR-112'"));
    // Ties title 9112 to 8112, without which it would not be found among the titles of the invoice
    // and typing TR-112-B could be refused. The title is inserted first because this row refers to
    // it.
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.RELACIONAMENTO_TITULO_RECEBER (SEQUENCIAL_TITULO_RECEBER, "
                                    "SEQUENCIAL_PEDIDO) VALUES (9112, 8112)"));
    // The keys are the grid's name, a dot and the column. These columns take only values that
    // exist in the data, so a made-up text would not do.
    const test::OwnValues proprios = {
        {QStringLiteral("grdProdutos.CODIGO_PRODUTO"), {QStringLiteral("1002"), QStringLiteral("1002")}},
        {QStringLiteral("DTV_Desconto.NUMERO_INVOICE"), {QStringLiteral("INV-112"), QStringLiteral("INV-112")}},
        {QStringLiteral("DTV_Desconto.NUMERO_TITULO"), {QStringLiteral("TR-112-B"), QStringLiteral("TR-112-B")}},
    };
    QStringList feitos;
    // Order 112 is the one whose discount and title are prepared above. The list is shared, so a
    // column that one order cannot offer may still be typed in another.
    for (int ordem : {104, 107, 112})
        test::typeEveryColumn(*editor, script, [&](const std::function<void()> &passos, bool salva) {
            naOrdem(ordem, passos, Salva::Grava, salva);
        }, proprios, feitos);
    // The pass over the columns would also succeed if it found nothing to type. These two checks
    // name one column in each of two grids, so that a pass that skips either grid fails.
    EXPECT_TRUE(feitos.contains(QStringLiteral("grdProdutos.QUANTIDADE")));
    EXPECT_TRUE(feitos.contains(QStringLiteral("DTV_Desconto.DATA_TAXA_CAMBIO")));
}

// The same over the invoice editor (invoice 128), the container editor (the
// first container of order 128) and the item dialog (item 1071 of order 107):
// every bound control typed, saved by the dialog's "Grava" without leaving
// it, read back from the dialog opened again.
TEST_P(EditsKept, EveryBoundControlOfTheInvoiceContainerAndItemDialogsKeepsWhatIsTyped)
{
    // One dialog to go through: form is the widget whose controls are typed, and abre opens it,
    // runs the steps it is given and saves when told to. form has to be the same dialog that abre
    // opens, or the controls typed would not be those on the screen.
    struct Dialogo {
        const char *nome;
        QWidget *form;
        test::OpenScreen abre;
        test::OwnValues proprios;
        QStringList fora; // not typed alone here (why, beside each)
    };
    // The three dialogs already exist as members of the editor before any of them is shown, so
    // their addresses can go into the table and the openers can hold them by reference.
    auto &inv = *editor->F_OrdemVendaExportacaoDetalheInvoice;
    auto &cont = *editor->abaContainers->F_OrdemVendaExportacaoDetalheContainer;
    auto &item = *editor->abaProdutos->dialogo;
    // Needed this early, both by the UPDATE below and by the opener of the container editor, which
    // focuses the record by this id.
    const int container = containerDa(128);
    // The container's exchange negotiated with its date and rate, as a save asks.
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.CONTAINER SET DATA_TAXA_CAMBIO = '2026-11-02', VALOR_TAXA_CAMBIO = 5.1 "
                                    "WHERE ID_CONTAINER = %1").arg(container));
    const std::vector<Dialogo> dialogos = {
        {"invoice editor", &inv,
         [&](const std::function<void()> &passos, bool salva) {
             // Each opening goes through the order again: open it, select the tab and the record,
             // then open the dialog. The reading back therefore starts from a reopened order and
             // not from a dialog left on the screen. salva goes only to noDialogo, as the dialog's
             // own Grava is what is being checked.
             naOrdem(128, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabInvoices);
                 ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(0, 128));
                 noDialogo(editor->abaInvoices->b_modifica, inv, passos, Salva::Grava, salva);
             });
         },
         // The commission's controls ask whether to calculate it again.
         {{QStringLiteral("DBEditPercentInvoice"), {QStringLiteral("3,5"), QStringLiteral("3.5"), true}},
          {QStringLiteral("RadioGroupTipoComissao"), {QString(), QString(), true}},
          {QStringLiteral("DBEdit13"), {QStringLiteral("10"), QStringLiteral("10"), true}},   // agent
          {QStringLiteral("DBEdit14"), {QStringLiteral("500"), QStringLiteral("500")}}},   // forwarder
         {}},
        {"container editor", &cont,
         [&](const std::function<void()> &passos, bool salva) {
             naOrdem(128, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabInvoices);
                 ASSERT_TRUE(editor->abaInvoices->cxGrid1->focusRecord(1, container));
                 noDialogo(editor->abaInvoices->b_modifica, cont, passos, Salva::Grava, salva);
             });
         },
         {},
         // Stuffing at a warehouse asks for the warehouse, carrier, plate and
         // seal; an indirect export for its supplier: each refused alone.
         {QStringLiteral("rgTipoEstufagem (TIPO_ESTUFAGEM)"), QStringLiteral("chkExportacaoIndireta (EXPORTACAO_INDIRETA)")}},
        {"item dialog", &item,
         [&](const std::function<void()> &passos, bool salva) {
             naOrdem(107, [&] {
                 editor->PageControl1->setCurrentWidget(editor->TabProdutos);
                 // Placed again at each opening, because the order is opened anew and its dataset
                 // need not stand on item 1071.
                 ASSERT_TRUE(editor->Q_Produto->locate(QStringLiteral("ID_ORDEM_VENDA_ITEM"), 1071));
                 noDialogo(editor->abaProdutos->SpeedButton8, item, passos, Salva::Grava, salva);
             });
         },
         {{QStringLiteral("edtCodigoProduto"), {QStringLiteral("1002"), QStringLiteral("1002")}},
          {QStringLiteral("edtImagem"), {QStringLiteral("2"), QStringLiteral("2")}},              // a product picture
          {QStringLiteral("edtFichaTecnica"), {QStringLiteral("FT-002"), QStringLiteral("FT-002")}}},
         {}},
    };
    for (const Dialogo &d : dialogos) {
        SCOPED_TRACE(d.nome);
        // Starts from the names to leave out, so that typeEveryControl passes over them. They are
        // written as the control's name with its field in brackets, as in "rgTipoEstufagem
        // (TIPO_ESTUFAGEM)", unlike the keys of proprios, which are the bare name.
        QStringList feitos = d.fora;
        test::typeEveryControl(*d.form, script, d.abre, d.proprios, feitos);
        // Guards against a pass that finds hardly anything to type and so succeeds. The names left
        // out do not count: the container editor starts with 2, so its list has to reach at least
        // 13, that is 11 controls typed. The message lists what was not typed.
        EXPECT_GT(feitos.size(), d.fora.size() + 10) << test::untyped(*d.form, feitos).join(u' ').toStdString();
    }
}

// A TEST_P has no cases until its suite is instantiated with parameters, and nothing else here
// does that. The parameter is the database engine, so a query or a value written above has to hold
// on both.
KOLVA_SCREENS_ON_BOTH_ENGINES(EditsKept);
