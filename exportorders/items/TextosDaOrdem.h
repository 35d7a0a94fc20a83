#pragma once
// The order's bank and requirement memos with the buttons that copy a chosen
// standard text into them (inner tabs "Dados Bancários" and "Exigências" of
// the tab "Venda"). A chosen bank observation is read by its own key, so the
// text copied is the one the person picked even when the bank has several.
#include <QObject>
#include <functional>

class QToolButton;
class QWidget;

namespace kolva::db { class DataSource; class Query; class Session; }
namespace kolva::ui { class DbMemo; }

namespace kolva::exportorders {

class TextosDaOrdem : public QObject {
    Q_OBJECT
public:
    // `ordem` is the list's MainTable, shown through `ds`.
    TextosDaOrdem(QWidget *bancarios, QWidget *exigencias, db::Query &ordem, db::DataSource *ds,
                  std::function<db::Session &()> sessao);

    ui::DbMemo *mmoBancoBrasil = nullptr;          // "Banco Beneficiário"    BANCO_BRASIL
    ui::DbMemo *mmoBancoExterior = nullptr;        // "Banco do Cliente"      BANCO_EXTERIOR
    ui::DbMemo *mmoBancoCoResponsavel = nullptr;   // "Banco Co-responsável"  BANCO_CO_RESPONSAVEL
    ui::DbMemo *mmoObservacaoExigencia = nullptr;  // "Observação"            OBSERVACAO_EXIGENCIA
    QToolButton *SpeedButton13 = nullptr;          // observation of the order's bank
    QToolButton *btnBancoCliente = nullptr;        // observation of any bank
    QToolButton *SpeedButton14 = nullptr;          // a client-bank text of another order
    QToolButton *SpeedButton12 = nullptr;          // the bank observation list
    QToolButton *btnObservacaoExigencia = nullptr; // a requirement text
    QToolButton *btnAddObservacaoExigencia = nullptr; // the requirement list

    void SpeedButton13Click();
    void btnBancoClienteClick();
    void SpeedButton14Click();
    void SpeedButton12Click();
    void btnObservacaoExigenciaClick();
    void btnAddObservacaoExigenciaClick();

private:
    void copiaObservacaoBanco(const QString &condicao, ui::DbMemo *memo, const char *campo);
    void copia(ui::DbMemo *memo, const char *campo, const QString &texto);

    db::Query &m_ordem;
    std::function<db::Session &()> m_sessao;
};

} // namespace kolva::exportorders
