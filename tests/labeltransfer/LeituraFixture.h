#pragma once
// The reading screen on the demo database with a fake serial port, the
// workstation "LEITOR01" of company 1, and helpers to feed codes and read
// the messages the screen showed.
#include "FrameworkFixture.h"

#include "labeltransfer/LeituraEtiquetas.h"
#include "labeltransfer/MensagemEtiquetas.h"
#include "platform/serial/BarcodeReader.h"
#include "platform/serial/FakeSerialDevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <functional>
#include <memory>

inline void rodaEventosAte(const std::function<bool()> &pronto, int timeoutMs = 5000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!pronto() && relogio.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class LeituraTest : public FrameworkDbTest {
protected:
    void SetUp() override
    {
        FrameworkDbTest::SetUp();
        qputenv("ClientName", "leitor01");
        session->call(QStringLiteral("KOLVA.PKG_KOLVA.SET_EMPRESA"), {1});
        // Each test sets up the layouts and parameters it reads.
        for (const char *tabela : {"ITEM_PARAMETRO_CODIGO_BARRAS", "PARAMETRO_CODIGO_BARRAS", "PARAMETROS",
                                   "PARAMETRO_NUMERO_ETIQUETA", "PARAMETRO_BALANCA"})
            exec(QStringLiteral("DELETE FROM KOLVA_PCP.%1").arg(QLatin1String(tabela)));
    }
    void TearDown() override
    {
        tela.reset();
        qunsetenv("ClientName");
        FrameworkDbTest::TearDown();
    }
    void exec(const QString &sql) { session->execute(sql); }
    // The reader's row of this workstation.
    void configuraPorta(const QString &porta = QStringLiteral("/dev/ttyUSB0"))
    {
        exec(QStringLiteral("INSERT INTO KOLVA_PCP.PARAMETRO_BALANCA (ESTACAO, CODIGO_EMPRESA, PORTA_LEITOR, "
                            "BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, PARIDADE_LEITOR, "
                            "CONTROLE_FLUXO_LEITOR) VALUES ('LEITOR01', 1, '%1', 19200, 7, 2, 'Par', 'Hardware')")
                 .arg(porta));
    }
    void mensagemAutomatica(int valor)
    {
        exec(QStringLiteral("INSERT INTO KOLVA_PCP.PARAMETROS (CODIGO_EMPRESA, MENSAGEM_AUTOMATICA) VALUES (1, %1)")
                 .arg(valor));
    }
    // A layout for codes of `tamanho` characters with the box number at
    // `posicao` and, optionally, the plant code.
    void layout(int id, int tamanho, int posicao, int digitos, int posicaoFabrica = 0, int digitosFabrica = 0)
    {
        exec(QStringLiteral("INSERT INTO KOLVA_PCP.PARAMETRO_CODIGO_BARRAS VALUES (%1, 'Layout %2', %2)")
                 .arg(id).arg(tamanho));
        exec(QStringLiteral("INSERT INTO KOLVA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS VALUES (%1, %2, 'NUMERO_CAIXA', %3, %4)")
                 .arg(id * 10).arg(id).arg(posicao).arg(digitos));
        if (digitosFabrica > 0)
            exec(QStringLiteral("INSERT INTO KOLVA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS VALUES (%1, %2, 'CODIGO_FABRICA', %3, %4)")
                     .arg(id * 10 + 1).arg(id).arg(posicaoFabrica).arg(digitosFabrica));
    }
    // Builds and shows the screen (not modally: the test plays the operator).
    void abreTela(double origem, double destino, const QString &produto, int intervaloTimer = 3000)
    {
        porta = new kolva::serial::FakeSerialDevice;
        tela = std::make_unique<kolva::labeltransfer::TF_OrdemVendaLeituraEtiquetas>(
            std::unique_ptr<kolva::serial::SerialDevice>(porta), nullptr, intervaloTimer);
        tela->OrdemVendaOrigem = origem;
        tela->OrdemVendaDestino = destino;
        produtoTransferencia = produto;
        tela->setProdutoTransferencia([this] { return produtoTransferencia; });
        tela->show();
    }
    // Writes a code on the port and waits until the screen handled it.
    void le(const QByteArray &codigo)
    {
        const size_t antes = script.calls().size();
        const int total = tela->tot_caixas;
        porta->feed(codigo + "\r\n");
        rodaEventosAte([&] { return script.calls().size() > antes || tela->tot_caixas != total; }, 300);
        QCoreApplication::processEvents();
    }
    // The texts of the message forms shown, in order.
    QStringList mensagens() const
    {
        QStringList r;
        for (const auto &c : script.calls())
            if (c.type == kolva::ui::ScriptedInteraction::CallType::Modal
                && c.formName == QLatin1String("F_ImpressaoEtiquetasMensagem"))
                r << c.text;
        return r;
    }
    QStringList perguntas() const
    {
        QStringList r;
        for (const auto &c : script.messages())
            if (c.kind == kolva::ui::MessageKind::Confirmation)
                r << c.text;
        return r;
    }

    kolva::serial::FakeSerialDevice *porta = nullptr;
    std::unique_ptr<kolva::labeltransfer::TF_OrdemVendaLeituraEtiquetas> tela;
    QString produtoTransferencia;
};
