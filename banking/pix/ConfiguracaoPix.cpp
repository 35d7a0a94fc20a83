/*
 * Gathers the workstation's PIX settings into one value: ler picks each text from the environment
 * or the user's settings, and the three bank hosts then pass through EnderecoHttps. Nothing is
 * kept between calls, so a changed variable shows at the next Ler.
 */
#include "banking/pix/ConfiguracaoPix.h"

#include "platform/rtl/UserSettings.h"

namespace kolva::banking {
namespace {

QString ler(const char *variavel, const QString &nome)
{
    // A variable that is set but empty still wins, so the environment can blank out a stored
    // setting.
    if (qEnvironmentVariableIsSet(variavel))
        return qEnvironmentVariable(variavel).trimmed();
    return kolva::rtl::UserSettings::text(QStringLiteral("Software\\Kolva\\Pix"), nome).trimmed();
}

} // namespace

QString EnderecoHttps(const QString &host)
{
    QString s = host.trimmed();
    if (s.isEmpty())
        return s;
    if (!s.contains(QStringLiteral("://")))
        s.prepend(QStringLiteral("https://"));
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

ConfiguracaoEstacaoPix ConfiguracaoEstacaoPix::Ler()
{
    ConfiguracaoEstacaoPix c;
    c.itau.apiPix = EnderecoHttps(ler("KOLVA_PIX_ITAU_API", QStringLiteral("HostApiPix")));
    c.itau.seguranca = EnderecoHttps(ler("KOLVA_PIX_ITAU_SEGURANCA", QStringLiteral("HostSeguranca")));
    c.itau.portal = EnderecoHttps(ler("KOLVA_PIX_ITAU_PORTAL", QStringLiteral("HostPortal")));
    c.arquivoCA = ler("KOLVA_PIX_CA", QStringLiteral("ArquivoCA"));
    c.arquivoLog = ler("KOLVA_PIX_LOG", QStringLiteral("ArquivoLog"));
    bool ok = false;
    const int nivel = ler("KOLVA_PIX_NIVEL_LOG", QStringLiteral("NivelLog")).toInt(&ok);
    // Text that is no number gives level 1, while a written "0" stays 0.
    c.nivelLog = ok ? nivel : 1;
    c.clientId = ler("KOLVA_PIX_CLIENT_ID", QStringLiteral("ClientID"));
    c.clientSecret = ler("KOLVA_PIX_CLIENT_SECRET", QStringLiteral("ClientSecret"));
    c.certificado = ler("KOLVA_PIX_CERTIFICADO", QStringLiteral("ArquivoCertificado"));
    c.chavePrivada = ler("KOLVA_PIX_CHAVE_PRIVADA", QStringLiteral("ArquivoChavePrivada"));
    c.pfx = ler("KOLVA_PIX_PFX", QStringLiteral("ArquivoPFX"));
    c.senhaPfx = ler("KOLVA_PIX_SENHA_PFX", QStringLiteral("SenhaPFX"));
    return c;
}

} // namespace kolva::banking
