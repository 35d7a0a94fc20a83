// The data grid on large result sets: ticking a check-box cell of a
// 20,000-row grid (edit, set, post), and opening a 100,000-row list until
// its first page is drawn, with a footer sum over a money column.
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/DbGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace kolva;

namespace {

constexpr int kRows = 100000;

struct Data {
    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
    Data()
    {
        db::backend::ConnectOptions o;
        o.location = dir.path();
        session = db::Session::open(o);
        session->executeScript("CREATE TABLE KOLVA_VEN.PEDIDO (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(40),\n"
                               "  VALOR NUMBER(14,2), QUANTIDADE INTEGER, EMISSAO DATE);");
        session->startTransaction();
        auto st = session->prepare("INSERT INTO KOLVA_VEN.PEDIDO VALUES (?1, ?2, ?3, ?4, ?5)");
        for (int i = 0; i < kRows; ++i) {
            st->reset();
            st->bindInteger(0, i + 1);
            st->bindText(1, QStringLiteral("Pedido número %1").arg(i));
            st->bindDouble(2, i * 1.25);
            st->bindInteger(3, i % 97);
            st->bindDate(4, QDate(2024, 1, 1).addDays(i % 365));
            st->step();
        }
        st.reset();
        session->commit();
    }
};

Data &data()
{
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_grid";
        static char *argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives until the process ends
    }
    static Data d;
    return d;
}

std::vector<ui::GridColumn> columns()
{
    ui::GridColumn tick;
    tick.fieldName = QStringLiteral("SELECIONADO");
    tick.checkBox = true;
    ui::GridColumn valor;
    valor.fieldName = QStringLiteral("VALOR");
    valor.displayFormat = QStringLiteral(",0.00");
    valor.footer = ui::GridColumn::Footer::Sum;
    auto plain = [](const char *name) {
        ui::GridColumn c;
        c.fieldName = QString::fromLatin1(name);
        return c;
    };
    return {tick, plain("ID"), plain("NOME"), valor, plain("QUANTIDADE"), plain("EMISSAO")};
}

void openList(db::Query &q, int rows)
{
    q.setSession(data().session);
    q.setCachedUpdates(true);
    q.sql().setText(QStringLiteral("SELECT 0 AS SELECIONADO, ID, NOME, VALOR, QUANTIDADE, EMISSAO "
                                   "FROM KOLVA_VEN.PEDIDO WHERE ID <= :N ORDER BY ID"));
    q.paramByName(QStringLiteral("N")).setValue(rows);
    q.open();
}

// One tick as a person does it on a list: the check box of a row is
// clicked (edit and set), the row posted and the grid drawn again, on a
// grid of 20,000 rows. `spread` ticks rows all over the list (each tick
// scrolls the grid there, so the whole page is drawn); otherwise the rows
// ticked are those of the page shown.
void tickLoop(benchmark::State &state, bool spread)
{
    data();
    db::Query q;
    openList(q, 20000);
    db::DataSource source(&q);
    ui::DbGrid grid;
    grid.resize(900, 600);
    ui::DataSetModel *model = grid.setDataSource(&source, columns());
    grid.show();
    QCoreApplication::processEvents();
    int row = spread ? 100 : 0;
    for (auto _ : state) {
        const QModelIndex cell = model->index(row, 0);
        const bool ticked = model->data(cell, Qt::CheckStateRole).toInt() == Qt::Checked;
        model->setData(cell, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        q.post();
        QCoreApplication::processEvents(); // the changed row and the footer are drawn
        row = spread ? (row + 37) % 20000 : (row + 1) % 20;
    }
    if (q.recordCount() != 20000)
        state.SkipWithError("unexpected row count");
}

void BM_TickOn20kRowGrid(benchmark::State &state) { tickLoop(state, true); }
BENCHMARK(BM_TickOn20kRowGrid)->Unit(benchmark::kMillisecond);

void BM_TickOnShownPageOf20kRowGrid(benchmark::State &state) { tickLoop(state, false); }
BENCHMARK(BM_TickOnShownPageOf20kRowGrid)->Unit(benchmark::kMillisecond);

// A 100,000-row list opened until its first page is drawn, with the footer
// sum of the money column.
void BM_OpenListOf100kFirstPage(benchmark::State &state)
{
    data();
    QString footer;
    for (auto _ : state) {
        db::Query q;
        db::DataSource source(&q);
        ui::DbGrid grid;
        grid.resize(900, 600);
        grid.show();
        openList(q, kRows);
        grid.setDataSource(&source, columns());
        benchmark::DoNotOptimize(grid.grab());
        footer = grid.footerText(3);
    }
    if (footer != QStringLiteral("6.249.937.500,00"))
        state.SkipWithError(qPrintable(QStringLiteral("unexpected footer ") + footer));
}
BENCHMARK(BM_OpenListOf100kFirstPage)->Unit(benchmark::kMillisecond);

} // namespace
