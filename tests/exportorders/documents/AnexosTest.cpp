// Files stored with an export order: pictures of "Produtos" (BMP/JPG in any
// letter case) and documents of "Documentos Anexos", each stored with its
// bytes in one write (a failed write leaves no row), and opened in the
// system from the private folder under the stored base name.
#include "EditorFixture.h"

#include "exportorders/documents/AnexosOrdem.h"
#include "exportorders/documents/TF_OrdemVendaExportacaoDetalheDocsAnexos.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/Session.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/ui/DbControls.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kolva;
using Call = ui::ScriptedInteraction::CallType;

namespace {

// The SQL texts below repeat this number as the literal 128, so the constant and those queries
// have to change together.
constexpr int kOrdem = 128;

// Adds real files on disk and whole-content comparison to the base fixture, so a test can follow
// the same bytes from source file to table column to opened copy.
class AnexosTest : public EditorOrdemTest {
protected:
    // Writes the file under exactly the given name, since letter case and extension matter to the
    // tests. The QFile closes when it goes out of scope, so the content is flushed before the
    // caller uses the returned path.
    QString arquivo(const QString &nome, const QByteArray &bytes)
    {
        const QString path = arquivos.filePath(nome);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray conteudo(const QString &path)
    {
        QFile f(path);
        // A missing file yields a marker text instead of empty bytes, so a failed comparison tells
        // "never written" apart from "written empty".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não existe>");
    }
    QByteArray bytes(const char *sql) { return session->scalar(QString::fromUtf8(sql)).toByteArray(); }

    // Removed with its contents when the fixture is destroyed; gtest builds a new fixture for each
    // test, so source files are not shared between tests.
    QTemporaryDir arquivos;
};

TEST(Imagens, OnlyBmpAndJpgInAnyLetterCase)
{
    // A full path is accepted too: only the ending counts, in any mix of upper and lower case.
    for (const char *nome : {"foto.jpg", "FOTO.JPG", "carimbo.Bmp", "C:/Fotos/lacre.bMp"})
        EXPECT_TRUE(exportorders::imagemAceita(QString::fromUtf8(nome))) << nome;
    // The last extension decides, so "foto.jpg.exe" is refused. A bare "jpg" without a dot, the
    // longer "jpeg" and an empty name are refused as well.
    for (const char *nome : {"foto.png", "foto.gif", "foto.jpeg", "foto.jpg.exe", "jpg", ""})
        EXPECT_FALSE(exportorders::imagemAceita(QString::fromUtf8(nome))) << nome;
}

TEST_F(AnexosTest, PicturesAreStoredWithTheirBytesAndOpenedFromThePrivateFolder)
{
    const QByteArray jpg = QByteArray("\xFF\xD8\xFF\xE0 imagem", 13) + QByteArray(3000, '\x7F');
    naOrdem(kOrdem, editor->TabProdutos, [&] {
        exportorders::AnexosOrdem &a = *editor->anexos;
        // Inside the lambda a failing ASSERT returns only from the lambda, not from the test body.
        ASSERT_TRUE(a.Q_Anexos->active());
        a.SpeedButton6->click(); // "Inclui Anexo"
        // Set before the file is chosen because escolheImagem itself writes the row; the query
        // below expects this description without any further save.
        a.Q_Anexos->fieldByName("DESCRICAO").setAsString("Lacre do container");
        // The answer is queued first because escolheImagem asks for the file while it runs. It
        // gets a full path, yet only "lacre.JPG" is stored, with its letter case kept.
        script.answerFile(arquivo("lacre.JPG", jpg));
        a.escolheImagem();
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ANEXO WHERE ID_ORDEM_VENDA = 128 "
                        "AND NOME_ARQUIVO = 'lacre.JPG' AND DESCRICAO = 'Lacre do container'"),
                  1);
        EXPECT_EQ(bytes("SELECT ARQUIVO FROM KOLVA_VEN.ORDEM_VENDA_ANEXO WHERE ID_ORDEM_VENDA = 128"), jpg);

        // Another type is refused and stores nothing.
        a.SpeedButton6->click();
        script.answerFile(arquivo("lacre.png", "png"));
        a.escolheImagem();
        EXPECT_EQ(textos().last(), " Tipo de Arquivo inválido! ");
        // Drops the record begun by the second SpeedButton6 click, leaving just the first picture
        // for the viewing step.
        a.Q_Anexos->cancel();
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ANEXO"), 1);

        // Viewing writes the stored bytes under the stored name and opens them.
        a.Q_Anexos->first();
        a.SpeedButton5->click();
        const auto abertos = script.callsOf(Call::OpenInSystem);
        // Must be an ASSERT, since the next lines index element 0.
        ASSERT_EQ(abertos.size(), 1u);
        EXPECT_EQ(abertos[0].text, rtl::PrivateFolder::filePath("lacre.JPG"));
        EXPECT_EQ(conteudo(abertos[0].text), jpg);

        // Deleting asks and writes at once.
        script.answer(ui::Result::Yes);
        a.SpeedButton7->click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ANEXO"), 0);
    });
}

TEST_F(AnexosTest, APictureWhoseWriteFailsLeavesNoRow)
{
    // The trigger rejects only inserts that already carry bytes. Code that inserted a bare row
    // first and added the bytes by update would pass it and leave a row, so the count of 0 proves
    // a single write.
    session->execute("CREATE TRIGGER KOLVA_VEN.TRG_ANEXO_CHEIO BEFORE INSERT ON ORDEM_VENDA_ANEXO "
                     "WHEN NEW.ARQUIVO IS NOT NULL BEGIN SELECT RAISE(ABORT, 'espaço esgotado'); END");
    naOrdem(kOrdem, editor->TabProdutos, [&] {
        exportorders::AnexosOrdem &a = *editor->anexos;
        a.SpeedButton6->click();
        script.answerFile(arquivo("foto.bmp", "BM imagem"));
        // Here the database error reaches the caller, while the document dialog turns it into a
        // message.
        EXPECT_THROW(a.escolheImagem(), db::DbError);
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_ANEXO"), 0);
        a.Q_Anexos->cancel();
    });
}

TEST_F(AnexosTest, DocumentsAreAddedWithTheirFileInOneSaveAndKeepItWhenChanged)
{
    // The 2000 zero bytes sit in the middle, so any step treating the content as a C string would
    // cut it after the first 9 of its 2012 bytes.
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(2000, '\0') + "fim";
    naOrdem(kOrdem, editor->TabDocsAnexos, [&] {
        exportorders::AnexosOrdem &a = *editor->anexos;
        auto *dialogo = a.F_DocsAnexos;
        // Registered before the click that opens the dialog; the body runs during
        // btnAdicionarDoc->click(), which returns once B_Sair has closed the dialog.
        script.onModal([&](QDialog &d) {
            showActive(d);
            EXPECT_TRUE(dialogo->btnAnexarDocumento->isEnabled());
            // Saving without a file is refused.
            dialogo->B_Grava->click();
            EXPECT_EQ(textos().last(), "É necessário anexar um arquivo! Por favor verifique!");
            dialogo->MainTable->fieldByName("OBSERVACAO").setAsString("Contrato assinado pelo importador");
            script.answerFile(arquivo("Contrato de Câmbio.pdf", pdf));
            // Attaching is also the save: B_Grava is not clicked again, yet the row is there
            // afterwards with the note typed above. The note therefore has to be set first.
            dialogo->btnAnexarDocumento->click();
            EXPECT_FALSE(dialogo->btnAnexarDocumento->isEnabled());
            dialogo->B_Sair->click();
        });
        a.btnAdicionarDoc->click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO WHERE ID_ORDEM_VENDA = 128 "
                        "AND NOME_ARQUIVO = 'Contrato de Câmbio.pdf' AND OBSERVACAO = 'Contrato assinado pelo importador'"),
                  1);
        EXPECT_EQ(bytes("SELECT ANEXO FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO"), pdf);
        ASSERT_EQ(a.qryDocsAnexos->recordCount(), 1);

        // Changing keeps the file; "Anexar Documento" is off.
        script.onModal([&](QDialog &d) {
            showActive(d);
            EXPECT_FALSE(dialogo->btnAnexarDocumento->isEnabled());
            dialogo->MainTable->fieldByName("OBSERVACAO").setAsString("Segunda via");
            dialogo->B_Grava->click();
            dialogo->B_Sair->click();
        });
        a.btnAlterarDoc->click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO WHERE OBSERVACAO = 'Segunda via' "
                        "AND NOME_ARQUIVO = 'Contrato de Câmbio.pdf'"),
                  1);
        EXPECT_EQ(bytes("SELECT ANEXO FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO"), pdf);

        // A click on the name opens the stored bytes.
        a.AbreArquivoAnexo();
        const auto abertos = script.callsOf(Call::OpenInSystem);
        ASSERT_EQ(abertos.size(), 1u);
        EXPECT_EQ(abertos[0].text, rtl::PrivateFolder::filePath("Contrato de Câmbio.pdf"));
        EXPECT_EQ(conteudo(abertos[0].text), pdf);
    });
}

TEST_F(AnexosTest, ADocumentWhoseUploadFailsLeavesNoRow)
{
    // Same device as for pictures: a row inserted without ANEXO would get past the trigger and
    // show up in the counts.
    session->execute("CREATE TRIGGER KOLVA_VEN.TRG_DOC_CHEIO BEFORE INSERT ON ORDEM_VENDA_DOCUMENTO_ANEXO "
                     "WHEN NEW.ANEXO IS NOT NULL BEGIN SELECT RAISE(ABORT, 'espaço esgotado'); END");
    naOrdem(kOrdem, editor->TabDocsAnexos, [&] {
        exportorders::AnexosOrdem &a = *editor->anexos;
        auto *dialogo = a.F_DocsAnexos;
        script.onModal([&](QDialog &d) {
            showActive(d);
            // A file that is not there is refused first.
            script.answerFile(arquivos.filePath("sumiu.pdf"));
            dialogo->btnAnexarDocumento->click();
            EXPECT_EQ(textos().last(), "O arquivo não foi encontrado!");
            script.answerFile(arquivo("laudo.pdf", "laudo"));
            dialogo->btnAnexarDocumento->click();
            // Prefix and database text are checked separately, leaving whatever the driver puts
            // around the trigger's message free to vary.
            EXPECT_TRUE(textos().last().startsWith("Erro ao anexar o documento. Erro: ")) << textos().last().toStdString();
            EXPECT_TRUE(textos().last().contains("espaço esgotado"));
            EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO"), 0);
            script.answer(ui::Result::No); // leave without saving
            dialogo->B_Sair->click();
        });
        a.btnAdicionarDoc->click();
        EXPECT_EQ(count("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO"), 0);
        EXPECT_EQ(a.qryDocsAnexos->recordCount(), 0);
    });
}

TEST_F(AnexosTest, AStoredNameNeverChoosesThePath)
{
    // Inserted by SQL because the dialog stores just the base name, so names with folders cannot
    // be produced through it. The doubled backslashes are C++ escapes; the table holds single
    // ones.
    session->execute("INSERT INTO KOLVA_VEN.ORDEM_VENDA_DOCUMENTO_ANEXO (ID_ORDEM_VENDA_DOCUMENTO_ANEXO, ID_ORDEM_VENDA, "
                     "NOME_ARQUIVO, ANEXO) VALUES (1, 128, 'C:\\Documentos\\Exportação\\laudo.pdf', X'25504446'), "
                     "(2, 128, '../../.bashrc', X'41')");
    naOrdem(kOrdem, editor->TabDocsAnexos, [&] {
        exportorders::AnexosOrdem &a = *editor->anexos;
        ASSERT_EQ(a.qryDocsAnexos->recordCount(), 2);
        // The checks rely on the list giving row 1 before row 2.
        a.qryDocsAnexos->first();
        a.AbreArquivoAnexo();
        ASSERT_EQ(script.callsOf(Call::OpenInSystem).size(), 1u);
        EXPECT_EQ(script.callsOf(Call::OpenInSystem)[0].text, rtl::PrivateFolder::filePath("laudo.pdf"));
        a.qryDocsAnexos->next();
        // The first name is cut to "laudo.pdf", but this one is refused with an exception. The
        // call count staying at 1 shows that nothing was opened for it.
        EXPECT_THROW(a.AbreArquivoAnexo(), std::runtime_error);
        EXPECT_EQ(script.callsOf(Call::OpenInSystem).size(), 1u);
    });
}

} // namespace
