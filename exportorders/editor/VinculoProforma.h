#pragma once
// The acceptance of a proforma typed into an order: the proforma must be of
// the order's company, in an accepted situation and linked to no other order,
// and pass the checks below in this order. The first failing check gives the
// message the person sees; an accepted proforma gives its data to copy.
//
//   const auto r = checaProforma(session, "PF-1001", idOrdem, empresa);
//   if (!r.recusa.isEmpty()) ui::showWarning(r.recusa);
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace kolva::db { class Session; }

namespace kolva::exportorders {

struct ResultadoProforma {
    QString recusa;        // empty when accepted
    QVariantMap proforma;  // the proforma's columns (upper-case names) when found
};

ResultadoProforma checaProforma(db::Session &s, const QString &numero, const QVariant &idOrdemVenda,
                                const QVariant &codigoEmpresa);

// Replaces the order's production companies by the proforma's, committing
// nothing (the order's save runs it inside its transaction).
void substituiEmpresasProducao(db::Session &s, const QVariant &idOrdemVenda, const QVariant &idProforma);

} // namespace kolva::exportorders
