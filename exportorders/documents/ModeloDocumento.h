#pragma once
// Document models of the export documents (tables KOLVA.MODELO_DOCUMENTO*):
// a report model runs its stored queries (masters first; a detail query's
// parameters take the master's current row by equal names) through its
// stored layout; a Word model fills its tags with its first query's row.
// Stored SQL runs read-only: anything but one plain query is refused
// before it runs, and every value reaches it as a bound parameter.
//
//   DadosRelatorioModelo dados;
//   dados.cria(idModelo);                      // the model's queries
//   dados.atribuiParametros(idInvoice);        // id_invoice, and open
//   auto r = montaRelatorio(layout, dados);    // report::Report
//   QString docx = geraDocumentoWord(idModelo, idInvoice);
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kolva::db { class Query; }
namespace kolva::framework { class QueryDataset; }
namespace kolva::report { class Report; class ReportDataset; }

namespace kolva::exportorders {

// Refuses a model's SQL that is not one plain query (SELECT, or WITH ...
// SELECT; a trailing ";" is allowed) with a message naming the model and
// the query. Strings and comments are skipped when looking for a second
// statement.
void verificaConsultaDoModelo(const QString &modelo, const QString &consulta, const QString &sql);

// The run-time queries of a report model, one per model query named N
// (rbq_N for the layout's dataset N), owned here.
class DadosRelatorioModelo {
public:
    DadosRelatorioModelo();
    ~DadosRelatorioModelo();
    DadosRelatorioModelo(const DadosRelatorioModelo &) = delete;
    DadosRelatorioModelo &operator=(const DadosRelatorioModelo &) = delete;

    // Makes the queries of model `idModelo` (its rows with PESQUISA = 0),
    // each after its master, with the model's parameter types and default
    // values. The previous model's queries are freed first.
    void cria(const QVariant &idModelo, const QString &descricaoModelo = QString());
    // The text of the form's component with a given name, or nullopt when
    // the form has no such component (or it holds no text).
    using TextoComponente = std::function<std::optional<QString>(const QString &nome)>;
    // Closes every query and gives each parameter named like a component of
    // the form that component's text; then sets id_invoice (when the query
    // has that parameter) and opens the queries without a master (their
    // details follow).
    void atribuiParametros(const QVariant &idInvoice, const TextoComponente &textoComponente = {});
    // Frees the queries (details first).
    void destroi();

    QStringList nomes() const;
    db::Query *consulta(const QString &nome) const;
    report::ReportDataset *dataset(const QString &nome) const;

private:
    struct Consulta;
    std::vector<std::unique_ptr<Consulta>> m_consultas; // masters before their details
};

// Builds the report of a stored layout over the model's queries.
std::unique_ptr<report::Report> montaRelatorio(const QByteArray &layout, const DadosRelatorioModelo &dados);

// Fills Word model `idModelo` for one invoice: its stored file is written
// under its stored name (a safe base name) into the private folder, its
// first query runs with id_invoice, and each column's tag "<<COLUNA>>"
// gets the first row's value. Returns the filled file's full path.
QString geraDocumentoWord(const QVariant &idModelo, const QVariant &idInvoice);

} // namespace kolva::exportorders
