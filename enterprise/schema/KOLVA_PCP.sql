-- Schema KOLVA_PCP: production planning (languages of documents).

CREATE TABLE KOLVA_PCP.IDIOMA (
  ID_IDIOMA                    NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(60)
);

-- ---- The produced entry lots: one row per produced box (its label). The
-- printing of a transit guide or certificate records on them which document
-- covers them (TIPO_DOCUMENTO "G" or "C" and its number). A box belongs to an
-- export order through its own ID_ORDEM_VENDA, or, while that is empty,
-- through its production-schedule item or its schedule (TABELA_PCP). A box
-- served to an order-lot item (ID_ITEM_PEDIDO_LOTE), shipped or cancelled is
-- no longer the order's to move.
CREATE TABLE KOLVA_PCP.LOTE_ENTRADA (
  ID_LOTE_ENTRADA              NUMBER(10) NOT NULL PRIMARY KEY,
  ID_ITEM_PEDIDO_LOTE          NUMBER(10),
  CODIGO_SIF                   VARCHAR2(10),
  DATA_PRODUCAO                DATE,
  TIPO_DOCUMENTO               VARCHAR2(1),
  NUMERO_DOCUMENTO             NUMBER(10),
  ID_ORDEM_VENDA               NUMBER(10),
  ID_TABELA_PCP                NUMBER(10),
  ID_ITEM_TABELA_PCP           NUMBER(10),
  ID_LINHA_PRODUCAO            NUMBER(10),
  SEQUENCIAL_PRODUTO           NUMBER(10),
  NUMERO_CAIXA                 VARCHAR2(30),   -- the number printed on the box label
  DATA_ETIQUETA                DATE,           -- when the label was printed (date and time)
  USUARIO_CRIACAO              VARCHAR2(30),
  QUANTIDADE                   NUMBER(10),     -- pieces in the box
  PESO                         NUMBER(14,3),   -- net weight
  TARA_TOTAL                   NUMBER(14,3),   -- tare weighed with the box; 0 or null: the product's
  EXPEDIDO                     NUMBER(1) DEFAULT 0,
  CANCELADO                    NUMBER(1) DEFAULT 0,
  LIBERADO                     NUMBER(1) DEFAULT 1,
  ID_PALLET                    NUMBER(10),
  CODIGO_ALMOXARIFADO          NUMBER(10)      -- storage the box is kept in
);
CREATE INDEX KOLVA_PCP.IX_LOTE_ENTRADA_ITEM ON LOTE_ENTRADA (ID_ITEM_PEDIDO_LOTE);
CREATE INDEX KOLVA_PCP.IX_LOTE_ENTRADA_OV ON LOTE_ENTRADA (ID_ORDEM_VENDA);
CREATE INDEX KOLVA_PCP.IX_LOTE_ENTRADA_ITEM_PCP ON LOTE_ENTRADA (ID_ITEM_TABELA_PCP);
CREATE INDEX KOLVA_PCP.IX_LOTE_ENTRADA_TABELA_PCP ON LOTE_ENTRADA (ID_TABELA_PCP);
CREATE INDEX KOLVA_PCP.IX_LOTE_ENTRADA_CAIXA ON LOTE_ENTRADA (NUMERO_CAIXA);
CREATE SEQUENCE KOLVA_PCP.SQ_LOTE_ENTRADA;

-- Production lines of the plants; only active lines produce.
CREATE TABLE KOLVA_PCP.LINHA_PRODUCAO (
  ID_LINHA_PRODUCAO            NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA               NUMBER(10) NOT NULL,
  DESCRICAO                    VARCHAR2(60) NOT NULL,
  ATIVA                        NUMBER(1) DEFAULT 1
);
CREATE INDEX KOLVA_PCP.IX_LINHA_PRODUCAO_EMPRESA ON LINHA_PRODUCAO (CODIGO_EMPRESA);

-- Production schedules (a plant's plan for a day), optionally for one export order.
CREATE TABLE KOLVA_PCP.TABELA_PCP (
  ID_TABELA_PCP                NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA               NUMBER(10),
  DATA_PRODUCAO                DATE,
  ID_ORDEM_VENDA               NUMBER(10)
);
CREATE INDEX KOLVA_PCP.IX_TABELA_PCP_OV ON TABELA_PCP (ID_ORDEM_VENDA);

-- Items of the production plan; an order in the plan has production.
CREATE TABLE KOLVA_PCP.ITEM_TABELA_PCP (
  ID_ITEM_TABELA_PCP           NUMBER(10) NOT NULL PRIMARY KEY,
  ID_TABELA_PCP                NUMBER(10),
  ID_ORDEM_VENDA               NUMBER(10),
  SEQUENCIAL_PRODUTO           NUMBER(10),
  QUANTIDADE                   NUMBER(14,3),
  -- quantities to produce and produced; SITUACAO 'f' finished
  SITUACAO                     VARCHAR2(1),
  QUANTIDADE_PRODUZIR          NUMBER(14,3),
  QUANTIDADE_PRODUZIDA         NUMBER(14,3),
  ID_OV_CONTRA_MARCA_ITEM      NUMBER(10)      -- the counter-mark share it produces
);
CREATE INDEX KOLVA_PCP.IX_ITEM_TABELA_PCP_OV ON ITEM_TABELA_PCP (ID_ORDEM_VENDA);
CREATE INDEX KOLVA_PCP.IX_ITEM_TABELA_PCP_TABELA ON ITEM_TABELA_PCP (ID_TABELA_PCP);

-- ---- Box-label transfer with the serial barcode reader.
-- Pallets of boxes: the boxes on a pallet carry its ID_PALLET in
-- LOTE_ENTRADA. TIPO 'N' is a normal pallet; SITUACAO 'E' closed. A pallet
-- placed at a storage address has ID_ENDERECO_ALMOXARIFADO.
CREATE TABLE KOLVA_PCP.PALLET (
  ID_PALLET                    NUMBER(14) NOT NULL PRIMARY KEY,
  CODIGO_EMPRESA               NUMBER(10),
  SEQUENCIAL_PRODUTO           NUMBER(10),
  CODIGO_CLIENTE               NUMBER(10),
  ID_ORDEM_VENDA               NUMBER(10),
  SITUACAO                     VARCHAR2(1),
  ID_CAMARA                    NUMBER(10),
  TIPO                         VARCHAR2(1) DEFAULT 'N',
  ID_ENDERECO_ALMOXARIFADO     NUMBER(10)
);
CREATE INDEX KOLVA_PCP.IX_PALLET_OV ON PALLET (ID_ORDEM_VENDA);

-- Barcode layouts: a layout is chosen by the length of the code read
-- (CAMPO_CHAVE); its items say where each column sits in the code (1-based
-- POSICAO, QTD_DIGITOS characters).
CREATE TABLE KOLVA_PCP.PARAMETRO_CODIGO_BARRAS (
  ID_PARAMETRO_CODIGO_BARRAS   NUMBER(10) NOT NULL PRIMARY KEY,
  DESCRICAO                    VARCHAR2(100),
  CAMPO_CHAVE                  NUMBER(5) NOT NULL
);
CREATE TABLE KOLVA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS (
  ID_ITEM_PARAMETRO_CODIGO_BARRAS NUMBER(10) NOT NULL PRIMARY KEY,
  ID_PARAMETRO_CODIGO_BARRAS   NUMBER(10) NOT NULL,
  COLUNA_RELACIONADA           VARCHAR2(30) NOT NULL,
  POSICAO                      NUMBER(5),
  QTD_DIGITOS                  NUMBER(5)
);
CREATE INDEX KOLVA_PCP.IX_ITEM_PARAMETRO_CODIGO_BARRAS ON ITEM_PARAMETRO_CODIGO_BARRAS (ID_PARAMETRO_CODIGO_BARRAS);

-- Peripherals of a workstation (ESTACAO, the upper-cased computer name) in a
-- company: the barcode reader's serial port. A null port: not configured.
CREATE TABLE KOLVA_PCP.PARAMETRO_BALANCA (
  ESTACAO                      VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA               NUMBER(10) NOT NULL,
  PORTA_LEITOR                 VARCHAR2(100),
  BITS_SEGUNDOS_LEITOR         NUMBER(6),
  BITS_DADOS_LEITOR            NUMBER(2),
  BITS_PARADA_LEITOR           NUMBER(3,1),
  PARIDADE_LEITOR              VARCHAR2(10),
  CONTROLE_FLUXO_LEITOR        VARCHAR2(10),
  PRIMARY KEY (ESTACAO, CODIGO_EMPRESA)
);

-- Production parameters of a company: MENSAGEM_AUTOMATICA 1 closes the
-- reading screen's refusal messages by themselves after 3 seconds.
CREATE TABLE KOLVA_PCP.PARAMETROS (
  CODIGO_EMPRESA               NUMBER(10) NOT NULL PRIMARY KEY,
  MENSAGEM_AUTOMATICA          NUMBER(1) DEFAULT 0,
  IMP_ETIQUETA_MONTAGEM_PALLET NUMBER(1) DEFAULT 0
);

-- Label numbering of a company: IMPRIME_EMPRESA 1 prints the plant code
-- after the box number, which then belongs to the box number.
CREATE TABLE KOLVA_PCP.PARAMETRO_NUMERO_ETIQUETA (
  CODIGO_EMPRESA               NUMBER(10) NOT NULL PRIMARY KEY,
  IMPRIME_EMPRESA              NUMBER(1) DEFAULT 0
);

-- Technical sheets of the products; TIPO 'P' finished product.
CREATE TABLE KOLVA_PCP.FICHA_TECNICA (
  ID_FICHA_TECNICA             NUMBER(10) NOT NULL PRIMARY KEY,
  CODIGO_FICHA_TECNICA         VARCHAR2(20) NOT NULL,
  DESCRICAO                    VARCHAR2(100),
  TIPO                         VARCHAR2(1)
);
CREATE INDEX KOLVA_PCP.IX_FICHA_TECNICA_CODIGO ON FICHA_TECNICA (CODIGO_FICHA_TECNICA);

-- The composition of a technical sheet: a material, or (ID_FICHA_TECNICA_COMPONENTE)
-- another sheet whose items belong to this one as well.
CREATE TABLE KOLVA_PCP.FICHA_TECNICA_ITEM (
  ID_FICHA_TECNICA_ITEM        NUMBER(10) NOT NULL PRIMARY KEY,
  ID_FICHA_TECNICA             NUMBER(10) NOT NULL,
  CODIGO_MATERIAL              NUMBER(10),
  ID_FICHA_TECNICA_COMPONENTE  NUMBER(10),
  QUANTIDADE                   NUMBER(14,4)
);
CREATE INDEX KOLVA_PCP.IX_FICHA_TECNICA_ITEM ON FICHA_TECNICA_ITEM (ID_FICHA_TECNICA);

-- Quality ('Q') and microbiological ('M') standards of a product.
CREATE TABLE KOLVA_PCP.PADRAO_PRODUTO (
  ID_PADRAO_PRODUTO            NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_PRODUTO           NUMBER(10) NOT NULL,
  TIPO_PADRAO                  VARCHAR2(1) NOT NULL,
  DESCRICAO                    VARCHAR2(200),
  REFERENCIA                   VARCHAR2(200)
);
CREATE INDEX KOLVA_PCP.IX_PADRAO_PRODUTO ON PADRAO_PRODUTO (SEQUENCIAL_PRODUTO);

-- Photos of a product's technical sheet: 'PR' product, 'EP' primary and
-- 'ES' secondary packaging.
CREATE TABLE KOLVA_PCP.IMAGENS_FICHA_TECNICA (
  ID_IMAGENS_FICHA_TECNICA     NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_PRODUTO           NUMBER(10) NOT NULL,
  TIPO_IMAGEM                  VARCHAR2(2) NOT NULL,
  DESCRICAO                    VARCHAR2(100),
  NOME_ARQUIVO                 VARCHAR2(200),
  ARQUIVO                      BLOB
);
CREATE INDEX KOLVA_PCP.IX_IMAGENS_FICHA_TECNICA ON IMAGENS_FICHA_TECNICA (SEQUENCIAL_PRODUTO);

-- Revisions of a product's technical sheet; one number may have several lines.
CREATE TABLE KOLVA_PCP.REVISAO_FICHA_TECNICA (
  ID_REVISAO_FICHA_TECNICA     NUMBER(10) NOT NULL PRIMARY KEY,
  SEQUENCIAL_PRODUTO           NUMBER(10) NOT NULL,
  NUMERO_REVISAO               NUMBER(5) NOT NULL,
  DATA_REVISAO                 DATE,
  DESCRITIVO                   VARCHAR2(2000)
);
CREATE INDEX KOLVA_PCP.IX_REVISAO_FICHA_TECNICA ON REVISAO_FICHA_TECNICA (SEQUENCIAL_PRODUTO);
