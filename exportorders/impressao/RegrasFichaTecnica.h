#pragma once
// The rules of the technical sheet that need no database: which blocks each
// layout shows, the height a text block takes, the fold of the nutritional
// table into two columns, the revision lines and a photo's picture format.
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kolva::exportorders {

// Layout letters of the sheet, in the order of the form's boxes.
inline constexpr char LayoutComercial = 'C';
inline constexpr char LayoutExportacao = 'E';
inline constexpr char LayoutFabrica = 'F';
inline constexpr char LayoutPD = 'P';
inline constexpr char LayoutFiscal = 'I';
// The letter of layout number 0 to 4 (gerarPDF's numbering); throws std::out_of_range otherwise.
QChar letraDoLayout(int numero);

// The blocks a layout of the main sheet shows and the detail queries it opens.
struct BlocosFicha {
    bool produto = false;      // "Descrição de Tipo" and "Descrição Industrial"
    bool idiomas = false;      // the product's description per language, at the top
    bool nutricional = false;  // the nutritional table
    bool materiais = false;    // the packaging materials of the sheet's tree
    bool revisao = false;      // the revision lines
    QStringList consultas;     // detail queries opened for the product
};
// Throws std::invalid_argument for a letter that is not C, E, F or P.
BlocosFicha blocosDoLayout(QChar layout);

// Height of a text printed in lines of `tamanhoLinha` characters, each
// `alturaLinha` high: every line of the text (split at line breaks) counts
// its length / tamanhoLinha rounded up; an empty line counts nothing.
double retornaTamanhoMemo(const QString &texto, int tamanhoLinha, double alturaLinha);

// One row of the nutritional table and one printed line of two of them.
struct ItemNutricional {
    QVariant descricao, quantidade, percentualDiario;
};
struct LinhaNutricional {
    int linha = 0;
    ItemNutricional esquerda, direita; // direita empty on the last line of an odd count
    bool temDireita = false;
};
// Rows up to half (the count / 2 rounded half up) fill the left column in
// order, the others the right column from the first line.
QList<LinhaNutricional> dobraNutricional(const QList<ItemNutricional> &itens);

// One revision line: the number as three digits and its descriptions.
struct LinhaRevisao {
    QString numero;
    QString descritivo;
};
// Rows (number, description) in number order become one line per number:
// the line "000" "INCLUSÃO" first, then each number with its descriptions
// joined, commas turned into ";" and ";;" into ";".
QList<LinhaRevisao> linhasRevisao(const QList<QPair<int, QString>> &revisoes);
// The number as three digits ("000" for none).
QString numeroRevisao(const QVariant &numero);

// The picture format a photo is read as, from its file name's extension in
// upper case: "BMP", "GIF", "ICO", "JPEG" (.JPEG and .JPG), "PNG", or
// "METAFILE" for anything else.
QString formatoFoto(const QString &nomeArquivo);

} // namespace kolva::exportorders
