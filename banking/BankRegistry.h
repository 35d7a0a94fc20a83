#pragma once
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace kolva::banking {

class TslTitulo;
struct DadosCobranca;

// The six operations a bank class can offer, looked up by these names.
enum class OperacaoBanco : unsigned {
    GetNomeBanco = 1u << 0,
    CalcularDigitoNossoNumero = 1u << 1,
    GetCampoLivreCodigoBarra = 1u << 2,
    FormatarBoleto = 1u << 3,
    GerarRemessa = 1u << 4,
    LerRetorno = 1u << 5,
};

// A set of operations.
class OperacoesBanco {
public:
    constexpr OperacoesBanco() = default;
    constexpr OperacoesBanco(OperacaoBanco op) : m_bits(unsigned(op)) {}  // NOLINT: implicit on purpose
    static constexpr OperacoesBanco todas() { OperacoesBanco o; o.m_bits = 0x3Fu; return o; }
    constexpr bool contem(OperacaoBanco op) const { return (m_bits & unsigned(op)) != 0; }
    constexpr OperacoesBanco operator|(OperacoesBanco o) const { OperacoesBanco r; r.m_bits = m_bits | o.m_bits; return r; }
    constexpr OperacoesBanco sem(OperacaoBanco op) const { OperacoesBanco r; r.m_bits = m_bits & ~unsigned(op); return r; }

private:
    unsigned m_bits = 0;
};
constexpr OperacoesBanco operator|(OperacaoBanco a, OperacaoBanco b) { return OperacoesBanco(a) | b; }

// The name of an operation ("GetNomeBanco", ...) to the operation.
std::optional<OperacaoBanco> operacaoPorNome(const QString &nome);
QString nomeOperacao(OperacaoBanco op);

// Where a bank's free field holds the slip number: the last `largura`
// characters of `NossoNumero` once its last `descartados` characters are
// dropped. A `largura` of 0: the bank does not tell, and the slip core finds
// out by building the free field again with another number.
struct NossoNumeroNoCampoLivre {
    int largura = 0;
    int descartados = 0;
};

// Base of the bank classes "TslBanco" + three-digit code. A bank class holds
// no state: every operation works on its arguments alone, so one instance per
// class serves every caller. A class overrides the operations it offers and
// is registered with that set; the registry refuses calls to the others with
// the caller's "not available" message, so they are never reached.
class TslClasseBanco {
public:
    virtual ~TslClasseBanco();

    virtual QString GetNomeBanco() const;
    virtual QString CalcularDigitoNossoNumero(const TslTitulo &ATitulo) const;
    // The 25 characters of barcode positions 20 to 44.
    virtual QString GetCampoLivreCodigoBarra(const TslTitulo &ATitulo) const;
    // Where GetCampoLivreCodigoBarra puts the slip number (not one of the six
    // operations: the barcode uses it to refuse a number the field would cut).
    virtual NossoNumeroNoCampoLivre PosicaoNossoNumero(const TslTitulo &ATitulo) const;
    // Each text holds the layout's default on entry and the text to print on return.
    virtual void FormatarBoleto(const TslTitulo &ATitulo, QString &AAgenciaCodigoCedente,
                                QString &ANossoNumero, QString &ACarteira,
                                QString &AEspecieDocumento, QString &AUsoBanco) const;
    // True when the lines appended to Remessa are to be written to the batch's file.
    virtual bool GerarRemessa(DadosCobranca &ACobranca, QStringList &Remessa) const;
    virtual bool LerRetorno(DadosCobranca &ACobranca, const QStringList &Retorno) const;
};

// The two messages of one call site, with "%1" for the bank code.
struct MensagensChamadaBanco {
    const char16_t *classeAusente;
    const char16_t *operacaoAusente;
};

namespace mensagens {
inline constexpr MensagensChamadaBanco Nome{
    u"O banco %1 não está disponível",
    u"O nome do banco %1 não está disponível"};
inline constexpr MensagensChamadaBanco DigitoNossoNumero{
    u"Os boletos para o banco %1 não estão disponíveis",
    u"O cálculo do dígito do nosso número para o banco %1 não está disponível"};
inline constexpr MensagensChamadaBanco CodigoBarra{
    u"Os boletos para o banco %1 não estão disponíveis",
    u"A geração de código de barras para títulos do banco %1 não está disponível"};
inline constexpr MensagensChamadaBanco Remessa{
    u"Processamento de arquivos remessa / retorno para o banco %1 não está disponível",
    u"A geração de arquivo remessa para o banco %1 não está disponível"};
inline constexpr MensagensChamadaBanco Retorno{
    u"Processamento de arquivos remessa / retorno para o banco %1 não está disponível",
    u"O processamento de arquivo retorno do banco %1 não está disponível"};
} // namespace mensagens

// One registered bank class.
struct EntradaBanco {
    QString nomeClasse;
    std::shared_ptr<const TslClasseBanco> classe;
    OperacoesBanco operacoes;

    bool possui(OperacaoBanco op) const { return operacoes.contem(op); }
};

// Bank classes by class name. The module's registry is filled once, on first
// use, with the module's banks (banks/BancosRegistrados.cpp) and only read
// afterwards. Tests build a registry of their own and put it in place with
// RegistroBancosEmUso.
class RegistroBancos {
public:
    RegistroBancos() = default;
    RegistroBancos(const RegistroBancos &) = delete;
    RegistroBancos &operator=(const RegistroBancos &) = delete;

    // The registry the slip core uses: the module's own unless a test put
    // another in place.
    static const RegistroBancos &atual();
    // The module's registry, with every bank of the module.
    static const RegistroBancos &doModulo();

    // Registers a class under its name ("TslBanco341"). Raises on an empty
    // name, a null class or a name already registered.
    void registrar(const QString &nomeClasse, std::shared_ptr<const TslClasseBanco> classe,
                   OperacoesBanco operacoes = OperacoesBanco::todas());

    // The class registered under this name, or null.
    const EntradaBanco *localizar(const QString &nomeClasse) const;
    // The class of a three-digit code ("TslBanco" + code), or null.
    const EntradaBanco *localizarCodigo(const QString &codigo) const;
    // The class of `codigo` when it offers `op`; null otherwise (the slip
    // layouts skip the call then).
    const TslClasseBanco *classeCom(const QString &codigo, OperacaoBanco op) const;
    // The class of `codigo` offering `op`, or ErroCobranca with the call
    // site's message naming `codigoNaMensagem` (`codigo` when empty).
    const TslClasseBanco &exigir(const QString &codigo, OperacaoBanco op,
                                 const MensagensChamadaBanco &mensagens,
                                 const QString &codigoNaMensagem = QString()) const;

    // Class names in registration order.
    QStringList nomes() const;

private:
    std::vector<EntradaBanco> m_entradas;
};

// Fills the module's registry with its bank classes, in registration order.
void registrarBancosDoModulo(RegistroBancos &registro);

// Puts a registry in place of the current one for the lifetime of this
// object (tests and benchmarks); the previous one returns afterwards.
class RegistroBancosEmUso {
public:
    explicit RegistroBancosEmUso(const RegistroBancos &registro);
    ~RegistroBancosEmUso();
    RegistroBancosEmUso(const RegistroBancosEmUso &) = delete;
    RegistroBancosEmUso &operator=(const RegistroBancosEmUso &) = delete;

private:
    const RegistroBancos *m_anterior;
};

// The three-digit code of a bank code as the slip core uses it
// (FormatarCampo, width 3, right-aligned, fill "0").
QString codigoBanco3(const QString &codigo);

} // namespace kolva::banking
