/*
 * Carries a slip from its data to a preview, a printer, a PDF file or a one-bit picture. The first
 * three fill the form of the slip's bank, lay it out with prepare() and only then hand it to the
 * PDF writer or to the current device, a process-wide pointer that DispositivoBoletoEmUso swaps
 * for the length of a scope. The pictures are made from the standard TBoleto for every bank: its
 * page is drawn without the barcode, the bars are painted in afterwards, and the result is reduced
 * to black and white.
 */
#include "banking/forms/SaidaBoleto.h"

#include "banking/BankRegistry.h"
#include "banking/SlipErrors.h"
#include "banking/forms/ArquivoPdf.h"
#include "banking/forms/Layouts.h"
#include "platform/report/Render.h"
#include "platform/report/ui/ReportPrinter.h"
#include "platform/report/ui/ReportViewer.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "platform/rtl/Parse.h"

#include <QDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

#include <variant>

namespace kolva::banking::forms {
namespace {

class DispositivoQt : public DispositivoBoleto {
public:
    void visualizar(FormularioBoleto &form) override
    {
        // The dialog lives on the stack and is the parent of the viewer and the layout, so both
        // are destroyed with it when the function ends.
        QDialog janela;
        janela.setWindowTitle(form.title().trimmed());
        janela.resize(500, 500);
        auto *layout = new QVBoxLayout(&janela);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *visor = new report::ReportViewer(&janela);
        visor->setZoomMode(report::ReportViewer::ZoomMode::WholePage);
        visor->setDocument(form.document());
        layout->addWidget(visor);
        // exec() blocks until the window closes, which keeps the caller's form and its document
        // alive for as long as the viewer is on screen.
        janela.exec();
    }

    void imprimir(FormularioBoleto &form) override
    {
        QPrinter impressora(QPrinter::HighResolution);
        // With no name set, QPrinter stays on the system's default printer.
        if (!form.impressora.isEmpty())
            impressora.setPrinterName(form.impressora);
        impressora.setDocName(form.title().trimmed());
        // A runtime_error of the report engine becomes ErroCobranca, the error type the rest of
        // the slip code raises; other exception types pass through unchanged.
        try {
            report::printDocument(form.document(), impressora);
        } catch (const std::runtime_error &e) {
            throw ErroCobranca(QStringLiteral("Não foi possível imprimir o boleto: ") + QString::fromUtf8(e.what()));
        }
    }

    QStringList impressoras() override { return QPrinterInfo::availablePrinterNames(); }
};

// Returns a reference to the pointer itself, so the same function serves to read the device and to
// replace it.
DispositivoBoleto *&dispositivoAtual()
{
    static DispositivoQt qt;
    static DispositivoBoleto *atual = &qt;
    return atual;
}

} // namespace

DispositivoBoleto &dispositivoBoleto() { return *dispositivoAtual(); }

// The previous device is saved before the body replaces it. The new one is held by address and
// must outlive this object; nested objects must end in reverse order, or an older device would be
// put back too early.
DispositivoBoletoEmUso::DispositivoBoletoEmUso(DispositivoBoleto &dispositivo)
    : m_anterior(dispositivoAtual())
{
    dispositivoAtual() = &dispositivo;
}

DispositivoBoletoEmUso::~DispositivoBoletoEmUso() { dispositivoAtual() = m_anterior; }

std::unique_ptr<FormularioBoleto> criarFormularioPreenchido(TslTitulo &t)
{
    const QString codigo = codigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo());
    std::unique_ptr<FormularioBoleto> form;
    // A slip of bank 399 with registration fails this test, matches none of the later ones and
    // ends up with the standard TBoleto.
    if (codigo == u"399" && t.CobrancaRegistrada == 0) {
        // The fill function takes the concrete form type, so the pointer keeps that type until the
        // form is filled and only then moves into the base pointer.
        auto f = std::make_unique<TBoletoSemRegistro>();
        PreencherBoletoSemRegistro(t, *f);
        form = std::move(f);
    } else if (codigo == u"104") {
        auto f = std::make_unique<TBoleto104>();
        PreencherBoleto104(t, *f);
        form = std::move(f);
    } else if (codigo == u"021") {
        auto f = std::make_unique<TBoleto021>();
        PreencherBoleto021(t, *f);
        form = std::move(f);
    } else {
        auto f = std::make_unique<TBoleto>();
        PreencherBoleto(t, *f);
        form = std::move(f);
    }
    // Seating works on the texts already in the form, so it has to follow the fill.
    form->assentarTextos();
    return form;
}

report::Document paginasDoBoleto(TslTitulo &t)
{
    // The form is destroyed on return; the pages survive because they are returned by value.
    auto form = criarFormularioPreenchido(t);
    return form->prepare();
}

void Visualizar(TslTitulo &t)
{
    auto form = criarFormularioPreenchido(t);
    // The Qt device reads form.document(), so the pages must be laid out before it is called.
    form->prepare();
    dispositivoBoleto().visualizar(*form);
}

void Imprimir(TslTitulo &t)
{
    auto form = criarFormularioPreenchido(t);
    form->prepare();
    dispositivoBoleto().imprimir(*form);
}

void SelecionarImpressoraPDF(FormularioBoleto &form)
{
    for (const QString &nome : dispositivoBoleto().impressoras()) {
        // The first match ends the search, even when it is already the form's printer. With no
        // match the form keeps the printer it had.
        if (nome.toUpper().contains(u"PDF")) {
            if (form.impressora != nome)
                form.impressora = nome;
            return;
        }
    }
}

QString nomeArquivoPDF(const TslTitulo &t, const QDateTime &momento)
{
    // Only letters, digits, "-" and "_" of the slip's numbers reach the name:
    // a "/" or ".." in a document number cannot move the file elsewhere.
    auto seguro = [](const QString &texto) {
        QString r;
        for (QChar c : texto)
            if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-'
                || c == u'_')
                r += c;
        return r;
    };
    // The digits follow the format's order, day first and seconds last. The same slip named twice
    // within one second gets the same name, and gravarPdfNovo is what keeps the two files apart.
    QString digitos;
    for (QChar c : rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), momento))
        if (c.isDigit())
            digitos += c;
    return QStringLiteral("Tit") + seguro(t.NossoNumero) + seguro(t.NumeroDocumento) + digitos;
}

QString GerarPDF(TslTitulo &t, const QString &Operacao, const QString &OrigemGeracao, QStringList &MensagemInstrucao)
{
    const QString base = nomeArquivoPDF(t, rtl::Clock::now());
    auto form = criarFormularioPreenchido(t);
    // Emptied only after the fill has succeeded: when the fill throws, the caller's list is left
    // as it was.
    MensagemInstrucao.clear();
    MensagemInstrucao << form->memo(QStringLiteral("txtInstrucoes")).lines();
    if (OrigemGeracao != u"A")
        SelecionarImpressoraPDF(*form);
    const report::Document &paginas = form->prepare();
    // The file is written before anything is printed or shown, so an error from the device reaches
    // the caller with the PDF already on disk.
    const QString arquivo = gravarPdfNovo(paginas, pastaDocumentosBoletos(), base);
    // Only the first letter counts, and its case matters: "Imprimir" prints, while "imprimir"
    // neither prints nor previews.
    if (Operacao.startsWith(u'I'))
        dispositivoBoleto().imprimir(*form);
    else if (Operacao.startsWith(u'V'))
        dispositivoBoleto().visualizar(*form);
    return arquivo;
}

namespace {

// The page of the standard form that holds the compensation section, ready
// to be drawn as a picture: the page without its barcode, and the barcode's
// own picture with the place it takes on the page. The barcode is drawn
// apart so that its bars keep whole-pixel widths whatever the picture's
// scale: a bar stretched by a fraction of a pixel no longer scans.
struct PaginaDaFicha {
    report::Page pagina;
    QImage barras;
    // In page units, which the callers use directly as pixels of the 96 dpi picture; stays empty
    // when no barcode item was found.
    QRectF lugarBarras;
};

// Copies of a QImage that share their pixels share the cache key, so the page's item is recognised
// as the form's own picture. A scaled or converted copy would have another key and would not
// match.
bool ehAsBarras(const report::DisplayItem &item, const QImage &barras)
{
    const auto *imagem = std::get_if<report::ImageItem>(&item);
    return imagem && !barras.isNull() && imagem->image.cacheKey() == barras.cacheKey();
}

PaginaDaFicha paginaDaFicha(TslTitulo &t)
{
    TBoleto form;
    PreencherBoleto(t, form);
    form.assentarTextos();
    const QImage barras = form.imagem(QStringLiteral("imgCodigoBarras3")).picture();
    const report::Document &paginas = form.prepare();
    // A slip with the delivery band and the registration copy takes two
    // pages; the compensation section is on the last one.
    int indice = 0;
    // There is no break, so the last page with this caption wins; without a match the first page
    // is used. The text must stay equal to the one the form prints.
    for (int i = 0; i < paginas.pageCount(); ++i)
        if (!paginas.pages[size_t(i)].find(QStringLiteral("Autenticação mecânica - Ficha de Compensação")).empty())
            indice = i;
    PaginaDaFicha r{paginas.pages[size_t(indice)], barras, QRectF()};
    auto &itens = r.pagina.items;
    for (auto it = itens.begin(); it != itens.end(); ++it) {
        if (ehAsBarras(*it, barras)) {
            r.lugarBarras = report::boundingRect(*it);
            itens.erase(it);
            // Leaving at once is required, since erase() invalidates the iterator.
            break;
        }
    }
    return r;
}

QImage imagemDaPagina(const report::Page &pagina)
{
    report::Document documento;
    documento.pages.push_back(pagina);
    return report::renderPage(documento, 0, 96);
}

// Draws the barcode one picture pixel per bar unit, its top-left corner at
// the nearest whole pixel of `onde`.
void desenharBarras(QImage &destino, const QImage &barras, QPointF onde)
{
    if (barras.isNull())
        return;
    QPainter p(&destino);
    p.drawImage(onde.toPoint(), barras);
}

QImage monocromatica(const QImage &imagem)
{
    // ThresholdDither turns each pixel black or white by its own brightness, without the scattered
    // dots other dithers would add around letters and bars.
    return imagem.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
}

} // namespace

QImage ImagemBoleto(TslTitulo &t)
{
    const PaginaDaFicha ficha = paginaDaFicha(t);
    QImage pagina = imagemDaPagina(ficha.pagina);
    desenharBarras(pagina, ficha.barras, ficha.lugarBarras.topLeft());
    return monocromatica(pagina);
}

QImage ImagemFichaCompensacao(TslTitulo &t)
{
    // The section is cut from row 720 down and columns 35 to 762, and
    // stretched to the page's width; the barcode is then drawn unstretched
    // where the stretch puts its left edge.
    const PaginaDaFicha fonte = paginaDaFicha(t);
    const QImage pagina = imagemDaPagina(fonte.pagina);
    const int w = pagina.width();
    const int h = pagina.height();
    // An A4 page at 96 dpi is 794 x 1123, so the cut is 727 x 403 and is drawn into 794 x 404.
    const QRect corte(35, 720, 762 - 35, h - 720);
    QImage ficha(w, h - 719, QImage::Format_RGB32);
    ficha.fill(Qt::white);
    QPainter p(&ficha);
    p.drawImage(QRect(0, 0, w, h - 719), pagina, corte);
    // An image accepts one active painter at a time, and desenharBarras opens its own on this one.
    p.end();
    const double escala = double(w) / corte.width();
    // Only the left edge is scaled: with 794 / 727 = 1.092, a barcode at column 55 lands at (55 -
    // 35) * 1.092 = 21.8, pixel 22. Vertically the stretch is one row in 403, less than a pixel,
    // so subtracting the offset is enough.
    const QPointF onde((fonte.lugarBarras.left() - corte.left()) * escala, fonte.lugarBarras.top() - corte.top());
    desenharBarras(ficha, fonte.barras, onde);
    return monocromatica(ficha);
}

QString ModuloHsbc(const QString &Valor1, const QString &Valor2, const QString &Valor3)
{
    // The cast on the first term makes both additions run in long double, so the sum is rounded to
    // double once, at the end.
    const long double soma =
        static_cast<long double>(rtl::StrToFloat(Valor1)) + rtl::StrToFloat(Valor2) + rtl::StrToFloat(Valor3);
    return rtl::FormatFloat(QString(), double(soma));
}

} // namespace kolva::banking::forms
