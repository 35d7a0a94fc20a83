#pragma once
// The host's print form TF_CertificadoInspecao as the print layouts see it.
//
// The form belongs to the host: the host creates it, opens its datasets,
// fills the edits, lists the selected orders in KOLVA.CLAUSULA_IN under key 0,
// opens the report on RDprint1 (or RDprint2) and then calls a print export
// with the address of its variable that holds the form. The layouts read and
// write the form only through this class.
//
// A host implements the component accessors (datasets and print components)
// and may override the controls' accessors to read its own widgets; the
// controls below keep their values in memory by default. The two methods
// VerificaConsignatarioDestino and SubstituiQuebraLinha are the module's.
#include "platform/db/DataSet.h"
#include "platform/print/PrintComponent.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>

namespace kolva::printing {

// A one-line text edit.
class TEdit {
public:
    virtual ~TEdit() = default;
    virtual QString Text() const { return m_text; }
    virtual void setText(const QString &text) { m_text = text; }

private:
    QString m_text;
};

class TCheckBox {
public:
    virtual ~TCheckBox() = default;
    virtual bool Checked() const { return m_checked; }
    virtual void setChecked(bool checked) { m_checked = checked; }

private:
    bool m_checked = false;
};

// Radio group; -1 when no item is chosen.
class TRadioGroup {
public:
    virtual ~TRadioGroup() = default;
    virtual int ItemIndex() const { return m_index; }
    virtual void setItemIndex(int index) { m_index = index; }

private:
    int m_index = -1;
};

// Numeric edit holding a floating value.
class TNumEdit {
public:
    virtual ~TNumEdit() = default;
    virtual double Value() const { return m_value; }
    virtual void setValue(double value) { m_value = value; }

private:
    double m_value = 0;
};

// Time edit; midnight (00:00:00.000) is the "zero" time, meaning none entered.
class TTimeEdit {
public:
    virtual ~TTimeEdit() = default;
    virtual QTime Time() const { return m_time; }
    virtual void setTime(const QTime &time) { m_time = time.isValid() ? time : QTime(0, 0); }
    bool isZero() const { return Time() == QTime(0, 0); }

private:
    QTime m_time{0, 0};
};

// Date edit; an invalid date is the empty value (zero or less).
class TDateEdit {
public:
    virtual ~TDateEdit() = default;
    virtual QDate Date() const { return m_date; }
    virtual void setDate(const QDate &date) { m_date = date; }

private:
    QDate m_date;
};

// Multi-select grid of the load's orders: how many rows are selected and
// which (their record numbers in Q_Pedidos, when the host gives them).
class TDBGrid {
public:
    virtual ~TDBGrid() = default;
    virtual int SelectedRowsCount() const { return m_selected; }
    virtual void setSelectedRowsCount(int count) { m_selected = count; }
    virtual QList<int> SelectedRows() const { return m_rows; }
    void setSelectedRows(const QList<int> &recNos)
    {
        m_rows = recNos;
        m_selected = int(recNos.size());
    }

private:
    int m_selected = 0;
    QList<int> m_rows;
};

// Multi-line memo. Text() is every line followed by CR LF, as the classic
// memo gives it; setText splits at CR LF, CR or LF.
//
// Lines() are the lines of the text (its hard line breaks). A memo control
// also wraps long lines at its width on screen; LinhasExibidas() are the
// lines as the control shows them (LarguraQuebra characters a line, 0 for no
// wrap), which some layouts count, read and delete.
class TMemo {
public:
    virtual ~TMemo() = default;
    virtual QStringList Lines() const { return m_lines; }
    virtual void setLines(const QStringList &lines) { m_lines = lines; }
    QString Text() const;
    void setText(const QString &text);

    int LarguraQuebra() const { return m_larguraQuebra; }
    void setLarguraQuebra(int caracteres) { m_larguraQuebra = caracteres; }
    // Word wrap: a line longer than the width breaks at its last blank that
    // fits (the blank goes), or at the width when a word is longer.
    QStringList LinhasExibidas() const;
    // Deletes one shown line; the other shown lines become the memo's lines.
    void ApagaLinhaExibida(int indice);

private:
    QStringList m_lines;
    int m_larguraQuebra = 0;
};

// Keeps a memo's lines and puts them back exactly when it goes out of scope
// (errors included): a layout that rewrites the memo while it prints leaves
// the operator's text as it was.
class MemoPreservado {
public:
    explicit MemoPreservado(TMemo &memo) : m_memo(memo), m_linhas(memo.Lines()) {}
    ~MemoPreservado()
    {
        if (m_memo.Lines() != m_linhas)
            m_memo.setLines(m_linhas);
    }
    MemoPreservado(const MemoPreservado &) = delete;
    MemoPreservado &operator=(const MemoPreservado &) = delete;

private:
    TMemo &m_memo;
    QStringList m_linhas;
};

class TF_CertificadoInspecao {
public:
    virtual ~TF_CertificadoInspecao();

    // ---- components owned by the host
    virtual db::DataSet &Q_Empresa() = 0;        // CIDADE, NOME_EMPRESA of the selected company
    virtual print::PrintComponent &RDprint1() = 0; // 136 columns, 44 lines, default pitch 17 cpi
    virtual db::DataSet &Q_Relatorio() = 0;      // the report rows
    virtual TDBGrid &DBGrid2() = 0;              // the load's orders (over Q_Pedidos), multi-select
    virtual db::DataSet &Q_Pedidos() = 0;        // SEQUENCIAL_PEDIDO, OBSERVACAO_CERTIFICADO
    virtual db::DataSet &Q_Verifica_Imprime_Dados() = 0; // IMPRIME_DADOS_CERTIFICADO, SOMA_FRETE_NOTA
    virtual db::DataSet &Q_SIF() = 0;            // SIF of the lots of the orders under key 0; layouts reopen it
    virtual print::PrintComponent &RDprint2() = 0; // 92 columns, 50 lines, default pitch 10 cpi

    // ---- controls: item 0 "Guia de Trânsito", 1 "Certificado Sanitário",
    // 2 "Certificado Adicional"
    virtual TRadioGroup &AdrockRadioGroup1() = 0;
    virtual TEdit &edSerie() = 0;
    virtual TEdit &edGrau2() = 0;
    virtual TNumEdit &edVias() = 0;
    virtual TEdit &edGrau1() = 0;
    virtual TEdit &edit_notas() = 0;
    virtual TEdit &edit_consignatario() = 0;
    virtual TEdit &edit_destino() = 0;
    virtual TCheckBox &CheckBox1() = 0;
    virtual TTimeEdit &AdrockDateTimeEdit3() = 0;
    virtual TEdit &edtPontoEmbarque() = 0;
    virtual TEdit &edtMarca() = 0;
    virtual TEdit &edtEstabelecimentoOrigem() = 0;
    virtual TEdit &edtRemetente() = 0;
    virtual TEdit &edtEmbarcador() = 0;
    virtual TCheckBox &CheckBox2() = 0;
    virtual TEdit &EdtSIF() = 0;
    virtual TMemo &DBMemo1() = 0;                // OBSERVACAO_CERTIFICADO of the current order
    virtual TMemo &Memo1() = 0;
    virtual TEdit &edObsGeral() = 0;
    virtual TEdit &edit_embarcador() = 0;
    virtual TEdit &edit_remetente() = 0;
    virtual TDateEdit &edit_data_emissao() = 0;

    // ---- public fields
    int DeslocamentoColuna = 0;
    bool ImprimeDiversos = false;
    bool DiversosVerificado = false;
    QString ConsignatarioAnterior;
    QString ConsignatarioAtual;
    QString DestinoAnterior;
    QString DestinoAtual;
    double TotalQuantidadeAnterior = 0;
    double TotalPesoAnterior = 0;
    QString ConsignatarioImpresso;
    QString DestinoImpresso;
    double TotalQuantidadeImpressa = 0;
    double TotalPesoImpresso = 0;
    int NumeroDocumentoLote = 0;
    int ContadorDiversos = 0;
    int32_t LinhaInicialAlternativa = 0;

    // ---- the module's methods
    // Keeps the "DIVERSOS" decision: under the billing method "METODO_C" the
    // printed consignee and destination become the previous ones; the current
    // ones are read from Q_Relatorio's current row; the first call after
    // DiversosVerificado was cleared decides ImprimeDiversos for good.
    void VerificaConsignatarioDestino();
    // Every CR or LF among the first N characters of Texto becomes a blank,
    // N being the length of Texto trimmed of blanks and control characters.
    // The length never changes.
    QString SubstituiQuebraLinha(const QString &Texto) const;

    // The form's print blocks: the data part of a pre-printed page (invoice
    // numbers, series, page totals, temperature, transport data, consignee,
    // destination, seal, copies, observation and the date line) on RDprint1,
    // every column offset by DeslocamentoColuna. Under "METODO_C" the guide
    // blocks of Velkir and Ostrel and the Ostrel certificate's block first
    // copy the printed page totals into the previous totals they print. The
    // inspection-number lists advance DeslocamentoColuna by 5 per number and
    // give it back its value. None starts a page.
    void ImprimeRodapeVelkir();            // lines 23 to 34
    void ImprimeRodapeOstrel();            // lines 23 to 34
    void ImprimeRodapeDadosCertificado();  // lines 22 to 36
    void ImprimeRodapeDusken();            // lines 27 to 40
    void ImprimeRodapeCertificadoOstrel(); // lines 22 to 34; the issue date
};

// Two pieces of the form's print blocks that layouts with a footer of their
// own use as well.
// The inspection numbers of Q_SIF (closed and reopened first), each `prefixo`
// followed by its SIF, on `linha` from column `coluna` on, five columns apart
// whatever their length.
void ImprimeListaSif(TF_CertificadoInspecao &form, const QString &prefixo, int coluna, int linha);
// Up to two observation lines of OBSERVACAO_CERTIFICADO of Q_Relatorio's
// current row: its first 82 characters and, when the rest is not blank, the
// next 82, each trimmed with its line breaks turned into blanks. None when
// the observation is blank.
QStringList LinhasObservacaoCertificado(TF_CertificadoInspecao &form);

// The form a print export was handed: the host's variable behind its
// address. Throws std::invalid_argument when either is missing.
TF_CertificadoInspecao &FormularioDoHost(TF_CertificadoInspecao **Form);

} // namespace kolva::printing
