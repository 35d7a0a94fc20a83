/*
 * Prints the footer block that ends a page. ImprimeRodape walks the Campo values in order, gets
 * each text from TextoRodape and prints it at the place set by the pass, which the layout's hook
 * may move. Texts come from the form's edits, the report's current row and values the flow keeps
 * in Impressao. The page totals are read here, so the flow must call this before it clears them.
 */
#include "printing/fullpage/RodapePaginaInteira.h"

#include "core/text/Rotinas.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"
#include "printing/common/Convencoes.h"

namespace kolva::printing::paginainteira {

namespace {

// With the transfer split ticked, the split edit's text (even empty);
// otherwise `senao`.
QString transferencia(const Impressao &p, TEdit &(TF_CertificadoInspecao::*edit)(), const QString &senao)
{
    return p.form.CheckBox2().Checked() ? (p.form.*edit)().Text() : senao;
}

// An override edit wins when it holds anything (blanks too); then
// "DIVERSOS" when the form decided so; then `senao`.
QString comDiversos(const QString &edit, const Impressao &p, const QString &senao)
{
    if (!edit.isEmpty())
        return edit;
    if (p.form.ImprimeDiversos)
        return QStringLiteral("DIVERSOS");
    return senao;
}

// Falls through four sources: the split edit, even when empty, the row's establishment, the SIF
// edit if the layout allows it, and last the row's SIF.
QString origem(const Impressao &p)
{
    if (p.form.CheckBox2().Checked())
        return p.form.edtEstabelecimentoOrigem().Text();
    const QString estabelecimento = p.campo("ESTABELECIMENTO_ORIGEM");
    if (!estabelecimento.isEmpty())
        return estabelecimento;
    const QString sif = p.form.EdtSIF().Text();
    // Trimming serves the test only; the edit prints with its blanks, and an edit of blanks alone
    // falls through to the row.
    if (p.layout.usaEdtSif && !Apara(sif).isEmpty())
        return QStringLiteral("SIF - ") + sif;
    return QStringLiteral("SIF - ") + p.campo("SIF");
}

// The cut applies to the override and to the resolved name, but not to "DIVERSOS". With a cut of
// 5, "ABCDEFG" prints as "ABCDE".
QString consignatario(const Impressao &p)
{
    const int corte = p.layout.corteConsignatario;
    const QString edit = p.form.edit_consignatario().Text();
    if (!edit.isEmpty())
        return corte > 0 ? edit.left(corte) : edit;
    if (p.form.ImprimeDiversos)
        return QStringLiteral("DIVERSOS");
    return corte > 0 ? p.consignatario.left(corte) : p.consignatario;
}

QDate dataRodape(const Impressao &p, Rodape tipo)
{
    return p.layout.dataRodape ? p.layout.dataRodape(p, tipo) : p.emissao;
}

} // namespace

std::optional<QString> TextoRodape(const Impressao &p, Rodape tipo, Campo campo)
{
    TF_CertificadoInspecao &f = p.form;
    switch (campo) {
    case Notas:
        return !f.edit_notas().Text().isEmpty() ? f.edit_notas().Text() : p.campo("NOTAS");
    case Serie:
        return f.edSerie().Text();
    case TotalPeso:
        return CelulaPeso(p.totalPeso);
    case TotalQuantidade:
        return CelulaNumero(p.totalQuantidade, QStringLiteral(",0.00"), 10);
    case Temperatura:
        // Compares text, not a number: "0" leaves the place blank, while "00" or an empty edit
        // still prints.
        if (f.edGrau1().Text() == QLatin1String("0"))
            return std::nullopt;
        return f.edGrau1().Text() + u' ' + f.edGrau2().Text();
    case PontoEmbarque:
        // The row's value is read before the call, whether the split is ticked or not.
        return transferencia(p, &TF_CertificadoInspecao::edtPontoEmbarque, p.campo("PONTO_EMBARQUE"));
    case Remetente:
        // A fixed sender replaces only the resolved one; with the split ticked, the edit still
        // wins.
        return transferencia(p, &TF_CertificadoInspecao::edtRemetente,
                             p.layout.remetenteFixo.isEmpty() ? p.remetente : p.layout.remetenteFixo);
    case Marca:
        return transferencia(p, &TF_CertificadoInspecao::edtMarca, p.campo("MARCA"));
    case Consignatario:
        return consignatario(p);
    case Origem:
        return origem(p);
    case Embarcador:
        return transferencia(p, &TF_CertificadoInspecao::edtEmbarcador, p.embarcador);
    case Placas:
        return QStringLiteral("ROD: ") + p.campo(p.layout.campoPlacas);
    case Destino:
        return comDiversos(f.edit_destino().Text(), p, p.campo("DESTINO"));
    case HoraLacre:
        // An entered time wins, then the layout's substitute text; with neither, nothing prints.
        if (!f.AdrockDateTimeEdit3().isZero())
            return rtl::TimeToStr(f.AdrockDateTimeEdit3().Time());
        if (!p.layout.horaLacreVazia.isEmpty())
            return p.layout.horaLacreVazia;
        return std::nullopt;
    case Lacre:
        return p.campo("NUMERO_LACRE");
    case Vias:
        // Zero or fewer copies print nothing; 3 prints as "03".
        if (f.edVias().Value() <= 0)
            return std::nullopt;
        return rtl::FormatFloat(QStringLiteral("00"), f.edVias().Value());
    case Local:
        return core::AlinhaDireita(f.Q_Empresa().fieldByName(QStringLiteral("CIDADE")).asString(), 30);
    case Dia:
        return PartesDaData(dataRodape(p, tipo)).dia;
    case Mes:
        return PartesDaData(dataRodape(p, tipo)).mes;
    case Ano:
        return PartesDaData(dataRodape(p, tipo), p.layout.anoQuatroDigitos).ano;
    // The count of fields, not a field, so it has no text.
    case QtdeCampos:
        break;
    }
    return std::nullopt;
}

void ImprimeRodape(const Impressao &p, Rodape tipo)
{
    print::PrintComponent &rd = p.form.RDprint1();
    for (int i = 0; i < QtdeCampos; ++i) {
        const Campo campo = static_cast<Campo>(i);
        const std::optional<QString> texto = TextoRodape(p, tipo, campo);
        // Only a missing text skips the field; an empty string still goes to ImpF.
        if (!texto)
            continue;
        // The tables are indexed by Campo value, so adding or reordering a Campo means changing
        // the rodape list of every layout to match.
        Posicao pos = p.g->rodape[i];
        if (p.layout.posicao)
            pos = p.layout.posicao(p, tipo, campo, pos);
        rd.ImpF(pos.linha, pos.coluna, *texto, FlagsCorpo, print::NoColour);
    }
}

} // namespace kolva::printing::paginainteira
