#pragma once
// Reading a box number out of a barcode. The layout is chosen by the length
// of the code; its item NUMERO_CAIXA gives the 1-based position and the
// number of characters of the box number; when the company prints its plant
// code after the box number (IMPRIME_EMPRESA 1), the item CODIGO_FABRICA's
// length belongs to the box number too.
#include <QString>

namespace kolva::labeltransfer {

// Position and length of one item of a barcode layout (0, 0 when the layout
// has no such item).
struct ItemCodigoBarras {
    int posicao = 0;
    int qtdDigitos = 0;
};

struct NumeroCaixa {
    enum class Situacao {
        Lido,     // numero holds the box number
        Curto,    // the code is too short for its layout: ignored without a message
        Invalido, // the layout cannot give a box number
    };
    Situacao situacao = Situacao::Invalido;
    QString numero;
};

NumeroCaixa numeroCaixaDe(const QString &leitura, ItemCodigoBarras numeroCaixa, ItemCodigoBarras codigoFabrica,
                          bool imprimeEmpresa);

// A pallet code: "P" or "p" followed by the pallet's number (up to 14
// characters are read). True with the number when they are digits.
bool ehCodigoPallet(const QString &leitura);
bool numeroPalletDe(const QString &leitura, qint64 *numero);

} // namespace kolva::labeltransfer
