// The produced-label grid of the order editor's tab "Produção" on an order
// with 20,000 boxes (four production lines of 5,000, a fifth of them given to
// the order through the production schedule, half without a weighed tare):
// opening the grid until it is drawn, and marking a whole production line.
#include "enterprise/Enterprise.h"
#include "exportorders/items/AbaProducao.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/LevelGrid.h"
#include "platform/ui/ScriptedInteraction.h"

#include "AplicacaoOffscreen.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>

using namespace kolva;
using namespace kolva::exportorders;

namespace {

// Times the label grid of order 107 over a database that is filled once per process. The first
// data() call creates the application, then the rows, and attaches the session under the name both
// queries look up; Tela then builds the tab on those queries. One benchmark reloads the queries
// inside its timed loop, while the other loads them once and times the button click. Both end each
// pass with grab(), which makes the grid draw.
constexpr int kCaixas = 20000;
constexpr int kOrdem = 107;

struct Data {
    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
    db::Database database{QStringLiteral("Data_Base")};

    Data()
    {
        session = enterprise::createDatabase(dir.path());
        // Existing boxes with ids from 1000 up go first, so they cannot clash with the generated
        // ids, which start at 100000.
        session->execute(QStringLiteral("DELETE FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA >= 1000"));
        session->execute(QStringLiteral("INSERT INTO KOLVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, "
                                        "DESCRICAO, ATIVA) VALUES (10, 1, 'DESOSSA 3', 1)"));
        session->atomically([&] {
            auto st = session->prepare(QStringLiteral(
                "INSERT INTO KOLVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_SIF, DATA_PRODUCAO, ID_ORDEM_VENDA, "
                "ID_TABELA_PCP, ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, SEQUENCIAL_PRODUTO, NUMERO_CAIXA, DATA_ETIQUETA, "
                "USUARIO_CRIACAO, QUANTIDADE, PESO, TARA_TOTAL, EXPEDIDO, CANCELADO) "
                "VALUES (?1, '1234', ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 'OPERADOR1', ?10, ?11, ?12, 0, 0)"));
            const int linhas[] = {1, 2, 3, 10};
            for (int i = 0; i < kCaixas; ++i) {
                // Every fifth box, 4,000 in all, gets a null ID_ORDEM_VENDA and reaches the order
                // through schedule 1, item 2. The others name order 107 directly and carry zeros
                // for the schedule.
                const bool peloPlano = i % 5 == 0; // on schedule item 2 (order 107)
                const QDate dia = QDate(2026, 11, 1).addDays(i % 30);
                st->reset();
                // Bind positions count from 0 but the SQL from ?1: position 0 fills ?1, position
                // 11 fills ?12.
                st->bindInteger(0, 100000 + i);
                st->bindText(1, dia.toString(Qt::ISODate));
                if (peloPlano)
                    st->bindNull(2);
                else
                    st->bindInteger(2, kOrdem);
                st->bindInteger(3, peloPlano ? 1 : 0);
                st->bindInteger(4, peloPlano ? 2 : 0);
                st->bindInteger(5, linhas[(i / 7) % 4]);
                st->bindInteger(6, 1 + i % 10);
                // Pads i to nine digits behind a 9, so i = 42 gives 9000000042 and the numbers
                // stay unique.
                st->bindText(7, QStringLiteral("9%1").arg(i, 9, 10, QLatin1Char('0')));
                st->bindText(8, dia.toString(Qt::ISODate) + QStringLiteral(" 08:30:00"));
                st->bindInteger(9, 8 + i % 4);
                st->bindDouble(10, 18.0 + (i % 13) * 0.25);
                st->bindDouble(11, i % 2 ? 1.1 : 0.0);
                st->step();
            }
        });
        database.attach(session);
    }
};

Data &data()
{
    garanteAplicacaoOffscreen();
    static Data d;
    return d;
}

struct Tela {
    // Declared before aba, so they are destroyed after it: the tab holds on to these queries.
    db::Query linhas, etiquetas;
    db::UpdateSql updLinhas, updEtiquetas;
    QWidget aba;
    AbaProducao *producao;

    Tela()
    {
        for (db::Query *q : {&linhas, &etiquetas})
            q->setDatabaseName(QStringLiteral("Data_Base"));
        preparaLinhasProducao(linhas, updLinhas);
        preparaEtiquetasOrdem(etiquetas, updEtiquetas);
        producao = new AbaProducao(&aba, linhas, etiquetas, [] () -> db::Session & { return *data().session; },
                                   [] { return QVariant(kOrdem); });
        aba.resize(1200, 800);
        aba.show();
    }
    void abre()
    {
        for (db::Query *q : {&linhas, &etiquetas}) {
            // Closing first makes each call load the rows anew with the parameter set below.
            q->close();
            q->paramByName(QStringLiteral("ID_ORDEM_VENDA")).setAsInteger(kOrdem);
            q->open();
        }
    }
};

void BM_AbreGradeEtiquetas20k(benchmark::State &state)
{
    data();
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope(script);
    Tela tela;
    for (auto _ : state) {
        tela.abre();
        benchmark::DoNotOptimize(tela.producao->DbtvEtiquetas->grab());
    }
    state.counters["caixas"] = tela.etiquetas.recordCount();
    // Fewer boxes means the fill or the query went wrong; more is accepted.
    if (tela.etiquetas.recordCount() < kCaixas)
        state.SkipWithError("unexpected box count");
}
BENCHMARK(BM_AbreGradeEtiquetas20k)->Unit(benchmark::kMillisecond);

// "Inverter" on a line of 5,000 boxes: every box of the line changes, the
// grid is drawn again.
void BM_InverteLinhaProducao20k(benchmark::State &state)
{
    data();
    ui::ScriptedInteraction script;
    ui::ScopedInteraction scope(script);
    Tela tela;
    tela.abre();
    tela.etiquetas.locate(QStringLiteral("ID_LINHA_PRODUCAO"), 2);
    for (auto _ : state) {
        tela.producao->b_InverterSelecaoEtqOV->click();
        benchmark::DoNotOptimize(tela.producao->DbtvEtiquetas->grab());
    }
    int marcadas = 0;
    // This walk moves the cursor off the located box, so it has to stay after the timed loop.
    for (tela.etiquetas.first(); !tela.etiquetas.eof(); tela.etiquetas.next())
        marcadas += tela.etiquetas.fieldByName(QStringLiteral("SELECIONADO")).asInteger();
    state.counters["marcadas"] = marcadas;
}
BENCHMARK(BM_InverteLinhaProducao20k)->Unit(benchmark::kMillisecond);

} // namespace
