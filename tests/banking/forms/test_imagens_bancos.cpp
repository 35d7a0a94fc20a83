// The pictures of a slip and of its compensation section, for every bank of
// the module, read back by zbarimg: the barcode must scan in both.
#include "tests/banking/forms/TituloDeTeste.h"

#include "banking/BankRegistry.h"
#include "banking/forms/ArquivoPdf.h"
#include "banking/forms/Layouts.h"
#include "banking/forms/SaidaBoleto.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kolva::banking;
using namespace kolva::banking::forms;
using namespace kolva::banking::teste;
using namespace Qt::StringLiterals;

namespace {

// Symbols zbarimg reads in a picture file, as "TYPE:text" lines.
QStringList simbolosLidos(const QString &imagem)
{
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), imagem});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Writes both pictures of the slip as the slips verb does and reads them.
void conferirImagens(TslTitulo &t, const QString &pasta, const QString &nome)
{
    const QString esperado = u"I2/5:"_s + t.CodigoBarra().Codigo;
    const QString boleto = pasta + u"/boleto-"_s + nome + u".png"_s;
    const QString ficha = pasta + u"/ficha-"_s + nome + u".png"_s;
    gravarPng(ImagemBoleto(t), boleto);
    const QImage imagemFicha = ImagemFichaCompensacao(t);
    EXPECT_EQ(imagemFicha.size(), QSize(794, 404));
    gravarPng(imagemFicha, ficha);
    EXPECT_EQ(simbolosLidos(boleto), QStringList{esperado});
    EXPECT_EQ(simbolosLidos(ficha), QStringList{esperado});
}

TEST(ImagensDosBancos, OCodigoDeBarrasDeCadaBancoSeLeNasDuasImagens)
{
    HojeFixo hoje;
    QTemporaryDir dir;
    const QStringList classes = RegistroBancos::doModulo().nomes();
    ASSERT_EQ(classes.size(), 34);
    for (const QString &classe : classes) {
        const QString codigo = classe.mid(QStringLiteral("TslBanco").size());
        SCOPED_TRACE(codigo.toStdString());
        auto t = tituloDoBanco(codigo);
        conferirImagens(*t, dir.path(), codigo);
    }
}

TEST(ImagensDosBancos, BoletoDeDuasPaginasTomaAPaginaDaFichaDeCompensacao)
{
    HojeFixo hoje;
    QTemporaryDir dir;
    for (const char *banco : {"341", "237", "104"}) {
        SCOPED_TRACE(banco);
        auto t = tituloDoBanco(QString::fromLatin1(banco));
        t->ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aSim;
        t->ImprimeFichaRegistro = TImprimeFichaRegistro::tSim;
        TBoleto padrao;
        PreencherBoleto(*t, padrao);
        const kolva::report::Document &paginas = padrao.prepare();
        ASSERT_EQ(paginas.pageCount(), 2);
        // Page 2 holds the compensation section, page 1 the registration copy.
        EXPECT_FALSE(paginas.pages[1].find(u"Autenticação mecânica - Ficha de Compensação"_s).empty());
        EXPECT_FALSE(paginas.pages[0].find(u"Ficha de Registro"_s).empty());
        conferirImagens(*t, dir.path(), QString::fromLatin1(banco));
    }
}

} // namespace
