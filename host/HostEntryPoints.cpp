// The host program's own entry points into the module, beside the
// enterprise's exports: the screens and prints its verbs open run on the
// module's code and its connection, never on a copy linked into the host.
#include "host/kolvaexp.h"

#include "exportorders/impressao/TF_OrdemVendaImpressao.h"
#include "framework/search/PesquisaGlobal.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/report/Render.h"
#include "purchasing/OrdemCompraDireta.h"

#include <QCheckBox>
#include <stdexcept>

namespace {

const kolva::db::Database &moduleDatabase()
{
    const kolva::db::Database *database = kolva::db::Database::find(QStringLiteral("Data_Base"));
    if (!database || !database->connected())
        throw std::runtime_error("O módulo não conectou seu banco de dados à sessão do host.");
    return *database;
}

} // namespace

extern "C" void kolva_host_purchases(double ordemVenda)
{
    using namespace kolva;
    const db::Database &database = moduleDatabase();
    // The search dialog of the module's own connection, for the lookups.
    const framework::PesquisaXEGarantida pesquisa;
    purchasing::TF_OrdemCompraDireta lista(nullptr, database.param(QStringLiteral("SERVER NAME")),
                                           database.param(QStringLiteral("USER NAME")),
                                           database.param(QStringLiteral("PASSWORD")),
                                           database.param(QStringLiteral("DEFAULT COMPANY")));
    if (ordemVenda >= 0) {
        lista.OrigemOrdemCompra = QStringLiteral("O");
        lista.IdOrdemVenda = ordemVenda;
    }
    lista.showModal();
}

extern "C" int kolva_host_order_print(double ordem, bool fichas, const char *arquivo)
{
    using namespace kolva;
    const db::Database &database = moduleDatabase();
    db::Params chave;
    chave.add(QStringLiteral("ID")).setValue(ordem);
    if (database.session()
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM KOLVA_VEN.ORDEM_VENDA WHERE ID_ORDEM_VENDA = :ID"), chave)
            .toInt()
        == 0)
        return -1;
    exportorders::TF_OrdemVendaImpressao dialogo(ordem, nullptr);
    dialogo.chkFichaTecnica->setChecked(fichas);
    if (!arquivo) {
        dialogo.showModal();
        return 0;
    }
    const report::Document documento = dialogo.geraDocumento();
    report::writePdf(documento, QString::fromUtf8(arquivo));
    return documento.pageCount();
}
