#pragma once
// The entry-lot document stamp: which document (kind and number) covers the
// entry lots of the orders being printed.
#include "printing/hostform/CertificadoInspecao.h"

#include <QString>

namespace kolva::printing {

// "G" for a transit guide (radio item 0), "C" for any certificate.
QString TipoDocumento(TF_CertificadoInspecao &form);

// Compact variant, run once per print: every entry lot of every order listed
// under key 0 of KOLVA.CLAUSULA_IN whose inspection number is its company's
// own gets the form's document kind and NumeroDocumentoLote. Lots of another
// plant are left alone. One statement on "Data_Base", in whatever
// transaction the host has open; nothing is committed here. A reprint
// overwrites. Returns the number of lots updated.
int CarimbaLotesEntrada(TF_CertificadoInspecao &form);

// Full-page variant, run once per report row: the same update for the lots
// of the order and product (SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, read as
// integers) of Q_Relatorio's current row; the key 0 list plays no part.
// `programa`, when above 0, is the layout's program number, carried in the
// statement's comment. Returns the number of lots updated.
int CarimbaLotesEntradaLinha(TF_CertificadoInspecao &form, int programa = 0);

} // namespace kolva::printing
