#pragma once
// The PIX step of the "slips" verb: a bank-341 slip whose EmissaoQrCode.Gerar
// is 1 gets a charge with due date at the configured PIX API, so that the
// slip forms print its QR code. Without a configured address the slip keeps
// the QR code the batch gave it, and a line says so.
#include "banking/batch/Cobranca.h"
#include "banking/pix/ConfiguracaoPix.h"

#include <QString>

namespace kolva::banking::cli {

// True when the workstation names any address of the bank's PIX API, so that
// a slip of the batch may get a charge.
bool pixConfigurado(const ConfiguracaoEstacaoPix &estacao);

// The step for one slip (`indice` is its 0-based position). What the batch
// leaves empty comes from the slip (due date, amount, payer, bank) and from
// the workstation's settings (credentials, environment). Returns the lines
// to show (empty when the slip has no PIX charge); raises ErroCobranca
// naming the slip when a charge cannot be made.
QString executarPassoPix(TslTitulo &titulo, int indice, const ConfiguracaoEstacaoPix &estacao);

} // namespace kolva::banking::cli
