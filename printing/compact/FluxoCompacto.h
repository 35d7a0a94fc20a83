#pragma once
// The compact layout flow: item rows on the upper part of a pre-printed form,
// then the observation block and "*" filler lines, and a footer on every
// page; a full page ends with "CONTINUA..." and the print goes on on a new
// page. A layout is a table of cells (line, column, text, flags, condition)
// and a few values; this engine runs it on the host form's RDprint1.
#include "printing/common/Convencoes.h"
#include "printing/hostform/CertificadoInspecao.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace kolva::printing::compacto {

// The state of one print; the cells read it.
struct Impressao {
    explicit Impressao(TF_CertificadoInspecao &f) : form(f) {}

    TF_CertificadoInspecao &form;
    int comestivel = 0;          // the edible pre-check's value
    int variante = 0;            // 0 edible geometry, 1 the other one
    int linhasItens = 0;         // item lines per page
    int primeiraLinha = 0;       // first item line
    int linha = 0;               // current line
    double totalQuantidade = 0;  // of the rows printed on the current page
    double totalPeso = 0;
    QString primeiroConsignatario; // of the first report row
    QString primeiroDestino;
    QString tipoDocumento;       // "G" or "C"
    int ultimaLinhaItem = 0;     // the last line the latest item used (0 before the first)
    // Kept at the start by the layouts that work them out from the form's
    // edits (GuardaValoresDoFormulario).
    QString consignatario;
    QString remetente;
    QString embarcador;
    QDate dataDocumento;

    bool comestivelSim() const { return comestivel == 1; }
    // A column of Q_Relatorio's current row as text.
    QString campo(const char *nome) const;
    double campoNumero(const char *nome) const;
};

using Texto = std::function<QString(const Impressao &)>;
using Condicao = std::function<bool(const Impressao &)>;
using Acao = std::function<void(Impressao &)>;

// One cell of a layout table. In the item table line 0 is the current line;
// elsewhere lines are absolute. coluna[0] holds for geometry 0 (the edible
// one) and coluna[1] for geometry 1 (the same value when the column does not
// depend on it). A cell with an action runs it in its place in the table and prints
// nothing.
struct Celula {
    int linha = 0;
    int coluna[2] = {0, 0};
    Texto texto;
    uint16_t flags = FlagsCorpo;
    Condicao condicao; // empty: always printed
    Acao acao;
};

struct Layout {
    int programa = 0;              // program number of the edible pre-check
    bool geometriaPorComestivel = false; // the pre-check's value picks the geometry
    // Picks the geometry when the pre-check does not (0 or 1); empty: 0.
    std::function<int(const Impressao &)> escolheVariante;
    int linhasItens[2] = {0, 0};   // per geometry
    int primeiraLinha[2] = {0, 0};
    // Lines the footer adds to the current line (before or between its
    // cells); "CONTINUA..." goes on the line it leaves.
    int avancoRodape[2] = {0, 0};
    int colunaContinua = 0;
    int colunaObservacao = 0;      // observation and filler lines
    int larguraObservacao = 132;
    QString separadorObservacao;   // between the three observation texts
    // The texts of the observation block; empty: edObsGeral, Memo1, DBMemo1.
    std::function<QStringList(const Impressao &)> textosObservacao;
    // The item loop takes a page as full when C + margemQuebraItens - S
    // reaches the item lines (the observation lines use the whole area).
    int margemQuebraItens = 0;
    // At an item-loop break "CONTINUA..." goes on the last line the latest
    // item used instead of the current line.
    bool continuaNaUltimaLinhaItem = false;
    Acao inicio;                   // after the first row is read, before the stamp
    Acao aposItem;                 // after an item row's cells (the row still current)
    std::vector<Celula> itens;     // one item row
    std::vector<Celula> rodape;    // the footer
    std::vector<Celula> rodapeVariante; // the footer of geometry 1 when it has its own
    // Written into ConsignatarioImpresso and DestinoImpresso after every row.
    Texto consignatarioImpresso;
    Texto destinoImpresso;
};

// The start values of the layouts that read the form's edits: the consignee,
// sender and shipper are the edit's text when that text, trimmed, is not
// empty (the consignee cut to `larguraConsignatario` characters when given),
// else the first row's value; the document date is the issue date when set,
// else today.
void GuardaValoresDoFormulario(Impressao &p, int larguraConsignatario = 0);

// Steps the compact flows share (this one and the ruler flow).
// Prints a table's cells at columns moved by `deslocamento`; line 0 is
// `linhaAtual`. A cell's action runs in its place.
void ImprimeCelulas(Impressao &p, const std::vector<Celula> &tabela, int linhaAtual, int deslocamento = 0);
// Moves Q_Relatorio to its first row and keeps its consignee and destination,
// runs `inicio`, decides the document kind and, when the report has rows,
// stamps the entry lots once.
void IniciaImpressao(Impressao &p, const Acao &inicio);
// One item row on the current line: its cells, `aposItem`, the page totals,
// the next row, the line counters, then the printed-row fields written back
// and VerificaConsignatarioDestino.
void ImprimeItem(Impressao &p, const std::vector<Celula> &itens, const Acao &aposItem, const Texto &consignatario,
                 const Texto &destino, int deslocamento = 0);

// Runs a layout on the form: pre-check, lot stamp, item rows with page
// breaks, observation, filler and footers, and the write-back after every
// row. Leaves Q_Relatorio at its end of data.
void Imprime(TF_CertificadoInspecao &form, const Layout &layout);

} // namespace kolva::printing::compacto
