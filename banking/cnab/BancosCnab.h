#pragma once
// Gives the classes of banks 341, 653 and 104 their remittance and return
// operations. The bank classes of the module carry the slip operations; this
// wraps each of the three in a class that forwards those and adds
// GerarRemessa and LerRetorno from the CNAB layouts, registered under the
// same class name.
#include "banking/BankRegistry.h"
#include "banking/cnab/Cnab.h"

namespace kolva::banking::cnab {

// The bank classes whose files go one line or one slip at a time. Each line
// of the remittance goes to `Remessa` as soon as it is built; each slip of the
// return goes to `aoTitulo` as it is read and ACobranca.Titulos stays empty.
// GerarRemessa and LerRetorno of the same class are these with the lines
// going into a list and the slips into Titulos.
class ArquivosEmFluxo {
public:
    virtual ~ArquivosEmFluxo() = default;
    virtual bool GerarRemessaEmFluxo(DadosCobranca &ACobranca, const LinhaRemessa &Remessa) const = 0;
    virtual bool LerRetornoEmFluxo(DadosCobranca &ACobranca, const LinhasRetorno &Retorno,
                                   const AoTituloLido &aoTitulo) const = 0;
    // The layout of ACobranca's remittance taken one slip at a time (null
    // when the class writes no file in the batch's LayoutArquivo, where
    // GerarRemessa answers false); GerarRemessaEmFluxo is this layout run over
    // ACobranca.Titulos.
    virtual std::unique_ptr<RemessaPorTitulo> LayoutRemessa(const DadosCobranca &ACobranca) const = 0;
};

// Registers into `destino` every class of `origem`, in its order, with the
// classes of banks 341, 653 and 104 extended by their CNAB operations.
void registrarComCnab(const RegistroBancos &origem, RegistroBancos &destino);

// The module's bank registry with the CNAB operations of banks 341, 653 and
// 104; built once, on first use, and only read afterwards.
const RegistroBancos &registroDoModuloComCnab();

// The registry a batch uses: the module's with CNAB, or the registry a test
// put in place (RegistroBancosEmUso) as it stands.
const RegistroBancos &registroDaCobranca();

} // namespace kolva::banking::cnab
