#pragma once
// The statements of the technical sheet. Product statements take
// :SEQUENCIAL_PRODUTO; those that read the company's codes :CODIGO_EMPRESA.
#include <QString>
#include <QStringList>

namespace kolva::exportorders::sqlficha {

// Products in the CLAUSULA_IN list of key 1 or equal to :SEQUENCIAL_PRODUTO,
// by product code, with the columns of produto().
QStringList produtoPrincipal();
// One product with its sheet's header data.
QStringList produto();
QStringList descricaoIdiomas();
// :TIPO_PADRAO 'Q' or 'M'.
QStringList padraoProduto();
QStringList informacaoNutricional();
// :TIPO_IMAGEM 'PR', 'EP' or 'ES'.
QStringList imagens();
// Packaging materials of the tree of sheet :ID_FICHA_TECNICA with :TIPO_EMBALAGEM 'P' or 'S'.
QStringList embalagem();
QStringList revisao();
QStringList produtoFiscal();
QStringList produtoFiscalLog();

} // namespace kolva::exportorders::sqlficha
