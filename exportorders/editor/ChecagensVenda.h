#pragma once
// The checks run when a coded field of the order's tab "Venda" is left: the
// description of the code is filled in, a party whose entity is inactive is
// refused, the country chooses the market of destination, a port must belong
// to the country, and so on. Every value typed is bound, never pasted into
// SQL. A refusal shows its message and raises SilentAbort, the field keeping
// what was typed unless the check says it is cleared.
//
//   ChecagensVenda c(*MainTable, session);
//   c.saiParte(Parte::Importador);            // exit of the importer edit
//   const auto pais = c.saiPais();             // market filled; lock its edit when pais.mercadoTravado
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kolva::db { class DataSet; class Session; }

namespace kolva::exportorders {

// The seven parties of an order whose entity must be active.
enum class Parte { Importador, Consignatario, Notificado, Despachante, Agente, Seller, Comprador };

// What the country check decided about the market of destination.
struct ResultadoPais {
    bool mercadoTravado = false;        // exactly one active market: its edit and button are locked
    bool exigeContraMarca = false;      // the market chosen asks for counter-marks (tab "Contra Marca")
};

class ChecagensVenda {
public:
    ChecagensVenda(db::DataSet &ordem, db::Session &s) : m_ordem(ordem), m_s(s) {}

    // Name of the party; an inactive entity (code neither null nor 0, name
    // found) is refused with the party's message. The importer fills an empty
    // buyer when the company requires one; the agent warns when it has no
    // commission type.
    void saiParte(Parte parte);

    // Country: its description and the market chain (0, 1 or 2+ markets),
    // then the market's own check. An unknown country clears it.
    ResultadoPais saiPais();
    // Market of destination; answers whether counter-marks are required.
    bool saiMercado();
    // Destination port: empty country or a port of another country refused.
    void saiPorto();
    void saiMoeda();
    void saiFormaPagamento();
    void saiIncoterms();
    void saiBanco();
    void saiIdioma();

    // "Pré-Pagamento" may be chosen: a payment form with an advance
    // percentage above 0 and no proforma linked.
    bool prePagamentoHabilitado();
    // The currency may change: no container of the order released and closed.
    bool moedaHabilitada();
    // The agent has a commission type in its register.
    bool agentePossuiTipoComissao(const QVariant &codigoAgente);

private:
    db::DataSet &m_ordem;
    db::Session &m_s;
};

// The warning about an agent without a commission type (the exit of the
// agent's edit and the order's post show it).
void avisaAgenteSemTipoComissao();

// The suggestions of "Packing", "Temperature" or "Validity" (coluna is one of
// these three column names; any other is refused): the company's default
// first (empty when it has none), then up to 30 distinct trimmed values the
// company's orders used, most recently created first, the default left out.
QStringList sugestoes(db::Session &s, const QString &coluna, const QVariant &empresa);

// Closes the shipping of an order (server time, database user, situation 1)
// or undoes it (nulls, situation 0), at once and on its own. Answers the text
// the list shows under "Fechamento" (empty after an undo).
QString encerraExpedicao(db::Session &s, const QVariant &idOrdemVenda, bool encerrar);

} // namespace kolva::exportorders
