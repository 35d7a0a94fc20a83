#pragma once
// The order editor's tab "RTC": the order's commodity transaction record
// ("Registro de Transações com Commodities"), five fields of the order row
// kept by companies that send the RTC file.
#include <QObject>

class QWidget;

namespace kolva::db { class DataSource; }
namespace kolva::ui { class DbMemo; class DbRadioGroup; }

namespace kolva::exportorders {

class AbaRtc : public QObject {
    Q_OBJECT
public:
    // The controls on `aba`, bound to the order row of `ordem`.
    AbaRtc(QWidget *aba, db::DataSource *ordem);

    ui::DbMemo *mmoAjustePrecoCotacao = nullptr;      // RTC_AJUSTEPRECOCOTACAO
    ui::DbRadioGroup *rgEntregasRecorrentes = nullptr; // RTC_ROCORLONGOPZ: "S" Sim, "N" Não
    ui::DbMemo *mmoDescAtualizacaoLp = nullptr;       // RTC_DESCRATUALIZLP
    ui::DbMemo *mmoOutrasInformacoes = nullptr;       // RTC_OUTRASINFORMACOES
    ui::DbMemo *mmoFonteComposicaoPreco = nullptr;    // RTC_FONTECOMPOSICAOPRECO
};

} // namespace kolva::exportorders
