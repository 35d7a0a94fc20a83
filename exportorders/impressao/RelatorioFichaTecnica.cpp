/*
 * Builds two A4 reports once, in the constructor, and prints them as often as asked: the technical
 * sheet and the fiscal listing. The bands hold pointers to the datasets inside m_dados, which the
 * gera methods fill just before prepare(). What differs between layouts and products is settled
 * while printing, in beforePrint handlers that read m_dados and then hide bands, set texts or
 * change heights. These handlers keep references to bands and components, so those must stay in
 * their report for as long as it prints. Printing therefore follows a fixed order: logo and user,
 * then data, then prepare().
 */
#include "exportorders/impressao/RelatorioFichaTecnica.h"

#include "core/Kolva.h"
#include "exportorders/impressao/ComponentesRelatorio.h"
#include "exportorders/impressao/RegrasFichaTecnica.h"

#include <cmath>

namespace kolva::exportorders {

using report::Band;
using report::BandKind;
using rel::pol;

namespace {

// This height and the 150 characters below form one estimate, based on character counts and not on
// measured glyphs. A change of memo font or width calls for both to be looked at again.
constexpr double kAlturaLinhaMemo = 0.1667; // inches per line of 150 characters
constexpr int kTamanhoLinhaMemo = 150;
constexpr double kFoto = 150;               // photo box, design units
constexpr double kAlturaFoto = 100;

const QString kFormatoData = QStringLiteral("dd/mm/yyyy");

// Height of a text block in design units (one line when it cannot be worked out).
double alturaMemo(const QString &texto)
{
    double h = kAlturaLinhaMemo;
    try {
        // Three printed lines give 3 × 0.1667 = 0.5001 inch. An empty text measures 0 and does not
        // reach the one-line fallback.
        h = retornaTamanhoMemo(texto, kTamanhoLinhaMemo, kAlturaLinhaMemo);
    } catch (const std::exception &) {
        h = kAlturaLinhaMemo;
    }
    return pol(h);
}

} // namespace

// The page size and margins are set before bandWidth() is read, and m_largura is set before the
// monta methods run, since they place and size nearly everything from it. No data is needed at
// this point: the bands only store where their values will come from, so the datasets must outlive
// this object.
RelatorioFichaTecnica::RelatorioFichaTecnica(FichaTecnicaDados &dados) : m_dados(dados)
{
    for (report::Report *r : {&ppRelatorio, &ppReportFiscal}) {
        r->setPageSize(QPageSize(QPageSize::A4));
        r->setMargins(QMarginsF(10, 10, 10, 10));
    }
    ppRelatorio.setTitle(QStringLiteral("Ficha Técnica"));
    ppReportFiscal.setTitle(QStringLiteral("Produtos - Fiscal"));
    m_largura = ppRelatorio.bandWidth();
    montaFicha();
    montaFiscal();
}

// Adds a band to ppRelatorio only; montaFiscal adds its own to the other report. Bands with a
// dataset are for rows, while titles and blocks of the product itself are added without one and
// have to decide in their own handler whether to print.
Band &RelatorioFichaTecnica::sub(const QString &nome, double altura, report::ReportDataset *ds)
{
    Band &b = ppRelatorio.addBand(BandKind::SubDetail, nome, altura);
    b.setDataset(ds);
    return b;
}

void RelatorioFichaTecnica::antesDoRelatorio()
{
    // The logo is read once; a failure leaves it empty.
    if (!m_logoCarregado) {
        // The flag is set before the attempt, so a logo that failed to load is not tried again by
        // this object and later prints go out without it.
        m_logoCarregado = true;
        try {
            m_logo = core::BuscaLogotipoEmpresa(*m_dados.sessao());
        } catch (const std::exception &) {
            m_logo = QImage();
        }
    }
    // Unlike the logo, the user is read for each print and outside the try block: an exception
    // here reaches the caller and no document is produced.
    m_usuario = QStringLiteral("Usuário: ") + core::BuscaUsuarioBanco(*m_dados.sessao());
    // The components are found by name, so "imgLogo" and "lblUsuario" must keep these names in
    // both reports. A report without one of them is skipped by the null checks.
    for (report::Report *r : {&ppRelatorio, &ppReportFiscal}) {
        if (auto *logo = r->find<report::Image>(QStringLiteral("imgLogo")))
            logo->setPicture(m_logo);
        if (auto *usuario = r->find<report::Label>(QStringLiteral("lblUsuario")))
            usuario->setCaption(m_usuario);
    }
}

// ------------------------------------------------------------------ layout

void RelatorioFichaTecnica::montaFicha()
{
    // The order of these calls is the order of the blocks on the sheet, since each one appends its
    // bands after those already added.
    montaCabecalho(ppRelatorio.addBand(BandKind::PageHeader, QStringLiteral("ppGroupHeaderBand1"), 92));
    // The detail band has no height and no content of its own; it is there to carry the sub-detail
    // bands that hold the sheet's blocks.
    ppRelatorio.addBand(BandKind::Detail, QStringLiteral("ppDetailBand1"), 0);
    montaIdentificacao();
    montaPadroes();
    montaNutricional();
    montaTexto(QStringLiteral("Caracteristicas"), QStringLiteral("CARACTERÍSTICAS PRODUTO"),
               QStringLiteral("CARACTERISTICA_PRODUTO"));
    montaFotos(QStringLiteral("FotosProduto"), QStringLiteral("FOTOS"), m_dados.Q_ImagensProduto);
    montaTexto(QStringLiteral("EmbalagemPrimaria"), QStringLiteral("EMBALAGEM PRIMÁRIA"),
               QStringLiteral("DESCRITIVO_EMBALAGEM_PRIMARIA"));
    montaMateriais(QStringLiteral("MateriaisPrimaria"), m_dados.Q_EmbalagemPrimaria);
    montaFotos(QStringLiteral("FotosPrimaria"), QStringLiteral("FOTOS"), m_dados.Q_ImagensEmbalagemPrimaria);
    montaTexto(QStringLiteral("EmbalagemSecundaria"), QStringLiteral("EMBALAGEM SECUNDÁRIA"),
               QStringLiteral("DESCRITIVO_EMB_SECUNDARIA"));
    montaMateriais(QStringLiteral("MateriaisSecundaria"), m_dados.Q_EmbalagemSecundaria);
    montaFotos(QStringLiteral("FotosSecundaria"), QStringLiteral("FOTO"), m_dados.Q_ImagensEmbalagemSecundaria);
    montaRevisao();

    // The group footer: who made the sheet and who approved it.
    Band &fim = ppRelatorio.addBand(BandKind::Summary, QStringLiteral("ppGroupFooterBand1"), 40);
    // These fields read Q_Produto directly, as do the header and the identification block, so the
    // sheet describes one product per prepare().
    report::MemoryDataset *p = &m_dados.Q_Produto;
    rel::linhaH(fim, QStringLiteral("linhaElaboracao"), 0, 8, m_largura);
    rel::rotulo(fim, QStringLiteral("lblElaboracao"), QStringLiteral("Elaboração:"), 0, 16, 70, 8, true);
    rel::dado(fim, QStringLiteral("txtUsuarioPD"), p, QStringLiteral("NOME_USUARIO_PD"), 72, 16, 270);
    rel::rotulo(fim, QStringLiteral("lblAprovado"), QStringLiteral("Aprovado por:"), 370, 16, 80, 8, true);
    rel::dado(fim, QStringLiteral("txtUsuarioAprova"), p, QStringLiteral("NOME_USUARIO_APROVA"), 452, 16, 260);

    montaRodape(ppRelatorio, ppRelatorio.addBand(BandKind::PageFooter, QStringLiteral("ppFooterBand1"), 22));
}

void RelatorioFichaTecnica::montaCabecalho(Band &b)
{
    report::MemoryDataset *p = &m_dados.Q_Produto;
    auto &logo = b.add<report::Image>(QStringLiteral("imgLogo"));
    logo.setGeometry(0, 0, 120, 56);
    logo.setStretch(true);
    rel::moldura(b, QStringLiteral("molduraCabecalho"), 126, 0, m_largura - 126, 84);
    auto &t = rel::rotulo(b, QStringLiteral("lblTitulo"), QStringLiteral("FICHA TÉCNICA DE CORTES \"IN NATURA\""), 130,
                          8, m_largura - 134, 13, true, 22);
    t.setAlignment(Qt::AlignHCenter);
    rel::linhaH(b, QStringLiteral("linhaTitulo"), 126, 38, m_largura - 126);
    // The space to the right of the logo is split into four equal columns. With a width of 726
    // each is 150 wide and they start at 126, 276, 426 and 576. Legends, dividers and values all
    // use this same formula, so they stay aligned only while they change together.
    const double coluna = (m_largura - 126) / 4;
    const QStringList legendas = {QStringLiteral("DATA DE EMISSÃO"), QStringLiteral("DATA DA REVISÃO"),
                                  QStringLiteral("NÚMERO DA REVISÃO"), QStringLiteral("PÁGINAS")};
    for (int i = 0; i < legendas.size(); ++i) {
        const double x = 126 + i * coluna;
        // The first column needs no divider because the header frame already draws its left edge.
        if (i > 0)
            rel::linhaV(b, QStringLiteral("divCabecalho%1").arg(i), x, 38, 46);
        rel::rotulo(b, QStringLiteral("lblCabecalho%1").arg(i), legendas[i], x + 2, 42, coluna - 4, 7, true)
            .setAlignment(Qt::AlignHCenter);
    }
    // Places a value under legend i. Only columns 0 to 2 use it; the fourth is filled by the two
    // page counters below.
    auto valor = [&](int i, const char *nome, const char *campo, const QString &formato) {
        rel::dado(b, QLatin1String(nome), p, QLatin1String(campo), 126 + i * coluna + 2, 62, coluna - 4, 9, formato,
                  Qt::AlignHCenter);
    };
    valor(0, "txtDataEmissao", "DATA_EMISSAO", kFormatoData);
    valor(1, "txtDataRevisao", "DATA_REVISAO", kFormatoData);
    valor(2, "txtNumeroRevisao", "NUMERO_REVISAO", QString());
    // "page/pages" of this product's sheet.
    auto &pagina = b.add<report::SysData>(QStringLiteral("sysPagina"), report::SysData::Kind::PageNumber);
    pagina.setGeometry(126 + 3 * coluna, 62, coluna / 2, 14);
    pagina.setFontSize(9);
    // The page number is pushed right in the left half of the column and the count starts the
    // right half with its "/" prefix, so the two read as one text such as "2/5".
    pagina.setAlignment(Qt::AlignRight);
    auto &paginas = b.add<report::SysData>(QStringLiteral("sysPaginas"), report::SysData::Kind::PageCount);
    paginas.setGeometry(126 + 3.5 * coluna, 62, coluna / 2, 14);
    paginas.setFontSize(9);
    paginas.setPrefix(QStringLiteral("/"));
}

void RelatorioFichaTecnica::montaIdentificacao()
{
    report::MemoryDataset *p = &m_dados.Q_Produto;
    // The language descriptions take the place of the two descriptions in layout E.
    Band &idiomasTitulo = sub(QStringLiteral("bIdiomasTitulo"), 22);
    rel::titulo(idiomasTitulo, QStringLiteral("lblIdiomas"), QStringLiteral("DESCRIÇÃO DO PRODUTO"), 4, m_largura);
    // The layout is not known when the bands are built, so the handler asks for it at print time.
    // The title has no dataset and must check for rows itself, or it would stand above nothing.
    idiomasTitulo.beforePrint = [this](Band &, bool &imprime) {
        imprime = m_dados.blocos().idiomas && m_dados.Q_DescricaoIdiomas.rowCount() > 0;
    };
    Band &idiomas = sub(QStringLiteral("bIdiomas"), 16, &m_dados.Q_DescricaoIdiomas);
    rel::dado(idiomas, QStringLiteral("txtNomeColuna"), &m_dados.Q_DescricaoIdiomas, QStringLiteral("NOME_COLUNA"), 4, 1,
              150, 8, {}, Qt::AlignLeft)
        .setBold(true);
    rel::dado(idiomas, QStringLiteral("txtDescricaoIdioma"), &m_dados.Q_DescricaoIdiomas,
              QStringLiteral("DESCRICAO_MINISTERIO"), 160, 1, m_largura - 164);
    // Only the layout is checked here: the band follows its dataset, so without rows there is
    // nothing to print.
    idiomas.beforePrint = [this](Band &, bool &imprime) { imprime = m_dados.blocos().idiomas; };

    Band &produto = sub(QStringLiteral("bProduto"), 42);
    rel::titulo(produto, QStringLiteral("lblProduto"), QStringLiteral("PRODUTO"), 4, m_largura);
    rel::rotulo(produto, QStringLiteral("lblDescricaoTipo"), QStringLiteral("Descrição de Tipo:"), 4, 23, 130, 8, true);
    rel::dado(produto, QStringLiteral("txtDescricaoMinisterio"), p, QStringLiteral("DESCRICAO_MINISTERIO"), 136, 23,
              m_largura - 140);
    // The second description starts at 39, which the initial height of 42 could not hold, so the
    // band grows to 56.
    produto.setHeight(56);
    rel::rotulo(produto, QStringLiteral("lblDescricaoIndustrial"), QStringLiteral("Descrição Industrial"), 4, 39, 130, 8,
                true);
    rel::dado(produto, QStringLiteral("txtDescricao"), p, QStringLiteral("DESCRICAO"), 136, 39, m_largura - 140);
    // Layouts C, F and P set this flag. Layout E leaves it off and prints the language
    // descriptions above instead.
    produto.beforePrint = [this](Band &, bool &imprime) { imprime = m_dados.blocos().produto; };

    // Twelve fields in two columns make 6 rows of 16. The 6 is written here and again in the
    // frame's height at the end of the method, so a thirteenth field needs both changed. The band
    // has no handler and prints in every layout.
    Band &ident = sub(QStringLiteral("bIdentificacao"), 6 * 16 + 10);
    const QList<QPair<QString, QString>> campos = {
        {QStringLiteral("Código Produto:"), QStringLiteral("CODIGO_PRODUTO")},
        {QStringLiteral("Registro SIF/DIPOA"), QStringLiteral("SIF")},
        {QStringLiteral("Classificação de Peso da Peça:"), QStringLiteral("CLASSIFICACAO_PESO_PECA")},
        {QStringLiteral("Qtde. Peças por Caixa:"), QStringLiteral("QTDE_PECAS_CAIXA")},
        {QStringLiteral("GTIN-13:"), QStringLiteral("GTIM_13")},
        {QStringLiteral("GTIN-14:"), QStringLiteral("GTIM_14")},
        {QStringLiteral("Informações Adicionais:"), QStringLiteral("INFORMACOES_ADICIONAIS")},
        {QStringLiteral("Validade:"), QStringLiteral("DIAS_VALIDADE")},
        {QStringLiteral("Temp. de Conservação:"), QStringLiteral("TEMPERATURA_CONSERVACAO")},
        {QStringLiteral("Tipo de Embalagem Primária:"), QStringLiteral("TIPO_EMBALAGEM_PRIMARIA")},
        {QStringLiteral("Peso Médio por Caixa:"), QStringLiteral("PESO_MEDIO_CAIXA")},
        {QStringLiteral("Contra Marca do Cliente:"), QStringLiteral("CONTRA_MARCA_CLIENTE")},
    };
    const double metade = m_largura / 2;
    // Fields fill the rows from left to right. Index 7, the validity, goes to the right column (7
    // % 2 = 1) of the fourth row (7 / 2 = 3), at y = 6 + 48 = 54.
    for (int i = 0; i < campos.size(); ++i) {
        const double x = (i % 2) * metade + 4;
        const double y = 6 + (i / 2) * 16;
        rel::rotulo(ident, QStringLiteral("lblIdent%1").arg(i), campos[i].first, x, y, 172, 8, true);
        auto &d = rel::dado(ident, QStringLiteral("txtIdent%1").arg(i), p, campos[i].second, x + 174, y, metade - 182);
        // The quoted part is literal text in the format, so a value of 90 prints as "90 dias".
        if (campos[i].second == QLatin1String("DIAS_VALIDADE"))
            d.setDisplayFormat(QStringLiteral("0 \"dias\""));
    }
    rel::moldura(ident, QStringLiteral("molduraIdentificacao"), 0, 2, m_largura, 6 * 16 + 6);
}

void RelatorioFichaTecnica::montaPadroes()
{
    // Adds a title band and a row band for one table of standards. The name goes into each
    // component's name, which keeps the two uses of this block apart within the report.
    auto bloco = [this](const QString &nome, const QString &tituloBloco, report::MemoryDataset &ds) {
        Band &t = sub(QStringLiteral("b%1Titulo").arg(nome), 38);
        rel::titulo(t, QStringLiteral("lbl%1").arg(nome), tituloBloco, 6, m_largura);
        rel::rotulo(t, QStringLiteral("lbl%1Descricao").arg(nome), QStringLiteral("DESCRIÇÃO"), 4, 23, 400, 7.5, true);
        rel::rotulo(t, QStringLiteral("lbl%1Referencia").arg(nome), QStringLiteral("REFERÊNCIA"), 420, 23, 290, 7.5, true);
        // No layout flag is needed because blocosDoLayout lists both of these queries for C, E, F
        // and P. The handler runs long after this call, but ds refers to a dataset inside m_dados,
        // so the reference stays valid as long as that does.
        t.beforePrint = [&ds](Band &, bool &imprime) { imprime = ds.rowCount() > 0; };
        Band &d = sub(QStringLiteral("b%1").arg(nome), 14, &ds);
        rel::dado(d, QStringLiteral("txt%1Descricao").arg(nome), &ds, QStringLiteral("DESCRICAO"), 4, 0, 410, 7.5);
        rel::dado(d, QStringLiteral("txt%1Referencia").arg(nome), &ds, QStringLiteral("REFERENCIA"), 420, 0, 290, 7.5);
    };
    bloco(QStringLiteral("Qualidade"), QStringLiteral("CARACTERÍSTICAS DA QUALIDADE"), m_dados.Q_PadraoQualidade);
    bloco(QStringLiteral("Microbiologico"), QStringLiteral("PADRÃO MICROBIOLÓGICO"), m_dados.Q_PadraoMicrobiologico);
}

// Prints two nutrients per line. Each dataset row must already carry both halves, with fields
// ending in _1 for the left and _2 for the right, in the pairing that dobraNutricional gives.
void RelatorioFichaTecnica::montaNutricional()
{
    report::MemoryDataset *n = &m_dados.Q_InformacaoNutricional;
    const double metade = m_largura / 2;
    Band &t = sub(QStringLiteral("bNutricionalTitulo"), 40);
    rel::titulo(t, QStringLiteral("lblNutricional"),
                QStringLiteral("INFORMAÇÃO NUTRICIONAL - PORÇÃO DE 100G (1/2 PRATO FUNDO)"), 6, m_largura);
    // Both columns use the same offsets, the second moved by half the width. The row band below
    // repeats these offsets, so a heading moved here has to be moved there too.
    for (int c = 0; c < 2; ++c) {
        rel::rotulo(t, QStringLiteral("lblQuantidadePorcao%1").arg(c + 1), QStringLiteral("Quantidade por porção"),
                    c * metade + 150, 24, 120, 7.5, true);
        rel::rotulo(t, QStringLiteral("lblVD%1").arg(c + 1), QStringLiteral("%VD**"), c * metade + 290, 24, 60, 7.5, true)
            .setAlignment(Qt::AlignRight);
    }
    // The title and the closing notes have no dataset, so both test the flag and the row count.
    // They must keep the same condition, or the notes could print without their table.
    t.beforePrint = [this, n](Band &, bool &imprime) { imprime = m_dados.blocos().nutricional && n->rowCount() > 0; };

    Band &d = sub(QStringLiteral("bNutricional"), 14, n);
    for (int c = 0; c < 2; ++c) {
        const QString s = QString::number(c + 1);
        rel::dado(d, QStringLiteral("txtNutriDescricao") + s, n, QStringLiteral("DESCRICAO_") + s, c * metade + 4, 0, 140, 7.5);
        rel::dado(d, QStringLiteral("txtNutriQuantidade") + s, n, QStringLiteral("QUANTIDADE_") + s, c * metade + 150, 0,
                  130, 7.5);
        rel::dado(d, QStringLiteral("txtNutriVD") + s, n, QStringLiteral("PERCENTUAL_DIARIO_") + s, c * metade + 290, 0,
                  60, 7.5, {}, Qt::AlignRight);
    }
    rel::linhaV(d, QStringLiteral("divNutricional"), metade - 2, 0, 14);
    d.beforePrint = [this](Band &, bool &imprime) { imprime = m_dados.blocos().nutricional; };

    Band &r = sub(QStringLiteral("bNutricionalRodape"), 40);
    auto &nota = rel::memo(r, QStringLiteral("mmNotaVD"), 4, 4, m_largura - 8, 22, 6.5);
    nota.setText(QStringLiteral("** Valores Diários com base em uma dieta de 2.000 kcal ou 8.400 kJ. Seus valores diários "
                                "podem ser maiores ou menores dependendo de suas necessidades energéticas."));
    rel::rotulo(r, QStringLiteral("lblNaoEstabelecidos"), QStringLiteral("** Não estabelecidos"), 4, 26, 300, 6.5);
    r.beforePrint = [this, n](Band &, bool &imprime) { imprime = m_dados.blocos().nutricional && n->rowCount() > 0; };
}

// A text block: its title, the memo in a frame whose heights follow the
// text's lines; an empty text leaves the title alone and the next block
// comes up to where the frame would start.
void RelatorioFichaTecnica::montaTexto(const QString &nome, const QString &tituloBloco, const QString &campo)
{
    // The 60 here and the heights of the memo and the frame are only starting values; the handler
    // replaces them for each product.
    Band &b = sub(QStringLiteral("b") + nome, 60);
    rel::titulo(b, QStringLiteral("lbl") + nome, tituloBloco, 6, m_largura);
    const double topoMoldura = 24;
    auto &frame = rel::moldura(b, QStringLiteral("moldura") + nome, 0, topoMoldura, m_largura, 20);
    auto &m = rel::memo(b, QStringLiteral("mm") + nome, 4, topoMoldura + 2, m_largura - 8, 16);
    // The handler leaves the print flag alone, so the title appears in every layout even when the
    // text is empty. Band, frame and memo are captured by reference and changed in place.
    b.beforePrint = [this, &b, &frame, &m, campo, topoMoldura](Band &, bool &) {
        // Without a product row there is nothing to read, and the block is treated as having an
        // empty text.
        const QString t = m_dados.Q_Produto.rowCount() > 0 ? m_dados.Q_Produto.value(campo).toString() : QString();
        m.setText(t);
        const bool vazio = t.trimmed().isEmpty();
        // Visibility is set in both directions because the same components serve the next product:
        // a block hidden for an empty text must come back for one that has text.
        m.setVisible(!vazio);
        frame.setVisible(!vazio);
        if (vazio) {
            b.setHeight(topoMoldura);
            return;
        }
        // The order matters: the frame is sized from the memo and the band from the frame. A text
        // of three lines gives a memo of 0.5001 inch, a frame of 0.5938 and a band that ends
        // 0.7438 inch below the frame's top.
        m.setHeight(alturaMemo(t));
        frame.setHeight(m.height() + pol(0.0937));
        b.setHeight(frame.top() + frame.height() + pol(0.15));
    };
}

// Used for the primary and the secondary packaging. Layouts F and P set the flag tested here, and
// they are also the two that list the material queries.
void RelatorioFichaTecnica::montaMateriais(const QString &nome, report::MemoryDataset &ds)
{
    Band &t = sub(QStringLiteral("b%1Titulo").arg(nome), 18);
    rel::rotulo(t, QStringLiteral("lbl%1Codigo").arg(nome), QStringLiteral("CÓDIGO"), 4, 2, 80, 7.5, true);
    rel::rotulo(t, QStringLiteral("lbl%1Descricao").arg(nome), QStringLiteral("DESCRIÇÃO"), 90, 2, 500, 7.5, true);
    rel::linhaH(t, QStringLiteral("linha%1").arg(nome), 0, 16, m_largura);
    // The headings need their own row check, since a packaging without materials would otherwise
    // leave a heading and a rule with no lines below.
    t.beforePrint = [this, &ds](Band &, bool &imprime) { imprime = m_dados.blocos().materiais && ds.rowCount() > 0; };
    Band &d = sub(QStringLiteral("b%1").arg(nome), 14, &ds);
    rel::dado(d, QStringLiteral("txt%1Codigo").arg(nome), &ds, QStringLiteral("CODIGO_MATERIAL"), 4, 0, 80, 7.5);
    rel::dado(d, QStringLiteral("txt%1Nome").arg(nome), &ds, QStringLiteral("NOME"), 90, 0, m_largura - 94, 7.5);
    d.beforePrint = [this](Band &, bool &imprime) { imprime = m_dados.blocos().materiais; };
}

// Photos side by side, four to a row, each with its description.
// The materials' bands come between a packaging text and its photos, so the
// photos follow the materials when they print and the text otherwise.
void RelatorioFichaTecnica::montaFotos(const QString &nome, const QString &tituloBloco, report::MemoryDataset &ds)
{
    Band &b = sub(QStringLiteral("b") + nome, 30);
    rel::rotulo(b, QStringLiteral("lbl") + nome, tituloBloco, 4, 4, 100, 8, true);
    // The band has no dataset: its handler walks ds itself and builds one image and one caption
    // per photo, because several photos share a row. No layout flag is tested, as the photo
    // queries belong to all four layouts of the sheet.
    b.beforePrint = [&b, &ds, nome](Band &, bool &imprime) {
        // The components of the previous product are gathered first and removed afterwards,
        // because removing them inside the loop would change the list being walked. The prefix is
        // case-sensitive and spares the heading, whose name starts with "lbl".
        std::vector<report::Component *> antigos;
        for (const auto &c : b.components())
            if (c->name().startsWith(QStringLiteral("foto")))
                antigos.push_back(c.get());
        for (report::Component *c : antigos)
            b.remove(c);
        // This comes after the removal, so a product without photos does not keep those of the one
        // before.
        imprime = ds.rowCount() > 0;
        if (!imprime)
            return;
        int i = 0;
        // first() rewinds the dataset, whose position after earlier use is not known here. Photo 5
        // (counted from 0) goes to column 1 of row 1: x = 4 + 174 = 178 and y = 20 + 120 = 140.
        for (ds.first(); !ds.eof(); ds.next(), ++i) {
            const double x = 4 + (i % 4) * (kFoto + 24);
            const double y = 20 + (i / 4) * (kAlturaFoto + 20);
            auto &img = b.add<report::Image>(QStringLiteral("foto%1Imagem%2").arg(nome).arg(i));
            const QString formato = formatoFoto(ds.value(QStringLiteral("NOME_ARQUIVO")).toString());
            QImage picture;
            // Files of other types are not decoded, and data that cannot be read also gives a null
            // picture. In both cases the photo keeps its place and its caption, with no image
            // above it.
            if (formato != QLatin1String("METAFILE"))
                picture = QImage::fromData(ds.value(QStringLiteral("ARQUIVO")).toByteArray(), formato.toLatin1().constData());
            // Kept in its proportions inside the photo box.
            QSizeF tamanho(kFoto, kAlturaFoto);
            if (!picture.isNull())
                tamanho = QSizeF(picture.size()).scaled(tamanho, Qt::KeepAspectRatio);
            // The picture is centred across the box but starts at its top. A square photo becomes
            // 100 by 100 and moves right by (150 - 100) / 2 = 25; one of 3000 by 1000 becomes 150
            // by 50.
            img.setGeometry(x + (kFoto - tamanho.width()) / 2, y, tamanho.width(), tamanho.height());
            img.setPicture(picture);
            img.setStretch(true);
            auto &legenda = rel::rotulo(b, QStringLiteral("foto%1Legenda%2").arg(nome).arg(i),
                                        ds.value(QStringLiteral("DESCRICAO")).toString(), x, y + kAlturaFoto + 2, kFoto, 7);
            legenda.setAlignment(Qt::AlignHCenter);
        }
        // After the loop i is the number of photos, and adding 3 before dividing rounds the rows
        // up: 5 photos take 2 rows, so the height is 20 + 240 + 4 = 264.
        b.setHeight(20 + ((i + 3) / 4) * (kAlturaFoto + 20) + 4);
    };
}

// Draws the revisions as a ruled table, which layout P alone shows. The rules are separate shapes,
// so they have to be stretched with the text of each row.
void RelatorioFichaTecnica::montaRevisao()
{
    Band &t = sub(QStringLiteral("bRevisaoTitulo"), 40);
    rel::titulo(t, QStringLiteral("lblRevisao"), QStringLiteral("REVISÃO"), 6, m_largura);
    rel::rotulo(t, QStringLiteral("lblRevisaoDescricao"), QStringLiteral("DESCRIÇÃO"), 60, 24, 300, 7.5, true);
    rel::linhaH(t, QStringLiteral("linhaRevisaoTopo"), 0, 39, m_largura);
    // The title tests only the layout, so in layout P it prints whether or not there are revision
    // rows.
    t.beforePrint = [this](Band &, bool &imprime) { imprime = m_dados.blocos().revisao; };

    report::MemoryDataset *r = &m_dados.Q_Revisao;
    Band &d = sub(QStringLiteral("bRevisao"), 20, r);
    rel::dado(d, QStringLiteral("txtNumeroRevisaoLinha"), r, QStringLiteral("NUMERO_REVISAO"), 4, 2, 46, 7.5, {},
              Qt::AlignHCenter);
    auto &m = rel::memo(d, QStringLiteral("mmRevisao"), 60, 2, m_largura - 64, 16);
    auto &v1 = rel::linhaV(d, QStringLiteral("linhaRevisao1"), 0, 0, 20);
    auto &v2 = rel::linhaV(d, QStringLiteral("linhaRevisao2"), 54, 0, 20);
    auto &v3 = rel::linhaV(d, QStringLiteral("linhaRevisao3"), m_largura - 1, 0, 20);
    auto &fundo = rel::linhaH(d, QStringLiteral("linhaRevisaoBase"), 0, 19, m_largura);
    d.beforePrint = [this, r, &d, &m, &v1, &v2, &v3, &fundo](Band &, bool &imprime) {
        imprime = m_dados.blocos().revisao;
        const QString t = r->value(QStringLiteral("DESCRITIVO")).toString();
        m.setText(t);
        // This must precede the lines below, which all take their size or place from the memo's
        // height.
        m.setHeight(alturaMemo(t));
        for (report::Shape *v : {&v1, &v2, &v3})
            v->setHeight(m.height() + pol(0.06));
        // Subtracting the rule's own height puts its lower edge, not its upper one, 0.05 inch
        // below the text.
        fundo.setTop(m.top() + m.height() + pol(0.05) - fundo.height());
        // The vertical rules start at the band's top and the memo 2 units lower, so either the
        // verticals or the bottom rule may reach further down. Taking the larger keeps both inside
        // the band.
        d.setHeight(std::max(v1.top() + v1.height(), fundo.top() + fundo.height()));
    };
}

// Shared by both reports, which is why the width comes from r and not from m_largura. The user
// caption is a placeholder that antesDoRelatorio overwrites before printing.
void RelatorioFichaTecnica::montaRodape(report::Report &r, Band &b)
{
    const double largura = r.bandWidth();
    rel::linhaH(b, QStringLiteral("linhaRodape"), 0, 2, largura);
    rel::rotulo(b, QStringLiteral("lblSistema"), QStringLiteral("Quenvora Software"), 0, 6, 150, 7);
    rel::rotulo(b, QStringLiteral("lblUsuario"), QStringLiteral("Usuário:"), 160, 6, 200, 7);
    auto &emissao = b.add<report::SysData>(QStringLiteral("sysEmissao"), report::SysData::Kind::DateTime);
    emissao.setPrefix(QStringLiteral("Emissão: "));
    emissao.setGeometry(380, 6, 200, 14);
    emissao.setFontSize(7);
    auto &pagina = b.add<report::SysData>(QStringLiteral("sysPaginaRodape"), report::SysData::Kind::PageNumber);
    pagina.setPrefix(QStringLiteral("Pag.: "));
    pagina.setGeometry(largura - 80, 6, 80, 14);
    pagina.setFontSize(7);
    pagina.setAlignment(Qt::AlignRight);
}

// ------------------------------------------------------------------ fiscal

void RelatorioFichaTecnica::montaFiscal()
{
    report::Report &r = ppReportFiscal;
    const double largura = r.bandWidth();
    report::MemoryDataset *f = &m_dados.Q_ProdutoFiscal;
    // The detail band repeats for each row of this dataset, so one fiscal document can cover
    // several products, unlike the technical sheet.
    r.setDataset(f);

    Band &titulo = r.addBand(BandKind::PageHeader, QStringLiteral("ppTitleBand1"), 64);
    auto &logo = titulo.add<report::Image>(QStringLiteral("imgLogo"));
    logo.setGeometry(0, 0, 110, 52);
    logo.setStretch(true);
    rel::rotulo(titulo, QStringLiteral("lblTituloFiscal"), QStringLiteral("Produtos - Fiscal"), 120, 14,
                largura - 120, 14, true, 24)
        .setAlignment(Qt::AlignHCenter);
    rel::linhaH(titulo, QStringLiteral("linhaTituloFiscal"), 0, 58, largura);

    Band &d = r.addBand(BandKind::Detail, QStringLiteral("ppDetailBand2"), 430);
    // Both helpers below capture y by reference and draw at its current value. Calls between two
    // increments therefore share a line, and moving a call past an increment moves its field down.
    double y = 4;
    // wl is the label's width and the value starts 2 units after it. "Código EX:" with x 0, wl 70
    // and w 80 puts its value from 72 to 152, clear of the next label at 170.
    auto campo = [&](const QString &legenda, const char *nomeCampo, double x, double w, double wl = 130) {
        rel::rotulo(d, QStringLiteral("lblF_") + QLatin1String(nomeCampo), legenda, x, y, wl, 8, true);
        rel::dado(d, QStringLiteral("txtF_") + QLatin1String(nomeCampo), f, QLatin1String(nomeCampo), x + wl + 2, y, w);
    };
    auto caixa = [&](const QString &legenda, const char *nomeCampo, double x, const QString &marcado = QStringLiteral("1")) {
        // The expected value is part of the name because one field may have several boxes:
        // TIPO_FRETE has three, told apart by C, S and F.
        auto &c = d.add<report::CheckBox>(QStringLiteral("chkF_") + QLatin1String(nomeCampo) + marcado);
        c.setGeometry(x, y + 2, 10, 10);
        rel::rotulo(d, QStringLiteral("lblChk_") + QLatin1String(nomeCampo) + marcado, legenda, x + 14, y, 200, 8);
        // Ticked when the field holds the box's value.
        const QString nome = QLatin1String(nomeCampo);
        // A band has a single handler, so each box wraps the one set before it and calls it first.
        // Without that call only the last box added would follow the data. Names and values are
        // copied in because the handler outlives this method.
        d.beforePrint = [prev = d.beforePrint, &c, f, nome, marcado](Band &band, bool &imprime) {
            if (prev)
                prev(band, imprime);
            // The comparison is on exact text: a freight type of "S" ticks "Sebo" and clears the
            // other two, and an empty field leaves its box clear.
            c.setChecked(f->value(nome).toString() == marcado);
        };
    };
    campo(QStringLiteral("Produto:"), "PRODUTO", 0, largura - 140);
    y += 18;
    campo(QStringLiteral("Classificação Fiscal:"), "CLASSIFICACAO_FISCAL", 0, 200);
    y += 18;
    campo(QStringLiteral("Grupo ICMS:"), "GRUPO_ICMS", 0, largura - 140);
    y += 22;
    caixa(QStringLiteral("Destaca IPI Base de Cálculo Imposto"), "DESTACA_IPI_BASE_CALCULO_ICMS", 0);
    caixa(QStringLiteral("Substituição Tributária PIS/CONFINS"), "SUBSTITUICAO_PIS_COFINS", largura / 2);
    y += 16;
    caixa(QStringLiteral("Permite Desconto Diferença ICMS"), "DESCONTA_DIFERENCA_ICMS", 0);
    caixa(QStringLiteral("Substituição Tributária Retenção"), "SUBSTITUICAO_RETENCAO", largura / 2);
    y += 16;
    caixa(QStringLiteral("Papel Imune"), "PAPEL_IMUNE", 0);
    y += 18;
    campo(QStringLiteral("Número RECOPI:"), "NUMERO_RECOPI", 0, 200);
    y += 22;
    rel::titulo(d, QStringLiteral("lblFaturamento"), QStringLiteral("FATURAMENTO"), y, largura);
    y += 22;
    campo(QStringLiteral("Descrição Faturamento:"), "DESCRICAO_FATURAMENTO", 0, largura - 140);
    y += 18;
    campo(QStringLiteral("Descrição Ministério:"), "DESCRICAO_MINISTERIO", 0, largura - 140);
    y += 20;
    // One caption serves the three boxes that follow, all drawn at the same y.
    rel::rotulo(d, QStringLiteral("lblTipoFrete"), QStringLiteral("Tipo de Frete:"), 0, y, 130, 8, true);
    caixa(QStringLiteral("Carne"), "TIPO_FRETE", 140, QStringLiteral("C"));
    caixa(QStringLiteral("Sebo"), "TIPO_FRETE", 240, QStringLiteral("S"));
    caixa(QStringLiteral("Farinha"), "TIPO_FRETE", 340, QStringLiteral("F"));
    y += 20;
    campo(QStringLiteral("Tipo de Peça:"), "TIPO_PECA", 0, 200);
    y += 18;
    campo(QStringLiteral("NBM:"), "NBM", 0, 200);
    campo(QStringLiteral("Código INAC:"), "CODIGO_INAC", largura / 2, 200);
    y += 18;
    campo(QStringLiteral("HAM:"), "HAM", 0, 200);
    campo(QStringLiteral("Crédito Presumido:"), "CREDITO_PRESUMIDO", largura / 2, 200);
    y += 20;
    caixa(QStringLiteral("Comestível"), "COMESTIVEL", 0);
    caixa(QStringLiteral("Utiliza Pagamento de Imposto à Vista"), "UTILIZA_PAGAMENTO_ICMS", 160);
    caixa(QStringLiteral("Principal"), "PRINCIPAL", 460);
    y += 22;
    rel::titulo(d, QStringLiteral("lblEfd"), QStringLiteral("EFD"), y, largura);
    y += 22;
    campo(QStringLiteral("Tipo:"), "TIPO_EFD", 0, largura - 140);
    y += 18;
    campo(QStringLiteral("Gênero"), "GENERO_EFD", 0, largura - 140);
    y += 18;
    campo(QStringLiteral("Classificação:"), "CLASSIFICACAO_EFD", 0, largura - 140);
    y += 20;
    campo(QStringLiteral("Código EX:"), "CODIGO_EX_IPI", 0, 80, 70);
    campo(QStringLiteral("Código do Serviço:"), "CODIGO_LST", 170, 80, 110);
    campo(QStringLiteral("Alíquota ICMS:"), "ALIQUOTA_ICMS_INTERNO", 390, 80, 90);
    y += 22;
    rel::titulo(d, QStringLiteral("lblCombustivel"), QStringLiteral("COMBUSTÍVEL"), y, largura);
    y += 22;
    campo(QStringLiteral("Código ANP:"), "CODIGO_PRODUTO_ANP", 0, 200);
    y += 18;
    campo(QStringLiteral("Descrição ANP:"), "DESCRICAO_PRODUTO_ANP", 0, largura - 140);
    y += 18;
    campo(QStringLiteral("Percentual de Gás Natural p/ GLP:"), "ANP_PERCENTUAL_MIXGN", 0, 100, 190);
    y += 22;
    // The final y replaces the provisional 430, so fields added above extend the band by
    // themselves as long as y is advanced after them.
    d.setHeight(y);
    // The product's pending changes are read again for each product printed.
    d.beforePrint = [prev = d.beforePrint, this, f](Band &band, bool &imprime) {
        if (prev)
            prev(band, imprime);
        // This runs after the box handlers and before the change bands below print, so those find
        // the rows of the current product. The key comes from the fiscal dataset's current row.
        m_dados.abreFiscalLog(f->value(QStringLiteral("SEQUENCIAL_PRODUTO")));
    };

    report::MemoryDataset *log = &m_dados.Q_ProdutoFiscalLog;
    // With neither a dataset nor a handler, this title also prints for products that have no
    // changes.
    Band &lt = r.addBand(BandKind::SubDetail, QStringLiteral("ppAlteracoesTitulo"), 40);
    rel::titulo(lt, QStringLiteral("lblAlteracoes"), QStringLiteral("ALTERAÇÕES"), 4, largura);
    rel::rotulo(lt, QStringLiteral("lblAltDescricao"), QStringLiteral("Descrição"), 4, 24, 400, 7.5, true);
    rel::rotulo(lt, QStringLiteral("lblAltUsuario"), QStringLiteral("Usuário"), 480, 24, 110, 7.5, true);
    rel::rotulo(lt, QStringLiteral("lblAltData"), QStringLiteral("Data"), 600, 24, 110, 7.5, true);
    Band &ld = r.addBand(BandKind::SubDetail, QStringLiteral("ppAlteracoes"), 18);
    ld.setDataset(log);
    auto &mm = rel::memo(ld, QStringLiteral("mmAlteracao"), 4, 1, 470, 16);
    rel::dado(ld, QStringLiteral("txtAltUsuario"), log, QStringLiteral("USUARIO"), 480, 1, 110, 7.5);
    rel::dado(ld, QStringLiteral("txtAltData"), log, QStringLiteral("DATA"), 600, 1, 110, 7.5, kFormatoData);
    // The text decides the row's height: the memo starts at 1 and the band ends 2 units below it.
    // User and date stay one line high at the top of the row.
    ld.beforePrint = [log, &mm, &ld](Band &, bool &) {
        const QString t = log->value(QStringLiteral("DESCRITIVO")).toString();
        mm.setText(t);
        mm.setHeight(alturaMemo(t));
        ld.setHeight(mm.top() + mm.height() + 2);
    };
    montaRodape(r, r.addBand(BandKind::PageFooter, QStringLiteral("ppFooterBand2"), 22));
}

// ------------------------------------------------------------------ output

report::Document RelatorioFichaTecnica::geraFicha(const QVariant &sequencial, QChar layout)
{
    // This comes first because it fills components that prepare() copies into the pages.
    antesDoRelatorio();
    // Must run before prepare(), whose handlers read the blocks and datasets loaded here. Because
    // these are shared by all prints of this object, each call replaces what the previous one
    // loaded.
    m_dados.preparaRelatorioFichaTecnica(layout, sequencial);
    // A product that is not found gives an empty document instead of a sheet with blank fields.
    if (m_dados.Q_Produto.rowCount() == 0)
        return {};
    return ppRelatorio.prepare();
}

// Joins the sheets of the products that produtosPrincipais returns for the key. Each goes through
// geraFicha and a prepare() of its own, so its page number and page count cover that product alone
// and not the joined document.
report::Document RelatorioFichaTecnica::geraFichas(const QVariant &sequencial, QChar layout)
{
    report::Document documento;
    // The title is set here because the document starts empty; without any product the result
    // still has its title but no pages.
    documento.title = ppRelatorio.title();
    for (const QVariant &produto : m_dados.produtosPrincipais(sequencial))
        report::appendDocument(documento, geraFicha(produto, layout));
    return documento;
}

// There is no check for an empty result as in geraFicha. The pending changes are not loaded here
// but during prepare(), by the detail band's handler, once per product.
report::Document RelatorioFichaTecnica::geraFiscal(const QVariant &sequencial)
{
    antesDoRelatorio();
    m_dados.abreFiscal(sequencial);
    return ppReportFiscal.prepare();
}

} // namespace kolva::exportorders
