#include "banking/cli/SlipsVerb.h"

#include "banking/BankRegistry.h"
#include "banking/Barcode.h"
#include "banking/SlipErrors.h"
#include "banking/batch/ArquivoTexto.h"
#include "banking/batch/Cobranca.h"
#include "banking/cli/LoteJson.h"
#include "banking/cli/PassoPix.h"
#include "banking/cli/RemessaNaLeitura.h"
#include "banking/cli/TextoAdiado.h"
#include "banking/cnab/Cnab.h"
#include "banking/cnab/LinhasRetorno.h"
#include "banking/forms/ArquivoPdf.h"
#include "banking/forms/SaidaBoleto.h"
#include "platform/report/PdfWriter.h"
#include "platform/rtl/OutputFile.h"
#include "platform/rtl/VisibleText.h"

#include "platform/rtl/InputFile.h"
#include <QDir>
#include <QFile>
#include <QScopeGuard>


#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <unistd.h>

namespace kolva::banking::cli {
namespace {

struct Opcoes {
    QString lote;
    QString remessa;
    std::optional<TLayoutArquivo> layout;
    QString retorno;
    QString pdf;
    QString png;
    bool relatorio = false;
};

const char *const kUso =
    "uso: slips --batch LOTE.json [--remessa SAIDA [--layout cnab400|cnab240]] [--report]\n"
    "                             [--pdf BOLETOS.pdf] [--png PASTA]\n"
    "       slips --retorno ARQUIVO [--batch LOTE.json] [--report]\n";

// Parses the options; an error message, or empty when all is well.
QString lerOpcoes(QStringList args, Opcoes &o)
{
    if (!args.isEmpty() && args.front() == u"slips")
        args.removeFirst();
    QStringList dadas;  // the options read so far
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // An option given twice would keep its last value without a word.
        if (a.startsWith(u"--")) {
            if (dadas.contains(a))
                return QStringLiteral("a opção %1 foi dada mais de uma vez").arg(a);
            dadas << a;
        }
        auto valor = [&](QString &alvo) -> bool {
            if (i + 1 >= args.size() || args[i + 1].startsWith(u"--"))
                return false;
            alvo = args[++i];
            return true;
        };
        if (a == u"--batch") {
            if (!valor(o.lote))
                return QStringLiteral("--batch pede o nome do arquivo JSON");
        } else if (a == u"--remessa") {
            if (!valor(o.remessa))
                return QStringLiteral("--remessa pede o nome do arquivo a gravar");
        } else if (a == u"--retorno") {
            if (!valor(o.retorno))
                return QStringLiteral("--retorno pede o nome do arquivo de retorno");
        } else if (a == u"--layout") {
            QString l;
            if (!valor(l))
                return QStringLiteral("--layout pede cnab400 ou cnab240");
            if (l.compare(u"cnab400", Qt::CaseInsensitive) == 0)
                o.layout = TLayoutArquivo::laCNAB400;
            else if (l.compare(u"cnab240", Qt::CaseInsensitive) == 0)
                o.layout = TLayoutArquivo::laCNAB240;
            else
                return QStringLiteral("layout desconhecido: %1 (use cnab400 ou cnab240)").arg(rtl::visibleText(l));
        } else if (a == u"--pdf") {
            if (!valor(o.pdf))
                return QStringLiteral("--pdf pede o nome do arquivo PDF a gravar");
        } else if (a == u"--png") {
            if (!valor(o.png))
                return QStringLiteral("--png pede a pasta das imagens");
        } else if (a == u"--report") {
            o.relatorio = true;
        } else {
            return QStringLiteral("opção desconhecida: %1").arg(rtl::visibleText(a));
        }
    }
    if (o.lote.isEmpty() && o.retorno.isEmpty())
        return QStringLiteral("informe --batch ou --retorno");
    if (!o.remessa.isEmpty() && o.lote.isEmpty())
        return QStringLiteral("--remessa pede --batch");
    if ((!o.pdf.isEmpty() || !o.png.isEmpty()) && o.lote.isEmpty())
        return QStringLiteral("--pdf e --png pedem --batch");
    if (o.layout && o.remessa.isEmpty())
        return QStringLiteral("--layout vale só com --remessa");
    return QString();
}

void imprimirLinhas(const QStringList &linhas, QTextStream &out)
{
    for (const QString &linha : linhas) {
        out << linha;
        if (!linha.endsWith(QLatin1Char('\n')))
            out << '\n';
    }
}

void imprimirRelatorio(const TslCobranca &c, QTextStream &out)
{
    imprimirLinhas(c.GerarRelatorio(), out);
}

// The JSON batch file, read again from its start at every reading, a piece
// at a time, so that what is held does not grow with the batch. Only a
// regular file is a batch: a folder, a FIFO or a device is refused saying
// what it is (a FIFO without a writer would be waited on for ever, and one
// fed without end would be read up to the limit). Raises ErroJson when the
// file cannot be read.
class ArquivoDoLote {
public:
    explicit ArquivoDoLote(const QString &caminho) : m_arquivo(caminho)
    {
        int fd = -1;
        try {
            fd = rtl::openRegularInputFile(caminho, kMaximoLote);
        } catch (const rtl::InputFileError &e) {
            throw ErroJson(e.message());
        }
        // A name that cannot be opened at all: the system's reason, in Portuguese.
        if (fd < 0)
            throw ErroJson(QStringLiteral("não foi possível ler o arquivo: %1").arg(rtl::inputFileErrorReason(errno)));
        if (!m_arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            throw ErroJson(QStringLiteral("não foi possível ler o arquivo: %1").arg(rtl::inputFileErrorReason(EBADF)));
        }
    }
    ArquivoDoLote(const ArquivoDoLote &) = delete;
    ArquivoDoLote &operator=(const ArquivoDoLote &) = delete;

    // lerLoteJson over the whole file.
    void ler(TslCobranca &cobranca, const TituloLido &aoTitulo)
    {
        lerLoteJson([this] { return fonte(); }, cobranca, aoTitulo);
    }

private:
    FonteJson fonte()
    {
        if (!m_arquivo.seek(0))
            throw ErroJson(QStringLiteral("não foi possível ler o arquivo: %1").arg(rtl::inputFileErrorReason(EIO)));
        return [this](char *destino, qsizetype tamanho) {
            const qint64 n = m_arquivo.read(destino, tamanho);
            if (n < 0)
                throw ErroJson(QStringLiteral("não foi possível ler o arquivo: %1").arg(rtl::inputFileErrorReason(EIO)));
            return qsizetype(n);
        };
    }

    // A million slips take some 600 MB of JSON: a larger file is not a batch.
    static constexpr qint64 kMaximoLote = qint64(1) << 30;
    QFile m_arquivo;
};

// The report of a batch whose slips were not kept: its header, then the
// slips read again from the JSON, each printed as it is read and dropped.
void imprimirRelatorioRelendo(const TslCobranca &c, ArquivoDoLote &arquivo, QTextStream &out)
{
    QStringList r;
    c.RelatorioCabecalho(r);
    imprimirLinhas(r, out);
    TslCobranca copia;
    arquivo.ler(copia, [&](std::unique_ptr<TslTitulo> t, int) {
        r.clear();
        TslCobranca::RelatorioTitulo(*t, r);
        imprimirLinhas(r, out);
    });
}

// The report of a return read earlier (its header properties set): the file
// is read again and each slip is printed as it is read and then dropped, so
// the memory is that of one slip whatever the size of the return. Each slip
// is first copied as the batch's list would keep it, so the text is the same
// as the report of the batch with every slip kept.
void imprimirRetorno(TslCobranca &retorno, const cnab::LinhasRetorno &linhas, QTextStream &out)
{
    QStringList r;
    retorno.RelatorioCabecalho(r);
    imprimirLinhas(r, out);
    TslTitulo copia;
    retorno.LerRetorno(linhas, [&](const TslTitulo &t) {
        copia.Assign(t);
        r.clear();
        TslCobranca::RelatorioTitulo(copia, r);
        imprimirLinhas(r, out);
    });
}

// The printed text kept in a temporary file could not be read back.
const QString kTextoPerdido =
    QStringLiteral("o texto dos títulos guardado num arquivo temporário não pôde ser lido de volta inteiro");

// Refused input: "slips: <file>: <message>" and status 1.
int recusa(QTextStream &err, const QString &arquivo, const QString &mensagem)
{
    // The name as given, its control characters shown escaped.
    err << "slips: " << rtl::visibleText(arquivo, 1024) << ": " << mensagem << '\n';
    err.flush();
    return 1;
}

bool soDigitos(const QString &s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The property of the slip that most likely caused `e`, or empty.
QString campoDoErro(const TslTitulo &t, const ErroCobranca &e)
{
    const TslContaBancaria &conta = t.Cedente.ContaBancaria;
    if (!RegistroBancos::atual().localizarCodigo(codigoBanco3(conta.Banco.Codigo())))
        return QStringLiteral("Cedente.ContaBancaria.Banco");
    if (t.DataVencimento.definida() && t.DataVencimento < DataHora(QDate(1997, 10, 7)))
        return QStringLiteral("DataVencimento");
    const qint64 centavos = t.ValorDocumento.cents();
    if (centavos < 0 || centavos > Q_INT64_C(9999999999))
        return QStringLiteral("ValorDocumento");
    if (dynamic_cast<const ErroConversao *>(&e)) {
        const std::pair<const char *, const QString *> numericos[] = {
            {"NossoNumero", &t.NossoNumero},
            {"Carteira", &t.Carteira},
            {"Cedente.ContaBancaria.CodigoAgencia", &conta.CodigoAgencia},
            {"Cedente.ContaBancaria.NumeroConta", &conta.NumeroConta},
            {"Cedente.CodigoCedente", &t.Cedente.CodigoCedente},
            {"Cedente.CodigoConvenio", &t.Cedente.CodigoConvenio},
            {"Cedente.ContaBancaria.DigitoAgencia", &conta.DigitoAgencia},
            {"Cedente.ContaBancaria.DigitoConta", &conta.DigitoConta},
        };
        for (const auto &[nome, valor] : numericos)
            if (!soDigitos(valor->trimmed()))
                return QString::fromLatin1(nome);
    }
    return QString();
}

// The bank code of a slip's issuer account.
QString bancoDoTitulo(const TslTitulo &t)
{
    return codigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo());
}

// A layout asked on the command line that the bank of the batch does not
// write is refused before anything is written.
void conferirLayoutPedido(const TslTitulo &primeiro, TLayoutArquivo pedido)
{
    const QList<TLayoutArquivo> layouts = cnab::layoutsDaRemessa(bancoDoTitulo(primeiro));
    if (layouts.size() == 1 && layouts.front() != pedido)
        throw ErroCobranca(QStringLiteral("o banco %1 grava a remessa só no layout %2: --layout %3 não vale para ele; "
                                          "nada foi gravado")
                               .arg(bancoDoTitulo(primeiro),
                                    layouts.front() == TLayoutArquivo::laCNAB240 ? QStringLiteral("CNAB240")
                                                                                  : QStringLiteral("CNAB400"),
                                    pedido == TLayoutArquivo::laCNAB240 ? QStringLiteral("cnab240")
                                                                        : QStringLiteral("cnab400")));
}

// The barcode and typed line of one slip, as printed. An error names the
// slip by its position and SeuNumero, and the property at fault.
QString linhasDoTitulo(TslTitulo &t, int indice)
{
    try {
        const TslCobCodBar codigo = t.CodigoBarra();
        return QStringLiteral("Título %1: nosso número %2\nCódigo de barras : %3\nLinha digitável  : %4\n")
            .arg(indice + 1)
            .arg(t.NossoNumero, codigo.Codigo, codigo.LinhaDigitavel());
    } catch (const ErroCobranca &e) {
        QString onde = QStringLiteral("título %1").arg(indice + 1);
        if (!t.SeuNumero.trimmed().isEmpty())
            onde += QStringLiteral(" (SeuNumero %1)").arg(t.SeuNumero.trimmed());
        const QString campo = e.mensagem().startsWith(QStringLiteral("o nosso número")) ? QStringLiteral("NossoNumero")
                                                                                          : campoDoErro(t, e);
        if (!campo.isEmpty())
            onde += QStringLiteral(", campo ") + campo;
        throw ErroCobranca(onde + QStringLiteral(": ") + e.mensagem());
    }
}

// The slip forms of a batch, the PDF and the pictures, written as the slips
// come: each slip is laid out, its pages go to the PDF file and its two
// pictures to their files at once, and the slip is dropped, so that what is
// held does not grow with the batch. Every file is a temporary one beside its
// target, put in place with the run's other outputs (see OutputGroup) only
// once all of them are whole. What goes wrong is kept, not thrown, so that it
// is told where the forms' refusals come when every slip is kept (after those
// of the JSON, the barcodes, the return and the remittance): the first slip
// that cannot be laid out, or the first file that cannot be written.
class FormulariosNaLeitura {
public:
    explicit FormulariosNaLeitura(const Opcoes &o) : m_pdf(o.pdf), m_png(o.png)
    {
        if (!m_pdf.isEmpty()) {
            try {
                m_arquivo.emplace(m_pdf);
                m_escritor.emplace(m_arquivo->device(), QString(), QStringLiteral("KOLVA - Sistemas Corporativos"));
            } catch (const std::exception &e) {
                falhaDoPdf(e);
            }
        }
        if (!m_png.isEmpty() && !m_erro && !QDir(m_png).exists()) {
            if (!QDir().mkpath(m_png))
                m_erro = Erro{m_png, QStringLiteral("não foi possível criar a pasta")};
            else
                m_pastaCriada = QDir(m_png).absolutePath();
        }
    }

    // The folder made for the pictures, when the run made it.
    const QString &pastaCriada() const { return m_pastaCriada; }

    void titulo(TslTitulo &t, int indice)
    {
        if (m_erro)
            return;
        report::Document paginas;
        QImage boleto, ficha;
        try {
            if (!m_pdf.isEmpty())
                paginas = forms::paginasDoBoleto(t);
            if (!m_png.isEmpty()) {
                boleto = forms::ImagemBoleto(t);
                ficha = forms::ImagemFichaCompensacao(t);
            }
        } catch (const std::exception &e) {
            const QString mensagem = dynamic_cast<const ErroCobranca *>(&e)
                                         ? static_cast<const ErroCobranca &>(e).mensagem()
                                         : QString::fromUtf8(e.what());
            m_erro = Erro{QString(), QStringLiteral("título %1 (nosso número %2): %3")
                                         .arg(indice + 1)
                                         .arg(t.NossoNumero, mensagem)};
            descartar();
            return;
        }
        if (m_escritor) {
            try {
                if (m_escritor->pageCount() == 0)
                    m_escritor->setTitle(paginas.title);
                for (const report::Page &pagina : paginas.pages)
                    m_escritor->addPage(pagina);
            } catch (const std::exception &e) {
                falhaDoPdf(e);
                return;
            }
        }
        if (!m_png.isEmpty()) {
            const QString numero = QStringLiteral("%1").arg(indice + 1, 3, 10, QLatin1Char('0'));
            try {
                forms::gravarPng(boleto, QDir(m_png).filePath(QStringLiteral("boleto-%1.png").arg(numero)));
                forms::gravarPng(ficha, QDir(m_png).filePath(QStringLiteral("ficha-%1.png").arg(numero)));
            } catch (const ErroCobranca &e) {
                m_erro = Erro{m_png, e.mensagem()};
                descartar();
                return;
            }
            m_imagens += 2;
        }
    }

    // Finishes the files (they wait in the run's group to be put in place);
    // the status of the refusal when they cannot be written.
    int concluir(const Opcoes &o, QTextStream &arquivos, QTextStream &err)
    {
        if (!m_erro && m_escritor) {
            try {
                m_escritor->finish();
                m_arquivo->commit();
            } catch (const std::exception &e) {
                falhaDoPdf(e);
            }
        }
        if (m_erro)
            return recusa(err, m_erro->arquivo.isEmpty() ? o.lote : m_erro->arquivo, m_erro->mensagem);
        if (m_escritor) {
            const int paginas = m_escritor->pageCount();
            arquivos << "PDF gravado: " << m_pdf << " (" << paginas << (paginas == 1 ? " página)\n" : " páginas)\n");
        }
        if (!m_png.isEmpty())
            arquivos << "Imagens gravadas em " << m_png << " (" << m_imagens << " arquivos)\n";
        return 0;
    }

private:
    struct Erro {
        QString arquivo;  // the output at fault; empty for a slip of the batch
        QString mensagem;
    };

    void falhaDoPdf(const std::exception &e)
    {
        QString motivo = QString::fromUtf8(e.what());
        if (const auto *saida = dynamic_cast<const rtl::OutputFileError *>(&e))
            motivo = saida->message();
        else if (m_arquivo) {
            // A write the device refused: the reason is the disk's.
            try {
                m_arquivo->checkWrites();
            } catch (const rtl::OutputFileError &disco) {
                motivo = disco.message();
            }
        }
        m_erro = Erro{m_pdf, QStringLiteral("O boleto em PDF não foi gravado. ") + motivo};
        descartar();
    }

    // Nothing more is written; the temporary PDF goes (the pictures already
    // written wait in the run's group, which drops them with the run).
    void descartar()
    {
        m_escritor.reset();
        m_arquivo.reset();
    }

    QString m_pdf, m_png;
    std::optional<rtl::PendingOutputFile> m_arquivo;
    std::optional<report::PdfWriter> m_escritor;
    qsizetype m_imagens = 0;
    QString m_pastaCriada;
    std::optional<Erro> m_erro;
};

// A folder made for the run's pictures goes again when the run fails; it is
// declared before the run's group, so that the group's temporary files are
// gone by then and only a folder left empty is removed.
struct PastaDaExecucao {
    QString caminho;
    bool concluida = false;
    ~PastaDaExecucao()
    {
        if (!concluida && !caminho.isEmpty())
            QDir().rmdir(caminho);
    }
};

} // namespace

int runSlipsVerb(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << kUso;
        out.flush();
        return 0;
    }
    Opcoes o;
    if (const QString problema = lerOpcoes(args, o); !problema.isEmpty()) {
        err << "slips: " << problema << '\n' << kUso;
        err.flush();
        return 2;
    }

    // With an output file (or the report) the barcodes wait until the whole
    // batch is good, so a refused input prints nothing and leaves no file;
    // otherwise each slip is printed as soon as it is read and then dropped.
    // With a PIX API configured the slips are held as well, so that charges
    // are made at the bank only for a batch that was read whole and is good.
    //
    // When the remittance and the report are the batch's only outputs and no
    // PIX API is configured, the slips are not kept either: each slip goes into
    // the remittance as it is read and only its printed text is kept. Where
    // that cannot give the right file (see RemessaNaLeitura) this reading keeps
    // the first slip, for the file's header, and the remittance reads the batch
    // again, writing each slip as it comes; the report reads it again too. The
    // file is committed only once complete, and every refusal comes in the same
    // order as with the slips kept (JSON and barcodes of the whole batch first,
    // then the return, then the layout, then the report).
    TslCobranca lote;
    TextoAdiado codigos;
    std::optional<ArquivoDoLote> arquivoDoLote;
    bool semGuardar = false;           // slips not kept: the remittance and the report read them again
    std::optional<QString> erroRelatorio;  // the report's refusal, found in the first reading
    std::unique_ptr<TslTitulo> primeiro;
    int quantidade = 0;
    bool remessaGravada = false;       // written during the first reading
    std::optional<QString> erroRemessa;  // a refusal of that file, once the batch was read
    std::optional<FormulariosNaLeitura> formularios;  // the PDF and pictures, written during the first reading
    // Every file of the run waits under a temporary name until all of them
    // are whole; a refusal anywhere leaves every earlier file as it was.
    PastaDaExecucao pastaImagens;
    rtl::OutputGroup saidas;
    if (!o.lote.isEmpty()) {
        const ConfiguracaoEstacaoPix estacao = ConfiguracaoEstacaoPix::Ler();
        const bool configurado = pixConfigurado(estacao);
        const bool guardar = !o.remessa.isEmpty() || !o.pdf.isEmpty() || !o.png.isEmpty() || o.relatorio || configurado;
        // The PDF and the pictures are written as the batch is read unless
        // the slips wait for PIX charges.
        const bool formulariosNaLeitura = (!o.pdf.isEmpty() || !o.png.isEmpty()) && !configurado;
        semGuardar = (!o.remessa.isEmpty() || o.relatorio || formulariosNaLeitura) && !configurado;
        TextoAdiado textoPix;
        const auto ler = [&](RemessaNaLeitura *remessa) {
            if (formulariosNaLeitura) {
                formularios.emplace(o);
                pastaImagens.caminho = formularios->pastaCriada();
            }
            arquivoDoLote->ler(lote, [&](std::unique_ptr<TslTitulo> t, int i) {
                const QString linhas = linhasDoTitulo(*t, i);
                if (i == 0 && o.layout && !o.remessa.isEmpty())
                    conferirLayoutPedido(*t, *o.layout);
                if (!guardar) {
                    // No PIX address: the step only says that no charge is made.
                    out << executarPassoPix(*t, i, estacao) << linhas;
                    return;
                }
                codigos.append(linhas);
                if (semGuardar) {
                    // No PIX address: the step only says that no charge is made;
                    // what it fills in is nothing the remittance or the report reads.
                    textoPix.append(executarPassoPix(*t, i, estacao));
                    if (formularios)
                        formularios->titulo(*t, i);
                    if (remessa)
                        remessa->titulo(*t);
                    // The one part of the report that can refuse a slip.
                    if (o.relatorio && !erroRelatorio && t->Cedente.ContaBancaria.ImprimirDigitoBoleto == 1) {
                        try {
                            t->CalcularDigitoNossoNumero();
                        } catch (const ErroCobranca &e) {
                            erroRelatorio = e.mensagem();
                        }
                    }
                    ++quantidade;
                    if (i == 0)
                        primeiro = std::move(t);
                    return;
                }
                lote.Titulos.Insert(lote.Titulos.Count(), std::move(t));
            });
        };
        try {
            arquivoDoLote.emplace(o.lote);
            bool lido = false;
            if (semGuardar && !o.remessa.isEmpty() && o.retorno.isEmpty()) {
                // The file is written during this reading when it can be; it
                // is committed only after the whole batch was read and found
                // good. A return to check first, a file that cannot be
                // opened or a remittance that gives up leave it to the
                // ordinary writing below.
                bool aberto = false;
                try {
                    remessaGravada = gravarLinhasAnsi(o.remessa, [&](const LinhaRemessa &linha) {
                        aberto = true;
                        RemessaNaLeitura remessa(lote, o.layout, linha);
                        ler(&remessa);
                        lido = true;
                        return remessa.concluir();
                    });
                } catch (const ErroCobranca &e) {
                    if (lido)
                        erroRemessa = e.mensagem();
                    else if (aberto)
                        throw;
                }
            }
            if (!lido)
                ler(nullptr);
            if (!semGuardar)
                arquivoDoLote.reset();
            if (!textoPix.escrever(out))
                return recusa(err, o.lote, kTextoPerdido);
            out.flush();
            // The PIX charges before any output, so that the slip forms carry
            // their QR codes. What the bank did is shown at once: a charge
            // made is reported even when a later output is refused.
            for (int i = 0; i < lote.Titulos.Count(); ++i) {
                out << executarPassoPix(lote.Titulos[i], i, estacao);
                out.flush();
            }
        } catch (const ErroJson &e) {
            return recusa(err, o.lote, e.mensagem());
        } catch (const ErroCobranca &e) {
            return recusa(err, o.lote, e.mensagem());
        }
    }

    // The return is read whole here and nothing of it kept, so that a bad
    // file is refused before any output; its report reads it again at the end.
    TslCobranca retorno;
    cnab::LinhasRetorno linhasRetorno;
    if (!o.retorno.isEmpty()) {
        retorno.NomeArquivo = o.retorno;
        try {
            linhasRetorno = retorno.CarregarRetorno();
            if (!retorno.LerRetorno(linhasRetorno, [](const TslTitulo &) {}))
                return recusa(err, o.retorno, QStringLiteral("arquivo de retorno com menos de três linhas"));
        } catch (const ErroCobranca &e) {
            return recusa(err, o.retorno, e.mensagem());
        }
    }

    // What the file outputs say waits with the barcodes.
    QString mensagensArquivos;
    QTextStream arquivos(&mensagensArquivos);
    if (!o.remessa.isEmpty()) {
        lote.NomeArquivo = o.remessa;
        if (o.layout)
            lote.LayoutArquivo = *o.layout;
        // The second reading: the batch's own properties go to a copy, so
        // that `lote` keeps the layout chosen on the command line.
        const PercorrerTitulos lerDeNovo = [&](const std::function<void(std::unique_ptr<TslTitulo>)> &entregar) {
            TslCobranca copia;
            arquivoDoLote->ler(copia, [&](std::unique_ptr<TslTitulo> t, int) { entregar(std::move(t)); });
        };
        if (erroRemessa)
            return recusa(err, o.lote, *erroRemessa);
        try {
            const bool gerou = remessaGravada
                                   || (semGuardar ? lote.GerarRemessa(primeiro.get(), lerDeNovo)
                                                         : lote.GerarRemessa());
            if (!gerou)
                return recusa(err, o.lote,
                              QStringLiteral("o banco dos títulos não gera arquivo remessa; nada foi gravado"));
        } catch (const ErroCobranca &e) {
            return recusa(err, o.lote, e.mensagem());
        } catch (const ErroJson &e) {
            return recusa(err, o.lote, e.mensagem());
        }
        if (!semGuardar)
            quantidade = lote.Titulos.Count();
        // The layout the bank wrote: banks 341 and 653 write CNAB400 whatever
        // the batch's LayoutArquivo says.
        TLayoutArquivo gravado = lote.LayoutArquivo;
        if (const TslTitulo *um = semGuardar ? primeiro.get() : (lote.Titulos.Count() > 0 ? &lote.Titulos[0] : nullptr)) {
            const QList<TLayoutArquivo> layouts = cnab::layoutsDaRemessa(bancoDoTitulo(*um));
            if (layouts.size() == 1)
                gravado = layouts.front();
        }
        arquivos << "Remessa gravada: " << o.remessa << " ("
            << (gravado == TLayoutArquivo::laCNAB240 ? "CNAB240" : "CNAB400") << ", "
            << quantidade << (quantidade == 1 ? " título" : " títulos") << ")\n";
    }

    if (!formularios && (!o.pdf.isEmpty() || !o.png.isEmpty())) {
        // The slips were kept (for their PIX charges): their forms now.
        formularios.emplace(o);
        pastaImagens.caminho = formularios->pastaCriada();
        for (int i = 0; i < lote.Titulos.Count(); ++i)
            formularios->titulo(lote.Titulos[i], i);
    }
    if (formularios) {
        if (const int status = formularios->concluir(o, arquivos, err); status != 0)
            return status;
    }

    // Every file is whole: all of them take their places together.
    try {
        saidas.commit();
        pastaImagens.concluida = true;
    } catch (const rtl::OutputFileError &e) {
        return recusa(err, e.path().isEmpty() ? o.lote : e.path(), e.message());
    }

    // Every output is whole: now the barcodes, then what was written.
    if (!codigos.escrever(out))
        return recusa(err, o.lote, kTextoPerdido);
    arquivos.flush();
    out << mensagensArquivos;

    try {
        if (o.relatorio && !o.lote.isEmpty()) {
            if (erroRelatorio)
                throw ErroCobranca(*erroRelatorio);
            if (semGuardar)
                imprimirRelatorioRelendo(lote, *arquivoDoLote, out);
            else
                imprimirRelatorio(lote, out);
        }
        if (!o.retorno.isEmpty())
            imprimirRetorno(retorno, linhasRetorno, out);
    } catch (const ErroCobranca &e) {
        out.flush();
        return recusa(err, o.retorno.isEmpty() ? o.lote : o.retorno, e.mensagem());
    } catch (const ErroJson &e) {  // the batch file changed since it was read
        out.flush();
        return recusa(err, o.lote, e.mensagem());
    }
    out.flush();
    return 0;
}

} // namespace kolva::banking::cli
