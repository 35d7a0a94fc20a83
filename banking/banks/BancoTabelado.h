#pragma once
// Common ground of the 34 bank classes: the bank table (name, what the bank
// does with remittance and return files, and the portfolio, kind and bank-use
// columns of its printed slip) and the shape of FormatarBoleto.
#include "banking/BankRegistry.h"
#include "banking/Titulo.h"

#include <QString>
#include <vector>

namespace kolva::banking::banks {

// What a bank does with remittance and return files: refuses them with its
// message, has none (answers False), or writes CNAB files (its class overrides
// GerarRemessa and LerRetorno; until then it is registered without them).
enum class Arquivos { Recusa, Nenhum, Cnab };
enum class TextoCarteira { Padrao, Zeros, EsquerdaBrancos, CV };
enum class TextoEspecie { Padrao, DM, Vazia, Tipo104, Tipo347, Tipo745 };
enum class TextoUso { Padrao, Aparado, Inalterado, U7, Zeros10 };

struct LinhaBanco {
    QString codigo;
    QString nome;
    Arquivos arquivos;
    QString codigoNaRecusa;          // code named in the refusal messages
    bool retornoDizRemessa = false;  // the return refusal uses the remittance wording
    TextoCarteira carteira = TextoCarteira::Padrao;
    int larguraCarteira = 0;
    TextoEspecie especie = TextoEspecie::Padrao;
    TextoUso uso = TextoUso::Padrao;
};

// The bank table, in ascending code order.
const std::vector<LinhaBanco> &tabelaBancos();
// The row of a three-digit code; throws when the code has none.
const LinhaBanco &linhaBanco(const QString &codigo);

// The five texts of the printed slip that a bank may replace.
struct TextosBoleto {
    QString agenciaCodigoCedente, nossoNumero, carteira, especieDocumento, usoBanco;
};

// Kind texts by document kind; empty when the bank has no text for the kind.
QString especieBanco104(TEspecieDocumento especie);
QString especieBanco347(TEspecieDocumento especie);
QString especieBanco745(TEspecieDocumento especie);

class BancoTabelado : public TslClasseBanco {
public:
    explicit BancoTabelado(const QString &codigo);

    QString GetNomeBanco() const override;
    void FormatarBoleto(const TslTitulo &ATitulo, QString &AAgenciaCodigoCedente, QString &ANossoNumero,
                        QString &ACarteira, QString &AEspecieDocumento, QString &AUsoBanco) const final;
    bool GerarRemessa(DadosCobranca &ACobranca, QStringList &Remessa) const override;
    bool LerRetorno(DadosCobranca &ACobranca, const QStringList &Retorno) const override;

    const LinhaBanco &linha() const { return m_linha; }

protected:
    // The texts this bank sets beyond its table columns (at least the agency and slip-number texts).
    virtual void textosProprios(const TslTitulo &t, TextosBoleto &x) const = 0;
    // Applies the portfolio, kind and bank-use columns of the table row.
    void aplicarTabela(const TslTitulo &t, TextosBoleto &x) const;

private:
    const LinhaBanco &m_linha;
};

} // namespace kolva::banking::banks
