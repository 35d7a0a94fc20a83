/*
 * Builds the item dialog in code and works directly on the order editor's item query, so the
 * current record is the state that the widgets and methods share. The constructor binds the inputs
 * to fields through the data source; FormShow then chooses which panels appear and which inputs
 * are open, from settings asked of the context. A coded field can be filled by typing or by a
 * search, and both ways end in the same description lookup. Methods that write fields first make
 * sure the record is in an editing state. The label file takes a separate path: its bytes go to
 * the stored row by item id, while the record carries only its name.
 */
#include "exportorders/items/TF_OrdemVendaExportacaoDetalheProduto.h"
#include "exportorders/impressao/TF_RFichaTecnica.h"

#include "core/Kolva.h"
#include "exportorders/editor/ControlesContainer.h"
#include "framework/Controles.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/PrivateFolder.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QFile>
#include <QFontMetrics>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kolva::exportorders {

namespace {

// Ties one coded field of the item to its search and its description. pesquisa() uses the SQL and
// the result column to fill the code; preencheDescricao() uses the last four members to turn that
// code into text.
struct DefBusca {
    const char *campo;       // the item's code field
    const char *sql;         // search (captions as aliases)
    int resultado;           // 1-based column written into the field
    const char *descricao;   // the item's description field
    const char *tabela, *colunaDescricao, *chave; // BuscaCampo of the description
};

// The rows must stay in the order of the enum Busca, because int(b) is the index: LayoutTesteira
// is 0, LayoutInterna 1, Imagem 2 and FichaTecnica 3. The technical sheet's SELECT lists the
// description first and the code second, hence its result column 2 where the others have 1.
const DefBusca kBuscas[] = {
    {"LAYOUT_TESTEIRA",
     "SELECT /*PRG #7463*/ ID_LAYOUT_EXP AS \"Código\", DESCRICAO AS \"Descrição\" FROM KOLVA_VEN.LAYOUT_EXP", 1,
     "DESCRICAO_LAYOUT_TESTEIRA", "kolva_ven.layout_exp", "descricao", "id_layout_exp"},
    {"LAYOUT_INTERNA",
     "SELECT /*PRG #7463*/ ID_LAYOUT_EXP AS \"Código\", DESCRICAO AS \"Descrição\" FROM KOLVA_VEN.LAYOUT_EXP", 1,
     "DESCRICAO_LAYOUT_INTERNA", "kolva_ven.layout_exp", "descricao", "id_layout_exp"},
    {"ID_IMAGEM_ETIQUETA",
     "SELECT /*PRG #7463*/ ID_IMAGEM_ETIQUETA AS \"Código\", DESCRICAO AS \"Descrição\" FROM KOLVA_VEN.IMAGEM_ETIQUETA",
     1, "DESC_IMAGEM_ETIQUETA", "KOLVA_VEN.IMAGEM_ETIQUETA", "DESCRICAO", "ID_IMAGEM_ETIQUETA"},
    {"CODIGO_FICHA_TECNICA",
     "SELECT /*PRG #7463*/ DESCRICAO AS \"Descrição\", CODIGO_FICHA_TECNICA AS \"Código\" FROM KOLVA_PCP.FICHA_TECNICA "
     "WHERE TIPO = 'P'",
     2, "DESC_FICHA_TECNICA", "kolva_pcp.ficha_tecnica", "descricao", "codigo_ficha_tecnica"},
};

// The search dialog is one global instance held elsewhere. A missing one becomes a DbError here,
// so callers can use the reference without testing it.
framework::TF_PesquisaGlobal5 &pesquisaGlobal()
{
    if (!framework::F_PesquisaGlobal5)
        throw db::DbError(QStringLiteral("Diálogo de pesquisa não criado"));
    return *framework::F_PesquisaGlobal5;
}

// Insert counts as editing too, so callers that must tell a new item from an existing one have to
// test the state themselves, as saiProduto() does.
bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

} // namespace

// The query is kept by reference and not owned, so it must outlive the dialog. The data source is
// used only during construction, to bind the inputs.
TF_OrdemVendaExportacaoDetalheProduto::TF_OrdemVendaExportacaoDetalheProduto(db::Query &produto,
                                                                             db::DataSource *ds,
                                                                             ContextoItem contexto, QWidget *parent)
    : TF_DetailGrid5(parent), m_produto(produto), m_contexto(std::move(contexto))
{
    setObjectName(QStringLiteral("F_OrdemVendaExportacaoDetalheProduto"));
    setWindowTitle(QStringLiteral("Detalhes do Produto"));
    QWidget *area = clientArea();
    // These small factories capture ds by reference, which is sound because they are called only
    // inside the constructor. The object name given to each widget matches its member name.
    auto edit = [&](QWidget *pai, const char *nome, const char *campo, bool somenteLeitura = false) {
        return editDoCampo(pai, nome, ds, campo, somenteLeitura);
    };
    auto data = [&](QWidget *pai, const char *nome, const char *campo) {
        auto *e = new ui::DbDateEdit(pai);
        e->setObjectName(QLatin1String(nome));
        ui::bindField(e, ds, QLatin1String(campo));
        return e;
    };
    auto botao = [&](QWidget *pai, const char *nome, const char *texto, const char *dica) {
        return ui::makeSpeedButton(pai, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(dica));
    };
    auto *raiz = new QVBoxLayout(area);

    // ---- product, unit, quantity, summary
    auto *topo = new QGroupBox(QStringLiteral("Produto"), area);
    auto *gt = new QGridLayout(topo);
    edtCodigoProduto = edit(topo, "edtCodigoProduto", "CODIGO_PRODUTO");
    btnProduto = botao(topo, "btnProduto", "...", "Pesquisa Produto (F3)");
    edtDescProduto = edit(topo, "edtDescProduto", "DESC_PRODUTO", true);
    rgTipoUnidade = new ui::DbRadioGroup(QStringLiteral("Tipo Unidade"), topo);
    rgTipoUnidade->setObjectName(QStringLiteral("rgTipoUnidade"));
    // Captions and values pair by position: Peso stores P and Unidade stores U. Adding or
    // reordering one list requires the same change in the other.
    rgTipoUnidade->setItems({QStringLiteral("Peso"), QStringLiteral("Unidade")});
    rgTipoUnidade->setValues({QStringLiteral("P"), QStringLiteral("U")});
    ui::bindField(rgTipoUnidade, ds, QStringLiteral("TIPO_UNIDADE"));
    edtQuantidade = edit(topo, "edtQuantidade", "QUANTIDADE");
    chkResumido = new ui::DbCheckBox(QStringLiteral("Resumido"), topo);
    chkResumido->setObjectName(QStringLiteral("chkResumido"));
    // resumidoClick() compares the RESUMIDO field with the text 1, so the checked value here and
    // that test must change together.
    chkResumido->setValueChecked(QStringLiteral("1"));
    chkResumido->setValueUnchecked(QStringLiteral("0"));
    ui::bindField(chkResumido, ds, QStringLiteral("RESUMIDO"));
    cbNome = new ui::DbComboBox(topo);
    cbNome->setObjectName(QStringLiteral("cbNome"));
    // Editable, so a name not yet used in the order can be typed. The list itself is filled by
    // resumidoClick(), not here.
    cbNome->setEditable(true);
    ui::bindField(cbNome, ds, QStringLiteral("NOME"));
    gt->addWidget(new QLabel(QStringLiteral("Produto"), topo), 0, 0);
    gt->addWidget(edtCodigoProduto, 0, 1);
    gt->addWidget(btnProduto, 0, 2);
    gt->addWidget(edtDescProduto, 0, 3, 1, 3);
    gt->addWidget(rgTipoUnidade, 1, 0, 2, 2);
    gt->addWidget(new QLabel(QStringLiteral("Quantidade"), topo), 1, 2);
    gt->addWidget(edtQuantidade, 1, 3);
    gt->addWidget(chkResumido, 2, 2);
    gt->addWidget(cbNome, 2, 3, 1, 3);
    gt->setColumnStretch(5, 1);
    raiz->addWidget(topo);

    // ---- prices
    auto *precos = new QHBoxLayout();
    // The FOB price and the freight sit in a panel of their own so that FormShow() can hide or
    // disable both, captions included, with one call.
    pnlFob = new QWidget(area);
    pnlFob->setObjectName(QStringLiteral("pnlFob"));
    auto *gf = new QHBoxLayout(pnlFob);
    gf->setContentsMargins(0, 0, 0, 0);
    edtValorFob = edit(pnlFob, "edtValorFob", "VALOR_UNITARIO_FOB");
    edtFrete = edit(pnlFob, "edtFrete", "VALOR_FRETE");
    gf->addWidget(new QLabel(QStringLiteral("Unitário FOB"), pnlFob));
    gf->addWidget(edtValorFob);
    gf->addWidget(new QLabel(QStringLiteral("Frete"), pnlFob));
    gf->addWidget(edtFrete);
    precos->addWidget(pnlFob);
    edtValorUnitario = edit(area, "edtValorUnitario", "VALOR_UNITARIO");
    // Read-only, as the total is shown from the record and not typed.
    edtValorTotal = edit(area, "edtValorTotal", "VALOR_TOTAL", true);
    precos->addWidget(new QLabel(QStringLiteral("Unitário Venda"), area));
    precos->addWidget(edtValorUnitario);
    precos->addWidget(new QLabel(QStringLiteral("Valor Total"), area));
    precos->addWidget(edtValorTotal);
    precos->addStretch(1);
    raiz->addLayout(precos);

    // ---- packing and label details: one line per row, the captions of the
    // first column as wide as the longest of them, codes, numbers and dates
    // at a width that shows them whole, texts and descriptions taking the rest.
    grpEspecificacao = new QGroupBox(QStringLiteral("Especificação do Produto"), area);
    grpEspecificacao->setObjectName(QStringLiteral("grpEspecificacao"));
    QWidget *g = grpEspecificacao;
    auto *ge = new QVBoxLayout(g);
    const QFontMetrics metricas(g->font());
    int larguraRotulo = 0;
    // A first-column caption longer than these must be added to the list, since rotulo() gives
    // that column a fixed width and a longer text would be cut. Testeira is left out without harm:
    // it is the tail of Etiqueta Testeira, so it fits. The 8 pixels are added to each measured
    // text.
    for (const char *r : {"Descrição Produto", "Embalagem Primária", "Etiqueta Interna", "Quantidade Peças", "Peso Padrão",
                          "Etiqueta Testeira", "Arquivo Imagem (Impressão)", "Ficha Técnica", "Arquivo Etiqueta", "SIF/DIPOA"})
        larguraRotulo = std::max(larguraRotulo, metricas.horizontalAdvance(QString::fromUtf8(r)) + 8);
    // Only first-column captions get the common width; a caption further along the row keeps its
    // natural size.
    auto rotulo = [&](const char *texto, bool primeiraColuna = false) {
        auto *l = new QLabel(QString::fromUtf8(texto), g);
        if (primeiraColuna)
            l->setFixedWidth(larguraRotulo);
        return l;
    };
    // Adds the row to the group at once, so the order of the calls is the order of the rows on
    // screen.
    auto novaLinha = [&](const char *texto) {
        auto *l = new QHBoxLayout();
        l->addWidget(rotulo(texto, true));
        ge->addLayout(l);
        return l;
    };
    // A code, a number with its decimals or a date is seen whole at 80
    // pixels; they grow to their width when the dialog has the room.
    constexpr int kLarguraMinima = 80;
    constexpr int kLarguraCodigo = 90;
    constexpr int kLarguraNumero = 100;
    // Returns the widget so that it can be limited and added to a row in one expression. With
    // kLarguraCodigo the widget ranges from 80 to 90 pixels, with kLarguraNumero from 80 to 100.
    auto curto = [](QWidget *w, int largura) {
        w->setMinimumWidth(kLarguraMinima);
        w->setMaximumWidth(largura);
        return w;
    };
    // DESCRICAO_PRODUTO is the item's own editable text. It is a different field from
    // DESC_PRODUTO, the read-only description in the top panel that saiProduto() fills.
    edtDescricaoProduto = edit(g, "edtDescricaoProduto", "DESCRICAO_PRODUTO");
    novaLinha("Descrição Produto")->addWidget(edtDescricaoProduto, 1);
    // Two texts a line: their second captions line up too.
    auto *pares = new QGridLayout();
    ge->addLayout(pares);
    // Captured by reference and raised at the end of each par() call, so every pair lands on the
    // next grid row.
    int linhaPar = 0;
    auto par = [&](const char *r1, QWidget *w1, const char *r2, QWidget *w2) {
        pares->addWidget(rotulo(r1, true), linhaPar, 0);
        pares->addWidget(w1, linhaPar, 1);
        pares->addWidget(rotulo(r2), linhaPar, 2);
        pares->addWidget(w2, linhaPar, 3);
        ++linhaPar;
    };
    // Only the two input columns stretch, equally, so the caption columns keep their width as the
    // dialog grows.
    pares->setColumnStretch(1, 1);
    pares->setColumnStretch(3, 1);
    edtEmbalagemPrimaria = edit(g, "edtEmbalagemPrimaria", "EMBALAGEM_PRIMARIA");
    edtEmbalagemSecundaria = edit(g, "edtEmbalagemSecundaria", "EMBALAGEM_SECUNDARIA");
    par("Embalagem Primária", edtEmbalagemPrimaria, "Embalagem Secundária", edtEmbalagemSecundaria);
    edtEtiquetaInterna = edit(g, "edtEtiquetaInterna", "ETIQUETA_INTERNA");
    edtEtiquetaExterna = edit(g, "edtEtiquetaExterna", "ETIQUETA_EXTERNA");
    par("Etiqueta Interna", edtEtiquetaInterna, "Etiqueta Externa", edtEtiquetaExterna);
    edtTesteira = edit(g, "edtTesteira", "TESTEIRA");
    edtPadraoLimpeza = edit(g, "edtPadraoLimpeza", "PADRAO_LIMPEZA");
    par("Testeira", edtTesteira, "Padrão Limpeza", edtPadraoLimpeza);
    edtQuantidadePecas = edit(g, "edtQuantidadePecas", "QUANTIDADE_PECAS");
    edtTara = edit(g, "edtTara", "TARA");
    edtValidade = edit(g, "edtValidade", "VALIDADE");
    {
        QHBoxLayout *l = novaLinha("Quantidade Peças");
        l->addWidget(curto(edtQuantidadePecas, kLarguraNumero));
        l->addWidget(rotulo("Tara"));
        l->addWidget(curto(edtTara, kLarguraNumero));
        l->addWidget(rotulo("Validade"));
        l->addWidget(curto(edtValidade, kLarguraNumero));
        l->addStretch(1);
    }
    edtPesoPadrao = edit(g, "edtPesoPadrao", "PESO_PADRAO");
    edtPrevisaoInicio = data(g, "edtPrevisaoInicio", "PREVISAO_INICIO_PRODUCAO");
    edtPrevisaoEmbarque = data(g, "edtPrevisaoEmbarque", "PREVISAO_EMBARQUE");
    {
        QHBoxLayout *l = novaLinha("Peso Padrão");
        l->addWidget(curto(edtPesoPadrao, kLarguraNumero));
        l->addWidget(rotulo("Previsão Início Produção"));
        l->addWidget(curto(edtPrevisaoInicio, kLarguraNumero));
        l->addWidget(rotulo("Previsão Embarque"));
        l->addWidget(curto(edtPrevisaoEmbarque, kLarguraNumero));
        l->addStretch(1);
    }
    // Builds a row of code, search button and read-only description. The three pointers are
    // references to the dialog's members and are assigned here, so the row must be built before
    // the code further down connects its button or its exit. The row is returned so that a caller
    // can append to it, as the image row does with its view button.
    auto codigo = [&](const char *rotuloTexto, ui::DbEdit *&e, QToolButton *&b, ui::DbEdit *&d, const char *nome,
                      const char *campo, const char *nomeBotao, const char *nomeDesc, const char *campoDesc) {
        e = edit(g, nome, campo);
        b = botao(g, nomeBotao, "...", "Pesquisa (F3)");
        d = edit(g, nomeDesc, campoDesc, true);
        QHBoxLayout *l = novaLinha(rotuloTexto);
        l->addWidget(curto(e, kLarguraCodigo));
        l->addWidget(b);
        l->addWidget(d, 1);
        return l;
    };
    codigo("Etiqueta Testeira", edtLayoutTesteira, btnLayoutTesteira, edtDescLayoutTesteira, "edtLayoutTesteira",
           "LAYOUT_TESTEIRA", "btnLayoutTesteira", "edtDescLayoutTesteira", "DESCRICAO_LAYOUT_TESTEIRA");
    codigo("Etiqueta Interna", edtLayoutInterna, btnLayoutInterna, edtDescLayoutInterna, "edtLayoutInterna",
           "LAYOUT_INTERNA", "btnLayoutInterna", "edtDescLayoutInterna", "DESCRICAO_LAYOUT_INTERNA");
    QHBoxLayout *linhaImagem = codigo("Arquivo Imagem (Impressão)", edtImagem, btnImagem, edtDescImagem, "edtImagem",
                                      "ID_IMAGEM_ETIQUETA", "btnImagem", "edtDescImagem", "DESC_IMAGEM_ETIQUETA");
    btnVisualizarImagem = botao(g, "btnVisualizarImagem", "Visualizar Arquivo", "Abre a imagem da etiqueta");
    linhaImagem->addWidget(btnVisualizarImagem);
    codigo("Ficha Técnica", edtFichaTecnica, btnFichaTecnica, edtDescFichaTecnica, "edtFichaTecnica",
           "CODIGO_FICHA_TECNICA", "btnFichaTecnica", "edtDescFichaTecnica", "DESC_FICHA_TECNICA");
    // Read-only, because the name has to go along with the stored bytes: CarregarArquivoClick()
    // sets it and ExcluirArquivoClick() clears it.
    edtArquivo = edit(g, "edtArquivo", "ARQUIVO", true);
    btnCarregarArquivo = botao(g, "btnCarregarArquivo", "Carregar Arquivo", "Carrega o arquivo da etiqueta (bmp ou jpg)");
    btnVisualizarArquivo = botao(g, "btnVisualizarArquivo", "Visualizar Arquivo", "Abre o arquivo da etiqueta");
    btnExcluirArquivo = botao(g, "btnExcluirArquivo", "Excluir Arquivo", "Retira o arquivo da etiqueta do item");
    {
        QHBoxLayout *l = novaLinha("Arquivo Etiqueta");
        l->addWidget(edtArquivo, 1);
        for (QToolButton *b : {btnCarregarArquivo, btnVisualizarArquivo, btnExcluirArquivo})
            l->addWidget(b);
    }
    edtSifDipoa = edit(g, "edtSifDipoa", "SIF_DIPOA");
    {
        QHBoxLayout *l = novaLinha("SIF/DIPOA");
        l->addWidget(edtSifDipoa, 1);
        l->addStretch(1);
    }
    // The packing and label texts of the item are typed in upper case.
    for (ui::DbEdit *e : {edtDescricaoProduto, edtEmbalagemPrimaria, edtEmbalagemSecundaria, edtEtiquetaInterna,
                          edtEtiquetaExterna, edtTesteira, edtPadraoLimpeza, edtSifDipoa})
        e->setUpperCase(true);
    raiz->addWidget(grpEspecificacao);

    // ---- short panel
    pnlCurto = new QWidget(area);
    pnlCurto->setObjectName(QStringLiteral("pnlCurto"));
    auto *gc = new QHBoxLayout(pnlCurto);
    edtPrevisaoInicioCurto = data(pnlCurto, "edtPrevisaoInicioCurto", "PREVISAO_INICIO_PRODUCAO");
    edtPrevisaoEmbarqueCurto = data(pnlCurto, "edtPrevisaoEmbarqueCurto", "PREVISAO_EMBARQUE");
    lblVisualizarFichaTecnica = new QLabel(
        QStringLiteral("<a href=\"ficha\" style=\"color:navy\">Visualizar Ficha Técnica</a>"), pnlCurto);
    lblVisualizarFichaTecnica->setObjectName(QStringLiteral("lblVisualizarFichaTecnica"));
    // linkActivated is emitted only for links that can be reached by the mouse or keyboard. The
    // href is just a marker: the label does not open links by itself, and the handler ignores the
    // text.
    lblVisualizarFichaTecnica->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    lblVisualizarFichaTecnica->setCursor(Qt::PointingHandCursor);
    connect(lblVisualizarFichaTecnica, &QLabel::linkActivated, this,
            [this] { ui::guard([this] { VisualizarFichaTecnicaClick(); }); });
    gc->addWidget(new QLabel(QStringLiteral("Previsão Início Produção"), pnlCurto));
    gc->addWidget(edtPrevisaoInicioCurto);
    gc->addWidget(new QLabel(QStringLiteral("Previsão Embarque"), pnlCurto));
    gc->addWidget(edtPrevisaoEmbarqueCurto);
    gc->addWidget(lblVisualizarFichaTecnica);
    gc->addStretch(1);
    raiz->addWidget(pnlCurto);
    raiz->addStretch(1);

    // ---- actions
    auto clique = [this](QToolButton *b, std::function<void()> acao) {
        connect(b, &QToolButton::clicked, this, [acao] { ui::guard(acao); });
    };
    clique(btnProduto, [this] { pesquisaProduto(); });
    clique(btnLayoutTesteira, [this] { pesquisa(Busca::LayoutTesteira); });
    clique(btnLayoutInterna, [this] { pesquisa(Busca::LayoutInterna); });
    clique(btnImagem, [this] { pesquisa(Busca::Imagem); });
    clique(btnFichaTecnica, [this] { pesquisa(Busca::FichaTecnica); });
    clique(btnCarregarArquivo, [this] { CarregarArquivoClick(); });
    clique(btnVisualizarArquivo, [this] { VisualizarArquivoClick(); });
    clique(btnExcluirArquivo, [this] { ExcluirArquivoClick(); });
    clique(btnVisualizarImagem, [this] { VisualizarImagemClick(); });
    // clicked is raised by the user's click and not by setChecked(), so merely showing a record
    // does not take the path that clears the name. resumidoClick() reads the field and not the
    // box, so it relies on the click having reached the record.
    connect(chkResumido, &QCheckBox::clicked, this, [this] { ui::guard([this] { resumidoClick(); }); });
    // Leaving a coded edit runs the same routine that a search calls after choosing, so typed and
    // chosen codes get their descriptions in one way.
    edtCodigoProduto->onExit = [this](QWidget &) { saiProduto(); };
    edtLayoutTesteira->onExit = [this](QWidget &) { preencheDescricao(Busca::LayoutTesteira); };
    edtLayoutInterna->onExit = [this](QWidget &) { preencheDescricao(Busca::LayoutInterna); };
    edtImagem->onExit = [this](QWidget &) { preencheDescricao(Busca::Imagem); };
    edtFichaTecnica->onExit = [this](QWidget &) { preencheDescricao(Busca::FichaTecnica); };
    // F3 in a coded edit presses its button while it is enabled.
    const std::pair<ui::DbEdit *, QToolButton *> f3[] = {{edtCodigoProduto, btnProduto},
                                                         {edtLayoutTesteira, btnLayoutTesteira},
                                                         {edtLayoutInterna, btnLayoutInterna},
                                                         {edtImagem, btnImagem},
                                                         {edtFichaTecnica, btnFichaTecnica}};
    // The button travels with the edit as a dynamic property, so eventFilter() needs no table of
    // pairs. It is stored as QObject pointer and must be read back as that same type.
    for (const auto &[e, b] : f3) {
        e->setProperty("botaoF3", QVariant::fromValue<QObject *>(b));
        e->installEventFilter(this);
    }
    FirstTabField = edtCodigoProduto;
    resize(860, 700);
}

TF_OrdemVendaExportacaoDetalheProduto::~TF_OrdemVendaExportacaoDetalheProduto() = default;

// Watches the coded edits for F3. The key is consumed even when the button is disabled, so it goes
// no further; an F3 on a widget without the property, and any other event, follows the base class.
bool TF_OrdemVendaExportacaoDetalheProduto::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F3) {
        if (auto *b = qobject_cast<QToolButton *>(watched->property("botaoF3").value<QObject *>())) {
            if (b->isEnabled())
                b->click();
            return true;
        }
    }
    return TF_DetailGrid5::eventFilter(watched, event);
}

// Gives the field of the current record for both reading and writing. The method can be const
// because the query is held by reference and is not part of the dialog itself.
db::Field &TF_OrdemVendaExportacaoDetalheProduto::campo(const char *nome) const
{
    return m_produto.fieldByName(QLatin1String(nome));
}

db::Session &TF_OrdemVendaExportacaoDetalheProduto::sessao() const
{
    return core::sessaoDataBase();
}

// Leaves Insert as it is instead of turning it into Edit. saiProduto() depends on this: after a
// search on a new item the state must still be Insert for the template to be copied.
void TF_OrdemVendaExportacaoDetalheProduto::edita()
{
    if (!emEdicao(m_produto))
        m_produto.edit();
}

// Sets the dialog up for the record about to be shown. The context's functions are asked here and
// not in the constructor, so a change of company setting or proforma link takes effect at the next
// show.
void TF_OrdemVendaExportacaoDetalheProduto::FormShow()
{
    TF_DetailGrid5::FormShow();
    const bool fob = m_contexto.baseFob();
    pnlFob->setVisible(fob);
    // With the FOB base the sale price is a computed value, so it is locked and painted like a
    // disabled input. An empty style sheet undoes the paint when the base is off.
    edtValorUnitario->setReadOnly(fob);
    edtValorUnitario->setStyleSheet(fob ? QStringLiteral("background: palette(button);") : QString());
    // Passing false keeps the stored name: opening an item must not change its record.
    resumidoClick(false);
    habilitaArquivo();
    // Resets the copy's state for this show, so that what happened with an earlier item does not
    // carry over to this one.
    copiaTemplate.reinicia();
    // A missing or non-numeric setting converts to 0, so only a value of 1 turns the supply
    // register on.
    vAtivaCadProdutoSuprimento = core::BuscaConfiguracao(sessao(), QStringLiteral("ATIVA_CAD_PRODUTO_SUPRIMENTO")).toInt() == 1;
    const bool especificacao = m_contexto.usaEspecificacao();
    // Three outcomes follow. Without the specification setting neither panel shows and the height
    // is 300. With it and the supply register on, only the short panel shows, also at 300. With it
    // and the register off, only the full group shows, at 700. The group is hidden first so that
    // just one branch has to show it.
    grpEspecificacao->hide();
    pnlCurto->setVisible(vAtivaCadProdutoSuprimento && especificacao);
    if (vAtivaCadProdutoSuprimento && especificacao) {
        resize(width(), 300);
    } else if (especificacao) {
        grpEspecificacao->show();
        resize(width(), 700);
    } else {
        resize(width(), 300);
    }
    // An order linked to a proforma: only the packing and label details can change.
    const bool livre = !m_contexto.vinculadaProforma();
    // Disabling pnlFob also disables the price and freight inside it, while the unit price lies
    // outside the panel and needs its own entry. Disabling btnProduto closes the search by F3 as
    // well, since eventFilter() checks it.
    for (QWidget *w : std::initializer_list<QWidget *>{edtCodigoProduto, btnProduto, rgTipoUnidade, edtQuantidade,
                                                        chkResumido, cbNome, pnlFob, edtValorUnitario})
        w->setEnabled(livre);
}

// Opens or locks the name box according to RESUMIDO. When on, it refills the list with the names
// already stored in this order; when off, it clears the item's name if asked to.
void TF_OrdemVendaExportacaoDetalheProduto::resumidoClick(bool limpaNome)
{
    const bool resumido = campo("RESUMIDO").asString() == QLatin1String("1");
    cbNome->setEnabled(resumido);
    cbNome->setStyleSheet(resumido ? QString() : QStringLiteral("background: palette(button);"));
    if (resumido) {
        db::Params p;
        p.add(QStringLiteral("ORDEM")).setValue(m_contexto.idOrdem());
        db::Query nomes;
        nomes.setDatabaseName(QStringLiteral("Data_Base"));
        nomes.sql() << QStringLiteral("SELECT DISTINCT /*PROG# 7463*/ NOME FROM KOLVA_VEN.ORDEM_VENDA_ITEM "
                                      "WHERE ID_ORDEM_VENDA = :ORDEM AND NOME IS NOT NULL ORDER BY NOME");
        // An order without an id gives a comparison with null, which matches no row: the list is
        // then empty and a name can still be typed.
        nomes.paramByName(QStringLiteral("ORDEM")).setValue(m_contexto.idOrdem());
        nomes.open();
        // The text is saved because the refill destroys it: clear() empties the box and addItems()
        // selects the first name. A name typed but not yet stored is in no row of the query, so it
        // would be lost without this copy.
        const QString atual = cbNome->currentText();
        QStringList lista;
        for (nomes.first(); !nomes.eof(); nomes.next())
            lista << nomes.fieldByName(QStringLiteral("NOME")).asString();
        // Blocks the box's own signals during the refill, so that the passing texts, empty and
        // then the first name, are not announced as changes.
        const QSignalBlocker bloqueio(cbNome);
        cbNome->clear();
        cbNome->addItems(lista);
        cbNome->setCurrentText(atual);
    } else if (limpaNome && emEdicao(m_produto) && !campo("NOME").isNull()) {
        // Reached only for a record being edited that has a name; a record that is just being
        // browsed is left untouched.
        campo("NOME").clear();
    }
}

// Lets the user choose a product and then treats the choice as if the code had been typed and
// left. Closing the search without a choice changes nothing, not even the record's state.
void TF_OrdemVendaExportacaoDetalheProduto::pesquisaProduto()
{
    const QVariant escolhido = pesquisaGlobal().Open(
        QStringLiteral("SELECT /*PROG# 7463*/ CODIGO_PRODUTO AS \"Código\", DESCRICAO AS \"Descrição\" "
                       "FROM KOLVA_VEN.PRODUTO"),
        1, 2, 3, framework::pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    // The order matters: the record must be in an editing state before the field is written, and
    // the field must hold the new code before saiProduto(), which reads it from there and not from
    // the edit.
    edita();
    edtCodigoProduto->reset();
    campo("CODIGO_PRODUTO").setValue(escolhido);
    saiProduto();
}

// Checks the product code and brings its description. An empty code is accepted and just clears
// the description; an unknown one is refused. A valid code puts the record in edit if it was not,
// because the description is written to it.
void TF_OrdemVendaExportacaoDetalheProduto::saiProduto()
{
    const QString codigo = campo("CODIGO_PRODUTO").asString().trimmed();
    if (codigo.isEmpty()) {
        if (emEdicao(m_produto))
            campo("DESC_PRODUTO").clear();
        return;
    }
    const QVariant descricao = core::BuscaCampo(sessao(), QStringLiteral("kolva_ven.produto"), QStringLiteral("descricao"),
                                                QStringLiteral("codigo_produto"), QString(), codigo);
    // A null description is taken as an unknown product. After the warning the old description is
    // cleared, so it does not stand beside a wrong code, and focus returns to the edit.
    // SilentAbort then stops whatever called this, without another message here.
    if (descricao.isNull()) {
        ui::showWarning(QStringLiteral("Produto inválido ou não cadastrado."));
        if (emEdicao(m_produto))
            campo("DESC_PRODUTO").clear();
        framework::FocaControle(edtCodigoProduto);
        throw rtl::SilentAbort();
    }
    edita();
    campo("DESC_PRODUTO").setValue(descricao);
    // Only a new item takes the template; changing the product of an existing item keeps its
    // packing and label details. The file buttons are evaluated again afterwards, since the copy
    // may have changed the file name in the record.
    if (m_produto.state() == db::DataSetState::Insert) {
        db::Database *base = db::Database::find(QStringLiteral("Data_Base"));
        if (!base)
            throw db::DbError(QStringLiteral("Banco de dados \"Data_Base\" não conectado"));
        copiaTemplate.copia(m_produto, *base, codigo.toDouble());
        habilitaArquivo();
    }
}

// Runs the search of one coded field, writes the chosen code and fills its description. For
// FichaTecnica, row 3 of kBuscas is used: column 2 of the chosen line goes into
// CODIGO_FICHA_TECNICA and its text into DESC_FICHA_TECNICA.
void TF_OrdemVendaExportacaoDetalheProduto::pesquisa(Busca b)
{
    const DefBusca &d = kBuscas[int(b)];
    const QVariant escolhido =
        pesquisaGlobal().Open(QString::fromUtf8(d.sql), d.resultado, 2, 3, framework::pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    edita();
    // All four coded edits are reset, not only the one searched, and this is done before the new
    // code is written.
    for (ui::DbEdit *e : {edtLayoutTesteira, edtLayoutInterna, edtImagem, edtFichaTecnica})
        e->reset();
    campo(d.campo).setValue(escolhido);
    preencheDescricao(b);
}

// Runs on leaving a coded edit and after a search. Unlike saiProduto() it does not refuse an
// unknown code or open the record for editing: outside an editing state it does nothing.
void TF_OrdemVendaExportacaoDetalheProduto::preencheDescricao(Busca b)
{
    const DefBusca &d = kBuscas[int(b)];
    if (!emEdicao(m_produto))
        return;
    // An empty code stores a null description without a lookup, so clearing the code also removes
    // the old text.
    const QVariant chave = campo(d.campo).value();
    campo(d.descricao).setValue(chave.isNull() || chave.toString().isEmpty()
                                    ? QVariant()
                                    : core::BuscaCampo(sessao(), QLatin1String(d.tabela),
                                                       QLatin1String(d.colunaDescricao), QLatin1String(d.chave),
                                                       QString(), chave));
}

// The buttons follow NOME_ARQUIVO_ETIQUETA, not the displayed ARQUIVO, so this must be called
// after each change to that field.
void TF_OrdemVendaExportacaoDetalheProduto::habilitaArquivo()
{
    const bool temArquivo = !campo("NOME_ARQUIVO_ETIQUETA").asString().isEmpty();
    btnVisualizarArquivo->setEnabled(temArquivo);
    btnExcluirArquivo->setEnabled(temArquivo);
}

// Loads a label picture into the item. The steps run from harmless to lasting: choose, check,
// read, store the item, store the bytes, then store the name.
void TF_OrdemVendaExportacaoDetalheProduto::CarregarArquivoClick()
{
    const QString caminho =
        ui::interaction().openFileName(QStringLiteral("Arquivo Etiqueta"), QString(),
                                       QStringLiteral("Imagens (*.bmp *.jpg);;Bitmap (*.bmp);;JPEG (*.jpg)"));
    if (caminho.isEmpty())
        return;
    // The extension is checked again because a file dialog's filter does not bind what is
    // returned. The comparison is by exact case: jpg and JPG pass, while Jpg and jpeg are refused.
    const QString extensao = QFileInfo(caminho).suffix();
    if (!QStringList{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("BMP"), QStringLiteral("JPG")}
             .contains(extensao)) {
        ui::showError(QStringLiteral(" Tipo de Arquivo inválido! "));
        return;
    }
    // The file is opened and read before anything is stored, so a file that cannot be opened ends
    // here with the item unchanged.
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    const QByteArray bytes = arquivo.readAll();
    // The item is stored first, so that the file goes into its row.
    if (emEdicao(m_produto)) {
        // The flag is lowered before Grava(), as this load supplies its own bytes right after.
        // Altera() then returns the item to editing, so the dialog can go on.
        copiaTemplate.gravaArquivoEtiqueta = false;
        Grava();
        Altera();
    }
    // Passes the session, the item's id and the bytes, not the query, so the id must already
    // belong to a stored row. If this throws, the two name fields have not been touched yet.
    gravaArquivoEtiqueta(sessao(), campo("ID_ORDEM_VENDA_ITEM").value(), bytes);
    edita();
    const QString nome = QFileInfo(caminho).fileName();
    // Only the base name is kept: a file chosen as labels/box.jpg gives box.jpg in both fields,
    // one that drives the buttons and one that is displayed.
    campo("NOME_ARQUIVO_ETIQUETA").setAsString(nome);
    campo("ARQUIVO").setAsString(nome);
    // The name is posted at once so that it is stored together with the bytes and does not wait
    // for the user to save. edit() reopens the record for the inputs still on screen.
    m_produto.post();
    m_produto.edit();
    habilitaArquivo();
}

// Reads name and bytes from the stored row and not from m_produto, so it shows what was last saved
// for this item.
void TF_OrdemVendaExportacaoDetalheProduto::VisualizarArquivoClick()
{
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.sql() << QStringLiteral("SELECT /*PROG# 7463*/ NOME_ARQUIVO_ETIQUETA, ARQUIVO_ETIQUETA FROM KOLVA_VEN.ORDEM_VENDA_ITEM "
                              "WHERE ID_ORDEM_VENDA_ITEM = :ID");
    q.paramByName(QStringLiteral("ID")).setValue(campo("ID_ORDEM_VENDA_ITEM").value());
    q.open();
    if (q.isEmpty() || q.fieldByName(QStringLiteral("NOME_ARQUIVO_ETIQUETA")).asString().isEmpty())
        return; // nothing stored yet
    // The stored name chooses no folder: only its base name, in the private folder.
    const QString caminho = rtl::PrivateFolder::writeFile(q.fieldByName(QStringLiteral("NOME_ARQUIVO_ETIQUETA")).asString(),
                                                          q.fieldByName(QStringLiteral("ARQUIVO_ETIQUETA")).asBlob());
    ui::interaction().openInSystem(caminho);
    habilitaArquivo();
}

// Clears the two names in the record and leaves the posting to the normal save. The empty name is
// what marks an item as having no file: habilitaArquivo() disables the buttons for it, and
// VisualizarArquivoClick() returns early once it is stored.
void TF_OrdemVendaExportacaoDetalheProduto::ExcluirArquivoClick()
{
    edita();
    campo("NOME_ARQUIVO_ETIQUETA").clear();
    campo("ARQUIVO").clear();
    habilitaArquivo();
}

// The sheet is requested by the item's product code, not by the code in CODIGO_FICHA_TECNICA.
void TF_OrdemVendaExportacaoDetalheProduto::VisualizarFichaTecnicaClick()
{
    visualizaFichaTecnicaExportacao(campo("CODIGO_PRODUTO").value());
}

// Takes the image code from the record, so a picture just chosen can be viewed before the item is
// saved. The picture itself belongs to the image table and not to the item.
void TF_OrdemVendaExportacaoDetalheProduto::VisualizarImagemClick()
{
    const QVariant imagem = campo("ID_IMAGEM_ETIQUETA").value();
    if (imagem.isNull() || imagem.toString().isEmpty())
        return;
    db::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.sql() << QStringLiteral("SELECT ARQUIVO_IMAGEM_JPG, DESCRICAO_ARQUIVO_IMAGEM_JPG FROM KOLVA_VEN.IMAGEM_ETIQUETA "
                              "WHERE ID_IMAGEM_ETIQUETA = :ID");
    q.paramByName(QStringLiteral("ID")).setValue(imagem);
    q.open();
    // A code with no matching image row opens nothing.
    if (q.isEmpty())
        return;
    // The picture must exist as a file before the system can open it, so the bytes are first
    // written to the private folder under the name stored with the image.
    const QString caminho =
        rtl::PrivateFolder::writeFile(q.fieldByName(QStringLiteral("DESCRICAO_ARQUIVO_IMAGEM_JPG")).asString(),
                                      q.fieldByName(QStringLiteral("ARQUIVO_IMAGEM_JPG")).asBlob());
    ui::interaction().openInSystem(caminho);
}

} // namespace kolva::exportorders
