/*
 * Declares a plain settings record and the two enumerations for its serial line choices, with
 * default values as the only behaviour. Whoever fills the record and whoever reads it share the
 * fields directly, without checks in between.
 */
#pragma once
// The peripheral parameters of one workstation: scale, two serial barcode
// readers, pH meter, carcass classification equipment, label spool, printers
// and network scale. The label-reading form keeps one; the module fills none.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace kolva::core {

// Serial parity.
enum TParidadePeriferico : uint8_t { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
// Serial flow control.
enum TControleFluxo : uint8_t { cfNenhum, cfHardware, cfSoftware };

// A new record is fully defined: numbers 0, flags false, enumerations at their first value, texts
// empty and variants invalid. Five devices repeat one serial group of port, speed, data bits, stop
// bits, parity and flow control: the scale without a suffix, then Leitor, Leitor2, LeitorPH and
// the prefix EquipClas. A change to the group has to be made in all five.
struct TParametrizacaoPeriferico {
    // state
    bool Parametrizado = false;
    bool ArmazenaBuffer = false;
    // scale
    QString Balanca;
    QString TipoRotinaBalanca;
    QString PortaComunicacao;
    int32_t TempoEspera = 0;
    QString CaracterEstab;
    QString CaracterOsc;
    QString MascaraStringPeso;
    // This name and the next differ by one letter but are separate fields; setting one leaves the
    // other as it was.
    int32_t UtilizaEstabilizacaoBalanca = 0;
    int32_t UtilizaEstabilizacaoBalancao = 0;
    int32_t TamanhoBuffer = 0;
    int32_t TamanhoString = 0;
    int32_t NumeroDecimais = 0;
    int32_t CaracterInicio = 0;
    int32_t CaracterFim = 0;
    int32_t PosicoesInicioPeso = 0;
    int32_t PosicoesInicioEstab = 0;
    int32_t QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    int32_t BitsSegundos = 0;
    int32_t BitsDados = 0;
    // A double, so that 1.5 stop bits can be held. The initial 0 is not a usable setting for a
    // serial line and has to be replaced before a port is opened with it.
    double BitsParada = 0;
    TParidadePeriferico Paridade = ppNenhum;
    TControleFluxo ControleFluxo = cfNenhum;
    int32_t IntervaloPeso = 0;
    // reader 1
    QString PortaComunicacaoLeitor;
    QString TipoLeitor;
    QString StringInicioLeitor;
    QString StringFimLeitor;
    int32_t BitsSegundosLeitor = 0;
    int32_t BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = ppNenhum;
    TControleFluxo ControleFluxoLeitor = cfNenhum;
    int32_t EnviarFeedBackLeitorSerial = 0;
    // This field and the two after it exist for reader 1 only; the group of reader 2 has no
    // counterpart.
    int32_t FormaEnvioPeso = 0;
    int32_t PosicaoInicioIndicadorPesagem = 0;
    int32_t TamanhoIndicadorPesagem = 0;
    // reader 2
    int32_t AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    int32_t BitsSegundosLeitor2 = 0;
    int32_t BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = cfNenhum;
    int32_t EnviarFeedBackLeitorSerial2 = 0;
    // pH meter
    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    int32_t BitsSegundosLeitorPH = 0;
    int32_t BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = cfNenhum;
    // Kept as a number, not a bool, so the initial 0 is the value to test against.
    int32_t TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    int32_t TamanhoMedicaoPH = 0;
    int32_t PosicaoInicioMedicaoPH = 0;
    int32_t NumeroDecimaisMedicaoPH = 0;
    // terminal
    bool UsaSpoolImpressaoEtiqueta = false;
    int32_t TerminalSemPortaSerial = 0;
    int32_t utilizaRFID = 0;
    // classification equipment
    bool EquipClasConfirmacaoAuto = false;
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;
    // Same serial group as the scale's, with the device name in front instead of behind.
    int32_t EquipClasBitsSegundos = 0;
    int32_t EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0;
    TParidadePeriferico EquipClasParidade = ppNenhum;
    TControleFluxo EquipClasControleFluxo = cfNenhum;
    // Three pairs of start and length follow, in 16 bits each. The third start is called
    // PosicaoCarneMagra, without the "Inicial" of the other two, which matters when searching by
    // name.
    int16_t PosicaoInicialToucinho = 0;
    int16_t TamanhoToucinho = 0;
    int16_t PosicaoInicialLombo = 0;
    int16_t TamanhoLombo = 0;
    int16_t PosicaoCarneMagra = 0;
    int16_t TamanhoCarneMagra = 0;
    // scale protocol
    int16_t ComandoLeituraPrix = 0;
    int16_t protocoloBalancaPrix = 0;
    int16_t trocarProdBalancaZerada = 0;
    int16_t protocoloCapturaPeso = 0;
    // printers and network scale
    QString portaImpressora1;
    QString portaImpressora2;
    QString balancaComunicacao;
    QString balancaIP;
    int16_t balancaIpPorta = 0;
    int16_t terminalDIF = 0;
    int16_t detectar_porta_serial = 0;
    // parameter rows
    QVariant id_parametro_balanca_item;
    // A variant, like the item key above it, so that an absent key stays distinct from a key of 0.
    QVariant id_parametro_balanca;
};

} // namespace kolva::core
