/*
 * Sets up the host print form in memory: a table behind each dataset getter, separate page
 * settings for the two print components, and control values that stay until a caller changes them.
 */
#include "printing/hostform/CertificadoInspecaoMemoria.h"

#include "platform/db/MemTable.h"

namespace kolva::printing {

CertificadoInspecaoMemoria::CertificadoInspecaoMemoria()
    : m_empresa(std::make_unique<db::MemTable>()),
      m_relatorio(std::make_unique<db::MemTable>()),
      m_pedidos(std::make_unique<db::MemTable>()),
      m_verifica(std::make_unique<db::MemTable>()),
      m_sif(std::make_unique<db::MemTable>())
{
    // The form's designed values.
    m_rdprint1.setTamanhoQteColunas(136);
    m_rdprint1.setTamanhoQteLinhas(44);
    m_rdprint1.setFonteTamanhoPadrao(static_cast<int>(print::Pitch::Cpi17));
    m_rdprint2.setTamanhoQteColunas(92);
    m_rdprint2.setTamanhoQteLinhas(50);
    m_rdprint2.setFonteTamanhoPadrao(static_cast<int>(print::Pitch::Cpi10));
    m_radio.setItemIndex(1);
    // Kept as text: the certificates print edSerie just as it stands, so an untouched form puts
    // "0" in the footer.
    m_edSerie.setText(QStringLiteral("0"));
    m_edGrau1.setText(QStringLiteral("0"));
    m_edGrau2.setText(QStringLiteral("GRAUS"));
    m_checkBox1.setChecked(true);
    // The observation memo shows about 72 characters a line.
    m_memo1.setLarguraQuebra(72);
}

CertificadoInspecaoMemoria::~CertificadoInspecaoMemoria() = default;

} // namespace kolva::printing
