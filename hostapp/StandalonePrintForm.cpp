/*
 * Turns the JSON values of a form file into a filled print form in two stages. readStandaloneForm
 * checks the keys and values and keeps each edit as a function to apply later, since no form
 * exists yet; on the database it only looks products up. buildStandalonePrintForm then finds the
 * company, rewrites the work table if items were given, opens the item query and applies the
 * stored functions to the new form. A value refused in the first stage therefore leaves the work
 * table as it was.
 */
#include "hostapp/StandalonePrintForm.h"

#include "hostapp/PrintFormFile.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/VisibleText.h"

#include <QJsonArray>
#include <set>
#include <stdexcept>

namespace kolva::hostapp {

using printing::TF_CertificadoInspecaoAvulsa;

namespace {

using Edit = printing::TEdit &(TF_CertificadoInspecaoAvulsa::*)();

// Pairs a JSON key with the form's accessor, so one loop serves all the text edits.
struct EditKey {
    const char *name;
    Edit edit;
};

// A row here is enough for an edit to be accepted, set and listed; the row order is the order
// standaloneFormKeys returns.
const EditKey kEdits[] = {
    {"Edit2", &TF_CertificadoInspecaoAvulsa::Edit2},   {"Edit3", &TF_CertificadoInspecaoAvulsa::Edit3},
    {"Edit4", &TF_CertificadoInspecaoAvulsa::Edit4},   {"Edit5", &TF_CertificadoInspecaoAvulsa::Edit5},
    {"Edit6", &TF_CertificadoInspecaoAvulsa::Edit6},   {"Edit7", &TF_CertificadoInspecaoAvulsa::Edit7},
    {"Edit8", &TF_CertificadoInspecaoAvulsa::Edit8},   {"Edit9", &TF_CertificadoInspecaoAvulsa::Edit9},
    {"Edit10", &TF_CertificadoInspecaoAvulsa::Edit10}, {"Edit11", &TF_CertificadoInspecaoAvulsa::Edit11},
    {"Edit12", &TF_CertificadoInspecaoAvulsa::Edit12}, {"Edit13", &TF_CertificadoInspecaoAvulsa::Edit13},
    {"Edit14", &TF_CertificadoInspecaoAvulsa::Edit14}, {"Edit15", &TF_CertificadoInspecaoAvulsa::Edit15},
};

[[noreturn]] void refuse(const QString &message)
{
    throw std::invalid_argument(QStringLiteral("Formulário de impressão: %1").arg(message).toStdString());
}

// Reads one element of "itens"; index counts from 0 and only serves to name the element in
// messages, as in "itens[0].PESO".
StandaloneFormValues::Item item(const QJsonValue &v, int index, db::Session &session)
{
    const QString key = QStringLiteral("itens[%1]").arg(index);
    if (!v.isObject())
        refuse(QStringLiteral("\"%1\" precisa ser um objeto {\"SEQUENCIAL_PRODUTO\", \"PESO\", \"VOLUME\", \"NATUREZA\"}.").arg(key));
    const QJsonObject o = v.toObject();
    // Unknown fields are refused first: a misspelt "PESSO" would otherwise leave the weight at 0
    // without a word.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!QStringList{QStringLiteral("SEQUENCIAL_PRODUTO"), QStringLiteral("PESO"), QStringLiteral("VOLUME"),
                         QStringLiteral("NATUREZA")}
                 .contains(it.key()))
            refuse(QStringLiteral("campo desconhecido \"%1.%2\".").arg(key, rtl::visibleText(it.key())));
    StandaloneFormValues::Item i;
    // Read without a contains test, unlike the optional fields below, which keep 0 or an empty
    // text when left out.
    i.produto = formInteger(key + QStringLiteral(".SEQUENCIAL_PRODUTO"), o.value(QStringLiteral("SEQUENCIAL_PRODUTO")));
    // Weight and packages of the line, as wide as their columns print.
    if (o.contains(QStringLiteral("PESO")))
        i.peso = formNumberIn(key + QStringLiteral(".PESO"), o.value(QStringLiteral("PESO")), 0, kMaxFormWeight, 3);
    if (o.contains(QStringLiteral("VOLUME")))
        i.volume = formNumberIn(key + QStringLiteral(".VOLUME"), o.value(QStringLiteral("VOLUME")), 0, kMaxFormQuantity, 2);
    if (o.contains(QStringLiteral("NATUREZA")))
        i.natureza = formText(key + QStringLiteral(".NATUREZA"), o.value(QStringLiteral("NATUREZA")));
    db::Params p;
    p.add(QStringLiteral("P")).setAsInteger(i.produto);
    if (session.scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :P"), p).toInt() == 0)
        refuse(QStringLiteral("o produto %1 de \"itens\" não está cadastrado.").arg(i.produto));
    return i;
}

} // namespace

// The comparison is exact, upper and lower case included.
bool isStandaloneExport(const QString &exportName)
{
    return exportName == QLatin1String("ex_impressao_guia_transito_avulso_quorlin") ||
           exportName == QLatin1String("ex_impressao_certificado_sanitario_avulso_quorlin");
}

QStringList standaloneFormKeys()
{
    QStringList out;
    for (const EditKey &k : kEdits)
        out << QString::fromLatin1(k.name);
    return out << QStringLiteral("Memo1") << QStringLiteral("itens");
}

StandaloneFormValues readStandaloneForm(const QJsonObject &values, db::Session &session)
{
    StandaloneFormValues out;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString &key = it.key();
        if (key == QLatin1String("Memo1")) {
            const QStringList lines = formLines(key, it.value());
            // The lines are captured by value because the function runs after this loop's
            // variables are gone.
            out.edits.push_back([lines](TF_CertificadoInspecaoAvulsa &f) { f.Memo1().setLines(lines); });
            continue;
        }
        if (key == QLatin1String("itens")) {
            if (!it.value().isArray())
                refuse(QStringLiteral("o valor de \"itens\" precisa ser uma lista de itens."));
            const QJsonArray items = it.value().toArray();
            // Products seen so far; insert reports false on a repeat, so two items with product 15
            // are refused at the second.
            std::set<qint64> products;
            for (int i = 0; i < items.size(); ++i) {
                out.items.push_back(item(items.at(i), i, session));
                if (!products.insert(out.items.back().produto).second)
                    refuse(QStringLiteral("o produto %1 aparece mais de uma vez em \"itens\".").arg(out.items.back().produto));
            }
            // Set for an empty list too: "itens": [] empties the work table, while leaving the key
            // out keeps its rows.
            out.replacesItems = true;
            continue;
        }
        // Stays null when no table row matches, which is how an unknown key is told apart.
        const EditKey *edit = nullptr;
        for (const EditKey &k : kEdits)
            if (key == QLatin1String(k.name))
                edit = &k;
        if (!edit)
            refuse(QStringLiteral("campo desconhecido \"%1\".").arg(rtl::visibleText(key)));
        const QString text = formText(key, it.value());
        // Keeps the accessor and the text by value; (f.*e)() later fetches that edit from
        // whichever form is passed in.
        out.edits.push_back([e = edit->edit, text](TF_CertificadoInspecaoAvulsa &f) { (f.*e)().setText(text); });
    }
    return out;
}

std::unique_ptr<printing::CertificadoInspecaoAvulsaMemoria>
buildStandalonePrintForm(const std::shared_ptr<db::Session> &session, qint64 company, const StandaloneFormValues &values)
{
    // The company is looked up before the work table is touched, so an unknown one throws with the
    // rows still in place.
    auto empresa = std::make_unique<db::Query>();
    empresa->setSession(session);
    // COALESCE turns a NULL city or state into empty text, so the other part still prints: a city
    // without a state ends in " - ".
    empresa->sql() << "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL,"
                   << "       COALESCE(DESCRICAO_CIDADE, '') || ' - ' || COALESCE(UF, '') DESCRICAO_CIDADE"
                   << "  FROM KOLVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :EMPRESA";
    empresa->paramByName(QStringLiteral("EMPRESA")).setAsInteger(company);
    empresa->open();
    if (empresa->isEmpty())
        throw std::invalid_argument(QStringLiteral("Empresa %1 não encontrada.").arg(company).toStdString());

    if (values.replacesItems) {
        // The given items replace the old rows rather than adding to them.
        session->execute(QStringLiteral("DELETE FROM KOLVA_VEN.TEMP_CERTIFICADO_AVULSA"));
        for (const StandaloneFormValues::Item &i : values.items) {
            db::Params p;
            p.add(QStringLiteral("P")).setAsInteger(i.produto);
            p.add(QStringLiteral("PESO")).setAsFloat(i.peso);
            p.add(QStringLiteral("VOLUME")).setAsFloat(i.volume);
            p.add(QStringLiteral("NATUREZA")).setAsString(i.natureza);
            session->execute(QStringLiteral("INSERT INTO KOLVA_VEN.TEMP_CERTIFICADO_AVULSA "
                                            "(SEQUENCIAL_PRODUTO, PESO, VOLUME, NATUREZA) VALUES (:P, :PESO, :VOLUME, :NATUREZA)"),
                             p);
        }
    }
    // Opened after the inserts and on the same session, so that it reads the rows just written.
    auto itens = std::make_unique<db::Query>();
    itens->setSession(session);
    for (const QString &line : printing::SqlCertificadoAvulsa())
        itens->sql() << line;
    itens->open();

    auto form = std::make_unique<printing::CertificadoInspecaoAvulsaMemoria>();
    // The form takes over both queries, already open; the local pointers are empty from here on.
    form->setQ_Empresa(std::move(empresa));
    form->setQ_Certificado_Avulsa(std::move(itens));
    for (const auto &edit : values.edits)
        edit(*form);
    return form;
}

} // namespace kolva::hostapp
