// Searches in the search dialog over 100,000 rows: a word, a number compared
// (on the table's key), a day and a date pattern; the word search against
// the same bound statement run directly on the session. With
// KOLVA_BENCH_SERVER (bench/BenchDatabase.h) the rows are on a PostgreSQL
// server.
#include "bench/BenchDatabase.h"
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
const QDate kFirstDay(2024, 1, 1);

struct Data {
    bench::BenchDatabase place;
    std::shared_ptr<db::Session> session;
    db::Database database{QStringLiteral("Data_Base")};

    Data()
    {
        db::backend::ConnectOptions options;
        options.location = place.location();
        options.user = QStringLiteral("bench");
        session = db::Session::open(options);
        if (db::backend::isServerLocation(options.location))
            session->execute(QStringLiteral("CREATE SCHEMA KOLVA_VEN"));
        session->executeScript(QStringLiteral(
            "CREATE TABLE KOLVA_VEN.PRODUTO (CODIGO NUMBER(8) PRIMARY KEY, DESCRICAO VARCHAR2(60), "
            "CADASTRO DATE);"));
        session->startTransaction();
        auto st = session->prepare(QStringLiteral("INSERT INTO KOLVA_VEN.PRODUTO VALUES (?1, ?2, ?3)"));
        for (int i = 1; i <= kRows; ++i) {
            st->reset();
            st->bindInteger(0, i);
            // One row in a thousand holds the word searched.
            st->bindText(1, QStringLiteral("Produto %1 %2").arg(i).arg(i % 1000 == 0 ? "picanha" : "corte"));
            // A thousand days from 2024 on: a day has a hundred rows.
            st->bindDate(2, kFirstDay.addDays(i % 1000));
            st->step();
        }
        session->commit();
        place.settle(*session);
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

const QString kSql = QStringLiteral("SELECT CODIGO \"Código\", DESCRICAO \"Descrição\", CADASTRO \"Cadastro\" "
                                    "FROM KOLVA_VEN.PRODUTO");

// One search typed in the dialog, run again and again; `rows` is what it
// must find.
void dialogSearch(benchmark::State &state, int column, const QString &op, const QString &text, int rows)
{
    data();
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope(script);
    TF_PesquisaGlobal5 form;
    script.onModal([&](QDialog &) {
        form.ComboBox1->setCurrentIndex(column);
        form.ComboBox2->setCurrentText(op);
        form.Word_Search->setText(text);
        for (auto _ : state) {
            form.B_Localiza->click();
            benchmark::DoNotOptimize(form.Query.recordCount());
        }
        if (form.Query.recordCount() != rows)
            state.SkipWithError("unexpected row count");
    });
    form.Open(kSql, 1, 2, 3, pgWordSearch, QString());
}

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

// The last thousand codes: the key's index can serve.
void BM_DialogNumberCompared(benchmark::State &state)
{
    dialogSearch(state, 0, QStringLiteral(">"), QStringLiteral("99.000"), 1000);
}
BENCHMARK(BM_DialogNumberCompared)->Unit(benchmark::kMillisecond);

void BM_DialogDayCompared(benchmark::State &state)
{
    dialogSearch(state, 2, QStringLiteral("="), kFirstDay.addDays(500).toString(QStringLiteral("dd/MM/yyyy")), 100);
}
BENCHMARK(BM_DialogDayCompared)->Unit(benchmark::kMillisecond);

// Every 15th of December: the text the grid shows matched.
void BM_DialogDatePattern(benchmark::State &state)
{
    dialogSearch(state, 2, QStringLiteral("Contendo"), QStringLiteral("15/12"), 200);
}
BENCHMARK(BM_DialogDatePattern)->Unit(benchmark::kMillisecond);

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
