#include "banking/cli/RemessaNaLeitura.h"

#include "banking/BankRegistry.h"
#include "banking/cnab/BancosCnab.h"

namespace kolva::banking::cli {

RemessaNaLeitura::RemessaNaLeitura(TslCobranca &lote, std::optional<TLayoutArquivo> layout,
                                   const LinhaRemessa &linha)
    : m_lote(lote), m_layoutEscolhido(layout), m_linha(linha)
{
}

RemessaNaLeitura::Cabecalho RemessaNaLeitura::cabecalhoAtual() const
{
    // A remittance always goes out as one (a test one stays a test one).
    const TTipoMovimento movimento = m_lote.TipoMovimento == TTipoMovimento::tmRemessaTeste
                                         ? TTipoMovimento::tmRemessaTeste
                                         : TTipoMovimento::tmRemessa;
    return {m_lote.NumeroArquivo, m_lote.DataArquivo, m_layoutEscolhido.value_or(m_lote.LayoutArquivo), movimento};
}

void RemessaNaLeitura::iniciar(const TslTitulo &primeiro)
{
    m_cabecalho = cabecalhoAtual();
    m_lote.LayoutArquivo = m_cabecalho.layout;
    m_lote.TipoMovimento = m_cabecalho.movimento;
    const QString codigo = codigoBanco3(primeiro.Cedente.ContaBancaria.Banco.Codigo());
    const auto *fluxo = dynamic_cast<const cnab::ArquivosEmFluxo *>(
        &cnab::registroDaCobranca().exigir(codigo, OperacaoBanco::GerarRemessa, mensagens::Remessa));
    if (fluxo)
        m_layout = fluxo->LayoutRemessa(m_lote);
    if (!m_layout) {
        m_desistiu = true;
        return;
    }
    m_layout->cabecalho(m_lote, primeiro, m_linha);
}

void RemessaNaLeitura::titulo(const TslTitulo &t)
{
    if (m_desistiu)
        return;
    try {
        if (m_quantidade == 0)
            iniciar(t);
        if (!m_desistiu)
            m_layout->titulo(t, m_quantidade++, m_linha);
    } catch (...) {  // the ordinary writing gives the answer
        m_desistiu = true;
    }
}

bool RemessaNaLeitura::concluir()
{
    if (m_desistiu || m_quantidade == 0 || cabecalhoAtual() != m_cabecalho)
        return false;
    try {
        m_layout->trailers(m_quantidade, m_linha);
    } catch (...) {  // the ordinary writing gives the answer
        return false;
    }
    // The batch as the ordinary writing leaves it (properties read after the
    // slips may have set them again).
    m_lote.LayoutArquivo = m_cabecalho.layout;
    m_lote.TipoMovimento = m_cabecalho.movimento;
    return true;
}

} // namespace kolva::banking::cli
