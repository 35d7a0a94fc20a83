#pragma once
// Which tabs of the order editor a person sees, from the order's category
// and kind and the company's parameters.
namespace kolva::exportorders {

struct EstadoAbas {
    bool comContrato = true;        // category "Com Contrato"
    int tipo = 0;                   // 0 direct, 1 indirect (stock), 2 indirect (purchase), 3 sale for export
    bool informarOrdemCompra = false;  // company links existing purchase orders
    bool controleFinanceiroOP = false; // company follows payment orders financially
    bool exigeContraMarca = false;     // the market of destination asks for counter-marks
    bool utilizaRtc = false;           // company keeps commodity records
    // Without a contract, the production and purchase tabs keep what they showed.
    bool producaoAntes = false;
    bool ordemCompraAntes = false;
};

struct AbasVisiveis {
    bool venda = true, produtos = true;
    bool invoices = false, documentos = false, documentosAnexos = false, ordensPagamento = false;
    bool financeiro = false, producao = false, ordemCompra = false, contraMarca = false, rtc = false;
    bool operator==(const AbasVisiveis &) const = default;
};

AbasVisiveis abasVisiveis(const EstadoAbas &estado);

} // namespace kolva::exportorders
