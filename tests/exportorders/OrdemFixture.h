#pragma once
// The demo database with the export order list's query open on company 1,
// every situation and a wide period, and a scripted interaction service.
#include "FrameworkFixture.h"

#include "exportorders/list/OrdemVendaSql.h"
#include "exportorders/editor/RegrasOrdemVenda.h"
#include "platform/db/Query.h"

#include <QDate>
#include <vector>

// The order editor as the post rules see it: answers set by the test, and
// the controls and tabs the rules asked for, in order.
class EditorFalso : public kolva::exportorders::EditorDaOrdem {
public:
    bool producaoVisivel = false;
    bool obrigaProforma = false;
    bool permiteProforma = true;
    bool invoices = false;
    std::vector<kolva::exportorders::ControleOrdem> focos;
    std::vector<kolva::exportorders::AbaOrdem> abas;

    bool abaProducaoVisivel() const override { return producaoVisivel; }
    bool obrigaInformarProforma() const override { return obrigaProforma; }
    bool permiteAlterarProforma() override { return permiteProforma; }
    bool possuiInvoices() override { return invoices; }
    void focaControle(kolva::exportorders::ControleOrdem c) override { focos.push_back(c); }
    void mostraAba(kolva::exportorders::AbaOrdem a) override { abas.push_back(a); }
};

class OrdemTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        kolva::exportorders::preparaConsultaOrdens(ordens);
        kolva::exportorders::preparaGravacaoOrdens(ordens);
        ordens.setDatabaseName(QStringLiteral("Data_Base"));
        ordens.setCachedUpdates(true);
        ordens.beforePost = [this](kolva::db::DataSet &d) { regras.antesDeGravar(d, *session, empresa); };
        ordens.afterPost = [this](kolva::db::DataSet &) { regras.depoisDeGravar(ordens, *session); };
        abre(1);
    }
    void abre(int codigoEmpresa)
    {
        empresa = codigoEmpresa;
        ordens.close();
        ordens.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(codigoEmpresa);
        ordens.paramByName(QStringLiteral("CHAVE")).setAsInteger(0);
        ordens.paramByName(QStringLiteral("CATEGORIA")).setAsString(QStringLiteral("C"));
        ordens.paramByName(QStringLiteral("DATA_INI")).setAsDate(QDate(2000, 1, 1));
        ordens.paramByName(QStringLiteral("DATA_FIM")).setAsDateTime(QDateTime(QDate(2100, 1, 1), QTime(23, 59, 59)));
        ordens.paramByName(QStringLiteral("Situacao")).setAsString(QStringLiteral("AB"));
        ordens.open();
    }
    // Puts an order of the list into edit.
    void edita(int id)
    {
        ASSERT_TRUE(ordens.locate(QStringLiteral("ID_ORDEM_VENDA"), id)) << id;
        ordens.edit();
    }
    kolva::db::Field &f(const char *nome) { return ordens.fieldByName(QLatin1String(nome)); }
    QVariant banco(const QString &sql) { return session->scalar(sql); }

    kolva::db::Query ordens;
    EditorFalso editor;
    kolva::exportorders::RegrasOrdemVenda regras{editor};
    QVariant empresa;
};
