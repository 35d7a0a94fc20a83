/*
 * Answers from the invoice row and the order row at the moment of the call, or from the database,
 * and keeps no copy of anything. A missing or closed row gives an invalid QVariant, so callers
 * must expect one.
 */
#include "exportorders/finance/ContextoInvoice.h"

#include "core/Kolva.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

namespace kolva::exportorders {

QVariant ContextoInvoice::idInvoice() const
{
    return invoice && invoice->active() ? invoice->fieldByName(QStringLiteral("ID_INVOICE")).value() : QVariant();
}

QVariant ContextoInvoice::ordemCampo(const char *coluna) const
{
    if (!ordem || !ordem->MainTable || !ordem->MainTable->active())
        return {};
    return ordem->MainTable->fieldByName(QLatin1String(coluna)).value();
}

// The column name becomes part of the SQL text, as a name can't be bound as a parameter, so coluna
// must be a fixed column name from the code. No row for the company and a null column both give 0.
int ContextoInvoice::parametro(const char *coluna) const
{
    db::Params p;
    p.add(QStringLiteral("EMPRESA")).setValue(ordemCampo("CODIGO_EMPRESA"));
    const QVariant v = core::sessaoDataBase().scalar(
        QStringLiteral("SELECT %1 FROM KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :EMPRESA").arg(QLatin1String(coluna)), p);
    return v.isNull() ? 0 : v.toInt();
}

// The permission must be exactly 1 to lift the block. With the integration at 1 and the permission
// unset, 0 != 1 holds and the invoice is blocked; with the integration unset it is not.
bool ContextoInvoice::osgtBloqueiaInvoice() const
{
    return parametro("UTILIZA_INTEGRACAO_OSGT") != 0 && parametro("OSGT_PERMITE_EDITAR_INVOICE") != 1;
}

void ContextoInvoice::carregaSituacaoInvoice() const
{
    if (!invoice || !invoice->active())
        return;
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.sql() << QStringLiteral("/*PRG #7309*/ SELECT I.ID_SITUACAO_INVOICE, S.DESCRICAO FROM KOLVA_VEN.INVOICE I")
            << QStringLiteral("JOIN KOLVA_VEN.SITUACAO_INVOICE S ON S.ID_SITUACAO_INVOICE = I.ID_SITUACAO_INVOICE")
            << QStringLiteral("WHERE I.ID_INVOICE = :ID_INVOICE");
    q.paramByName(QStringLiteral("ID_INVOICE")).setValue(idInvoice());
    q.open();
    // The inner join returns no row for an unsaved invoice or one without status, and the row is
    // then left untouched.
    if (q.isEmpty())
        return;
    // A row already in edit or insert keeps its pending changes. Otherwise it is put into edit and
    // stays so, as nothing here posts it.
    if (invoice->state() != db::DataSetState::Edit && invoice->state() != db::DataSetState::Insert) {
        try {
            invoice->edit();
        } catch (...) {
            // As the status is display data, a row that cannot enter edit keeps the old one.
            return;
        }
    }
    invoice->fieldByName(QStringLiteral("ID_SITUACAO_INVOICE")).setValue(q.fieldByName(QStringLiteral("ID_SITUACAO_INVOICE")).value());
    // The description is optional in the query behind the row, hence findField() and the null
    // test.
    if (db::Field *d = invoice->findField(QStringLiteral("DESCRICAO_SITUACAO")))
        d->setValue(q.fieldByName(QStringLiteral("DESCRICAO")).value());
}

} // namespace kolva::exportorders
