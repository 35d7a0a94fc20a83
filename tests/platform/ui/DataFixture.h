/*
 * Gives a control test live data and a place to show it. SetUp fills the records and opens the
 * dataset, whose loadData turns them into rows; tests then put controls on the form with add and
 * read the current row back through fieldText. Writes are only counted, and messages of handled
 * exceptions land in a string, so both can be checked afterwards.
 */
#pragma once
// A small dataset in memory and a form to put data-aware controls on, for
// the tests of the controls (ID, NOME, VALOR, ATIVO "1"/"0", TIPO, DATA).
#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedInteraction.h"
#include <gtest/gtest.h>
#include <QApplication>
#include <QHeaderView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace kolva::ui::datatest {

using namespace kolva;
using namespace kolva::ui;

// A small dataset held in memory: ID, NOME, VALOR, ATIVO ("1"/"0"), TIPO, DATA.
class TestDataSet : public db::DataSet {
public:
    struct Rec {
        qint64 id;
        QString nome;
        double valor;
        QString ativo;
        QString tipo;
        QDate data;
    };
    std::vector<Rec> recs;
    int writes = 0;

protected:
    void loadData() override
    {
        // Rows go in between beginLoad and endLoad, after the fields are declared.
        beginLoad();
        dataField(QStringLiteral("ID"), db::FieldType::Int64, 0);
        dataField(QStringLiteral("NOME"), db::FieldType::String, 40);
        dataField(QStringLiteral("VALOR"), db::FieldType::Float, 0);
        dataField(QStringLiteral("ATIVO"), db::FieldType::String, 1);
        dataField(QStringLiteral("TIPO"), db::FieldType::String, 1);
        dataField(QStringLiteral("DATA"), db::FieldType::Date, 0);
        for (const Rec &r : recs) {
            // Values stand in the order of the fields above. A null ATIVO or an invalid date
            // becomes a null value, while an empty but non-null ATIVO stays an empty string.
            db::Values v{qlonglong(r.id), r.nome, r.valor,
                                r.ativo.isNull() ? QVariant() : QVariant(r.ativo), r.tipo,
                                r.data.isValid() ? QVariant(r.data) : QVariant()};
            addRow(std::move(v));
        }
        endLoad();
    }
    // The row is not stored, so recs keeps the original data whatever a test posts.
    void writeRow(const Row &, db::UpdateStatus) override { ++writes; }
};

inline void showActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

struct DataFixture : ::testing::Test {
    ScriptedInteraction script;
    ScopedInteraction scope{script};
    // Members are destroyed in reverse order, so the form and its controls go before the source
    // and dataset declared here.
    TestDataSet ds;
    db::DataSource source{&ds};
    Form form;
    QVBoxLayout *layout = new QVBoxLayout(&form);
    QString handled;

    void SetUp() override
    {
        ds.recs = {{1, "Alcatra", 1234.5, "1", "E", QDate(2024, 3, 5)},
                   {2, "Picanha", 10.25, "0", "I", QDate()},
                   {3, "Fraldinha", 0.005, QString(), "X", QDate(2023, 12, 31)}};
        ds.open();
        // The handler captures this, so TearDown has to remove it before the fixture is gone. Only
        // the latest message is kept.
        app().setExceptionHandler([this](const std::exception &e) { handled = exceptionMessage(e); });
    }
    void TearDown() override { app().removeExceptionHandler(); }

    template <typename W>
    W *add(W *w, const char *name)
    {
        w->setObjectName(QString::fromLatin1(name));
        // The form becomes the parent through its layout and deletes the widget, so w must come
        // from new.
        layout->addWidget(w);
        return w;
    }
    QString fieldText(const char *name) { return ds.fieldByName(QString::fromLatin1(name)).asString(); }
};

} // namespace kolva::ui::datatest
