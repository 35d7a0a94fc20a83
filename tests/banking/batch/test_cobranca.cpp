// The slip batch: its list, the remittance and return files around the bank
// classes, and the text report.
#include "tests/banking/cnab/FixturesCnab.h"

#include "banking/batch/ArquivoTexto.h"
#include "banking/batch/Cobranca.h"
#include "banking/MemoriaTitulos.h"
#include "banking/cnab/BancosCnab.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kolva::banking;
using namespace kolva::banking::teste;

namespace {

// Adds nothing to its base. It exists so that FindInstanceOf can be asked to tell an exact type
// from a derived one.
class TituloEspecial : public TslTitulo {};

// The file is opened without the text flag, so CR LF pairs and bytes above 127 arrive as they are
// on disk. A fatal assertion needs a void function, hence EXPECT here: if the open fails, the
// failure is recorded and the caller gets an empty array.
QByteArray lerBytes(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return f.readAll();
}

// Opening for writing empties an existing file first. The bytes are flushed when `f` goes out of
// scope, so a caller may read the file as soon as this returns. A failed ASSERT leaves only this
// helper, and the calling test goes on.
void gravarBytes(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// Turns a refusal into a text that can be compared. An action that throws nothing gives "<sem
// erro>", which cannot match an expected message, so a missing error fails the comparison. Only
// ErroCobranca is caught; another exception type passes through and fails the test.
QString mensagemDe(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const ErroCobranca &e) {
        return e.mensagem();
    }
    return QStringLiteral("<sem erro>");
}

// The lines in Windows-1252, CR LF after each, as the reference encoder gives them.
QByteArray ansiCrLf(const QStringList &linhas)
{
    QByteArray b;
    for (const QString &l : linhas) {
        // A new encoder for each line, so no state or error flag passes from one line to the next.
        QStringEncoder ansi("windows-1252");
        b += QByteArray(ansi.encode(l)) + "\r\n";
    }
    return b;
}

// ---- list ----

TEST(TituloList, AddCopiesAndTheCallerKeepsItsSlip)
{
    TslTituloList lista;
    TslTitulo t;
    t.NossoNumero = QStringLiteral("1");
    EXPECT_EQ(lista.Add(t), 0);
    EXPECT_EQ(lista.Add(t), 1);
    // IndexOf looks for the object itself, not for an equal one. The list holds two copies of `t`,
    // so the address of `t` is not found, and changing one copy below must leave the other and `t`
    // as they were.
    EXPECT_EQ(lista.IndexOf(&t), -1);
    EXPECT_NE(&lista[0], &lista[1]);
    lista[0].NossoNumero = QStringLiteral("2");
    EXPECT_EQ(lista[1].NossoNumero, QStringLiteral("1"));
    EXPECT_EQ(t.NossoNumero, QStringLiteral("1"));
}

TEST(TituloList, InsertSetRemoveAndFind)
{
    TslTituloList lista;
    TslTitulo t;
    lista.Add(t);
    lista.Add(t);
    auto especial = std::make_unique<TituloEspecial>();
    // The raw pointer is taken before the move, because the unique_ptr is empty afterwards. Insert
    // takes over the object rather than copying it, so the same address is then found at index 1.
    TslTitulo *p = especial.get();
    lista.Insert(1, std::move(especial));
    EXPECT_EQ(lista.Count(), 3);
    EXPECT_EQ(lista.IndexOf(p), 1);
    // The list is now plain, special, plain. The first argument asks for an exact type, the second
    // is the index to start from. Exact TslTitulo from 1 skips the special slip and finds 2;
    // without exactness the derived slip at 1 counts as well. A start beyond the end gives -1
    // rather than an error.
    EXPECT_EQ(lista.FindInstanceOf<TituloEspecial>(true), 1);
    EXPECT_EQ(lista.FindInstanceOf<TituloEspecial>(true, 2), -1);
    EXPECT_EQ(lista.FindInstanceOf<TslTitulo>(true, 1), 2);
    EXPECT_EQ(lista.FindInstanceOf<TslTitulo>(false, 1), 1);
    EXPECT_EQ(lista.FindInstanceOf<TslTitulo>(false, 5), -1);

    auto outro = std::make_unique<TslTitulo>();
    TslTitulo *q = outro.get();
    // Replaces the special slip, which the list owned, so `p` is not used after this line.
    lista.SetItem(1, std::move(outro));
    EXPECT_EQ(lista.IndexOf(q), 1);
    // Remove answers with the index the slip had. Asking again for a slip that is no longer listed
    // gives -1 and leaves the count at 2.
    EXPECT_EQ(lista.Remove(q), 1);
    EXPECT_EQ(lista.Remove(q), -1);
    EXPECT_EQ(lista.Count(), 2);
    // With two slips left the valid indexes are 0 and 1. Reading at 2 and inserting at 5 are both
    // refused with ErroCobranca.
    EXPECT_THROW(lista.GetItem(2), ErroCobranca);
    EXPECT_THROW(lista.Insert(5, std::make_unique<TslTitulo>()), ErroCobranca);
}

// ---- remittance ----

struct Pasta {
    // The directory and what it holds are deleted with the Pasta, so each test starts from an
    // empty one.
    QTemporaryDir dir;
    QString caminho(const char *nome) const { return dir.filePath(QString::fromLatin1(nome)); }
    // Hidden files are listed too, so that a temporary file left beside the target by an
    // interrupted write would show up in the comparisons.
    QStringList arquivos() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST(CobrancaRemessa, EmptyBatchIsRefusedAndWritesNothing)
{
    Pasta pasta;
    TslCobranca c;
    c.NomeArquivo = pasta.caminho("r.rem");
    EXPECT_EQ(mensagemDe([&] { c.GerarRemessa(); }),
              QStringLiteral("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    EXPECT_TRUE(pasta.arquivos().isEmpty());
}

TEST(CobrancaRemessa, WritesTheBankLinesWithCrLfAndSetsTheMovement)
{
    Pasta pasta;
    TslCobranca c;
    c.NomeArquivo = pasta.caminho("r.rem");
    c.DataArquivo = QDate(2024, 1, 16);
    // A return type is set on purpose: generating must turn it into tmRemessa. The second run at
    // the end shows that tmRemessaTeste, already a remittance type, is kept.
    c.TipoMovimento = TTipoMovimento::tmRetornoTeste;
    TslTitulo t;
    titulo341(t);
    c.Titulos.Add(t);
    c.Titulos.Add(t);
    ASSERT_TRUE(c.GerarRemessa());
    EXPECT_EQ(c.TipoMovimento, TTipoMovimento::tmRemessa);
    const QByteArray dados = lerBytes(c.NomeArquivo);
    // Two slips give a header, two details and a trailer: 4 lines of 400 characters plus CR LF,
    // 1608 bytes. Splitting at LF leaves the CR on each piece, hence the length of 401 checked
    // below.
    EXPECT_EQ(dados.size(), 4 * 402);
    const QList<QByteArray> linhas = dados.split('\n');
    ASSERT_EQ(linhas.size(), 5);  // the last line end leaves an empty piece
    EXPECT_TRUE(linhas[4].isEmpty());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(linhas[i].size(), 401);
        EXPECT_TRUE(linhas[i].endsWith('\r'));
    }
    EXPECT_TRUE(linhas[0].startsWith("01REMESSA01COBRANCA"));
    EXPECT_TRUE(linhas[3].startsWith("9"));
    EXPECT_EQ(pasta.arquivos(), QStringList{QStringLiteral("r.rem")});

    c.TipoMovimento = TTipoMovimento::tmRemessaTeste;
    ASSERT_TRUE(c.GerarRemessa());
    EXPECT_EQ(c.TipoMovimento, TTipoMovimento::tmRemessaTeste);
}

TEST(CobrancaRemessa, FilesAreWindows1252WithoutByteOrderMark)
{
    Pasta pasta;
    const QString caminho = pasta.caminho("a.txt");
    gravarLinhasAnsi(caminho, {QStringLiteral("ação"), QStringLiteral("é")});
    EXPECT_EQ(lerBytes(caminho), QByteArray("a\xE7\xE3o\r\n\xE9\r\n"));
    // The euro sign has a place in Windows-1252 but the Greek letter has none. The first line
    // could therefore be written and the second could not, and the refusal must still leave no
    // file at all, not even one holding the first line.
    EXPECT_EQ(mensagemDe([&] { gravarLinhasAnsi(pasta.caminho("b.txt"), {QStringLiteral("€ ok"), QStringLiteral("λ")}); }),
              QStringLiteral("O arquivo %1 não foi gravado: há caracteres fora da página de código Windows-1252")
                  .arg(pasta.caminho("b.txt")));
    EXPECT_FALSE(QFile::exists(pasta.caminho("b.txt")));
}

TEST(CobrancaRemessa, LongLinesWithAndWithoutAccentsAnywhere)
{
    // Lines are copied sixteen characters at a time when plain ASCII: an
    // accent or a sign of the code page in a block, in the tail or at a block's
    // edge must still be encoded.
    Pasta pasta;
    const QString base = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdef");  // 42 characters
    // Lengths 42, 16, 33 and 0: two blocks with a tail of ten, one block with no tail, two blocks
    // with a tail of one, and an empty line that must still get its CR LF.
    QStringList linhas{base, base.left(16), base.left(33), QString()};
    // In a 42-character line the blocks cover 0 to 15 and 16 to 31, and the tail 32 to 41. The
    // positions take the edges of both blocks, a place inside each, and the start and end of the
    // tail. Of the three characters, ç and ÿ keep their Unicode value as a byte, while € (U+20AC)
    // becomes 0x80 and so needs a real conversion.
    for (int pos : {0, 5, 15, 16, 20, 31, 32, 40, 41})
        for (QChar acento : {QChar(u'ç'), QChar(u'€'), QChar(u'\u00ff')})
            linhas << QString(base).replace(pos, 1, acento);
    const QString caminho = pasta.caminho("a.txt");
    gravarLinhasAnsi(caminho, linhas);
    const QByteArray esperado = ansiCrLf(linhas);
    // These two checks pin the reference to known bytes before the file is compared with it: ç in
    // place of the U at position 20 is E7, and € in place of the final f at position 41 is 80.
    EXPECT_TRUE(esperado.contains("ABCDEFGHIJKLMNOPQRST\xE7VWXYZ"));
    EXPECT_TRUE(esperado.contains("abcde\x80\r\n"));
    EXPECT_EQ(lerBytes(caminho), esperado);
}

TEST(CobrancaRemessa, RefusalMidwayLeavesTheEarlierFileUntouchedAndNoPartialFile)
{
    Pasta pasta;
    TslCobranca c;
    c.NomeArquivo = pasta.caminho("r.rem");
    gravarBytes(c.NomeArquivo, "anterior");
    TslTitulo t;
    titulo341(t);
    c.Titulos.Add(t);
    // The list already holds its own copy of the valid slip, so only the second one gets the
    // negative amount. The error thus comes after the first slip was accepted, when part of the
    // output may already exist.
    t.ValorDocumento = reais("-5.00");
    c.Titulos.Add(t);
    EXPECT_THROW(c.GerarRemessa(), ErroCobranca);
    EXPECT_EQ(lerBytes(c.NomeArquivo), QByteArray("anterior"));
    EXPECT_EQ(pasta.arquivos(), QStringList{QStringLiteral("r.rem")});

    // A layout that answers false once the file is open (bank 104 without a
    // CNAB layout chosen) leaves it as well.
    c.Titulos.Clear();
    TslTitulo caixa;
    titulo104(caixa);
    c.Titulos.Add(caixa);
    // Unlike the negative amount, this case is answered with false and no exception, so the
    // earlier file has to survive on both ways out.
    c.LayoutArquivo = TLayoutArquivo::laOutro;
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_EQ(lerBytes(c.NomeArquivo), QByteArray("anterior"));
    EXPECT_EQ(pasta.arquivos(), QStringList{QStringLiteral("r.rem")});
}

TEST(CobrancaRemessa, AFullDiskIsAnErrorAndTheEarlierFileStays)
{
    Pasta pasta;
    TslCobranca c;
    c.NomeArquivo = pasta.caminho("r.rem");
    gravarBytes(c.NomeArquivo, "anterior");
    TslTitulo t;
    titulo341(t);
    // 200 slips make 202 lines of 402 bytes, about 81 KB, well over the 16 KB limit set below, so
    // the write is bound to fail partway.
    for (int i = 0; i < 200; ++i)
        c.Titulos.Add(t);
    QString mensagem;
    {
        // The limit lives only in this inner block, so that reading the file back and listing the
        // folder happen after it is gone. `mensagem` is declared outside to outlast it. Without
        // the check on active(), a limit that did not take hold would look like a fault of the
        // batch.
        kolva::testing::FileSizeLimit disco(16 * 1024);
        ASSERT_TRUE(disco.active());
        mensagem = mensagemDe([&] { c.GerarRemessa(); });
    }
    EXPECT_EQ(mensagem, QStringLiteral("Não foi possível gravar o arquivo %1: o arquivo passa do tamanho permitido.")
                            .arg(c.NomeArquivo));
    EXPECT_EQ(lerBytes(c.NomeArquivo), QByteArray("anterior"));
    EXPECT_EQ(pasta.arquivos(), QStringList{QStringLiteral("r.rem")});
}

// A bank that cannot produce a remittance answers in one of two ways: false, or an ErroCobranca
// with its own text. Either way the file already on disk must keep its content.
TEST(CobrancaRemessa, BanksWithoutFiles)
{
    Pasta pasta;
    struct Caso {
        const char *banco;
        QString mensagem;  // empty: the bank answers false
    };
    const Caso casos[] = {
        {"237", QString()},
        {"001", QStringLiteral("Geração de arquivo remessa não está disponível para o banco 001 - Banco do Brasil SA")},
        {"999", QStringLiteral("Processamento de arquivos remessa / retorno para o banco 999 não está disponível")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.banco);
        TslCobranca c;
        c.NomeArquivo = pasta.caminho("r.rem");
        gravarBytes(c.NomeArquivo, "anterior");
        TslTitulo t;
        titulo341(t);
        // The slip is otherwise the one accepted for bank 341. Only the bank code of the Cedente's
        // account changes, and that is what leads the batch to another bank class.
        t.Cedente.ContaBancaria.Banco.setCodigo(QString::fromLatin1(caso.banco));
        c.Titulos.Add(t);
        if (caso.mensagem.isEmpty())
            EXPECT_FALSE(c.GerarRemessa());
        else
            EXPECT_EQ(mensagemDe([&] { c.GerarRemessa(); }), caso.mensagem);
        EXPECT_EQ(lerBytes(c.NomeArquivo), QByteArray("anterior"));
    }
}

TEST(CobrancaRemessa, Bank104FollowsTheBatchLayout)
{
    Pasta pasta;
    TslCobranca c;
    c.NomeArquivo = pasta.caminho("c.rem");
    TslTitulo t;
    titulo104(t);
    c.Titulos.Add(t);
    c.LayoutArquivo = TLayoutArquivo::laCNAB240;
    ASSERT_TRUE(c.GerarRemessa());
    // One slip gives 6 lines of 242 bytes in CNAB240 and 3 lines of 402 in CNAB400. The second
    // file is shorter (1206 bytes against 1452), so its size also shows that nothing of the first
    // one remains behind it.
    EXPECT_EQ(lerBytes(c.NomeArquivo).size(), 6 * 242);
    c.LayoutArquivo = TLayoutArquivo::laCNAB400;
    ASSERT_TRUE(c.GerarRemessa());
    EXPECT_EQ(lerBytes(c.NomeArquivo).size(), 3 * 402);
}

TEST(CobrancaRemessa, TheFileHoldsTheLinesTheBankClassGivesInItsList)
{
    // The batch has the layout hand its lines straight to the file; they must
    // be the lines the bank class puts in its list, encoded, CR LF after each.
    Pasta pasta;
    struct Caso {
        const char *descricao;
        void (*preencher)(TslTitulo &);
        TLayoutArquivo layout;
    };
    const Caso casos[] = {
        {"341 CNAB400", titulo341, TLayoutArquivo::laCNAB400},
        {"104 CNAB240", titulo104, TLayoutArquivo::laCNAB240},
        {"104 CNAB400", titulo104, TLayoutArquivo::laCNAB400},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        TslCobranca c;
        c.NomeArquivo = pasta.caminho("r.rem");
        c.DataArquivo = QDateTime(QDate(2024, 1, 16), QTime(10, 20, 30));
        c.LayoutArquivo = caso.layout;
        for (int i = 0; i < 3; ++i) {
            TslTitulo t;
            caso.preencher(t);
            t.SeuNumero = QStringLiteral("FAT-%1").arg(i);
            t.Sacado.Nome = QStringLiteral("João Ângelo %1").arg(i);  // letters the layouts write unaccented
            t.ValorDocumento = reais("10.01") * (i + 1);
            c.Titulos.Add(t);
        }
        ASSERT_TRUE(c.GerarRemessa());
        // The bank class is looked up by name, "TslBanco" plus the code of the first slip's bank,
        // such as TslBanco341, and called directly with a list to fill. This comes after the batch
        // has written its file, so the direct call sees the movement type already set.
        const QString codigo = c.Titulos[0].Cedente.ContaBancaria.Banco.Codigo();
        QStringList linhas;
        ASSERT_TRUE(cnab::registroDaCobranca().localizar(QStringLiteral("TslBanco") + codigo)->classe->GerarRemessa(
            c, linhas));
        // CNAB240 has four lines around the slips and two for each slip: 4 + 2 * 3 = 10. CNAB400
        // has a header, one line for each slip and a trailer: 3 + 2 = 5.
        ASSERT_EQ(linhas.size(), caso.layout == TLayoutArquivo::laCNAB240 ? 10 : 5);
        EXPECT_EQ(lerBytes(c.NomeArquivo), ansiCrLf(linhas));
    }
}

TEST(CobrancaRemessa, SlipsHandedOverOneAtATimeGiveWhatTheKeptListGives)
{
    // The same batch written from the list and from slips handed over one by
    // one: the same result, message and bytes, and with a layout that takes
    // the slips one at a time no more than the first and the current slip
    // alive at once.
    Pasta pasta;
    using Preencher = std::function<void(TslTitulo &, int)>;
    // A slip depends on nothing but its index. That is what allows the two runs below to build
    // their slips separately and still be compared byte for byte. The accents and the growing
    // amounts make a swapped or repeated slip visible.
    const Preencher com341 = [](TslTitulo &t, int i) {
        titulo341(t);
        t.SeuNumero = QStringLiteral("FAT-%1").arg(i);
        t.NossoNumero = QStringLiteral("%1").arg(12345600 + i);
        t.Sacado.Nome = QStringLiteral("Açougue Conceição Ângelo %1").arg(i);
        t.Sacado.Endereco.Cidade = QStringLiteral("São José");
        t.ValorDocumento = reais("10.01") * (i + 1);
    };
    const Preencher com104 = [](TslTitulo &t, int i) {
        titulo104(t);
        t.SeuNumero = QStringLiteral("S%1").arg(i);
        t.Sacado.Nome = QStringLiteral("João Ângelo %1").arg(i);
        t.ValorDocumento = reais("7.50") * (i + 1);
    };
    // com341 (or `resto`), with slip `indice` made by `outro` instead.
    const auto exceto = [&](int indice, Preencher outro, Preencher resto = {}) -> Preencher {
        // An empty function stands for com341, so that most cases need to name only the odd slip.
        if (!resto)
            resto = com341;
        // Captured by value, because the function returned outlives the parameters it uses.
        // `indice` counts from 0, so exceto(30, ...) changes the slip described as number 31.
        return [=](TslTitulo &t, int i) { (i == indice ? outro : resto)(t, i); };
    };
    const auto noBanco = [&](const char *codigo) -> Preencher {
        return [=](TslTitulo &t, int i) {
            com341(t, i);
            t.Cedente.ContaBancaria.Banco.setCodigo(QString::fromLatin1(codigo));
        };
    };
    struct Caso {
        const char *descricao;
        Preencher preencher;
        TLayoutArquivo layout;
        int quantidade;
        // Also tells whether the case should succeed: the checks at the end expect "true" and a
        // new file where this is set, and a refusal with the old file intact where it is not.
        bool emPassagem;  // the layout takes the slips one at a time
    };
    const Caso casos[] = {
        {"341 CNAB400, accents", com341, TLayoutArquivo::laCNAB400, 40, true},
        {"653 CNAB400", noBanco("653"), TLayoutArquivo::laCNAB400, 40, true},
        {"104 CNAB240", com104, TLayoutArquivo::laCNAB240, 40, true},
        {"104 CNAB400", com104, TLayoutArquivo::laCNAB400, 40, true},
        {"104 without a layout", com104, TLayoutArquivo::laOutro, 40, false},
        {"negative amount in slip 31",
         exceto(30, [&](TslTitulo &t, int i) {
             com341(t, i);
             t.ValorDocumento = reais("-5.00");
         }),
         TLayoutArquivo::laCNAB400, 40, false},
        {"slip 3 of another bank", exceto(2, com104), TLayoutArquivo::laCNAB400, 40, false},
        {"slip 2 with an occurrence the layout lacks",
         exceto(1, [&](TslTitulo &t, int i) {
             com341(t, i);
             t.TipoOcorrencia = TTipoOcorrencia::toRemessaConcederDesconto;
         }),
         TLayoutArquivo::laCNAB400, 40, false},
        {"104 in CNAB240, slip 2 of another bank", exceto(1, com341, com104), TLayoutArquivo::laCNAB240, 40, false},
        {"bank 237 (no layout: the slips go through the list)", noBanco("237"), TLayoutArquivo::laCNAB400, 40, false},
        {"bank 001", noBanco("001"), TLayoutArquivo::laCNAB400, 40, false},
        {"no slips", com341, TLayoutArquivo::laCNAB400, 0, false},
    };
    struct Resultado {
        QString resultado;  // "true", "false" or the message
        QByteArray arquivo;
        TTipoMovimento movimento;
    };
    // Runs one way of generating on a fresh batch with fixed date and number, over a file that
    // already exists. What can be seen from outside is gathered in a Resultado: the outcome, the
    // bytes on disk and the movement type. No file other than r.rem may remain in the folder,
    // whatever the outcome.
    const auto gerar = [&](const Caso &caso, const std::function<bool(TslCobranca &)> &chamada) {
        TslCobranca c;
        c.NomeArquivo = pasta.caminho("r.rem");
        c.DataArquivo = QDateTime(QDate(2024, 1, 16), QTime(10, 20, 30));
        c.NumeroArquivo = 12;
        c.LayoutArquivo = caso.layout;
        gravarBytes(c.NomeArquivo, "anterior");
        QString devolvido;
        const QString erro = mensagemDe([&] { devolvido = chamada(c) ? QStringLiteral("true") : QStringLiteral("false"); });
        Resultado r;
        // `devolvido` stays empty only if the call threw before giving an answer, and then `erro`
        // holds the message. Otherwise `erro` is just the "<sem erro>" mark and is dropped.
        r.resultado = devolvido.isEmpty() ? erro : devolvido;
        r.arquivo = lerBytes(c.NomeArquivo);
        r.movimento = c.TipoMovimento;
        EXPECT_EQ(pasta.arquivos(), QStringList{QStringLiteral("r.rem")});
        return r;
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        const Resultado lista = gerar(caso, [&](TslCobranca &c) {
            for (int i = 0; i < caso.quantidade; ++i) {
                TslTitulo t;
                caso.preencher(t, i);
                c.Titulos.Add(t);
            }
            return c.GerarRemessa();
        });
        // Starts again at zero for each case. The batch of the list run was destroyed when `gerar`
        // returned, so its slips do not add to the count taken in the second run.
        std::size_t maisVivos = 0;
        const Resultado passagem = gerar(caso, [&](TslCobranca &c) {
            // Stays owned by the test and must outlive the call, which gets only a raw pointer.
            // With no slips it stays null, and the batch must then give the same refusal as an
            // empty list.
            std::unique_ptr<TslTitulo> primeiro;
            if (caso.quantidade > 0) {
                primeiro = std::make_unique<TslTitulo>();
                caso.preencher(*primeiro, 0);
            }
            const bool gerou = c.GerarRemessa(primeiro.get(), [&](const auto &entregar) {
                // Starts at 0, not 1: the first slip is built a second time and handed over like
                // the others. The one in `primeiro` is an extra copy to look at, not a slip
                // already delivered.
                for (int i = 0; i < caso.quantidade; ++i) {
                    auto t = std::make_unique<TslTitulo>();
                    caso.preencher(*t, i);
                    entregar(std::move(t));
                    // Taken right after each hand-over. A layout that kept the slips it was given
                    // would raise this by one at each turn, up to 40 and more.
                    maisVivos = std::max(maisVivos, memoria_titulos::estado().vivos);
                }
            });
            // Holds even where the slips passed through the list on the way: nothing may stay
            // behind in it. A call that throws does not reach this line, so it covers the outcomes
            // true and false.
            EXPECT_TRUE(c.Titulos.isEmpty());
            return gerou;
        });
        // The two runs are compared before the expected outcome is looked at, so a message that
        // differs between them shows up even in the cases that are meant to be refused.
        EXPECT_EQ(passagem.resultado, lista.resultado);
        EXPECT_EQ(passagem.arquivo, lista.arquivo);
        EXPECT_EQ(passagem.movimento, lista.movimento);
        if (caso.emPassagem) {
            EXPECT_EQ(passagem.resultado, QStringLiteral("true"));
            // A lower bound that fits both layouts: 40 slips take 84 lines of 242 bytes for bank
            // 104 in CNAB240 and 42 lines of 402 for bank 341 in CNAB400, each well above 9680. It
            // rules out a file that lost its slips.
            EXPECT_GT(passagem.arquivo.size(), 40 * 242);
            EXPECT_LE(maisVivos, 2u);  // the first slip and the one being written
        } else {
            EXPECT_NE(passagem.resultado, QStringLiteral("true"));
            EXPECT_EQ(passagem.arquivo, QByteArray("anterior"));
        }
    }
}

// ---- return ----

QString cabecalho400(const char *banco, const char *inicio = "02RETORNO01COBRANCA")
{
    // Columns are counted from 1. The bank code at 77 decides which class reads the file, and the
    // number at 109 comes back as NumeroArquivo 9. The default start marks a return; a test below
    // passes the remittance start instead to have it refused.
    return LinhaFixa(400).em(1, inicio).em(47, "FRIGORIFICO").em(77, banco).em(95, "150124").em(109, "00009");
}

QString detalhe341()
{
    // The amount at column 153 is in cents: 0000000012345 is read back as 123.45. The name at 325
    // carries an accent, so a file decoded with the wrong encoding gives a different name.
    return LinhaFixa(400)
        .em(1, "102123456780001990057001234570")
        .em(38, "FAT-001")
        .em(63, "12345678")
        .em(83, "109")
        .em(109, "06")
        .em(153, "0000000012345")
        .em(174, "01")
        .em(176, zeros(13)).em(215, zeros(13)).em(228, zeros(13)).em(241, zeros(13)).em(267, zeros(13))
        .em(280, zeros(13))
        .em(296, "160124")
        .em(325, "JOSÉ DA SILVA");
}

// Latin-1 serves here because the accented letters used have the same byte in Windows-1252. The
// last line gets its ending too; a case that wants none has to cut it off.
QByteArray arquivo(const QStringList &linhas, const char *fim = "\r\n")
{
    QByteArray b;
    for (const QString &l : linhas)
        b += l.toLatin1() + fim;
    return b;
}

TEST(CobrancaRetorno, MissingFileFailsAndLeavesNoSlips)
{
    TslCobranca c;
    TslTitulo t;
    // Put there to be lost: the old slips are dropped even though no file could be read, so a
    // failed read does not leave the slips of an earlier one in place.
    c.Titulos.Add(t);
    c.NomeArquivo = QStringLiteral("/nao/existe/ret.txt");
    EXPECT_EQ(mensagemDe([&] { c.LerRetorno(); }), QStringLiteral("O arquivo /nao/existe/ret.txt não foi localizado"));
    EXPECT_EQ(c.Titulos.Count(), 0);
}

TEST(CobrancaRetorno, TwoLinesGiveFalseWithoutMessage)
{
    Pasta pasta;
    TslCobranca c;
    c.NomeArquivo = pasta.caminho("r.ret");
    // Set to differ from what the header would give, a CNAB400 return. Both fields must come back
    // unchanged, which shows that a file of two lines is turned away before its header has any
    // effect on the batch.
    c.LayoutArquivo = TLayoutArquivo::laCNAB240;
    c.TipoMovimento = TTipoMovimento::tmRemessa;
    gravarBytes(c.NomeArquivo, arquivo({cabecalho400("341"), LinhaFixa(400).em(1, "9")}));
    EXPECT_FALSE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laCNAB240);
    EXPECT_EQ(c.TipoMovimento, TTipoMovimento::tmRemessa);
}

TEST(CobrancaRetorno, HeaderRefusals)
{
    Pasta pasta;
    const QString nome = pasta.caminho("r.ret");
    const QString trailer = LinhaFixa(400).em(1, "9");
    struct Caso {
        const char *descricao;
        QString primeira;
        QString mensagem;
        TLayoutArquivo layout;
    };
    // The length of the first line settles the layout: 240, 400, or neither, as with 399. Then
    // comes the kind of file: in CNAB240 a "1" at column 143 is a remittance, where the return
    // built further down has "2". Last comes the bank.
    const Caso casos[] = {
        {"240 remittance", LinhaFixa(240).em(1, "104").em(143, "1"),
         nome + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"), TLayoutArquivo::laCNAB240},
        {"400 remittance", cabecalho400("341", "01REMESSA01COBRANCA"),
         nome + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"), TLayoutArquivo::laCNAB400},
        {"399 characters", cabecalho400("341").left(399),
         nome + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400"),
         TLayoutArquivo::laOutro},
        {"bank 999", cabecalho400("999"),
         QStringLiteral("Processamento de arquivos remessa / retorno para o banco 999 não está disponível"),
         TLayoutArquivo::laCNAB400},
        {"bank 347", cabecalho400("347"),
         QStringLiteral("Processamento de arquivo remessa não está disponível para o banco 347 - SUDAMERIS"),
         TLayoutArquivo::laCNAB400},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.descricao);
        TslCobranca c;
        c.NomeArquivo = nome;
        // The batch starts with a layout other than the expected one, so the final check proves
        // that reading set it. It has to be set even though the file is then refused.
        c.LayoutArquivo = caso.layout == TLayoutArquivo::laCNAB400 ? TLayoutArquivo::laCNAB240 : TLayoutArquivo::laCNAB400;
        // Three lines, because two would give false without a message and the header would not be
        // judged. The detail is the one of bank 341 in each case, as the refusal depends on the
        // first line.
        gravarBytes(nome, arquivo({caso.primeira, detalhe341(), trailer}));
        EXPECT_EQ(mensagemDe([&] { c.LerRetorno(); }), caso.mensagem);
        EXPECT_EQ(c.LayoutArquivo, caso.layout);
    }
}

// Differs from the remittance for the same bank, which answers false. Here the header is accepted,
// the slip from before is dropped, none is read, and the result is true with the movement set to a
// return.
TEST(CobrancaRetorno, BankWithoutFilesReadsNothingButSucceeds)
{
    Pasta pasta;
    TslCobranca c;
    c.NomeArquivo = pasta.caminho("r.ret");
    gravarBytes(c.NomeArquivo, arquivo({cabecalho400("237"), detalhe341(), LinhaFixa(400).em(1, "9")}));
    TslTitulo t;
    c.Titulos.Add(t);
    EXPECT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.Titulos.Count(), 0);
    EXPECT_EQ(c.TipoMovimento, TTipoMovimento::tmRetorno);
}

TEST(CobrancaRetorno, ReadsWhateverTheEncodingAndLineEnds)
{
    Pasta pasta;
    const QStringList linhas{cabecalho400("341"), detalhe341(), LinhaFixa(400).em(1, "9")};
    QString texto;
    for (const QString &l : linhas)
        texto += l + QStringLiteral("\r\n");
    // Built by hand as little endian: the mark FF FE, then the low byte of each character before
    // the high one, so É (U+00C9) becomes C9 00.
    QByteArray utf16;
    utf16 += "\xFF\xFE";
    for (QChar ch : texto) {
        utf16 += char(ch.unicode() & 0xFF);
        utf16 += char(ch.unicode() >> 8);
    }
    // The same three lines in five forms. The two Unicode files announce themselves with a byte
    // order mark; the others have none and are read as Windows-1252. Lines may end in CR LF, LF or
    // CR, and the last may have no ending, which chopped(1) brings about by removing the final LF.
    const std::pair<const char *, QByteArray> casos[] = {
        {"windows-1252 with CR LF", arquivo(linhas)},
        {"windows-1252 with LF and no final end", arquivo(linhas, "\n").chopped(1)},
        {"windows-1252 with CR", arquivo(linhas, "\r")},
        {"UTF-8 with BOM", QByteArray("\xEF\xBB\xBF") + texto.toUtf8()},
        {"UTF-16 LE with BOM", utf16},
    };
    for (const auto &[descricao, dados] : casos) {
        SCOPED_TRACE(descricao);
        TslCobranca c;
        c.NomeArquivo = pasta.caminho("r.ret");
        gravarBytes(c.NomeArquivo, dados);
        ASSERT_TRUE(c.LerRetorno());
        EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laCNAB400);
        EXPECT_EQ(c.NumeroArquivo, 9);
        ASSERT_EQ(c.Titulos.Count(), 1);
        // The field has a fixed width, so the name is compared without the blanks that fill it.
        EXPECT_EQ(c.Titulos[0].Sacado.Nome.trimmed(), QStringLiteral("JOSÉ DA SILVA"));
        EXPECT_EQ(c.Titulos[0].ValorDocumento, reais("123.45"));
    }
}

TEST(CobrancaRetorno, RoundTripOfBank104Cnab240ThroughTheBatch)
{
    Pasta pasta;
    TslCobranca c;
    c.NomeArquivo = pasta.caminho("c.ret");
    const QString header = LinhaFixa(240).em(1, "10400000").em(18, "2").em(73, "FRIGORIFICO").em(143, "2");
    const QString lote = LinhaFixa(240).em(1, "10400011").em(9, "T01").em(184, "00000005").em(192, "15012024");
    // The T and U lines together describe one slip, hence the count of 1 below. The amount at
    // column 82 has two implied decimals: 000000000001000 is 10.00.
    const QString t = LinhaFixa(240).em(1, "10400013").em(14, "T").em(16, "06").em(47, "0000000001")
                          .em(74, "15012024").em(82, "000000000001000").em(199, zeros(15));
    // The credit date at column 146 is all zeros, which must come back as a date that is not
    // defined rather than as some real day.
    const QString u = LinhaFixa(240).em(1, "10400013").em(14, "U").em(18, zeros(60)).em(108, zeros(30))
                          .em(146, "00000000");
    gravarBytes(c.NomeArquivo, arquivo({header, lote, t, u, LinhaFixa(240).em(1, "10400015"),
                                        LinhaFixa(240).em(1, "10499999")}));
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, TLayoutArquivo::laCNAB240);
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].ValorDocumento, reais("10.00"));
    EXPECT_FALSE(c.Titulos[0].DataCredito.definida());
}

// ---- report ----

QString iguais() { return QString(80, QLatin1Char('=')); }
// Closes the section of a slip, while the row of equals signs frames the header.
QString tracos() { return QString(80, QLatin1Char('-')); }

TEST(CobrancaRelatorio, EmptyBatchHasTheNineHeaderLines)
{
    // Shows the starting values of a batch: CNAB400, a return, number 0. A date not set prints as
    // 30/12/1899, day zero of the date count. The tests below rely on these nine lines when they
    // index into the report.
    TslCobranca c;
    const QStringList esperado{iguais(),
                               QString(),
                               QStringLiteral("Nome do arquivo  : "),
                               QStringLiteral("Número do arquivo: 0"),
                               QStringLiteral("Data do arquivo  : 30/12/1899"),
                               QStringLiteral("Layout do arquivo: CNAB400"),
                               QStringLiteral("Tipo de movimento: Retorno"),
                               QString(),
                               iguais()};
    EXPECT_EQ(c.GerarRelatorio(), esperado);
}

TEST(CobrancaRelatorio, OneSlipExactly)
{
    TslCobranca c;
    c.NomeArquivo = QStringLiteral("retorno.ret");
    c.NumeroArquivo = 12;
    c.DataArquivo = QDateTime(QDate(2024, 1, 16), QTime(10, 20, 30));
    c.LayoutArquivo = TLayoutArquivo::laCNAB240;
    c.TipoMovimento = TTipoMovimento::tmRemessaTeste;
    TslTitulo t;
    titulo341(t);
    t.TipoOcorrencia = TTipoOcorrencia::toRetornoLiquidado;
    t.DataCredito = QDate(2024, 1, 16);
    t.ValorDespesaCobranca = reais("2.50");
    t.ValorDesconto = reais("10.00");
    t.DataMoraJuros = QDate(2024, 1, 16);
    // Has no line of its own in the report; it shows only in the credit amount. The figures fit
    // 123.45 + 0.50 - 10.00 - 2.50 - 1.00 = 110.45, with the IOF of 0.38 printed but not part of
    // the sum.
    t.ValorOutrasDespesas = reais("1.00");
    t.ValorIOF = reais("0.38");
    // The blanks around the code must go before the digit is joined to it, giving 12345-7.
    t.Cedente.CodigoCedente = QStringLiteral(" 12345 ");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("7");
    t.Instrucoes = {QStringLiteral("Não receber após vencimento"), QStringLiteral("Multa de 2%")};
    c.Titulos.Add(t);
    // Assign does not copy ImprimirDigitoBoleto: set it on the listed slip.
    c.Titulos[0].Cedente.ContaBancaria.ImprimirDigitoBoleto = 1;
    // Order, labels and padding are part of what is checked. The instructions form a single entry
    // with line feeds inside it, one after each instruction, so they count as one line of the list
    // however many there are.
    const QStringList esperado{
        iguais(),
        QString(),
        QStringLiteral("Nome do arquivo  : retorno.ret"),
        QStringLiteral("Número do arquivo: 12"),
        QStringLiteral("Data do arquivo  : 16/01/2024 10:20:30"),
        QStringLiteral("Layout do arquivo: CNAB240"),
        QStringLiteral("Tipo de movimento: Remessa - Teste"),
        QString(),
        iguais(),
        QString(),
        QStringLiteral("Tipo ocorrência  : O título foi liquidado"),
        QStringLiteral("Seu número       : FAT-001"),
        QStringLiteral("Nosso número     : 12345678-0"),
        QStringLiteral("Carteira         : 109"),
        QStringLiteral("Número documento : NF123"),
        QStringLiteral("Data documento   : 02/01/2024"),
        QStringLiteral("Data vencimento  : 15/01/2024"),
        QStringLiteral("Data crédito     : 16/01/2024"),
        QStringLiteral("Valor documento  : 123,45"),
        QStringLiteral("Despesa cobrança : 2,50"),
        QStringLiteral("Valor desconto   : 10,00"),
        QStringLiteral("Juros a partir de: 16/01/2024"),
        QStringLiteral("Valor juros/dia  : 0,50"),
        QStringLiteral("Valor IOF        : 0,38"),
        QStringLiteral("Valor do crédito : 110,45"),
        QStringLiteral("CEDENTE"),
        QStringLiteral(" Nome / CNPJ     : Frigorífico São João Ltda / 12.345.678/0001-99"),
        QStringLiteral(" Banco/Ag./Conta : 341-7 - Banco Itaú S.A. / 0057 / 12345-7"),
        QStringLiteral(" Código cedente  : 12345-7"),
        QStringLiteral("SACADO"),
        QStringLiteral(" Nome / CPF      : José da Silva / 123.456.789-01"),
        QStringLiteral(" Endereço        : Rua das Flores 100 Apto 2 - Centro - São Paulo - SP - 01310-100"),
        QStringLiteral("<INSTRUÇÕES>     :"),
        QStringLiteral("Não receber após vencimento\nMulta de 2%\n"),
        QString(),
        tracos(),
    };
    EXPECT_EQ(c.GerarRelatorio(), esperado);
}

// With a discount date the report prints the limit date and a discount per day; without one, as in
// the test above, a single total. Interest goes the same way: no start date here, so the plain
// "Valor mora/juros" line appears instead of the pair with a date and a daily amount.
TEST(CobrancaRelatorio, DiscountAndInterestLinesDependOnTheirDates)
{
    TslCobranca c;
    TslTitulo t;
    t.TipoOcorrencia = TTipoOcorrencia::toRetornoLiquidadoParcialmente;
    t.ValorDocumento = reais("1234567.89");
    t.ValorDesconto = reais("10.00");
    t.DataDesconto = QDate(2024, 1, 10);
    t.ValorMoraJuros = reais("0.33");
    // This type prints the number as it stands, under "Inscrição". The Cedente has no number at
    // all, and its mask is still printed, with blanks where the digits would be. Other empty
    // fields, such as the document number, get no line.
    t.Sacado.TipoInscricao = TTipoInscricao::tiOutro;
    t.Sacado.NumeroCPFCGC = QStringLiteral("ABC-1");
    c.Titulos.Add(t);
    const QStringList r = c.GerarRelatorio();
    const QStringList esperado{
        QString(),
        QStringLiteral("Tipo ocorrência  : Outra ocorrência não identificada"),
        QStringLiteral("Valor documento  : 1.234.567,89"),
        QStringLiteral("Desconto até     : 10/01/2024"),
        QStringLiteral("Vr. desconto/dia : 10,00"),
        QStringLiteral("Valor mora/juros : 0,33"),
        QStringLiteral("CEDENTE"),
        QStringLiteral(" Nome / CPF      :  /    .   .   -  "),
        QStringLiteral("SACADO"),
        QStringLiteral(" Nome / Inscrição:  / ABC-1"),
        QString(),
        tracos(),
    };
    // Skips the nine header lines and compares the slip's section alone.
    EXPECT_EQ(r.mid(9), esperado);
}

TEST(CobrancaRelatorio, OccurrenceTexts)
{
    // Some values have no text of their own and fall back to "Outra ocorrência não identificada".
    // That is not the same as toRetornoOutrasOcorrencias, a known value with its own wording.
    const std::pair<TTipoOcorrencia, const char *> casos[] = {
        {TTipoOcorrencia::toRemessaRegistrar, "Registrar o título no banco"},
        {TTipoOcorrencia::toRemessaOutrasOcorrencias, "Outras ocorrências de remessa"},
        {TTipoOcorrencia::toRemessaAlterarNumeroControle, "Outra ocorrência não identificada"},
        {TTipoOcorrencia::toRetornoRecebimentoInstrucaoDispensarJuros, "Recebimento de instrucão para dispensar juros"},
        {TTipoOcorrencia::toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
         "Recebimento instrução para alterar endereço do sacado"},
        {TTipoOcorrencia::toRetornoCustasEdital, "Outra ocorrência não identificada"},
        {TTipoOcorrencia::toRetornoDebitoTarifas, "Débito de tarifas"},
        {TTipoOcorrencia::toRetornoAcertoDepositaria, "Outra ocorrência não identificada"},
        {TTipoOcorrencia::toRetornoOutrasOcorrencias, "Outra ocorrência de retorno"},
    };
    for (const auto &[ocorrencia, texto] : casos) {
        TslCobranca c;
        TslTitulo t;
        t.TipoOcorrencia = ocorrencia;
        c.Titulos.Add(t);
        // Index 9 is the blank line that opens the slip's section, so the occurrence is at 10.
        EXPECT_EQ(c.GerarRelatorio().at(10), QStringLiteral("Tipo ocorrência  : ") + QString::fromUtf8(texto));
    }
}

TEST(CobrancaRelatorio, MissingBankClassFails)
{
    TslCobranca c;
    TslTitulo t;
    // The code is set on the Sacado's account, not the Cedente's, so the report has to look at
    // that bank too. An empty code, as in the tests above, is no error; a code with no class
    // behind it stops the whole report.
    t.Sacado.ContaBancaria.Banco.setCodigo(QStringLiteral("999"));
    c.Titulos.Add(t);
    EXPECT_EQ(mensagemDe([&] { c.GerarRelatorio(); }), QStringLiteral("O banco 999 não está disponível"));
}

} // namespace
