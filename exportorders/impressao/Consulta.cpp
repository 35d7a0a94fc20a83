/*
 * Runs parameterised statements on a given session and passes their rows to a callback or into a
 * memory dataset. carregaConsulta is built on percorreConsulta, which owns the query for the
 * length of one walk.
 */
#include "exportorders/impressao/Consulta.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

namespace kolva::exportorders {

std::shared_ptr<db::Session> sessaoDoHost()
{
    db::Database *d = db::Database::find(QStringLiteral("Data_Base"));
    if (!d)
        throw db::DbError(QStringLiteral("Banco de dados \"Data_Base\" não encontrado"));
    return d->session();
}

void percorreConsulta(const std::shared_ptr<db::Session> &sessao, const QStringList &sql,
                      const ParametrosConsulta &parametros, const std::function<void(db::Query &q)> &linha)
{
    db::Query q;
    q.setSession(sessao);
    q.sql().setLines(sql);
    for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
        q.paramByName(it.key()).setValue(it.value());
    q.open();
    // An empty result never calls linha. The query is local, so linha must copy what it needs and
    // not keep the reference.
    for (q.first(); !q.eof(); q.next())
        linha(q);
}

void carregaConsulta(report::MemoryDataset &destino, const std::shared_ptr<db::Session> &sessao, const QStringList &sql,
                     const ParametrosConsulta &parametros,
                     const std::function<void(db::Query &q, QVariantMap &linha)> &calcula)
{
    // Cleared before the query runs, so a failing statement leaves no rows of an earlier load.
    destino.clear();
    const QStringList campos = destino.fieldNames();
    percorreConsulta(sessao, sql, parametros, [&](db::Query &q) {
        QVariantMap valores;
        for (const QString &campo : campos)
            if (db::Field *f = q.findField(campo))
                valores.insert(campo, f->isNull() ? QVariant() : f->value());
        // Runs after the copy, so it can replace a column's value as well as fill a missing one.
        if (calcula)
            calcula(q, valores);
        QVariantList linha;
        // append is positional, so the values are put back in the dataset's field order; keys that
        // calcula added outside those fields are dropped.
        for (const QString &campo : campos)
            linha << valores.value(campo);
        destino.append(linha);
    });
}

} // namespace kolva::exportorders
