/*
 * Turns the form's edits and the current row into the texts, conditions and cells from which the
 * compact layouts are built. The text functions and conditions read `p` at printing time, while
 * celula, celulasItem, acao and linhaData run when a layout is built and only store callbacks. Two
 * choices recur: an edit wins when it is not empty, or CheckBox2 decides and the edit is taken
 * even when blank.
 */
#include "printing/compact/RegrasCelulas.h"

#include "core/Kolva.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"

namespace kolva::printing::compacto {

QString editOu(const QString &edit, const QString &alternativa) { return !edit.isEmpty() ? edit : alternativa; }

QString editOuCampo(const QString &edit, const Impressao &p, const char *campo)
{
    return !edit.isEmpty() ? edit : p.campo(campo);
}

QString transferencia(const Impressao &p, EditDoFormulario edit, const QString &valor)
{
    return p.form.CheckBox2().Checked() ? (p.form.*edit)().Text() : valor;
}

QString transferenciaCampo(const Impressao &p, EditDoFormulario edit, const char *campo)
{
    return p.form.CheckBox2().Checked() ? (p.form.*edit)().Text() : p.campo(campo);
}

QString origemOuMarcaSif(const Impressao &p)
{
    const QString origem = p.campo("ESTABELECIMENTO_ORIGEM");
    // The test is untrimmed, so an origin of blanks alone still counts as filled. With an empty
    // origin, MARCA "ABC" and SIF "12" give "ABC - S.I.F 12".
    if (!origem.isEmpty())
        return origem;
    return p.campo("MARCA") + QStringLiteral(" - S.I.F ") + p.campo("SIF");
}

QString horaLacre(const Impressao &p) { return rtl::TimeToStr(p.form.AdrockDateTimeEdit3().Time()); }

bool temHoraLacre(const Impressao &p) { return !p.form.AdrockDateTimeEdit3().isZero(); }

QString vias(const Impressao &p) { return rtl::FormatFloat(QStringLiteral("00"), p.form.edVias().Value()); }

bool temVias(const Impressao &p) { return p.form.edVias().Value() > 0; }

QString temperatura(const Impressao &p) { return p.form.edGrau1().Text() + u' ' + p.form.edGrau2().Text(); }

void reabreSif(Impressao &p)
{
    p.form.Q_SIF().close();
    p.form.Q_SIF().open();
}

Celula celula(int linha, int coluna, Texto texto, Condicao condicao, uint16_t flags)
{
    Celula c;
    c.linha = linha;
    // Both geometries get the same column; a cell that needs two, such as NATUREZA_VOLUME in
    // celulasItem, is written out as an aggregate instead.
    c.coluna[0] = c.coluna[1] = coluna;
    c.texto = std::move(texto);
    c.condicao = std::move(condicao);
    c.flags = flags;
    return c;
}

std::vector<Celula> celulasItem(int descricao, int peso, int quantidade, int natureza0, int natureza1)
{
    return {
        celula(0, descricao, [](const Impressao &p) { return p.campo("DESCRICAO"); }),
        celula(0, peso, [](const Impressao &p) { return CelulaPeso(p.campoNumero("PESO")); }),
        celula(0, quantidade, [](const Impressao &p) { return CelulaQuantidade(p.campoNumero("QUANTIDADE")); }),
        {0, {natureza0, natureza1}, [](const Impressao &p) { return p.campo("NATUREZA_VOLUME"); }},
    };
}

Celula acao(Acao a)
{
    Celula c;
    c.acao = std::move(a);
    return c;
}

std::vector<Celula> linhaData(int linha, int dia, int mes, int ano, DataDoLayout data, bool anoQuatroDigitos)
{
    // Captured by value because the cells outlive this call. The date is looked up when each cell
    // is printed, so a layout kept between prints does not freeze the day on which it was built.
    auto partes = [data, anoQuatroDigitos](const Impressao &p) {
        return PartesDaData(data == DataDoLayout::Hoje ? rtl::Clock::today() : p.dataDocumento, anoQuatroDigitos);
    };
    return {
        {linha, {dia, dia}, [partes](const Impressao &p) { return partes(p).dia; }, FlagsData},
        {linha, {mes, mes}, [partes](const Impressao &p) { return partes(p).mes; }, FlagsData},
        {linha, {ano, ano}, [partes](const Impressao &p) { return partes(p).ano; }, FlagsData},
    };
}

bool metodoC()
{
    const QVariant metodo = core::BuscaConfiguracao(QStringLiteral("calculo_faturamento"));
    // A null setting counts as "not METODO_C", and the comparison is exact, including case.
    return !metodo.isNull() && metodo.toString() == QLatin1String("METODO_C");
}

} // namespace kolva::printing::compacto
