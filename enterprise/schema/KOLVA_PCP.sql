-- Schema KOLVA_PCP: production planning (languages of documents).

CREATE TABLE KOLVA_PCP.IDIOMA (
  ID_IDIOMA                    NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(60)
);

-- ---- Guide and certificate printing: the produced entry lots. The printing
-- of a transit guide or certificate records on them which document covers
-- them (TIPO_DOCUMENTO "G" or "C" and its number).
CREATE TABLE KOLVA_PCP.LOTE_ENTRADA (
  ID_LOTE_ENTRADA              NUMBER(10) NOT NULL PRIMARY KEY,
  ID_ITEM_PEDIDO_LOTE          NUMBER(10),
  CODIGO_SIF                   VARCHAR2(10),
  DATA_PRODUCAO                DATE,
  TIPO_DOCUMENTO               VARCHAR2(1),
  NUMERO_DOCUMENTO             NUMBER(10),
  ID_ORDEM_VENDA               NUMBER(10)
);
CREATE INDEX KOLVA_PCP.IX_LOTE_ENTRADA_ITEM ON LOTE_ENTRADA (ID_ITEM_PEDIDO_LOTE);
CREATE INDEX KOLVA_PCP.IX_LOTE_ENTRADA_OV ON LOTE_ENTRADA (ID_ORDEM_VENDA);

-- Items of the production plan; an order in the plan has production.
CREATE TABLE KOLVA_PCP.ITEM_TABELA_PCP (
  ID_ITEM_TABELA_PCP           NUMBER(10) NOT NULL PRIMARY KEY,
  ID_ORDEM_VENDA               NUMBER(10),
  SEQUENCIAL_PRODUTO           NUMBER(10),
  QUANTIDADE                   NUMBER(14,3)
);
CREATE INDEX KOLVA_PCP.IX_ITEM_TABELA_PCP_OV ON ITEM_TABELA_PCP (ID_ORDEM_VENDA);
