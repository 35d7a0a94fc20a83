// Slip output: PDF files, pictures, preview and print, and the decoding of
// what was drawn (pdftotext, pdftoppm and zbarimg, the real readers).
#include "tests/banking/forms/TituloDeTeste.h"

#include "banking/SlipErrors.h"
#include "banking/forms/ArquivoPdf.h"
#include "banking/forms/Layouts.h"
#include "banking/forms/QrCodePix.h"
#include "banking/forms/SaidaBoleto.h"
#include "platform/report/Render.h"
#include "platform/rtl/Parse.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/rtl/UserSettings.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace kolva::banking;
using namespace kolva::banking::forms;
using namespace kolva::banking::teste;
using namespace Qt::StringLiterals;

namespace {

QString rodar(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Symbols zbarimg reads in a picture file, as "TYPE:text" lines.
QStringList simbolos(const QString &imagem)
{
    return rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), imagem}).split(u'\n', Qt::SkipEmptyParts);
}

// Records previews and prints, and offers a fixed list of printers.
class DispositivoGravado : public DispositivoBoleto {
public:
    QStringList chamadas;
    QStringList lista;
    void visualizar(FormularioBoleto &f) override { chamadas << QStringLiteral("V:") + f.impressora; }
    void imprimir(FormularioBoleto &f) override { chamadas << QStringLiteral("I:") + f.impressora; }
    QStringList impressoras() override { return lista; }
};

// A home and a settings folder of the test's own, so that no test writes
// into the documents folder of whoever runs it.
class CasaTemporaria {
public:
    CasaTemporaria()
        : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")), m_temConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral(".config"))));
        kolva::rtl::UserSettings::setFolder(dir.filePath(QStringLiteral(".config/kolva")));
    }
    ~CasaTemporaria()
    {
        kolva::rtl::UserSettings::setFolder(QString());
        qputenv("HOME", m_home);
        if (m_temConfig)
            qputenv("XDG_CONFIG_HOME", m_config);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QTemporaryDir dir;

private:
    QByteArray m_home;
    QByteArray m_config;
    bool m_temConfig;
};

TEST(GerarPDF, GravaNaPastaDeDocumentosComNomeSeguroEDevolveAsInstrucoes)
{
    HojeFixo hoje(QDateTime(QDate(2026, 12, 15), QTime(14, 3, 5)));
    CasaTemporaria casa;
    DispositivoGravado dispositivo;
    DispositivoBoletoEmUso emUso(dispositivo);
    // Without a setting: the user's documents folder (made when missing),
    // which outlives the program, unlike the process's private folder.
    const QString documentos = casa.dir.filePath(QStringLiteral("Documents"));
    auto t = tituloDoBanco(QStringLiteral("341"));
    t->NossoNumero = QStringLiteral("12345");
    t->NumeroDocumento = QStringLiteral("../NF 100/x");
    t->Instrucoes = QStringList{QStringLiteral("Não receber após o vencimento")};
    QStringList mensagem{QStringLiteral("linha antiga")};

    const QString arquivo = GerarPDF(*t, QStringLiteral("i"), QStringLiteral("A"), mensagem);
    EXPECT_EQ(arquivo, documentos + u"/Tit12345NF100x15122026140305.pdf"_s);
    EXPECT_FALSE(arquivo.startsWith(kolva::rtl::PrivateFolder::path()));
    EXPECT_EQ(mensagem, t->Instrucoes);
    EXPECT_TRUE(dispositivo.chamadas.isEmpty());  // lower-case "i": neither print nor preview
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the payer's data: the owner's only
    const QString texto = rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(t->CodigoBarra().LinhaDigitavel())) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("JOSÉ DA SILVA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Não receber após o vencimento")));

    // The same slip in the same second: a new file, never the first one overwritten.
    const QString segundo = GerarPDF(*t, QString(), QStringLiteral("A"), mensagem);
    EXPECT_EQ(segundo, documentos + u"/Tit12345NF100x15122026140305-2.pdf"_s);
    EXPECT_TRUE(QFileInfo(arquivo).size() > 0 && QFileInfo(segundo).size() > 0);

    // The folder setting: a file of the person's own under the name stays as it was.
    const QString outra = casa.dir.filePath(QStringLiteral("boletos emitidos"));
    ASSERT_TRUE(kolva::rtl::UserSettings::setValue(QStringLiteral("Software\\Kolva\\Boletos"), QStringLiteral("PastaPDF"), outra));
    ASSERT_TRUE(QDir().mkpath(outra));
    QFile proprio(outra + u"/Tit12345NF100x15122026140305.pdf"_s);
    ASSERT_TRUE(proprio.open(QIODevice::WriteOnly));
    proprio.write("meu arquivo");
    proprio.close();
    const QString terceiro = GerarPDF(*t, QString(), QStringLiteral("A"), mensagem);
    EXPECT_EQ(terceiro, outra + u"/Tit12345NF100x15122026140305-2.pdf"_s);
    ASSERT_TRUE(proprio.open(QIODevice::ReadOnly));
    EXPECT_EQ(proprio.readAll(), QByteArray("meu arquivo"));
}

TEST(GerarPDF, ImpressoraPdfImpressaoEVisualizacao)
{
    HojeFixo hoje;
    CasaTemporaria casa;
    DispositivoGravado dispositivo;
    dispositivo.lista = QStringList{QStringLiteral("Laser"), QStringLiteral("Cups-pdf"), QStringLiteral("PDF2")};
    DispositivoBoletoEmUso emUso(dispositivo);
    auto t = tituloDoBanco(QStringLiteral("237"));
    QStringList mensagem;
    struct Caso {
        const char *operacao;
        const char *origem;
        const char *chamada;
    };
    const Caso casos[] = {
        {"I", "B", "I:Cups-pdf"}, {"V", "B", "V:Cups-pdf"}, {"Imprimir", "A", "I:"}, {"v", "B", nullptr}, {"", "B", nullptr}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.operacao);
        dispositivo.chamadas.clear();
        GerarPDF(*t, QString::fromLatin1(c.operacao), QString::fromLatin1(c.origem), mensagem);
        EXPECT_EQ(dispositivo.chamadas, c.chamada ? QStringList{QString::fromLatin1(c.chamada)} : QStringList());
    }
    dispositivo.chamadas.clear();
    Visualizar(*t);
    Imprimir(*t);
    EXPECT_EQ(dispositivo.chamadas, (QStringList{QStringLiteral("V:"), QStringLiteral("I:")}));
}

TEST(GerarPDF, ArquivoQueNaoPodeSerGravadoDaUmaMensagem)
{
    HojeFixo hoje;
    QTemporaryDir dir;
    auto t = tituloDoBanco(QStringLiteral("237"));
    const kolva::report::Document paginas = paginasDoBoleto(*t);
    const QString caminho = dir.filePath(QStringLiteral("nao-existe/boleto.pdf"));
    try {
        gravarPdf(paginas, caminho);
        ADD_FAILURE() << "no failure";
    } catch (const ErroCobranca &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("O boleto em PDF não foi gravado. ")))
            << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().contains(caminho)) << e.mensagem().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nao-existe"))));
}

// A slip number the bank's barcode would cut is refused on the form too, not
// only by the slips verb: the PDF, the picture and the preview all build the
// barcode the same way.
TEST(GerarPDF, NossoNumeroQueOCodigoDeBarrasCortariaERecusado)
{
    HojeFixo hoje;
    auto t = tituloDoBanco(QStringLiteral("237"));
    t->NossoNumero = QStringLiteral("123456789012");  // the bank's field holds 11 digits
    const QString esperado =
        QStringLiteral("o nosso número 123456789012 tem dígitos demais para o código de barras do banco 237 (cabem 11)");
    for (const auto &saida : std::initializer_list<std::function<void()>>{
             [&] { paginasDoBoleto(*t); }, [&] { ImagemBoleto(*t); }, [&] { ImagemFichaCompensacao(*t); }}) {
        try {
            saida();
            ADD_FAILURE() << "no failure";
        } catch (const ErroCobranca &e) {
            EXPECT_EQ(e.mensagem(), esperado);
        }
    }
}

TEST(GravarPdf, CadaFormularioLidoDeVoltaPelosLeitores)
{
    HojeFixo hoje;
    QTemporaryDir dir;
    // Every form and layout the batch prints: the standard form (with a PIX
    // QR code), bank 399 without registration, and the forms of 104 and 021.
    struct Caso {
        const char *banco;
        int registrada;
        bool pix;
    };
    const Caso casos[] = {{"341", 1, true}, {"237", 1, false}, {"399", 0, false}, {"399", 1, false},
                          {"104", 1, false}, {"021", 1, false}};
    kolva::report::Document documento;
    std::vector<std::unique_ptr<TslTitulo>> titulos;
    for (const Caso &c : casos) {
        auto t = tituloDoBanco(QString::fromLatin1(c.banco));
        t->CobrancaRegistrada = c.registrada;
        if (c.pix) {
            t->EmissaoQrCode.Gerar = 1;
            t->QRCodePix.QrCode = kPayloadPix;
        }
        kolva::report::appendDocument(documento, paginasDoBoleto(*t));
        titulos.push_back(std::move(t));
    }
    const QString pdf = dir.filePath(QStringLiteral("boletos.pdf"));
    gravarPdf(documento, pdf);

    // The standard fonts, none embedded: the same faces the forms measure with.
    const QString fontes = rodar(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fontes.contains(QStringLiteral("Helvetica ")) && fontes.contains(QStringLiteral("Helvetica-Bold ")))
        << fontes.toStdString();
    EXPECT_FALSE(fontes.contains(QStringLiteral(" yes "))) << fontes.toStdString();

    const QString texto = rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QStringList lidos;
    for (int p = 1; p <= documento.pageCount(); ++p) {
        const QString prefixo = dir.filePath(QStringLiteral("pagina-%1").arg(p));
        rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                                          QString::number(p), QStringLiteral("-l"), QString::number(p),
                                          QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefixo});
        lidos << simbolos(prefixo + QStringLiteral(".png"));
    }
    for (size_t i = 0; i < titulos.size(); ++i) {
        SCOPED_TRACE(casos[i].banco);
        EXPECT_TRUE(texto.contains(titulos[i]->CodigoBarra().LinhaDigitavel())) << texto.toStdString();
        EXPECT_TRUE(lidos.contains(u"I2/5:"_s + titulos[i]->CodigoBarra().Codigo)) << lidos.join(u'|').toStdString();
    }
    EXPECT_TRUE(lidos.contains(u"QR-Code:"_s + kPayloadPix)) << lidos.join(u'|').toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("JOSÉ DA SILVA")));
}

TEST(GerarPDF, NomeDoArquivo)
{
    auto t = tituloDoBanco(QStringLiteral("341"));
    t->NossoNumero = QStringLiteral("12345");
    t->NumeroDocumento = QStringLiteral("NF100");
    const QDateTime momento(QDate(2026, 12, 15), QTime(14, 3, 5));
    EXPECT_EQ(nomeArquivoPDF(*t, momento), u"Tit12345NF10015122026140305");
    t->NumeroDocumento = QStringLiteral("NF/100\\..\\ção");
    EXPECT_EQ(nomeArquivoPDF(*t, momento), u"Tit12345NF100o15122026140305");
}

TEST(ImagemBoleto, PaginaDoFormularioPadraoEFichaDeCompensacao)
{
    HojeFixo hoje;
    QTemporaryDir dir;
    // Bank 104 has a form of its own, but the pictures always use the standard one.
    for (const char *banco : {"341", "104"}) {
        SCOPED_TRACE(banco);
        auto t = tituloDoBanco(QString::fromLatin1(banco));
        t->EmissaoQrCode.Gerar = 1;
        t->QRCodePix.QrCode = kPayloadPix;
        const QImage boleto = ImagemBoleto(*t);
        EXPECT_EQ(boleto.size(), QSize(794, 1123));
        EXPECT_EQ(boleto.format(), QImage::Format_Mono);
        TBoleto padrao;
        PreencherBoleto(*t, padrao);
        padrao.assentarTextos();
        const QImage esperada = kolva::report::renderPage(padrao.prepare(), 0, 96)
                                    .convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
        EXPECT_EQ(boleto, esperada);

        const QImage ficha = ImagemFichaCompensacao(*t);
        EXPECT_EQ(ficha.size(), QSize(794, 404));
        // The picture at 96 dpi still reads: the barcode and the PIX payload,
        // which starts with its own first characters (no byte-order mark).
        const QString png = dir.filePath(QStringLiteral("boleto-%1.png").arg(QString::fromLatin1(banco)));
        ASSERT_TRUE(boleto.save(png));
        const QStringList lidos = simbolos(png);
        EXPECT_TRUE(lidos.contains(u"I2/5:"_s + t->CodigoBarra().Codigo)) << lidos.join(u'|').toStdString();
        EXPECT_TRUE(lidos.contains(u"QR-Code:"_s + kPayloadPix)) << lidos.join(u'|').toStdString();
        // The cut holds the compensation section down to its barcode.
        int pretos = 0;
        for (int y = 345; y < 390; ++y)
            for (int x = 20; x < 400; ++x)
                pretos += qGray(ficha.pixel(x, y)) < 128 ? 1 : 0;
        EXPECT_GT(pretos, 45 * 100);
    }
}

TEST(QrCodePix, ConteudoExatoComZonaDeSilencioDeUmModulo)
{
    QTemporaryDir dir;
    // Accented receiver names travel as UTF-8; nothing precedes the payload.
    const QString payload = kPayloadPix + QStringLiteral("-São João");
    const QImage qr = imagemQrCode(payload);
    ASSERT_FALSE(qr.isNull());
    EXPECT_EQ(qr.width(), qr.height());
    for (int i = 0; i < qr.width(); ++i) {
        EXPECT_EQ(qGray(qr.pixel(i, 0)), 255);
        EXPECT_EQ(qGray(qr.pixel(0, i)), 255);
    }
    EXPECT_EQ(qGray(qr.pixel(1, 1)), 0);  // the finder pattern starts one module in
    EXPECT_TRUE(imagemQrCode(QString()).isNull());
    // Scaled as it prints (about 3 pixels a module at 200 dpi), on white paper.
    QImage papel(qr.width() * 3 + 40, qr.height() * 3 + 40, QImage::Format_Grayscale8);
    papel.fill(255);
    QPainter p(&papel);
    p.drawImage(QRect(20, 20, qr.width() * 3, qr.height() * 3), qr);
    p.end();
    const QString png = dir.filePath(QStringLiteral("qr.png"));
    ASSERT_TRUE(papel.save(png));
    // The symbol's bytes as they are (no character-set guess by the reader).
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), png});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    QByteArray lido = zbar.readAllStandardOutput();
    if (lido.endsWith('\n'))
        lido.chop(1);
    EXPECT_EQ(lido, payload.toUtf8());
}

TEST(ModuloHsbc, SomaDeTresTextos)
{
    const std::tuple<const char *, const char *, const char *, const char *> casos[] = {
        {"10", "0", "0", "10"}, {"1,5", "2", "3", "6,5"}, {"-1,25", "0,25", "100", "99"}, {"0,1", "0,2", "0", "0,3"}};
    for (const auto &[a, b, c, esperado] : casos)
        EXPECT_EQ(ModuloHsbc(QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(c)),
                  QString::fromLatin1(esperado));
    EXPECT_THROW(ModuloHsbc(QStringLiteral("1.5"), QStringLiteral("0"), QStringLiteral("0")), kolva::rtl::ConvertError);
    EXPECT_THROW(ModuloHsbc(QStringLiteral("abc"), QStringLiteral("0"), QStringLiteral("0")), kolva::rtl::ConvertError);
}

} // namespace
