/*
 * Prints the report's rows page by page on the form's RDprint1, following a layout table. Imprime
 * builds a Fluxo, whose executa picks the geometry, lets IniciaImpressao set the start values, and
 * calls ImprimeItem until the data ends; the observation, the filler and a last footer follow. The
 * steps share one Impressao: its line counter decides the page breaks, and its totals cover the
 * current page, so a footer has to print before they are cleared.
 */
#include "printing/compact/FluxoCompacto.h"

#include "core/text/Rotinas.h"
#include "platform/rtl/Clock.h"
#include "printing/common/CarimboLote.h"

namespace kolva::printing::compacto {

QString Impressao::campo(const char *nome) const
{
    // Reads the row the data set stands on at the time of the call. A footer printed at an
    // item-loop break runs after next(), so it no longer sees the row printed last.
    return form.Q_Relatorio().fieldByName(QString::fromLatin1(nome)).asString();
}

double Impressao::campoNumero(const char *nome) const
{
    return form.Q_Relatorio().fieldByName(QString::fromLatin1(nome)).asFloat();
}

// Has to run while the data set is on its first row, as it does from a layout's start hook,
// because blank edits fall back to the current row.
void GuardaValoresDoFormulario(Impressao &p, int larguraConsignatario)
{
    auto editOuPrimeiraLinha = [&](const QString &edit, const char *campo) {
        // Trimming serves only the test: an edit of blanks counts as empty, but a filled one is
        // returned with its outer blanks.
        return !Apara(edit).isEmpty() ? edit : p.campo(campo);
    };
    p.consignatario = editOuPrimeiraLinha(p.form.edit_consignatario().Text(), "CONSIGNATARIO");
    // The cut applies to the edit and to the report value alike; 0 keeps the whole text.
    if (larguraConsignatario > 0)
        p.consignatario = p.consignatario.left(larguraConsignatario);
    p.remetente = editOuPrimeiraLinha(p.form.edit_remetente().Text(), "REMETENTE");
    p.embarcador = editOuPrimeiraLinha(p.form.edit_embarcador().Text(), "EMBARCADOR");
    const QDate emissao = p.form.edit_data_emissao().Date();
    p.dataDocumento = emissao.isValid() ? emissao : rtl::Clock::today();
}

void ImprimeCelulas(Impressao &p, const std::vector<Celula> &tabela, int linhaAtual, int deslocamento)
{
    for (const Celula &c : tabela) {
        // Tested before the action, so a condition can also hold back a cell that only runs an
        // action.
        if (c.condicao && !c.condicao(p))
            continue;
        if (c.acao) {
            c.acao(p);
            continue;
        }
        // linhaAtual is a copy taken at the call, so an action that changes p.linha does not move
        // the later cells of the same table.
        const int linha = c.linha == 0 ? linhaAtual : c.linha;
        p.form.RDprint1().ImpF(linha, deslocamento + c.coluna[p.variante], c.texto(p), c.flags, print::NoColour);
    }
}

void IniciaImpressao(Impressao &p, const Acao &inicio)
{
    TF_CertificadoInspecao &form = p.form;
    db::DataSet &relatorio = form.Q_Relatorio();
    relatorio.first();
    // Kept before the hook and the item loop, since later reads of these columns follow the
    // current row.
    p.primeiroConsignatario = p.campo("CONSIGNATARIO");
    p.primeiroDestino = p.campo("DESTINO");
    if (inicio)
        inicio(p);
    p.tipoDocumento = TipoDocumento(form);
    if (!relatorio.isEmpty())
        CarimbaLotesEntrada(form);
}

void ImprimeItem(Impressao &p, const std::vector<Celula> &itens, const Acao &aposItem, const Texto &consignatario,
                 const Texto &destino, int deslocamento)
{
    TF_CertificadoInspecao &form = p.form;
    ImprimeCelulas(p, itens, p.linha, deslocamento);
    if (aposItem)
        aposItem(p);
    // Both totals must be added before next(), while the printed row is still current.
    p.totalQuantidade += p.campoNumero("QUANTIDADE");
    p.totalPeso += p.campoNumero("PESO");
    form.Q_Relatorio().next();
    // Taken after aposItem, which may have moved p.linha when an item needs more than one line.
    p.ultimaLinhaItem = p.linha;
    ++p.linha;

    // Called after next(), so these texts should return values kept in Impressao; one reading a
    // column would get the following row. Both must be set, as calling an empty std::function
    // throws.
    form.ConsignatarioImpresso = consignatario(p);
    form.DestinoImpresso = destino(p);
    form.TotalQuantidadeImpressa = p.totalQuantidade;
    form.TotalPesoImpresso = p.totalPeso;
    form.VerificaConsignatarioDestino();
}

namespace {

class Fluxo {
public:
    Fluxo(TF_CertificadoInspecao &form, const Layout &layout) : m_p(form), m_layout(layout) {}

    void executa();

private:
    void quebraPagina(bool noItem = false);
    void rodape();
    print::PrintComponent &rd() { return m_p.form.RDprint1(); }

    Impressao m_p;
    const Layout &m_layout;
};

void Fluxo::rodape()
{
    m_p.linha += m_layout.avancoRodape[m_p.variante];
    // Geometry 1 falls back to the shared footer, printed at its coluna[1] columns, when it has no
    // table of its own.
    const bool proprio = m_p.variante == 1 && !m_layout.rodapeVariante.empty();
    ImprimeCelulas(m_p, proprio ? m_layout.rodapeVariante : m_layout.rodape, m_p.linha);
}

// Before a line is printed: when the item area is full, the footer,
// "CONTINUA..." on the line the footer left (or on the latest item's last
// line), and a new page.
void Fluxo::quebraPagina(bool noItem)
{
    const int margem = noItem ? m_layout.margemQuebraItens : 0;
    if (m_p.linha + margem - m_p.primeiraLinha < m_p.linhasItens)
        return;
    // Comes before the marker's line is worked out, because it advances m_p.linha, and before the
    // totals are cleared, because its cells print them.
    rodape();
    const int linhaContinua = noItem && m_layout.continuaNaUltimaLinhaItem ? m_p.ultimaLinhaItem : m_p.linha;
    rd().ImpF(linhaContinua, m_layout.colunaContinua, QStringLiteral("CONTINUA..."), FlagsCorpo, print::NoColour);
    m_p.linha = m_p.primeiraLinha;
    rd().NovaPagina();
    m_p.totalQuantidade = 0;
    m_p.totalPeso = 0;
}

void Fluxo::executa()
{
    TF_CertificadoInspecao &form = m_p.form;

    // Pre-check and page geometry.
    if (m_layout.programa > 0)
        m_p.comestivel = VerificaComestivel(m_layout.programa);
    // The variant is settled before IniciaImpressao, so escolheVariante cannot count on the data
    // set being at its first row or on the start values.
    if (m_layout.geometriaPorComestivel)
        m_p.variante = m_p.comestivelSim() ? 0 : 1;
    else if (m_layout.escolheVariante)
        m_p.variante = m_layout.escolheVariante(m_p);
    m_p.linhasItens = m_layout.linhasItens[m_p.variante];
    m_p.primeiraLinha = m_layout.primeiraLinha[m_p.variante];
    m_p.linha = m_p.primeiraLinha;

    IniciaImpressao(m_p, m_layout.inicio);
    while (!form.Q_Relatorio().eof()) {
        // Checking before a row and not after it means that a report that exactly fills the page
        // gets no "CONTINUA..." unless observation lines follow.
        quebraPagina(true);
        ImprimeItem(m_p, m_layout.itens, m_layout.aposItem, m_layout.consignatarioImpresso, m_layout.destinoImpresso);
    }

    const QStringList textos = m_layout.textosObservacao
                                   ? m_layout.textosObservacao(m_p)
                                   : QStringList{form.edObsGeral().Text(), form.Memo1().Text(), form.DBMemo1().Text()};
    const QStringList observacao = BlocoObservacao(textos, m_layout.separadorObservacao, m_layout.larguraObservacao);
    for (const QString &pedaco : observacao) {
        quebraPagina();
        rd().ImpF(m_p.linha, m_layout.colunaObservacao, pedaco, FlagsCorpo, print::NoColour);
        ++m_p.linha;
    }

    const QString enchimento = core::RepeteCaractere(u'*', m_layout.larguraObservacao);
    // With 10 item lines, 4 rows and 2 observation lines, this adds 4 filler lines; a full area
    // gets none.
    while (m_p.linha - m_p.primeiraLinha < m_p.linhasItens) {
        rd().ImpF(m_p.linha, m_layout.colunaObservacao, enchimento, FlagsCorpo, print::NoColour);
        ++m_p.linha;
    }

    rodape();
}

} // namespace

void Imprime(TF_CertificadoInspecao &form, const Layout &layout)
{
    Fluxo(form, layout).executa();
}

} // namespace kolva::printing::compacto
