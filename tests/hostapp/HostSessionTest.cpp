// The host's session works in the company given on the command line, as the
// enterprise application's session works in the company of the login.
#include "core/Kolva.h"
#include "enterprise/Enterprise.h"
#include "hostapp/HostSession.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kolva;

TEST(HostSession, TheCompanyOfTheOptionsIsTheSessionsCurrentCompany)
{
    QTemporaryDir dir;
    auto session = enterprise::createDatabase(dir.path());
    EXPECT_TRUE(core::BuscaEmpresaAtual(*session).isNull());
    hostapp::HostOptions options;
    options.company = QStringLiteral("3");
    hostapp::enterCompany(*session, options);
    EXPECT_EQ(core::BuscaEmpresaAtual(*session).toInt(), 3);
    options.company = QStringLiteral("x");
    hostapp::enterCompany(*session, options); // not a number: nothing changes
    EXPECT_EQ(core::BuscaEmpresaAtual(*session).toInt(), 3);
}
