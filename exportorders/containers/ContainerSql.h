#pragma once
// The statements of the order's containers and container lines: the order
// editor's container and line datasets, the container editor's lines,
// certificates, shipping marks and indirect-export notes, and the expedition
// criteria with the container's products. Each prepare function sets the SQL,
// the table written and its key; every write is at once (applyOnPost) and
// only the table's own, changed columns are written.
namespace kolva::db { class Query; }

namespace kolva::exportorders {

// Q_Container of the order editor: all containers of the order (:id_ordem_venda).
// Written columns follow the screen: the slaughter, production and validity
// dates only on insert; the release, situation and bills never.
void preparaContainers(db::Query &q);
// Q_ContainerProduto of the order editor: the lines of the order's released
// containers (:id_ordem_venda), read only.
void preparaLinhasDaOrdem(db::Query &q);
// Q_ContainerProduto of the container editor: one container's lines (:id_container).
void preparaLinhasDoContainer(db::Query &q);
void preparaCertificados(db::Query &q);    // :id_container
void preparaShippingMarks(db::Query &q);   // :id_container
void preparaExportIndireta(db::Query &q);  // :id_container
// Q_CriterioExpedicao: the criteria of one line (:id_container_produto).
void preparaCriterios(db::Query &q);
// Q_Produtos: the container's lines with ALTERAR = 1 when a criterion of that
// row's container, company and product has the given dates and quantity
// (:id_container, :data_inicial, :data_final, :quantidade).
void preparaProdutosDoContainer(db::Query &q);

} // namespace kolva::exportorders
