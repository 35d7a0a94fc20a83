-- Demo data of the purchase-order document and its sending: the buying
-- company's address, the suppliers' addresses and sending forms, their
-- purchasing e-mail addresses, the notification process with its automatic
-- text, the materials parameters of the sending, requisitions behind the
-- items of orders 3 and 5, the company's purchasing conditions (printed on
-- spare-part orders) and the approval of order 5 in the workflow.

UPDATE KOLVA_FIS.EMPRESA SET ENDERECO = 'Rodovia BR-163', NUMERO = 'km 12', CEP = '79108-000',
    FONE = '(67) 3321-4000', FAX = '(67) 3321-4001', INSCRICAO_ESTADUAL = '283456789' WHERE CODIGO_EMPRESA = 1;
UPDATE KOLVA.CONFIG_KOLVA SET MASCARA_CNPJ = '00.000.000/0000-00;0;_';

UPDATE KOLVA_MAT.FORNECEDOR SET NOME_FANTASIA = 'Santos Despachos', ENDERECO = 'Rua do Comércio', NUMERO = '45',
    CEP = '11010-140', FONE = '(13) 3219-5500', FAX = '(13) 3219-5501', E_MAIL = 'pedidos@santosdespachos.example',
    NOME_VENDEDOR = 'Marcos Pereira', INSCRICAO_ESTADUAL = '633012345110', FORMA_ENVIO_COTACAO = 'E'
  WHERE CODIGO_FORNECEDOR = 500;
UPDATE KOLVA_MAT.FORNECEDOR SET ENDERECO = 'Av. Rio Branco', NUMERO = '1500', CEP = '95010-000',
    FONE = '(54) 3025-1200', NOME_VENDEDOR = 'Carla Mendes', INSCRICAO_ESTADUAL = '0290123456', FORMA_ENVIO_COTACAO = 'F'
  WHERE CODIGO_FORNECEDOR = 501;
UPDATE KOLVA_MAT.FORNECEDOR SET FORMA_ENVIO_COTACAO = 'W', CEP = '87013-000' WHERE CODIGO_FORNECEDOR = 510;
-- The suppliers' postal codes (supplier 511 has none).
INSERT INTO KOLVA_GER.CEP (CEP, DESCRICAO_CIDADE, UF) VALUES
  ('11010-140', 'Santos', 'SP'), ('95010-000', 'Caxias do Sul', 'RS'), ('87013-000', 'Maringá', 'PR');

INSERT INTO KOLVA_VEN.ENTIDADE_EMAIL (ID_ENTIDADE, EMAIL, TIPO) VALUES
  (6, 'pedidos@santosdespachos.example', 'CP'), (6, 'marcos@santosdespachos.example', 'CP'),
  (6, 'financeiro@santosdespachos.example', 'FI');

UPDATE KOLVA.PROCESSO_NOTIFICACAO SET REMETENTE_DEFAULT = 'compras@boavista.example' WHERE ID_PROCESSO_NOTIFICACAO = 2;
INSERT INTO KOLVA.AUTO_TEXTO (ID_AUTO_TEXTO, ID_PROCESSO_NOTIFICACAO, DESCRICAO, ASSUNTO, MENSAGEM) VALUES
  (2, 2, 'Ordem de compra ao fornecedor', 'Ordem de Compra <NUMERO_ORDEM_COMPRA> - <RAZAO_SOCIAL_EMPRESA>',
   'Prezado(a) <NOME_VENDEDOR>, segue a ordem de compra <NUMERO_ORDEM_COMPRA> da <RAZAO_SOCIAL_EMPRESA> para <RAZAO_SOCIAL_FORNECEDOR>. Anexos: <LISTA_ANEXO>. Comprador(a): <NOME_COMPRADOR> (<E_MAIL_COMPRADOR>), <ENDERECO_EMPRESA>, fone <FONE_EMPRESA>. Cotações: <LINK_COTACAO>');

UPDATE KOLVA_MAT.PARAMETRO_MATERIAIS SET LINK_COTACAO_WEB = 'https://cotacao.boavista.example', TAMANHO_MAXIMO_ANEXO = 5,
    IMPRIME_PRAZO_PGTO_OC = 'D', FORMATO_CONDICAO_PAGAMENTO = 0, METODO_CALC_PRAZO_ENTREGA_OC = 'E'
  WHERE CODIGO_EMPRESA = 1;

INSERT INTO KOLVA_MAT.NOME_MATERIAL (CODIGO_FORNECEDOR, CODIGO_MATERIAL, NOME) VALUES
  (500, 3001, 'Rolamento rígido de esferas 6205-2RS (vedado)');

INSERT INTO KOLVA_GER.OBJETO_CUSTO (CODIGO_OBJETO_CUSTO, DESCRICAO, ATIVO) VALUES
  (110, 'Desossa', 1), (120, 'Expedição', 1);
INSERT INTO KOLVA_GER.EMPENHO (CODIGO_EMPENHO, DESCRICAO, ATIVO) VALUES
  (3105, 'Manutenção de máquinas e equipamentos', 1), (3201, 'Material de embalagem', 1);
INSERT INTO KOLVA_MAT.SOLICITACAO_COMPRA (ANO_SOLICITACAO, NUMERO_SOLICITACAO, CODIGO_EMPRESA, CODIGO_MATERIAL, QUANTIDADE,
    TIPO_APLICACAO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, OBSERVACAO, USUARIO_SOLICITANTE, ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA) VALUES
  (CAST(strftime('%Y', 'now') AS INTEGER), 41, 1, 3001, 1, 'A', 110, 3105, 'Troca no transportador da desossa', 'KOLVA',
   CAST(strftime('%Y', 'now') AS INTEGER), 3),
  (CAST(strftime('%Y', 'now') AS INTEGER), 37, 1, 1001, 120, 'E', 120, 3201, NULL, 'KOLVA',
   CAST(strftime('%Y', 'now') AS INTEGER), 5),
  (CAST(strftime('%Y', 'now') AS INTEGER), 38, 1, 1001, 80, 'E', 120, 3201, 'Reposição do estoque de segurança', 'GERENTE',
   CAST(strftime('%Y', 'now') AS INTEGER), 5);

INSERT INTO KOLVA_MAT.CONDICOES_COMPRA (CODIGO_CONDICAO, CODIGO_EMPRESA, DESCRICAO) VALUES
  (1, 1, 'A nota fiscal deve citar o número desta ordem de compra.'),
  (2, 1, 'Recebimento de segunda a sexta-feira, das 7h às 16h, na portaria 2.');
UPDATE KOLVA_MAT.ALCADA_ESPECIAL SET IMPRIME_CONDICOES = 1 WHERE SEQUENCIAL_ALCADA_ESPECIAL = 1;

UPDATE KOLVA_MAT.ORDEM_COMPRA SET ANO_PROCESSO = ANO_ORDEM_COMPRA, NUMERO_PROCESSO = 1 WHERE NUMERO_ORDEM_COMPRA = 3;
INSERT INTO KOLVA_RH.FUNCIONARIO (CODIGO_FUNCIONARIO, NOME, USUARIO, ID_ENTIDADE) VALUES
  (2, 'Maria Oliveira', 'GERENTE', NULL);
INSERT INTO KOLVA_GER.HISTORICO_WORKFLOW (ID_HISTORICO_WORKFLOW, ID_TABELA_BASE, CHAVE, USUARIO, RESPOSTA, DATA) VALUES
  (1, 2, 5, 'GERENTE', 'A', datetime('now', '-19 day', 'start of day', '+10 hour', '+15 minute'));
