#pragma once
// The full-page flow of the transit guides and sanitary certificates that
// fill a whole pre-printed page: the item rows of the report, an observation
// block at the foot of the item area (on the first page and again on the last
// one), ruler lines of "x" over the empty item lines of the last page, and a
// footer block at the end of every page. Every printed row is stamped on its
// entry lots.
//
// A print runs one pass, edible or inedible, chosen by the product kind of
// the order of the report's current row. A member (one client layout) is a
// record of constants per pass (first item line F, item lines N, columns and
// footer positions) plus a few named hooks; this engine runs it on the host
// form's RDprint1.
#include "printing/hostform/CertificadoInspecao.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace kolva::printing::paginainteira {

enum class Passe { Comestivel = 0, NaoComestivel = 1 };

// Where a footer block is printed: at a page break of the item loop, at a
// page break of the closing phase, or at the end of the print.
enum class Rodape { QuebraItens, QuebraFechamento, Final };

// The footer fields, in the order the block prints them.
enum Campo {
    Notas,
    Serie,
    TotalPeso,
    TotalQuantidade,
    Temperatura,
    PontoEmbarque,
    Remetente,
    Marca,
    Consignatario,
    Origem,
    Embarcador,
    Placas,
    Destino,
    HoraLacre,
    Lacre,
    Vias,
    Local,
    Dia,
    Mes,
    Ano,
    QtdeCampos
};

struct Posicao {
    int linha = 0;
    int coluna = 0;
    bool operator==(const Posicao &) const = default;
};

// The constants of one pass. Columns are final positions on the grid.
struct Geometria {
    int primeiraLinha = 0;     // F
    int linhas = 0;            // N: item lines a page
    int colunaDescricao = 0;   // also the observation and ruler lines
    int colunaPeso = 0;
    int colunaQuantidade = 0;
    int colunaNatureza = 0;
    std::array<Posicao, QtdeCampos> rodape{};
};

// Page settings some members put on RDprint1 for the print; the host's
// settings come back when the print ends, however it ends.
struct ConfiguracaoPagina {
    int linhas = 0;
    int colunas = 0;
    int extra = 0;       // the component's further one-byte setting
    int fontePadrao = 0; // default pitch code
    bool antesDoTipo = false; // set before the product kind is read
};

// Where the issue date comes from when edit_data_emissao holds none.
enum class EmissaoVazia { Hoje, PrimeiraLinha };

struct Impressao;

struct Layout {
    const char *nome = "";
    int programa = 0;            // SQL comment of the lot stamp (0: none)
    int programaTipoProduto = 0; // SQL comment of the product kind query (0: none)
    std::array<Geometria, 2> passes{}; // [edible, inedible]
    int larguraObservacao = 120; // W: observation and ruler line width
    const char *campoPlacas = "PLACAS";
    EmissaoVazia emissaoVazia = EmissaoVazia::Hoje;
    // Memo1 trimmed on its own before the order's observation is joined.
    bool aparaMemo = true;
    // "SIF - " and EdtSIF before "SIF - " and the row's SIF.
    bool usaEdtSif = true;
    // Fixed sender text in place of the resolved sender (empty: none).
    QString remetenteFixo;
    // Consignee override and resolved consignee cut to this many characters (0: whole).
    int corteConsignatario = 0;
    // Printed at the sealing-time place when no time was entered (empty: nothing).
    QString horaLacreVazia;
    bool anoQuatroDigitos = true;
    std::optional<ConfiguracaoPagina> pagina;

    // Hooks. Each may be empty.
    // The shipper resolved once for the print, when the member has its own
    // rule; std::nullopt falls back to the override-or-row rule.
    std::function<std::optional<QString>(const Impressao &)> embarcador;
    // Moves a footer field for a pass and footer kind.
    std::function<Posicao(const Impressao &, Rodape, Campo, Posicao)> posicao;
    // The date of the date line (default: the issue date).
    std::function<QDate(const Impressao &, Rodape)> dataRodape;
};

// The state of one print; the hooks read it.
struct Impressao {
    Impressao(TF_CertificadoInspecao &f, const Layout &l) : form(f), layout(l) {}

    TF_CertificadoInspecao &form;
    const Layout &layout;
    Passe passe = Passe::NaoComestivel;
    const Geometria *g = nullptr;
    int linha = 0;          // current line
    int itens = 0;          // rows printed so far, never reset
    int reservadas = 0;     // b: observation lines reserved
    int ultimaRegua = 0;    // R: last line that takes a ruler line
    double totalPeso = 0;   // of the current page
    double totalQuantidade = 0;
    QString consignatario, remetente, embarcador;
    QDate emissao;
    QString observacao;     // still to print

    bool comestivel() const { return passe == Passe::Comestivel; }
    // A column of Q_Relatorio's current row.
    QString campo(const char *nome) const;
    double numero(const char *nome) const;
    // IMPRIME_DADOS_CERTIFICADO of Q_Verifica_Imprime_Dados is 1.
    bool imprimeDadosCertificado() const;
};

// Observation lines reserved for a text of `tamanho` characters at width
// `largura`: 0 for none, else one a started width, at most eight.
int LinhasObservacao(int tamanho, int largura);

// The product kind of an order's products (COMESTIVEL, a missing value read
// as 0; when the order has edible products too, 1), or std::nullopt when the
// order has no product on its notes.
std::optional<int> TipoProdutoPedido(qint64 pedido, int programa);

// Runs a member on the form. No product on the order of the report's current
// row: "Não há produtos para imprimir!" and the silent abort, nothing printed
// or stamped. Leaves Q_Relatorio at its end of data.
void Imprime(TF_CertificadoInspecao &form, const Layout &layout);

} // namespace kolva::printing::paginainteira

namespace kolva::printing::paginainteira {

// Checks the form argument of a print routine and runs the member on it.
void ImprimeMembro(TF_CertificadoInspecao **Form, const Layout &layout);

// Both passes on one geometry.
inline std::array<Geometria, 2> MesmaGeometria(const Geometria &g) { return {g, g}; }

} // namespace kolva::printing::paginainteira
