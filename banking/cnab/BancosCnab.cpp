/*
 * Adds file operations to three of the registered bank classes by wrapping them. registrarComCnab
 * copies a registry entry by entry and puts a BancoComCnab around banks 341, 653 and 104. The
 * wrapper forwards the slip operations to the class it holds and uses its Layout value to pick the
 * writer or reader. The list forms of GerarRemessa and LerRetorno run through the streaming forms,
 * so a change to the streaming path reaches both. registroDaCobranca decides whether a caller gets
 * the extended registry or a replaced one.
 */
#include "banking/cnab/BancosCnab.h"

namespace kolva::banking::cnab {
namespace {

enum class Layout { Itau341, Indusval653, Caixa104 };

class BancoComCnab final : public TslClasseBanco, public ArquivosEmFluxo {
public:
    BancoComCnab(std::shared_ptr<const TslClasseBanco> banco, Layout layout)
        : m_banco(std::move(banco)), m_layout(layout)
    {
    }

    QString GetNomeBanco() const override { return m_banco->GetNomeBanco(); }
    QString CalcularDigitoNossoNumero(const TslTitulo &t) const override
    {
        return m_banco->CalcularDigitoNossoNumero(t);
    }
    QString GetCampoLivreCodigoBarra(const TslTitulo &t) const override
    {
        return m_banco->GetCampoLivreCodigoBarra(t);
    }
    void FormatarBoleto(const TslTitulo &t, QString &a, QString &b, QString &c, QString &d,
                        QString &e) const override
    {
        m_banco->FormatarBoleto(t, a, b, c, d, e);
    }

    bool GerarRemessa(DadosCobranca &ACobranca, QStringList &Remessa) const override
    {
        return GerarRemessaEmFluxo(ACobranca, paraLista(Remessa));
    }

    bool GerarRemessaEmFluxo(DadosCobranca &ACobranca, const LinhaRemessa &Remessa) const override
    {
        // For bank 104 the layout can be null (laOutro). The answer is then false and no line
        // reaches Remessa; a refused slip raises instead.
        const std::unique_ptr<RemessaPorTitulo> layout = LayoutRemessa(ACobranca);
        return layout && gerarRemessaPorTitulo(*layout, ACobranca, Remessa);
    }

    std::unique_ptr<RemessaPorTitulo> LayoutRemessa(const DadosCobranca &ACobranca) const override
    {
        switch (m_layout) {
        case Layout::Itau341: return remessaCnab400Itau(banco341());
        case Layout::Indusval653: return remessaCnab400Itau(banco653());
        case Layout::Caixa104: break;
        }
        return remessa104(ACobranca.LayoutArquivo);
    }

    bool LerRetorno(DadosCobranca &ACobranca, const QStringList &Retorno) const override
    {
        return LerRetornoEmFluxo(ACobranca, LinhasRetorno(Retorno), paraTitulos(ACobranca));
    }

    bool LerRetornoEmFluxo(DadosCobranca &ACobranca, const LinhasRetorno &Retorno,
                           const AoTituloLido &aoTitulo) const override
    {
        // Bank 104 needs no layout from the batch here: lerRetorno104 finds it from the first line
        // and stores it in ACobranca.LayoutArquivo.
        switch (m_layout) {
        case Layout::Itau341: return lerRetornoCnab400Itau(banco341(), ACobranca, Retorno, aoTitulo);
        case Layout::Indusval653: return lerRetornoCnab400Itau(banco653(), ACobranca, Retorno, aoTitulo);
        case Layout::Caixa104: break;
        }
        return lerRetorno104(ACobranca, Retorno, aoTitulo);
    }

private:
    // Shared with the source registry, so the wrapped class lives at least as long as this
    // wrapper.
    std::shared_ptr<const TslClasseBanco> m_banco;
    Layout m_layout;
};

} // namespace

void registrarComCnab(const RegistroBancos &origem, RegistroBancos &destino)
{
    for (const QString &nome : origem.nomes()) {
        const EntradaBanco *e = origem.localizar(nome);
        std::optional<Layout> layout;
        if (nome == u"TslBanco341")
            layout = Layout::Itau341;
        else if (nome == u"TslBanco653")
            layout = Layout::Indusval653;
        else if (nome == u"TslBanco104")
            layout = Layout::Caixa104;
        // The new flags are added to the operations the entry already declares, so the slip
        // operations stay announced.
        if (layout)
            destino.registrar(nome, std::make_shared<BancoComCnab>(e->classe, *layout),
                              e->operacoes | OperacaoBanco::GerarRemessa | OperacaoBanco::LerRetorno);
        else
            destino.registrar(nome, e->classe, e->operacoes);
    }
}

const RegistroBancos &registroDoModuloComCnab()
{
    static const RegistroBancos *registro = [] {
        auto *r = new RegistroBancos;  // lives until the process ends, never emptied
        registrarComCnab(RegistroBancos::doModulo(), *r);
        return r;
    }();
    return *registro;
}

const RegistroBancos &registroDaCobranca()
{
    // The registries are compared by address, not by content: one put in place with the very same
    // classes is still returned without the CNAB wrappers.
    const RegistroBancos &atual = RegistroBancos::atual();
    if (&atual == &RegistroBancos::doModulo())
        return registroDoModuloComCnab();
    return atual;
}

} // namespace kolva::banking::cnab
