/*
 * Reads the print form's JSON and checks it key by key. readPrintFormFile loads the bytes and
 * passes them to parsePrintForm, which demands a single object without repeated keys;
 * checkPrintForm then finds each key in a table and lets its reader turn the value into the type
 * the form takes. The readers rest on the form... helpers, which hold the type and range checks. A
 * refusal is thrown as std::invalid_argument with a message that names the file or the field.
 */
#include "hostapp/PrintFormValues.h"

#include "banking/cli/EventosJson.h"
#include "hostapp/Temperature.h"
#include "platform/rtl/InputFile.h"
#include "platform/rtl/VisibleText.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kolva::hostapp {

namespace {

// Being noreturn, it can end a function such as time() without a return after it. Both arguments
// go into one arg() call, so a "%2" inside the key is not taken for a placeholder.
[[noreturn]] void refuse(const QString &key, const QString &expected)
{
    throw std::invalid_argument(QStringLiteral("Formulário de impressão: o valor de \"%1\" precisa ser %2.")
                                    .arg(rtl::visibleText(key), expected)
                                    .toStdString());
}

// An empty text means midnight, the value the window's time field starts with. Spaces around the
// time are dropped.
QTime time(const QString &key, const QJsonValue &v)
{
    const QString t = formText(key, v).trimmed();
    if (t.isEmpty())
        return QTime(0, 0);
    // The first format that fits wins. The last two take an hour without its leading zero, so
    // "7:05" is read as 07:05.
    for (const char *format : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        const QTime parsed = QTime::fromString(t, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    refuse(key, QStringLiteral("uma hora HH:MM ou HH:MM:SS"));
}

// Both null and an empty text give a null QDate, meaning no date was given. Other values must be
// text: a number is refused by formText().
QDate date(const QString &key, const QJsonValue &v)
{
    if (v.isNull())
        return {};
    const QString t = formText(key, v).trimmed();
    if (t.isEmpty())
        return {};
    // With slashes the day comes first: "05/03" followed by the year is the fifth of March.
    for (const char *format : {"yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate parsed = QDate::fromString(t, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    refuse(key, QStringLiteral("uma data AAAA-MM-DD ou DD/MM/AAAA"));
}

// Takes true and false alone; 0, 1 and texts are refused.
bool flag(const QString &key, const QJsonValue &v)
{
    if (!v.isBool())
        refuse(key, QStringLiteral("true ou false"));
    return v.toBool();
}

// One key of the file: its value checked and turned into what the form takes.
struct Key {
    const char *name;
    // A plain function pointer, so the lambdas in the table cannot capture anything. The key is
    // passed in for use in the messages.
    QVariant (*read)(const QString &key, const QJsonValue &v);
};

// Gives formText() the QVariant result that Key::read demands; a function returning QString would
// not fit the pointer.
QVariant text(const QString &k, const QJsonValue &v)
{
    return formText(k, v);
}

const std::vector<Key> &keys()
{
    static const std::vector<Key> table = {
        {"edSerie", text},
        {"edGrau1", [](const QString &k, const QJsonValue &v) -> QVariant {
             // The text is tested but handed on as written: "4,5" keeps its comma.
             const QString t = formText(k, v);
             if (!isTemperature(t))
                 refuse(k, QStringLiteral("uma temperatura em graus, como -18 ou 4,5"));
             return t;
         }},
        {"edGrau2", text},
        {"edit_notas", text},
        {"edit_consignatario", text},
        {"edit_destino", text},
        {"edit_remetente", text},
        {"edit_embarcador", text},
        {"edObsGeral", text},
        {"EdtSIF", text},
        {"edtPontoEmbarque", text},
        {"edtMarca", text},
        {"edtEstabelecimentoOrigem", text},
        {"edtRemetente", text},
        {"edtEmbarcador", text},
        {"Memo1", [](const QString &k, const QJsonValue &v) -> QVariant { return formLines(k, v); }},
        {"DBMemo1", [](const QString &k, const QJsonValue &v) -> QVariant { return formLines(k, v); }},
        {"CheckBox1", [](const QString &k, const QJsonValue &v) -> QVariant { return flag(k, v); }},
        {"CheckBox2", [](const QString &k, const QJsonValue &v) -> QVariant { return flag(k, v); }},
        {"AdrockRadioGroup1", [](const QString &k, const QJsonValue &v) -> QVariant {
             // A value that is not a number becomes -1 and so meets the refusal below, which lists
             // the three choices. A fraction such as 1.5 is already refused by formInteger().
             const int i = v.isDouble() ? formInteger(k, v) : -1;
             if (i < 0 || i > 2)
                 refuse(k, QStringLiteral("0 (guia), 1 (certificado) ou 2 (certificado adicional)"));
             return i;
         }},
        // The copies print with two digits.
        {"edVias", [](const QString &k, const QJsonValue &v) -> QVariant { return formNumberIn(k, v, 0, 99, 0); }},
        {"AdrockDateTimeEdit3", [](const QString &k, const QJsonValue &v) -> QVariant { return time(k, v); }},
        {"edit_data_emissao", [](const QString &k, const QJsonValue &v) -> QVariant { return date(k, v); }},
        {"NumeroDocumentoLote", [](const QString &k, const QJsonValue &v) -> QVariant {
             // Stamped on the lots as --document is: a document number is positive.
             const int n = formInteger(k, v);
             if (n < 1)
                 refuse(k, QStringLiteral("um número de documento de 1 a %1").arg(std::numeric_limits<int>::max()));
             return n;
         }},
        // A column offset keeps some column of the 136 of the page.
        {"DeslocamentoColuna",
         [](const QString &k, const QJsonValue &v) -> QVariant { return formIntegerIn(k, v, -135, 135); }},
        // A count of the load's consignees and destinations.
        {"ContadorDiversos", [](const QString &k, const QJsonValue &v) -> QVariant { return formIntegerIn(k, v, 0, 9999); }},
        // A flag: set or not.
        {"LinhaInicialAlternativa", [](const QString &k, const QJsonValue &v) -> QVariant {
             // Accepts true and false beside 1 and 0, and gives an int in both cases.
             return v.isBool() ? int(v.toBool()) : formIntegerIn(k, v, 0, 1);
         }},
        // Totals of a page, printed in the footers' columns.
        {"TotalQuantidadeAnterior",
         [](const QString &k, const QJsonValue &v) -> QVariant { return formNumberIn(k, v, 0, kMaxFormQuantity, 2); }},
        {"TotalPesoAnterior",
         [](const QString &k, const QJsonValue &v) -> QVariant { return formNumberIn(k, v, 0, kMaxFormWeight, 3); }},
    };
    return table;
}

// A limit as the messages write it: "999.999.999,999".
QString shown(double limit, int decimals)
{
    // The locale is fixed, so the messages read alike on every machine: 99 without decimals is
    // "99", and 1234.5 with two is "1.234,50".
    static const QLocale portuguese(QLocale::Portuguese, QLocale::Brazil);
    return portuguese.toString(limit, 'f', decimals);
}

// Refuses a key given twice in one object of the form file: the reading of
// the document keeps only the last, without a word. The key is named with
// its place ("itens[2].PESO").
class DuplicateKeys final : public banking::cli::EventosJson {
public:
    void nulo() override { valor(); }
    void logico(bool) override { valor(); }
    void inteiro(std::int64_t, std::string_view) override { valor(); }
    void real(double, std::string_view) override { valor(); }
    void texto(std::string_view) override { valor(); }
    void inicioObjeto() override { m_objetos.push_back({lugar(), {}, {}}); }
    void chave(std::string_view nome) override
    {
        // Needs an open object, the innermost one. Its current key is stored before the test,
        // because lugar() names the values that follow by it.
        Objeto &o = m_objetos.back();
        o.chave.assign(nome);
        if (!o.chaves.insert(o.chave).second) {
            const QString nomeVisivel = rtl::visibleText(QByteArrayView(nome.data(), qsizetype(nome.size())));
            throw std::invalid_argument(QStringLiteral("Formulário de impressão: o campo \"%1\" aparece mais de uma vez.")
                                            .arg(o.onde.isEmpty() ? nomeVisivel : o.onde + u'.' + nomeVisivel)
                                            .toStdString());
        }
    }
    void fimObjeto() override
    {
        // The object is removed before valor() runs: the finished object is itself a value, and it
        // counts as an element only when the depth is back to that of the list around it.
        m_objetos.pop_back();
        valor();
    }
    void inicioLista() override { m_listas.push_back({lugar(), 0, m_objetos.size()}); }
    void fimLista() override
    {
        m_listas.pop_back();
        valor();
    }

private:
    struct Objeto {
        // The object's own place, fixed when it opened; empty for the outermost one. In
        // "itens[2].PESO" it is "itens[2]".
        QString onde;
        std::set<std::string> chaves;
        std::string chave;
    };
    struct Lista {
        QString onde;
        // Elements finished so far, which is also the index of the one being read.
        int elementos;
        size_t objetos;  // objects open when the list began
    };

    // Where the value about to be read stands.
    QString lugar() const
    {
        // The innermost open container is a list when no object was opened since the list began.
        // For the third object in "itens", two elements are finished, the depths are equal, and
        // the place is "itens[2]".
        if (!m_listas.empty() && m_listas.back().objetos == m_objetos.size())
            return QStringLiteral("%1[%2]").arg(m_listas.back().onde).arg(m_listas.back().elementos);
        if (m_objetos.empty())
            return QString();
        const Objeto &o = m_objetos.back();
        const QString chave = rtl::visibleText(QByteArrayView(o.chave.data(), qsizetype(o.chave.size())));
        return o.onde.isEmpty() ? chave : o.onde + u'.' + chave;
    }
    // A value of a list ends: the next element is the next one.
    void valor()
    {
        // Values inside an object of the list do not count: the object depth is then greater than
        // when the list began.
        if (!m_listas.empty() && m_listas.back().objetos == m_objetos.size())
            ++m_listas.back().elementos;
    }

    std::vector<Objeto> m_objetos;
    std::vector<Lista> m_listas;
};

} // namespace

QString formText(const QString &key, const QJsonValue &v)
{
    if (!v.isString())
        refuse(key, QStringLiteral("um texto"));
    return v.toString();
}

double formNumber(const QString &key, const QJsonValue &v)
{
    if (!v.isDouble())
        refuse(key, QStringLiteral("um número"));
    return v.toDouble();
}

int formInteger(const QString &key, const QJsonValue &v)
{
    // NAN stands in for a value that is not a number, so one test refuses both. The limit keeps
    // the conversion to int in range; 3.0 passes as 3, and -2147483648 is refused.
    const double d = v.isDouble() ? v.toDouble() : NAN;
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2147483647.0)
        refuse(key, QStringLiteral("um número inteiro"));
    return int(d);
}

double formNumberIn(const QString &key, const QJsonValue &v, double min, double max, int decimals)
{
    const double d = formNumber(key, v);
    // Written as a negated range so that NaN would be refused too. `decimals` shapes only the
    // message and does not limit the value's decimals; a whole lower limit is shown without any,
    // as "0".
    if (!(d >= min && d <= max))
        refuse(key, QStringLiteral("um número de %1 a %2")
                        .arg(shown(min, min == std::trunc(min) ? 0 : decimals), shown(max, decimals)));
    return d;
}

int formIntegerIn(const QString &key, const QJsonValue &v, int min, int max)
{
    const double d = v.isDouble() ? v.toDouble() : NAN;
    // The bounds are ints, so a value that passes converts to int without overflow. A value of
    // another type has become NAN, fails the comparison and gets the same message with the range.
    if (!(d >= min && d <= max) || d != std::floor(d))
        refuse(key, QStringLiteral("um número inteiro de %1 a %2").arg(min).arg(max));
    return int(d);
}

QStringList formLines(const QString &key, const QJsonValue &v)
{
    if (v.isString()) {
        // As a memo takes a text: a final line break ends the last line.
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        // "\r\n" comes first in the pattern, so it counts as one break and not two. "a\r\nb\n"
        // splits into "a", "b" and an empty end, which is dropped; an empty text gives no lines at
        // all.
        QStringList lines = v.toString().split(breaks);
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    if (!v.isArray())
        refuse(key, QStringLiteral("um texto ou uma lista de linhas"));
    QStringList out;
    // In a list each element is one line and is kept as it is, an empty last one included. A
    // single element that is not text refuses the whole value.
    for (const QJsonValue &line : v.toArray()) {
        if (!line.isString())
            refuse(key, QStringLiteral("um texto ou uma lista de linhas"));
        out << line.toString();
    }
    return out;
}

QStringList printFormKeys()
{
    QStringList out;
    for (const Key &k : keys())
        out << QString::fromLatin1(k.name);
    return out;
}

QJsonObject parsePrintForm(const QByteArray &bytes, const QString &fileName)
{
    QJsonParseError error;
    // This reading comes first because it reports the position of a syntax error for the message,
    // and its result is what the caller gets.
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::invalid_argument(QStringLiteral("O formulário %1 não é um JSON válido (posição %2): %3")
                                        .arg(rtl::visibleText(fileName, 200))
                                        .arg(error.offset)
                                        .arg(error.errorString())
                                        .toStdString());
    if (!doc.isObject())
        throw std::invalid_argument(QStringLiteral("O formulário %1 precisa ser um objeto JSON {\"campo\": valor}.")
                                        .arg(rtl::visibleText(fileName, 200))
                                        .toStdString());
    DuplicateKeys duplicates;
    // Reads the same bytes a second time, as repeated keys can no longer be seen in the parsed
    // object. The handler throws at the first one; otherwise its result is not needed.
    banking::cli::lerJson(QByteArrayView(bytes), duplicates);
    return doc.object();
}

QJsonObject readPrintFormFile(const QString &fileName)
{
    // A form holds a few dozen values: a megabyte is far more than any.
    QByteArray bytes;
    // A file that cannot be read is reported with the same exception type as a wrong form, so a
    // caller handles one kind of refusal.
    try {
        bytes = rtl::readInputFile(fileName, kMaxPrintFormBytes);
    } catch (const rtl::InputFileError &e) {
        throw std::invalid_argument(QStringLiteral("Formulário: %1").arg(e.message()).toStdString());
    }
    return parsePrintForm(bytes, fileName);
}

// Returns the pairs in the order the object iterates its keys, which need not be the order in the
// file. The first unknown key or refused value ends the check with an exception, so a returned
// list covers the whole object; an empty object gives an empty list.
QList<QPair<QString, QVariant>> checkPrintForm(const QJsonObject &values)
{
    QList<QPair<QString, QVariant>> out;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Key *key = nullptr;
        // The comparison is exact, letter case included: "edserie" is unknown where "edSerie" is a
        // key.
        for (const Key &k : keys())
            if (it.key() == QLatin1String(k.name))
                key = &k;
        if (!key)
            throw std::invalid_argument(QStringLiteral("Formulário de impressão: campo desconhecido \"%1\".")
                                            .arg(rtl::visibleText(it.key()))
                                            .toStdString());
        out.append({it.key(), key->read(it.key(), it.value())});
    }
    return out;
}

} // namespace kolva::hostapp
