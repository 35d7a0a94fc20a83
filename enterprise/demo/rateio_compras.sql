-- Demo data of purchase cost distribution and supplier payment data: the
-- families and groups the demo users may buy directly, the groups' accounts,
-- commitment groups, ledger accounts with their cost objects, a distribution
-- table, and the payment data of the demo suppliers.

-- KOLVA buys every demo group directly except spare parts (30/1);
-- GERENTE buys all of them.
INSERT INTO KOLVA_MAT.GRUPO_USUARIO (USUARIO, CODIGO_FAMILIA, CODIGO_GRUPO, PERMITE_COMPRA_DIRETA) VALUES
  ('KOLVA', 10, 1, 1), ('KOLVA', 10, 2, 1), ('KOLVA', 20, 1, 1), ('KOLVA', 30, 1, 0),
  ('GERENTE', 10, 1, 1), ('GERENTE', 10, 2, 1), ('GERENTE', 20, 1, 1), ('GERENTE', 30, 1, 1);

-- Boxes charge packing material (3201); spare parts charge machine upkeep
-- (3105) through the group's commitment list; sanitizers any commitment.
UPDATE KOLVA_MAT.GRUPO SET CODIGO_EMPENHO = 3201 WHERE CODIGO_FAMILIA = 10;
UPDATE KOLVA_MAT.GRUPO SET PERMITE_TODAS_CONTAS_CONSUMO = 1 WHERE CODIGO_FAMILIA = 20 AND CODIGO_GRUPO = 1;
INSERT INTO KOLVA_MAT.GRUPO_OBJETO_EMPENHO (CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_EMPENHO) VALUES (30, 1, 3105);

INSERT INTO KOLVA_GER.GRUPO_EMPENHO (CODIGO_GRUPO_EMPENHO, DESCRICAO, TIPO) VALUES
  (1, 'Despesas operacionais', 'D'), (2, 'Receitas', 'R');
UPDATE KOLVA_GER.EMPENHO SET CODIGO_GRUPO_EMPENHO = 1, TIPO_EMPENHO_FINANCEIRO = 1 WHERE CODIGO_EMPENHO IN (3105, 3201);
INSERT INTO KOLVA_GER.EMPENHO_CONTA (CODIGO_EMPENHO, CODIGO_EMPRESA, CODIGO_OBJETO_CUSTO) VALUES
  (3105, 1, 110), (3201, 1, 110), (3201, 1, 120);
INSERT INTO KOLVA_GER.OBJETO_CUSTO_FUNCIONARIO (CODIGO_OBJETO_CUSTO, CODIGO_FUNCIONARIO)
  SELECT O.CODIGO_OBJETO_CUSTO, F.CODIGO_FUNCIONARIO FROM KOLVA_GER.OBJETO_CUSTO O, KOLVA_RH.FUNCIONARIO F
  WHERE O.CODIGO_OBJETO_CUSTO IN (110, 120) AND F.USUARIO = 'KOLVA';

-- The chart of accounts of company 1 (numbers as users know them): the
-- upkeep account fixes the deboning cost object; packing material lets
-- deboning or shipping be chosen.
INSERT INTO KOLVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CLASSIFICACAO, DESCRICAO, CODIGO_EMPRESA, ATIVA,
    POSSUI_CENTRO_CUSTO, CODIGO_CONTA_PAI) VALUES
  (900, 3000, '3', 'Custos e despesas', 1, 1, 0, NULL),
  (901, 3105, '3.1.05', 'Manutenção de máquinas e equipamentos', 1, 1, 1, 900),
  (902, 3201, '3.2.01', 'Material de embalagem', 1, 1, 1, 900);
INSERT INTO KOLVA_FIS.CONTA_CONTABIL_OBJETO_CUSTO (CODIGO_CONTA_CONTABIL, CODIGO_OBJETO_CUSTO) VALUES
  (901, 110), (902, 110), (902, 120);

-- The stock accounts of the material groups: boxes are kept in company 1's
-- packing stock, films in its branch 2's, sanitizers in the account any
-- company uses. Under the unified chart a requisition for stock prints the
-- account of its group's row for the requisition's company (then a branch,
-- then any company); with the accounts not kept per company, the group's own.
INSERT INTO KOLVA_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CONTA, CLASSIFICACAO, DESCRICAO, CODIGO_EMPRESA, ATIVA,
    POSSUI_CENTRO_CUSTO, CODIGO_CONTA_PAI) VALUES
  (910, 1140, '1.1.4', 'Estoques', 1, 1, 0, NULL),
  (911, 1141, '1.1.4.01', 'Estoque de material de embalagem', 1, 1, 0, 910),
  (912, 1142, '1.1.4.02', 'Estoque de embalagens da filial', 2, 1, 0, 910),
  (913, 1149, '1.1.4.09', 'Estoque de materiais diversos', 1, 1, 0, 910);
UPDATE KOLVA_MAT.GRUPO SET CODIGO_CONTA_CONTABIL = 913;
INSERT INTO KOLVA_MAT.GRUPO_CONTA_CONTABIL (ID_GRUPO_CONTA_CONTABIL, CODIGO_FAMILIA, CODIGO_GRUPO, CODIGO_EMPRESA,
    CODIGO_CONTA_ESTOQUE) VALUES
  (1, 10, 1, 1, 911), (2, 10, 1, NULL, 913), (3, 10, 2, 2, 912), (4, 20, 1, NULL, 913);
UPDATE KOLVA.CONFIG_KOLVA SET UTILIZA_GRUPO_CONTAS = 1;

INSERT INTO KOLVA_GER.TABELA_RATEIO (ID_TABELA_RATEIO, DESCRICAO, ATIVO) VALUES
  (1, 'Embalagem: Desossa 60% / Expedição 40%', 1);
INSERT INTO KOLVA_GER.TABELA_RATEIO_ITEM (ID_TABELA_RATEIO_ITEM, ID_TABELA_RATEIO, CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO, PERCENTUAL) VALUES
  (1, 1, 3201, 110, 60), (2, 1, 3201, 120, 40);

-- Payment data of the demo suppliers: a bank slip, a PIX key, a full bank
-- account and one without its account digit (incomplete).
INSERT INTO KOLVA_FIN.FORNECEDOR_DADOS_PAGAMENTO (CODIGO_FORNECEDOR, SEQUENCIAL, FORMA_PAGAMENTO, FORMA_LANCAMENTO, CODIGO_BANCO,
    AGENCIA, DIGITO_AGENCIA, CONTA, DIGITO_CONTA, TIPO_CONTA, TIPO_CHAVE, CHAVE_PIX, NOME_FAVORECIDO, CPF_CNPJ_FAVORECIDO, TIPO_PESSOA) VALUES
  (501, 1, 'Boleto', 'B', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'J'),
  (501, 2, 'PIX', 'P', NULL, NULL, NULL, NULL, NULL, 3, '02', '07654321000198', 'Embalagens Sul Ltda', '07654321000198', 'J'),
  (501, 3, 'Crédito em conta', 'C', '341', '1234', NULL, '56789', '0', 1, NULL, NULL, 'Embalagens Sul Ltda',
   '07654321000198', 'J'),
  (501, 4, 'Crédito em conta', 'C', '001', '4321', '5', '98765', NULL, 1, NULL, NULL, 'Embalagens Sul Ltda',
   '07654321000198', 'J'),
  (500, 1, 'Crédito em conta', 'C', '237', '0101', '2', '445566', '7', 1, NULL, NULL, 'Despachos Aduaneiros Santos Ltda',
   '03456789000112', 'J');

-- Company 1 chooses the payment data of each instalment.
UPDATE KOLVA_MAT.NOTA_ENTRADA_PARAMETROS SET ATIVA_VALIDACAO_PAGAMENTO_OC = 1 WHERE CODIGO_EMPRESA = 1;
