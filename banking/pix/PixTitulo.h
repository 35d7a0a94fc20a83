#pragma once
// The PIX operations of a slip: charges with and without due date, the
// location of a charge and their consultations at bank 341. Each operation
// builds its client and provider for its one request and frees them.
// When the slip's EmissaoQrCode.Gerar is not 1 they send nothing.
#include "banking/Titulo.h"
#include "banking/pix/ConfiguracaoPix.h"

#include <memory>

namespace kolva::banking {

// Immediate charge: an active charge of EmissaoQrCode.TXID with a stored
// Location is reused (one GET); otherwise a new charge is created.
// Exceptions reach the caller: among them a success whose answer cannot be
// read, lacks the location or carries a payload with a wrong CRC. A charge
// the bank refused leaves the QR code empty and returns the refusal in
// words (empty when the charge was made).
QString GerarCobrancaImediataPix(TslTitulo &titulo, const ConfiguracaoEstacaoPix &estacao);
// Charge with due date: the previous charge (TXID) is removed first, a
// failure of that ignored, then the new one is created. Exceptions and the
// result as above.
QString GerarCobrancaPix(TslTitulo &titulo, const ConfiguracaoEstacaoPix &estacao);
// A new location, or the payload of the stored one without a request.
void GerarLocationPix(TslTitulo &titulo, const ConfiguracaoEstacaoPix &estacao);
// Consults the stored location. Never raises: the text of the failure, if
// any, is returned (and logged); empty when all went well.
QString ConsultarLocation(TslTitulo &titulo, const ConfiguracaoEstacaoPix &estacao);
// Consults the location and the immediate charge; never raises. A failed
// consultation leaves the "not paid" result and its text in `Erro`.
std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(TslTitulo &titulo,
                                                                 const ConfiguracaoEstacaoPix &estacao);

} // namespace kolva::banking
