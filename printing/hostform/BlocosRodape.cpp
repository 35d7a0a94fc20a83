// The host form's print blocks: the data part of a pre-printed guide or
// certificate page on RDprint1, every column offset by DeslocamentoColuna.
// The four guide blocks share one routine over a table of places; the Ostrel
// certificate's block has its own.
#include "printing/hostform/Apara.h"
#include "printing/hostform/CertificadoInspecao.h"
#include "printing/hostform/Celulas.h"

#include "core/Kolva.h"
#include "core/text/Rotinas.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FormatDateTime.h"
#include "platform/rtl/FormatFloat.h"

namespace kolva::printing {

namespace {

// A cell's place on the page. Columns are relative, since Bloco::imp adds DeslocamentoColuna. A
// table or call leaves a cell out by giving {}, whose line stays 0.
struct Lugar {
    int linha = 0; // 0: not printed
    int coluna = 0;
};

// A place that depends on the billing method: M under "METODO_C", o otherwise.
struct LugarMetodo {
    Lugar m, o;
};

// Reads the form's controls, fields and current report row at the moment of each call and keeps no
// copies. Whatever changes on the form between two cells therefore shows in the later one.
class Bloco {
public:
    explicit Bloco(TF_CertificadoInspecao &f) : form(f) {}

    void imp(Lugar l, const QString &texto, uint16_t flags = FlagsCorpo)
    {
        // The place alone decides whether a cell prints. The caller has already worked out the
        // text by then, and an empty text at a real line still goes to ImpF.
        if (l.linha > 0)
            form.RDprint1().ImpF(l.linha, form.DeslocamentoColuna + l.coluna, texto, flags, print::NoColour);
    }
    // The billing method, asked anew at every decision.
    static bool metodoC()
    {
        const QVariant metodo = core::BuscaConfiguracao(QStringLiteral("calculo_faturamento"));
        // An unset configuration or any other value counts as the other method, so the `o` places
        // and branches apply.
        return !metodo.isNull() && metodo.toString() == QLatin1String("METODO_C");
    }
    Lugar conforme(const LugarMetodo &l) const { return metodoC() ? l.m : l.o; }
    QString campo(const char *nome) const
    {
        return form.Q_Relatorio().fieldByName(QString::fromLatin1(nome)).asString();
    }
    QString transferencia(TEdit &edit, const QString &valor) const
    {
        // With CheckBox2 ticked the edit wins even when it is empty, and the cell then prints
        // blank. The notes, consignee and destination differ: there an empty edit falls back to
        // another value.
        return form.CheckBox2().Checked() ? edit.Text() : valor;
    }
    QString notas() const
    {
        const QString edit = form.edit_notas().Text();
        return !edit.isEmpty() ? edit : campo("NOTAS");
    }
    QString temperatura() const { return form.edGrau1().Text() + u' ' + form.edGrau2().Text(); }
    QString consignatario() const
    {
        const QString edit = form.edit_consignatario().Text();
        if (!edit.isEmpty())
            return edit;
        // VerificaConsignatarioDestino decides ImprimeDiversos, so it has to run before this is
        // asked. The fallback is the previous consignee, whereas destino() falls back to the
        // current report row.
        return form.ImprimeDiversos ? QStringLiteral("DIVERSOS") : form.ConsignatarioAnterior;
    }
    QString destino() const
    {
        const QString edit = form.edit_destino().Text();
        if (!edit.isEmpty())
            return edit;
        return form.ImprimeDiversos ? QStringLiteral("DIVERSOS") : campo("DESTINO");
    }
    QString origemOu(const QString &alternativa) const
    {
        const QString origem = campo("ESTABELECIMENTO_ORIGEM");
        return !origem.isEmpty() ? origem : alternativa;
    }
    void horaLacre(Lugar l)
    {
        // Midnight stands for "none entered", so a time of 00:00 leaves the cell out.
        if (!form.AdrockDateTimeEdit3().isZero())
            imp(l, rtl::TimeToStr(form.AdrockDateTimeEdit3().Time()));
    }
    // The pattern pads to two digits: 2 copies print as "02", 12 as "12".
    QString vias() const { return rtl::FormatFloat(QStringLiteral("00"), form.edVias().Value()); }

    // The inspection numbers of Q_SIF, five columns apart from `inicio`.
    void listaSif(const QString &prefixo, int inicio, int linha)
    {
        // The offset is added here because ImprimeListaSif bypasses imp and prints at exactly the
        // column it is given.
        ImprimeListaSif(form, prefixo, form.DeslocamentoColuna + inicio, linha);
    }

    // Two lines of 82 characters of the row's certificate observation.
    void observacao(Lugar primeira, Lugar segunda)
    {
        const QStringList linhas = LinhasObservacaoCertificado(form);
        if (!linhas.isEmpty())
            imp(primeira, linhas.at(0));
        if (linhas.size() > 1)
            imp(segunda, linhas.at(1));
    }

    // The four cells use the date line's pitch instead of the body's. Each has its own place, so a
    // caller can drop the city with {} and still print the date.
    void data(Lugar lugar, Lugar dia, Lugar mes, Lugar ano, const QDate &quando, bool anoQuatroDigitos,
              const QString &cidade)
    {
        const PartesData partes = PartesDaData(quando, anoQuatroDigitos);
        imp(lugar, cidade, FlagsData);
        imp(dia, partes.dia, FlagsData);
        imp(mes, partes.mes, FlagsData);
        imp(ano, partes.ano, FlagsData);
    }

    // Under "METODO_C" the block prints the totals of the page it closes.
    void copiaTotaisSeMetodoC()
    {
        // Has to run before the totals are formatted, because the cells read only the previous
        // totals. With 100 in TotalPesoAnterior and 250 in TotalPesoImpresso, "METODO_C" prints
        // 250 and leaves 250 in both fields; the other method prints 100.
        if (!metodoC())
            return;
        form.TotalQuantidadeAnterior = form.TotalQuantidadeImpressa;
        form.TotalPesoAnterior = form.TotalPesoImpresso;
    }

    TF_CertificadoInspecao &form;
};

// How a guide block fills its source-dependent cells.
enum class Origem {
    TransferenciaSemMetodoC, // transfer value of (other: origin with MARCA + " - S.I.F " + SIF; M: nothing)
    FixoOstrel,              // origin with "OSTREL - S.I.F " + SIF
    SoSif,                   // origin with " - S.I.F " + SIF
};

// The layout of one guide as data. The tables below fill it by position, so a field added, removed
// or moved here must be changed at the same spot in all four, or later values land in the wrong
// fields.
struct BlocoGuia {
    bool copiaTotais;          // under METODO_C the page's own totals
    bool transferencias;       // shipping point, sender, origin and shipper from the split edits
    Lugar notas, serie, peso, quantidade, temperatura, pontoEmbarque, remetente;
    Lugar marca;
    bool marcaOstrel;          // the fixed text "OSTREL", no split edit
    Lugar consignatario, origem;
    Origem regraOrigem;
    // Inspection numbers: other: "," from inicioOutro; M: "S.I.F." at rotuloM, then " " from inicioM.
    int linhaSif;              // 0: no list
    int inicioOutro, inicioM;
    Lugar rotuloM;
    Lugar embarcador, meioTransporte, destino, horaLacreLinha, horaLacre, lacre;
    bool lacreComSif;
    LugarMetodo vias;
    Lugar observacao1, observacao2; // METODO_C only
    LugarMetodo lugar, dia, mes, ano;
    bool anoQuatroDigitos;
};

// Prints one guide from its table, using the report's current row, which it does not move. Q_SIF
// is closed and reopened only when the table has an inspection list.
void imprimeBlocoGuia(TF_CertificadoInspecao &form, const BlocoGuia &k)
{
    Bloco b(form);
    if (k.copiaTotais)
        b.copiaTotaisSeMetodoC();
    b.imp(k.notas, b.notas());
    b.imp(k.serie, form.edSerie().Text());
    b.imp(k.peso, CelulaPeso(form.TotalPesoAnterior));
    b.imp(k.quantidade, CelulaQuantidade(form.TotalQuantidadeAnterior));
    b.imp(k.temperatura, b.temperatura());
    auto valor = [&](TEdit &edit, const QString &doRelatorio) {
        // With `transferencias` off, the report's value prints whatever CheckBox2 says.
        return k.transferencias ? b.transferencia(edit, doRelatorio) : doRelatorio;
    };
    b.imp(k.pontoEmbarque, valor(form.edtPontoEmbarque(), b.campo("PONTO_EMBARQUE")));
    b.imp(k.remetente, valor(form.edtRemetente(), b.campo("REMETENTE")));
    // The brand does not go through `valor`: unless the table fixes the text "OSTREL", CheckBox2
    // can replace it even in a block with `transferencias` off.
    b.imp(k.marca, k.marcaOstrel ? QStringLiteral("OSTREL") : b.transferencia(form.edtMarca(), b.campo("MARCA")));
    b.imp(k.consignatario, b.consignatario());
    switch (k.regraOrigem) {
    case Origem::TransferenciaSemMetodoC: {
        // What prints when CheckBox2 is not ticked. With no origin in the report, MARCA "X" and
        // SIF "12" give "X - S.I.F 12". Under "METODO_C" the cell stays empty, even if the report
        // has an origin.
        const QString semSplit = Bloco::metodoC()
                                     ? QString()
                                     : b.origemOu(b.campo("MARCA") + QStringLiteral(" - S.I.F ") + b.campo("SIF"));
        b.imp(k.origem, b.transferencia(form.edtEstabelecimentoOrigem(), semSplit));
        break;
    }
    // Here and in the next case CheckBox2 plays no part: the report's origin prints if there is
    // one, otherwise the built text.
    case Origem::FixoOstrel:
        b.imp(k.origem, b.origemOu(QStringLiteral("OSTREL - S.I.F ") + b.campo("SIF")));
        break;
    case Origem::SoSif:
        b.imp(k.origem, b.origemOu(QStringLiteral(" - S.I.F ") + b.campo("SIF")));
        break;
    }
    if (k.linhaSif > 0) {
        if (Bloco::metodoC()) {
            // In the Ostrel table the label takes columns 52 to 57 and the numbers follow at 58,
            // 63, 68 and so on. The other method has no label and starts its list at inicioOutro.
            b.imp(k.rotuloM, QStringLiteral("S.I.F."));
            b.listaSif(QStringLiteral(" "), k.inicioM, k.linhaSif);
        } else {
            b.listaSif(QStringLiteral(","), k.inicioOutro, k.linhaSif);
        }
    }
    b.imp(k.embarcador, valor(form.edtEmbarcador(), b.campo("EMBARCADOR")));
    b.imp(k.meioTransporte, b.campo("MEIO_TRANSPORTE"));
    b.imp(k.destino, b.destino());
    // The report's seal time and the one typed in the form are separate cells. Velkir and Ostrel
    // give the first no place and print only the typed one.
    b.imp(k.horaLacreLinha, b.campo("HORA_LACRE"));
    b.horaLacre(k.horaLacre);
    // Seal "123" with SIF "45" prints as "123 / S.I.F 45" when lacreComSif is set, otherwise as
    // "123".
    b.imp(k.lacre, k.lacreComSif ? b.campo("NUMERO_LACRE") + QStringLiteral(" / S.I.F ") + b.campo("SIF")
                                 : b.campo("NUMERO_LACRE"));
    b.imp(b.conforme(k.vias), b.vias());
    // Testing the line first spares tables without an observation the configuration lookup.
    if (k.observacao1.linha > 0 && Bloco::metodoC())
        b.observacao(k.observacao1, k.observacao2);
    // Asked once for the whole date line, so city, day, month and year come from the same set of
    // places.
    const bool m = Bloco::metodoC();
    auto em = [m](const LugarMetodo &l) { return m ? l.m : l.o; };
    // Guides carry today's date, not the report's issue date. The city is padded in front to 24
    // characters, so a six-letter name gets 18 blanks and names of different lengths end at the
    // same column.
    b.data(em(k.lugar), em(k.dia), em(k.mes), em(k.ano), rtl::Clock::today(), k.anoQuatroDigitos,
           core::AlinhaDireita(b.campo("CIDADE"), 24));
}

// For a cell whose place does not depend on the billing method.
LugarMetodo igual(int linha, int coluna) { return {{linha, coluna}, {linha, coluna}}; }

// In `26, 52, 50, {26, 45}` the values are linhaSif, inicioOutro, inicioM and rotuloM: under
// "METODO_C" the label goes to column 45 and the numbers start at 50, otherwise they start at 52.
const BlocoGuia Velkir = {
    true, true, {23, 25}, {23, 55}, {23, 71}, {23, 92}, {23, 107}, {24, 31}, {24, 95}, {25, 28}, false,
    {25, 98}, {26, 39}, Origem::TransferenciaSemMetodoC, 26, 52, 50, {26, 45},
    {26, 97}, {27, 30}, {27, 92}, {}, {28, 40}, {28, 96}, false, {{29, 80}, {29, 75}},
    {30, 15}, {31, 15}, {{32, 25}, {33, 45}}, {{32, 77}, {33, 86}}, {{32, 95}, {33, 96}}, {{32, 126}, {34, 125}}, true,
};

// Despite the table's name, marcaOstrel is false here: the brand comes from the report or the
// split edit.
const BlocoGuia Ostrel = {
    true, true, {23, 25}, {23, 49}, {23, 71}, {23, 92}, {23, 107}, {26, 31}, {26, 95}, {27, 28}, false,
    {27, 98}, {28, 39}, Origem::TransferenciaSemMetodoC, 28, 52, 58, {28, 52},
    {28, 97}, {29, 30}, {29, 92}, {}, {31, 40}, {30, 96}, false, {{31, 80}, {32, 75}},
    {32, 15}, {33, 15}, {{34, 45}, {33, 45}}, {{34, 90}, {33, 86}}, {{34, 100}, {33, 96}}, {{34, 130}, {34, 125}}, true,
};

// CheckBox2 changes nothing in this block: the brand is fixed, the origin follows FixoOstrel and
// `transferencias` is off. The year prints with two digits.
const BlocoGuia DadosCertificado = {
    false, false, {22, 25}, {22, 49}, {22, 71}, {22, 92}, {22, 107}, {25, 31}, {25, 95}, {26, 31}, true,
    {26, 95}, {28, 31}, Origem::FixoOstrel, 0, 0, 0, {},
    {28, 95}, {29, 30}, {29, 95}, {30, 40}, {31, 40}, {31, 96}, true, igual(33, 71),
    {}, {}, igual(36, 48), igual(36, 92), igual(36, 104), igual(36, 134), false,
};

// CheckBox2 affects only the brand here. An origin missing from the report prints as " - S.I.F "
// and the number, with no brand in front.
const BlocoGuia Dusken = {
    false, false, {27, 26}, {27, 53}, {27, 80}, {27, 101}, {27, 116}, {29, 40}, {29, 104}, {30, 40}, false,
    {30, 104}, {31, 40}, Origem::SoSif, 0, 0, 0, {},
    {31, 104}, {32, 39}, {32, 104}, {33, 49}, {33, 49}, {33, 105}, true, igual(34, 89),
    {}, {}, igual(40, 49), igual(40, 99), igual(40, 113), igual(40, 143), false,
};

} // namespace

void ImprimeListaSif(TF_CertificadoInspecao &form, const QString &prefixo, int coluna, int linha)
{
    // Reopening fetches the rows again before they are listed. The cursor is left at the end, and
    // an empty set prints nothing.
    db::DataSet &sif = form.Q_SIF();
    sif.close();
    sif.open();
    int k = 0;
    // From column 52 the entries stand at 52, 57, 62. The prefix counts in the five columns, so
    // "," with a four-digit number fills its slot exactly.
    for (sif.first(); !sif.eof(); sif.next(), ++k)
        form.RDprint1().ImpF(linha, coluna + 5 * k, prefixo + sif.fieldByName(QStringLiteral("SIF")).asString(),
                             FlagsCorpo, print::NoColour);
}

QStringList LinhasObservacaoCertificado(TF_CertificadoInspecao &form)
{
    QString texto = form.Q_Relatorio().fieldByName(QStringLiteral("OBSERVACAO_CERTIFICADO")).asString();
    QStringList linhas;
    if (Apara(texto).isEmpty())
        return linhas;
    // Trimming comes first for a reason: SubstituiQuebraLinha only covers as many characters as
    // the trimmed text has, so on trimmed text it reaches every break.
    linhas << form.SubstituiQuebraLinha(Apara(texto.left(82)));
    // The cut is by count, not by word: 100 characters give one line from the first 82 and one
    // from the last 18. If the first 82 are blank but the rest is not, the first entry is an empty
    // string and the text stays second.
    texto.remove(0, 82);
    if (!Apara(texto).isEmpty())
        linhas << form.SubstituiQuebraLinha(Apara(texto.left(82)));
    return linhas;
}

void TF_CertificadoInspecao::ImprimeRodapeVelkir() { imprimeBlocoGuia(*this, Velkir); }

void TF_CertificadoInspecao::ImprimeRodapeOstrel() { imprimeBlocoGuia(*this, Ostrel); }

void TF_CertificadoInspecao::ImprimeRodapeDadosCertificado() { imprimeBlocoGuia(*this, DadosCertificado); }

void TF_CertificadoInspecao::ImprimeRodapeDusken() { imprimeBlocoGuia(*this, Dusken); }

// Prints the certificate's data part, where two switches act together: the billing method picks
// places and sometimes the content, and chave1 adds the company's data. Cells that exist under
// only one method sit in their own branches; the others choose a place through `mo`.
void TF_CertificadoInspecao::ImprimeRodapeCertificadoOstrel()
{
    Bloco b(*this);
    b.copiaTotaisSeMetodoC();
    const bool chave1 = Q_Verifica_Imprime_Dados().fieldByName(QStringLiteral("IMPRIME_DADOS_CERTIFICADO")).asFloat() == 1;
    auto mo = [](Lugar m, Lugar o) { return Bloco::metodoC() ? m : o; };
    const QString empresa = Q_Empresa().fieldByName(QStringLiteral("NOME_EMPRESA")).asString();
    const QString cidadeEmpresa = Q_Empresa().fieldByName(QStringLiteral("CIDADE")).asString();

    if (Bloco::metodoC())
        b.imp({22, 80}, QStringLiteral("Totais"));
    if (Bloco::metodoC())
        b.imp({22, 88}, CelulaNumero(TotalPesoAnterior, QStringLiteral(",0.000"), 15));
    else
        b.imp({23, 77}, CelulaNumero(TotalPesoAnterior, QStringLiteral(",0.000"), 15));
    // The width depends on the method and is not CelulaQuantidade's 9: 1234.5 becomes "1.234,50"
    // with four blanks in front under "METODO_C" and two otherwise.
    if (Bloco::metodoC())
        b.imp({22, 107}, CelulaNumero(TotalQuantidadeAnterior, QStringLiteral(",0.00"), 12));
    else
        b.imp({23, 97}, CelulaNumero(TotalQuantidadeAnterior, QStringLiteral(",0.00"), 10));
    b.imp(mo({23, 25}, {23, 30}), b.notas());
    b.imp(mo({23, 75}, {23, 60}), edSerie().Text());
    b.imp(mo({23, 129}, {23, 113}), b.temperatura());
    // The flag passed here replaces the default, so this cell does not ask for the 17 pitch.
    b.imp(mo({24, 5}, {25, 15}), edObsGeral().Text(), print::FontFlag::Expanded);
    if (Bloco::metodoC()) {
        b.imp({25, 28}, b.transferencia(edtPontoEmbarque(), b.campo("PONTO_EMBARQUE")));
        const QString remetente = edit_remetente().Text();
        // Two different edits take part: edtRemetente wins when CheckBox2 is ticked, otherwise
        // edit_remetente if filled, and last the report's REMETENTE.
        b.imp({25, 92}, b.transferencia(edtRemetente(), !remetente.isEmpty() ? remetente : b.campo("REMETENTE")));
    }
    if (chave1)
        b.imp({26, 37}, cidadeEmpresa);
    if (chave1 && !Bloco::metodoC())
        b.imp({26, 103}, empresa);
    if (Bloco::metodoC())
        b.imp({26, 27}, b.transferencia(edtMarca(), QStringLiteral("OSTREL")));
    else
        b.imp({27, 33}, b.transferencia(edtMarca(), b.campo("MARCA")));
    b.imp(mo({26, 96}, {27, 103}), b.consignatario());
    if (Bloco::metodoC()) {
        // Unlike in the guides, no S.I.F text stands in for an empty origin.
        b.imp({27, 36}, b.transferencia(edtEstabelecimentoOrigem(), b.campo("ESTABELECIMENTO_ORIGEM")));
        b.imp({27, 93}, b.transferencia(edtEmbarcador(), b.campo("EMBARCADOR")));
    }
    if (chave1)
        b.imp({28, 47}, QStringLiteral("S.I.F. ") + b.campo("SIF"));
    if (chave1 && !Bloco::metodoC())
        b.imp({28, 103}, empresa);
    if (Bloco::metodoC()) {
        b.imp({27, 52}, QStringLiteral("S.I.F."));
        b.listaSif(QStringLiteral(" "), 58, 27);
    } else {
        b.listaSif(QStringLiteral(" "), 52, 28);
    }
    // The "Rodoviário - " prefix needs both chave1 and the other method; under "METODO_C" chave1
    // has no effect on this cell.
    if (Bloco::metodoC())
        b.imp({28, 27}, b.campo("MEIO_TRANSPORTE"));
    else if (chave1)
        b.imp({29, 39}, QStringLiteral("Rodoviário - ") + b.campo("MEIO_TRANSPORTE"));
    else
        b.imp({29, 35}, b.campo("MEIO_TRANSPORTE"));
    b.imp(mo({28, 88}, {29, 96}), b.destino());
    if (Bloco::metodoC())
        b.observacao({29, 74}, {30, 74});
    b.horaLacre(mo({29, 39}, {30, 47}));
    b.imp(mo({30, 20}, {30, 100}), b.campo("NUMERO_LACRE"));
    // Zero or fewer copies leave the cell out, while the guides would print "00".
    if (edVias().Value() > 0)
        b.imp(mo({31, 93}, {31, 87}), b.vias());

    // A valid date typed in the form wins over the report's DATA_EMISSAO.
    const QDate emissao = edit_data_emissao().Date();
    const QDate data = emissao.isValid() ? emissao
                                         : Q_Relatorio().fieldByName(QStringLiteral("DATA_EMISSAO")).asDateTime().date();
    if (chave1) {
        b.data({}, mo({34, 84}, {34, 94}), mo({34, 96}, {34, 106}), mo({34, 125}, {34, 135}), data, true, {});
    } else {
        b.data(mo({33, 71}, {34, 55}), mo({33, 109}, {34, 94}), mo({33, 121}, {34, 106}), mo({33, 150}, {34, 135}),
               data, true, cidadeEmpresa);
    }
}

} // namespace kolva::printing
