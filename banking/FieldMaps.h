#pragma once
#include <QString>

#include <utility>
#include <vector>

namespace kolva::banking {

// JSON value type of a slip-API field.
enum class TJSONTipoCampo : int { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One map item: which dataset column feeds which API field, with which type.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon)
        : NomeColunaDataSet(ANomeColunaDataSet), NomeColunaAPI(ANomeColunaAPI),
          TipoDoCampoJSON(ATipoDoCampoJSon) {}

    QString NomeColunaDataSet;  // empty when no column supplies the value
    QString NomeColunaAPI;
    TJSONTipoCampo TipoDoCampoJSON;
};

// An ordered list of (key, item) entries; keys need not be unique and a
// lookup by key ignores letter case and finds the first match.
class ListaMapeamento {
public:
    void adicionar(const QString &chave, TDeDadosParaJSON item);

    int count() const { return int(m_entradas.size()); }
    const QString &chave(int indice) const { return m_entradas.at(size_t(indice)).first; }
    const TDeDadosParaJSON &item(int indice) const { return m_entradas.at(size_t(indice)).second; }
    // Index of the first entry whose key matches ignoring case, or -1.
    int IndexOf(const QString &chave) const;
    // The item of that entry, or null.
    const TDeDadosParaJSON *localizar(const QString &chave) const;

private:
    std::vector<std::pair<QString, TDeDadosParaJSON>> m_entradas;
};

// The five fixed maps from a receivable's dataset to the slip API's JSON.
// Built on first use, read-only afterwards.
const ListaMapeamento &MapeamentoTitulo();
const ListaMapeamento &MapeamentoTipoImpressao();
const ListaMapeamento &MapeamentoCedente();
const ListaMapeamento &MapeamentoConta();
const ListaMapeamento &MapeamentoConvenio();

} // namespace kolva::banking
