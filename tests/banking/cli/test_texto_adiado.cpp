// Text printed after every output is written: it comes out whole and in
// order whether its blocks stayed in memory or went to the temporary file,
// also when that file cannot be made or the disk fills up while it is
// written.
#include "banking/cli/TextoAdiado.h"
#include "tests/support/SpillConditions.h"

#include <QBuffer>

#include <gtest/gtest.h>

using kolva::banking::cli::TextoAdiado;

namespace {

// Some 10 MB of lines (about ten blocks), most of their bytes inside letters
// of two, three and four bytes in UTF-8, so that reading the file back in
// pieces cuts letters.
QStringList linhas()
{
    const QString letras = QString(8, u'\u00e7') + QString(8, u'\u20ac') + QStringLiteral("\U0001F600\U0001F600");
    QStringList r;
    for (int i = 0; i < 120'000; ++i)
        r.append(QStringLiteral("Título %1: %2 São João\n").arg(i).arg(letras));
    return r;
}

// What a stream on a UTF-8 device and a stream on a string get.
struct Saidas {
    QByteArray bytes;
    QString texto;
    bool inteiro = false;
};

Saidas escrever(const QStringList &texto)
{
    Saidas s;
    {
        TextoAdiado a;
        for (const QString &l : texto)
            a.append(l);
        QBuffer buffer(&s.bytes);
        buffer.open(QIODevice::WriteOnly);
        QTextStream out(&buffer);
        out << "antes\n";  // what the stream holds goes first
        s.inteiro = a.escrever(out);
        out << "depois\n";
        out.flush();
    }
    TextoAdiado b;
    for (const QString &l : texto)
        b.append(l);
    QTextStream out(&s.texto);
    s.inteiro = b.escrever(out) && s.inteiro;
    out.flush();
    return s;
}

TEST(TextoAdiado, ComesOutWholeAndInOrder)
{
    const QStringList texto = linhas();
    const QString esperado = texto.join(QString());
    ASSERT_GT(esperado.toUtf8().size(), 8 << 20);

    kolva::testing::underEachSpillCondition((rlim_t(5) << 20) / 2, [&] {
        const Saidas s = escrever(texto);
        EXPECT_TRUE(s.inteiro);
        EXPECT_EQ(s.bytes, "antes\n" + esperado.toUtf8() + "depois\n");
        EXPECT_EQ(s.texto, esperado);
    });
}

TEST(TextoAdiado, NothingKeptGivesNothing)
{
    TextoAdiado a;
    QString s;
    QTextStream out(&s);
    EXPECT_TRUE(a.escrever(out));
    out.flush();
    EXPECT_EQ(s, QString());
}

} // namespace
