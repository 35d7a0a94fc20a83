/*
 * Supplies the item statement and the in-memory state behind the standalone guide and certificate.
 * The constructor gives the print component, edits and memo defaults that callers overwrite
 * through the form's getters, and puts a table behind both datasets so those getters have an
 * object to return before the owner sets real ones. SqlCertificadoAvulsa only returns text;
 * running it is left to the caller.
 */
#include "printing/hostform/CertificadoInspecaoAvulsa.h"
#include "printing/hostform/CertificadoInspecaoAvulsaMemoria.h"

#include "platform/db/MemTable.h"

namespace kolva::printing {

TF_CertificadoInspecaoAvulsa::~TF_CertificadoInspecaoAvulsa() = default;

// Typed rows equal in product, weight, volume and NATUREZA collapse into one: two rows of PESO 10
// and VOLUME 2 come back as one with PESO 10, PESO_TOTAL 20 and VOLUME_TOTAL 4. The inner join
// drops an item whose product is not in PRODUTO.
QStringList SqlCertificadoAvulsa()
{
    return {
        QStringLiteral("SELECT T.SEQUENCIAL_PRODUTO, PROD.CODIGO_PRODUTO,"),
        QStringLiteral("       COALESCE(C.DESCRICAO, PROD.DESCRICAO_CERTIFICADO, PROD.DESCRICAO) DESCRICAO,"),
        QStringLiteral("       T.PESO, T.VOLUME, T.NATUREZA,"),
        QStringLiteral("       SUM(T.PESO) PESO_TOTAL, SUM(T.VOLUME) VOLUME_TOTAL"),
        QStringLiteral("  FROM KOLVA_VEN.TEMP_CERTIFICADO_AVULSA T"),
        QStringLiteral("  JOIN KOLVA_VEN.PRODUTO PROD ON PROD.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO"),
        QStringLiteral("  LEFT JOIN KOLVA_VEN.COMPOSICAO_CERTIFICADO C ON C.SEQUENCIAL_PRODUTO = T.SEQUENCIAL_PRODUTO"),
        QStringLiteral(" GROUP BY T.SEQUENCIAL_PRODUTO, PROD.CODIGO_PRODUTO,"),
        QStringLiteral("          COALESCE(C.DESCRICAO, PROD.DESCRICAO_CERTIFICADO, PROD.DESCRICAO),"),
        QStringLiteral("          T.PESO, T.VOLUME, T.NATUREZA"),
    };
}

CertificadoInspecaoAvulsaMemoria::CertificadoInspecaoAvulsaMemoria()
    : m_itens(std::make_unique<db::MemTable>()), m_empresa(std::make_unique<db::MemTable>())
{
    // The form's designed values.
    m_rdprint1.setTamanhoQteColunas(136);
    m_rdprint1.setTamanhoQteLinhas(44);
    m_rdprint1.setFonteTamanhoPadrao(static_cast<int>(print::Pitch::Cpi17));
    m_rdprint1.setAcentuacao(print::Acentuacao::SemAcento); // the form prints without accents
    // The index is the number in the getter's name: m_edits[9] is what Edit9() returns.
    m_edits[9].setText(QStringLiteral("1"));
    m_edits[10].setText(QStringLiteral("0"));
    m_edits[11].setText(QStringLiteral("GRAUS"));
    m_edits[12].setText(QStringLiteral("DRAVENNA - SP"));
    m_edits[13].setText(QStringLiteral("VELKIR EXPORT. DE ALIM. E LOGÍSTICA LTDA."));
    m_edits[14].setText(QStringLiteral("S.I.F. 8216"));
    m_edits[15].setText(QStringLiteral("VELKIR EXPORT. DE ALIM. E LOGÍSTICA LTDA."));
    m_edits[3].setText(QStringLiteral("PLACA: "));
    m_edits[5].setText(QStringLiteral("00:00:00"));
    m_edits[7].setText(QStringLiteral("03"));
    m_memo1.setLarguraQuebra(72);
}

CertificadoInspecaoAvulsaMemoria::~CertificadoInspecaoAvulsaMemoria() = default;

} // namespace kolva::printing
