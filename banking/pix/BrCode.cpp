/*
 * Builds and checks PIX payment codes, texts made of fields that each carry a two-digit id, a
 * two-digit length and a value, where a value may itself hold fields. Both builders join a header,
 * the merchant account in field 26 and a shared trailer, then pass the whole to fechar, which must
 * come last because the CRC covers all the text before it. The static code carries a key, the
 * dynamic one a URL. Detecting key types, checking a CRC and splitting a text into fields work on
 * their own, without the builders.
 */
#include "banking/pix/BrCode.h"

#include "banking/pix/PixErros.h"

#include <QRegularExpression>

namespace kolva::banking {
namespace {

bool soDigitos(const QString &s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    // An empty text has no wrong character, but does not count as digits either.
    return !s.isEmpty();
}

// Check digits of CPF and CNPJ: modulo 11 over the weights, remainder below 2
// gives 0.
int digitoModulo11(const QString &digitos, const QList<int> &pesos)
{
    // The loop follows the weights, so the text must have at least as many digits as there are
    // weights. For 111444777 with weights 10 down to 2 the sum is 162, the remainder 8 and the
    // digit 3.
    int soma = 0;
    for (qsizetype i = 0; i < pesos.size(); ++i)
        soma += (digitos[i].unicode() - u'0') * pesos[i];
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool todosIguais(const QString &s)
{
    // front() needs a text that is not empty; the callers check the length first.
    return s.count(s.front()) == s.size();
}

bool cpfValido(const QString &s)
{
    // Repeated digits are refused by hand because they pass the arithmetic: 11111111111 has
    // correct check digits. The length test also makes the indexes 9 and 10 below valid.
    if (s.size() != 11 || !soDigitos(s) || todosIguais(s))
        return false;
    const int d1 = digitoModulo11(s, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    // The extra weight takes in the first check digit, which the second one also covers.
    const int d2 = digitoModulo11(s, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return s[9].unicode() - u'0' == d1 && s[10].unicode() - u'0' == d2;
}

bool cnpjValido(const QString &s)
{
    if (s.size() != 14 || !soDigitos(s) || todosIguais(s))
        return false;
    const int d1 = digitoModulo11(s, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    const int d2 = digitoModulo11(s, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return s[12].unicode() - u'0' == d1 && s[13].unicode() - u'0' == d2;
}

QString campo(const QString &id, const QString &valor)
{
    // campo("58", "BR") gives "5802BR". The length has room for two digits, so a value must not
    // exceed 99 characters, or every field after it would be read from the wrong place.
    return id + QStringLiteral("%1").arg(valor.size(), 2, 10, QLatin1Char('0')) + valor;
}

// The fields every code shares before the merchant account, then after it.
QString cabecalho(bool dinamico)
{
    QString s = campo(QStringLiteral("00"), QStringLiteral("01"));
    if (dinamico)
        s += campo(QStringLiteral("01"), QStringLiteral("12"));
    return s;
}

QString rodape(const DadosBrCode &d, const QString &referencia)
{
    QString s = campo(QStringLiteral("52"), QStringLiteral("%1").arg(d.mcc, 4, 10, QLatin1Char('0')));
    s += campo(QStringLiteral("53"), QStringLiteral("986"));
    // A zero or negative amount leaves the field out, and the code then states no amount.
    if (d.valor.raw() > 0)
        s += campo(QStringLiteral("54"), ValorPix(d.valor));
    s += campo(QStringLiteral("58"), QStringLiteral("BR"));
    s += campo(QStringLiteral("59"), LimparTextoPix(d.nome, 25));
    s += campo(QStringLiteral("60"), LimparTextoPix(d.cidade, 15));
    QString cep = d.cep;
    // Punctuation goes before the cut to eight, so 01310-100 becomes 01310100 and loses no digit.
    cep.removeIf([](QChar c) { return c < u'0' || c > u'9'; });
    if (!cep.isEmpty())
        s += campo(QStringLiteral("61"), cep.left(8));
    // Field 05 sits inside field 62: the reference "***" gives "62070503***".
    s += campo(QStringLiteral("62"), campo(QStringLiteral("05"), referencia));
    return s;
}

// The CRC field closes the code and covers everything before its value, in
// the bytes the QR code carries (UTF-8).
QString fechar(const QString &corpo)
{
    const QString s = corpo + QStringLiteral("6304");
    return s + CRC16Pix(s.toUtf8());
}

const QString kGui = QStringLiteral("br.gov.bcb.pix");

} // namespace

// Only bare digits count as CPF or CNPJ, so a number typed with dots is not recognised. A mobile
// number needs +55 and eleven digits; without the prefix, eleven digits are tried as a CPF and
// otherwise match nothing.
TCbxPIXTipoChave DetectarTipoChave(const QString &chaveBruta)
{
    const QString chave = chaveBruta.trimmed();
    if (chave.isEmpty())
        return TCbxPIXTipoChave::tchNenhuma;
    if (cpfValido(chave))
        return TCbxPIXTipoChave::tchCPF;
    if (cnpjValido(chave))
        return TCbxPIXTipoChave::tchCNPJ;
    static const QRegularExpression email(QStringLiteral(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9.\-]+\.[A-Za-z]{2,}$)"));
    if (chave.size() <= 77 && email.match(chave).hasMatch())
        return TCbxPIXTipoChave::tchEmail;
    static const QRegularExpression celular(QStringLiteral(R"(^\+55[0-9]{11}$)"));
    if (celular.match(chave).hasMatch())
        return TCbxPIXTipoChave::tchCelular;
    static const QRegularExpression aleatoria(
        QStringLiteral(R"(^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$)"));
    if (aleatoria.match(chave).hasMatch())
        return TCbxPIXTipoChave::tchAleatoria;
    return TCbxPIXTipoChave::tchNenhuma;
}

QString LimparTextoPix(const QString &texto, int limite)
{
    // Decomposition splits an accented letter into its base letter and a mark, and the loop drops
    // the mark: "São João" becomes "Sao Joao".
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString s;
    s.reserve(decomposto.size());
    for (QChar c : decomposto) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;  // the accent of a decomposed letter
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0))
            continue;  // control characters
        // Whatever still lies above the printable ASCII range becomes a space, one for each UTF-16
        // unit.
        s += (c.unicode() > 0x7E) ? QChar(u' ') : c;
    }
    // The first trim keeps leading spaces from using up the limit; the second removes a space left
    // at the cut: "Padaria do Joao" limited to 11 is "Padaria do " and ends as "Padaria do".
    return s.trimmed().left(limite).trimmed();
}

QString CRC16Pix(const QByteArray &dados)
{
    quint16 crc = 0xFFFF;
    for (char ch : dados) {
        // The cast to quint8 keeps bytes above 0x7F from being sign-extended into the high half.
        // Bits are taken highest first; the text "123456789" gives 29B1.
        crc ^= quint16(quint8(ch)) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

QString ValorPix(kolva::rtl::Currency valor)
{
    const qint64 centavos = valor.cents();
    // The sign is handled apart because the division would lose it: -50 cents has 0 whole units,
    // yet must print as -0.50.
    const qint64 absoluto = centavos < 0 ? -centavos : centavos;
    return QStringLiteral("%1%2.%3")
        .arg(centavos < 0 ? QStringLiteral("-") : QString())
        .arg(absoluto / 100)
        .arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

QString MontarBrCodeEstatico(const DadosBrCode &dados, const QString &chave, const QString &infoAdicional,
                             const QString &txId)
{
    const QString chaveLimpa = chave.trimmed();
    QString conta = campo(QStringLiteral("00"), kGui) + campo(QStringLiteral("01"), chaveLimpa);
    // The merchant account holds at most 99 characters: the information
    // gets what the GUI and the key leave.
    const qsizetype espaco = 99 - conta.size() - 4;
    // The GUI field takes 18 characters and a 36-character key 40, and field 02 spends 4 on id and
    // length, so 99 - 58 - 4 = 37 remain. A long key can make the space negative; qMax then gives
    // 0 and the field is left out.
    const QString info = LimparTextoPix(infoAdicional, int(qMax<qsizetype>(0, espaco)));
    if (!info.isEmpty())
        conta += campo(QStringLiteral("02"), info);
    static const QRegularExpression alfanumerico(QStringLiteral("^[A-Za-z0-9]{1,25}$"));
    // An identifier that is empty, too long or holds other characters is replaced by "***" without
    // an error.
    const QString referencia = alfanumerico.match(txId).hasMatch() ? txId : QStringLiteral("***");
    return fechar(cabecalho(false) + campo(QStringLiteral("26"), conta) + rodape(dados, referencia));
}

QString MontarBrCodeDinamico(const DadosBrCode &dados, const QString &location)
{
    QString url = location.trimmed();
    static const QRegularExpression esquema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*://"));
    // The scheme goes before the checks, so the length limit counts only what the code stores, and
    // a location that is nothing but a scheme is refused as empty.
    url.remove(esquema);
    if (url.isEmpty())
        throw ECbxPixException(QStringLiteral("A location não tem URL: o QR Code PIX não pode ser gerado"));
    if (url.size() > kTamanhoMaximoUrlPix)
        throw ECbxPixException(
            QStringLiteral("A URL da location tem %1 caracteres e o QR Code PIX comporta no máximo %2 caracteres: %3")
                .arg(url.size())
                .arg(kTamanhoMaximoUrlPix)
                .arg(url));
    // The code's character set is printable ASCII: a field's length counts
    // characters, and its readers count bytes, so any other letter would
    // give them a wrong CRC.
    for (const QChar c : std::as_const(url)) {
        if (c.unicode() >= 0x20 && c.unicode() <= 0x7E)
            continue;
        // A visible character is quoted as it is; one that would not show in the message is given
        // by its code, such as U+00A0 for a no-break space.
        const QString qual = c.isPrint() && !c.isSpace()
                                 ? QStringLiteral("\"%1\"").arg(c)
                                 : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        throw ECbxPixException(QStringLiteral("A URL da location tem o caractere %1, fora dos que o QR Code PIX "
                                              "comporta (letras sem acento, algarismos e sinais ASCII): %2")
                                   .arg(qual, url));
    }
    const QString conta = campo(QStringLiteral("00"), kGui) + campo(QStringLiteral("25"), url);
    return fechar(cabecalho(true) + campo(QStringLiteral("26"), conta) + rodape(dados, QStringLiteral("***")));
}

bool CrcBrCodeValido(const QString &payload)
{
    static const QRegularExpression fim(QStringLiteral("6304[0-9A-Fa-f]{4}$"));
    if (!fim.match(payload).hasMatch())
        return false;
    // Chopping four characters removes only the CRC value and keeps "6304", which fechar also
    // includes in its sum. The pattern above guarantees those characters exist; lower-case hex is
    // accepted.
    return CRC16Pix(payload.chopped(4).toUtf8()).compare(payload.right(4), Qt::CaseInsensitive) == 0;
}

QList<QPair<QString, QString>> LerCamposTlv(const QString &texto)
{
    QList<QPair<QString, QString>> campos;
    qsizetype i = 0;
    // "5802BR5303986" yields 58 with "BR", moves on by 4 + 2, then yields 53 with "986". Reading
    // stops at the first length that is no number or runs past the end, and the fields found so
    // far are returned. Nested fields are not opened; pass their value in again to split it.
    while (i + 4 <= texto.size()) {
        bool ok = false;
        const int tamanho = texto.mid(i + 2, 2).toInt(&ok);
        if (!ok || i + 4 + tamanho > texto.size())
            break;
        campos.append({texto.mid(i, 2), texto.mid(i + 4, tamanho)});
        i += 4 + tamanho;
    }
    return campos;
}

} // namespace kolva::banking
