#pragma once
// A demo database (in a temporary folder, or on the test server for a suite
// run on both engines), the module's search dialog, a
// scripted interaction service, and purchase order lists made through the
// login constructor as the export order editor makes them.
#include "core/datamodule/GlobalLibrary.h"
#include "enterprise/Enterprise.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/Param.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScriptedInteraction.h"
#include "purchasing/OrdemCompraDireta.h"
#include "purchasing/OrdemCompraDiretaDetalhe.h"
#include "tests/support/DemoDatabase.h"
#include "tests/support/Keyboard.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

class CompraTest : public ::testing::Test {
protected:
    // The engine of this test's database (OnEngines<a fixture> runs a suite
    // on both, the engine as its parameter).
    virtual kolva::test::Engine engine() const { return kolva::test::Engine::SQLite; }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        demo = std::make_unique<kolva::test::DemoDatabase>(engine(), dir.path());
        session = demo->session();
        ano = QDate::currentDate().year();
        kolva::framework::F_PesquisaGlobalXE = new kolva::framework::TF_PesquisaGlobalXE;
    }
    void TearDown() override
    {
        listas.clear();
        delete kolva::framework::F_PesquisaGlobalXE;
        kolva::framework::F_PesquisaGlobalXE = nullptr;
        kolva::ui::app().removeExceptionHandler();
        EXPECT_EQ(kolva::core::Global_Library, nullptr) << "the connection holder outlived its lists";
    }

    // A list made through the login constructor, shown (its list loaded).
    kolva::purchasing::TF_OrdemCompraDireta &novaLista(const QString &usuario = QStringLiteral("KOLVA"),
                                                      const QString &origem = QStringLiteral("C"), double idOrdemVenda = 0,
                                                      int empresa = 0)
    {
        demo->ensureUser(usuario);
        auto lista = std::make_unique<kolva::purchasing::TF_OrdemCompraDireta>(nullptr, location(), usuario,
                                                                               QStringLiteral("senha"), QStringLiteral("1"));
        lista->OrigemOrdemCompra = origem;
        lista->IdOrdemVenda = idOrdemVenda;
        lista->vCodEmpresa = empresa;
        lista->FormShow();
        listas.push_back(std::move(lista));
        return *listas.back();
    }

    // The order numbers the list shows, in its order.
    static QList<int> numeros(kolva::purchasing::TF_OrdemCompraDireta &lista)
    {
        QList<int> out;
        kolva::db::Query &q = *lista.MainTable;
        const int atual = q.recNo();
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).asInteger();
        q.setRecNo(atual);
        return out;
    }
    static void vaiPara(kolva::purchasing::TF_OrdemCompraDireta &lista, int numero)
    {
        ASSERT_TRUE(lista.MainTable->locate(QStringLiteral("NUMERO_ORDEM_COMPRA"), numero)) << numero;
    }

    QVariant valor(const QString &sql, const QVariantList &valores = {})
    {
        kolva::db::Params p;
        p.parse(sql);
        for (int i = 0; i < valores.size(); ++i)
            p[i].setValue(valores[i]);
        return session->scalar(sql, p);
    }
    void executa(const QString &sql, const QVariantList &valores = {})
    {
        kolva::db::Params p;
        p.parse(sql);
        for (int i = 0; i < valores.size(); ++i)
            p[i].setValue(valores[i]);
        session->execute(sql, p);
    }
    // Leaves order 1 with one item (1001) of 4 x 250.00: a total of 1,000.00.
    void ordemUmDeMil()
    {
        executa(QStringLiteral("DELETE FROM KOLVA_MAT.ITEM_COMPRA WHERE NUMERO_ORDEM_COMPRA = 1 AND CODIGO_MATERIAL <> 1001"));
        executa(QStringLiteral("UPDATE KOLVA_MAT.ITEM_COMPRA SET QUANTIDADE = 4, VALOR_UNITARIO = 250, VALOR_TOTAL = 1000 "
                               "WHERE NUMERO_ORDEM_COMPRA = 1"));
    }
    // A column of a stored order of this year.
    QVariant ordem(int numero, const char *coluna)
    {
        return valor(QStringLiteral("SELECT %1 FROM KOLVA_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A "
                                    "AND NUMERO_ORDEM_COMPRA = :N")
                         .arg(QLatin1String(coluna)),
                     {ano, numero});
    }
    // Makes a form shown by the scripted service the active window, so
    // typing and focus changes reach it as they reach a person's screen.
    static void ativa(QDialog &form)
    {
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Types into an edit as a person does: focus, select what is there, keys.
    static void digita(QWidget *edit, const QString &texto)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        kolva::test::typeText(edit, texto);
    }
    QStringList textos() const
    {
        QStringList out;
        for (const auto &m : script.messages())
            out << m.text;
        return out;
    }

    // The database's folder or connection URI, as the login constructor takes it.
    QString location() const { return demo->location(); }

    // A scratch folder; on SQLite the database's files are in it too.
    QTemporaryDir dir;
    std::unique_ptr<kolva::test::DemoDatabase> demo;
    std::shared_ptr<kolva::db::Session> session;
    int ano = 0;
    kolva::ui::ScriptedInteraction script;
    kolva::ui::ScopedInteraction scope{script};
    std::vector<std::unique_ptr<kolva::purchasing::TF_OrdemCompraDireta>> listas;
};
