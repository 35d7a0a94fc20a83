#include "hostapp/PrintFormFile.h"

#include "hostapp/Temperature.h"
#include "platform/rtl/InputFile.h"
#include "printing/hostform/CertificadoInspecao.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

namespace kolva::hostapp {

using printing::TF_CertificadoInspecao;

namespace {

using Setter = std::function<void(TF_CertificadoInspecao &)>;

[[noreturn]] void refuse(const QString &key, const QString &expected)
{
    throw std::invalid_argument(
        QStringLiteral("Formulário de impressão: o valor de \"%1\" precisa ser %2.").arg(key, expected).toStdString());
}

QTime time(const QString &key, const QJsonValue &v)
{
    const QString t = formText(key, v).trimmed();
    if (t.isEmpty())
        return QTime(0, 0);
    for (const char *format : {"HH:mm:ss", "HH:mm", "H:mm:ss", "H:mm"}) {
        const QTime parsed = QTime::fromString(t, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    refuse(key, QStringLiteral("uma hora HH:MM ou HH:MM:SS"));
}

QDate date(const QString &key, const QJsonValue &v)
{
    if (v.isNull())
        return {};
    const QString t = formText(key, v).trimmed();
    if (t.isEmpty())
        return {};
    for (const char *format : {"yyyy-MM-dd", "dd/MM/yyyy"}) {
        const QDate parsed = QDate::fromString(t, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    refuse(key, QStringLiteral("uma data AAAA-MM-DD ou DD/MM/AAAA"));
}

using Edit = printing::TEdit &(TF_CertificadoInspecao::*)();

// One key of the file: turns its JSON value into the change it makes on the
// form, or refuses the value.
struct Key {
    const char *name;
    std::function<Setter(const QString &key, const QJsonValue &)> read;
};

Key editKey(const char *name, Edit edit)
{
    return {name, [edit](const QString &key, const QJsonValue &v) -> Setter {
                const QString t = formText(key, v);
                return [edit, t](TF_CertificadoInspecao &f) { (f.*edit)().setText(t); };
            }};
}

const std::vector<Key> &keys()
{
    using F = TF_CertificadoInspecao;
    static const std::vector<Key> table = {
        editKey("edSerie", &F::edSerie),
        {"edGrau1", [](const QString &k, const QJsonValue &v) -> Setter {
             const QString t = formText(k, v);
             if (!isTemperature(t))
                 refuse(k, QStringLiteral("uma temperatura em graus, como -18 ou 4,5"));
             return [t](F &f) { f.edGrau1().setText(t); };
         }},
        editKey("edGrau2", &F::edGrau2),
        editKey("edit_notas", &F::edit_notas),
        editKey("edit_consignatario", &F::edit_consignatario),
        editKey("edit_destino", &F::edit_destino),
        editKey("edit_remetente", &F::edit_remetente),
        editKey("edit_embarcador", &F::edit_embarcador),
        editKey("edObsGeral", &F::edObsGeral),
        editKey("EdtSIF", &F::EdtSIF),
        editKey("edtPontoEmbarque", &F::edtPontoEmbarque),
        editKey("edtMarca", &F::edtMarca),
        editKey("edtEstabelecimentoOrigem", &F::edtEstabelecimentoOrigem),
        editKey("edtRemetente", &F::edtRemetente),
        editKey("edtEmbarcador", &F::edtEmbarcador),
        {"Memo1", [](const QString &k, const QJsonValue &v) -> Setter {
             const QStringList l = formLines(k, v);
             return [l](F &f) { f.Memo1().setLines(l); };
         }},
        {"DBMemo1", [](const QString &k, const QJsonValue &v) -> Setter {
             const QStringList l = formLines(k, v);
             return [l](F &f) { f.DBMemo1().setLines(l); };
         }},
        {"CheckBox1", [](const QString &k, const QJsonValue &v) -> Setter {
             if (!v.isBool())
                 refuse(k, QStringLiteral("true ou false"));
             return [b = v.toBool()](F &f) { f.CheckBox1().setChecked(b); };
         }},
        {"CheckBox2", [](const QString &k, const QJsonValue &v) -> Setter {
             if (!v.isBool())
                 refuse(k, QStringLiteral("true ou false"));
             return [b = v.toBool()](F &f) { f.CheckBox2().setChecked(b); };
         }},
        {"AdrockRadioGroup1", [](const QString &k, const QJsonValue &v) -> Setter {
             const int i = v.isDouble() ? formInteger(k, v) : -1;
             if (i < 0 || i > 2)
                 refuse(k, QStringLiteral("0 (guia), 1 (certificado) ou 2 (certificado adicional)"));
             return [i](F &f) { f.AdrockRadioGroup1().setItemIndex(i); };
         }},
        {"edVias", [](const QString &k, const QJsonValue &v) -> Setter {
             const double n = formNumber(k, v);
             if (n < 0)
                 refuse(k, QStringLiteral("um número de vias, 0 ou mais"));
             return [n](F &f) { f.edVias().setValue(n); };
         }},
        {"AdrockDateTimeEdit3", [](const QString &k, const QJsonValue &v) -> Setter {
             return [t = time(k, v)](F &f) { f.AdrockDateTimeEdit3().setTime(t); };
         }},
        {"edit_data_emissao", [](const QString &k, const QJsonValue &v) -> Setter {
             return [d = date(k, v)](F &f) { f.edit_data_emissao().setDate(d); };
         }},
        {"NumeroDocumentoLote", [](const QString &k, const QJsonValue &v) -> Setter {
             // Stamped on the lots as --document is: a document number is positive.
             const int n = formInteger(k, v);
             if (n < 1)
                 refuse(k, QStringLiteral("um número de documento de 1 a %1").arg(std::numeric_limits<int>::max()));
             return [n](F &f) { f.NumeroDocumentoLote = n; };
         }},
        {"DeslocamentoColuna", [](const QString &k, const QJsonValue &v) -> Setter {
             return [n = formInteger(k, v)](F &f) { f.DeslocamentoColuna = n; };
         }},
        {"ContadorDiversos", [](const QString &k, const QJsonValue &v) -> Setter {
             return [n = formInteger(k, v)](F &f) { f.ContadorDiversos = n; };
         }},
        {"LinhaInicialAlternativa", [](const QString &k, const QJsonValue &v) -> Setter {
             const int n = v.isBool() ? int(v.toBool()) : formInteger(k, v);
             return [n](F &f) { f.LinhaInicialAlternativa = n; };
         }},
        {"TotalQuantidadeAnterior", [](const QString &k, const QJsonValue &v) -> Setter {
             return [n = formNumber(k, v)](F &f) { f.TotalQuantidadeAnterior = n; };
         }},
        {"TotalPesoAnterior", [](const QString &k, const QJsonValue &v) -> Setter {
             return [n = formNumber(k, v)](F &f) { f.TotalPesoAnterior = n; };
         }},
    };
    return table;
}

const Key *findKey(const QString &name)
{
    for (const Key &k : keys())
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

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
    const double d = v.isDouble() ? v.toDouble() : NAN;
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2147483647.0)
        refuse(key, QStringLiteral("um número inteiro"));
    return int(d);
}

QStringList formLines(const QString &key, const QJsonValue &v)
{
    if (v.isString()) {
        printing::TMemo memo;
        memo.setText(v.toString());
        return memo.Lines();
    }
    if (!v.isArray())
        refuse(key, QStringLiteral("um texto ou uma lista de linhas"));
    QStringList out;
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

QJsonObject readPrintFormFile(const QString &fileName)
{
    // A form holds a few dozen values: a megabyte is far more than any.
    QByteArray bytes;
    try {
        bytes = rtl::readInputFile(fileName, kMaxPrintFormBytes);
    } catch (const rtl::InputFileError &e) {
        throw std::invalid_argument(QStringLiteral("Formulário: %1").arg(e.message()).toStdString());
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw std::invalid_argument(QStringLiteral("O formulário %1 não é um JSON válido (posição %2): %3")
                                        .arg(fileName)
                                        .arg(error.offset)
                                        .arg(error.errorString())
                                        .toStdString());
    if (!doc.isObject())
        throw std::invalid_argument(
            QStringLiteral("O formulário %1 precisa ser um objeto JSON {\"campo\": valor}.").arg(fileName).toStdString());
    return doc.object();
}

void applyPrintForm(const QJsonObject &values, TF_CertificadoInspecao &form)
{
    std::vector<Setter> changes;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const Key *key = findKey(it.key());
        if (!key)
            throw std::invalid_argument(
                QStringLiteral("Formulário de impressão: campo desconhecido \"%1\".").arg(it.key()).toStdString());
        changes.push_back(key->read(it.key(), it.value()));
    }
    for (const Setter &change : changes)
        change(form);
}

} // namespace kolva::hostapp
