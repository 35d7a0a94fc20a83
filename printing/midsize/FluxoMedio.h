#pragma once
// The mid-size layout flow: item rows from a first item line, a fixed number
// a page; a footer at every page break and once at the end; a ruler of "*"
// that closes the item block; the observation lines; an optional temperature
// line. A layout is its tables of cells (item row and footer) plus a few
// values and named hooks for the steps in which it departs from the flow.
// The same engine runs the layouts of the host print form and of the
// standalone print form.
#include "printing/common/Convencoes.h"
#include "printing/hostform/CertificadoInspecao.h"
#include "printing/hostform/CertificadoInspecaoAvulsa.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kolva::printing::medio {

// Why a footer is being printed.
enum class Rodape {
    QuebraNota,  // a new invoice starts on a new page
    Itens,       // page full in the item loop
    Fechamento,  // page full before the ruler
    Observacao,  // page full among the observation lines
    Final,       // the end of the document
};

// The state of one print; the cells and hooks read and change it.
struct Impressao {
    TF_CertificadoInspecao *form = nullptr;          // the host print form
    TF_CertificadoInspecaoAvulsa *avulsa = nullptr;  // or the standalone form
    print::PrintComponent *rd = nullptr;             // the layout's print component

    int F = 0;                  // first item line
    int N = 0;                  // item rows a page
    int C = 0;                  // current line
    int U = 0;                  // line of the latest item (0 before any)
    double totalPeso = 0;       // of the rows printed since the last page break
    double totalQuantidade = 0;
    Rodape rodape = Rodape::Final; // while a footer prints
    const struct Layout *layout = nullptr;

    // Texts worked out at the start.
    QString remetente, consignatario, embarcador;
    QDate dataEmissao;
    QString observacao;         // the observation text a layout works on
    int linhasObservacao = 0;   // lines an in-loop observation block takes

    // Invoice break: the invoice number of the document being printed and
    // the items printed for it.
    double nota = 0;
    int itensNota = 0;

    db::DataSet &itens() const;
    TMemo &memo() const;
    // A column of the item dataset's current row.
    QString campo(const char *nome) const;
    double campoNumero(const char *nome) const;
    bool paginaCheia() const { return C - F >= N; }
    QString substituiQuebraLinha(const QString &texto) const;
    // Prints on the layout's component: with flags (ImpF) or without (Imp).
    void imprime(int linha, int coluna, const QString &texto, uint16_t flags = FlagsCorpo) const;
    void imprimeSemFonte(int linha, int coluna, const QString &texto) const;
};

using Texto = std::function<QString(const Impressao &)>;
using Condicao = std::function<bool(const Impressao &)>;
using Passo = std::function<void(Impressao &)>;

// One cell. In the item table line 0 is the current line; elsewhere lines
// are absolute. A cell without font (semFonte) is placed with Imp.
struct Celula {
    int linha = 0;
    int coluna = 0;
    Texto texto;
    uint16_t flags = FlagsCorpo;
    Condicao condicao; // empty: always
    bool semFonte = false;
};

enum class Componente { RDprint1, RDprint2 };

// "CONTINUA..." after the footer of a page-full break.
struct Continua {
    enum class Linha { UltimoItem, AposUltimoItem, Fixa } linha = Linha::UltimoItem;
    int linhaFixa = 0;
    int coluna = 124;
    bool semFonte = false;
};

// The ruler that closes the item block.
struct Regua {
    int tamanho = 0;     // number of "*"; 0 for none
    int coluna = 0;
    uint16_t flags = FlagsData;
    bool semFonte = false;
};

enum class TipoObservacao {
    Nenhuma,
    Fixa,      // up to three pieces of W characters
    Pedacos,   // pieces of W characters, as many as the text needs
    LinhasMemo, // the memo's lines under the label "OBS:"
};

struct Observacao {
    TipoObservacao tipo = TipoObservacao::Nenhuma;
    int largura = 126;   // W; for memo lines the width J
    int coluna = 0;      // pieces; for memo lines the text column
    int colunaRotulo = 0;
    uint16_t flags = FlagsCorpo;
    bool semFonte = false;
    bool justifica = true; // memo lines: JustificaTexto, else cut to J
    // The text the pieces are cut from (Fixa: untrimmed allowed, the length
    // test uses the trimmed length; Pedacos: trimmed).
    Texto texto;
};

struct Layout {
    Componente componente = Componente::RDprint2;
    // Page settings the layout sets before printing; the host's are put back
    // when it ends.
    std::optional<int> fontePadrao, linhasPagina, colunasPagina, configuracaoExtra;

    int primeiraLinha = 0;
    int linhasPorPagina = 0;
    const char *campoPeso = "PESO";
    const char *campoQuantidade = "QUANTIDADE";

    std::vector<Celula> itens;
    std::vector<Celula> rodape;
    std::optional<Continua> continua;
    Regua regua;
    // When the ruler step runs; empty: the memo has a line or the page is
    // not full.
    Condicao fechaItens;
    Observacao observacao;
    std::optional<int> colunaTemperatura; // temperature on a line of its own
    bool quebraPorNota = false;           // every invoice on pages of its own

    // Hooks, in the order they run.
    Passo preparaDados;   // before the item dataset moves to its first row
    Passo inicio;         // texts, date, observation text; the first row is current
    Passo aposItem;       // after an item is printed and counted, C advanced, before the next row
    Passo fechamento;     // replaces the ruler step
    Passo observacaoPropria; // replaces the observation step
    Passo fim;            // after the final footer
};

// Runs a layout. The memo (the form's Memo1) and the component's page
// settings are put back as they were on every exit, errors included.
void Imprime(TF_CertificadoInspecao &form, const Layout &layout);
void Imprime(TF_CertificadoInspecaoAvulsa &form, const Layout &layout);

// The footer's page-break routine, for hooks that break a page themselves:
// the footer, "CONTINUA..." where the layout has it (page-full breaks),
// NovaPagina, C := F and the page totals to 0.
void QuebraPagina(Impressao &p, const Layout &layout, Rodape motivo);

// The memo's shown lines under "OBS:" as the layout's observation says
// (the memo-lines variant), each after the page-full test.
void ImprimeLinhasMemo(Impressao &p);

// The invoice number of a footer of the invoice-break layouts: the ending
// invoice's number as plain number text at an invoice break, else NOTAS of
// the current row.
QString NotaDoRodape(const Impressao &p);

// Helpers for the tables.
// The three date cells: day "DD", month name, year "YY" or "YYYY".
void CelulasData(std::vector<Celula> &rodape, int linha, int colunaDia, int colunaMes, int colunaAno,
                 std::function<QDate(const Impressao &)> data, bool anoQuatroDigitos, uint16_t flags = FlagsData,
                 bool semFonte = false);
// An edit's text when, trimmed, it is not empty; else the fallback.
QString Preenchido(const QString &edit, const QString &senao);
// The text a numeric edit shows.
QString TextoExibido(const TNumEdit &edit);

} // namespace kolva::printing::medio
