// Scaled data for benchmarks: many export orders over the demo companies.
#include "enterprise/Enterprise.h"

#include "platform/db/DbError.h"

#include <QDate>
#include <QDateTime>
#include <random>
#include <vector>

namespace kolva::enterprise {

namespace {

// Runs a query and returns its first column as a list in the order the rows come; no rows give an
// empty list, which the caller tests for.
std::vector<qint64> integers(db::Session &session, const QString &sql)
{
    std::vector<qint64> out;
    auto st = session.prepare(sql);
    while (st->step())
        out.push_back(st->columnInteger(0));
    return out;
}

} // namespace

// Reads the keys of the existing master data, then inserts `orders` rows in one transaction with
// ids counted up from a single sequence value, and finally moves the sequence past them. Returns
// the number of orders written.
int generateExportOrders(db::Session &session, int orders)
{
    // Leaves before a sequence value is drawn, so zero or a negative count changes nothing.
    if (orders <= 0)
        return 0;
    const auto empresas = integers(session, QStringLiteral(
        "SELECT CODIGO_EMPRESA FROM KOLVA_VEN.PARAMETRO_EXPORTACAO ORDER BY CODIGO_EMPRESA"));
    const auto clientes = integers(session, QStringLiteral(
        "SELECT CODIGO_CLIENTE FROM KOLVA_FIN.CLIENTE ORDER BY CODIGO_CLIENTE"));
    const auto portos = integers(session, QStringLiteral(
        "SELECT SEQUENCIAL_PORTO FROM KOLVA_VEN.PORTO ORDER BY SEQUENCIAL_PORTO"));
    const auto incoterms = integers(session, QStringLiteral(
        "SELECT ID_INCOTERMS FROM KOLVA_VEN.INCOTERMS ORDER BY ID_INCOTERMS"));
    const auto formas = integers(session, QStringLiteral(
        "SELECT ID_FORMA_PAGAMENTO_EXPORTACAO FROM KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO ORDER BY 1"));
    const auto moedas = integers(session, QStringLiteral(
        "SELECT CODIGO_INDICE FROM KOLVA_FIN.INDICE ORDER BY CODIGO_INDICE"));
    // Each list is later indexed modulo its size, so an empty one would mean a division by zero.
    if (empresas.empty() || clientes.empty() || portos.empty() || incoterms.empty() || formas.empty()
        || moedas.empty())
        throw db::DbError(QStringLiteral("Gerador de ordens: carregue os dados de demonstração antes"));

    // The port's country, for PAIS_DESTINO.
    const auto paisDoPorto = integers(session, QStringLiteral(
        "SELECT ID_PAIS FROM KOLVA_VEN.PORTO ORDER BY SEQUENCIAL_PORTO"));

    const QString sequence = QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA");
    const qint64 first = session.nextValue(sequence);

    std::mt19937 rng(20240301u); // fixed seed: the same data set every run
    // Gives an index from 0 to n - 1. Each call advances the generator, so adding, removing or
    // reordering a pick changes the values drawn after it, in this order and in the following
    // ones.
    auto pick = [&rng](size_t n) { return size_t(rng() % n); };
    const QDate base(2020, 1, 1);
    const char *tiposComissao[] = {"G", "R", "S", "P", "D"};

    session.atomically([&] {
        // Prepared once and reset after each row. TIPO_CONSIGNATARIO and TIPO are literals in the
        // VALUES list and take no parameter, so the 32 binds below skip them.
        auto st = session.prepare(QStringLiteral(
            "INSERT INTO KOLVA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, CODIGO_EMPRESA, DESCRICAO, "
            "NUMERO_REFERENCIA_FRIGORIFICO, NUMERO_REFERENCIA_CLIENTE, CODIGO_CLIENTE, CODIGO_CONSIGNATARIO, "
            "TIPO_CONSIGNATARIO, CODIGO_NOTIFICADO, PAIS_DESTINO, PORTO_DESTINO, ID_INCOTERMS, "
            "ID_FORMA_PAGAMENTO_EXPORTACAO, CODIGO_MOEDA, PERCENTUAL_COMISSAO, TIPO_COMISSAO, "
            "VALOR_ADIANTAMENTO, EXIGENCIA, USUARIO_CRIACAO, DATA_CRIACAO, SHIP_ANO_INICIO, SHIP_SEMANA_INICIO, "
            "SHIP_ANO_FINAL, SHIP_SEMANA_FINAL, PRE_PAGAMENTO, CATEGORIA, MARCA, TIPO, "
            "USUARIO_CONCLUSAO_EXPEDICAO, DATA_CONCLUSAO_EXPEDICAO, SITUACAO_CONCLUSAO_EXPEDICAO, "
            "PACKING, TEMPERATURE, VALIDITY) "
            "VALUES (:1, :2, :3, :4, :5, :6, :7, 'N', :8, :9, :10, :11, :12, :13, :14, :15, :16, :17, :18, "
            ":19, :20, :21, :22, :23, :24, :25, :26, 'ED', :27, :28, :29, :30, :31, :32)"));
        // A plant uses a handful of packings, temperatures and validities.
        const char *packings[] = {"Caixas de papelão 20 kg", "Caixas de papelão 25 kg", "Vacuum packed, cartons of 20 kg",
                                  "Sacos de 30 kg", "Caixas de papelão 10 kg"};
        const char *temperaturas[] = {"-18 °C", "-12 °C", "0 a 4 °C"};
        const char *validades[] = {"24 meses", "12 meses", "18 meses", "90 dias"};
        for (int i = 0; i < orders; ++i) {
            const qint64 id = first + i;
            // Companies take turns instead of being drawn, so their order counts differ by at most
            // one.
            const qint64 empresa = empresas[size_t(i) % empresas.size()];
            const qint64 cliente = clientes[pick(clientes.size())];
            // The index is kept, not the key, because it must select both the port and its
            // country; the two lists match since both queries sort by SEQUENCIAL_PORTO.
            const size_t porto = pick(portos.size());
            // Adds 0 to 1459 days, so the dates run from 2020-01-01 to 2023-12-30.
            const QDate criacao = base.addDays(qint64(pick(4 * 365)));
            // Starts in week 1 to 50; the final week adds at most 2, so it ends by week 52 and
            // both weeks can share the creation year.
            const int semana = 1 + int(pick(50));
            const bool fechada = pick(3) == 0;
            // Parameters are bound by position from 0, so the bind order must follow the column
            // list.
            int c = 0;
            st->bindInteger(c++, id);
            st->bindInteger(c++, empresa);
            st->bindText(c++, QStringLiteral("Ordem de exportação %1").arg(id));
            st->bindText(c++, QStringLiteral("REF-%1/%2").arg(id).arg(criacao.year() % 100, 2, 10, QLatin1Char('0')));
            // The customer reference repeats after 9973 orders: i = 9973 gives CLI-0 again.
            st->bindText(c++, QStringLiteral("CLI-%1").arg(i % 9973));
            st->bindInteger(c++, cliente);
            st->bindInteger(c++, cliente);
            st->bindInteger(c++, cliente);
            st->bindInteger(c++, paisDoPorto[porto]);
            st->bindInteger(c++, portos[porto]);
            st->bindInteger(c++, incoterms[pick(incoterms.size())]);
            st->bindInteger(c++, formas[pick(formas.size())]);
            st->bindInteger(c++, moedas[pick(moedas.size())]);
            st->bindDouble(c++, double(pick(500)) / 100.0);
            st->bindText(c++, QLatin1String(tiposComissao[pick(5)]));
            st->bindDouble(c++, double(pick(1000000)) / 100.0);
            st->bindInteger(c++, qint64(pick(2)));
            st->bindText(c++, QStringLiteral("KOLVA"));
            st->bindDate(c++, criacao);
            st->bindInteger(c++, criacao.year());
            st->bindInteger(c++, semana);
            st->bindInteger(c++, criacao.year());
            st->bindInteger(c++, semana + int(pick(3)));
            st->bindText(c++, pick(2) ? QStringLiteral("P") : QStringLiteral("F"));
            st->bindText(c++, pick(4) ? QStringLiteral("C") : QStringLiteral("S"));
            st->bindText(c++, QStringLiteral("Marca %1").arg(empresa));
            // About one order in three is closed for shipping. Both branches bind three
            // parameters, which keeps the later positions aligned.
            if (fechada) {
                st->bindText(c++, QStringLiteral("KOLVA"));
                st->bindDateTime(c++, QDateTime(criacao.addDays(30), QTime(14, 30, 0)));
                st->bindInteger(c++, 1);
            } else {
                st->bindNull(c++);
                st->bindNull(c++);
                st->bindNull(c++);
            }
            // Dividing by 4 gives four consecutive orders the same three texts: i = 20 to 23 all
            // yield 5, hence packing 0, temperature 2 and validity 1.
            st->bindText(c++, QString::fromUtf8(packings[size_t(i / 4) % 5]));
            st->bindText(c++, QString::fromUtf8(temperaturas[size_t(i / 4) % 3]));
            st->bindText(c++, QString::fromUtf8(validades[size_t(i / 4) % 4]));
            st->step();
            st->reset();
        }
    });
    // The rows used first to first + orders - 1 without asking the sequence. With first 1001 and
    // 10 orders, the ids end at 1010 and the sequence is set to 1011.
    session.createSequence(sequence, first + orders);
    return orders;
}

} // namespace kolva::enterprise
