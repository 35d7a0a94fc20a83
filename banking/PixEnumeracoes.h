#pragma once

namespace kolva::banking {

// Enumerations of the PIX charge schema (fine, interest and discount modes,
// charge status). The slip's PIX settings keep the modes as ordinals.

enum class TCbxPIXValoresModalidade : int { pvmNenhum, pvmValorFixo, pvmPercentual };

enum class TCbxPIXJurosModalidade : int {
    pjmNenhum,
    pjmValorDiasCorridos,
    pjmPercentualDiaDiasCorridos,
    pjmPercentualMesDiasCorridos,
    pjmPercentualAnoDiasCorridos,
    pjmValorDiasUteis,
    pjmPercentualDiaDiasUteis,
    pjmPercentualMesDiasUteis,
    pjmPercentualAnoDiasUteis,
};

enum class TCbxPIXDescontoModalidade : int {
    pdmNenhum,
    pdmValorFixo,
    pdmPercentual,
    pdmValorDiaCorrido,
    pdmValorDiaUtil,
    pdmPercentualDiaCorrido,
    pdmPercentualDiaUtil,
};

enum class TCbxPIXStatusCobranca : int {
    stcNENHUM,
    stcATIVA,
    stcCONCLUIDA,
    stcREMOVIDA_PELO_USUARIO_RECEBEDOR,
    stcREMOVIDA_PELO_PSP,
};

} // namespace kolva::banking
