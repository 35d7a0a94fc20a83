/*
 * Builds the controls of one editor tab and binds each to a column of the order row. After
 * construction it holds no logic: values pass between the controls and the row through the
 * bindings made by ui::bindField. The object is a child of the tab widget, so it and the control
 * pointers it exposes last as long as the tab.
 */
#include "exportorders/editor/AbaRtc.h"

#include "platform/ui/DataFieldLink.h"
#include "platform/ui/DbControls.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QWidget>

namespace kolva::exportorders {

AbaRtc::AbaRtc(QWidget *aba, db::DataSource *ordem) : QObject(aba)
{
    setObjectName(QStringLiteral("AbaRtc"));
    auto *raiz = new QVBoxLayout(aba);
    auto *grupo = new QGroupBox(QStringLiteral("Registro de Transações com Commodities"), aba);
    grupo->setObjectName(QStringLiteral("gbRegistroTransacoesCommodities"));
    raiz->addWidget(grupo);
    raiz->addStretch(1);
    auto *campos = new QFormLayout(grupo);
    // Creates, binds and adds one memo in a single step, so the order of the calls below is the
    // order of the rows. Labels go through fromUtf8 because they have accents; object and column
    // names must stay plain Latin-1.
    auto memo = [&](const char *nome, const char *rotulo, const char *campo) {
        auto *m = new ui::DbMemo(grupo);
        m->setObjectName(QLatin1String(nome));
        m->setMinimumHeight(60);
        m->setMaximumHeight(80); // four lines
        ui::bindField(m, ordem, QLatin1String(campo));
        campos->addRow(QString::fromUtf8(rotulo), m);
        return m;
    };
    mmoAjustePrecoCotacao = memo("mmoAjustePrecoCotacao", "Ajuste de Preço / Cotação", "RTC_AJUSTEPRECOCOTACAO");
    rgEntregasRecorrentes = new ui::DbRadioGroup(QString(), grupo);
    rgEntregasRecorrentes->setObjectName(QStringLiteral("rgEntregasRecorrentes"));
    rgEntregasRecorrentes->setItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    // Captions and values pair up by position: "Sim" stores "S" and "Não" stores "N", so both
    // lists must change together.
    rgEntregasRecorrentes->setValues({QStringLiteral("S"), QStringLiteral("N")});
    rgEntregasRecorrentes->setColumns(2);
    ui::bindField(rgEntregasRecorrentes, ordem, QStringLiteral("RTC_ROCORLONGOPZ"));
    campos->addRow(QStringLiteral("Possui entregas Recorrentes?"), rgEntregasRecorrentes);
    mmoDescAtualizacaoLp = memo("mmoDescAtualizacaoLp", "Entregas Recorrentes (Longo Prazo)", "RTC_DESCRATUALIZLP");
    mmoOutrasInformacoes = memo("mmoOutrasInformacoes", "Outras Informações", "RTC_OUTRASINFORMACOES");
    mmoFonteComposicaoPreco =
        memo("mmoFonteComposicaoPreco", "Fonte da Composição do Preço", "RTC_FONTECOMPOSICAOPRECO");
}

} // namespace kolva::exportorders
