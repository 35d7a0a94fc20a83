// The instalments of the purchase order editor ("Parcelas" on the tab
// "Condições Comerciais"): regenerated from the payment condition when the
// condition changes or on "Regerar Parcelas", and an instalment's amount
// changed through "Altera Parcela".
#include "purchasing/OrdemCompraDiretaDetalhe.h"

#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/DbControls.h"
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
    EntradaCondicao(QObject *pai, std::function<void()> aoEntrar) : QObject(pai), m_aoEntrar(std::move(aoEntrar)) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusIn)
            ui::guard(m_aoEntrar);
        return false;
    }

private:
    std::function<void()> m_aoEntrar;
};

} // namespace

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
    static_cast<QBoxLayout *>(grupo->layout())->insertLayout(0, botoes);
    connect(btnAlteraParcela, &QToolButton::clicked, this, [this] { ui::guard([&] { btnAlteraParcelaClick(); }); });
    connect(btnGeraParcelas, &QToolButton::clicked, this, [this] { ui::guard([&] { btnGeraParcelasClick(); }); });
    // Insert on the grid regenerates, as "Adiciona" of its menu does.
    auto *adiciona = new QAction(QStringLiteral("&Adiciona"), cxGridParcelas);
    adiciona->setShortcut(Qt::Key_Insert);
    adiciona->setShortcutContext(Qt::WidgetShortcut);
    cxGridParcelas->addAction(adiciona);
    cxGridParcelas->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(adiciona, &QAction::triggered, this, [this] { ui::guard([&] { btnGeraParcelasClick(); }); });

    cmbPrazoPagamento->installEventFilter(new EntradaCondicao(this, [this] { cmbPrazoPagamentoEnter(); }));
    // Runs after the box has written the chosen condition into the order.
    connect(cmbPrazoPagamento, &QComboBox::activated, this, [this](int) { ui::guard([&] { cmbPrazoPagamentoCloseUp(); }); });

    Q_CondicaoPagamento->setKeyFields({QStringLiteral("ID_PAGAMENTO_ORDEM")});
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
    condicaoPagamentoCompraOld = campo("ID_CONDICAO_PAGAMENTO_COMPRA").asFloat();
}

void TF_OrdemCompraDiretaDetalhe::cmbPrazoPagamentoCloseUp()
{
    db::Field &condicao = campo("ID_CONDICAO_PAGAMENTO_COMPRA");
    const double nova = condicao.asFloat();
    if (nova == condicaoPagamentoCompraOld)
        return;
    if (ui::ask(QStringLiteral("Esta mudança irá regerar as parcelas! Deseja prosseguir?")) == ui::Result::Yes) {
        // A refused check has shown its message; nothing else is said here.
        try {
            RegeraParcelas();
            condicaoPagamentoCompraOld = nova;
        } catch (...) {
        }
        return;
    }
    if (condicaoPagamentoCompraOld == 0)
        condicao.clear();
    else
        condicao.setAsFloat(condicaoPagamentoCompraOld);
}

void TF_OrdemCompraDiretaDetalhe::btnGeraParcelasClick()
{
    if (!Q_CondicaoPagamento->active())
        AbreCondicoesPagamento();
    if (Q_CondicaoPagamento->isEmpty() || ui::ask(QStringLiteral("Deseja regerar as Parcelas?")) == ui::Result::Yes)
        RegeraParcelas();
}

void TF_OrdemCompraDiretaDetalhe::RegeraParcelas()
{
    if (estaEditando()) {
        const QVariant id = campo("ID_CONDICAO_PAGAMENTO_COMPRA").value();
        if (Q_ListaCondicaoPagamento->active() && !id.isNull()
            && Q_ListaCondicaoPagamento->locate(QStringLiteral("ID_CONDICAO_PAGAMENTO_COMPRA"), id))
            campo("DESCONTO2").setValue(Q_ListaCondicaoPagamento->fieldByName(QStringLiteral("DESCONTO")).value());
        Grava();
        Altera();
    }
    // Checked before anything is deleted.
    if (campo("PREVISAO_ENTREGA").isNull()) {
        ui::showError(QStringLiteral("ATENÇÃO! É necessário informar o Prazo de Entrega na aba Entrega antes de Gerar as "
                                     "Parcelas Pagamento. Por favor verifique."));
        throw rtl::SilentAbort();
    }
    OrdemParcelada ordem;
    ordem.ano = campo("ANO_ORDEM_COMPRA").value();
    ordem.numero = campo("NUMERO_ORDEM_COMPRA").value();
    ordem.idCondicao = campo("ID_CONDICAO_PAGAMENTO_COMPRA").value();
    ordem.empresa = campo("CODIGO_EMPRESA").value();
    ordem.previsaoEntrega = campo("PREVISAO_ENTREGA").value().toDate();
    ordem.valorTotal = campo("VALOR_TOTAL").asFloat();
    auto reabre = [this] {
        Q_CondicaoPagamento->close();
        Q_CondicaoPagamento->paramByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(campo("ANO_ORDEM_COMPRA").value());
        Q_CondicaoPagamento->paramByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(campo("NUMERO_ORDEM_COMPRA").value());
        Q_CondicaoPagamento->open();
    };
    try {
        geraParcelasPagamento(conexao(), ordem);
    } catch (...) {
        reabre();
        throw;
    }
    reabre();
}

void TF_OrdemCompraDiretaDetalhe::btnAlteraParcelaClick()
{
    if (!Q_CondicaoPagamento->active() || Q_CondicaoPagamento->isEmpty()
        || Q_CondicaoPagamento->state() == db::DataSetState::Edit)
        return;
    cxGridParcelas->setReadOnly(false);
    Q_CondicaoPagamento->edit();
}

void TF_OrdemCompraDiretaDetalhe::Q_CondicaoPagamentoAfterPost()
{
    Q_CondicaoPagamento->applyUpdates();
    Q_CondicaoPagamento->commitUpdates();
    cxGridParcelas->setReadOnly(true);
}

} // namespace kolva::purchasing
