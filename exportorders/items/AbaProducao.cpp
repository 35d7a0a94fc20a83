/*
 * Releases an order to producing companies and lists its box labels, in two grids over two queries
 * handed in by the caller. A tick in the upper grid passes field validation, where a company's
 * distribution may be deleted, and is then posted at once; the before-post step writes the release
 * row with its own SQL and the after-post step commits the cached row. The lower grid's buttons
 * mark labels or hand the same query to the transfer dialog. The tab must exist before the release
 * query is opened, because the validation is attached in the after-open step.
 */
#include "exportorders/items/AbaProducao.h"

#include "core/Kolva.h"
#include "labeltransfer/TransferenciaEtiquetas.h"
#include "platform/db/DataSource.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/UpdateSql.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/LevelGrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace kolva::exportorders {

namespace {

// Insert counts as well as Edit: either state can hold changes not yet posted. Callers test this
// so that post() is not called on a data set that is merely browsing.
bool emEdicao(const db::DataSet &d)
{
    return d.state() == db::DataSetState::Edit || d.state() == db::DataSetState::Insert;
}

// The names are the statement's colon names without the colon: {{"ID", 7}} supplies 7 for :ID.
db::Params parametros(std::initializer_list<std::pair<const char *, QVariant>> valores)
{
    db::Params p;
    for (const auto &[nome, valor] : valores)
        p.add(QLatin1String(nome)).setValue(valor);
    return p;
}

} // namespace

void preparaLinhasProducao(db::Query &q, db::UpdateSql &semGravacao)
{
    // Every company with an active production line, with the order's release row when it has one.
    q.sql().clear();
    // The order is tested in the ON clause; in WHERE it would drop the companies without a release
    // row. Those come back with L's columns null and LIBERADO 0, while a company whose release row
    // has id 50 comes back with 50 and LIBERADO 1. CODIGO_EMPRESA is therefore null on unreleased
    // rows, and code that needs the company reads EMPRESA. EXISTS keeps a company with three
    // active lines to one row, where a join would give three.
    q.sql() << QStringLiteral("/*PROG #7313*/ SELECT L.ID_ORDEM_VENDA_LINHA_PRODUCAO, L.ID_ORDEM_VENDA, L.CODIGO_EMPRESA,")
            << QStringLiteral("  E.CODIGO_EMPRESA AS EMPRESA, E.RAZAO_SOCIAL, E.SIF,")
            << QStringLiteral("  CASE WHEN L.ID_ORDEM_VENDA_LINHA_PRODUCAO IS NULL THEN 0 ELSE 1 END AS LIBERADO")
            << QStringLiteral("FROM KOLVA_FIS.EMPRESA E")
            << QStringLiteral("LEFT JOIN KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO L")
            << QStringLiteral("  ON L.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND L.ID_ORDEM_VENDA = :ID_ORDEM_VENDA")
            << QStringLiteral("WHERE EXISTS (SELECT 1 FROM KOLVA_PCP.LINHA_PRODUCAO LP")
            << QStringLiteral("              WHERE LP.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND LP.ATIVA = 1)")
            << QStringLiteral("ORDER BY E.CODIGO_EMPRESA");
    // The rows come from a join and LIBERADO is computed, so an edited row matches no single
    // table; gravaLiberacao issues the SQL instead.
    gravaSomenteEmCache(q, semGravacao);
}

// Both queries are held by reference, and the release query gets handlers that capture this tab:
// they must outlive it, and the release query must not be opened or posted once the tab is gone.
// Session and order id are functions called at each use, so a change of order in the editor is
// picked up without rebuilding the tab.
AbaProducao::AbaProducao(QWidget *aba, db::Query &linhas, db::Query &etiquetas, std::function<db::Session &()> sessao,
                         std::function<QVariant()> idOrdem)
    : QObject(aba), m_linhas(linhas), m_etiquetas(etiquetas), m_sessao(std::move(sessao)), m_idOrdem(std::move(idOrdem))
{
    setObjectName(QStringLiteral("AbaProducao"));
    auto *raiz = new QVBoxLayout(aba);
    auto *divisor = new QSplitter(Qt::Vertical, aba);
    raiz->addWidget(divisor);

    // ---- release to the producing companies
    grdLinhaProducao = new ui::DbGrid(divisor);
    grdLinhaProducao->setObjectName(QStringLiteral("grdLinhaProducao"));
    auto *dsLinhas = new db::DataSource(&m_linhas, this); // freed before the grids that show it
    dsLinhas->setObjectName(QStringLiteral("DS_OrdemLinhaOP"));
    // Built without the read-only flag the other columns set, since its tick is the edit this grid
    // is for. It must stay fourth: liberadoSomenteLeitura addresses it by position.
    ui::GridColumn liberado{QStringLiteral("LIBERADO"), QStringLiteral("Liberado")};
    liberado.checkBox = true;
    grdLinhaProducao->setDataSource(dsLinhas,
                                    {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa"), QString(), true},
                                     {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social"), QString(), true},
                                     {QStringLiteral("SIF"), QStringLiteral("SIF"), QString(), true},
                                     liberado});
    grdLinhaProducao->setColumnWidth(1, 380);
    divisor->addWidget(grdLinhaProducao);

    // ---- produced box labels
    auto *painelEtiquetas = new QWidget(divisor);
    auto *colunaEtiquetas = new QVBoxLayout(painelEtiquetas);
    colunaEtiquetas->setContentsMargins(0, 0, 0, 0);
    pnlEtqOV = new QWidget(painelEtiquetas);
    pnlEtqOV->setObjectName(QStringLiteral("pnlEtqOV"));
    auto *botoes = new QHBoxLayout(pnlEtqOV);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->addWidget(new QLabel(QStringLiteral("Etiquetas produzidas"), pnlEtqOV));
    botoes->addStretch(1);
    b_SelecionarTodosEtqOV = ui::makeSpeedButton(pnlEtqOV, QStringLiteral("b_SelecionarTodosEtqOV"),
                                                 QStringLiteral("Marcar"),
                                                 QStringLiteral("Marcar todas etiquetas da Linha de Produção"));
    b_DesmarcarTodosEtqOv = ui::makeSpeedButton(pnlEtqOV, QStringLiteral("b_DesmarcarTodosEtqOv"),
                                                QStringLiteral("Desmarcar"),
                                                QStringLiteral("Desmarcar todas etiquetas da Linha de Produção"));
    b_InverterSelecaoEtqOV = ui::makeSpeedButton(pnlEtqOV, QStringLiteral("b_InverterSelecaoEtqOV"),
                                                 QStringLiteral("Inverter"),
                                                 QStringLiteral("Inverter marcação das etiquetas da Linha de Produção"));
    btnTransfEtqOV = ui::makeSpeedButton(pnlEtqOV, QStringLiteral("btnTransfEtqOV"), QStringLiteral("Transferir"),
                                         QStringLiteral("Transferir etiquetas para outra Ordem de Venda"));
    for (QToolButton *b : {b_SelecionarTodosEtqOV, b_DesmarcarTodosEtqOv, b_InverterSelecaoEtqOV, btnTransfEtqOV})
        botoes->addWidget(b);
    colunaEtiquetas->addWidget(pnlEtqOV);

    DbtvEtiquetas = new ui::LevelGrid(painelEtiquetas);
    DbtvEtiquetas->setObjectName(QStringLiteral("DbtvEtiquetas"));
    auto *dsEtq = new db::DataSource(&m_etiquetas, this);
    dsEtq->setObjectName(QStringLiteral("DS_EtqOv"));
    ui::GridColumn colunaMarca{QStringLiteral("SELECIONADO"), QStringLiteral("...")};
    colunaMarca.checkBox = true;
    // Titles go through fromUtf8 because some hold accents, as "Cód. Produto" does; field names
    // and formats are ASCII, which Latin-1 reads unchanged.
    auto somente = [](const char *campo, const char *titulo, const char *formato = "") {
        ui::GridColumn c{QLatin1String(campo), QString::fromUtf8(titulo), QLatin1String(formato), true};
        return c;
    };
    // Group rows show the box count; group footers (seen when the group is
    // open) and the grid footer the sums.
    ui::GridColumn caixas = somente("NUMERO_CAIXA", "N° Etiqueta");
    caixas.footer = ui::GridColumn::Footer::Count;
    caixas.footerFormat = QStringLiteral("Etiquetas -> ,0");
    auto soma = [&](const char *campo, const char *titulo, const char *formato) {
        ui::GridColumn c = somente(campo, titulo, formato);
        c.footer = ui::GridColumn::Footer::Sum;
        c.footerFormat = QLatin1String(formato);
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    DbtvEtiquetas->setLevels({{.source = dsEtq,
                               .columns = {colunaMarca, somente("CODIGO_PRODUTO", "Cód. Produto"),
                                           somente("DESCRICAO_PRODUTO", "Descrição Produto"), caixas,
                                           soma("PECAS", "Peças", ",0"), soma("PESO_LIQUIDO", "Peso Líq.", ",0.000"),
                                           soma("PESO_BRUTO", "Peso Bruto", ",0.000"),
                                           somente("DATA_ETIQUETA", "Data Criação"),
                                           somente("USUARIO_CRIACAO", "Usuário Criação")},
                               .keyField = QStringLiteral("ID_LOTE_ENTRADA")}});
    DbtvEtiquetas->setGroupBy({QStringLiteral("LINHA_PRODUCAO"), QStringLiteral("DATA_PRODUCAO")},
                              {QStringLiteral("Linha Produção"), QStringLiteral("Data Produção")});
    DbtvEtiquetas->setGroupSummaries({QStringLiteral("NUMERO_CAIXA")},
                                     {QStringLiteral("PECAS"), QStringLiteral("PESO_LIQUIDO"), QStringLiteral("PESO_BRUTO")});
    DbtvEtiquetas->setColumnWidth(QStringLiteral("SELECIONADO"), 70);
    DbtvEtiquetas->setColumnWidth(QStringLiteral("DESCRICAO_PRODUTO"), 240);
    DbtvEtiquetas->setColumnWidth(QStringLiteral("NUMERO_CAIXA"), 130);
    colunaEtiquetas->addWidget(DbtvEtiquetas, 1);
    divisor->addWidget(painelEtiquetas);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 3);

    connect(b_SelecionarTodosEtqOV, &QToolButton::clicked, this, [this] { ui::guard([this] { marca(Marcacao::Marcar); }); });
    connect(b_DesmarcarTodosEtqOv, &QToolButton::clicked, this,
            [this] { ui::guard([this] { marca(Marcacao::Desmarcar); }); });
    connect(b_InverterSelecaoEtqOV, &QToolButton::clicked, this,
            [this] { ui::guard([this] { marca(Marcacao::Inverter); }); });
    connect(btnTransfEtqOV, &QToolButton::clicked, this, [this] { ui::guard([this] { transfereEtiquetas(); }); });
    connect(grdLinhaProducao, &QAbstractItemView::doubleClicked, this, [this] { ui::guard([this] { alteraItem(); }); });
    // For the label grid the inner view is watched, so eventFilter has to compare against that
    // view and not against the grid itself.
    grdLinhaProducao->installEventFilter(this);
    DbtvEtiquetas->view()->installEventFilter(this);

    m_linhas.beforeInsert = [](db::DataSet &) { throw rtl::SilentAbort(); }; // companies are listed, never added
    // These assignments replace whatever handlers the query had. The validator waits for afterOpen
    // because it hangs on a field of the opened query, and it is attached again at each open.
    m_linhas.afterOpen = [this](db::DataSet &) { linhasAbertas(); };
    m_linhas.beforePost = [this](db::DataSet &) { gravaLiberacao(); };
    m_linhas.afterPost = [this](db::DataSet &) { m_linhas.commitUpdates(); };
    // A tick or untick is posted at once.
    connect(dsLinhas, &db::DataSource::recordChanged, this, [this](db::Field *campo) {
        // gravaLiberacao fills the key, order and company fields while the row is being posted;
        // the test on the name keeps those changes from asking for another post. A notification
        // without a field is skipped too.
        if (campo && campo->fieldName().compare(QLatin1String("LIBERADO"), Qt::CaseInsensitive) == 0
            && emEdicao(m_linhas))
            ui::guard([this] { m_linhas.post(); });
    });
}

void AbaProducao::linhasAbertas()
{
    m_linhas.fieldByName(QStringLiteral("LIBERADO")).onValidate = [this](db::Field &) { validaLiberado(); };
}

// Column 3 counts from zero in the constructor's list: EMPRESA 0, RAZAO_SOCIAL 1, SIF 2, LIBERADO
// 3. A column added before it shifts the number.
void AbaProducao::liberadoSomenteLeitura(bool somenteLeitura)
{
    grdLinhaProducao->dataModel()->setColumnReadOnly(3, somenteLeitura);
}

// Called while LIBERADO is changing, before the row is posted: returning accepts the new value,
// throwing refuses it. A tick needs no check and returns at once.
void AbaProducao::validaLiberado()
{
    // Unticking a company whose production is already distributed: ask, and
    // delete the distribution only on Yes (No keeps the box ticked).
    if (m_linhas.fieldByName(QStringLiteral("LIBERADO")).asFloat() != 0)
        return;
    const QVariant empresa = m_linhas.fieldByName(QStringLiteral("EMPRESA")).value();
    const QVariant ordem = m_idOrdem();
    // scalar gives null when no row matches, so a non-null result means at least one distributed
    // item. LIMIT 1 is enough, as only existence matters.
    const bool distribuida =
        !m_sessao()
             .scalar(QStringLiteral("SELECT 1 FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE CODIGO_EMPRESA = :EMPRESA "
                                    "AND ID_ORDEM_VENDA = :ORDEM LIMIT 1"),
                     parametros({{"EMPRESA", empresa}, {"ORDEM", ordem}}))
             .isNull();
    if (!distribuida)
        return;
    const QString texto = QStringLiteral("Existe Distribuição feita para a Empresa \"%1\"!\r"
                                         "Deseja desmarcá-la e excluir os itens distribuídos relativos a esta Empresa?")
                              .arg(m_linhas.fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
    if (ui::ask(texto, ui::Buttons::YesNo, QStringLiteral(".:: Confirmação ::.")) != ui::Result::Yes)
        throw rtl::SilentAbort(); // the field keeps its former value: ticked
    // Runs during validation, so the distribution is deleted before the post that follows removes
    // the release row.
    ExcluiDistribuicaoEmpresa(ordem, empresa);
}

// Both conditions are needed: the company may have items of other orders, and the order items of
// other companies. A null id equals nothing in SQL, so it deletes no row.
void AbaProducao::ExcluiDistribuicaoEmpresa(const QVariant &idOrdem, const QVariant &empresa)
{
    m_sessao().execute(QStringLiteral("DELETE /*PRG #7313*/ FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO "
                                      "WHERE CODIGO_EMPRESA = :EMPRESA AND ID_ORDEM_VENDA = :ORDEM"),
                       parametros({{"EMPRESA", empresa}, {"ORDEM", idOrdem}}));
}

// Turns the value of LIBERADO into an insert or a delete of the release row. An exception here
// leaves the before-post step, so the commit in afterPost does not follow.
void AbaProducao::gravaLiberacao()
{
    db::Session &s = m_sessao();
    db::Field &chave = m_linhas.fieldByName(QStringLiteral("ID_ORDEM_VENDA_LINHA_PRODUCAO"));
    if (m_linhas.fieldByName(QStringLiteral("LIBERADO")).asFloat() != 0) {
        try {
            // A key in the row does not prove that the release exists: after an untick the cached
            // row still holds the key of the deleted record. Ticked with key 50 and record 50
            // present, nothing is written. Ticked again after an untick, 50 is looked up and not
            // found, and a record with the next sequence number, say 51, is inserted. A null key
            // skips the lookup and goes straight to the insert.
            const bool gravada =
                !chave.isNull()
                && !core::BuscaCampo(s, QStringLiteral("KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO"),
                                     QStringLiteral("ID_ORDEM_VENDA_LINHA_PRODUCAO"),
                                     QStringLiteral("ID_ORDEM_VENDA_LINHA_PRODUCAO"), QString(), chave.value())
                        .isNull();
            if (gravada)
                return;
            const double nova = core::ProximoSequencial(s, QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_LINHA_PRODUCAO"));
            // Key, order and company go into the cached row as well as into the table, so that a
            // later untick finds the right key without the query being reopened.
            chave.setAsFloat(nova);
            m_linhas.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).setValue(m_idOrdem());
            m_linhas.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setValue(
                m_linhas.fieldByName(QStringLiteral("EMPRESA")).value());
            s.execute(QStringLiteral("/*PROG #7313*/ INSERT INTO KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO "
                                     "(ID_ORDEM_VENDA_LINHA_PRODUCAO, ID_ORDEM_VENDA, CODIGO_EMPRESA) "
                                     "VALUES (:ID, :ORDEM, :EMPRESA)"),
                      parametros({{"ID", nova},
                                  {"ORDEM", m_idOrdem()},
                                  {"EMPRESA", m_linhas.fieldByName(QStringLiteral("EMPRESA")).value()}}));
        } catch (const rtl::SilentAbort &) {
            // Passed on unchanged, so that a silent abort does not become a DbError with a
            // message.
            throw;
        } catch (const std::exception &e) {
            throw db::DbError(QString::fromUtf8(e.what()) + QStringLiteral("Problemas ao inserir a Linha!"));
        }
    } else {
        try {
            s.execute(QStringLiteral("/*PROG #7313*/ DELETE FROM KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO "
                                     "WHERE ID_ORDEM_VENDA_LINHA_PRODUCAO = :ID"),
                      parametros({{"ID", chave.value()}}));
        } catch (const std::exception &e) {
            throw db::DbError(QString::fromUtf8(e.what()) + QStringLiteral("Problemas ao eliminar a Empresa!"));
        }
    }
}

void AbaProducao::marca(Marcacao acao)
{
    marcaLinhaProducao(m_etiquetas, acao);
}

void AbaProducao::transfereEtiquetas()
{
    // A tick still being edited is posted first, so that the dialog, which works on this same
    // query, finds it stored in the row.
    if (emEdicao(m_etiquetas))
        m_etiquetas.post();
    // Lives on the stack, so it is destroyed when showModal returns. The source order has to be
    // set before that call; a null order id would become 0.
    labeltransfer::TF_OrdemVendaExportacaoTransferenciaEtq F_OrdemVendaExportacaoTransferenciaEtq(
        m_etiquetas, btnTransfEtqOV->window());
    F_OrdemVendaExportacaoTransferenciaEtq.vIdOrdemVendaOrigem = m_idOrdem().toDouble();
    F_OrdemVendaExportacaoTransferenciaEtq.showModal();
}

// A tick is normally posted by the recordChanged handler; this catches an edit still open when the
// focus leaves. An inactive or browsing query is left alone, so repeated calls do nothing.
void AbaProducao::saiDaGrade()
{
    if (m_linhas.active() && emEdicao(m_linhas))
        m_linhas.post();
}

bool AbaProducao::eventFilter(QObject *watched, QEvent *event)
{
    // Losing the focus on either grid posts the release query, not the labels. The guard is needed
    // because an exception must not escape from a Qt event handler.
    if (event->type() == QEvent::FocusOut && (watched == grdLinhaProducao || watched == DbtvEtiquetas->view()))
        ui::guard([this] { saiDaGrade(); });
    // The event is only observed: the base class's result goes back, so the grid still handles its
    // own loss of focus.
    return QObject::eventFilter(watched, event);
}

} // namespace kolva::exportorders
