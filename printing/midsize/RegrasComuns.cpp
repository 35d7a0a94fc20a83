/*
 * Gathers pieces of a printed document from the form's edits, the print form's first row and two
 * queries on "Data_Base". RegraRemetenteCidade writes into the Impressao it is given; the other
 * helpers return their result and leave the form as it was.
 */
#include "printing/midsize/RegrasComuns.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"

namespace kolva::printing::medio {

void RegraRemetenteCidade(Impressao &p, const QString &remetenteProprio, const QString &embarcadorProprio)
{
    if (p.campo("REMETENTE") != QLatin1String("ORSENDA")) {
        p.remetente = remetenteProprio;
        p.embarcador = embarcadorProprio;
        return;
    }
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.sql() << "Select Razao_Social"
            << "  from kolva_fis.empresa"
            << " where codigo_empresa = 3";
    q.open();
    p.remetente = q.isEmpty() ? QString() : q.fieldByName(QStringLiteral("Razao_Social")).asString();
    p.embarcador = QStringLiteral("FRIGORIFICO DRELVA LTDA");
}

DataFaturamento BuscaDataFaturamento(qint64 codigoEmpresa)
{
    DataFaturamento r;
    try {
        db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.sql() << "SELECT KOLVA_VEN_PKG_NOTA_SAIDA_DATA_FATURAMENTO(:CODIGO_EMPRESA) DATA_FATURAMENTO";
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(codigoEmpresa);
        q.open();
        const db::Field &f = q.fieldByName(QStringLiteral("DATA_FATURAMENTO"));
        // No row and a null date give the same answer, which stays distinct from Falha: the
        // database replied, but has no date.
        if (q.isEmpty() || f.isNull()) {
            r.resposta = DataFaturamento::Resposta::SemData;
        } else {
            r.resposta = DataFaturamento::Resposta::Data;
            r.data = f.asDate();
        }
    } catch (const db::DbError &) {
        r.resposta = DataFaturamento::Resposta::Falha;
    }
    return r;
}

std::optional<QDate> DataDoEdit(const TDateEdit &edit)
{
    const QDate d = edit.Date();
    // Day zero of the RTL's date count is 1899-12-30, so an edit holding zero counts as empty;
    // 1899-12-31 is the first date accepted.
    if (d.isValid() && d > QDate(1899, 12, 30))
        return d;
    return std::nullopt;
}

QString Desdobramento(const Impressao &p, TEdit &(TF_CertificadoInspecao::*edit)(), const QString &senao)
{
    // The caller passes the form's accessor, not the edit, so one function serves every split
    // edit.
    return p.form->CheckBox2().Checked() ? (p.form->*edit)().Text() : senao;
}

QString HoraLacre(const Impressao &p) { return rtl::TimeToStr(p.form->AdrockDateTimeEdit3().Time()); }

bool TemHoraLacre(const Impressao &p) { return !p.form->AdrockDateTimeEdit3().isZero(); }

// The mask pads to two digits: 3 prints as "03", 12 as "12".
QString Vias(const Impressao &p) { return rtl::FormatFloat(QStringLiteral("00"), p.form->edVias().Value()); }

QString Temperatura(const Impressao &p) { return p.form->edGrau1().Text() + u' ' + p.form->edGrau2().Text(); }

} // namespace kolva::printing::medio
