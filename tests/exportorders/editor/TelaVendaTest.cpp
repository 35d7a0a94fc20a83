// The tab "Venda" of the order editor driven as a person would: typing codes
// and leaving the edits, F3 and a pick in the search dialog, the messages of
// codes that are refused, and a proforma linked, copied and locked, whose
// production companies follow only when the order is saved.
#include "FrameworkFixture.h"

#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoComplemento.h"
#include "exportorders/invoices/AbaInvoices.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/Query.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbYearEdit.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/LevelGridModel.h"
#include "tests/support/BoundControls.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

class TelaVendaTest : public OnEngines<FrameworkDbTest> {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        framework::F_PesquisaGlobal5 = new framework::TF_PesquisaGlobal5();
        lista = std::make_unique<TF_OrdemVendaExportacao>();
        lista->show();
        lista->RdBtnAmbas->click();
        editor = lista->editor();
    }
    void TearDown() override
    {
        lista.reset();
        delete framework::F_PesquisaGlobal5;
        framework::F_PesquisaGlobal5 = nullptr;
        FrameworkDbTest::TearDown();
    }
    QVariant banco(const QString &sql) { return session->scalar(sql); }
    db::Field &campo(const char *nome) { return lista->MainTable->fieldByName(QLatin1String(nome)); }
    ui::DbEdit *edit(Pesquisa p) { return editor->abaVenda->edit(p); }
    QString descricao(Pesquisa p) { return editor->abaVenda->descricao(p)->text(); }
    // Types into the edit and leaves it for the description.
    void digitaESai(Pesquisa p, const QString &texto)
    {
        ui::DbEdit *e = edit(p);
        e->setFocus();
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
        editor->edtDescricao->setFocus();
    }
    // Opens order `id` in the editor and runs `acao` while it is shown.
    void abre(int id, const std::function<void(QDialog &)> &acao)
    {
        ASSERT_TRUE(lista->MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), id)) << id;
        script.clear(); // no answer left over from an earlier opening
        script.onModal([&](QDialog &d) {
            showActive(d);
            acao(d);
            if (d.isVisible()) {
                script.answer(ui::Result::No); // leave without saving
                editor->B_Sair->click();
            }
        });
        lista->B_Altera->click();
    }
    QStringList textos()
    {
        QStringList t;
        for (const auto &m : script.messages())
            t << m.text;
        return t;
    }
    QString empresasProducao(int id)
    {
        return banco(QStringLiteral("SELECT GROUP_CONCAT(CODIGO_EMPRESA) FROM (SELECT CODIGO_EMPRESA FROM "
                                    "KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO WHERE ID_ORDEM_VENDA = %1 ORDER BY 1) AS E")
                         .arg(id))
            .toString();
    }

    std::unique_ptr<TF_OrdemVendaExportacao> lista;
    TF_OrdemVendaExportacaoDetalhe *editor = nullptr;
};

} // namespace

// Codes typed and left: descriptions filled, unknown and refused codes with
// their exact messages.
TEST_P(TelaVendaTest, TypedCodesAreCheckedWhenTheEditIsLeft)
{
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
                                    "(104, 'Inativo SA', 3)"));
    struct Caso {
        Pesquisa p;
        const char *digitado;
        const char *descricao;
        const char *mensagem; // nullptr: no message
    } casos[] = {
        {Pesquisa::Pais, "1600", "China", nullptr},
        {Pesquisa::PortoDestino, "1", "Shanghai", nullptr},
        {Pesquisa::PortoDestino, "3", "Shanghai",
         "Porto não cadastrado no Sistema ou não corresponte ao país informado!"},
        {Pesquisa::Importador, "101", "Asunción Carnes S.R.L.", nullptr},
        {Pesquisa::Importador, "104", "Inativo SA",
         "Atenção! Esse Importador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {Pesquisa::Importador, "999", "", nullptr},
        {Pesquisa::Moeda, "3", "EURO", nullptr},
        {Pesquisa::Incoterms, "CIF", "Cost, Insurance and Freight", nullptr},
        {Pesquisa::Idioma, "42", "", "Idioma não cadastrado no Sistema!"},
        {Pesquisa::Pais, "9999", "", "País não cadastrado no Sistema"},
    };
    abre(104, [&](QDialog &) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.digitado);
            script.clear();
            digitaESai(c.p, QString::fromUtf8(c.digitado));
            EXPECT_EQ(descricao(c.p), QString::fromUtf8(c.descricao));
            EXPECT_EQ(textos(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
        }
        // The country with one market filled it and locked its edit; the
        // unknown country then cleared the market and opened the edit again.
        EXPECT_TRUE(campo("ID_DESTINO_ABATE").isNull());
        EXPECT_FALSE(edit(Pesquisa::MercadoDestino)->isReadOnly());
        digitaESai(Pesquisa::Pais, QStringLiteral("1600"));
        EXPECT_EQ(campo("ID_DESTINO_ABATE").asInteger(), 2);
        EXPECT_TRUE(edit(Pesquisa::MercadoDestino)->isReadOnly());
        EXPECT_FALSE(editor->abaVenda->botao(Pesquisa::MercadoDestino)->isEnabled());
        EXPECT_TRUE(editor->PageControl1->isTabVisible(editor->PageControl1->indexOf(editor->tbContraMarca)));
        digitaESai(Pesquisa::Pais, QStringLiteral("5860"));
        EXPECT_EQ(campo("ID_DESTINO_ABATE").asInteger(), 1);
        EXPECT_FALSE(edit(Pesquisa::MercadoDestino)->isReadOnly());
        EXPECT_FALSE(editor->PageControl1->isTabVisible(editor->PageControl1->indexOf(editor->tbContraMarca)));
    });
}

// F3 in the port edit opens the search on the ports of the order's country;
// the pick fills the code and its description.
TEST_P(TelaVendaTest, F3OpensTheSearchAndThePickIsChecked)
{
    abre(104, [&](QDialog &) {
        digitaESai(Pesquisa::Pais, QStringLiteral("5860"));
        QStringList listados;
        script.onModal([&](QDialog &) {
            auto &f = *framework::F_PesquisaGlobal5;
            for (f.Query.first(); !f.Query.eof(); f.Query.next())
                listados << f.Query.fieldByName(QStringLiteral("Porto")).asString();
            f.Word_Search->setText(QStringLiteral("asun"));
            f.B_Localiza->click();
            if (f.isVisible())
                f.B_OK->click();
        });
        edit(Pesquisa::PortoDestino)->setFocus();
        QTest::keyClick(edit(Pesquisa::PortoDestino), Qt::Key_F3);
        EXPECT_EQ(listados, QStringList{QStringLiteral("Asunción")}); // only Paraguay's ports
        EXPECT_EQ(campo("PORTO_DESTINO").asInteger(), 2);
        EXPECT_EQ(descricao(Pesquisa::PortoDestino), QStringLiteral("Asunción"));

        // The market search needs a country first.
        digitaESai(Pesquisa::Pais, QStringLiteral("0"));
        script.clear();
        edit(Pesquisa::MercadoDestino)->setFocus();
        QTest::keyClick(edit(Pesquisa::MercadoDestino), Qt::Key_F3);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe um País")});

        // A cancelled search changes nothing.
        script.onModal([&](QDialog &) { framework::F_PesquisaGlobal5->B_Cancela->click(); });
        const QVariant antes = campo("CODIGO_CLIENTE").value();
        editor->abaVenda->botao(Pesquisa::Importador)->click();
        EXPECT_EQ(campo("CODIGO_CLIENTE").value(), antes);
    });
}

// A proforma is refused with its message and the field emptied; an accepted
// one copies its data and locks the copied fields; its production companies
// replace the order's only when the order is saved, never on a cancel.
TEST_P(TelaVendaTest, ProformaLinkCopiesLocksAndReplacesCompaniesOnSave)
{
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET UTILIZA_PROFORMA = 1 WHERE CODIGO_EMPRESA = 1"));
    session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.PROFORMA_LINHA_PRODUCAO (ID_PROFORMA, CODIGO_EMPRESA) VALUES (1, 3)"));
    const QString antes = empresasProducao(104);
    ASSERT_EQ(antes, QStringLiteral("1"));

    // PF-1001 is not yet regularised; PF-9 does not exist.
    abre(104, [&](QDialog &) {
        EXPECT_FALSE(edit(Pesquisa::Proforma)->isReadOnly());
        for (const auto &[numero, mensagem] :
             {std::pair{"PF-9", "Atenção! Proforma não localizada no Sistema ou relacionada a uma Ordem de Venda! Por "
                                "favor, verifique!"},
              std::pair{"PF-1001", "A Proforma informada não poderá ser vinculada a essa Ordem de Venda porque não se "
                                   "encontra Regularizada! Por favor, verifique!"}}) {
            script.clear();
            digitaESai(Pesquisa::Proforma, QString::fromUtf8(numero));
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(mensagem)});
            EXPECT_TRUE(campo("NUMERO_PROFORMA").isNull());
            EXPECT_FALSE(edit(Pesquisa::Pais)->isReadOnly());
        }
    });
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.PROFORMA SET REGULARIZADO = 'S' WHERE ID_PROFORMA = 1"));

    // Linked, then left without saving: the companies stay.
    abre(104, [&](QDialog &) {
        digitaESai(Pesquisa::Proforma, QStringLiteral("PF-1001"));
        EXPECT_EQ(campo("ID_PROFORMA").asInteger(), 1);
        EXPECT_EQ(descricao(Pesquisa::Proforma), QStringLiteral("Shanghai Meat Import Co."));
        EXPECT_EQ(edit(Pesquisa::Pais)->text(), QStringLiteral("1600"));
        EXPECT_EQ(descricao(Pesquisa::Moeda), QStringLiteral("DOLAR"));
        EXPECT_EQ(campo("CODIGO_CLIENTE").asInteger(), 100);
        EXPECT_EQ(descricao(Pesquisa::PortoDestino), QStringLiteral("Shanghai"));
        EXPECT_EQ(campo("CODIGO_INCOTERMS").asString(), QStringLiteral("CFR"));
        for (Pesquisa p : {Pesquisa::Moeda, Pesquisa::Pais, Pesquisa::PortoDestino, Pesquisa::FormaPagamento,
                           Pesquisa::Incoterms, Pesquisa::Importador}) {
            EXPECT_TRUE(edit(p)->isReadOnly());
            EXPECT_FALSE(editor->abaVenda->botao(p)->isEnabled());
        }
        EXPECT_FALSE(editor->abaVenda->rgPrePagamento->isEnabled());
        EXPECT_FALSE(editor->abaVenda->SpeedButton10->isEnabled()) << "the importer's address is the proforma's";
        EXPECT_TRUE(editor->abaVenda->SpeedButton9->isEnabled());
    });
    EXPECT_EQ(empresasProducao(104), antes);
    EXPECT_TRUE(banco(QStringLiteral("SELECT ID_PROFORMA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).isNull());

    // Linked and saved (the items follow the proforma): the companies follow.
    abre(104, [&](QDialog &d) {
        digitaESai(Pesquisa::Proforma, QStringLiteral("PF-1001"));
        script.answer(ui::Result::Yes);
        editor->B_Grava->click();
        EXPECT_FALSE(d.isVisible()) << textos().join(u'|').toStdString();
    });
    EXPECT_EQ(empresasProducao(104), QStringLiteral("1,3"));
    EXPECT_EQ(banco(QStringLiteral("SELECT ID_PROFORMA FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toInt(), 1);

    // Opened again, the link locks the fields from the start; emptying the
    // number opens them.
    abre(104, [&](QDialog &) {
        EXPECT_TRUE(edit(Pesquisa::Moeda)->isReadOnly());
        digitaESai(Pesquisa::Proforma, QString());
        EXPECT_TRUE(campo("ID_PROFORMA").isNull());
        EXPECT_FALSE(edit(Pesquisa::Moeda)->isReadOnly());
        EXPECT_FALSE(edit(Pesquisa::Importador)->isReadOnly());
    });
}

// An address button shows the complement dialog with only its party's
// address; what is typed there is the order's and is saved with it.
TEST_P(TelaVendaTest, AddressButtonsEditThePartysAddressOfTheOrder)
{
    auto complemento = [&] { return editor->abaVenda->F_OrdemVendaExportacaoComplemento; };
    abre(104, [&](QDialog &d) {
        QStringList visiveis;
        script.onModal([&](QDialog &dialogo) {
            EXPECT_EQ(&dialogo, complemento());
            showActive(dialogo);
            for (QGroupBox *g : dialogo.findChildren<QGroupBox *>())
                if (g->isVisible())
                    visiveis << g->title();
            ui::DbMemo *memo = complemento()->mmoEnderecoConsignatario;
            memo->setFocus();
            memo->selectAll();
            QTest::keyClicks(memo, QStringLiteral("Rua do Porto, 12"));
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, QStringLiteral("Asuncion - PY"));
            complemento()->B_Sair->click();
        });
        editor->abaVenda->SpeedButton11->click();
        EXPECT_EQ(visiveis, QStringList{QStringLiteral("Endereço Consignatário")});
        EXPECT_EQ(campo("ENDERECO_CONSIGNATARIO").asString(), QStringLiteral("Rua do Porto, 12\nAsuncion - PY"));
        EXPECT_TRUE(campo("ENDERECO_CLIENTE").isNull());

        visiveis.clear();
        script.onModal([&](QDialog &dialogo) {
            for (QGroupBox *g : dialogo.findChildren<QGroupBox *>())
                if (g->isVisible())
                    visiveis << g->title();
            EXPECT_EQ(complemento()->mmoEnderecoConsignatario->toPlainText(),
                      QStringLiteral("Rua do Porto, 12\nAsuncion - PY"));
            complemento()->B_Sair->click();
        });
        editor->abaVenda->SpeedButton10->click();
        EXPECT_EQ(visiveis, QStringList{QStringLiteral("Endereço Importador")});

        script.onModal([](QDialog &) {}); // nothing else is shown
        editor->B_Grava->click();
        EXPECT_FALSE(d.isVisible()) << textos().join(u'|').toStdString();
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT ENDERECO_CONSIGNATARIO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104"))
                  .toString(),
              QStringLiteral("Rua do Porto, 12\nAsuncion - PY"));
}

// Packing, Temperature and Validity offer the company's default first and
// then what its orders used; a new order starts with the defaults, and a
// typed text becomes a suggestion once saved.
TEST_P(TelaVendaTest, PackingTemperatureAndValidityOfferTheCompanysTexts)
{
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET PACKING = 'Caixas 10 kg', "
                                    "DATA_CRIACAO = '2026-01-02' WHERE ID_ORDEM_VENDA = 107"));
    auto itens = [](QComboBox *c) {
        QStringList t;
        for (int i = 0; i < c->count(); ++i)
            t << c->itemText(i);
        return t;
    };
    abre(104, [&](QDialog &d) {
        ui::DbComboBox *packing = editor->abaVenda->cbxPacking;
        EXPECT_EQ(itens(packing).value(0), QStringLiteral("Caixas de papelão 20 kg"));
        EXPECT_TRUE(itens(packing).contains(QStringLiteral("Caixas 10 kg")));
        EXPECT_EQ(itens(editor->abaVenda->cbxTemperature).value(0), QStringLiteral("-18 °C"));
        EXPECT_EQ(itens(editor->abaVenda->cbxValidity).value(0), QStringLiteral("24 meses"));
        EXPECT_EQ(campo("PACKING").value(),
                  banco(QStringLiteral("SELECT PACKING FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")))
            << "loading the lists changes nothing";
        EXPECT_EQ(packing->currentText(), campo("PACKING").asString());

        // A text typed in, saved with the order.
        packing->setFocus();
        packing->lineEdit()->selectAll();
        QTest::keyClicks(packing, QStringLiteral("Sacos 25 kg"));
        editor->edtDescricao->setFocus();
        EXPECT_EQ(campo("PACKING").asString(), QStringLiteral("Sacos 25 kg"));
        editor->B_Grava->click();
        EXPECT_FALSE(d.isVisible()) << textos().join(u'|').toStdString();
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT PACKING FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toString(),
              QStringLiteral("Sacos 25 kg"));

    // A new order of the company: the defaults are filled in, the saved text
    // is among the suggestions.
    script.onModal([&](QDialog &d) {
        showActive(d);
        EXPECT_EQ(campo("PACKING").asString(), QStringLiteral("Caixas de papelão 20 kg"));
        EXPECT_EQ(editor->abaVenda->cbxPacking->currentText(), QStringLiteral("Caixas de papelão 20 kg"));
        EXPECT_EQ(campo("VALIDITY").asString(), QStringLiteral("24 meses"));
        EXPECT_TRUE(itens(editor->abaVenda->cbxPacking).contains(QStringLiteral("Sacos 25 kg")));
        script.answer(ui::Result::No);
        editor->B_Sair->click();
    });
    lista->escolheEmpresa(1);
    lista->B_Novo->click();
}

// The shipping close is written at once with the server's time and the
// database user, and undone the same way; the list shows it under
// "Fechamento"; a pending change that cannot be saved stops it.
TEST_P(TelaVendaTest, ShippingCloseAndItsUndoFromTheInvoicesTab)
{
    auto situacao = [&] {
        return banco(QStringLiteral("SELECT SITUACAO_CONCLUSAO_EXPEDICAO FROM KOLVA_VEN.ORDEM_VENDA "
                                    "WHERE ID_ORDEM_VENDA = 104")).toInt();
    };
    auto usuario = [&] {
        return banco(QStringLiteral("SELECT USUARIO_CONCLUSAO_EXPEDICAO FROM KOLVA_VEN.ORDEM_VENDA "
                                    "WHERE ID_ORDEM_VENDA = 104"));
    };
    const QString desfazer = QStringLiteral("&Desfazer Encerramento Expedição");
    const QString encerrar = QStringLiteral("&Encerrar Expedição");
    abre(104, [&](QDialog &d) {
        editor->PageControl1->setCurrentWidget(editor->TabInvoices);
        QToolButton *botao = editor->abaVenda->SpeedButton15;
        ASSERT_TRUE(botao->isVisible());
        EXPECT_EQ(botao->text(), desfazer) << "order 104 is closed";
        botao->click();
        EXPECT_EQ(situacao(), 0);
        EXPECT_TRUE(usuario().isNull());
        EXPECT_TRUE(campo("FECHAMENTO").isNull());
        EXPECT_EQ(botao->text(), encerrar);
        EXPECT_EQ(lista->MainTable->state(), db::DataSetState::Edit);

        botao->click();
        EXPECT_EQ(situacao(), 1);
        EXPECT_FALSE(usuario().isNull());
        EXPECT_EQ(campo("FECHAMENTO").asString().left(usuario().toString().size() + 3), usuario().toString() + " - ");
        EXPECT_EQ(botao->text(), desfazer);

        // A pending change the post rules refuse: the order is saved first,
        // so nothing is undone and the person stays on the order.
        campo("DESCRICAO").clear();
        script.clear();
        botao->click();
        EXPECT_EQ(textos(), QStringList{QStringLiteral("ATENÇÃO: É necessário informar o Descrição da Ordem de Venda.")});
        EXPECT_EQ(situacao(), 1);
        EXPECT_EQ(botao->text(), desfazer);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(situacao(), 1);
}

// The order row is written by statements generated from its table: a save
// writes what the person changed and leaves a column changed meanwhile by
// another workstation as it is. The editor's datasets are the workspace
// context's, by name.
TEST_P(TelaVendaTest, ASaveWritesOnlyWhatChangedAndTheEditorsDataIsInTheContext)
{
    EXPECT_EQ(lista->contexto().findQuery(QStringLiteral("Q_Invoice")), editor->Q_Invoice);
    EXPECT_EQ(lista->contexto().findQuery(QStringLiteral("Q_Produto")), editor->Q_Produto);
    abre(104, [&](QDialog &d) {
        editor->edtDescricao->setFocus();
        editor->edtDescricao->selectAll();
        QTest::keyClicks(editor->edtDescricao, QStringLiteral("Miudos congelados - Hong Kong"));
        session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET OBSERVACAO = 'Outra estacao' "
                                        "WHERE ID_ORDEM_VENDA = 104"));
        editor->B_Grava->click();
        EXPECT_FALSE(d.isVisible()) << textos().join(u'|').toStdString();
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toString(),
              QStringLiteral("Miudos congelados - Hong Kong"));
    EXPECT_EQ(banco(QStringLiteral("SELECT OBSERVACAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104")).toString(),
              QStringLiteral("Outra estacao"));
}

// The plain fields of the inner tabs are typed, ticked and chosen as a
// person does and saved with the order; the agent's bank data is locked
// with the commission once the order has invoices.
TEST_P(TelaVendaTest, PlainFieldsOfTheInnerTabsAreSavedWithTheOrder)
{
    AbaVenda *aba = nullptr;
    auto digita = [](QWidget *w, const QString &texto) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, texto);
    };
    abre(104, [&](QDialog &d) {
        aba = editor->abaVenda;
        EXPECT_TRUE(aba->mmoDadosBanco->isReadOnly()) << "order 104 has an invoice";
        EXPECT_EQ(aba->edtBrand->text(), QStringLiteral("Boa Vista"));
        EXPECT_TRUE(aba->edtBrand->isReadOnly());
        digita(aba->edtMarca, QStringLiteral("Boa Vista Premium"));
        digita(aba->mmoShipper, QStringLiteral("Frigorifico Boa Vista"));
        aba->AdrockDBRadioGroup1->button(2)->click();
        digita(aba->edtInsurance, QStringLiteral("110% CIF"));
        digita(aba->edtDataAssinatura, QStringLiteral("05/03/2026"));
        aba->chkExigencia->click();
        digita(aba->edtInspetor, QStringLiteral("SGS"));
        // The first shipment week chosen in its list of week texts.
        auto *semana = editor->findChild<ui::DbLookupComboBox *>(QStringLiteral("cbxShipSemanaInicio"));
        ASSERT_NE(semana, nullptr);
        ASSERT_EQ(semana->count(), 52);
        EXPECT_EQ(semana->currentText(), QStringLiteral("Semana %1").arg(campo("SHIP_SEMANA_INICIO").asInteger(), 2, 10,
                                                                         QLatin1Char('0')));
        semana->setFocus();
        ASSERT_GT(campo("SHIP_SEMANA_INICIO").asInteger(), 1);
        semana->setCurrentIndex(0); // never after the last shipment week
        emit semana->activated(0);
        EXPECT_EQ(campo("SHIP_SEMANA_INICIO").asInteger(), 1);
        editor->edtDescricao->setFocus();
        editor->B_Grava->click();
        EXPECT_FALSE(d.isVisible()) << textos().join(u'|').toStdString();
    });
    const QString onde = QStringLiteral(" FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104");
    EXPECT_EQ(banco(QStringLiteral("SELECT MARCA") + onde).toString(), QStringLiteral("Boa Vista Premium"));
    EXPECT_EQ(banco(QStringLiteral("SELECT SHIPPER_BL") + onde).toString(), QStringLiteral("Frigorifico Boa Vista"));
    EXPECT_EQ(banco(QStringLiteral("SELECT TIPO_CONSIGNATARIO") + onde).toString(), QStringLiteral("O"));
    EXPECT_EQ(banco(QStringLiteral("SELECT INSURANCE") + onde).toString(), QStringLiteral("110% CIF"));
    EXPECT_EQ(banco(QStringLiteral("SELECT DATA_ASSINATURA") + onde).toString().left(10), QStringLiteral("2026-03-05"));
    EXPECT_EQ(banco(QStringLiteral("SELECT EXIGENCIA") + onde).toInt(), 1);
    EXPECT_EQ(banco(QStringLiteral("SELECT INSPETOR") + onde).toString(), QStringLiteral("SGS"));
    EXPECT_EQ(banco(QStringLiteral("SELECT SHIP_SEMANA_INICIO") + onde).toInt(), 1);
}


// The shipment years are years: a text that is not one is refused with a
// message when the edit is left and cannot be saved; the arrows step the year.
TEST_P(TelaVendaTest, AShipmentYearThatIsNoYearIsRefusedAndNotSaved)
{
    const QString onde = QStringLiteral(" FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104");
    const QVariant antes = banco(QStringLiteral("SELECT SHIP_ANO_FINAL") + onde);
    struct Caso {
        const char *digitado;
        bool aceito;
    };
    const Caso casos[] = {{"20x6", false}, {"26", false}, {"1850", false}, {"2027", true}};
    abre(104, [&](QDialog &d) {
        ui::DbYearEdit *ano = editor->abaVenda->edtShipAnoFinal;
        ASSERT_EQ(editor->findChild<ui::DbYearEdit *>(QStringLiteral("edtShipAnoFinal")), ano);
        for (const Caso &c : casos) {
            script.clear();
            ano->setFocus();
            ano->selectAll();
            QTest::keyClicks(ano, QLatin1String(c.digitado));
            editor->edtDescricao->setFocus();
            if (c.aceito) {
                EXPECT_TRUE(textos().isEmpty()) << c.digitado << textos().join(u'|').toStdString();
                EXPECT_EQ(campo("SHIP_ANO_FINAL").asInteger(), QByteArray(c.digitado).toInt());
                continue;
            }
            ASSERT_EQ(textos().size(), 1) << c.digitado;
            EXPECT_EQ(textos().front(), QStringLiteral("'%1' não é um ano válido: informe o ano com quatro dígitos, "
                                                       "entre 1900 e 2100.")
                                            .arg(QLatin1String(c.digitado)));
            EXPECT_EQ(ano->text(), QLatin1String(c.digitado)) << "the typed text stays to be corrected";
            EXPECT_EQ(campo("SHIP_ANO_FINAL").value(), antes) << c.digitado;
            // A save does not take it: the same message, the editor stays open.
            script.clear();
            editor->B_Grava->click();
            EXPECT_TRUE(d.isVisible()) << c.digitado;
            EXPECT_EQ(textos().value(0), QStringLiteral("'%1' não é um ano válido: informe o ano com quatro dígitos, "
                                                        "entre 1900 e 2100.")
                                             .arg(QLatin1String(c.digitado)));
            EXPECT_EQ(banco(QStringLiteral("SELECT SHIP_ANO_FINAL") + onde), antes) << c.digitado;
        }
        // The arrow keys step the year of the start.
        ui::DbYearEdit *inicio = editor->abaVenda->edtShipAnoInicio;
        inicio->setFocus();
        inicio->selectAll();
        QTest::keyClicks(inicio, QStringLiteral("2026"));
        QTest::keyClick(inicio, Qt::Key_Up);
        QTest::keyClick(inicio, Qt::Key_Up);
        QTest::keyClick(inicio, Qt::Key_Down);
        EXPECT_EQ(inicio->text(), QStringLiteral("2027"));
        script.clear();
        editor->edtDescricao->setFocus();
        editor->B_Grava->click();
        EXPECT_FALSE(d.isVisible()) << textos().join(u'|').toStdString();
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT SHIP_ANO_INICIO") + onde).toInt(), 2027);
    EXPECT_EQ(banco(QStringLiteral("SELECT SHIP_ANO_FINAL") + onde).toInt(), 2027);
}

// A person cannot type or paste more into the tab's texts than their columns
// keep: typing stops at the width (a beep per refused key), a paste keeps what
// fits and says how much was left out; what is saved is what the person sees.
TEST_P(TelaVendaTest, TextsStopAtTheWidthOfTheirColumns)
{
    const QString onde = QStringLiteral(" FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104");
    QString longo;
    for (int i = 0; longo.size() < 2600; ++i)
        longo += QStringLiteral("Linha %1 da observação; ").arg(i);
    longo.truncate(2600);
    abre(104, [&](QDialog &d) {
        AbaVenda *aba = editor->abaVenda;
        // The widths of the stand-in's columns and of the address dialog's memos.
        struct Largura {
            QWidget *controle;
            int limite;
        };
        const Largura larguras[] = {
            {aba->mmoObservacaoCondicao, 2500},
            {aba->mmoShippingMarks, 2000},
            {aba->mmoShipper, 500},
            {aba->mmoDadosBanco, 500},
            {aba->F_OrdemVendaExportacaoComplemento->mmoEnderecoImportador, 500},
            {editor->findChild<ui::DbMemo *>(QStringLiteral("mmoObservacaoExigencia")), 500},
            {editor->findChild<ui::DbMemo *>(QStringLiteral("mmoBancoExterior")), 500},
            {aba->edtMarca, 100},
            {aba->cbxPacking, 200},
            {editor->findChild<ui::DbEdit *>(QStringLiteral("edtReferenciaCliente")), 30},
        };
        for (const Largura &l : larguras) {
            ASSERT_NE(l.controle, nullptr);
            int limite = 0;
            if (auto *m = qobject_cast<ui::DbMemo *>(l.controle))
                limite = m->textLimit();
            else if (auto *e = qobject_cast<ui::DbLineEdit *>(l.controle))
                limite = e->textLimit();
            else if (auto *c = qobject_cast<ui::DbComboBox *>(l.controle))
                limite = c->textLimit();
            EXPECT_EQ(limite, l.limite) << l.controle->objectName().toStdString();
        }
        auto *internas = editor->findChild<QTabWidget *>(QStringLiteral("PageControlVenda"));
        ASSERT_NE(internas, nullptr);
        internas->setCurrentWidget(aba->TabCondicoes);
        // A text that fits is pasted whole; typed on past 2,500 characters,
        // each key more is refused with a beep.
        ui::DbMemo *observacao = aba->mmoObservacaoCondicao;
        observacao->setFocus();
        observacao->selectAll();
        script.clear();
        QGuiApplication::clipboard()->setText(longo.left(2490));
        QTest::keyClick(observacao, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClicks(observacao, QStringLiteral("0123456789ABCDEFGHIJ"));
        EXPECT_EQ(observacao->toPlainText(), longo.left(2490) + QStringLiteral("0123456789"));
        int bipes = 0;
        for (const auto &c : script.calls())
            bipes += c.type == ui::ScriptedInteraction::CallType::Sound ? 1 : 0;
        EXPECT_EQ(bipes, 10);
        EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
        // A paste into the marks or into a single-line text keeps what fits
        // and says how much was left out.
        QGuiApplication::clipboard()->setText(longo);
        struct Colagem {
            QWidget *pagina, *controle;
            std::function<QString()> texto;
            int limite;
        };
        const Colagem colagens[] = {
            {aba->TabCondicoes, aba->mmoShippingMarks, [aba] { return aba->mmoShippingMarks->toPlainText(); }, 2000},
            {aba->TabNegociacao, aba->edtMarca, [aba] { return aba->edtMarca->text(); }, 100},
        };
        for (const Colagem &c : colagens) {
            internas->setCurrentWidget(c.pagina);
            c.controle->setFocus();
            QTest::keyClick(c.controle, Qt::Key_A, Qt::ControlModifier);
            script.clear();
            QTest::keyClick(c.controle, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(c.texto(), longo.left(c.limite));
            EXPECT_EQ(textos(), QStringList{QStringLiteral("Este campo aceita no máximo %1 caracteres: os %2 caracteres "
                                                           "que passavam do limite não foram incluídos.")
                                                .arg(c.limite)
                                                .arg(longo.size() - c.limite)});
        }
        editor->edtDescricao->setFocus();
        script.clear();
        editor->B_Grava->click();
        EXPECT_FALSE(d.isVisible()) << textos().join(u'|').toStdString();
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT OBSERVACAO_CONDICAO") + onde).toString(),
              longo.left(2490) + QStringLiteral("0123456789"));
    EXPECT_EQ(banco(QStringLiteral("SELECT SHIPPING_MARKS") + onde).toString(), longo.left(2000));
    EXPECT_EQ(banco(QStringLiteral("SELECT MARCA") + onde).toString(), longo.left(100));
}

// A text that came into the order longer than its column (written by another
// way) is shown whole; a save names the field and writes nothing until the
// person shortens it.
TEST_P(TelaVendaTest, ASaveOfATextLongerThanItsColumnIsRefusedNamingTheField)
{
    if (engine() == test::Engine::PostgreSQL)
        GTEST_SKIP() << "the server refuses a text longer than its column, so none can come into an order";
    const QString onde = QStringLiteral(" FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104");
    const QString texto = QString(600, QLatin1Char('b'));
    session->execute(QStringLiteral("UPDATE KOLVA_VEN.ORDEM_VENDA SET BANCO_EXTERIOR = '%1' WHERE ID_ORDEM_VENDA = 104")
                         .arg(texto));
    lista->MainTable->refresh();
    abre(104, [&](QDialog &d) {
        auto *banco = editor->findChild<ui::DbMemo *>(QStringLiteral("mmoBancoExterior"));
        ASSERT_NE(banco, nullptr);
        EXPECT_EQ(banco->toPlainText(), texto);
        editor->edtDescricao->setFocus();
        editor->edtDescricao->selectAll();
        QTest::keyClicks(editor->edtDescricao, QStringLiteral("Miudos - Hong Kong"));
        script.clear();
        editor->B_Grava->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(textos(), QStringList{QStringLiteral("O texto de \"Banco do Cliente\" tem 600 caracteres e o campo "
                                                       "aceita no máximo 500. Reduza o texto antes de gravar.")});
        // Shortened by the person: saved.
        editor->findChild<QTabWidget *>(QStringLiteral("PageControlVenda"))
            ->setCurrentWidget(editor->abaVenda->TabDadosBancarios);
        banco->setFocus();
        banco->selectAll();
        QTest::keyClicks(banco, QStringLiteral("Bank of China, Shanghai"));
        editor->edtDescricao->setFocus();
        script.clear();
        editor->B_Grava->click();
        EXPECT_FALSE(d.isVisible()) << textos().join(u'|').toStdString();
    });
    EXPECT_EQ(banco(QStringLiteral("SELECT BANCO_EXTERIOR") + onde).toString(), QStringLiteral("Bank of China, Shanghai"));
    EXPECT_EQ(banco(QStringLiteral("SELECT DESCRICAO") + onde).toString(), QStringLiteral("Miudos - Hong Kong"));
}

// At the editor's own size (1000 x 680) the tab "Venda" needs no scrolling:
// every field of each of its inner tabs is in view.
TEST_P(TelaVendaTest, TheTabFitsTheEditorsOwnSizeWithoutScrolling)
{
    abre(104, [&](QDialog &d) {
        auto *rolagem = d.findChild<QScrollArea *>(QStringLiteral("ClientScroll"));
        ASSERT_NE(rolagem, nullptr);
        // The client area the editor's own size leaves (this screen may be
        // smaller than the editor).
        const QSize disponivel = QSize(1000, 680) - (d.size() - rolagem->viewport()->size());
        auto *paginas = editor->PageControl1;
        paginas->setCurrentWidget(editor->TabDados);
        QApplication::processEvents();
        // The inner tabs are as tall as the tallest of them: none may make the
        // form taller than the view.
        EXPECT_LE(rolagem->widget()->minimumSizeHint().height(), disponivel.height());
        // Its own width fits (the room around the pages is the client's less the
        // widest page's).
        int maisLarga = 0;
        for (int i = 0; i < paginas->count(); ++i)
            maisLarga = std::max(maisLarga, paginas->widget(i)->minimumSizeHint().width());
        const int margens = rolagem->widget()->minimumSizeHint().width() - maisLarga;
        EXPECT_LE(editor->TabDados->minimumSizeHint().width() + margens, disponivel.width());
    });
}

// The invoice grid's sale-currency column is captioned with the symbol of
// the currency typed on "Venda", as soon as the currency edit is left.
TEST_P(TelaVendaTest, TheInvoiceGridsSaleValueCaptionFollowsTheTypedCurrency)
{
    abre(104, [&](QDialog &) {
        auto legenda = [&] {
            for (const ui::GridColumn &c : editor->abaInvoices->cxGrid1->model()->levelAt(0).columns)
                if (c.fieldName == QLatin1String("VALOR_MOEDA_VENDA"))
                    return c.caption;
            return QStringLiteral("<sem coluna>");
        };
        EXPECT_EQ(legenda(), QStringLiteral("Valor ") + campo("CIFRA_MOEDA").asString());
        ASSERT_TRUE(edit(Pesquisa::Moeda)->isEnabled());
        const std::pair<const char *, const char *> casos[] = {{"3", "Valor €"}, {"1", "Valor R$"}, {"2", "Valor US$"}};
        for (const auto &[moeda, esperado] : casos) {
            digitaESai(Pesquisa::Moeda, QString::fromLatin1(moeda));
            EXPECT_EQ(legenda(), QString::fromUtf8(esperado)) << moeda;
        }
    });
}

// A save refused for the shipment weeks leads to the year of "Shipments Date
// Finish": its tab and inner tab shown, the focus in it.
TEST_P(TelaVendaTest, ARefusedShipmentYearShowsItsTabWithTheFocusInIt)
{
    QWidget *aba = nullptr, *foco = nullptr;
    abre(104, [&](QDialog &) {
        ui::DbYearEdit *ano = editor->abaVenda->edtShipAnoFinal;
        editor->PageControl1->setCurrentWidget(editor->TabDados);
        editor->findChild<QTabWidget *>(QStringLiteral("PageControlVenda"))->setCurrentWidget(editor->abaVenda->TabCondicoes);
        ano->setFocus();
        ano->selectAll();
        QTest::keyClicks(ano, QString::number(campo("SHIP_ANO_INICIO").asInteger() - 1));
        editor->PageControl1->setCurrentWidget(editor->TabProdutos);
        editor->edtDescricao->setFocus();
        script.clear();
        editor->B_Grava->click();
        aba = editor->PageControl1->currentWidget();
        foco = QApplication::focusWidget();
    });
    EXPECT_EQ(textos().value(0),
              QStringLiteral("O ano do Shipments Date não pode ser maior que o ano do Shipments Date Finish"));
    EXPECT_EQ(aba, editor->TabDados);
    EXPECT_TRUE(foco == editor->abaVenda->edtShipAnoFinal || editor->abaVenda->edtShipAnoFinal->isAncestorOf(foco))
        << (foco ? foco->objectName().toStdString() : "no focus");
}


// A party code that no register row has is refused at the save as unknown,
// not as an inactive party: the tab "Venda" shows with the focus in its
// edit, and nothing is written. An inactive party keeps its own message.
TEST_P(TelaVendaTest, AnUnknownPartyCodeIsRefusedAsUnknownAndAnInactiveOneAsInactive)
{
    session->execute(QStringLiteral("INSERT INTO KOLVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ID_ENTIDADE) VALUES "
                                    "(104, 'Inativo SA', 3)"));
    struct Caso {
        int ordem;
        Pesquisa p;
        const char *coluna;
        const char *digitado;
        const char *mensagem;
    } casos[] = {
        {104, Pesquisa::Importador, "CODIGO_CLIENTE", "999", "Importador não cadastrado no Sistema!"},
        {104, Pesquisa::Notificado, "CODIGO_NOTIFICADO", "999", "Notificador não cadastrado no Sistema!"},
        {104, Pesquisa::Consignatario, "CODIGO_CONSIGNATARIO", "999", "Consignatário não cadastrado no Sistema!"},
        {104, Pesquisa::Despachante, "CODIGO_DESPACHANTE", "999", "Despachante não cadastrado no Sistema!"},
        // (the agent on an order whose commission is still open)
        {107, Pesquisa::Agente, "CODIGO_AGENTE", "999", "Agente não cadastrado no Sistema!"},
        {104, Pesquisa::Importador, "CODIGO_CLIENTE", "104",
         "Atenção! Esse Importador encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        // A forwarder whose register row names no entity counts as inactive.
        {104, Pesquisa::Despachante, "CODIGO_DESPACHANTE", "501",
         "Atenção! Esse Despachante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        SCOPED_TRACE(c.coluna);
        const QString gravado = QStringLiteral("SELECT COALESCE(CAST(%1 AS TEXT), '-') FROM KOLVA_VEN.ORDEM_VENDA "
                                               "WHERE ID_ORDEM_VENDA = %2")
                                    .arg(QLatin1String(c.coluna))
                                    .arg(c.ordem);
        const QString antes = banco(gravado).toString();
        const bool desconhecido = QLatin1String(c.digitado) == QLatin1String("999");
        abre(c.ordem, [&](QDialog &d) {
            editor->PageControl1->setCurrentWidget(editor->TabDados);
            ASSERT_TRUE(test::showControl(edit(c.p)));
            script.clear();
            digitaESai(c.p, QString::fromUtf8(c.digitado));
            // Leaving an unknown code only empties its name.
            EXPECT_EQ(textos().isEmpty(), desconhecido) << textos().join(u'|').toStdString();
            if (desconhecido) {
                EXPECT_EQ(descricao(c.p), QString());
            }
            editor->PageControl1->setCurrentWidget(editor->TabProdutos);
            script.clear();
            editor->B_Grava->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(campo(c.coluna).asString(), QLatin1String(c.digitado));
            if (desconhecido) {
                EXPECT_EQ(editor->PageControl1->currentWidget(), editor->TabDados);
                EXPECT_EQ(QApplication::focusWidget(), edit(c.p));
            }
            EXPECT_EQ(banco(gravado).toString(), antes);
        });
        EXPECT_EQ(banco(gravado).toString(), antes);
    }
}

// Currency, bank, seller and buyer codes that no register row has are kept
// as typed: leaving the edit only empties the name, the save asks nothing
// of them, and the order opened again shows the code with no name.
TEST_P(TelaVendaTest, UnknownCurrencyBankSellerAndBuyerCodesAreKeptAsTypedWithNoName)
{
    struct Caso {
        Pesquisa p;
        const char *coluna;
    } casos[] = {
        {Pesquisa::Moeda, "CODIGO_MOEDA"},
        {Pesquisa::Banco, "CODIGO_BANCO"},
        {Pesquisa::Seller, "ID_ENTIDADE_SELLER"},
        {Pesquisa::Comprador, "CODIGO_COMPRADOR"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.coluna);
        abre(104, [&](QDialog &d) {
            editor->PageControl1->setCurrentWidget(editor->TabDados);
            ASSERT_TRUE(test::showControl(edit(c.p)));
            script.clear();
            digitaESai(c.p, QStringLiteral("998"));
            EXPECT_EQ(descricao(c.p), QString());
            editor->B_Grava->click();
            EXPECT_FALSE(d.isVisible());
            EXPECT_EQ(textos(), QStringList());
        });
        EXPECT_EQ(banco(QStringLiteral("SELECT %1 FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 104").arg(QLatin1String(c.coluna)))
                      .toInt(),
                  998);
        abre(104, [&](QDialog &) {
            ASSERT_TRUE(test::showControl(edit(c.p)));
            EXPECT_EQ(edit(c.p)->text(), QStringLiteral("998"));
            EXPECT_EQ(descricao(c.p), QString());
        });
    }
}

KOLVA_SCREENS_ON_BOTH_ENGINES(TelaVendaTest);
