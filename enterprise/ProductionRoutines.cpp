/*
 * Adds a product's tare to a net weight and registers the calculation under one name, both as a
 * routine and as an SQL function.
 */
#include "enterprise/ProductionRoutines.h"
#include "enterprise/RoutineArgs.h"

namespace kolva::enterprise {

namespace {

QVariant pesoBrutoProduto(db::Session &session, const QVariantList &args)
{
    expectArgs(QStringLiteral("KOLVA_VEN.PESO_BRUTO_PRODUTO"), args, 3);
    if (isNull(args.at(1)))
        return {};
    const double liquido = args.at(1).toDouble();
    // Without a product there is no tare to look up, so the net weight stands.
    if (isNull(args.at(0)))
        return liquido;
    const QVariant tara = firstValue(
        session, QStringLiteral("SELECT TARA_EMBALAGEM FROM KOLVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO = :PRODUTO"),
        {args.at(0).toLongLong()});
    // Net 20.0 with tare 0.5 gives 20.5.
    return liquido + (isNull(tara) ? 0.0 : tara.toDouble());
}

} // namespace

void registerProductionRoutines(db::RoutineRegistry &r)
{
    const QString nome = QStringLiteral("KOLVA_VEN.PESO_BRUTO_PRODUTO");
    r.addRoutine(nome, pesoBrutoProduto);
    r.addFunction(nome, 3, pesoBrutoProduto);
}

} // namespace kolva::enterprise
