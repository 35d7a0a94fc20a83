/*
 * Puts the containers and their product lines under the invoices in the invoice grid, as levels 1
 * and 2 below level 0, with the dialogs and buttons that act on them. The constructor does the
 * wiring: dataset events, grid columns, dialogs, buttons and popup actions; abre then reads the
 * order's containers and lines. Scrolling, posting and changing level lead to aplicaEstado, which
 * collects facts about the current container and turns the answer into read-only columns and
 * enabled buttons. The dialogs and the release steps get callbacks to the same container and
 * invoice datasets, so a reload made by one is what the others see next.
 */
#include "exportorders/containers/AbaContainers.h"

#include "exportorders/invoices/AbaInvoices.h"
#include "exportorders/containers/ContainerSql.h"
#include "exportorders/containers/LinhasContainerOrdem.h"
#include "exportorders/editor/ControlesContainer.h"
#include "exportorders/editor/ParametrosSql.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheContainer.h"
#include "exportorders/containers/TF_OrdemVendaExportacaoDetalheMoverCopiarContainer.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/LevelGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QLayout>
#include <QScopeGuard>
#include <QToolButton>
#include <QWidget>

namespace kolva::exportorders {

namespace {

// Read-only is the default here, so a column becomes editable only when the caller asks for it,
// which editavel does.
ui::GridColumn coluna(const char *campo, const char *titulo, const char *formato = "", bool somenteLeitura = true)
{
    return colunaDaGrade(campo, titulo, formato, somenteLeitura);
}

// Builds on coluna with read-only off and then sets the editor kind. A column made this way can
// still be locked later by setColumnReadOnly, according to the current container.
ui::GridColumn editavel(const char *campo, const char *titulo, ui::GridColumn::Editor editor, const char *formato = "")
{
    ui::GridColumn c = coluna(campo, titulo, formato, false);
    c.editor = editor;
    return c;
}

// Insert counts as editing too: pesquisaNaGrade uses this to avoid calling edit() on a row that
// already takes values.
bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

} // namespace

// The order of the steps matters: the data sources must exist before defineNiveis takes them, and
// the levels before acoes(1) and acoes(2) are filled. The caller must have put a box layout on aba
// beforehand, because the button row is inserted into it. The datasets are held by reference and
// must outlive this object.
AbaContainers::AbaContainers(QWidget *aba, AbaInvoices &invoices, db::Query &container, db::Query &invoice,
                             ContextoAbaContainers contexto, QWidget *dono)
    : QObject(aba), m_invoices(invoices), m_container(container), m_invoice(invoice), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("AbaContainers"));
    ContextoContainer &ctx = m_ctx.container;
    // These callbacks capture this and look up the members when they run, so they may be set
    // before the line dataset and the dialog they use have been created. None of them may be
    // called until the constructor has got that far.
    ctx.recalculaTotalInvoice = [this] { m_invoices.RecalculaTotalInvoice(); };
    ctx.reabreLinhasDaOrdem = [this] { reabreLinhas(); };
    ctx.linhasDaNotaRemessa = [this](db::DataSet &) { F_OrdemVendaExportacaoDetalheContainer->BuscaDadosProdutoNFRemessa(); };

    // ---- the container dataset and its steps
    preparaContainers(m_container);
    // The handler present after preparaContainers is saved and run first inside the new one.
    // Assigning afterOpen without this would lose whatever it does.
    const auto formatos = m_container.afterOpen;
    m_container.afterOpen = [this, formatos](db::DataSet &d) {
        if (formatos)
            formatos(d);
        d.fieldByName(QStringLiteral("VALOR_TAXA_CAMBIO")).setDisplayFormat(QStringLiteral(",0.0000"));
        for (const char *c : {"VALOR_PREVISTO", "VALOR_ADIANTAMENTO", "VALOR_FECHAMENTO", "VALOR_SEGURO"})
            d.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral(",0.00"));
        for (const char *c : {"VALOR_FRETE", "FRETE_COMPANHIA"})
            d.fieldByName(QLatin1String(c)).setDisplayFormat(QStringLiteral(",0.000"));
        // The masks come from the parameters MASCARA_NUMERO_RE and MASCARA_NUMERO_SD, the field
        // name being appended to the prefix. They are read only when the opened dataset has rows.
        if (!d.isEmpty()) {
            for (const char *c : {"NUMERO_RE", "NUMERO_SD"})
                d.fieldByName(QLatin1String(c))
                    .setEditMask(m_ctx.container.parametroTexto((QByteArray("MASCARA_") + c).constData()).trimmed());
        }
        // Typed codes bring their names.
        d.fieldByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO")).onChange = [this](db::Field &f) {
            if (!f.isNull())
                m_container.fieldByName(QStringLiteral("DESCRICAO_ARMAZEM"))
                    .setValue(valorSql(m_ctx.container.sessao(),
                                       QStringLiteral("SELECT NOME FROM KOLVA_VEN.ARMAZEM_EXPORTACAO WHERE ID_ARMAZEM_EXPORTACAO = :1"),
                                       {f.value()}));
        };
        d.fieldByName(QStringLiteral("SEQUENCIAL_TRANSPORTADORA")).onChange = [this](db::Field &f) {
            if (!f.isNull())
                m_container.fieldByName(QStringLiteral("RAZAO_SOCIAL_TRANSPORTADORA"))
                    .setValue(valorSql(m_ctx.container.sessao(),
                                       QStringLiteral("SELECT RAZAO_SOCIAL FROM KOLVA_VEN.TRANSPORTADORA "
                                                      "WHERE SEQUENCIAL_TRANSPORTADORA = :1"),
                                       {f.value()}));
        };
        // The visible note number and its hidden key go together. Without this, emptying the
        // number would leave SEQUENCIAL_NOTA_REMESSA filled, and aplicaEstado would go on treating
        // the container as having a remittance note.
        d.fieldByName(QStringLiteral("NOTA_SAIDA")).onChange = [this](db::Field &f) {
            if (f.isNull())
                m_container.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_REMESSA")).clear();
        };
        d.fieldByName(QStringLiteral("DESC_TIPO_ESTUFAGEM")).onChange = [this](db::Field &) { tipoNaGrade(); };
    };
    // The query looks for a stored container under any invoice of the order, not just the current
    // one, and gives null when there is none. The order is saved only in that case and only while
    // it is being edited or inserted; from the second container on, this step does nothing.
    m_container.beforeInsert = [this](db::DataSet &) {
        // The first container of an order being edited needs the stored order.
        if ((m_ctx.ordemEmEdicao() || m_ctx.ordemInserindo())
            && valorSql(m_ctx.container.sessao(),
                        QStringLiteral("SELECT 1 FROM KOLVA_VEN.CONTAINER C JOIN KOLVA_VEN.INVOICE I ON I.ID_INVOICE = C.ID_INVOICE "
                                       "WHERE I.ID_ORDEM_VENDA = :1 LIMIT 1"),
                        {m_ctx.container.idOrdem()})
                   .isNull())
            m_ctx.gravaOrdem();
    };
    m_container.afterInsert = [this](db::DataSet &d) { novoContainer(d, m_ctx.container); };
    m_container.beforePost = [this](db::DataSet &d) { antesDeGravarContainer(d, m_ctx.container.sessao()); };
    // The state is worked out last so that the buttons and columns reflect what
    // depoisDeGravarContainer has done to the container.
    m_container.afterPost = [this](db::DataSet &d) {
        depoisDeGravarContainer(d, m_ctx.container);
        aplicaEstado();
    };
    // A deleted container no longer counts in its invoice, so the total is worked out again once
    // the row is gone.
    m_container.afterDelete = [this](db::DataSet &) { m_invoices.RecalculaTotalInvoice(); };
    // Each move to another container may change which columns and buttons are allowed, because
    // they depend on that row's type, notes and lines.
    m_container.afterScroll = [this](db::DataSet &) { aplicaEstado(); };
    DS_Container = new db::DataSource(&m_container, this);
    DS_Container->setObjectName(QStringLiteral("DS_Container"));

    // The line object is a child of this one and is deleted with it. The two members set next are
    // only shortcuts to its dataset and data source; they carry no ownership.
    m_linhasOrdem = new LinhasContainerOrdem(m_ctx.container, this);
    Q_ContainerProduto = m_linhasOrdem->Q_ContainerProduto;
    DS_ContainerProduto = m_linhasOrdem->DS_ContainerProduto;

    // ---- the two levels under the invoice
    auto lookup = [this](const char *campo, const char *titulo, int qual) {
        ui::GridColumn c = editavel(campo, titulo, ui::GridColumn::Editor::Button);
        c.onButton = [this, qual] { pesquisaNaGrade(qual); };
        return c;
    };
    ui::GridColumn tipo = editavel("DESC_TIPO_ESTUFAGEM", "Tipo Estufagem", ui::GridColumn::Editor::PickList);
    tipo.pickList = {QStringLiteral("Local"), QStringLiteral("Armazem")};
    tipo.postAtOnce = true;
    ui::GridColumn placa = editavel("PLACA_VEICULO", "Placa Veículo", ui::GridColumn::Editor::Text);
    placa.upperCase = true;
    ui::GridColumn transportadora = lookup("SEQUENCIAL_TRANSPORTADORA", "Transportadora", 2);
    // An empty or zero code passes, so the carrier can be left out. Otherwise the carrier leads to
    // its entity, and the entity must have ATIVA equal to 1. A code with no carrier row, or one
    // without an entity, is refused with the same message, since the first query then gives null.
    transportadora.validate = [this](const QVariant &v) {
        if (v.isNull() || v.toString().trimmed().isEmpty() || v.toDouble() == 0)
            return;
        const QVariant entidade = valorSql(m_ctx.container.sessao(),
                                           QStringLiteral("SELECT ID_ENTIDADE FROM KOLVA_VEN.TRANSPORTADORA "
                                                          "WHERE SEQUENCIAL_TRANSPORTADORA = :1"),
                                           {v});
        if (entidade.isNull() || valorSql(m_ctx.container.sessao(),
                                          QStringLiteral("SELECT ATIVA FROM KOLVA_VEN.ENTIDADE WHERE ID_ENTIDADE = :1"),
                                          {entidade}).toInt() != 1) {
            ui::showError(QStringLiteral("Atenção! Essa Transportadora encontra-se inativada no Sistema. "
                                         "Verificar o Cadastro de Entidades! "));
            // The user has already seen the message, so the exception only has to stop the value
            // from being accepted, without a second error box.
            throw rtl::SilentAbort();
        }
    };
    // NUMERO_CONTAINER must stay first, because the mask below is set on index 0. The field names
    // are also the keys by which aplicaEstado and tipoNaGrade lock columns, so renaming one here
    // means renaming it there.
    std::vector<ui::GridColumn> colunasContainer = {
        editavel("NUMERO_CONTAINER", "No. Container", ui::GridColumn::Editor::Text),
        editavel("DATA_CARREGAMENTO", "Data Estufagem", ui::GridColumn::Editor::Date),
        tipo,
        lookup("ID_ARMAZEM_EXPORTACAO", "Armazem", 0),
        coluna("DESCRICAO_ARMAZEM", "Nome Armazem"),
        lookup("NOTA_SAIDA", "NF Remessa", 1),
        transportadora,
        coluna("RAZAO_SOCIAL_TRANSPORTADORA", "Razão Social Transportadora"),
        placa,
        editavel("LACRE", "Lacre", ui::GridColumn::Editor::Text),
        editavel("LACRE_SIF", "Lacre SIF", ui::GridColumn::Editor::Text),
        editavel("DATA_TAXA_CAMBIO", "Data Câmbio", ui::GridColumn::Editor::Date),
        editavel("VALOR_TAXA_CAMBIO", "Valor Câmbio", ui::GridColumn::Editor::Number, ",0.0000"),
        editavel("OBSERVACAO_EXPEDICAO", "Observação Expedição", ui::GridColumn::Editor::Memo),
        editavel("VALOR_FRETE", "Frete", ui::GridColumn::Editor::Number, ",0.000"),
        coluna("SEQUENCIAL_PEDIDO", "Pedido Venda"),
        coluna("NUMERO_NOTA", "No. NF Venda"),
        coluna("PEDIDO_REFATURAMENTO", "Pedido Refaturamento"),
        coluna("NOTA_REFATURAMENTO", "No. NF Refaturamento"),
        coluna("DESCRICAO_SITUACAO", "Situação"),
    };
    // A blank parameter leaves the container number without a mask, so it can be typed freely.
    const QString mascara = m_ctx.container.parametroTexto("MASCARA_NUMERO_CONTAINER").trimmed();
    if (!mascara.isEmpty())
        colunasContainer[0].editMask = mascara;
    std::vector<ui::GridColumn> colunasLinha = m_linhasOrdem->colunas();
    m_invoices.defineNiveis({{.source = DS_Container, .columns = colunasContainer, .keyField = QStringLiteral("ID_CONTAINER"),
                              .masterField = QStringLiteral("ID_INVOICE"),
                              .newItemRow = QStringLiteral("Clique aqui para incluir um novo registro")},
                             {.source = DS_ContainerProduto, .columns = colunasLinha,
                              .keyField = QStringLiteral("ID_CONTAINER_PRODUTO"), .masterField = QStringLiteral("ID_CONTAINER")}});

    // ---- dialogs
    F_OrdemVendaExportacaoDetalheContainer =
        new TF_OrdemVendaExportacaoDetalheContainer(m_container, DS_Container, m_ctx.container, dono);
    // The form has a parent, and Qt would draw a parented widget inside it; the dialog flag makes
    // it a window of its own while dono still owns it.
    F_OrdemVendaExportacaoDetalheContainer->setWindowFlags(Qt::Dialog);
    // One context serves both the move and the copy dialog. The datasets are handed over as
    // functions returning references, so the dialogs work on the live rows and not on copies, and
    // reabreContainers goes through abre, which keeps the current container.
    ContextoMoverCopiar mover;
    mover.sessao = m_ctx.container.sessao;
    mover.idOrdem = m_ctx.container.idOrdem;
    mover.containers = [this]() -> db::Query & { return m_container; };
    mover.invoices = [this]() -> db::Query & { return m_invoice; };
    mover.reabreInvoices = m_ctx.reabreInvoices;
    mover.reabreContainers = [this] { abre(); };
    mover.reabreLinhas = [this] { reabreLinhas(); };
    mover.recalculaTotalInvoice = [this] { m_invoices.RecalculaTotalInvoice(); };
    F_OrdemVendaExportacaoDetalheMoverContainer = new TF_OrdemVendaExportacaoDetalheMoverContainer(mover, dono);
    F_OrdemVendaExportacaoDetalheMoverContainer->setWindowFlags(Qt::Dialog);
    F_OrdemVendaExportacaoDetalheCopiarContainer = new TF_OrdemVendaExportacaoDetalheCopiarContainer(mover, dono);
    F_OrdemVendaExportacaoDetalheCopiarContainer->setWindowFlags(Qt::Dialog);

    // ---- the tab's buttons on the container and line levels
    AcoesNivel &nivelContainer = m_invoices.acoes(1);
    // The lock is cleared first because alteraContainerAtual may have left it set from an earlier
    // opening, and a new container must not inherit it.
    nivelContainer.adiciona = [this] {
        F_OrdemVendaExportacaoDetalheContainer->defineBloqueioOsgt(false);
        F_OrdemVendaExportacaoDetalheContainer->NovoRegistro(m_container);
    };
    nivelContainer.modifica = [this] { alteraContainerAtual(); };
    // A line is typed in the grid or changed in its container's editor;
    // "Inclui Item" on a line makes a new container of its invoice, as
    // everywhere below the invoice level; "Exclui Item" (Ctrl+Del) on a
    // line removes it.
    AcoesNivel &nivelLinha = m_invoices.acoes(2);
    nivelLinha.modifica = nivelContainer.modifica;
    nivelLinha.adiciona = nivelContainer.adiciona;
    nivelLinha.exclui = [this] { m_linhasOrdem->exclui(); };

    // ---- release, move and copy (buttons beside the tab's, and the grid's popup)
    // On a row of their own under the tab's buttons: on one row the long
    // captions made the tab wider than the editor.
    auto *raiz = qobject_cast<QBoxLayout *>(aba->layout());
    // Finds the row of the tab's layout that holds the add button and inserts the new row right
    // below it. If that row is item 1, the new one becomes item 2. When no row holds the button
    // the index stays 0, and the new row becomes item 1.
    int linhaDosBotoes = 0;
    for (int i = 0; i < raiz->count(); ++i)
        if (QLayout *l = raiz->itemAt(i)->layout(); l && l->indexOf(m_invoices.b_adiciona) >= 0)
            linhaDosBotoes = i;
    auto *botoes = new QHBoxLayout();
    raiz->insertLayout(linhaDosBotoes + 1, botoes);
    auto botao = [&](const char *nome, const char *texto) {
        QToolButton *b = ui::makeSpeedButton(aba, QLatin1String(nome), QString::fromUtf8(texto), QString::fromUtf8(texto));
        botoes->addWidget(b);
        return b;
    };
    b_LiberarExpedicao = botao("b_LiberarExpedicao", "Liberar para expedição");
    b_LiberarFaturamento = botao("b_LiberarFaturamento", "Liberar para o Faturamento");
    b_MoverContainer = botao("b_MoverContainer", "Mover container para outra invoice");
    b_CopiarContainer = botao("b_CopiarContainer", "Copiar container");
    botoes->addStretch(1);
    // Each click runs inside ui::guard, so an exception from a release, move or copy is handled
    // there and does not escape into Qt's event loop.
    auto liga = [this](QToolButton *b, void (AbaContainers::*acao)()) {
        connect(b, &QToolButton::clicked, this, [this, acao] { ui::guard([this, acao] { (this->*acao)(); }); });
    };
    liga(b_LiberarExpedicao, &AbaContainers::b_LiberarExpedicaoClick);
    liga(b_LiberarFaturamento, &AbaContainers::b_LiberarFaturamentoClick);
    liga(b_MoverContainer, &AbaContainers::b_MoverContainerClick);
    liga(b_CopiarContainer, &AbaContainers::b_CopiarContainerClick);
    QWidget *vista = m_invoices.cxGrid1->view();
    // The popup actions do no work of their own: they click the matching button, and only if it is
    // enabled, so the rules set by aplicaEstado and mostraEstado hold for the shortcuts too. The
    // shortcut context limits the keys to the time when the grid's view or one of its children has
    // the focus.
    auto item = [&](QAction *&a, const char *nome, const char *texto, const QKeySequence &tecla, QToolButton *b) {
        a = new QAction(QString::fromUtf8(texto), vista);
        a->setObjectName(QLatin1String(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        vista->addAction(a);
        connect(a, &QAction::triggered, b, [b] {
            if (b->isEnabled())
                b->click();
        });
    };
    item(LiberarDesfazerLiberaodaExpedio1, "LiberarDesfazerLiberaodaExpedio1", "Liberar/Desfazer Liberação da Expedição",
         QKeySequence(Qt::CTRL | Qt::Key_E), b_LiberarExpedicao);
    item(LiberarDesfazerLiberaodaFaturamento, "LiberarDesfazerLiberaodaFaturamento",
         "Liberar/Desfazer Liberação do Faturamento", QKeySequence(Qt::CTRL | Qt::Key_F), b_LiberarFaturamento);
    item(MoverContainer1, "MoverContainer1", "Mover Container", QKeySequence(Qt::CTRL | Qt::Key_M), b_MoverContainer);
    item(CopiarContainer1, "CopiarContainer1", "Copiar Container", QKeySequence(Qt::CTRL | Qt::Key_O), b_CopiarContainer);
    // On the invoice level, habilitaPorOsgt decides about the invoice actions, and aplicaEstado
    // then returns early without touching the add and delete buttons. On levels 1 and 2
    // aplicaEstado sets those two itself.
    connect(m_invoices.cxGrid1, &ui::LevelGrid::focusedLevelChanged, this, [this](int nivel) {
        ui::guard([this, nivel] {
            if (nivel == 0)
                m_invoices.habilitaPorOsgt();
            aplicaEstado();
        });
    });
    // Until a container is read and focused, both release buttons show their default captions with
    // the default state's enabling.
    mostraEstado(EstadoLiberacao{});
}

AbaContainers::~AbaContainers() = default;

// Reads the containers of the current order again and tries to stay on the same one. The lines are
// reopened before aplicaEstado, which also sets the state of the line level.
void AbaContainers::abre()
{
    // The key has to be taken before close, while the row can still be read. It stays null when
    // the dataset was closed or empty, and then no search is made after opening.
    const QVariant atual = m_container.active() && !m_container.isEmpty()
                               ? m_container.fieldByName(QStringLiteral("ID_CONTAINER")).value()
                               : QVariant();
    m_container.close();
    m_container.paramByName(QStringLiteral("id_ordem_venda")).setValue(m_ctx.container.idOrdem());
    m_container.open();
    if (!atual.isNull())
        m_container.locate(QStringLiteral("ID_CONTAINER"), atual);
    reabreLinhas();
    aplicaEstado();
}

// Opens the current container in its editor and reads the lines again afterwards, since they may
// have been changed there. With permiteNovo false the editor is opened without the possibility of
// starting a new container.
void AbaContainers::alteraContainerAtual(bool permiteNovo)
{
    auto *editor = F_OrdemVendaExportacaoDetalheContainer;
    // Under the integration the company decides whether a container may be
    // edited here; each opening decides anew (another order of another
    // company may come next).
    editor->defineBloqueioOsgt(m_ctx.container.parametro("UTILIZA_INTEGRACAO_OSGT") != 0
                               && m_ctx.container.parametro("OSGT_PERMITE_EDITAR_CONTAINER") != 1);
    editor->semNovo = !permiteNovo;
    // The editor is one shared object, so the restriction must not outlast this call. The guard
    // restores it on leaving the function, also when AlteraRegistro throws.
    auto habilita = qScopeGuard([editor, permiteNovo] {
        editor->semNovo = false;
        if (!permiteNovo) {
            editor->B_Novo->setEnabled(true);
            editor->Novo1->setEnabled(true);
        }
    });
    editor->AlteraRegistro(m_container);
    reabreLinhas();
}

// The sequence is shown in the grid after the lines are open, because it depends on the rows just
// read. Callers that replace the containers or edit one come through here, so both steps stay
// together.
void AbaContainers::reabreLinhas()
{
    m_linhasOrdem->abre();
    m_linhasOrdem->mostraSequencia(*m_invoices.cxGrid1);
}

// Gathers what is known about the current container, lets estadoDoContainer decide, and carries
// the result to the grid and the buttons. It runs on scroll, after posting, on a change of level
// and after reloading, so it must be able to run repeatedly and with no container at all.
void AbaContainers::aplicaEstado()
{
    const int nivel = m_invoices.cxGrid1->focusedLevel();
    const bool comContainer = m_container.active() && !m_container.isEmpty();
    // With no container, or with the focus on an invoice, there is nothing to release, move or
    // copy. The add and delete buttons are left as they are, because on level 0 they belong to the
    // invoice rules.
    if (!comContainer || nivel <= 0) {
        mostraEstado(EstadoLiberacao{});
        b_MoverContainer->setEnabled(false);
        b_CopiarContainer->setEnabled(false);
        return;
    }
    auto c = [this](const char *n) { return m_container.fieldByName(QLatin1String(n)).value(); };
    EntradaEstadoContainer e;
    e.tipoEstufagem = c("TIPO_ESTUFAGEM").toString();
    e.comNotaVenda = !m_container.fieldByName(QStringLiteral("NUMERO_NOTA")).isNull();
    e.linhas = linhasDoContainer(m_ctx.container.sessao(), c("ID_CONTAINER"));
    e.comNotaRemessa = !m_container.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_REMESSA")).isNull();
    e.permiteAlterarValor = m_ctx.container.parametro("PERMITE_ALTERAR_VLR_CONTAINER") == 1;
    // Here either permission lifts the block, unlike the editor's lock, which looks at the
    // container permission alone. With integration 1, invoice permission 1 and container
    // permission 0, this is false although the container editor opens locked.
    e.osgtBloqueia = m_ctx.container.parametro("UTILIZA_INTEGRACAO_OSGT") != 0
                     && m_ctx.container.parametro("OSGT_PERMITE_EDITAR_INVOICE") != 1
                     && m_ctx.container.parametro("OSGT_PERMITE_EDITAR_CONTAINER") != 1;
    e.linhaFocada = nivel == 2;
    // The decision uses only the values collected in e, so a new rule needs its input added there
    // first.
    const EstadoContainer r = estadoDoContainer(e);
    ui::LevelGrid &g = *m_invoices.cxGrid1;
    // The locks apply to the whole column of level 1, not to one cell. They fit the current
    // container only, which is why they are set again on each scroll.
    g.setColumnReadOnly(1, QStringLiteral("DATA_CARREGAMENTO"), !r.dataEstufagemEditavel);
    g.setColumnReadOnly(1, QStringLiteral("ID_ARMAZEM_EXPORTACAO"), !r.armazemHabilitado);
    g.setColumnReadOnly(1, QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), !r.transportadoraHabilitada);
    g.setColumnReadOnly(1, QStringLiteral("PLACA_VEICULO"), !r.placaEditavel);
    g.setColumnReadOnly(1, QStringLiteral("NOTA_SAIDA"), !r.notaRemessaHabilitada);
    m_invoices.b_adiciona->setEnabled(r.adiciona);
    m_invoices.b_exclui->setEnabled(r.exclui);
    m_linhasOrdem->aplicaEstado(g, r);
    // Moving and copying take a whole container, so they are offered only when a container row
    // itself is focused, not one of its lines.
    b_MoverContainer->setEnabled(nivel == 1);
    b_CopiarContainer->setEnabled(nivel == 1);
    if (nivel == 2) {
        mostraEstado(EstadoLiberacao{}); // a line focused: neither release
        return;
    }
    mostraEstado(estadoLiberacao(true, c("TIPO_ESTUFAGEM"), c("INICIOU_EXPEDICAO"), c("NUMERO_NOTA"), c("SEQUENCIAL_PEDIDO")));
}

// Shows a release state on both buttons. A hint in the state replaces the standard wording; an
// empty one brings the standard wording back, so nothing remains from the container shown before.
void AbaContainers::mostraEstado(const EstadoLiberacao &e)
{
    b_LiberarExpedicao->setEnabled(e.expedicao);
    b_LiberarFaturamento->setEnabled(e.faturamento);
    b_LiberarExpedicao->setToolTip(e.dicaExpedicao.isEmpty() ? QStringLiteral("Liberar para expedição") : e.dicaExpedicao);
    b_LiberarFaturamento->setToolTip(e.dicaFaturamento.isEmpty() ? QStringLiteral("Liberar para o Faturamento")
                                                                 : e.dicaFaturamento);
    // The caption is copied from the hint just set, so the two cannot differ and the button names
    // the action it would carry out now.
    b_LiberarExpedicao->setText(b_LiberarExpedicao->toolTip());
    b_LiberarFaturamento->setText(b_LiberarFaturamento->toolTip());
}

// Packs what the release steps need into callbacks. It is built anew for each click, and the
// callbacks capture this, so they may be used only while this object exists.
ContextoLiberacao AbaContainers::contextoLiberacao()
{
    ContextoLiberacao l;
    l.sessao = m_ctx.container.sessao;
    l.containers = [this]() -> db::Query & { return m_container; };
    l.invoices = [this]() -> db::Query & { return m_invoice; };
    l.ordemEmEdicao = m_ctx.ordemEmEdicao;
    l.gravaOrdem = m_ctx.gravaOrdem;
    // Unlike abre, this also moves the grid's focus to the container and leaves the buttons alone;
    // the release steps have aplicaEstado as a callback of its own for that.
    l.reabreContainers = [this] {
        // Read again, the grid goes on showing the released container
        // focused, with the buttons of its new state.
        const QVariant atual = m_container.active() && !m_container.isEmpty()
                                   ? m_container.fieldByName(QStringLiteral("ID_CONTAINER")).value()
                                   : QVariant();
        m_container.close();
        m_container.paramByName(QStringLiteral("id_ordem_venda")).setValue(m_ctx.container.idOrdem());
        m_container.open();
        reabreLinhas();
        if (!atual.isNull()) {
            m_container.locate(QStringLiteral("ID_CONTAINER"), atual);
            m_invoices.cxGrid1->focusRecord(1, atual);
        }
    };
    l.aplicaEstado = [this] { aplicaEstado(); };
    l.habilitaMoeda = m_ctx.habilitaMoeda;
    l.mostraEstado = [this](const EstadoLiberacao &e) { mostraEstado(e); };
    return l;
}

// The focus goes to the grid before the release starts, so whatever field had it loses it first.
// The billing release does the same.
void AbaContainers::b_LiberarExpedicaoClick()
{
    m_invoices.cxGrid1->view()->setFocus();
    liberaExpedicao(contextoLiberacao());
}

void AbaContainers::b_LiberarFaturamentoClick()
{
    m_invoices.cxGrid1->view()->setFocus();
    liberaFaturamento(contextoLiberacao());
}

// The button can be enabled from an earlier state, so the dataset is checked again here; with no
// container the dialog is not opened. The copy handler keeps the same check.
void AbaContainers::b_MoverContainerClick()
{
    if (m_container.isEmpty())
        return;
    F_OrdemVendaExportacaoDetalheMoverContainer->showModal();
}

void AbaContainers::b_CopiarContainerClick()
{
    if (m_container.isEmpty())
        return;
    F_OrdemVendaExportacaoDetalheCopiarContainer->showModal();
}

// Adjusts the columns as soon as the type is picked in the grid, without waiting for the post that
// would run aplicaEstado. Picking "Armazem" stores type T, and both T and A count as warehouse
// types.
void AbaContainers::tipoNaGrade()
{
    if (m_container.fieldByName(QStringLiteral("DESC_TIPO_ESTUFAGEM")).asString() == QLatin1String("Armazem"))
        m_container.fieldByName(QStringLiteral("TIPO_ESTUFAGEM")).setAsString(QStringLiteral("T"));
    const QString tipo = m_container.fieldByName(QStringLiteral("TIPO_ESTUFAGEM")).asString();
    const bool armazem = tipo == QLatin1String("T") || tipo == QLatin1String("A");
    const bool semLinhas =
        linhasDoContainer(m_ctx.container.sessao(), m_container.fieldByName(QStringLiteral("ID_CONTAINER")).value()) == 0;
    ui::LevelGrid &g = *m_invoices.cxGrid1;
    g.setColumnReadOnly(1, QStringLiteral("ID_ARMAZEM_EXPORTACAO"), !armazem);
    g.setColumnReadOnly(1, QStringLiteral("SEQUENCIAL_TRANSPORTADORA"), !armazem);
    g.setColumnReadOnly(1, QStringLiteral("PLACA_VEICULO"), !armazem);
    // The remittance note can change only while the container has no lines. A type T container
    // with 3 lines keeps warehouse, carrier and plate editable but has this column locked; with 0
    // lines all four are open.
    g.setColumnReadOnly(1, QStringLiteral("NOTA_SAIDA"), !(armazem && semLinhas));
}

// Runs the search behind a grid button and writes the choice into the current container. The
// dataset is put into edit only after something has been chosen, so a cancelled search leaves the
// row unchanged.
void AbaContainers::pesquisaNaGrade(int qual)
{
    const QString tipo = m_container.fieldByName(QStringLiteral("TIPO_ESTUFAGEM")).asString();
    if (tipo != QLatin1String("T") && tipo != QLatin1String("A"))
        return; // the lookups serve warehouse containers only
    QVariant escolhido;
    switch (qual) {
    case 0:
        escolhido = pesquisaGlobal(QStringLiteral("SELECT /*PRG# 7313*/ ID_ARMAZEM_EXPORTACAO AS \"Código\", "
                                                  "NOME AS \"Armazem Exportação\" FROM KOLVA_VEN.ARMAZEM_EXPORTACAO"),
                                   {}, 1);
        break;
    case 1:
        // Only notes from this order's storage remittances to the container's own warehouse are
        // listed. With no warehouse chosen the parameter is null, which equals nothing in SQL, so
        // the list is empty. The final 6 selects the sixth column, the note's key, instead of the
        // visible number in the first.
        escolhido = pesquisaGlobal(
            QStringLiteral("SELECT /*PRG# 7313*/ N.NOTA_SAIDA AS \"Nota Saída\", N.DATA_EMISSAO AS \"Emissão\", "
                           "N.SEQUENCIAL_PEDIDO AS \"Pedido\", N.CODIGO_CLIENTE AS \"Cliente\", C.RAZAO_SOCIAL AS \"Razão Social\", "
                           "N.SEQUENCIAL_NOTA_SAIDA AS \"Código\" FROM KOLVA_MAT.NOTA_SAIDA N "
                           "JOIN KOLVA_VEN.REMESSA_ARMAZENAGEM R ON R.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO "
                           "LEFT JOIN KOLVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
                           "WHERE R.ID_ORDEM_VENDA = :ordem AND R.ID_ARMAZEM_EXPORTACAO = :armazem"),
            {{QStringLiteral("ordem"), m_ctx.container.idOrdem()},
             {QStringLiteral("armazem"), m_container.fieldByName(QStringLiteral("ID_ARMAZEM_EXPORTACAO")).value()}},
            6);
        break;
    default:
        escolhido = pesquisaGlobal(QStringLiteral("SELECT /*PRG# 7313*/ SEQUENCIAL_TRANSPORTADORA AS \"Transportadora\", "
                                                  "RAZAO_SOCIAL AS \"Razão Social\" FROM KOLVA_VEN.TRANSPORTADORA"),
                                   {}, 1);
        break;
    }
    if (escolhido.isNull())
        return;
    if (!emEdicao(m_container))
        m_container.edit();
    // The search returns the note's key, so the visible number is looked up from it. The key is
    // set first; the number's onChange clears the key only when the number is null, so a number
    // that is found leaves it in place.
    if (qual == 1) {
        m_container.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_REMESSA")).setValue(escolhido);
        m_container.fieldByName(QStringLiteral("NOTA_SAIDA"))
            .setValue(valorSql(m_ctx.container.sessao(),
                               QStringLiteral("SELECT NOTA_SAIDA FROM KOLVA_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :1"),
                               {escolhido}));
    } else {
        // Only the code is written here. The descriptive name beside it is filled by the onChange
        // handler that afterOpen put on the same field.
        m_container.fieldByName(qual == 0 ? QStringLiteral("ID_ARMAZEM_EXPORTACAO") : QStringLiteral("SEQUENCIAL_TRANSPORTADORA"))
            .setValue(escolhido);
    }
}

} // namespace kolva::exportorders
