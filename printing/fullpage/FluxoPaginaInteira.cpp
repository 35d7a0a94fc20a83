#include "printing/fullpage/FluxoPaginaInteira.h"

#include "core/text/Rotinas.h"
#include "platform/db/Query.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"
#include "printing/common/CarimboLote.h"
#include "printing/common/Convencoes.h"
#include "printing/fullpage/RodapePaginaInteira.h"

#include <stdexcept>

namespace kolva::printing::paginainteira {

// Longest observation block: eight lines.
constexpr int MaxLinhasObservacao = 8;

QString Impressao::campo(const char *nome) const
{
    return form.Q_Relatorio().fieldByName(QString::fromLatin1(nome)).asString();
}

double Impressao::numero(const char *nome) const
{
    return form.Q_Relatorio().fieldByName(QString::fromLatin1(nome)).asFloat();
}

bool Impressao::imprimeDadosCertificado() const
{
    return form.Q_Verifica_Imprime_Dados().fieldByName(QStringLiteral("IMPRIME_DADOS_CERTIFICADO")).asInteger() == 1;
}

int LinhasObservacao(int tamanho, int largura)
{
    if (tamanho <= 0)
        return 0;
    return std::min(MaxLinhasObservacao, (tamanho + largura - 1) / largura);
}

std::optional<int> TipoProdutoPedido(qint64 pedido, int programa)
{
    // The first kind found decides; edible products come first, so an order
    // that mixes both kinds always prints on the edible page.
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    const QString comentario = programa > 0 ? QStringLiteral("/*PRG# %1*/ ").arg(programa) : QString();
    q.sql() << QStringLiteral("SELECT %1COALESCE(PROD.COMESTIVEL, 0) COMESTIVEL").arg(comentario)
            << "  FROM KOLVA_MAT.NOTA_SAIDA NOTA"
            << "  JOIN KOLVA_VEN.ITEM_SAIDA_PRODUTO ITEM ON ITEM.SEQUENCIAL_NOTA_SAIDA = NOTA.SEQUENCIAL_NOTA_SAIDA"
            << "  JOIN KOLVA_VEN.PRODUTO PROD ON PROD.SEQUENCIAL_PRODUTO = ITEM.SEQUENCIAL_PRODUTO"
            << " WHERE NOTA.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"
            << " ORDER BY CASE WHEN COALESCE(PROD.COMESTIVEL, 0) = 1 THEN 0 ELSE 1 END"
            << " LIMIT 1";
    q.paramByName(QStringLiteral("SEQUENCIAL_PEDIDO")).setAsInteger(pedido);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return int(q.fieldByName(QStringLiteral("COMESTIVEL")).asInteger());
}

namespace {

// Puts a member's page settings on the print component and gives the host's
// back when the print ends, also through an exception.
class PaginaDoMembro {
public:
    explicit PaginaDoMembro(print::PrintComponent &rd) : m_rd(rd) {}
    ~PaginaDoMembro()
    {
        if (!m_aplicada)
            return;
        m_rd.setTamanhoQteLinhas(m_linhas);
        m_rd.setTamanhoQteColunas(m_colunas);
        m_rd.setConfiguracaoExtra(m_extra);
        m_rd.setFonteTamanhoPadrao(m_fonte);
    }
    PaginaDoMembro(const PaginaDoMembro &) = delete;
    PaginaDoMembro &operator=(const PaginaDoMembro &) = delete;

    void aplica(const ConfiguracaoPagina &c)
    {
        if (!m_aplicada) {
            m_linhas = m_rd.TamanhoQteLinhas();
            m_colunas = m_rd.TamanhoQteColunas();
            m_extra = m_rd.ConfiguracaoExtra();
            m_fonte = m_rd.FonteTamanhoPadrao();
            m_aplicada = true;
        }
        m_rd.setTamanhoQteLinhas(c.linhas);
        m_rd.setTamanhoQteColunas(c.colunas);
        m_rd.setConfiguracaoExtra(c.extra);
        m_rd.setFonteTamanhoPadrao(c.fontePadrao);
    }

private:
    print::PrintComponent &m_rd;
    bool m_aplicada = false;
    int m_linhas = 0, m_colunas = 0, m_extra = 0, m_fonte = 0;
};

class Fluxo {
public:
    Fluxo(TF_CertificadoInspecao &form, const Layout &layout) : m_p(form, layout) {}

    void executa();

private:
    bool dataPreenchida(const QDate &d) const { return d.isValid() && d > QDate(1899, 12, 30); }
    QString resolve(TEdit &edit, const char *campo) const
    {
        const QString texto = edit.Text();
        return !Apara(texto).isEmpty() ? texto : m_p.campo(campo);
    }
    QString observacaoDaLinha() const;
    void reserva();
    void linhaObservacao();
    void regua();
    void item();
    void novaPagina(Rodape tipo);
    bool paginaCheia() const { return m_p.linha - m_p.g->primeiraLinha >= m_p.g->linhas; }
    print::PrintComponent &rd() { return m_p.form.RDprint1(); }

    Impressao m_p;
};

// Memo1, one blank and the order's observation of the current row, trimmed.
QString Fluxo::observacaoDaLinha() const
{
    const QString memo = m_p.form.Memo1().Text();
    const QString juntos = (m_p.layout.aparaMemo ? Apara(memo) : memo) + u' ' + m_p.campo("OBSERVACAO_CERTIFICADO");
    return Apara(juntos);
}

// The observation lines reserved at the foot of the item area: one a started
// line width, at most eight; a longer text is cut to eight lines.
void Fluxo::reserva()
{
    const int w = m_p.layout.larguraObservacao;
    m_p.observacao.truncate(MaxLinhasObservacao * w);
    m_p.reservadas = LinhasObservacao(int(m_p.observacao.size()), w);
    m_p.ultimaRegua = m_p.g->primeiraLinha + m_p.g->linhas - 1 - m_p.reservadas;
}

// The next W characters of the observation, trimmed, line breaks as blanks.
// The cut is made on the untrimmed text.
void Fluxo::linhaObservacao()
{
    const int w = m_p.layout.larguraObservacao;
    const QString linha = m_p.form.SubstituiQuebraLinha(Apara(m_p.observacao.left(w)));
    rd().ImpF(m_p.linha, m_p.g->colunaDescricao, linha, FlagsCorpo, print::NoColour);
    m_p.observacao.remove(0, w);
    ++m_p.linha;
}

void Fluxo::regua()
{
    rd().ImpF(m_p.linha, m_p.g->colunaDescricao, core::RepeteCaractere(u'x', m_p.layout.larguraObservacao),
              FlagsCorpo, print::NoColour);
    ++m_p.linha;
}

void Fluxo::item()
{
    const Geometria &g = *m_p.g;
    const int l = m_p.linha;
    rd().ImpF(l, g.colunaDescricao, m_p.campo("DESCRICAO"), FlagsCorpo, print::NoColour);
    rd().ImpF(l, g.colunaPeso, CelulaPeso(m_p.numero("PESO")), FlagsCorpo, print::NoColour);
    rd().ImpF(l, g.colunaQuantidade, CelulaNumero(m_p.numero("QUANTIDADE"), QStringLiteral(",0.00"), 10), FlagsCorpo,
              print::NoColour);
    rd().ImpF(l, g.colunaNatureza, m_p.campo("NATUREZA_VOLUME"), FlagsCorpo, print::NoColour);
}

void Fluxo::novaPagina(Rodape tipo)
{
    ImprimeRodape(m_p, tipo);
    m_p.linha = m_p.g->primeiraLinha;
    rd().NovaPagina();
    m_p.totalPeso = 0;
    m_p.totalQuantidade = 0;
}

void Fluxo::executa()
{
    TF_CertificadoInspecao &form = m_p.form;
    const Layout &layout = m_p.layout;
    db::DataSet &relatorio = form.Q_Relatorio();

    PaginaDoMembro pagina(rd());
    if (layout.pagina && layout.pagina->antesDoTipo)
        pagina.aplica(*layout.pagina);

    // The product kind of the order of the row current at the call.
    const std::optional<int> tipo = TipoProdutoPedido(
        relatorio.fieldByName(QStringLiteral("SEQUENCIAL_PEDIDO")).asInteger(), layout.programaTipoProduto);
    if (!tipo) {
        ui::showError(QStringLiteral("Não há produtos para imprimir!"));
        throw rtl::SilentAbort();
    }
    if (layout.pagina && !layout.pagina->antesDoTipo)
        pagina.aplica(*layout.pagina);

    m_p.passe = *tipo == 1 ? Passe::Comestivel : Passe::NaoComestivel;
    m_p.g = &layout.passes[static_cast<int>(m_p.passe)];
    const int F = m_p.g->primeiraLinha;
    const int N = m_p.g->linhas;
    m_p.linha = F;

    // Texts fixed for the print, from the first row.
    relatorio.first();
    m_p.consignatario = resolve(form.edit_consignatario(), "CONSIGNATARIO");
    if (layout.remetenteFixo.isEmpty())
        m_p.remetente = resolve(form.edit_remetente(), "REMETENTE");
    const std::optional<QString> embarcador = layout.embarcador ? layout.embarcador(m_p) : std::nullopt;
    m_p.embarcador = embarcador ? *embarcador : resolve(form.edit_embarcador(), "EMBARCADOR");
    const QDate emissao = form.edit_data_emissao().Date();
    if (dataPreenchida(emissao))
        m_p.emissao = emissao;
    else if (layout.emissaoVazia == EmissaoVazia::PrimeiraLinha)
        m_p.emissao = relatorio.fieldByName(QStringLiteral("DATA_EMISSAO")).asDate();
    else
        m_p.emissao = rtl::Clock::today();
    m_p.observacao = observacaoDaLinha();
    reserva();

    // Item loop: every row stamped before anything of it prints.
    while (!relatorio.eof()) {
        ++m_p.itens;
        CarimbaLotesEntradaLinha(form, layout.programa);
        if (m_p.itens + m_p.reservadas > N && m_p.linha - F == N)
            novaPagina(Rodape::QuebraItens);
        item();
        m_p.totalQuantidade += m_p.numero("QUANTIDADE");
        m_p.totalPeso += m_p.numero("PESO");
        relatorio.next();
        ++m_p.linha;
        form.VerificaConsignatarioDestino();
        // Once, on the first page, after the row that leaves the reserved
        // lines free.
        if (m_p.itens == N - m_p.reservadas && !m_p.observacao.isEmpty()) {
            while (!m_p.observacao.isEmpty() && m_p.linha < F + N)
                linhaObservacao();
        }
    }

    // The observation again for the last page, from the last row, unless it
    // was just printed after the last row. With nothing reserved from the
    // first row, the text reserves its own lines, so the print ends.
    if (m_p.itens != N - m_p.reservadas) {
        m_p.observacao = observacaoDaLinha();
        if (m_p.reservadas == 0)
            reserva();
        else
            m_p.observacao.truncate(MaxLinhasObservacao * layout.larguraObservacao);
    }

    // Closing phase: ruler lines down to R, observation lines below it.
    while (!m_p.observacao.isEmpty() || !paginaCheia()) {
        if (paginaCheia()) {
            novaPagina(Rodape::QuebraFechamento);
            if (m_p.reservadas > 0)
                m_p.ultimaRegua = F + N - 1 - m_p.reservadas;
        }
        if (!paginaCheia() && m_p.linha <= m_p.ultimaRegua)
            regua();
        if (m_p.linha > m_p.ultimaRegua && !paginaCheia())
            linhaObservacao();
    }

    ImprimeRodape(m_p, Rodape::Final);
}

} // namespace

void Imprime(TF_CertificadoInspecao &form, const Layout &layout)
{
    Fluxo(form, layout).executa();
}

} // namespace kolva::printing::paginainteira

namespace kolva::printing::paginainteira {

void ImprimeMembro(TF_CertificadoInspecao **Form, const Layout &layout)
{
    if (!Form || !*Form)
        throw std::invalid_argument("Formulário de impressão não informado.");
    Imprime(**Form, layout);
}

} // namespace kolva::printing::paginainteira
