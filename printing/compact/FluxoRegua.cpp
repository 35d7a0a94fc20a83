#include "printing/compact/FluxoRegua.h"

#include "core/text/Rotinas.h"

namespace kolva::printing::compacto {

namespace {

constexpr int LarguraPedaco = 126;
constexpr int PedacosMemo = 3;

class FluxoRegua {
public:
    FluxoRegua(TF_CertificadoInspecao &form, const LayoutRegua &layout) : m_p(form), m_layout(layout) {}

    void executa();

private:
    bool areaCheia() const { return m_p.linha - m_p.primeiraLinha >= m_p.linhasItens; }
    void quebraPagina();
    void imp(int linha, int coluna, const QString &texto, uint16_t flags)
    {
        m_p.form.RDprint1().ImpF(linha, m_base + coluna, texto, flags, print::NoColour);
    }
    void linhasMemo();
    void pedacosMemo();

    Impressao m_p;
    const LayoutRegua &m_layout;
    int m_base = 0;
};

// Before a line is printed: when the item area is full, the data block,
// "CONTINUA..." where the layout has it, and a new page.
void FluxoRegua::quebraPagina()
{
    if (!areaCheia())
        return;
    m_layout.rodape(m_p);
    m_p.linha = m_p.primeiraLinha;
    if (m_layout.colunaContinua > 0)
        imp(m_p.ultimaLinhaItem, m_layout.colunaContinua, QStringLiteral("CONTINUA..."), FlagsCorpo);
    m_p.form.RDprint1().NovaPagina();
    m_p.totalQuantidade = 0;
    m_p.totalPeso = 0;
}

void FluxoRegua::linhasMemo()
{
    const QStringList linhas = m_p.form.Memo1().LinhasExibidas();
    for (int i = 0; i < linhas.size(); ++i) {
        quebraPagina();
        // Six blanks and the line at the label's column, so the text starts
        // right after the label at the label's pitch. The label goes on top
        // of those blanks afterwards: an overprint erases what it covers,
        // blanks included, so the other order would lose the label.
        imp(m_p.linha, m_layout.colunaObservacao, QStringLiteral("      ") + linhas.at(i), FlagsData);
        if (i == 0 || m_p.linha == m_p.primeiraLinha)
            imp(m_p.linha, m_layout.colunaObservacao, QStringLiteral("OBS : "), FlagsData);
        ++m_p.linha;
    }
}

void FluxoRegua::pedacosMemo()
{
    const QString texto = m_p.form.Memo1().Text();
    const int tamanho = int(Apara(texto).size());
    for (int k = 0; k < PedacosMemo; ++k) {
        // The first piece needs more than one character, the others more
        // than the pieces before them.
        if (tamanho <= (k == 0 ? 1 : k * LarguraPedaco))
            break;
        quebraPagina();
        const QString pedaco = m_p.form.SubstituiQuebraLinha(Apara(texto.mid(k * LarguraPedaco, LarguraPedaco)));
        imp(m_p.linha, m_layout.colunaObservacao, pedaco, FlagsCorpo);
        ++m_p.linha;
    }
}

void FluxoRegua::executa()
{
    TF_CertificadoInspecao &form = m_p.form;
    // Kept before the start hook, which may add the order's observation.
    const MemoPreservado memo(form.Memo1());

    m_base = m_layout.colunaBase ? m_layout.colunaBase(m_p) : 0;
    m_p.primeiraLinha = m_layout.primeiraLinha;
    m_p.linhasItens = m_layout.linhasItens;
    m_p.linha = m_p.primeiraLinha;

    IniciaImpressao(m_p, m_layout.inicio);
    int linhasImpressas = 0;
    while (!form.Q_Relatorio().eof()) {
        quebraPagina();
        ImprimeItem(m_p, m_layout.itens, {}, m_layout.consignatarioImpresso, m_layout.destinoImpresso, m_base);
        ++linhasImpressas;
    }

    // The closing ruler, when an observation follows or the page has room.
    const bool fechaComRegua = !form.Memo1().Lines().isEmpty() || !areaCheia();
    const bool fechamentoQuebraPagina = fechaComRegua && areaCheia();
    if (m_layout.colunaFinalizado > 0 && linhasImpressas >= m_p.linhasItens && !fechamentoQuebraPagina)
        imp(m_p.ultimaLinhaItem, m_layout.colunaFinalizado, QStringLiteral("FINALIZADO   "), FlagsCorpo);
    if (fechaComRegua) {
        quebraPagina();
        if (m_p.linha != m_p.primeiraLinha) {
            imp(m_p.linha, m_layout.colunaRegua, core::RepeteCaractere(u'*', m_layout.larguraRegua), FlagsData);
            ++m_p.linha;
        }
    }

    switch (m_layout.observacao) {
    case ObservacaoRegua::LinhasMemo: linhasMemo(); break;
    case ObservacaoRegua::PedacosMemo: pedacosMemo(); break;
    }

    m_layout.rodape(m_p);
}

} // namespace

void ImprimeRegua(TF_CertificadoInspecao &form, const LayoutRegua &layout)
{
    FluxoRegua(form, layout).executa();
}

} // namespace kolva::printing::compacto
