-- ---- Production of the export orders: production lines, schedules, storages
-- and the produced boxes (entry lots) of order 107 (company 1, direct export
-- with contract), listed by the order editor's tab "Produção":
--   lots 1001-1012  the order on the lot, lines 1 and 2 (products 1001 and 1002)
--   lots 1013-1016  the order on the schedule item 2, line 2 (product 1009)
--   lots 1017-1019  the order on schedule 2, line 3 of company 2 (product 1010)
--   lots 1020-1021  the order on the lot, no production line (storage 1)
--   lots 1022-1024  the order's but shipped, cancelled or served: never listed
--   lots 1031-1032  boxes of order 111, the destination the demo transfers to
-- Lot 1004 had its tare weighed (gross = net + tare); the others take the
-- product's box weight.

UPDATE KOLVA_VEN.PRODUTO SET CODIGO_PRODUTO = 1000 + SEQUENCIAL_PRODUTO;
UPDATE KOLVA_VEN.PRODUTO SET TARA_EMBALAGEM = 0.9 WHERE SEQUENCIAL_PRODUTO IN (1, 2, 9, 10);

INSERT INTO KOLVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA) VALUES
  (1, 1, 'DESOSSA 1', 1), (2, 1, 'DESOSSA 2', 1), (3, 2, 'CORTES ESPECIAIS', 1), (4, 3, 'MIÚDOS', 1),
  (5, 3, 'ABATE (DESATIVADA)', 0);

INSERT INTO KOLVA_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, DESCRICAO) VALUES
  (1, 1, 'CÂMARA FRIA 1'), (2, 2, 'CÂMARA FRIA SÃO PAULO');

INSERT INTO KOLVA_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, DATA_PRODUCAO, ID_ORDEM_VENDA) VALUES
  (1, 1, date('now', '-4 days'), NULL), (2, 2, date('now', '-1 days'), 107);
INSERT INTO KOLVA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, ID_ORDEM_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE) VALUES
  (2, 1, 107, 9, 400), (3, 2, NULL, 10, 300);

INSERT INTO KOLVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_SIF, DATA_PRODUCAO, ID_ORDEM_VENDA, ID_TABELA_PCP,
    ID_ITEM_TABELA_PCP, ID_LINHA_PRODUCAO, SEQUENCIAL_PRODUTO, NUMERO_CAIXA, DATA_ETIQUETA, USUARIO_CRIACAO,
    QUANTIDADE, PESO, TARA_TOTAL, EXPEDIDO, CANCELADO, ID_ITEM_PEDIDO_LOTE, CODIGO_ALMOXARIFADO)
SELECT 1000 + n, CASE WHEN n BETWEEN 17 AND 19 THEN '4321' ELSE '1234' END,
       date('now', '-' || CASE WHEN n <= 4 THEN 3 WHEN n <= 12 THEN 2 WHEN n <= 16 THEN 4 ELSE 1 END || ' days'),
       CASE WHEN n BETWEEN 13 AND 19 THEN NULL WHEN n >= 31 THEN 111 ELSE 107 END,
       CASE WHEN n BETWEEN 13 AND 16 THEN 1 WHEN n BETWEEN 17 AND 19 THEN 2 ELSE NULL END,
       CASE WHEN n BETWEEN 13 AND 16 THEN 2 WHEN n BETWEEN 17 AND 19 THEN 3 ELSE NULL END,
       CASE WHEN n <= 8 THEN 1 WHEN n <= 16 THEN 2 WHEN n <= 19 THEN 3 WHEN n <= 21 THEN NULL ELSE 1 END,
       CASE WHEN n <= 8 OR n IN (20, 21) OR n >= 22 THEN 1 WHEN n <= 12 THEN 2 WHEN n <= 16 THEN 9 ELSE 10 END,
       CASE WHEN n >= 31 THEN '0111' ELSE '0107' END || substr('000000' || n, -6, 6),
       datetime(date('now', '-' || CASE WHEN n <= 4 THEN 3 WHEN n <= 12 THEN 2 WHEN n <= 16 THEN 4 ELSE 1 END || ' days'),
                '+' || (6 + n % 10) || ' hours', '+' || (n * 7 % 60) || ' minutes'),
       CASE WHEN n % 2 = 0 THEN 'OPERADOR1' ELSE 'OPERADOR2' END,
       CASE WHEN n BETWEEN 13 AND 16 THEN 12 ELSE 8 + n % 3 END,
       round(18 + (n % 7) * 0.437, 3),
       CASE WHEN n = 4 THEN 1.25 ELSE 0 END,
       CASE WHEN n = 22 THEN 1 ELSE 0 END, CASE WHEN n = 23 THEN 1 ELSE 0 END,
       CASE WHEN n = 24 THEN 5 ELSE NULL END,
       CASE WHEN n IN (20, 21) THEN 1 ELSE NULL END
FROM (WITH RECURSIVE seq(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM seq WHERE n < 32) SELECT n FROM seq) AS numeros
WHERE n <= 24 OR n >= 31;

ALTER SEQUENCE KOLVA_PCP.SQ_LOTE_ENTRADA RESTART WITH 5000;
