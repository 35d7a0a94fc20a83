#pragma once
#include "banking/pix/TransporteHttp.h"

namespace kolva::banking {

// The HTTP exchange over libcurl: HTTPS only, peer and host name always
// verified, client certificate and key from file or memory (PEM or DER) or
// a PKCS#12 file or content with its password, proxy with credentials,
// total and connection time-outs; no automatic redirect, no automatic
// decompression, no "Expect: 100-continue".
class TransporteCurl : public TransporteHttp {
public:
    RespostaHttp enviar(const RequisicaoHttp &requisicao) override;
};

} // namespace kolva::banking
