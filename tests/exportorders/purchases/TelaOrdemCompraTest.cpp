// The order editor's tab "Ordem Compra" driven as a person uses it: the
// purchase orders with their situation, the purchase editor opened from the
// tab and back, and linking and unlinking in a company that informs its
// purchase orders.
#include "EditorFixture.h"

#include "core/datamodule/GlobalLibrary.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "purchasing/OrdemCompraDireta.h"
#include "purchasing/OrdemCompraDiretaDetalhe.h"

#include <QDate>
#include <QDialog>
#include <QMap>
#include <QTabWidget>
#include <QToolButton>

using namespace kolva;
using exportorders::AbaOrdemCompra;

namespace {

constexpr int kOrdem = 122;       // an indirect (purchase) export order of company 1, without purchase orders
constexpr int kOrdemDemo = 101;   // the README's example: demo purchase order 3 is linked to it
constexpr int kOutraOrdem = 108;  // another one of company 1

class TelaOrdemCompraTest : public EditorOrdemTest {
protected:
    void SetUp() override
    {
        EditorOrdemTest::SetUp();
        // The host's login, which the tab hands to the purchase list.
        database.setParams({QStringLiteral("SERVER NAME=") + dir.path(), QStringLiteral("USER NAME=KOLVA"),
                            QStringLiteral("PASSWORD=senha"), QStringLiteral("DEFAULT COMPANY=1")});
        ano = QDate::currentDate().year();
        aba = editor->abaOrdemCompra;
    }
    void TearDown() override
    {
        EXPECT_EQ(core::Global_Library, nullptr) << "the purchase connection outlived the press";
        EditorOrdemTest::TearDown();
    }

    struct Compra {
        int ano;
        int numero;
        QVariant ordemVenda;
        int enviada = 0;
        QVariant aprovado;
        QVariant workflow;
        QDate baixa;
        QDate previsao = QDate::currentDate().addDays(10);
        QString documento;
    };
    void insere(const Compra &c)
    {
        exec(QStringLiteral("INSERT INTO KOLVA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, SEQUENCIAL_ORDEM_COMPRA, "
                            "NUMERO_ORDEM, CODIGO_EMPRESA, CODIGO_FORNECEDOR, ID_CATEGORIA_COMPRA_DIRETA, CODIGO_INDICE, "
                            "DATA_EMISSAO, PREVISAO_ENTREGA, USUARIO_CRIACAO, FRETE, VALOR_TOTAL, ENVIADA, APROVADO, WORKFLOW, "
                            "DATA_BAIXA, ORIGEM, ID_ORDEM_VENDA, REDESPACHO) VALUES (:A, :N, :S, :D, 1, 501, 2, 1, :E, :P, "
                            "'KOLVA', 10, 1000, :ENV, :APR, :WF, :B, 'O', :OV, 0)"),
             {c.ano, c.numero, c.numero, c.documento.isEmpty() ? QStringLiteral("%1/%2").arg(c.ano).arg(c.numero) : c.documento,
              QDate::currentDate().addDays(-c.numero % 20), c.previsao, c.enviada, c.aprovado, c.workflow,
              c.baixa.isValid() ? QVariant(c.baixa) : QVariant(), c.ordemVenda});
    }
    void item(int numero, double quantidade, double recebida)
    {
        static int id = 900;
        exec(QStringLiteral("INSERT INTO KOLVA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, "
                            "CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_RECEBIDA, CODIGO_UNIDADE_MEDIDA, VALOR_UNITARIO, "
                            "VALOR_TOTAL) VALUES (:I, :A, :N, 1001, :Q, :R, 'UN', 1, :Q2)"),
             {++id, ano, numero, quantidade, recebida, quantidade});
    }
    void entrega(int numero)
    {
        static int id = 900;
        exec(QStringLiteral("INSERT INTO KOLVA_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, ANO_ORDEM_COMPRA, "
                            "NUMERO_ORDEM_COMPRA, DATA_ENTREGA) VALUES (:I, :A, :N, :D)"),
             {++id, ano, numero, QDate::currentDate()});
    }
    void exec(const QString &sql, const QVariantList &valores = {})
    {
        db::Params p;
        p.parse(sql);
        for (int i = 0; i < valores.size(); ++i)
            p[i].setValue(valores[i]);
        session->execute(sql, p);
    }
    QVariant valor(const QString &sql, const QVariantList &valores = {})
    {
        db::Params p;
        p.parse(sql);
        for (int i = 0; i < valores.size(); ++i)
            p[i].setValue(valores[i]);
        return session->scalar(sql, p);
    }
    QVariant ordemVendaDe(int anoCompra, int numero)
    {
        return valor(QStringLiteral("SELECT ID_ORDEM_VENDA FROM KOLVA_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A "
                                    "AND NUMERO_ORDEM_COMPRA = :N"),
                     {anoCompra, numero});
    }
    void informaOrdemCompra(int valor)
    {
        exec(QStringLiteral("UPDATE KOLVA_VEN.PARAMETRO_EXPORTACAO SET INFORMAR_ORDEM_COMPRA = :V WHERE CODIGO_EMPRESA = 1"),
             {valor});
    }
    // What the tab's grid shows: "year/number" -> the text of a column.
    QMap<QString, QString> grade(const char *coluna)
    {
        QMap<QString, QString> out;
        ui::DbGrid *g = aba->cxgOrdemCompraTB;
        auto *m = g->model();
        int c = -1;
        for (int i = 0; i < m->columnCount(); ++i)
            if (m->headerData(i, Qt::Horizontal).toString() == QString::fromUtf8(coluna))
                c = i;
        EXPECT_GE(c, 0) << coluna;
        for (int r = 0; r < m->rowCount(); ++r)
            out.insert(m->index(r, 0).data().toString() + QLatin1Char('/') + m->index(r, 1).data().toString(),
                       m->index(r, c).data().toString());
        return out;
    }
    QStringList linhas()
    {
        return grade("Número").keys();
    }
    void selecionaNaGrade(int anoCompra, int numero)
    {
        ASSERT_TRUE(aba->Q_OrdemCompra->locate(QStringLiteral("ANO_ORDEM_COMPRA;NUMERO_ORDEM_COMPRA"), {anoCompra, numero}));
        const int linha = aba->Q_OrdemCompra->recNo() - 1;
        EXPECT_EQ(aba->cxgOrdemCompraTB->currentIndex().row(), linha);
    }
    void naAba(int id, const std::function<void()> &passos) { naOrdem(id, editor->tabOrdemCompra, passos); }

    int ano = 0;
    AbaOrdemCompra *aba = nullptr;
};

} // namespace

// One purchase order per situation, each tested by its year and number; the
// tab shows the same text as the purchase list.
TEST_F(TelaOrdemCompraTest, EachSituationAsTheTabAndThePurchaseListShowIt)
{
    const QDate hoje = QDate::currentDate();
    struct Caso {
        int numero;
        const char *situacao;
        std::function<void(Compra &)> ordem;
        std::function<void()> resto;
    };
    const std::vector<Caso> casos = {
        {901, "Baixadas", [&](Compra &c) { c.enviada = 1; c.baixa = hoje; }, [&] { item(901, 5, 0); }},
        {902, "Recebimento Integral", [&](Compra &c) { c.enviada = 1; }, [&] { item(902, 5, 5); }},
        {903, "Recebimento Integral", [&](Compra &c) { c.enviada = 1; c.baixa = hoje; }, [&] { item(903, 5, 2); }},
        {904, "Recebimento Parcial", [&](Compra &c) { c.enviada = 1; }, [&] { item(904, 5, 2); entrega(904); }},
        {905, "Recebimento em Atraso", [&](Compra &c) { c.enviada = 1; c.previsao = hoje.addDays(-1); },
         [&] { item(905, 5, 0); }},
        {906, "Aguardando Recebimento", [&](Compra &c) { c.enviada = 1; c.previsao = hoje; }, [&] { item(906, 5, 0); }},
        {907, "Reprovado", [&](Compra &c) { c.aprovado = QStringLiteral("N"); c.workflow = 1; }, [] {}},
        {908, "Aprovado", [&](Compra &c) { c.aprovado = QStringLiteral("S"); c.workflow = 1; }, [] {}},
        {909, "Liberado Aprovação", [&](Compra &c) { c.workflow = 1; }, [] {}},
        {910, "Pendente", [&](Compra &c) { c.workflow = 0; }, [] {}},
        {911, "Baixadas", [&](Compra &) {}, [] {}},
    };
    QMap<QString, QString> esperado;
    for (const Caso &caso : casos) {
        Compra c{ano, caso.numero, kOrdem};
        caso.ordem(c);
        insere(c);
        caso.resto();
        esperado.insert(QStringLiteral("%1/%2").arg(ano).arg(caso.numero), QString::fromUtf8(caso.situacao));
    }

    QMap<QString, QString> naTab;
    naAba(kOrdem, [&] {
        EXPECT_TRUE(editor->PageControl1->isTabVisible(editor->PageControl1->indexOf(editor->tabOrdemCompra)));
        naTab = grade("Situação");
        // Newest year and number first.
        EXPECT_EQ(aba->Q_OrdemCompra->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger(), 911);
        EXPECT_TRUE(aba->b_AlteraOrdemCompra->isVisibleTo(editor->tabOrdemCompra));
    });
    EXPECT_EQ(naTab, esperado);

    // The purchase list of the same export order: the same situations.
    QMap<QString, QString> naLista;
    {
    const framework::PesquisaXEGarantida pesquisa;
    purchasing::TF_OrdemCompraDireta compras(nullptr, dir.path(), QStringLiteral("KOLVA"), QStringLiteral("senha"),
                                             QStringLiteral("1"));
    compras.OrigemOrdemCompra = QStringLiteral("O");
    compras.IdOrdemVenda = kOrdem;
    compras.FormShow();
    db::Query &q = *compras.MainTable;
    for (q.first(); !q.eof(); q.next())
        naLista.insert(QStringLiteral("%1/%2").arg(q.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).asInteger())
                           .arg(q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger()),
                       q.fieldByName(QStringLiteral("SITUACAO_COMPRA")).asString());
    }
    EXPECT_EQ(naLista, esperado);

    // Without a purchase process a workflow order other than 1 is not pending.
    exec(QStringLiteral("DELETE FROM KOLVA_MAT.PROCESSO_COMPRA"));
    naAba(kOrdem, [&] { EXPECT_EQ(grade("Situação").value(QStringLiteral("%1/910").arg(ano)), QStringLiteral("Baixadas")); });
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
}

// Linking mode: the search offers only free purchase orders; link and unlink
// touch the chosen one by year and number, even when another export order
// has a purchase order of the same number (and document) of another year.
// The README's example order shows the demo's purchase order raised by it.
TEST_F(TelaOrdemCompraTest, TheDemoOrderShowsItsPurchaseOrder)
{
    naAba(kOrdemDemo, [&] {
        EXPECT_TRUE(editor->PageControl1->isTabVisible(editor->PageControl1->indexOf(editor->tabOrdemCompra)));
        EXPECT_EQ(linhas(), QStringList{QStringLiteral("%1/3").arg(ano)});
        EXPECT_EQ(grade("Situação").value(QStringLiteral("%1/3").arg(ano)), QStringLiteral("Aguardando Recebimento"));
        if (qEnvironmentVariableIsSet("KEEP_PNG"))
            editor->grab().save(qEnvironmentVariable("KEEP_PNG"));
    });
}

TEST_F(TelaOrdemCompraTest, LinkAndUnlinkTouchOnlyTheChosenPurchaseOrder)
{
    informaOrdemCompra(1);
    insere({ano, 950, QVariant(), 0, {}, {}, {}, QDate::currentDate().addDays(5), QStringLiteral("DOC-950")});
    insere({ano - 1, 950, kOutraOrdem, 0, {}, {}, {}, QDate::currentDate().addDays(5), QStringLiteral("DOC-950")});
    insere({ano, 951, kOutraOrdem});

    QStringList oferecidas;
    naAba(kOrdem, [&] {
        EXPECT_FALSE(aba->b_AlteraOrdemCompra->isVisibleTo(editor->tabOrdemCompra)); // linking mode
        EXPECT_EQ(linhas(), QStringList());
        script.onModal([&](QDialog &) {
            auto &f = *framework::F_PesquisaGlobal5;
            QStringList colunas;
            for (int i = 0; i < f.Query.fieldCount(); ++i)
                colunas << f.Query.field(i).fieldName();
            EXPECT_EQ(colunas.mid(0, 10),
                      (QStringList{"Ano", "Número O.C", "Data Emissão", "Fornecedor", "Razão Social", "Cidade", "UF",
                                   "Data Entrega", "Valor Total", "Número Ordem"}));
            for (f.Query.first(); !f.Query.eof(); f.Query.next())
                oferecidas << f.Query.fieldByName(QStringLiteral("Ano")).asString() + QLatin1Char('/')
                                  + f.Query.fieldByName(QStringLiteral("Número O.C")).asString();
            // The supplier's city and state come from its postal code.
            ASSERT_TRUE(f.Query.locate(QStringLiteral("Ano;Número O.C"), {ano, 950}));
            EXPECT_EQ(f.Query.fieldByName(QStringLiteral("Cidade")).asString(), QStringLiteral("Caxias do Sul"));
            EXPECT_EQ(f.Query.fieldByName(QStringLiteral("UF")).asString(), QStringLiteral("RS"));
            if (qEnvironmentVariableIsSet("KEEP_PNG")) // KEEP_PNG=/tmp/x.png keeps a picture of the search
                f.grab().save(qEnvironmentVariable("KEEP_PNG"));
            f.B_OK->click();
        });
        aba->b_IncluirOrdemCompra->click();
        EXPECT_EQ(linhas(), QStringList{QStringLiteral("%1/950").arg(ano)});
    });
    EXPECT_TRUE(oferecidas.contains(QStringLiteral("%1/950").arg(ano)));
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("%1/950").arg(ano - 1))); // linked to another order
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("%1/951").arg(ano)));
    EXPECT_FALSE(oferecidas.contains(QStringLiteral("%1/3").arg(ano)));       // the demo's order of export order 101
    EXPECT_EQ(ordemVendaDe(ano, 950).toInt(), kOrdem);
    EXPECT_EQ(ordemVendaDe(ano - 1, 950).toInt(), kOutraOrdem);
    EXPECT_EQ(ordemVendaDe(ano, 951).toInt(), kOutraOrdem);

    // The other export order unlinks its own purchase order 950 of last year:
    // ours stays linked; nothing is asked and the purchase order stays.
    naAba(kOutraOrdem, [&] {
        EXPECT_EQ(linhas(), (QStringList{QStringLiteral("%1/950").arg(ano - 1), QStringLiteral("%1/951").arg(ano)}));
        selecionaNaGrade(ano - 1, 950);
        script.clear();
        aba->B_ExcluirOrdemCompra->click();
        EXPECT_TRUE(script.messages().empty());
        EXPECT_EQ(linhas(), QStringList{QStringLiteral("%1/951").arg(ano)});
    });
    EXPECT_TRUE(ordemVendaDe(ano - 1, 950).isNull());
    EXPECT_EQ(ordemVendaDe(ano, 950).toInt(), kOrdem);
    EXPECT_EQ(ordemVendaDe(ano, 951).toInt(), kOutraOrdem);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ORDEM_COMPRA WHERE NUMERO_ORDEM = 'DOC-950'")).toInt(), 2);

    // A purchase order someone else linked after the search showed it is not taken over.
    naAba(kOrdem, [&] {
        script.clear();
        script.onModal([&](QDialog &) {
            auto &f = *framework::F_PesquisaGlobal5;
            ASSERT_TRUE(f.Query.locate(QStringLiteral("Ano;Número O.C"), {ano - 1, 950}));
            exec(QStringLiteral("UPDATE KOLVA_MAT.ORDEM_COMPRA SET ID_ORDEM_VENDA = 1 WHERE ANO_ORDEM_COMPRA = :A "
                                "AND NUMERO_ORDEM_COMPRA = 950"),
                 {ano - 1});
            f.B_OK->click();
        });
        aba->b_IncluirOrdemCompra->click();
        EXPECT_EQ(textos(), QStringList{QStringLiteral("A ordem de compra %1/950 já foi vinculada a outra ordem de venda.")
                                            .arg(ano - 1)});
    });
    EXPECT_EQ(ordemVendaDe(ano - 1, 950).toInt(), 1);
}

// Making mode, as a person does it: a change of the export order is pending,
// "Incluir" stores it, opens the purchase editor for a new purchase order of
// this export order on the module's own connection, and the tab shows it
// after saving; "Alterar" and "Excluir" act on the row chosen in the tab.
TEST_F(TelaOrdemCompraTest, FromTheTabToThePurchaseEditorAndBack)
{
    informaOrdemCompra(0);
    insere({ano, 960, kOrdem});
    insere({ano, 961, kOrdem});
    int novo = 0;
    naAba(kOrdem, [&] {
        EXPECT_EQ(linhas().size(), 2);
        campo("DESCRICAO").setAsString(QStringLiteral("Descrição alterada antes da compra"));
        bool hostEmTransacao = true;
        purchasing::TF_OrdemCompraDireta *compras = nullptr; // the list each press opens
        aba->listaAberta = [&](purchasing::TF_OrdemCompraDireta &l) {
            hostEmTransacao = session->inTransaction();
            compras = &l;
        };
        script.onModal([&](QDialog &f) {
            ASSERT_NE(compras, nullptr);
            auto &compra = *compras->F_OrdemCompraDiretaDetalhe;
            EXPECT_EQ(&f, static_cast<QDialog *>(&compra));
            showActive(f);
            // The export order's change was stored before the purchase form opened.
            EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = :I"),
                            {kOrdem}).toString(),
                      QStringLiteral("Descrição alterada antes da compra"));
            db::Query &q = *compras->MainTable;
            EXPECT_EQ(q.state(), db::DataSetState::Insert);
            EXPECT_EQ(q.fieldByName(QStringLiteral("ORIGEM")).asString(), QStringLiteral("O"));
            novo = q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger();
            compra.edtFornecedor->setFocus();
            QTest::keyClicks(compra.edtFornecedor, QStringLiteral("501"));
            compra.edtPrevisaoEntrega->setFocus();
            q.fieldByName(QStringLiteral("PREVISAO_ENTREGA")).setAsDate(QDate::currentDate().addDays(7));
            compra.B_Grava->click(); // written on the second connection while the host's session is idle
            EXPECT_FALSE(compra.isVisible());
        });
        aba->b_IncluirOrdemCompra->click();
        EXPECT_FALSE(hostEmTransacao);
        EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lista->MainTable->state(), db::DataSetState::Edit); // the order is back in edit
        EXPECT_EQ(core::Global_Library, nullptr);                     // the press's connection is gone
        // The tab shows the new purchase order.
        ASSERT_GT(novo, 0);
        EXPECT_EQ(linhas().size(), 3);
        EXPECT_EQ(grade("Situação").value(QStringLiteral("%1/%2").arg(ano).arg(novo)), QStringLiteral("Pendente"));

        // "Alterar" on the older row opens that purchase order, not the newest.
        selecionaNaGrade(ano, 960);
        script.onModal([&](QDialog &f) {
            showActive(f);
            db::Query &q = *compras->MainTable;
            EXPECT_EQ(q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger(), 960);
            q.fieldByName(QStringLiteral("FRETE")).setAsFloat(77);
            compras->F_OrdemCompraDiretaDetalhe->B_Grava->click();
        });
        aba->b_AlteraOrdemCompra->click();
        EXPECT_EQ(grade("Frete").value(QStringLiteral("%1/960").arg(ano)), QStringLiteral("77,00"));

        // "Excluir" on row 961 asks and deletes only that purchase order.
        selecionaNaGrade(ano, 961);
        script.clear();
        script.answer(ui::Result::Yes);
        aba->B_ExcluirOrdemCompra->click();
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja excluir registro?")});
        EXPECT_EQ(linhas(), (QStringList{QStringLiteral("%1/%2").arg(ano).arg(novo), QStringLiteral("%1/960").arg(ano)}));
    });
    EXPECT_EQ(ordemVendaDe(ano, novo).toInt(), kOrdem);
    EXPECT_EQ(valor(QStringLiteral("SELECT CODIGO_FORNECEDOR FROM KOLVA_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A "
                                   "AND NUMERO_ORDEM_COMPRA = :N"),
                    {ano, novo}).toInt(),
              501);
    EXPECT_EQ(valor(QStringLiteral("SELECT FRETE FROM KOLVA_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A "
                                   "AND NUMERO_ORDEM_COMPRA = 961"),
                    {ano}),
              QVariant());
    EXPECT_EQ(valor(QStringLiteral("SELECT FRETE FROM KOLVA_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A "
                                   "AND NUMERO_ORDEM_COMPRA = 960"),
                    {ano}).toDouble(),
              77.0);
}

// Cancelling in the purchase editor still leaves the export order's change
// stored, and the tab reloaded.
TEST_F(TelaOrdemCompraTest, ThePendingOrderChangeIsStoredEvenWhenThePurchaseEditorIsCancelled)
{
    informaOrdemCompra(0);
    naAba(kOrdem, [&] {
        campo("NUMERO_REFERENCIA_CLIENTE").setAsString(QStringLiteral("REF-CANCELADA"));
        purchasing::TF_OrdemCompraDireta *compras = nullptr;
        aba->listaAberta = [&](purchasing::TF_OrdemCompraDireta &l) { compras = &l; };
        script.onModal([&](QDialog &) {
            ASSERT_NE(compras, nullptr);
            compras->MainTable->cancel();
            compras->F_OrdemCompraDiretaDetalhe->B_Sair->click();
        });
        aba->b_IncluirOrdemCompra->click();
        EXPECT_EQ(linhas(), QStringList());
    });
    EXPECT_EQ(valor(QStringLiteral("SELECT NUMERO_REFERENCIA_CLIENTE FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = :I"),
                    {kOrdem}).toString(),
              QStringLiteral("REF-CANCELADA"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM KOLVA_MAT.ORDEM_COMPRA WHERE ID_ORDEM_VENDA = :I"), {kOrdem}).toInt(),
              0);
}
