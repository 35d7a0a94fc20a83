// The order print with the technical sheets of its products, to a PDF file:
// an order of 50 items of 50 products, each with the sheet data of demo
// product 1001 (standards, nutrition, languages, photos, packaging tree).
#include "enterprise/Enterprise.h"
#include "exportorders/impressao/TF_OrdemVendaImpressao.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/report/Render.h"
#include "platform/ui/ScriptedInteraction.h"

#include "AplicacaoOffscreen.h"

#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QTemporaryDir>

using namespace kolva;

namespace {

// Times the making of an order document with technical sheets and its writing to a PDF file. Dados
// prepares a database in a temporary directory: it clones product 1 with its sheet rows fifty
// times, then clones order 119 as order 900 with one item per clone. Each timed pass builds a
// fresh print dialog on that order, turns the sheets on, generates the document and writes it. The
// database is made before the loop, so its cost is not measured.
constexpr int kProdutos = 50;
constexpr int kOrdem = 900;

struct Dados {
    // Declared first and so destroyed last, after the session whose database lies in this
    // directory.
    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
    db::Database database{QStringLiteral("Data_Base")};

    Dados()
    {
        session = enterprise::createDatabase(dir.path());
        session->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {1});
        session->atomically([&] {
            // Products 101.. as copies of product 1 with their sheet data.
            for (int i = 0; i < kProdutos; ++i) {
                const QString seq = QString::number(101 + i);
                // Copies product 1's rows of one table to product seq, replacing the product
                // number. Without chave the listed columns are taken as they are; with chave that
                // key column is also written, shifted by seq * 1000. For product 101 a row with
                // key 3 gets 3 + 101 * 1000 = 101003, and for product 102 it gets 102003. Source
                // keys must stay below 1000, or the ranges of neighbouring products overlap.
                auto copia = [&](const QString &tabela, const QString &colunas, const QString &chave = {}) {
                    const QString valores = chave.isEmpty() ? QStringLiteral("%1, %2").arg(seq, colunas)
                                                            : QStringLiteral("%1 + %2 * 1000, %3, %4").arg(chave, seq, seq, colunas);
                    // The four-argument arg() fills all places in one pass, and %1 appears twice
                    // because the table is both source and target.
                    session->execute(QStringLiteral("INSERT INTO %1 (%2SEQUENCIAL_PRODUTO, %3) SELECT %4 FROM %1 "
                                                    "WHERE SEQUENCIAL_PRODUTO = 1")
                                         .arg(tabela, chave.isEmpty() ? QString() : chave + QStringLiteral(", "), colunas,
                                              valores));
                };
                // One arg() replaces each %1, so product 101 gets code 5101 and ' 101' after its
                // descriptions. ID_FICHA_TECNICA is copied unchanged, so the clones share product
                // 1's value.
                session->execute(QStringLiteral(
                    "INSERT INTO KOLVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_EXPORTACAO, "
                    "DESCRICAO_MINISTERIO, SIF, QUANTIDADE_MINIMA_PECAS, QUANTIDADE_MAXIMA_PECAS, LIMITE_PESO_MINIMO, "
                    "LIMITE_PESO_MAXIMO, DIAS_VALIDADE, ID_FICHA_TECNICA, PESO_BRUTO, TIPO_EMBALAGEM_PRIMARIA, "
                    "CARACTERISTICA_PRODUTO, DESCRITIVO_EMBALAGEM_PRIMARIA, DESCRITIVO_EMB_SECUNDARIA, "
                    "TEMPERATURA_CONSERVACAO, CODIGO_MATERIAL, USUARIO_CRIACAO, DATA_CRIACAO) "
                    "SELECT %1, 5000 + %1, DESCRICAO || ' %1', DESCRICAO_EXPORTACAO || ' %1', DESCRICAO_MINISTERIO, SIF, "
                    "QUANTIDADE_MINIMA_PECAS, QUANTIDADE_MAXIMA_PECAS, LIMITE_PESO_MINIMO, LIMITE_PESO_MAXIMO, "
                    "DIAS_VALIDADE, ID_FICHA_TECNICA, PESO_BRUTO, TIPO_EMBALAGEM_PRIMARIA, CARACTERISTICA_PRODUTO, "
                    "DESCRITIVO_EMBALAGEM_PRIMARIA, DESCRITIVO_EMB_SECUNDARIA, TEMPERATURA_CONSERVACAO, CODIGO_MATERIAL, "
                    "USUARIO_CRIACAO, DATA_CRIACAO FROM KOLVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = 1")
                                     .arg(seq));
                // No key column is passed here, so the copies differ from their source in the
                // product number alone.
                copia(QStringLiteral("KOLVA_VEN.PRODUTO_PCP"), QStringLiteral("ID_IDIOMA, DESCRICAO_MINISTERIO"));
                copia(QStringLiteral("KOLVA_VEN.TABELA_NUTRICIONAL"),
                      QStringLiteral("DESCRICAO, QUANTIDADE, PERCENTUAL_DIARIO"), QStringLiteral("ID_TABELA_NUTRICIONAL"));
                copia(QStringLiteral("KOLVA_PCP.PADRAO_PRODUTO"), QStringLiteral("TIPO_PADRAO, DESCRICAO, REFERENCIA"),
                      QStringLiteral("ID_PADRAO_PRODUTO"));
                copia(QStringLiteral("KOLVA_PCP.IMAGENS_FICHA_TECNICA"),
                      QStringLiteral("TIPO_IMAGEM, DESCRICAO, NOME_ARQUIVO, ARQUIVO"),
                      QStringLiteral("ID_IMAGENS_FICHA_TECNICA"));
                copia(QStringLiteral("KOLVA_VEN.PRODUTO_EAN"), QStringLiteral("CODIGO_EMPRESA, PADRAO, CODIGO_EAN"),
                      QStringLiteral("ID_PRODUTO_EAN"));
            }
            // The order: a copy of order 119's header with one item per product.
            session->execute(QStringLiteral("CREATE TEMP TABLE OV_COPIA AS SELECT * FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = 119"));
            // The new id must be set before the row goes back, or it would repeat order 119. The
            // temporary table keeps the column order, which the SELECT * below relies on.
            session->execute(QStringLiteral("UPDATE OV_COPIA SET ID_ORDEM_VENDA = %1").arg(kOrdem));
            session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA SELECT * FROM OV_COPIA"));
            session->execute(QStringLiteral("DROP TABLE OV_COPIA"));
            // Reads the clones made above, so it must follow the loop. Products 101 to 150 become
            // items 90101 to 90150, with quantities 1101 to 1150.
            session->execute(QStringLiteral(
                "INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, NOME, "
                "TIPO_UNIDADE, QUANTIDADE, VALOR_UNITARIO, VALOR_UNITARIO_FOB, VALOR_FRETE, RESUMIDO) "
                "SELECT 90000 + SEQUENCIAL_PRODUTO, %1, SEQUENCIAL_PRODUTO, DESCRICAO, 'P', 1000 + SEQUENCIAL_PRODUTO, "
                "5.75, 5.75, 0, 0 FROM KOLVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO BETWEEN 101 AND %2")
                                 .arg(kOrdem)
                                 .arg(100 + kProdutos));
        });
        database.attach(session);
    }
    // Runs before the members are destroyed, so the database lets go of the session while both
    // still exist.
    ~Dados() { database.detach(); }
};

void BM_OrdemComFichasTecnicasEmPdf(benchmark::State &state)
{
    garanteAplicacaoOffscreen();
    // A local, not a static: each call of this function by the benchmark library builds the
    // database again, outside the timing.
    Dados dados;
    ui::ScriptedInteraction script;
    ui::ScopedInteraction escopo{script};
    const QString arquivo = dados.dir.filePath(QStringLiteral("ordem.pdf"));
    int paginas = 0;
    for (auto _ : state) {
        // Building and destroying the dialog are part of the measured time.
        exportorders::TF_OrdemVendaImpressao dialogo(kOrdem, nullptr);
        dialogo.chkFichaTecnica->setChecked(true);
        const report::Document documento = dialogo.geraDocumento();
        // Each pass writes to the same path, so the directory holds one PDF however many passes
        // run.
        report::writePdf(documento, arquivo);
        paginas = documento.pageCount();
    }
    state.counters["paginas"] = paginas;
}
BENCHMARK(BM_OrdemComFichasTecnicasEmPdf)->Unit(benchmark::kMillisecond);

} // namespace
