-- ---- Order print: the parties' addresses and countries, the agent's address,
-- and the sale conditions, banks and requirements of the orders. Order 119
-- (products 1001 to 1004) carries its own address text for the buyer, no
-- insurance, an observation typed over several lines and agent 10 as trader.
UPDATE KOLVA_FIN.CLIENTE SET BAIRRO = 'Pudong New Area', FONE = '+86 21 5555 0100', EMAIL = 'import@shanghaimeat.cn'
WHERE CODIGO_CLIENTE = 100;
UPDATE KOLVA_FIN.CLIENTE SET BAIRRO = 'Centro', FONE = '+595 21 555 120', EMAIL = 'compras@asuncioncarnes.com.py'
WHERE CODIGO_CLIENTE = 101;
UPDATE KOLVA_FIN.CLIENTE SET BAIRRO = 'Downtown', FONE = '+1 305 555 0200', EMAIL = 'orders@miamibeef.com'
WHERE CODIGO_CLIENTE = 102;
UPDATE KOLVA_VEN.ENTIDADE SET ID_PAIS = CASE ID_ENTIDADE WHEN 1 THEN 2 WHEN 2 THEN 3 WHEN 5 THEN 4 ELSE 1 END,
  FONE = CASE ID_ENTIDADE WHEN 1 THEN '+86 21 5555 0199' WHEN 2 THEN '+595 21 555 199' WHEN 5 THEN '+1 305 555 0299'
                          ELSE NULL END;
UPDATE KOLVA_FIN.REPRESENTANTE SET ENDERECO = 'Rua da Alfândega, 120', BAIRRO = 'Centro', CIDADE = 'Santos',
  FONE = '+55 13 3333 4444' WHERE CODIGO_REPRESENTANTE = 10;

UPDATE KOLVA_FIS.EMPRESA SET ENDERECO = 'Rodovia BR-163, km 12', NUMERO = 's/n' WHERE CODIGO_EMPRESA = 1 AND ENDERECO IS NULL;
UPDATE KOLVA_FIS.EMPRESA SET ENDERECO = 'Avenida Santa Tecla', NUMERO = '2200' WHERE CODIGO_EMPRESA = 3 AND ENDERECO IS NULL;

UPDATE KOLVA_VEN.ORDEM_VENDA SET
  VALIDITY = COALESCE(VALIDITY, '24 months'),
  TEMPERATURE = '-18 °C',
  PACKING = 'Vacuum packed, cartons of 20 kg',
  SHIPMENTS_DATE = 'Weekly',
  INSURANCE = CASE WHEN ID_ORDEM_VENDA % 2 = 0 THEN 'Covered by the buyer' ELSE NULL END,
  OBSERVACAO_CONDICAO = 'Documents to be sent by courier.',
  BANCO_BRASIL = 'Banco do Brasil S.A. - Agência Exportação 1769-8 - SWIFT BRASBRRJRJO',
  BANCO_EXTERIOR = 'Citibank N.A., New York - SWIFT CITIUS33 - ABA 021000089',
  REQUER_INSPECAO = CASE WHEN EXIGENCIA = 1 THEN 'Yes, before loading' ELSE NULL END
WHERE ID_ORDEM_VENDA BETWEEN 101 AND 136;

UPDATE KOLVA_VEN.ORDEM_VENDA SET
  ENDERECO_CLIENTE = 'Shanghai Meat Import Co. - Warehouse 7' || '
'
    || '1888 Yanggao Road, Pudong, Shanghai 200135, China',
  OBSERVACAO_CONDICAO = 'Shipping marks as agreed.' || '
' || 'Labels in Mandarin and English.',
  EXIGENCIA = 1, REQUER_INSPECAO = 'Yes, at the plant', INSPETOR = 'SGS do Brasil',
  LICENCA_IMPORTACAO = 'Automatic licence', OUTRAS_INSTRUCOES = 'Plant registered with the GACC',
  OBSERVACAO_EXIGENCIA = 'Health certificate legalised by the consulate.',
  CODIGO_AGENTE = 10, PERCENTUAL_COMISSAO = 1.5, TIPO_COMISSAO = 'G'
WHERE ID_ORDEM_VENDA = 119;
