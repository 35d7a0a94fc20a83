// The four slip layouts on their forms: which component holds which text,
// and what reaches the pages.
#include "tests/banking/forms/TituloDeTeste.h"

#include "banking/SlipErrors.h"
#include "banking/forms/Layouts.h"
#include "banking/forms/SaidaBoleto.h"
#include "platform/report/Render.h"
#include "platform/report/Units.h"
#include "platform/rtl/Parse.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <variant>

#include <gtest/gtest.h>

using namespace kolva::banking;
using namespace kolva::banking::forms;
using namespace kolva::banking::teste;
using kolva::rtl::Currency;
using namespace Qt::StringLiterals;

namespace {

// Amounts are given as text with a dot before the cents, so "1244.50" never passes through a
// floating-point literal. The forms print the same value as "1.244,50".
Currency reais(const char *texto) { return Currency::fromDecimalString(QString::fromLatin1(texto)); }

// Texts of the page items whose top lies within [topo, fim).
QStringList textosEntre(const kolva::report::Page &pagina, double topo, double fim)
{
    // Only the top edge decides. A text that starts above topo and reaches into the strip is left
    // out, and one that starts exactly at fim belongs to the next strip. The result keeps the
    // page's own order, and repeated texts stay repeated, which lets the callers count them.
    QStringList r;
    for (const auto *run : pagina.textRuns())
        if (run->rect.top() >= topo && run->rect.top() < fim && !run->text.isEmpty())
            r << run->text;
    return r;
}

// The same component name recurs in each section with its own ending: none in the receipt, "2" in
// the registration copy, "3" in the compensation section. The delivery band ends in "Entrega" and
// holds fewer of the components, so the tests add that ending only where they need it.
const QStringList kSufixos{QString(), QStringLiteral("2"), QStringLiteral("3")};

TEST(PreencherBoleto, CadaSecaoRecebeOsTextosDoBoleto)
{
    // The clock is fixed before the form is filled because the processing date, 02/03/2026 below,
    // is taken from it. The object must live until the end of the test, since its destructor gives
    // the real clock back.
    HojeFixo hoje;
    auto t = tituloDoBanco(QStringLiteral("341"));
    // Both optional sections are turned on so that all four bands are filled. With the flags left
    // as a new slip has them, the delivery and registration bands are disabled.
    t->ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aSim;
    t->ImprimeFichaRegistro = TImprimeFichaRegistro::tSim;
    t->Cedente.ContaBancaria.CIP = QStringLiteral("865");
    TBoleto f;
    PreencherBoleto(*t, f);
    // The check digit is asked of the slip itself, so this test covers where the digit is printed
    // and not how it is computed. The portfolio is "09" on the slip and is expected with three
    // digits on the form, which gives "009/12345678-" and then the digit.
    const QString digito = t->CalcularDigitoNossoNumero();
    const QString nosso = QStringLiteral("009/12345678-") + digito;

    // These texts are expected in all four sections, the delivery band included. Names of people
    // and companies are printed in capitals, accented letters too, while the slip holds them in
    // mixed case.
    const std::pair<const char *, QString> comuns[] = {
        {"txtCodigoBanco", QStringLiteral("341-7")},
        {"txtLocalPagamento", QStringLiteral("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO")},
        {"txtDataVencimento", QStringLiteral("15/03/2026")},
        {"txtNomeCedente", QStringLiteral("FRIGORÍFICO SÃO JOÃO LTDA")},
        {"txtAgenciaCodigoCedente", QStringLiteral("0057/12345-6")},
        {"txtNumeroDocumento", QStringLiteral("NF123")},
        {"txtDataProcessamento", QStringLiteral("02/03/2026")},
        {"txtNossoNumero", nosso},
        {"txtEspecieMoeda", QStringLiteral("R$")},
        {"txtValorDocumento", QStringLiteral("1.234,50")},
        {"txtSacadoNome", QStringLiteral("JOSÉ DA SILVA")},
        {"txtNomeBanco", QString()},  // Itaú prints its logo instead
    };
    for (const QString &sfx : kSufixos + QStringList{QStringLiteral("Entrega")})
        for (const auto &[base, esperado] : comuns)
            EXPECT_EQ(legenda(f, QString::fromLatin1(base) + sfx), esperado) << base << sfx.toStdString();

    // These are checked in the three full sections only. The last two are blank because the slip
    // carries no currency quantity and no discount or rebate. The number of the slip is printed a
    // second time, in the same format, under txtCodigoBaixa.
    const std::pair<const char *, QString> secoes[] = {
        {"lblLocalPagamento", QStringLiteral("Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)")},
        {"txtDataDocumento", QStringLiteral("02/03/2026")},
        {"txtEspecieDocumento", QStringLiteral("DM")},
        {"txtAceite", QStringLiteral("N")},
        {"txtCarteira", QStringLiteral("009")},
        {"txtSacadoCPFCGC", QStringLiteral("CPF: 123.456.789-01")},
        {"txtSacadoRuaNumeroComplemento", QStringLiteral("RUA DAS FLORES, 100   APTO 2")},
        {"txtSacadoCEPBairroCidadeEstado", QStringLiteral("01310-100    CENTRO    SÃO PAULO    SP")},
        {"txtCodigoBaixa", nosso},
        {"txtQuantidadeMoeda", QString()},
        {"txtValorDescontoAbatimento", QString()},
    };
    for (const QString &sfx : kSufixos)
        for (const auto &[base, esperado] : secoes)
            EXPECT_EQ(legenda(f, QString::fromLatin1(base) + sfx), esperado) << base << sfx.toStdString();
    // The three names don't share one spelling: the middle one is txtCip2, with small letters.
    // That is why they are written out one by one instead of being built from a base name and
    // kSufixos.
    EXPECT_EQ(legenda(f, "txtCIP"), u"865");
    EXPECT_EQ(legenda(f, "txtCip2"), u"865");
    EXPECT_EQ(legenda(f, "txtCIP3"), u"865");
    // Each section holds the logo images of several banks side by side and only the one of the
    // slip's bank receives a picture. The next loop takes a few of the others, from different
    // bands, and expects them to stay without one.
    for (const char *nome : {"imgNomeBancoItau", "imgNomeBancoItau2", "imgNomeBancoItau3", "imgNomeBancoItauEntrega"})
        EXPECT_FALSE(f.imagem(QString::fromLatin1(nome)).picture().isNull()) << nome;
    for (const char *nome : {"imgNomeBanco", "imgNomeBanco03", "imgNomeBancoRealEntrega", "imgNomeBancoSicredi2"})
        EXPECT_TRUE(f.imagem(QString::fromLatin1(nome)).picture().isNull()) << nome;
    // The barcode is built again from the slip after the filling, and both its typed line and its
    // picture must equal what the form holds. This works only while the slip isn't changed between
    // the two.
    const TslCobCodBar barras = t->CodigoBarra();
    EXPECT_EQ(legenda(f, "txtLinhaDigitavel3"), barras.LinhaDigitavel());
    EXPECT_EQ(f.imagem("imgCodigoBarras3").picture(), barras.Imagem());
    // Unlike the labels, the title keeps the payer's name in its own case. The blank at the start
    // and the two blanks before the bank's name are part of the expected text; the form for slips
    // without registration words its title differently.
    EXPECT_EQ(f.title(), u" Cobrança - NF123  "_s + t->Cedente.ContaBancaria.Banco.Nome() + u" - Sacado: José da Silva"_s);

    // On the pages: four sections need two A4 pages; the compensation section
    // starts page 2 at its foot, with the typed line in its header.
    const kolva::report::Document &doc = f.prepare();
    ASSERT_EQ(doc.pageCount(), 2);
    const double altura = doc.pages[0].size.height();
    EXPECT_EQ(doc.pages[0].find(QStringLiteral("JOSÉ DA SILVA")).size(), 3u);  // delivery, receipt, registration
    // The count is asserted, not just expected, because the next line takes element 0 of the same
    // search, which would be out of bounds if nothing were found.
    ASSERT_EQ(doc.pages[1].find(barras.LinhaDigitavel()).size(), 1u);
    EXPECT_GE(doc.pages[1].find(barras.LinhaDigitavel())[0]->rect.top(), altura - 378);
    EXPECT_TRUE(textosEntre(doc.pages[1], altura - 378, altura).contains(QStringLiteral("JOSÉ DA SILVA")));
}

TEST(PreencherBoleto, SecoesOpcionaisDesligadasCabemNumaPagina)
{
    HojeFixo hoje;
    auto t = tituloDoBanco(QStringLiteral("237"));
    TBoleto f;
    PreencherBoleto(*t, f);
    // The slip is used as tituloDoBanco gives it, with neither optional section asked for.
    // Disabled bands must take no room either: the captions of both are looked for on the page,
    // and the two remaining sections have to fit a single sheet.
    EXPECT_FALSE(f.faixa(Secao::Entrega).isEnabled());
    EXPECT_FALSE(f.faixa(Secao::Registro).isEnabled());
    const kolva::report::Document &doc = f.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    const kolva::report::Page &p = doc.pages[0];
    EXPECT_TRUE(p.find(QStringLiteral("Comprovante de Entrega")).empty());
    EXPECT_TRUE(p.find(QStringLiteral("Ficha de Registro")).empty());
    // Two occurrences on the whole page are the receipt and the compensation section. The count of
    // one within the bottom 378 units, below, then proves that the two are apart, one above that
    // strip and one inside it.
    EXPECT_EQ(p.find(QStringLiteral("JOSÉ DA SILVA")).size(), 2u);
    // The compensation section lies at the foot of the page, under the receipt.
    const double altura = p.size.height();
    EXPECT_EQ(textosEntre(p, altura - 378, altura).count(QStringLiteral("JOSÉ DA SILVA")), 1);
    EXPECT_TRUE(textosEntre(p, altura - 378, altura).contains(QStringLiteral("Autenticação mecânica - Ficha de Compensação")));
}

TEST(PreencherBoleto, Banco341SemRegistroNaoImprimeCarteiraNemValores)
{
    HojeFixo hoje;
    // The same slip is printed without and with registration. The amounts are set in both rounds,
    // so a blank label in the first comes from the registration flag and not from a missing value.
    for (int registrada : {0, 1}) {
        auto t = tituloDoBanco(QStringLiteral("341"));
        t->CobrancaRegistrada = registrada;
        t->DescontoAbatimento = reais("10");
        t->ValorCobrado = reais("1244.50");
        t->ValorOutrosCreditos = reais("20");
        TBoleto f;
        PreencherBoleto(*t, f);
        // Only the receipt and the compensation section are read, as the registration copy isn't
        // turned on for this slip.
        for (const QString &sfx : {QString(), QStringLiteral("3")}) {
            const bool imprime = registrada == 1;
            EXPECT_EQ(legenda(f, "txtCarteira" + sfx), imprime ? u"009"_s : QString());
            EXPECT_EQ(legenda(f, "txtValorDescontoAbatimento" + sfx), imprime ? u"10,00"_s : QString());
            EXPECT_EQ(legenda(f, "txtValorCobrado" + sfx), imprime ? u"1.244,50"_s : QString());
            EXPECT_EQ(legenda(f, "txtValorMoraMultaB" + sfx), imprime ? u"20,00"_s : QString());
            EXPECT_EQ(legenda(f, "lblOutrasDeducoes" + sfx), imprime ? u"(-) Outras Deduções"_s : QString());
            EXPECT_EQ(legenda(f, "lblOutrosAcrescimos" + sfx), imprime ? u"(+) Outros Acréscimos"_s : QString());
            // The discount and the other credits each have a pair of labels, with and without a
            // final B. The 10,00 goes to the plain discount label and the 20,00 to the B label of
            // the other pair, so the remaining label of each pair must stay blank whether or not
            // the slip is registered.
            EXPECT_EQ(legenda(f, "txtValorDescontoAbatimentoB" + sfx), QString());
            EXPECT_EQ(legenda(f, "txtValorMoraMulta" + sfx), QString());
        }
    }
}

TEST(PreencherBoleto, CabecalhoSegueOBanco)
{
    HojeFixo hoje;
    // One row for each bank and correspondent bank. The correspondent matters even when the bank
    // is the same: 237 prints as 237-4 with 707, and as 237-2 with 229 or with none. The delivery
    // band has its own code column because 094 shows 094-1 in the other sections and 094-9 there.
    struct Caso {
        const char *banco;
        const char *correspondente;
        const char *codigo;         // receipt, registration, compensation
        const char *codigoEntrega;
        QString local;
        bool nomeVisivel;           // the bank's name stays on its label
        const char *logotipo;       // image that shows in the receipt, or empty
        QString cedente;
    };
    const QString cedente = QStringLiteral("FRIGORÍFICO SÃO JOÃO LTDA");
    // The phrase is left open for each row to finish. Where a logo replaces the bank's name the
    // name label is blank, and the caption takes over that blank, ending in "qualquer Agência )".
    // An empty local in a row, as for 356, means that the visible name goes before the
    // parenthesis.
    const QString qualquer = QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer Agência ");
    const Caso casos[] = {
        {"748", "", "748-X", "748-X", qualquer + u')', false, "imgNomeBancoSicredi", cedente},
        {"237", "707", "237-4", "237-4", QStringLiteral("Local de Pagamento"), true, "",
         cedente + u" / BANCO DAYCOVAL S.A"_s},
        {"237", "229", "237-2", "237-2", QStringLiteral("Local de Pagamento"), true, "", cedente},
        {"237", "", "237-2", "237-2", qualquer + u"BRADESCO S.A.)"_s, true, "", cedente},
        {"094", "", "094-1", "094-9", qualquer + u')', false, "imgNomeBancoFinaxis", cedente},
        {"399", "", "399-9", "399-9", QStringLiteral("Local de Pagamento (Pagar preferencialmente em agência do HSBC)"),
         true, "imgNomeBanco", cedente},
        {"356", "", "356-5", "356-5", QString(), true, "imgNomeBancoReal", cedente},
        {"001", "", "001-9", "001-9", QStringLiteral("Local de Pagamento"), true, "", cedente},
        {"637", "637", "637-8", "637-8", qualquer + u')', false, "imgNomeBancoSofisa1",
         cedente + u"      CNPJ: 12345678000199"_s},
        {"208", "", "208-1", "208-1", qualquer + u')', false, "imgNomeBancoBTG1", cedente},
    };
    for (const Caso &c : casos) {
        // The correspondent is part of the trace because bank 237 appears three times, and its
        // code alone wouldn't tell which row failed.
        SCOPED_TRACE(c.banco + std::string("/") + c.correspondente);
        auto t = tituloDoBanco(QString::fromLatin1(c.banco));
        t->Cedente.ContaBancaria.BancoCorrespondente = QString::fromLatin1(c.correspondente);
        t->ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aSim;
        TBoleto f;
        PreencherBoleto(*t, f);
        const QString nome = t->Cedente.ContaBancaria.Banco.Nome();
        // The registration copy is skipped because its section isn't turned on; the delivery band
        // is, and is checked apart since its rules differ.
        for (const QString &sfx : {QString(), QStringLiteral("3")}) {
            EXPECT_EQ(legenda(f, "txtCodigoBanco" + sfx), QString::fromLatin1(c.codigo));
            // Without a rule of its own the caption names the bank as its label shows it.
            EXPECT_EQ(legenda(f, "lblLocalPagamento" + sfx), c.local.isEmpty() ? qualquer + nome + u')' : c.local);
            EXPECT_EQ(legenda(f, "txtNomeBanco" + sfx), c.nomeVisivel ? nome : QString());
            EXPECT_EQ(legenda(f, "txtNomeCedente" + sfx), c.cedente);
        }
        EXPECT_EQ(legenda(f, "txtCodigoBancoEntrega"), QString::fromLatin1(c.codigoEntrega));
        // The delivery band knows only the Daycoval rule.
        EXPECT_EQ(legenda(f, "txtNomeCedenteEntrega"),
                  QString::fromLatin1(c.correspondente) == u"707" ? c.cedente : cedente);
        // An empty logotipo starts with the terminating zero, so this condition reads as "a logo
        // is expected". The count further down covers the opposite case, in which no logo may
        // show.
        if (*c.logotipo) {
            EXPECT_FALSE(f.imagem(QString::fromLatin1(c.logotipo)).picture().isNull());
        }
        // Counting every filled image of the receipt whose name starts with imgNomeBanco catches a
        // second logo that a lookup by name would miss. The cast gives null for labels, memos and
        // other components, which are passed over.
        int logos = 0;
        for (const auto &comp : f.faixa(Secao::Recibo).components())
            if (auto *img = dynamic_cast<kolva::report::Image *>(comp.get());
                img && img->name().startsWith(u"imgNomeBanco") && !img->picture().isNull())
                ++logos;
        EXPECT_EQ(logos, *c.logotipo ? 1 : 0);
    }
}

TEST(PreencherBoleto, Bancos594E004MudamAFonteDoNome)
{
    HojeFixo hoje;
    auto asa = tituloDoBanco(QStringLiteral("594"));
    TBoleto f;
    PreencherBoleto(*asa, f);
    // The name is moved to a slightly different height in each section: 4 in the receipt and 5 in
    // the compensation section.
    const std::pair<QString, double> topos[] = {{QString(), 4}, {QStringLiteral("3"), 5}};
    for (const auto &[sfx, topo] : topos) {
        EXPECT_EQ(legenda(f, "txtNomeBanco" + sfx), u"ASA");
        EXPECT_EQ(f.label("txtNomeBanco" + sfx).font().pointSizeF(), 19);
        EXPECT_EQ(f.label("txtNomeBanco" + sfx).top(), topo);
    }
    // Brought to the front: in front of every logo image of its band.
    const auto &componentes = f.faixa(Secao::Recibo).components();
    // Components later in the list are drawn over earlier ones. The loop has no early exit, so
    // ultimaImagem ends at the last logo of the band. If the label weren't found, posicaoNome
    // would stay at -1 and the comparison would fail, as -1 is never greater than another index or
    // -1.
    qsizetype posicaoNome = -1, ultimaImagem = -1;
    for (qsizetype i = 0; i < qsizetype(componentes.size()); ++i) {
        if (componentes[size_t(i)]->name() == u"txtNomeBanco")
            posicaoNome = i;
        if (componentes[size_t(i)]->name().startsWith(u"imgNomeBanco"))
            ultimaImagem = i;
    }
    EXPECT_GT(posicaoNome, ultimaImagem);

    // Bank 004 gets the opposite treatment: the label keeps the bank's full name, in an 8-point
    // font instead of 19. A second form is used so that nothing set for 594 remains on it.
    auto b004 = tituloDoBanco(QStringLiteral("004"));
    TBoleto g;
    PreencherBoleto(*b004, g);
    EXPECT_EQ(legenda(g, "txtNomeBanco"), b004->Cedente.ContaBancaria.Banco.Nome());
    EXPECT_EQ(g.label("txtNomeBanco").font().pointSizeF(), 8);
}

TEST(PreencherBoleto, Banco594PalavraDoCabecalhoCabeNaCaixaEmTodasAsSecoes)
{
    HojeFixo hoje;
    auto asa = tituloDoBanco(QStringLiteral("594"));
    asa->ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aSim;
    asa->ImprimeFichaRegistro = TImprimeFichaRegistro::tSim;
    TBoleto f;
    PreencherBoleto(*asa, f);
    const kolva::report::Document &paginas = f.prepare();
    int palavras = 0;
    for (int i = 0; i < paginas.pageCount(); ++i) {
        const kolva::report::Page &pagina = paginas.pages[size_t(i)];
        // The page is drawn at 96 dots per inch because the coordinates of its items are used
        // below as pixel positions, without scaling. At another resolution the sampled pixel would
        // lie elsewhere on the sheet.
        const QImage desenho = kolva::report::renderPage(paginas, i, 96);
        for (const kolva::report::TextRun *run : pagina.find(QStringLiteral("ASA"))) {
            ++palavras;
            // The box is as tall as a line of its 19-point font: nothing of the word is cut.
            EXPECT_GE(run->rect.height() + 1e-6, kolva::report::lineHeight(run->font)) << run->rect.height();
            // The section's heavy rule under the header still shows under the word.
            for (const auto &item : pagina.items) {
                // The header's rule is recognised by its shape: a horizontal line with a pen
                // exactly 2 wide, whose height falls less than 40 units below the top of the word.
                // Thinner rules, vertical ones and the rules of other sections are passed over.
                const auto *linha = std::get_if<kolva::report::LineItem>(&item);
                if (!linha || linha->pen.widthF() != 2 || linha->line.dy() != 0)
                    continue;
                const double y = linha->line.y1();
                if (y > run->rect.top() && y < run->rect.top() + 40) {
                    // The pixel is taken on the rule, at the middle of the word's box. A gray
                    // value runs from 0, black, to 255, white, so below 128 means that the dark
                    // rule is still there and the label's background hasn't painted over it.
                    EXPECT_LT(qGray(desenho.pixel(int(run->rect.center().x()), int(y))), 128) << y;
                }
            }
        }
    }
    // One word for each of the four sections over all the pages. Without this count the test would
    // pass with no word found, as the checks above run only for the words that the search returns.
    EXPECT_EQ(palavras, 4);
}

// The expected list is the whole content of the instructions memo, so the order of the lines is
// tested together with their wording.
struct CasoInstrucoes {
    const char *nome;
    const char *banco;
    int gera;
    const char *correspondente;
    QStringList esperado;
};

// Dates and amounts are set whatever gera is. With gera at 0 they must still give no line, which
// shows that the flag alone turns the generated lines on. The rebate and the late interest are
// left without dates of their own, and a caller that needs other values must change them after
// this call.
void prepararInstrucoes(TslTitulo &t, int gera, const char *correspondente)
{
    t.Instrucoes = QStringList{QStringLiteral("Linha A"), QStringLiteral("Linha B")};
    t.GeraObsevacaoPadraoVariaveis = gera;
    t.DataProtesto = QDate(2026, 3, 20);
    t.ValorAbatimento = reais("10");
    // The discount is negative to show that such an amount still gives a line, printed with the
    // sign before the currency as "-R$ 2,00". Only a zero amount drops its line.
    t.ValorDesconto = reais("-2");
    t.DataDesconto = QDate(2026, 3, 10);
    t.ValorMoraJuros = reais("1234.5");
    t.Cedente.ContaBancaria.BancoCorrespondente = QString::fromLatin1(correspondente);
}

TEST(MontarInstrucoes, LinhasGeradasProprioEFiduciarias)
{
    HojeFixo hoje;
    // The lines come in a fixed order: protest, rebate, discount, interest. The interest of 1234.5
    // is completed to two decimals and grouped, as R$ 1.234,50, and has no starting date here
    // because DataMoraJuros isn't set.
    const QStringList geradas{
        QStringLiteral("Protestar em 20/03/2026"),
        QStringLiteral("Conceder abatimento de R$ 10,00 para pagamento até 15/03/2026"),  // no rebate date: due date
        QStringLiteral("Conceder desconto de -R$ 2,00 para pagamento até 10/03/2026"),
        QStringLiteral("Cobrar juros de R$ 1.234,50 por dia de atraso"),
    };
    const QStringList proprias{QStringLiteral("Linha A"), QStringLiteral("Linha B")};
    // These lines keep the issuer's name in its own case and its CNPJ and postal code as bare
    // digits, unlike the formatted texts in the labels. They are put together from the issuer's
    // name, number and address on the slip.
    const QStringList fiduciarias{
        QStringLiteral("Titulo cedido fiduciariamente, não pagar diretamente a Frigorífico São João Ltda"),
        QStringLiteral("Frigorífico São João Ltda CNPJ: 12345678000199"),
        QStringLiteral("Rodovia BR-153, km 12 - 74000000 Zona Rural Goiânia GO"),
    };
    // The generated lines go before the slip's own, except for bank 329, where they follow.
    // Correspondent 320 adds the fiduciary lines at the end, for the standard form and for 104,
    // but not for 021. Bank 399 without registration leaves out the first of them, hence mid(1),
    // which keeps the last two.
    const CasoInstrucoes casos[] = {
        {"sem linhas geradas", "341", 0, "", proprias},
        {"geradas antes das proprias", "341", 1, "", geradas + proprias},
        {"329: proprias primeiro", "329", 1, "", proprias + geradas},
        {"correspondente 320", "237", 0, "320", proprias + fiduciarias},
        {"104 com 320", "104", 0, "320", proprias + fiduciarias},
        {"104 e 329 seguem a ordem comum", "104", 1, "", geradas + proprias},
        {"021 sem linhas fiduciarias", "021", 0, "320", proprias},
        {"399 sem registro: duas linhas fiduciarias", "399", 0, "320", proprias + fiduciarias.mid(1)},
    };
    for (const CasoInstrucoes &c : casos) {
        SCOPED_TRACE(c.nome);
        auto t = tituloDoBanco(QString::fromLatin1(c.banco));
        prepararInstrucoes(*t, c.gera, c.correspondente);
        // Registration decides which form bank 399 gets, so the flag has to be cleared before the
        // form is created. With registration the bank would print on the standard form.
        if (QString::fromLatin1(c.banco) == u"399")
            t->CobrancaRegistrada = 0;
        // The form is created from the slip, not declared as a TBoleto, because the rows include
        // banks 104, 021 and 399, each with a form of its own.
        auto f = criarFormularioPreenchido(*t);
        for (const QString &sfx : kSufixos) {
            if (sfx == u"2")
                continue;  // registration section off
            EXPECT_EQ(f->memo("txtInstrucoes" + sfx).lines(), c.esperado);
        }
    }
    // Without a discount date the line has no date part; a zero amount gives no line.
    auto t = tituloDoBanco(QStringLiteral("341"));
    // The shared values are set first and then three of them are changed. The discount loses its
    // date, the rebate becomes zero and the interest gains a starting date, so three generated
    // lines are left of the four, and the last ends in "a partir de 16/03/2026".
    prepararInstrucoes(*t, 1, "");
    t->DataDesconto = DataHora();
    t->ValorAbatimento = Currency();
    t->DataMoraJuros = QDate(2026, 3, 16);
    TBoleto f;
    PreencherBoleto(*t, f);
    EXPECT_EQ(f.memo("txtInstrucoes").lines(),
              (QStringList{QStringLiteral("Protestar em 20/03/2026"), QStringLiteral("Conceder desconto de -R$ 2,00"),
                           QStringLiteral("Cobrar juros de R$ 1.234,50 por dia de atraso para pagamento a partir de "
                                          "16/03/2026")}
               + proprias));
}

TEST(PreencherBoleto, QrCodeDoPixSoComGerarEUmTexto)
{
    HojeFixo hoje;
    struct Caso {
        int gerar;
        QString texto;
        bool mostra;
    };
    // The image needs both the request and the text. Each of the last two rows takes away one of
    // them, and either absence is enough to hide it.
    const Caso casos[] = {{1, kPayloadPix, true}, {1, QString(), false}, {0, kPayloadPix, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.gerar);
        auto t = tituloDoBanco(QStringLiteral("341"));
        t->EmissaoQrCode.Gerar = c.gerar;
        t->QRCodePix.QrCode = c.texto;
        TBoleto f;
        PreencherBoleto(*t, f);
        for (const QString &sfx : {QString(), QStringLiteral("3")}) {
            const kolva::report::Image &qr = f.imagem("ImgQRCode" + sfx);
            EXPECT_EQ(qr.isVisible(), c.mostra);
            EXPECT_EQ(qr.picture().isNull(), !c.mostra);
            // The instructions make room for the image: with it the memo narrows from 502 to 368
            // and its font goes from 7 to 6 points. Without it both must keep the form's usual
            // values, or the text would be squeezed beside an empty space.
            EXPECT_EQ(f.memo("txtInstrucoes" + sfx).width(), c.mostra ? 368 : 502);
            EXPECT_EQ(f.memo("txtInstrucoes" + sfx).font().pointSizeF(), c.mostra ? 6 : 7);
        }
        // On the page: one picture per section where the QR image lies.
        const kolva::report::Document &doc = f.prepare();
        // The QR image is told from the logos and the barcode by its shape, being the only picture
        // with equal sides. Two are expected, one in the receipt and one in the compensation
        // section, as the other sections are off. The slip fits one page, so only the first is
        // searched.
        int quadrados = 0;
        for (const auto &item : doc.pages[0].items)
            if (const auto *img = std::get_if<kolva::report::ImageItem>(&item))
                quadrados += img->rect.width() == img->rect.height() ? 1 : 0;
        EXPECT_EQ(quadrados, c.mostra ? 2 : 0);
    }
}

TEST(PreencherBoleto, EnderecoDoCedenteMoveONome)
{
    HojeFixo hoje;
    for (bool comEndereco : {true, false}) {
        auto t = tituloDoBanco(QStringLiteral("341"));
        t->Cedente.EnderecoCedente = comEndereco ? QStringLiteral("Rodovia BR-153, km 12") : QString();
        TBoleto f;
        PreencherBoleto(*t, f);
        const kolva::report::Label &nome = f.label("txtNomeCedente");
        const kolva::report::Label &endereco = f.label("txtEnderecoCedente");
        EXPECT_EQ(endereco.isVisible(), comEndereco);
        // The address is printed exactly as the slip holds it, not in capitals like the name. With
        // an address the name moves right and up, from (8, 71) to (48, 61), to leave the line
        // below free; in the compensation section it is the caption of the name that moves, from
        // 61 to 65.
        EXPECT_EQ(endereco.caption(), t->Cedente.EnderecoCedente);
        EXPECT_EQ(nome.left(), comEndereco ? 48 : 8);
        EXPECT_EQ(nome.top(), comEndereco ? 61 : 71);
        EXPECT_EQ(f.label("lblNomeCedente3").top(), comEndereco ? 65 : 61);
    }
}

TEST(PreencherBoleto, PagadorEAvalista)
{
    HojeFixo hoje;
    auto t = tituloDoBanco(QStringLiteral("341"));
    // A payer of the "other" kind has its number printed as it stands, with no CPF or CNPJ before
    // it and no punctuation.
    t->Sacado.TipoInscricao = TTipoInscricao::tiOutro;
    t->Sacado.NumeroCPFCGC = QStringLiteral("EX-998877");
    t->SacadoAvalista.Nome = QStringLiteral("Maria Souza");
    // The guarantor is declared a natural person but has a number of 14 digits, and the form is
    // expected to print it as a CNPJ. For the guarantor the number, not the declared kind, settles
    // the format.
    t->SacadoAvalista.TipoInscricao = TTipoInscricao::tiPessoaFisica;
    t->SacadoAvalista.NumeroCPFCGC = QStringLiteral("12345678000199");
    TBoleto f;
    PreencherBoleto(*t, f);
    EXPECT_EQ(legenda(f, "txtSacadoCPFCGC"), u"EX-998877");
    EXPECT_EQ(legenda(f, "txtSacadoAvalistaNome3"), u"MARIA SOUZA");
    EXPECT_EQ(legenda(f, "txtSacadoAvalistaCPFCGC3"), u"CNPJ: 12.345.678/0001-99");
    EXPECT_EQ(legenda(f, "lblSacadoAvalista"), u"Sacador / Avalista ");

    // Only the name is cleared; the guarantor's number stays on the slip. The caption and the
    // number must vanish with the name all the same. The second filling goes to a new form, so a
    // blank can't be confused with a text left from the first.
    t->SacadoAvalista.Nome.clear();
    t->Sacado.TipoInscricao = TTipoInscricao::tiPessoaJuridica;
    t->Sacado.NumeroCPFCGC = QStringLiteral("12345678000199");
    TBoleto g;
    PreencherBoleto(*t, g);
    EXPECT_EQ(legenda(g, "txtSacadoCPFCGC3"), u"CNPJ: 12.345.678/0001-99");
    for (const char *nome : {"lblSacadoAvalista", "txtSacadoAvalistaNome", "txtSacadoAvalistaCPFCGC3"})
        EXPECT_EQ(legenda(g, QString::fromLatin1(nome)), QString()) << nome;
}

TEST(PreencherBoleto, FalhasAntesDeEscreverNoFormulario)
{
    HojeFixo hoje;
    struct Caso {
        const char *banco;
        const char *nosso;
        int digito;
        QString mensagem;  // empty: the number parser's conversion error
    };
    // A number made of zeros counts as blank, even when written "000,00", and the message repeats
    // the text as it was typed. A letter in it raises the conversion error instead. For bank 229
    // the message depends on whether the check digit is to be printed: with it, the refusal names
    // bank 237.
    const Caso casos[] = {
        {"341", "", 0, QStringLiteral("Nosso Número em branco ou Inválido ()!")},
        {"341", "0", 0, QStringLiteral("Nosso Número em branco ou Inválido (0)!")},
        {"341", "000,00", 0, QStringLiteral("Nosso Número em branco ou Inválido (000,00)!")},
        {"341", "12A45", 0, QString()},
        {"229", "123", 0, QStringLiteral("O banco 229 não está disponível")},
        {"229", "123", 1, QStringLiteral("Os boletos para o banco 237 não estão disponíveis")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nosso);
        auto t = tituloDoBanco(QString::fromLatin1(c.banco));
        t->NossoNumero = QString::fromLatin1(c.nosso);
        t->Cedente.ContaBancaria.ImprimirDigitoBoleto = c.digito;
        TBoleto f;
        if (c.mensagem.isEmpty()) {
            EXPECT_THROW(PreencherBoleto(*t, f), kolva::rtl::ConvertError);
        } else {
            try {
                PreencherBoleto(*t, f);
                // If the call returned normally no handler would run and the test would pass, so
                // reaching this line is itself a failure.
                ADD_FAILURE() << "no failure";
            } catch (const ErroCobranca &e) {
                EXPECT_EQ(e.mensagem(), c.mensagem);
            }
        }
        // The title and a payer label are still blank after the failure. The checks come before
        // the first text is written, and a refused slip leaves no half-filled form behind.
        EXPECT_TRUE(f.title().isEmpty());
        EXPECT_TRUE(legenda(f, "txtSacadoNome").isEmpty());
    }
}

TEST(PreencherBoletoSemRegistro, Banco399SemRegistro)
{
    HojeFixo hoje;
    auto t = tituloDoBanco(QStringLiteral("399"));
    t->CobrancaRegistrada = 0;
    // The printing of the check digit is turned on, yet this form must show the bare 12345678. On
    // the standard form the same slip number is followed by a dash and its digit.
    t->Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    t->ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aSim;
    t->Parcela = QStringLiteral("2/3");
    auto formulario = criarFormularioPreenchido(*t);
    ASSERT_EQ(formulario->modelo(), Modelo::SemRegistro);
    const FormularioBoleto &f = *formulario;
    for (const QString &sfx : {QString(), QStringLiteral("3")}) {
        EXPECT_EQ(legenda(f, "txtNossoNumero" + sfx), u"12345678");  // never a check digit here
        // The issuer's code stands alone here, without the branch before it or the digit after it;
        // the standard form prints 0057/12345-6 for the same issuer.
        EXPECT_EQ(legenda(f, "txtAgenciaCodigoCedente" + sfx), u"12345");
        for (const char *vazio : {"txtEspecieDocumento", "txtAceite", "txtDataProcessamento", "txtCodigoBaixa"})
            EXPECT_EQ(legenda(f, QString::fromLatin1(vazio) + sfx), QString()) << vazio;
        EXPECT_EQ(legenda(f, "txtEspecieMoeda" + sfx), u"REAL");
        EXPECT_EQ(legenda(f, "txtParcela" + sfx), u"2/3");
        EXPECT_EQ(legenda(f, "lblLocalPagamento" + sfx),
                  u"Local de Pagamento (Pagar preferencialmente em agência do HSBC)");
        EXPECT_EQ(legenda(f, "txtNomeCedente" + sfx), u"FRIGORÍFICO SÃO JOÃO LTDA      CNPJ: 12345678000199");
        EXPECT_EQ(legenda(f, "txtNomeBanco" + sfx), t->Cedente.ContaBancaria.Banco.Nome());
    }
    // The delivery band shows the name without the CNPJ that follows it in the other sections. The
    // address label just below it holds only the street, in its own case, even though the slip
    // also has a number and a district.
    EXPECT_EQ(legenda(f, "txtNomeCedenteEntrega"), u"FRIGORÍFICO SÃO JOÃO LTDA");
    EXPECT_EQ(legenda(f, "txtCedenteRuaNumeroComplementoBairro"), u"Rodovia BR-153");
    EXPECT_FALSE(f.imagem("imgNomeBanco").picture().isNull());
    EXPECT_TRUE(f.imagem("imgNomeBancoReal").picture().isNull());
    EXPECT_EQ(f.title(), u"Cobrança - NF123 - "_s + t->Cedente.ContaBancaria.Banco.Nome() + u" - Sacado: José da Silva"_s);
    // The search gives null for a component that the form doesn't have, which makes it the way to
    // test for absence. This form has no place for a QR code at all, as opposed to having one that
    // is hidden.
    EXPECT_FALSE(f.find<kolva::report::Image>(QStringLiteral("ImgQRCode")));

    // With registration bank 399 prints on the standard form.
    t->CobrancaRegistrada = 1;
    EXPECT_EQ(criarFormularioPreenchido(*t)->modelo(), Modelo::Padrao);
}

TEST(PreencherBoleto104, FormularioDaCaixa)
{
    HojeFixo hoje;
    auto t = tituloDoBanco(QStringLiteral("104"));
    t->ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aSim;
    t->ImprimeFichaRegistro = TImprimeFichaRegistro::tSim;
    t->Cedente.ContaBancaria.BancoCorrespondente = QStringLiteral("707");
    t->Cedente.ContaBancaria.BoletoResponsabilidade = QStringLiteral("S");
    auto formulario = criarFormularioPreenchido(*t);
    ASSERT_EQ(formulario->modelo(), Modelo::Caixa);
    const FormularioBoleto &f = *formulario;
    const QString daycoval = QStringLiteral("FRIGORÍFICO SÃO JOÃO LTDA / BANCO DAYCOVAL S.A");
    // On this form the correspondent's name is added in the delivery band as well as in the full
    // sections. The bank's name is blank everywhere because its logo takes the place, as the
    // images checked below show.
    for (const QString &sfx : kSufixos + QStringList{QStringLiteral("Entrega")}) {
        EXPECT_EQ(legenda(f, "txtNomeCedente" + sfx), daycoval);
        EXPECT_EQ(legenda(f, "txtNomeBanco" + sfx), QString());
        EXPECT_EQ(legenda(f, "txtCodigoBanco" + sfx), u"104-0");
    }
    for (const char *img : {"imgNomeBancoEntrega", "imgNomeBanco", "imgNomeBanco2", "imgNomeBanco3"})
        EXPECT_FALSE(f.imagem(QString::fromLatin1(img)).picture().isNull()) << img;
    EXPECT_EQ(legenda(f, "lblInstrucoes"), u"Instruções (Texto de Responsabilidade do Sacador/Avalista)");
    // The registration copy's caption has a full stop before the parenthesis and the other two
    // don't. The difference belongs to the expected texts.
    EXPECT_EQ(legenda(f, "lblInstrucoes2"), u"Instruções (Texto de Responsabilidade do Sacador/Avalista.)");
    EXPECT_EQ(legenda(f, "lblInstrucoes3"), u"Instruções (Texto de Responsabilidade do Sacador/Avalista)");
    const QString linha = t->CodigoBarra().LinhaDigitavel();
    // The typed line goes into two labels on this form, ending in 4 and in 3, and both must agree
    // with the barcode built from the slip.
    EXPECT_EQ(legenda(f, "txtLinhaDigitavel4"), linha);
    EXPECT_EQ(legenda(f, "txtLinhaDigitavel3"), linha);
    EXPECT_FALSE(f.find<kolva::report::Label>(QStringLiteral("txtCIP")));
    EXPECT_FALSE(f.find<kolva::report::Label>(QStringLiteral("lblSacadoAvalista2")));
    const kolva::report::Document &doc = formulario->prepare();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.pages[0].find(QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios)"))
                  .size(),
              1u);
}

TEST(PreencherBoleto021, FormularioDoBanestes)
{
    HojeFixo hoje;
    for (const char *recibo : {"1", ""}) {
        SCOPED_TRACE(recibo);
        auto t = tituloDoBanco(QStringLiteral("021"));
        t->ImprimeFichaRegistro = TImprimeFichaRegistro::tSim;
        t->Cedente.ContaBancaria.BancoCorrespondente = QStringLiteral("707");
        t->Cedente.ContaBancaria.CIP = QStringLiteral("123");
        t->Cedente.EnderecoCedente = QStringLiteral("Rodovia BR-153, km 12");
        t->Cedente.LinhaDigitavelRecibPagador = QString::fromLatin1(recibo);
        // The key is printed from the slip's barcode, so a form filled before any barcode was
        // built has to build it first. This precondition keeps the test on that case: a slip with
        // the key already present would hide a wrong order of steps.
        ASSERT_TRUE(t->ChaveASBACE.isEmpty());  // a new slip: no barcode built yet
        auto formulario = criarFormularioPreenchido(*t);
        ASSERT_EQ(formulario->modelo(), Modelo::Banestes);
        const FormularioBoleto &f = *formulario;
        const TslCobCodBar barras = t->CodigoBarra();
        // Indexes 19 to 43 are the last 25 digits of the 44 in a bank slip's barcode, the free
        // field that each bank fills in its own way. The expected text is cut from the barcode
        // itself, so the label and the bars can't disagree.
        const QString chave = QStringLiteral("CHAVE ASBACE: ") + barras.Codigo.mid(19, 25);
        for (const char *nome : {"txtChaveASBACE1", "txtChaveASBACE2", "txtChaveASBACE3"})
            EXPECT_EQ(legenda(f, QString::fromLatin1(nome)), chave) << nome;
        for (const char *nome : {"txtCIP", "txtCip2", "txtCIP3"})
            EXPECT_EQ(legenda(f, QString::fromLatin1(nome)), u"123") << nome;
        // Daycoval only in the registration copy; the compensation section never
        // shows the issuer's address.
        EXPECT_EQ(legenda(f, "txtNomeCedente"), u"FRIGORÍFICO SÃO JOÃO LTDA");
        EXPECT_EQ(legenda(f, "txtNomeCedente2"), u"FRIGORÍFICO SÃO JOÃO LTDA / BANCO DAYCOVAL S.A");
        EXPECT_EQ(legenda(f, "txtNomeCedente3"), u"FRIGORÍFICO SÃO JOÃO LTDA");
        EXPECT_TRUE(f.label("txtEnderecoCedente").isVisible());
        EXPECT_FALSE(f.label("txtEnderecoCedente3").isVisible());
        // With its address hidden the name stays at 8, the position that it also has on the
        // standard form when there is no address. A shift to the right would leave a gap.
        EXPECT_EQ(f.label("txtNomeCedente3").left(), 8);
        EXPECT_EQ(legenda(f, "lblInstrucoes2"), u"Instruções (Todas as informações deste bloqueto são de exclusiva "
                                                u"responsabilidade do beneficiário.)");
        // The setting swaps two captions of the receipt. With "1" the typed line and
        // lblReciboPagador show and lblReciboSacado is hidden; with an empty text it is the other
        // way round, and the hidden labels for the line and the payer's receipt must also be
        // blank.
        const bool comLinha = *recibo == '1';
        EXPECT_EQ(f.label("txtLinhaDigitavel").isVisible(), comLinha);
        EXPECT_EQ(legenda(f, "txtLinhaDigitavel"), comLinha ? barras.LinhaDigitavel() : QString());
        EXPECT_EQ(f.label("lblReciboSacado").isVisible(), !comLinha);
        EXPECT_EQ(f.label("lblReciboPagador").isVisible(), comLinha);
        EXPECT_EQ(legenda(f, "lblReciboPagador"), comLinha ? u"Recibo Pagador"_s : QString());
        const kolva::report::Document &doc = formulario->prepare();
        EXPECT_EQ(doc.pages[0].find(chave).size(), 3u);
    }
}

// What of a page's texts would not show whole. A text is drawn with its
// baseline at its box's top plus the font's ascent (the PDF and the pictures
// alike) and clipped to its box: the ink of its glyphs (the outlines, the
// descent of a "g" and the dots of the typed line included) must lie within
// the box, with no opaque box drawn over it and no rule drawn through it.
// One line per fault, naming the text.
QStringList textosCortados(const kolva::report::Page &pagina)
{
    using namespace kolva::report;
    QStringList faltas;
    // The order of the items is the order of drawing, so an item with a greater index may cover
    // this one. The index is kept for that comparison. Blank texts have no ink to lose and are
    // passed over.
    for (size_t i = 0; i < pagina.items.size(); ++i) {
        const auto *run = std::get_if<TextRun>(&pagina.items[i]);
        if (!run || run->text.trimmed().isEmpty())
            continue;
        const QFontMetricsF fm(run->font, measureDevice());
        const double largura = fm.horizontalAdvance(run->text);
        const QRectF &r = run->rect;
        // The text starts where its alignment puts it, with left as the default. In a box from 10
        // to 110 a text 40 wide starts at 10, at 70 when aligned right and at 40 when centred. A
        // text wider than its box gets a start before the left edge in the last two cases, which
        // the width check then reports.
        double x = r.left();
        if (run->flags & Qt::AlignRight)
            x = r.right() - largura;
        else if (run->flags & Qt::AlignHCenter)
            x = r.left() + (r.width() - largura) / 2;
        // The outline is measured instead of the font's nominal height and advance, because a
        // slanted or hanging glyph may reach beyond its advance and a descent may leave the box
        // while the baseline is inside. addText takes the baseline, hence the ascent added to the
        // top.
        QPainterPath contorno;
        contorno.addText(QPointF(x, r.top() + fm.ascent()), run->font, run->text);
        const QRectF tinta = contorno.boundingRect();
        const QString nome = QStringLiteral("\"%1\" (%2 pt em %3, %4, %5 x %6)")
                                 .arg(run->text)
                                 .arg(run->font.pointSizeF())
                                 .arg(r.left())
                                 .arg(r.top())
                                 .arg(r.width())
                                 .arg(r.height());
        // A tenth of a unit absorbs the rounding of the outlines, so a glyph that just touches the
        // edge isn't reported.
        const double folga = 0.1;
        if (tinta.left() < r.left() - folga || tinta.right() > r.right() + folga)
            faltas << nome + QStringLiteral(": a largura da tinta (%1 a %2) sai da caixa").arg(tinta.left()).arg(tinta.right());
        if (tinta.top() < r.top() - folga || tinta.bottom() > r.bottom() + folga)
            faltas << nome + QStringLiteral(": a altura da tinta (%1 a %2) sai da caixa").arg(tinta.top()).arg(tinta.bottom());
        // Boxes and pictures count only when drawn after the text, as earlier ones lie beneath it,
        // and a box without a brush is a mere frame that hides nothing. Rules count in either
        // order, since a line across the letters spoils them whichever is drawn first.
        for (size_t j = 0; j < pagina.items.size(); ++j) {
            if (const auto *caixa = std::get_if<RectItem>(&pagina.items[j])) {
                if (j > i && caixa->brush.style() != Qt::NoBrush && caixa->rect.intersects(tinta))
                    faltas << nome + QStringLiteral(": coberto por uma caixa opaca");
            } else if (const auto *figura = std::get_if<ImageItem>(&pagina.items[j])) {
                // A picture laid wholly over a text is the form's choice (a
                // logo over the bank's name); one that cuts into it is not.
                if (j > i && !figura->image.isNull() && figura->rect.intersects(tinta)
                    && !figura->rect.contains(r))
                    faltas << nome + QStringLiteral(": coberto por uma figura (%1, %2 a %3, %4)")
                                         .arg(figura->rect.left())
                                         .arg(figura->rect.top())
                                         .arg(figura->rect.right())
                                         .arg(figura->rect.bottom());
            } else if (const auto *linha = std::get_if<LineItem>(&pagina.items[j])) {
                // A horizontal or vertical line has a rectangle with no height or no width, and
                // such a rectangle never intersects another. Widening it by half the pen on each
                // side gives the strip that is really inked: a line at 50 with a pen of 2 covers
                // 49 to 51. Normalising comes first because a line may run from right to left.
                const double meia = linha->pen.widthF() / 2;
                const QRectF traco =
                    QRectF(linha->line.p1(), linha->line.p2()).normalized().adjusted(-meia, -meia, meia, meia);
                if (traco.intersects(tinta))
                    faltas << nome + QStringLiteral(": cortado por uma linha (%1, %2 a %3, %4)")
                                         .arg(traco.left())
                                         .arg(traco.top())
                                         .arg(traco.right())
                                         .arg(traco.bottom());
            }
        }
    }
    return faltas;
}

// Every text of every form, filled as a plant office fills a slip, shows
// whole: in each of the four forms, with and without the typed line on the
// payer's receipt, every section printed.
TEST(FormulariosBoleto, NenhumTextoCortado)
{
    HojeFixo hoje;
    struct Caso {
        const char *nome;
        const char *banco;
        const char *linhaNoRecibo;
        int registrada;
    };
    // Together the rows reach the four forms. The line on the receipt changes which labels show,
    // so the standard form, 104 and 021 are tried with and without it; for the standard form the
    // two rows use different banks, 341 and 237. Bank 399 needs registration off to get the form
    // without registration.
    const Caso casos[] = {
        {"padrão com a linha digitável no recibo", "341", "1", 1},
        {"padrão", "237", "", 1},
        {"Caixa", "104", "", 1},
        {"Caixa com a linha digitável no recibo", "104", "1", 1},
        {"Banestes com a linha digitável no recibo", "021", "1", 1},
        {"Banestes", "021", "", 1},
        {"sem registro", "399", "", 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto t = tituloDoBanco(QString::fromLatin1(c.banco));
        // Every section is turned on and every optional text filled before the pages are made,
        // since a blank label is skipped by the check and would prove nothing.
        t->ImprimeComprovanteEntrega = TImprimeComprovanteEntrega::aSim;
        t->ImprimeFichaRegistro = TImprimeFichaRegistro::tSim;
        t->CobrancaRegistrada = c.registrada;
        t->Cedente.LinhaDigitavelRecibPagador = QString::fromLatin1(c.linhaNoRecibo);
        t->Cedente.ContaBancaria.CIP = QStringLiteral("123");
        t->Cedente.EnderecoCedente = QStringLiteral("Rodovia BR-153, km 12 - Zona Rural - Goiânia/GO");
        t->SacadoAvalista.Nome = QStringLiteral("Cooperativa dos Produtores Rurais");
        t->SacadoAvalista.NumeroCPFCGC = QStringLiteral("98765432000110");
        // A long amount, like the long address and guarantor's name, makes the text wide for its
        // box: 1234567.89 takes twelve characters as 1.234.567,89.
        t->ValorDocumento = reais("1234567.89");
        t->Instrucoes = {QStringLiteral("Não receber após 30 dias do vencimento"),
                         QStringLiteral("Cobrar multa de 2% após o vencimento")};
        const kolva::report::Document paginas = paginasDoBoleto(*t);
        // An empty document would end the loop below at once and pass with nothing checked.
        ASSERT_FALSE(paginas.pages.empty());
        // Comparing with an empty list makes a failure print each cut text with its box and its
        // reason, for every page, instead of stopping at the first.
        for (size_t p = 0; p < paginas.pages.size(); ++p)
            EXPECT_EQ(textosCortados(paginas.pages[p]), QStringList()) << "página " << p + 1;
    }
}

} // namespace
