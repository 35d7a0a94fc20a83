#pragma once
#include "banking/SlipErrors.h"

namespace kolva::banking {

// Failures of the PIX client: one Portuguese message each, like every other
// failure of the slip core.
class ECbxPixException : public ErroCobranca {
public:
    using ErroCobranca::ErroCobranca;
    virtual const char *NomeClasse() const { return "ECbxPixException"; }
};

// An HTTP exchange that failed (token, certificate service, missing address).
class ECbxPixHttpException : public ECbxPixException {
public:
    using ECbxPixException::ECbxPixException;
    const char *NomeClasse() const override { return "ECbxPixHttpException"; }
};

// A provider that lacks data it needs (CSR fields, an invalid key).
class ECbxPSPException : public ECbxPixException {
public:
    using ECbxPixException::ECbxPixException;
    const char *NomeClasse() const override { return "ECbxPSPException"; }
};

} // namespace kolva::banking
