// The export order workspace on the demo data plus 100,000 generated orders:
// opening the list until its first page is drawn, and opening an order of
// 200 items in the editor with its items tab.
#include "enterprise/Enterprise.h"
#include "exportorders/list/TF_OrdemVendaExportacao.h"
#include "exportorders/editor/TF_OrdemVendaExportacaoDetalhe.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ScriptedInteraction.h"

#include "AplicacaoOffscreen.h"
#include "bench/BenchDatabase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

constexpr int kOrdens = 100000;
constexpr int kItens = 200;

struct Data {
    bench::BenchDatabase place;
    std::shared_ptr<db::Session> session;
    db::Database database{QStringLiteral("Data_Base")};

    Data()
    {
        session = enterprise::createDatabase(place.location());
        enterprise::generateExportOrders(*session, kOrdens);
        // Order 104 gets 200 items.
        session->atomically([&] {
            auto st = session->prepare(QStringLiteral(
                "INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, NOME, "
                "TIPO_UNIDADE, QUANTIDADE, VALOR_UNITARIO) VALUES (?1, 104, ?2, 'Item', 'P', ?3, 5.5)"));
            for (int i = 0; i < kItens - 4; ++i) {
                st->reset();
                st->bindInteger(0, 200000 + i);
                st->bindInteger(1, 1 + i % 12);
                st->bindDouble(2, 100 + i);
                st->step();
            }
        });
        place.settle(*session);
        database.attach(session);
    }
};

Data &data()
{
    garanteAplicacaoOffscreen();
    static Data d;
    return d;
}

// The list of company 1 over the whole generated period (about 25,000 open
// orders with contract), until the grid's first page is drawn. One opening
// per repetition: the first repetition of a process is the first opening
// (fresh memory, cold caches), the others reopen the list (--benchmark_repetitions).
void BM_OpenOrderListOn100kOrders(benchmark::State &state)
{
    data();
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope(script);
    TF_OrdemVendaExportacao lista;
    lista.show();
    lista.edtDataInicial->setDate(QDate(2019, 1, 1));
    lista.edtDataFinal->setDate(QDate(2026, 12, 31));
    for (auto _ : state) {
        lista.Atualiza();
        benchmark::DoNotOptimize(lista.grdOV->grab());
    }
    state.counters["linhas"] = lista.MainTable->recordCount();
    if (lista.MainTable->recordCount() < 10000)
        state.SkipWithError("unexpected row count");
}
BENCHMARK(BM_OpenOrderListOn100kOrders)->Unit(benchmark::kMillisecond)->Iterations(1);

// Opening order 104 (200 items) in the editor and showing its items tab.
void BM_OpenOrderWith200Items(benchmark::State &state)
{
    data();
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope(script);
    TF_OrdemVendaExportacao lista;
    lista.show();
    lista.RdBtnAmbas->click();
    if (!lista.MainTable->locate(QStringLiteral("ID_ORDEM_VENDA"), 104)) {
        state.SkipWithError("order 104 not listed");
        return;
    }
    TF_OrdemVendaExportacaoDetalhe &editor = *lista.editor();
    int itens = 0;
    for (auto _ : state) {
        script.onModal([&](QDialog &) {
            editor.PageControl1->setCurrentWidget(editor.TabProdutos);
            benchmark::DoNotOptimize(editor.grdProdutos->grab());
            itens = editor.Q_Produto->recordCount();
            editor.MainTable->cancel();
            editor.close();
        });
        editor.AlteraRegistro(*lista.MainTable);
    }
    state.counters["itens"] = itens;
    if (itens != kItens)
        state.SkipWithError("unexpected item count");
}
BENCHMARK(BM_OpenOrderWith200Items)->Unit(benchmark::kMillisecond);

} // namespace
