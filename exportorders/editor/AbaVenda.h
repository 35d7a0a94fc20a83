#pragma once
// The coded fields of the order editor's tab "Venda": each is an edit, a
// search button (F3 in the edit presses it while it is enabled) and the
// description beside it, tied by the platform's lookup binding. The button
// opens the global search with the order's values bound; a chosen code is
// written into the field and the edit's exit check (ChecagensVenda) runs, as
// it does when the person leaves the edit. Beside them: the address buttons
// (complement dialog), the suggestion lists of Packing, Temperature and
// Validity, and the shipping close button the editor puts on "Invoices". The
// proforma field links a proforma (VinculoProforma): its data is copied into
// the order and the copied fields are locked while the link lasts; the order's
// production companies become the proforma's when the order is saved.
#include "exportorders/editor/ChecagensVenda.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <vector>

class QGroupBox;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kolva::db { class DataSet; class DataSource; class Query; class Session; }
namespace kolva::framework { class LookupBinding; class PesquisaGlobalDialog; }
namespace kolva::ui {
class DbCheckBox; class DbComboBox; class DbDateEdit; class DbEdit; class DbLookupComboBox; class DbMemo; class DbRadioGroup;
class DbYearEdit;
}

namespace kolva::exportorders {

class TF_OrdemVendaExportacaoComplemento;

// The lookups of the tab, by their edit.
enum class Pesquisa {
    Importador, Consignatario, Notificado, Despachante, Agente, Comprador, Seller, Pais, MercadoDestino,
    PortoDestino, Moeda, FormaPagamento, Incoterms, Banco, Idioma, Proforma
};

class AbaVenda : public QObject {
    Q_OBJECT
public:
    // `ordem` is the list's MainTable (shown through `ds`); `sessao` gives the
    // host session when a check runs.
    AbaVenda(QWidget *aba, db::Query &ordem, db::DataSource *ds, std::function<db::Session &()> sessao);

    // The edit, button and description of a lookup.
    ui::DbEdit *edit(Pesquisa p) const { return m_linhas.at(p).edit; }
    QToolButton *botao(Pesquisa p) const { return m_linhas.at(p).botao; }
    // The panel above the inner tabs and the inner tabs' pages.
    QWidget *pnlTopo = nullptr, *TabNegociacao = nullptr, *TabCondicoes = nullptr, *TabDadosBancarios = nullptr,
            *TabExigencias = nullptr;
    // The two columns of the panel and of the first two inner tabs (rows are
    // added to a column, not to the page).
    QWidget *pnlTopoEsquerda = nullptr, *pnlTopoDireita = nullptr, *NegociacaoEsquerda = nullptr,
            *NegociacaoDireita = nullptr, *CondicoesEsquerda = nullptr, *CondicoesDireita = nullptr;
    // Adds a plain field (label and control) to a page.
    void adiciona(QWidget *pagina, const QString &rotulo, QWidget *campo);
    ui::DbEdit *descricao(Pesquisa p) const { return m_linhas.at(p).descricao; }
    ui::DbRadioGroup *rgPrePagamento = nullptr;
    QGroupBox *GroupBoxComissao = nullptr;
    ui::DbEdit *edtPercentualComissao = nullptr;
    ui::DbRadioGroup *rgTipoComissao = nullptr;
    ui::DbMemo *mmoDadosBanco = nullptr; // the agent's bank data, locked with the commission
    // Plain fields of the inner tabs.
    ui::DbRadioGroup *AdrockDBRadioGroup1 = nullptr; // the consignee's type
    ui::DbEdit *edtMarca = nullptr, *edtInsurance = nullptr, *edtBrand = nullptr, *edtRequerInspecao = nullptr,
               *edtInspetor = nullptr, *edtLicencaImportacao = nullptr, *edtOutrasInstrucoes = nullptr;
    ui::DbMemo *mmoShipper = nullptr, *mmoShippingMarks = nullptr, *mmoObservacaoIncoterms = nullptr,
               *mmoObservacaoCondicao = nullptr;
    ui::DbDateEdit *edtDataAssinatura = nullptr, *edtVigenciaInicial = nullptr, *edtVigenciaFinal = nullptr;
    ui::DbCheckBox *chkExigencia = nullptr;
    // Address buttons of the notify party, the importer and the consignee,
    // and their dialog.
    QToolButton *SpeedButton9 = nullptr, *SpeedButton10 = nullptr, *SpeedButton11 = nullptr;
    TF_OrdemVendaExportacaoComplemento *F_OrdemVendaExportacaoComplemento = nullptr;
    // Free texts with suggestions.
    ui::DbComboBox *cbxValidity = nullptr, *cbxTemperature = nullptr, *cbxPacking = nullptr;
    // "&Encerrar Expedição" / "&Desfazer Encerramento Expedição", made by
    // criaBotaoEncerramento on the page the editor gives.
    QToolButton *SpeedButton15 = nullptr;
    QToolButton *criaBotaoEncerramento(QWidget *pai);
    // A week of the year chosen by its text ("Semana 07"), stored as its number;
    // the weeks come from `semanas` when the editor shows.
    ui::DbLookupComboBox *seletorSemana(QWidget *pai, const char *nome, const char *campo);
    db::DataSet *semanas = nullptr;
    ui::DbYearEdit *edtShipAnoInicio = nullptr, *edtShipAnoFinal = nullptr;
    // Saves the order (post rules included) and puts it back into edit.
    std::function<void()> grava = [] {};

    // Button pressed: search, then the exit check. Also what F3 does.
    void pesquisa(Pesquisa p);
    // The exit check of one edit (aborts silently after a refusal).
    void sai(Pesquisa p);

    // Editor's show: the proforma number read, the country chain, the locks.
    void mostra();
    // Show of the tab, at every show: commission editable only while the
    // order has no invoice, the currency and pre-payment locks.
    void TabDadosShow();
    void ConfiguraCamposComissao(bool onOff);
    void HabilitaMoeda();
    void HabilitaPrePagamento();
    void BloqueiaCamposProforma();
    // The suggestion lists; on a new order the first one is filled in.
    void CarregaComboPacking();
    void CarregaComboTemperature();
    void CarregaComboValidity();
    // The shipping close or its undo, by the button's caption.
    void SpeedButton15Click();
    // The order's production companies become the linked proforma's; runs in
    // the save's transaction (nothing to do when no proforma was linked since
    // the editor was shown).
    void gravaEmpresasProforma();

    // The number last accepted in the proforma field.
    QString numeroProformaOld;
    // The order is in no production plan (its proforma may change).
    std::function<bool()> permiteAlterarProforma = [] { return true; };
    // Called with the tab "Contra Marca" visibility after the market check.
    std::function<void(bool)> contraMarcaVisivel = [](bool) {};
    // The items must be read again at the next visit of "Produtos".
    std::function<void()> recarregaProdutos = [] {};
    // The currency or the payment form was checked: the sale currency's
    // symbol (CIFRA_MOEDA) may have changed, and captions showing it follow.
    std::function<void()> moedaChecada = [] {};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Linha {
        ui::DbEdit *edit = nullptr;
        QToolButton *botao = nullptr;
        ui::DbEdit *descricao = nullptr;
        QString campo;
        QPointer<framework::LookupBinding> binding;
    };
    std::vector<ui::DbLookupComboBox *> m_semanas;
    void linha(Pesquisa p, QWidget *pai, const char *rotulo, const char *nomeEdit, const char *campo,
               const char *nomeBotao, const char *campoDescricao);
    // Ties each edit to the global search dialog (again when it was replaced).
    void ligaPesquisas();
    QToolButton *botaoEndereco(QWidget *pai, Pesquisa p, const char *nome, const char *dica, QGroupBox *grupo);
    void carregaSugestoes(ui::DbComboBox *combo, const char *coluna);
    void criaCamposSimples(QWidget *negociacao, QWidget *condicoes);
    // "Shipments Date" and "Shipments Date Finish": a year and a week each, on one line.
    void criaEmbarques();
    void mostraEncerramento();
    void saiProforma();
    void aplicaDadosProforma(const QString &numeroNovo, const QString &numeroAntigo);
    bool editando() const;
    ChecagensVenda checagens() const;
    void travaEdit(Pesquisa p, bool travado);

    db::Query &m_ordem;
    db::DataSource *m_ds;
    std::function<db::Session &()> m_sessao;
    std::map<Pesquisa, Linha> m_linhas;
    QTabWidget *m_internas = nullptr;
    QVariant m_proformaVinculada; // the proforma linked since the editor's show, not yet saved
    framework::PesquisaGlobalDialog *m_pesquisaLigada = nullptr;
};

} // namespace kolva::exportorders
