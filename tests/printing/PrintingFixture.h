/*
 * Builds the ground the printing tests stand on and reads back what they print. Report rows start
 * as plain structs, become an in-memory table and are handed to a host form, while orders, lots
 * and settings are written as SQL to a temporary database shared through one session. A test first
 * adds orders and lots, then selects orders, builds the form, runs a print routine on it and
 * finally looks up the printed cells by page, line and column. The report rows and the database
 * rows are separate: nothing here keeps them in step.
 */
#pragma once
// A small stand-in database (schemas only, no demo data) with the module's
// "Data_Base" attached, a scripted interaction service, a fixed clock, and an
// in-memory host print form whose report rows come from the test.
#include "enterprise/Enterprise.h"
#include "tests/support/DemoFolder.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/print/PrintComponent.h"
#include "platform/rtl/Clock.h"
#include "platform/ui/ScriptedInteraction.h"
#include "printing/hostform/CertificadoInspecaoMemoria.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace printing_test {

using namespace kolva;

// One report row of Q_Relatorio.
struct Linha {
    // The defaults make a complete row, so a test sets just the fields it checks.
    QString descricao = QStringLiteral("PRODUTO");
    double peso = 0;
    double quantidade = 0;
    QString natureza = QStringLiteral("CAIXA");
    QString consignatario = QStringLiteral("CONSIGNATARIO A");
    QString destino = QStringLiteral("SANTOS - SP");
    QString notas = QStringLiteral("100 a 105");
    QString pontoEmbarque = QStringLiteral("CAMPO GRANDE - MS");
    QString marca = QStringLiteral("BOA VISTA");
    // Left empty by default, which relatorio() stores as NULL rather than as an empty string.
    QString origem;
    QString sif = QStringLiteral("1234");
    QString placa = QStringLiteral("ABC1D23");
    QString lacre = QStringLiteral("L-77");
    QString remetente = QStringLiteral("REMETENTE LTDA");
    QString embarcador = QStringLiteral("EMBARCADOR LTDA");
    // Only a value in the report row. The order exists in the database after addOrder() and is
    // listed for printing after selectOrders().
    int pedido = 10;
    int produto = 1;
    QString observacao;
    QString placas = QStringLiteral("ABC1D23/XYZ9K87");
    QDate emissao = QDate(2025, 2, 3);
    int empresa = 1;
    QString cidade = QStringLiteral("Campo Grande");
    QString meioTransporte = QStringLiteral("CAMINHAO ABC1D23");
    // Empty becomes NULL in relatorio().
    QString validade;            // producao_validade_produto
    QString horaLacre = QStringLiteral("07:30");
};

// Rows "ITEM i" weighing 100 × i kg with i volumes, each with its own
// consignee "CONS i" and destination "DEST i".
inline std::vector<Linha> linhasNumeradas(int n)
{
    // Totals are easy to work out by hand: rows 1 to 12 weigh 100 × 78 = 7800 kg and hold 78
    // volumes. With n of 0 or less the result is empty. Fields not set in the loop keep the
    // defaults of Linha, so all rows share order 10 and product 1.
    std::vector<Linha> out;
    for (int i = 1; i <= n; ++i) {
        Linha l;
        l.descricao = QStringLiteral("ITEM %1").arg(i);
        l.peso = 100 * i;
        l.quantidade = i;
        l.destino = QStringLiteral("DEST %1").arg(i);
        l.consignatario = QStringLiteral("CONS %1").arg(i);
        out.push_back(l);
    }
    return out;
}

inline std::unique_ptr<db::MemTable> relatorio(const std::vector<Linha> &linhas)
{
    // Turns the structs into a table with the field names a report query would have. An empty list
    // gives an open table without rows.
    auto t = std::make_unique<db::MemTable>();
    using db::FieldType;
    for (const char *nome : {"DESCRICAO", "NATUREZA_VOLUME", "CONSIGNATARIO", "DESTINO", "NOTAS", "PONTO_EMBARQUE",
                             "MARCA", "ESTABELECIMENTO_ORIGEM", "SIF", "PLACA_VEICULO", "NUMERO_LACRE", "REMETENTE",
                             "EMBARCADOR", "CIDADE", "MEIO_TRANSPORTE", "HORA_LACRE"})
        t->addField(QString::fromLatin1(nome), FieldType::String, 100);
    t->addField(QStringLiteral("producao_validade_produto"), FieldType::String, 300);
    t->addField(QStringLiteral("PESO"), FieldType::Float);
    t->addField(QStringLiteral("QUANTIDADE"), FieldType::Float);
    t->addField(QStringLiteral("SEQUENCIAL_PEDIDO"), FieldType::Int32);
    t->addField(QStringLiteral("SEQUENCIAL_PRODUTO"), FieldType::Int32);
    t->addField(QStringLiteral("OBSERVACAO_CERTIFICADO"), FieldType::Memo);
    t->addField(QStringLiteral("PLACAS"), FieldType::String, 40);
    t->addField(QStringLiteral("DATA_EMISSAO"), FieldType::Date);
    // Declared as Float although Linha holds an int, hence the conversion to double where the row
    // is filled.
    t->addField(QStringLiteral("CODIGO_EMPRESA"), FieldType::Float);
    t->open();
    // The source establishment, the observation and the production/validity text go in as NULL
    // when empty, so tests can reach the code paths for missing values. Other strings are stored
    // as they are, even when empty.
    for (const Linha &l : linhas) {
        t->append();
        // Writes to the record just appended, so it has to be used between append() and post().
        auto set = [&](const char *nome, const QVariant &v) { t->fieldByName(QString::fromLatin1(nome)).setValue(v); };
        set("DESCRICAO", l.descricao);
        set("PESO", l.peso);
        set("QUANTIDADE", l.quantidade);
        set("NATUREZA_VOLUME", l.natureza);
        set("CONSIGNATARIO", l.consignatario);
        set("DESTINO", l.destino);
        set("NOTAS", l.notas);
        set("PONTO_EMBARQUE", l.pontoEmbarque);
        set("MARCA", l.marca);
        set("ESTABELECIMENTO_ORIGEM", l.origem.isEmpty() ? QVariant() : QVariant(l.origem));
        set("SIF", l.sif);
        set("PLACA_VEICULO", l.placa);
        set("NUMERO_LACRE", l.lacre);
        set("REMETENTE", l.remetente);
        set("EMBARCADOR", l.embarcador);
        set("SEQUENCIAL_PEDIDO", l.pedido);
        set("SEQUENCIAL_PRODUTO", l.produto);
        set("OBSERVACAO_CERTIFICADO", l.observacao.isEmpty() ? QVariant() : QVariant(l.observacao));
        set("PLACAS", l.placas);
        set("DATA_EMISSAO", l.emissao);
        set("CODIGO_EMPRESA", double(l.empresa));
        set("CIDADE", l.cidade);
        set("MEIO_TRANSPORTE", l.meioTransporte);
        set("HORA_LACRE", l.horaLacre);
        set("producao_validade_produto", l.validade.isEmpty() ? QVariant() : QVariant(l.validade));
        t->post();
    }
    // The host hands the query over positioned on its first row.
    t->first();
    return t;
}

// Q_Empresa with the selected company's CIDADE and NOME_EMPRESA.
inline std::unique_ptr<db::MemTable> empresa(const QString &cidade, const QString &nome)
{
    // The values come from the caller and not from KOLVA_FIS.EMPRESA: form() passes "Campo Grande
    // - MS", while SetUp() stores the city there without the state.
    auto t = std::make_unique<db::MemTable>();
    t->addField(QStringLiteral("CIDADE"), db::FieldType::String, 60);
    t->addField(QStringLiteral("NOME_EMPRESA"), db::FieldType::String, 100);
    t->open();
    t->append();
    t->fieldByName(QStringLiteral("CIDADE")).setValue(cidade);
    t->fieldByName(QStringLiteral("NOME_EMPRESA")).setValue(nome);
    t->post();
    return t;
}

// GoogleTest creates a new object for each test, so the folder, the database and the counters
// start afresh every time. A derived fixture that overrides SetUp() must call this one first,
// because addOrder() and the other helpers need the session.
class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        enterprise::CreateOptions options;
        // Without demo data, the companies, products and setting inserted below are the known
        // starting rows that tests can count on.
        options.demoData = false;
        session = kolva::test::createDemoDatabase(dir.path(), options);
        dataBase.attach(session);
        // Two companies with different SIF numbers let a test tell a plant's own lots ("1234")
        // from those of another plant ("555").
        exec("INSERT INTO KOLVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF, DESCRICAO_CIDADE, SIF) VALUES "
             "(1, 'Frigorífico Um', 'MS', 'Campo Grande', '1234'), (2, 'Frigorífico Dois', 'SP', 'Bauru', '555')");
        exec("INSERT INTO KOLVA.CONFIG_KOLVA (CALCULO_FATURAMENTO) VALUES ('METODO_A')");
        // COMESTIVEL covers its three cases: product 1 is edible, 2 is inedible and 3 has NULL.
        exec("INSERT INTO KOLVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, DESCRICAO, NATUREZA_VOLUME, COMESTIVEL) VALUES "
             "(1, 'PICANHA', 'CAIXA', 1), (2, 'SEBO', 'TAMBOR', 0), (3, 'FARINHA', 'SACO', NULL)");
        // Printed dates depend on this clock: 14 March 2025 is what the tests expect as "14",
        // "Março" and "25".
        rtl::Clock::setNow(QDateTime(QDate(2025, 3, 14), QTime(10, 30)));
        previousInteraction = std::make_unique<ui::ScopedInteraction>(scripted);
    }

    void TearDown() override
    {
        // Ends the scripted interaction while the object it refers to still exists. The clock is
        // reset as well, so the fixed time does not leak into other tests.
        previousInteraction.reset();
        rtl::Clock::reset();
        dataBase.detach();
    }

    void exec(const char *sql) { session->execute(QString::fromUtf8(sql)); }
    QVariant scalar(const QString &sql) { return session->scalar(sql); }

    void setMetodo(const QString &metodo)
    {
        db::Params p;
        // A null QString writes SQL NULL, whereas an empty but non-null one is passed on as a
        // string. The UPDATE has no WHERE and relies on the row inserted by SetUp().
        p.add(QStringLiteral("M")).setValue(metodo.isNull() ? QVariant() : QVariant(metodo));
        session->execute(QStringLiteral("UPDATE KOLVA.CONFIG_KOLVA SET CALCULO_FATURAMENTO = :M"), p);
    }

    // An order of a company with one outgoing note carrying the products.
    void addOrder(int pedido, int empresa, const std::vector<int> &produtos)
    {
        // The order number also serves as the note's key and number, so each order has exactly one
        // note and a number can be added once per test. An empty product list leaves the note
        // without items, which is the "no product" case.
        db::Params p;
        p.add(QStringLiteral("P")).setAsInteger(pedido);
        p.add(QStringLiteral("E")).setAsInteger(empresa);
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA) VALUES (:P, :E)"), p);
        session->execute(QStringLiteral("INSERT INTO KOLVA_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, "
                                        "CODIGO_EMPRESA, SEQUENCIAL_PEDIDO) VALUES (:P, :P, :E, :P)"),
                         p);
        for (int produto : produtos) {
            db::Params q;
            // Counts across all orders of the test, so two orders never share an item key.
            q.add(QStringLiteral("I")).setAsInteger(++m_item);
            q.add(QStringLiteral("N")).setAsInteger(pedido);
            q.add(QStringLiteral("PR")).setAsInteger(produto);
            session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, "
                                            "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) "
                                            "VALUES (:I, :N, :PR, 1, 1)"),
                             q);
        }
    }

    // An entry lot of an order's product (through a new order item and item lot).
    void addLot(int lote, int pedido, const QString &sif, int produto = 1)
    {
        // The lot number is reused as the key of the order item, the item lot and the entry lot,
        // so it must be unique within a test. The product is not checked against the ones given to
        // addOrder(). Each lot starts as 'X' and 1, so lot() returning "X/1" means that printing
        // did not stamp it.
        db::Params p;
        p.add(QStringLiteral("L")).setAsInteger(lote);
        p.add(QStringLiteral("P")).setAsInteger(pedido);
        p.add(QStringLiteral("S")).setAsString(sif);
        p.add(QStringLiteral("PR")).setAsInteger(produto);
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                                        "SEQUENCIAL_PRODUTO) VALUES (:L, :P, :PR)"),
                         p);
        session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.ITEM_PEDIDO_LOTE (ID_ITEM_PEDIDO_LOTE, "
                                        "SEQUENCIAL_ITEM_PEDIDO) VALUES (:L, :L)"),
                         p);
        session->execute(QStringLiteral("INSERT INTO KOLVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_PEDIDO_LOTE, "
                                        "CODIGO_SIF, TIPO_DOCUMENTO, NUMERO_DOCUMENTO) VALUES (:L, :L, :S, 'X', 1)"),
                         p);
    }

    // The kind and number a lot carries, as "G/1234".
    QString lot(int lote)
    {
        db::Params p;
        p.add(QStringLiteral("L")).setAsInteger(lote);
        // The cast drops decimals from the number, so kind C with number 777 reads "C/777".
        const QVariant v = session->scalar(
            QStringLiteral("SELECT TIPO_DOCUMENTO || '/' || CAST(NUMERO_DOCUMENTO AS INTEGER) "
                           "FROM KOLVA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = :L"),
            p);
        return v.toString();
    }

    // Lists the orders under key 0 of KOLVA.CLAUSULA_IN, as the host does.
    void selectOrders(const std::vector<int> &pedidos)
    {
        // Clears the earlier selection, so a second call replaces the list instead of adding to
        // it.
        session->execute(QStringLiteral("DELETE FROM KOLVA.CLAUSULA_IN WHERE CHAVE = 0"));
        for (int pedido : pedidos) {
            db::Params p;
            p.add(QStringLiteral("N")).setAsInteger(pedido);
            session->execute(QStringLiteral("INSERT INTO KOLVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, :N)"), p);
        }
    }

    // A host form with its report rows, the company, Q_SIF on the database
    // and the report opened on RDprint1.
    std::unique_ptr<printing::CertificadoInspecaoMemoria> form(const std::vector<Linha> &linhas)
    {
        auto f = std::make_unique<printing::CertificadoInspecaoMemoria>();
        f->setQ_Relatorio(relatorio(linhas));
        f->setQ_Empresa(empresa(QStringLiteral("Campo Grande - MS"), QStringLiteral("Frigorífico Um")));
        auto sif = std::make_unique<db::Query>(dataBase);
        // Runs on the real database, unlike the two in-memory tables, and covers the lots of every
        // order. It is opened here, so call addLot() before form().
        sif->sql() << "SELECT DISTINCT LE.CODIGO_SIF SIF FROM KOLVA_PCP.LOTE_ENTRADA LE";
        sif->open();
        f->setQ_SIF(std::move(sif));
        f->RDprint1().openReport();
        return f;
    }

    // Members are destroyed in reverse order: the folder is declared first so that it outlives the
    // session, and scripted stands before the interaction scope that refers to it.
    QTemporaryDir dir;
    std::shared_ptr<db::Session> session;
    db::Database dataBase{QStringLiteral("Data_Base")};
    ui::ScriptedInteraction scripted;
    std::unique_ptr<ui::ScopedInteraction> previousInteraction;
    int m_item = 0;
};

// The placed, non-empty cells of a report by page, line and column.
class Pages {
public:
    explicit Pages(const print::PrintDocument &doc) : m_doc(doc)
    {
        for (const print::PrintCell &c : doc.cells) {
            // Refused cells and empty texts are left out, so has() is false for both. If two cells
            // land on the same place, the later one wins.
            if (c.placed() && !c.text.isEmpty())
                m_cells[{c.page, c.line, c.column}] = c;
        }
    }
    // The text at a place; a null QString when nothing was placed there.
    QString at(int page, int line, int column) const
    {
        auto it = m_cells.find({page, line, column});
        return it == m_cells.end() ? QString() : it->second.text;
    }
    uint16_t flags(int page, int line, int column) const
    {
        auto it = m_cells.find({page, line, column});
        // 0 also means that no cell is there; use has() to tell that from a cell without flags.
        return it == m_cells.end() ? 0 : it->second.flags;
    }
    bool has(int page, int line, int column) const { return m_cells.count({page, line, column}) > 0; }
    // Every placed, non-empty cell of a page on a line.
    std::vector<std::pair<int, QString>> line(int page, int line) const
    {
        // The map is sorted by page, line and column, so the pairs come out from left to right and
        // can be compared with a literal list.
        std::vector<std::pair<int, QString>> out;
        for (const auto &[k, c] : m_cells)
            if (std::get<0>(k) == page && std::get<1>(k) == line)
                out.emplace_back(std::get<2>(k), c.text);
        return out;
    }
    int cellCount(int page) const
    {
        int n = 0;
        for (const auto &[k, c] : m_cells)
            n += std::get<0>(k) == page;
        return n;
    }
    int pageCount() const { return m_doc.pageCount; }
    int refused() const
    {
        // Goes through the document itself, since the map holds no unplaced cells.
        int n = 0;
        for (const print::PrintCell &c : m_doc.cells)
            n += !c.placed();
        return n;
    }

private:
    // Kept by reference, so the form that owns the document must outlive this object. The cells
    // are copied once in the constructor, so create it after printing has finished.
    const print::PrintDocument &m_doc;
    std::map<std::tuple<int, int, int>, print::PrintCell> m_cells;
};

} // namespace printing_test
