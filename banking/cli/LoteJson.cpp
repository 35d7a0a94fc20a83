/*
 * Turns the JSON text of a batch of slips into objects while it is being read, without a document
 * tree in between. The reader's events reach a handler that keeps a stack of open objects and
 * lists. Static schemas map each property name to a setter, a nested object or a list, and the
 * setter converts the value and stores it in the object on top of the stack. A slip is created
 * when its object opens and goes to the caller's callback when it closes, so slips before a fault
 * have already been delivered. A refused value raises ErroJson with the property's path, while
 * malformed text is located by reading the source a second time.
 */
#include "banking/cli/LoteJson.h"

#include "banking/cli/EventosJson.h"
#include "platform/rtl/VisibleText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kolva::banking::cli {
namespace {

using kolva::rtl::Currency;

// The position of a name here becomes the numeric value of the enum in setEnum, so the order must
// follow the enum's declaration: "toRemessaBaixar" is entry 1 and is stored as value 1.
const char *const kOcorrencias[] = {
    "toRemessaRegistrar", "toRemessaBaixar", "toRemessaDebitarEmConta", "toRemessaConcederAbatimento",
    "toRemessaCancelarAbatimento", "toRemessaConcederDesconto", "toRemessaCancelarDesconto",
    "toRemessaAlterarVencimento", "toRemessaProtestar", "toRemessaCancelarInstrucaoProtesto",
    "toRemessaDispensarJuros", "toRemessaAlterarNomeEnderecoSacado", "toRemessaAlterarNumeroControle",
    "toRemessaOutrasOcorrencias", "toRetornoRegistroConfirmado", "toRetornoRegistroRecusado",
    "toRetornoComandoRecusado", "toRetornoLiquidado", "toRetornoLiquidadoEmCartorio",
    "toRetornoLiquidadoParcialmente", "toRetornoLiquidadoSaldoRestante", "toRetornoLiquidadoSemRegistro",
    "toRetornoLiquidadoPorConta", "toRetornoBaixaSolicitada", "toRetornoBaixado", "toRetornoBaixadoPorDevolucao",
    "toRetornoBaixadoFrancoPagamento", "toRetornoBaixaPorProtesto", "toRetornoRecebimentoInstrucaoBaixar",
    "toRetornoBaixaOuLiquidacaoEstornada", "toRetornoTituloEmSer",
    "toRetornoRecebimentoInstrucaoConcederAbatimento", "toRetornoAbatimentoConcedido",
    "toRetornoRecebimentoInstrucaoCancelarAbatimento", "toRetornoAbatimentoCancelado",
    "toRetornoRecebimentoInstrucaoConcederDesconto", "toRetornoDescontoConcedido",
    "toRetornoRecebimentoInstrucaoCancelarDesconto", "toRetornoDescontoCancelado",
    "toRetornoRecebimentoInstrucaoAlterarDados", "toRetornoDadosAlterados",
    "toRetornoRecebimentoInstrucaoAlterarVencimento", "toRetornoVencimentoAlterado",
    "toRetornoAlteracaoDadosNovaEntrada", "toRetornoAlteracaoDadosBaixa", "toRetornoRecebimentoInstrucaoProtestar",
    "toRetornoProtestado", "toRetornoRecebimentoInstrucaoSustarProtesto", "toRetornoProtestoSustado",
    "toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente", "toRetornoDebitoEmConta",
    "toRetornoRecebimentoInstrucaoAlterarNomeSacado", "toRetornoNomeSacadoAlterado",
    "toRetornoRecebimentoInstrucaoAlterarEnderecoSacado", "toRetornoEnderecoSacadoAlterado",
    "toRetornoEncaminhadoACartorio", "toRetornoRetiradoDeCartorio", "toRetornoRecebimentoInstrucaoDispensarJuros",
    "toRetornoJurosDispensados", "toRetornoManutencaoTituloVencido",
    "toRetornoRecebimentoInstrucaoAlterarTipoCobranca", "toRetornoTipoCobrancaAlterado",
    "toRetornoDespesasProtesto", "toRetornoDespesasSustacaoProtesto", "toRetornoDebitoCustasAntecipadas",
    "toRetornoCustasCartorioDistribuidor", "toRetornoCustasEdital", "toRetornoProtestoOuSustacaoEstornado",
    "toRetornoDebitoTarifas", "toRetornoAcertoDepositaria", "toRetornoOutrasOcorrencias"};
// Catches a name added or dropped by mistake. Two names swapped would still pass and would store
// the wrong occurrence.
static_assert(std::size(kOcorrencias) == 71);

// Matched by position like the occurrences above: "edAluguel" gives 0 and "edWarrant" gives 30. A
// new name belongs where the enum has it, not at the end by default.
const char *const kEspecies[] = {
    "edAluguel", "edApoliceSeguro", "edCheque", "edContrato", "edContribuicaoConfederativa", "edCosseguros",
    "edDividaAtivaEstado", "edDividaAtivaMunicipio", "edDividaAtivaUniao", "edDuplicataMercantil",
    "edDuplicataMercantialIndicacao", "edDuplicataRural", "edDuplicataServico", "edDuplicataServicoIndicacao",
    "edFatura", "edLetraCambio", "edMensalidadeEscolar", "edNotaCreditoComercial", "edNotaCreditoExportacao",
    "edNotaCreditoIndustrial", "edNotaCreditoRural", "edNotaDebito", "edNotaPromissoria", "edNotaPromissoriaRural",
    "edNotaSeguro", "edOutros", "edParcelaConsorcio", "edRecibo", "edTriplicataMercantil", "edTriplicataServico",
    "edWarrant"};
static_assert(std::size(kEspecies) == 31);

// In these short tables too the index is the stored value, and the spelling must match byte for
// byte: "adSim" gives 0, while "adsim" is refused.
const char *const kAceites[] = {"adSim", "adNao"};
const char *const kComprovantes[] = {"aSim", "aNao"};
const char *const kFichas[] = {"tSim", "tNao"};
const char *const kEmissoes[] = {"ebBancoEmite", "ebClienteEmite", "ebBancoReemite", "ebBancoNaoReemite"};
const char *const kInscricoes[] = {"tiPessoaFisica", "tiPessoaJuridica", "tiOutro"};
const char *const kLayouts[] = {"laCNAB240", "laCNAB400", "laOutro"};
const char *const kMovimentos[] = {"tmRemessa", "tmRetorno", "tmRemessaTeste", "tmRetornoTeste", "tmOutro"};


// Raised when the outermost value is not an object. No frame is open at that moment, so there is
// no property path to put in front of the message.
const QString kSemObjeto = QStringLiteral("linha 1: esperado um objeto com a lista \"Titulos\"");

// The most characters a text of the batch may have: no form and no file
// shows or writes more of the field (its widest place, with room to spare).
constexpr int kCodigo = 40;     // numbers and codes: account, slip numbers, registration numbers
constexpr int kTexto = 200;     // names, address lines, the place of payment, an instruction line
constexpr int kEmail = 254;     // the longest e-mail address
constexpr int kCampoPix = 77;   // a PIX key or a location: what the QR code's field holds
constexpr int kQrCode = 512;    // a PIX charge's copy-and-paste code
constexpr int kCaminho = 4096;  // a file name with its folders
constexpr int kInstrucoes = 50; // instruction lines of a slip

// The bytes of a string or a number as written that the reader holds: the
// widest text above with every character escaped (\uXXXX) fits.
constexpr qsizetype kLimiteToken = 16 * 1024;

// Being noreturn, it lets the converters below end on a call to it without returning a value. A
// Caminho passed as the first argument is turned into text at this call, which is why a successful
// read never builds a path.
[[noreturn]] void erro(const QString &caminho, const QString &mensagem)
{
    throw ErroJson(caminho + QStringLiteral(": ") + mensagem);
}

// A scalar of the JSON text as the parser hands it over; `bruto` is the text
// of a string or of a number as written.
struct Valor {
    // Objeto and Lista carry no content. They are passed to a scalar's setter when a bracket opens
    // where a plain value belongs, so that the setter refuses them with its own message.
    enum Tipo { Nulo, Logico, Inteiro, Real, Texto, Objeto, Lista } tipo = Nulo;
    bool logico = false;
    qint64 inteiro = 0;
    double real = 0;
    // A view that may last only for the duration of the handler's call. Whoever keeps the text
    // must copy or decode it first.
    std::string_view bruto;

    // The value as a message shows it: its start, control characters escaped.
    QString mostrado() const
    {
        // Null, an object and a list give an empty text, so a message quoting such a value shows
        // ''.
        switch (tipo) {
        case Logico: return logico ? QStringLiteral("true") : QStringLiteral("false");
        case Inteiro:
        case Real:
        case Texto: return rtl::visibleText(QByteArrayView(bruto.data(), qsizetype(bruto.size())));
        default: return QString();
        }
    }
    QString textoUtf8() const { return QString::fromUtf8(bruto.data(), qsizetype(bruto.size())); }
};

// Where the reader stands, so that a message can name the property; the
// path text is built only when a message needs it.
class Caminho;

using Escalar = void (*)(void *alvo, const Valor &v, const Caminho &c);

QString texto(const Valor &v, const Caminho &c);

// Campo points to an Esquema and Esquema holds Campo by value, so the name has to be known first.
struct Esquema;

// One property of an object: a scalar set by `escalar`, an object described
// by `sub` (at the place `subAlvo` gives), or one of the two lists.
struct Campo {
    // Banco is the one kind that accepts two forms, a scalar through `escalar` or an object
    // through `sub`, and needs both filled in. The other kinds use only the members that belong to
    // them.
    enum Tipo { DeValor, DeObjeto, Banco, ListaTitulos, ListaTextos } tipo = DeValor;
    Escalar escalar = nullptr;
    // Points at a schema held in a function's static variable, so it stays valid for every later
    // reading.
    const Esquema *sub = nullptr;
    // Given the enclosing object, returns the address of the member to fill. Nothing is allocated:
    // a nested object is written in place inside its parent.
    void *(*subAlvo)(void *alvo) = nullptr;
    QStringList *(*textos)(void *alvo) = nullptr;
    // Used only to word the message for a string beyond the reader's bound. The limit itself is
    // enforced by the setter.
    int largura = 0;  // a text's most characters; 0 for other values
    int indice = 0;   // its place in the object's properties (see numerado)
};

// The keys are views of string literals, so they outlive any token of the text. The stack relies
// on this when it keeps the name of a property.
struct Esquema {
    std::unordered_map<std::string_view, Campo> campos;
};

// The schema with its properties numbered, so that a property given twice
// in one object is found by one bit.
Esquema numerado(Esquema e)
{
    // The seen properties of an object are bits of one 64-bit word, so a larger index would shift
    // past its end.
    if (e.campos.size() > 64)
        throw std::logic_error("mais de 64 propriedades num objeto do lote");
    // The numbers follow the map's own iteration order; they only have to be distinct within one
    // schema. Numbering must come after the last property is added, since an entry added later
    // would keep index 0 and clash with another one, making a correct object look as if it
    // repeated a property.
    int i = 0;
    for (auto &[nome, campo] : e.campos)
        campo.indice = i++;
    return e;
}

// One open object or list. The fields from `pendente` on are the state of the reading at that
// level, so returning from a nested value finds its parent as it was left.
struct Quadro {
    enum Tipo { Objeto, Titulos, Textos } tipo = Objeto;
    const Esquema *esquema = nullptr;
    // For an object, the structure being filled. For a list, the object that owns the list,
    // because its texts are stored there when it closes.
    void *alvo = nullptr;
    std::string_view nome;          // the property that holds it; empty for a list element and the root
    int indice = -1;                // position in the enclosing list
    // Set by chave() and used by the value that follows. It points into a static schema whose map
    // no longer changes, so the address remains valid.
    const Campo *pendente = nullptr; // the property whose value comes next
    const Campo *lista = nullptr;    // the property a list of texts fills
    // The schema's own copy of the name, not the view the reader passed, which may be gone by the
    // time the value arrives.
    std::string_view chavePendente;
    int contagem = 0;               // elements of a list so far
    // Belongs to one frame, so the same name in two slips, or in a slip and its nested object, is
    // not a repetition.
    std::uint64_t vistas = 0;       // the properties of the object given so far, by Campo::indice
    QStringList linhas;             // a list of texts
    // Filled only in the frame of a slip. The slip lives on the heap, so `alvo` and the targets of
    // nested frames stay valid when the frame itself is moved. If reading raises, unwinding the
    // stack frees the unfinished slip.
    std::unique_ptr<TslTitulo> titulo;
};

// Refers to the live stack instead of copying it, so it must be used before a frame is pushed or
// popped. The key and the element number name a place for which no frame exists yet.
class Caminho {
public:
    explicit Caminho(const std::vector<Quadro> &pilha, std::string_view chave = {}, int elemento = -1)
        : m_pilha(pilha), m_chave(chave), m_elemento(elemento) {}

    // Example: with the root, the "Titulos" list, its element 2 and "Sacado" open, and the key
    // "Nome", the result is Titulos[2].Sacado.Nome.
    operator QString() const
    {
        QString r;
        auto nome = [&r](std::string_view n) {
            // The root adds no text, so the first name gets no dot in front.
            if (!r.isEmpty())
                r += QLatin1Char('.');
            r += QString::fromUtf8(n.data(), qsizetype(n.size()));
        };
        for (const Quadro &q : m_pilha) {
            if (!q.nome.empty())
                nome(q.nome);
            // The frame of a list carries its name and the frame of an element carries its index,
            // so together they read as Titulos[2].
            if (q.indice >= 0)
                r += QStringLiteral("[%1]").arg(q.indice);
        }
        if (!m_chave.empty())
            nome(m_chave);
        if (m_elemento >= 0)
            r += QStringLiteral("[%1]").arg(m_elemento);
        return r;
    }

private:
    const std::vector<Quadro> &m_pilha;
    std::string_view m_chave;
    int m_elemento;
};

// Numbers are accepted because codes are often written without quotes: 123 gives "123". A real is
// taken only when it is whole, so 1500.0 gives "1500" and 1.5 is refused. Null, booleans, objects
// and lists are refused too.
QString texto(const Valor &v, const Caminho &c)
{
    // A whole number written as a real is taken while a double holds it exactly.
    constexpr double kExato = 9007199254740992.0;  // 2^53
    switch (v.tipo) {
    case Valor::Texto: return v.textoUtf8();
    case Valor::Inteiro: return QString::number(v.inteiro);
    case Valor::Real:
        // The magnitude test comes first: it keeps infinity and values too large for qint64 away
        // from the conversion on the next line.
        if (std::fabs(v.real) <= kExato && v.real == std::trunc(v.real))
            return QString::number(qint64(v.real));
        break;
    default: break;
    }
    erro(c, QStringLiteral("esperado um texto"));
}

// Accepts whole numbers within the range of int, in either notation. A number inside quotes is
// refused.
int inteiro(const Valor &v, const Caminho &c)
{
    // The round trip through int exposes a value that does not fit: 4294967297 becomes 1, which
    // differs from the original, and is refused.
    if (v.tipo == Valor::Inteiro && v.inteiro == qint64(int(v.inteiro)))
        return int(v.inteiro);
    // The range is tested before the conversion, because converting a double outside the range of
    // int is undefined. The last comparison refuses fractions such as 2.5.
    if (v.tipo == Valor::Real && v.real >= INT_MIN && v.real <= INT_MAX && v.real == double(int(v.real)))
        return int(v.real);
    erro(c, QStringLiteral("esperado um número inteiro"));
}

// Only the JSON literals count; 0, 1 and "true" in quotes raise.
bool logico(const Valor &v, const Caminho &c)
{
    if (v.tipo != Valor::Logico)
        erro(c, QStringLiteral("esperado true ou false"));
    return v.logico;
}

// A JSON number as a plain decimal text ("1.5e3" gives "1500", "-2E-2"
// gives "-0.02"), digit for digit: no double in between. Empty when its
// whole part has more digits than any amount (the exponent is not spelt out).
QString decimalDoNumero(std::string_view n)
{
    // The scan checks no syntax, since the reader has already accepted the text as a JSON number.
    // It gathers the digits without the point, remembers where the point stood, then shifts that
    // position by the exponent.
    size_t i = 0;
    const bool negativo = !n.empty() && n[0] == '-';
    if (negativo)
        ++i;
    auto digito = [&] { return i < n.size() && n[i] >= '0' && n[i] <= '9'; };
    std::string digitos;
    long long ponto = 0;  // where the decimal point stands in `digitos`
    // For "123.45" this leaves `ponto` at 3, and the fraction loop then completes the digits to
    // "12345".
    for (; digito(); ++i, ++ponto)
        digitos += n[i];
    if (i < n.size() && n[i] == '.')
        for (++i; digito(); ++i)
            digitos += n[i];
    long long expoente = 0;
    if (i < n.size() && (n[i] == 'e' || n[i] == 'E')) {
        ++i;
        bool menos = false;
        if (i < n.size() && (n[i] == '+' || n[i] == '-'))
            menos = n[i++] == '-';
        // The cap stops the sum from overflowing on a very long exponent. It still decides the
        // result correctly: a token has at most 16384 bytes, far too few digits to bring a
        // position of that size back within 20 places.
        for (; digito(); ++i)
            expoente = std::min(expoente * 10 + (n[i] - '0'), 1000000000000LL);
        if (menos)
            expoente = -expoente;
    }
    ponto += expoente;
    // Leading zeros are dropped and the point moves with them: "0.02" has digits "002" and point
    // 1, which become "2" and point -1. With nothing but zeros the search finds no position, and
    // the minimum turns that into the whole length.
    const size_t zeros = std::min(digitos.find_first_not_of('0'), digitos.size());
    digitos.erase(0, zeros);
    ponto -= qsizetype(zeros);
    // Zero must be recognised before the size test below: "0e99" has its point far to the right
    // and would otherwise be reported as too large.
    if (digitos.empty() || ponto < -20)
        return QStringLiteral("0");  // nothing of it reaches the four decimals kept
    // The empty text is a signal to dinheiro(), which reports the number as too large.
    if (ponto > 20)
        return QString();
    std::string r = negativo ? "-" : "";
    // Three cases by the place of the point. At or before the first digit: "2" with -1 gives
    // "0.02". At or after the last one: "15" with 4 gives "1500". Between digits: "12345" with 3
    // gives "123.45".
    if (ponto <= 0)
        r += "0." + std::string(size_t(-ponto), '0') + digitos;
    else if (ponto >= qsizetype(digitos.size()))
        r += digitos + std::string(size_t(ponto) - digitos.size(), '0');
    else
        r += digitos.substr(0, size_t(ponto)) + "." + digitos.substr(size_t(ponto));
    return QString::fromLatin1(r);
}

// Takes a JSON number or a text in decimal form. A number is converted from its written digits and
// not from the double the parser made, so 0.1 reaches Currency as exactly "0.1".
Currency dinheiro(const Valor &v, const Caminho &c)
{
    QString decimal;
    if (v.tipo == Valor::Inteiro || v.tipo == Valor::Real)
        decimal = decimalDoNumero(v.bruto);
    else if (v.tipo == Valor::Texto)
        decimal = v.textoUtf8().trimmed();
    else
        erro(c, QStringLiteral("'%1' não é um valor (use 123.45)").arg(v.mostrado()));
    // An empty decimal that came from a number means too many digits, and is raised as
    // out_of_range to share the message below. An empty text goes on to Currency, which decides
    // about it. The out_of_range handler must stay first, because std::exception would catch it as
    // well.
    try {
        if (decimal.isEmpty() && v.tipo != Valor::Texto)
            throw std::out_of_range("grande demais");
        return Currency::fromDecimalString(decimal);
    } catch (const std::out_of_range &) {
        erro(c, QStringLiteral("'%1' é grande demais para um valor (no máximo 922337203685477.5807)").arg(v.mostrado()));
    } catch (const std::exception &) {
        erro(c, QStringLiteral("'%1' não é um valor (use 123.45)").arg(v.mostrado()));
    }
}

// "2024-01-15" or "2024-01-15T10:20:30"; null or an empty text: no date.
DataHora data(const Valor &v, const Caminho &c)
{
    // Null is an explicit "no date" here and overwrites the member with an empty one. Leaving the
    // property out keeps whatever the member already had.
    if (v.tipo == Valor::Nulo)
        return DataHora();
    if (v.tipo == Valor::Texto) {
        const QString t = v.textoUtf8().trimmed();
        if (t.isEmpty())
            return DataHora();
        // Ten characters is the length of a plain date such as 2024-01-15. An impossible one such
        // as 2024-02-30 is not valid here and goes on to the second attempt.
        if (t.size() == 10) {
            const QDate d = QDate::fromString(t, Qt::ISODate);
            if (d.isValid())
                return DataHora(d);
        }
        const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
        // Rebuilding from date and time drops any offset in the text: "2024-01-15T10:20:30Z" keeps
        // the reading 10:20:30 as local time instead of being shifted.
        if (dt.isValid())
            return DataHora(QDateTime(dt.date(), dt.time()));
    }
    erro(c, QStringLiteral("'%1' não é uma data (use 2024-01-15 ou 2024-01-15T10:20:30)").arg(v.mostrado()));
}

// Searches the table in order and returns the position. Only a text is accepted, so the enum's
// number in place of its name is refused. The array's size comes from its type, so a table that
// grows needs no change here.
template <size_t N>
int posicaoEnum(const Valor &v, const char *const (&nomes)[N], const Caminho &c)
{
    if (v.tipo == Valor::Texto)
        for (size_t i = 0; i < N; ++i)
            if (v.bruto == nomes[i])
                return int(i);
    erro(c, QStringLiteral("'%1' não é um valor aceito").arg(v.mostrado()));
}

// The last text set into one member. A value repeated from slip to slip (the
// issuer's data, the place of payment) is decoded once and every slip shares
// it, so a large batch holds it once and allocates nothing for it again.
class TextoRepetido {
public:
    // Returns the value as texto() would, but reuses the previous QString when the bytes are the
    // same. QString shares its data on copying, so slips with equal values point at one buffer.
    // Numbers skip the memory and are converted each time.
    QString de(const Valor &v, const Caminho &c)
    {
        if (v.tipo != Valor::Texto)
            return texto(v, c);
        // The comparison is on undecoded bytes, so a repeated value costs no conversion. Without
        // the flag, a first text that is empty would equal the initial empty memory and return a
        // null QString that was never decoded.
        if (!m_definido || v.bruto != m_bruto) {
            m_texto = v.textoUtf8();
            m_bruto.assign(v.bruto);
            m_definido = true;
        }
        return m_texto;
    }

private:
    bool m_definido = false;
    std::string m_bruto;
    QString m_texto;
};

QString maisQue(int largura)
{
    return QStringLiteral("no máximo %1 caracteres").arg(largura);
}

// Setters of one member, by type. A text of more than N characters is refused.
template <class T, auto M, int N>
void setTexto(void *a, const Valor &v, const Caminho &c)
{
    // There is one memory for each combination of type, member and limit on each thread. Two
    // objects of the same class, such as "Sacado" and "SacadoAvalista", therefore share it and
    // replace each other's last value when they differ; the result is the same, only the saving is
    // lost.
    thread_local TextoRepetido anterior;
    const QString t = anterior.de(v, c);
    // The length is checked after decoding and on every call, remembered value or not. QString
    // counts UTF-16 units, so an accented letter is one, whatever its size in UTF-8. With N at
    // 200, a text of 200 is accepted and one of 201 raises.
    if (t.size() > N)
        erro(c, QStringLiteral("%1 (tem %2: '%3')").arg(maisQue(N)).arg(t.size()).arg(rtl::visibleText(t)));
    // The cast from void is unchecked: the target must really be a T. The schemas guarantee this
    // by pairing each setter with the class whose address `alvo` holds.
    static_cast<T *>(a)->*M = t;
}

// As in the other setters, the conversion finishes before the assignment, so a refused value
// leaves the member unchanged.
template <class T, auto M>
void setInteiro(void *a, const Valor &v, const Caminho &c)
{
    static_cast<T *>(a)->*M = inteiro(v, c);
}

template <class T, auto M>
void setLogico(void *a, const Valor &v, const Caminho &c)
{
    static_cast<T *>(a)->*M = logico(v, c);
}

template <class T, auto M>
void setDinheiro(void *a, const Valor &v, const Caminho &c)
{
    static_cast<T *>(a)->*M = dinheiro(v, c);
}

// A decimal amount or percentage as the PIX settings keep it (reais).
template <class T, auto M>
void setReal(void *a, const Valor &v, const Caminho &c)
{
    // Passing through Currency gives these settings the same accepted forms and range as the
    // amounts of the slip, including a quoted "2.5". The double appears only at the last step.
    static_cast<T *>(a)->*M = dinheiro(v, c).toDouble();
}

template <class T, auto M>
void setData(void *a, const Valor &v, const Caminho &c)
{
    static_cast<T *>(a)->*M = data(v, c);
}

template <class T, auto M, const auto &Nomes>
void setEnum(void *a, const Valor &v, const Caminho &c)
{
    using E = std::remove_reference_t<decltype(static_cast<T *>(a)->*M)>;
    // The table's position is cast straight to the member's enum type, with no translation, which
    // is why the tables must keep the enum's order.
    static_cast<T *>(a)->*M = static_cast<E>(posicaoEnum(v, Nomes, c));
}

// Leaves `largura` at 0, so an overlong string given for such a property is reported as a value
// not accepted, without a character limit.
Campo valor(Escalar e)
{
    return Campo{Campo::DeValor, e};
}

// A text property of at most N characters.
template <class T, auto M, int N>
Campo textoDe()
{
    // N goes both to the setter, which enforces it, and to `largura`, which is quoted when the
    // string is too long even for the reader. Using one parameter keeps the two messages in
    // agreement.
    Campo c{Campo::DeValor, setTexto<T, M, N>};
    c.largura = N;
    return c;
}

template <class T, auto M>
Campo objeto(const Esquema &sub)
{
    // Stores the address of `sub`, so the caller must pass a schema that is never destroyed during
    // reading; a temporary would leave it dangling. The lambda captures nothing, as a plain
    // function pointer requires.
    Campo c{Campo::DeObjeto};
    c.sub = &sub;
    c.subAlvo = [](void *a) -> void * { return &(static_cast<T *>(a)->*M); };
    return c;
}

const Esquema &esquemaEndereco()
{
    using E = TslEndereco;
    // Built on the first call and shared afterwards. C++ makes the initialisation of such a static
    // happen once even when several threads arrive together.
    static const Esquema e = numerado(Esquema{{
        {"Rua", textoDe<E, &E::Rua, kTexto>()},
        {"Numero", textoDe<E, &E::Numero, kCodigo>()},
        {"Complemento", textoDe<E, &E::Complemento, kTexto>()},
        {"Bairro", textoDe<E, &E::Bairro, kTexto>()},
        {"Cidade", textoDe<E, &E::Cidade, kTexto>()},
        {"Estado", textoDe<E, &E::Estado, TEstado::tamanhoMaximo>()},
        {"CEP", textoDe<E, &E::CEP, TCEP::tamanhoMaximo>()},
        {"EMail", textoDe<E, &E::EMail, kEmail>()},
    }});
    return e;
}

// Goes through setCodigo() instead of a member pointer, so it cannot use setTexto and repeats the
// length check itself. The target must be the bank, not the account that contains it.
void setCodigoBanco(void *a, const Valor &v, const Caminho &c)
{
    const QString codigo = texto(v, c);
    if (codigo.size() > kCodigo)
        erro(c, maisQue(kCodigo));
    static_cast<TslBanco *>(a)->setCodigo(codigo);
}

const Esquema &esquemaBanco()
{
    static const Esquema e = numerado(Esquema{{{"Codigo", valor(setCodigoBanco)}}});
    return e;
}

const Esquema &esquemaConta()
{
    using K = TslContaBancaria;
    // Built inside a lambda because "Banco" has to be added by hand before the properties are
    // numbered.
    static const Esquema e = [] {
        Esquema x{{
            {"CodigoAgencia", textoDe<K, &K::CodigoAgencia, kCodigo>()},
            {"DigitoAgencia", textoDe<K, &K::DigitoAgencia, kCodigo>()},
            {"PostoAgencia", textoDe<K, &K::PostoAgencia, kCodigo>()},
            {"NumeroConta", textoDe<K, &K::NumeroConta, kCodigo>()},
            {"DigitoConta", textoDe<K, &K::DigitoConta, kCodigo>()},
            {"BancoCorrespondente", textoDe<K, &K::BancoCorrespondente, kCodigo>()},
            {"CodigoAgenciaCorrespondente", textoDe<K, &K::CodigoAgenciaCorrespondente, kCodigo>()},
            {"DigitoAgenciaCorrespondente", textoDe<K, &K::DigitoAgenciaCorrespondente, kCodigo>()},
            {"NumeroContaCorrespondente", textoDe<K, &K::NumeroContaCorrespondente, kCodigo>()},
            {"DigitoContaCorrespondente", textoDe<K, &K::DigitoContaCorrespondente, kCodigo>()},
            {"CIP", textoDe<K, &K::CIP, kCodigo>()},
            {"NomeCliente", textoDe<K, &K::NomeCliente, kTexto>()},
            {"TipoConta", textoDe<K, &K::TipoConta, kCodigo>()},
            {"UsoBanco", textoDe<K, &K::UsoBanco, kCodigo>()},
            {"TipoContrato", textoDe<K, &K::TipoContrato, kCodigo>()},
            {"NumeroContrato", textoDe<K, &K::NumeroContrato, kCodigo>()},
            {"DigitoContrato", textoDe<K, &K::DigitoContrato, kCodigo>()},
            {"ImprimirDigitoBoleto", valor(setInteiro<K, &K::ImprimirDigitoBoleto>)},
            {"NossoNumeroRegraPadrao", valor(setInteiro<K, &K::NossoNumeroRegraPadrao>)},
            {"BoletoResponsabilidade", textoDe<K, &K::BoletoResponsabilidade, kCodigo>()},
        }};
        // The bank: its code as a text, or an object {"Codigo": ...}.
        Campo banco = objeto<K, &K::Banco>(esquemaBanco());
        // Changing the kind keeps the `sub` and `subAlvo` that objeto() filled in, so the object
        // form still works beside the scalar one.
        banco.tipo = Campo::Banco;
        // In the scalar form the target is the account, so the step down to its bank is made here.
        // In the object form `subAlvo` makes that step. Both "Banco": "001" and "Banco":
        // {"Codigo": "001"} end in setCodigoBanco with the same target.
        banco.escalar = [](void *a, const Valor &v, const Caminho &c) { setCodigoBanco(&static_cast<K *>(a)->Banco, v, c); };
        x.campos.emplace("Banco", banco);
        return numerado(std::move(x));
    }();
    return e;
}

// Returned without numbers, so that a caller can still add properties. P must be the exact class
// of the object being filled, since the setters cast to it without a check; for this reason each
// class gets its own schema.
template <class P>
Esquema esquemaPessoa()
{
    return Esquema{{
        {"TipoInscricao", valor(setEnum<P, &P::TipoInscricao, kInscricoes>)},
        {"NumeroCPFCGC", textoDe<P, &P::NumeroCPFCGC, kCodigo>()},
        {"Nome", textoDe<P, &P::Nome, kTexto>()},
        {"EnderecoCedente", textoDe<P, &P::EnderecoCedente, kTexto>()},
        {"RazaoSocial", textoDe<P, &P::RazaoSocial, kTexto>()},
        {"Endereco", objeto<P, &P::Endereco>(esquemaEndereco())},
        {"ContaBancaria", objeto<P, &P::ContaBancaria>(esquemaConta())},
    }};
}

// Serves both "Sacado" and "SacadoAvalista"; which of the two is being filled depends only on the
// frame's target.
const Esquema &esquemaSacado()
{
    static const Esquema e = numerado(esquemaPessoa<TslPessoa>());
    return e;
}

const Esquema &esquemaCedente()
{
    using C = TslCedente;
    static const Esquema e = [] {
        // Starts from the common properties and adds its own. insert() keeps an existing entry, so
        // repeating a common name in the list below would not replace its setter.
        Esquema x = esquemaPessoa<C>();
        x.campos.insert({
            {"CodigoConvenio", textoDe<C, &C::CodigoConvenio, kCodigo>()},
            {"IdentificacaoEmpresa", textoDe<C, &C::IdentificacaoEmpresa, kCodigo>()},
            {"CodigoEmpresaBanco", textoDe<C, &C::CodigoEmpresaBanco, kCodigo>()},
            {"CodigoCedente", textoDe<C, &C::CodigoCedente, kCodigo>()},
            {"DigitoCodigoCedente", textoDe<C, &C::DigitoCodigoCedente, kCodigo>()},
            {"LinhaDigitavelRecibPagador", textoDe<C, &C::LinhaDigitavelRecibPagador, kCodigo>()},
            {"Cedente7posicoes", valor(setLogico<C, &C::Cedente7posicoes>)},
        });
        return numerado(std::move(x));
    }();
    return e;
}

// The slip's PIX settings that travel in a batch file (no credentials: the
// client secret and key files are settings of the workstation).
const Esquema &esquemaEmissaoQrCode()
{
    using Q = TEmissaoQrCode;
    // A setting that is not listed here is refused as an unknown property, not ignored, so adding
    // one to the batch format means adding a line.
    static const Esquema e = numerado(Esquema{{
        {"Gerar", valor(setInteiro<Q, &Q::Gerar>)},
        {"ChavePIX", textoDe<Q, &Q::ChavePIX, kCampoPix>()},
        {"RecebedorNome", textoDe<Q, &Q::RecebedorNome, kTexto>()},
        {"RecebedorCEP", textoDe<Q, &Q::RecebedorCEP, kCodigo>()},
        {"RecebedorCidade", textoDe<Q, &Q::RecebedorCidade, kTexto>()},
        {"RecebedorUF", textoDe<Q, &Q::RecebedorUF, kCodigo>()},
        {"Ambiente", valor(setInteiro<Q, &Q::Ambiente>)},
        {"TimeOut", valor(setInteiro<Q, &Q::TimeOut>)},
        {"CodigoBanco", valor(setReal<Q, &Q::CodigoBanco>)},
        {"CompradorDocumento", textoDe<Q, &Q::CompradorDocumento, kCodigo>()},
        {"CompradorNome", textoDe<Q, &Q::CompradorNome, kTexto>()},
        {"Vencimento", valor(setData<Q, &Q::Vencimento>)},
        {"DiasPagarAposVenc", valor(setInteiro<Q, &Q::DiasPagarAposVenc>)},
        {"ValorOriginal", valor(setReal<Q, &Q::ValorOriginal>)},
        {"MultaModaliade", valor(setInteiro<Q, &Q::MultaModaliade>)},
        {"MultaValorPerc", valor(setReal<Q, &Q::MultaValorPerc>)},
        {"JurosModaliade", valor(setInteiro<Q, &Q::JurosModaliade>)},
        {"JurosValorPerc", valor(setReal<Q, &Q::JurosValorPerc>)},
        {"DescontoModaliade", valor(setInteiro<Q, &Q::DescontoModaliade>)},
        {"DescontoValorPerc", valor(setReal<Q, &Q::DescontoValorPerc>)},
        {"TempoExpiracao", valor(setInteiro<Q, &Q::TempoExpiracao>)},
        {"TXID", textoDe<Q, &Q::TXID, kCodigo>()},
        {"idLocation", textoDe<Q, &Q::idLocation, kCodigo>()},
        {"Location", textoDe<Q, &Q::Location, kCampoPix>()},
    }});
    return e;
}

// Shares names such as "Location" with the settings above. They do not clash, because each object
// is looked up in its own schema and tracks its own seen properties.
const Esquema &esquemaQrCodePix()
{
    using Q = TQrCodePIX;
    static const Esquema e = numerado(Esquema{{
        {"idLocation", textoDe<Q, &Q::idLocation, kCodigo>()},
        {"Location", textoDe<Q, &Q::Location, kCampoPix>()},
        {"QrCode", textoDe<Q, &Q::QrCode, kQrCode>()},
        {"IdTX", textoDe<Q, &Q::IdTX, kCodigo>()},
    }});
    return e;
}

const Esquema &esquemaTitulo()
{
    using T = TslTitulo;
    // The nested schemas are obtained while this one is being built, so they exist before any slip
    // refers to them.
    static const Esquema e = [] {
        Esquema x{{
            {"TipoOcorrencia", valor(setEnum<T, &T::TipoOcorrencia, kOcorrencias>)},
            {"OcorrenciaOriginal", textoDe<T, &T::OcorrenciaOriginal, kCodigo>()},
            {"MotivoRejeicaoComando", textoDe<T, &T::MotivoRejeicaoComando, kTexto>()},
            {"LocalPagamento", textoDe<T, &T::LocalPagamento, kTexto>()},
            {"Cedente", objeto<T, &T::Cedente>(esquemaCedente())},
            {"Sacado", objeto<T, &T::Sacado>(esquemaSacado())},
            {"SacadoAvalista", objeto<T, &T::SacadoAvalista>(esquemaSacado())},
            {"SeuNumero", textoDe<T, &T::SeuNumero, kCodigo>()},
            {"NossoNumero", textoDe<T, &T::NossoNumero, kCodigo>()},
            {"NumeroDocumento", textoDe<T, &T::NumeroDocumento, kCodigo>()},
            {"Carteira", textoDe<T, &T::Carteira, kCodigo>()},
            {"AceiteDocumento", valor(setEnum<T, &T::AceiteDocumento, kAceites>)},
            {"ImprimeComprovanteEntrega", valor(setEnum<T, &T::ImprimeComprovanteEntrega, kComprovantes>)},
            {"ImprimeFichaRegistro", valor(setEnum<T, &T::ImprimeFichaRegistro, kFichas>)},
            {"EspecieDocumento", valor(setEnum<T, &T::EspecieDocumento, kEspecies>)},
            {"DataProcessamento", valor(setData<T, &T::DataProcessamento>)},
            {"DataDocumento", valor(setData<T, &T::DataDocumento>)},
            {"DataVencimento", valor(setData<T, &T::DataVencimento>)},
            {"DataOcorrencia", valor(setData<T, &T::DataOcorrencia>)},
            {"DataCredito", valor(setData<T, &T::DataCredito>)},
            {"DataAbatimento", valor(setData<T, &T::DataAbatimento>)},
            {"DataDesconto", valor(setData<T, &T::DataDesconto>)},
            {"DataMoraJuros", valor(setData<T, &T::DataMoraJuros>)},
            {"DataProtesto", valor(setData<T, &T::DataProtesto>)},
            {"DataBaixa", valor(setData<T, &T::DataBaixa>)},
            {"ValorDocumento", valor(setDinheiro<T, &T::ValorDocumento>)},
            {"ValorDespesaCobranca", valor(setDinheiro<T, &T::ValorDespesaCobranca>)},
            {"ValorAbatimento", valor(setDinheiro<T, &T::ValorAbatimento>)},
            {"ValorDesconto", valor(setDinheiro<T, &T::ValorDesconto>)},
            {"ValorMoraJuros", valor(setDinheiro<T, &T::ValorMoraJuros>)},
            {"ValorIOF", valor(setDinheiro<T, &T::ValorIOF>)},
            {"ValorOutrasDespesas", valor(setDinheiro<T, &T::ValorOutrasDespesas>)},
            {"ValorOutrosCreditos", valor(setDinheiro<T, &T::ValorOutrosCreditos>)},
            {"EmissaoBoleto", valor(setEnum<T, &T::EmissaoBoleto, kEmissoes>)},
            {"DescontoAbatimento", valor(setDinheiro<T, &T::DescontoAbatimento>)},
            {"ValorCobrado", valor(setDinheiro<T, &T::ValorCobrado>)},
            {"Parcela", textoDe<T, &T::Parcela, kCodigo>()},
            {"TipoIdentificadorBoleto", valor(setInteiro<T, &T::TipoIdentificadorBoleto>)},
            {"CobrancaRegistrada", valor(setInteiro<T, &T::CobrancaRegistrada>)},
            {"DataJuliana", textoDe<T, &T::DataJuliana, kCodigo>()},
            {"GeraObsevacaoPadraoVariaveis", valor(setInteiro<T, &T::GeraObsevacaoPadraoVariaveis>)},
            {"TipoImpressaoBoleto", valor(setInteiro<T, &T::TipoImpressaoBoleto>)},
            {"EmissaoQrCode", objeto<T, &T::EmissaoQrCode>(esquemaEmissaoQrCode())},
            {"QRCodePix", objeto<T, &T::QRCodePix>(esquemaQrCodePix())},
        }};
        // A list of texts has no scalar setter. Its lines gather in the frame, and `textos` gives
        // the member that receives them when the list closes.
        Campo instrucoes{Campo::ListaTextos};
        instrucoes.textos = [](void *a) { return &static_cast<T *>(a)->Instrucoes; };
        x.campos.emplace("Instrucoes", instrucoes);
        return numerado(std::move(x));
    }();
    return e;
}

const Esquema &esquemaCobranca()
{
    using B = TslCobranca;
    static const Esquema e = [] {
        Esquema x{{
            {"NomeArquivo", textoDe<B, &B::NomeArquivo, kCaminho>()},
            {"NumeroArquivo", valor(setInteiro<B, &B::NumeroArquivo>)},
            {"DataArquivo", valor(setData<B, &B::DataArquivo>)},
            {"LayoutArquivo", valor(setEnum<B, &B::LayoutArquivo, kLayouts>)},
            {"TipoMovimento", valor(setEnum<B, &B::TipoMovimento, kMovimentos>)},
        }};
        // Carries no target, because slips go to the callback and not to a member. Batch
        // properties written after "Titulos" in the text are set only once the slips have been
        // handed on, so a callback cannot count on them.
        x.campos.emplace("Titulos", Campo{Campo::ListaTitulos});
        return numerado(std::move(x));
    }();
    return e;
}

// The reader's handler: one slip object at a time, each property set on the
// slip as it is read, the slip handed on when its object closes.
class Leitor final : public EventosJson {
public:
    // Both arguments are kept by reference and must outlive the reading.
    Leitor(TslCobranca &cobranca, const TituloLido &aoTitulo) : m_cobranca(cobranca), m_aoTitulo(aoTitulo)
    {
        // Enough that the stack does not grow: the schemas allow at most six open levels, down to
        // batch, list, slip, "Cedente", "ContaBancaria" and "Banco", and anything deeper is
        // refused.
        m_pilha.reserve(16);
    }

    // Only date properties accept null; for the others the setter or the kind of the property
    // refuses it.
    void nulo() override { escalar(Valor{Valor::Nulo}); }
    void logico(bool b) override
    {
        Valor v{Valor::Logico};
        v.logico = b;
        escalar(v);
    }
    void inteiro(std::int64_t n, std::string_view bruto) override
    {
        Valor v{Valor::Inteiro};
        v.inteiro = n;
        v.bruto = bruto;
        escalar(v);
    }
    void real(double d, std::string_view bruto) override
    {
        Valor v{Valor::Real};
        v.real = d;
        v.bruto = bruto;
        escalar(v);
    }
    void texto(std::string_view s) override
    {
        Valor v{Valor::Texto};
        v.bruto = s;
        escalar(v);
    }

    // Pushes a frame whose target is where the coming properties are written. What the object
    // means depends on the frame around it: the batch itself, a slip in the list, or the value of
    // the last key.
    void inicioObjeto() override
    {
        // An empty stack means the outermost value. The reader allows nothing after that value, so
        // this branch runs once per reading.
        if (m_pilha.empty()) {
            Quadro raiz;
            raiz.esquema = &esquemaCobranca();
            raiz.alvo = &m_cobranca;
            m_pilha.push_back(std::move(raiz));
            return;
        }
        Quadro &topo = m_pilha.back();
        Quadro novo;
        if (topo.tipo == Quadro::Titulos) {
            novo.indice = topo.contagem;
            // A new slip for each element, so a property missing from one slip cannot inherit a
            // value from the one before.
            novo.titulo = std::make_unique<TslTitulo>();
            novo.alvo = novo.titulo.get();
            novo.esquema = &esquemaTitulo();
        } else if (topo.tipo == Quadro::Textos) {
            erro(Caminho(m_pilha, {}, topo.contagem), QStringLiteral("esperado um texto"));
        } else {
            // The reader reports a key before its value, so chave() has already set `pendente`
            // whenever an object frame is on top.
            const Campo &c = *topo.pendente;
            switch (c.tipo) {
            case Campo::DeObjeto:
            case Campo::Banco:
                novo.esquema = c.sub;
                novo.alvo = c.subAlvo(topo.alvo);
                novo.nome = topo.chavePendente;
                break;
            // The setter raises on an Objeto, so the push below is not reached. The same holds for
            // the calls to erro in the other cases.
            case Campo::DeValor: c.escalar(topo.alvo, Valor{Valor::Objeto}, aqui()); break;
            case Campo::ListaTitulos: erro(aqui(), QStringLiteral("esperada uma lista de títulos"));
            case Campo::ListaTextos: erro(aqui(), QStringLiteral("esperada uma lista de textos"));
            }
        }
        // May move the frames, so `topo` must not be used after it.
        m_pilha.push_back(std::move(novo));
    }

    // Checks the name and prepares the frame for the value that follows. A misspelt property stops
    // the reading instead of being silently lost.
    void chave(std::string_view k) override
    {
        Quadro &topo = m_pilha.back();
        const auto it = topo.esquema->campos.find(k);
        if (it == topo.esquema->campos.end())
            desconhecida(k);
        // One bit per property: index 5 gives the value 32. The bits are cleared with the frame,
        // when the object closes.
        const std::uint64_t bit = std::uint64_t(1) << it->second.indice;
        // A property given twice would keep only its last value.
        if (topo.vistas & bit)
            erro(Caminho(m_pilha, k), QStringLiteral("propriedade repetida no mesmo objeto"));
        topo.vistas |= bit;
        topo.pendente = &it->second;
        // Takes the name from the schema and not from `k`, whose bytes may be reused by the reader
        // before the value comes.
        topo.chavePendente = it->first;
    }

    // Every path raises, so the caller learns the property and its limit instead of a general
    // complaint about malformed text. For a "Nome" of 20000 bytes in the first payer, the message
    // names Titulos[0].Sacado.Nome and the limit of 200.
    void longoDemais(std::string_view inicio, Longo tipo) override
    {
        if (m_pilha.empty())
            throw ErroJson(kSemObjeto);
        // Must come before `pendente` is consulted: while a key is being read, that field is still
        // empty or belongs to the previous property.
        if (tipo == Longo::Chave)
            desconhecida(inicio);
        const Quadro &topo = m_pilha.back();
        // In an object the place is the pending property; in a list it is the position of the
        // element not yet counted.
        const Caminho onde = topo.tipo == Quadro::Objeto ? aqui() : Caminho(m_pilha, {}, topo.contagem);
        const QString mostrado = rtl::visibleText(QByteArrayView(inicio.data(), qsizetype(inicio.size())));
        if (tipo == Longo::Numero)
            erro(onde, QStringLiteral("'%1' tem algarismos demais").arg(mostrado));
        if (topo.tipo == Quadro::Titulos)
            erro(onde, QStringLiteral("esperado um objeto"));
        // A line of instructions has the fixed limit. Elsewhere the property supplies it, and 0
        // means it is not a text with a declared limit.
        const int largura = topo.tipo == Quadro::Textos ? kTexto : topo.pendente->largura;
        if (largura > 0)
            erro(onde, QStringLiteral("%1 ('%2')").arg(maisQue(largura), mostrado));
        erro(onde, QStringLiteral("'%1' não é um valor aceito").arg(mostrado));
    }

    void fimObjeto() override
    {
        // Ownership is taken out before the frame is popped, which would otherwise destroy the
        // slip. For nested objects and the batch the pointer is null and closing them only removes
        // the frame.
        std::unique_ptr<TslTitulo> titulo = std::move(m_pilha.back().titulo);
        m_pilha.pop_back();
        if (titulo) {
            Quadro &lista = m_pilha.back();
            // After the pop the list is on top. The callback gets the slip and its position,
            // starting at 0, and the count then moves on. An exception from the callback ends the
            // reading.
            m_aoTitulo(std::move(titulo), lista.contagem++);
        }
    }

    // Only a property described as a list may open one. The frame keeps the owner of the list as
    // its target, since fimLista() writes through it.
    void inicioLista() override
    {
        if (m_pilha.empty())
            throw ErroJson(kSemObjeto);
        Quadro &topo = m_pilha.back();
        // Neither kind of list may contain another list, so an element starting with a bracket is
        // refused by its position.
        if (topo.tipo != Quadro::Objeto)
            erro(Caminho(m_pilha, {}, topo.contagem),
                 topo.tipo == Quadro::Titulos ? QStringLiteral("esperado um objeto") : QStringLiteral("esperado um texto"));
        const Campo &c = *topo.pendente;
        Quadro novo;
        novo.nome = topo.chavePendente;
        novo.alvo = topo.alvo;
        switch (c.tipo) {
        case Campo::ListaTitulos: novo.tipo = Quadro::Titulos; break;
        case Campo::ListaTextos:
            novo.tipo = Quadro::Textos;
            novo.lista = &c;
            break;
        case Campo::DeObjeto:
        case Campo::Banco: erro(aqui(), QStringLiteral("esperado um objeto"));
        // As with objects, the setter raises on a Lista and the push is not reached.
        case Campo::DeValor: c.escalar(topo.alvo, Valor{Valor::Lista}, aqui()); break;
        }
        m_pilha.push_back(std::move(novo));
    }

    // Stores the gathered lines in one assignment, so an empty list replaces what the member had.
    // QStringList shares its data, so consecutive slips with the same lines refer to one copy. The
    // pop comes last because `lista` refers to the frame being removed.
    void fimLista() override
    {
        Quadro &lista = m_pilha.back();
        if (lista.tipo == Quadro::Textos) {
            // The same instructions on every slip are kept once.
            if (lista.linhas != m_textosAnteriores)
                m_textosAnteriores = std::move(lista.linhas);
            *lista.lista->textos(lista.alvo) = m_textosAnteriores;
        }
        m_pilha.pop_back();
    }

private:
    // Valid only with an object frame on top whose key has been read; in a list, the place is
    // given by the element's number.
    Caminho aqui() const { return Caminho(m_pilha, m_pilha.back().chavePendente); }

    // A key the object does not have, shown by its start.
    [[noreturn]] void desconhecida(std::string_view k) const
    {
        // The unknown key is attached by hand, not through Caminho, so that it can be made
        // printable first: it comes from the text, unlike the names on the stack, which come from
        // the schemas. A wrong key "Valr" in the first slip gives "Titulos[0].Valr: propriedade
        // desconhecida".
        const QString onde = Caminho(m_pilha);
        const QString chave = rtl::visibleText(QByteArrayView(k.data(), qsizetype(k.size())));
        throw ErroJson((onde.isEmpty() ? chave : onde + u'.' + chave) + QStringLiteral(": propriedade desconhecida"));
    }

    // Common end of the value events. A list of texts keeps the value itself; an object passes it
    // to the setter of the pending property; anywhere else a scalar is refused.
    void escalar(const Valor &v)
    {
        if (m_pilha.empty())
            throw ErroJson(kSemObjeto);
        Quadro &topo = m_pilha.back();
        switch (topo.tipo) {
        case Quadro::Titulos: erro(Caminho(m_pilha, {}, topo.contagem), QStringLiteral("esperado um objeto"));
        case Quadro::Textos: {
            const Caminho aqui(m_pilha, {}, topo.contagem);
            // Tested before the append: with 50 lines stored the count is 50, so the 51st raises.
            if (topo.contagem >= kInstrucoes)
                erro(aqui, QStringLiteral("no máximo %1 linhas").arg(kInstrucoes));
            // The qualification is needed because the member function texto() hides the free one
            // inside this class.
            const QString linha = cli::texto(v, aqui);
            if (linha.size() > kTexto)
                erro(aqui, QStringLiteral("%1 (tem %2: '%3')").arg(maisQue(kTexto)).arg(linha.size()).arg(rtl::visibleText(linha)));
            topo.linhas.append(linha);
            ++topo.contagem;
            return;
        }
        case Quadro::Objeto: break;
        }
        // Banco goes with the scalars here and with the objects in inicioObjeto(), which is how
        // both of its forms are accepted.
        const Campo &c = *topo.pendente;
        switch (c.tipo) {
        case Campo::DeValor:
        case Campo::Banco: c.escalar(topo.alvo, v, aqui()); break;
        case Campo::DeObjeto: erro(aqui(), QStringLiteral("esperado um objeto"));
        case Campo::ListaTitulos: erro(aqui(), QStringLiteral("esperada uma lista de títulos"));
        case Campo::ListaTextos: erro(aqui(), QStringLiteral("esperada uma lista de textos"));
        }
    }

    TslCobranca &m_cobranca;
    const TituloLido &m_aoTitulo;
    std::vector<Quadro> m_pilha;
    // Lives as long as the reading, not just one slip, so that the next list can be compared with
    // the previous one.
    QStringList m_textosAnteriores;

};

// The line of the byte at `posicao` and the text of that line up to it, at
// most 20 characters, ending with the byte where the text stops being JSON;
// the text read from `fonte` from its start.
QString localMalformado(const FonteJson &fonte, qsizetype posicao)
{
    // The reader returns only an offset, so the text is walked again from its start to count
    // lines. This costs a second pass, but only for text that failed.
    int linha = 1;
    std::string antes;  // the bytes of the line before the fault, at most 19
    std::optional<char> faltoso;
    // Pieces of 65536 bytes; the state above carries over from one piece to the next, so a line
    // may cross the boundary.
    std::vector<char> pedaco(size_t(1) << 16);
    qsizetype lidos = 0;
    while (!faltoso) {
        const qsizetype n = fonte(pedaco.data(), qsizetype(pedaco.size()));
        if (n <= 0)
            break;
        // How much of this piece lies before the fault. For offset 70000, the first full piece
        // counts whole and the second gives 4464, the index of the faulty byte in it.
        const qsizetype ate = std::min(n, posicao - lidos);
        for (qsizetype i = 0; i < ate; ++i) {
            if (pedaco[size_t(i)] == '\n') {
                ++linha;
                antes.clear();
            } else {
                // Keeps the last 19 bytes by dropping the oldest, so that with the faulty byte the
                // excerpt has at most 20.
                if (antes.size() == 19)
                    antes.erase(0, 1);
                antes += pedaco[size_t(i)];
            }
        }
        // When the offset falls exactly at the end of a piece, the fault is byte 0 of the next
        // one. When it equals the size of the text, no piece has that byte and the loop ends with
        // `faltoso` empty.
        if (ate < n)
            faltoso = pedaco[size_t(ate)];
        lidos += n;
    }
    // No byte at the offset means the text ended too early, so there is nothing to quote and only
    // the line is given.
    if (!faltoso)
        return QStringLiteral("linha %1: JSON malformado: o texto termina antes de fechar o lote").arg(linha);
    // The view refers to a temporary string, which lives until the end of this statement; the
    // result is already a QString of its own.
    const QString trecho = rtl::visibleText(QByteArrayView(antes + *faltoso).trimmed());
    return QStringLiteral("linha %1: JSON malformado perto de \"%2\"").arg(linha).arg(trecho);
}

// The text in memory as a source.
FonteJson deMemoria(QByteArrayView json)
{
    // The position lives in the closure, so each call continues where the last one stopped, and a
    // new source starts from the beginning. Only the view is captured, so the bytes must outlive
    // the source.
    return [json, lidos = qsizetype(0)](char *destino, qsizetype tamanho) mutable {
        const qsizetype n = std::min(tamanho, json.size() - lidos);
        // At the end nothing is copied and 0 is returned, which the callers take as the end of the
        // text.
        if (n > 0)
            std::memcpy(destino, json.data() + lidos, size_t(n));
        lidos += n;
        return n;
    };
}

} // namespace

// A result of -1 means the text was well formed. Refused values do not come back this way: their
// ErroJson passes straight through the reader. Slips read before either kind of failure have
// already been given to the callback.
void lerLoteJson(QByteArrayView json, TslCobranca &cobranca, const TituloLido &aoTitulo)
{
    Leitor leitor(cobranca, aoTitulo);
    if (const qsizetype falha = lerJson(json, leitor, kLimiteToken); falha >= 0)
        throw ErroJson(localMalformado(deMemoria(json), falha));
}

// `abrir` is called a second time if the text is malformed, and must then return a source that
// starts again at the first byte, since the offset counts from there.
void lerLoteJson(const std::function<FonteJson()> &abrir, TslCobranca &cobranca, const TituloLido &aoTitulo)
{
    Leitor leitor(cobranca, aoTitulo);
    if (const qsizetype falha = lerJson(abrir(), leitor, kLimiteToken); falha >= 0)
        throw ErroJson(localMalformado(abrir(), falha));
}

// Appends to the slips already in the batch without clearing them. If the reading raises, the
// slips completed until then stay in the list.
void lerLoteJson(const QByteArray &json, TslCobranca &cobranca)
{
    // The slip itself goes into the list: a copy would drop the fields that
    // Assign leaves out (DataJuliana, TipoImpressaoBoleto).
    lerLoteJson(QByteArrayView(json), cobranca, [&cobranca](std::unique_ptr<TslTitulo> t, int) {
        cobranca.Titulos.Insert(cobranca.Titulos.Count(), std::move(t));
    });
}

} // namespace kolva::banking::cli
