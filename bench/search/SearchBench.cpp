// A word search in the search dialog over 100,000 rows, against the same
// bound statement run directly on the session.
#include "framework/search/PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/ScriptedInteraction.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

using namespace kolva;
using namespace kolva::framework;

namespace {

constexpr int kRows = 100000;

struct Data {
    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
    db::Database database{QStringLiteral("Data_Base")};

    Data()
    {
        db::backend::ConnectOptions options;
        options.location = dir.path();
        options.user = QStringLiteral("bench");
        session = db::Session::open(options);
        session->executeScript(QStringLiteral(
            "CREATE TABLE KOLVA_VEN.PRODUTO (CODIGO NUMBER(8) PRIMARY KEY, DESCRICAO VARCHAR2(60));"));
        session->startTransaction();
        auto st = session->prepare(QStringLiteral("INSERT INTO KOLVA_VEN.PRODUTO VALUES (?1, ?2)"));
        for (int i = 1; i <= kRows; ++i) {
            st->reset();
            st->bindInteger(0, i);
            // One row in a thousand holds the word searched.
            st->bindText(1, QStringLiteral("Produto %1 %2").arg(i).arg(i % 1000 == 0 ? "picanha" : "corte"));
            st->step();
        }
        session->commit();
        database.attach(session);
    }
};

Data &data()
{
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_search";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives until the process ends
    }
    static Data d;
    return d;
}

const QString kSql = QStringLiteral("SELECT CODIGO \"Código\", DESCRICAO \"Descrição\" FROM KOLVA_VEN.PRODUTO");

void BM_DialogWordSearch(benchmark::State &state)
{
    data();
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope(script);
    TF_PesquisaGlobal5 form;
    script.onModal([&](QDialog &) {
        form.ComboBox1->setCurrentIndex(1);
        form.Word_Search->setText(QStringLiteral("picanha"));
        for (auto _ : state) {
            form.B_Localiza->click();
            benchmark::DoNotOptimize(form.Query.recordCount());
        }
        if (form.Query.recordCount() != kRows / 1000)
            state.SkipWithError("unexpected row count");
    });
    form.Open(kSql, 1, 2, 3, pgWordSearch, QString());
}
BENCHMARK(BM_DialogWordSearch)->Unit(benchmark::kMillisecond);

void BM_DirectBoundQuery(benchmark::State &state)
{
    data();
    db::Query q(data().database);
    q.sql().setLines({QStringLiteral("SELECT * FROM ("), kSql, QStringLiteral(") PESQUISA"),
                      QStringLiteral("WHERE UPPER(\"Descrição\") LIKE :PESQUISA_VALOR")});
    q.paramByName(QStringLiteral("PESQUISA_VALOR")).setAsString(QStringLiteral("%PICANHA%"));
    for (auto _ : state) {
        q.close();
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
    }
    if (q.recordCount() != kRows / 1000)
        state.SkipWithError("unexpected row count");
}
BENCHMARK(BM_DirectBoundQuery)->Unit(benchmark::kMillisecond);

} // namespace
