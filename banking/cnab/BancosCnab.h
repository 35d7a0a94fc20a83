#pragma once
// Gives the classes of banks 341, 653 and 104 their remittance and return
// operations. The bank classes of the module carry the slip operations; this
// wraps each of the three in a class that forwards those and adds
// GerarRemessa and LerRetorno from the CNAB layouts, registered under the
// same class name.
#include "banking/BankRegistry.h"
#include "banking/cnab/Cnab.h"

namespace kolva::banking::cnab {

// The bank classes whose return is read one slip at a time: each slip goes to
// `aoTitulo` as it is read and ACobranca.Titulos stays empty. LerRetorno of
// the same class is this with the slips going into Titulos.
class LeituraRetornoEmFluxo {
public:
    virtual ~LeituraRetornoEmFluxo() = default;
    virtual bool LerRetornoEmFluxo(TslCobranca &ACobranca, const LinhasRetorno &Retorno,
                                   const AoTituloLido &aoTitulo) const = 0;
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
