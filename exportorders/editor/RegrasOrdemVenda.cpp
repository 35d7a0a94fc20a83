/*
 * Checks an order before it is posted and carries a changed proforma into its items afterwards.
 * antesDeGravar runs numbered checks in a fixed order, filling keys and display texts on the way;
 * a refusal shows its message, usually moves the focus and raises SilentAbort. It also remembers
 * the proforma number last stored, which depoisDeGravar compares with the posted one, so both must
 * be called on the same object, in that order. The free functions below them write the production
 * distribution and the proforma's products, each in its own unit of work.
 */
#include "exportorders/editor/RegrasOrdemVenda.h"

#include "exportorders/editor/ChecagensVenda.h"
#include "exportorders/editor/LarguraTextos.h"
#include "exportorders/editor/ParametrosSql.h"

#include "core/Kolva.h"
#include "platform/db/Backend.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/rtl/SilentAbort.h"
#include "platform/ui/Interaction.h"

#include <cmath>
#include <initializer_list>
#include <vector>
#include <utility>

namespace kolva::exportorders {

namespace {

const QString kAdvertencia = QStringLiteral(".:: Advertência ::.");

db::Field &campo(db::DataSet &d, const char *nome)
{
    return d.fieldByName(QLatin1String(nome));
}

// Null or an empty text.
bool vazio(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

bool vazio(db::Field &f)
{
    return vazio(f.value());
}

// A code that names a party: neither null nor 0.
bool informado(db::Field &f)
{
    return !f.isNull() && f.asFloat() != 0;
}

// One value from a statement whose values are bound in order.
QVariant valor(db::Session &s, const QString &sql, std::initializer_list<QVariant> valores)
{
    return valorSql(s, sql, valores);
}

// The exception carries no text, so the message has to be shown before this is called. Being
// noreturn, it lets the checks go on without an else branch.
[[noreturn]] void recusa()
{
    throw rtl::SilentAbort();
}

// The entity of a party is active (a party without one is not).
bool entidadeAtiva(db::Session &s, const QString &tabela, const QString &chave, const QVariant &codigo)
{
    // Goes from the party's code to its ID_ENTIDADE, and from there to the active flag. A missing
    // entity is looked up as 0.
    const QVariant entidade = core::BuscaCampo(s, tabela, QStringLiteral("ID_ENTIDADE"), chave, QString(), codigo);
    return core::BuscaEntidadeAtiva(s, entidade.isNull() ? 0.0 : entidade.toDouble()) != 0;
}

// Only the first character counts. An empty text is mapped to character 0 and so falls to the
// default, as an unknown letter does; the caller then leaves the description as it was.
QString textoTipoComissao(const QString &tipo)
{
    switch (tipo.isEmpty() ? char16_t(0) : tipo.at(0).unicode()) {
    case 'D': return QStringLiteral("Deduzido da Fatura");
    case 'G': return QStringLiteral("Conta Gráfica");
    case 'P': return QStringLiteral("Pago em Território Nacional");
    case 'R': return QStringLiteral("Remeter");
    case 'S': return QStringLiteral("Sem Comissão");
    default: return QString();
    }
}

// The field's value differs from the one read.
bool mudou(db::Field &f)
{
    // Null needs its own comparison: null against null is unchanged, null against a value is
    // changed. Otherwise the old value is first brought to the field's data type, so that the same
    // value held in two types does not pass for a change.
    const QVariant antes = f.oldValue();
    const bool antesNulo = !antes.isValid() || antes.isNull();
    if (antesNulo || f.isNull())
        return antesNulo != f.isNull();
    return db::Field::coerce(f.dataType(), antes).toString() != f.value().toString();
}

bool parametroLigado(db::Session &s, const QString &sql, const QVariant &empresa)
{
    // A company without a parameter row gives null, which reads as 0 and so as switched off.
    return valor(s, sql, {empresa}).toInt() == 1;
}

} // namespace

// The order of the steps matters: the country and code keys are filled before the checks that read
// them, and unknown parties are refused before inactive ones. The company passed in is the chosen
// one and is used for the parameters in checks 13 and 24; the other lookups use the order's own
// company.
void RegrasOrdemVenda::antesDeGravar(db::DataSet &ordem, db::Session &s, const QVariant &empresaEscolhida)
{
    const bool inserindo = ordem.state() == db::DataSetState::Insert;

    // 1. Description.
    if (vazio(campo(ordem, "DESCRICAO"))) {
        ui::showWarning(QStringLiteral("ATENÇÃO: É necessário informar o Descrição da Ordem de Venda."));
        m_editor.focaControle(ControleOrdem::Descricao);
        recusa();
    }
    // 2. Incoterms, for the OSGT integration.
    if (campo(ordem, "UTILIZA_INTEGRACAO_OSGT").asInteger() == 1 && campo(ordem, "CODIGO_INCOTERMS").isNull()) {
        ui::showWarning(QStringLiteral("ATENÇÃO: É necessário informar o código Incoterms."));
        m_editor.focaControle(ControleOrdem::CodigoIncoterms);
        recusa();
    }
    // 3. Display texts of the consignee and commission types.
    campo(ordem, "DESCRICAO_TIPO_CONSIGNATARIO")
        .setAsString(campo(ordem, "TIPO_CONSIGNATARIO").asString().startsWith(u'N') ? QStringLiteral("Nominal")
                                                                                      : QStringLiteral("Ao Portador"));
    // An empty or unknown commission type leaves DESCRICAO_TIPO_COMISSAO untouched, unlike the
    // consignee text above, which is written at each save.
    const QString tipoComissao = textoTipoComissao(campo(ordem, "TIPO_COMISSAO").asString());
    if (!tipoComissao.isEmpty())
        campo(ordem, "DESCRICAO_TIPO_COMISSAO").setAsString(tipoComissao);
    // 4. Country.
    if (campo(ordem, "CODIGO_PAIS").isNull()) {
        ui::showWarning(QStringLiteral("ATENÇÃO: É necessário informar o País."));
        // The tab is brought to the front before its control gets the focus, since a control on a
        // hidden page cannot take it.
        m_editor.mostraAba(AbaOrdem::Venda);
        m_editor.focaControle(ControleOrdem::Pais);
        recusa();
    }
    // 5 to 7. Keys of the typed codes.
    campo(ordem, "PAIS_DESTINO")
        .setValue(core::BuscaCampo(s, QStringLiteral("KOLVA_FIS.PAIS"), QStringLiteral("ID_PAIS"),
                                   QStringLiteral("CODIGO_PAIS"), QString(), campo(ordem, "CODIGO_PAIS").value()));
    // The order keeps the keys only: a code that no row has would be lost
    // without a word, so it is refused.
    auto chave = [&](const char *codigo, const char *tabela, const char *id, const QString &naoCadastrado,
                     ControleOrdem controle) {
        // The parameter id serves twice: it is the key column read from the register table and the
        // name of the order's field that receives it. A pair added here must therefore have the
        // same column name on both sides.
        const QVariant typed = campo(ordem, codigo).value();
        const QVariant achado = vazio(typed) ? QVariant()
                                             : core::BuscaCampo(s, QLatin1String(tabela), QLatin1String(id),
                                                                QStringLiteral("CODIGO"), QString(), typed);
        if (!vazio(typed) && vazio(achado)) {
            ui::showWarning(naoCadastrado);
            m_editor.mostraAba(AbaOrdem::Venda);
            m_editor.focaControle(controle);
            recusa();
        }
        // An empty code reaches this line with a null result, so clearing the code on the screen
        // also clears the stored key.
        campo(ordem, id).setValue(achado);
    };
    chave("CODIGO_FORMA_PAGAMENTO", "KOLVA_VEN.FORMA_PAGAMENTO_EXPORTACAO", "ID_FORMA_PAGAMENTO_EXPORTACAO",
          QStringLiteral("Forma de Pagamento não cadastrada no Sistema!"), ControleOrdem::FormaPagamento);
    chave("CODIGO_INCOTERMS", "KOLVA_VEN.INCOTERMS", "ID_INCOTERMS", QStringLiteral("Incoterms não cadastrado no Sistema!"),
          ControleOrdem::CodigoIncoterms);
    // 8. Preferred exchange contract: of the order's company or of any branch
    // of its head company, and of the preferred bank when one is given.
    const QString numeroContrato = campo(ordem, "NUMERO_CONTRATO_PREFERENCIA").asString().trimmed();
    // Without a contract number the key is cleared, so a contract chosen earlier does not stay
    // linked. A number made of spaces counts as empty because it was trimmed.
    if (numeroContrato.isEmpty()) {
        campo(ordem, "ID_CONTRATO_CAMBIO_PREFERENCIA").clear();
    } else {
        const QVariant banco = campo(ordem, "CODIGO_BANCO_PREFERENCIA").value();
        // This flag only picks the wording of the message; the statement itself handles a null
        // bank by leaving the bank out of the search.
        const bool comBanco = !banco.isNull() && banco.isValid();
        db::Params p;
        p.add(QStringLiteral("NUMERO")).setAsString(numeroContrato);
        p.add(QStringLiteral("EMPRESA")).setValue(campo(ordem, "CODIGO_EMPRESA").value());
        p.add(QStringLiteral("BANCO")).setValue(banco);
        // The inner selects go from the order's company up to its head company and back down to
        // that head's branches. If head 1 has branches 2 and 3, an order of company 3 also finds a
        // contract of company 2. When several contracts share the number, the one with the lowest
        // key is taken.
        const QVariant id = s.scalar(
            QStringLiteral("/*PRG #7314 */ SELECT C.ID_CONTRATO_CAMBIO FROM KOLVA_FIN.CONTRATO_CAMBIO C "
                           "WHERE C.NUMERO_CONTRATO = :NUMERO "
                           "AND (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN ("
                           "SELECT F.CODIGO_EMPRESA_FILIAL FROM KOLVA_FIS.FILIAL F WHERE F.CODIGO_EMPRESA = ("
                           "SELECT M.CODIGO_EMPRESA FROM KOLVA_FIS.FILIAL M WHERE M.CODIGO_EMPRESA_FILIAL = :EMPRESA "
                           "LIMIT 1))) "
                           "AND (:BANCO IS NULL OR C.CODIGO_BANCO = :BANCO) ORDER BY C.ID_CONTRATO_CAMBIO LIMIT 1"),
            p);
        campo(ordem, "ID_CONTRATO_CAMBIO_PREFERENCIA").setValue(id);
        if (id.isNull()) {
            ui::showError(comBanco ? QStringLiteral("Contrato câmbio preferêncial inexistente nesta empresa para o "
                                                    "banco preferêncial informado !")
                                   : QStringLiteral("Contrato câmbio preferêncial inexistente nesta empresa!"));
            recusa();
        }
    }
    // 9. An order with invoices needs its importer.
    if (campo(ordem, "CODIGO_CLIENTE").isNull() && m_editor.possuiInvoices()) {
        // possuiInvoices is asked only when the importer is null, so an order that names its
        // importer skips this question.
        ui::showInformation(QStringLiteral("O importador não pode ser nulo se existir invoice cadastrada!"));
        m_editor.mostraAba(AbaOrdem::Venda);
        m_editor.focaControle(ControleOrdem::Importador);
        recusa();
    }
    const qint64 idOrdem = campo(ordem, "ID_ORDEM_VENDA").asInteger();
    // 10. Production distribution, while the production tab is shown.
    if (m_editor.abaProducaoVisivel()) {
        // Counts the companies chosen for production; with none there is nobody to distribute to,
        // so the save stops here.
        const int empresas = valor(s, QStringLiteral("SELECT COUNT(*) QTD_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO "
                                                     "WHERE ID_ORDEM_VENDA = :ID"),
                                   {idOrdem})
                                 .toInt();
        if (empresas == 0) {
            ui::showWarning(QStringLiteral("É necessário selecionar pelo menos uma empresa para liberar a produção!"));
            m_editor.mostraAba(AbaOrdem::Producao);
            m_editor.focaControle(ControleOrdem::EmpresasProducao);
            recusa();
        }
        // With exactly one company the distribution is brought up to date first, so the comparison
        // that follows sees the new quantities. A remaining difference is only reported and does
        // not stop the save, because with several companies the user distributes by hand.
        distribuiProducao(s, idOrdem);
        if (diferencaDistribuicao(s, idOrdem) != 0)
            ui::showInformation(QStringLiteral("ATENÇÃO: É necessário ajustar a distribuição de volume a produzir."));
    }
    // Party codes that no register row has: told as unknown, not as an
    // inactive party (the activity checks below would say "inativado").
    struct Cadastro {
        const char *campo, *tabela, *chave, *naoCadastrado;
        ControleOrdem controle;
    };
    // One row for each party: the order's field, the register table, its key column, the message
    // and the control to focus. Importer, notified party and consignee share the client table.
    // Table and column names cannot be bound, so they are put into the statement from these
    // constants; the code typed is bound.
    const Cadastro cadastros[] = {
        {"CODIGO_CLIENTE", "KOLVA_FIN.CLIENTE", "CODIGO_CLIENTE", "Importador não cadastrado no Sistema!",
         ControleOrdem::Importador},
        {"CODIGO_NOTIFICADO", "KOLVA_FIN.CLIENTE", "CODIGO_CLIENTE", "Notificador não cadastrado no Sistema!",
         ControleOrdem::Notificado},
        {"CODIGO_CONSIGNATARIO", "KOLVA_FIN.CLIENTE", "CODIGO_CLIENTE", "Consignatário não cadastrado no Sistema!",
         ControleOrdem::Consignatario},
        {"CODIGO_DESPACHANTE", "KOLVA_MAT.FORNECEDOR", "CODIGO_FORNECEDOR", "Despachante não cadastrado no Sistema!",
         ControleOrdem::Despachante},
        {"CODIGO_AGENTE", "KOLVA_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE", "Agente não cadastrado no Sistema!",
         ControleOrdem::Agente},
    };
    for (const Cadastro &c : cadastros) {
        db::Field &f = campo(ordem, c.campo);
        // A null or 0 code means that the party was not given, and it is skipped.
        if (informado(f)
            && valor(s, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :CODIGO").arg(QLatin1String(c.tabela), QLatin1String(c.chave)),
                     {f.value()})
                   .isNull()) {
            ui::showError(QString::fromUtf8(c.naoCadastrado));
            m_editor.mostraAba(AbaOrdem::Venda);
            m_editor.focaControle(c.controle);
            recusa();
        }
    }
    // 11. An agent needs a commission type, unless the order pays none.
    if (!vazio(campo(ordem, "CODIGO_AGENTE")) && campo(ordem, "TIPO_COMISSAO").asString() != QLatin1String("S")) {
        // The left join returns null both when the agent has no commission type and when its type
        // has no row in TIPO_COMISSAO, so either case leads to the warning and the refusal.
        const QVariant tipo = valor(s, QStringLiteral("SELECT T.ID_TIPO_COMISSAO FROM KOLVA_FIN.REPRESENTANTE R "
                                                      "LEFT JOIN KOLVA_FIN.TIPO_COMISSAO T "
                                                      "ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO "
                                                      "WHERE R.CODIGO_REPRESENTANTE = :AGENTE"),
                                    {campo(ordem, "CODIGO_AGENTE").value()});
        if (vazio(tipo)) {
            avisaAgenteSemTipoComissao();
            recusa();
        }
    }
    // 12. The market of destination is fixed once labels were produced.
    if (!inserindo) {
        db::Field &destino = campo(ordem, "ID_DESTINO_ABATE");
        db::Field &pais = campo(ordem, "PAIS_DESTINO");
        // PAIS_DESTINO was looked up again from the typed country code in step 5, so this compares
        // the new country key with the one read from the database.
        if (mudou(destino) || mudou(pais)) {
            // Labels are counted under the key the order was read with. The count is needed only
            // when the market or the country changed, so an ordinary save skips the query.
            const int etiquetas = valor(s, QStringLiteral("SELECT COUNT(*) FROM KOLVA_PCP.LOTE_ENTRADA "
                                                          "WHERE ID_ORDEM_VENDA = :ID"),
                                        {campo(ordem, "ID_ORDEM_VENDA").oldValue()})
                                      .toInt();
            if (etiquetas > 0) {
                ui::interaction().message(ui::MessageKind::Warning, kAdvertencia,
                                      QStringLiteral("Alteração do \"Mercado Destino\" não é permitida pois já "
                                                     "existem %1 etiquetas produzidas!")
                                          .arg(etiquetas),
                                      ui::Buttons::Ok);
                recusa();
            }
        }
    }
    // 13. Companies of the European Union list need the market of destination.
    if (parametroLigado(s, QStringLiteral("SELECT HABILITADO_UE FROM KOLVA_PEC.PARAMETROS WHERE CODIGO_EMPRESA = :E"),
                        empresaEscolhida)
        && campo(ordem, "ID_DESTINO_ABATE").isNull()) {
        ui::showWarning(QStringLiteral("É Necessário Informar o Destino do Abate !"));
        m_editor.focaControle(ControleOrdem::MercadoDestino);
        recusa();
    }
    // 14. Shipment weeks: the finish is not before the start.
    if (!campo(ordem, "SHIP_ANO_INICIO").isNull() || !campo(ordem, "SHIP_ANO_FINAL").isNull()) {
        // The block is entered when at least one of the two years is filled, and an order without
        // shipment years passes unchecked.
        const qint64 anoInicio = campo(ordem, "SHIP_ANO_INICIO").asInteger();
        const qint64 anoFinal = campo(ordem, "SHIP_ANO_FINAL").asInteger();
        const QString caption = QStringLiteral("Ordem Venda de Exportação");
        if (anoFinal < anoInicio) {
            ui::showError(QStringLiteral("O ano do Shipments Date não pode ser maior que o ano do Shipments Date Finish"),
                          caption);
            m_editor.mostraAba(AbaOrdem::Venda);
            m_editor.focaControle(ControleOrdem::AnoEmbarqueFinal);
            recusa();
        }
        // Weeks are compared only within one year. From week 50 of 2024 to week 2 of 2025 is
        // accepted although 2 is less than 50; from week 20 to week 18 of the same year is
        // refused.
        if (anoFinal == anoInicio
            && campo(ordem, "SHIP_SEMANA_FINAL").asInteger() < campo(ordem, "SHIP_SEMANA_INICIO").asInteger()) {
            ui::showError(
                QStringLiteral("A semana do Shipments Date não pode ser maior que a semana do Shipments Date Finish"),
                caption);
            m_editor.mostraAba(AbaOrdem::Venda);
            m_editor.focaControle(ControleOrdem::SemanaEmbarqueFinal);
            recusa();
        }
    }
    // 15 to 20. Parties: active entities, and an importer not blocked.
    const auto inativo = [](const char *quem) {
        return QStringLiteral("Atenção! Esse %1 encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ")
            .arg(QString::fromUtf8(quem));
    };
    const QString cliente = QStringLiteral("KOLVA_FIN.CLIENTE"), codigoCliente = QStringLiteral("CODIGO_CLIENTE");
    db::Field &importador = campo(ordem, "CODIGO_CLIENTE");
    if (informado(importador)) {
        // Activity is tested before the blocking history, so an importer that is both inactive and
        // blocked gets the message about being inactive.
        if (!entidadeAtiva(s, cliente, codigoCliente, importador.value())) {
            ui::showError(inativo("Importador"));
            recusa();
        }
        // Only the newest history row decides; rows of the same date are ordered by their key. A
        // client blocked and later released passes, and so does one without any history, since
        // null reads as an empty text.
        const QVariant tipo = valor(s, QStringLiteral("/*PRG# 0263*/ SELECT TIPO FROM KOLVA_FIN.HISTORICO_BLOQUEIO_CLIENTE "
                                                      "WHERE CODIGO_CLIENTE = :CLIENTE "
                                                      "ORDER BY DATA DESC, ID_HISTORICO_BLOQUEIO DESC LIMIT 1"),
                                    {importador.value()});
        if (tipo.toString() == QLatin1String("B")) {
            ui::showError(QStringLiteral("Não é possível realizar esta operação com um Cliente Bloqueado!"));
            recusa();
        }
    }
    // Inside this function the local struct hides the enumeration Parte that ChecagensVenda.h
    // declares.
    struct Parte {
        const char *campo;
        QString tabela, chave;
        const char *quem;
    };
    // The importer is missing from this table because its block above also reads the blocking
    // history. The text in the last column goes into the message for an inactive party.
    const Parte partes[] = {
        {"CODIGO_NOTIFICADO", cliente, codigoCliente, "Notificador"},
        {"CODIGO_CONSIGNATARIO", cliente, codigoCliente, "Consignatário"},
        {"CODIGO_DESPACHANTE", QStringLiteral("KOLVA_MAT.FORNECEDOR"), QStringLiteral("CODIGO_FORNECEDOR"), "Despachante"},
        {"CODIGO_AGENTE", QStringLiteral("KOLVA_FIN.REPRESENTANTE"), QStringLiteral("CODIGO_REPRESENTANTE"), "Agente"},
    };
    for (const Parte &p : partes) {
        db::Field &f = campo(ordem, p.campo);
        if (informado(f) && !entidadeAtiva(s, p.tabela, p.chave, f.value())) {
            ui::showError(inativo(p.quem));
            recusa();
        }
    }
    // 21. The proforma stays while the order is in a production plan.
    db::Field &numeroProforma = campo(ordem, "NUMERO_PROFORMA");
    // The old value is brought to the field's type and kept in a member, with null stored as an
    // empty text. depoisDeGravar needs it after the post, when the field may no longer give the
    // earlier number.
    const QVariant antigo = numeroProforma.oldValue();
    m_numeroProformaOld = antigo.isNull() ? QString() : db::Field::coerce(numeroProforma.dataType(), antigo).toString();
    const bool proformaMudou = m_numeroProformaOld != numeroProforma.asString();
    // The editor is asked only when the number really changed, so an order already in a production
    // plan can still be saved with other changes.
    if (proformaMudou && !m_editor.permiteAlterarProforma()) {
        ui::showWarning(QStringLiteral("Operação não Permitida! Não é possível alterar a Proforma, pois a Ordem de "
                                       "Venda já está relacionada a uma Ordem de Produção."));
        // The earlier number goes back into the field before the refusal, so the screen shows what
        // is stored and the next save does not meet the same change again.
        numeroProforma.setAsString(m_numeroProformaOld);
        recusa();
    }
    // 22. Required proforma.
    if (m_editor.obrigaInformarProforma() && vazio(numeroProforma)) {
        ui::showError(QStringLiteral("Atenção! É Obrigatório informar a Proforma. Por favor verifique! "));
        recusa();
    }
    // 23. The proforma's key, by its number within the order's company.
    if (inserindo || proformaMudou) {
        // The key is looked up again only for a new order or a changed number. A number with no
        // proforma in the order's company gives null, and so does an empty one.
        campo(ordem, "ID_PROFORMA")
            .setValue(valor(s, QStringLiteral("SELECT ID_PROFORMA FROM KOLVA_VEN.PROFORMA "
                                              "WHERE NUMERO_PROFORMA = :NUMERO AND CODIGO_EMPRESA = :EMPRESA"),
                            {numeroProforma.asString(), campo(ordem, "CODIGO_EMPRESA").value()}));
    }
    // 24. Buyer, when the company asks for one.
    if (parametroLigado(s, QStringLiteral("SELECT COALESCE(OBRIGA_COMPRADOR_ORDEM_VENDA, 0) FROM "
                                          "KOLVA_VEN.PARAMETRO_EXPORTACAO WHERE CODIGO_EMPRESA = :E"),
                        empresaEscolhida)
        && campo(ordem, "CODIGO_COMPRADOR").isNull()) {
        ui::showWarning(QStringLiteral("É necessário informar o campo Comprador!"));
        m_editor.focaControle(ControleOrdem::Comprador);
        recusa();
    }
    // 25. Every text fits its column: the database would refuse (or cut) a
    // longer one, so the person shortens it first and nothing is lost.
    if (const QString longo = textoMaiorQueColuna(ordem); !longo.isEmpty()) {
        // The message already names the field, its length and its limit, so no control is focused
        // here.
        ui::showWarning(longo);
        recusa();
    }
}

// Takes the products of a changed proforma into the order, after asking the user. It does nothing
// when the number equals the one remembered by antesDeGravar or when the new number is empty, so
// removing a proforma leaves the items as they are.
void RegrasOrdemVenda::depoisDeGravar(db::Query &ordem, db::Session &s)
{
    db::Field &numero = ordem.fieldByName(QStringLiteral("NUMERO_PROFORMA"));
    const QString novo = numero.asString();
    if (m_numeroProformaOld == novo || novo.isEmpty())
        return;
    // The new number is remembered before the question is shown, so that another call for the same
    // number meanwhile returns at the first test and does not ask twice. Both ways out without a
    // change put the old number back.
    const QString antigo = std::exchange(m_numeroProformaOld, novo);
    if (ui::ask(QStringLiteral("O número do proforma foi alterado, essa alteração irá alterar os produtos conforme a "
                               "nova Proforma, deseja continuar? "))
        != ui::Result::Yes) {
        // On any answer but yes the order returns to edit with its former number in the field. The
        // change back is not posted here.
        m_numeroProformaOld = antigo;
        ordem.edit();
        numero.setAsString(antigo);
        return;
    }
    // The order row and its new items are stored together at once, whether
    // or not a save is running: the user asked for the change now.
    const qint64 id = ordem.fieldByName(QStringLiteral("ID_ORDEM_VENDA")).asInteger();
    const qint64 empresa = ordem.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
    // Read before the unit below starts, because inside it a transaction is running in any case
    // and the answer would say nothing about the caller.
    const bool dentroDeUmaGravacao = s.inTransaction();
    try {
        // The order row goes to the database before its items, since the items refer to it by
        // ID_ORDEM_VENDA and the order may be new. A failure in either step undoes both.
        s.atomically([&] {
            if (ordem.cachedUpdates())
                ordem.applyUpdates();
            insereProdutosProforma(s, novo, antigo, id, empresa);
        });
        // Within a caller's transaction the unit above is not yet permanent. This commits it and
        // keeps the transaction open; whatever the caller wrote earlier in that transaction is
        // committed along with it.
        if (dentroDeUmaGravacao)
            s.commitRetaining();
    } catch (...) {
        m_numeroProformaOld = antigo; // nothing was stored: the change is still to come
        throw;
    }
    // The cached changes are dropped only after the database has stored them. Had the unit failed,
    // they would still be in the cache for another attempt.
    if (ordem.cachedUpdates())
        ordem.commitUpdates();
}

// Gives the whole quantity of each product to the order's production company when there is exactly
// one. It reads the sums first, then removes, updates or inserts one distribution row for each
// product, as one unit.
void distribuiProducao(db::Session &s, qint64 idOrdemVenda)
{
    db::Params id;
    id.add(QStringLiteral("ID")).setAsInteger(idOrdemVenda);
    const QVariant empresas = s.scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO "
                                                      "WHERE ID_ORDEM_VENDA = :ID"),
                                       id);
    if (empresas.toInt() != 1)
        return; // none, or several: the user distributes on the production tab
    // The count above was 1, so this statement has a single row to return.
    const QVariant empresa = s.scalar(QStringLiteral("SELECT CODIGO_EMPRESA FROM KOLVA_VEN.ORDEM_VENDA_LINHA_PRODUCAO "
                                                     "WHERE ID_ORDEM_VENDA = :ID"),
                                      id);
    struct Soma {
        qint64 produto;
        double quantidade;
    };
    // The sums are collected in memory and the reading statement ends with the inner block, so it
    // is no longer open when the writes begin.
    std::vector<Soma> somas;
    {
        // Null quantities count as 0, and several items of one product become one sum: 300 and 200
        // give 500. Items whose product has no row in PRODUTO are left out by the join.
        auto st = s.prepare(QStringLiteral("/*PRG #7314*/ SELECT I.SEQUENCIAL_PRODUTO, SUM(COALESCE(I.QUANTIDADE, 0)) "
                                           "FROM KOLVA_VEN.ORDEM_VENDA_ITEM I JOIN KOLVA_VEN.PRODUTO P "
                                           "ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                           "WHERE I.ID_ORDEM_VENDA = ? GROUP BY I.SEQUENCIAL_PRODUTO"));
        st->bindInteger(0, idOrdemVenda);
        while (st->step())
            somas.push_back({st->columnInteger(0), st->columnDouble(1)});
    }
    s.atomically([&] {
        for (const Soma &soma : somas) {
            db::Params p;
            p.add(QStringLiteral("ORDEM")).setAsInteger(idOrdemVenda);
            p.add(QStringLiteral("PRODUTO")).setAsInteger(soma.produto);
            p.add(QStringLiteral("EMPRESA")).setValue(empresa);
            // A product that adds up to 0 keeps no distribution row; deleting one that does not
            // exist changes nothing.
            if (soma.quantidade == 0) {
                s.execute(QStringLiteral("DELETE FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO WHERE ID_ORDEM_VENDA = :ORDEM "
                                         "AND SEQUENCIAL_PRODUTO = :PRODUTO AND CODIGO_EMPRESA = :EMPRESA"),
                          p);
                continue;
            }
            p.add(QStringLiteral("QUANTIDADE")).setAsFloat(soma.quantidade);
            // A row that already holds the quantity is left as it is: a save
            // of an order whose items did not change writes nothing here.
            const int64_t alteradas =
                s.execute(QStringLiteral("UPDATE KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO SET QUANTIDADE = :QUANTIDADE "
                                         "WHERE ID_ORDEM_VENDA = :ORDEM AND SEQUENCIAL_PRODUTO = :PRODUTO "
                                         "AND CODIGO_EMPRESA = :EMPRESA "
                                         "AND (QUANTIDADE IS NULL OR QUANTIDADE <> :QUANTIDADE)"),
                          p);
            // No row changed can mean two things: the row already holds this quantity, or there is
            // no row. The count tells them apart. With 500 stored and 500 summed, the update
            // changes 0 rows, the count is 1 and nothing is inserted; without a row both are 0 and
            // the insert follows.
            const bool existe = alteradas > 0
                                || s.scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO "
                                                           "WHERE ID_ORDEM_VENDA = :ORDEM AND SEQUENCIAL_PRODUTO = :PRODUTO "
                                                           "AND CODIGO_EMPRESA = :EMPRESA"),
                                            p)
                                           .toInt()
                                       > 0;
            if (!existe) {
                // The sequence is advanced only when a row is really inserted, so saves that
                // change nothing use up no keys.
                p.add(QStringLiteral("ID")).setAsInteger(s.nextValue(QStringLiteral("KOLVA_VEN.SQ_ITEM_DISTRIBUICAO_PRODUCAO")));
                s.execute(QStringLiteral("INSERT INTO KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO (ID_ITEM_DISTRIBUICAO_PRODUCAO, "
                                         "ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, CODIGO_EMPRESA) "
                                         "VALUES (:ID, :ORDEM, :PRODUTO, :QUANTIDADE, :EMPRESA)"),
                          p);
            }
        }
    });
}

// Ordered quantity minus distributed quantity over the whole order, not product by product: 1000
// ordered and 800 distributed give 200, and a negative result means that more was distributed than
// ordered. A surplus in one product can therefore cancel a shortage in another.
double diferencaDistribuicao(db::Session &s, qint64 idOrdemVenda)
{
    db::Params id;
    id.add(QStringLiteral("ID")).setAsInteger(idOrdemVenda);
    // SUM over no rows is null, and null would make the whole subtraction null; the outer COALESCE
    // turns it into 0 on both sides.
    const QVariant v = s.scalar(
        QStringLiteral("SELECT COALESCE((SELECT SUM(QUANTIDADE) FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = :ID), 0)"
                       " - COALESCE((SELECT SUM(QUANTIDADE) FROM KOLVA_VEN.ITEM_DISTRIBUICAO_PRODUCAO "
                       "WHERE ID_ORDEM_VENDA = :ID), 0)"),
        id);
    // Quantities carry three decimals: a difference below that is rounding.
    const double d = v.toDouble();
    // The limit is half of the third decimal: a real difference of 0.001 is still reported, while
    // the tiny remainder of adding binary fractions becomes exactly 0, which lets the caller
    // compare with 0.
    return std::abs(d) < 0.0005 ? 0.0 : d;
}

// Replaces the items that came from the proformas: first it deletes the order's items whose
// product is in the old or the new proforma, then it inserts the products of the new one. For an
// order with products 1, 2 and 9, an old proforma with 1 and 2 and a new one with 2 and 3, item 9
// stays, 1 goes, and 2 and 3 are inserted from the new proforma.
void insereProdutosProforma(db::Session &s, const QString &numeroNovo, const QString &numeroAntigo,
                            qint64 idOrdemVenda, qint64 codigoEmpresa)
{
    // Deleting and inserting form one unit, so a failure halfway does not leave the order without
    // its items. Called from depoisDeGravar, it runs inside the unit opened there.
    s.atomically([&] {
        db::Params p;
        p.add(QStringLiteral("ORDEM")).setAsInteger(idOrdemVenda);
        p.add(QStringLiteral("NOVO")).setAsString(numeroNovo);
        p.add(QStringLiteral("ANTIGO")).setAsString(numeroAntigo);
        s.execute(QStringLiteral("DELETE FROM KOLVA_VEN.ORDEM_VENDA_ITEM WHERE ID_ORDEM_VENDA = :ORDEM "
                                 "AND SEQUENCIAL_PRODUTO IN (SELECT PI.SEQUENCIAL_PRODUTO FROM KOLVA_VEN.PROFORMA_ITEM PI "
                                 "JOIN KOLVA_VEN.PROFORMA PF ON PF.ID_PROFORMA = PI.ID_PROFORMA "
                                 "WHERE PF.NUMERO_PROFORMA IN (:NOVO, :ANTIGO))"),
                  p);
        struct Linha {
            QVariant produto, ficha, nome;
            double peso, valor;
        };
        // The new lines are read completely before the first insert, because the statement that
        // reads them also looks at ORDEM_VENDA_ITEM, the table being filled.
        std::vector<Linha> linhas;
        {
            // Proforma lines that agree in product, technical sheet, shipping unit, price and
            // description become one item with their weights added. The same product at two prices
            // gives two items, so no price is lost. The lowest line key of each group keeps the
            // items in the proforma's order.
            auto st = s.prepare(QStringLiteral(
                "SELECT PI.SEQUENCIAL_PRODUTO, PI.ID_FICHA_TECNICA, PI.DESCRICAO_PRODUTO, "
                "SUM(COALESCE(PI.PESO_LIQUIDO, 0)), PI.VALOR "
                "FROM KOLVA_VEN.PROFORMA_ITEM PI JOIN KOLVA_VEN.PROFORMA PF ON PF.ID_PROFORMA = PI.ID_PROFORMA "
                "WHERE PF.NUMERO_PROFORMA = ? AND PF.CODIGO_EMPRESA = ? "
                "AND NOT EXISTS (SELECT 1 FROM KOLVA_VEN.ORDEM_VENDA_ITEM I WHERE I.ID_ORDEM_VENDA = ? "
                "AND I.SEQUENCIAL_PRODUTO = PI.SEQUENCIAL_PRODUTO) "
                "GROUP BY PI.SEQUENCIAL_PRODUTO, PI.ID_FICHA_TECNICA, PI.TIPO_UNIDADE_EMBARQUE, PI.VALOR, "
                "PI.DESCRICAO_PRODUTO ORDER BY MIN(PI.ID_PROFORMA_ITEM)"));
            st->bindText(0, numeroNovo);
            st->bindInteger(1, codigoEmpresa);
            st->bindInteger(2, idOrdemVenda);
            // Null is tested before a column is read, so that a missing product, sheet or name is
            // stored as null and not as 0 or an empty text.
            auto nulo = [&](int c) { return st->columnKind(c) == db::backend::ValueKind::Null; };
            auto coluna = [&](int c) { return nulo(c) ? QVariant() : QVariant(st->columnText(c)); };
            while (st->step())
                linhas.push_back({nulo(0) ? QVariant() : QVariant(qlonglong(st->columnInteger(0))),
                                  nulo(1) ? QVariant() : QVariant(qlonglong(st->columnInteger(1))), coluna(2),
                                  st->columnDouble(3), st->columnDouble(4)});
        }
        for (const Linha &l : linhas) {
            db::Params i;
            i.add(QStringLiteral("ID")).setAsInteger(s.nextValue(QStringLiteral("KOLVA_VEN.SQ_ORDEM_VENDA_ITEM")));
            i.add(QStringLiteral("ORDEM")).setAsInteger(idOrdemVenda);
            i.add(QStringLiteral("PRODUTO")).setValue(l.produto);
            i.add(QStringLiteral("FICHA")).setValue(l.ficha);
            i.add(QStringLiteral("NOME")).setValue(l.nome);
            // The quantity is multiplied by 1000 and the price divided by 1000, so the value of
            // the line stays the same: 2.5 at 3000 becomes 2500 at 3, both 7500. The two factors
            // must be changed together.
            i.add(QStringLiteral("QUANTIDADE")).setAsFloat(l.peso * 1000);
            i.add(QStringLiteral("VALOR")).setAsFloat(l.valor / 1000);
            // The price also goes in as the FOB price and the freight starts at 0, so the two
            // prices of a new item agree.
            s.execute(QStringLiteral("INSERT INTO KOLVA_VEN.ORDEM_VENDA_ITEM (ID_ORDEM_VENDA_ITEM, ID_ORDEM_VENDA, "
                                     "SEQUENCIAL_PRODUTO, ID_FICHA_TECNICA, NOME, TIPO_UNIDADE, QUANTIDADE, VALOR_UNITARIO, "
                                     "VALOR_UNITARIO_FOB, VALOR_FRETE, RESUMIDO) VALUES (:ID, :ORDEM, :PRODUTO, :FICHA, "
                                     ":NOME, 'P', :QUANTIDADE, :VALOR, :VALOR, 0, 0)"),
                      i);
        }
    });
}

} // namespace kolva::exportorders
