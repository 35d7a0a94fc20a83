#pragma once
// The standard texts an export order copies into its memos: bank observations
// (one or more per bank) and the importer's requirement texts, each a list
// screen with its record editor.
//
//   TF_OrdemVendaExportacaoObservacaoBanco lista;   // "Observação Banco Exportação"
//   ui::interaction().showModal(lista);
#include "framework/DetailGrid.h"
#include "framework/lists/EntryGrid.h"

#include <memory>

namespace kolva::framework { class LookupBinding; }
namespace kolva::ui { class DbEdit; class DbMemo; class DbGrid; }

namespace kolva::exportorders {

// Bank observations: KOLVA_VEN.ORDEM_VENDA_OBS_BANCO.
class TF_OrdemVendaExportacaoObservacaoBancoDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_OrdemVendaExportacaoObservacaoBancoDetalhe(QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoObservacaoBancoDetalhe() override;

    ui::DbEdit *DBEdit16 = nullptr;      // "Banco"
    QToolButton *b_banco = nullptr;
    ui::DbEdit *edtNomeBanco = nullptr;
    ui::DbMemo *mmoObservacao = nullptr; // "Observação"

    // Binds the controls to the list's main table before it opens the editor.
    void ligaA(db::Query &mainTable, db::DataSource *ds);

private:
    std::unique_ptr<framework::LookupBinding> m_banco;
};

class TF_OrdemVendaExportacaoObservacaoBanco : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_OrdemVendaExportacaoObservacaoBanco(QWidget *parent = nullptr);
    ~TF_OrdemVendaExportacaoObservacaoBanco() override;

    ui::DbGrid *grdObservacao = nullptr;
    TF_OrdemVendaExportacaoObservacaoBancoDetalhe *detalhe() const { return m_detalhe.get(); }

    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;

private:
    std::unique_ptr<TF_OrdemVendaExportacaoObservacaoBancoDetalhe> m_detalhe;
};

// Requirement texts: KOLVA_VEN.ORDEM_VENDA_EXIGENCIA.
class TF_OrdemVendaDetalheExigenciaDetalhe : public framework::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_OrdemVendaDetalheExigenciaDetalhe(QWidget *parent = nullptr);

    ui::DbEdit *edtCodigo = nullptr;      // "Código", read-only
    ui::DbMemo *mmoObservacao = nullptr;  // "Observação"

    void ligaA(db::DataSource *ds);
};

class TF_OrdemVendaDetalheExigencia : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_OrdemVendaDetalheExigencia(QWidget *parent = nullptr);

    ui::DbGrid *grdExigencia = nullptr;
    TF_OrdemVendaDetalheExigenciaDetalhe *detalhe() const { return m_detalhe; }

    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;

private:
    TF_OrdemVendaDetalheExigenciaDetalhe *m_detalhe = nullptr; // owned by the list
};

} // namespace kolva::exportorders
