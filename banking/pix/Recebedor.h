#pragma once
// The receiver of the payments, the automation data and the HTTP proxy of a
// PIX client.
#include <QString>

namespace kolva::banking {

class TCbxPixRecebedor {
public:
    const QString &Nome() const { return m_nome; }
    const QString &Cidade() const { return m_cidade; }
    const QString &UF() const { return m_uf; }
    const QString &CEP() const { return m_cep; }
    int CodCategoriaComerciante() const { return m_mcc; }

    // Cleaned for the payload: accents and control characters removed, cut
    // to 25 (name) and 15 (city) characters.
    void setNome(const QString &valor);
    void setCidade(const QString &valor);
    // Trimmed; a non-empty value that is no Brazilian state raises.
    void setUF(const QString &valor);
    // Digits only.
    void setCEP(const QString &valor);
    // 0 or 100..9999; raises "MCC fora da Faixa, 0100-9999" otherwise.
    void setCodCategoriaComerciante(int valor);

    // Neither touches UF.
    void Clear();
    void Assign(const TCbxPixRecebedor &origem);

private:
    QString m_nome, m_cidade, m_uf, m_cep;
    int m_mcc = 0;
};

struct TCbxPixDadosAutomacao {
    QString NomeSoftwareHouse;
    QString CNPJSoftwareHouse;
    QString NomeAplicacao;
    QString VersaoAplicacao;
    void Clear() { *this = TCbxPixDadosAutomacao(); }
};

struct TCbxHttpProxy {
    QString Host;
    QString Port;
    QString User;
    QString Pass;
    void Clear() { *this = TCbxHttpProxy(); }
};

// True for the 27 state abbreviations (upper case).
bool UFValida(const QString &uf);

} // namespace kolva::banking
