-- Demo purchase data: materials with their families, groups and traceability
-- types, purchase categories, delivery places, a carrier, approval limits and
-- rules, payment conditions, and direct purchase orders of companies 1 and 3
-- in every situation, dated relative to the day the database is made so the
-- list's default period (the last 30 days) shows them.

INSERT INTO KOLVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, RAZAO_SOCIAL, ID_ENTIDADE, CGC, CIDADE) VALUES
  (510, 'Insumos Frigoríficos Paraná Ltda', NULL, '45.987.321/0001-55', 'Maringá'),
  (511, 'Química Industrial Guaíba S.A.', NULL, '11.222.333/0001-81', 'Porto Alegre');
UPDATE KOLVA_MAT.FORNECEDOR SET CGC = '03.456.789/0001-12', CIDADE = 'Santos' WHERE CODIGO_FORNECEDOR = 500;
UPDATE KOLVA_MAT.FORNECEDOR SET CGC = '07.654.321/0001-98', CIDADE = 'Caxias do Sul' WHERE CODIGO_FORNECEDOR = 501;

INSERT INTO KOLVA_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES
  (10, 'Embalagens'), (20, 'Produtos Químicos'), (30, 'Manutenção');
INSERT INTO KOLVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO) VALUES
  (10, 1, 'Caixas de papelão'), (10, 2, 'Filmes plásticos'), (20, 1, 'Sanitizantes'), (30, 1, 'Peças de reposição');
INSERT INTO KOLVA_MAT.BRC_TIPO_MATERIAL (ID_TIPO_MATERIAL_BRC, DESCRICAO) VALUES
  (1, 'Embalagem primária'), (2, 'Embalagem secundária');
INSERT INTO KOLVA_MAT.MATERIAL (CODIGO_MATERIAL, NOME, FORMA_COMPRA, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA, CODIGO_GRUPO, ID_TIPO_MATERIAL_BRC) VALUES
  (1001, 'Caixa de papelão ondulado 20 kg', 'DI', 'UN', 10, 1, 2),
  (1002, 'Filme PVC esticável 40 cm', 'DI', 'RL', 10, 2, 1),
  (2001, 'Detergente alcalino clorado 50 L', 'AM', 'BB', 20, 1, NULL),
  (3001, 'Rolamento 6205 2RS', 'DI', 'UN', 30, 1, NULL);

INSERT INTO KOLVA_MAT.CATEGORIA_COMPRA_DIRETA (ID_CATEGORIA_COMPRA_DIRETA, CODIGO, DESCRICAO, APLICACAO, SOLICITA_JUSTIFICATIVA) VALUES
  (1, 1, 'Reservada do sistema', 'Estoque', 0),
  (2, 2, 'Compra direta', 'Estoque', 0),
  (3, 3, 'Serviços de exportação', 'Despesa', 1);

INSERT INTO KOLVA_MAT.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, LOCAL_DEFAULT) VALUES
  (1, 'Almoxarifado central', 1), (2, 'Expedição - doca 3', 0);

INSERT INTO KOLVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CNPJ) VALUES
  (1, 'Transportes Rodoviários Pantanal Ltda', '22333444000166');

INSERT INTO KOLVA_MAT.PARAMETRO_MATERIAIS (ID_PARAMETRO_MATERIAIS, CODIGO_EMPRESA, UTILIZA_NORMATIVA_BRC, ATIVAR_ALCADAS_COMPRAS, ID_AUTO_TEXTO_ORDEM_COMPRA) VALUES
  (1, 1, 1, 1, 2), (2, 3, 0, 0, NULL);
INSERT INTO KOLVA_MAT.NOTA_ENTRADA_PARAMETROS (CODIGO_EMPRESA, UTILIZA_CONSOLE_DIVERGENCIA, ATIVA_VALIDACAO_PAGAMENTO_OC) VALUES
  (1, 1, 0);

INSERT INTO KOLVA_MAT.BRC_HOMOLOG_FORNECEDOR (ID_HOMOLOG_FORNECEDOR, CODIGO_FORNECEDOR, DATA_INICIAL, DATA_FINAL, SITUACAO) VALUES
  (1, 501, '2023-01-01', '2023-12-31', 'E'),
  (2, 501, date('now', '-60 day'), date('now', '+300 day'), 'V');
INSERT INTO KOLVA_MAT.BRC_HOMOLOG_FORNEC_MATERIAL (ID_HOMOLOG_FORNECEDOR, ID_TIPO_MATERIAL_BRC) VALUES
  (1, 1), (2, 1), (2, 2);

-- Company 1: KOLVA approves up to 5,000.00, and up to 20,000.00 for spare
-- parts; GERENTE approves any purchase order through the workflow.
INSERT INTO KOLVA_MAT.ALCADA (SEQUENCIAL_ALCADA, CODIGO_EMPRESA, VALOR_LIMITE, NUMERO_ASSINATURA_ELETRONICA) VALUES
  (1, 1, 5000, 1);
INSERT INTO KOLVA_MAT.USUARIO_ALCADA (SEQUENCIAL_ALCADA, CODIGO_USUARIO, PRIORIDADE) VALUES (1, 'KOLVA', 1);
INSERT INTO KOLVA_MAT.ALCADA_ESPECIAL (SEQUENCIAL_ALCADA_ESPECIAL, CODIGO_EMPRESA, CODIGO_FAMILIA, CODIGO_GRUPO, VALOR_LIMITE, NUMERO_ASSINATURA_ELETRONICA) VALUES
  (1, 1, 30, 1, 20000, 1);
INSERT INTO KOLVA_MAT.USUARIO_ALCADA_ESPECIAL (SEQUENCIAL_ALCADA_ESPECIAL, CODIGO_USUARIO, PRIORIDADE) VALUES (1, 'KOLVA', 1);
INSERT INTO KOLVA_GER.WORKFLOW (ID_WORKFLOW, DESCRICAO, ID_TABELA_BASE) VALUES (1, 'Aprovação de ordens de compra', 2);
INSERT INTO KOLVA_GER.WORKFLOW_ITEM (ID_WORKFLOW_ITEM, ID_WORKFLOW, USERNAME, OPERACAO, ATIVO) VALUES
  (1, 1, 'GERENTE', 'A', 1), (2, 1, 'CONSULTA', 'V', 1);

-- Approval rules of stock purchases of company 1.
INSERT INTO KOLVA_GER.ALCADA_WF (ID_ALCADA_WF, CODIGO_EMPRESA, ALCADA_VALOR, NIVEL_1, NIVEL_2, NIVEL_3, NIVEL_4) VALUES
  (1, 1, 10000, 'COMPRADOR', 'GERENTE', NULL, NULL),
  (2, 1, 50000, 'COMPRADOR', 'DIRETOR', NULL, NULL);
INSERT INTO KOLVA_GER.ALCADA_WF_GRUPO (ID_ALCADA_WF, CODIGO_FAMILIA, CODIGO_GRUPO) VALUES
  (1, 10, 1), (1, 10, 2), (1, 20, 1), (2, 30, 1);
-- Cost objects 110 (Desossa) and 120 (Expedição) fall under rule 1.
INSERT INTO KOLVA_GER.ALCADA_WF_CUSTO (ID_ALCADA_WF, CODIGO_OBJETO_CUSTO) VALUES (1, 110), (1, 120);

INSERT INTO KOLVA_MAT.PROCESSO_COMPRA (ID_PROCESSO_COMPRA, DESCRICAO) VALUES (1, 'Cotação de insumos');

INSERT INTO KOLVA_MAT.FORMA_PAGAMENTO (CODIGO_FORMA_PAGAMENTO, DESCRICAO, DIAS) VALUES
  (1, 'À vista', 0), (2, '30 dias', 30), (3, '60 dias', 60), (4, '90 dias', 90);
INSERT INTO KOLVA_MAT.CONDICAO_PAGAMENTO_COMPRA (ID_CONDICAO_PAGAMENTO_COMPRA, DESCRICAO, DESCONTO, CODIGO_FORNECEDOR) VALUES
  (1, '30 dias', 0, NULL), (2, '30/60/90 dias', 0, NULL), (3, 'À vista com 5% de desconto', 5, NULL);
INSERT INTO KOLVA_MAT.CONDICAO_PAGAMENTO_COMPRA_ITEM (ID_CONDICAO_PAGAMENTO_COMPRA, CODIGO_FORMA_PAGAMENTO, DATA, PERCENTUAL_PAGAMENTO, GERAR_ADIANTAMENTO) VALUES
  (1, 2, NULL, 100, 0),
  (2, 2, NULL, 33.33, 0), (2, 3, NULL, 33.33, 0), (2, 4, NULL, 33.34, 0),
  (3, 1, NULL, 100, 1);

-- Purchase orders of this year. 1: pending; 2: with the approval workflow;
-- 3: approved and sent, raised by export order 101; 4: refused; 5: partly
-- received; 6: pending, of company 3.
INSERT INTO KOLVA_MAT.ORDEM_COMPRA (ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, SEQUENCIAL_ORDEM_COMPRA, NUMERO_ORDEM, CODIGO_EMPRESA,
    CODIGO_FORNECEDOR, ID_CATEGORIA_COMPRA_DIRETA, CODIGO_INDICE, DATA_CRIACAO, USUARIO_CRIACAO, DATA_EMISSAO, PREVISAO_ENTREGA,
    PRAZO_ENTREGA, SEQUENCIAL_LOCAL_ENTREGA, SEQUENCIAL_TRANSPORTADORA, TIPO_FRETE, FRETE, DESCONTO, TIPO_DESCONTO, ACRESCIMOS,
    TIPO_ACRESCIMO, DESCONTO2, IPI, VALOR_TOTAL, ID_CONDICAO_PAGAMENTO_COMPRA, OBSERVACAO, DIRETA, WORKFLOW, APROVADO,
    DATA_APROVADO, ENVIADA, DATA_ENVIO, REDESPACHO, ORIGEM, ID_ORDEM_VENDA) VALUES
  (CAST(strftime('%Y', 'now') AS INTEGER), 1, 1, strftime('%Y', 'now') || '/1', 1, 501, 2, 1, date('now', '-3 day'), 'KOLVA',
    date('now', '-3 day'), date('now', '+10 day'), 13, 1, 1, 'C', 0, 0, 'P', 0, 'P', 0, 0, 3480, 1, NULL, 1, 0, NULL,
    NULL, 0, NULL, 0, 'C', NULL),
  (CAST(strftime('%Y', 'now') AS INTEGER), 2, 2, strftime('%Y', 'now') || '/2', 1, 511, 2, 1, date('now', '-6 day'), 'KOLVA',
    date('now', '-6 day'), date('now', '+15 day'), 21, 1, NULL, 'F', 150, 0, 'P', 0, 'P', 0, 0, 9950, 1, NULL, 1, 1, NULL,
    NULL, 0, NULL, 0, 'C', NULL),
  (CAST(strftime('%Y', 'now') AS INTEGER), 3, 3, strftime('%Y', 'now') || '/3', 1, 500, 3, 1, date('now', '-10 day'), 'KOLVA',
    date('now', '-10 day'), date('now', '+5 day'), 15, 2, 1, 'C', 0, 0, 'P', 0, 'P', 0, 0, 1800, 1,
    'Despacho aduaneiro do embarque BV-001/24 no porto de Santos', 1, 0, 'S', date('now', '-9 day'), 1, date('now', '-9 day'), 0, 'O', 101),
  (CAST(strftime('%Y', 'now') AS INTEGER), 4, 4, strftime('%Y', 'now') || '/4', 1, 511, 2, 1, date('now', '-12 day'), 'KOLVA',
    date('now', '-12 day'), date('now', '+2 day'), 14, 1, NULL, 'C', 0, 0, 'P', 0, 'P', 0, 0, 3150, 1, NULL, 1, 1, 'N',
    NULL, 0, NULL, 0, 'C', NULL),
  (CAST(strftime('%Y', 'now') AS INTEGER), 5, 5, strftime('%Y', 'now') || '/5', 1, 501, 2, 1, date('now', '-20 day'), 'KOLVA',
    date('now', '-20 day'), date('now', '-4 day'), 16, 1, 1, 'C', 0, 0, 'P', 0, 'P', 0, 0, 900, 1, NULL, 1, 0, 'S',
    date('now', '-19 day'), 1, date('now', '-19 day'), 0, 'C', NULL),
  (CAST(strftime('%Y', 'now') AS INTEGER), 6, 6, strftime('%Y', 'now') || '/6', 3, 510, 2, 1, date('now', '-1 day'), 'KOLVA',
    date('now', '-1 day'), date('now', '+20 day'), 21, 1, NULL, 'C', 0, 10, 'P', 0, 'P', 0, 0, 1080, 1, NULL, 1, 0, NULL,
    NULL, 0, NULL, 0, 'C', NULL);

INSERT INTO KOLVA_MAT.ITEM_COMPRA (ID_ITEM_COMPRA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_MATERIAL, QUANTIDADE, QUANTIDADE_GERADA,
    QUANTIDADE_RECEBIDA, CODIGO_UNIDADE_MEDIDA, VALOR_UNITARIO, TIPO_IPI, TIPO_APLICACAO, MARCA, VALOR_TOTAL) VALUES
  (1, CAST(strftime('%Y', 'now') AS INTEGER), 1, 1001, 500, 500, 0, 'UN', 4.5, 'P', 'E', 'DEFAULT', 2250),
  (2, CAST(strftime('%Y', 'now') AS INTEGER), 1, 1002, 100, 100, 0, 'RL', 12.3, 'P', 'E', 'DEFAULT', 1230),
  (3, CAST(strftime('%Y', 'now') AS INTEGER), 2, 2001, 10, 10, 0, 'BB', 980, 'P', 'E', 'DEFAULT', 9800),
  (4, CAST(strftime('%Y', 'now') AS INTEGER), 3, 3001, 1, 1, 0, 'UN', 1800, 'P', 'A', 'DEFAULT', 1800),
  (5, CAST(strftime('%Y', 'now') AS INTEGER), 4, 2001, 3, 3, 0, 'BB', 1050, 'P', 'E', 'DEFAULT', 3150),
  (6, CAST(strftime('%Y', 'now') AS INTEGER), 5, 1001, 200, 200, 80, 'UN', 4.5, 'P', 'E', 'DEFAULT', 900),
  (7, CAST(strftime('%Y', 'now') AS INTEGER), 6, 2001, 1, 1, 0, 'BB', 1200, 'P', 'E', 'DEFAULT', 1200);
UPDATE KOLVA_MAT.ITEM_COMPRA SET APROVADO = 1, USUARIO = 'KOLVA', DATA_APROVADO = date('now', '-9 day') WHERE ID_ITEM_COMPRA = 4;
UPDATE KOLVA_MAT.ITEM_COMPRA SET APROVADO = 1, USUARIO = 'KOLVA', DATA_APROVADO = date('now', '-19 day') WHERE ID_ITEM_COMPRA = 6;

INSERT INTO KOLVA_MAT.ORDEM_COMPRA_ENTREGUE (ID_ORDEM_COMPRA_ENTREGUE, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, DATA_ENTREGA) VALUES
  (1, CAST(strftime('%Y', 'now') AS INTEGER), 5, date('now', '-2 day'));

INSERT INTO KOLVA_MAT.PAGAMENTO_ORDEM (ID_PAGAMENTO_ORDEM, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_FORMA_PAGAMENTO, PERCENTUAL_PAGAMENTO,
    DATA_VENCIMENTO, VALOR_PARCELA, GERAR_ADIANTAMENTO) VALUES
  (1, CAST(strftime('%Y', 'now') AS INTEGER), 1, 2, 100, date('now', '+40 day'), 3480, 0),
  (2, CAST(strftime('%Y', 'now') AS INTEGER), 2, 2, 100, date('now', '+45 day'), 9950, 0),
  (3, CAST(strftime('%Y', 'now') AS INTEGER), 3, 2, 100, date('now', '+35 day'), 1800, 0),
  (4, CAST(strftime('%Y', 'now') AS INTEGER), 4, 2, 100, date('now', '+32 day'), 3150, 0),
  (5, CAST(strftime('%Y', 'now') AS INTEGER), 5, 2, 100, date('now', '+26 day'), 900, 0),
  (6, CAST(strftime('%Y', 'now') AS INTEGER), 6, 2, 100, date('now', '+50 day'), 1080, 0);

-- A receiving divergence of order 5: the note brought fewer boxes than ordered.
INSERT INTO KOLVA_MAT.NOTA_ENTRADA_DIVERGENCIA (ID_DIVERGENCIA, DESCRICAO) VALUES (1, 'Quantidade divergente');
INSERT INTO KOLVA_MAT.OCORRENCIAS_COMPRAS (ID_OCORRENCIA_COMPRA, DESCRICAO, NECESSITA_JUSTIFICATIVA, NECESSITA_APROVACAO, OPERACAO) VALUES
  (1, 'Aceitar entrega parcial', 1, 1, 'ACEITAR');
INSERT INTO KOLVA_MAT.NOTA_ENTRADA_OCORRENCIA (ID_OCORRENCIA, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, NOTA_ENTRADA, SITUACAO, DATA_CRIACAO, USUARIO_CRIACAO) VALUES
  (1, CAST(strftime('%Y', 'now') AS INTEGER), 5, 45120, 'A', date('now', '-2 day'), 'KOLVA');
INSERT INTO KOLVA_MAT.NOTA_ENTRADA_OCORR_ITEM (ID_OCORRENCIA_ITEM, ID_OCORRENCIA, ID_DIVERGENCIA, TIPO_DIVERGENCIA, CODIGO_MATERIAL,
    QUANTIDADE_NOTA, QUANTIDADE_ORDEM, VALOR_NOTA, VALOR_ORDEM, ID_OCORRENCIA_COMPRA, JUSTIFICATIVA, SITUACAO, DATA_CRIACAO, USUARIO_CRIACAO) VALUES
  (1, 1, 1, 'NO', 1001, 80, 200, 4.5, 4.5, 1, 'Fornecedor entrega o saldo na próxima semana', 'N', date('now', '-2 day'), 'KOLVA');
INSERT INTO KOLVA_MAT.NOTA_ENTRADA_OCORR_LOG (ID_OCORRENCIA_LOG, ID_OCORRENCIA, DATA, USUARIO, NOME_ESTACAO, DESCRICAO) VALUES
  (1, 1, date('now', '-2 day'), 'KOLVA', 'RECEBIMENTO01', 'Ocorrência criada na entrada da nota 45120'),
  (2, 1, date('now', '-1 day'), 'KOLVA', 'COMPRAS02', 'Enviada para aprovação');

ALTER SEQUENCE KOLVA_MAT.SQ_NUMERO_ORDEM_COMPRA RESTART WITH 7;
ALTER SEQUENCE KOLVA_MAT.SQ_ITEM_COMPRA RESTART WITH 100;
ALTER SEQUENCE KOLVA_MAT.SQ_PAGAMENTO_ORDEM RESTART WITH 100;
