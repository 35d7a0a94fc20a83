#pragma once
// How a slip leaves the system: preview, print, a PDF file, and pictures of
// the slip and of its compensation section. They are free functions over the
// slip, so that the slip model itself needs no report engine.
#include "banking/Titulo.h"
#include "banking/forms/FormularioBoleto.h"
#include "platform/report/DisplayList.h"

#include <QImage>
#include <QStringList>

#include <memory>

namespace kolva::banking::forms {

// The form of the slip's bank, created and filled: TBoletoSemRegistro for
// bank 399 without registration, TBoleto104, TBoleto021, else TBoleto; its
// texts seated for the face that prints them (assentarTextos).
std::unique_ptr<FormularioBoleto> criarFormularioPreenchido(TslTitulo &titulo);

// The pages of the slip's filled form.
report::Document paginasDoBoleto(TslTitulo &titulo);

// Shows the preview of the slip and returns when it is closed.
void Visualizar(TslTitulo &titulo);
// Prints the slip on the form's printer.
void Imprimir(TslTitulo &titulo);

// Writes the slip as a new PDF file in the documents folder
// (pastaDocumentosBoletos: a setting, else the user's documents folder),
// never replacing a file there, and returns its full name. MensagemInstrucao is emptied and receives the slip's
// instruction lines. OrigemGeracao other than "A" points the form at the
// first printer with "PDF" in its name; Operacao starting with "I" then
// prints the slip, with "V" previews it. Raises ErroCobranca with a
// Portuguese message when the file cannot be written.
QString GerarPDF(TslTitulo &titulo, const QString &Operacao, const QString &OrigemGeracao,
                 QStringList &MensagemInstrucao);

// Page 1 of the standard form at 96 dpi, black and white (any bank).
QImage ImagemBoleto(TslTitulo &titulo);
// The compensation section cut from ImagemBoleto: from row 720 down, columns
// 35 to 762, stretched to the page's width (794 x 404 for an A4 page).
QImage ImagemFichaCompensacao(TslTitulo &titulo);

// The sum of three decimal texts (module's format: "1,5"), in the shortest
// general format ("6,5"; "10" without decimals). Raises the number parser's
// ConvertError for a text that is no number.
QString ModuloHsbc(const QString &Valor1, const QString &Valor2, const QString &Valor3);

// The PDF file name for a slip at a moment: "Tit" + the safe characters of
// NossoNumero and NumeroDocumento + the digits of the date and time + ".pdf".
QString nomeArquivoPDF(const TslTitulo &titulo, const QDateTime &momento);

// Where previews and prints go. The Qt one shows the report viewer in a
// modal window and prints on the named printer; tests put another in place.
class DispositivoBoleto {
public:
    virtual ~DispositivoBoleto() = default;
    virtual void visualizar(FormularioBoleto &form) = 0;
    virtual void imprimir(FormularioBoleto &form) = 0;
    // Installed printers, in the system's order.
    virtual QStringList impressoras() = 0;
};

DispositivoBoleto &dispositivoBoleto();

// Puts a device in place for the lifetime of this object.
class DispositivoBoletoEmUso {
public:
    explicit DispositivoBoletoEmUso(DispositivoBoleto &dispositivo);
    ~DispositivoBoletoEmUso();
    DispositivoBoletoEmUso(const DispositivoBoletoEmUso &) = delete;
    DispositivoBoletoEmUso &operator=(const DispositivoBoletoEmUso &) = delete;

private:
    DispositivoBoleto *m_anterior;
};

// Points the form at the first printer whose name contains "PDF" (any case),
// when there is one.
void SelecionarImpressoraPDF(FormularioBoleto &form);

} // namespace kolva::banking::forms
