#pragma once
#include "banking/Barcode.h"
#include "banking/DataHora.h"
#include "banking/Enumeracoes.h"
#include "banking/TextoCurto.h"
#include "banking/PixDados.h"
#include "platform/rtl/Currency.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kolva::banking {

using kolva::rtl::Currency;

// The slip model. Owned parts are members: Assign copies into them in place,
// and plain copying is disabled so that only the fields Assign lists travel.
// Each class lists those fields once, in `campos`: it hands a function every
// field Assign copies, in turn, as the same field of each object it is given
// (campos(f, alvo, origem) calls f(alvo.Rua, origem.Rua), then the next...).
// A part with an Assign of its own (TslBanco) is handed whole.

class TslEndereco {
public:
    TslEndereco() = default;
    TslEndereco(const TslEndereco &) = delete;
    TslEndereco &operator=(const TslEndereco &) = delete;
    void Assign(const TslEndereco &origem);
    template <class F, class... E>
    static void campos(F &&f, E &...e)
    {
        f(e.Rua...);
        f(e.Numero...);
        f(e.Complemento...);
        f(e.Bairro...);
        f(e.Cidade...);
        f(e.Estado...);
        f(e.CEP...);
        f(e.EMail...);
    }

    QString Rua;
    QString Numero;
    QString Complemento;
    QString Bairro;
    QString Cidade;
    TEstado Estado;
    TCEP CEP;
    QString EMail;
};

// The bank of an account, by its three-digit code.
class TslBanco {
public:
    TslBanco() = default;
    TslBanco(const TslBanco &) = delete;
    TslBanco &operator=(const TslBanco &) = delete;
    void Assign(const TslBanco &origem);

    const QString &Codigo() const { return m_codigo; }
    // Stored as three digits, right-aligned and zero-filled ("1" -> "001",
    // "12345" -> "345"); "000" and empty store an empty code.
    void setCodigo(const QString &codigo);
    // Modulo 11 (base 9) of the code; empty for an empty code.
    QString Digito() const;
    // The bank class's name for this code.
    QString Nome() const;

private:
    QString m_codigo;
};

class TslContaBancaria {
public:
    TslContaBancaria() = default;
    TslContaBancaria(const TslContaBancaria &) = delete;
    TslContaBancaria &operator=(const TslContaBancaria &) = delete;
    void Assign(const TslContaBancaria &origem);
    // Not the correspondent bank's fields, CIP, ImprimirDigitoBoleto,
    // NossoNumeroRegraPadrao nor BoletoResponsabilidade.
    template <class F, class... E>
    static void campos(F &&f, E &...e)
    {
        f(e.Banco...);
        f(e.CodigoAgencia...);
        f(e.DigitoAgencia...);
        f(e.PostoAgencia...);
        f(e.NumeroConta...);
        f(e.DigitoConta...);
        f(e.NomeCliente...);
        f(e.TipoConta...);
        f(e.UsoBanco...);
        f(e.TipoContrato...);
        f(e.NumeroContrato...);
        f(e.DigitoContrato...);
    }

    TslBanco Banco;
    QString CodigoAgencia;
    QString DigitoAgencia;
    QString PostoAgencia;
    QString NumeroConta;
    QString DigitoConta;
    QString BancoCorrespondente;
    QString CodigoAgenciaCorrespondente;
    QString DigitoAgenciaCorrespondente;
    QString NumeroContaCorrespondente;
    QString DigitoContaCorrespondente;
    QString CIP;
    QString NomeCliente;
    QString TipoConta;
    QString UsoBanco;
    QString TipoContrato;
    QString NumeroContrato;
    QString DigitoContrato;
    int ImprimirDigitoBoleto = 0;     // 1: print NossoNumero + "-" + digit
    int NossoNumeroRegraPadrao = 0;
    QString BoletoResponsabilidade;   // compared with "S"
};

// A person or company: payer, guarantor, or (through TslCedente) issuer.
class TslPessoa {
public:
    TslPessoa() = default;
    TslPessoa(const TslPessoa &) = delete;
    TslPessoa &operator=(const TslPessoa &) = delete;
    void Assign(const TslPessoa &origem);
    template <class F, class... E>
    static void campos(F &&f, E &...e)
    {
        f(e.TipoInscricao...);
        f(e.NumeroCPFCGC...);
        f(e.Nome...);
        f(e.EnderecoCedente...);
        f(e.RazaoSocial...);
        TslEndereco::campos(f, e.Endereco...);
        TslContaBancaria::campos(f, e.ContaBancaria...);
    }

    TTipoInscricao TipoInscricao = TTipoInscricao::tiPessoaFisica;
    QString NumeroCPFCGC;
    QString Nome;
    QString EnderecoCedente;   // the address as one line
    QString RazaoSocial;
    TslEndereco Endereco;
    TslContaBancaria ContaBancaria;
};

class TslCedente : public TslPessoa {
public:
    TslCedente() = default;
    // Everything of TslPessoa::Assign plus the issuer's codes; not
    // IdentificacaoEmpresa nor CodigoEmpresaBanco.
    void Assign(const TslCedente &origem);
    template <class F, class... E>
    static void campos(F &&f, E &...e)
    {
        TslPessoa::campos(f, e...);
        f(e.CodigoConvenio...);
        f(e.CodigoCedente...);
        f(e.DigitoCodigoCedente...);
        f(e.LinhaDigitavelRecibPagador...);
        f(e.Cedente7posicoes...);
    }

    QString CodigoConvenio;
    QString IdentificacaoEmpresa;
    QString CodigoEmpresaBanco;
    QString CodigoCedente;
    QString DigitoCodigoCedente;
    QString LinhaDigitavelRecibPagador;   // "1": typed line on the payer's receipt
    bool Cedente7posicoes = false;
};

// A bank slip. The owner (a QObject) frees it with itself when given.
class TslTitulo : public QObject {
public:
    explicit TslTitulo(QObject *AOwner = nullptr);
    ~TslTitulo() override;
    TslTitulo(const TslTitulo &) = delete;
    TslTitulo &operator=(const TslTitulo &) = delete;

    // From the slips' own memory blocks (MemoriaTitulos.h).
    static void *operator new(std::size_t tamanho);
    static void operator delete(void *p) noexcept;

    // Copies the slip's fields, issuer, payer and guarantor; not DataJuliana,
    // ChaveASBACE, the PIX members nor TipoImpressaoBoleto.
    void Assign(const TslTitulo &ATitulo);
    template <class F, class... E>
    static void campos(F &&f, E &...e)
    {
        f(e.OcorrenciaOriginal...);
        f(e.TipoOcorrencia...);
        f(e.MotivoRejeicaoComando...);
        TslCedente::campos(f, e.Cedente...);
        TslPessoa::campos(f, e.Sacado...);
        TslPessoa::campos(f, e.SacadoAvalista...);
        f(e.LocalPagamento...);
        f(e.SeuNumero...);
        f(e.NossoNumero...);
        f(e.NumeroDocumento...);
        f(e.Carteira...);
        f(e.AceiteDocumento...);
        f(e.ImprimeComprovanteEntrega...);
        f(e.ImprimeFichaRegistro...);
        f(e.EspecieDocumento...);
        f(e.DataProcessamento...);
        f(e.DataDocumento...);
        f(e.DataVencimento...);
        f(e.DataOcorrencia...);
        f(e.DataCredito...);
        f(e.DataAbatimento...);
        f(e.DataDesconto...);
        f(e.DataMoraJuros...);
        f(e.DataProtesto...);
        f(e.DataBaixa...);
        f(e.ValorDocumento...);
        f(e.ValorDespesaCobranca...);
        f(e.ValorAbatimento...);
        f(e.ValorDesconto...);
        f(e.ValorMoraJuros...);
        f(e.ValorIOF...);
        f(e.ValorOutrasDespesas...);
        f(e.ValorOutrosCreditos...);
        f(e.DescontoAbatimento...);
        f(e.ValorCobrado...);
        f(e.Instrucoes...);
        f(e.EmissaoBoleto...);
        f(e.Parcela...);
        f(e.TipoIdentificadorBoleto...);
        f(e.CobrancaRegistrada...);
        f(e.GeraObsevacaoPadraoVariaveis...);
    }

    // Check digit of NossoNumero, from the issuer bank's class.
    QString CalcularDigitoNossoNumero() const;
    QString DigitoNossoNumero() const { return CalcularDigitoNossoNumero(); }

    // A new barcode of this slip. Sets ChaveASBACE (the free field for bank
    // 021, empty for every other bank). Raises when the bank has no class or
    // no barcode, and when the code would not be exactly 44 digits.
    TslCobCodBar CodigoBarra();

    TTipoOcorrencia TipoOcorrencia = TTipoOcorrencia::toRemessaRegistrar;
    QString OcorrenciaOriginal;
    QString MotivoRejeicaoComando;
    QString LocalPagamento;
    TslCedente Cedente;
    TslPessoa Sacado;
    TslPessoa SacadoAvalista;
    QString SeuNumero;
    QString NossoNumero;
    QString NumeroDocumento;
    QString Carteira;
    TAceiteDocumento AceiteDocumento = TAceiteDocumento::adNao;
    TImprimeComprovanteEntrega ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aNao;
    TImprimeFichaRegistro ImprimeFichaRegistro = TImprimeFichaRegistro::tNao;
    TEspecieDocumento EspecieDocumento = TEspecieDocumento::edRecibo;
    DataHora DataProcessamento;
    DataHora DataDocumento;
    DataHora DataVencimento;
    DataHora DataOcorrencia;
    DataHora DataCredito;
    DataHora DataAbatimento;
    DataHora DataDesconto;
    DataHora DataMoraJuros;
    DataHora DataProtesto;
    DataHora DataBaixa;
    Currency ValorDocumento;
    Currency ValorDespesaCobranca;
    Currency ValorAbatimento;
    Currency ValorDesconto;
    Currency ValorMoraJuros;
    Currency ValorIOF;
    Currency ValorOutrasDespesas;
    Currency ValorOutrosCreditos;
    QStringList Instrucoes;   // a value: setting it copies the lines
    TEmissaoBoleto EmissaoBoleto = TEmissaoBoleto::ebClienteEmite;
    Currency DescontoAbatimento;
    Currency ValorCobrado;
    QString Parcela;
    int TipoIdentificadorBoleto = 4;
    int CobrancaRegistrada = 1;       // 0: unregistered collection
    QString DataJuliana;
    QString ChaveASBACE;
    int GeraObsevacaoPadraoVariaveis = 0;
    TEmissaoQrCode EmissaoQrCode;
    TQrCodePIX QRCodePix;
    int TipoImpressaoBoleto = 0;
};

// Slip-homologation state of an account. The one global record is empty
// from the module's start to its end; nothing in the module reads or writes
// it otherwise.
struct THomologacaoBoleto {
    double Id_homologacao_boleto = 0;
    QVariant Homologado;
    QString Chave_boleto;
    QString Data_chave_boleto;
    QString Usuario_chave_boleto;
    QString Versao_chave_boleto;
    QString Descricao_conta;
    double Sequencial_titulo_receber = 0;
    double Id_especie_cobranca = 0;
    double sequencial_conta_corrente = 0;
};

extern THomologacaoBoleto HomologacaoBoleto;

} // namespace kolva::banking
