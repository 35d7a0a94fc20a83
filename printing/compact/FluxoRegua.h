#pragma once
// The ruler flow of the compact family: item rows, a closing ruler of "*"
// under the last row when the page has room or an observation follows, the
// operator's observation from Memo1, and a data block (a host-form print
// block or the layout's own footer) at the end of every page. There is no
// "*" filler; a page holds a fixed number of item lines. The item rows, the
// lot stamp and the write-back are the compact flow's (FluxoCompacto.h).
#include "printing/compact/FluxoCompacto.h"

namespace kolva::printing::compacto {

// How Memo1 is printed after the ruler.
enum class ObservacaoRegua {
    // Each of the memo's lines, as the control shows them, after six blanks
    // at the label's column; "OBS : " over those blanks on the first one and
    // again on the first line of every new page. Flags 16.
    LinhasMemo,
    // Up to three 126-character pieces of the memo's whole text (positions
    // counted in the untrimmed text), each trimmed with its line breaks
    // turned into blanks; none when the trimmed text is 1 character or less.
    // Flags 64.
    PedacosMemo,
};

struct LayoutRegua {
    int primeiraLinha = 0;   // first item line
    int linhasItens = 0;     // item lines per page
    // A column base added to every column of the layout (item cells, ruler,
    // observation, markers), fixed at the start of a print; empty: 0.
    std::function<int(const Impressao &)> colunaBase;
    Acao inicio;             // after the first row is read, before the stamp
    std::vector<Celula> itens;
    Texto consignatarioImpresso; // written after every row
    Texto destinoImpresso;
    Acao rodape;             // the data block of a page; starts no page
    // "CONTINUA..." after the data block of a page break, on the last item
    // line, at this column (0: no marker).
    int colunaContinua = 0;
    // "FINALIZADO   " on the last item line at this column once a whole page
    // of rows was printed (0: no marker); left out when the closing ruler
    // has to break the page first.
    int colunaFinalizado = 0;
    int colunaRegua = 0;
    int larguraRegua = 0;
    ObservacaoRegua observacao = ObservacaoRegua::LinhasMemo;
    int colunaObservacao = 0;
};

// Runs a ruler-flow layout on the form. Memo1 is put back as it was on every
// exit (a layout may add to it while printing). Leaves Q_Relatorio at its end
// of data.
void ImprimeRegua(TF_CertificadoInspecao &form, const LayoutRegua &layout);

} // namespace kolva::printing::compacto
