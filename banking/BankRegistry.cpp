/*
 * Finds the bank class that serves a bank code and checks that it was registered for the operation
 * wanted. Callers start from atual(), which gives the registry a RegistroBancosEmUso has put in
 * place, or else the module's own, built on first use. The code is turned into a class name, the
 * entry is searched for by that name, and its operation set decides whether the class is handed
 * out. The base class bodies raise, so a registration that promises too much ends in an error.
 */
#include "banking/BankRegistry.h"

#include "banking/Formatacao.h"
#include "banking/SlipErrors.h"


namespace kolva::banking {
namespace {

struct NomeOperacao {
    OperacaoBanco op;
    const char16_t *nome;
};

// A new operation needs a row here, a bit of its own in OperacaoBanco and a wider mask in todas(),
// whose 0x3F covers exactly the six bits in use.
constexpr NomeOperacao kNomesOperacoes[] = {
    {OperacaoBanco::GetNomeBanco, u"GetNomeBanco"},
    {OperacaoBanco::CalcularDigitoNossoNumero, u"CalcularDigitoNossoNumero"},
    {OperacaoBanco::GetCampoLivreCodigoBarra, u"GetCampoLivreCodigoBarra"},
    {OperacaoBanco::FormatarBoleto, u"FormatarBoleto"},
    {OperacaoBanco::GerarRemessa, u"GerarRemessa"},
    {OperacaoBanco::LerRetorno, u"LerRetorno"},
};

// Null means the module's own registry. The pointer does not own its target, so a registry put
// here must outlive its RegistroBancosEmUso.
std::atomic<const RegistroBancos *> g_emUso{nullptr};

// Reached only when a class was registered with an operation it does not
// override: a fault of the registration, not of the data.
[[noreturn]] void naoImplementada(OperacaoBanco op)
{
    throw ErroCobranca(QStringLiteral("A classe do banco foi registrada com a operação %1, que ela não implementa")
                           .arg(nomeOperacao(op)));
}

} // namespace

std::optional<OperacaoBanco> operacaoPorNome(const QString &nome)
{
    // The comparison is exact, letter case included: "gerarremessa" gives nullopt.
    for (const NomeOperacao &n : kNomesOperacoes)
        if (nome == QStringView(n.nome))
            return n.op;
    return std::nullopt;
}

QString nomeOperacao(OperacaoBanco op)
{
    for (const NomeOperacao &n : kNomesOperacoes)
        if (n.op == op)
            return QString::fromUtf16(n.nome);
    return QString();
}

TslClasseBanco::~TslClasseBanco() = default;

QString TslClasseBanco::GetNomeBanco() const
{
    naoImplementada(OperacaoBanco::GetNomeBanco);
}

QString TslClasseBanco::CalcularDigitoNossoNumero(const TslTitulo &) const
{
    naoImplementada(OperacaoBanco::CalcularDigitoNossoNumero);
}

QString TslClasseBanco::GetCampoLivreCodigoBarra(const TslTitulo &) const
{
    naoImplementada(OperacaoBanco::GetCampoLivreCodigoBarra);
}

NossoNumeroNoCampoLivre TslClasseBanco::PosicaoNossoNumero(const TslTitulo &) const
{
    // This one does not raise because it has no bit in OperacoesBanco: no registration could
    // declare it absent, so the default has to be a usable answer.
    return {};
}

void TslClasseBanco::FormatarBoleto(const TslTitulo &, QString &, QString &, QString &, QString &,
                                    QString &) const
{
    naoImplementada(OperacaoBanco::FormatarBoleto);
}

bool TslClasseBanco::GerarRemessa(DadosCobranca &, QStringList &) const
{
    naoImplementada(OperacaoBanco::GerarRemessa);
}

bool TslClasseBanco::LerRetorno(DadosCobranca &, const QStringList &) const
{
    naoImplementada(OperacaoBanco::LerRetorno);
}

const RegistroBancos &RegistroBancos::doModulo()
{
    // The static runs the lambda once, even with several threads arriving together.
    // registrarBancosDoModulo must work on the registry it receives: calling doModulo() from
    // inside it would re-enter this initialization.
    static const RegistroBancos *registro = [] {
        auto *r = new RegistroBancos;  // lives until the process ends, never emptied
        registrarBancosDoModulo(*r);
        return r;
    }();
    return *registro;
}

const RegistroBancos &RegistroBancos::atual()
{
    if (const RegistroBancos *r = g_emUso.load(std::memory_order_acquire))
        return *r;
    return doModulo();
}

void RegistroBancos::registrar(const QString &nomeClasse, std::shared_ptr<const TslClasseBanco> classe,
                               OperacoesBanco operacoes)
{
    if (nomeClasse.isEmpty() || !classe)
        throw ErroCobranca(QStringLiteral("Registro de classe de banco sem nome ou sem classe"));
    if (localizar(nomeClasse))
        throw ErroCobranca(QStringLiteral("A classe %1 já está registrada").arg(nomeClasse));
    // Growth may move the entries, so an EntradaBanco pointer from localizar holds only until the
    // next registrar. The class objects themselves stay where they are.
    m_entradas.push_back({nomeClasse, std::move(classe), operacoes});
}

const EntradaBanco *RegistroBancos::localizar(const QString &nomeClasse) const
{
    for (const EntradaBanco &e : m_entradas)
        if (e.nomeClasse == nomeClasse)
            return &e;
    return nullptr;
}

const EntradaBanco *RegistroBancos::localizarCodigo(const QString &codigo) const
{
    // The code must already have three digits: "1" would look for "TslBanco1", whereas
    // codigoBanco3 makes it "001".
    return localizar(QStringLiteral("TslBanco") + codigo);
}

const TslClasseBanco *RegistroBancos::classeCom(const QString &codigo, OperacaoBanco op) const
{
    const EntradaBanco *e = localizarCodigo(codigo);
    return (e && e->possui(op)) ? e->classe.get() : nullptr;
}

const TslClasseBanco &RegistroBancos::exigir(const QString &codigo, OperacaoBanco op,
                                             const MensagensChamadaBanco &mensagens,
                                             const QString &codigoNaMensagem) const
{
    const QString nomeado = codigoNaMensagem.isEmpty() ? codigo : codigoNaMensagem;
    const EntradaBanco *e = localizarCodigo(codigo);
    if (!e)
        throw ErroCobranca(QString::fromUtf16(mensagens.classeAusente).arg(nomeado));
    // Tested after the missing class, so each case gets its own message.
    if (!e->possui(op))
        throw ErroCobranca(QString::fromUtf16(mensagens.operacaoAusente).arg(nomeado));
    return *e->classe;
}

QStringList RegistroBancos::nomes() const
{
    QStringList r;
    for (const EntradaBanco &e : m_entradas)
        r.append(e.nomeClasse);
    return r;
}

RegistroBancosEmUso::RegistroBancosEmUso(const RegistroBancos &registro)
    : m_anterior(g_emUso.exchange(&registro, std::memory_order_acq_rel))
{
}

RegistroBancosEmUso::~RegistroBancosEmUso()
{
    // Nested replacements must end in reverse order of creation, or an older registry comes back
    // too early.
    g_emUso.store(m_anterior, std::memory_order_release);
}

QString codigoBanco3(const QString &codigo)
{
    // A longer code keeps its last three characters: "0341" gives "341".
    return FormatarCampo(codigo, 3, false, QLatin1Char('0'));
}

} // namespace kolva::banking
