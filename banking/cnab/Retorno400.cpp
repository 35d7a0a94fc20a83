// The one CNAB400 return reader: the checks of the header, the issuer from
// the header and each detail, and the detail loop, over the positions where
// a bank's file differs (LayoutRetorno400).
#include "banking/cnab/Cnab.h"

#include <algorithm>

namespace kolva::banking::cnab {

bool lerRetorno400(const LayoutRetorno400 &layout, DadosCobranca &ACobranca, const LinhasRetorno &Retorno,
                   const AoTituloLido &aoTitulo)
{
    TslTitulo titulo;  // the working slip, handed over for every detail
    ACobranca.Titulos.Clear();
    if (Retorno.isEmpty())
        throw ErroCobranca(QString::fromUtf16(kRetornoVazio));
    const LinhaRetorno cab(Retorno[0], 1);
    if (layout.cabecalhoExato) {
        if (cab.tamanho() != 400) {
            ACobranca.LayoutArquivo = TLayoutArquivo::laOutro;
            throw ErroCobranca(
                QStringLiteral("Tamanho de registro diferente de 400 bytes. Tamanho = %1 bytes").arg(cab.tamanho()));
        }
        ACobranca.LayoutArquivo = TLayoutArquivo::laCNAB400;
    }
    if (cab.texto(1, 19) != u"02RETORNO01COBRANCA")
        throw ErroCobranca(ACobranca.NomeArquivo + layout.naoEhRetorno);
    if (cab.texto(77, 3) != layout.codigo)
        throw ErroCobranca(
            QStringLiteral("Este não é um retorno de cobrança do banco %1 - %2").arg(layout.codigo, layout.texto));
    const QString nomeCedente = cab.aparado(47, 30);
    ACobranca.DataArquivo = cab.data6(95);
    ACobranca.NumeroArquivo = int(cab.inteiroAparado(layout.numeroArquivo, 5));

    TslCedente &ced = titulo.Cedente;
    ced.Nome = nomeCedente;
    ced.ContaBancaria.Banco.setCodigo(layout.codigo);
    if (layout.sacadoSemInscricao)
        titulo.Sacado.TipoInscricao = TTipoInscricao::tiOutro;

    // The last record is the trailer (type 9), which is not read: a file
    // that ends without it was cut short and would lose its last slips.
    const qsizetype trailer = ultimaLinhaUtil(Retorno);
    if (trailer < 1 || LinhaRetorno(Retorno[trailer], int(trailer + 1)).caractere(1) != QLatin1Char('9'))
        throw ErroCobranca(QStringLiteral("Linha %1: o retorno termina sem o registro trailer (tipo 9); o arquivo "
                                          "está incompleto e nenhum título dele foi lido")
                               .arg(std::max<qsizetype>(trailer, 0) + 1));
    for (qsizetype n = 1; n < trailer; ++n) {
        const LinhaRetorno l(Retorno[n], int(n + 1));
        if (l.caractere(1) != QLatin1Char('1'))
            continue;
        exigirTamanho(l, 400);
        const auto ler = [&l](QString &campo, Campo400 c) {
            if (c.tamanho > 0)
                l.atribuir(campo, c.posicao, c.tamanho);
        };
        ced.TipoInscricao = inscricaoLida400(l.trecho(2, 2));
        l.atribuir(ced.NumeroCPFCGC, 4, 14);
        l.atribuir(ced.ContaBancaria.CodigoAgencia, 18, 4);
        ler(ced.ContaBancaria.NumeroConta, layout.conta);
        ler(ced.CodigoCedente, layout.codigoCedente);
        ler(ced.ContaBancaria.DigitoConta, layout.digitoConta);
        ler(ced.DigitoCodigoCedente, layout.digitoCodigoCedente);
        l.atribuir(titulo.SeuNumero, 38, 25);
        ler(titulo.NossoNumero, layout.nossoNumero);
        ler(titulo.Carteira, layout.carteira);
        titulo.TipoOcorrencia = layout.ocorrenciaLida(l.inteiro(layout.ocorrencia.posicao, layout.ocorrencia.tamanho));
        ler(titulo.MotivoRejeicaoComando, layout.motivoRejeicao);
        if (layout.especieLida)
            titulo.EspecieDocumento = layout.especieLida(l);
        lerValores400(l, titulo);
        // Only liquidations carry a credit date: zeros or blanks read as none.
        titulo.DataCredito = l.data6OuVazia(layout.dataCredito);
        l.atribuir(titulo.Sacado.Nome, 325, 30);
        aoTitulo(titulo);
    }
    return true;
}

} // namespace kolva::banking::cnab
