/*
 * Converts the PIX structs to the JSON of a request and reads answers back into them. The Json
 * methods build an object from the current fields, and a charge nests the objects its parts build,
 * so what each part leaves out is missing from the whole. The LerJson methods go the other way and
 * take an absent field as empty or 0 instead of failing.
 */
#include "banking/pix/SchemasPix.h"

#include "banking/pix/BrCode.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kolva::banking {

bool TCbxPIXProblema::LerJson(const QByteArray &json)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    // The return stands before the first assignment, so a broken text or a JSON array leaves the
    // earlier contents untouched.
    if (erro.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    type = o.value(QStringLiteral("type")).toString();
    title = o.value(QStringLiteral("title")).toString();
    detail = o.value(QStringLiteral("detail")).toString();
    correlationId = o.value(QStringLiteral("correlationId")).toString();
    // Only a JSON number counts: 400 is read as 400, the string "400" as 0.
    status = o.value(QStringLiteral("status")).toInt();
    // Without this an object used twice would still hold the violations of the earlier answer. A
    // missing list simply gives no turns of the loop.
    violacoes.clear();
    for (const QJsonValue &v : o.value(QStringLiteral("violacoes")).toArray())
        violacoes.append({v[QStringLiteral("razao")].toString(), v[QStringLiteral("propriedade")].toString()});
    return true;
}

QJsonObject TCbxPIXLocationCobSolicitada::Json() const
{
    QJsonObject o;
    if (!tipoCob.isEmpty())
        o.insert(QStringLiteral("tipoCob"), tipoCob);
    return o;
}

void TCbxPIXLocationCompleta::LerJson(const QJsonObject &o)
{
    const QJsonValue vid = o.value(QStringLiteral("id"));
    // The id is accepted as a number or as text: 123 and "123" both give 123. A text that is no
    // number gives 0, which the charges take as no location.
    id = vid.isString() ? vid.toString().toLongLong() : vid.toInteger();
    location = o.value(QStringLiteral("location")).toString();
    tipoCob = o.value(QStringLiteral("tipoCob")).toString();
    txId = o.value(QStringLiteral("txid")).toString();
    // A missing or unreadable date gives an invalid QDateTime, so test isValid() before using it.
    criacao = QDateTime::fromString(o.value(QStringLiteral("criacao")).toString(), Qt::ISODateWithMs);
}

QJsonObject TCbxPIXDevedor::Json() const
{
    QJsonObject o;
    // The CPF wins when both numbers are filled, so the object never carries the two together.
    if (!cpf.isEmpty())
        o.insert(QStringLiteral("cpf"), cpf);
    else if (!cnpj.isEmpty())
        o.insert(QStringLiteral("cnpj"), cnpj);
    if (!nome.isEmpty())
        o.insert(QStringLiteral("nome"), nome);
    return o;
}

QJsonObject TCbxPIXCobSolicitada::Json() const
{
    QJsonObject o;
    // With 0 the whole calendario object is left out, not just its field.
    if (expiracao != 0)
        o.insert(QStringLiteral("calendario"), QJsonObject{{QStringLiteral("expiracao"), expiracao}});
    if (!devedor.vazio())
        o.insert(QStringLiteral("devedor"), devedor.Json());
    if (locId != 0)
        o.insert(QStringLiteral("loc"), QJsonObject{{QStringLiteral("id"), locId}});
    // The amount and the key are sent even when zero or empty; the other parts depend on their
    // fields.
    QJsonObject valor{{QStringLiteral("original"), ValorPix(original)}};
    if (alterarValor)
        valor.insert(QStringLiteral("modalidadeAlteracao"), 1);
    o.insert(QStringLiteral("valor"), valor);
    o.insert(QStringLiteral("chave"), chave);
    if (!solicitacaoPagador.isEmpty())
        o.insert(QStringLiteral("solicitacaoPagador"), solicitacaoPagador);
    return o;
}

QJsonObject TCbxPIXModalidadeValor::Json() const
{
    QJsonObject o;
    if (modalidade != 0)
        o.insert(QStringLiteral("modalidade"), modalidade);
    // A mode without a value still goes out: mode 2 with 0 gives an object with modalidade alone.
    if (valorPerc.raw() != 0)
        o.insert(QStringLiteral("valorPerc"), ValorPix(valorPerc));
    return o;
}

QJsonObject TCbxPIXCobVSolicitada::Json() const
{
    QJsonObject o;
    QJsonObject calendario;
    if (dataDeVencimento.isValid())
        calendario.insert(QStringLiteral("dataDeVencimento"), dataDeVencimento.toString(Qt::ISODate));
    if (validadeAposVencimento != 0)
        calendario.insert(QStringLiteral("validadeAposVencimento"), validadeAposVencimento);
    // Unlike the immediate charge, calendario is inserted even when it has no field in it.
    o.insert(QStringLiteral("calendario"), calendario);
    if (!devedor.vazio())
        o.insert(QStringLiteral("devedor"), devedor.Json());
    if (locId != 0)
        o.insert(QStringLiteral("loc"), QJsonObject{{QStringLiteral("id"), locId}});
    QJsonObject valor{{QStringLiteral("original"), ValorPix(original)}};
    // For these three and the discount the mode decides: a value whose modalidade is 0 is not
    // sent.
    if (multa.modalidade != 0)
        valor.insert(QStringLiteral("multa"), multa.Json());
    if (juros.modalidade != 0)
        valor.insert(QStringLiteral("juros"), juros.Json());
    if (abatimento.modalidade != 0)
        valor.insert(QStringLiteral("abatimento"), abatimento.Json());
    if (desconto.modalidade != 0) {
        QJsonObject d{{QStringLiteral("modalidade"), desconto.modalidade}};
        // The list of dates takes precedence over the single value. With mode 1, two dates and a
        // valorPerc of 5, the two dated entries are sent and the 5 is not; with no dates, "5.00"
        // goes out as valorPerc.
        if (!descontoDataFixa.isEmpty()) {
            QJsonArray datas;
            for (const TCbxPIXDescontoDataFixa &df : descontoDataFixa)
                datas.append(QJsonObject{{QStringLiteral("data"), df.data.toString(Qt::ISODate)},
                                         {QStringLiteral("valorPerc"), ValorPix(df.valorPerc)}});
            d.insert(QStringLiteral("descontoDataFixa"), datas);
        } else if (desconto.valorPerc.raw() != 0) {
            d.insert(QStringLiteral("valorPerc"), ValorPix(desconto.valorPerc));
        }
        valor.insert(QStringLiteral("desconto"), d);
    }
    o.insert(QStringLiteral("valor"), valor);
    o.insert(QStringLiteral("chave"), chave);
    if (!solicitacaoPagador.isEmpty())
        o.insert(QStringLiteral("solicitacaoPagador"), solicitacaoPagador);
    return o;
}

QString StatusCobrancaComoTexto(TCbxPIXStatusCobranca status)
{
    switch (status) {
    case TCbxPIXStatusCobranca::stcATIVA: return QStringLiteral("ATIVA");
    case TCbxPIXStatusCobranca::stcCONCLUIDA: return QStringLiteral("CONCLUIDA");
    case TCbxPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR: return QStringLiteral("REMOVIDA_PELO_USUARIO_RECEBEDOR");
    case TCbxPIXStatusCobranca::stcREMOVIDA_PELO_PSP: return QStringLiteral("REMOVIDA_PELO_PSP");
    // No status has no text. Leaving out a default lets the compiler warn when a new enumerator is
    // not handled here.
    case TCbxPIXStatusCobranca::stcNENHUM: break;
    }
    return QString();
}

QJsonObject TCbxPIXCobRevisada::Json() const
{
    QJsonObject o;
    // Without a status the result is an empty object.
    if (status != TCbxPIXStatusCobranca::stcNENHUM)
        o.insert(QStringLiteral("status"), StatusCobrancaComoTexto(status));
    return o;
}

} // namespace kolva::banking
