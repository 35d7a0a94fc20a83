#pragma once
// A remittance written while its batch is being read: each slip goes into the
// file as soon as it is read, so the batch is read once and no slip is kept.
#include "banking/batch/Cobranca.h"
#include "banking/cnab/Cnab.h"

#include <memory>
#include <optional>

namespace kolva::banking::cli {

// Fed every slip of the batch in order, while `lote` is being filled by the
// same reading. It gives up quietly (nothing more is written and concluir()
// answers false) on anything that the remittance written after the whole
// reading could answer differently or refuse: a bank class without a layout
// taken one slip at a time, a slip or header the layout refuses, a failing
// line, or header properties of the batch (date, number, layout, movement)
// that change after the first slip. The caller then writes the file the
// ordinary way, which gives that answer or refusal at its own point.
class RemessaNaLeitura {
public:
    // `layout`: the layout chosen on the command line, over the batch's own.
    RemessaNaLeitura(TslCobranca &lote, std::optional<TLayoutArquivo> layout, const LinhaRemessa &linha);

    void titulo(const TslTitulo &t);
    // The trailers; true when the file is whole and right for the batch as read.
    bool concluir();

private:
    struct Cabecalho {
        int numero;
        DataHora data;
        TLayoutArquivo layout;
        TTipoMovimento movimento;
        bool operator==(const Cabecalho &) const = default;
    };
    // The header properties as the remittance would use them now.
    Cabecalho cabecalhoAtual() const;
    void iniciar(const TslTitulo &primeiro);

    TslCobranca &m_lote;
    std::optional<TLayoutArquivo> m_layoutEscolhido;
    const LinhaRemessa &m_linha;
    std::unique_ptr<cnab::RemessaPorTitulo> m_layout;
    Cabecalho m_cabecalho{};
    int m_quantidade = 0;
    bool m_desistiu = false;
};

} // namespace kolva::banking::cli
