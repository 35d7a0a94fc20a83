#pragma once
// Expedition criteria of a container line: new-criterion defaults, the
// posting rules (all data, dates in order, the sum of the line's criteria
// within its quantity), and the copy of a criterion to another line of the
// container ("Alterar" of "Produtos do Container") and its removal. A copy
// belongs to the line it was copied to: it takes that line's
// ID_CONTAINER_PRODUTO, so the line's own criteria list shows it.
#include <QString>
#include <QVariant>

namespace kolva::db { class DataSet; class Session; }

namespace kolva::exportorders {

// The line a criterion belongs to (or is copied to).
struct LinhaCriterio {
    QVariant idContainerProduto, idContainer, codigoEmpresa, sequencialProduto;
    double quantidade = 0; // the line's ordered quantity
};

void novoCriterio(db::DataSet &c, db::Session &s, const LinhaCriterio &linha);
// Q_CriterioExpedicaoBeforePost: shows the box and throws SilentAbort.
void antesDeGravarCriterio(db::DataSet &c, db::Session &s, const LinhaCriterio &linha);
// Ticking "Alterar" on another line: a copy of the current criterion for it.
void copiaCriterio(db::Session &s, db::DataSet &criterio, const LinhaCriterio &alvo);
// Clearing it: the copies of the current criterion on that line are removed.
void removeCopiaCriterio(db::Session &s, db::DataSet &criterio, const LinhaCriterio &alvo);
// "Sim" when the line has criteria, else "Não".
QString criteriosDaLinha(db::Session &s, const QVariant &idContainerProduto);

} // namespace kolva::exportorders
