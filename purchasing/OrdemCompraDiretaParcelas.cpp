// The instalments of the purchase order editor ("Parcelas" on the tab
// "Condições Comerciais"): regenerated from the payment condition when the
// condition changes or on "Regerar Parcelas", and an instalment's amount
// changed through "Altera Parcela".
#include "purchasing/OrdemCompraDiretaDetalhe.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "framework/search/PesquisaGlobal.h"
#include "framework/search/SearchGlobals.h"
#include "platform/db/Query.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbControls.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "purchasing/OrdemCompraDireta.h"
#include "purchasing/ParcelasPagamento.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QToolButton>

namespace kolva::purchasing {

namespace {

// Entering the condition box remembers the condition as it was.
class EntradaCondicao : public QObject {
public:
    // The filter is a QObject child of pai, so it is deleted together with the form whose method
    // the callback calls.
    EntradaCondicao(QObject *pai, std::function<void()> aoEntrar) : QObject(pai), m_aoEntrar(std::move(aoEntrar)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The callback goes through ui::guard because Qt does not support exceptions leaving an
        // event handler.
        if (e->type() == QEvent::FocusIn)
            ui::guard(m_aoEntrar);
        // Returning false lets the box still handle the event itself; true would swallow it, and
        // the box would miss its own focus handling.
        return false;
    }

private:
    std::function<void()> m_aoEntrar;
};

} // namespace

// "Data Pagamento", "Forma Pagamento" (chosen through its button only),
// "Dados Pagamento" and "Valor Parcela" (typed only after "Altera Parcela").
std::vector<ui::GridColumn> TF_OrdemCompraDiretaDetalhe::colunasParcelas()
{
    ui::GridColumn vencimento;
    vencimento.fieldName = QStringLiteral("DATA_VENCIMENTO");
    vencimento.caption = QStringLiteral("Data Pagamento");
    vencimento.readOnly = true;
    ui::GridColumn forma;
    forma.fieldName = QStringLiteral("FORMA_PAGAMENTO");
    forma.caption = QStringLiteral("Forma Pagamento");
    forma.editor = ui::GridColumn::Editor::Button;
    forma.buttonOnly = true;
    // With buttonOnly set, this handler is the column's way in: it writes both the form and the
    // payment data, which is why DADOS_PAGAMENTO beside it is read-only.
    forma.onButton = [this] { cxGridParcelasDBTVFORMA_PAGAMENTOPropertiesButtonClick(); };
    ui::GridColumn dados;
    dados.fieldName = QStringLiteral("DADOS_PAGAMENTO");
    dados.caption = QStringLiteral("Dados Pagamento");
    dados.readOnly = true;
    ui::GridColumn valor;
    valor.fieldName = QStringLiteral("VALOR_PARCELA");
    valor.caption = QStringLiteral("Valor Parcela");
    valor.displayFormat = QStringLiteral("###,###,##0.00");
    valor.alignment = Qt::AlignRight | Qt::AlignVCenter;
    valor.footer = ui::GridColumn::Footer::Sum;
    valor.footerFormat = QStringLiteral("###,###,##0.00");
    // Starts locked. btnAlteraParcelaClick unlocks the column for one edit and
    // Q_CondicaoPagamentoAfterPost locks it again, so both look it up by the field name
    // VALOR_PARCELA.
    valor.readOnly = true;
    return {vencimento, forma, dados, valor};
}

// The payment columns only for companies that choose each instalment's payment data.
void TF_OrdemCompraDiretaDetalhe::mostraColunasPagamento(bool visiveis)
{
    // The columns are looked up by field name, so their order in colunasParcelas can change
    // without touching this method.
    ui::DataSetModel &m = *cxGridParcelas->dataModel();
    cxGridParcelas->setColumnVisible(m.columnOf(QStringLiteral("FORMA_PAGAMENTO")), visiveis);
    cxGridParcelas->setColumnVisible(m.columnOf(QStringLiteral("DADOS_PAGAMENTO")), visiveis);
}

// Call this only after the grid, the condition box, the items' buttons and Q_CondicaoPagamento
// exist, since it connects to all of them and checks none for null.
void TF_OrdemCompraDiretaDetalhe::montaParcelas(QGroupBox *grupo)
{
    auto *botoes = new QHBoxLayout;
    btnAlteraParcela = ui::makeSpeedButton(grupo, QStringLiteral("btnAlteraParcela"), QStringLiteral("Altera"),
                                           QStringLiteral("Altera Parcela"));
    btnGeraParcelas = ui::makeSpeedButton(grupo, QStringLiteral("btnGeraParcelas"), QStringLiteral("Regerar"),
                                          QStringLiteral("Regerar Parcelas"));
    botoes->addWidget(btnAlteraParcela);
    botoes->addWidget(btnGeraParcelas);
    botoes->addStretch();
    // The cast is unchecked: grupo must already have a layout, and it must be a QBoxLayout. Index
    // 0 puts the buttons above what the group already holds.
    static_cast<QBoxLayout *>(grupo->layout())->insertLayout(0, botoes);
    connect(btnAlteraParcela, &QToolButton::clicked, this, [this] { ui::guard([&] { btnAlteraParcelaClick(); }); });
    connect(btnGeraParcelas, &QToolButton::clicked, this, [this] { ui::guard([&] { btnGeraParcelasClick(); }); });
    // Insert on the grid regenerates, as "Adiciona" of its menu does.
    auto *adiciona = new QAction(QStringLiteral("&Adiciona"), cxGridParcelas);
    adiciona->setShortcut(Qt::Key_Insert);
    // A widget shortcut fires only while the grid itself has the focus, so Insert, Return and
    // Ctrl+Delete keep their usual meaning in the other controls of the form.
    adiciona->setShortcutContext(Qt::WidgetShortcut);
    cxGridParcelas->addAction(adiciona);
    // The grid's context menu is built from its own actions, in the order they are added:
    // Adiciona, Modifica, Exclui.
    cxGridParcelas->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(adiciona, &QAction::triggered, this, [this] { ui::guard([&] { btnGeraParcelasClick(); }); });
    // "Modifica" and "Exclui" of this menu act on the items, as the items'
    // buttons do.
    auto *modifica = new QAction(QStringLiteral("&Modifica"), cxGridParcelas);
    // Qt tells the main Return key from the Enter of the numeric keypad, so both are listed.
    modifica->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    modifica->setShortcutContext(Qt::WidgetShortcut);
    cxGridParcelas->addAction(modifica);
    // Going through the button's click keeps its enabled state in force: while B_Altera is
    // disabled, the menu entry and the keys do nothing either.
    connect(modifica, &QAction::triggered, B_Altera, &QToolButton::click);
    auto *exclui = new QAction(QStringLiteral("&Exclui"), cxGridParcelas);
    exclui->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    exclui->setShortcutContext(Qt::WidgetShortcut);
    cxGridParcelas->addAction(exclui);
    connect(exclui, &QAction::triggered, B_Exclui, &QToolButton::click);

    cmbPrazoPagamento->installEventFilter(new EntradaCondicao(this, [this] { cmbPrazoPagamentoEnter(); }));
    // Runs after the box has written the chosen condition into the order.
    connect(cmbPrazoPagamento, &QComboBox::activated, this, [this](int) { ui::guard([&] { cmbPrazoPagamentoCloseUp(); }); });

    Q_CondicaoPagamento->setKeyFields({QStringLiteral("ID_PAGAMENTO_ORDEM")});
    // Done after every open rather than once, because RegeraParcelas closes and reopens this
    // query.
    Q_CondicaoPagamento->afterOpen = [this](db::DataSet &) {
        SetFlagField(*Q_CondicaoPagamento,
                     {QStringLiteral("DIAS"), QStringLiteral("MEDIA"), QStringLiteral("TOTAL_PARCELAS")}, SemFlags);
        for (const char *c : {"VALOR_PARCELA", "TOTAL_PARCELAS"})
            Q_CondicaoPagamento->fieldByName(QString::fromLatin1(c)).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    };
    Q_CondicaoPagamento->afterPost = [this](db::DataSet &) { Q_CondicaoPagamentoAfterPost(); };
}

void TF_OrdemCompraDiretaDetalhe::cmbPrazoPagamentoEnter()
{
    // Kept so that a refused change can be written back; 0 stands for an order without a
    // condition.
    condicaoPagamentoCompraOld = campo("ID_CONDICAO_PAGAMENTO_COMPRA").asFloat();
}

void TF_OrdemCompraDiretaDetalhe::cmbPrazoPagamentoCloseUp()
{
    db::Field &condicao = campo("ID_CONDICAO_PAGAMENTO_COMPRA");
    const double nova = condicao.asFloat();
    // The box also reports a choice of the item already selected, so an unchanged condition leaves
    // here without a question. Example: with 3 remembered, picking 3 returns; picking 5 asks, and
    // "No" writes 3 back while "Yes" regenerates and remembers 5.
    if (nova == condicaoPagamentoCompraOld)
        return;
    if (ui::ask(QStringLiteral("Esta mudança irá regerar as parcelas! Deseja prosseguir?")) == ui::Result::Yes) {
        // A refused check has shown its message; nothing else is said here.
        try {
            RegeraParcelas();
            // Moved on only after the regeneration has succeeded, so a second choice is compared
            // with the condition the instalments were made from, without needing another focus-in.
            condicaoPagamentoCompraOld = nova;
        } catch (...) {
        }
        return;
    }
    // A remembered 0 is put back as null, not as the number 0, so the order does not end up
    // pointing to a condition 0.
    if (condicaoPagamentoCompraOld == 0)
        condicao.clear();
    else
        condicao.setAsFloat(condicaoPagamentoCompraOld);
}

void TF_OrdemCompraDiretaDetalhe::btnGeraParcelasClick()
{
    if (!permiteAlteracao)
        return;
    // The query may not have been opened yet, and the emptiness test below needs its rows.
    if (!Q_CondicaoPagamento->active())
        AbreCondicoesPagamento();
    // With no instalments there is nothing to lose, so the question is skipped and they are
    // generated at once.
    if (Q_CondicaoPagamento->isEmpty() || ui::ask(QStringLiteral("Deseja regerar as Parcelas?")) == ui::Result::Yes)
        RegeraParcelas();
}

void TF_OrdemCompraDiretaDetalhe::RegeraParcelas()
{
    // An order being edited is saved first, so the instalments are generated from stored values.
    // The discount of the chosen condition is copied before the save in order to be stored with
    // it; if the condition is null or not in the list, DESCONTO2 keeps its value.
    if (estaEditando()) {
        const QVariant id = campo("ID_CONDICAO_PAGAMENTO_COMPRA").value();
        if (Q_ListaCondicaoPagamento->active() && !id.isNull()
            && Q_ListaCondicaoPagamento->locate(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"), id))
            campo("DESCONTO2").setValue(Q_ListaCondicaoPagamento->fieldByName(QStringLiteral("DESCONTO")).value());
        Grava();
        // Returns the order to editing, as it was before the save.
        Altera();
    }
    // Checked before anything is deleted.
    if (campo("PREVISAO_ENTREGA").isNull()) {
        ui::showError(QStringLiteral("ATENÇÃO! É necessário informar o Prazo de Entrega na aba Entrega antes de Gerar as "
                                     "Parcelas Pagamento. Por favor verifique."));
        // The message has been shown, so this only stops the work. It also keeps
        // cmbPrazoPagamentoCloseUp from remembering the new condition.
        throw rtl::SilentAbort();
    }
    // Filled after the save above, so the total and the delivery date are those the order has now,
    // not those from before it.
    OrdemParcelada ordem;
    ordem.ano = campo("ANO_ORDEM_COMPRA").value();
    ordem.numero = campo("NUMERO_ORDEM_COMPRA").value();
    ordem.idCondicao = campo("ID_CONDICAO_PAGAMENTO_COMPRA").value();
    ordem.empresa = campo("CODIGO_EMPRESA").value();
    ordem.previsaoEntrega = campo("PREVISAO_ENTREGA").value().toDate();
    ordem.valorTotal = campo("VALOR_TOTAL").asFloat();
    // The parameters are taken from the order again and the query is closed first, so that opening
    // it runs it anew for this order.
    auto reabre = [this] {
        Q_CondicaoPagamento->close();
        Q_CondicaoPagamento->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(campo("ANO_ORDEM_COMPRA").value());
        Q_CondicaoPagamento->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(campo("NUMERO_ORDEM_COMPRA").value());
        Q_CondicaoPagamento->open();
    };
    try {
        geraParcelasPagamento(conexao(), ordem);
    } catch (...) {
        // The grid is reloaded on failure too, so it shows the stored instalments; the rethrow
        // then tells the caller that nothing was regenerated.
        reabre();
        throw;
    }
    reabre();
}

void TF_OrdemCompraDiretaDetalhe::btnAlteraParcelaClick()
{
    // A second press during an edit is ignored, so the amount being typed is not disturbed.
    if (!permiteAlteracao || !Q_CondicaoPagamento->active() || Q_CondicaoPagamento->isEmpty()
        || Q_CondicaoPagamento->state() == db::DataSetState::Edit)
        return;
    ui::DataSetModel &m = *cxGridParcelas->dataModel();
    m.setColumnReadOnly(m.columnOf(QStringLiteral("VALOR_PARCELA")), false);
    // Only the current instalment enters editing; the other rows are not recalculated here.
    Q_CondicaoPagamento->edit();
}

// Runs after every post, whether an amount was typed or a payment form chosen. If applyUpdates
// throws, the amount column is not locked again.
void TF_OrdemCompraDiretaDetalhe::Q_CondicaoPagamentoAfterPost()
{
    Q_CondicaoPagamento->applyUpdates();
    Q_CondicaoPagamento->commitUpdates();
    ui::DataSetModel &m = *cxGridParcelas->dataModel();
    m.setColumnReadOnly(m.columnOf(QStringLiteral("VALOR_PARCELA")), true);
}

void TF_OrdemCompraDiretaDetalhe::cxGridParcelasDBTVFORMA_PAGAMENTOPropertiesButtonClick()
{
    if (!permiteAlteracao)
        return;
    const QVariantMap fornecedor{{QStringLiteral("FORNECEDOR"), campo("CODIGO_FORNECEDOR").value()}};
    const QVariant sequencial = framework::F_PesquisaGlobalXE->Open(
        QStringLiteral("SELECT FORMA_PAGAMENTO AS \"Forma Pagamento\", CODIGO_BANCO AS \"Banco\", AGENCIA AS \"Agência\", "
                       "DIGITO_AGENCIA AS \"Dígito Agência\", CONTA AS \"Conta\", DIGITO_CONTA AS \"Dígito Conta\", "
                       "DESCRICAO_TIPO_CHAVE AS \"Tipo Chave Pix\", CHAVE_PIX AS \"Chave Pix\", "
                       "NOME_FAVORECIDO AS \"Favorecido\", CPF_CNPJ_FAVORECIDO AS \"CPF/CNPJ\", TIPO_PESSOA AS \"Tipo Pessoa\", "
                       "TIPO_CONTA AS \"Tipo\", FORMA_LANCAMENTO AS \"Forma\", DADOS_PAGAMENTOS AS \"Pagamento\", "
                       "SEQUENCIAL AS \"Seq.\" FROM KOLVA_FIN.V_DADOS_FORMA_PAGAMENTO WHERE CODIGO_FORNECEDOR = :FORNECEDOR"),
        fornecedor, 15, 1, 3, framework::pgWordSearch, QString());
    // Null means that no payment form was chosen, and the instalment stays as it is.
    if (sequencial.isNull())
        return;
    // The chosen row is read again by supplier and SEQUENCIAL, because the check below needs
    // fields the search does not return, such as TIPO_CHAVE.
    db::Query q(conexao());
    q.sql() << QStringLiteral("SELECT CODIGO_BANCO, AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, TIPO_CONTA, TIPO_CHAVE,")
            << QStringLiteral("       CHAVE_PIX, FORMA_LANCAMENTO, FORMA_PAGAMENTO, DADOS_PAGAMENTOS")
            << QStringLiteral("FROM KOLVA_FIN.V_DADOS_FORMA_PAGAMENTO WHERE CODIGO_FORNECEDOR = :FORNECEDOR AND SEQUENCIAL = :SEQUENCIAL");
    q.paramByName(QStringLiteral("FORNECEDOR")).setValue(campo("CODIGO_FORNECEDOR").value());
    q.paramByName(QStringLiteral("SEQUENCIAL")).setValue(sequencial);
    q.open();
    if (q.isEmpty())
        return;
    auto texto = [&q](const char *c) { return q.fieldByName(QString::fromLatin1(c)).asString(); };
    DadosPagamento dados;
    dados.formaLancamento = texto("FORMA_LANCAMENTO");
    dados.tipoConta = texto("TIPO_CONTA");
    dados.tipoChave = texto("TIPO_CHAVE");
    dados.chavePix = texto("CHAVE_PIX");
    dados.codigoBanco = texto("CODIGO_BANCO");
    dados.agencia = texto("AGENCIA");
    dados.digitoAgencia = texto("DIGITO_AGENCIA");
    dados.conta = texto("CONTA");
    dados.digitoConta = texto("DIGITO_CONTA");
    // Checked before the instalment enters editing, so a refused payment form leaves it unchanged.
    if (DadosPagamentoIncompletos(dados)) {
        ui::showWarning(QStringLiteral("Não é possível utilizar essa Forma de Pagamento porque o Fornecedor %1 está com a "
                                       "Preferência de Pagamento e Dados Bancários incompletos! Por favor, preencha essas "
                                       "informações no Cadastro da Entidade / Fornecedor para prosseguir!")
                            .arg(campo("CODIGO_FORNECEDOR").asString() + QStringLiteral("-")
                                 + campo("RAZAO_SOCIAL_FORNECEDOR").asString()),
                        QStringLiteral("Atenção"));
        throw rtl::SilentAbort();
    }
    // An instalment already in editing through "Altera Parcela" is not restarted: an amount typed
    // there is posted together with the payment form.
    if (Q_CondicaoPagamento->state() == db::DataSetState::Browse)
        Q_CondicaoPagamento->edit();
    Q_CondicaoPagamento->fieldByName(QStringLiteral("FORMA_PAGAMENTO")).setValue(q.fieldByName(QStringLiteral("FORMA_PAGAMENTO")).value());
    // The source column is DADOS_PAGAMENTOS, the instalment's is DADOS_PAGAMENTO. The bank and Pix
    // fields read above serve only the check and are not copied.
    Q_CondicaoPagamento->fieldByName(QStringLiteral("DADOS_PAGAMENTO")).setValue(q.fieldByName(QStringLiteral("DADOS_PAGAMENTOS")).value());
    // Posting triggers Q_CondicaoPagamentoAfterPost, which applies the change and locks the amount
    // column.
    Q_CondicaoPagamento->post();
}

} // namespace kolva::purchasing
