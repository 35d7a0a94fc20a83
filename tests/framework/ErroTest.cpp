/*
 * Checks how an exception ends up in front of the user. ui::guard runs code that throws, the
 * handler installed in SetUp passes the exception to TF_Erro::Translate, and the script records
 * which dialog or message box came up. Most texts lead to the error form, translated through the
 * database where a translation exists; one about CTB_ONLINE first runs an accounting check and
 * shows a list if that check recorded rows. The last tests use that list directly for its report,
 * its print dialog and a screenshot.
 */
#include "FrameworkFixture.h"

#include "framework/Erro.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QToolButton>
#include <stdexcept>

using namespace kolva;
using namespace kolva::framework;
using Call = ui::ScriptedInteraction::Call;

namespace {

const char *kUnique = "UNIQUE constraint failed: KOLVA_FIS.EMPRESA.CODIGO_EMPRESA";
// What the form shows in place of kUnique when the translation works. It is looked up in the
// database, so with that detached the raw text appears instead.
const QString kTraduzida = QStringLiteral("Registro já cadastrado. Por favor verifique.");

class ErroTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        erro = std::make_unique<TF_Erro>();
        // The handler goes through erro each time it is called, so the form is created first.
        ui::app().setExceptionHandler([this](const std::exception &e) { erro->Translate(e); });
    }
    // The form is kept until the base class teardown is done, because the handler installed in
    // SetUp still refers to it.
    void TearDown() override
    {
        FrameworkDbTest::TearDown();
        erro.reset();
    }

    // The accounting package of the stand-in: the check records `rows`
    // inconsistencies; the reset is counted.
    void registraPacoteContabil(int rows)
    {
        // The routine outlives this function, so rows is captured by value.
        session->registerRoutine(QStringLiteral("KOLVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"),
                                 [rows](db::Session &s, const QVariantList &) {
                                     // Rows go in with the latest date first: for 2 rows, i = 0
                                     // gives day 3 and i = 1 gives day 2. A list that shows CH2
                                     // first has therefore sorted them by date. The single arg
                                     // call fills every %1 in the text. Callers pass at most 3,
                                     // which keeps the day at 1 or above.
                                     for (int i = 0; i < rows; ++i)
                                         s.execute(QStringLiteral(
                                             "INSERT INTO KOLVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                             "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                             "VALUES (1, '2024-05-0%1', 'CH%1', 'NF', 'DOC%1', 'Conta %1 sem "
                                             "centro de custo')").arg(3 - i));
                                     return QVariant();
                                 });
        session->registerRoutine(QStringLiteral("KOLVA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"),
                                 [this](db::Session &, const QVariantList &) {
                                     // Only counts the call and deletes nothing, so the tests
                                     // check the emptied table separately from the reset having
                                     // been called.
                                     ++zeradas;
                                     return QVariant();
                                 });
    }
    int inconsistencias() { return count(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.INCONSISTENCIA_CONTABILIZACAO")); }

    // Message boxes are recorded in the same list of calls, so they are filtered out here. The
    // result is a copy and does not grow when further dialogs open.
    std::vector<Call> modais() const
    {
        std::vector<Call> out;
        for (const auto &c : script.calls())
            if (c.type == ui::ScriptedInteraction::CallType::Modal)
                out.push_back(c);
        return out;
    }

    std::unique_ptr<TF_Erro> erro;
    int zeradas = 0;
};

} // namespace

TEST_F(ErroTest, HandlerExceptionReachesTheErrorFormTranslated)
{
    // guard returns false when the code threw, and the exception does not leave it.
    EXPECT_FALSE(ui::guard([] { throw std::runtime_error(kUnique); }));
    const auto shown = modais();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].formName, QStringLiteral("F_Erro"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Mensagem"));
    EXPECT_EQ(erro->Memo1->toPlainText(), kTraduzida);
    EXPECT_EQ(erro->mensagemTecnica(), QString::fromUtf8(kUnique));
    EXPECT_TRUE(script.messages().empty());
}

// A text with no matching translation must reach the user unchanged, accents included, not be
// replaced by a general message.
TEST_F(ErroTest, UntranslatedTextIsShownAsIs)
{
    ui::guard([] { throw std::runtime_error("Falha de comunicação com a balança"); });
    EXPECT_EQ(erro->Memo1->toPlainText(), QStringLiteral("Falha de comunicação com a balança"));
}

TEST_F(ErroTest, SilentAbortShowsNothing)
{
    EXPECT_FALSE(ui::guard([] { throw rtl::SilentAbort(); }));
    // Looks at all recorded calls, so neither a form nor a plain box may have appeared.
    EXPECT_TRUE(script.calls().empty());
}

TEST_F(ErroTest, BeforeTheHandlerIsInstalledAPlainBoxShowsTheMessage)
{
    // Without a handler guard falls back to a message box with the raw text, so errors raised
    // before the error form is set up are still seen.
    ui::app().removeExceptionHandler();
    ui::guard([] { throw std::runtime_error(kUnique); });
    const auto boxes = script.messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(kUnique));
    EXPECT_TRUE(modais().empty());
}

// A failure inside the translation must not hide the error being reported. The form still opens,
// with the original text in place of the translated one.
TEST_F(ErroTest, FailingTranslationShowsTheExceptionsOwnMessage)
{
    database.detach(); // "Data_Base" unreachable
    ui::guard([] { throw std::runtime_error(kUnique); });
    ASSERT_EQ(modais().size(), 1u);
    EXPECT_EQ(erro->Memo1->toPlainText(), QString::fromUtf8(kUnique));
}

TEST_F(ErroTest, CopyPutsShownTextFirstAndTechnicalTextLast)
{
    ui::guard([] { throw std::runtime_error(kUnique); });
    // The form has already been closed by now, yet it keeps both the shown and the technical text
    // for copying.
    erro->Copiarinformaestcnicas1->trigger();
    const QString esperado = QStringLiteral("****** Mensagem Exibida ******\n") + kTraduzida
                             + QStringLiteral("\n\n****** Mensagem Técnica ******\n") + QString::fromUtf8(kUnique)
                             + u'\n';
    EXPECT_EQ(script.clipboardText(), esperado);
    EXPECT_EQ(erro->Copiarinformaestcnicas1->text(), QStringLiteral("Copiar informações técnicas"));
}

TEST_F(ErroTest, EnterClosesTheErrorFormWithOk)
{
    // Qt reports the main Enter key and the one on the keypad as different keys, so both are
    // tried. The focus is in the memo, where a text control would normally take them itself.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        script.onModal([&](QDialog &d) {
            showActive(d);
            erro->Memo1->setFocus();
            QTest::keyClick(erro->Memo1, key);
            EXPECT_FALSE(d.isVisible()) << key;
        });
        ui::guard([] { throw std::runtime_error("x"); });
        // Calls pile up over the passes, so the last one belongs to the dialog just closed.
        EXPECT_EQ(modais().back().result, ui::Result::Ok) << key;
    }
    // The OK button closes it too.
    script.onModal([&](QDialog &d) {
        erro->SpeedButton1->click();
        EXPECT_FALSE(d.isVisible());
    });
    ui::guard([] { throw std::runtime_error("x"); });
    EXPECT_EQ(modais().back().result, ui::Result::Ok);
}

TEST_F(ErroTest, AccountingCheckWithRowsShowsTheListAndClearsTheTable)
{
    registraPacoteContabil(2);
    int linhas = -1;
    QString rodape, empresa, periodo;
    script.onModal([&](QDialog &d) {
        // The cast is to a reference, so it throws if any other form was opened.
        auto &lista = dynamic_cast<TF_ProcessarContabilizacaoInconsistencia &>(d);
        linhas = lista.cxGrid1->model()->rowCount();
        // The values are copied out while the list is open, to be checked after the handler has
        // finished with it.
        rodape = lista.cxGrid1->footerText(0);
        empresa = lista.sEmpresaContabil;
        periodo = lista.sPeriodoContabil;
        // Ordered by date: the row of the 2nd comes first.
        EXPECT_EQ(lista.Q_Inconsistencia->fieldByName(QStringLiteral("CHAVE")).asString(), QStringLiteral("CH2"));
        EXPECT_EQ(lista.Q_Inconsistencia->fieldByName(QStringLiteral("DESCRICAO")).asString(),
                  QStringLiteral("Conta 2 sem centro de custo"));
    });
    // Chosen before the error is raised, because the list reads the current company to show its
    // name.
    session->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {1});
    ui::guard([] { throw std::runtime_error("ORA-20001: CTB_ONLINE lançamento sem conta"); });

    const auto shown = modais();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].formName, QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(rodape, QStringLiteral("Total:2"));
    EXPECT_EQ(empresa, QStringLiteral("FRIGORÍFICO BOA VISTA LTDA"));
    // The expected period uses the server's date, not the local clock. It starts and ends on the
    // same day.
    const QString hoje = rtl::DateToStr(session->serverNow().date());
    EXPECT_EQ(periodo, hoje + QStringLiteral(" a ") + hoje);
    EXPECT_EQ(zeradas, 1);
    EXPECT_EQ(inconsistencias(), 0);
}

// With no rows recorded there is nothing to list, so the handler falls back to the error form. The
// stored text CTB_ONLINE is only part of the message, which shows that translations match on a
// fragment.
TEST_F(ErroTest, AccountingCheckWithoutRowsShowsTheTranslatedMessageAndClearsTheTable)
{
    registraPacoteContabil(0);
    session->execute(QStringLiteral("INSERT INTO KOLVA.TRADUCAO_ERRO (TEXTO_ERRO, MENSAGEM) VALUES "
                                    "('CTB_ONLINE', 'Contabilização on-line recusou o lançamento.')"));
    ui::guard([] { throw std::runtime_error("ORA-20001: CTB_ONLINE lançamento sem conta"); });
    const auto shown = modais();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].formName, QStringLiteral("F_Erro"));
    EXPECT_EQ(erro->Memo1->toPlainText(), QStringLiteral("Contabilização on-line recusou o lançamento."));
    // The reset is called even though the check found nothing.
    EXPECT_EQ(zeradas, 1);
    EXPECT_EQ(inconsistencias(), 0);
}

TEST_F(ErroTest, InconsistencyRowsArePrivateToTheSession)
{
    registraPacoteContabil(2);
    session->call(QStringLiteral("KOLVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"));
    // Another session on the same database reads no rows from the table, so two users running the
    // check do not see or clear each other's results.
    auto outra = enterprise::openSession(dir.path());
    EXPECT_EQ(inconsistencias(), 2);
    EXPECT_EQ(outra->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_FIS.INCONSISTENCIA_CONTABILIZACAO")).toInt(), 0);
}

TEST_F(ErroTest, ListFailureStillClearsTheTableAndPropagates)
{
    registraPacoteContabil(1);
    // The list cannot read its company: the failure escapes the handler and
    // reaches the plain box, and the table is cleared all the same.
    session->registerRoutine(QStringLiteral("KOLVA.PKG_KOLVA.GET_EMPRESA"),
                             [](db::Session &, const QVariantList &) -> QVariant {
                                 // Raised while the first error is being handled. guard has to
                                 // catch this one as well.
                                 throw std::runtime_error("empresa indisponível");
                             });
    ui::guard([] { throw std::runtime_error("CTB_ONLINE"); });
    EXPECT_TRUE(modais().empty());
    const auto boxes = script.messages();
    ASSERT_EQ(boxes.size(), 1u);
    // The box carries the second failure, not the CTB_ONLINE text that started the check.
    EXPECT_EQ(boxes[0].text, QStringLiteral("empresa indisponível"));
    EXPECT_EQ(zeradas, 1);
    EXPECT_EQ(inconsistencias(), 0);
}

TEST_F(ErroTest, ReportCarriesHeaderLabelsAndEveryRow)
{
    registraPacoteContabil(3);
    session->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {3});
    session->call(QStringLiteral("KOLVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"));
    TF_ProcessarContabilizacaoInconsistencia lista;
    lista.Q_Inconsistencia->open();
    // Puts the list on record 3 of 3. Printing has to go through all the rows, so staying there
    // proves that the position is restored.
    lista.Q_Inconsistencia->last();
    lista.preparaRelatorio();
    ASSERT_EQ(lista.Relatorio->pageCount(), 1);
    // The page is checked by the texts on it, not by their places. DOC1 to DOC3 together show that
    // the report is not limited to the current record.
    const QStringList textos = lista.Relatorio->document().pages[0].texts();
    for (const QString &t : {QStringLiteral("Relação Inconsistências Contabilização"),
                             QStringLiteral("COMERCIAL EXPORTADORA PAMPA S.A."), lista.sPeriodoContabil,
                             QStringLiteral("DOC1"), QStringLiteral("DOC2"), QStringLiteral("DOC3"),
                             QStringLiteral("Conta 3 sem centro de custo"),
                             QStringLiteral("Kolva - Sistemas Corporativos - RB"), QStringLiteral("Pag.: 1")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.join(u'|').toStdString();
    // Preparing the report leaves the list where the user was.
    EXPECT_EQ(lista.Q_Inconsistencia->recNo(), 3);
    EXPECT_EQ(lista.B_Imprime->toolTip(), QStringLiteral("Imprimir o relatório"));
}

TEST_F(ErroTest, PrintCancelledInTheDialogPrintsNothing)
{
    registraPacoteContabil(1);
    session->call(QStringLiteral("KOLVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"));
    TF_ProcessarContabilizacaoInconsistencia lista;
    lista.Q_Inconsistencia->open();
    // Stands for the user cancelling the print dialog that the click opens.
    script.onModal([](QDialog &d) { d.reject(); });
    lista.B_Imprime->click();
    const auto shown = modais();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].formName, QStringLiteral("PrintDialog"));
    EXPECT_EQ(shown[0].result, ui::Result::Cancel);
    // Cancelling stops the printing only; the report has been prepared all the same.
    EXPECT_TRUE(lista.Relatorio->isPrepared());
}

TEST_F(ErroTest, ScreenshotsOfTheErrorFormAndTheInconsistencyList)
{
    // The text is set directly, without an exception, so the picture does not depend on the
    // handler or the database. Both images are written to /tmp, which must be writable or the
    // checks on save fail.
    erro->Memo1->setPlainText(kTraduzida);
    erro->show();
    const QImage erroImg = erro->grab().toImage();
    EXPECT_TRUE(erroImg.save(QStringLiteral("/tmp/bases_F_Erro.png")));
    erro->hide();

    registraPacoteContabil(3);
    session->call(QStringLiteral("KOLVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"));
    TF_ProcessarContabilizacaoInconsistencia lista;
    lista.Q_Inconsistencia->open();
    lista.show();
    // Lets pending layout and paint events run, so that the picture shows the list as the user
    // would see it.
    QApplication::processEvents();
    EXPECT_TRUE(lista.grab().toImage().save(QStringLiteral("/tmp/bases_F_ProcessarContabilizacaoInconsistencia.png")));
    lista.hide();
}
