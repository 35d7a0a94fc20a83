/*
 * Prints a document by walking the item dataset once and drawing cells from the layout's tables at
 * given lines and columns. Imprime sets up an Impressao with the form and component, and executa
 * takes it through the rows, the ruler, the observation, the temperature line and the final
 * footer. The steps share that object: C is the next free line, and the standard row, ruler and
 * observation steps test paginaCheia before they print. On a full page they call QuebraPagina,
 * which prints the footer, changes page and moves C back to F.
 */
#include "printing/midsize/FluxoMedio.h"

#include "core/text/Rotinas.h"
#include "platform/rtl/FormatFloat.h"
#include "printing/hostform/Apara.h"

namespace kolva::printing::medio {

// The two Imprime overloads set exactly one of `form` and `avulsa`; the accessors here rely on
// that and do not test the second pointer.
db::DataSet &Impressao::itens() const
{
    return form ? form->Q_Relatorio() : avulsa->Q_Certificado_Avulsa();
}

TMemo &Impressao::memo() const
{
    return form ? form->Memo1() : avulsa->Memo1();
}

// Reads the row current at the time of the call, so a footer cell's text depends on where the
// cursor stands when the footer prints.
QString Impressao::campo(const char *nome) const
{
    return itens().fieldByName(QString::fromLatin1(nome)).asString();
}

double Impressao::campoNumero(const char *nome) const
{
    return itens().fieldByName(QString::fromLatin1(nome)).asFloat();
}

QString Impressao::substituiQuebraLinha(const QString &texto) const
{
    return form ? form->SubstituiQuebraLinha(texto) : avulsa->SubstituiQuebraLinha(texto);
}

void Impressao::imprime(int linha, int coluna, const QString &texto, uint16_t flags) const
{
    rd->ImpF(linha, coluna, texto, flags, print::NoColour);
}

void Impressao::imprimeSemFonte(int linha, int coluna, const QString &texto) const
{
    rd->Imp(linha, coluna, texto, print::NoColour);
}

// The date function is copied into the three cells and called when the footer prints, so the table
// can be built before the date is known.
void CelulasData(std::vector<Celula> &rodape, int linha, int colunaDia, int colunaMes, int colunaAno,
                 std::function<QDate(const Impressao &)> data, bool anoQuatroDigitos, uint16_t flags, bool semFonte)
{
    rodape.push_back({linha, colunaDia, [data](const Impressao &p) { return PartesDaData(data(p)).dia; }, flags, {},
                      semFonte});
    rodape.push_back({linha, colunaMes, [data](const Impressao &p) { return PartesDaData(data(p)).mes; }, flags, {},
                      semFonte});
    rodape.push_back({linha, colunaAno,
                      [data, anoQuatroDigitos](const Impressao &p) {
                          return PartesDaData(data(p), anoQuatroDigitos).ano;
                      },
                      flags, {}, semFonte});
}

QString NotaDoRodape(const Impressao &p)
{
    // Fifteen significant digits keep the number free of an exponent; the default of six would
    // show 1234567 as 1.23457e+06.
    return p.rodape == Rodape::QuebraNota ? QString::number(p.nota, 'g', 15) : p.campo("NOTAS");
}

QString Preenchido(const QString &edit, const QString &senao)
{
    // The trim serves only the test: a filled edit is returned with its outer blanks, and one
    // holding only blanks counts as empty.
    return Apara(edit).isEmpty() ? senao : edit;
}

QString TextoExibido(const TNumEdit &edit)
{
    return rtl::FormatFloat(QStringLiteral("0.##"), edit.Value());
}

namespace {

void celulas(const Impressao &p, const std::vector<Celula> &tabela, int linhaAtual)
{
    for (const Celula &c : tabela) {
        // The condition is tested before the text is built, so a text function may rely on what
        // its condition checks.
        if (c.condicao && !c.condicao(p))
            continue;
        const int linha = c.linha == 0 ? linhaAtual : c.linha;
        if (c.semFonte)
            p.imprimeSemFonte(linha, c.coluna, c.texto(p));
        else
            p.imprime(linha, c.coluna, c.texto(p), c.flags);
    }
}

// Puts the component's page settings back when the print ends.
class ConfiguracaoPagina {
public:
    // The host's four values are read in the initialiser list, before the body changes any of
    // them. A setting the layout leaves empty keeps the host's value.
    ConfiguracaoPagina(print::PrintComponent &rd, const Layout &l)
        : m_rd(rd), m_fonte(rd.FonteTamanhoPadrao()), m_linhas(rd.TamanhoQteLinhas()),
          m_colunas(rd.TamanhoQteColunas()), m_extra(rd.ConfiguracaoExtra())
    {
        if (l.fontePadrao)
            rd.setFonteTamanhoPadrao(*l.fontePadrao);
        if (l.linhasPagina)
            rd.setTamanhoQteLinhas(*l.linhasPagina);
        if (l.colunasPagina)
            rd.setTamanhoQteColunas(*l.colunasPagina);
        if (l.configuracaoExtra)
            rd.setConfiguracaoExtra(*l.configuracaoExtra);
    }
    ~ConfiguracaoPagina()
    {
        m_rd.setFonteTamanhoPadrao(m_fonte);
        m_rd.setTamanhoQteLinhas(m_linhas);
        m_rd.setTamanhoQteColunas(m_colunas);
        m_rd.setConfiguracaoExtra(m_extra);
    }
    // A copy would write the saved settings back a second time when it is destroyed.
    ConfiguracaoPagina(const ConfiguracaoPagina &) = delete;
    ConfiguracaoPagina &operator=(const ConfiguracaoPagina &) = delete;

private:
    print::PrintComponent &m_rd;
    int m_fonte, m_linhas, m_colunas, m_extra;
};

void observacaoFixa(Impressao &p, const Layout &l)
{
    const Observacao &o = l.observacao;
    const QString base = o.texto(p);
    const qsizetype tamanho = Apara(base).size();
    for (int k = 0; k < 3; ++k) {
        // With a width of 126, a trimmed length of 0 or 1 prints nothing, 2 to 126 one line, 127
        // to 252 two and anything longer three; text past the third piece is left out.
        if (tamanho <= (k == 0 ? 1 : qsizetype(k) * o.largura))
            break;
        if (p.paginaCheia())
            QuebraPagina(p, l, Rodape::Observacao);
        // Line breaks are replaced after the cut, so the width counts the characters of the
        // original text.
        const QString pedaco = p.substituiQuebraLinha(Apara(base.mid(qsizetype(k) * o.largura, o.largura)));
        if (o.semFonte)
            p.imprimeSemFonte(p.C, o.coluna, pedaco);
        else
            p.imprime(p.C, o.coluna, pedaco, o.flags);
        ++p.C;
    }
}

// The rest is trimmed after each cut, so no piece starts with a blank. The width must be above 0,
// or the text never gets shorter and the loop does not end. With no blanks at the cuts, 300
// characters at width 126 give lines of 126, 126 and 48.
void observacaoPedacos(Impressao &p, const Layout &l)
{
    const Observacao &o = l.observacao;
    QString t = Apara(o.texto(p));
    if (t.size() < 2)
        return;
    while (!t.isEmpty()) {
        if (p.paginaCheia())
            QuebraPagina(p, l, Rodape::Observacao);
        p.imprime(p.C, o.coluna, p.substituiQuebraLinha(Apara(t.left(o.largura))), o.flags);
        ++p.C;
        t = Apara(t.mid(o.largura));
    }
}

} // namespace

// Takes the layout from the Impressao, where executa stores it before any hook runs, so a hook can
// call this with the print alone. The label is printed again on the first line of a new page.
void ImprimeLinhasMemo(Impressao &p)
{
    const Layout &l = *p.layout;
    const Observacao &o = l.observacao;
    const QStringList linhas = p.memo().LinhasExibidas();
    for (int i = 0; i < linhas.size(); ++i) {
        if (p.paginaCheia())
            QuebraPagina(p, l, Rodape::Observacao);
        const QString texto = o.justifica ? core::JustificaTexto(linhas.at(i), o.largura) : linhas.at(i).left(o.largura);
        p.imprime(p.C, o.coluna, u' ' + texto, o.flags);
        // The label goes on top of the line: where a wider pitch makes it
        // reach the line's leading blank (Tarvel_Para's 10 cpi cells on the
        // 17 cpi grid), the blank must not erase its colon.
        if (i == 0 || p.C == p.F)
            p.imprime(p.C, o.colunaRotulo, QStringLiteral("OBS:"), o.flags);
        ++p.C;
    }
}

namespace {

void executa(Impressao &p, const Layout &l)
{
    p.layout = &l;
    // Both guards are created before the first hook, so changes a hook makes to the memo or page
    // settings are undone as well, also when an error is thrown.
    ConfiguracaoPagina configuracao(*p.rd, l);
    MemoPreservado memo(p.memo());

    p.F = l.primeiraLinha;
    p.N = l.linhasPorPagina;
    p.C = p.F;
    p.U = 0;
    p.totalPeso = 0;
    p.totalQuantidade = 0;

    // Has to come before the move to the first row: a hook that reopens the query here gets its
    // new rows printed.
    if (l.preparaDados)
        l.preparaDados(p);
    db::DataSet &itens = p.itens();
    itens.first();
    if (l.inicio)
        l.inicio(p);
    // An empty dataset has no row to read, so the number is 0; the loop is then skipped and the
    // final footer still prints.
    if (l.quebraPorNota)
        p.nota = itens.isEmpty() ? 0 : p.campoNumero("NOTAS");

    while (!itens.eof()) {
        // Only neighbouring rows are compared, so the dataset must be sorted by invoice: 101, 101,
        // 102 breaks once, but 101, 102, 101 would break twice.
        if (l.quebraPorNota && p.campoNumero("NOTAS") != p.nota) {
            // The ending invoice's footer shows its own row's texts (its
            // destination, shipping point, establishment, inspection number),
            // not those of the next invoice's first row.
            itens.prior();
            QuebraPagina(p, l, Rodape::QuebraNota);
            // Returns to the new invoice's first row, whose number is stored below for the next
            // comparison.
            itens.next();
            p.itensNota = 0;
            p.nota = p.campoNumero("NOTAS");
        }
        // Tested before a row and not after it, so rows that exactly fill the last page do not
        // open another. With F 15 and N 10 the break comes at C 25, before the eleventh row.
        if (p.paginaCheia())
            QuebraPagina(p, l, Rodape::Itens);
        celulas(p, l.itens, p.C);
        p.totalQuantidade += p.campoNumero(l.campoQuantidade);
        p.totalPeso += p.campoNumero(l.campoPeso);
        ++p.itensNota;
        // Keeps the row's own line before C moves on; QuebraPagina places "CONTINUA..." by it.
        p.U = p.C;
        ++p.C;
        if (l.aposItem)
            l.aposItem(p);
        itens.next();
        // The standalone form leaves `form` null and skips this step.
        if (p.form)
            p.form->VerificaConsignatarioDestino();
    }

    if (l.fechamento) {
        l.fechamento(p);
    } else if (l.fechaItens ? l.fechaItens(p) : (!p.memo().LinhasExibidas().isEmpty() || !p.paginaCheia())) {
        if (p.paginaCheia())
            QuebraPagina(p, l, Rodape::Fechamento);
        // C equals F when no row was printed or the page has just been broken, so a ruler never
        // stands alone at the top of a page.
        if (p.C != p.F && l.regua.tamanho > 0) {
            const QString regua = core::RepeteCaractere(u'*', l.regua.tamanho);
            if (l.regua.semFonte)
                p.imprimeSemFonte(p.C, l.regua.coluna, regua);
            else
                p.imprime(p.C, l.regua.coluna, regua, l.regua.flags);
            ++p.C;
        }
    }

    if (l.observacaoPropria) {
        l.observacaoPropria(p);
    } else {
        switch (l.observacao.tipo) {
        case TipoObservacao::Nenhuma: break;
        case TipoObservacao::Fixa: observacaoFixa(p, l); break;
        case TipoObservacao::Pedacos: observacaoPedacos(p, l); break;
        case TipoObservacao::LinhasMemo: ImprimeLinhasMemo(p); break;
        }
    }

    if (l.colunaTemperatura && p.form)
        p.imprime(p.C, *l.colunaTemperatura,
                  QStringLiteral("Temp.: ") + p.form->edGrau1().Text() + u' ' + p.form->edGrau2().Text());

    // Set before the footer so that cell conditions can tell this footer from those of page
    // breaks.
    p.rodape = Rodape::Final;
    celulas(p, l.rodape, 0);
    if (l.fim)
        l.fim(p);
}

} // namespace

// The reason is stored first because footer cells test it, and the totals are cleared last because
// the footer prints them. The invoice number and its item count stay as they are; the item loop
// changes them.
void QuebraPagina(Impressao &p, const Layout &l, Rodape motivo)
{
    p.rodape = motivo;
    celulas(p, l.rodape, 0);
    // An invoice break ends that invoice's document, so it gets no continuation mark.
    if (l.continua && motivo != Rodape::QuebraNota) {
        const Continua &c = *l.continua;
        const int linha = c.linha == Continua::Linha::Fixa           ? c.linhaFixa
                          : c.linha == Continua::Linha::AposUltimoItem ? p.U + 1
                                                                       : p.U;
        if (c.semFonte)
            p.imprimeSemFonte(linha, c.coluna, QStringLiteral("CONTINUA..."));
        else
            p.imprime(linha, c.coluna, QStringLiteral("CONTINUA..."));
    }
    p.rd->NovaPagina();
    p.C = p.F;
    p.totalPeso = 0;
    p.totalQuantidade = 0;
}

void Imprime(TF_CertificadoInspecao &form, const Layout &layout)
{
    Impressao p;
    p.form = &form;
    p.rd = layout.componente == Componente::RDprint1 ? &form.RDprint1() : &form.RDprint2();
    executa(p, layout);
}

void Imprime(TF_CertificadoInspecaoAvulsa &form, const Layout &layout)
{
    Impressao p;
    p.avulsa = &form;
    // The standalone print uses RDprint1 whatever the layout's `componente` says.
    p.rd = &form.RDprint1();
    executa(p, layout);
}

} // namespace kolva::printing::medio
