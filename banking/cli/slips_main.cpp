// A standalone runner of the slips verb, for trying it outside kolva-host.
#include "banking/cli/SlipsVerb.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return kolva::banking::cli::runSlipsVerb(app.arguments().mid(1), out, err);
}
