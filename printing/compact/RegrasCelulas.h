#pragma once
// Cell rules the compact layouts share: override edits, transfer-split
// values, the origin with its fallback, the sealing time, the copies and the
// date line.
#include "printing/compact/FluxoCompacto.h"

namespace kolva::printing::compacto {

using EditDoFormulario = TEdit &(TF_CertificadoInspecao::*)();

// The edit's text when not empty (untrimmed test), else `alternativa`.
QString editOu(const QString &edit, const QString &alternativa);
// The edit's text when not empty, else a column of the current row.
QString editOuCampo(const QString &edit, const Impressao &p, const char *campo);
// With the transfer split ticked, the split edit's text (even empty);
// otherwise `valor`.
QString transferencia(const Impressao &p, EditDoFormulario edit, const QString &valor);
// The same with a column of the current row as the value.
QString transferenciaCampo(const Impressao &p, EditDoFormulario edit, const char *campo);
// ESTABELECIMENTO_ORIGEM of the row when not empty, else MARCA + " - S.I.F " + SIF.
QString origemOuMarcaSif(const Impressao &p);
// The sealing time in the long time format; the cell is printed only when
// the time is not zero (temHoraLacre).
QString horaLacre(const Impressao &p);
bool temHoraLacre(const Impressao &p);
// The copies formatted "00"; some layouts print them only when above zero.
QString vias(const Impressao &p);
bool temVias(const Impressao &p);
// Temperature: edGrau1, one blank, edGrau2.
QString temperatura(const Impressao &p);
// Q_SIF closed and reopened (nothing printed).
void reabreSif(Impressao &p);
// A cell whose column does not depend on the geometry.
Celula celula(int linha, int coluna, Texto texto, Condicao condicao = {}, uint16_t flags = FlagsCorpo);
// The four cells of an item row on the current line: DESCRICAO, PESO
// (",0.000" in 15), QUANTIDADE (",0.00" in 9) and NATUREZA_VOLUME, whose
// column may differ between the two geometries.
std::vector<Celula> celulasItem(int descricao, int peso, int quantidade, int natureza0, int natureza1);
// A cell that only runs an action in its place in the footer.
Celula acao(Acao a);
// The three date-line cells (flags 16) of a date at a line, with the year in
// two digits unless `anoQuatroDigitos`.
enum class DataDoLayout { Hoje, Documento };
std::vector<Celula> linhaData(int linha, int dia, int mes, int ano, DataDoLayout data, bool anoQuatroDigitos = false);
// "BUSCA calculo_faturamento" equals METODO_C.
bool metodoC();

} // namespace kolva::printing::compacto
