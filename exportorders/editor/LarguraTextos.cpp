/*
 * Finds how many characters a text column of the order can store, and applies that width in two
 * places. limitaTextosDaOrdem sets it as the typing limit of the bound controls, and
 * textoMaiorQueColuna measures the current row before a save, which also catches texts that were
 * not typed. Both rely on larguraTexto, where 0 stands for "no width to enforce", so a column is
 * either limited and checked or left out of both.
 */
#include "exportorders/editor/LarguraTextos.h"

#include "exportorders/list/OrdemVendaSql.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"

#include <QHash>
#include <QWidget>

namespace kolva::exportorders {

namespace {

// The captions the order editor shows beside its longer texts.
QString rotulo(const db::Field &campo)
{
    // Keys are in upper case because the lookup below raises the field name to upper case. A field
    // missing here is named by its own display label.
    static const QHash<QString, QString> rotulos = {
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
        {QStringLiteral("NUMERO_REFERENCIA_FRIGORIFICO"), QStringLiteral("No. Referência Frigorífico")},
        {QStringLiteral("NUMERO_REFERENCIA_CLIENTE"), QStringLiteral("No. Referência Cliente")},
        {QStringLiteral("MARCA"), QStringLiteral("Marca")},
        {QStringLiteral("SHIPPER_BL"), QStringLiteral("Shipper")},
        {QStringLiteral("DADOS_BANCO"), QStringLiteral("Dados Bancários (Comissão)")},
        {QStringLiteral("SHIPPING_MARKS"), QStringLiteral("Shiping Marks")},
        {QStringLiteral("OBSERVACAO_INCOTERMS"), QStringLiteral("Observações Incoterms")},
        {QStringLiteral("OBSERVACAO_CONDICAO"), QStringLiteral("Observação (Condições)")},
        {QStringLiteral("INSURANCE"), QStringLiteral("Insurance")},
        {QStringLiteral("VALIDITY"), QStringLiteral("Validity")},
        {QStringLiteral("TEMPERATURE"), QStringLiteral("Temperature")},
        {QStringLiteral("PACKING"), QStringLiteral("Packing")},
        {QStringLiteral("BANCO_BRASIL"), QStringLiteral("Banco Beneficiário")},
        {QStringLiteral("BANCO_EXTERIOR"), QStringLiteral("Banco do Cliente")},
        {QStringLiteral("BANCO_CO_RESPONSAVEL"), QStringLiteral("Banco Co-responsável")},
        {QStringLiteral("REQUER_INSPECAO"), QStringLiteral("Requer Inspeção")},
        {QStringLiteral("INSPETOR"), QStringLiteral("Inspetor")},
        {QStringLiteral("LICENCA_IMPORTACAO"), QStringLiteral("Licença Importação")},
        {QStringLiteral("OUTRAS_INSTRUCOES"), QStringLiteral("Outras Instruções")},
        {QStringLiteral("OBSERVACAO_EXIGENCIA"), QStringLiteral("Observação (Exigências)")},
        {QStringLiteral("ENDERECO_CLIENTE"), QStringLiteral("Endereço Importador")},
        {QStringLiteral("ENDERECO_NOTIFICADO"), QStringLiteral("Endereço Notificado")},
        {QStringLiteral("ENDERECO_CONSIGNATARIO"), QStringLiteral("Endereço Consignatário")},
    };
    return rotulos.value(campo.fieldName().toUpper(), campo.displayLabel());
}

} // namespace

int larguraTexto(const db::Field &campo)
{
    // Calculated and lookup fields, other data types and fields without a declared size have no
    // width to enforce.
    if (campo.kind() != db::FieldKind::Data || campo.dataType() != db::FieldType::String || campo.size() <= 0)
        return 0;
    // A string field that the order's save does not write, such as a description read from another
    // table, gives 0 even when its size is known.
    return colunasGravadasOrdemVenda().contains(campo.fieldName(), Qt::CaseInsensitive) ? campo.size() : 0;
}

void limitaTextosDaOrdem(QWidget *raiz, const db::DataSet &ordem)
{
    if (!raiz)
        return;
    // The datasets are compared by address, so a control bound to a field of the same name in
    // another dataset is not limited by the order's columns. A control without a field gives 0.
    auto largura = [&](ui::FieldLink *link) {
        auto *l = qobject_cast<ui::DataFieldLink *>(link);
        const db::Field *f = l ? l->field() : nullptr;
        return f && &f->dataSet() == &ordem ? larguraTexto(*f) : 0;
    };
    // The result is set even when it is 0, so it replaces any limit the edit had before. Memos
    // below are treated differently.
    for (ui::DbLineEdit *e : raiz->findChildren<ui::DbLineEdit *>())
        e->setTextLimit(largura(e->fieldLink()));
    // A memo that holds fewer characters than its column keeps its own limit.
    for (ui::DbMemo *m : raiz->findChildren<ui::DbMemo *>()) {
        const int coluna = largura(m->fieldLink());
        // For a column of 200, a memo without a limit (0) or with 500 gets 200, while one limited
        // to 80 stays at 80.
        if (coluna > 0 && (m->textLimit() == 0 || m->textLimit() > coluna))
            m->setTextLimit(coluna);
    }
    for (ui::DbComboBox *c : raiz->findChildren<ui::DbComboBox *>())
        c->setTextLimit(largura(c->fieldLink()));
}

QString textoMaiorQueColuna(const db::DataSet &ordem)
{
    for (int i = 0; i < ordem.fieldCount(); ++i) {
        const db::Field &f = ordem.field(i);
        const int largura = larguraTexto(f);
        // Fields without an enforced width and null values are skipped; the first text that is too
        // long ends the search.
        if (largura <= 0 || f.isNull())
            continue;
        const int tamanho = int(f.asString().size());
        if (tamanho > largura)
            return QStringLiteral("O texto de \"%1\" tem %2 caracteres e o campo aceita no máximo %3. "
                                  "Reduza o texto antes de gravar.")
                .arg(rotulo(f))
                .arg(tamanho)
                .arg(largura);
    }
    return QString();
}

} // namespace kolva::exportorders
